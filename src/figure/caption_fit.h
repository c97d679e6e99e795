// Where each control stands in a language whose captions are longer than the design's boxes: the
// box grows into the free room beside it, the controls after it in its row move along, and only
// where the row still does not fit does the caption's type shrink, by a fifth at most. Japanese
// keeps every box of the design. Each front end measures its captions in its own face; the rule
// is here, once.
#pragma once

#include <array>
#include <cstddef>

#include "figure/board_design.h"
#include "figure/design.h"

namespace velmora {

// Every control with a caption, by one number: the design's controls by their Control (gamen's
// number is there, and takes no caption), then the board's commands, then 表示.
inline constexpr size_t kFitBoardFirst = kControlCount;
inline constexpr size_t kFitView = kControlCount + kBoardCommandCount;
inline constexpr size_t kFitCount = kFitView + 1;

namespace design {

// The least room between two controls side by side, as between the pens of a row.
inline constexpr int16_t kFitGap = 7;
// What a control needs beside its caption's own width and a pixel: a button's frame and margins; a
// check box's or an option's indicator and the space after it, as the desktop's style draws them
// (the page's are smaller).
inline constexpr int16_t kButtonRoom = 8;
inline constexpr int16_t kIndicatorRoom = 20;
// A caption's type shrinks to this much of the design's at the least.
inline constexpr float kLeastType = 0.8f;
// The free room that the controls may take: the bar above gamen, and the column beside it from
// the separator's start. Neither reaches nearer the window's right edge than gamen its left.
inline constexpr Rect kFitBar{8, 0, 998, 48};
inline constexpr Rect kFitColumn{808, 48, 198, 652};

}  // namespace design

// A control as the rule sees it: its design place, what it needs beside its caption, and its
// font's size in pixels.
struct FitDesign {
    Rect place;
    int16_t room;  // beside the caption
    FontSpec font;
    bool captioned;
};
FitDesign fitDesign(size_t index);

struct FittedControl {
    Rect place;  // in the design's pixels; a label's width and height are its caption's own
    float type;  // the caption's font times this
};

struct CaptionFit {
    std::array<FittedControl, kFitCount> controls;
    bool fits;  // false where even the least type leaves a row beyond its room
};

// The places and type for captions of `widths`: each control's caption as wide, in the design's
// pixels, as its front end's face sets it in the design's font (0 for none).
CaptionFit FitCaptions(const std::array<float, kFitCount>& widths);

}  // namespace velmora
