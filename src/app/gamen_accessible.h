// What a screen reader finds of gamen: the figure, named 図 and described as it is drawn, with a
// slider of its own for each of its stops, named for the stop, whose value is where the stop
// stands and whose description is the lengths that the figure shows.
#pragma once

#include <QString>

#include "interaction/controller.h"

class QAccessibleInterface;

namespace velmora {

class GamenView;

// Has Qt's accessibility ask us for gamen's interface; once is enough.
void installGamenAccessible();

// The stop's slider, a child of gamen's interface; null while no screen reader listens.
QAccessibleInterface* stopAccessible(GamenView* view, KeyStop stop);

// Tells a screen reader of a new description of `object`, with the text itself. Qt 6.4's bridge
// sends the object in its place, of which a screen reader cannot speak.
void tellDescription(QAccessibleInterface* object, const QString& description);

// Tells a screen reader that `object` is shown: a notification's text is spoken then, wherever the
// focus is.
void tellShown(QAccessibleInterface* object);

}  // namespace velmora
