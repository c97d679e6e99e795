// Keys on gamen's stops: a key step is the drag that a pointer would make by the same step, DE
// stays red, the copy is made by the first step and moved by the next, and nothing moves while the
// stop is hidden, the pointer is held or the memo pen is on.
#include <gtest/gtest.h>

#include <algorithm>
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
        for (Control id : {Control::DE, Control::Lengths1, Control::Lengths2, Control::Hint1,
                           Control::DF, Control::Hint2})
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
    EXPECT_EQ(byKeys.f.state.dragMode, DragMode::None);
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
        KeyCase{"DEUpToA", KeyStop::DE, Then(Repeat({0, -10}, 27), Repeat({0, -1}, 5))},
        KeyCase{"DEDownToB", KeyStop::DE, Then(Repeat({0, 10}, 13), Repeat({0, 1}, 8))},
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

    l.c.Click(Control::EraseCopy);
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
    l.c.Click(Control::InitialScreen);  // no DE, no DF
    EXPECT_FALSE(l.c.StopShown(KeyStop::DE));
    EXPECT_FALSE(l.c.StopShown(KeyStop::Copy));
    ExpectRefused(l, KeyStop::DE, 0, -1);
    ExpectRefused(l, KeyStop::Copy, 1, 0);

    l.c.Click(Control::DE);  // without DF
    EXPECT_TRUE(l.c.StopShown(KeyStop::DE));
    EXPECT_FALSE(l.c.StopShown(KeyStop::Copy));
    ExpectRefused(l, KeyStop::Copy, 1, 0);
    l.c.Click(Control::DF);
    EXPECT_TRUE(l.c.StopShown(KeyStop::Copy));
}

// Hiding DF stops new copies, and a copy left on the surface stays where it is.
TEST(KeyStep, NothingForTheCopyOnceDFIsHidden) {
    Lesson l;
    l.c.KeyStep(KeyStop::Copy, 10, 10);
    l.c.Click(Control::DF);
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
    l.c.Click(Control::Memo);
    EXPECT_FALSE(l.c.StopShown(KeyStop::DE));  // the pen's: out of the keys' way
    EXPECT_FALSE(l.c.StopShown(KeyStop::Copy));
    ExpectRefused(l, KeyStop::DE, 0, -10);
    ExpectRefused(l, KeyStop::Copy, 0, 10);
    l.Drag(100, 100, {{5, 5}});
    ASSERT_EQ(l.ink.strokes.size(), 1u);
    l.ink.strokes.clear();
    ExpectRefused(l, KeyStop::DE, 0, 1);
    l.c.Click(Control::Memo);  // off again: the keys work, and still draw nothing
    EXPECT_TRUE(l.c.StopShown(KeyStop::DE));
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

// The copy's lines, or triangle DBF's before the copy is made, as a box.
struct LinesBox {
    float left = HUGE_VALF, top = HUGE_VALF, right = -HUGE_VALF, bottom = -HUGE_VALF;
};
LinesBox CopyBox(const Form1& f) {
    LinesBox b;
    for (const LineElement& l : f.Line6) {
        b.left = std::min({b.left, l.X1.get(), l.X2.get()});
        b.right = std::max({b.right, l.X1.get(), l.X2.get()});
        b.top = std::min({b.top, l.Y1.get(), l.Y2.get()});
        b.bottom = std::max({b.bottom, l.Y1.get(), l.Y2.get()});
    }
    return b;
}

// Held keys end at the range's end: D at A or at B, the copy's lines at gamen's edges, where a
// drag by pointer by as much leaves them too. A step beyond it is refused.
struct EndCase {
    const char* name;
    KeyStop stop;
    Step step;
    int times;
};
void PrintTo(const EndCase& k, std::ostream* os) {
    *os << k.name;
}
class RangeEnd : public ::testing::TestWithParam<EndCase> {};

TEST_P(RangeEnd, KeysStopThereAsADragThereWould) {
    const EndCase& k = GetParam();
    Lesson byKeys, byPointer;
    const Form1& f = byKeys.f;
    // What each step made, for the drag to make too.
    std::vector<Step> made;
    const auto at = [&] {
        return k.stop == KeyStop::DE || !f.Line6[0].Visible ? Step{f.Line4[0].X1, f.Line4[0].Y1}
                                                            : Step{f.Line6[0].X1, f.Line6[0].Y1};
    };
    for (int i = 0; i < k.times; ++i) {
        const Step before = at();
        if (byKeys.c.KeyStep(k.stop, k.step.dx, k.step.dy)) {
            const Step after = at();
            made.push_back({after.dx - before.dx, after.dy - before.dy});
        }
    }
    EXPECT_LT(made.size(), static_cast<size_t>(k.times));
    EXPECT_FALSE(byKeys.c.KeyStep(k.stop, k.step.dx, k.step.dy));
    if (k.stop == KeyStop::DE) {
        EXPECT_EQ(f.Line2[1].Y1, k.step.dy < 0 ? f.state.ay : f.state.by);
        byPointer.Drag(780, byPointer.f.Line2[1].Y1 + 20, made);
    } else {
        const LinesBox b = CopyBox(f);
        EXPECT_TRUE(b.left >= 0 && b.top >= 0 && b.right <= 789 && b.bottom <= 637)
            << b.left << " " << b.top << " " << b.right << " " << b.bottom;
        // At the edge that it was pushed against, to within a step of a float.
        const float edge = k.step.dx < 0   ? b.left
                           : k.step.dx > 0 ? 789 - b.right
                           : k.step.dy < 0 ? b.top
                                           : 637 - b.bottom;
        EXPECT_LT(edge, 0.001f);
        byPointer.Drag(byPointer.copyX() - 30, byPointer.copyY() + 20, made);
    }
    ExpectSameFigure(byKeys, byPointer);
}

INSTANTIATE_TEST_SUITE_P(Cases, RangeEnd,
                         ::testing::Values(EndCase{"DEUpToA", KeyStop::DE, {0, -10}, 100},
                                           EndCase{"DEDownToB", KeyStop::DE, {0, 10}, 100},
                                           EndCase{"DEUpByOnes", KeyStop::DE, {0, -1}, 400},
                                           EndCase{"CopyLeft", KeyStop::Copy, {-10, 0}, 400},
                                           EndCase{"CopyRight", KeyStop::Copy, {10, 0}, 400},
                                           EndCase{"CopyUp", KeyStop::Copy, {0, -10}, 400},
                                           EndCase{"CopyDown", KeyStop::Copy, {0, 10}, 400}));

// Where a drag by pointer took it beyond the range, a key takes it back towards it, and no
// further away; the slider's value stays at the range's end meanwhile.
TEST(KeyStep, FromBeyondTheRangeOnlyBackTowardsIt) {
    Lesson l;
    l.Drag(780, 412, {{0, -362}});  // DE at 50, above A
    ASSERT_EQ(l.f.Line2[1].Y1, 50);
    const SliderValue high = l.c.Slider(KeyStop::DE);
    EXPECT_EQ(high.max, 637 - 137);
    EXPECT_EQ(high.min, 637 - 550);
    EXPECT_EQ(high.now, high.max);
    ExpectRefused(l, KeyStop::DE, 0, -1);
    EXPECT_TRUE(l.c.KeyStep(KeyStop::DE, 0, 10));
    EXPECT_EQ(l.f.Line2[1].Y1, 60);

    l.Drag(l.copyX(), l.copyY(), {{-300, 0}});  // the copy half off gamen's left edge
    ASSERT_LT(CopyBox(l.f).left, 0);
    const float x = l.f.Line6[0].X1;
    ExpectRefused(l, KeyStop::Copy, -10, 0);
    EXPECT_TRUE(l.c.KeyStep(KeyStop::Copy, 0, 10));  // along the edge
    EXPECT_TRUE(l.c.KeyStep(KeyStop::Copy, 10, 0));
    EXPECT_EQ(l.f.Line6[0].X1, x + 10);
    EXPECT_EQ(l.c.Slider(KeyStop::Copy).now, std::max(0.0f, std::round(x + 10)));
}

// From a place between whole pixels, where a drag at a fractional scale leaves it, held keys
// still end exactly within the range, never a float's step beyond it.
TEST(KeyStep, FromBetweenPixelsEndsWithinTheRange) {
    for (const float off : {0.37f, 0.5f, 0.999f, 1e-4f}) {
        SCOPED_TRACE(off);
        Lesson l;
        l.Drag(780, 412, {{0, off}});
        for (int i = 0; i < 100; ++i) l.c.KeyStep(KeyStop::DE, 0, -10);
        EXPECT_GE(l.f.Line2[1].Y1, l.f.state.ay);
        EXPECT_LT(l.f.Line2[1].Y1 - l.f.state.ay, 1e-3f);
        for (int i = 0; i < 100; ++i) l.c.KeyStep(KeyStop::DE, 0, 10);
        EXPECT_LE(l.f.Line2[1].Y1, l.f.state.by);

        l.Drag(l.copyX(), l.copyY(), {{-off, off}});
        for (int i = 0; i < 400; ++i) l.c.KeyStep(KeyStop::Copy, -10, -10);
        const LinesBox b = CopyBox(l.f);
        EXPECT_GE(b.left, 0);
        EXPECT_GE(b.top, 0);
        for (int i = 0; i < 400; ++i) l.c.KeyStep(KeyStop::Copy, 10, 10);
        const LinesBox e = CopyBox(l.f);
        EXPECT_LE(e.right, 789);
        EXPECT_LE(e.bottom, 637);
    }
}

// The keys by the stops' table: an arrow moves a pixel, with Shift ten, Page Up and Page Down ten;
// DE takes no left or right. A table of other steps moves by those.
TEST(KeyPress, StepsByTheStopsTable) {
    Lesson l;
    const float y = l.f.Line2[1].Y1;
    EXPECT_TRUE(l.c.KeyPress(KeyStop::DE, StopKey::Up, false));
    EXPECT_EQ(l.f.Line2[1].Y1, y - 1);
    EXPECT_TRUE(l.c.KeyPress(KeyStop::DE, StopKey::Down, true));
    EXPECT_EQ(l.f.Line2[1].Y1, y + 9);
    EXPECT_TRUE(l.c.KeyPress(KeyStop::DE, StopKey::PageUp, false));
    EXPECT_EQ(l.f.Line2[1].Y1, y - 1);
    EXPECT_TRUE(l.c.KeyPress(KeyStop::DE, StopKey::PageDown, true));
    EXPECT_EQ(l.f.Line2[1].Y1, y + 9);
    ExpectRefused(l, KeyStop::DE, 0, 0);
    EXPECT_FALSE(l.c.KeyPress(KeyStop::DE, StopKey::Left, false));
    EXPECT_FALSE(l.c.KeyPress(KeyStop::DE, StopKey::Right, true));
    EXPECT_EQ(l.f.Line2[1].Y1, y + 9);

    EXPECT_TRUE(l.c.KeyPress(KeyStop::Copy, StopKey::Left, true));
    const float x = l.f.Line6[0].X1;
    EXPECT_EQ(x, l.f.Line4[0].X1 - 10);
    EXPECT_TRUE(l.c.KeyPress(KeyStop::Copy, StopKey::Right, false));
    EXPECT_TRUE(l.c.KeyPress(KeyStop::Copy, StopKey::PageDown, false));
    EXPECT_EQ(l.f.Line6[0].X1, x + 1);
    EXPECT_EQ(l.f.Line6[0].Y1, l.f.Line4[0].Y1 + 10);

    StopTable other = design::kStops;
    other[0].step = 3;
    other[0].largeStep = 7;
    Form1 f;
    f.Form_Load();
    Controller c(f, other);
    c.Click(Control::DE);
    const float start = f.Line2[1].Y1;
    c.KeyPress(KeyStop::DE, StopKey::Up, false);
    EXPECT_EQ(f.Line2[1].Y1, start - 3);
    c.KeyPress(KeyStop::DE, StopKey::PageDown, false);
    EXPECT_EQ(f.Line2[1].Y1, start + 4);
}

// A value is announced at a move's end at once, and during a long one once a second at most.
TEST(Announcing, AtTheEndAndAtMostOnceASecondMeanwhile) {
    Lesson l;
    EXPECT_EQ(l.c.AnnounceWait(KeyStop::DE, 5000, false), 0);
    l.c.Announced(5000);
    EXPECT_EQ(l.c.AnnounceWait(KeyStop::DE, 5001, false), 999);
    EXPECT_EQ(l.c.AnnounceWait(KeyStop::Copy, 5600, false), 400);
    EXPECT_EQ(l.c.AnnounceWait(KeyStop::DE, 5600, true), 0);
    EXPECT_EQ(l.c.AnnounceWait(KeyStop::DE, 6000, false), 0);
}

// The stop is none of the hold's while nothing is dragged: a press on nothing, the memo pen.
TEST(DraggedStop, IsWhatTheHeldPointerDrags) {
    Lesson l;
    EXPECT_FALSE(l.c.DraggedStop());
    l.c.PointerDown(kLeftButton, 780, 412);
    EXPECT_EQ(l.c.DraggedStop(), KeyStop::DE);
    l.c.PointerUp(kLeftButton, 780, 412);
    EXPECT_FALSE(l.c.DraggedStop());
    l.c.PointerDown(kLeftButton, l.copyX(), l.copyY());
    EXPECT_EQ(l.c.DraggedStop(), KeyStop::Copy);
    l.c.PointerUp(kLeftButton, l.copyX(), l.copyY());
    l.c.PointerDown(kLeftButton, 20, 20);
    EXPECT_TRUE(l.c.HoldsPointer());
    EXPECT_FALSE(l.c.DraggedStop());
}

}  // namespace
}  // namespace velmora
