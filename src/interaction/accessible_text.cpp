// The screen reader's texts, built from the elements as they are shown: a length is its caption,
// never worked out again.
#include "interaction/accessible_text.h"

#include <cmath>

#include "figure/number_text.h"

namespace velmora {
namespace {

// Each part of the figure, told while the element that shows it is visible.
struct Part {
    ElementId shownBy;
    const char* text;
};
constexpr Part kParts[] = {
    {ElementId::Line2_1, "ＢＣに平行な線分ＤＥ、ＤはＡＢ上、ＥはＡＣ上。"},
    {ElementId::Line2_0, "ヒント１、三角形ＡＤＥ。"},
    {ElementId::Label8_2, "長さ１、ＡＤ、ＡＥ、ＡＢ、ＡＣの長さ。"},
    {ElementId::Label8_4, "長さ２、ＡＤ、ＡＥ、ＤＢ、ＥＣの長さ。"},
    {ElementId::Line4_2, "ＡＣに平行な線分ＤＦ、ＦはＢＣ上。"},
    {ElementId::Line4_0, "ヒント２、三角形ＤＢＦ。"},
    {ElementId::Line6_0, "三角形ＤＢＦのコピー。"},
};

// The length values that move with DE, with the sides they measure.
constexpr Part kMovingLengths[] = {{ElementId::Label8_0, "ＡＤ＝"},
                                   {ElementId::Label8_1, "ＡＥ＝"},
                                   {ElementId::Label8_4, "ＤＢ＝"},
                                   {ElementId::Label8_5, "ＥＣ＝"}};

bool shown(const Form1& f, ElementId id) {
    return design::element(id).kind == ElementKind::Line ? f.line(id).Visible.get()
                                                         : f.label(id).Visible.get();
}

// Appends a whole number of pixels with its direction after `before`, unless it is 0; returns
// whether it did.
bool appendOffset(std::string& text, const char* before, float pixels, const char* negative,
                  const char* positive) {
    const double n = std::round(std::fabs(pixels));
    if (n == 0) return false;
    text.append(before).append(pixels < 0 ? negative : positive).append(NumberToText(n));
    text += "ピクセル";
    return true;
}

}  // namespace

std::string FigureDescription(const Form1& f) {
    std::string text = "三角形ＡＢＣ、ＡＢ＝９、ＡＣ＝６。";
    for (const Part& p : kParts)
        if (shown(f, p.shownBy)) text += p.text;
    return text;
}

const char* StopName(KeyStop stop) {
    return stop == KeyStop::DE ? "線分ＤＥ" : "三角形ＤＢＦのコピー";
}

std::string StopValueText(const Form1& f, KeyStop stop) {
    std::string text;
    if (stop == KeyStop::DE) {
        for (const Part& l : kMovingLengths) {
            if (!shown(f, l.shownBy)) continue;
            if (!text.empty()) text += "、";
            text.append(l.text).append(f.label(l.shownBy).Caption.get());
        }
        return text.empty() ? "長さは表示されていません" : text;
    }
    if (!f.Line6[0].Visible) return "コピーはまだありません";
    text = "コピーのＤはＡから";
    const bool across = appendOffset(text, "", f.Line6[0].X1 - f.state.ax, "左へ", "右へ");
    const bool down =
        appendOffset(text, across ? "、" : "", f.Line6[0].Y1 - f.state.ay, "上へ", "下へ");
    return across || down ? text : "コピーのＤはＡに重なっています";
}

}  // namespace velmora
