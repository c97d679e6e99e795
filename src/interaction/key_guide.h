// The list of keys that キーの使い方, ? and F1 open, in the lesson's language: those of gamen's
// stops as their table gives them, those of the controls, and those of the board's commands. Both
// front ends show it as it is.
#pragma once

#include <string>
#include <vector>

#include "figure/catalogue.h"

namespace velmora {

// One line: its keys, each as its caps read ("↑", "Shift＋Page Up", "Ctrl＋Z"), and what they do.
struct KeyGuideLine {
    std::vector<std::string> keys;
    std::string does;
};

struct KeyGuideSection {
    std::string title;
    std::vector<KeyGuideLine> lines;
};

std::vector<KeyGuideSection> KeyGuide(Language language = Language::ja);

// A line's keys as they are shown: joined by the language's KeysBetween.
std::string KeysText(const KeyGuideLine& line, Language language = Language::ja);

// The list as the design data's JSON object: its title, its close button's caption, what stands
// between a line's keys, and its sections with their lines.
std::string KeyGuideJson(Language language = Language::ja);

// Every text of the list.
std::string KeyGuideText(Language language = Language::ja);

}  // namespace velmora
