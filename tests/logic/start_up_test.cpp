// Start-up: the caption, the pen, the record and the controls before the window is first shown.
#include <gtest/gtest.h>

#include "figure/form1.h"
#include "lesson_helpers.h"

namespace velmora {
namespace {

using test::InkRecorder;
using test::IsSideOrVertexLetter;
using test::kSurfaceGreen;

// The recorder is declared before the form it is attached to, so it is destroyed after the form
// and the pointer handed over stays valid for the form's whole life.
class StartUp : public ::testing::Test {
  protected:
    void SetUp() override {
        // Attached before Form_Load, so that whatever loading does to the ink layer reaches the
        // recorder; the test of the ink layer counts on that.
        f.gamen.AttachInk(&ink);
        f.Form_Load();
    }
    InkRecorder ink;
    Form1 f;
};

TEST_F(StartUp, CaptionHasAnIdeographicSpaceAfterTheName) {
    // U+3000 after "Velmora", an ordinary space after "by".
    EXPECT_EQ(f.Caption,
              "Velmora\xE3\x80\x80"
              "by r.Olmand");
}

TEST_F(StartUp, PenIsRedAndThreePixelsWideWithOptionZeroSelected) {
    EXPECT_EQ(f.gamen.DrawWidth, 3);
    EXPECT_EQ(f.state.penColor, 12);
    EXPECT_EQ(f.Option1.Selected(), 0);
}

// Stands outside the fixture because the handler has to be in place before Form_Load, which SetUp
// would already have run.
TEST(StartUpSelection, SelectingOptionZeroRunsNoClickHandling) {
    Form1 f;
    int runs = 0;
    f.Option1.OnClick([&runs](int16_t) { ++runs; });
    f.Form_Load();
    EXPECT_EQ(runs, 0);
    EXPECT_EQ(f.Option1.Selected(), 0);
}

TEST_F(StartUp, OnlyTheNonFigureButtonsAreEnabled) {
    test::ExpectInitialControls(f);
    EXPECT_EQ(f.Check1.Value(), 0);
    EXPECT_EQ(f.Check2.Value(), 0);
    for (size_t i = 0; i < f.Option1.size(); ++i)
        EXPECT_EQ(f.Option1[i].Value, i == 0) << "Option1(" << i << ")";
}

TEST_F(StartUp, RecordHoldsTheVerticesAndZerosElsewhere) {
    const FormState& s = f.state;
    test::ExpectTheTriangle(s);
    EXPECT_EQ(s.deX1, 0);
    EXPECT_EQ(s.deY1, 0);
    EXPECT_EQ(s.deX2, 0);
    EXPECT_EQ(s.deY2, 0);
    EXPECT_EQ(s.dragMode, DragMode::None);
    EXPECT_EQ(s.lastX, 0);
    EXPECT_EQ(s.lastY, 0);
    EXPECT_EQ(s.dfShown, 0);
    EXPECT_EQ(s.memoMode, 0);
    EXPECT_EQ(s.penColor, 12);
    EXPECT_EQ(s.penDown, 0);
}

TEST_F(StartUp, ShowsOnlyTheSidesAndTheLettersABC) {
    for (const ElementDesign& e : design::kElements)
        EXPECT_EQ(test::IsVisible(f, e.id), test::IsSideOrVertexLetter(e.id)) << e.name;
}

TEST_F(StartUp, SidesRunBetweenTheVertices) {
    struct Side {
        float x1, y1, x2, y2;
    };
    // Each side starts where the one before it ends: A (600, 137) to B (124, 550), B to C (676,
    // 550), C back to A. Whole numbers this small are exact in float, so plain equality is enough.
    const Side want[] = {{600, 137, 124, 550}, {124, 550, 676, 550}, {676, 550, 600, 137}};
    for (size_t i = 0; i <= 2; ++i) {
        SCOPED_TRACE("Line1(" + std::to_string(i) + ")");
        EXPECT_EQ(f.Line1[i].X1, want[i].x1);
        EXPECT_EQ(f.Line1[i].Y1, want[i].y1);
        EXPECT_EQ(f.Line1[i].X2, want[i].x2);
        EXPECT_EQ(f.Line1[i].Y2, want[i].y2);
        // The parentheses keep the macro from taking the commas inside the braces as separators
        // between its own arguments.
        EXPECT_EQ(f.Line1[i].BorderColor, (Color{255, 255, 255}));
        EXPECT_EQ(f.Line1[i].BorderWidth, 4);
    }
}

TEST_F(StartUp, LettersStandBesideTheirVertices) {
    struct Letter {
        const char* caption;
        float left, top;
    };
    // Offsets from the vertices: B's letter is 60 left of and 30 above (124, 550), C's is 30 right
    // of and 30 above (676, 550).
    const Letter want[] = {{"Ａ", 610, 122}, {"Ｂ", 64, 520}, {"Ｃ", 706, 520}};
    for (size_t i = 0; i <= 2; ++i) {
        SCOPED_TRACE(want[i].caption);
        EXPECT_EQ(f.Label2[i].Caption, want[i].caption);
        EXPECT_EQ(f.Label2[i].Left, want[i].left);
        EXPECT_EQ(f.Label2[i].Top, want[i].top);
    }
}

TEST_F(StartUp, InkLayerIsClearedOnceAndHoldsNoStroke) {
    // An ASSERT, since the next line would read past the end of an empty list.
    ASSERT_EQ(ink.clears.size(), 1u);
    EXPECT_EQ(ink.clears[0], kSurfaceGreen);
    EXPECT_TRUE(ink.strokes.empty());
}

TEST_F(StartUp, SegmentDEIsRedAndTheFixedLengthsReadNineAndSix) {
    EXPECT_EQ(f.Line2[1].BorderColor, test::kRed);
    EXPECT_EQ(f.Label8[2].Caption, "9");
    EXPECT_EQ(f.Label8[3].Caption, "6");
}

}  // namespace
}  // namespace velmora
