// The list of keys, built from the stops' table and the board's keys, so that it names exactly the
// keys that the lesson takes.
#include "interaction/key_guide.h"

#include "figure/board_design.h"
#include "interaction/accessible_text.h"
#include "interaction/stops.h"

namespace velmora {
namespace {

// Indexed by StopKey's value, so the caps stand in that enum's order. A list cut short would still
// compile and leave null pointers, which no std::string may be built from.
constexpr const char* kCaps[kStopKeyCount] = {"↑", "↓", "←", "→", "Page Up", "Page Down"};
constexpr char kShift[] = "Shift＋";

// A stop's keys: those of its step, then Shift with them and those of its large step by themselves.
std::vector<KeyGuideLine> stopLines(const StopDesign& stop, Text first, Language l) {
    // Only the small step's line takes the caller's wording; the large one is always KeysMove. For
    // DE they are given 1 and 10.
    KeyGuideLine small{{}, Filled(first, l, std::to_string(stop.step))},
        large{{}, Filled(Text::KeysMove, l, std::to_string(stop.largeStep))};
    // A key without `large` goes into both lines: DE's ↑ is listed as ↑ in the first and as
    // Shift＋↑ in the second.
    for (const StopKeyDesign& k : stop.keys)
        if (!k.large) {
            small.keys.push_back(kCaps[static_cast<size_t>(k.key)]);
            large.keys.push_back(std::string(kShift) + kCaps[static_cast<size_t>(k.key)]);
        }
    // A second pass, so that the keys with a large step of their own follow all the Shift ones,
    // whatever the table's order: Shift＋↑, Shift＋↓, Page Up, Page Down for DE.
    for (const StopKeyDesign& k : stop.keys)
        if (k.large) large.keys.push_back(kCaps[static_cast<size_t>(k.key)]);
    return {small, large};
}

// "Ctrl+Shift+Z" as its caps read: "Ctrl＋Shift＋Z".
std::string caps(const char* keys) {
    // Going byte by byte is sound in UTF-8, where no byte of a longer character equals '+'.
    std::string text;
    for (const char* c = keys; *c; ++c) {
        if (*c == '+')
            text += "＋";
        else
            text += *c;
    }
    return text;
}

// The command's keys in the order of kBoardKeys; a command that has none there gives an empty
// list.
std::vector<std::string> boardKeys(BoardCommand command) {
    std::vector<std::string> keys;
    for (const BoardKey& k : design::kBoardKeys)
        if (k.command == command) keys.push_back(caps(k.keys));
    return keys;
}

}  // namespace

// The stops' sections and the keys of undo, redo and copy follow their tables. The other keys are
// written out here by hand, so a change to one of those has to be made here too.
std::vector<KeyGuideSection> KeyGuide(Language l) {
    const StopDesign& de = design::kStops[static_cast<size_t>(KeyStop::DE)];
    const StopDesign& copy = design::kStops[static_cast<size_t>(KeyStop::Copy)];
    const auto says = [l](Text t) { return std::string(text(t, l)); };
    return {
        {Filled(Text::KeysOfDE, l, StopName(KeyStop::DE, l)), stopLines(de, Text::KeysMove, l)},
        {Filled(Text::KeysOfCopy, l, StopName(KeyStop::Copy, l)),
         stopLines(copy, Text::KeysMoveCopy, l)},
        {says(Text::KeysControls),
         {{{"Tab", "Shift＋Tab"}, says(Text::KeysTab)},
          {{"Space"}, says(Text::KeysSpace)},
          {{"Enter"}, says(Text::KeysEnter)},
          {{"↑", "↓", "←", "→"}, says(Text::KeysPens)},
          {{"F11"}, says(Text::KeysFullScreen)}}},
        {says(Text::KeysBoard),
         {{boardKeys(BoardCommand::Undo), says(Text::KeysUndo)},
          {boardKeys(BoardCommand::Redo), says(Text::KeysRedo)},
          {boardKeys(BoardCommand::CopyPicture), says(Text::KeysCopy)},
          {{"?", "F1"}, says(Text::KeysOpen)},
          {{"Esc"}, says(Text::KeysClose)},
          {{"Command"}, says(Text::KeysCommand)}}},
    };
}

std::string KeysText(const KeyGuideLine& line, Language language) {
    std::string text;
    // An empty `text` marks the first key, which gets no separator before it. The local `text`
    // hides the function of that name, hence the qualified call.
    for (const std::string& k : line.keys)
        text += (text.empty() ? "" : velmora::text(Text::KeysBetween, language)) + k;
    return text;
}

namespace {

// Escapes the quote and the backslash alone: a"b becomes "a\"b". Other bytes pass as they are, so
// the texts must hold no raw line breaks or other control characters, which JSON forbids inside a
// string.
std::string quoted(const std::string& text) {
    std::string q = "\"";
    for (const char c : text) {
        if (c == '"' || c == '\\') q += '\\';
        q += c;
    }
    return q + "\"";
}

}  // namespace

std::string KeyGuideJson(Language l) {
    std::string j = "{\"title\":" + quoted(text(Text::KeyGuide, l)) +
                    ",\"close\":" + quoted(text(Text::KeyGuideClose, l)) +
                    ",\"between\":" + quoted(text(Text::KeysBetween, l)) + ",\"sections\":[";
    bool firstSection = true;
    for (const KeyGuideSection& s : KeyGuide(l)) {
        j +=
            std::string(firstSection ? "" : ",") + "{\"title\":" + quoted(s.title) + ",\"lines\":[";
        firstSection = false;
        for (size_t i = 0; i < s.lines.size(); ++i) {
            // The std::string is needed here, since two plain literals cannot be added; in the
            // keys' loop below, quoted() already gives one.
            j += std::string(i ? "," : "") + "{\"keys\":[";
            for (size_t k = 0; k < s.lines[i].keys.size(); ++k)
                j += (k ? "," : "") + quoted(s.lines[i].keys[k]);
            j += "],\"does\":" + quoted(s.lines[i].does) + "}";
        }
        j += "]}";
    }
    return j + "]}";
}

// Each text ends with a line break: the title and the close caption first, then each section's
// title followed by its lines, keys before what they do. The keys are joined as KeysText shows
// them, so the separator is included wherever a line has several.
std::string KeyGuideText(Language l) {
    std::string all =
        std::string(text(Text::KeyGuide, l)) + "\n" + text(Text::KeyGuideClose, l) + "\n";
    for (const KeyGuideSection& s : KeyGuide(l)) {
        all += s.title + "\n";
        for (const KeyGuideLine& line : s.lines) all += KeysText(line, l) + "\n" + line.does + "\n";
    }
    return all;
}

}  // namespace velmora
