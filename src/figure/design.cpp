// The window's design put onto the model: every element's colour, width, font and caption, from
// the design data.
#include <cctype>

#include "figure/board_design.h"
#include "figure/form1.h"

namespace velmora {
namespace {

// Lookups turn an id straight into an index, so an entry out of order would hand out another one's
// data. Checked while compiling: a new id in the middle of an enum stops the build until its table
// follows.
template <typename Table>
constexpr bool inIdOrder(const Table& table) {
    for (size_t i = 0; i < table.size(); ++i)
        if (static_cast<size_t>(table[i].id) != i) return false;
    return true;
}
static_assert(inIdOrder(design::kControls), "the controls' table is indexed by Control");
static_assert(inIdOrder(design::kElements), "the catalogue is indexed by ElementId");
static_assert(inIdOrder(design::kBoardCommands), "the board's commands are indexed by their id");

}  // namespace

Form1::Form1() {
    // The arrays in catalogue order; ids follow the drawing order.
    size_t next = 0;
    // `next` runs on across both pointer tables, so each id fills its slot in just one of them.
    // `to` is included.
    const auto lines = [&](auto& array, size_t from, size_t to) {
        for (size_t i = from; i <= to; ++i) lineById_[next++] = &array[i];
    };
    const auto labels = [&](auto& array) {
        for (auto& label : array) labelById_[next++] = &label;
    };
    // These calls must keep to ElementId's order. Line3 is taken in two parts because the letters
    // come between: Line3(0) and (1) get ids 6 and 7, the letters 8 to 12, and Line3(2) gets 13.
    lines(Line1, 0, 2);
    lines(Line2, 0, 2);
    lines(Line3, 0, 1);
    labels(Label2);
    labels(Label3);
    lines(Line3, 2, 3);
    lines(Line4, 0, 2);
    labelById_[next++] = &Label4;
    lines(Line5, 0, 3);
    lines(Line6, 0, 2);
    labels(Label5);
    labels(Label8);
    lines(Line7, 0, 11);

    // After the tables are filled, since LoadDesign() reaches the elements through them.
    LoadDesign();
    Check1.OnClick([this] { Check1_Click(); });
    Check2.OnClick([this] { Check2_Click(); });
    Option1.OnClick([this](int16_t index) { Option1_Click(index); });
}

void Form1::LoadDesign() {
    gamen.BackColor = design::kSurfaceColor;
    for (const ElementDesign& d : design::kElements) {
        if (d.kind == ElementKind::Line) {
            LineElement& l = line(d.id);
            l.BorderColor = d.color;
            l.BorderWidth = d.width;
        } else {
            LabelElement& l = label(d.id);
            l.Caption = d.caption;
            l.ForeColor = d.color;
            l.BackColor = design::kSurfaceColor;
            l.Font = d.font;
        }
    }

    Option1[0].Value = true;  // selected in the design

    // The design is where everything starts, not a change to show.
    ChangeList settled;
    TakeChanges(settled);
}

// Compares without regard to the case of ASCII letters. `language` is left untouched when no tag
// matches.
bool design::LanguageOfTag(const char* tag, Language& language) {
    for (size_t l = 0; l < kCatalogues.size(); ++l) {
        const char* a = kCatalogues[l].tag;
        const char* b = tag;
        while (*a && *b &&
               std::tolower(static_cast<unsigned char>(*a)) ==
                   std::tolower(static_cast<unsigned char>(*b))) {
            ++a;
            ++b;
        }
        // Both must end together: "pt" against "pt-br" stops with "-br" left over and does not
        // match.
        if (*a == '\0' && *b == '\0') {
            language = static_cast<Language>(l);
            return true;
        }
    }
    return false;
}

// `id` must be a line's, as label() needs a label's: the constructor fills no slot here for the
// other kind.
const LineElement& Form1::line(ElementId id) const {
    return *lineById_[static_cast<size_t>(id)];
}
const LabelElement& Form1::label(ElementId id) const {
    return *labelById_[static_cast<size_t>(id)];
}
LineElement& Form1::line(ElementId id) {
    return *lineById_[static_cast<size_t>(id)];
}
LabelElement& Form1::label(ElementId id) {
    return *labelById_[static_cast<size_t>(id)];
}

// Whatever `out` held is dropped first. The changes come in id order, which is the drawing order,
// and an element without any is left out.
void Form1::TakeChanges(ChangeList& out) {
    out.clear();
    for (size_t i = 0; i < kElementCount; ++i) {
        const uint8_t what =
            lineById_[i] ? lineById_[i]->TakeChanges() : labelById_[i]->TakeChanges();
        if (what != 0) out.push({static_cast<ElementId>(i), what});
    }
}

}  // namespace velmora
