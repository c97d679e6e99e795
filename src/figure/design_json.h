// The design data as one JSON text, for front ends and scripts that read it whole.
#pragma once

#include <string>

namespace velmora {

std::string DesignJson();

// The same with the figure's geometry that only the tests and the tools read, and so not the page:
// the bows, the pens, the letters' offsets from their points, and the greyed captions' colour.
std::string DesignJsonWithFigure();

}  // namespace velmora
