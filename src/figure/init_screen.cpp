// The initial screen: triangle ABC with its letters, everything else hidden and the ink erased.
#include "figure/form1.h"

namespace velmora {

void Form1::InitScreen() {
    gamen.Cls();
    ink_.Clear();  // nothing to take back past a clear
    for (size_t i = 0; i <= 7; ++i) Option1[i].Enabled = false;
    state.memoMode = 0;
    state.penDown = 0;
    Label4.Visible = false;
    for (size_t i = 0; i <= 2; ++i) {
        Line4[i].Visible = false;
        Line6[i].Visible = false;
        Label5[i].Visible = false;
    }
    for (size_t i = 0; i <= 3; ++i) Line5[i].Visible = false;
    for (size_t i = 0; i <= 5; ++i) Label8[i].Visible = false;
    for (size_t i = 0; i <= 11; ++i) Line7[i].Visible = false;

    // Runs Check1's click handling when it was checked; it hides only what is hidden already.
    Check1.SetValue(0);

    Check1.Enabled = false;
    Check2.Enabled = false;  // its check mark stays
    Command8.Enabled = false;
    Command3.Enabled = false;
    Command7.Enabled = false;
    Command4.Enabled = false;

    FormState& s = state;
    s.ax = design::kA.x;
    s.ay = design::kA.y;
    s.bx = design::kB.x;
    s.by = design::kB.y;
    s.cx = design::kC.x;
    s.cy = design::kC.y;

    const auto place = [](LineElement& side, int16_t x1, int16_t y1, int16_t x2, int16_t y2) {
        side.X1 = x1;
        side.Y1 = y1;
        side.X2 = x2;
        side.Y2 = y2;
    };
    place(Line1[0], s.ax, s.ay, s.bx, s.by);
    place(Line1[1], s.bx, s.by, s.cx, s.cy);
    place(Line1[2], s.cx, s.cy, s.ax, s.ay);

    Label2[0].Left = static_cast<int16_t>(s.ax + design::kLetterA.dx);
    Label2[0].Top = static_cast<int16_t>(s.ay + design::kLetterA.dy);
    Label2[1].Left = static_cast<int16_t>(s.bx + design::kLetterB.dx);
    Label2[1].Top = static_cast<int16_t>(s.by + design::kLetterB.dy);
    Label2[2].Left = static_cast<int16_t>(s.cx + design::kLetterC.dx);
    Label2[2].Top = static_cast<int16_t>(s.cy + design::kLetterC.dy);

    for (size_t i = 0; i <= 2; ++i) Line2[i].Visible = false;
    for (size_t i = 0; i <= 3; ++i) Line3[i].Visible = false;
    Label3[1].Visible = false;
    Label3[2].Visible = false;

    // A reset ends a drag of DE, and DE is red whenever it is not dragged.
    if (s.dragMode == DragMode::DE) Line2[1].BorderColor = QBColor(12);
    s.dragMode = DragMode::None;
    s.dfShown = 0;
}

}  // namespace velmora
