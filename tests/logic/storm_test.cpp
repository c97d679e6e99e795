// Storms of random user events on the model: whatever comes, the figure stays whole and nothing
// throws.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "event_storm.h"
#include "figure_invariants.h"
#include "interaction/controller.h"

namespace velmora {
namespace {

long eventsPerStorm() {
    const char* wanted = std::getenv("VELMORA_STORM_EVENTS");
    if (!wanted) return 100000;
    char* end = nullptr;
    const long n = std::strtol(wanted, &end, 10);
    return end != wanted && *end == '\0' ? n : 0;  // a mistyped count runs no storm, and fails
}

class Storm : public ::testing::TestWithParam<uint32_t> {};

TEST_P(Storm, EveryEventLeavesAWholeFigure) {
    const uint32_t seed = GetParam();
    Form1 f;
    int ends = 0;
    f.End = [&ends] { ++ends; };
    f.Form_Load();
    Controller controller(f);
    testing::InvariantChecker invariants;
    testing::EventStorm storm(seed);
    const long events = eventsPerStorm() / 4;
    ASSERT_GT(events, 0) << "VELMORA_STORM_EVENTS must be a whole number of at least 4";
    for (long n = 0; n < events; ++n) {
        const char* event = nullptr;
        ASSERT_NO_THROW(event = storm.next(controller)) << "seed " << seed << ", event " << n;
        std::string broken = invariants.check(f);
        if (broken.empty() && f.state.dragMode != DragMode::None && !controller.HoldsPointer())
            broken = "a drag goes on with no button held";
        if (broken.empty() && controller.HeldButtons() != storm.held())
            broken = "gamen holds buttons " + std::to_string(controller.HeldButtons()) + ", not " +
                     std::to_string(storm.held());
        ASSERT_TRUE(broken.empty())
            << broken << " after the " << event << " " << n << ", seed " << seed;
    }
    // The reset always brings the figure back, wherever DE went.
    f.Command1_Click();
    f.Command6_Click();
    EXPECT_EQ(f.Line2[1].Y1, 412.0f);
    EXPECT_EQ(f.Line2[1].X1, 283.0f);
}

INSTANTIATE_TEST_SUITE_P(Seeds, Storm, ::testing::Values(1u, 2u, 20261222u, 4294967295u));

}  // namespace
}  // namespace velmora
