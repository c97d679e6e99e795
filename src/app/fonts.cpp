// A lone family name that is missing silently resolves to a Latin face, so Qt gets the whole list.
#include "app/fonts.h"

#include <QStringList>

namespace velmora {

QFont toQFont(const FontSpec& spec) {
    QFont font;
    font.setFamilies({QStringLiteral("ＭＳ Ｐゴシック"), QStringLiteral("MS PGothic"),
                      QStringLiteral("IPAPGothic"), QStringLiteral("Noto Sans CJK JP"),
                      QStringLiteral("sans-serif")});
    font.setStyleHint(QFont::SansSerif);
    font.setPixelSize(spec.pixelSize);
    font.setBold(spec.bold);
    return font;
}

}  // namespace velmora
