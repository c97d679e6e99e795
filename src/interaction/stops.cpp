// The stops' table read: a stop's key, its ring's outline, its value as a slider's, and the table
// written for the design data.
#include "interaction/stops.h"

#include <algorithm>
#include <cmath>

#include "figure/form1.h"

namespace velmora {
namespace {

// Lines and labels are reached through separate accessors; an element of any kind but Line is
// looked up as a label.
bool shown(const Form1& f, ElementId id) {
    return design::element(id).kind == ElementKind::Line ? f.line(id).Visible.get()
                                                         : f.label(id).Visible.get();
}

const char* rangeName(StopRange range) {
    return range == StopRange::DOnAB ? "DOnAB" : "withinGamen";
}

// A length over 1 means that a name already follows the bracket. No names give [], as for DE's
// outlineBefore.
std::string names(Items<ElementId> ids) {
    std::string j = "[";
    for (const ElementId id : ids)
        j += (j.size() > 1 ? ",\"" : "\"") + std::string(design::element(id).name) + "\"";
    return j + "]";
}

// Taking an int makes the keys' int8_t ways print as digits, -1 for instance, and not as
// characters.
std::string number(int n) {
    return std::to_string(n);
}

}  // namespace

// The pointer leads into the stop's own key table and lives as long as that does. DE gives null
// for Left and Right.
const StopKeyDesign* KeyOf(const StopDesign& stop, StopKey key) {
    for (const StopKeyDesign& k : stop.keys)
        if (k.key == key) return &k;
    return nullptr;
}

// DE has no outlineBefore, so its outline is taken without a look at the form. The copy's depends
// on Line6_0, and returns to triangle DBF once Command4 hides the copy.
Items<ElementId> OutlineOf(const StopDesign& stop, const Form1& f) {
    return stop.outlineBefore.size() == 0 || shown(f, *stop.outline.begin()) ? stop.outline
                                                                             : stop.outlineBefore;
}

SliderValue SliderOf(const StopDesign& stop, const Form1& f) {
    const Size& s = design::kSurface;
    if (stop.range == StopRange::DOnAB) {
        // Y grows downwards, so heights are counted from the foot: were the height 600, by 500 and
        // ay 100, the range would be 100 to 500, and DE at Y 250 would stand at 350. The clamp
        // needs A no lower than B.
        const int32_t min = s.height - f.state.by, max = s.height - f.state.ay;
        const double now = std::round(s.height - f.line(stop.moves).Y1.get());
        return {static_cast<int32_t>(std::clamp<double>(now, min, max)), min, max};
    }
    // Before the copy is shown, Line4_0 stands in for it. A new copy starts on the same
    // coordinates, so making it does not change the value.
    const ElementId d = shown(f, stop.moves) ? stop.moves : *stop.outlineBefore.begin();
    const double now = std::round(f.line(d).X1.get());
    return {static_cast<int32_t>(std::clamp<double>(now, 0, s.width)), 0, s.width};
}

std::string StopsJson(const StopTable& stops) {
    std::string j = "[";
    for (const StopDesign& s : stops) {
        if (j.size() > 1) j += ",";
        j += "{\"name\":\"" + std::string(s.name) + "\",\"moves\":\"" +
             design::element(s.moves).name + "\",\"keys\":[";
        for (const StopKeyDesign& k : s.keys) {
            // The comma test compares addresses, so `k` has to stay a reference into the table.
            if (&k != s.keys.begin()) j += ",";
            j += "{\"key\":\"" + std::string(kStopKeyNames[static_cast<size_t>(k.key)]) +
                 "\",\"way\":[" + number(k.dx) + "," + number(k.dy) +
                 "],\"large\":" + (k.large ? "true" : "false") + "}";
        }
        j += "],\"step\":" + number(s.step) + ",\"largeStep\":" + number(s.largeStep) +
             ",\"range\":\"" + rangeName(s.range) + "\",\"outline\":" + names(s.outline) +
             ",\"outlineBefore\":" + names(s.outlineBefore) + ",\"ringGap\":" + number(s.ringGap) +
             ",\"announceEveryMs\":" + number(s.announceEveryMs) + "}";
    }
    return j + "]";
}

}  // namespace velmora
