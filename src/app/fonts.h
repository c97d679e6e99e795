// The program's fonts: the design's Japanese Gothic face, embedded in the program.
#pragma once

#include <QFont>

#include "figure/design.h"
#include "figure/elements.h"

namespace velmora {

// The embedded face: IPAPGothic cut down to the design's characters, under a name of its own as
// its licence asks; the build names the face after the design data.
inline constexpr const char* kDesignFamily = design::kFontFamily;
// Where the program's resources hold it, and its bold: the regular face emboldened by the build
// as FreeType emboldens a face that lacks a bold, which Qt does only below 64 device pixels.
inline constexpr char kDesignFontResource[] = ":/fonts/design.ttf";
inline constexpr char kDesignBoldFontResource[] = ":/fonts/design-bold.ttf";

// Adds the embedded face and its bold to the application's fonts, once; true when both are there.
// Needs the application object.
bool addDesignFont();
// Adds the embedded face and makes it the application's default font, before the first widget.
bool installDesignFonts();

// A font at the design's size in pixels in the embedded face, regular or bold.
QFont toQFont(const FontSpec& wanted);
// The size in device pixels of a font of the design drawn at `toDevice` device pixels to a pixel
// of the design: rounded to the nearest whole pixel, and at least one.
int16_t devicePixelSize(const FontSpec& font, qreal toDevice);

}  // namespace velmora
