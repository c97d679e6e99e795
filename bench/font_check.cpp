// Checks that every font the window uses resolves to the embedded face: for every font, family,
// pixel size, weight and style must be the design's, and the face must hold every character of
// the captions in that font, so that no fallback face is looked up. Prints one line
// "font_check same ..." with the face and the family asked for, and exits 0, or names what
// differs and exits 1. Runs on the platform Qt is given, like the program.
#include <QApplication>
#include <QFontInfo>
#include <QRawFont>
#include <cstdio>
#include <map>
#include <set>
#include <string>
#include <utility>

#include "app/fonts.h"
#include "figure/design.h"
#include "figure/form1.h"

namespace {

using velmora::FontSpec;
using Key = std::pair<int, bool>;  // pixel size, bold

struct Use {
    FontSpec wanted;
    std::set<std::string> captions;
};

// Every font of the window with the captions shown in it; the option buttons use the
// application's font.
std::map<Key, Use> fontsInUse(const velmora::Form1& f) {
    std::map<Key, Use> uses;
    const auto add = [&uses](const FontSpec& wanted, const std::string& caption) {
        Use& use = uses[{wanted.pixelSize, wanted.bold}];
        use.wanted = wanted;
        use.captions.insert(caption);
    };
    for (const velmora::ElementDesign& e : velmora::design::kElements)
        if (e.kind == velmora::ElementKind::Label) add(f.label(e.id).Font, f.label(e.id).Caption);
    for (const velmora::ControlDesign& c : velmora::design::kControls)
        if (c.kind != velmora::ControlKind::Surface) add(c.font, c.caption);
    // The values' captions change with every drag; these are all the characters they can hold.
    add(f.Label8[0].Font, velmora::design::kValueCharacters);
    return uses;
}

struct Resolved {
    QString family;
    int pixelSize;
    int weight;
    QFont::Style style;

    bool operator==(const Resolved& o) const {
        return family == o.family && pixelSize == o.pixelSize && weight == o.weight &&
               style == o.style;
    }
    std::string text() const {
        return QStringLiteral("%1 %2 px weight %3%4")
            .arg(family)
            .arg(pixelSize)
            .arg(weight)
            .arg(style == QFont::StyleNormal ? QString() : QStringLiteral(" slanted"))
            .toStdString();
    }
};

Resolved resolve(const QFont& font) {
    const QFontInfo info(font);
    return {info.family(), info.pixelSize(), info.weight(), info.style()};
}

}  // namespace

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    velmora::Form1 form;
    form.End = [] {};
    form.Form_Load();
    const std::map<Key, Use> uses = fontsInUse(form);
    QApplication::setFont(velmora::toQFont(velmora::design::kDefaultFont));

    int differences = 0;
    std::set<QString> families;
    std::string sizes;
    for (const auto& [key, use] : uses) {
        const QFont font = velmora::toQFont(use.wanted);
        const Resolved wanted{QString::fromUtf8(velmora::kDesignFamily), use.wanted.pixelSize,
                              use.wanted.bold ? QFont::Bold : QFont::Normal, QFont::StyleNormal};
        const Resolved now = resolve(font);
        if (!(now == wanted)) {
            std::fprintf(stderr, "font_check: %d px%s resolved to %s, not to %s\n", key.first,
                         key.second ? " bold" : "", now.text().c_str(), wanted.text().c_str());
            ++differences;
        }
        const QRawFont face = QRawFont::fromFont(font);
        for (const std::string& caption : use.captions) {
            for (const QChar c : QString::fromStdString(caption)) {
                if (face.supportsCharacter(c)) continue;
                std::fprintf(stderr, "font_check: %s lacks U+%04X of \"%s\"\n", now.text().c_str(),
                             c.unicode(), caption.c_str());
                ++differences;
            }
        }
        families.insert(now.family);
        sizes +=
            (sizes.empty() ? "" : ", ") + std::to_string(key.first) + (key.second ? " bold" : "");
    }
    if (differences > 0) return 1;
    QStringList names(families.begin(), families.end());
    std::printf("font_check same: %s at %s px, asked for as %s\n",
                names.join(QStringLiteral(", ")).toUtf8().constData(), sizes.c_str(),
                velmora::kDesignFamily);
    return 0;
}
