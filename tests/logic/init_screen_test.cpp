// The initial screen from a screen with everything on it, and the check box rule that it relies on.
#include <gtest/gtest.h>

#include <ostream>

#include "figure/form1.h"
#include "lesson_helpers.h"

namespace velmora {
namespace {

using test::DragDETo;
using test::InkRecorder;
using test::IsSideOrVertexLetter;
using test::Move;
using test::Placements;
using test::Press;
using test::Release;
using test::Send;
using test::Visibilities;

// Everything shown: DE dragged, both hints, both lengths, DF, a dragged copy, and the memo pen on
// with blue bold ink and the pen still pressed.
class DirtiedScreen : public ::testing::Test {
  protected:
    // The steps build on one another, and the asserts at the end check that the dirtying worked.
    // Without them a test of hiding could pass merely because an element had never been shown.
    void SetUp() override {
        f.gamen.AttachInk(&ink);
        f.Form_Load();
        f.Command6_Click();
        DragDETo(f, 330);
        f.Command8_Click();
        f.Check1.Click();
        f.Check2.Click();
        f.Command3_Click();
        f.Command7_Click();
        // The copy square is centred on the middle of BF across and of DB down.
        const float mx = (f.Line4[1].X1 + f.Line4[1].X2) / 2;
        const float my = (f.Line4[0].Y1 + f.Line4[0].Y2) / 2;
        // The drag ends with a release, and the assert below makes sure that no drag is still
        // going on when the memo pen is switched on.
        Send(f, {Press(mx, my), Move(mx + 50, my - 200), Release()});
        ASSERT_EQ(f.state.dragMode, DragMode::None);
        f.Command5_Click();
        f.Option1.Click(6);
        // There is no release here, so the pen stays down, and the last move leaves 250 and 90 in
        // lastX and lastY, which a later test expects to find unchanged.
        Send(f, {Press(100, 100), Move(200, 150), Move(250, 90)});
        ASSERT_FALSE(ink.strokes.empty());
        // The clears recorded so far are dropped, so the counts in the tests, 1 after one reset
        // and 2 after two, are those of InitScreen alone.
        ink.clears.clear();

        const std::vector<bool> shown = Visibilities(f);
        for (size_t i = 0; i < shown.size(); ++i) ASSERT_TRUE(shown[i]) << "element " << i;
        ASSERT_EQ(f.Check1.Value(), 1);
        ASSERT_EQ(f.Check2.Value(), 1);
        ASSERT_EQ(f.state.penDown, 1);
        ASSERT_EQ(f.state.dfShown, 1);
    }

    // Counts the runs of Check1's click handling from here on.
    void CountCheck1Runs() {
        // The flags are read before Check1_Click is called, so they show what InitScreen had and
        // had not yet done when it unchecked the box. Because the counting is installed after
        // SetUp, the click made there is not counted.
        f.Check1.OnClick([this] {
            ++check1Runs;
            arcsHiddenAtCheck1Run = !f.Line7[0].Visible && !f.Line7[11].Visible;
            check1EnabledAtCheck1Run = f.Check1.Enabled;
            deShownAtCheck1Run = f.Line2[1].Visible;
            f.Check1_Click();
        });
    }

    // The ink is declared before the form because the form is given its address: members are
    // destroyed in reverse order, so the ink outlives the form.
    InkRecorder ink;
    Form1 f;
    int check1Runs = 0;
    // The flags start as false and the test expects true, so it also fails if the handling never
    // runs.
    bool arcsHiddenAtCheck1Run = false;
    bool check1EnabledAtCheck1Run = false;
    bool deShownAtCheck1Run = false;
};

TEST_F(DirtiedScreen, HidesEverythingButTheSidesAndTheLettersABC) {
    f.InitScreen();
    // Comparing with the predicate checks both directions: a side left hidden fails just as a hint
    // left showing does.
    for (const ElementDesign& e : design::kElements)
        EXPECT_EQ(test::IsVisible(f, e.id), test::IsSideOrVertexLetter(e.id)) << e.name;
}

TEST_F(DirtiedScreen, KeepsThePositionsCaptionsAndColoursOfWhatItHides) {
    const std::vector<test::Placement> before = Placements(f);
    f.InitScreen();
    const std::vector<test::Placement> after = Placements(f);
    // The loop indexes both lists by the size of the first, so a difference in size has to stop
    // the test here.
    ASSERT_EQ(after.size(), before.size());
    for (size_t i = 0; i < before.size(); ++i) {
        EXPECT_TRUE(after[i] == before[i]) << "element " << i << " in drawing order";
    }
}

TEST_F(DirtiedScreen, UnchecksCheck1RunningItsHandlingOnceBeforeDisablingIt) {
    CountCheck1Runs();
    f.InitScreen();
    EXPECT_EQ(f.Check1.Value(), 0);
    EXPECT_EQ(check1Runs, 1);
    // It runs after the arcs are hidden and before the check boxes are disabled and DE is hidden.
    EXPECT_TRUE(arcsHiddenAtCheck1Run);
    EXPECT_TRUE(check1EnabledAtCheck1Run);
    EXPECT_TRUE(deShownAtCheck1Run);
}

TEST_F(DirtiedScreen, LeavesCheck2CheckedButDisabled) {
    f.InitScreen();
    // The check mark and what it shows part ways here: the value stays 1 while the six labels, 0
    // to 5, are hidden.
    EXPECT_EQ(f.Check2.Value(), 1);
    EXPECT_FALSE(f.Check2.Enabled);
    for (size_t i = 0; i <= 5; ++i) EXPECT_FALSE(f.Label8[i].Visible) << "Label8(" << i << ")";
}

TEST_F(DirtiedScreen, DisablesTheFigureControlsAndThePenChoices) {
    f.InitScreen();
    test::ExpectInitialControls(f);
}

TEST_F(DirtiedScreen, ClearsTheInkOnceWithTheSurfaceColour) {
    f.InitScreen();
    // This has to be an ASSERT, since the next line reads the first entry. SetUp made sure that
    // strokes were recorded, so an empty list afterwards is the effect of the reset.
    ASSERT_EQ(ink.clears.size(), 1u);
    EXPECT_EQ(ink.clears[0], test::kSurfaceGreen);
    EXPECT_TRUE(ink.strokes.empty());
}

TEST_F(DirtiedScreen, KeepsThePenAndTheSelectedOption) {
    f.InitScreen();
    // These values come from the choice of option 6 in SetUp. A reset that went back to a default
    // pen would fail here.
    EXPECT_EQ(f.state.penColor, 9);
    EXPECT_EQ(f.gamen.DrawWidth, 6);
    EXPECT_EQ(f.Option1.Selected(), 6);
}

TEST_F(DirtiedScreen, ZerosTheModesAndKeepsTheStartAndPointerFields) {
    // This is a copy of the state, while s below refers to the live one. Were it a reference too,
    // the comparisons of lastX and lastY would compare the fields with themselves.
    const FormState before = f.state;
    f.InitScreen();
    const FormState& s = f.state;
    EXPECT_EQ(s.memoMode, 0);
    EXPECT_EQ(s.penDown, 0);
    EXPECT_EQ(s.dragMode, DragMode::None);
    EXPECT_EQ(s.dfShown, 0);
    test::ExpectTheTriangle(s);
    EXPECT_EQ(s.deX1, 283);
    EXPECT_EQ(s.deY1, 412);
    EXPECT_EQ(s.deX2, 651);
    EXPECT_EQ(s.deY2, 412);
    EXPECT_EQ(s.lastX, before.lastX);
    EXPECT_EQ(s.lastY, before.lastY);
    EXPECT_EQ(s.lastX, 250);
    EXPECT_EQ(s.lastY, 90);
}

TEST_F(DirtiedScreen, SecondCallLeavesTheSameScreenAndRunsNoCheck1Handling) {
    f.InitScreen();
    const std::vector<test::Placement> placed = Placements(f);
    const std::vector<bool> shown = Visibilities(f);
    // The counting starts after the first reset, which has already taken Check1 to 0. The second
    // sets 0 again, which is no change, so the count stays 0, while the ink is cleared on both
    // calls.
    CountCheck1Runs();
    f.InitScreen();
    EXPECT_EQ(check1Runs, 0);
    EXPECT_EQ(Visibilities(f), shown);
    const std::vector<test::Placement> again = Placements(f);
    ASSERT_EQ(again.size(), placed.size());
    for (size_t i = 0; i < placed.size(); ++i) {
        EXPECT_TRUE(again[i] == placed[i]) << "element " << i << " in drawing order";
    }
    EXPECT_EQ(f.Check2.Value(), 1);
    EXPECT_EQ(ink.clears.size(), 2u);
}

TEST_F(DirtiedScreen, InitialScreenButtonResetsLikeInitScreen) {
    f.Command1_Click();
    EXPECT_FALSE(f.Line2[1].Visible);
    EXPECT_EQ(f.Check1.Value(), 0);
    EXPECT_EQ(f.state.memoMode, 0);
    EXPECT_EQ(ink.clears.size(), 1u);
}

// A check box runs its click handling exactly when its value changes, by code or by a click.
struct CheckRuleCase {
    const char* name;
    int16_t from;
    bool click;  // a user's click instead of a change by code
    // The click cases do not read this field; they carry 0 in it.
    int16_t to;  // the value set by code
    int16_t value;
    int runs;
};
// GoogleTest finds this function by the type of its argument, so it must stay in the namespace of
// CheckRuleCase.
void PrintTo(const CheckRuleCase& c, std::ostream* os) {
    *os << c.name;
}

class CheckBoxRule : public ::testing::TestWithParam<CheckRuleCase> {};

TEST_P(CheckBoxRule, RunsTheHandlingOnlyOnAChange) {
    const CheckRuleCase& c = GetParam();
    CheckBox box;
    // The starting value is set before the handling is attached, so this change is not counted.
    box.SetValue(c.from);
    int runs = 0;
    // No case expects -1, so a handling that never ran cannot pass for one that read the right
    // value.
    int16_t seen = -1;
    box.OnClick([&] {
        ++runs;
        seen = box.Value();
    });
    if (c.click) {
        box.Click();
    } else {
        box.SetValue(c.to);
    }
    EXPECT_EQ(box.Value(), c.value);
    EXPECT_EQ(runs, c.runs);
    if (c.runs > 0) {
        EXPECT_EQ(seen, c.value) << "the handling reads the new value";
    }
}

// In CodeKeepsChecked the box goes from 1 to 1 and nothing runs; in ClickUnchecks the click takes
// it from 1 to 0 and the handling runs once. The names become parts of test names, so they must be
// unique and free of spaces.
INSTANTIATE_TEST_SUITE_P(Changes, CheckBoxRule,
                         ::testing::Values(CheckRuleCase{"CodeChecks", 0, false, 1, 1, 1},
                                           CheckRuleCase{"CodeUnchecks", 1, false, 0, 0, 1},
                                           CheckRuleCase{"CodeKeepsChecked", 1, false, 1, 1, 0},
                                           CheckRuleCase{"CodeKeepsUnchecked", 0, false, 0, 0, 0},
                                           CheckRuleCase{"ClickChecks", 0, true, 0, 1, 1},
                                           CheckRuleCase{"ClickUnchecks", 1, true, 0, 0, 1}),
                         [](const auto& info) { return std::string(info.param.name); });

// Through the window: unchecking Check1 by code on the initial screen runs nothing.
TEST(CheckBoxRuleOnTheWindow, ResetWithCheck1CheckedRunsItsHandlingAndWithoutItNone) {
    Form1 f;
    f.Form_Load();
    int runs = 0;
    f.Check1.OnClick([&] {
        ++runs;
        f.Check1_Click();
    });
    f.InitScreen();
    EXPECT_EQ(runs, 0);
    // InitScreen has left the check boxes disabled, so the same step as in SetUp comes before
    // Check1 is clicked.
    f.Command6_Click();
    f.Check1.Click();
    ASSERT_EQ(runs, 1);
    ASSERT_TRUE(f.Line7[0].Visible);
    // The click made the first run, and this reset takes Check1 from 1 to 0, which makes the
    // second.
    f.InitScreen();
    EXPECT_EQ(runs, 2);
    EXPECT_FALSE(f.Line7[0].Visible);
}

}  // namespace
}  // namespace velmora
