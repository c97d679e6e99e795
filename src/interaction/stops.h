// gamen's two stops, as the keyboard and a screen reader know them: the keys of each and their
// steps, what it moves and how far key steps may take it, what its focus ring goes round, and when
// its value is announced. Both front ends read it from here; the page through the design data.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

#include "figure/design.h"

namespace velmora {

class Form1;

// The stops of gamen that keys move: segment DE, and the copy of triangle DBF.
enum class KeyStop : int16_t { DE = 0, Copy = 1 };
inline constexpr size_t kStopCount = 2;

// The keys that move a stop.
enum class StopKey : uint8_t { Up, Down, Left, Right, PageUp, PageDown };
inline constexpr size_t kStopKeyCount = 6;
// Each key by the name that a browser's keyboard event gives it.
inline constexpr std::array<const char*, kStopKeyCount> kStopKeyNames = {
    {"ArrowUp", "ArrowDown", "ArrowLeft", "ArrowRight", "PageUp", "PageDown"}};

// A key of a stop: the way it moves, and whether it takes the large step by itself. With Shift,
// every key takes the large step.
struct StopKeyDesign {
    StopKey key;
    int8_t dx, dy;
    bool large;
};

// How far key steps may take what a stop moves; a drag by the pointer goes where the lesson lets
// it. A step goes at most to the range's end, and from outside the range only towards it.
enum class StopRange : uint8_t {
    DOnAB,        // D between A and B, so E between A and C
    WithinGamen,  // every line of the copy within gamen's drawing area
};

// A few items of a constant table.
template <typename T>
struct Items {
    const T* first = nullptr;
    size_t count = 0;
    const T* begin() const { return first; }
    const T* end() const { return first + count; }
    size_t size() const { return count; }
};
template <typename T, size_t N>
constexpr Items<T> items(const T (&a)[N]) {
    return {a, N};
}

struct StopDesign {
    KeyStop stop;
    const char* name;  // the stop's name to a screen reader
    ElementId moves;   // what the stop moves, and whose place is the slider's value
    Items<StopKeyDesign> keys;
    int16_t step, largeStep;  // surface pixels
    StopRange range;
    // What the focus ring goes round, with ringGap surface pixels between them and the ring: the
    // elements of `outline` while the first of them is shown, else those of `outlineBefore`
    // (triangle DBF with its letters, before its copy is made).
    Items<ElementId> outline, outlineBefore;
    int16_t ringGap;
    // The value is announced at the end of every move (a pointer's release, a key's release), and
    // while a move goes on at most once every announceEveryMs.
    int32_t announceEveryMs;
};

namespace design {

inline constexpr StopKeyDesign kDEKeys[] = {{StopKey::Up, 0, -1, false},
                                            {StopKey::Down, 0, 1, false},
                                            {StopKey::PageUp, 0, -1, true},
                                            {StopKey::PageDown, 0, 1, true}};
inline constexpr StopKeyDesign kCopyKeys[] = {
    {StopKey::Up, 0, -1, false},   {StopKey::Down, 0, 1, false},   {StopKey::Left, -1, 0, false},
    {StopKey::Right, 1, 0, false}, {StopKey::PageUp, 0, -1, true}, {StopKey::PageDown, 0, 1, true}};
// The segment, its parallel mark and its letters.
inline constexpr ElementId kDEOutline[] = {ElementId::Line2_1, ElementId::Line3_2,
                                           ElementId::Line3_3, ElementId::Label3_1,
                                           ElementId::Label3_2};
// The copy's lines and letters; before it is made, triangle DBF's, with Ｄ, Ｂ and Ｆ.
inline constexpr ElementId kCopyOutline[] = {ElementId::Line6_0,  ElementId::Line6_1,
                                             ElementId::Line6_2,  ElementId::Label5_0,
                                             ElementId::Label5_1, ElementId::Label5_2};
inline constexpr ElementId kDBFOutline[] = {ElementId::Line4_0,  ElementId::Line4_1,
                                            ElementId::Line4_2,  ElementId::Label3_1,
                                            ElementId::Label2_1, ElementId::Label4};

using StopTable = std::array<StopDesign, kStopCount>;
inline constexpr StopTable kStops = {{
    {KeyStop::DE,
     "線分ＤＥ",
     ElementId::Line2_1,
     items(kDEKeys),
     1,
     10,
     StopRange::DOnAB,
     items(kDEOutline),
     {},
     3,
     1000},
    {KeyStop::Copy, "三角形ＤＢＦのコピー", ElementId::Line6_0, items(kCopyKeys), 1, 10,
     StopRange::WithinGamen, items(kCopyOutline), items(kDBFOutline), 3, 1000},
}};

}  // namespace design

using design::StopTable;

// The stop's key, or null when the stop does not take that key.
const StopKeyDesign* KeyOf(const StopDesign& stop, StopKey key);

// What the stop's focus ring goes round now.
Items<ElementId> OutlineOf(const StopDesign& stop, const Form1& f);

// The stop as a slider: how high DE stands over gamen's foot, or how far right the copy's Ｄ is
// (triangle DBF's before it is made), within the range that key steps keep it in. A drag by the
// pointer may take it further; the value then stays at the range's end.
struct SliderValue {
    int32_t now, min, max;
};
SliderValue SliderOf(const StopDesign& stop, const Form1& f);

// The table as the design data's JSON array.
std::string StopsJson(const StopTable& stops);

}  // namespace velmora
