// The controls' rules, once for every front end: a disabled control and a held pointer refuse a
// click; an enabled control runs its handling exactly once.
#include <ostream>
#include <string>

#include <gtest/gtest.h>

#include "figure/design.h"
#include "interaction/controller.h"
#include "lesson_helpers.h"

namespace velmora {
namespace {

// A started lesson with DE, DF and the memo pen on, so that every control is enabled.
class Everything : public ::testing::Test {
  protected:
    void SetUp() override {
        f.End = [this] { ++ends; };
        f.Form_Load();
        c.Click(Control::DE);       // DE
        c.Click(Control::DF);       // DF
        c.Click(Control::Memo);     // memo on
        f.Line6[0].Visible = true;  // as after making the copy, which enables its eraser
        f.Command4.Enabled = true;
    }
    Form1 f;
    Controller c{f};
    int ends = 0;
};

// What one click of each control leaves, from the state of the fixture.
struct ClickCase {
    Control id;
    bool (*ran)(const Form1&, int ends);
};

const ClickCase kClicks[] = {
    {Control::InitialScreen, [](const Form1& f, int) { return !f.Line2[1].Visible; }},
    {Control::Quit, [](const Form1&, int ends) { return ends == 1; }},
    {Control::DF, [](const Form1& f, int) { return f.state.dfShown == 0; }},
    {Control::EraseCopy, [](const Form1& f, int) { return !f.Line6[0].Visible; }},
    {Control::Memo, [](const Form1& f, int) { return f.state.memoMode == 0; }},
    {Control::DE, [](const Form1& f, int) { return !f.Line2[1].Visible; }},
    {Control::Hint2, [](const Form1& f, int) { return f.Line4[0].Visible.get(); }},
    {Control::Hint1, [](const Form1& f, int) { return f.Line2[0].Visible.get(); }},
    {Control::Lengths1, [](const Form1& f, int) { return f.Check1.Value() == 1; }},
    {Control::Lengths2, [](const Form1& f, int) { return f.Check2.Value() == 1; }},
    {Control::BoldEraser, [](const Form1& f, int) { return f.gamen.DrawWidth == 20; }},
    {Control::ThinYellow, [](const Form1& f, int) { return f.state.penColor == 14; }},
};

// A case reads as its control's design name, and is named after it: "Option1(7)" is Option1_7.
void PrintTo(const ClickCase& k, std::ostream* os) {
    *os << design::control(k.id).name;
}
std::string CaseName(const ::testing::TestParamInfo<ClickCase>& info) {
    std::string name;
    for (const char* p = design::control(info.param.id).name; *p; ++p) {
        const char c = *p;
        if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9')) name += c;
        if (c == '(') name += '_';
    }
    return name;
}

class ClickOf : public Everything, public ::testing::WithParamInterface<ClickCase> {};

TEST_P(ClickOf, RunsItsHandlingOnceWhenEnabled) {
    const ClickCase& k = GetParam();
    c.Click(k.id);
    EXPECT_TRUE(k.ran(f, ends)) << design::control(k.id).name;
}

TEST_P(ClickOf, DoesNothingWhenDisabled) {
    const ClickCase& k = GetParam();
    f.Command1.Enabled = f.Command2.Enabled = f.Command3.Enabled = f.Command4.Enabled = false;
    f.Command5.Enabled = f.Command6.Enabled = f.Command7.Enabled = f.Command8.Enabled = false;
    f.Check1.Enabled = f.Check2.Enabled = false;
    for (size_t i = 0; i < f.Option1.size(); ++i) f.Option1[i].Enabled = false;
    const std::vector<test::Placement> before = test::Placements(f);
    const FormState s = f.state;
    c.Click(k.id);
    EXPECT_FALSE(k.ran(f, ends)) << design::control(k.id).name;
    EXPECT_TRUE(test::Placements(f) == before);
    EXPECT_EQ(f.state.memoMode, s.memoMode);
    EXPECT_EQ(f.state.dfShown, s.dfShown);
    EXPECT_EQ(f.gamen.DrawWidth, 3);
}

TEST_P(ClickOf, DoesNothingWhileGamenHoldsThePointer) {
    const ClickCase& k = GetParam();
    c.PointerDown(kMiddleButton, 10, 10);  // a press that starts no drag and draws nothing
    ASSERT_TRUE(c.HoldsPointer());
    c.Click(k.id);
    EXPECT_FALSE(k.ran(f, ends)) << design::control(k.id).name;
    c.PointerUp(kMiddleButton, 10, 10);
    EXPECT_FALSE(c.HoldsPointer());
    c.Click(k.id);
    EXPECT_TRUE(k.ran(f, ends)) << design::control(k.id).name << " after the release";
}

INSTANTIATE_TEST_SUITE_P(Controls, ClickOf, ::testing::ValuesIn(kClicks), CaseName);

TEST_F(Everything, AToggleRunsOnceAClick) {
    c.Click(Control::Hint1);
    c.Click(Control::Hint1);
    EXPECT_FALSE(f.Line2[0].Visible);  // shown, then hidden: not twice per click
    c.Click(Control::Lengths1);
    c.Click(Control::Lengths1);
    EXPECT_EQ(f.Check1.Value(), 0);
}

TEST_F(Everything, LabelsAndTheSurfaceHaveNoClickHandling) {
    const std::vector<test::Placement> before = test::Placements(f);
    for (Control id : {Control::Heading, Control::BoldLabel, Control::ThinLabel, Control::gamen})
        c.Click(id);
    EXPECT_TRUE(test::Placements(f) == before);
    EXPECT_EQ(f.state.memoMode, 1);
}

TEST_F(Everything, StatesFollowTheModel) {
    EXPECT_TRUE(c.State(Control::Hint2).enabled);
    f.Command7.Enabled = false;
    EXPECT_FALSE(c.State(Control::Hint2).enabled);
    f.Check2.SetValue(1);
    EXPECT_TRUE(c.State(Control::Lengths2).checked);
    c.Click(Control::BoldYellow);
    for (size_t i = 0; i < f.Option1.size(); ++i)
        EXPECT_EQ(c.State(design::option(i)).checked, i == 5) << i;
}

// A lost release ends the hold as the release would have: the drag ends and DE is red again.
TEST_F(Everything, ALostPointerEndsTheDragAsAReleaseWould) {
    c.Click(Control::Memo);  // the pen off again
    c.PointerDown(kLeftButton, 400, 412);
    c.PointerMove(kLeftButton, 400, 380);
    ASSERT_EQ(f.state.dragMode, DragMode::DE);
    c.PointerLost();
    EXPECT_FALSE(c.HoldsPointer());
    EXPECT_EQ(f.state.dragMode, DragMode::None);
    EXPECT_EQ(f.Line2[1].BorderColor, design::kRed);
    c.Click(Control::DE);
    EXPECT_FALSE(f.Line2[1].Visible);  // the controls answer again
    c.PointerLost();                   // with nothing held, nothing happens
    EXPECT_FALSE(f.Line2[1].Visible);
}

TEST_F(Everything, TheHoldLastsUntilTheLastButtonComesUp) {
    c.PointerDown(kMiddleButton, 10, 10);
    c.PointerDown(4 << 1, 10, 10);
    c.PointerUp(kMiddleButton, 10, 10);
    EXPECT_TRUE(c.HoldsPointer());
    c.PointerUp(4 << 1, 10, 10);
    EXPECT_FALSE(c.HoldsPointer());
}

// The end of a hold, for every set of the buttons 1, 2, 4, 8 and 16 held on gamen, with the memo
// pen off and on, in each way that a front end can tell of it. The buttons other than the left
// are pressed first (the right one resets the screen), then the left on DE's band, or the pen.
struct HoldEnd {
    const char* name;
    // Tells of the end in its way, at (400, 380); returns the buttons that it leaves down.
    int16_t (*end)(Controller& c, int16_t held);
};

void PrintTo(const HoldEnd& end, std::ostream* out) {
    *out << end.name;
}

constexpr int16_t kCodes[] = {1, 2, 4, 8, 16};

int16_t highest(int16_t held) {
    int16_t top = 0;
    for (int16_t code : kCodes)
        if (held & code) top = code;
    return top;
}

const HoldEnd kHoldEnds[] = {
    {"EachReleased",
     [](Controller& c, int16_t held) {
         for (int16_t code : kCodes)
             if (held & code) c.PointerUp(code, 400, 380);
         return int16_t{0};
     }},
    {"Lost",
     [](Controller& c, int16_t) {
         EXPECT_TRUE(c.PointerLost());
         return int16_t{0};
     }},
    {"ReportedUp",
     [](Controller& c, int16_t) {
         EXPECT_TRUE(c.PointerHeld(0));
         return int16_t{0};
     }},
    {"MovedWithNone",
     [](Controller& c, int16_t) {
         c.PointerMove(0, 400, 380);
         return int16_t{0};
     }},
    {"ReportedWithTheHighestDown",
     [](Controller& c, int16_t held) {
         EXPECT_EQ(c.PointerHeld(highest(held)), held != highest(held));
         return highest(held);
     }},
    {"MovedWithTheHighestDown",
     [](Controller& c, int16_t held) {
         c.PointerMove(highest(held), 400, 380);
         return highest(held);
     }},
};

class HoldEndsBy : public ::testing::TestWithParam<HoldEnd> {};

TEST_P(HoldEndsBy, ReleasingEachButtonThatIsNoLongerDown) {
    for (int held = 1; held < 32; ++held) {
        for (const bool memo : {false, true}) {
            SCOPED_TRACE(::testing::Message() << "buttons " << held << (memo ? ", memo on" : ""));
            const auto buttons = static_cast<int16_t>(held);
            Form1 f;
            f.Form_Load();
            Controller c(f);
            c.Click(Control::DE);
            if (memo) c.Click(Control::Memo);
            for (int16_t code : {16, 8, 4, 2, 1})
                if (buttons & code) c.PointerDown(code, 400, 412);
            ASSERT_EQ(c.HeldButtons(), buttons);
            const bool left = buttons & kLeftButton;
            const bool pen = memo && !(buttons & kRightButton);  // the reset ends the pen
            ASSERT_EQ(f.state.dragMode, left && !pen ? DragMode::DE : DragMode::None);
            ASSERT_EQ(f.state.penDown, left && pen ? 1 : 0);

            const int16_t down = GetParam().end(c, buttons);
            EXPECT_EQ(c.HeldButtons(), down);
            EXPECT_EQ(c.HoldsPointer(), down != 0);
            if (down != buttons) {  // a release ends the drag and the pen, and comes first
                EXPECT_EQ(f.state.dragMode, DragMode::None);
                EXPECT_EQ(f.state.penDown, 0);
                EXPECT_EQ(f.Line2[1].BorderColor, design::kRed);
                EXPECT_EQ(f.Line2[1].Y1, 412.0f);
            }
            // Once lost, nothing is held and a click is answered; nothing is released twice.
            EXPECT_EQ(c.PointerLost(), down != 0);
            EXPECT_FALSE(c.HoldsPointer());
            EXPECT_FALSE(c.PointerLost());
            const int16_t memoMode = f.state.memoMode;
            c.Click(Control::Memo);
            EXPECT_NE(f.state.memoMode, memoMode);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Ways, HoldEndsBy, ::testing::ValuesIn(kHoldEnds),
                         [](const ::testing::TestParamInfo<HoldEnd>& info) {
                             return std::string(info.param.name);
                         });

// A code that no button has holds gamen too, and a lost pointer lets it go: every bit of the
// 16-bit code, the sign's as well.
TEST(HoldOfAnyCode, EndsWhenThePointerIsLost) {
    for (int bit = 0; bit < 16; ++bit) {
        SCOPED_TRACE(::testing::Message() << "bit " << bit);
        Form1 f;
        f.Form_Load();
        Controller c(f);
        c.PointerDown(static_cast<int16_t>(1u << bit), 10, 10);
        ASSERT_TRUE(c.HoldsPointer());
        EXPECT_TRUE(c.PointerLost());
        EXPECT_FALSE(c.HoldsPointer());
    }
}

// Every id names the element of the catalogue that it says.
TEST(ElementIds, NameTheirElements) {
    Form1 f;
    EXPECT_EQ(&f.line(ElementId::Line1_0), &f.Line1[0]);
    EXPECT_EQ(&f.line(ElementId::Line2_1), &f.Line2[1]);
    EXPECT_EQ(&f.line(ElementId::Line3_1), &f.Line3[1]);
    EXPECT_EQ(&f.label(ElementId::Label3_1), &f.Label3[1]);
    EXPECT_EQ(&f.line(ElementId::Line3_2), &f.Line3[2]);
    EXPECT_EQ(&f.label(ElementId::Label4), &f.Label4);
    EXPECT_EQ(&f.line(ElementId::Line6_2), &f.Line6[2]);
    EXPECT_EQ(&f.label(ElementId::Label8_5), &f.Label8[5]);
    EXPECT_EQ(&f.line(ElementId::Line7_11), &f.Line7[11]);
    for (const ElementDesign& e : design::kElements) {
        if (e.kind == ElementKind::Line) {
            EXPECT_EQ(f.line(e.id).BorderColor, e.color) << e.name;
            EXPECT_EQ(f.line(e.id).BorderWidth, e.width) << e.name;
        } else {
            EXPECT_EQ(f.label(e.id).Caption, e.caption) << e.name;
            EXPECT_EQ(f.label(e.id).ForeColor, e.color) << e.name;
        }
    }
}

}  // namespace
}  // namespace velmora
