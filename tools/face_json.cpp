// Prints the design face's measures as the program's font engine takes them, as JSON, for the
// page to set its captions as the window does: for every size in device pixels up to kLargest,
// the bold face's height above and below the baseline; and how far the bold's outlines lie
// outside the regular's, as a share of the size.
#include <QFile>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QPainterPath>
#include <QRawFont>
#include <cstdio>
#include <string>

#include "app/fonts.h"

namespace {

// Sizes above this the page scales from it; a value of 32 pixels reaches it at 8 device pixels
// to a pixel, as on an 8K screen.
constexpr int kLargest = 256;

std::string number(qreal v) {
    return QString::number(v, 'g', 17).toStdString();
}

// The outline of "Ｅ", all of whose edges run straight across or down, in the face's units.
QRectF outlinesBox(const char* resource) {
    QFile file(QString::fromLatin1(resource));
    if (!file.open(QIODevice::ReadOnly)) return QRectF();
    QRawFont face(file.readAll(), 12);
    face.setPixelSize(face.unitsPerEm());
    const QList<quint32> glyphs = face.glyphIndexesForString(QString::fromUtf8("Ｅ"));
    return glyphs.size() == 1 ? face.pathForGlyph(glyphs[0]).boundingRect() : QRectF();
}

}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    if (!velmora::addDesignFont()) {
        std::fprintf(stderr, "face_json: the design face is missing\n");
        return 1;
    }
    QFile file(QString::fromLatin1(velmora::kDesignFontResource));
    if (!file.open(QIODevice::ReadOnly)) return 1;
    const qreal unitsPerEm = QRawFont(file.readAll(), 12).unitsPerEm();
    // The bold grows each outline outwards and moves it as far right and up: a glyph of straight
    // edges comes out wider and taller by twice the growth.
    const QRectF regular = outlinesBox(velmora::kDesignFontResource);
    const QRectF bold = outlinesBox(velmora::kDesignBoldFontResource);
    if (regular.isNull() || bold.isNull() || !(unitsPerEm > 0)) return 1;
    const qreal growth =
        ((bold.width() - regular.width()) + (bold.height() - regular.height())) / 4 / unitsPerEm;

    // heights[n]: above and below the baseline at n pixels, n from 0.
    std::string json = "{\"boldGrowth\":" + number(growth) + ",\"heights\":[[0,0]";
    for (int pixels = 1; pixels <= kLargest; ++pixels) {
        const QFontMetricsF m(velmora::toQFont(velmora::FontSpec{int16_t(pixels), true}));
        json += ",[" + number(m.ascent()) + "," + number(m.descent()) + "]";
    }
    json += "]}";
    std::puts(json.c_str());
    return 0;
}
