// The parallel DF through D with F on BC, its marks, and the outline of triangle DBF.
#include "figure/form1.h"

namespace velmora {
namespace {

// The mark of a parallel: from its tip one arm 20 down and 3 left, the other 15 down and 15 right.
void placeMark(LineElement& first, LineElement& second, double tipX, double tipY) {
    first.X1 = static_cast<float>(tipX);
    first.Y1 = static_cast<float>(tipY);
    first.X2 = static_cast<float>(static_cast<double>(first.X1) - 3);
    first.Y2 = static_cast<float>(static_cast<double>(first.Y1) + 20);
    second.X1 = first.X1;
    second.Y1 = first.Y1;
    second.X2 = static_cast<float>(static_cast<double>(second.X1) + 15);
    second.Y2 = static_cast<float>(static_cast<double>(second.Y1) + 15);
}

double mid(float a, float b) {
    return (static_cast<double>(a) + b) / 2;
}

}  // namespace

void Form1::Command3_Click() {
    const bool show = (state.dfShown == 0);
    Label4.Visible = show;
    Line4[2].Visible = show;
    for (size_t i = 0; i <= 3; ++i) Line5[i].Visible = show;
    state.dfShown = show ? 1 : 0;
    if (!show) {
        Line4[0].Visible = false;
        Line4[1].Visible = false;
    }
    Command7.Enabled = show;
    DrawDF();
}

void Form1::Command7_Click() {
    const bool show = !Line4[0].Visible;
    Line4[0].Visible = show;
    Line4[1].Visible = show;
    DrawDF();
}

// Every point is read back from the elements just before it is used.
void Form1::DrawDF() {
    LineElement& db = Line4[0];
    LineElement& bf = Line4[1];
    LineElement& df = Line4[2];
    const LineElement& de = Line2[1];
    const LineElement& bc = Line1[1];
    const LineElement& ca = Line1[2];

    db.X1 = de.X1;
    db.Y1 = de.Y1;
    db.X2 = bc.X1;
    db.Y2 = bc.Y1;

    bf.X1 = bc.X1;
    bf.Y1 = bc.Y1;
    // F.x = (A.x - C.x) * (B.y - D.y) / (A.y - C.y) + D.x, in double from the float attributes.
    const double caDx = static_cast<double>(ca.X2) - ca.X1;
    const double dbDy = static_cast<double>(db.Y2) - db.Y1;
    const double caDy = static_cast<double>(ca.Y2) - ca.Y1;
    bf.X2 = static_cast<float>(caDx * dbDy / caDy + db.X1);
    bf.Y2 = bc.Y1;

    df.X1 = bf.X2;
    df.Y1 = bc.Y1;
    df.X2 = de.X1;
    df.Y2 = de.Y1;

    placeMark(Line5[0], Line5[1], mid(df.X2, df.X1), mid(df.Y2, df.Y1));
    placeMark(Line5[2], Line5[3], mid(ca.X2, ca.X1), mid(ca.Y2, ca.Y1));

    Label4.Left = bf.X2 + design::kLetterF.dx;
    Label4.Top = static_cast<float>(static_cast<double>(bf.Y2) + design::kLetterF.dy);
}

}  // namespace velmora
