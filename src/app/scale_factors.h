// Qt's widgets cannot draw at a scale factor below 1: they are laid out at that scale but painted
// at 1, so the right of the window stays black and repaints land beside their place. The window
// scales the lesson to any size it is given, so such a factor is taken as 1.
#pragma once

#include <QByteArray>

namespace velmora {

// The value of QT_SCALE_FACTOR or QT_SCREEN_SCALE_FACTORS with every factor below 1 made 1, read
// as Qt reads them: factors apart by ';', each perhaps after a screen's name and '=', and spaces
// or a '+' around a number allowed. Null when no factor is below 1.
QByteArray scaleFactorsAtLeastOne(const QByteArray& value);

}  // namespace velmora
