// The window's palette: the design's colours, and the shades of the controls' usual 3-D look.
#include "app/palette.h"

#include "app/qt_design.h"
#include "figure/design.h"

namespace velmora {

QPalette designPalette() {
    const QColor text = toQColor(design::kWindowText);
    const QColor face = toQColor(design::kButtonFace);
    const QColor window = toQColor(design::kWindowColor);
    const QColor box = toQColor(design::kBoxColor);
    const auto& shade = design::kBorderShades;  // outer and inner dark, outer and inner light
    // windowText, button, light, dark, mid, text, bright text, base, window: for every state.
    QPalette pal(text, face, toQColor(shade[2]), toQColor(shade[0]), toQColor(shade[0]), text, box,
                 box, window);
    pal.setColor(QPalette::Shadow, toQColor(shade[1]));
    pal.setColor(QPalette::Midlight, toQColor(shade[3]));
    pal.setColor(QPalette::AlternateBase, window);
    pal.setColor(QPalette::Highlight, toQColor(design::kHighlight));
    pal.setColor(QPalette::HighlightedText, toQColor(design::kHighlightText));
    pal.setColor(QPalette::ToolTipBase, box);
    pal.setColor(QPalette::ToolTipText, text);
    pal.setColor(QPalette::PlaceholderText, toQColor(design::kDisabledText));
    const QColor greyed = toQColor(design::kDisabledText);
    for (const auto role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
        pal.setColor(QPalette::Disabled, role, greyed);
    pal.setColor(QPalette::Disabled, QPalette::Highlight, greyed);
    return pal;
}

}  // namespace velmora
