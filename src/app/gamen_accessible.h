// What a screen reader finds of gamen: a slider named for the stop that has the keys, whose value
// is the lengths that the figure shows, and whose description is the figure's.
#pragma once

namespace velmora {

// Has Qt's accessibility ask us for gamen's interface; once is enough.
void installGamenAccessible();

}  // namespace velmora
