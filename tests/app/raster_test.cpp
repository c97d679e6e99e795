// gamen's own rasterizer: a line drawn through any set of rectangles has exactly the pixels of the
// whole line drawn at once, and each pixel is coloured by its distance from the line.
#include <QImage>
#include <QRandomGenerator>
#include <QtTest>
#include <cmath>
#include <limits>

#include "app/raster.h"

using namespace velmora;

namespace {

// Its blue is 255 where the background's is 128 everywhere, so a pixel drawn in it can never be
// mistaken for an untouched one.
constexpr QRgb kColour = 0xffff00ffu;
const QSize kSize(64, 48);

// A background that differs at every pixel, so that a blend of the wrong pixel shows.
QImage background() {
    // RGB32 pixels read back with alpha 255, so they compare directly with kColour and with qRgb
    // values. Red ends at 63 * 4 = 252 and green at 47 * 5 = 235, so neither wraps and no two
    // pixels share a colour.
    QImage image(kSize, QImage::Format_RGB32);
    for (int y = 0; y < kSize.height(); ++y)
        for (int x = 0; x < kSize.width(); ++x) image.setPixel(x, y, qRgb(x * 4, y * 5, 128));
    return image;
}

// The image cut into rectangles of random sizes, as a repaint's region may be.
QRegion randomTiles(quint32 seed) {
    // The same seed gives the same tiles again, which is why partsEqualTheWhole reports the seed
    // of a failure.
    QRandomGenerator random(seed);
    QRegion tiles;
    for (int y = 0; y < kSize.height();) {
        const int h = random.bounded(1, 9);
        // The last tile of a row may hang over the right edge, and the last row over the bottom:
        // at x = 60 a width of 12 reaches 72. The drawing functions therefore also get regions
        // larger than the image.
        for (int x = 0; x < kSize.width();) {
            const int w = random.bounded(1, 13);
            // About one tile in four is left out; the gaps show whether anything is painted
            // outside the region.
            if (random.bounded(4) != 0) tiles += QRect(x, y, w, h);
            x += w;
        }
        y += h;
    }
    return tiles;
}

// The distance of a pixel's centre from the segment.
double distanceOf(const QPoint& pixel, const QLineF& line) {
    // Pixel (x, y) covers the square up to (x + 1, y + 1), hence the half added for its centre.
    // From here on p and d are relative to the line's first end.
    const QPointF p = QPointF(pixel) + QPointF(0.5, 0.5) - line.p1();
    const QPointF d = line.p2() - line.p1();
    const double length2 = d.x() * d.x() + d.y() * d.y();
    // The position of the nearest point along the line, 0 at p1 and 1 at p2. Clamping it makes the
    // ends round; a line of no length takes 0, which avoids 0 / 0 and leaves the distance from a
    // point.
    const double t =
        length2 > 0 ? std::clamp((p.x() * d.x() + p.y() * d.y()) / length2, 0.0, 1.0) : 0.0;
    return std::hypot(p.x() - t * d.x(), p.y() - t * d.y());
}

}  // namespace

class RasterTest : public QObject {
    Q_OBJECT

  private slots:
    // Shared rows: Qt Test looks up a test's data by the name with _data added, so each test that
    // uses them has a forwarder of that name. Having no test called lines, this slot does not run
    // by itself.
    void lines_data() {
        QTest::addColumn<QLineF>("line");
        QTest::addColumn<qreal>("width");
        // Row 10 has its centres on the line and takes the full colour; rows 9 and 11 are exactly
        // 1 away, which is width / 2 + 0.5, and stay untouched.
        QTest::newRow("horizontal, one pixel on centres") << QLineF(4.5, 10.5, 50.5, 10.5) << 1.0;
        QTest::newRow("horizontal, two pixels on the grid") << QLineF(4, 20, 60, 20) << 2.0;
        QTest::newRow("vertical, four pixels") << QLineF(30, 2, 30, 44) << 4.0;
        QTest::newRow("slanted, fractional ends") << QLineF(3.3, 40.7, 58.9, 6.2) << 2.0;
        QTest::newRow("steep") << QLineF(20.25, 1.5, 27.75, 46.5) << 3.0;
        QTest::newRow("shallow") << QLineF(1, 30, 63, 34.5) << 2.5;
        QTest::newRow("thinner than a pixel") << QLineF(5, 5, 55, 40) << 0.6;
        QTest::newRow("a dot: both ends the same") << QLineF(32.4, 24.6, 32.4, 24.6) << 6.0;
        QTest::newRow("wide, ends outside the image") << QLineF(-20, -10, 90, 70) << 7.5;
        QTest::newRow("ends a billion pixels away") << QLineF(-1e9, -1e9, 1e9, 1e9) << 2.0;
    }

    void partsEqualTheWhole() {
        QFETCH(QLineF, line);
        QFETCH(qreal, width);
        const LinePen pen{width, kColour};
        const QImage base = background();
        QImage whole = base;
        // The whole is only a reference here; whether its pixels are right is left to
        // pixelsFollowTheirDistance.
        drawLine(Pixels(whole), QRegion(whole.rect()), line, pen);
        for (quint32 seed = 1; seed <= 20; ++seed) {
            const QRegion tiles = randomTiles(seed);
            QImage parts = base;
            drawLine(Pixels(parts), tiles, line, pen);
            for (int y = 0; y < kSize.height(); ++y)
                for (int x = 0; x < kSize.width(); ++x) {
                    const QRgb expected =
                        tiles.contains(QPoint(x, y)) ? whole.pixel(x, y) : base.pixel(x, y);
                    if (parts.pixel(x, y) != expected)
                        QFAIL(qPrintable(
                            QString("pixel (%1, %2) of seed %3 differs").arg(x).arg(y).arg(seed)));
                }
        }
    }

    // Within half a pixel less than half the width a pixel is the pen's colour; from half a pixel
    // more on it is untouched; in between it is a mix.
    void pixelsFollowTheirDistance() {
        QFETCH(QLineF, line);
        QFETCH(qreal, width);
        const QImage before = background();
        QImage image = before;
        drawLine(Pixels(image), QRegion(image.rect()), line, LinePen{width, kColour});
        // For width 3 this is 2: up to a distance of 1 a pixel is solid, between 1 and 2 mixed,
        // from 2 on untouched.
        const double reach = width / 2 + 0.5;
        int coloured = 0;
        for (int y = 0; y < kSize.height(); ++y)
            for (int x = 0; x < kSize.width(); ++x) {
                const double d = distanceOf(QPoint(x, y), line);
                const QRgb got = image.pixel(x, y);
                if (d >= reach) {
                    QCOMPARE(got, before.pixel(x, y));
                } else if (width >= 1 && d <= reach - 1) {
                    QCOMPARE(got, kColour);
                    ++coloured;
                } else if (d < reach - 0.01) {
                    // The last hundredth before the edge is not checked, since so faint a mix may
                    // round back to the background's 8-bit values.
                    QVERIFY2(got != before.pixel(x, y),
                             qPrintable(QString("(%1, %2) untouched").arg(x).arg(y)));
                }
            }
        // Guards against a loop that never met a solid pixel. Lines thinner than a pixel need not
        // have one, and the dot is exempt through its length of 0.
        if (width >= 1 && line.length() > 1) QVERIFY(coloured > 0);
    }
    void pixelsFollowTheirDistance_data() { lines_data(); }
    void partsEqualTheWhole_data() { lines_data(); }

    // The eraser's fill: exactly the pixels whose centres lie within half the width, unblended;
    // a hair's breadth off that edge, either way, is left alone.
    void fillsTheCentresWithinHalfTheWidth() {
        QFETCH(QLineF, line);
        QFETCH(qreal, width);
        const QImage before = background();
        QImage image = before;
        fillLine(Pixels(image), line, LinePen{width, kColour});
        for (int y = 0; y < kSize.height(); ++y)
            for (int x = 0; x < kSize.width(); ++x) {
                // Negative inside the stroke. For the vertical line at x = 30, 4 wide, column 28
                // has its centre 1.5 away and gives -0.5, so it is filled; column 27 gives 0.5 and
                // is not.
                const double d = distanceOf(QPoint(x, y), line) - width / 2;
                // On the edge itself rounding decides. With ends a billion pixels away a double
                // resolves only about 1e-7, so the margin has to be wider than that.
                if (std::abs(d) < 1e-6) continue;
                const QRgb want = d < 0 ? kColour : before.pixel(x, y);
                if (image.pixel(x, y) != want)
                    QFAIL(qPrintable(
                        QString("pixel (%1, %2), %3 from the edge").arg(x).arg(y).arg(d)));
            }
    }
    void fillsTheCentresWithinHalfTheWidth_data() { lines_data(); }

    void nonFiniteLinesDrawNothing() {
        const double nan = std::numeric_limits<double>::quiet_NaN();
        const double inf = std::numeric_limits<double>::infinity();
        // One bad coordinate, at either end, is enough to drop the line. In the last case both
        // ends are infinite, so even the line's length is no finite number.
        for (const QLineF& line :
             {QLineF(nan, 3, 40, 40), QLineF(3, 3, inf, 40), QLineF(-inf, -inf, inf, inf)}) {
            QImage image = background();
            drawLine(Pixels(image), QRegion(image.rect()), line, LinePen{2, kColour});
            QCOMPARE(image, background());
        }
    }

    void boxesFillOnlyWithinTheClip() {
        const QImage base = background();
        QImage image = base;
        // Two separate parts with a gap between them. The box covers columns 10 to 49 and rows 5
        // to 34, so what is filled is columns 10 to 19 over its full height and columns 40 to 49
        // in rows 10 to 14 only.
        const QRegion clip = QRegion(0, 0, 20, 48) + QRegion(40, 10, 24, 5);
        fillRect(Pixels(image), clip, QRect(10, 5, 40, 30), kColour);
        for (int y = 0; y < kSize.height(); ++y)
            for (int x = 0; x < kSize.width(); ++x) {
                const bool inside =
                    clip.contains(QPoint(x, y)) && QRect(10, 5, 40, 30).contains(x, y);
                QCOMPARE(image.pixel(x, y), inside ? kColour : base.pixel(x, y));
            }
    }

    // A label's picture: its opaque box copied, the clear and half-covered pixels around it
    // blended, and drawn through any rectangles it has the pixels of the whole.
    void picturesBlendAroundTheirOpaqueBox() {
        QImage picture(20, 10, QImage::Format_ARGB32_Premultiplied);
        picture.fill(Qt::transparent);
        const QRect box(3, 2, 12, 6);
        for (int y = 0; y < 10; ++y)
            for (int x = 0; x < 20; ++x) {
                if (box.contains(x, y)) {
                    picture.setPixel(x, y, qRgb(x * 10, 200, y * 20));
                } else if ((x + y) % 3 == 0) {
                    // Premultiplied channels may not exceed their alpha, here 128. setPixel stores
                    // the value as it is given, and pixel() below reads it back the same way.
                    picture.setPixel(x, y, qRgba(60, 0, 30, 128));  // half-covered, premultiplied
                }
            }
        // Columns 0 to 3 of the picture fall off the left edge, and with them the first column of
        // the opaque box, so the copied part is clipped as well as the blended one.
        const QPoint at(-4, 30);  // partly outside the image
        const QImage base = background();
        QImage whole = base;
        drawImage(Pixels(whole), QRegion(whole.rect()), at, picture, box);
        for (int y = 0; y < kSize.height(); ++y)
            for (int x = 0; x < kSize.width(); ++x) {
                const QPoint in = QPoint(x, y) - at;
                const QRgb under = base.pixel(x, y);
                QRgb expected = under;
                if (picture.rect().contains(in)) {
                    const QRgb p = picture.pixel(in);
                    const auto mix = [](int over, int below, int alpha) {
                        // Source over with a premultiplied source, rounded to nearest. At image
                        // pixel (2, 30) a half-covered (60, 0, 30) lies on (8, 150, 128) and gives
                        // (64, 75, 94). Alpha 255 yields the picture's pixel and alpha 0 the
                        // background, so one formula serves all three kinds.
                        return over + (below * (255 - alpha) + 127) / 255;
                    };
                    expected = qRgb(mix(qRed(p), qRed(under), qAlpha(p)),
                                    mix(qGreen(p), qGreen(under), qAlpha(p)),
                                    mix(qBlue(p), qBlue(under), qAlpha(p)));
                }
                const QRgb got = whole.pixel(x, y);
                // One step of difference per channel is allowed for another way of rounding the
                // blend.
                QVERIFY2(std::abs(qRed(got) - qRed(expected)) <= 1 &&
                             std::abs(qGreen(got) - qGreen(expected)) <= 1 &&
                             std::abs(qBlue(got) - qBlue(expected)) <= 1,
                         qPrintable(QString("pixel (%1, %2)").arg(x).arg(y)));
            }
        // No tolerance here: however a blend is rounded, it must come out the same through tiles
        // as in the whole.
        for (quint32 seed = 1; seed <= 20; ++seed) {
            const QRegion tiles = randomTiles(seed);
            QImage parts = base;
            drawImage(Pixels(parts), tiles, at, picture, box);
            for (int y = 0; y < kSize.height(); ++y)
                for (int x = 0; x < kSize.width(); ++x)
                    QCOMPARE(parts.pixel(x, y),
                             tiles.contains(QPoint(x, y)) ? whole.pixel(x, y) : base.pixel(x, y));
        }
    }
};

// No application object is created; images, regions and lines work without one.
QTEST_APPLESS_MAIN(RasterTest)
#include "raster_test.moc"
