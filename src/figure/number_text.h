// The one conversion between a length value and its caption text, the same in every locale.
#pragma once

#include <string>
#include <string_view>

namespace velmora {

// Positional notation rounded to 15 significant digits: "4.1", "-0.8", "6", "0".
std::string NumberToText(double value);

// The decimal number at the start of `text` ("." as the point); 0 when there is none.
double TextToNumber(std::string_view text);

}  // namespace velmora
