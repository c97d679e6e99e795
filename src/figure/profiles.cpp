/*
 * Lookups in constant tables turn the model's element colours and ink into a profile's own,
 * leaving the model untouched.
 */
#include "figure/profiles.h"

#include <cstring>

namespace velmora {

const Look* LookOf(const ProfileDesign& p, ElementId id, Color color) {
    if (p.asDesigned) return nullptr;
    const Role role = kElementRoles[static_cast<size_t>(id)];
    // Being held shows only in the colour, so QBColor(13) on a DE element picks the heavier look.
    if (role == Role::DE && color == kHeldColor) return &p.held;
    return &p.looks[static_cast<size_t>(role)];
}

Color InkColorOf(const ProfileDesign& p, Color color) {
    // Ink in the board's colour must follow the profile's board, or erased strokes would show.
    if (color == design::kSurfaceColor) return p.surface;  // an eraser
    for (size_t i = 0; i < kInkColors.size(); ++i)
        if (color == kInkColors[i]) return p.ink[i];
    return color;
}

const ProfileDesign* ProfileByKey(const char* key) {
    if (key == nullptr) return nullptr;
    for (const ProfileDesign& p : design::kProfiles)
        if (std::strcmp(p.key, key) == 0) return &p;
    return nullptr;
}

}  // namespace velmora
