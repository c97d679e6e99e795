// The design data written out as JSON: controls and elements in their tables' order, so that an
// index into either array is a `Control` or an `ElementId`.
#include "interaction/design_json.h"

#include "figure/board_design.h"
#include "figure/design.h"
#include "figure/form1.h"
#include "figure/profiles.h"
#include "interaction/key_guide.h"
#include "interaction/stops.h"

namespace velmora {
namespace {

// The quote and the backslash are the two characters escaped, so a"b comes out as "a\"b". Other
// bytes are copied as they stand, which leaves UTF-8 whole. The text must not be null, and must
// hold no control characters, since JSON takes those in escaped form alone.
std::string quoted(const char* text) {
    std::string out = "\"";
    for (const char* p = text; *p; ++p) {
        // The escaping backslash goes out first and the character itself follows on the next line,
        // so one pass over the text is enough.
        if (*p == '"' || *p == '\\') out += '\\';
        out += *p;
    }
    return out + "\"";
}

// Integers only: a fractional argument would be cut to a whole number on its way into the
// parameter.
std::string number(int n) {
    return std::to_string(n);
}

// A colour is an array of red, green and blue in that order, so 255, 128, 0 gives [255,128,0]. A
// reader depends on the positions, as there are no keys.
std::string colour(Color c) {
    return "[" + number(c.r) + "," + number(c.g) + "," + number(c.b) + "]";
}

// Positional as well: the pixel size, then a JSON boolean for bold, e.g. [16,true].
std::string font(FontSpec f) {
    return "[" + number(f.pixelSize) + "," + (f.bold ? "true" : "false") + "]";
}

std::string pair(int a, int b) {
    return "[" + number(a) + "," + number(b) + "]";
}

std::string point(Pixel p) {
    return pair(p.x, p.y);
}

std::string offset(design::Offset o) {
    return pair(o.dx, o.dy);
}

// An end that names a corner of the triangle is written with that corner's own coordinates, so it
// follows kA, kB or kC if they change. With any other vertex value, `at` holds the point.
std::string bowEnd(design::BowEnd end) {
    switch (end.vertex) {
        case 'A':
            return point(design::kA);
        case 'B':
            return point(design::kB);
        case 'C':
            return point(design::kC);
        default:
            return point(end.at);
    }
}

const char* kindName(ControlKind kind) {
    switch (kind) {
        case ControlKind::Label:
            return "label";
        case ControlKind::Button:
            return "button";
        case ControlKind::CheckBox:
            return "checkbox";
        case ControlKind::Option:
            return "option";
        case ControlKind::Surface:
            return "surface";
    }
    // Reached only by a value outside the enumerators above. With no default case in the switch, a
    // compiler can warn when a new kind is left out.
    return "";
}

// The dash is a pair of dash length and gap. A mark other than Underline is written as an empty
// string, so the key is there in each look.
std::string look(const Look& l) {
    return "{\"color\":" + colour(l.color) + ",\"width\":" + number(l.width) +
           ",\"dash\":" + pair(l.dash, l.gap) + ",\"mark\":\"" +
           (l.mark == Mark::Underline ? "underline" : "") + "\"}";
}

// A profile, with each element's looks by the colours that the lesson gives it: its design's, and
// the held colour for DE. The standard profile has none: the model's colours are drawn.
std::string profile(const ProfileDesign& p, Language language) {
    // The language affects the profile's name alone; the key stays the same in each language.
    std::string j = "{\"key\":" + quoted(p.key) + ",\"name\":" + quoted(text(p.name, language)) +
                    ",\"surfaceColor\":" + colour(p.surface) +
                    ",\"stopRing\":" + colour(p.stopRing) + ",\"ink\":[";
    // The ink of each of the design's pens, the erasers' surface first.
    j += "[" + colour(design::kSurfaceColor) + "," + colour(InkColorOf(p, design::kSurfaceColor)) +
         "]";
    // Each entry is a pair, the pen's colour in the design and then the colour this profile draws
    // it in, so a reader finds the ink by matching the first.
    for (const Color ink : kInkColors)
        j += ",[" + colour(ink) + "," + colour(InkColorOf(p, ink)) + "]";
    j += "],\"elements\":";
    // An early end with null instead of an array: a reader has to test for it before it indexes
    // the looks by element.
    if (p.asDesigned) return j + "null}";
    j += "[";
    for (size_t i = 0; i < design::kElements.size(); ++i) {
        const ElementDesign& e = design::kElements[i];
        // The std::string is needed because two C strings cannot be joined with +. Where the
        // right-hand side is already a std::string, as with colour(), the bare choice is enough.
        j += std::string(i ? "," : "") + "[";
        const Color froms[] = {e.color, kHeldColor};
        for (size_t k = 0; k < 2; ++k) {
            const Look* l = LookOf(p, e.id, froms[k]);
            // Pointers are compared, not contents: if the held colour leads to the same look as
            // the element's own, one pair is written instead of two. A look that is written is
            // dereferenced below, so LookOf has to find one.
            if (k > 0 && l == LookOf(p, e.id, froms[0])) break;
            j += std::string(k ? "," : "") + "[" + colour(froms[k]) + "," + look(*l) + "]";
        }
        j += "]";
    }
    return j + "]}";
}

// A control's readings for ふりがな, where its caption has them: its runs, each [text, reading],
// the reading's size, and where the control stands with them.
std::string ruby(const ControlDesign& c, Language language) {
    const Ruby r = design::ruby(c.id, language);
    // An empty string adds nothing to the control's object, so a control without readings has no
    // "ruby" key at all. Otherwise the result begins with its own comma, as it is appended after
    // "tab".
    if (r.count == 0) return "";
    std::string j = ",\"ruby\":{\"runs\":[";
    for (size_t i = 0; i < r.count; ++i)
        j += std::string(i ? "," : "") + "[" + quoted(r.runs[i].base) + "," +
             quoted(r.runs[i].reading) + "]";
    // Asked for with the readings on, so this may differ from the control's plain "place", which
    // DesignJson writes separately.
    const Rect p = design::place(c.id, true);
    return j + "],\"pixels\":" + number(design::rubyPixels(c.font.pixelSize)) + ",\"place\":[" +
           number(p.left) + "," + number(p.top) + "," + number(p.width) + "," + number(p.height) +
           "]}";
}

}  // namespace

// Every catalogue with all its texts, keyed by the names in kTextNames. The array keeps the order
// of kCatalogues, which DesignJson indexes by Language, so a position here is a Language value.
std::string LanguagesJson() {
    std::string j = "[";
    for (size_t l = 0; l < kCatalogues.size(); ++l) {
        const Catalogue& c = kCatalogues[l];
        j += std::string(l ? "," : "") + "{\"tag\":" + quoted(c.tag) + ",\"texts\":{";
        // One index serves both tables: kTextNames and each catalogue's texts must stay in the
        // same order, or texts would appear under the wrong names.
        for (size_t t = 0; t < kTextCount; ++t)
            j += std::string(t ? "," : "") + quoted(kTextNames[t]) + ":" + quoted(c.texts[t]);
        j += "}}";
    }
    return j + "]";
}

// Builds one object by appending. Captions are resolved in `language`, while "languages" carries
// the texts of all catalogues.
std::string DesignJson(Language language) {
    std::string j = "{";
    // The first key has no comma before it and each later one brings its own, so a new key belongs
    // after this line.
    j += "\"fontFamily\":" + quoted(design::kFontFamily);
    j += ",\"lang\":" + quoted(kCatalogues[static_cast<size_t>(language)].tag);
    j += ",\"clientArea\":" + pair(design::kClientArea.width, design::kClientArea.height);
    j += ",\"windowColor\":" + colour(design::kWindowColor);
    j += ",\"windowText\":" + colour(design::kWindowText);
    j += ",\"focusRing\":{\"color\":" + colour(design::kFocusRing) +
         ",\"width\":" + number(design::kFocusRingWidth) + "}";
    j += ",\"surface\":" + pair(design::kSurface.width, design::kSurface.height);
    j += ",\"surfaceColor\":" + colour(design::kSurfaceColor);
    j += ",\"surfaceBorder\":" + number(design::kSurfaceBorder);
    j += ",\"triangle\":{\"A\":" + point(design::kA) + ",\"B\":" + point(design::kB) +
         ",\"C\":" + point(design::kC) + "}";
    // The same constants that Form1::DrawDE starts D and E from.
    j += ",\"deStart\":{\"D\":" + point(design::kStartD) + ",\"E\":" + point(design::kStartE) + "}";
    j += ",\"borderShades\":[";
    for (size_t i = 0; i < design::kBorderShades.size(); ++i)
        j += (i ? "," : "") + colour(design::kBorderShades[i]);
    // The separator is horizontal: its single y is written twice, to give the ends as x1, y, x2,
    // y.
    const design::SeparatorDesign& s = design::kSeparator;
    j += "],\"separator\":{\"ends\":[" + number(s.x1) + "," + number(s.y) + "," + number(s.x2) +
         "," + number(s.y) + "],\"color\":" + colour(s.color) + ",\"width\":" + number(s.width) +
         ",\"dash\":" + pair(s.dash, s.gap) + "}";
    j += ",\"texts\":{\"ended\":" + quoted(text(Text::Ended, language)) +
         ",\"restart\":" + quoted(text(Text::Restart, language)) +
         ",\"pictureNotCopied\":" + quoted(text(Text::PictureNotCopied, language)) + "}";
    j += ",\"stopKeys\":[";
    for (size_t i = 0; i < kStopKeyNames.size(); ++i)
        j += (i ? "," : "") + quoted(kStopKeyNames[i]);
    j += "]";
    j += ",\"languages\":" + LanguagesJson();
    // The design's table, not one that a Controller may have been given through UseStops.
    j += ",\"stops\":" + StopsJson(design::kStops);
    j += ",\"view\":{\"caption\":" + quoted(text(design::kViewCaption, language)) + ",\"place\":[" +
         number(design::kViewPlace.left) + "," + number(design::kViewPlace.top) + "," +
         number(design::kViewPlace.width) + "," + number(design::kViewPlace.height) +
         "],\"font\":" + font(design::kViewFont) +
         ",\"colours\":" + quoted(text(design::kColoursRow, language)) +
         ",\"language\":" + quoted(text(design::kLanguageRow, language)) +
         ",\"furigana\":" + quoted(text(design::kFuriganaRow, language)) +
         ",\"between\":" + quoted(text(Text::ChoiceSeparator, language)) +
         ",\"separator\":" + quoted(text(Text::ValueSeparator, language)) + "}";
    j += ",\"profiles\":[";
    for (size_t i = 0; i < design::kProfiles.size(); ++i)
        j += (i ? "," : "") + profile(design::kProfiles[i], language);
    j += "]";
    j += ",\"controls\":[";
    for (size_t i = 0; i < design::kControls.size(); ++i) {
        const ControlDesign& c = design::kControls[i];
        // "text" is the caption's name in the catalogues, beside the caption already resolved, so
        // the same caption can be looked up under "languages" in another language.
        j += std::string(i ? "," : "") + "{\"name\":" + quoted(c.name) + ",\"kind\":\"" +
             kindName(c.kind) + "\",\"caption\":" + quoted(design::caption(c.id, language)) +
             ",\"accessibleName\":" + quoted(design::accessibleName(c.id, language)) +
             ",\"text\":" + quoted(kTextNames[static_cast<size_t>(c.caption)]) + ",\"place\":[" +
             number(c.place.left) + "," + number(c.place.top) + "," + number(c.place.width) + "," +
             number(c.place.height) + "],\"font\":" + font(c.font) + ",\"fore\":" + colour(c.fore) +
             ",\"back\":" + colour(c.back) + ",\"tab\":" + number(c.tab) + ruby(c, language) + "}";
    }
    j += "],\"board\":[";
    for (size_t i = 0; i < design::kBoardCommands.size(); ++i) {
        // Commands have no kind of their own, so "button" is fixed. "memoOnly" is the flag that
        // Controller::Shown checks against the memo mode.
        const BoardCommandDesign& c = design::kBoardCommands[i];
        j += std::string(i ? "," : "") + "{\"name\":" + quoted(c.name) +
             ",\"kind\":\"button\",\"caption\":" + quoted(text(c.caption, language)) +
             ",\"text\":" + quoted(kTextNames[static_cast<size_t>(c.caption)]) + ",\"place\":[" +
             number(c.place.left) + "," + number(c.place.top) + "," + number(c.place.width) + "," +
             number(c.place.height) + "],\"font\":" + font(c.font) +
             ",\"memoOnly\":" + (c.memoOnly ? "true" : "false") + "}";
    }
    j += "],\"boardKeys\":[";
    for (const BoardKey& k : design::kBoardKeys)
        j += std::string(&k == design::kBoardKeys ? "" : ",") +
             "{\"command\":" + quoted(design::boardCommand(k.command).name) +
             ",\"keys\":" + quoted(k.keys) + "}";
    j += "],\"keyGuide\":" + KeyGuideJson(language);
    j += ",\"pictureScale\":" + number(design::kPictureScale);
    j += ",\"elements\":[";
    for (size_t i = 0; i < design::kElements.size(); ++i) {
        // Name and caption are quoted for lines as well as labels, so neither may be null in the
        // table.
        const ElementDesign& e = design::kElements[i];
        j += std::string(i ? "," : "") + "{\"name\":" + quoted(e.name) + ",\"kind\":\"" +
             (e.kind == ElementKind::Line ? "line" : "label") + "\",\"color\":" + colour(e.color) +
             ",\"width\":" + number(e.width) + ",\"caption\":" + quoted(e.caption) +
             ",\"font\":" + font(e.font) + "}";
    }
    return j + "]}";
}

// DesignJson's object with further keys for the figure: bows, pens and letter offsets.
std::string DesignJsonWithFigure() {
    std::string j = DesignJson();
    // Takes off the closing brace so that more keys can follow, and the last return puts it back.
    // DesignJson must therefore end in exactly that brace, with nothing after it.
    j.pop_back();
    j += ",\"disabledText\":" + colour(design::kDisabledText);
    j += ",\"bows\":[";
    for (size_t i = 0; i < design::kBows.size(); ++i) {
        const design::BowPiece& b = design::kBows[i];
        j += std::string(i ? "," : "") + "{\"line\":" + number(static_cast<int>(b.line)) +
             ",\"from\":" + bowEnd(b.from) + ",\"to\":" + bowEnd(b.to) + "}";
    }
    j += "],\"pens\":[";
    for (size_t i = 0; i < kPens.size(); ++i) {
        // A pen stores an index into kPalette; the colour is looked up here, so the reader gets
        // red, green and blue.
        const Pen& p = kPens[i];
        j += std::string(i ? "," : "") +
             "{\"color\":" + colour(kPalette[static_cast<size_t>(p.color)]) +
             ",\"width\":" + number(p.width) +
             ",\"erases\":" + (p.kind == PenKind::Eraser ? "true" : "false") + "}";
    }
    // Offsets are added to the point a letter belongs to: DrawDE places its two labels at D plus
    // "left" and at E plus "right".
    j += "],\"letters\":{\"A\":" + offset(design::kLetterA) + ",\"B\":" + offset(design::kLetterB) +
         ",\"C\":" + offset(design::kLetterC) + ",\"left\":" + offset(design::kLetterLeft) +
         ",\"right\":" + offset(design::kLetterRight) + ",\"F\":" + offset(design::kLetterF) +
         ",\"copyD\":" + offset(design::kCopyLetterD) +
         ",\"copyB\":" + offset(design::kCopyLetterB) +
         ",\"copyF\":" + offset(design::kCopyLetterF) + "}";
    return j + "}";
}

}  // namespace velmora
