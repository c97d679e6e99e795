// The screen reader's texts, built from the elements as they are shown: a length is its caption,
// never worked out again.
#include "interaction/accessible_text.h"

#include <cmath>

#include "figure/number_text.h"

namespace velmora {
namespace {

// Where a catalogue's text takes a number.
constexpr char kPlaceholder[] = "{}";

// Each part of the figure, told while the element that shows it is visible.
struct Part {
    ElementId shownBy;
    Text text;
};
constexpr Part kParts[] = {
    {ElementId::Line2_1, Text::PartDE},        {ElementId::Line2_0, Text::PartHint1},
    {ElementId::Label8_2, Text::PartLengths1}, {ElementId::Label8_4, Text::PartLengths2},
    {ElementId::Line4_2, Text::PartDF},        {ElementId::Line4_0, Text::PartHint2},
    {ElementId::Line6_0, Text::PartCopy},
};

// The length values that move with DE, with the sides they measure: the figure's own letters.
struct MovingLength {
    ElementId shownBy;
    const char* side;
};
constexpr MovingLength kMovingLengths[] = {{ElementId::Label8_0, "ＡＤ＝"},
                                           {ElementId::Label8_1, "ＡＥ＝"},
                                           {ElementId::Label8_4, "ＤＢ＝"},
                                           {ElementId::Label8_5, "ＥＣ＝"}};

bool shown(const Form1& f, ElementId id) {
    return design::element(id).kind == ElementKind::Line ? f.line(id).Visible.get()
                                                         : f.label(id).Visible.get();
}

// Appends a whole number of pixels in the form of the language's text for its direction, after
// `before`, unless it is 0; returns whether it did.
bool appendOffset(std::string& text, const char* before, float pixels, Language language,
                  Text negative, Text positive) {
    const double n = std::round(std::fabs(pixels));
    if (n == 0) return false;
    text.append(before).append(Filled(pixels < 0 ? negative : positive, language, NumberToText(n)));
    return true;
}

}  // namespace

std::string Filled(Text t, Language language, const std::string& value) {
    std::string filled = text(t, language);
    for (size_t at = filled.find(kPlaceholder); at != std::string::npos;
         at = filled.find(kPlaceholder, at + value.size()))
        filled.replace(at, sizeof kPlaceholder - 1, value);
    return filled;
}

std::string FigureDescription(const Form1& f) {
    std::string said = text(Text::Triangle, f.language);
    for (const Part& p : kParts)
        if (shown(f, p.shownBy)) said += text(p.text, f.language);
    return said;
}

const char* StopName(KeyStop stop, Language language) {
    return text(stop == KeyStop::DE ? Text::StopDE : Text::StopCopy, language);
}

std::string StopValueText(const Form1& f, KeyStop stop) {
    const Language l = f.language;
    const char* separator = text(Text::ValueSeparator, l);
    std::string said;
    if (stop == KeyStop::DE) {
        for (const MovingLength& m : kMovingLengths) {
            if (!shown(f, m.shownBy)) continue;
            if (!said.empty()) said += separator;
            said.append(m.side).append(f.label(m.shownBy).Caption.get());
        }
        return said.empty() ? text(Text::NoLengths, l) : said;
    }
    if (!f.Line6[0].Visible) return text(Text::NoCopy, l);
    said = text(Text::CopyFromA, l);
    const bool across =
        appendOffset(said, "", f.Line6[0].X1 - f.state.ax, l, Text::CopyLeft, Text::CopyRight);
    const bool down = appendOffset(said, across ? separator : "", f.Line6[0].Y1 - f.state.ay, l,
                                   Text::CopyUp, Text::CopyDown);
    return across || down ? said : text(Text::CopyOnA, l);
}

}  // namespace velmora
