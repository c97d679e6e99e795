// Where every control of the window stands, in pixels of the client area (15 twips to a pixel).
#pragma once

#include <QRect>

namespace velmora::layout {

constexpr QSize kClientArea(1014, 700);

constexpr QRect kLabel1(24, 8, 125, 33);
constexpr QRect kCommand1(176, 8, 81, 33);
constexpr QRect kCommand5(408, 8, 65, 33);
constexpr QPoint kLabel6Bold(488, 10);  // 145 twips, not a whole pixel
constexpr QPoint kLabel6Thin(488, 26);  // 385 twips
// Option1(0) to (7): the thin row below, the bold row above.
constexpr QRect kOption1[8] = {
    {520, 24, 49, 17}, {576, 24, 49, 17}, {632, 24, 49, 17}, {680, 24, 65, 17},
    {520, 8, 49, 17},  {576, 8, 49, 17},  {632, 8, 49, 17},  {680, 8, 65, 17},
};
constexpr QRect kGamen(8, 48, 793, 641);
constexpr QRect kCommand6(840, 48, 81, 33);
constexpr QRect kCheck1(848, 96, 73, 25);
constexpr QRect kCommand8(840, 136, 81, 33);
constexpr QRect kCheck2(848, 216, 73, 25);
constexpr QRect kCommand3(840, 256, 81, 33);
constexpr QRect kCommand7(840, 304, 81, 33);
constexpr QRect kCommand4(840, 360, 137, 33);
constexpr QRect kCommand2(912, 656, 89, 33);

}  // namespace velmora::layout
