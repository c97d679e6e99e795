// The colours that the window's controls draw with, from the design data.
#pragma once

#include <QPalette>

namespace velmora {

// Every role that a push button, check box, option button or label draws with, in every state, so
// that the lesson looks the same under any theme, a dark or a high-contrast one too: the theme's
// white text would otherwise stand on the design's light green.
QPalette designPalette();

}  // namespace velmora
