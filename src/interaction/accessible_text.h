// What a screen reader hears of gamen, in the form's language, the same in every front end: the
// figure's description, and the name and value of each of its key stops.
#pragma once

#include <string>

#include "figure/form1.h"
#include "interaction/controller.h"

namespace velmora {

// A catalogue's text in `language` with `value` wherever it takes a number or a name ("{}").
std::string Filled(Text t, Language language, const std::string& value);

// 三角形ＡＢＣ with its sides, then each part of the figure that is shown.
std::string FigureDescription(const Form1& f);

// "線分ＤＥ", "三角形ＤＢＦのコピー".
const char* StopName(KeyStop stop, Language language = Language::ja);

// For DE, the lengths that the figure shows, as their captions read: ＡＤ and ＡＥ while either
// 長さ１ or 長さ２ is checked, ＤＢ and ＥＣ while 長さ２ is. For the copy, where its Ｄ lies from
// Ａ: it lies over triangle ＡＤＥ when that is nothing.
std::string StopValueText(const Form1& f, KeyStop stop);

}  // namespace velmora
