// Random presses, moves and releases keep the figure a figure of the lesson.
#include <gtest/gtest.h>

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <random>
#include <string>

#include "figure/form1.h"
#include "lesson_helpers.h"

namespace velmora {
namespace {

using test::ADTenths;
using test::BesideAB;
using test::BesideAC;
using test::DistanceFromLine;
using test::Point;
using test::PointD;
using test::PointE;
using test::TenthsText;

constexpr Point kA{test::kAx, test::kAy}, kC{test::kCx, test::kCy};

// A caption of NumberToText read back in tenths, without the model's own reader.
int CaptionTenths(const std::string& caption) {
    const bool negative = !caption.empty() && caption[0] == '-';
    const std::string digits = negative ? caption.substr(1) : caption;
    const size_t point = digits.find('.');
    int tenths = std::stoi(digits.substr(0, point)) * 10;
    if (point != std::string::npos) tenths += std::stoi(digits.substr(point + 1));
    return negative ? -tenths : tenths;
}

// D and E on their sides as far beside them as at the start, up to the rounding of each move; F on
// BC with DF parallel to CA; the values agreeing with each other.
::testing::AssertionResult FigureIsConsistent(const Form1& f, int moves) {
    const Point d = PointD(f), e = PointE(f);
    // The coordinates of this run stay below 1024 in magnitude, where a float rounds by at most
    // 256 FLT_EPSILON. A move rounds D's y and its x, which follows y at the slope of AB, so
    // 2048 FLT_EPSILON a move is ample.
    const double magnitude = std::max({1024.0, std::abs(d.x), std::abs(d.y), std::abs(e.x)});
    const double drift = 2 * FLT_EPSILON * magnitude * (moves + 1);
    if (f.Line2[1].Y1 != f.Line2[1].Y2) return ::testing::AssertionFailure() << "DE is not level";
    if (std::abs(BesideAB(d) - BesideAB(test::kStartD)) > drift) {
        return ::testing::AssertionFailure() << "D (" << d.x << ", " << d.y << ") is off AB";
    }
    if (std::abs(BesideAC(e) - BesideAC(test::kStartE)) > drift) {
        return ::testing::AssertionFailure() << "E (" << e.x << ", " << e.y << ") is off AC";
    }

    const Point fp{f.Line4[1].X2, f.Line4[1].Y2};
    if (fp.y != 550) return ::testing::AssertionFailure() << "F is off BC: y " << fp.y;
    if (f.Line4[2].X2 != d.x || f.Line4[2].Y2 != d.y) {
        return ::testing::AssertionFailure() << "DF does not end at D";
    }
    const Point fAlongCA{fp.x + (kA.x - kC.x), fp.y + (kA.y - kC.y)};
    if (DistanceFromLine(d, fp, fAlongCA) > 8 * FLT_EPSILON * (magnitude + 1000)) {
        return ::testing::AssertionFailure() << "DF is not parallel to CA, F.x " << fp.x;
    }

    const int ae = CaptionTenths(f.Label8[1].Caption);
    const double aePixels = std::hypot(e.x - kA.x, e.y - kA.y);
    if (std::abs(aePixels / 7 - ae) > 0.5 + 1e-6) {
        return ::testing::AssertionFailure()
               << "AE " << f.Label8[1].Caption << " for " << aePixels << " pixels";
    }
    const int ad = ADTenths(ae);
    if (f.Label8[0].Caption != TenthsText(ad) || f.Label8[4].Caption != TenthsText(90 - ad) ||
        f.Label8[5].Caption != TenthsText(60 - ae)) {
        return ::testing::AssertionFailure()
               << "AE " << f.Label8[1].Caption << " with AD " << f.Label8[0].Caption << ", DB "
               << f.Label8[4].Caption << ", EC " << f.Label8[5].Caption;
    }

    const bool magenta = f.Line2[1].BorderColor == test::kMagenta;
    if (magenta != (f.state.dragMode == DragMode::DE)) {
        return ::testing::AssertionFailure() << "DE magenta " << magenta << " with dragMode "
                                             << static_cast<int>(f.state.dragMode);
    }
    return ::testing::AssertionSuccess();
}

TEST(DragInvariant, RandomGesturesKeepTheFigureConsistent) {
    constexpr std::uint32_t kSeed = 20260611;
    SCOPED_TRACE("seed " + std::to_string(kSeed));
    std::mt19937 rng(kSeed);
    const auto uniform = [&rng](float low, float high) {
        return std::uniform_real_distribution<float>(low, high)(rng);
    };
    const auto chance = [&rng](double p) { return std::bernoulli_distribution(p)(rng); };

    Form1 f;
    f.Form_Load();
    f.Command6_Click();
    f.Command3_Click();
    f.Check2.Click();
    ASSERT_TRUE(FigureIsConsistent(f, 0));

    // The pointer stays within 100 pixels of the surface, so DE stays where AE is at most 12.9.
    constexpr float kTop = -100, kBottom = 737, kLeft = -100, kRight = 889;
    bool held = false;
    int moves = 0;
    for (int event = 0; event < 4000; ++event) {
        if (!held && chance(0.3)) {
            float x = uniform(kLeft, kRight), y = uniform(kTop, kBottom);
            if (chance(0.6)) y = std::clamp(f.Line2[1].Y1 + uniform(-60, 60), kTop, kBottom);
            if (chance(0.2)) {
                x = (f.Line4[1].X1 + f.Line4[1].X2) / 2 + uniform(-60, 60);
                y = std::clamp((f.Line4[0].Y1 + f.Line4[0].Y2) / 2 + uniform(-60, 60), kTop,
                               kBottom);
            }
            const int16_t button = chance(0.9) ? kLeftButton : kMiddleButton;
            f.gamen_MouseDown(button, x, y);
            held = true;
        } else if (held && chance(0.1)) {
            const int16_t button = chance(0.8) ? kLeftButton : kRightButton;
            f.gamen_MouseUp(button, f.state.lastX, f.state.lastY);
            held = false;
        } else {
            const float x = std::clamp(f.state.lastX + uniform(-80, 80), kLeft, kRight);
            const float y = std::clamp(f.state.lastY + uniform(-80, 80), kTop, kBottom);
            f.gamen_MouseMove(held ? kLeftButton : 0, x, y);
            ++moves;
        }
        ASSERT_TRUE(FigureIsConsistent(f, moves)) << "after event " << event;
    }
}

}  // namespace
}  // namespace velmora
