// The design data in Qt's types.
#pragma once

#include <QColor>
#include <QRect>
#include <QSize>

#include "figure/design.h"

namespace velmora {

inline QColor toQColor(Color c) {
    return QColor(c.r, c.g, c.b);
}
inline QRect toQRect(Rect r) {
    return QRect(r.left, r.top, r.width, r.height);
}
inline QSize toQSize(Size s) {
    return QSize(s.width, s.height);
}

}  // namespace velmora
