// The model's report of what changed, checked against a full comparison of every attribute before
// and after each event of the storms: a change the report misses is a pixel left stale.
#include <gtest/gtest.h>

#include <array>
#include <string>

#include "event_storm.h"
#include "figure/design.h"
#include "interaction/controller.h"

namespace velmora {
namespace {

// Every attribute of one element, as plain values.
struct Snapshot {
    float a = 0, b = 0, c = 0, d = 0;  // X1, Y1, X2, Y2 of a line; Left, Top of a label
    Color color, back;
    int16_t width = 0;
    std::string caption;
    FontSpec font;
    bool visible = false;
};

Snapshot snapshot(const Form1& f, ElementId id) {
    Snapshot s;
    if (design::element(id).kind == ElementKind::Line) {
        const LineElement& l = f.line(id);
        s = {l.X1, l.Y1, l.X2, l.Y2, l.BorderColor, {}, l.BorderWidth, "", {}, l.Visible};
    } else {
        const LabelElement& l = f.label(id);
        s = {l.Left, l.Top, 0, 0, l.ForeColor, l.BackColor, 0, l.Caption, l.Font, l.Visible};
    }
    return s;
}

// The kinds of change between two snapshots, as the model's own comparison of values counts them.
uint8_t differences(const Snapshot& x, const Snapshot& y) {
    uint8_t what = 0;
    if (!(x.a == y.a) || !(x.b == y.b) || !(x.c == y.c) || !(x.d == y.d)) what |= kGeometry;
    if (x.color != y.color || x.back != y.back) what |= kColour;
    if (x.width != y.width) what |= kWidth;
    if (x.caption != y.caption) what |= kCaption;
    if (x.font != y.font) what |= kFont;
    if (x.visible != y.visible) what |= kVisibility;
    return what;
}

using Snapshots = std::array<Snapshot, kElementCount>;

Snapshots snapshots(const Form1& f) {
    Snapshots all;
    for (const ElementDesign& e : design::kElements)
        all[static_cast<size_t>(e.id)] = snapshot(f, e.id);
    return all;
}

class ChangeReport : public ::testing::TestWithParam<uint32_t> {};

TEST_P(ChangeReport, NamesEveryChangeOfEveryEvent) {
    Form1 f;
    f.End = [] {};
    f.Form_Load();
    Controller controller(f);
    testing::EventStorm storm(GetParam());
    ChangeList changes;
    f.TakeChanges(changes);
    Snapshots before = snapshots(f);
    size_t reported = 0;
    for (int n = 0; n < 20000; ++n) {
        const char* event = storm.next(controller);
        f.TakeChanges(changes);
        std::array<uint8_t, kElementCount> said{};
        for (const ElementChange& c : changes) said[static_cast<size_t>(c.id)] = c.what;
        reported += changes.size();

        const Snapshots after = snapshots(f);
        for (const ElementDesign& e : design::kElements) {
            const size_t i = static_cast<size_t>(e.id);
            const uint8_t real = differences(before[i], after[i]);
            ASSERT_EQ(real & ~said[i], 0) << e.name << " changed unreported after the " << event
                                          << " " << n << ", seed " << GetParam();
        }
        before = after;
    }
    EXPECT_GT(reported, 1000u);  // the storm moved the figure, so the report had work
}

INSTANTIATE_TEST_SUITE_P(Seeds, ChangeReport, ::testing::Values(1u, 2u, 20261222u, 4294967295u));

TEST(ChangeReportOf, ADragMoveNamesWhatMovedAndNothingElse) {
    Form1 f;
    f.Form_Load();
    Controller c(f);
    c.Click(Control::DE);
    c.PointerDown(kLeftButton, 400, 412);
    ChangeList changes;
    f.TakeChanges(changes);
    c.PointerMove(kLeftButton, 400, 402);
    f.TakeChanges(changes);
    std::array<uint8_t, kElementCount> said{};
    for (const ElementChange& ch : changes) said[static_cast<size_t>(ch.id)] = ch.what;
    EXPECT_EQ(said[static_cast<size_t>(ElementId::Line2_1)], kGeometry);
    EXPECT_EQ(said[static_cast<size_t>(ElementId::Label3_1)], kGeometry);
    EXPECT_EQ(said[static_cast<size_t>(ElementId::Line1_0)], 0);  // the sides stay
    EXPECT_EQ(said[static_cast<size_t>(ElementId::Line3_0)], 0);  // so does the mark on BC
    f.TakeChanges(changes);
    EXPECT_TRUE(changes.empty());  // a take forgets what it reported
}

TEST(ChangeReportOf, AWriteOfTheSameValueIsNoChange) {
    Form1 f;
    f.Form_Load();
    ChangeList changes;
    f.TakeChanges(changes);
    f.Line1[0].X1 = f.Line1[0].X1;
    f.Label2[0].Caption = "Ａ";
    f.TakeChanges(changes);
    EXPECT_TRUE(changes.empty());
    f.Line2[1].BorderColor = design::kWhite;
    f.TakeChanges(changes);
    ASSERT_EQ(changes.size(), 1u);
    EXPECT_EQ(changes.begin()->id, ElementId::Line2_1);
    EXPECT_EQ(changes.begin()->what, kColour);
}

}  // namespace
}  // namespace velmora
