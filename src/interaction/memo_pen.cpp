// The memo pen: free-hand ink on gamen's raster layer, beneath every element.
#include "figure/form1.h"

#include <cmath>
#include <vector>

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

// Whether a segment can leave a pixel on the surface: its box, grown by the pen's width, meets
// the surface. One that cannot, or whose ends are not numbers, is neither drawn nor kept.
bool reachesTheSurface(const InkSegment& s) {
    for (const float v : {s.x1, s.y1, s.x2, s.y2})
        if (!std::isfinite(v)) return false;
    const float w = s.width;
    const auto within = [w](float a, float b, float size) {
        return (a >= -w || b >= -w) && (a <= size + w || b <= size + w);
    };
    return within(s.x1, s.x2, design::kSurface.width) &&
           within(s.y1, s.y2, design::kSurface.height);
}

}  // namespace

void InkHistory::Clear() {
    std::vector<InkSegment>().swap(segments_);
    std::vector<uint32_t>().swap(ends_);
    shown_ = 0;
    open_ = false;
}

void InkHistory::Add(const InkSegment& s) {
    if (!open_) {
        segments_.resize(end(shown_));
        ends_.resize(shown_);
        open_ = true;
    }
    segments_.push_back(s);
}

void InkHistory::EndStroke() {
    if (!open_) return;
    ends_.push_back(static_cast<uint32_t>(segments_.size()));
    ++shown_;
    open_ = false;
}

void InkHistory::Undo() {
    if (shown_ > 0 && !open_) --shown_;
}

InkHistory::Range InkHistory::Redo() {
    if (shown_ == ends_.size() || open_) return range(0, 0);
    ++shown_;
    return range(end(shown_ - 1), end(shown_));
}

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

// Every press starts a stroke of its own: one with a second button down ends the first.
void Form1::MemoPress() {
    ink_.EndStroke();
    state.penDown = 1;
}

void Form1::MemoStroke(float x, float y) {
    if (state.penDown != 1) return;
    const InkSegment s{state.lastX,     state.lastY, x, y, QBColor(state.penColor),
                       gamen.DrawWidth, penKind_};
    if (!reachesTheSurface(s)) return;
    ink_.Add(s);
    gamen.Draw(s);
}

void Form1::MemoRelease() {
    if (state.penDown == 1) state.penDown = 0;
    ink_.EndStroke();
}

bool Form1::MemoCanUndo() const {
    return state.memoMode == 1 && state.penDown == 0 && ink_.shown() > 0;
}

bool Form1::MemoCanRedo() const {
    return state.memoMode == 1 && state.penDown == 0 && ink_.shown() < ink_.strokes();
}

void Form1::MemoUndo() {
    if (!MemoCanUndo()) return;
    ink_.Undo();
    gamen.Cls();
    for (const InkSegment& s : ink_.Shown()) gamen.Draw(s);
}

void Form1::MemoRedo() {
    if (!MemoCanRedo()) return;
    for (const InkSegment& s : ink_.Redo()) gamen.Draw(s);
}

}  // namespace velmora
