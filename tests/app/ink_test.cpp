// The memo ink at a new scale: drawn again, at once or a slice at a time, it is the ink that the
// pen would have drawn at that scale; and a reset gives back all of its memory.
#include <QImage>
#include <QRandomGenerator>
#include <QtTest>

#include "app/ink_image.h"
#include "figure/design.h"
#include "figure/form1.h"

using namespace velmora;

namespace {

const QSizeF kSurface(design::kSurface.width, design::kSurface.height);

QSize sizeAt(qreal scale) {
    return (kSurface * scale).toSize();
}

// `segments` of a wandering hand, from the `first`, in runs of each pen.
void write(InkImage& ink, int first, int segments) {
    QRandomGenerator random(static_cast<quint32>(first) + 1);
    float x = 400, y = 300;
    for (int i = first; i < first + segments; ++i) {
        const Pen& pen = kPens[static_cast<size_t>(i / 300) % kPens.size()];
        const float nx = qBound(-30.0f, x + static_cast<float>(random.bounded(15) - 7), 820.0f);
        const float ny = qBound(-30.0f, y + static_cast<float>(random.bounded(15) - 7), 660.0f);
        ink.Stroke(x, y, nx, ny, QBColor(pen.color), pen.width, pen.kind);
        x = nx;
        y = ny;
    }
}

void redrawAll(InkImage& ink) {
    while (ink.redrawSlice(5)) {
    }
}

}  // namespace

class InkTest : public QObject {
    Q_OBJECT

  private slots:
    void drawnAgainIsTheInkDrawnThere_data() {
        QTest::addColumn<int>("segments");
        QTest::addColumn<qreal>("from");
        QTest::addColumn<qreal>("to");
        QTest::newRow("a little, larger") << 2000 << 1.0 << 2.0;
        QTest::newRow("a little, smaller") << 2000 << 2.5 << 1.25;
        QTest::newRow("a long lesson, larger") << 40000 << 1.0 << 2.0;
        QTest::newRow("a long lesson, smaller") << 40000 << 2.0 << 1.5;
    }
    void drawnAgainIsTheInkDrawnThere() {
        QFETCH(int, segments);
        QFETCH(qreal, from);
        QFETCH(qreal, to);
        InkImage there;
        there.setScale(to, sizeAt(to));
        write(there, 0, segments);
        InkImage moved;
        moved.setScale(from, sizeAt(from));
        write(moved, 0, segments);
        moved.setScale(to, sizeAt(to));
        QCOMPARE(moved.image().size(), sizeAt(to));  // at once, if only as a stand-in
        redrawAll(moved);
        QVERIFY(!moved.redrawing());
        QCOMPARE(moved.image(), there.image());
    }

    // Writing goes on while a long lesson's ink is drawn again: the new strokes show at once, and
    // are in the ink drawn again.
    void strokesWhileDrawnAgainAreKept() {
        InkImage there;
        there.setScale(2, sizeAt(2));
        write(there, 0, 30000);
        write(there, 30000, 600);
        InkImage moved;
        moved.setScale(1, sizeAt(1));
        write(moved, 0, 30000);
        moved.setScale(2, sizeAt(2));
        QVERIFY(moved.redrawing());
        QVERIFY(moved.redrawSlice(0));
        write(moved, 30000, 600);
        QVERIFY(moved.takeDirty().isValid());
        redrawAll(moved);
        QCOMPARE(moved.image(), there.image());
        QCOMPARE(moved.strokes(), there.strokes());
    }

    // The stroke's kind, not its colour, decides how it is painted: across a red stroke an eraser
    // leaves red or the surface's green and nothing between, where an ink of that very green
    // blends at its edges as any ink does.
    void theKindMakesTheEraser_data() {
        QTest::addColumn<bool>("erases");
        QTest::newRow("eraser") << true;
        QTest::newRow("ink of the surface's colour") << false;
    }
    void theKindMakesTheEraser() {
        QFETCH(bool, erases);
        InkImage ink;
        ink.setScale(2, sizeAt(2));
        ink.Stroke(100, 200, 300, 200, QBColor(12), 20, PenKind::Ink);
        ink.Stroke(150, 163, 250, 237, design::kSurfaceColor, 10,
                   erases ? PenKind::Eraser : PenKind::Ink);
        const QColor red(255, 0, 0), green(0, 128, 0);
        int between = 0;
        for (int y = 2 * 190; y < 2 * 210; ++y)
            for (int x = 2 * 150; x < 2 * 250; ++x) {
                const QColor c = ink.image().pixelColor(x, y);
                if (c != red && c != green) ++between;
            }
        QCOMPARE(between > 0, !erases);
    }

    // 初期画面 after a long lesson: nothing of the ink is kept, neither its strokes nor its raster,
    // also in the middle of drawing it again.
    void aResetGivesBackAllOfItsMemory() {
        InkImage ink;
        ink.setScale(2, sizeAt(2));
        write(ink, 0, 100000);
        QVERIFY(ink.bytes() > 100000 * 16);
        ink.setScale(1, sizeAt(1));
        ink.Clear(design::kSurfaceColor);
        QCOMPARE(ink.bytes(), size_t(0));
        QVERIFY(!ink.redrawing());
        QVERIFY(ink.image().isNull());
    }
};

QTEST_APPLESS_MAIN(InkTest)
#include "ink_test.moc"
