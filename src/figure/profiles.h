// The colour profiles of gamen: the design's own look, and two beside it for pupils who see the
// board's colours poorly and for a bright room. A profile changes only how the elements, the ink,
// the stops' focus ring and the surface are drawn: their colours, widths and dashes. Places,
// captions and every rule of the lesson stay the model's.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "figure/design.h"

namespace velmora {

enum class Profile : uint8_t { Standard, ColourVision, Projector };
inline constexpr size_t kProfileCount = 3;

// What else than colour sets a label apart.
enum class Mark : uint8_t { None, Underline };

// How a profile draws an element. A line: its colour, width, and dash pattern (`dash` pixels drawn
// and `gap` left out in turn from its first end; 0 for a solid line). A label: its text's colour,
// and a mark `width` pixels thick in that colour.
struct Look {
    Color color;
    int16_t width;
    int16_t dash, gap;
    Mark mark;
};

// The parts of the figure that a profile draws alike, each element in one of them.
enum class Role : uint8_t {
    Side,       // triangle ABC
    Bow,        // the length bows
    Letter,     // Ａ Ｂ Ｃ
    Fixed,      // the values 9 and 6
    DE,         // segment DE and the hints AD and EA
    DELetter,   // Ｄ Ｅ
    DEValue,    // the values of AD and AE
    DEMark,     // the marks of BC ∥ DE
    DF,         // the parallel DF and the hints DB and BF
    DFLetter,   // Ｆ
    DFValue,    // the values of DB and EC
    DFMark,     // the marks of CA ∥ DF
    Copy,       // the copy of triangle DBF
    CopyLetter  // its letters
};
inline constexpr size_t kRoleCount = static_cast<size_t>(Role::CopyLetter) + 1;

// Each element's role, in drawing order.
inline constexpr std::array<Role, kElementCount> kElementRoles = {{
    Role::Side,    Role::Side,       Role::Side,       Role::DE,         Role::DE,
    Role::DE,      Role::DEMark,     Role::DEMark,     Role::Letter,     Role::Letter,
    Role::Letter,  Role::DELetter,   Role::DELetter,   Role::DEMark,     Role::DEMark,
    Role::DF,      Role::DF,         Role::DF,         Role::DFLetter,   Role::DFMark,
    Role::DFMark,  Role::DFMark,     Role::DFMark,     Role::Copy,       Role::Copy,
    Role::Copy,    Role::CopyLetter, Role::CopyLetter, Role::CopyLetter, Role::DEValue,
    Role::DEValue, Role::Fixed,      Role::Fixed,      Role::DFValue,    Role::DFValue,
    Role::Bow,     Role::Bow,        Role::Bow,        Role::Bow,        Role::Bow,
    Role::Bow,     Role::Bow,        Role::Bow,        Role::Bow,        Role::Bow,
    Role::Bow,     Role::Bow,
}};

// DE's colour while it is held, which the lesson gives it.
inline constexpr Color kHeldColor = QBColor(13);

struct ProfileDesign {
    Profile id;
    const char* key;  // in the page's address and the saved settings
    Text name;        // as the panel shows it
    // All that is left of the design's look: the standard profile draws every element, the ink
    // and the surface as the model gives them.
    bool asDesigned;
    Color surface;   // gamen's board, the labels' boxes and the erasers
    Color stopRing;  // the focus ring around a stop of the figure
    std::array<Look, kRoleCount> looks;
    Look held;  // DE while it is held
    // The memo's ink of the design's red, yellow and blue pens, in this profile.
    std::array<Color, 3> ink;
};

// The design's pens' colours, in the order of ProfileDesign::ink.
inline constexpr std::array<Color, 3> kInkColors = {{QBColor(12), QBColor(14), QBColor(9)}};

namespace design {

inline constexpr Look line(Color c, int16_t width, int16_t dash = 0, int16_t gap = 0) {
    return {c, width, dash, gap, Mark::None};
}
inline constexpr Look text(Color c, Mark mark = Mark::None, int16_t width = 0) {
    return {c, width, 0, 0, mark};
}

// A dark board like the design's, every colour at least 3:1 against it for a line and 4.5:1 for
// text, under normal vision and the three kinds of colour blindness; DF dashed, DE heavier while
// held, the values of DB and EC underlined, the marks of CA ∥ DF heavier than those of BC ∥ DE.
inline constexpr Color kCvBoard{24, 40, 32}, kCvWhite{255, 255, 255}, kCvDE{255, 160, 0},
    kCvHeld{255, 240, 200}, kCvDF{90, 175, 255}, kCvCopy{210, 210, 210}, kCvDEMark{255, 230, 0},
    kCvDFMark{0, 200, 170};
// A light board with dark strokes, wider than the design's, for a projector in a bright room.
inline constexpr Color kPjBoard{250, 250, 245}, kPjBlack{0, 0, 0}, kPjDE{170, 70, 0},
    kPjHeld{40, 0, 70}, kPjDF{0, 80, 220}, kPjCopy{70, 70, 70}, kPjDEMark{130, 100, 0},
    kPjDFMark{0, 110, 100};

inline constexpr std::array<ProfileDesign, kProfileCount> kProfiles = {{
    {Profile::Standard,
     "standard",
     Text::ProfileStandard,
     true,
     kSurfaceColor,
     kFocusRing,
     {},
     {},
     kInkColors},
    {Profile::ColourVision,
     "colour-vision",
     Text::ProfileColourVision,
     false,
     kCvBoard,
     kCvWhite,
     {{line(kCvWhite, 4), line(kCvWhite, 1), text(kCvWhite), text(kCvWhite), line(kCvDE, 2),
       text(kCvDE), text(kCvDE), line(kCvDEMark, 2), line(kCvDF, 2, 10, 6), text(kCvDF),
       text(kCvDF, Mark::Underline, 2), line(kCvDFMark, 4), line(kCvCopy, 2), text(kCvCopy)}},
     line(kCvHeld, 5),
     {{{255, 90, 60}, {255, 245, 100}, {110, 160, 255}}}},
    {Profile::Projector,
     "projector",
     Text::ProfileProjector,
     false,
     kPjBoard,
     kPjBlack,
     {{line(kPjBlack, 6), line(kPjBlack, 2), text(kPjBlack), text(kPjBlack), line(kPjDE, 3),
       text(kPjDE), text(kPjDE), line(kPjDEMark, 3), line(kPjDF, 3, 12, 6), text(kPjDF),
       text(kPjDF, Mark::Underline, 3), line(kPjDFMark, 5), line(kPjCopy, 3), text(kPjCopy)}},
     line(kPjHeld, 6),
     {{{140, 0, 0}, {175, 130, 0}, {0, 80, 230}}}},
}};

inline constexpr const ProfileDesign& profile(Profile id) {
    return kProfiles[static_cast<size_t>(id)];
}

// The 表示 control, where the design has nothing: at the window's top right, above the controls
// for DE, last in the keyboard's order.
inline constexpr Text kViewCaption = Text::View;
inline constexpr Rect kViewPlace{912, 8, 89, 33};
inline constexpr FontSpec kViewFont = kDefaultFont;
// The panel's rows: the colours, the lesson's language (each named in itself), and ふりがな, a
// switch.
inline constexpr Text kColoursRow = Text::Colours;
inline constexpr Text kLanguageRow = Text::LanguageRow;
inline constexpr Text kFuriganaRow = Text::FuriganaRow;

}  // namespace design

// The look of element `id` while the model gives it `color`, in profile `p`; null where the
// element is drawn as the model gives it.
const Look* LookOf(const ProfileDesign& p, ElementId id, Color color);
// The colour that profile `p` draws the memo's ink of `color` in.
Color InkColorOf(const ProfileDesign& p, Color color);
// The profile of `key`, or null for none.
const ProfileDesign* ProfileByKey(const char* key);

}  // namespace velmora
