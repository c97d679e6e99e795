// The memo pen: the pen choices, strokes on the ink layer, and how memo mode meets dragging.
#include <gtest/gtest.h>

#include <ostream>

#include "figure/form1.h"
#include "lesson_helpers.h"

namespace velmora {
namespace {

using test::InkRecorder;
using test::InkStroke;
using test::kBlue;
using test::kRed;
using test::kSurfaceGreen;
using test::kYellow;
using test::Move;
using test::Press;
using test::Release;
using test::Send;

// The comparison is exact because the tests pass whole-pixel coordinates, which a float holds
// without rounding. Only the end points are checked; colour, width and kind are left to the
// calling test.
void ExpectStroke(const InkStroke& s, float x1, float y1, float x2, float y2) {
    EXPECT_EQ(s.x1, x1);
    EXPECT_EQ(s.y1, y1);
    EXPECT_EQ(s.x2, x2);
    EXPECT_EQ(s.y2, y2);
}

// A started window with a recording ink layer; the clear of start-up is forgotten.
class Memo : public ::testing::Test {
  protected:
    // The recorder must be attached before Form_Load, so that the clear of start-up reaches it and
    // can be dropped here. From then on a non-empty clears list means that the test itself wiped
    // the surface.
    void SetUp() override {
        f.gamen.AttachInk(&ink);
        f.Form_Load();
        ink.clears.clear();
    }
    // Declared before f so that it is destroyed after it: the form's surface is given this
    // recorder's address.
    InkRecorder ink;
    Form1 f;
};

// Command5 toggles memo mode, so the single click after start-up switches it on. Tests that need
// DE on the screen first, or switch the mode themselves, use Memo instead.
class MemoOn : public Memo {
  protected:
    void SetUp() override {
        Memo::SetUp();
        f.Command5_Click();
    }
};

TEST_F(MemoOn, EnablesThePenChoices) {
    EXPECT_EQ(f.state.memoMode, 1);
    for (size_t i = 0; i < f.Option1.size(); ++i) {
        EXPECT_TRUE(f.Option1[i].Enabled) << "Option1(" << i << ")";
    }
}

// No option is clicked here, so this pins the pen that start-up leaves: the same red, 3 wide, as
// option 0. A press only sets the starting point; the one move yields the one stroke.
TEST_F(MemoOn, StartPenDrawsRedThreePixelsWide) {
    Send(f, {Press(100, 100), Move(140, 130)});
    ASSERT_EQ(ink.strokes.size(), 1u);
    EXPECT_EQ(ink.strokes[0].color, kRed);
    EXPECT_EQ(ink.strokes[0].width, 3);
    EXPECT_EQ(ink.strokes[0].kind, PenKind::Ink);
}

struct PenCase {
    int16_t option;
    // The palette number that the form keeps, such as 12 for red; color below is the RGB value
    // that must reach the ink layer for it.
    int16_t penColor;
    Color color;
    int16_t width;
    PenKind kind;
};
void PrintTo(const PenCase& c, std::ostream* os) {
    *os << "Option" << c.option;
}

class PenTable : public MemoOn, public ::testing::WithParamInterface<PenCase> {};

TEST_P(PenTable, OptionSetsThePenColourWidthAndKind) {
    const PenCase& c = GetParam();
    // Without this first click, option 0 would pass even if its click did nothing, as it equals
    // the start pen. The step of 5 changes row and colour together: 0 goes through 5 (yellow, 6
    // wide), 3 through 0 (red, 3 wide), 7 through 4 (red, 6 wide).
    f.Option1.Click(static_cast<int16_t>((c.option + 5) % 8));  // a pen that differs in both
    f.Option1.Click(c.option);
    EXPECT_EQ(f.Option1.Selected(), c.option);
    EXPECT_EQ(f.state.penColor, c.penColor);
    EXPECT_EQ(f.gamen.DrawWidth, c.width);
    Send(f, {Press(100, 100), Move(140, 130)});
    ASSERT_EQ(ink.strokes.size(), 1u);
    EXPECT_EQ(ink.strokes[0].color, c.color);
    EXPECT_EQ(ink.strokes[0].width, c.width);
    EXPECT_EQ(ink.strokes[0].kind, c.kind);
}

// The thin row 0 to 3, the bold row 4 to 7; the eraser paints the surface's own green.
constexpr PenKind kInk = PenKind::Ink, kEraser = PenKind::Eraser;
INSTANTIATE_TEST_SUITE_P(
    Options, PenTable,
    ::testing::Values(PenCase{0, 12, kRed, 3, kInk}, PenCase{1, 14, kYellow, 3, kInk},
                      PenCase{2, 9, kBlue, 3, kInk}, PenCase{3, 2, kSurfaceGreen, 10, kEraser},
                      PenCase{4, 12, kRed, 6, kInk}, PenCase{5, 14, kYellow, 6, kInk},
                      PenCase{6, 9, kBlue, 6, kInk}, PenCase{7, 2, kSurfaceGreen, 20, kEraser}),
    [](const ::testing::TestParamInfo<PenCase>& info) {
        return "Option" + std::to_string(info.param.option);
    });

class OutOfRangeOption : public MemoOn, public ::testing::WithParamInterface<int16_t> {};

// The handler is called directly, past the control array, with indices just below and just above 0
// to 7 and with the largest int16_t. Option 6 is chosen first because its blue, 6 wide, differs
// from the start pen, so a fall back to the start pen would show as well as a wrong change.
TEST_P(OutOfRangeOption, ChangesNothing) {
    f.Option1.Click(6);
    f.Option1_Click(GetParam());
    EXPECT_EQ(f.state.penColor, 9);
    EXPECT_EQ(f.gamen.DrawWidth, 6);
    EXPECT_EQ(f.Option1.Selected(), 6);
}

INSTANTIATE_TEST_SUITE_P(Indices, OutOfRangeOption, ::testing::Values(-1, 8, 32767),
                         [](const ::testing::TestParamInfo<int16_t>& info) {
                             // GoogleTest allows no minus sign in a test name, so -1 becomes
                             // "Negative", while 8 becomes "Index8".
                             return info.param < 0 ? std::string("Negative")
                                                   : "Index" + std::to_string(info.param);
                         });

TEST_F(MemoOn, PressAndReleaseWithoutAMoveLeaveNoStroke) {
    Send(f, {Press(100, 100), Release()});
    EXPECT_TRUE(ink.strokes.empty());
    EXPECT_EQ(f.state.penDown, 0);
}

// The pointer is stored whether or not the pen is down; only the drawing depends on penDown.
TEST_F(MemoOn, MovesWithThePenUpDrawNothingButStoreThePointer) {
    Send(f, {Move(100, 100), Move(200, 200)});
    EXPECT_TRUE(ink.strokes.empty());
    EXPECT_EQ(f.state.lastX, 200);
    EXPECT_EQ(f.state.lastY, 200);
}

// Each move draws from the stored pointer to the new one, so three moves after the press give
// three strokes, each starting where the last one ended. The move after the release must add no
// fourth.
TEST_F(MemoOn, StrokeSegmentsJoinEndToEndFromThePress) {
    Send(f, {Press(100, 100), Move(110, 120), Move(130, 125), Move(90, 80), Release()});
    ASSERT_EQ(ink.strokes.size(), 3u);
    ExpectStroke(ink.strokes[0], 100, 100, 110, 120);
    ExpectStroke(ink.strokes[1], 110, 120, 130, 125);
    ExpectStroke(ink.strokes[2], 130, 125, 90, 80);
    Send(f, Move(300, 300));
    EXPECT_EQ(ink.strokes.size(), 3u);
}

// Coordinates reach the ink layer unclipped, -40 included. Clipping them in the form would bend
// the line at the edge and change the slope of the visible part.
TEST_F(MemoOn, StrokeOffTheSurfaceAndBackIsRecordedAsGiven) {
    Send(f, {Press(400, 300), Move(-40, 300), Move(850, 700), Move(400, 300), Release()});
    ASSERT_EQ(ink.strokes.size(), 3u);
    ExpectStroke(ink.strokes[0], 400, 300, -40, 300);
    ExpectStroke(ink.strokes[1], -40, 300, 850, 700);
    ExpectStroke(ink.strokes[2], 850, 700, 400, 300);
}

TEST_F(MemoOn, ReleaseOfAnyButtonLiftsThePen) {
    Send(f, {Press(100, 100), Release(kMiddleButton), Move(150, 150)});
    EXPECT_EQ(f.state.penDown, 0);
    EXPECT_TRUE(ink.strokes.empty());
}

// DE and DF are shown before memo mode goes on, so there is something that the press could grab.
// The same press must then start a stroke and nothing else.
TEST_F(Memo, MemoOnBlocksDraggingAndCopying) {
    f.Command6_Click();
    f.Command3_Click();
    f.Command5_Click();
    // (216, 440) lies in the DE band and in the copy square.
    Send(f, {Press(216, 440), Move(216, 300)});
    EXPECT_EQ(f.state.dragMode, DragMode::None);
    EXPECT_EQ(f.state.penDown, 1);
    // DE keeps its start height and its red colour at rest, so it was neither moved nor marked as
    // held. The hidden Line6(0) and the disabled Command4 show that no copy began.
    EXPECT_EQ(f.Line2[1].Y1, 412);
    EXPECT_EQ(f.Line2[1].BorderColor, kRed);
    EXPECT_FALSE(f.Line6[0].Visible);
    EXPECT_FALSE(f.Command4.Enabled);
    ASSERT_EQ(ink.strokes.size(), 1u);
    ExpectStroke(ink.strokes[0], 216, 440, 216, 300);
    // The moves place F again for the unchanged D.
    EXPECT_NEAR(f.Line4[1].X2, 308.39, 0.006);
}

// Runs through memo on, off and on again. Option 6 is used because it differs from the start pen
// in colour and width, so a pen reset by either toggle would be noticed.
TEST_F(Memo, MemoOffKeepsTheInkAndThePenAndDraggingWorksAgain) {
    f.Command6_Click();
    f.Command5_Click();
    f.Option1.Click(6);
    Send(f, {Press(100, 100), Move(150, 150), Release()});
    f.Command5_Click();
    EXPECT_EQ(f.state.memoMode, 0);
    EXPECT_TRUE(ink.clears.empty());
    EXPECT_EQ(ink.strokes.size(), 1u);
    for (size_t i = 0; i < f.Option1.size(); ++i) {
        EXPECT_FALSE(f.Option1[i].Enabled) << "Option1(" << i << ")";
    }
    EXPECT_EQ(f.state.penColor, 9);
    EXPECT_EQ(f.gamen.DrawWidth, 6);
    EXPECT_EQ(f.Option1.Selected(), 6);

    // The press lands exactly on DE at 412, so the move to 380 brings DE to 380. The stroke count
    // stays at 1, as a drag outside memo mode must leave no ink.
    Send(f, {Press(400, 412), Move(400, 380), Release()});
    EXPECT_EQ(f.Line2[1].Y1, 380);
    EXPECT_EQ(ink.strokes.size(), 1u);

    // Switching memo mode on again selects no pen: the stroke comes out blue and 6 wide without a
    // new click on an option.
    f.Command5_Click();
    Send(f, {Press(10, 10), Move(20, 20)});
    ASSERT_EQ(ink.strokes.size(), 2u);
    EXPECT_EQ(ink.strokes[1].color, kBlue);
    EXPECT_EQ(ink.strokes[1].width, 6);
}

// The right press arrives while the left button's stroke is still open. The reset has to lift the
// pen and leave memo mode as well as clear the surface, yet the chosen yellow, 6 wide, survives.
TEST_F(MemoOn, RightPressWhileDrawingResetsAndKeepsThePen) {
    f.Option1.Click(5);
    Send(f, {Press(100, 100), Move(120, 120), Press(120, 120, kRightButton)});
    ASSERT_EQ(ink.clears.size(), 1u);
    EXPECT_EQ(ink.clears[0], kSurfaceGreen);
    EXPECT_TRUE(ink.strokes.empty());
    EXPECT_EQ(f.state.memoMode, 0);
    EXPECT_EQ(f.state.penDown, 0);
    for (size_t i = 0; i < f.Option1.size(); ++i) {
        EXPECT_FALSE(f.Option1[i].Enabled) << "Option1(" << i << ")";
    }
    EXPECT_EQ(f.state.penColor, 14);
    EXPECT_EQ(f.gamen.DrawWidth, 6);
    EXPECT_EQ(f.Option1.Selected(), 5);
    // The left button was never released, so these moves would go on drawing if the reset had left
    // penDown or memoMode set.
    Send(f, {Move(200, 200), Release(kRightButton)});
    EXPECT_TRUE(ink.strokes.empty());
}

}  // namespace
}  // namespace velmora
