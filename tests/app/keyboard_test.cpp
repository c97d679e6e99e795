// The lesson by keyboard: the design's Tab order with gamen's stops in it, arrows that move DE and
// the copy as the same drag would, Enter and a plain Space press a button and nothing else does, a
// focus ring plainly seen, and what a screen reader finds.
#include <QAccessible>
#include <QAccessibleInterface>
#include <QApplication>
#include <QCheckBox>
#include <algorithm>

#include "app/qt_design.h"
#include "app_test_support.h"
#include "interaction/accessible_text.h"

using namespace velmora;
using namespace velmora::testing;

namespace {

// What has the focus, by caption; gamen by the stop that has its keys.
QString focused(MainWindow& w) {
    QWidget* f = QApplication::focusWidget();
    if (f == w.gamen()) return w.gamen()->stop() == KeyStop::DE ? "gamen:DE" : "gamen:copy";
    auto* b = qobject_cast<QAbstractButton*>(f);
    return b ? b->text() : QString("none");
}

QStringList tabbing(MainWindow& w, int presses, Qt::Key key = Qt::Key_Tab) {
    QStringList seen;
    for (int i = 0; i < presses; ++i) {
        QTest::keyClick(QApplication::focusWidget(), key);
        seen << focused(w);
    }
    return seen;
}

// WCAG's relative luminance and contrast ratio.
double luminance(const QColor& c) {
    const auto channel = [](int v) {
        const double s = v / 255.0;
        return s <= 0.04045 ? s / 12.92 : std::pow((s + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * channel(c.red()) + 0.7152 * channel(c.green()) + 0.0722 * channel(c.blue());
}
double contrast(const QColor& a, const QColor& b) {
    const double la = luminance(a), lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

}  // namespace

class KeyboardTest : public QObject {
    Q_OBJECT

  private slots:
    void init() {
        window_ = std::make_unique<MainWindow>();
        QVERIFY(shownActive(*window_));
    }
    void cleanup() { window_.reset(); }

    // At the start the focus is on 初期画面, ringed; gamen joins the order once DE is shown. 表示,
    // which the design has not, comes last.
    void tabFollowsTheDesignsOrder() {
        MainWindow& w = *window_;
        QCOMPARE(focused(w), QString("初期画面"));
        QVERIFY(w.focusRing().contains(control(w, "初期画面")->geometry()));
        QCOMPARE(tabbing(w, 3), QStringList({"終了", "メモ", "ＤＥ"}));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
        QVERIFY(w.form().Line2[1].Visible);
        // The board's pictures after the design's controls, then 表示, which the design has not;
        // undo and redo only with the memo on.
        QCOMPARE(tabbing(w, 8), QStringList({"Hint1", "長さ１", "長さ２", "画像で保存",
                                             "画像をコピー", "表示", "gamen:DE", "初期画面"}));
        click(w, "ＤＦ");
        control(w, "長さ２")->setFocus(Qt::TabFocusReason);
        QCOMPARE(tabbing(w, 7), QStringList({"Hint2", "画像で保存", "画像をコピー", "表示",
                                             "gamen:DE", "gamen:copy", "初期画面"}));
        QCOMPARE(
            tabbing(w, 6, Qt::Key_Backtab),
            QStringList({"gamen:copy", "gamen:DE", "表示", "画像をコピー", "画像で保存", "Hint2"}));
    }

    // Ten presses of Shift+Up, or a hundred of Up, are the drag of DE 100 pixels up in as many
    // moves.
    void arrowsMoveDEAsTheDragWould_data() {
        QTest::addColumn<int>("presses");
        QTest::addColumn<bool>("shift");
        QTest::newRow("Shift+Up") << 10 << true;
        QTest::newRow("Up") << 100 << false;
    }
    void arrowsMoveDEAsTheDragWould() {
        QFETCH(int, presses);
        QFETCH(bool, shift);
        MainWindow& w = *window_;
        for (const char* c : {"ＤＥ", "長さ１", "長さ２", "ＤＦ"}) click(w, QString::fromUtf8(c));
        MainWindow byMouse;
        QVERIFY(shown(byMouse));
        for (const char* c : {"ＤＥ", "長さ１", "長さ２", "ＤＦ"})
            click(byMouse, QString::fromUtf8(c));
        QTest::mousePress(byMouse.gamen(), Qt::LeftButton, {}, onSurface(700, 412));
        const int step = shift ? 10 : 1;  // the same moves: each rounds D and E on its own
        for (int y = 412 - step; y >= 312; y -= step)
            QTest::mouseMove(byMouse.gamen(), onSurface(700, y));
        QTest::mouseRelease(byMouse.gamen(), Qt::LeftButton, {}, onSurface(700, 312));

        w.gamen()->setFocus(Qt::TabFocusReason);
        for (int i = 0; i < presses; ++i)
            QTest::keyClick(w.gamen(), Qt::Key_Up, shift ? Qt::ShiftModifier : Qt::NoModifier);
        QTest::keyClick(w.gamen(), Qt::Key_Left);  // DE moves up and down only
        QCOMPARE(w.form().Line2[1].Y1, 312.0f);
        QCOMPARE(w.form().Line2[1].BorderColor, byMouse.form().Line2[1].BorderColor);
        for (int i = 0; i <= 5; ++i)
            QCOMPARE(w.form().Label8[i].Caption.get(), byMouse.form().Label8[i].Caption.get());
        QCOMPARE(w.form().Line4[1].X2, byMouse.form().Line4[1].X2);  // F
        QCOMPARE(w.gamen()->accessibleValue(),
                 QString("ＡＤ＝3.8、ＡＥ＝2.5、ＤＢ＝5.2、ＥＣ＝3.5"));
        QVERIFY(QImage(shot(w)) == QImage(shot(byMouse)));  // the same pixels, but for nothing
    }

    void arrowsMakeAndMoveTheCopy() {
        MainWindow& w = *window_;
        click(w, "ＤＥ");
        click(w, "ＤＦ");
        w.gamen()->setFocus(Qt::BacktabFocusReason);
        QCOMPARE(focused(w), QString("gamen:copy"));
        QTest::keyClick(w.gamen(), Qt::Key_Right, Qt::ShiftModifier);
        QVERIFY(w.form().Line6[0].Visible);
        QVERIFY(control(w, "コピーを消去")->isEnabled());
        QTest::keyClick(w.gamen(), Qt::Key_Up);
        QCOMPARE(w.form().Line6[0].X1, w.form().Line4[0].X1 + 10);
        QCOMPARE(w.form().Line6[0].Y1, w.form().Line4[0].Y1 - 1);
        QTest::keyClick(w.gamen(), Qt::Key_Up, Qt::ControlModifier);  // not an arrow of ours
        QCOMPARE(w.form().Line6[0].Y1, w.form().Line4[0].Y1 - 1);
        const QImage s = shot(w);
        QVERIFY(count(s, QRectF(100, 300, 300, 260), kOrange, 40) > 100);
    }

    // Enter presses the focused button as Space does; with a modifier Space presses nothing.
    void enterPressesAndSpaceWithAModifierDoesNot() {
        MainWindow& w = *window_;
        QAbstractButton* de = control(w, "ＤＥ");
        de->setFocus(Qt::TabFocusReason);
        QTest::keyClick(de, Qt::Key_Return);
        QVERIFY(w.form().Line2[1].Visible);
        QAbstractButton* reset = control(w, "初期画面");
        reset->setFocus(Qt::TabFocusReason);
        for (Qt::KeyboardModifiers m : std::initializer_list<Qt::KeyboardModifiers>{
                 Qt::ControlModifier, Qt::ShiftModifier, Qt::AltModifier, Qt::MetaModifier,
                 Qt::ControlModifier | Qt::ShiftModifier}) {
            QTest::keyClick(reset, Qt::Key_Space, m);
            QVERIFY2(w.form().Line2[1].Visible, "Space with a modifier pressed 初期画面");
            QVERIFY(!reset->isDown());
        }
        QTest::keyClick(reset, Qt::Key_Enter, Qt::ControlModifier);
        QVERIFY(w.form().Line2[1].Visible);
        auto* length = qobject_cast<QCheckBox*>(control(w, "長さ１"));
        length->setFocus(Qt::TabFocusReason);
        QTest::keyClick(length, Qt::Key_Return);  // a check box is toggled by Space alone
        QVERIFY(!length->isChecked());
        QTest::keyClick(length, Qt::Key_Space);
        QVERIFY(length->isChecked());
        QCOMPARE(w.form().Check1.Value(), 1);
        QTest::keyClick(reset, Qt::Key_Space);
        QVERIFY(!w.form().Line2[1].Visible);
    }

    // At least 2 pixels, black on the window and on gamen, around the control or the stop.
    void theRingIsPlainlySeen() {
        MainWindow& w = *window_;
        click(w, "ＤＥ");
        QWidget* de = control(w, "ＤＥ");
        de->setFocus(Qt::TabFocusReason);
        QImage img = w.grab().toImage();
        const qreal dpr = img.devicePixelRatio();
        const QRect ring = w.focusRing();
        QVERIFY(ring.contains(de->geometry()));
        QCOMPARE(ring.top(), de->geometry().top() - 2);
        const auto at = [&](int x, int y) { return img.pixelColor(int(x * dpr), int(y * dpr)); };
        for (int d = 0; d < 2; ++d)
            QCOMPARE(at(ring.center().x(), ring.top() + d), QColor(0, 0, 0));
        QVERIFY(contrast(QColor(0, 0, 0), toQColor(design::kWindowColor)) >= 3);
        QVERIFY(contrast(QColor(0, 0, 0), toQColor(design::kSurfaceColor)) >= 3);

        // A click gives gamen the focus but shows no ring until a key is pressed there.
        QTest::mouseClick(w.gamen(), Qt::LeftButton, {}, onSurface(100, 100));
        QCOMPARE(focused(w), QString("gamen:DE"));
        QVERIFY(w.focusRing().isEmpty());
        QTest::keyClick(w.gamen(), Qt::Key_Down, Qt::ShiftModifier);
        const QRect around = w.focusRing();
        const QPoint d = w.gamen()->mapTo(&w, w.gamen()->fromSurface(QPointF(283, 422)).toPoint());
        const QPoint e = w.gamen()->mapTo(&w, w.gamen()->fromSurface(QPointF(651, 422)).toPoint());
        QVERIFY(around.contains(d) && around.contains(e));
        QVERIFY(around.height() < 50);  // DE, its mark and its letters
        img = w.grab().toImage();
        QCOMPARE(at(around.center().x(), around.top() + 1), QColor(0, 0, 0));

        // DE dragged out of sight above gamen: the ring goes round all of gamen.
        QTest::mousePress(w.gamen(), Qt::LeftButton, {}, onSurface(700, 422));
        QTest::mouseMove(w.gamen(), onSurface(700, -150));
        QTest::mouseRelease(w.gamen(), Qt::LeftButton, {}, onSurface(700, -150));
        QTest::keyClick(w.gamen(), Qt::Key_Down);
        QVERIFY(w.form().Line2[1].Y1 < -100);
        QVERIFY(w.focusRing().contains(w.gamen()->geometry()));
    }

    // Page Up and Page Down take ten pixels on either stop, as Shift with an arrow does.
    void pageKeysTakeTheLargeStep() {
        MainWindow& w = *window_;
        click(w, "ＤＥ");
        click(w, "ＤＦ");
        w.gamen()->setFocus(Qt::TabFocusReason);
        QCOMPARE(focused(w), QString("gamen:DE"));
        QTest::keyClick(w.gamen(), Qt::Key_PageUp);
        QCOMPARE(w.form().Line2[1].Y1, 402.0f);
        QTest::keyClick(w.gamen(), Qt::Key_PageDown);
        QTest::keyClick(w.gamen(), Qt::Key_PageDown);
        QCOMPARE(w.form().Line2[1].Y1, 422.0f);
        QTest::keyClick(w.gamen(), Qt::Key_Tab);
        QCOMPARE(focused(w), QString("gamen:copy"));
        QTest::keyClick(w.gamen(), Qt::Key_PageDown);
        QVERIFY(w.form().Line6[0].Visible);
        QCOMPARE(w.form().Line6[0].Y1, w.form().Line4[0].Y1 + 10);
        QTest::keyClick(w.gamen(), Qt::Key_PageUp);
        QCOMPARE(w.form().Line6[0].Y1, w.form().Line4[0].Y1);
        QCOMPARE(w.form().Line6[0].X1, w.form().Line4[0].X1);
    }

    // Held keys stop at the stops' ranges: D at A, the copy at gamen's left edge.
    void keysKeepTheStopsInTheirRanges() {
        MainWindow& w = *window_;
        click(w, "ＤＥ");
        click(w, "ＤＦ");
        w.gamen()->setFocus(Qt::TabFocusReason);
        for (int i = 0; i < 100; ++i) QTest::keyClick(w.gamen(), Qt::Key_Up, Qt::ShiftModifier);
        QCOMPARE(w.form().Line2[1].Y1, float(design::kA.y));
        QCOMPARE(w.controller().Slider(KeyStop::DE).now, w.controller().Slider(KeyStop::DE).max);
        for (int i = 0; i < 100; ++i) QTest::keyClick(w.gamen(), Qt::Key_Down, Qt::ShiftModifier);
        QCOMPARE(w.form().Line2[1].Y1, float(design::kB.y));
        for (int i = 0; i < 20; ++i) QTest::keyClick(w.gamen(), Qt::Key_Up, Qt::ShiftModifier);
        QTest::keyClick(w.gamen(), Qt::Key_Tab);
        for (int i = 0; i < 400; ++i) QTest::keyClick(w.gamen(), Qt::Key_Left, Qt::ShiftModifier);
        float left = 1e9f;
        for (const LineElement& l : w.form().Line6) left = std::min({left, l.X1.get(), l.X2.get()});
        QCOMPARE(left, 0.0f);
        QVERIFY(w.focusRing().intersects(w.gamen()->geometry()));
    }

    // With the memo pen on, the keys are none of gamen's: it is out of the Tab order and shows no
    // ring; with the pen off again it is back.
    void theMemoPenTakesGamenOutOfTheTabOrder() {
        MainWindow& w = *window_;
        click(w, "ＤＥ");
        w.gamen()->setFocus(Qt::TabFocusReason);
        QVERIFY(!w.focusRing().isEmpty());
        control(w, "メモ")->setFocus(Qt::TabFocusReason);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
        QCOMPARE(w.form().state.memoMode, int16_t(1));
        QStringList order = tabbing(w, 20);
        QVERIFY2(!order.join(",").contains("gamen"), qPrintable(order.join(",")));
        w.gamen()->setFocus(Qt::TabFocusReason);
        QVERIFY(QApplication::focusWidget() != w.gamen());
        control(w, "メモ")->setFocus(Qt::TabFocusReason);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
        QCOMPARE(w.form().state.memoMode, int16_t(0));
        order = tabbing(w, 20);
        QVERIFY2(order.join(",").contains("gamen:DE"), qPrintable(order.join(",")));
    }

    // The steps are the stops' table's: a window given a table of other steps moves by those.
    void theStepsAreTheStopTables() {
        StopTable other = design::kStops;
        other[static_cast<size_t>(KeyStop::DE)].step = 3;
        other[static_cast<size_t>(KeyStop::DE)].largeStep = 7;
        other[static_cast<size_t>(KeyStop::Copy)].step = 4;
        MainWindow w(nullptr, other);
        QVERIFY(shown(w));
        click(w, "ＤＥ");
        click(w, "ＤＦ");
        w.gamen()->setFocus(Qt::TabFocusReason);
        QTest::keyClick(w.gamen(), Qt::Key_Up);
        QCOMPARE(w.form().Line2[1].Y1, 409.0f);
        QTest::keyClick(w.gamen(), Qt::Key_PageDown);
        QCOMPARE(w.form().Line2[1].Y1, 416.0f);
        QTest::keyClick(w.gamen(), Qt::Key_Down, Qt::ShiftModifier);
        QCOMPARE(w.form().Line2[1].Y1, 423.0f);
        QTest::keyClick(w.gamen(), Qt::Key_Tab);
        QTest::keyClick(w.gamen(), Qt::Key_Left);
        QCOMPARE(w.form().Line6[0].X1, w.form().Line4[0].X1 - 4);
    }

    // gamen is the figure, holding a slider for each stop, whose value is where the stop stands
    // and whose description is its value's text; the focus is the stop's that has the keys. (The
    // events that tell a screen reader of each change need Qt's accessibility bridge: the tests
    // in Xvfb.)
    void aScreenReaderFindsTheStopsTexts() {
        MainWindow& w = *window_;
        for (const char* c : {"ＤＥ", "長さ１"}) click(w, QString::fromUtf8(c));
        QAccessibleInterface* gamen = QAccessible::queryAccessibleInterface(w.gamen());
        QVERIFY(gamen);
        QCOMPARE(gamen->role(), QAccessible::Graphic);
        QCOMPARE(gamen->text(QAccessible::Name), QString("図"));
        QCOMPARE(gamen->text(QAccessible::Description),
                 QString::fromStdString(FigureDescription(w.form())));
        QCOMPARE(gamen->childCount(), 2);
        QAccessibleInterface* de = gamen->child(0);
        QAccessibleInterface* copy = gamen->child(1);
        QCOMPARE(de->parent(), gamen);
        QCOMPARE(gamen->indexOfChild(copy), 1);
        QCOMPARE(de->role(), QAccessible::Slider);
        QCOMPARE(de->text(QAccessible::Name), QString("線分ＤＥ"));
        QCOMPARE(de->text(QAccessible::Description), QString("ＡＤ＝6、ＡＥ＝4"));
        QVERIFY(!de->state().invisible && copy->state().invisible);  // no DF yet
        QAccessibleValueInterface* value = de->valueInterface();
        QVERIFY(value);
        const int high = design::kSurface.height - 412;  // DE's start
        QCOMPARE(value->currentValue().toInt(), high);
        // From D on B to D on A.
        QCOMPARE(value->minimumValue().toInt(), design::kSurface.height - w.form().state.by);
        QCOMPARE(value->maximumValue().toInt(), design::kSurface.height - w.form().state.ay);
        QCOMPARE(value->minimumStepSize().toInt(), 1);

        w.gamen()->setFocus(Qt::TabFocusReason);
        QVERIFY(de->state().focused && !gamen->state().focused);
        QCOMPARE(gamen->focusChild(), de);
        for (int i = 0; i < 10; ++i) QTest::keyClick(w.gamen(), Qt::Key_Up, Qt::ShiftModifier);
        QCOMPARE(de->text(QAccessible::Description), QString("ＡＤ＝3.8、ＡＥ＝2.5"));
        QCOMPARE(value->currentValue().toInt(), high + 100);
        QVERIFY(w.gamen()
                    ->stopRect(KeyStop::DE)
                    .contains(w.gamen()->fromSurface(QPointF(400, 312)).toPoint()));
        QCOMPARE(gamen->childAt(de->rect().center().x(), de->rect().center().y()), de);
        click(w, "ＤＦ");
        QVERIFY(gamen->text(QAccessible::Description).contains("線分ＤＦ"));
        w.gamen()->setFocus(Qt::TabFocusReason);
        QTest::keyClick(w.gamen(), Qt::Key_Tab);
        QVERIFY(copy->state().focused && !de->state().focused);
        QCOMPARE(copy->text(QAccessible::Name), QString("三角形ＤＢＦのコピー"));
        QCOMPARE(copy->text(QAccessible::Description), QString("コピーはまだありません"));
        click(w, "初期画面");
        QVERIFY(de->state().invisible && copy->state().invisible);
        QCOMPARE(gamen->focusChild(), nullptr);
    }

  private:
    std::unique_ptr<MainWindow> window_;
};

QTEST_MAIN(KeyboardTest)
#include "keyboard_test.moc"
