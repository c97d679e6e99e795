/*
 * Simulates colour blindness on 8-bit colours and measures how far apart two colours are. Each
 * calculation first undoes the sRGB curve with linear, because the matrices and the luminance and
 * Lab weights hold for linear light; only simulate goes back through encoded. The two measures
 * take colours as they are given, so to compare what a colour-blind pupil sees, pass both colours
 * through simulate first.
 */
#include "colour_vision.h"

#include <algorithm>
#include <cmath>

namespace velmora::vision {
namespace {

using Matrix = std::array<std::array<double, 3>, 3>;
// Rows give the new red, green and blue. In all three matrices each row sums to 1 within rounding,
// so greys stay grey; keep that when changing a number.
constexpr Matrix kProtan = {{{0.152286, 1.052583, -0.204868},
                             {0.114503, 0.786281, 0.099216},
                             {-0.003882, -0.048116, 1.051998}}};
constexpr Matrix kDeutan = {{{0.367322, 0.860646, -0.227968},
                             {0.280085, 0.672501, 0.047413},
                             {-0.011820, 0.042940, 0.968881}}};
constexpr Matrix kTritan = {{{1.255528, -0.076749, -0.178779},
                             {-0.078411, 0.930809, 0.147602},
                             {0.004733, 0.691367, 0.303900}}};
constexpr double kPi = 3.14159265358979323846;

double linear(uint8_t c) {
    const double s = c / 255.0;
    return s <= 0.04045 ? s / 12.92 : std::pow((s + 0.055) / 1.055, 2.4);
}

// The clamp is needed because the matrices reach outside the range: full blue through kProtan
// gives red -0.204868 and blue 1.051998, which would wrap around in a uint8_t instead of ending at
// 0 and 255.
uint8_t encoded(double v) {
    v = std::clamp(v, 0.0, 1.0);
    const double s = v <= 0.0031308 ? v * 12.92 : 1.055 * std::pow(v, 1 / 2.4) - 0.055;
    return static_cast<uint8_t>(std::lround(s * 255));
}

double luminance(Color c) {
    return 0.2126 * linear(c.r) + 0.7152 * linear(c.g) + 0.0722 * linear(c.b);
}

std::array<double, 3> lab(Color c) {
    const double r = linear(c.r), g = linear(c.g), b = linear(c.b);
    // Dividing x and z by the sums of their weights brings white to about 1 on all three axes,
    // hence L near 100 and a and b near 0.
    const double x = (0.4124564 * r + 0.3575761 * g + 0.1804375 * b) / 0.95047;
    const double y = 0.2126729 * r + 0.7151522 * g + 0.0721750 * b;
    const double z = (0.0193339 * r + 0.1191920 * g + 0.9503041 * b) / 1.08883;
    const auto f = [](double t) {
        // The straight piece avoids the cube root's endless steepness at zero. Both pieces give
        // 6/29 at the threshold, so there is no jump.
        return t > 216.0 / 24389 ? std::cbrt(t) : (24389.0 / 27 * t + 16) / 116;
    };
    return {116 * f(y) - 16, 500 * (f(x) - f(y)), 200 * (f(y) - f(z))};
}

double degrees(double radians) {
    return radians * 180 / kPi;
}
double radians(double degrees) {
    return degrees * kPi / 180;
}

}  // namespace

const char* nameOf(Vision v) {
    switch (v) {
        case Vision::Normal:
            return "normal";
        case Vision::Protan:
            return "protan";
        case Vision::Deutan:
            return "deutan";
        case Vision::Tritan:
            return "tritan";
    }
    return "";
}

Color simulate(Color c, Vision v) {
    const Matrix* m = v == Vision::Protan   ? &kProtan
                      : v == Vision::Deutan ? &kDeutan
                      : v == Vision::Tritan ? &kTritan
                                            : nullptr;
    if (!m) return c;
    const double in[3] = {linear(c.r), linear(c.g), linear(c.b)};
    uint8_t out[3];
    for (size_t i = 0; i < 3; ++i)
        out[i] = encoded((*m)[i][0] * in[0] + (*m)[i][1] * in[1] + (*m)[i][2] * in[2]);
    return {out[0], out[1], out[2]};
}

double contrast(Color a, Color b) {
    const double la = luminance(a), lb = luminance(b);
    // The lighter colour goes on top, so the order of arguments does not matter: black and white
    // give 1.05 / 0.05 = 21, equal colours 1.
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

double deltaE2000(Color c1, Color c2) {
    const auto [l1, a1, b1] = lab(c1);
    const auto [l2, a2, b2] = lab(c2);
    const double cBar = (std::hypot(a1, b1) + std::hypot(a2, b2)) / 2;
    // Stretches a for dull colours: g is 0.5 for two greys, about 0.15 at a mean chroma of 25, and
    // nears 0 for vivid ones.
    const double g =
        0.5 * (1 - std::sqrt(std::pow(cBar, 7) / (std::pow(cBar, 7) + std::pow(25, 7))));
    const double a1p = (1 + g) * a1, a2p = (1 + g) * a2;
    const double c1p = std::hypot(a1p, b1), c2p = std::hypot(a2p, b2);
    const auto hue = [](double b, double a) {
        if (a == 0 && b == 0) return 0.0;
        const double h = degrees(std::atan2(b, a));
        return h < 0 ? h + 360 : h;
    };
    const double h1 = hue(b1, a1p), h2 = hue(b2, a2p);
    double dh = 0;
    if (c1p * c2p != 0) {
        dh = h2 - h1;
        // Takes the short way round the circle: from 350 to 10 degrees, -340 becomes 20.
        if (dh > 180) dh -= 360;
        if (dh < -180) dh += 360;
    }
    const double dL = l2 - l1, dC = c2p - c1p;
    const double dH = 2 * std::sqrt(c1p * c2p) * std::sin(radians(dh / 2));
    const double lBar = (l1 + l2) / 2, cBarP = (c1p + c2p) / 2;
    double hBar = h1 + h2;
    // If either colour is grey, its hue counts as 0 and the sum is simply the other's hue.
    // Otherwise the mean lies on the shorter arc: 350 and 10 give 0, not 180, and 340 and 10 give
    // 355.
    if (c1p * c2p != 0) {
        if (std::abs(h1 - h2) <= 180)
            hBar = (h1 + h2) / 2;
        else
            hBar = h1 + h2 < 360 ? (h1 + h2 + 360) / 2 : (h1 + h2 - 360) / 2;
    }
    const double t = 1 - 0.17 * std::cos(radians(hBar - 30)) + 0.24 * std::cos(radians(2 * hBar)) +
                     0.32 * std::cos(radians(3 * hBar + 6)) -
                     0.20 * std::cos(radians(4 * hBar - 63));
    const double dTheta = 30 * std::exp(-std::pow((hBar - 275) / 25, 2));
    const double rc = 2 * std::sqrt(std::pow(cBarP, 7) / (std::pow(cBarP, 7) + std::pow(25, 7)));
    const double sl = 1 + 0.015 * std::pow(lBar - 50, 2) / std::sqrt(20 + std::pow(lBar - 50, 2));
    const double sc = 1 + 0.045 * cBarP, sh = 1 + 0.015 * cBarP * t;
    // Couples chroma and hue differences around a mean hue of 275 degrees; far from there dTheta
    // fades and the term with it.
    const double rt = -std::sin(radians(2 * dTheta)) * rc;
    return std::sqrt(std::pow(dL / sl, 2) + std::pow(dC / sc, 2) + std::pow(dH / sh, 2) +
                     rt * (dC / sc) * (dH / sh));
}

}  // namespace velmora::vision
