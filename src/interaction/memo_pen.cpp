// The memo pen: free-hand ink on gamen's raster layer, beneath every element.
#include "figure/form1.h"

namespace velmora {
namespace {

// An eraser paints the plain surface back, whatever the painter of its ink.
constexpr bool erasersPaintTheSurface() {
    for (const Pen& pen : kPens)
        if (pen.kind == PenKind::Eraser && QBColor(pen.color) != design::kSurfaceColor)
            return false;
    return true;
}
static_assert(erasersPaintTheSurface(), "an eraser's colour is the surface's own");

}  // namespace

void Form1::Command5_Click() {
    const bool on = (state.memoMode == 0);
    for (size_t i = 0; i <= 7; ++i) Option1[i].Enabled = on;
    state.memoMode = on ? 1 : 0;
}

void Form1::Option1_Click(int16_t Index) {
    if (Index < 0 || Index > 7) return;
    const Pen& pen = kPens[static_cast<size_t>(Index)];
    state.penColor = pen.color;
    gamen.DrawWidth = pen.width;
    penKind_ = pen.kind;
}

void Form1::MemoPress() {
    state.penDown = 1;
}

void Form1::MemoStroke(float x, float y) {
    if (state.penDown == 1)
        gamen.Line(state.lastX, state.lastY, x, y, QBColor(state.penColor), penKind_);
}

void Form1::MemoRelease() {
    if (state.penDown == 1) state.penDown = 0;
}

}  // namespace velmora
