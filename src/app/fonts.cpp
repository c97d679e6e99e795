// Every font asks for the one embedded family, so no installed font decides how a caption looks.
// A lone family that is there also keeps Qt from asking fontconfig for fallbacks at every size and
// weight that it loads; a character missing from the face would still fall back, through
// fontconfig. The outlines are drawn unhinted, as Qt draws them on a scaled screen anyway: the
// machine's hinting setting then changes no pixel, and FreeType's automatic hinter, whose measures
// of a face come from characters that the subset lacks, never runs.
#include "app/fonts.h"

#include <QFontDatabase>
#include <QGuiApplication>
#include <algorithm>

namespace velmora {

bool addDesignFont() {
    static const bool added =
        QFontDatabase::addApplicationFont(QString::fromLatin1(kDesignFontResource)) >= 0 &&
        QFontDatabase::addApplicationFont(QString::fromLatin1(kDesignBoldFontResource)) >= 0;
    return added;
}

bool installDesignFonts() {
    const bool added = addDesignFont();
    QGuiApplication::setFont(toQFont(design::kDefaultFont));
    return added;
}

QFont toQFont(const FontSpec& wanted) {
    addDesignFont();
    QFont font;
    font.setFamily(QString::fromUtf8(kDesignFamily));
    font.setStyleHint(QFont::SansSerif);
    font.setPixelSize(wanted.pixelSize);
    font.setBold(wanted.bold);
    font.setHintingPreference(QFont::PreferNoHinting);
    return font;
}

int16_t devicePixelSize(const FontSpec& font, qreal toDevice) {
    return static_cast<int16_t>(std::max(1, qRound(font.pixelSize * toDevice)));
}

}  // namespace velmora
