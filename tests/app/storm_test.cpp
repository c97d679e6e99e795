// A storm of random user input through Qt's own event delivery: clicks on any control, drags,
// touches, keys, resizing and minimising. The figure stays whole and the controls show the model's
// states.
#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QFileDialog>
#include <QPointingDevice>
#include <QRadioButton>
#include <QTimer>
#include <random>

#include "app_test_support.h"
#include "figure_invariants.h"

using namespace velmora;
using namespace velmora::testing;

class StormTest : public QObject {
    Q_OBJECT

  private slots:
    void everyEventLeavesAWholeFigure_data() {
        QTest::addColumn<uint>("seed");
        QTest::newRow("seed 7") << 7u;
        QTest::newRow("seed 20261222") << 20261222u;
    }
    void everyEventLeavesAWholeFigure() {
        QFETCH(uint, seed);
        MainWindow window;
        QVERIFY(shown(window));
        std::mt19937 random(seed);
        const auto pick = [&](int lo, int hi) {
            return std::uniform_int_distribution<int>(lo, hi)(random);
        };
        const QList<QAbstractButton*> controls = window.findChildren<QAbstractButton*>();
        GamenView* gamen = window.gamen();
        InvariantChecker invariants;
        // キーの使い方, which the 表示 panel's row opens, holds the keys until it is closed: the
        // storm closes it as soon as it shows, as it answers 画像で保存's question.
        QTimer closer;
        connect(&closer, &QTimer::timeout, &window, [&window] {
            if (QDialog* list = window.keyGuide()) list->reject();
        });
        closer.start(1);
        Qt::MouseButton held = Qt::NoButton;
        QPoint at(400, 420);
        int dragging = 0, drawing = 0;  // events in a drag or with the memo pen on

        for (int n = 0; n < 3000; ++n) {
            const int kind = pick(0, 99);
            QString event;
            if (kind < 40) {
                at += QPoint(pick(-12, 12), pick(-12, 12));
                if (pick(0, 20) == 0) at = QPoint(pick(-3000, 3000), pick(-3000, 3000));
                QTest::mouseMove(gamen, at);
                event = "move";
            } else if (kind < 52 && held == Qt::NoButton) {
                // Often on DE's band, so that drags happen, at whatever scale gamen is shown.
                const float y = pick(0, 3) == 0 ? float(window.form().Line2[1].Y1) : pick(0, 636);
                at = gamen->fromSurface(QPointF(pick(0, 788), y)).toPoint();
                held = pick(0, 12) == 0 ? Qt::RightButton : Qt::LeftButton;
                QTest::mousePress(gamen, held, {}, at);
                event = "press";
            } else if (kind < 64 && held != Qt::NoButton) {
                QTest::mouseRelease(gamen, held, {}, at);
                held = Qt::NoButton;
                event = "release";
            } else if (kind < 70) {
                // Keys where the focus is: arrows with and without Shift, Tab, Space, Enter,
                // and Space with Ctrl.
                static const std::pair<Qt::Key, Qt::KeyboardModifiers> kKeys[] = {
                    {Qt::Key_Up, Qt::NoModifier},         {Qt::Key_Down, Qt::ShiftModifier},
                    {Qt::Key_Left, Qt::NoModifier},       {Qt::Key_Right, Qt::ShiftModifier},
                    {Qt::Key_Up, Qt::ShiftModifier},      {Qt::Key_Tab, Qt::NoModifier},
                    {Qt::Key_Backtab, Qt::ShiftModifier}, {Qt::Key_Space, Qt::ControlModifier},
                    {Qt::Key_Return, Qt::NoModifier},     {Qt::Key_Space, Qt::NoModifier}};
                const auto& [key, modifiers] = kKeys[pick(0, 9)];
                if (pick(0, 3) == 0) gamen->setFocus(Qt::TabFocusReason);
                QWidget* to = QApplication::focusWidget() ? QApplication::focusWidget() : &window;
                if (qobject_cast<QAbstractButton*>(to) &&
                    static_cast<QAbstractButton*>(to)->text() == quit(window) &&
                    (key == Qt::Key_Space || key == Qt::Key_Return))
                    continue;
                QTest::keyClick(to, key, modifiers);
                event = "key";
            } else if (kind < 88) {
                // Any control, enabled or not; a disabled one does nothing.
                QAbstractButton* b = controls[pick(0, int(controls.size()) - 1)];
                if (b->text() == quit(window)) continue;
                QTest::mouseClick(b, Qt::LeftButton);
                event = "click " + b->text();
            } else if (kind < 93) {
                window.resize(pick(200, 1600), pick(150, 1000));
                event = "resize";
            } else if (kind < 96) {
                window.showMinimized();
                QCoreApplication::processEvents();
                window.showNormal();
                event = "minimise";
            } else if (held == Qt::NoButton) {
                const QPoint from = gamen->mapTo(
                    &window, QPoint(pick(0, gamen->width() - 1), pick(0, gamen->height() - 1)));
                QTest::touchEvent(&window, touchScreen_.get()).press(0, from);
                QTest::touchEvent(&window, touchScreen_.get())
                    .move(0, from + QPoint(0, pick(-80, 80)));
                QTest::touchEvent(&window, touchScreen_.get())
                    .release(0, from + QPoint(0, pick(-80, 80)));
                event = "touch";
            } else {
                continue;
            }
            QCoreApplication::processEvents();
            // 画像で保存 asks where: the storm says nowhere, and no file is written.
            for (QFileDialog* asked : window.findChildren<QFileDialog*>()) asked->reject();
            const std::string broken = invariants.check(window.form());
            QVERIFY2(broken.empty(), qPrintable(QString("%1 after %2 %3 (seed %4)")
                                                    .arg(QString::fromStdString(broken), event)
                                                    .arg(n)
                                                    .arg(seed)));
            QVERIFY2(controlsShowTheModel(window), qPrintable(event));
            dragging += window.form().state.dragMode != DragMode::None ? 1 : 0;
            drawing += window.form().state.memoMode;
        }
        // The storm reached the states that matter.
        QVERIFY(dragging > 50);
        QVERIFY(drawing > 50);
        window.form().Command1_Click();  // the reset brings the figure back
        QCOMPARE(window.form().Line2[1].Visible, false);
    }

  private:
    // 終了's caption in the window's language now.
    static QString quit(const MainWindow& w) {
        return QString::fromUtf8(design::caption(Control::Quit, w.language()));
    }

    static bool controlsShowTheModel(MainWindow& w) {
        const Form1& f = w.form();
        // In the language that the storm may have chosen in the 表示 panel.
        const auto caption = [&w](Control id) {
            return QString::fromUtf8(design::caption(id, w.language()));
        };
        auto* check1 = qobject_cast<QCheckBox*>(control(w, caption(Control::Lengths1)));
        auto* check2 = qobject_cast<QCheckBox*>(control(w, caption(Control::Lengths2)));
        if (check1->isEnabled() != f.Check1.Enabled ||
            check1->isChecked() != (f.Check1.Value() == 1))
            return false;
        if (check2->isEnabled() != f.Check2.Enabled ||
            check2->isChecked() != (f.Check2.Value() == 1))
            return false;
        const QList<QRadioButton*> pens = w.findChildren<QRadioButton*>();
        for (QRadioButton* r : pens)
            if (r->isEnabled() != (f.state.memoMode == 1)) return false;
        return control(w, caption(Control::DF))->isEnabled() == f.Command3.Enabled &&
               control(w, caption(Control::Hint2))->isEnabled() == f.Command7.Enabled &&
               control(w, caption(Control::EraseCopy))->isEnabled() == f.Command4.Enabled;
    }

    // Made once with the test object and shared by both seeds' runs, so it outlives each run's
    // window.
    std::unique_ptr<QPointingDevice> touchScreen_{QTest::createTouchDevice()};
};

QTEST_MAIN(StormTest)
#include "storm_test.moc"
