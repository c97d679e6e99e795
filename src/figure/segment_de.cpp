// Segment DE parallel to BC, its letters and arrowheads, and the outline of triangle ADE.
#include "figure/form1.h"

namespace velmora {

// The arrowhead: a tip on its segment, two strokes 20 back and 10 to either side.
void Form1::PlaceArrowhead(LineElement& lower, LineElement& upper, double tipX, double tipY) {
    lower.X1 = static_cast<float>(tipX);
    lower.Y1 = static_cast<float>(tipY);
    lower.X2 = static_cast<float>(tipX - 20);
    lower.Y2 = static_cast<float>(tipY + 10);
    upper.X1 = static_cast<float>(tipX);
    upper.Y1 = static_cast<float>(tipY);
    upper.X2 = static_cast<float>(tipX - 20);
    upper.Y2 = static_cast<float>(tipY - 10);
}

void Form1::Command6_Click() {
    if (Line2[1].Visible) {
        InitScreen();
    } else {
        DrawDE();
    }
}

void Form1::DrawDE() {
    FormState& s = state;
    s.deX1 = design::kStartD.x;
    s.deY1 = design::kStartD.y;
    s.deX2 = design::kStartE.x;
    s.deY2 = design::kStartE.y;

    LineElement& de = Line2[1];
    de.Visible = true;
    de.X1 = s.deX1;
    de.Y1 = s.deY1;
    de.X2 = s.deX2;
    de.Y2 = s.deY2;

    Label3[1].Visible = true;
    Label3[2].Visible = true;
    Label3[1].Left = static_cast<int16_t>(s.deX1 + design::kLetterLeft.dx);
    Label3[1].Top = static_cast<int16_t>(s.deY1 + design::kLetterLeft.dy);
    Label3[2].Left = static_cast<int16_t>(s.deX2 + design::kLetterRight.dx);
    Label3[2].Top = static_cast<int16_t>(s.deY2 + design::kLetterRight.dy);

    for (size_t i = 0; i <= 3; ++i) Line3[i].Visible = true;
    // The halves are fractional divisions of 16-bit sums; the tip on BC stands 100 right of its
    // middle.
    PlaceArrowhead(Line3[0], Line3[1], static_cast<int16_t>(s.bx + s.cx) / 2.0 + 100, s.by);
    PlaceArrowhead(Line3[2], Line3[3], static_cast<int16_t>(s.deX1 + s.deX2) / 2.0, s.deY1);

    Check1.Enabled = true;
    Check2.Enabled = true;
    Command8.Enabled = true;
    Command3.Enabled = true;
}

void Form1::Command8_Click() {
    if (!Line2[0].Visible) {
        DrawTriangleADE();
    } else {
        Line2[0].Visible = false;
        Line2[2].Visible = false;
    }
}

void Form1::DrawTriangleADE() {
    LineElement& ad = Line2[0];
    LineElement& ea = Line2[2];
    const LineElement& de = Line2[1];
    ad.X1 = state.ax;
    ad.Y1 = state.ay;
    ad.X2 = de.X1;
    ad.Y2 = de.Y1;
    ea.X1 = de.X2;
    ea.Y1 = de.Y2;
    ea.X2 = state.ax;
    ea.Y2 = state.ay;
    ad.Visible = true;
    ea.Visible = true;
}

}  // namespace velmora
