// NumberToText and TextToNumber: the captions of the length values, the same in every locale.
#include "figure/number_text.h"

#include <gtest/gtest.h>

#include <ostream>

#include <clocale>
#include <limits>
#include <locale>
#include <stdexcept>
#include <string>
#include <string_view>
#include <tuple>

#include "figure/number_text_paths.h"

namespace velmora {
namespace {

enum class Way { kBoth, kToText, kToNumber };

struct NumberTextCase {
    const char* name;
    double number;
    const char* text;
    Way way;  // which of the two conversions the pair holds for
};
void PrintTo(const NumberTextCase& c, std::ostream* os) {
    *os << c.name;
}

constexpr double kInfinity = std::numeric_limits<double>::infinity();
constexpr double kLargest = std::numeric_limits<double>::max();           // 1.7976931348623157e308
constexpr double kSubnormal = std::numeric_limits<double>::denorm_min();  // 4.9406564584124654e-324

const std::string kLargestText = "179769313486232" + std::string(294, '0');
const std::string kLargestInFull = "17976931348623157" + std::string(292, '0');
const std::string kSubnormalText = "0." + std::string(323, '0') + "494065645841247";
const std::string kNearestToSubnormal = "0." + std::string(323, '0') + "5";
const std::string kTooLarge = "1" + std::string(309, '0');
const std::string kTooLargeNegative = "-1" + std::string(400, '0');
const std::string kTooSmall = "0." + std::string(400, '0') + "1";

// The values that the length rules produce, and the edges of both conversions.
const NumberTextCase kCases[] = {
    {"WholeAE", 40 / 10.0, "4", Way::kBoth},
    {"WholeAD", 60 / 10.0, "6", Way::kBoth},
    {"HalfTenths", 45 / 10.0, "4.5", Way::kBoth},
    {"TenthsBelowOne", 3 / 10.0, "0.3", Way::kBoth},
    // The double nearest to 4.1 is 4.0999999999999996...; fifteen digits show it as 4.1.
    {"FortyOneTenths", 41 / 10.0, "4.1", Way::kBoth},
    {"RoundedDownTie", 61 / 10.0, "6.1", Way::kBoth},
    {"LargestAE", 129 / 10.0, "12.9", Way::kBoth},
    {"WholeWithZeros", 190 / 10.0, "19", Way::kBoth},
    {"Hundred", 100, "100", Way::kBoth},
    {"RestOfAB", (90 - 82) / 10.0, "0.8", Way::kBoth},
    {"RestOfAC", (60 - 59) / 10.0, "0.1", Way::kBoth},
    {"NegativeRestOfAB", (90 - 101) / 10.0, "-1.1", Way::kBoth},
    {"NegativeRestOfAC", (60 - 67) / 10.0, "-0.7", Way::kBoth},
    {"NegativeBelowOne", -8 / 10.0, "-0.8", Way::kBoth},
    {"NegativeWhole", -1, "-1", Way::kBoth},
    {"Half", 0.5, "0.5", Way::kBoth},
    {"Zero", 0, "0", Way::kBoth},
    {"NegativeZero", -0.0, "0", Way::kToText},
    {"SumOfTenths", 0.1 + 0.2, "0.3", Way::kToText},
    {"ThirdToFifteenDigits", 1 / 3.0, "0.333333333333333", Way::kToText},
    {"NegativeThird", -1 / 3.0, "-0.333333333333333", Way::kToText},
    {"TwoThirdsRoundedUp", 2 / 3.0, "0.666666666666667", Way::kToText},
    {"FifteenDigitsAcrossThePoint", 123456.7890123456789, "123456.789012346", Way::kToText},
    // More than a thousand and not in tenths: no separator between the thousands, either way.
    {"ThousandsWithoutSeparator", 1234.56789, "1234.56789", Way::kBoth},
    {"SmallWithoutExponent", 1e-5, "0.00001", Way::kToText},
    {"LargeWithoutExponent", 1e20, "100000000000000000000", Way::kToText},
    {"NinesRoundUpToTheNextPlace", 9.999999999999998, "10", Way::kToText},
    {"LargestDoubleInFifteenDigits", kLargest, kLargestText.c_str(), Way::kToText},
    {"SubnormalInFifteenDigits", kSubnormal, kSubnormalText.c_str(), Way::kToText},
    {"Infinity", kInfinity, "Infinity", Way::kToText},
    {"NegativeInfinity", -kInfinity, "-Infinity", Way::kToText},
    {"NotANumberAsText", std::numeric_limits<double>::quiet_NaN(), "NaN", Way::kToText},
    {"LeadingBlanks", 4.5, "   4.5", Way::kToNumber},
    {"PlusSign", 3.2, "+3.2", Way::kToNumber},
    {"NotANumber", 0, "abc", Way::kToNumber},
    {"Empty", 0, "", Way::kToNumber},
    {"SignAlone", 0, "-", Way::kToNumber},
    {"PointAlone", 0, ".", Way::kToNumber},
    {"BlankAfterSign", 0, "- 5", Way::kToNumber},
    {"StopsAtALetter", 4.5, "4.5cm", Way::kToNumber},
    {"StopsAtTheSecondPoint", 1.2, "1.2.3", Way::kToNumber},
    {"StopsAtAnExponent", 1, "1e3", Way::kToNumber},
    {"CommaIsNoPoint", 3, "3,5", Way::kToNumber},
    {"TrailingPoint", 7, "7.", Way::kToNumber},
    {"LeadingPoint", 0.5, ".5", Way::kToNumber},
    // Correctly rounded however many digits: a tie goes to the even neighbour, a hair above it up.
    {"TieRoundsToEven", 9007199254740992.0, "9007199254740993", Way::kToNumber},
    {"AboveTheTieRoundsUp", 9007199254740994.0, "9007199254740993.00000000000000000001",
     Way::kToNumber},
    {"ExactValueOfATenth", 0.1, "0.1000000000000000055511151231257827021181583404541015625",
     Way::kToNumber},
    {"LargestDoubleInFull", kLargest, kLargestInFull.c_str(), Way::kToNumber},
    {"TooLargeIsInfinity", kInfinity, kTooLarge.c_str(), Way::kToNumber},
    {"TooLargeNegativeIsInfinity", -kInfinity, kTooLargeNegative.c_str(), Way::kToNumber},
    {"NearestIsSubnormal", kSubnormal, kNearestToSubnormal.c_str(), Way::kToNumber},
    {"TooSmallIsZero", 0, kTooSmall.c_str(), Way::kToNumber},
};

// NumberToText and TextToNumber as the build chose them, and each way behind them that this
// standard library can build.
struct Conversions {
    const char* name;
    std::string (*toText)(double);
    double (*toNumber)(std::string_view);
};
void PrintTo(const Conversions& c, std::ostream* os) {
    *os << c.name;
}

const Conversions kConversions[] = {
    {"Chosen", NumberToText, TextToNumber},
    {"Portable", detail::NumberToTextPortable, detail::TextToNumberPortable},
#if defined(__cpp_lib_to_chars)
    {"Charconv", detail::NumberToTextCharconv, detail::TextToNumberCharconv},
#endif
};

// A decimal comma and a point between thousands, as German writes numbers.
class CommaPunctuation : public std::numpunct<char> {
  protected:
    char do_decimal_point() const override { return ','; }
    char do_thousands_sep() const override { return '.'; }
    std::string do_grouping() const override { return "\3"; }
};

// The global locale of a test, and the decimal points that C++ streams and the C library write in
// it.
struct GlobalLocale {
    const char* name;
    std::locale (*make)();  // throws std::runtime_error for a locale that is not installed
    char streamPoint;
    char cPoint;
};
void PrintTo(const GlobalLocale& l, std::ostream* os) {
    *os << l.name;
}

// A named locale is the C library's too; one made of facets is the C++ streams' only.
const GlobalLocale kPointLocale = {"C", [] { return std::locale("C"); }, '.', '.'};
const GlobalLocale kCommaLocale = {"de_DE.UTF-8", [] { return std::locale("de_DE.UTF-8"); }, ',',
                                   ','};
const GlobalLocale kCommaStreams = {
    "classic with a comma",
    [] { return std::locale(std::locale::classic(), new CommaPunctuation); }, ',', '.'};

// Each pair in a locale that writes "." and in ones that write "," as their decimal point.
class NumberText
    : public ::testing::TestWithParam<std::tuple<GlobalLocale, Conversions, NumberTextCase>> {
  protected:
    void SetUp() override {
        const GlobalLocale& locale = std::get<0>(GetParam());
        try {
            std::locale::global(locale.make());
        } catch (const std::runtime_error&) {
            GTEST_SKIP() << "locale " << locale.name << " is not installed";
        }
        const char streamPoint = std::use_facet<std::numpunct<char>>(std::locale()).decimal_point();
        const char cPoint = std::localeconv()->decimal_point[0];
        if (streamPoint != locale.streamPoint || cPoint != locale.cPoint) {
            GTEST_SKIP() << "locale " << locale.name << " writes '" << streamPoint
                         << "' in streams and '" << cPoint << "' in the C library";
        }
    }
    void TearDown() override { std::locale::global(std::locale::classic()); }
};

TEST_P(NumberText, ConvertsAsTheCaptionsRead) {
    const Conversions& convert = std::get<1>(GetParam());
    const NumberTextCase& c = std::get<2>(GetParam());
    if (c.way != Way::kToNumber) {
        EXPECT_EQ(convert.toText(c.number), c.text);
    }
    if (c.way != Way::kToText) {
        EXPECT_EQ(convert.toNumber(c.text), c.number) << '"' << c.text << '"';
    }
}

std::string CaseName(const ::testing::TestParamInfo<NumberText::ParamType>& info) {
    return std::string(std::get<1>(info.param).name) + std::get<2>(info.param).name;
}

INSTANTIATE_TEST_SUITE_P(PointLocale, NumberText,
                         ::testing::Combine(::testing::Values(kPointLocale),
                                            ::testing::ValuesIn(kConversions),
                                            ::testing::ValuesIn(kCases)),
                         CaseName);
INSTANTIATE_TEST_SUITE_P(CommaLocale, NumberText,
                         ::testing::Combine(::testing::Values(kCommaLocale),
                                            ::testing::ValuesIn(kConversions),
                                            ::testing::ValuesIn(kCases)),
                         CaseName);
INSTANTIATE_TEST_SUITE_P(CommaStreams, NumberText,
                         ::testing::Combine(::testing::Values(kCommaStreams),
                                            ::testing::ValuesIn(kConversions),
                                            ::testing::ValuesIn(kCases)),
                         CaseName);

}  // namespace
}  // namespace velmora
