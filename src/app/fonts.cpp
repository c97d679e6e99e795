// The design's face is looked up once among the installed families, and every font asks for that
// one family. A lone missing name would silently resolve to a Latin face; a list headed by missing
// names, or any list of more than one, makes Qt ask fontconfig for fallbacks at every size, weight
// and script that it loads. Characters missing from the face still fall back, through fontconfig.
#include "app/fonts.h"

#include <QFontDatabase>

namespace velmora {

QStringList designFamilies() {
    return {QStringLiteral("ＭＳ Ｐゴシック"), QStringLiteral("MS PGothic"),
            QStringLiteral("IPAPGothic"), QStringLiteral("Noto Sans CJK JP"),
            QStringLiteral("sans-serif")};
}

QFont designFont(const QStringList& families, const FontSpec& wanted) {
    QFont font;
    font.setFamilies(families);
    font.setStyleHint(QFont::SansSerif);
    font.setPixelSize(wanted.pixelSize);
    font.setBold(wanted.bold);
    return font;
}

QStringList installedDesignFamilies() {
    const QStringList design = designFamilies();
    // Qt lists each face under one name, in the language that fontconfig prefers for the locale
    // (IPAPGothic is IPA Pゴシック in a Japanese one); a look-up there costs next to nothing.
    for (const QString& family : design)
        if (!QFontDatabase::styles(family).isEmpty()) return {family};
    // A face under another of its names is found by hasFamily(), which asks fontconfig each time.
    for (const QString& family : design)
        if (QFontDatabase::hasFamily(family)) return {family};
    return design;
}

QFont toQFont(const FontSpec& wanted) {
    static const QStringList families = installedDesignFamilies();
    return designFont(families, wanted);
}

}  // namespace velmora
