// The lesson's language on the desktop: the one that --lang TAG (or --lang=TAG) names, kept for the
// next start; else the one kept; else Japanese. Never the system's: the class is a Japanese class,
// and a machine set to English still starts in Japanese.
#pragma once

#include <QSettings>
#include <QString>
#include <QStringList>

#include "figure/catalogue.h"

namespace velmora {

struct LanguageChoice {
    Language language;
    QString unknown;  // a tag given that names no language of the catalogues, or empty
};

// From the program's arguments, keeping a language that they name in `kept`.
LanguageChoice chooseLanguage(const QStringList& arguments, QSettings& kept);

// The tags that --lang takes, as a list for a message: every language but the tests' own.
QString languageTags();

// The language that the user chose in the panel, kept for the next start.
void keepLanguage(Language language, QSettings& kept);

// ふりがな: on or off as --furigana=on or off (or --furigana on) says, for this start; else as the
// user last switched it in the panel, kept in `kept`; else off.
bool chooseFurigana(const QStringList& arguments, const QSettings& kept);
void keepFurigana(bool on, QSettings& kept);

}  // namespace velmora
