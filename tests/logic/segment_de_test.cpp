// Segment DE at its start position, the reset on its second click, and the outline of triangle ADE.
#include <gtest/gtest.h>

#include "figure/form1.h"
#include "lesson_helpers.h"

namespace velmora {
namespace {

using test::DragDETo;
using test::InkRecorder;
using test::Move;
using test::Press;
using test::Send;

// Clicks the model's buttons through their handlers, drags DE with pointer events, and reads the
// lines, letters, state and recorded ink straight from the form. Every test starts from a freshly
// loaded form with DE hidden, so each begins with a Command6 click that shows DE. Command6 and
// Command8 both toggle, so the number of clicks decides what is on screen. ExpectAtStart holds the
// first showing and a showing after a drag to the same numbers.
class SegmentDE : public ::testing::Test {
  protected:
    void SetUp() override {
        f.gamen.AttachInk(&ink);
        f.Form_Load();
    }

    // DE from (283, 412) to (651, 412) with its letters and the arrowheads on DE and BC.
    void ExpectAtStart() {
        EXPECT_TRUE(f.Line2[1].Visible);
        EXPECT_EQ(f.Line2[1].X1, 283);
        EXPECT_EQ(f.Line2[1].Y1, 412);
        EXPECT_EQ(f.Line2[1].X2, 651);
        EXPECT_EQ(f.Line2[1].Y2, 412);
        EXPECT_EQ(f.Line2[1].BorderColor, test::kRed);
        EXPECT_TRUE(f.Label3[1].Visible);
        EXPECT_TRUE(f.Label3[2].Visible);
        EXPECT_EQ(f.Label3[1].Left, 243);
        EXPECT_EQ(f.Label3[1].Top, 397);
        EXPECT_EQ(f.Label3[2].Left, 656);
        EXPECT_EQ(f.Label3[2].Top, 397);
        struct Stroke {
            float x1, y1, x2, y2;
        };
        // Two strokes share each arrow's tip, with arms 20 back and 10 up or down. The tip on DE
        // is its middle: (283 + 651) / 2 = 467.
        const Stroke want[] = {
            {500, 550, 480, 560}, {500, 550, 480, 540}, {467, 412, 447, 422}, {467, 412, 447, 402}};
        for (size_t i = 0; i <= 3; ++i) {
            SCOPED_TRACE("Line3(" + std::to_string(i) + ")");
            EXPECT_TRUE(f.Line3[i].Visible);
            EXPECT_EQ(f.Line3[i].X1, want[i].x1);
            EXPECT_EQ(f.Line3[i].Y1, want[i].y1);
            EXPECT_EQ(f.Line3[i].X2, want[i].x2);
            EXPECT_EQ(f.Line3[i].Y2, want[i].y2);
        }
    }

    // Declared before the form, so it is destroyed after it and the pointer given to gamen stays
    // valid for the form's whole life.
    InkRecorder ink;
    Form1 f;
};

TEST_F(SegmentDE, FirstClickShowsDEAtItsStartPosition) {
    f.Command6_Click();
    ExpectAtStart();
    EXPECT_EQ(f.state.deX1, 283);
    EXPECT_EQ(f.state.deY1, 412);
    EXPECT_EQ(f.state.deX2, 651);
    EXPECT_EQ(f.state.deY2, 412);
    EXPECT_FALSE(f.Line2[0].Visible);
    EXPECT_FALSE(f.Line2[2].Visible);
}

TEST_F(SegmentDE, FirstClickEnablesTheLengthsHint1AndDFOnly) {
    f.Command6_Click();
    EXPECT_TRUE(f.Check1.Enabled);
    EXPECT_TRUE(f.Check2.Enabled);
    EXPECT_TRUE(f.Command8.Enabled);
    EXPECT_TRUE(f.Command3.Enabled);
    EXPECT_FALSE(f.Command7.Enabled);
    EXPECT_FALSE(f.Command4.Enabled);
    EXPECT_EQ(f.Check1.Value(), 0);
    EXPECT_EQ(f.Check2.Value(), 0);
}

TEST_F(SegmentDE, SecondClickResetsTheWholeScreen) {
    f.Command6_Click();
    f.Command8_Click();
    f.Check1.Click();
    f.Command3_Click();
    f.Command5_Click();
    // The press has no release, so the reset below arrives with the button still down.
    Send(f, {Press(100, 100), Move(150, 150)});
    // Loading already cleared the ink once; dropping that record lets the count below cover the
    // reset alone.
    ink.clears.clear();

    f.Command6_Click();
    EXPECT_FALSE(f.Line2[1].Visible);
    EXPECT_FALSE(f.Line2[0].Visible);
    EXPECT_FALSE(f.Label3[1].Visible);
    EXPECT_FALSE(f.Label4.Visible);
    EXPECT_FALSE(f.Line4[2].Visible);
    EXPECT_FALSE(f.Label8[0].Visible);
    EXPECT_FALSE(f.Line7[0].Visible);
    EXPECT_EQ(f.Check1.Value(), 0);
    EXPECT_EQ(f.state.memoMode, 0);
    EXPECT_EQ(f.state.dfShown, 0);
    EXPECT_EQ(ink.clears.size(), 1u);
    EXPECT_TRUE(ink.strokes.empty());
}

TEST_F(SegmentDE, ShowingAgainAfterADragReturnsToTheStartPosition) {
    f.Command6_Click();
    DragDETo(f, 200);
    // Without this check, a drag that moved nothing would let the test pass trivially.
    ASSERT_NE(f.Line2[1].Y1, 412);
    // The first click hides DE, the second shows it again.
    f.Command6_Click();
    f.Command6_Click();
    ExpectAtStart();
}

TEST_F(SegmentDE, Hint1OutlinesTriangleADEToTheCurrentDAndE) {
    f.Command6_Click();
    DragDETo(f, 300);
    f.Command8_Click();
    // A reference to the live element, so the checks read where DE stands after the drag. Line2(0)
    // runs from A to D and Line2(2) from E back to A, closing the triangle with DE.
    const LineElement& de = f.Line2[1];
    EXPECT_TRUE(f.Line2[0].Visible);
    EXPECT_TRUE(f.Line2[2].Visible);
    EXPECT_EQ(f.Line2[0].X1, 600);
    EXPECT_EQ(f.Line2[0].Y1, 137);
    EXPECT_EQ(f.Line2[0].X2, de.X1);
    EXPECT_EQ(f.Line2[0].Y2, de.Y1);
    EXPECT_EQ(f.Line2[2].X1, de.X2);
    EXPECT_EQ(f.Line2[2].Y1, de.Y2);
    EXPECT_EQ(f.Line2[2].X2, 600);
    EXPECT_EQ(f.Line2[2].Y2, 137);
    EXPECT_EQ(de.Y1, 300);
}

TEST_F(SegmentDE, Hint1HidesTheOutlineAndDrawsItAgainAfterAFurtherDrag) {
    f.Command6_Click();
    DragDETo(f, 300);
    f.Command8_Click();
    f.Command8_Click();
    EXPECT_FALSE(f.Line2[0].Visible);
    EXPECT_FALSE(f.Line2[2].Visible);
    EXPECT_TRUE(f.Line2[1].Visible);

    // Moving DE while the outline is hidden shows that the next click reads D and E afresh: ends
    // kept from the earlier drag would still be at 300, not 480.
    DragDETo(f, 480);
    f.Command8_Click();
    EXPECT_TRUE(f.Line2[0].Visible);
    EXPECT_TRUE(f.Line2[2].Visible);
    EXPECT_EQ(f.Line2[0].X2, f.Line2[1].X1);
    EXPECT_EQ(f.Line2[0].Y2, 480);
    EXPECT_EQ(f.Line2[2].X1, f.Line2[1].X2);
    EXPECT_EQ(f.Line2[2].Y1, 480);
}

}  // namespace
}  // namespace velmora
