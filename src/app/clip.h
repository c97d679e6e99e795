// Clipping a segment to a rectangle, so that points thousands of pixels away cost nothing to draw.
#pragma once

#include <QLineF>
#include <QRectF>

namespace velmora {

// Cuts `line` to the part inside `area` (Liang-Barsky); false when nothing of it is inside.
bool clipToArea(QLineF& line, const QRectF& area);

}  // namespace velmora
