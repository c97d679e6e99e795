// What gamen shows, probed by pixel: the triangle alone, then the whole figure in drawing order.
#include "app_test_support.h"

using namespace velmora;
using namespace velmora::testing;

namespace {

const QRectF kWholeSurface(0, 0, design::kSurface.width, design::kSurface.height);

// A point of AB (from A (600, 137) to B (124, 550)) at height y.
double abAt(double y) {
    return 600 - 476 * (y - 137) / 413;
}

double distanceToAB(double x, double y) {
    return std::abs(413 * (x - 600) + 476 * (y - 137)) / std::hypot(476.0, 413.0);
}

}  // namespace

class RenderTest : public QObject {
    Q_OBJECT

  private slots:
    void init() {
        window_ = std::make_unique<MainWindow>();
        QVERIFY(shown(*window_));
    }
    void cleanup() { window_.reset(); }

    void startUpShowsTheTriangleAndNothingElse() {
        const QImage img = shot(*window_);
        QVERIFY(near(pixel(img, 362, 343.5), kWhite, 80));  // middle of AB
        QVERIFY(near(pixel(img, 400, 550), kWhite, 10));    // middle of BC
        QVERIFY(near(pixel(img, 638, 343.5), kWhite, 80));  // middle of CA
        QCOMPARE(pixel(img, 400, 400), kSurface);
        QCOMPARE(pixel(img, 50, 50), kSurface);
        for (const QPointF at : {QPointF(610, 122), QPointF(64, 520), QPointF(706, 520)})
            QVERIFY2(count(img, QRectF(at, QSizeF(30, 30)), kWhite, 30) > 20,
                     "a letter is missing");
        for (const QColor& c : {kRed, kBlue, kYellow, kGreenMark, kOrange, kMagenta})
            QCOMPARE(count(img, kWholeSurface, c, 40), 0);
    }

    void showingTheFigureDrawsEveryPart() {
        for (const char* caption : {"ＤＥ", "長さ１", "長さ２", "ＤＦ", "Hint1", "Hint2"})
            click(*window_, QString::fromUtf8(caption));
        const QImage img = shot(*window_);
        QCOMPARE(pixel(img, 560, 412), kRed);                           // DE
        QVERIFY(near(pixel(img, 490, 555), kYellow));                   // arrowhead on BC
        QVERIFY(near(pixel(img, 457, 417), kYellow));                   // arrowhead on DE
        QVERIFY(near(pixel(img, 294.2, 491), kGreenMark));              // mark on DF
        QVERIFY(near(pixel(img, 645.5, 351), kGreenMark));              // mark on CA
        QVERIFY(near(pixel(img, 302, 515.5), kBlue));                   // DF
        QVERIFY(near(pixel(img, 200, 550), kBlue, 10));                 // BF over BC
        QVERIFY(near(pixel(img, abAt(480), 480), kBlue, 90));           // DB over AB
        QVERIFY(near(pixel(img, abAt(200), 200), kRed, 90));            // AD over AB
        QVERIFY(count(img, QRectF(243, 397, 30, 30), kRed, 40) > 20);   // letter D
        QVERIFY(count(img, QRectF(308, 555, 30, 30), kBlue, 40) > 20);  // letter F

        const Form1& f = window_->form();
        const auto box = [&](size_t i) {
            const LabelElement& l = f.Label8[i];
            return QRectF(QPointF(l.Left, l.Top), window_->gamen()->captionSize(l));
        };
        QCOMPARE(box(0).topLeft(), QPointF(408.5, 254.5));
        QVERIFY(count(img, box(0), kRed, 40) > 20);    // AD's text within its box
        QVERIFY(count(img, box(4), kBlue, 40) > 20);   // DB's text
        QVERIFY(count(img, box(2), kWhite, 40) > 20);  // the fixed "9"

        // AD's box hides the side beneath its corner: pixels on AB's centre line inside the box are
        // not white, while just below the box the side (under the red hint) shows again.
        const QRectF ad = box(0);
        int covered = 0;
        for (int y = int(ad.top()); y + 1 <= ad.bottom(); ++y) {
            for (int x = int(ad.left()) + 1; x + 1 <= ad.right(); ++x) {
                if (distanceToAB(x + 0.5, y + 0.5) >= 1) continue;
                ++covered;
                QVERIFY2(!near(pixel(img, x, y), kWhite, 40), "the side shows through a value box");
            }
        }
        QVERIFY2(covered > 0, "the side no longer passes under AD's box");
        QVERIFY(near(pixel(img, abAt(ad.bottom() + 6), ad.bottom() + 6), kRed, 90));
    }

    // The copy lies over the sides and letters but under the values and the bows.
    void theCopyLiesBetweenTheLettersAndTheValues() {
        for (const char* caption : {"ＤＥ", "ＤＦ"}) click(*window_, QString::fromUtf8(caption));
        Form1& f = window_->form();
        const QPointF centre((f.Line4[1].X1 + f.Line4[1].X2) / 2,
                             (f.Line4[0].Y1 + f.Line4[0].Y2) / 2);
        QTest::mousePress(window_->gamen(), Qt::LeftButton, {}, onSurface(centre.x(), centre.y()));
        QVERIFY(f.Line6[0].Visible);
        // Lay the copy's BF along BC: it is drawn over the white side.
        QTest::mouseMove(window_->gamen(), onSurface(centre.x() + 100, centre.y()));
        QTest::mouseRelease(window_->gamen(), Qt::LeftButton, {},
                            onSurface(centre.x() + 100, centre.y()));
        const QImage img = shot(*window_);
        QVERIFY(near(pixel(img, (f.Line6[1].X1 + f.Line6[1].X2) / 2, 550), kOrange, 20));
    }

    // DE and the copy carried a billion pixels away: the painter clips them and the reset brings
    // the figure back.
    void farOffElementsArePaintedAndTheResetBringsThemBack() {
        for (const char* caption : {"ＤＥ", "長さ１", "長さ２", "ＤＦ", "Hint1", "Hint2"})
            click(*window_, QString::fromUtf8(caption));
        Form1& f = window_->form();
        for (const float far : {1e9f, -1e9f, 3e7f}) {
            f.gamen_MouseDown(kLeftButton, 400, f.Line2[1].Y1);
            f.gamen_MouseMove(kLeftButton, far, far);
            f.gamen_MouseUp(kLeftButton, far, far);
            window_->gamen()->syncFromModel();
            const QImage img = shot(*window_);
            QVERIFY(std::isfinite(f.Line2[1].X1) && std::isfinite(f.Line4[1].X2));
            QVERIFY(count(img, QRectF(610, 122, 30, 30), kWhite, 30) > 20);  // the letter A stays
            QVERIFY(!near(pixel(img, 560, 412), kRed, 10));                  // DE has gone
        }
        click(*window_, QString::fromUtf8("ＤＥ"));
        click(*window_, QString::fromUtf8("ＤＥ"));
        QCOMPARE(pixel(shot(*window_), 560, 412), kRed);
    }

    // Repainting only what each move changed leaves the same picture as painting it all afresh.
    void repaintingWhatChangedMatchesAFullRepaint() {
        for (const char* caption : {"ＤＥ", "長さ１", "長さ２", "ＤＦ", "Hint1", "Hint2"})
            click(*window_, QString::fromUtf8(caption));
        Form1& f = window_->form();
        GamenView* gamen = window_->gamen();
        const qreal dpr = gamen->devicePixelRatioF();
        QImage incremental(gamen->size() * dpr, QImage::Format_RGB32);
        incremental.setDevicePixelRatio(dpr);
        gamen->render(&incremental);

        const auto move = [&](auto handler, float x, float y) {
            (f.*handler)(kLeftButton, x, y);
            gamen->syncFromModel();
            // Rectangle by rectangle, so that nothing outside what was asked for is painted.
            for (const QRect& r : gamen->lastDirty())
                gamen->render(&incremental, r.topLeft(), QRegion(r));
        };
        move(&Form1::gamen_MouseDown, 400, 412);  // DE, up past A and down below BC
        for (int k = 1; k <= 60; ++k) move(&Form1::gamen_MouseMove, 400, 412 - 7.3f * k);
        for (int k = 1; k <= 90; ++k) move(&Form1::gamen_MouseMove, 400, 412 - 438 + 6.1f * k);
        move(&Form1::gamen_MouseUp, 0, 0);
        const QPointF centre((f.Line4[1].X1 + f.Line4[1].X2) / 2,
                             (f.Line4[0].Y1 + f.Line4[0].Y2) / 2);
        move(&Form1::gamen_MouseDown, centre.x(), centre.y());  // the copy, over the figure
        for (int k = 1; k <= 40; ++k)
            move(&Form1::gamen_MouseMove, centre.x() + 5 * k, centre.y() - 6 * k);
        move(&Form1::gamen_MouseUp, 0, 0);

        const QImage full = shot(*window_);
        QCOMPARE(incremental.size(), full.size());
        // The drawing area, inside the sunken border.
        int off = 0;
        for (int y = int(kBorder * dpr); y < int((kBorder + design::kSurface.height) * dpr); ++y)
            for (int x = int(kBorder * dpr); x < int((kBorder + design::kSurface.width) * dpr); ++x)
                if (!near(incremental.pixelColor(x, y), full.pixelColor(x, y), 24)) ++off;
        QCOMPARE(off, 0);
    }

  private:
    std::unique_ptr<MainWindow> window_;
};

QTEST_MAIN(RenderTest)
#include "render_test.moc"
