// Memo ink, drawn by gamen's own rasterizer, whose pixels depend only on the segment and the
// scale: ink drawn again at a new scale is what the pen would have drawn at it, and a long lesson's
// ink is drawn again in a fraction of the time that Qt's stroker takes (about 12 µs a segment).
// Round ends so a fast stroke has no gaps; the eraser unblended.
#include "app/ink_image.h"

#include <QElapsedTimer>
#include <algorithm>

#include "app/clip.h"
#include "app/qt_design.h"

namespace velmora {
namespace {

const QRectF kArea(QPointF(0, 0), toQSize(design::kSurface));
// Up to so many segments are drawn again at once, in some 30 ms at ratio 2; more, a slice at a
// time.
constexpr size_t kAtOnce = 10000;

}  // namespace

InkImage::InkImage()
    : size_(toQSize(design::kSurface)),
      whole_(QRect(QPoint(0, 0), size_)),
      background_(toQColor(design::kSurfaceColor)) {}

// The strokes and the image are given back: a surface without ink costs no memory.
void InkImage::Clear(Color background) {
    surface_ = background;
    background_ = toQColor(InkColorOf(*profile_, background));
    std::vector<Segment>().swap(strokes_);
    image_ = pending_ = QImage();
    dirty_ = kArea;
}

void InkImage::Stroke(float x1, float y1, float x2, float y2, Color color, int16_t width,
                      PenKind kind) {
    const int16_t w = std::max<int16_t>(width, 1);
    QLineF line(x1, y1, x2, y2);
    // Only what lies within the surface shows; clipping first keeps far-off points harmless.
    if (!clipToArea(line, kArea.adjusted(-w, -w, w, w))) return;
    strokes_.push_back(
        {float(line.x1()), float(line.y1()), float(line.x2()), float(line.y2()), color, w, kind});
    draw(Pixels(raster()), strokes_.back());
    const qreal r = w / 2.0 + 2;
    dirty_ |= QRectF(line.p1(), line.p2()).normalized().adjusted(-r, -r, r, r);
}

void InkImage::setProfile(const ProfileDesign& profile) {
    if (&profile == profile_) return;
    profile_ = &profile;
    background_ = toQColor(InkColorOf(profile, surface_));
    dirty_ = kArea;
    pending_ = QImage();
    next_ = 0;
    image_ = QImage();
    if (strokes_.empty()) return;
    const Pixels to(raster());
    for (const Segment& s : strokes_) draw(to, s);
}

void InkImage::setScale(qreal scale, const QSize& size) {
    if (scale == scale_ && size == size_) return;
    scale_ = scale;
    size_ = size;
    whole_ = QRegion(QRect(QPoint(0, 0), size));
    dirty_ = kArea;
    pending_ = QImage();
    next_ = 0;
    if (strokes_.size() > kAtOnce) {
        image_ = image_.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
                     .convertToFormat(QImage::Format_RGB32);
        pending_ = QImage(size, QImage::Format_RGB32);
        pending_.fill(background_);
        return;
    }
    image_ = QImage();
    if (strokes_.empty()) return;
    const Pixels to(raster());
    for (const Segment& s : strokes_) draw(to, s);
}

bool InkImage::redrawSlice(qint64 budgetMs) {
    if (pending_.isNull()) return false;
    QElapsedTimer clock;
    clock.start();
    const Pixels to(pending_);
    // Strokes drawn meanwhile are in the list too, and are reached in their turn.
    while (next_ < strokes_.size()) {
        draw(to, strokes_[next_++]);
        if (next_ % 256 == 0 && clock.elapsed() >= budgetMs) return true;
    }
    image_ = pending_;
    pending_ = QImage();
    dirty_ = kArea;
    return false;
}

size_t InkImage::bytes() const {
    return strokes_.capacity() * sizeof(Segment) + size_t(image_.sizeInBytes()) +
           size_t(pending_.sizeInBytes());
}

QImage& InkImage::raster() {
    if (image_.isNull()) {
        image_ = QImage(size_, QImage::Format_RGB32);
        image_.fill(background_);
    }
    return image_;
}

void InkImage::draw(const Pixels& to, const Segment& s) const {
    const QLineF line(s.x1 * scale_, s.y1 * scale_, s.x2 * scale_, s.y2 * scale_);
    const LinePen pen{s.width * scale_, toQColor(InkColorOf(*profile_, s.colour)).rgb()};
    // An antialiased eraser would leave a fringe of the ink that it blends with.
    if (s.kind == PenKind::Eraser) {
        fillLine(to, line, pen);
    } else {
        drawLine(to, whole_, line, pen);
    }
}

QRectF InkImage::takeDirty() {
    const QRectF d = dirty_;
    dirty_ = QRectF();
    return d;
}

}  // namespace velmora
