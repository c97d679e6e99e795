// The scene that the benchmarks measure: the whole figure shown, and DE dragged up and down over
// it.
#pragma once

#include <cstdint>

#include "figure/form1.h"

namespace velmora::bench {

constexpr float kDEStartY = 412;
constexpr float kDEGrabX = 400;
constexpr float kCopyCentreX = 216, kCopyCentreY = 481;  // inside triangle DBF with DE at rest
constexpr int kDragSteps = 100;                          // moves in one direction of the zig-zag
constexpr float kDragStep = 2;                           // pixels per move

// DE with both hints, both length sets, DF and a copy of triangle DBF, on a started window.
inline void showEverything(Form1& f) {
    f.Command6_Click();
    f.Check1.Click();
    f.Check2.Click();
    f.Command8_Click();
    f.Command3_Click();
    f.Command7_Click();
    f.gamen_MouseDown(kLeftButton, kCopyCentreX, kCopyCentreY);
    f.gamen_MouseUp(kLeftButton, kCopyCentreX, kCopyCentreY);
}

// The pointer goes up and back down, so DE stays over the figure however long the run is.
inline float zigZag(int64_t i) {
    const int64_t phase = i % (2 * kDragSteps);
    const int64_t up = phase < kDragSteps ? phase : 2 * kDragSteps - phase;
    return kDEStartY - kDragStep * static_cast<float>(up);
}

}  // namespace velmora::bench
