// What the screen shows of the window, read back from its backing store: after every single move
// it is exactly what painting the whole figure afresh gives, at any scale; no pixel is left
// unpainted; the lesson scales as one to fill the window, and the ink keeps its place.
#include <QBackingStore>
#include <QButtonGroup>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <functional>

#include "app_test_support.h"

using namespace velmora;
using namespace velmora::testing;

namespace {

// The window's device pixels as the screen has them, with Qt's repaints done: the offscreen
// platform's backing store is the screen.
QImage windowOnScreen(MainWindow& w) {
    QCoreApplication::processEvents();
    const auto* store = dynamic_cast<const QImage*>(w.backingStore()->paintDevice());
    return store ? store->copy().convertToFormat(QImage::Format_RGB32) : QImage();  // not shared
}

// A widget's device pixels in its window: Qt rounds each corner to the nearest pixel.
QRect deviceRect(const QWidget& widget) {
    const qreal dpr = widget.devicePixelRatioF();
    const QPointF a = QPointF(widget.mapTo(widget.window(), QPoint(0, 0))) * dpr;
    const QPointF b = a + QPointF(widget.width(), widget.height()) * dpr;
    return QRect(QPoint(qRound(a.x()), qRound(a.y())),
                 QPoint(qRound(b.x()) - 1, qRound(b.y()) - 1));
}

QImage gamenOnScreen(MainWindow& w) {
    return windowOnScreen(w).copy(deviceRect(*w.gamen()));
}

int differing(const QImage& a, const QImage& b) {
    if (a.size() != b.size()) return -1;
    int n = 0;
    for (int y = 0; y < a.height(); ++y) {
        const auto* pa = reinterpret_cast<const QRgb*>(a.constScanLine(y));
        const auto* pb = reinterpret_cast<const QRgb*>(b.constScanLine(y));
        for (int x = 0; x < a.width(); ++x) n += (pa[x] & 0xffffff) != (pb[x] & 0xffffff) ? 1 : 0;
    }
    return n;
}

QPoint at(MainWindow& w, double x, double y) {
    return w.gamen()->fromSurface(QPointF(x, y)).toPoint();
}

// One pointer gesture on gamen, as lists of surface points from press to release.
using Path = QList<QPointF>;

Path deDrag() {
    Path path{{400, 412}};
    for (int k = 1; k <= 40; ++k) path.append({400 + 3.0 * k, 412 - 11.3 * k});  // up past A
    for (int k = 1; k <= 60; ++k) path.append({520 - 4.0 * k, -40 + 11.7 * k});  // below BC
    return path;
}

Path copyDrag() {
    // From the copy square with DE at rest, over the letters, the values and DE.
    Path path{{216, 481}};
    for (int k = 1; k <= 40; ++k) path.append({216 + 9.0 * k, 481 - 8.5 * k});
    return path;
}

struct Stroke {
    int pen;  // the option's index
    Path path;
};

QList<Stroke> memoStrokes() {
    return {{4, {{60, 380}, {300, 330}, {520, 300}, {700, 470}}},  // bold red across AB, DE, CA
            {1, {{250, 250}, {450, 420}, {460, 600}}},             // thin yellow under values
            {3, {{200, 350}, {500, 350}}},                         // thin eraser across both
            {7, {{610, 140}, {560, 520}}}};                        // bold eraser over letters
}

}  // namespace

// More segments than the ink draws again at once.
constexpr size_t kLongInk = 12000;

class RepaintTest : public QObject {
    Q_OBJECT

  private slots:
    void cleanup() { window_.reset(); }

    // A table of scenes: what is shown, then a gesture whose every move is checked.
    void everyMoveShowsWhatAFreshPaintShows_data() {
        QTest::addColumn<QStringList>("shown");
        QTest::addColumn<QString>("gesture");
        QTest::addColumn<int>("profile");
        const QStringList all = {"ＤＥ", "長さ１", "長さ２", "ＤＦ", "Hint1", "Hint2"};
        const int standard = int(Profile::Standard);
        QTest::newRow("DE alone") << QStringList{"ＤＥ"} << "de" << standard;
        QTest::newRow("DE with Hint1") << QStringList{"ＤＥ", "Hint1"} << "de" << standard;
        QTest::newRow("everything shown") << all << "de" << standard;
        QTest::newRow("the copy dragged") << all << "copy" << standard;
        QTest::newRow("memo strokes, then DE over the ink") << all << "memo" << standard;
        // Wider strokes, dashes and underlines reach farther than the design's.
        QTest::newRow("everything shown, colour vision")
            << all << "de" << int(Profile::ColourVision);
        QTest::newRow("the copy dragged, projector") << all << "copy" << int(Profile::Projector);
        QTest::newRow("memo strokes, projector") << all << "memo" << int(Profile::Projector);
    }
    void everyMoveShowsWhatAFreshPaintShows() {
        QFETCH(QStringList, shown);
        QFETCH(QString, gesture);
        QFETCH(int, profile);
        open();
        window_->setProfile(design::kProfiles[size_t(profile)]);
        for (const QString& caption : shown) click(*window_, caption);
        GamenView* gamen = window_->gamen();
        int moves = 0, changes = 0;
        QString failure;  // the first event after which the screen was wrong
        QImage before = gamenOnScreen(*window_);
        const auto check = [&](const char* what) {
            const QImage now = gamenOnScreen(*window_);
            const int off = differing(now, gamen->paintedAfresh());
            if (off != 0 && failure.isEmpty())
                failure = QString("%1 pixels differ after %2 %3").arg(off).arg(what).arg(moves);
            changes += differing(now, before) != 0 ? 1 : 0;
            before = now;
            ++moves;
        };
        const auto drag = [&](const Path& path) {
            QTest::mousePress(gamen, Qt::LeftButton, {}, at(*window_, path[0].x(), path[0].y()));
            check("press");
            for (const QPointF& p : path.mid(1)) {
                QTest::mouseMove(gamen, at(*window_, p.x(), p.y()));
                check("move");
            }
            QTest::mouseRelease(gamen, Qt::LeftButton, {},
                                at(*window_, path.back().x(), path.back().y()));
            check("release");
        };
        if (gesture == "de") drag(deDrag());
        if (gesture == "copy") drag(copyDrag());
        if (gesture == "memo") {
            click(*window_, QString::fromUtf8("メモ"));
            for (const Stroke& s : memoStrokes()) {
                window_->findChild<QButtonGroup*>()->button(s.pen)->click();
                drag(s.path);
            }
            click(*window_, QString::fromUtf8("メモ"));
            drag(deDrag());
        }
        QVERIFY2(failure.isEmpty(), qPrintable(failure));
        QVERIFY2(changes > moves / 2, "the gestures hardly changed the picture");
        QCOMPARE(differing(gamenOnScreen(*window_), gamen->paintedAfresh()), 0);
    }

    // Whatever the scale, every device pixel is painted at the start: the window's margins and
    // edges in its colour, gamen's border in its shades; a full repaint changes nothing.
    void noPixelDependsOnWhatWasPaintedBefore_data() { windowSizes(); }
    void noPixelDependsOnWhatWasPaintedBefore() {
        QFETCH(QSize, size);
        open(size);
        const QImage first = windowOnScreen(*window_);
        // The right and bottom edges of the window show its colour.
        const QColor colour(192, 255, 192);
        for (int y = 0; y < first.height(); ++y)
            QCOMPARE(first.pixelColor(first.width() - 1, y), colour);
        for (int x = 0; x < first.width(); ++x)
            QCOMPARE(first.pixelColor(x, first.height() - 1), colour);
        // Gamen's border is its four shades and nothing else, and no pixel of gamen is black.
        const QImage gamen = first.copy(deviceRect(*window_->gamen()));
        QVERIFY(!gamen.isNull());
        for (int y = 0; y < gamen.height(); ++y) {
            for (int x = 0; x < gamen.width(); ++x) {
                const QColor c = gamen.pixelColor(x, y);
                QVERIFY2(c != Qt::black, qPrintable(QString("black at %1, %2").arg(x).arg(y)));
            }
        }
        QCOMPARE(gamen.pixelColor(0, 0), QColor(128, 128, 128));
        QCOMPARE(gamen.pixelColor(gamen.width() - 1, gamen.height() - 1), QColor(255, 255, 255));
        // A full repaint, then a round trip through another size, change no pixel.
        window_->repaint();
        QCOMPARE(differing(windowOnScreen(*window_), first), 0);
        window_->resize(size + QSize(57, 31));
        windowOnScreen(*window_);
        window_->resize(size);
        QCOMPARE(differing(windowOnScreen(*window_), first), 0);
    }

    // The whole lesson scales to the largest size that fits, centred, controls and fonts too.
    void theLessonFillsTheWindow_data() {
        QTest::addColumn<QSize>("size");
        QTest::addColumn<double>("scale");
        QTest::newRow("half again") << QSize(1521, 1050) << 1.5;
        QTest::newRow("twice, wider") << QSize(2300, 1400) << 2.0;
        QTest::newRow("a tall window") << QSize(1014, 1400) << 1.0;
        QTest::newRow("smaller") << QSize(507, 350) << 0.5;
    }
    void theLessonFillsTheWindow() {
        QFETCH(QSize, size);
        QFETCH(double, scale);
        open(size);
        QCOMPARE(window_->scale(), scale);
        const QPointF origin((size.width() - 1014 * scale) / 2, (size.height() - 700 * scale) / 2);
        const auto place = [&](QRect design) {
            const auto x = [&](double v) { return qRound(origin.x() + v * scale); };
            const auto y = [&](double v) { return qRound(origin.y() + v * scale); };
            return QRect(QPoint(x(design.left()), y(design.top())),
                         QPoint(x(design.left() + design.width()) - 1,
                                y(design.top() + design.height()) - 1));
        };
        QCOMPARE(window_->gamen()->geometry(), place({8, 48, 793, 641}));
        QAbstractButton* de = control(*window_, QString::fromUtf8("ＤＥ"));
        QCOMPARE(de->geometry(), place({840, 48, 81, 33}));
        QCOMPARE(de->font().pixelSize(), qRound(16 * scale));
        QCOMPARE(control(*window_, QString::fromUtf8("終了"))->geometry(),
                 place({912, 656, 89, 33}));
        QLabel* heading = nullptr;
        for (auto* l : window_->findChildren<QLabel*>())
            if (l->text() == QString::fromUtf8("相似と比")) heading = l;
        QCOMPARE(heading->pos(), place({24, 8, 125, 33}).topLeft());
        QCOMPARE(heading->font().pixelSize(), qRound(32 * scale));

        // The pointer reaches the model in surface pixels: a drag of DE at this scale.
        click(*window_, QString::fromUtf8("ＤＥ"));
        GamenView* gamen = window_->gamen();
        QTest::mousePress(gamen, Qt::LeftButton, {}, at(*window_, 400, 420));
        QCOMPARE(window_->form().Line2[1].BorderColor, (Color{255, 0, 255}));
        QTest::mouseMove(gamen, at(*window_, 400, 320));
        QTest::mouseRelease(gamen, Qt::LeftButton, {}, at(*window_, 400, 320));
        QVERIFY(std::abs(window_->form().Line2[1].Y1 - 312) <= 1 / scale);
        // The margins show the window's colour, the drawing area its green.
        const QImage img = windowOnScreen(*window_);
        const qreal dpr = window_->devicePixelRatioF();
        QCOMPARE(img.pixelColor(int(2 * dpr), int(size.height() / 2 * dpr)), QColor(192, 255, 192));
        const QPointF inside = gamen->mapTo(window_.get(), gamen->fromSurface({50, 50}));
        QCOMPARE(img.pixelColor((inside * dpr).toPoint()), QColor(0, 128, 0));
        QCOMPARE(differing(gamenOnScreen(*window_), gamen->paintedAfresh()), 0);
    }

    // Every pixel that an element draws lies inside the extent that gamen keeps for it: hiding
    // the element changes no pixel outside it. With everything shown, the copy made and DE
    // dragged to heights where its letters and values fall on fractions of a device pixel, in
    // windows whose scales are not whole.
    void everyElementDrawsWithinItsExtent_data() {
        QTest::addColumn<QSize>("size");
        QTest::newRow("the design's size") << QSize(1014, 700);
        QTest::newRow("a scale that is not whole") << QSize(1267, 875);
    }
    void everyElementDrawsWithinItsExtent() {
        QFETCH(QSize, size);
        open(size);
        for (const char* caption : {"ＤＥ", "長さ１", "長さ２", "ＤＦ", "Hint1", "Hint2"})
            click(*window_, QString::fromUtf8(caption));
        GamenView* gamen = window_->gamen();
        Form1& form = window_->form();
        const auto drag = [&](QPointF from, QPointF to) {
            QTest::mousePress(gamen, Qt::LeftButton, {}, at(*window_, from.x(), from.y()));
            QTest::mouseMove(gamen, at(*window_, to.x(), to.y()));
            QTest::mouseRelease(gamen, Qt::LeftButton, {}, at(*window_, to.x(), to.y()));
        };
        drag({216, 481}, {420, 300});  // the copy, over the values
        QVERIFY(form.Line6[0].Visible);
        float y = form.Line2[1].Y1;
        for (const float to : {395.3f, 168.2f}) {
            drag({400, y}, {400, to});
            y = form.Line2[1].Y1;
            const QImage with = gamen->paintedAfresh();
            int checked = 0;
            for (size_t i = 0; i < kElementCount; ++i) {
                const auto id = static_cast<ElementId>(i);
                const bool line = design::element(id).kind == ElementKind::Line;
                auto& visible = line ? form.line(id).Visible : form.label(id).Visible;
                if (!visible) continue;
                QImage inside(with.size(), QImage::Format_Grayscale8);
                inside.fill(0);
                for (const QRect& r : gamen->extentOf(id))
                    for (int py = r.top(); py <= r.bottom(); ++py)
                        std::fill_n(inside.scanLine(py) + r.left(), r.width(), uchar(1));
                visible = false;
                gamen->syncFromModel();
                const QImage without = gamen->paintedAfresh();
                visible = true;
                gamen->syncFromModel();
                QCOMPARE(without.size(), with.size());
                int outside = 0;
                QPoint first;
                for (int py = 0; py < with.height(); ++py) {
                    const auto* a = reinterpret_cast<const QRgb*>(with.constScanLine(py));
                    const auto* b = reinterpret_cast<const QRgb*>(without.constScanLine(py));
                    const uchar* in = inside.constScanLine(py);
                    for (int px = 0; px < with.width(); ++px) {
                        if (a[px] == b[px] || in[px]) continue;
                        if (outside++ == 0) first = QPoint(px, py);
                    }
                }
                QVERIFY2(outside == 0,
                         qPrintable(QString("%1 pixels of %2 outside its extent, the first at "
                                            "%3, %4, DE at %5")
                                        .arg(outside)
                                        .arg(design::element(id).name)
                                        .arg(first.x())
                                        .arg(first.y())
                                        .arg(y)));
                ++checked;
            }
            QVERIFY(checked > 30);
            QCOMPARE(differing(gamen->paintedAfresh(), with), 0);
        }
    }

    // The pointer goes back through gamen's placement: a widget position maps to the device
    // pixel that Qt shows there, and to the surface point drawn at that pixel, which the model
    // receives; and a surface point comes back to where it was.
    void thePointerMapsBackThroughThePlacement_data() { windowSizes(); }
    void thePointerMapsBackThroughThePlacement() {
        QFETCH(QSize, size);
        open(size);
        GamenView* gamen = window_->gamen();
        const Placement& placement = gamen->placement();
        const QRect device = deviceRect(*gamen);  // as Qt places gamen in the window
        const qreal dpr = gamen->devicePixelRatioF();
        const QPointF origin = QPointF(gamen->mapTo(window_.get(), QPoint(0, 0))) * dpr;
        const QPoint border = placement.area.topLeft();
        QCOMPARE(placement.area.size(), device.size() - 2 * QSize(border.x(), border.y()));
        for (const QPointF widgetPos : {QPointF(0, 0), QPointF(37.25, 400.5), QPointF(700.75, 13),
                                        QPointF(-20, 900), QPointF(1e4, -1e4)}) {
            // Qt's own device pixels for the widget position, relative to gamen's picture.
            const QPointF inPicture = origin + widgetPos * dpr - QPointF(device.topLeft());
            const QPointF s = gamen->toSurface(widgetPos);
            const QPointF drawn = placement.surface.map(s);
            QVERIFY(std::abs(drawn.x() - inPicture.x()) < 1e-6);
            QVERIFY(std::abs(drawn.y() - inPicture.y()) < 1e-6);
            const QPointF back = gamen->fromSurface(s);
            QVERIFY(std::abs(back.x() - widgetPos.x()) < 1e-6);
            QVERIFY(std::abs(back.y() - widgetPos.y()) < 1e-6);
        }
        // A press reaches the model at the surface point of its position.
        for (const QPointF surfacePos :
             {QPointF(123.5, 456.25), QPointF(0, 0), QPointF(788, 636)}) {
            const QPointF pos = gamen->fromSurface(surfacePos);
            QMouseEvent press(QEvent::MouseButtonPress, pos, gamen->mapToGlobal(pos),
                              Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
            QCoreApplication::sendEvent(gamen, &press);
            QMouseEvent release(QEvent::MouseButtonRelease, pos, gamen->mapToGlobal(pos),
                                Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
            QCoreApplication::sendEvent(gamen, &release);
            const FormState& state = window_->form().state;
            QVERIFY2(std::abs(state.lastX - surfacePos.x()) < 1e-3 &&
                         std::abs(state.lastY - surfacePos.y()) < 1e-3,
                     qPrintable(QString("%1, %2").arg(state.lastX).arg(state.lastY)));
        }
    }

    // Ink written before a resize is still there after it, at the same place in the figure,
    // and drawn at the new scale.
    void inkKeepsItsPlaceThroughAResize() {
        open();
        click(*window_, QString::fromUtf8("メモ"));
        window_->findChild<QButtonGroup*>()->button(4)->click();  // bold red, 6 wide
        GamenView* gamen = window_->gamen();
        QTest::mousePress(gamen, Qt::LeftButton, {}, at(*window_, 100, 100));
        QTest::mouseMove(gamen, at(*window_, 300, 100));
        QTest::mouseRelease(gamen, Qt::LeftButton, {}, at(*window_, 300, 100));
        for (const QSize size : {QSize(2028, 1400), QSize(1014, 700), QSize(1267, 875)}) {
            window_->resize(size);
            const QImage img = windowOnScreen(*window_);
            const qreal dpr = window_->devicePixelRatioF();
            const auto pixel = [&](double x, double y) {
                const QPointF p = gamen->mapTo(window_.get(), gamen->fromSurface({x, y})) * dpr;
                return img.pixelColor(p.toPoint());
            };
            for (const double x : {120.0, 200.0, 280.0}) {
                QCOMPARE(pixel(x, 100), kRed);
                QCOMPARE(pixel(x, 100 + 6), kSurface);  // 3 above and below, at any scale
                QCOMPARE(pixel(x, 100 - 6), kSurface);
            }
            QCOMPARE(pixel(320, 100), kSurface);
            QCOMPARE(differing(gamenOnScreen(*window_), gamen->paintedAfresh()), 0);
        }
        QTest::mouseClick(gamen, Qt::RightButton, {}, at(*window_, 500, 300));  // the reset
        QCOMPARE(gamen->ink().strokes(), size_t(0));
        window_->resize(2028, 1400);
        QCOMPARE(differing(gamenOnScreen(*window_), gamen->paintedAfresh()), 0);
    }

    // A long ink log is drawn again a slice at a time after a resize, the old picture scaled
    // meanwhile: once the last slice is drawn, the screen shows the ink as sharp as a fresh paint.
    void longInkEndsSharpAfterItsSlices() {
        open();
        click(*window_, QString::fromUtf8("メモ"));
        window_->findChild<QButtonGroup*>()->button(0)->click();  // thin red
        GamenView* gamen = window_->gamen();
        QTest::mousePress(gamen, Qt::LeftButton, {}, at(*window_, 20, 20));
        for (int k = 1; gamen->ink().strokes() <= kLongInk; ++k)
            QTest::mouseMove(gamen, at(*window_, 20 + (k % 2) * 260, 20 + (k / 2) % 200));
        QTest::mouseRelease(gamen, Qt::LeftButton, {}, at(*window_, 20, 20));
        window_->resize(1521, 1050);
        windowOnScreen(*window_);
        QVERIFY(gamen->ink().redrawing());
        QTRY_VERIFY_WITH_TIMEOUT(!gamen->ink().redrawing(), 20000);
        QCOMPARE(differing(gamenOnScreen(*window_), gamen->paintedAfresh()), 0);
    }

  private:
    // Windows whose scales and places of gamen fall on fractions of a pixel.
    static void windowSizes() {
        QTest::addColumn<QSize>("size");
        QTest::newRow("the design's size") << QSize(1014, 700);
        QTest::newRow("odd sizes") << QSize(1017, 703);
        QTest::newRow("wider than the lesson") << QSize(1301, 702);
        QTest::newRow("taller than the lesson") << QSize(1111, 1001);
    }
    void open(const QSize& size = QSize()) {
        window_ = std::make_unique<MainWindow>();
        if (size.isValid()) window_->resize(size);
        QVERIFY(shown(*window_));
    }

    std::unique_ptr<MainWindow> window_;
};

QTEST_MAIN(RepaintTest)
#include "repaint_test.moc"
