// NumberToText and TextToNumber: the captions of the length values, the same in every locale.
#include "figure/number_text.h"

#include <gtest/gtest.h>

#include <ostream>

#include <clocale>
#include <locale>
#include <stdexcept>
#include <string>
#include <tuple>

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
    {"TwoThirdsRoundedUp", 2 / 3.0, "0.666666666666667", Way::kToText},
    {"FifteenDigitsAcrossThePoint", 123456.7890123456789, "123456.789012346", Way::kToText},
    {"SmallWithoutExponent", 1e-5, "0.00001", Way::kToText},
    {"LargeWithoutExponent", 1e20, "100000000000000000000", Way::kToText},
    {"NinesRoundUpToTheNextPlace", 9.999999999999998, "10", Way::kToText},
    {"LeadingBlanks", 4.5, "   4.5", Way::kToNumber},
    {"PlusSign", 3.2, "+3.2", Way::kToNumber},
    {"NotANumber", 0, "abc", Way::kToNumber},
    {"Empty", 0, "", Way::kToNumber},
    {"SignAlone", 0, "-", Way::kToNumber},
    {"BlankAfterSign", 0, "- 5", Way::kToNumber},
    {"StopsAtALetter", 4.5, "4.5cm", Way::kToNumber},
    {"StopsAtTheSecondPoint", 1.2, "1.2.3", Way::kToNumber},
    {"StopsAtAnExponent", 1, "1e3", Way::kToNumber},
    {"CommaIsNoPoint", 3, "3,5", Way::kToNumber},
    {"TrailingPoint", 7, "7.", Way::kToNumber},
};

// Each pair in a locale that writes "." and in one that writes "," as its decimal point.
class NumberText : public ::testing::TestWithParam<std::tuple<std::string, NumberTextCase>> {
  protected:
    void SetUp() override {
        const std::string locale = std::get<0>(GetParam());
        try {
            std::locale::global(std::locale(locale));  // also the C library's locale
        } catch (const std::runtime_error&) {
            GTEST_SKIP() << "locale " << locale << " is not installed";
        }
        const std::string point = std::localeconv()->decimal_point;
        if (locale != "C" && point != ",") {
            GTEST_SKIP() << "locale " << locale << " does not write a decimal comma";
        }
    }
    void TearDown() override { std::locale::global(std::locale::classic()); }
};

TEST_P(NumberText, ConvertsAsTheCaptionsRead) {
    const NumberTextCase& c = std::get<1>(GetParam());
    if (c.way != Way::kToNumber) {
        EXPECT_EQ(NumberToText(c.number), c.text);
    }
    if (c.way != Way::kToText) {
        EXPECT_EQ(TextToNumber(c.text), c.number) << '"' << c.text << '"';
    }
}

std::string CaseName(const ::testing::TestParamInfo<NumberText::ParamType>& info) {
    return std::get<1>(info.param).name;
}

INSTANTIATE_TEST_SUITE_P(PointLocale, NumberText,
                         ::testing::Combine(::testing::Values(std::string("C")),
                                            ::testing::ValuesIn(kCases)),
                         CaseName);
INSTANTIATE_TEST_SUITE_P(CommaLocale, NumberText,
                         ::testing::Combine(::testing::Values(std::string("de_DE.UTF-8")),
                                            ::testing::ValuesIn(kCases)),
                         CaseName);

}  // namespace
}  // namespace velmora
