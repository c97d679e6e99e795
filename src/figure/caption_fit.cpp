#include "figure/caption_fit.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "figure/profiles.h"

namespace velmora {

FitDesign fitDesign(size_t index) {
    if (index < kControlCount) {
        const ControlDesign& d = design::kControls[index];
        const bool indicated = d.kind == ControlKind::CheckBox || d.kind == ControlKind::Option;
        const int16_t room = d.kind == ControlKind::Button ? design::kButtonRoom
                             : indicated                   ? design::kIndicatorRoom
                                                           : 0;
        return {d.place, room, d.font, d.kind != ControlKind::Surface};
    }
    if (index < kFitView) {
        const BoardCommandDesign& d = design::kBoardCommands[index - kFitBoardFirst];
        return {d.place, design::kButtonRoom, d.font, true};
    }
    return {design::kViewPlace, design::kButtonRoom, design::kViewFont, true};
}

namespace {

bool inside(const Rect& region, const Rect& r) {
    return r.left >= region.left && r.top >= region.top && r.left < region.left + region.width &&
           r.top < region.top + region.height;
}

struct Member {
    size_t index;
    Rect place;
    int16_t room;  // beside the caption, and a pixel more where there is any
    float width;   // the caption's
};

// The row's controls laid out from the left with their captions' type at `type`: each stack of
// controls with one left grows to its widest, and moves right as far as the one before it grew.
// Returns the right end of the row.
int LayRow(const std::vector<std::vector<Member>>& stacks, float type,
           std::array<FittedControl, kFitCount>& out) {
    int designRight = 0, right = 0;
    for (const std::vector<Member>& stack : stacks) {
        const int left0 = stack.front().place.left;
        // The design's own gap where the stack before kept its place; the least gap after one
        // that grew.
        const int gap = right > designRight ? design::kFitGap
                                            : std::min<int>(design::kFitGap, left0 - designRight);
        const int left = designRight == 0 ? left0 : std::max(left0, right + gap);
        int stackRight = left, stackDesignRight = left0;
        for (const Member& m : stack) {
            const int pixel = m.room > 0 ? 1 : 0;
            const bool longer = std::ceil(m.width) + pixel + m.room > m.place.width;
            const float t = longer ? type : 1.0f;
            const int needs = static_cast<int>(std::ceil(m.width * t)) + pixel + m.room;
            const int width = longer ? std::max<int>(m.place.width, needs) : m.place.width;
            out[m.index] = {{static_cast<int16_t>(left), m.place.top, static_cast<int16_t>(width),
                             m.place.height},
                            t};
            stackRight = std::max(stackRight, left + width);
            stackDesignRight = std::max(stackDesignRight, left0 + m.place.width);
        }
        designRight = stackDesignRight;
        right = stackRight;
    }
    return right;
}

}  // namespace

CaptionFit FitCaptions(const std::array<float, kFitCount>& widths) {
    CaptionFit fit{};
    fit.fits = true;
    std::vector<Member> all;
    for (size_t i = 0; i < kFitCount; ++i) {
        const FitDesign d = fitDesign(i);
        fit.controls[i] = {d.place, 1.0f};
        if (d.captioned) all.push_back({i, d.place, d.room, widths[i]});
    }
    for (const Rect& region : {design::kFitBar, design::kFitColumn}) {
        std::vector<Member> members;
        for (const Member& m : all)
            if (inside(region, m.place)) members.push_back(m);
        // Rows: controls whose heights overlap, however far apart.
        std::sort(members.begin(), members.end(),
                  [](const Member& a, const Member& b) { return a.place.top < b.place.top; });
        std::vector<std::vector<Member>> rows;
        int bottom = -1;
        for (const Member& m : members) {
            if (rows.empty() || m.place.top >= bottom) rows.emplace_back();
            rows.back().push_back(m);
            bottom = std::max(bottom, m.place.top + m.place.height);
        }
        const int limit = region.left + region.width;
        for (std::vector<Member>& row : rows) {
            std::stable_sort(row.begin(), row.end(), [](const Member& a, const Member& b) {
                return a.place.left < b.place.left;
            });
            std::vector<std::vector<Member>> stacks;
            for (const Member& m : row) {
                if (stacks.empty() || stacks.back().front().place.left != m.place.left)
                    stacks.emplace_back();
                stacks.back().push_back(m);
            }
            // At the design's type, then moved left into the room before it, then smaller type.
            float type = 1.0f;
            int right = LayRow(stacks, type, fit.controls);
            const int slack = stacks.front().front().place.left - region.left;
            while (right - slack > limit && type > design::kLeastType) {
                type = std::max(design::kLeastType, type - 0.01f);
                right = LayRow(stacks, type, fit.controls);
            }
            const int shift = std::clamp(right - limit, 0, slack);
            if (shift > 0)
                for (const Member& m : row) fit.controls[m.index].place.left -= shift;
            if (right - shift > limit) fit.fits = false;
        }
    }
    return fit;
}

}  // namespace velmora
