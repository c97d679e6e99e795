// Memo ink: round caps and joins so a fast stroke has no gaps; the eraser without antialiasing.
#include "app/ink_image.h"

#include <QPainter>

#include "app/clip.h"
#include "app/qt_design.h"

namespace velmora {
namespace {

const QSize kArea = toQSize(design::kSurface);

}  // namespace

InkImage::InkImage(qreal devicePixelRatio)
    : ratio_(devicePixelRatio), background_(toQColor(design::kSurfaceColor)) {}

// The image is given back: a surface without ink costs no memory (8 MB at a pixel ratio of 2).
void InkImage::Clear(Color background) {
    background_ = toQColor(background);
    image_ = QImage();
    dirty_ = QRectF(QPointF(0, 0), kArea);
}

void InkImage::Stroke(float x1, float y1, float x2, float y2, Color color, int16_t width) {
    const qreal w = qMax<qreal>(width, 1);
    QLineF line(x1, y1, x2, y2);
    // Only what lies within the surface shows; clipping first keeps far-off points harmless.
    if (!clipToArea(line, QRectF(QPointF(0, 0), kArea).adjusted(-w, -w, w, w))) return;

    if (image_.isNull()) {
        image_ = QImage(kArea * ratio_, QImage::Format_RGB32);
        image_.setDevicePixelRatio(ratio_);
        image_.fill(background_);
    }
    const QColor c = toQColor(color);
    QPainter p(&image_);
    // An antialiased eraser would leave a fringe of the ink that it blends with.
    p.setRenderHint(QPainter::Antialiasing, c != background_);
    p.setPen(QPen(c, w, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.drawLine(line);

    const qreal r = w / 2 + 2;
    dirty_ |= QRectF(line.p1(), line.p2()).normalized().adjusted(-r, -r, r, r);
}

void InkImage::setDevicePixelRatio(qreal ratio) {
    if (qFuzzyCompare(ratio, ratio_)) return;
    ratio_ = ratio;
    if (image_.isNull()) return;
    QImage scaled(kArea * ratio, QImage::Format_RGB32);
    scaled.setDevicePixelRatio(ratio);
    scaled.fill(background_);
    QPainter p(&scaled);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    p.drawImage(QRectF(QPointF(0, 0), kArea), image_);
    p.end();
    image_ = scaled;
    dirty_ = QRectF(QPointF(0, 0), kArea);
}

QRectF InkImage::takeDirty() {
    const QRectF d = dirty_;
    dirty_ = QRectF();
    return d;
}

}  // namespace velmora
