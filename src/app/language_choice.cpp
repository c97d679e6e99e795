/*
 * Settles the starting language and furigana from the arguments first and the kept settings
 * second, and writes choices back. Both searches skip element 0, the program's name, and pass over
 * a value they cannot use, so a later option can still count. A language named in the arguments is
 * stored at once, a furigana choice only returned.
 */
#include "app/language_choice.h"

#include "figure/design.h"

namespace velmora {
namespace {

const QString kKey = QStringLiteral("language");
const QString kOption = QStringLiteral("--lang");
const QString kFuriganaKey = QStringLiteral("furigana");
const QString kFuriganaOption = QStringLiteral("--furigana");
const QString kOn = QStringLiteral("on"), kOff = QStringLiteral("off");

bool languageOf(const QString& tag, Language& language) {
    return design::LanguageOfTag(tag.toUtf8().constData(), language);
}

}  // namespace

LanguageChoice chooseLanguage(const QStringList& arguments, QSettings& kept) {
    LanguageChoice choice{Language::ja, {}};
    for (int i = 1; i < arguments.size(); ++i) {
        QString given;
        if (arguments[i] == kOption && i + 1 < arguments.size())
            given = arguments[++i];
        else if (arguments[i].startsWith(kOption + '='))
            given = arguments[i].mid(kOption.size() + 1);
        else
            continue;
        Language language;
        if (!languageOf(given, language)) {
            // An empty tag, as from "--lang=", is recorded as two quote marks, because an empty
            // `unknown` means there is nothing to report.
            choice.unknown = given.isEmpty() ? QStringLiteral("\"\"") : given;
            continue;
        }
        keepLanguage(language, kept);
        choice.unknown.clear();
        choice.language = language;
        return choice;
    }
    Language language;
    if (languageOf(kept.value(kKey).toString(), language)) choice.language = language;
    return choice;
}

QString languageTags() {
    QStringList tags;
    // Stops one short of the end, so the entry to be left out must stay last in the catalogues.
    for (size_t l = 0; l + 1 < kLanguageCount; ++l) tags << QString::fromUtf8(kCatalogues[l].tag);
    return tags.join(QStringLiteral(", "));
}

void keepLanguage(Language language, QSettings& kept) {
    kept.setValue(kKey, QString::fromUtf8(kCatalogues[static_cast<size_t>(language)].tag));
}

bool chooseFurigana(const QStringList& arguments, const QSettings& kept) {
    for (int i = 1; i < arguments.size(); ++i) {
        QString given;
        // The index stays put, so the value is looked at again as an option: in "--furigana
        // --furigana=on" the second still counts.
        if (arguments[i] == kFuriganaOption && i + 1 < arguments.size())
            given = arguments[i + 1];
        else if (arguments[i].startsWith(kFuriganaOption + '='))
            given = arguments[i].mid(kFuriganaOption.size() + 1);
        if (given == kOn || given == kOff) return given == kOn;
    }
    return kept.value(kFuriganaKey).toString() == kOn;
}

void keepFurigana(bool on, QSettings& kept) {
    kept.setValue(kFuriganaKey, on ? kOn : kOff);
}

}  // namespace velmora
