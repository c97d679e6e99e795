// The list of keys, built from the stops' table and the board's keys, so that it names exactly the
// keys that the lesson takes.
#include "interaction/key_guide.h"

#include "figure/board_design.h"
#include "interaction/stops.h"

namespace velmora {
namespace {

constexpr const char* kCaps[kStopKeyCount] = {"↑", "↓", "←", "→", "Page Up", "Page Down"};
constexpr char kShift[] = "Shift＋";

std::string pixels(int n) {
    return std::to_string(n) + "ピクセル動かす";
}

// A stop's keys: those of its step, then Shift with them and those of its large step by themselves.
std::vector<KeyGuideLine> stopLines(const StopDesign& stop, const char* first) {
    KeyGuideLine small{{}, pixels(stop.step) + first}, large{{}, pixels(stop.largeStep)};
    for (const StopKeyDesign& k : stop.keys)
        if (!k.large) {
            small.keys.push_back(kCaps[static_cast<size_t>(k.key)]);
            large.keys.push_back(std::string(kShift) + kCaps[static_cast<size_t>(k.key)]);
        }
    for (const StopKeyDesign& k : stop.keys)
        if (k.large) large.keys.push_back(kCaps[static_cast<size_t>(k.key)]);
    return {small, large};
}

// "Ctrl+Shift+Z" as its caps read: "Ctrl＋Shift＋Z".
std::string caps(const char* keys) {
    std::string text;
    for (const char* c = keys; *c; ++c) {
        if (*c == '+')
            text += "＋";
        else
            text += *c;
    }
    return text;
}

std::vector<std::string> boardKeys(BoardCommand command) {
    std::vector<std::string> keys;
    for (const BoardKey& k : design::kBoardKeys)
        if (k.command == command) keys.push_back(caps(k.keys));
    return keys;
}

}  // namespace

std::vector<KeyGuideSection> KeyGuide() {
    const StopDesign& de = design::kStops[static_cast<size_t>(KeyStop::DE)];
    const StopDesign& copy = design::kStops[static_cast<size_t>(KeyStop::Copy)];
    return {
        {std::string(de.name) + "（図にフォーカスがあるとき）", stopLines(de, "")},
        {std::string(copy.name) + "（ＤＦのあるとき、Tab で図の次に）",
         stopLines(copy, "、最初の一歩でコピーを作る")},
        {"ボタンとペン",
         {{{"Tab", "Shift＋Tab"}, "次の、前のボタンへ（図も順に）"},
          {{"Space"}, "ボタンを押す、チェックを付け外しする"},
          {{"Enter"}, "ボタンを押す"},
          {{"↑", "↓", "←", "→"}, "ペンを選ぶ（メモのとき）"},
          {{"F11"}, "全画面にする、元に戻す"}}},
        {"メモと画像",
         {{boardKeys(BoardCommand::Undo), "ひと筆元に戻す（メモのとき）"},
          {boardKeys(BoardCommand::Redo), "ひと筆やり直す（メモのとき）"},
          {boardKeys(BoardCommand::CopyPicture), "画像をコピー（図にフォーカスがあるとき）"},
          {{"?", "F1"}, std::string("この") + kKeyGuideTitle + "を開く"},
          {{"Esc"}, "これを閉じる"},
          {{"Command"}, "Mac のキーボードでは Ctrl の代わりに"}}},
    };
}

std::string KeysText(const KeyGuideLine& line) {
    std::string text;
    for (const std::string& k : line.keys) text += (text.empty() ? "" : kKeyGuideBetween) + k;
    return text;
}

namespace {

std::string quoted(const std::string& text) {
    std::string q = "\"";
    for (const char c : text) {
        if (c == '"' || c == '\\') q += '\\';
        q += c;
    }
    return q + "\"";
}

}  // namespace

std::string KeyGuideJson() {
    std::string j = "{\"title\":" + quoted(kKeyGuideTitle) +
                    ",\"close\":" + quoted(kKeyGuideClose) +
                    ",\"between\":" + quoted(kKeyGuideBetween) + ",\"sections\":[";
    bool firstSection = true;
    for (const KeyGuideSection& s : KeyGuide()) {
        j +=
            std::string(firstSection ? "" : ",") + "{\"title\":" + quoted(s.title) + ",\"lines\":[";
        firstSection = false;
        for (size_t i = 0; i < s.lines.size(); ++i) {
            j += std::string(i ? "," : "") + "{\"keys\":[";
            for (size_t k = 0; k < s.lines[i].keys.size(); ++k)
                j += (k ? "," : "") + quoted(s.lines[i].keys[k]);
            j += "],\"does\":" + quoted(s.lines[i].does) + "}";
        }
        j += "]}";
    }
    return j + "]}";
}

std::string KeyGuideText() {
    std::string text = std::string(kKeyGuideTitle) + "\n" + kKeyGuideClose + "\n";
    for (const KeyGuideSection& s : KeyGuide()) {
        text += s.title + "\n";
        for (const KeyGuideLine& l : s.lines) text += KeysText(l) + "\n" + l.does + "\n";
    }
    return text;
}

}  // namespace velmora
