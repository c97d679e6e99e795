// The parallel DF through D with F on BC, the marks on DF and CA, and the outline of triangle DBF.
#include <gtest/gtest.h>

#include <ostream>

#include <array>

#include "figure/form1.h"
#include "lesson_helpers.h"

namespace velmora {
namespace {

using test::OnAC;
using test::PlaceDE;
using test::Point;

// A window right after start-up with DE shown at its start position.
class ParallelDF : public ::testing::Test {
  protected:
    void SetUp() override {
        f.Form_Load();
        f.Command6_Click();
    }
    Form1 f;
};

// The lesson gives F and the mark's tip to two decimals.
constexpr double kTwoDecimals = 0.006;

struct DFCase {
    const char* name;
    Point d;
    double fx;
    Point tip;  // the middle of DF
};
void PrintTo(const DFCase& c, std::ostream* os) {
    *os << c.name;
}

const DFCase kDFCases[] = {
    {"StartPosition", {283, 412}, 308.39, {295.70, 481}},
    {"BetweenBAndC", {527.39, 200}, 591.80, {559.59, 375}},
    {"AboveA", {642.64, 100}, 725.45, {684.04, 325}},
    {"BelowBC", {66.37, 600}, 57.17, {61.77, 575}},
    {"AtTheHeightOfBC", {124, 550}, 124, {124, 550}},
};

class DrawDFCase : public ParallelDF, public ::testing::WithParamInterface<DFCase> {};

TEST_P(DrawDFCase, PlacesFOnBCAndEverythingThatHangsOnIt) {
    const DFCase& c = GetParam();
    PlaceDE(f, c.d, OnAC(c.d.y));
    f.DrawDF();
    const float dx = f.Line2[1].X1, dy = f.Line2[1].Y1;

    EXPECT_NEAR(f.Line4[1].X2, c.fx, kTwoDecimals);
    EXPECT_EQ(f.Line4[1].Y2, 550);

    // DB from D to B, BF from B to F, DF from F to D.
    EXPECT_EQ(f.Line4[0].X1, dx);
    EXPECT_EQ(f.Line4[0].Y1, dy);
    EXPECT_EQ(f.Line4[0].X2, 124);
    EXPECT_EQ(f.Line4[0].Y2, 550);
    EXPECT_EQ(f.Line4[1].X1, 124);
    EXPECT_EQ(f.Line4[1].Y1, 550);
    EXPECT_EQ(f.Line4[2].X1, f.Line4[1].X2);
    EXPECT_EQ(f.Line4[2].Y1, 550);
    EXPECT_EQ(f.Line4[2].X2, dx);
    EXPECT_EQ(f.Line4[2].Y2, dy);

    // The mark on DF: tip in its middle, arms 20 down 3 left and 15 down 15 right.
    EXPECT_NEAR(f.Line5[0].X1, c.tip.x, kTwoDecimals);
    EXPECT_NEAR(f.Line5[0].Y1, c.tip.y, kTwoDecimals);
    EXPECT_NEAR(f.Line5[0].X2, c.tip.x - 3, kTwoDecimals);
    EXPECT_NEAR(f.Line5[0].Y2, c.tip.y + 20, kTwoDecimals);
    EXPECT_EQ(f.Line5[1].X1, f.Line5[0].X1);
    EXPECT_EQ(f.Line5[1].Y1, f.Line5[0].Y1);
    EXPECT_NEAR(f.Line5[1].X2, c.tip.x + 15, kTwoDecimals);
    EXPECT_NEAR(f.Line5[1].Y2, c.tip.y + 15, kTwoDecimals);

    // The mark on CA does not depend on D.
    const std::array<float, 4> ca0{638, 343.5f, 635, 363.5f}, ca1{638, 343.5f, 653, 358.5f};
    EXPECT_EQ((std::array<float, 4>{f.Line5[2].X1, f.Line5[2].Y1, f.Line5[2].X2, f.Line5[2].Y2}),
              ca0);
    EXPECT_EQ((std::array<float, 4>{f.Line5[3].X1, f.Line5[3].Y1, f.Line5[3].X2, f.Line5[3].Y2}),
              ca1);

    EXPECT_NEAR(f.Label4.Left, c.fx, kTwoDecimals);
    EXPECT_EQ(f.Label4.Top, 555);
}

INSTANTIATE_TEST_SUITE_P(PositionsOfD, DrawDFCase, ::testing::ValuesIn(kDFCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ParallelDF, DrawDFChangesNoVisibility) {
    const std::vector<bool> before = test::Visibilities(f);
    f.DrawDF();
    EXPECT_EQ(test::Visibilities(f), before);
}

// The buttons "ＤＦ" (3) and "Hint2" (7) as a table of click sequences.
struct ToggleCase {
    const char* name;
    std::vector<int> clicks;
    bool dfShown;  // F, DF and both marks
    bool hint2;    // DB and BF
};
void PrintTo(const ToggleCase& c, std::ostream* os) {
    *os << c.name;
}

class DFButtons : public ParallelDF, public ::testing::WithParamInterface<ToggleCase> {};

TEST_P(DFButtons, ShowAndHideTheirParts) {
    const ToggleCase& c = GetParam();
    for (int button : c.clicks) (button == 3 ? f.Command3_Click() : f.Command7_Click());
    EXPECT_EQ(f.state.dfShown, c.dfShown ? 1 : 0);
    EXPECT_EQ(f.Label4.Visible, c.dfShown);
    EXPECT_EQ(f.Line4[2].Visible, c.dfShown);
    for (size_t i = 0; i <= 3; ++i)
        EXPECT_EQ(f.Line5[i].Visible, c.dfShown) << "Line5(" << i << ")";
    EXPECT_EQ(f.Line4[0].Visible, c.hint2);
    EXPECT_EQ(f.Line4[1].Visible, c.hint2);
    EXPECT_EQ(f.Command7.Enabled, c.dfShown);
}

INSTANTIATE_TEST_SUITE_P(
    Clicks, DFButtons,
    ::testing::Values(ToggleCase{"None", {}, false, false}, ToggleCase{"ShowDF", {3}, true, false},
                      ToggleCase{"ShowDFAndHint2", {3, 7}, true, true},
                      ToggleCase{"Hint2Twice", {3, 7, 7}, true, false},
                      ToggleCase{"HideDFWithHint2", {3, 7, 3}, false, false},
                      ToggleCase{"ShowDFAgainWithoutHint2", {3, 7, 3, 3}, true, false},
                      ToggleCase{"HideDF", {3, 3}, false, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ParallelDF, HidingDFStillPlacesItsHiddenElementsForTheCurrentD) {
    f.Command3_Click();
    PlaceDE(f, {527.39, 200}, OnAC(200));
    f.Command3_Click();
    EXPECT_NEAR(f.Line4[1].X2, 591.80, kTwoDecimals);
    EXPECT_EQ(f.Line4[0].Y1, 200);
}

TEST_F(ParallelDF, Hint2PlacesDFAfreshOnEachClick) {
    f.Command3_Click();
    PlaceDE(f, {527.39, 200}, OnAC(200));
    f.Command7_Click();
    EXPECT_NEAR(f.Line4[1].X2, 591.80, kTwoDecimals);
    PlaceDE(f, {642.64, 100}, OnAC(100));
    f.Command7_Click();
    EXPECT_NEAR(f.Line4[1].X2, 725.45, kTwoDecimals);
    EXPECT_NEAR(f.Label4.Left, 725.45, kTwoDecimals);
}

}  // namespace
}  // namespace velmora
