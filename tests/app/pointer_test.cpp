// The pointer through Qt's event delivery: dragging by mouse and by touch, memo ink and the eraser.
#include <clocale>

#include <QButtonGroup>
#include <QCheckBox>
#include <QPointingDevice>

#include "app_test_support.h"

using namespace velmora;
using namespace velmora::testing;

namespace {

// How many pixels of a surface rectangle differ from the plain surface.
int inked(const QImage& img, const QRectF& area) {
    int n = 0;
    for (int y = int(area.top()); y < int(area.bottom()); ++y)
        for (int x = int(area.left()); x < int(area.right()); ++x)
            if (pixel(img, x, y) != kSurface) ++n;
    return n;
}

}  // namespace

class PointerTest : public QObject {
    Q_OBJECT

  private slots:
    void init() {
        window_ = std::make_unique<MainWindow>();
        QVERIFY(shown(*window_));
    }
    void cleanup() { window_.reset(); }

    void mouseDragMovesDEAndRepaintsOnlyTheSurface() {
        click(*window_, QString::fromUtf8("ＤＥ"));
        click(*window_, QString::fromUtf8("長さ２"));
        QCoreApplication::processEvents();

        GamenView* gamen = window_->gamen();
        QTest::mousePress(gamen, Qt::LeftButton, {}, onSurface(400, 420));
        QCOMPARE(window_->form().Line2[1].BorderColor, (Color{255, 0, 255}));
        QCoreApplication::processEvents();  // the press moved the focus: that repaint is not a
                                            // move's

        PaintCounter counter;
        counter.surface = gamen;
        for (QWidget* w : window_->findChildren<QWidget*>()) w->installEventFilter(&counter);
        window_->installEventFilter(&counter);
        for (int step = 1; step <= 10; ++step) {
            QTest::mouseMove(gamen, onSurface(400, 420 - 10 * step));
            // One move repaints the moved parts, not the whole surface.
            const QRect dirty = gamen->lastDirty().boundingRect();
            QVERIFY(!dirty.isEmpty());
            QVERIFY(gamen->rect().contains(dirty));
            QVERIFY(
                gamen->lastDirty().intersects(QRect(onSurface(500, 412 - 10 * step), QSize(1, 1))));
        }
        QCoreApplication::processEvents();
        QCOMPARE(counter.others, 0);
        QTest::mouseRelease(gamen, Qt::LeftButton, {}, onSurface(400, 320));

        QCOMPARE(window_->form().Line2[1].Y1, 312.0f);
        QCOMPARE(window_->form().Line2[1].BorderColor, (Color{255, 0, 0}));
        // 100 pixels up, E is 178 pixels from A: AE 2.5, AD 3.8, with a point in any locale.
        if (qEnvironmentVariable("LC_ALL").startsWith("de_DE"))
            QCOMPARE(std::localeconv()->decimal_point, ",");  // the comma locale is in force
        const auto caption = [&](size_t i) { return window_->form().Label8[i].Caption; };
        QCOMPARE(caption(1), std::string("2.5"));
        QCOMPARE(caption(0), std::string("3.8"));
        QCOMPARE(caption(4), std::string("5.2"));
        QCOMPARE(caption(5), std::string("3.5"));
        const QImage img = shot(*window_);
        QCOMPARE(pixel(img, 560, 312), kRed);
        QCOMPARE(pixel(img, 560, 412), kSurface);
    }

    // A finger or a whiteboard pen acts as the left button.
    void touchDragsDE() {
        click(*window_, QString::fromUtf8("ＤＥ"));
        QPointingDevice* screen = touchScreen_.get();
        QWidget* gamen = window_->gamen();
        QTest::touchEvent(window_.get(), screen)
            .press(0, gamen->mapTo(window_.get(), onSurface(400, 420)));
        for (int y = 430; y <= 470; y += 10)
            QTest::touchEvent(window_.get(), screen)
                .move(0, gamen->mapTo(window_.get(), onSurface(400, y)));
        QTest::touchEvent(window_.get(), screen)
            .release(0, gamen->mapTo(window_.get(), onSurface(400, 470)));
        QCoreApplication::processEvents();
        QCOMPARE(window_->form().Line2[1].Y1, 462.0f);
        QCOMPARE(window_->form().state.dragMode, DragMode::None);
    }

    // From a press on gamen to its release no control is clicked, not even from the keyboard.
    void controlsWaitForTheSurfaceToLetGo() {
        click(*window_, QString::fromUtf8("ＤＥ"));
        GamenView* gamen = window_->gamen();
        QTest::mousePress(gamen, Qt::LeftButton, {}, onSurface(400, 420));
        QTest::keyClick(control(*window_, QString::fromUtf8("メモ")), Qt::Key_Space);
        QTest::keyClick(control(*window_, QString::fromUtf8("長さ１")), Qt::Key_Space);
        QCOMPARE(window_->form().state.memoMode, int16_t(0));
        QCOMPARE(window_->form().Check1.Value(), int16_t(0));
        QVERIFY(
            !qobject_cast<QCheckBox*>(control(*window_, QString::fromUtf8("長さ１")))->isChecked());
        QTest::mouseRelease(gamen, Qt::LeftButton, {}, onSurface(400, 420));
        QCOMPARE(window_->form().state.dragMode, DragMode::None);
        QCOMPARE(window_->form().Line2[1].BorderColor, (Color{255, 0, 0}));
        QTest::keyClick(control(*window_, QString::fromUtf8("メモ")), Qt::Key_Space);
        QCOMPARE(window_->form().state.memoMode, int16_t(1));
    }

    // A hold of gamen ends as a release would wherever the window can know that no button is
    // held any more, and the controls answer clicks again; while a button is still held, it
    // goes on.
    void aHoldEndsWhenNoReleaseCanCome_data() {
        QTest::addColumn<QString>("how");
        QTest::addColumn<bool>("held");  // whether Qt still reports the button held
        QTest::addColumn<bool>("ends");
        QTest::newRow("the window is hidden") << "hide" << true << true;
        QTest::newRow("the window is minimised") << "minimise" << true << true;
        QTest::newRow("another window becomes active") << "deactivate" << true << true;
        QTest::newRow("gamen loses the focus, nothing held") << "focus" << false << true;
        QTest::newRow("gamen loses the focus, the button held") << "focus" << true << false;
        QTest::newRow("the pointer leaves gamen, nothing held") << "leave" << false << true;
        QTest::newRow("the pointer leaves gamen, the button held") << "leave" << true << false;
        QTest::newRow("a control is clicked, nothing held") << "click" << false << true;
    }
    void aHoldEndsWhenNoReleaseCanCome() {
        QFETCH(QString, how);
        QFETCH(bool, held);
        QFETCH(bool, ends);
        click(*window_, QString::fromUtf8("ＤＥ"));
        GamenView* gamen = window_->gamen();
        gamen->setFocus();
        if (held) {
            QTest::mousePress(gamen, Qt::LeftButton, {}, onSurface(400, 420));
            QTest::mouseMove(gamen, onSurface(400, 400));
        } else {
            // A press whose release went to another client: Qt reports nothing held.
            window_->controller().PointerDown(kLeftButton, 400, 420);
            window_->controller().PointerMove(kLeftButton, 400, 400);
            QCOMPARE(QGuiApplication::mouseButtons(), Qt::NoButton);
        }
        QVERIFY(window_->controller().HoldsPointer());
        QWidget other;
        if (how == "hide") {
            window_->hide();
        } else if (how == "minimise") {
            window_->showMinimized();
            QCoreApplication::processEvents();
        } else if (how == "deactivate") {
            other.show();
            other.activateWindow();
            QTRY_VERIFY(!window_->isActiveWindow());
        } else if (how == "focus") {
            control(*window_, QString::fromUtf8("メモ"))->setFocus();
        } else if (how == "leave") {
            QEvent leave(QEvent::Leave);
            QCoreApplication::sendEvent(gamen, &leave);
        } else if (how == "click") {
            click(*window_, QString::fromUtf8("Hint1"));
            QVERIFY(window_->form().Line2[0].Visible);  // the click ran
        }
        QCOMPARE(window_->controller().HoldsPointer(), !ends);
        if (!ends) return;
        // Ended as a release ends it: DE is red again and no longer follows the pointer.
        QCOMPARE(window_->form().state.dragMode, DragMode::None);
        QCOMPARE(window_->form().Line2[1].BorderColor, (Color{255, 0, 0}));
        QCOMPARE(window_->form().Line2[1].Y1, 392.0f);
        window_->showNormal();
        window_->activateWindow();
        QVERIFY(QTest::qWaitForWindowExposed(window_.get()));
        click(*window_, QString::fromUtf8("長さ１"));
        QCOMPARE(window_->form().Check1.Value(), int16_t(1));
    }

    // Each of the mouse's buttons holds gamen while Qt reports it down, also through moves and
    // the pointer leaving gamen, until its own release; a release elsewhere ends its hold.
    void eachButtonHoldsUntilItComesUp_data() {
        QTest::addColumn<int>("button");
        QTest::addColumn<int>("code");
        QTest::newRow("middle") << int(Qt::MiddleButton) << 4;
        QTest::newRow("back") << int(Qt::BackButton) << 8;
        QTest::newRow("forward") << int(Qt::ForwardButton) << 16;
    }
    void eachButtonHoldsUntilItComesUp() {
        QFETCH(int, button);
        QFETCH(int, code);
        const auto b = static_cast<Qt::MouseButton>(button);
        GamenView* gamen = window_->gamen();
        QTest::mousePress(gamen, b, {}, onSurface(300, 300));
        QTest::mouseMove(gamen, onSurface(310, 300));
        QEvent leave(QEvent::Leave);
        QCoreApplication::sendEvent(gamen, &leave);
        QCOMPARE(window_->controller().HeldButtons(), int16_t(code));
        QTest::mouseRelease(gamen, b, {}, onSurface(310, 300));
        QVERIFY(!window_->controller().HoldsPointer());

        window_->controller().PointerDown(int16_t(code), 300, 300);  // its release went astray
        const QPointF at = onSurface(320, 300);
        QMouseEvent hover(QEvent::MouseMove, at, gamen->mapToGlobal(at), Qt::NoButton, Qt::NoButton,
                          Qt::NoModifier);
        QCoreApplication::sendEvent(gamen, &hover);
        QVERIFY(!window_->controller().HoldsPointer());
    }

    void inkLiesBeneathTheValueBoxesAndTheLines() {
        click(*window_, QString::fromUtf8("ＤＥ"));
        click(*window_, QString::fromUtf8("メモ"));
        window_->findChild<QButtonGroup*>()->button(1)->click();  // thin yellow
        QWidget* gamen = window_->gamen();
        // Across DE and through where AD's value will stand (408.5, 254.5).
        QTest::mousePress(gamen, Qt::LeftButton, {}, onSurface(380, 270));
        QTest::mouseMove(gamen, onSurface(440, 270));
        QTest::mouseMove(gamen, onSurface(440, 450));
        QTest::mouseRelease(gamen, Qt::LeftButton, {}, onSurface(440, 450));
        QImage img = shot(*window_);
        const QRectF box(410, 262, 12, 16);  // inside AD's box, on the ink
        QVERIFY(count(img, box, kYellow, 40) > 0);
        QCOMPARE(pixel(img, 440, 412), kRed);  // DE stays on top of the ink

        click(*window_, QString::fromUtf8("長さ１"));
        img = shot(*window_);
        QCOMPARE(count(img, box, kYellow, 40), 0);
        click(*window_, QString::fromUtf8("長さ１"));
        img = shot(*window_);
        QVERIFY(count(img, box, kYellow, 40) > 0);
    }

    void erasersLeaveNoFringe_data() {
        QTest::addColumn<int>("pen");
        QTest::addColumn<int>("eraser");
        QTest::newRow("thin red, thin eraser") << 0 << 3;
        QTest::newRow("bold blue, thin eraser") << 6 << 3;
        QTest::newRow("bold yellow, bold eraser") << 5 << 7;
    }
    void erasersLeaveNoFringe() {
        QFETCH(int, pen);
        QFETCH(int, eraser);
        click(*window_, QString::fromUtf8("メモ"));
        QButtonGroup* pens = window_->findChild<QButtonGroup*>();
        const QList<QPoint> path = {onSurface(100, 100), onSurface(163.3, 121.7),
                                    onSurface(250, 200), onSurface(251, 320)};
        const QRectF around(80, 80, 200, 260);
        pens->button(pen)->click();
        drawStroke(path);
        QVERIFY(inked(shot(*window_), around) > 100);
        pens->button(eraser)->click();
        drawStroke(path);
        QCOMPARE(inked(shot(*window_), around), 0);
    }

    // Where an eraser crosses a bold stroke, the stroke's core is either ink or background:
    // no half-erased pixels are left along the eraser's edge.
    void erasingAcrossAStrokeLeavesAHardEdge() {
        click(*window_, QString::fromUtf8("メモ"));
        QButtonGroup* pens = window_->findChild<QButtonGroup*>();
        pens->button(4)->click();  // bold red, 6 wide
        drawStroke({onSurface(100, 200), onSurface(300, 200)});
        pens->button(3)->click();  // thin eraser, 10 wide, across it at a slant
        drawStroke({onSurface(150, 163), onSurface(250, 237)});

        const QImage img = shot(*window_);
        const qreal dpr = img.devicePixelRatio();
        int erased = 0, kept = 0;
        // The core rows of the red stroke, away from its round ends.
        for (int y = int((kBorder + 198) * dpr); y < int((kBorder + 202) * dpr); ++y) {
            for (int x = int((kBorder + 110) * dpr); x < int((kBorder + 290) * dpr); ++x) {
                const QColor c = img.pixelColor(x, y);
                if (c == kSurface) {
                    ++erased;
                } else {
                    QCOMPARE(c, kRed);
                    ++kept;
                }
            }
        }
        QVERIFY(erased > 0);
        QVERIFY(kept > 0);
    }

    void rightPressErasesTheInk() {
        click(*window_, QString::fromUtf8("メモ"));
        QWidget* gamen = window_->gamen();
        QTest::mousePress(gamen, Qt::LeftButton, {}, onSurface(100, 100));
        QTest::mouseMove(gamen, onSurface(200, 150));
        QTest::mouseRelease(gamen, Qt::LeftButton, {}, onSurface(200, 150));
        QVERIFY(inked(shot(*window_), QRectF(90, 90, 120, 70)) > 0);
        QTest::mouseClick(gamen, Qt::RightButton, {}, onSurface(300, 300));
        QCOMPARE(inked(shot(*window_), QRectF(90, 90, 120, 70)), 0);
        QVERIFY(!window_->findChild<QButtonGroup*>()->button(0)->isEnabled());
    }

  private:
    void drawStroke(const QList<QPoint>& path) {
        QTest::mousePress(window_->gamen(), Qt::LeftButton, {}, path.front());
        for (const QPoint& p : path.mid(1)) QTest::mouseMove(window_->gamen(), p);
        QTest::mouseRelease(window_->gamen(), Qt::LeftButton, {}, path.back());
    }

    struct PaintCounter : QObject {
        int others = 0;
        QWidget* surface = nullptr;
        bool eventFilter(QObject* o, QEvent* e) override {
            if (e->type() == QEvent::Paint && o != surface) ++others;
            return false;
        }
    };

    std::unique_ptr<MainWindow> window_;
    std::unique_ptr<QPointingDevice> touchScreen_{QTest::createTouchDevice()};
};

QTEST_MAIN(PointerTest)
#include "pointer_test.moc"
