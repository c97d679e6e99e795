// The colour profiles' data: each part of the figure against the board, and each pair that a pupil
// must tell apart, under normal vision and simulated colour blindness.
#include <gtest/gtest.h>

#include <string>

#include "colour_vision.h"
#include "figure/profiles.h"
#include "interaction/design_json.h"

namespace velmora {
namespace {

using vision::Vision;

// The simulation and the measures, on the figures that the design's colours are known by.
TEST(ColourVision, GivesTheDesignsKnownFigures) {
    // Simulated colours are compared exactly, as whole RGB components. Under Protan, red and the
    // board's green both turn into dark yellows, (109, 95, 0) and (131, 114, 0), which is why hue
    // alone cannot carry a difference.
    EXPECT_EQ(vision::simulate(design::kRed, Vision::Protan), (Color{109, 95, 0}));
    EXPECT_EQ(vision::simulate(design::kSurfaceColor, Vision::Protan), (Color{131, 114, 0}));
    EXPECT_EQ(vision::simulate(design::kRed, Vision::Deutan), (Color{163, 144, 0}));
    EXPECT_EQ(vision::simulate(design::kSurfaceColor, Vision::Tritan), (Color{0, 124, 108}));
    // The ratio is that of the relative luminances, each with 0.05 added: red has 0.2126 and the
    // board 0.1544, so 0.2626 / 0.2044 gives 1.28. White gives 1.05 / 0.2044, or 5.14.
    EXPECT_NEAR(vision::contrast(design::kRed, design::kSurfaceColor), 1.28, 0.005);
    EXPECT_NEAR(vision::contrast(design::kWhite, design::kSurfaceColor), 5.14, 0.005);
    EXPECT_NEAR(vision::deltaE2000(design::kYellow, design::kGreen), 23.4, 0.05);
    EXPECT_DOUBLE_EQ(vision::deltaE2000(design::kBlue, design::kBlue), 0);
}

// Decides which contrast limit a role must meet. A role not listed here counts as a line or mark
// and is held to 3:1 only, so a new role for text has to be added.
bool isText(Role role) {
    switch (role) {
        case Role::Letter:
        case Role::Fixed:
        case Role::DELetter:
        case Role::DEValue:
        case Role::DFLetter:
        case Role::DFValue:
        case Role::CopyLetter:
            return true;
        default:
            return false;
    }
}

// The looks are indexed by the numeric value of Role, so their order in a profile must follow the
// enum.
const Look& look(const ProfileDesign& p, Role role) {
    return p.looks[static_cast<size_t>(role)];
}

class ProfileTest : public testing::TestWithParam<Profile> {
  protected:
    const ProfileDesign& p = design::profile(GetParam());
};

// Lines and marks 3:1, text 4.5:1, the ink and the stops' ring 3:1, in every vision.
TEST_P(ProfileTest, EveryPartStandsOutFromTheBoard) {
    // The board is simulated along with the colours, since a pupil sees both through the same
    // eyes. A ratio against the unsimulated board would mean nothing.
    for (const Vision v : vision::kVisions) {
        const Color board = vision::simulate(p.surface, v);
        const auto against = [&](Color c) {
            return vision::contrast(vision::simulate(c, v), board);
        };
        for (size_t r = 0; r < kRoleCount; ++r) {
            const auto role = static_cast<Role>(r);
            EXPECT_GE(against(p.looks[r].color), isText(role) ? 4.5 : 3.0)
                << vision::nameOf(v) << ", role " << r;
        }
        // DE's held look, the inks and the ring are stored outside the table of roles, so the loop
        // above does not reach them.
        EXPECT_GE(against(p.held.color), 3.0) << vision::nameOf(v) << ", DE held";
        for (const Color ink : p.ink) EXPECT_GE(against(ink), 3.0) << vision::nameOf(v) << ", ink";
        EXPECT_GE(against(p.stopRing), 3.0) << vision::nameOf(v) << ", the stops' ring";
    }
}

// Each pair differs by CIEDE2000 20 or more in every vision, and by more than colour.
TEST_P(ProfileTest, ThePairsStayApart) {
    struct Pair {
        const char* what;
        Look a, b;
        // Computed from the looks where width, dash or mark makes the difference. It is a plain
        // true where the pair differs by something that a Look does not hold, such as the letter
        // itself.
        bool otherwiseApart;  // by width, dash or mark too
    };
    // A dash of 0 is a solid line. Two lines count as apart only if one is dashed and the other
    // solid; two different dash patterns would not do.
    const auto dashed = [](const Look& l) { return l.dash > 0; };
    const Look& de = look(p, Role::DE);
    const Look& df = look(p, Role::DF);
    const Look& copy = look(p, Role::Copy);
    const Look& deValue = look(p, Role::DEValue);
    const Look& dfValue = look(p, Role::DFValue);
    const Look& deMark = look(p, Role::DEMark);
    const Look& dfMark = look(p, Role::DFMark);
    // An ink is a bare Color, so design::text wraps it in a Look to fit the pair; only its colour
    // is then compared.
    const Pair pairs[] = {
        {"DE at rest and held", de, p.held, p.held.width > de.width},
        {"DE and DF", de, df, dashed(de) != dashed(df)},
        {"the copy and triangle DBF", copy, df, dashed(copy) != dashed(df)},
        // The copy is laid over triangle ADE.
        {"the copy and DE", copy, de, true},
        {"the values of AD, AE and of DB, EC", deValue, dfValue, deValue.mark != dfValue.mark},
        {"the marks of BC ∥ DE and of CA ∥ DF", deMark, dfMark, deMark.width != dfMark.width},
        {"Ｄ Ｅ and Ｆ", look(p, Role::DELetter), look(p, Role::DFLetter), true},
        {"red and yellow ink", design::text(p.ink[0]), design::text(p.ink[1]), true},
        {"red and blue ink", design::text(p.ink[0]), design::text(p.ink[2]), true},
        {"yellow and blue ink", design::text(p.ink[1]), design::text(p.ink[2]), true},
    };
    // The second distinction does not depend on vision and is checked once; the colour distance is
    // measured again for each vision, after simulating both colours.
    for (const Pair& pair : pairs) {
        EXPECT_TRUE(pair.otherwiseApart) << pair.what;
        for (const Vision v : vision::kVisions)
            EXPECT_GE(vision::deltaE2000(vision::simulate(pair.a.color, v),
                                         vision::simulate(pair.b.color, v)),
                      20)
                << pair.what << ", " << vision::nameOf(v);
    }
}

// The dashes are long enough to read at the figure's smallest scale, and lines no thinner than the
// design's.
TEST_P(ProfileTest, StrokesAreNoThinnerThanTheDesigns) {
    for (const ElementDesign& e : design::kElements) {
        if (e.kind != ElementKind::Line) continue;
        // LookOf goes by the element and its present model colour, and returns null where the
        // profile has no look of its own. The assertion must stop the test there, as the look is
        // dereferenced next.
        const Look* l = LookOf(p, e.id, e.color);
        ASSERT_NE(l, nullptr);
        EXPECT_GE(l->width, e.width) << e.name;
        if (l->dash > 0) {
            EXPECT_GE(std::min(l->dash, l->gap), 2 * l->width) << e.name;
        }
    }
    // The held colour selects the held look for DE only. On DF it means nothing special and gives
    // the same look as DF's own blue. Pointers are compared, so a copy with equal values would not
    // pass.
    const Look* held = LookOf(p, ElementId::Line2_1, kHeldColor);
    EXPECT_EQ(held, &p.held);
    EXPECT_EQ(LookOf(p, ElementId::Line4_2, kHeldColor),
              LookOf(p, ElementId::Line4_2, design::kBlue));
}

// Standard cannot join this list: it has no looks for the elements, and its red on the green board
// reaches 1.28:1 where 3:1 is asked.
INSTANTIATE_TEST_SUITE_P(Profiles, ProfileTest,
                         testing::Values(Profile::ColourVision, Profile::Projector),
                         [](const auto& info) {
                             // Any key other than "projector" yields "ColourVision". A third
                             // profile needs a name of its own here, because GoogleTest rejects
                             // duplicate test names.
                             return std::string(design::profile(info.param).key ==
                                                        std::string("projector")
                                                    ? "Projector"
                                                    : "ColourVision");
                         });

// A null look tells the caller to keep the colour that the model gave the element. Inks, and the
// eraser's board colour, pass through InkColorOf unchanged.
TEST(StandardProfile, DrawsTheModelsOwnColours) {
    const ProfileDesign& p = design::profile(Profile::Standard);
    for (const ElementDesign& e : design::kElements) EXPECT_EQ(LookOf(p, e.id, e.color), nullptr);
    for (const Color ink : kInkColors) EXPECT_EQ(InkColorOf(p, ink), ink);
    EXPECT_EQ(InkColorOf(p, design::kSurfaceColor), design::kSurfaceColor);
    EXPECT_EQ(p.surface, design::kSurfaceColor);
}

TEST(Profiles, AreFoundByTheirKeysAlone) {
    // The address is compared, so two profiles sharing one key would fail here.
    for (const ProfileDesign& p : design::kProfiles) EXPECT_EQ(ProfileByKey(p.key), &p);
    // Keys match exactly, in case and in length: a trailing blank is enough to miss. The cast
    // gives the null the same type as the literals, without which the list has no common type, and
    // the message replaces it because a null cannot be streamed as text.
    for (const char* wrong :
         {"", "Standard", "projector ", "colour", static_cast<const char*>(nullptr)})
        EXPECT_EQ(ProfileByKey(wrong), nullptr) << (wrong ? wrong : "null");
    // An eraser paints the profile's board.
    EXPECT_EQ(InkColorOf(design::profile(Profile::Projector), design::kSurfaceColor),
              design::kPjBoard);
}

TEST(Profiles, AreInTheDesignJson) {
    // The text is searched, not parsed, so the order of the fields and the absence of blanks are
    // part of what is expected. In the second search each model colour is followed by its look:
    // red by the look at rest, 2 wide, and magenta by the held one, 5 wide.
    const std::string json = DesignJson();
    for (const ProfileDesign& p : design::kProfiles) {
        EXPECT_NE(
            json.find("\"key\":\"" + std::string(p.key) + "\",\"name\":\"" + text(p.name) + "\""),
            std::string::npos)
            << p.key;
    }
    // DE's held look is written beside its look at rest.
    EXPECT_NE(
        json.find("[[[255,0,0],{\"color\":[255,160,0],\"width\":2,\"dash\":[0,0],\"mark\":\"\"}],"
                  "[[255,0,255],{\"color\":[255,240,200],\"width\":5"),
        std::string::npos);
}

}  // namespace
}  // namespace velmora
