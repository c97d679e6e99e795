// The program's fonts: the design's Japanese Gothic face, embedded in the program.
#pragma once

#include <QFont>

#include "figure/elements.h"

namespace velmora {

// The embedded face: IPAPGothic cut down to the design's characters, under a name of its own as
// its licence asks. The build names the face with this constant.
inline constexpr char kDesignFamily[] = "Velmora Gothic";
// Where the program's resources hold it.
inline constexpr char kDesignFontResource[] = ":/fonts/design.ttf";

// The window's default font, for the controls that the design leaves to it.
constexpr FontSpec kApplicationFont{9, 12, false};

// Adds the embedded face to the application's fonts, once; true when it is there. Needs the
// application object.
bool addDesignFont();
// Adds the embedded face and makes it the application's default font, before the first widget.
bool installDesignFonts();

// A font at the design's size in pixels in the embedded face; bold is drawn emboldened, as the
// face has no bold of its own.
QFont toQFont(const FontSpec& wanted);

}  // namespace velmora
