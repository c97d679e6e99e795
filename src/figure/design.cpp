// The window's design: every element's colour, width, font and design caption, and the drawing
// order.
#include "figure/form1.h"

namespace velmora {
namespace {

constexpr Color kWhite{255, 255, 255};
constexpr Color kRed{255, 0, 0};
constexpr Color kYellow{255, 255, 0};
constexpr Color kBlue{0, 0, 255};
constexpr Color kGreen{0, 255, 0};
constexpr Color kOrange{255, 128, 0};
constexpr Color kSurfaceGreen{0, 128, 0};
constexpr Color kWindowGreen{192, 255, 192};
constexpr Color kNavy{0, 0, 128};
constexpr Color kWindowText{0, 0, 0};

constexpr FontSpec kLetterFont{21.75f, 29, true};  // 21.75 pt, not 22
constexpr FontSpec kValueFont{24, 32, true};
constexpr FontSpec kF24B{24, 32, true};
constexpr FontSpec kF12B{12, 16, true};
constexpr FontSpec kF12{12, 16, false};
constexpr FontSpec kDefaultFont{9, 12, false};

template <typename Lines>
void style(Lines& lines, Color color, int16_t width) {
    for (LineElement& l : lines) {
        l.BorderColor = color;
        l.BorderWidth = width;
    }
}

void style(LabelElement& label, const char* caption, Color fore, FontSpec font,
           Color back = kSurfaceGreen) {
    label.Caption = caption;
    label.ForeColor = fore;
    label.BackColor = back;
    label.Font = font;
}

}  // namespace

Form1::Form1() {
    LoadDesign();

    Check1.OnClick([this] { Check1_Click(); });
    Check2.OnClick([this] { Check2_Click(); });
    Option1.OnClick([this](int16_t index) { Option1_Click(index); });

    auto add = [this](auto& array) {
        for (const auto& e : array) drawingOrder_.push_back(&e);
    };
    add(Line1);
    add(Line2);
    drawingOrder_.push_back(&Line3[0]);
    drawingOrder_.push_back(&Line3[1]);
    add(Label2);
    add(Label3);
    drawingOrder_.push_back(&Line3[2]);
    drawingOrder_.push_back(&Line3[3]);
    add(Line4);
    drawingOrder_.push_back(&Label4);
    add(Line5);
    add(Line6);
    add(Label5);
    add(Label8);
    add(Line7);
}

void Form1::LoadDesign() {
    style(Line1, kWhite, 4);
    style(Line2, kRed, 2);
    style(Line3, kYellow, 2);
    style(Line4, kBlue, 2);
    style(Line5, kGreen, 2);
    style(Line6, kOrange, 2);
    style(Line7, kWhite, 1);

    style(Label2[0], "Ａ", kWhite, kLetterFont);
    style(Label2[1], "Ｂ", kWhite, kLetterFont);
    style(Label2[2], "Ｃ", kWhite, kLetterFont);
    style(Label3[1], "Ｄ", kRed, kLetterFont);
    style(Label3[2], "Ｅ", kRed, kLetterFont);
    style(Label4, "Ｆ", kBlue, kLetterFont);
    style(Label5[0], "Ｄ", kOrange, kLetterFont);
    style(Label5[1], "Ｂ", kOrange, kLetterFont);
    style(Label5[2], "Ｆ", kOrange, kLetterFont);
    style(Label8[0], "6", kRed, kValueFont);
    style(Label8[1], "4", kRed, kValueFont);
    style(Label8[2], "9", kWhite, kValueFont);
    style(Label8[3], "6", kWhite, kValueFont);
    style(Label8[4], "3.2", kBlue, kValueFont);
    style(Label8[5], "3.2", kBlue, kValueFont);

    style(Label1, "相似と比", kGreen, kF24B);
    style(Label6[0], "太字", kWindowText, kDefaultFont, kWindowGreen);
    style(Label6[1], "細字", kWindowText, kDefaultFont, kWindowGreen);

    Line8 = LineElement{808, 192, 992, 192, kNavy, 1, LineStyle::Dot, true};

    const auto button = [](CommandButton& b, const char* caption, FontSpec font) {
        b.Caption = caption;
        b.Font = font;
    };
    button(Command1, "初期画面", kDefaultFont);
    button(Command2, "終了", kDefaultFont);
    button(Command3, "ＤＦ", kF12B);
    button(Command4, "コピーを消去", kF12B);
    button(Command5, "メモ", kF12);
    button(Command6, "ＤＥ", kF12B);
    button(Command7, "Hint2", kF12B);
    button(Command8, "Hint1", kF12B);
    Check1.Caption = "長さ１";
    Check1.Font = kF12B;
    Check2.Caption = "長さ２";
    Check2.Font = kF12B;

    const char* const pens[] = {"赤色", "黄色", "青色", "消しゴム"};
    for (size_t i = 0; i < Option1.size(); ++i) Option1[i].Caption = pens[i % 4];
    Option1[0].Value = true;  // selected in the design
}

}  // namespace velmora
