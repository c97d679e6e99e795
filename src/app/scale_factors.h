// Qt's widgets cannot draw at a scale factor below 1: they are laid out at that scale but painted
// at 1, so the right of the window stays black and repaints land beside their place. The window
// scales the lesson to any size it is given, so such a factor is taken as 1.
#pragma once

#include <QByteArray>
#include <QString>

namespace velmora {

// The value of QT_SCALE_FACTOR or QT_SCREEN_SCALE_FACTORS with every factor below 1 made 1, read
// as Qt reads them: factors apart by ';', each perhaps after a screen's name and '=', and spaces
// or a '+' around a number allowed. Null when no factor is below 1.
QByteArray scaleFactorsAtLeastOne(const QByteArray& value);

// The factor by which Qt itself scales a window on the screen of that name and place in the
// list of screens, from QT_SCALE_FACTOR and QT_SCREEN_SCALE_FACTORS (by place, or by name), as
// they are given: 1 where neither is set.
double qtScaleFactor(const QByteArray& scale, const QByteArray& screens, const QString& screenName,
                     int screenIndex);

}  // namespace velmora
