// The length values AD, AE, AB, AC, DB, EC and the two bows along AB and AC.
#include <cmath>

#include "figure/form1.h"
#include "figure/number_text.h"

namespace velmora {
namespace {

constexpr double kPixelsPerTenth = 7;  // 70 pixels make one unit
constexpr float kWholeShift = 25;      // a whole number on side AB stands this much further right

struct Point {
    float x, y;
};

bool isWhole(const std::string& caption) {
    const double v = TextToNumber(caption);
    return v == std::floor(v);
}

// AE measured from E and rounded half up to tenths; AD derived from the AE that is shown.
void writeAEAndAD(Form1& f) {
    const LineElement& de = f.Line2[1];
    const float dx = static_cast<float>(f.state.ax) - de.X2;
    const float dy = static_cast<float>(f.state.ay) - de.Y2;
    const double d = std::sqrt(static_cast<double>(dx) * dx + static_cast<double>(dy) * dy);
    const double ae = std::floor(d / kPixelsPerTenth + 0.5) / 10;
    f.Label8[kAE].Caption = NumberToText(ae);

    const double a = TextToNumber(f.Label8[kAE].Caption.get());
    double ad = a * 1.5;
    ad = ad * 10;
    ad = ad + 0.5;
    ad = std::floor(ad) / 10;
    f.Label8[kAD].Caption = NumberToText(ad);
}

// The rest of a side in exact tenths: (whole - shown) with the shown value read back.
std::string rest(double wholeTenths, const std::string& shown) {
    const double n = std::round(TextToNumber(shown) * 10);
    return NumberToText((wholeTenths - n) / 10);
}

// Labels on AB stand left of the middle of their piece, labels on AC right of it.
void placeOnAB(LabelElement& label, int16_t vx, int16_t vy, Point d) {
    label.Top = (static_cast<float>(vy) + d.y) / 2 - 20;
    label.Left =
        (static_cast<float>(vx) + d.x) / 2 - 58 + (isWhole(label.Caption) ? kWholeShift : 0);
}
void placeOnAC(LabelElement& label, int16_t vx, int16_t vy, Point e) {
    label.Top = (static_cast<float>(vy) + e.y) / 2 - 20;
    label.Left = (static_cast<float>(vx) + e.x) / 2 + 5;
}

Point pointD(const Form1& f) {
    return {f.Line2[1].X1, f.Line2[1].Y1};
}
Point pointE(const Form1& f) {
    return {f.Line2[1].X2, f.Line2[1].Y2};
}

}  // namespace

void Form1::Check1_Click() {
    if (Check1.Value() == 1) {
        for (size_t i = kAD; i <= kAC; ++i) Label8[i].Visible = true;
        for (size_t i = 0; i <= 11; ++i) Line7[i].Visible = true;
        Label8[kAB].Top = 300;
        Label8[kAB].Left = 270;
        Label8[kAC].Top = 300;
        Label8[kAC].Left = 710;

        const auto resolve = [this](design::BowEnd p) -> Point {
            switch (p.vertex) {
                case 'A':
                    return {static_cast<float>(state.ax), static_cast<float>(state.ay)};
                case 'B':
                    return {static_cast<float>(state.bx), static_cast<float>(state.by)};
                case 'C':
                    return {static_cast<float>(state.cx), static_cast<float>(state.cy)};
                default:
                    return {static_cast<float>(p.at.x), static_cast<float>(p.at.y)};
            }
        };
        for (const design::BowPiece& a : design::kBows) {
            LineElement& l = Line7[a.line];
            const Point from = resolve(a.from), to = resolve(a.to);
            l.X1 = from.x;
            l.Y1 = from.y;
            l.X2 = to.x;
            l.Y2 = to.y;
        }
        ShowLength1();
    } else {
        // With Check2 checked, AD and AE stay for it.
        const size_t firstHidden = Check2.Value() == 1 ? kAB : kAD;
        for (size_t i = firstHidden; i <= kAC; ++i) Label8[i].Visible = false;
        for (size_t i = 0; i <= 11; ++i) Line7[i].Visible = false;
    }
}

void Form1::Check2_Click() {
    if (Check2.Value() == 1) {
        Label8[kAD].Visible = true;
        Label8[kAE].Visible = true;
        Label8[kDB].Visible = true;
        Label8[kEC].Visible = true;
        ShowLength2();
    } else {
        if (Check1.Value() == 0) {
            Label8[kAD].Visible = false;
            Label8[kAE].Visible = false;
        }
        Label8[kDB].Visible = false;
        Label8[kEC].Visible = false;
    }
}

void Form1::ShowLength1() {
    writeAEAndAD(*this);
    placeOnAB(Label8[kAD], state.ax, state.ay, pointD(*this));
    placeOnAC(Label8[kAE], state.ax, state.ay, pointE(*this));
}

void Form1::ShowLength2() {
    writeAEAndAD(*this);
    Label8[kDB].Caption = rest(90, Label8[kAD].Caption);
    Label8[kEC].Caption = rest(60, Label8[kAE].Caption);
    placeOnAB(Label8[kAD], state.ax, state.ay, pointD(*this));
    placeOnAC(Label8[kAE], state.ax, state.ay, pointE(*this));
    placeOnAB(Label8[kDB], state.bx, state.by, pointD(*this));
    placeOnAC(Label8[kEC], state.cx, state.cy, pointE(*this));
}

}  // namespace velmora
