// Memo ink: round caps and joins so a fast stroke has no gaps; the eraser without antialiasing.
#include "app/ink_image.h"

#include <QPainter>

#include "app/clip.h"
#include "app/qt_design.h"

namespace velmora {
namespace {

const QRectF kArea(QPointF(0, 0), toQSize(design::kSurface));

}  // namespace

InkImage::InkImage()
    : size_(toQSize(design::kSurface)), background_(toQColor(design::kSurfaceColor)) {}

// The image is given back: a surface without ink costs no memory.
void InkImage::Clear(Color background) {
    background_ = toQColor(background);
    strokes_.clear();
    image_ = QImage();
    dirty_ = kArea;
}

void InkImage::Stroke(float x1, float y1, float x2, float y2, Color color, int16_t width) {
    const qreal w = qMax<qreal>(width, 1);
    QLineF line(x1, y1, x2, y2);
    // Only what lies within the surface shows; clipping first keeps far-off points harmless.
    if (!clipToArea(line, kArea.adjusted(-w, -w, w, w))) return;
    strokes_.push_back({line, toQColor(color), w});
    QPainter p(&raster());
    p.scale(scale_, scale_);
    draw(p, strokes_.back());
    const qreal r = w / 2 + 2;
    dirty_ |= QRectF(line.p1(), line.p2()).normalized().adjusted(-r, -r, r, r);
}

void InkImage::setScale(qreal scale, const QSize& size) {
    if (scale == scale_ && size == size_) return;
    scale_ = scale;
    size_ = size;
    image_ = QImage();
    dirty_ = kArea;
    if (strokes_.empty()) return;
    QPainter p(&raster());
    p.scale(scale_, scale_);
    for (const Segment& s : strokes_) draw(p, s);
}

QImage& InkImage::raster() {
    if (image_.isNull()) {
        image_ = QImage(size_, QImage::Format_RGB32);
        image_.fill(background_);
    }
    return image_;
}

void InkImage::draw(QPainter& p, const Segment& s) const {
    // An antialiased eraser would leave a fringe of the ink that it blends with.
    p.setRenderHint(QPainter::Antialiasing, s.colour != background_);
    p.setPen(QPen(s.colour, s.width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.drawLine(s.line);
}

QRectF InkImage::takeDirty() {
    const QRectF d = dirty_;
    dirty_ = QRectF();
    return d;
}

}  // namespace velmora
