// The length values AE, AD, DB and EC, their places beside the sides, and the two check boxes.
#include <gtest/gtest.h>

#include <ostream>

#include <array>
#include <cstring>
#include <string>

#include "figure/form1.h"
#include "lesson_helpers.h"

namespace velmora {
namespace {

using test::ADTenths;
using test::DragDETo;
using test::OnAB;
using test::OnAC;
using test::OnACAt;
using test::PlaceDE;
using test::Point;
using test::TenthsText;

// A window right after start-up with DE shown at its start position.
class LengthLabels : public ::testing::Test {
  protected:
    void SetUp() override {
        f.Form_Load();
        f.Command6_Click();
    }
    Form1 f;
};

struct Position {
    float left, top;
};

// Where the rule puts the four values for D and E: 20 above the middle of the piece of side; on AB
// 58 left of it (33 for a whole number), on AC 5 right of it.
struct Positions {
    // The order here is ad before ae, while LengthCase lists its captions with ae first; braced
    // initialisers in the table must follow each order.
    Position ad, ae, db, ec;
};
// Works from the corners A (600, 137), B (124, 550) and C (676, 550). The captions are parameters
// because the left shift on AB depends on the text: one without a point moves 25 to the right. For
// D at (283, 412) and AD "6", left is (600 + 283) / 2 - 58 + 25 = 408.5 and top is (137 + 412) / 2
// - 20 = 254.5, the same as the written-out start position.
Positions ByRule(Point d, Point e, const std::string& ad, const std::string& db) {
    const auto wholeShift = [](const std::string& text) {
        return text.find('.') == std::string::npos ? 25.0 : 0.0;
    };
    Positions p;
    p.ad = {static_cast<float>((600 + d.x) / 2 - 58 + wholeShift(ad)),
            static_cast<float>((137 + d.y) / 2 - 20)};
    p.ae = {static_cast<float>((600 + e.x) / 2 + 5), static_cast<float>((137 + e.y) / 2 - 20)};
    p.db = {static_cast<float>((124 + d.x) / 2 - 58 + wholeShift(db)),
            static_cast<float>((550 + d.y) / 2 - 20)};
    p.ec = {static_cast<float>((676 + e.x) / 2 + 5), static_cast<float>((550 + e.y) / 2 - 20)};
    return p;
}

void ExpectAt(const LabelElement& label, Position want, const char* what) {
    EXPECT_NEAR(label.Left, want.left, 1e-3) << what;
    EXPECT_NEAR(label.Top, want.top, 1e-3) << what;
}

struct LengthCase {
    const char* name;
    Point d, e;
    const char* ae;
    const char* ad;
    const char* db;
    const char* ec;
    bool givenPositions = false;  // else the positions follow from the rule
    Positions at{};
};
void PrintTo(const LengthCase& c, std::ostream* os) {
    *os << c.name;
}

// The captions follow from AE alone, at 70 pixels to the unit. AE is rounded to a tenth first, AD
// is 1.5 times that rounded value, rounded again, and DB and EC are what remains of 9 and 6. So
// 276.5 pixels are 3.95, shown as 4, while 276.4 show as 3.9; then AD is 5.85, shown as 5.9, DB is
// 3.1 and EC is 2.1. Beyond BC the remainders turn negative, and above A the distance AE still
// counts as positive.
const LengthCase kLengthCases[] = {
    {"StartPosition",
     {283, 412},
     {651, 412},
     "4",
     "6",
     "3",
     "2",
     true,
     Positions{{408.5f, 254.5f}, {630.5f, 254.5f}, {170.5f, 461}, {668.5f, 461}}},
    // Only the distance from A to E counts: E straight below A gives it exactly.
    {"HalfTenthRoundsUp", OnAB(137 + 276.5), {600, 137 + 276.5}, "4", "6", "3", "2"},
    {"BelowHalfTenthRoundsDown", OnAB(137 + 276.4), {600, 137 + 276.4}, "3.9", "5.9", "3.1", "2.1"},
    {"AE38", OnAB(OnACAt(7 * 38).y), OnACAt(7 * 38), "3.8", "5.7", "3.3", "2.2"},
    {"AE59", OnAB(OnACAt(7 * 59).y), OnACAt(7 * 59), "5.9", "8.9", "0.1", "0.1"},
    {"FivePixelsAboveBC", OnAB(545), OnAC(545), "5.9", "8.9", "0.1", "0.1"},
    {"BelowBC", OnAB(600), OnAC(600), "6.7", "10.1", "-1.1", "-0.7"},
    {"AboveA", OnAB(100), OnAC(100), "0.5", "0.8", "8.2", "5.5"},
};

class ShowLength2Case : public LengthLabels, public ::testing::WithParamInterface<LengthCase> {};

TEST_P(ShowLength2Case, WritesTheFourValuesAndPlacesThem) {
    const LengthCase& c = GetParam();
    PlaceDE(f, c.d, c.e);
    f.ShowLength2();
    EXPECT_EQ(f.Label8[kAE].Caption, c.ae);
    EXPECT_EQ(f.Label8[kAD].Caption, c.ad);
    EXPECT_EQ(f.Label8[kDB].Caption, c.db);
    EXPECT_EQ(f.Label8[kEC].Caption, c.ec);
    EXPECT_EQ(f.Label8[kAB].Caption, "9");
    EXPECT_EQ(f.Label8[kAC].Caption, "6");

    // The rule is fed the points read back from the form, not those of the case, so it starts from
    // the coordinates that the form really holds.
    const Positions want =
        c.givenPositions ? c.at : ByRule(test::PointD(f), test::PointE(f), c.ad, c.db);
    ExpectAt(f.Label8[kAD], want.ad, "AD");
    ExpectAt(f.Label8[kAE], want.ae, "AE");
    ExpectAt(f.Label8[kDB], want.db, "DB");
    ExpectAt(f.Label8[kEC], want.ec, "EC");
    // ShowLength2 only writes and places the values; it must not make them visible, whatever they
    // read.
    for (size_t i = kAD; i <= kEC; ++i) EXPECT_FALSE(f.Label8[i].Visible) << "Label8(" << i << ")";
}

INSTANTIATE_TEST_SUITE_P(Positions, ShowLength2Case, ::testing::ValuesIn(kLengthCases),
                         [](const auto& info) { return std::string(info.param.name); });

// AE from 0.1 to 12.9, E on line AC exactly 7 pixels a tenth from A and D on AB at its height.
class TieTable : public LengthLabels, public ::testing::WithParamInterface<int> {};

// Odd tenths are the hard half of the range, since 1.5 times them falls on half a tenth: 59 gives
// 88.5, shown as 8.9, which leaves 0.1 for DB. From 61 on, EC is negative. All expected values are
// computed in whole tenths, so no float rounding enters them.
TEST_P(TieTable, DerivesADFromTheShownAE) {
    const int ae = GetParam();
    const Point e = OnACAt(7.0 * ae);
    PlaceDE(f, OnAB(e.y), e);
    f.ShowLength2();
    EXPECT_EQ(f.Label8[kAE].Caption, TenthsText(ae));
    EXPECT_EQ(f.Label8[kAD].Caption, TenthsText(ADTenths(ae)));
    EXPECT_EQ(f.Label8[kDB].Caption, TenthsText(90 - ADTenths(ae)));
    EXPECT_EQ(f.Label8[kEC].Caption, TenthsText(60 - ae));
}

// The end of Range is excluded, so the last value is 129.
INSTANTIATE_TEST_SUITE_P(AEInTenths, TieTable, ::testing::Range(1, 130),
                         [](const ::testing::TestParamInfo<int>& info) {
                             // Test names may not contain a point, so 59 becomes AE5Point9.
                             return "AE" + std::to_string(info.param / 10) + "Point" +
                                    std::to_string(info.param % 10);
                         });

TEST_F(LengthLabels, ShowLength1WritesAEAndADOnly) {
    const Point d = OnAB(545), e = OnAC(545);
    PlaceDE(f, d, e);
    // DB and EC are compared with what they held just before the call, so the test does not depend
    // on what that was.
    const std::string db = f.Label8[kDB].Caption, ec = f.Label8[kEC].Caption;
    f.ShowLength1();
    EXPECT_EQ(f.Label8[kAE].Caption, "5.9");
    EXPECT_EQ(f.Label8[kAD].Caption, "8.9");
    EXPECT_EQ(f.Label8[kDB].Caption, db);
    EXPECT_EQ(f.Label8[kEC].Caption, ec);
    // The DB text only serves to fill the unused db place; just AD and AE are checked below.
    const Positions want = ByRule(test::PointD(f), test::PointE(f), "8.9", "0.1");
    ExpectAt(f.Label8[kAD], want.ad, "AD");
    ExpectAt(f.Label8[kAE], want.ae, "AE");
}

// What the check boxes show after a sequence of clicks (1 for Check1, 2 for Check2).
struct CheckCase {
    const char* name;
    std::vector<int> clicks;
    std::array<bool, 6> values;  // Label8(0) to Label8(5)
    bool arcs;
};
void PrintTo(const CheckCase& c, std::ostream* os) {
    *os << c.name;
}

class CheckBoxes : public LengthLabels, public ::testing::WithParamInterface<CheckCase> {};

TEST_P(CheckBoxes, ShowTheirValuesAndArcs) {
    const CheckCase& c = GetParam();
    // Each click toggles its box, so a box ends checked after an odd number of clicks: {1, 2, 1}
    // leaves only Check2 on.
    for (int box : c.clicks) (box == 1 ? f.Check1 : f.Check2).Click();
    for (size_t i = kAD; i <= kEC; ++i) {
        EXPECT_EQ(f.Label8[i].Visible, c.values[i]) << "Label8(" << i << ")";
    }
    // The arcs belong to Check1 alone; Check2 neither shows nor hides them.
    for (size_t i = 0; i <= 11; ++i) EXPECT_EQ(f.Line7[i].Visible, c.arcs) << "Line7(" << i << ")";
    // Whatever is shown reads the values of DE at its start position.
    if (c.values[kAD]) {
        EXPECT_EQ(f.Label8[kAD].Caption, "6");
    }
    if (c.values[kAE]) {
        EXPECT_EQ(f.Label8[kAE].Caption, "4");
    }
    if (c.values[kDB]) {
        EXPECT_EQ(f.Label8[kDB].Caption, "3");
    }
    if (c.values[kEC]) {
        EXPECT_EQ(f.Label8[kEC].Caption, "2");
    }
}

constexpr std::array<bool, 6> kNone{};
// The first two entries are true in both sets. Unchecking one box must therefore leave those two
// labels visible while the other box is still checked, and hide them only when both are off.
constexpr std::array<bool, 6> kLengths1{true, true, true, true, false, false};
constexpr std::array<bool, 6> kLengths2{true, true, false, false, true, true};
constexpr std::array<bool, 6> kAll{true, true, true, true, true, true};

INSTANTIATE_TEST_SUITE_P(
    Clicks, CheckBoxes,
    ::testing::Values(CheckCase{"Check1", {1}, kLengths1, true},
                      CheckCase{"Check2", {2}, kLengths2, false},
                      CheckCase{"Check1ThenCheck2", {1, 2}, kAll, true},
                      CheckCase{"Check2ThenCheck1", {2, 1}, kAll, true},
                      CheckCase{"BothThenUncheck1", {1, 2, 1}, kLengths2, false},
                      CheckCase{"BothThenUncheck2", {1, 2, 2}, kLengths1, true},
                      CheckCase{"BothThenUncheck1Then2", {1, 2, 1, 2}, kNone, false},
                      CheckCase{"BothThenUncheck2Then1", {2, 1, 2, 1}, kNone, false},
                      CheckCase{"Check1Twice", {1, 1}, kNone, false},
                      CheckCase{"Check2Twice", {2, 2}, kNone, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(LengthLabels, Check1DrawsTheBowsWithTheFixedLengthsInTheirGaps) {
    f.Check1.Click();
    struct Piece {
        size_t line;
        float x1, y1, x2, y2;
    };
    // Along AB from A to B, then along AC from A to C.
    const Piece want[] = {
        {0, 600, 137, 518, 162}, {8, 518, 162, 365, 246},  {1, 365, 246, 290, 305},
        {2, 263, 330, 227, 365}, {9, 227, 365, 154, 475},  {3, 154, 475, 124, 550},
        {4, 600, 137, 648, 177}, {10, 648, 177, 700, 256}, {5, 700, 256, 715, 295},
        {6, 723, 338, 723, 394}, {11, 723, 394, 700, 500}, {7, 700, 500, 676, 550},
    };
    // The pieces are listed in drawing order, not by index: along AB it runs 0, 8, 1, then 2, 9,
    // 3. Each piece starts where the one before ends, except at the gap in the middle, from (290,
    // 305) to (263, 330) on AB and from (715, 295) to (723, 338) on AC, where the fixed lengths
    // stand.
    for (const Piece& p : want) {
        SCOPED_TRACE("Line7(" + std::to_string(p.line) + ")");
        EXPECT_EQ(f.Line7[p.line].X1, p.x1);
        EXPECT_EQ(f.Line7[p.line].Y1, p.y1);
        EXPECT_EQ(f.Line7[p.line].X2, p.x2);
        EXPECT_EQ(f.Line7[p.line].Y2, p.y2);
    }
    EXPECT_EQ(f.Label8[kAB].Caption, "9");
    EXPECT_EQ(f.Label8[kAB].Left, 270);
    EXPECT_EQ(f.Label8[kAB].Top, 300);
    EXPECT_EQ(f.Label8[kAC].Caption, "6");
    EXPECT_EQ(f.Label8[kAC].Left, 710);
    EXPECT_EQ(f.Label8[kAC].Top, 300);
    ExpectAt(f.Label8[kAD], {408.5f, 254.5f}, "AD");
    ExpectAt(f.Label8[kAE], {630.5f, 254.5f}, "AE");
}

TEST_F(LengthLabels, ResetWithCheck2CheckedKeepsItsMarkUntilItIsClickedTwice) {
    f.Check2.Click();
    // Moves DE away from its start so that old values could be told from fresh ones: at this
    // height AE reads 2.4 and AD 3.6, not the 4 and 6 expected at the end.
    DragDETo(f, 300);
    f.Command1_Click();
    EXPECT_EQ(f.Check2.Value(), 1);
    EXPECT_FALSE(f.Check2.Enabled);

    // Showing DE again enables the box but does not act on its mark, so the box is checked while
    // its labels are hidden. That is why the first click below only clears the mark.
    f.Command6_Click();
    EXPECT_EQ(f.Check2.Value(), 1);
    EXPECT_TRUE(f.Check2.Enabled);
    for (size_t i = kAD; i <= kEC; ++i) EXPECT_FALSE(f.Label8[i].Visible) << "Label8(" << i << ")";

    f.Check2.Click();  // unchecks it and hides what is hidden already
    EXPECT_EQ(f.Check2.Value(), 0);
    for (size_t i = kAD; i <= kEC; ++i) EXPECT_FALSE(f.Label8[i].Visible) << "Label8(" << i << ")";

    f.Check2.Click();  // fresh values for DE back at its start position
    for (size_t i = kAD; i <= kEC; ++i) EXPECT_EQ(f.Label8[i].Visible, kLengths2[i]) << i;
    EXPECT_EQ(f.Label8[kAD].Caption, "6");
    EXPECT_EQ(f.Label8[kAE].Caption, "4");
    EXPECT_EQ(f.Label8[kDB].Caption, "3");
    EXPECT_EQ(f.Label8[kEC].Caption, "2");

    // Switching Check1 on and off again must take away only its own labels and arcs; those of
    // Check2, still checked, stay.
    f.Check1.Click();
    f.Check1.Click();
    for (size_t i = kAD; i <= kEC; ++i) EXPECT_EQ(f.Label8[i].Visible, kLengths2[i]) << i;
    EXPECT_FALSE(f.Line7[0].Visible);
}

// A drag rewrites captions and places even when no label is visible. DB and EC are checked for
// their places as well, so the drag does the whole work of ShowLength2 and not only that of
// ShowLength1.
TEST_F(LengthLabels, DraggingWithBothBoxesUncheckedUpdatesTheHiddenValues) {
    DragDETo(f, 545);
    EXPECT_EQ(f.Label8[kAE].Caption, "5.9");
    EXPECT_EQ(f.Label8[kAD].Caption, "8.9");
    EXPECT_EQ(f.Label8[kDB].Caption, "0.1");
    EXPECT_EQ(f.Label8[kEC].Caption, "0.1");
    const Positions want = ByRule(test::PointD(f), test::PointE(f), "8.9", "0.1");
    ExpectAt(f.Label8[kDB], want.db, "DB");
    ExpectAt(f.Label8[kEC], want.ec, "EC");
    for (size_t i = kAD; i <= kEC; ++i) EXPECT_FALSE(f.Label8[i].Visible) << "Label8(" << i << ")";
}

}  // namespace
}  // namespace velmora
