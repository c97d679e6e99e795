// The design data as one JSON text, for front ends and scripts that read it whole.
#pragma once

#include <string>

#include "figure/catalogue.h"

namespace velmora {

// The design data with its captions, names and texts in `language`.
std::string DesignJson(Language language = Language::ja);

// Every catalogue, the source first and the test's pseudo-language last: its language's tag and its
// texts by name. A control's "text" names its caption in them.
std::string LanguagesJson();

// The same with the figure's geometry that only the tests and the tools read, and so not the page:
// the bows, the pens, the letters' offsets from their points, and the greyed captions' colour.
std::string DesignJsonWithFigure();

}  // namespace velmora
