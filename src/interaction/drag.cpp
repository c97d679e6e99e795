// Pointer handling of gamen: dragging DE, making and dragging the copy of triangle DBF, the reset.
#include <cmath>

#include "figure/form1.h"

namespace velmora {
namespace {

constexpr float kGrabBand = 50;   // a press this close to DE's height grabs it
constexpr float kCopyReach = 50;  // half the side of the copy square
constexpr int16_t kDragged = 13;  // palette colour of DE while it is dragged
constexpr int16_t kAtRest = 12;   // palette colour of DE otherwise

bool within(float v, float centre, float reach) {
    return centre - reach <= v && v < centre + reach;
}

float half(float a, float b) {
    return static_cast<float>((static_cast<double>(a) + b) / 2);
}

}  // namespace

void Form1::gamen_MouseDown(int16_t Button, float X, float Y) {
    if (Button == kLeftButton) {
        if (state.memoMode == 0) {
            bool grabbedDE = false;
            if (within(Y, Line2[1].Y1, kGrabBand)) {
                Line2[1].BorderColor = QBColor(kDragged);
                state.dragMode = DragMode::DE;
                grabbedDE = true;
            }
            const SurfacePoint m = CopySquareCentre();
            if (state.dfShown == 1 && within(X, m.x, kCopyReach) && within(Y, m.y, kCopyReach)) {
                for (size_t i = 0; i <= 2; ++i) {
                    Line6[i].Visible = true;
                    Line6[i].X1 = Line4[i].X1;
                    Line6[i].Y1 = Line4[i].Y1;
                    Line6[i].X2 = Line4[i].X2;
                    Line6[i].Y2 = Line4[i].Y2;
                    Label5[i].Visible = true;
                }
                PlaceCopyLetters();
                Command4.Enabled = true;
                if (grabbedDE) Line2[1].BorderColor = QBColor(kAtRest);  // only the copy moves
                state.dragMode = DragMode::Copy;
            }
        } else {
            MemoPress();
        }
    }
    if (Button == kRightButton) {
        if (state.dragMode == DragMode::DE) Line2[1].BorderColor = QBColor(kAtRest);
        InitScreen();
    }
    state.lastX = X;
    state.lastY = Y;
}

void Form1::gamen_MouseMove(int16_t /*Button*/, float X, float Y) {
    if (state.memoMode == 0 && state.dragMode == DragMode::None) return;
    if (state.memoMode == 1) {
        MemoStroke(X, Y);
    } else {
        if (state.dragMode == DragMode::DE) MoveDE(Y - state.lastY);
        if (state.dragMode == DragMode::Copy) MoveCopy(X - state.lastX, Y - state.lastY);
    }
    state.lastX = X;
    state.lastY = Y;
    if (state.dfShown == 1) DrawDF();
}

void Form1::gamen_MouseUp(int16_t /*Button*/, float /*X*/, float /*Y*/) {
    if (state.memoMode == 1) {
        MemoRelease();
    } else {
        if (state.dragMode == DragMode::DE) {
            Line2[1].BorderColor = QBColor(kAtRest);
            state.dragMode = DragMode::None;
        }
        if (state.dragMode == DragMode::Copy) state.dragMode = DragMode::None;
    }
}

// The midpoint of BF across and of DB down: a point inside triangle DBF.
SurfacePoint Form1::CopySquareCentre() const {
    return {half(Line4[1].X1, Line4[1].X2), half(Line4[0].Y1, Line4[0].Y2)};
}

// A whole pixel at or left of a point is never further off than the next whole one beyond it, so
// these presses stay inside their band or square and outside the other.
SurfacePoint Form1::DEKeyPress() const {
    return {std::floor(CopySquareCentre().x) + kCopyReach + 1, std::floor(Line2[1].Y1)};
}

SurfacePoint Form1::CopyKeyPress() const {
    const SurfacePoint m = CopySquareCentre();
    return {std::floor(m.x), std::floor(m.y)};
}

void Form1::HoldCopy(float X, float Y) {
    if (state.memoMode != 0 || state.dragMode != DragMode::None || !Line6[0].Visible) return;
    state.dragMode = DragMode::Copy;
    state.lastX = X;
    state.lastY = Y;
}

void Form1::Command4_Click() {
    for (size_t i = 0; i <= 2; ++i) {
        Line6[i].Visible = false;
        Label5[i].Visible = false;
    }
    Command4.Enabled = false;
}

// DE follows the pointer's vertical motion with D on AB and E on AC; its followers come along.
void Form1::MoveDE(float dy) {
    const FormState& s = state;
    LineElement& de = Line2[1];
    de.Y1 = de.Y1 + dy;
    de.Y2 = de.Y1;
    de.X1 = static_cast<float>(de.X1 + static_cast<double>(s.ax - s.bx) * dy / (s.ay - s.by));
    de.X2 = static_cast<float>(de.X2 + static_cast<double>(s.ax - s.cx) * dy / (s.ay - s.cy));

    Line2[0].X2 = de.X1;
    Line2[0].Y2 = de.Y1;
    Line2[2].X1 = de.X2;
    Line2[2].Y1 = de.Y2;

    PlaceArrowhead(Line3[2], Line3[3], (static_cast<double>(de.X2) + de.X1) / 2, de.Y1);

    // Above A, D and E have changed sides, and so do their letters.
    const bool aboveA = de.Y1 < s.ay;
    const design::Offset d = aboveA ? design::kLetterRight : design::kLetterLeft;
    const design::Offset e = aboveA ? design::kLetterLeft : design::kLetterRight;
    Label3[1].Left = de.X1 + d.dx;
    Label3[1].Top = de.Y1 + d.dy;
    Label3[2].Left = de.X2 + e.dx;
    Label3[2].Top = de.Y2 + e.dy;

    ShowLength1();
    ShowLength2();
}

void Form1::MoveCopy(float dx, float dy) {
    for (size_t i = 0; i <= 2; ++i) {
        Line6[i].X1 = Line6[i].X1 + dx;
        Line6[i].Y1 = Line6[i].Y1 + dy;
        Line6[i].X2 = Line6[i].X2 + dx;
        Line6[i].Y2 = Line6[i].Y2 + dy;
    }
    PlaceCopyLetters();
}

void Form1::PlaceCopyLetters() {
    Label5[0].Left = Line6[0].X1 + design::kCopyLetterD.dx;
    Label5[0].Top = Line6[0].Y1 + design::kCopyLetterD.dy;
    Label5[1].Left = Line6[1].X1 + design::kCopyLetterB.dx;
    Label5[1].Top = Line6[1].Y1 + design::kCopyLetterB.dy;
    Label5[2].Left = Line6[1].X2 + design::kCopyLetterF.dx;
    Label5[2].Top = Line6[1].Y2 + design::kCopyLetterF.dy;
}

}  // namespace velmora
