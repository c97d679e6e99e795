// Pressing, moving and releasing on gamen: dragging DE, making and dragging the copy of DBF, reset.
#include <gtest/gtest.h>

#include <ostream>

#include <cmath>
#include <string>
#include <vector>

#include "figure/form1.h"
#include "lesson_helpers.h"

namespace velmora {
namespace {

using test::BesideAB;
using test::BesideAC;
using test::kMagenta;
using test::kRed;
using test::Move;
using test::PointD;
using test::PointE;
using test::PointerEvent;
using test::Press;
using test::Release;
using test::Send;

// True only when all three sides and all three letters are visible. A copy shown in part fails
// both this and CopyHidden, so a test that asks for either one also catches a half-drawn copy.
bool CopyShown(const Form1& f) {
    for (size_t i = 0; i <= 2; ++i) {
        if (!f.Line6[i].Visible || !f.Label5[i].Visible) return false;
    }
    return true;
}
bool CopyHidden(const Form1& f) {
    for (size_t i = 0; i <= 2; ++i) {
        if (f.Line6[i].Visible || f.Label5[i].Visible) return false;
    }
    return true;
}

// The copy lies on triangle DBF shifted by (dx, dy), with its letters beside its corners.
void ExpectCopyAt(const Form1& f, float dx, float dy) {
    // Each side is compared with its Line4 counterpart as that stands now, not as it stood when
    // the copy was made. The shift is therefore meaningful only while DE has stayed put since
    // then, as it does in the tests that call this.
    for (size_t i = 0; i <= 2; ++i) {
        SCOPED_TRACE("Line6(" + std::to_string(i) + ")");
        EXPECT_FLOAT_EQ(f.Line6[i].X1, f.Line4[i].X1 + dx);
        EXPECT_FLOAT_EQ(f.Line6[i].Y1, f.Line4[i].Y1 + dy);
        EXPECT_FLOAT_EQ(f.Line6[i].X2, f.Line4[i].X2 + dx);
        EXPECT_FLOAT_EQ(f.Line6[i].Y2, f.Line4[i].Y2 + dy);
    }
    // From their corners the letters are offset by (-35, -15) for D, (-60, -15) for B and (0, 5)
    // for F. B is the fixed corner (124, 550), so it is written in numbers, while D and the x of F
    // depend on DE and are read from the lines.
    EXPECT_FLOAT_EQ(f.Label5[0].Left, f.Line4[0].X1 + dx - 35);  // D
    EXPECT_FLOAT_EQ(f.Label5[0].Top, f.Line4[0].Y1 + dy - 15);
    EXPECT_FLOAT_EQ(f.Label5[1].Left, 124 + dx - 60);  // B
    EXPECT_FLOAT_EQ(f.Label5[1].Top, 550 + dy - 15);
    EXPECT_FLOAT_EQ(f.Label5[2].Left, f.Line4[1].X2 + dx);  // F
    EXPECT_FLOAT_EQ(f.Label5[2].Top, 550 + dy + 5);
}

// A started window with DE shown at its start position, optionally with DF.
class DEShown : public ::testing::Test {
  protected:
    // Command6_Click switches DE on and off, so one click after loading leaves it shown, at y 412.
    // gtest builds a new fixture, and with it a new Form1, for each test, so no moved DE or
    // leftover copy carries over.
    void SetUp() override {
        f.Form_Load();
        f.Command6_Click();
    }
    Form1 f;
};

class DFShown : public DEShown {
  protected:
    // This override replaces the base's SetUp, so the base must be called by hand, and first: it
    // loads the form and shows DE, on which DF hangs.
    void SetUp() override {
        DEShown::SetUp();
        f.Command3_Click();
    }
};

// The drag state after a sequence of pointer events, DE at y 412 to begin with.
struct DragCase {
    // Becomes the last part of the gtest test name, so it must be unique in the list and made of
    // letters and digits.
    const char* name;
    bool df;
    std::vector<PointerEvent> events;
    DragMode dragMode;
    float deY;
    bool copy;
    // The pointer position the form should remember at the end. It can differ from the last
    // event's, since a move with nothing dragged is not stored.
    float lastX, lastY;
};
// gtest finds this by argument-dependent lookup and prints the case's name in place of its raw
// bytes.
void PrintTo(const DragCase& c, std::ostream* os) {
    *os << c.name;
}

// DEShown is already a gtest Test, so the parameter comes from WithParamInterface; TestWithParam
// would bring in a second Test base.
class DragState : public DEShown, public ::testing::WithParamInterface<DragCase> {};

TEST_P(DragState, FollowsTheEvents) {
    const DragCase& c = GetParam();
    // DF has to be on before the first event, because a press in the copy square makes a copy only
    // while DF is shown.
    if (c.df) f.Command3_Click();
    for (size_t i = 0; i < c.events.size(); ++i) {
        // The events go in one at a time so that the colour is checked after each, not just at the
        // end.
        Send(f, c.events[i]);
        // DE is magenta exactly while it is dragged.
        EXPECT_EQ(f.Line2[1].BorderColor, f.state.dragMode == DragMode::DE ? kMagenta : kRed)
            << "after event " << i;
    }
    EXPECT_EQ(f.state.dragMode, c.dragMode);
    // Both ends are checked because DE must stay level.
    EXPECT_EQ(f.Line2[1].Y1, c.deY);
    EXPECT_EQ(f.Line2[1].Y2, c.deY);
    EXPECT_TRUE(c.copy ? CopyShown(f) : CopyHidden(f));
    EXPECT_EQ(f.Command4.Enabled, c.copy);
    EXPECT_EQ(f.state.lastX, c.lastX);
    EXPECT_EQ(f.state.lastY, c.lastY);
}

INSTANTIATE_TEST_SUITE_P(
    Sequences, DragState,
    ::testing::Values(
        DragCase{
            "BandTopIsInclusive", false, {Press(400, 362)}, DragMode::DE, 412, false, 400, 362},
        DragCase{"BandBottomIsExclusive",
                 false,
                 {Press(400, 462)},
                 DragMode::None,
                 412,
                 false,
                 400,
                 462},
        DragCase{
            "AboveTheBand", false, {Press(400, 361.5f)}, DragMode::None, 412, false, 400, 361.5f},
        DragCase{
            "BandReachesTheLeftEdge", false, {Press(20, 400)}, DragMode::DE, 412, false, 20, 400},
        DragCase{"BandReachesTheRightEdge",
                 false,
                 {Press(788, 461.5f)},
                 DragMode::DE,
                 412,
                 false,
                 788,
                 461.5f},
        DragCase{"MoveShiftsDEVertically",
                 false,
                 {Press(400, 412), Move(300, 380)},
                 DragMode::DE,
                 380,
                 false,
                 300,
                 380},
        DragCase{"GrabbedThirtyBelowStaysThirtyAbove",
                 false,
                 {Press(400, 442), Move(600, 542)},
                 DragMode::DE,
                 512,
                 false,
                 600,
                 542},
        DragCase{"ReleaseEndsTheDrag",
                 false,
                 {Press(400, 412), Move(400, 380), Release()},
                 DragMode::None,
                 380,
                 false,
                 400,
                 380},
        DragCase{"ReleaseOfTheRightButtonEndsTheDrag",
                 false,
                 {Press(400, 412), Move(400, 380), Release(kRightButton)},
                 DragMode::None,
                 380,
                 false,
                 400,
                 380},
        DragCase{"ReleaseOfTheMiddleButtonEndsTheDrag",
                 false,
                 {Press(400, 412), Move(400, 380), Release(kMiddleButton)},
                 DragMode::None,
                 380,
                 false,
                 400,
                 380},
        DragCase{"MovesAfterTheReleaseChangeNothing",
                 false,
                 {Press(400, 412), Move(400, 380), Release(), Move(100, 200)},
                 DragMode::None,
                 380,
                 false,
                 400,
                 380},
        DragCase{"MiddlePressOnlyStoresThePointer",
                 false,
                 {Press(300, 412, kMiddleButton), Move(300, 300)},
                 DragMode::None,
                 412,
                 false,
                 300,
                 412},
        DragCase{"DraggedOffTheTopIsOutOfReach",
                 false,
                 {Press(400, 412), Move(400, -100), Release(), Press(400, 0), Move(400, 300)},
                 DragMode::None,
                 -100,
                 false,
                 400,
                 0},
        DragCase{"NoCopyWhileDFIsHidden",
                 false,
                 {Press(216, 470)},
                 DragMode::None,
                 412,
                 false,
                 216,
                 470},
        DragCase{"CopySquareInside", true, {Press(216, 470)}, DragMode::Copy, 412, true, 216, 470},
        DragCase{"CopySquareBottomIsExclusive",
                 true,
                 {Press(216, 531)},
                 DragMode::None,
                 412,
                 false,
                 216,
                 531},
        DragCase{"CopySquareTopIsInclusive",
                 true,
                 {Press(216, 431)},
                 DragMode::Copy,
                 412,
                 true,
                 216,
                 431},
        DragCase{"CopySquareLeftIsInclusive",
                 true,
                 {Press(166.2f, 500)},
                 DragMode::Copy,
                 412,
                 true,
                 166.2f,
                 500},
        DragCase{"LeftOfTheCopySquare",
                 true,
                 {Press(166.19f, 500)},
                 DragMode::None,
                 412,
                 false,
                 166.19f,
                 500},
        DragCase{"CopySquareRightIsExclusive",
                 true,
                 {Press(266.2f, 500)},
                 DragMode::None,
                 412,
                 false,
                 266.2f,
                 500},
        DragCase{"InsideTheCopySquaresRightEdge",
                 true,
                 {Press(266.19f, 500)},
                 DragMode::Copy,
                 412,
                 true,
                 266.19f,
                 500},
        DragCase{"InBandAndCopySquareDragsOnlyTheCopy",
                 true,
                 {Press(216, 440), Move(316, 300)},
                 DragMode::Copy,
                 412,
                 true,
                 316,
                 300},
        DragCase{"BandStillGrabsWithDFShown",
                 true,
                 {Press(400, 412)},
                 DragMode::DE,
                 412,
                 false,
                 400,
                 412},
        DragCase{"ReleaseEndsTheCopyDrag",
                 true,
                 {Press(216, 470), Move(250, 450), Release()},
                 DragMode::None,
                 412,
                 true,
                 250,
                 450}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(DFShown, DEBringsItsFollowersAlong) {
    // The grab is 30 below DE and the pointer goes down by 100, so DE goes from 412 to 512; the
    // pointer's 200 across plays no part.
    Send(f, {Press(400, 442), Move(600, 542)});
    const LineElement& de = f.Line2[1];
    // D moves by -476/413 and E by 76/413 pixels across for each pixel down.
    const double dX = 283 - 476.0 * 100 / 413, eX = 651 + 76.0 * 100 / 413;
    // D comes to about 167.75 and E to 669.40. The x values are rounded floats and get a
    // tolerance; the y values are whole numbers and are compared exactly.
    EXPECT_NEAR(de.X1, dX, 1e-3);
    EXPECT_NEAR(de.X2, eX, 1e-3);

    // The hidden hint lines end on the new D and E.
    EXPECT_EQ(f.Line2[0].X2, de.X1);
    EXPECT_EQ(f.Line2[0].Y2, de.Y1);
    EXPECT_EQ(f.Line2[2].X1, de.X2);
    EXPECT_EQ(f.Line2[2].Y1, de.Y2);

    // The arrowhead on DE sits in its middle; the one on BC stays.
    const double m = (dX + eX) / 2;
    // The middle is about 418.57, and the two strokes run from it 20 to the left, one 10 down and
    // one 10 up.
    EXPECT_NEAR(f.Line3[2].X1, m, 1e-3);
    EXPECT_EQ(f.Line3[2].Y1, 512);
    EXPECT_NEAR(f.Line3[2].X2, m - 20, 1e-3);
    EXPECT_EQ(f.Line3[2].Y2, 522);
    EXPECT_NEAR(f.Line3[3].X1, m, 1e-3);
    EXPECT_EQ(f.Line3[3].Y1, 512);
    EXPECT_NEAR(f.Line3[3].X2, m - 20, 1e-3);
    EXPECT_EQ(f.Line3[3].Y2, 502);
    EXPECT_EQ(f.Line3[0].X1, 500);
    EXPECT_EQ(f.Line3[1].Y2, 540);

    EXPECT_NEAR(f.Label3[1].Left, dX - 40, 1e-3);
    EXPECT_EQ(f.Label3[1].Top, 497);
    EXPECT_NEAR(f.Label3[2].Left, eX + 5, 1e-3);
    EXPECT_EQ(f.Label3[2].Top, 497);

    // AE is 381.37 pixels: 5.4, so AD 8.1, DB 0.9, EC 0.6.
    EXPECT_EQ(f.Label8[1].Caption, "5.4");
    // At 7 pixels a tenth, AE is 54.48 tenths and rounds to 54. The others follow from that
    // rounded value: AD is 54 x 9 / 6 = 81, DB 90 - 81 = 9 and EC 60 - 54 = 6. Working from the
    // unrounded length would give AD 81.7, shown as 8.2, and the captions would no longer agree.
    EXPECT_EQ(f.Label8[0].Caption, "8.1");
    EXPECT_EQ(f.Label8[4].Caption, "0.9");
    EXPECT_EQ(f.Label8[5].Caption, "0.6");

    // F for the new D: 76 x 38 / 413 to the right of it.
    EXPECT_NEAR(f.Line4[1].X2, dX + 76.0 * 38 / 413, 1e-3);
    EXPECT_EQ(f.Line4[0].X1, de.X1);
    EXPECT_EQ(f.Line4[2].X2, de.X1);
    EXPECT_EQ(f.Line4[2].Y2, 512);
    EXPECT_NEAR(f.Label4.Left, dX + 76.0 * 38 / 413, 1e-3);

    // The state still holds where D was at the press, although the line itself has moved on.
    EXPECT_EQ(f.state.deX1, 283);
    EXPECT_EQ(f.state.deY1, 412);
}

// Which side of D and E their letters stand on, wherever DE is dragged.
struct SideCase {
    const char* name;
    float y;
    // Added to the x of D and E to give the Left of their letters: -40 puts a letter on the left
    // of its point, 5 on the right.
    float dShift, eShift;
};
void PrintTo(const SideCase& c, std::ostream* os) {
    *os << c.name;
}

class LetterSides : public DEShown, public ::testing::WithParamInterface<SideCase> {};

TEST_P(LetterSides, FollowTheHeightOfDE) {
    const SideCase& c = GetParam();
    Send(f, {Press(400, 412), Move(400, c.y)});
    const test::Point d = PointD(f), e = PointE(f);
    EXPECT_EQ(d.y, c.y);
    // D and E keep to lines AB and AC, as far beside them as at the start.
    EXPECT_NEAR(BesideAB(d), BesideAB(test::kStartD), 1e-3);
    EXPECT_NEAR(BesideAC(e), BesideAC(test::kStartE), 1e-3);
    EXPECT_FLOAT_EQ(f.Label3[1].Left, f.Line2[1].X1 + c.dShift);
    EXPECT_FLOAT_EQ(f.Label3[1].Top, c.y - 15);
    EXPECT_FLOAT_EQ(f.Label3[2].Left, f.Line2[1].X2 + c.eShift);
    EXPECT_FLOAT_EQ(f.Label3[2].Top, c.y - 15);
}

// A is at y 137. The letters swap sides only when DE is strictly above it, so 137 itself still has
// D's letter on the left.
INSTANTIATE_TEST_SUITE_P(Heights, LetterSides,
                         ::testing::Values(SideCase{"BetweenAAndBC", 300, -40, 5},
                                           SideCase{"AtTheHeightOfA", 137, -40, 5},
                                           SideCase{"AboveA", 100, 5, -40},
                                           SideCase{"OffTheTop", -200, 5, -40},
                                           SideCase{"BelowBC", 600, -40, 5}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(DEShown, AboveADAndEChangeSides) {
    Send(f, {Press(400, 412), Move(400, 100)});
    // At y 100 D is near 642.6 and E near 593.6, because the lines AB and AC cross at A and are
    // followed beyond it.
    EXPECT_GT(f.Line2[1].X1, f.Line2[1].X2);
}

TEST_F(DEShown, AtTheHeightOfADEShrinksBelowAPixel) {
    Send(f, {Press(400, 412), Move(400, 137)});
    // D comes to about 599.95 and E to 600.39. They don't quite meet, since the start positions
    // are rounded to whole pixels.
    EXPECT_LT(std::abs(f.Line2[1].X2 - f.Line2[1].X1), 1);
}

TEST_F(DEShown, BelowBCDEIsLongerThanBC) {
    Send(f, {Press(400, 412), Move(400, 600)});
    // BC is 552 long; at y 600 DE runs from about 66.3 to 685.6, some 619 pixels.
    EXPECT_GT(f.Line2[1].X2 - f.Line2[1].X1, 552);
}

TEST_F(DFShown, RightPressDuringADragResetsAndDEIsRedWhenShownAgain) {
    // Ticked beforehand so that the reset has something to clear.
    f.Check1.Click();
    Send(f, {Press(400, 412), Move(400, 300), Press(420, 310, kRightButton)});
    EXPECT_EQ(f.state.dragMode, DragMode::None);
    EXPECT_EQ(f.state.dfShown, 0);
    EXPECT_EQ(f.Line2[1].BorderColor, kRed);
    EXPECT_FALSE(f.Line2[1].Visible);
    EXPECT_FALSE(f.Line4[2].Visible);
    EXPECT_EQ(f.Check1.Value(), 0);
    EXPECT_FALSE(f.Command3.Enabled);
    // The right press stores its own position as well as resetting.
    EXPECT_EQ(f.state.lastX, 420);
    EXPECT_EQ(f.state.lastY, 310);

    Send(f, {Move(400, 200), Release(kRightButton)});
    // The reset hides DE without moving it, so it is still where the drag left it, and the later
    // move finds no drag to continue. Showing DE again is what puts it back at 412.
    EXPECT_EQ(f.Line2[1].Y1, 300);
    f.Command6_Click();
    EXPECT_EQ(f.Line2[1].BorderColor, kRed);
    EXPECT_EQ(f.Line2[1].Y1, 412);
}

TEST_F(DFShown, RightPressDuringACopyDragResets) {
    Send(f, {Press(216, 470), Move(300, 300), Press(300, 300, kRightButton)});
    EXPECT_EQ(f.state.dragMode, DragMode::None);
    EXPECT_TRUE(CopyHidden(f));
    EXPECT_FALSE(f.Command4.Enabled);
}

TEST_F(DFShown, CopyIsMadeOverTriangleDBF) {
    Send(f, Press(216, 470));
    ExpectCopyAt(f, 0, 0);
    // DB, BF and DF of the second hint stay hidden: the copy is made from their positions.
    EXPECT_FALSE(f.Line4[0].Visible);
    EXPECT_FALSE(f.Line4[1].Visible);
    EXPECT_TRUE(f.Command4.Enabled);
}

TEST_F(DFShown, CopyFollowsThePointerWithoutTurning) {
    // Two moves add up to one shift from the press: 416 - 216 = 200 across and 170 - 470 = -300
    // down.
    Send(f, {Press(216, 470), Move(316, 320), Move(416, 170)});
    ExpectCopyAt(f, 200, -300);
    EXPECT_EQ(f.Line2[1].Y1, 412);
}

TEST_F(DFShown, PressInTheCopySquareBringsTheCopyBack) {
    Send(f, {Press(216, 470), Move(516, 170), Release()});
    ExpectCopyAt(f, 300, -300);
    // The square stays with the triangle, not with the moved copy. The press lays the copy over
    // DBF again, so the shift is counted from there, (20, 10), and not added to (300, -300).
    Send(f, {Press(216, 480), Move(236, 490)});
    ExpectCopyAt(f, 20, 10);
}

TEST_F(DFShown, PressOnACopyLyingElsewhereDoesNothing) {
    Send(f, {Press(216, 470), Move(516, 170), Release()});
    // (540, 200) lies inside the moved copy, outside the DE band and the copy square.
    Send(f, {Press(540, 200), Move(600, 100)});
    EXPECT_EQ(f.state.dragMode, DragMode::None);
    ExpectCopyAt(f, 300, -300);
}

TEST_F(DFShown, EraseCopyHidesItAndDisablesItself) {
    Send(f, {Press(216, 470), Move(316, 370), Release()});
    f.Command4_Click();
    EXPECT_TRUE(CopyHidden(f));
    EXPECT_FALSE(f.Command4.Enabled);
    ExpectCopyAt(f, 100, -100);  // the hidden copy keeps its place

    Send(f, Press(216, 470));
    EXPECT_TRUE(CopyShown(f));
    EXPECT_TRUE(f.Command4.Enabled);
    ExpectCopyAt(f, 0, 0);
}

TEST_F(DFShown, HidingDFLeavesTheCopyButMakesNoNewOne) {
    Send(f, {Press(216, 470), Move(316, 370), Release()});
    f.Command3_Click();
    EXPECT_TRUE(CopyShown(f));
    // The y of 470 is below DE's band, which ends at 462, so with DF off this press has nothing to
    // grab.
    Send(f, {Press(216, 470), Move(216, 480)});
    EXPECT_EQ(f.state.dragMode, DragMode::None);
    ExpectCopyAt(f, 100, -100);
}

TEST_F(DFShown, MovesWithNothingDraggedChangeNothing) {
    // This point is outside both the band and the square, so the press only stores the pointer.
    Send(f, {Press(400, 600), Release()});
    ASSERT_EQ(f.state.dragMode, DragMode::None);
    f.Line4[1].X2 = 1000;  // DrawDF would place F afresh
    const std::vector<test::Placement> before = test::Placements(f);
    // The first point lies in DE's band and the second in the copy square, where a press would
    // start a drag; a move alone must not.
    Send(f, {Move(300, 412), Move(216, 470)});
    EXPECT_EQ(f.Line4[1].X2, 1000);
    EXPECT_EQ(f.state.lastX, 400);
    EXPECT_EQ(f.state.lastY, 600);
    const std::vector<test::Placement> after = test::Placements(f);
    // Stops the test if the sizes differ, since the loop indexes both lists by the length of the
    // first.
    ASSERT_EQ(after.size(), before.size());
    for (size_t i = 0; i < before.size(); ++i)
        EXPECT_TRUE(after[i] == before[i]) << "element " << i;
}

}  // namespace
}  // namespace velmora
