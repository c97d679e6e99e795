// The window's design as plain data: its size and colours, every control's place, caption and font,
// the tab order, and the catalogue of the figure's elements in drawing order. Every front end reads
// it from here.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "figure/catalogue.h"
#include "figure/elements.h"

namespace velmora {

struct Size {
    int16_t width, height;
};

// A place in the window's client area, in pixels (15 twips to a pixel).
struct Rect {
    int16_t left, top, width, height;
};

// A whole pixel of gamen.
struct Pixel {
    int16_t x, y;
};

namespace design {

// The one face of every caption: the design's Japanese Gothic, shipped with the program.
inline constexpr char kFontFamily[] = "Velmora Gothic";

inline constexpr Size kClientArea{1014, 700};
inline constexpr Color kWindowColor{192, 255, 192};
inline constexpr Color kWindowText{0, 0, 0};
// The controls' usual look, whatever the desktop's theme: a button's face, a check box's box, a
// greyed caption (4.5:1 on the face and on the window), and the highlight.
inline constexpr Color kButtonFace{212, 208, 200};
inline constexpr Color kBoxColor{255, 255, 255};
inline constexpr Color kDisabledText{85, 85, 85};
inline constexpr Color kHighlight{0, 0, 128};
inline constexpr Color kHighlightText{255, 255, 255};
// The ring around what has the keyboard's focus, a control or one of gamen's stops: black is
// 18:1 on the window and 4:1 on gamen's green.
inline constexpr Color kFocusRing{0, 0, 0};
inline constexpr int16_t kFocusRingWidth = 2;

// gamen: its drawing area, and the sunken border of two pixels around it.
inline constexpr Size kSurface{789, 637};
inline constexpr Color kSurfaceColor{0, 128, 0};
inline constexpr int16_t kSurfaceBorder = 2;
// The border's shades: the outer and inner top-left edges, then the outer and inner bottom-right.
inline constexpr std::array<Color, 4> kBorderShades = {
    {{128, 128, 128}, {64, 64, 64}, {255, 255, 255}, {212, 208, 200}}};

// The fixed triangle ABC, and D and E where DE first stands: the points of AB and AC on y = 412,
// to the nearest pixel.
inline constexpr Pixel kA{600, 137}, kB{124, 550}, kC{676, 550};
inline constexpr Pixel kStartD{283, 412}, kStartE{651, 412};

// Where each letter's box stands from its point, in surface pixels: Ａ, Ｂ, Ｃ by the vertices; Ｄ
// left of D and Ｅ right of E, the two swapped while DE lies above A; Ｆ below F; the copy's
// letters by its corners D, B and F.
struct Offset {
    int16_t dx, dy;
};
inline constexpr Offset kLetterA{10, -15}, kLetterB{-60, -30}, kLetterC{30, -30};
inline constexpr Offset kLetterLeft{-40, -15}, kLetterRight{5, -15};
inline constexpr Offset kLetterF{0, 5};
inline constexpr Offset kCopyLetterD{-35, -15}, kCopyLetterB{-60, -15}, kCopyLetterF{0, 5};

// The two length bows: twelve pieces of Line7, along AB from A to B, then along AC from A to C,
// each bow with a gap for its side's length. An end is a vertex of the triangle or a fixed point.
struct BowEnd {
    char vertex;  // 'A', 'B', 'C', or 0 for the point `at`
    Pixel at;
};
struct BowPiece {
    size_t line;  // the index in Line7
    BowEnd from, to;
};
inline constexpr BowEnd kBowA{'A', {}}, kBowB{'B', {}}, kBowC{'C', {}};
constexpr BowEnd bowAt(int16_t x, int16_t y) {
    return {0, {x, y}};
}
inline constexpr std::array<BowPiece, 12> kBows = {{
    {0, kBowA, bowAt(518, 162)},
    {8, bowAt(518, 162), bowAt(365, 246)},
    {1, bowAt(365, 246), bowAt(290, 305)},
    {2, bowAt(263, 330), bowAt(227, 365)},
    {9, bowAt(227, 365), bowAt(154, 475)},
    {3, bowAt(154, 475), kBowB},
    {4, kBowA, bowAt(648, 177)},
    {10, bowAt(648, 177), bowAt(700, 256)},
    {5, bowAt(700, 256), bowAt(715, 295)},
    {6, bowAt(723, 338), bowAt(723, 394)},
    {11, bowAt(723, 394), bowAt(700, 500)},
    {7, bowAt(700, 500), kBowC},
}};

inline constexpr FontSpec kDefaultFont{12, false};  // 9 points: the window's default
inline constexpr FontSpec kF12{16, false};
inline constexpr FontSpec kF12B{16, true};
inline constexpr FontSpec kF24B{32, true};
inline constexpr FontSpec kLetterFont{29, true};  // 21.75 points, not 22

inline constexpr Color kWhite{255, 255, 255};
inline constexpr Color kRed{255, 0, 0};
inline constexpr Color kYellow{255, 255, 0};
inline constexpr Color kBlue{0, 0, 255};
inline constexpr Color kGreen{0, 255, 0};
inline constexpr Color kOrange{255, 128, 0};
inline constexpr Color kNavy{0, 0, 128};

// The dotted separator between the controls for DE and those below it: from x1 to x2 along the
// row y, `dash` pixels drawn and `gap` left out in turn from x1.
struct SeparatorDesign {
    int16_t x1, x2, y;
    Color color;
    int16_t width;
    int16_t dash, gap;
};
inline constexpr SeparatorDesign kSeparator{808, 992, 192, kNavy, 1, 1, 1};

// Every character that a length value's caption can hold.
inline constexpr char kValueCharacters[] = "0123456789.-";

}  // namespace design

// The controls of the window, named for what they do, in the order of the design's names: each
// one's comment gives that name, which the design table keeps.
enum class Control : uint8_t {
    Heading,        // Label1, 相似と比
    BoldLabel,      // Label6(0), 太字
    ThinLabel,      // Label6(1), 細字
    InitialScreen,  // Command1, 初期画面
    Quit,           // Command2, 終了
    DF,             // Command3, ＤＦ
    EraseCopy,      // Command4, コピーを消去
    Memo,           // Command5, メモ
    DE,             // Command6, ＤＥ
    Hint2,          // Command7
    Hint1,          // Command8
    Lengths1,       // Check1, 長さ１
    Lengths2,       // Check2, 長さ２
    ThinRed,        // Option1(0) to (3): the thin pens
    ThinYellow,
    ThinBlue,
    ThinEraser,
    BoldRed,  // Option1(4) to (7): the bold pens
    BoldYellow,
    BoldBlue,
    BoldEraser,
    gamen,  // the drawing surface (画面)
};
inline constexpr size_t kControlCount = static_cast<size_t>(Control::gamen) + 1;

enum class ControlKind : uint8_t { Label, Button, CheckBox, Option, Surface };

struct ControlDesign {
    Control id;
    ControlKind kind;
    const char* name;
    Text caption;  // in the catalogues; gamen shows none, and this names it
    Rect place;    // for gamen, its border included
    FontSpec font;
    Color fore, back;  // a label's text and box
    int8_t tab;        // place in the keyboard's focus order, or -1 for none
};

namespace design {

// Option1(0) to (3) are the thin row, (4) to (7) the bold row above it.
inline constexpr std::array<ControlDesign, kControlCount> kControls = {{
    {Control::Heading,
     ControlKind::Label,
     "Label1",
     Text::Heading,
     {24, 8, 125, 33},
     kF24B,
     kGreen,
     kSurfaceColor,
     -1},
    // 145 and 385 twips are not whole pixels.
    {Control::BoldLabel,
     ControlKind::Label,
     "Label6(0)",
     Text::BoldLabel,
     {488, 10, 24, 12},
     kDefaultFont,
     kWindowText,
     kWindowColor,
     -1},
    {Control::ThinLabel,
     ControlKind::Label,
     "Label6(1)",
     Text::ThinLabel,
     {488, 26, 24, 12},
     kDefaultFont,
     kWindowText,
     kWindowColor,
     -1},
    {Control::InitialScreen,
     ControlKind::Button,
     "Command1",
     Text::InitialScreen,
     {176, 8, 81, 33},
     kDefaultFont,
     kWindowText,
     kWindowColor,
     1},
    {Control::Quit,
     ControlKind::Button,
     "Command2",
     Text::Quit,
     {912, 656, 89, 33},
     kDefaultFont,
     kWindowText,
     kWindowColor,
     2},
    {Control::DF,
     ControlKind::Button,
     "Command3",
     Text::DF,
     {840, 256, 81, 33},
     kF12B,
     kWindowText,
     kWindowColor,
     3},
    {Control::EraseCopy,
     ControlKind::Button,
     "Command4",
     Text::EraseCopy,
     {840, 360, 137, 33},
     kF12B,
     kWindowText,
     kWindowColor,
     4},
    {Control::Memo,
     ControlKind::Button,
     "Command5",
     Text::Memo,
     {408, 8, 65, 33},
     kF12,
     kWindowText,
     kWindowColor,
     5},
    {Control::DE,
     ControlKind::Button,
     "Command6",
     Text::DE,
     {840, 48, 81, 33},
     kF12B,
     kWindowText,
     kWindowColor,
     14},
    {Control::Hint2,
     ControlKind::Button,
     "Command7",
     Text::Hint2,
     {840, 304, 81, 33},
     kF12B,
     kWindowText,
     kWindowColor,
     18},
    {Control::Hint1,
     ControlKind::Button,
     "Command8",
     Text::Hint1,
     {840, 136, 81, 33},
     kF12B,
     kWindowText,
     kWindowColor,
     15},
    {Control::Lengths1,
     ControlKind::CheckBox,
     "Check1",
     Text::Lengths1,
     {848, 96, 73, 25},
     kF12B,
     kWindowText,
     kWindowColor,
     16},
    {Control::Lengths2,
     ControlKind::CheckBox,
     "Check2",
     Text::Lengths2,
     {848, 216, 73, 25},
     kF12B,
     kWindowText,
     kWindowColor,
     17},
    {Control::ThinRed,
     ControlKind::Option,
     "Option1(0)",
     Text::Red,
     {520, 24, 49, 17},
     kDefaultFont,
     kWindowText,
     kWindowColor,
     6},
    {Control::ThinYellow,
     ControlKind::Option,
     "Option1(1)",
     Text::Yellow,
     {576, 24, 49, 17},
     kDefaultFont,
     kWindowText,
     kWindowColor,
     7},
    {Control::ThinBlue,
     ControlKind::Option,
     "Option1(2)",
     Text::Blue,
     {632, 24, 49, 17},
     kDefaultFont,
     kWindowText,
     kWindowColor,
     8},
    {Control::ThinEraser,
     ControlKind::Option,
     "Option1(3)",
     Text::Eraser,
     {680, 24, 65, 17},
     kDefaultFont,
     kWindowText,
     kWindowColor,
     9},
    {Control::BoldRed,
     ControlKind::Option,
     "Option1(4)",
     Text::Red,
     {520, 8, 49, 17},
     kDefaultFont,
     kWindowText,
     kWindowColor,
     10},
    {Control::BoldYellow,
     ControlKind::Option,
     "Option1(5)",
     Text::Yellow,
     {576, 8, 49, 17},
     kDefaultFont,
     kWindowText,
     kWindowColor,
     11},
    {Control::BoldBlue,
     ControlKind::Option,
     "Option1(6)",
     Text::Blue,
     {632, 8, 49, 17},
     kDefaultFont,
     kWindowText,
     kWindowColor,
     12},
    {Control::BoldEraser,
     ControlKind::Option,
     "Option1(7)",
     Text::Eraser,
     {680, 8, 65, 17},
     kDefaultFont,
     kWindowText,
     kWindowColor,
     13},
    {Control::gamen,
     ControlKind::Surface,
     "gamen",
     Text::Figure,
     {8, 48, 793, 641},
     kDefaultFont,
     kWindowText,
     kSurfaceColor,
     0},
}};

inline constexpr const ControlDesign& control(Control id) {
    return kControls[static_cast<size_t>(id)];
}

// Option1(index), by its index in the group.
inline constexpr Control option(size_t index) {
    return static_cast<Control>(static_cast<size_t>(Control::ThinRed) + index);
}

// A control's caption in a language: none for gamen.
inline constexpr const char* caption(Control id, Language language = Language::ja) {
    const ControlDesign& c = control(id);
    return c.kind == ControlKind::Surface ? "" : text(c.caption, language);
}

// ふりがな: a control's caption in runs with the readings of its kanji, in Japanese; none in
// another language, nor for a caption without kanji.
inline constexpr Ruby ruby(Control id, Language language = Language::ja) {
    const ControlDesign& c = control(id);
    if (language != Language::ja || c.kind == ControlKind::Surface) return {kRubyRuns, 0};
    return kRubies[static_cast<size_t>(c.caption)];
}

// With ふりがな shown, the readings stand above their kanji, half the caption's size and no larger
// than the design's smallest captions. A label's box grows above its caption to hold them; the
// controls lie elsewhere where the design leaves them no room: the heading moves up so that it
// stays clear of gamen, the thin pens' row and its label move down under the readings of the bold
// row, whose label moves up as far as its box grew, so that each caption stays beside its pens.
struct RubyPlace {
    Control id;
    Rect place;
};
inline constexpr std::array<RubyPlace, 7> kRubyPlaces = {{
    {Control::Heading, {24, 2, 125, 45}},
    {Control::BoldLabel, {488, 4, 24, 18}},
    {Control::ThinLabel, {488, 26, 24, 18}},
    {Control::ThinRed, {520, 30, 49, 17}},
    {Control::ThinYellow, {576, 30, 49, 17}},
    {Control::ThinBlue, {632, 30, 49, 17}},
    {Control::ThinEraser, {680, 30, 65, 17}},
}};

// A control's place with ふりがな shown or not.
inline constexpr Rect place(Control id, bool furigana) {
    if (furigana)
        for (const RubyPlace& r : kRubyPlaces)
            if (r.id == id) return r.place;
    return control(id).place;
}

// A reading's size for a caption of `pixels`: also the room that a label's box grows by above it.
inline constexpr int16_t rubyPixels(int16_t pixels) {
    return static_cast<int16_t>(pixels / 2 < 12 ? pixels / 2 : 12);
}

// The language whose tag is `tag`, in any case ("pt-br" is Português (Brasil)); false for none.
bool LanguageOfTag(const char* tag, Language& language);

// What a screen reader calls each pen, by option index: the captions alone name four colours twice,
// and only the places of the rows tell 細字 from 太字.
inline constexpr std::array<Text, 8> kPenNames = {
    {Text::PenThinRed, Text::PenThinYellow, Text::PenThinBlue, Text::PenThinEraser,
     Text::PenBoldRed, Text::PenBoldYellow, Text::PenBoldBlue, Text::PenBoldEraser}};

// What a screen reader calls a control: a pen by its row and colour, gamen as the figure, any other
// control by its caption.
inline constexpr const char* accessibleName(Control id, Language language = Language::ja) {
    if (id >= Control::ThinRed && id <= Control::BoldEraser)
        return text(kPenNames[static_cast<size_t>(id) - static_cast<size_t>(Control::ThinRed)],
                    language);
    return text(control(id).caption, language);
}

}  // namespace design

// The elements of gamen, in drawing order: each is drawn over all before it.
enum class ElementId : uint8_t {
    Line1_0,
    Line1_1,
    Line1_2,  // sides AB, BC, CA
    Line2_0,
    Line2_1,
    Line2_2,  // hint AD, segment DE, hint EA
    Line3_0,
    Line3_1,  // the parallel mark on BC
    Label2_0,
    Label2_1,
    Label2_2,
    Label3_1,
    Label3_2,
    Line3_2,
    Line3_3,  // the parallel mark on DE
    Line4_0,
    Line4_1,
    Line4_2,  // hint DB, hint BF, the parallel DF
    Label4,
    Line5_0,
    Line5_1,
    Line5_2,
    Line5_3,  // the marks on DF and on CA
    Line6_0,
    Line6_1,
    Line6_2,  // the copy of DB, BF, FD
    Label5_0,
    Label5_1,
    Label5_2,
    Label8_0,
    Label8_1,
    Label8_2,
    Label8_3,
    Label8_4,
    Label8_5,  // AD, AE, AB, AC, DB, EC
    Line7_0,
    Line7_1,
    Line7_2,
    Line7_3,
    Line7_4,
    Line7_5,  // the length bows
    Line7_6,
    Line7_7,
    Line7_8,
    Line7_9,
    Line7_10,
    Line7_11,
};
inline constexpr size_t kElementCount = static_cast<size_t>(ElementId::Line7_11) + 1;

enum class ElementKind : uint8_t { Line, Label };

struct ElementDesign {
    ElementId id;
    ElementKind kind;
    const char* name;
    Color color;          // a line's, or a label's text
    int16_t width;        // a line's, in pixels
    const char* caption;  // a label's design caption
    FontSpec font;        // a label's
};

namespace design {

// The catalogue in drawing order; a label's box is the surface's colour.
inline constexpr std::array<ElementDesign, kElementCount> kElements = {{
    {ElementId::Line1_0, ElementKind::Line, "Line1(0)", kWhite, 4, "", {}},
    {ElementId::Line1_1, ElementKind::Line, "Line1(1)", kWhite, 4, "", {}},
    {ElementId::Line1_2, ElementKind::Line, "Line1(2)", kWhite, 4, "", {}},
    {ElementId::Line2_0, ElementKind::Line, "Line2(0)", kRed, 2, "", {}},
    {ElementId::Line2_1, ElementKind::Line, "Line2(1)", kRed, 2, "", {}},
    {ElementId::Line2_2, ElementKind::Line, "Line2(2)", kRed, 2, "", {}},
    {ElementId::Line3_0, ElementKind::Line, "Line3(0)", kYellow, 2, "", {}},
    {ElementId::Line3_1, ElementKind::Line, "Line3(1)", kYellow, 2, "", {}},
    {ElementId::Label2_0, ElementKind::Label, "Label2(0)", kWhite, 0, "Ａ", kLetterFont},
    {ElementId::Label2_1, ElementKind::Label, "Label2(1)", kWhite, 0, "Ｂ", kLetterFont},
    {ElementId::Label2_2, ElementKind::Label, "Label2(2)", kWhite, 0, "Ｃ", kLetterFont},
    {ElementId::Label3_1, ElementKind::Label, "Label3(1)", kRed, 0, "Ｄ", kLetterFont},
    {ElementId::Label3_2, ElementKind::Label, "Label3(2)", kRed, 0, "Ｅ", kLetterFont},
    {ElementId::Line3_2, ElementKind::Line, "Line3(2)", kYellow, 2, "", {}},
    {ElementId::Line3_3, ElementKind::Line, "Line3(3)", kYellow, 2, "", {}},
    {ElementId::Line4_0, ElementKind::Line, "Line4(0)", kBlue, 2, "", {}},
    {ElementId::Line4_1, ElementKind::Line, "Line4(1)", kBlue, 2, "", {}},
    {ElementId::Line4_2, ElementKind::Line, "Line4(2)", kBlue, 2, "", {}},
    {ElementId::Label4, ElementKind::Label, "Label4", kBlue, 0, "Ｆ", kLetterFont},
    {ElementId::Line5_0, ElementKind::Line, "Line5(0)", kGreen, 2, "", {}},
    {ElementId::Line5_1, ElementKind::Line, "Line5(1)", kGreen, 2, "", {}},
    {ElementId::Line5_2, ElementKind::Line, "Line5(2)", kGreen, 2, "", {}},
    {ElementId::Line5_3, ElementKind::Line, "Line5(3)", kGreen, 2, "", {}},
    {ElementId::Line6_0, ElementKind::Line, "Line6(0)", kOrange, 2, "", {}},
    {ElementId::Line6_1, ElementKind::Line, "Line6(1)", kOrange, 2, "", {}},
    {ElementId::Line6_2, ElementKind::Line, "Line6(2)", kOrange, 2, "", {}},
    {ElementId::Label5_0, ElementKind::Label, "Label5(0)", kOrange, 0, "Ｄ", kLetterFont},
    {ElementId::Label5_1, ElementKind::Label, "Label5(1)", kOrange, 0, "Ｂ", kLetterFont},
    {ElementId::Label5_2, ElementKind::Label, "Label5(2)", kOrange, 0, "Ｆ", kLetterFont},
    {ElementId::Label8_0, ElementKind::Label, "Label8(0)", kRed, 0, "6", kF24B},
    {ElementId::Label8_1, ElementKind::Label, "Label8(1)", kRed, 0, "4", kF24B},
    {ElementId::Label8_2, ElementKind::Label, "Label8(2)", kWhite, 0, "9", kF24B},
    {ElementId::Label8_3, ElementKind::Label, "Label8(3)", kWhite, 0, "6", kF24B},
    {ElementId::Label8_4, ElementKind::Label, "Label8(4)", kBlue, 0, "3.2", kF24B},
    {ElementId::Label8_5, ElementKind::Label, "Label8(5)", kBlue, 0, "3.2", kF24B},
    {ElementId::Line7_0, ElementKind::Line, "Line7(0)", kWhite, 1, "", {}},
    {ElementId::Line7_1, ElementKind::Line, "Line7(1)", kWhite, 1, "", {}},
    {ElementId::Line7_2, ElementKind::Line, "Line7(2)", kWhite, 1, "", {}},
    {ElementId::Line7_3, ElementKind::Line, "Line7(3)", kWhite, 1, "", {}},
    {ElementId::Line7_4, ElementKind::Line, "Line7(4)", kWhite, 1, "", {}},
    {ElementId::Line7_5, ElementKind::Line, "Line7(5)", kWhite, 1, "", {}},
    {ElementId::Line7_6, ElementKind::Line, "Line7(6)", kWhite, 1, "", {}},
    {ElementId::Line7_7, ElementKind::Line, "Line7(7)", kWhite, 1, "", {}},
    {ElementId::Line7_8, ElementKind::Line, "Line7(8)", kWhite, 1, "", {}},
    {ElementId::Line7_9, ElementKind::Line, "Line7(9)", kWhite, 1, "", {}},
    {ElementId::Line7_10, ElementKind::Line, "Line7(10)", kWhite, 1, "", {}},
    {ElementId::Line7_11, ElementKind::Line, "Line7(11)", kWhite, 1, "", {}},
}};

inline constexpr const ElementDesign& element(ElementId id) {
    return kElements[static_cast<size_t>(id)];
}

}  // namespace design
}  // namespace velmora
