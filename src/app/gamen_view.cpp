// Painting gamen in the catalogue's order, and turning Qt's pointer events into the model's
// handlers.
#include "app/gamen_view.h"

#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <algorithm>
#include <bitset>
#include <cmath>

#include "app/clip.h"
#include "app/fonts.h"
#include "app/qt_design.h"

namespace velmora {
namespace {

const QRectF kArea(QPointF(0, 0), toQSize(design::kSurface));
constexpr size_t kMaxCachedCaptions = 1024;

int16_t buttonCode(Qt::MouseButton b) {
    switch (b) {
        case Qt::LeftButton:
            return kLeftButton;
        case Qt::RightButton:
            return kRightButton;
        case Qt::MiddleButton:
            return kMiddleButton;
        case Qt::BackButton:
            return 8;
        case Qt::ForwardButton:
            return 16;
        default:
            return 0;
    }
}

int16_t buttonsCode(Qt::MouseButtons held) {
    int16_t code = 0;
    if (held & Qt::LeftButton) code |= kLeftButton;
    if (held & Qt::RightButton) code |= kRightButton;
    if (held & Qt::MiddleButton) code |= kMiddleButton;
    return code;
}

int16_t shiftCode(Qt::KeyboardModifiers m) {
    return static_cast<int16_t>(((m & Qt::ShiftModifier) ? 1 : 0) |
                                ((m & Qt::ControlModifier) ? 2 : 0) |
                                ((m & Qt::AltModifier) ? 4 : 0));
}

constexpr qreal kPieceLength = 16;  // a slanted line's extent is kept in pieces this long
constexpr qreal kSlide = 1.0 / 64;  // how far a repainted line may stand off its base line

// How far a line's pixels reach from its centre line, antialiasing included.
qreal reach(int16_t width) {
    return width / 2.0 + 1.5;
}

// Adds the extent of `line` within the surface, in pieces along it.
void addStrips(QLineF line, qreal r, std::vector<QRect>& out) {
    if (!clipToArea(line, kArea.adjusted(-r, -r, r, r))) return;
    const qreal slant = qMin(qAbs(line.dx()), qAbs(line.dy()));
    const int n = slant < kPieceLength ? 1 : int(std::ceil(line.length() / kPieceLength));
    for (int k = 0; k < n; ++k) {
        const QRectF piece(line.pointAt(qreal(k) / n), line.pointAt(qreal(k + 1) / n));
        const QRect rect = (piece.normalized().adjusted(-r, -r, r, r) & kArea).toAlignedRect();
        if (!rect.isEmpty()) out.push_back(rect);
    }
}

// A disc as a 16-sided polygon of the same area: at a cap's size it looks the same as an ellipse
// and fills at a fraction of the cost.
void drawDisc(QPainter& p, const QPointF& centre, qreal radius) {
    constexpr int kSides = 16;
    static const std::array<QPointF, kSides> unit = [] {
        std::array<QPointF, kSides> corners;
        const qreal grow = std::sqrt(2 * M_PI / (kSides * std::sin(2 * M_PI / kSides)));
        for (int k = 0; k < kSides; ++k)
            corners[k] =
                QPointF(std::cos(2 * M_PI * k / kSides), std::sin(2 * M_PI * k / kSides)) * grow;
        return corners;
    }();
    std::array<QPointF, kSides> corners;
    for (int k = 0; k < kSides; ++k) corners[k] = centre + unit[k] * radius;
    p.drawConvexPolygon(corners.data(), kSides);
}

// Whether both ends of `line` lie on the line through `base`, to a fraction of a pixel.
bool slidesAlong(const QLineF& base, const QLineF& line) {
    const qreal length = base.length();
    if (!(length > 1) || !std::isfinite(length)) return false;
    const auto off = [&](const QPointF& q) {
        const QPointF d = base.p2() - base.p1();
        return qAbs(d.x() * (q.y() - base.y1()) - d.y() * (q.x() - base.x1())) / length;
    };
    return off(line.p1()) <= kSlide && off(line.p2()) <= kSlide;
}

// The surface in tiles of 8 by 8 pixels: the rectangles that one handler changed become a banded
// region in one pass, where merging them one by one would cost more than painting them.
class TileMask {
  public:
    void add(const QRect& r) {
        const QRect in = r & QRect(0, 0, design::kSurface.width, design::kSurface.height);
        if (in.isEmpty()) return;
        for (int row = in.top() / kTile; row <= in.bottom() / kTile; ++row)
            for (int col = in.left() / kTile; col <= in.right() / kTile; ++col) rows_[row].set(col);
    }

    QRegion region() const {
        std::vector<QRect> rects;
        size_t band = 0;  // where the previous row's runs begin in rects
        for (int row = 0; row < kRows; ++row) {
            if (rows_[row].none()) continue;
            if (row > 0 && rows_[row] == rows_[row - 1]) {  // the band above grows a row
                for (size_t i = band; i < rects.size(); ++i)
                    rects[i].setBottom(rects[i].bottom() + kTile);
                continue;
            }
            band = rects.size();
            for (int col = 0; col < kCols;) {
                if (!rows_[row].test(col)) {
                    ++col;
                    continue;
                }
                const int first = col;
                while (col < kCols && rows_[row].test(col)) ++col;
                rects.emplace_back(first * kTile, row * kTile, (col - first) * kTile, kTile);
            }
        }
        const QRect area(0, 0, design::kSurface.width, design::kSurface.height);
        for (QRect& r : rects) r &= area;
        QRegion region;
        region.setRects(rects.data(), int(rects.size()));
        return region;
    }

  private:
    static constexpr int kTile = 8;
    static constexpr int kCols = (design::kSurface.width + kTile - 1) / kTile;
    static constexpr int kRows = (design::kSurface.height + kTile - 1) / kTile;
    std::array<std::bitset<kCols>, kRows> rows_{};
};

// Odd widths sit on pixel centres so that a one-pixel line stays one pixel wide.
qreal centreOffset(int16_t width) {
    return (width % 2 != 0) ? 0.5 : 0.0;
}

}  // namespace

GamenView::GamenView(Controller& controller, std::function<void()> handled, QWidget* parent)
    : QWidget(parent),
      controller_(controller),
      form_(controller.form()),
      handled_(std::move(handled)),
      ink_(devicePixelRatioF()) {
    setFixedSize(toQRect(design::control(Control::gamen).place).size());
    setAttribute(Qt::WA_OpaquePaintEvent);
    setMouseTracking(true);  // moves with no button held reach the model too
    setFocusPolicy(Qt::StrongFocus);
    form_.gamen.AttachInk(&ink_);
    form_.TakeChanges(changes_);  // everything is painted first anyway
    for (size_t i = 0; i < kElementCount; ++i) drawn_[i] = extentOf(static_cast<ElementId>(i));
    update();
}

QPointF GamenView::toSurface(const QPointF& widgetPos) const {
    return widgetPos - QPointF(kBorder, kBorder);
}

GamenView::FontCache& GamenView::fontFor(const FontSpec& wanted) {
    const int key = wanted.pixelSize * 2 + (wanted.bold ? 1 : 0);
    auto it = fonts_.find(key);
    if (it == fonts_.end()) {
        const QFont font = toQFont(wanted);
        it = fonts_.emplace(key, FontCache{font, QFontMetricsF(font), {}}).first;
    }
    return it->second;
}

const GamenView::Caption& GamenView::caption(const LabelElement& label) {
    FontCache& f = fontFor(label.Font);
    auto it = f.captions.find(label.Caption);
    if (it == f.captions.end()) {
        if (f.captions.size() >= kMaxCachedCaptions) f.captions.clear();  // far drags make many
        const QString text = QString::fromStdString(label.Caption);
        const QSizeF size(f.metrics.horizontalAdvance(text), f.metrics.height());
        QStaticText laidOut(text);
        laidOut.setTextFormat(Qt::PlainText);
        laidOut.prepare(QTransform(), f.font);
        it = f.captions.emplace(label.Caption, Caption{laidOut, size}).first;
    }
    return it->second;
}

QSizeF GamenView::captionSize(const LabelElement& label) {
    return caption(label).size;
}

GamenView::Drawn GamenView::extentOf(ElementId id) {
    Drawn d;
    if (design::element(id).kind == ElementKind::Line) {
        const LineElement& l = form_.line(id);
        d.visible = l.Visible;
        d.width = l.BorderWidth;
        d.place = {l.X1, l.Y1, l.X2, l.Y2};
        d.base = QLineF(l.X1, l.Y1, l.X2, l.Y2);
        if (d.visible) addStrips(d.base, reach(l.BorderWidth), d.pieces);
    } else {
        const LabelElement& l = form_.label(id);
        d.visible = l.Visible;
        d.place = {l.Left, l.Top, 0, 0};
        if (d.visible) {
            const QRectF box =
                QRectF(QPointF(l.Left, l.Top), captionSize(l)).adjusted(-1, -1, 1, 1);
            if (box.intersects(kArea)) d.pieces.push_back((box & kArea).toAlignedRect());
        }
    }
    for (const QRect& piece : d.pieces) d.bounds |= piece;
    return d;
}

void GamenView::changedPixels(const Drawn& was, Drawn& now, uint8_t what,
                              std::vector<QRect>& changed) {
    const QLineF before(was.place[0], was.place[1], was.place[2], was.place[3]);
    const QLineF after = now.base;
    const bool sameLine = what == kGeometry && was.visible && now.visible && !was.pieces.empty() &&
                          slidesAlong(was.base, after);
    if (!sameLine) {
        changed.insert(changed.end(), was.pieces.begin(), was.pieces.end());
        changed.insert(changed.end(), now.pieces.begin(), now.pieces.end());
        return;
    }
    // Only the stretches between the old and the new ends change, caps included.
    now.base = was.base;
    const QLineF& base = was.base;
    const QPointF unit = (base.p2() - base.p1()) / base.length();
    const auto along = [&](const QPointF& q) { return QPointF::dotProduct(q - base.p1(), unit); };
    const auto at = [&](qreal t) { return base.p1() + t * unit; };
    const qreal a0 = qMin(along(before.p1()), along(before.p2()));
    const qreal a1 = qMax(along(before.p1()), along(before.p2()));
    const qreal b0 = qMin(along(after.p1()), along(after.p2()));
    const qreal b1 = qMax(along(after.p1()), along(after.p2()));
    const qreal r = reach(now.width);
    if (a1 < b0 || b1 < a0) {  // apart: both wholly
        addStrips(QLineF(at(a0), at(a1)), r, changed);
        addStrips(QLineF(at(b0), at(b1)), r, changed);
        return;
    }
    if (a0 != b0) addStrips(QLineF(at(qMin(a0, b0)), at(qMax(a0, b0))), r, changed);
    if (a1 != b1) addStrips(QLineF(at(qMin(a1, b1)), at(qMax(a1, b1))), r, changed);
}

void GamenView::syncFromModel() {
    changed_.clear();
    form_.TakeChanges(changes_);
    for (const ElementChange& c : changes_) {
        Drawn& was = drawn_[static_cast<size_t>(c.id)];
        Drawn now = extentOf(c.id);
        changedPixels(was, now, c.what, changed_);
        was = std::move(now);
    }
    changed_.push_back((ink_.takeDirty() & kArea).toAlignedRect());
    TileMask tiles;
    for (const QRect& r : changed_) tiles.add(r);
    lastDirty_ = tiles.region().translated(kBorder, kBorder);
    if (!lastDirty_.isEmpty()) update(lastDirty_);
}

void GamenView::paintEvent(QPaintEvent* event) {
    ink_.setDevicePixelRatio(devicePixelRatioF());
    QPainter p(this);
    drawBorder(p);
    p.translate(kBorder, kBorder);
    p.setClipRect(kArea);
    const QRegion exposed = event->region().translated(-kBorder, -kBorder) & kArea.toAlignedRect();
    // The painter is clipped to what is exposed: one fill or one copy of the ink covers it.
    if (ink_.image().isNull()) {
        p.fillRect(exposed.boundingRect(), ink_.background());
    } else {
        p.drawImage(QPointF(0, 0), ink_.image());
    }

    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    const QRect wanted = exposed.boundingRect();
    for (const ElementDesign& e : design::kElements) {
        const Drawn& d = drawn_[static_cast<size_t>(e.id)];
        if (!d.visible || !d.bounds.intersects(wanted)) continue;
        if (e.kind == ElementKind::Line) {
            drawLine(p, form_.line(e.id), exposed);
        } else if (exposed.intersects(d.bounds)) {
            drawLabel(p, form_.label(e.id));
        }
    }
}

void GamenView::drawBorder(QPainter& p) {
    const int w = width(), h = height();
    const auto& shade = design::kBorderShades;
    p.setPen(toQColor(shade[0]));
    p.drawLine(0, 0, w - 2, 0);
    p.drawLine(0, 0, 0, h - 2);
    p.setPen(toQColor(shade[1]));
    p.drawLine(1, 1, w - 3, 1);
    p.drawLine(1, 1, 1, h - 3);
    p.setPen(toQColor(shade[2]));
    p.drawLine(0, h - 1, w - 1, h - 1);
    p.drawLine(w - 1, 0, w - 1, h - 1);
    p.setPen(toQColor(shade[3]));
    p.drawLine(1, h - 2, w - 2, h - 2);
    p.drawLine(w - 2, 1, w - 2, h - 2);
}

// A flat-capped stroke with a disc at each end: the same round caps as Qt's own, but the straight
// part takes the raster engine's fast path for lines. That path's work grows with the length that
// it is given, whatever the clip, so only the stretches of the line that reach into exposed
// rectangles are stroked, each once.
void GamenView::drawLine(QPainter& p, const LineElement& l, const QRegion& exposed) {
    const qreal r = reach(l.BorderWidth) + 1;
    QLineF segment(l.X1, l.Y1, l.X2, l.Y2);
    if (!clipToArea(segment, kArea.adjusted(-r, -r, r, r))) return;
    const QRect extent =
        QRectF(segment.p1(), segment.p2()).normalized().adjusted(-r, -r, r, r).toAlignedRect();
    const QPointF d = segment.p2() - segment.p1();
    const qreal lengthSquared = QPointF::dotProduct(d, d);
    const auto param = [&](const QPointF& q) {
        return lengthSquared > 0 ? QPointF::dotProduct(q - segment.p1(), d) / lengthSquared : 0.0;
    };
    stretches_.clear();
    for (const QRect& rect : exposed) {
        if (!rect.intersects(extent)) continue;
        QLineF piece = segment;
        if (!clipToArea(piece, QRectF(rect).adjusted(-r, -r, r, r))) continue;
        const qreal t0 = param(piece.p1()), t1 = param(piece.p2());
        stretches_.push_back({qMin(t0, t1), qMax(t0, t1)});
    }
    if (stretches_.empty()) return;
    std::sort(stretches_.begin(), stretches_.end());

    const qreal o = centreOffset(l.BorderWidth);
    const QColor colour = toQColor(l.BorderColor);
    const Qt::PenStyle style = l.BorderStyle == LineStyle::Dot ? Qt::DotLine : Qt::SolidLine;
    if (l.BorderWidth <= 1) {
        // A one-pixel line keeps Qt's round cap, whose flat-capped path spreads it over two
        // pixels, and is stroked whole: Qt draws a short piece of it a little differently.
        p.setPen(QPen(colour, l.BorderWidth, style, Qt::RoundCap));
        p.drawLine(segment.translated(o, o));
        return;
    }
    p.setPen(QPen(colour, l.BorderWidth, style, Qt::FlatCap));
    const qreal touching = lengthSquared > 0 ? 2 * r / std::sqrt(lengthSquared) : 1;
    for (size_t i = 0; i < stretches_.size();) {
        qreal from = stretches_[i].first, to = stretches_[i].second;
        for (++i; i < stretches_.size() && stretches_[i].first <= to + touching; ++i)
            to = qMax(to, stretches_[i].second);
        p.drawLine(QLineF(segment.pointAt(from), segment.pointAt(to)).translated(o, o));
    }
    if (style != Qt::SolidLine) return;

    // The caps of the line's own ends; where it was cut to the surface there is none to see.
    const qreal radius = l.BorderWidth / 2.0;
    p.setPen(Qt::NoPen);
    p.setBrush(colour);
    for (const QPointF& end : {QPointF(l.X1, l.Y1), QPointF(l.X2, l.Y2)}) {
        const QRectF disc(end - QPointF(radius + 1, radius + 1),
                          QSizeF(2 * radius + 2, 2 * radius + 2));
        if (disc.intersects(kArea) && exposed.intersects(disc.toAlignedRect()))
            drawDisc(p, end + QPointF(o, o), radius);
    }
    p.setBrush(Qt::NoBrush);
}

void GamenView::drawLabel(QPainter& p, const LabelElement& l) {
    const Caption& c = caption(l);
    const QRectF box(QPointF(l.Left, l.Top), c.size);
    p.fillRect(box, toQColor(l.BackColor));
    FontCache& f = fontFor(l.Font);
    p.setFont(f.font);
    p.setPen(toQColor(l.ForeColor));
    p.drawStaticText(box.topLeft(), c.text);
}

void GamenView::mousePressEvent(QMouseEvent* event) {
    const QPointF at = toSurface(event->position());
    controller_.PointerDown(buttonCode(event->button()), shiftCode(event->modifiers()),
                            static_cast<float>(at.x()), static_cast<float>(at.y()));
    handled_();
}

void GamenView::mouseMoveEvent(QMouseEvent* event) {
    const QPointF at = toSurface(event->position());
    controller_.PointerMove(buttonsCode(event->buttons()), shiftCode(event->modifiers()),
                            static_cast<float>(at.x()), static_cast<float>(at.y()));
    handled_();
}

void GamenView::mouseReleaseEvent(QMouseEvent* event) {
    const QPointF at = toSurface(event->position());
    controller_.PointerUp(buttonCode(event->button()), shiftCode(event->modifiers()),
                          static_cast<float>(at.x()), static_cast<float>(at.y()));
    handled_();
}

}  // namespace velmora
