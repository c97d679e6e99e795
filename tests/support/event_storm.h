// Random user events of every kind, passed in as a front end would: through the controller.
#pragma once

#include <cstdint>
#include <limits>
#include <random>

#include "figure/design.h"
#include "interaction/controller.h"

namespace velmora::testing {

class EventStorm {
  public:
    explicit EventStorm(uint32_t seed) : random_(seed) {}

    // The buttons that are down, as a mask of their codes.
    int16_t held() const { return static_cast<int16_t>(held_); }

    // One random event; returns its name for the failure report.
    const char* next(Controller& c) {
        const int kind = pick(0, 99);
        if (kind < 38) return move(c);
        if (kind < 52) return press(c);
        if (kind < 64) return release(c);
        if (kind < 66) {
            c.PointerLost();
            held_ = 0;
            return "pointer lost";
        }
        if (kind < 76) return key(c);
        if (kind < 80) return command(c);
        return click(c);
    }

  private:
    int pick(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(random_); }
    float uniform(float lo, float hi) {
        return std::uniform_real_distribution<float>(lo, hi)(random_);
    }

    // Mostly on the surface and near the figure, sometimes far off it.
    float coordinate(float centre) {
        switch (pick(0, 9)) {
            case 0:
                return static_cast<float>(pick(-1, 1)) * 1e9f;
            case 1:
                return uniform(-1e5f, 1e5f);
            default:
                return centre + uniform(-450, 450);
        }
    }

    const char* move(Controller& c) {
        if (pick(0, 4) == 0) {
            x_ = coordinate(400);
            y_ = coordinate(320);
        } else {  // a small step, as a hand makes
            x_ += uniform(-8, 8);
            y_ += uniform(-8, 8);
        }
        c.PointerMove(static_cast<int16_t>(held_), x_, y_);
        return "move";
    }

    const char* press(Controller& c) {
        // Aim at DE's band or the copy square now and then, so drags happen often.
        const Form1& f = c.form();
        const int aim = pick(0, 3);
        x_ = coordinate(400);
        y_ = coordinate(320);
        if (aim == 0) y_ = f.Line2[1].Y1 + uniform(-60, 60);
        if (aim == 1) {
            x_ = (f.Line4[1].X1 + f.Line4[1].X2) / 2 + uniform(-60, 60);
            y_ = (f.Line4[0].Y1 + f.Line4[0].Y2) / 2 + uniform(-60, 60);
        }
        const int button = pick(0, 9) == 0 ? 1 << pick(1, 4) : 1;
        if (held_ & button) return "held";  // a button that is down is not pressed again
        held_ |= button;
        c.PointerDown(static_cast<int16_t>(button), x_, y_);
        return "press";
    }

    // Only a button that is down comes up.
    const char* release(Controller& c) {
        if (held_ == 0) return "nothing held";
        int button = 1;
        while (!(held_ & button) || pick(0, 1) == 0) button = button == 16 ? 1 : button << 1;
        held_ &= ~button;
        c.PointerUp(static_cast<int16_t>(button), x_, y_);
        return "release";
    }

    // An arrow on either stop, with or without Shift, also while a button is held or the stop is
    // not shown; now and then a step that no key makes.
    const char* key(Controller& c) {
        const KeyStop stop = pick(0, 1) == 0 ? KeyStop::DE : KeyStop::Copy;
        const float size = pick(0, 2) == 0 ? 10.0f : 1.0f;
        float dx = 0, dy = 0;
        (pick(0, 1) == 0 ? dx : dy) = pick(0, 1) == 0 ? size : -size;
        if (pick(0, 50) == 0) {
            dx = coordinate(0);
            dy = pick(0, 1) == 0 ? std::numeric_limits<float>::quiet_NaN() : coordinate(0);
        }
        c.KeyStep(stop, dx, dy);
        return stop == KeyStop::DE ? "key on DE" : "key on the copy";
    }

    // Any control, enabled or not, also while a button is held; the reset less often, so the
    // figure has time to grow.
    const char* click(Controller& c) {
        Control id = static_cast<Control>(pick(0, static_cast<int>(kControlCount) - 1));
        if (id == Control::InitialScreen && pick(0, 20) != 0) id = Control::DE;
        c.Click(id);
        return design::control(id).name;
    }

    // Undo and redo of the ink mostly, a picture now and then, also while a button is held.
    const char* command(Controller& c) {
        const auto id = static_cast<BoardCommand>(pick(0, 9) == 0 ? pick(2, 3) : pick(0, 1));
        c.Run(id);
        return design::boardCommand(id).name;
    }

    std::mt19937 random_;
    float x_ = 400, y_ = 412;
    int held_ = 0;  // the buttons that are down, as a mask of their codes
};

}  // namespace velmora::testing
