// The two ways behind NumberToText and TextToNumber. NumberToText and TextToNumber take the
// standard library's own conversions where it has them for floating point (__cpp_lib_to_chars),
// the portable way elsewhere; both are built wherever they can be, so that the tests hold each to
// the same cases.
#pragma once

#include <charconv>  // defines __cpp_lib_to_chars where the library has it
#include <string>
#include <string_view>

namespace velmora::detail {

// Through the C library's printf and strtod, with the locale's decimal point read past and
// written in, on every standard library.
std::string NumberToTextPortable(double value);
double TextToNumberPortable(std::string_view text);

#if defined(__cpp_lib_to_chars)
// Through std::to_chars and std::from_chars for double.
std::string NumberToTextCharconv(double value);
double TextToNumberCharconv(std::string_view text);
#endif

}  // namespace velmora::detail
