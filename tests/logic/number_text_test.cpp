// NumberToText and TextToNumber: the captions of the length values, in any locale.
#include "figure/number_text.h"

#include <gtest/gtest.h>

namespace velmora {
namespace {

TEST(NumberToText, Placeholder) {
    EXPECT_EQ(NumberToText(41 / 10.0), "4.1");
}

}  // namespace
}  // namespace velmora
