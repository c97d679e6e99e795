// The controls fitted to their captions: a caption that fits keeps the design's box; a longer one
// grows its box, moves the controls after it in its row along, and only then shrinks its type, by
// a fifth at most.
#include "figure/caption_fit.h"

#include <gtest/gtest.h>

#include <array>

#include "figure/profiles.h"

namespace velmora {
namespace {

constexpr size_t at(Control c) {
    return static_cast<size_t>(c);
}

// Captions of `width` for the controls of `which`, and none for the others.
std::array<float, kFitCount> widths(std::initializer_list<std::pair<size_t, float>> which) {
    std::array<float, kFitCount> w{};
    for (const auto& [index, width] : which) w[index] = width;
    return w;
}

bool overlap(const Rect& a, const Rect& b) {
    return a.left < b.left + b.width && b.left < a.left + a.width && a.top < b.top + b.height &&
           b.top < a.top + a.height;
}

TEST(CaptionFit, CaptionsThatFitKeepTheDesignsPlacesAndType) {
    std::array<float, kFitCount> w{};
    // Each caption as wide as its box holds.
    for (size_t i = 0; i < kFitCount; ++i) {
        const FitDesign d = fitDesign(i);
        w[i] = d.captioned ? static_cast<float>(d.place.width - d.room - (d.room > 0 ? 1 : 0)) : 0;
    }
    const CaptionFit fit = FitCaptions(w);
    EXPECT_TRUE(fit.fits);
    for (size_t i = 0; i < kFitCount; ++i) {
        const Rect& want = fitDesign(i).place;
        const Rect& got = fit.controls[i].place;
        EXPECT_EQ(got.left, want.left) << i;
        EXPECT_EQ(got.top, want.top) << i;
        EXPECT_EQ(got.width, want.width) << i;
        EXPECT_EQ(got.height, want.height) << i;
        EXPECT_EQ(fit.controls[i].type, 1.0f) << i;
    }
}

// A longer caption grows its box; the stacks after it in the bar move right by as much as they
// must to keep their gap, and the row above gamen keeps its two rows of pens in columns.
TEST(CaptionFit, ALongerCaptionPushesTheRestOfItsRowAlong) {
    const CaptionFit fit = FitCaptions(widths({{at(Control::Heading), 300}}));
    EXPECT_TRUE(fit.fits);
    const auto& c = fit.controls;
    EXPECT_EQ(c[at(Control::Heading)].place.left, 24);
    EXPECT_EQ(c[at(Control::Heading)].place.width, 300);
    EXPECT_EQ(c[at(Control::InitialScreen)].place.left, 24 + 300 + design::kFitGap);
    EXPECT_EQ(c[at(Control::InitialScreen)].place.width, 81);
    EXPECT_EQ(c[at(Control::InitialScreen)].type, 1.0f);
    EXPECT_EQ(c[at(Control::Memo)].place.left, c[at(Control::InitialScreen)].place.left + 81 + 7);
    // The pens' columns: the thin and bold rows stay one above the other.
    for (size_t i = 0; i < 4; ++i) {
        const Rect& thin = c[at(design::option(i))].place;
        const Rect& bold = c[at(design::option(i + 4))].place;
        EXPECT_EQ(thin.left, bold.left) << i;
        EXPECT_EQ(thin.top, design::control(design::option(i)).place.top);
    }
    // 表示 stays where the row left it room, and the column beside gamen is not touched.
    EXPECT_EQ(c[kFitView].place.left, design::kViewPlace.left);
    EXPECT_EQ(c[at(Control::DE)].place.left, design::control(Control::DE).place.left);
    for (size_t i = 0; i < kFitCount; ++i)
        for (size_t j = i + 1; j < kFitCount; ++j) {
            if (!fitDesign(i).captioned || !fitDesign(j).captioned) continue;
            if (overlap(fitDesign(i).place, fitDesign(j).place)) continue;  // as designed
            EXPECT_FALSE(overlap(c[i].place, c[j].place)) << i << " and " << j;
        }
}

// The design's blue and eraser pens share a pixel's column; once blue grows, the eraser keeps the
// whole gap after it, and so does the rest of the row.
TEST(CaptionFit, AfterAGrownControlTheGapIsWhole) {
    const CaptionFit fit =
        FitCaptions(widths({{at(Control::ThinBlue), 60}, {at(Control::BoldBlue), 60}}));
    const Rect& blue = fit.controls[at(Control::ThinBlue)].place;
    EXPECT_EQ(blue.left, design::control(Control::ThinBlue).place.left);
    EXPECT_EQ(blue.width, 60 + 1 + design::kIndicatorRoom);
    EXPECT_EQ(fit.controls[at(Control::ThinEraser)].place.left,
              blue.left + blue.width + design::kFitGap);
    EXPECT_EQ(fit.controls[at(Control::BoldEraser)].place.left,
              blue.left + blue.width + design::kFitGap);
    // Before it, the design's own pixel stays between the yellow and blue pens, which kept theirs.
    EXPECT_EQ(fit.controls[at(Control::ThinYellow)].place.left,
              design::control(Control::ThinYellow).place.left);
}

// A control of the column grows to the right, and where the window's edge stops it, moves left
// into the room up to the separator's start; the type stays.
TEST(CaptionFit, TheColumnGrowsRightThenMovesLeft) {
    const Rect design = design::control(Control::EraseCopy).place;
    CaptionFit fit = FitCaptions(widths({{at(Control::EraseCopy), 150}}));
    EXPECT_EQ(fit.controls[at(Control::EraseCopy)].place.left, design.left);
    EXPECT_EQ(fit.controls[at(Control::EraseCopy)].place.width, 150 + 1 + design::kButtonRoom);
    fit = FitCaptions(widths({{at(Control::EraseCopy), 185}}));
    const Rect& moved = fit.controls[at(Control::EraseCopy)].place;
    EXPECT_EQ(moved.left + moved.width, design::kFitColumn.left + design::kFitColumn.width);
    EXPECT_EQ(moved.width, 185 + 1 + design::kButtonRoom);
    EXPECT_EQ(fit.controls[at(Control::EraseCopy)].type, 1.0f);
    EXPECT_TRUE(fit.fits);
}

// Where no room is left, the longer captions' type shrinks, to four fifths at the least, and those
// that fit keep theirs; beyond that the fit says so.
TEST(CaptionFit, TypeShrinksByAFifthAtMost) {
    const float room = design::kFitColumn.width - 1 - design::kButtonRoom;
    CaptionFit fit = FitCaptions(widths({{at(Control::DE), room / 0.9f}, {at(Control::DF), 20}}));
    EXPECT_TRUE(fit.fits);
    EXPECT_LT(fit.controls[at(Control::DE)].type, 0.91f);
    EXPECT_GT(fit.controls[at(Control::DE)].type, 0.89f);
    EXPECT_EQ(fit.controls[at(Control::DF)].type, 1.0f);
    EXPECT_LE(fit.controls[at(Control::DE)].place.width, design::kFitColumn.width);
    fit = FitCaptions(widths({{at(Control::DE), room / 0.7f}}));
    EXPECT_FALSE(fit.fits);
    EXPECT_EQ(fit.controls[at(Control::DE)].type, design::kLeastType);
    // The bar too: a heading too long for the whole bar.
    fit = FitCaptions(widths({{at(Control::Heading), 2000}}));
    EXPECT_FALSE(fit.fits);
    EXPECT_EQ(fit.controls[at(Control::Heading)].type, design::kLeastType);
}

}  // namespace
}  // namespace velmora
