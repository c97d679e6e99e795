// The list of keys names exactly the keys that the stops' table and the board's keys give, each
// once, with the steps that the table gives.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "figure/board_design.h"
#include "interaction/key_guide.h"
#include "interaction/stops.h"

namespace velmora {
namespace {

// The prefix test works because rfind with position 0 can only match at the very start. The guide
// is static, so the returned reference stays valid after the call. When no title matches, the
// failure is recorded without stopping the test, and the first section is returned so that the
// caller has something to read; this needs a guide with at least one section.
const KeyGuideSection& section(const std::string& starts) {
    static const std::vector<KeyGuideSection> guide = KeyGuide();
    for (const KeyGuideSection& s : guide)
        if (s.title.rfind(starts, 0) == 0) return s;
    ADD_FAILURE() << "no section " << starts;
    return guide.front();
}

// A multiset keeps repeats, so a key listed on two lines fails the comparison instead of merging
// into one.
std::multiset<std::string> keysOf(const KeyGuideSection& s) {
    std::multiset<std::string> keys;
    for (const KeyGuideLine& l : s.lines) keys.insert(l.keys.begin(), l.keys.end());
    return keys;
}

// The caps of the table's keys, written here from the browser's names of the keys.
std::string capOf(StopKey key) {
    const std::string name = kStopKeyNames[static_cast<size_t>(key)];
    if (name == "ArrowUp") return "↑";
    if (name == "ArrowDown") return "↓";
    if (name == "ArrowLeft") return "←";
    if (name == "ArrowRight") return "→";
    return name == "PageUp" ? "Page Up" : "Page Down";
}

TEST(KeyGuide, EachStopsSectionNamesTheKeysOfItsTableWithShift) {
    for (const StopDesign& stop : design::kStops) {
        std::multiset<std::string> expected;
        for (const StopKeyDesign& k : stop.keys) {
            expected.insert(capOf(k.key));
            // A key marked large is expected once, without a Shift form; every other key is
            // expected twice, plain and with Shift.
            if (!k.large) expected.insert("Shift＋" + capOf(k.key));
        }
        const KeyGuideSection& s = section(stop.name);
        EXPECT_EQ(keysOf(s), expected) << stop.name;
        // Stops the test here, since the next two lines index both entries.
        ASSERT_EQ(s.lines.size(), 2u);
        // Anchored at the start, so a step of 1 is not satisfied by a text that begins with 11.
        EXPECT_EQ(s.lines[0].does.rfind(std::to_string(stop.step) + "ピクセル", 0), 0u);
        EXPECT_EQ(s.lines[1].does.rfind(std::to_string(stop.largeStep) + "ピクセル", 0), 0u);
    }
}

TEST(KeyGuide, TheBoardsSectionNamesItsKeys) {
    std::multiset<std::string> expected = {"?", "F1", "Esc", "Command"};
    for (const BoardKey& k : design::kBoardKeys) {
        std::string caps = k.keys;
        // Each search starts again from the beginning, and the loop ends because the full-width
        // sign put in contains no ASCII '+'.
        for (size_t at; (at = caps.find('+')) != std::string::npos;) caps.replace(at, 1, "＋");
        expected.insert(caps);
    }
    EXPECT_EQ(keysOf(section("メモと画像")), expected);
}

TEST(KeyGuide, IsWrittenWholeIntoTheDesignData) {
    const std::string json = KeyGuideJson();
    for (const KeyGuideSection& s : KeyGuide()) {
        EXPECT_NE(json.find("\"" + s.title + "\""), std::string::npos) << s.title;
        for (const KeyGuideLine& l : s.lines) EXPECT_NE(json.find(l.does), std::string::npos);
    }
}

}  // namespace
}  // namespace velmora
