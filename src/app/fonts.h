// The program's fonts: the design's Japanese Gothic face, with free faces to fall back on.
#pragma once

#include <QFont>
#include <QStringList>

#include "figure/elements.h"

namespace velmora {

// A font at the design's size in pixels, in the first installed face of the design's list.
QFont toQFont(const FontSpec& wanted);

// The design's faces in the order they are wanted: the design's own, then free ones of its kind.
QStringList designFamilies();
// The first of designFamilies() that is installed, alone; all of them if none is.
QStringList installedDesignFamilies();
// A font at the design's size in pixels that asks for `families` in turn.
QFont designFont(const QStringList& families, const FontSpec& wanted);

}  // namespace velmora
