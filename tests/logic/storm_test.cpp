// Storms of random user events on the model: whatever comes, the figure stays whole and nothing
// throws.
#include <gtest/gtest.h>

#include <cstdlib>
#include <random>

#include "figure_invariants.h"

namespace velmora {
namespace {

// Every user event there is, enabled or not, as the window would deliver it.
class EventStorm {
  public:
    explicit EventStorm(uint32_t seed) : random_(seed) {}

    // One random event; returns its name for the failure report.
    const char* next(Form1& f) {
        const int kind = pick(0, 99);
        if (kind < 40) return move(f);
        if (kind < 55) return press(f);
        if (kind < 70) return release(f);
        // The surface keeps the pointer from press to release: no control is clicked meanwhile.
        if (held_ != 0) return release(f);
        if (kind < 80) return clickButton(f);
        if (kind < 88) {
            (pick(0, 1) == 0 ? f.Check1 : f.Check2).Click();
            return "check box";
        }
        f.Option1.Click(static_cast<int16_t>(pick(-1, 8)));
        return "pen";
    }

  private:
    int pick(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(random_); }

    // Mostly on the surface and near the figure, sometimes far off it.
    float coordinate(float centre) {
        switch (pick(0, 9)) {
            case 0:
                return static_cast<float>(pick(-1, 1)) * 1e9f;
            case 1:
                return std::uniform_real_distribution<float>(-1e5f, 1e5f)(random_);
            default:
                return centre + std::uniform_real_distribution<float>(-450, 450)(random_);
        }
    }

    const char* move(Form1& f) {
        if (pick(0, 4) == 0) {
            x_ = coordinate(400);
            y_ = coordinate(320);
        } else {  // a small step, as a hand makes
            x_ += std::uniform_real_distribution<float>(-8, 8)(random_);
            y_ += std::uniform_real_distribution<float>(-8, 8)(random_);
        }
        f.gamen_MouseMove(1, 0, x_, y_);
        return "move";
    }

    const char* press(Form1& f) {
        // Aim at DE's band or the copy square now and then, so drags happen often.
        const int aim = pick(0, 3);
        x_ = coordinate(400);
        y_ = coordinate(320);
        if (aim == 0) y_ = f.Line2[1].Y1 + std::uniform_real_distribution<float>(-60, 60)(random_);
        if (aim == 1) {
            x_ = (f.Line4[1].X1 + f.Line4[1].X2) / 2 +
                 std::uniform_real_distribution<float>(-60, 60)(random_);
            y_ = (f.Line4[0].Y1 + f.Line4[0].Y2) / 2 +
                 std::uniform_real_distribution<float>(-60, 60)(random_);
        }
        const int button = pick(0, 9) == 0 ? 1 << pick(1, 4) : 1;
        if (held_ & button) return "held";  // a button that is down is not pressed again
        held_ |= button;
        f.gamen_MouseDown(static_cast<int16_t>(button), 0, x_, y_);
        return "press";
    }

    // Only a button that is down comes up.
    const char* release(Form1& f) {
        if (held_ == 0) return "nothing held";
        int button = 1;
        while (!(held_ & button) || pick(0, 1) == 0) button = button == 16 ? 1 : button << 1;
        held_ &= ~button;
        f.gamen_MouseUp(static_cast<int16_t>(button), 0, x_, y_);
        return "release";
    }

    // A disabled button runs no click handling, as in the window.
    const char* clickButton(Form1& f) {
        struct Button {
            CommandButton Form1::*button;
            void (Form1::*click)();
        };
        static const Button kButtons[] = {
            {&Form1::Command1, &Form1::Command1_Click}, {&Form1::Command3, &Form1::Command3_Click},
            {&Form1::Command4, &Form1::Command4_Click}, {&Form1::Command5, &Form1::Command5_Click},
            {&Form1::Command6, &Form1::Command6_Click}, {&Form1::Command7, &Form1::Command7_Click},
            {&Form1::Command8, &Form1::Command8_Click}, {&Form1::Command2, &Form1::Command2_Click},
        };
        // The reset button less often, so the figure has time to grow.
        const Button& b = kButtons[pick(0, 30) == 0 ? 0 : pick(1, 7)];
        if ((f.*b.button).Enabled) (f.*b.click)();
        return "button";
    }

    std::mt19937 random_;
    float x_ = 400, y_ = 412;
    int held_ = 0;  // the buttons that are down, as a mask of their codes
};

long eventsPerStorm() {
    const char* wanted = std::getenv("VELMORA_STORM_EVENTS");
    return wanted ? std::atol(wanted) : 100000;
}

class Storm : public ::testing::TestWithParam<uint32_t> {};

TEST_P(Storm, EveryEventLeavesAWholeFigure) {
    const uint32_t seed = GetParam();
    Form1 f;
    int ends = 0;
    f.End = [&ends] { ++ends; };
    f.Form_Load();
    testing::InvariantChecker invariants;
    EventStorm storm(seed);
    const long events = eventsPerStorm() / 4;
    for (long n = 0; n < events; ++n) {
        const char* event = nullptr;
        ASSERT_NO_THROW(event = storm.next(f)) << "seed " << seed << ", event " << n;
        const std::string broken = invariants.check(f);
        ASSERT_TRUE(broken.empty())
            << broken << " after the " << event << " " << n << ", seed " << seed;
    }
    // The reset always brings the figure back, wherever DE went.
    f.Command1_Click();
    f.Command6_Click();
    EXPECT_EQ(f.Line2[1].Y1, 412.0f);
    EXPECT_EQ(f.Line2[1].X1, 283.0f);
}

INSTANTIATE_TEST_SUITE_P(Seeds, Storm, ::testing::Values(1u, 2u, 20261222u, 4294967295u));

}  // namespace
}  // namespace velmora
