// Keys on gamen's stops: a key step is the drag that a pointer would make by the same step, DE
// stays red, the copy is made by the first step and moved by the next, and nothing moves while the
// stop is hidden, the pointer is held or the memo pen is on.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <ostream>
#include <vector>

#include "interaction/controller.h"
#include "lesson_helpers.h"

namespace velmora {
namespace {

using test::Placements;
using test::Visibilities;

struct Step {
    float dx, dy;
};

// A lesson with DE, both length sets, DF and both hints shown: everything that a step moves.
class Lesson {
  public:
    Lesson() {
        f.gamen.AttachInk(&ink);
        f.Form_Load();
        for (Control id : {Control::Command6, Control::Check1, Control::Check2, Control::Command8,
                           Control::Command3, Control::Command7})
            c.Click(id);
    }
    // One drag by pointer, pressed at (x, y) and moved by each step in turn.
    void Drag(float x, float y, const std::vector<Step>& steps) {
        c.PointerDown(kLeftButton, x, y);
        for (const Step& s : steps) c.PointerMove(kLeftButton, x += s.dx, y += s.dy);
        c.PointerUp(kLeftButton, x, y);
    }
    // The centre of the copy square, to the nearest pixel: the middle of BF across, of DB down.
    float copyX() const { return std::round((f.Line4[1].X1 + f.Line4[1].X2) / 2); }
    float copyY() const { return std::round((f.Line4[0].Y1 + f.Line4[0].Y2) / 2); }

    Form1 f;
    Controller c{f};
    test::InkRecorder ink;
};

void ExpectSameFigure(const Lesson& byKeys, const Lesson& byPointer) {
    EXPECT_TRUE(Placements(byKeys.f) == Placements(byPointer.f));
    EXPECT_EQ(Visibilities(byKeys.f), Visibilities(byPointer.f));
    EXPECT_EQ(byKeys.f.Command4.Enabled, byPointer.f.Command4.Enabled);
    EXPECT_EQ(byKeys.f.state.dragMode, 0);
    EXPECT_EQ(byKeys.f.Line2[1].BorderColor, test::kRed);
    EXPECT_FALSE(byKeys.c.HoldsPointer());
}

struct KeyCase {
    const char* name;
    KeyStop stop;
    std::vector<Step> steps;
};
void PrintTo(const KeyCase& k, std::ostream* os) {
    *os << k.name;
}

std::vector<Step> Repeat(Step s, int times) {
    return std::vector<Step>(static_cast<size_t>(times), s);
}
std::vector<Step> Then(std::vector<Step> a, const std::vector<Step>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

class KeySteps : public ::testing::TestWithParam<KeyCase> {};

// The pointer grabs DE in its band far right of triangle DBF, and the copy inside the triangle.
TEST_P(KeySteps, EqualTheSameDragByPointer) {
    const KeyCase& k = GetParam();
    Lesson byKeys, byPointer;
    for (const Step& s : k.steps) EXPECT_TRUE(byKeys.c.KeyStep(k.stop, s.dx, s.dy));
    if (k.stop == KeyStop::DE)
        byPointer.Drag(780, byPointer.f.Line2[1].Y1 + 20, k.steps);
    else
        byPointer.Drag(byPointer.copyX() - 30, byPointer.copyY() + 20, k.steps);
    ExpectSameFigure(byKeys, byPointer);
    EXPECT_TRUE(byKeys.ink.strokes.empty());
}

INSTANTIATE_TEST_SUITE_P(
    Cases, KeySteps,
    ::testing::Values(
        KeyCase{"DEUpAHundredByOnes", KeyStop::DE, Repeat({0, -1}, 100)},
        KeyCase{"DEUpAHundredByTens", KeyStop::DE, Repeat({0, -10}, 10)},
        KeyCase{"DEDownAndBack", KeyStop::DE, Then(Repeat({0, 1}, 37), Repeat({0, -10}, 3))},
        KeyCase{"DEAboveA", KeyStop::DE, Repeat({0, -10}, 30)},         // the letters change sides
        KeyCase{"DEBelowBC", KeyStop::DE, Repeat({0, 10}, 20)},         // F beyond B
        KeyCase{"DEOffTheSurface", KeyStop::DE, Repeat({0, -10}, 60)},  // out of sight, on it goes
        KeyCase{"CopyMadeByTheFirstStep", KeyStop::Copy, {{1, 0}}},
        KeyCase{"CopyMovedUpAlongAB", KeyStop::Copy,
                Then(Repeat({10, -10}, 27), Repeat({1, -1}, 5))},
        KeyCase{"CopyAllFourWays",
                KeyStop::Copy,
                {{-1, 0}, {0, 10}, {10, 0}, {0, -1}, {-10, 0}, {0, -10}, {1, 0}, {0, 1}}}));

TEST(KeyStep, TheCopyMadeByKeysFollowsTheDEMovedByKeys) {
    Lesson byKeys, byPointer;
    for (int i = 0; i < 5; ++i) byKeys.c.KeyStep(KeyStop::DE, 0, 10);
    for (int i = 0; i < 3; ++i) byKeys.c.KeyStep(KeyStop::Copy, -10, 0);
    byPointer.Drag(780, 412, Repeat({0, 10}, 5));
    byPointer.Drag(byPointer.copyX(), byPointer.copyY(), Repeat({-10, 0}, 3));
    ExpectSameFigure(byKeys, byPointer);
}

// DE at 480 puts the copy square in its band: the press makes the copy, and DE does not move.
TEST(KeyStep, TheCopyInDEsBandLeavesDEWhereItIs) {
    Lesson l;
    for (int i = 0; i < 68; ++i) l.c.KeyStep(KeyStop::DE, 0, 1);
    ASSERT_EQ(l.f.Line2[1].Y1, 480);
    ASSERT_GE(l.copyY(), 430);
    const std::vector<test::Placement> before = Placements(l.f);
    EXPECT_TRUE(l.c.KeyStep(KeyStop::Copy, 0, -10));
    EXPECT_EQ(l.f.Line2[1].Y1, 480);
    EXPECT_EQ(l.f.Line2[1].BorderColor, test::kRed);
    EXPECT_EQ(l.f.Line6[0].Y1, l.f.Line4[0].Y1 - 10);
    EXPECT_TRUE(Placements(l.f)[static_cast<size_t>(ElementId::Line4_1)] ==
                before[static_cast<size_t>(ElementId::Line4_1)]);
}

// Later steps move the copy where it lies, whoever put it there; 消去 then works as on a copy
// made by the pointer, and the next step makes a new copy over triangle DBF.
TEST(KeyStep, MovesTheCopyWhereItLiesAndMakesItAfreshAfterItsErasing) {
    Lesson l;
    l.Drag(l.copyX(), l.copyY(), {{-40, -150}});
    const float x = l.f.Line6[0].X1, y = l.f.Line6[0].Y1;
    EXPECT_TRUE(l.c.KeyStep(KeyStop::Copy, 10, 0));
    EXPECT_TRUE(l.c.KeyStep(KeyStop::Copy, 0, -1));
    EXPECT_EQ(l.f.Line6[0].X1, x + 10);
    EXPECT_EQ(l.f.Line6[0].Y1, y - 1);
    EXPECT_EQ(l.f.Label5[0].Left, x + 10 - 35);

    l.c.Click(Control::Command4);
    EXPECT_FALSE(l.f.Line6[0].Visible);
    EXPECT_FALSE(l.f.Command4.Enabled);
    EXPECT_TRUE(l.c.KeyStep(KeyStop::Copy, 0, 1));
    EXPECT_TRUE(l.f.Line6[0].Visible);
    EXPECT_TRUE(l.f.Command4.Enabled);
    EXPECT_EQ(l.f.Line6[0].X1, l.f.Line4[0].X1);
    EXPECT_EQ(l.f.Line6[0].Y1, l.f.Line4[0].Y1 + 1);
}

// What a refused step leaves: every element, the record and the ink as they were.
void ExpectRefused(Lesson& l, KeyStop stop, float dx, float dy) {
    const std::vector<test::Placement> placements = Placements(l.f);
    const std::vector<bool> shown = Visibilities(l.f);
    const FormState s = l.f.state;
    EXPECT_FALSE(l.c.KeyStep(stop, dx, dy));
    EXPECT_TRUE(Placements(l.f) == placements);
    EXPECT_EQ(Visibilities(l.f), shown);
    EXPECT_EQ(l.f.state.dragMode, s.dragMode);
    EXPECT_EQ(l.f.state.penDown, s.penDown);
    EXPECT_EQ(l.f.state.lastX, s.lastX);
    EXPECT_EQ(l.f.state.lastY, s.lastY);
    EXPECT_TRUE(l.ink.strokes.empty());
}

TEST(KeyStep, NothingWithoutItsStop) {
    Lesson l;
    l.c.Click(Control::Command1);  // the initial screen: no DE, no DF
    EXPECT_FALSE(l.c.StopShown(KeyStop::DE));
    EXPECT_FALSE(l.c.StopShown(KeyStop::Copy));
    ExpectRefused(l, KeyStop::DE, 0, -1);
    ExpectRefused(l, KeyStop::Copy, 1, 0);

    l.c.Click(Control::Command6);  // DE alone
    EXPECT_TRUE(l.c.StopShown(KeyStop::DE));
    EXPECT_FALSE(l.c.StopShown(KeyStop::Copy));
    ExpectRefused(l, KeyStop::Copy, 1, 0);
    l.c.Click(Control::Command3);
    EXPECT_TRUE(l.c.StopShown(KeyStop::Copy));
}

// Hiding DF stops new copies, and a copy left on the surface stays where it is.
TEST(KeyStep, NothingForTheCopyOnceDFIsHidden) {
    Lesson l;
    l.c.KeyStep(KeyStop::Copy, 10, 10);
    l.c.Click(Control::Command3);
    ASSERT_TRUE(l.f.Line6[0].Visible);
    EXPECT_FALSE(l.c.StopShown(KeyStop::Copy));
    ExpectRefused(l, KeyStop::Copy, 10, 0);
}

TEST(KeyStep, NothingWhileGamenHoldsThePointer) {
    Lesson l;
    l.c.PointerDown(kLeftButton, 400, 412);  // DE is dragged
    ExpectRefused(l, KeyStop::DE, 0, -10);
    ExpectRefused(l, KeyStop::Copy, 10, 0);
    EXPECT_EQ(l.f.Line2[1].BorderColor, test::kMagenta);
    l.c.PointerUp(kLeftButton, 400, 412);
    EXPECT_TRUE(l.c.KeyStep(KeyStop::DE, 0, -10));
}

// The pen is the pointer's alone: a step with the memo pen on grabs nothing and draws nothing,
// pen up or, after a stroke, with the pen at rest where the stroke ended.
TEST(KeyStep, NothingAndNoInkWithTheMemoPenOn) {
    Lesson l;
    l.c.KeyStep(KeyStop::Copy, 10, 0);
    l.c.Click(Control::Command5);
    ExpectRefused(l, KeyStop::DE, 0, -10);
    ExpectRefused(l, KeyStop::Copy, 0, 10);
    l.Drag(100, 100, {{5, 5}});
    ASSERT_EQ(l.ink.strokes.size(), 1u);
    l.ink.strokes.clear();
    ExpectRefused(l, KeyStop::DE, 0, 1);
    l.c.Click(Control::Command5);  // off again: the keys work, and still draw nothing
    EXPECT_TRUE(l.c.KeyStep(KeyStop::DE, 0, 1));
    EXPECT_TRUE(l.ink.strokes.empty());
}

// A step of nothing, one that is not a number, one that DE cannot take or one beyond gamen's size
// moves nothing.
TEST(KeyStep, NothingForAnEmptyOrBrokenStep) {
    Lesson l;
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    ExpectRefused(l, KeyStop::DE, 0, 0);
    ExpectRefused(l, KeyStop::DE, 10, 0);  // DE moves up and down alone
    ExpectRefused(l, KeyStop::Copy, 0, 0);
    ExpectRefused(l, KeyStop::DE, 0, nan);
    ExpectRefused(l, KeyStop::Copy, nan, 1);
    ExpectRefused(l, KeyStop::Copy, 1, inf);
    ExpectRefused(l, KeyStop::DE, 0, -std::numeric_limits<float>::max());
    ExpectRefused(l, KeyStop::Copy, 790, 0);
    ExpectRefused(l, KeyStop::DE, 0, 638);
    EXPECT_TRUE(l.c.KeyStep(KeyStop::Copy, -789, 637));
}

}  // namespace
}  // namespace velmora
