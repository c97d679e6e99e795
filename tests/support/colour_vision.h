// How a colour looks to a pupil: simulated colour blindness (Machado, Oliveira and Fernandes 2009,
// at full severity, applied in linear light), WCAG 2's contrast ratio, and CIEDE2000's difference.
#pragma once

#include <array>

#include "figure/elements.h"

namespace velmora::vision {

enum class Vision { Normal, Protan, Deutan, Tritan };
inline constexpr std::array<Vision, 4> kVisions = {
    {Vision::Normal, Vision::Protan, Vision::Deutan, Vision::Tritan}};
const char* nameOf(Vision v);

Color simulate(Color c, Vision v);
double contrast(Color a, Color b);
double deltaE2000(Color a, Color b);

}  // namespace velmora::vision
