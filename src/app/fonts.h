// The program's fonts: the design's Japanese Gothic face, with free faces to fall back on.
#pragma once

#include <QFont>

#include "figure/elements.h"

namespace velmora {

// A font at the design's size in pixels, asking for the design's face first.
QFont toQFont(const FontSpec& spec);

}  // namespace velmora
