// The memo pen: free-hand ink on gamen's raster layer, beneath every element.
#include "figure/form1.h"

namespace velmora {
namespace {

struct Pen {
    int16_t color;  // palette index
    int16_t width;  // pixels
};

// By option index: the thin row (0 to 3), then the bold row (4 to 7); the eraser is the surface's
// green.
constexpr Pen kPens[8] = {{12, 3}, {14, 3}, {9, 3}, {2, 10}, {12, 6}, {14, 6}, {9, 6}, {2, 20}};

}  // namespace

void Form1::Command5_Click() {
    const bool on = (state.memoMode == 0);
    for (size_t i = 0; i <= 7; ++i) Option1[i].Enabled = on;
    state.memoMode = on ? 1 : 0;
}

void Form1::Option1_Click(int16_t Index) {
    if (Index < 0 || Index > 7) return;
    state.penColor = kPens[Index].color;
    gamen.DrawWidth = kPens[Index].width;
}

void Form1::MemoPress() {
    state.penDown = 1;
}

void Form1::MemoStroke(float x, float y) {
    if (state.penDown == 1) gamen.Line(state.lastX, state.lastY, x, y, QBColor(state.penColor));
}

void Form1::MemoRelease() {
    if (state.penDown == 1) state.penDown = 0;
}

}  // namespace velmora
