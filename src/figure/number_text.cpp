// Number to caption text and back, with "." as the decimal point whatever the locale.
#include "figure/number_text.h"

#include <algorithm>
#include <charconv>
#include <clocale>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <string>
#include <system_error>

#include "figure/number_text_paths.h"

namespace velmora {
namespace {

constexpr int kSignificantDigits = 15;
constexpr double kTenthsLimit = 1e9;     // whole numbers of tenths below this take the short way
constexpr size_t kTenthsChars = 16;      // "-99999999.9" and more
constexpr size_t kScientificChars = 40;  // "-d.dddddddddddddde+308" and more

bool isBlank(char c) {
    return c == ' ' || c == '\t';
}
bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

// A whole number of tenths, as every caption holds, written into `out` directly; gives its length,
// or 0 for any other value. Such a value has at most 10 significant digits here, so the 15-digit
// rounding gives back that decimal exactly.
inline size_t writeTenths(double value, char (&out)[kTenthsChars]) {
    if (!(std::fabs(value) < kTenthsLimit)) return 0;
    const double n = std::round(value * 10);
    if (n / 10 != value) return 0;
    const auto tenths = static_cast<int64_t>(n);
    char* p = out;
    if (tenths < 0) *p++ = '-';  // not for negative zero
    const uint64_t magnitude = static_cast<uint64_t>(tenths < 0 ? -tenths : tenths);
    p = std::to_chars(p, out + kTenthsChars, magnitude / 10).ptr;
    if (magnitude % 10 != 0) {
        *p++ = '.';
        *p++ = static_cast<char>('0' + magnitude % 10);
    }
    return static_cast<size_t>(p - out);
}

// Writes a finite `value` into `out` in scientific form, "d.dddddddddddddde+XX", correctly rounded
// to 15 significant digits; gives the end of the text, or nullptr when it did not fit.
using WriteScientific = const char* (*)(double value, char (&out)[kScientificChars]);

template <WriteScientific writeScientific>
std::string numberToText(double value) {
    char tenths[kTenthsChars];
    if (const size_t length = writeTenths(value, tenths)) return std::string(tenths, length);
    if (!std::isfinite(value)) {
        return std::isnan(value) ? "NaN" : (value < 0 ? "-Infinity" : "Infinity");
    }
    char sci[kScientificChars];
    const char* const end = writeScientific(value, sci);
    if (end == nullptr) return "0";

    const char* p = sci;
    const bool negative = (*p == '-');
    if (negative) ++p;
    // Only the digits count up to the 'e': whatever stands for the point is passed over.
    char digits[kSignificantDigits];
    int count = 0;
    for (; p < end && *p != 'e'; ++p)
        if (isDigit(*p) && count < kSignificantDigits) digits[count++] = *p;
    // The exponent follows the 'e'; there is no terminator after it.
    int exponent = 0;
    if (p + 1 < end) std::from_chars(p + (p[1] == '+' ? 2 : 1), end, exponent);
    while (count > 0 && digits[count - 1] == '0') --count;
    if (count == 0) return "0";  // zero, also negative zero

    // digits[0] stands at the place 10^exponent.
    std::string text;
    text.reserve(static_cast<size_t>(count + std::abs(exponent) + 3));
    if (negative) text += '-';
    if (exponent < 0) {
        text += "0.";
        text.append(static_cast<size_t>(-exponent - 1), '0');
        text.append(digits, static_cast<size_t>(count));
    } else if (count <= exponent + 1) {
        text.append(digits, static_cast<size_t>(count));
        text.append(static_cast<size_t>(exponent + 1 - count), '0');
    } else {
        text.append(digits, static_cast<size_t>(exponent + 1));
        text += '.';
        text.append(digits + exponent + 1, static_cast<size_t>(count - exponent - 1));
    }
    return text;
}

// Reads `number`, digits with at most one '.' among them, as the nearest double: infinity for one
// too large for a double, 0 or a subnormal for a fraction too small.
using ReadFixed = double (*)(std::string_view number);

template <ReadFixed readFixed>
double textToNumber(std::string_view text) {
    size_t i = 0;
    while (i < text.size() && isBlank(text[i])) ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '-' || text[i] == '+')) negative = (text[i++] == '-');

    const size_t start = i;
    bool point = false;
    bool anyDigit = false;
    for (; i < text.size(); ++i) {
        if (isDigit(text[i])) {
            anyDigit = true;
        } else if (text[i] == '.' && !point) {
            point = true;
        } else {
            break;
        }
    }
    if (!anyDigit) return 0;

    const double magnitude = readFixed(text.substr(start, i - start));
    return negative ? -magnitude : magnitude;
}

// The C library's printf and strtod round exactly. Both follow the C locale's decimal point: the
// digits and the exponent are read from what printf wrote, whatever stands for the point, and
// strtod is handed the number with the locale's own point in place of ".".
const char* writeScientificPrintf(double value, char (&out)[kScientificChars]) {
    const int written = std::snprintf(out, kScientificChars, "%.*e", kSignificantDigits - 1, value);
    if (written < 0 || written >= static_cast<int>(kScientificChars)) return nullptr;
    return out + written;
}

double readFixedStrtod(std::string_view number) {
    const char* point = std::localeconv()->decimal_point;
    std::string text;
    text.reserve(number.size() + 4);
    for (const char c : number) {
        if (c == '.') {
            text += point;
        } else {
            text += c;
        }
    }
    // Too large gives infinity; a fraction too small, 0 or a subnormal.
    return std::strtod(text.c_str(), nullptr);
}

#if defined(__cpp_lib_to_chars)
const char* writeScientificCharconv(double value, char (&out)[kScientificChars]) {
    const auto [end, ec] = std::to_chars(out, out + kScientificChars, value,
                                         std::chars_format::scientific, kSignificantDigits - 1);
    return ec == std::errc() ? end : nullptr;
}

// Whether `number`, when it is out of a double's range, is too large rather than too small.
bool isHuge(std::string_view number) {
    const std::string_view whole = number.substr(0, number.find('.'));
    return whole.find_first_not_of('0') != std::string_view::npos;
}

double readFixedCharconv(std::string_view number) {
    double magnitude = 0;
    const std::from_chars_result read = std::from_chars(
        number.data(), number.data() + number.size(), magnitude, std::chars_format::fixed);
    if (read.ec == std::errc::result_out_of_range) {
        return isHuge(number) ? std::numeric_limits<double>::infinity() : 0.0;
    }
    return magnitude;
}
#endif

}  // namespace

namespace detail {

std::string NumberToTextPortable(double value) {
    return numberToText<writeScientificPrintf>(value);
}
double TextToNumberPortable(std::string_view text) {
    return textToNumber<readFixedStrtod>(text);
}

#if defined(__cpp_lib_to_chars)
std::string NumberToTextCharconv(double value) {
    return numberToText<writeScientificCharconv>(value);
}
double TextToNumberCharconv(std::string_view text) {
    return textToNumber<readFixedCharconv>(text);
}
#endif

}  // namespace detail

// The standard library's own conversions where it has them for double, else the C library's.
std::string NumberToText(double value) {
#if defined(__cpp_lib_to_chars)
    return detail::NumberToTextCharconv(value);
#else
    return detail::NumberToTextPortable(value);
#endif
}

double TextToNumber(std::string_view text) {
#if defined(__cpp_lib_to_chars)
    return detail::TextToNumberCharconv(text);
#else
    return detail::TextToNumberPortable(text);
#endif
}

}  // namespace velmora
