// Number to caption text and back, with "." as the decimal point whatever the locale.
#include "figure/number_text.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <system_error>

namespace velmora {
namespace {

constexpr int kSignificantDigits = 15;
constexpr double kTenthsLimit = 1e9;  // whole numbers of tenths below this take the short way
constexpr size_t kTenthsChars = 16;   // "-99999999.9" and more

bool isBlank(char c) {
    return c == ' ' || c == '\t';
}
bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

// A whole number of tenths, as every caption holds, written into `out` directly; gives its length,
// or 0 for any other value. Such a value has at most 10 significant digits here, so the 15-digit
// rounding gives back that decimal exactly.
size_t writeTenths(double value, char (&out)[kTenthsChars]) {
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

}  // namespace

std::string NumberToText(double value) {
    char tenths[kTenthsChars];
    if (const size_t length = writeTenths(value, tenths)) return std::string(tenths, length);
    if (!std::isfinite(value)) {
        return std::isnan(value) ? "NaN" : (value < 0 ? "-Infinity" : "Infinity");
    }
    // Correctly rounded scientific form: "d.dddddddddddddde+XX".
    char sci[40];
    const auto [end, ec] = std::to_chars(sci, sci + sizeof sci, value,
                                         std::chars_format::scientific, kSignificantDigits - 1);
    if (ec != std::errc()) return "0";

    const char* p = sci;
    const bool negative = (*p == '-');
    if (negative) ++p;
    char digits[kSignificantDigits];
    int count = 0;
    for (; p < end && *p != 'e'; ++p)
        if (isDigit(*p)) digits[count++] = *p;
    // The exponent follows the 'e'; to_chars writes no terminator after it.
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

double TextToNumber(std::string_view text) {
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

    double magnitude = 0;
    const std::from_chars_result read =
        std::from_chars(text.data() + start, text.data() + i, magnitude, std::chars_format::fixed);
    const std::errc ec = read.ec;
    if (ec == std::errc::result_out_of_range) {
        // Too many digits for a double: huge if its whole part is not zero, else a tiny fraction.
        const std::string_view number = text.substr(start, i - start);
        const std::string_view whole = number.substr(0, number.find('.'));
        const bool huge = whole.find_first_not_of('0') != std::string_view::npos;
        magnitude = huge ? std::numeric_limits<double>::infinity() : 0.0;
    }
    return negative ? -magnitude : magnitude;
}

}  // namespace velmora
