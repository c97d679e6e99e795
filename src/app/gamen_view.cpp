// Painting gamen in the catalogue's order, and turning Qt's pointer events into the model's
// handlers.
#include "app/gamen_view.h"

#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>

#include "app/clip.h"
#include "app/fonts.h"

namespace velmora {
namespace {

const QRectF kArea(0, 0, DrawingSurface::kWidth, DrawingSurface::kHeight);
constexpr size_t kMaxCachedCaptions = 1024;

QColor toQColor(Color c) {
    return QColor(c.r, c.g, c.b);
}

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

// Odd widths sit on pixel centres so that a one-pixel line stays one pixel wide.
qreal centreOffset(int16_t width) {
    return (width % 2 != 0) ? 0.5 : 0.0;
}

}  // namespace

GamenView::GamenView(Form1& form, std::function<void()> handled, QWidget* parent)
    : QWidget(parent), form_(form), handled_(std::move(handled)), ink_(devicePixelRatioF()) {
    setFixedSize(DrawingSurface::kWidth + 2 * kBorder, DrawingSurface::kHeight + 2 * kBorder);
    setAttribute(Qt::WA_OpaquePaintEvent);
    setMouseTracking(true);  // moves with no button held reach the model too
    setFocusPolicy(Qt::StrongFocus);
    form_.gamen.AttachInk(&ink_);
    drawn_.resize(form_.drawingOrder().size());
    syncFromModel();
}

QPointF GamenView::toSurface(const QPointF& widgetPos) const {
    return widgetPos - QPointF(kBorder, kBorder);
}

GamenView::FontCache& GamenView::fontFor(const FontSpec& spec) {
    const int key = spec.pixelSize * 2 + (spec.bold ? 1 : 0);
    auto it = fonts_.find(key);
    if (it == fonts_.end()) {
        const QFont font = toQFont(spec);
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
        it = f.captions.emplace(label.Caption, Caption{text, size}).first;
    }
    return it->second;
}

QSizeF GamenView::captionSize(const LabelElement& label) {
    return caption(label).size;
}

GamenView::Drawn GamenView::extentOf(const FigureElement& element) {
    Drawn d;
    if (const auto* line = std::get_if<const LineElement*>(&element)) {
        const LineElement& l = **line;
        d.visible = l.Visible;
        d.color = l.BorderColor;
        const qreal r = l.BorderWidth / 2.0 + 1.5;
        QLineF segment(l.X1, l.Y1, l.X2, l.Y2);
        if (d.visible && clipToArea(segment, kArea.adjusted(-r, -r, r, r)))
            d.box = QRectF(segment.p1(), segment.p2()).normalized().adjusted(-r, -r, r, r);
    } else {
        const LabelElement& l = *std::get<const LabelElement*>(element);
        d.visible = l.Visible;
        d.color = l.ForeColor;
        d.caption = l.Caption;
        if (d.visible)
            d.box = QRectF(QPointF(l.Left, l.Top), captionSize(l)).adjusted(-1, -1, 1, 1);
    }
    d.box &= kArea;
    return d;
}

void GamenView::syncFromModel() {
    QRegion dirty;
    const auto& order = form_.drawingOrder();
    for (size_t i = 0; i < order.size(); ++i) {
        Drawn now = extentOf(order[i]);
        Drawn& was = drawn_[i];
        if (now.visible == was.visible && now.box == was.box && now.color == was.color &&
            now.caption == was.caption)
            continue;
        dirty += was.box.toAlignedRect();
        dirty += now.box.toAlignedRect();
        was = std::move(now);
    }
    dirty += (ink_.takeDirty() & kArea).toAlignedRect();
    lastDirty_ = dirty.translated(kBorder, kBorder);
    if (!lastDirty_.isEmpty()) update(lastDirty_);
}

void GamenView::paintEvent(QPaintEvent* event) {
    ink_.setDevicePixelRatio(devicePixelRatioF());
    QPainter p(this);
    drawBorder(p);
    p.translate(kBorder, kBorder);
    p.setClipRect(kArea);
    if (ink_.image().isNull()) {
        p.fillRect(kArea, ink_.background());
    } else {
        p.drawImage(QPointF(0, 0), ink_.image());
    }

    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    const QRectF wanted = QRectF(event->rect()).translated(-kBorder, -kBorder);
    const auto& order = form_.drawingOrder();
    for (size_t i = 0; i < order.size(); ++i) {
        if (!drawn_[i].visible || !drawn_[i].box.intersects(wanted)) continue;
        if (const auto* line = std::get_if<const LineElement*>(&order[i])) {
            drawLine(p, **line);
        } else {
            drawLabel(p, *std::get<const LabelElement*>(order[i]));
        }
    }
}

void GamenView::drawBorder(QPainter& p) {
    const int w = width(), h = height();
    p.setPen(QColor(128, 128, 128));
    p.drawLine(0, 0, w - 2, 0);
    p.drawLine(0, 0, 0, h - 2);
    p.setPen(QColor(64, 64, 64));
    p.drawLine(1, 1, w - 3, 1);
    p.drawLine(1, 1, 1, h - 3);
    p.setPen(QColor(255, 255, 255));
    p.drawLine(0, h - 1, w - 1, h - 1);
    p.drawLine(w - 1, 0, w - 1, h - 1);
    p.setPen(QColor(212, 208, 200));
    p.drawLine(1, h - 2, w - 2, h - 2);
    p.drawLine(w - 2, 1, w - 2, h - 2);
}

void GamenView::drawLine(QPainter& p, const LineElement& l) {
    const qreal r = l.BorderWidth / 2.0 + 1.5;
    QLineF segment(l.X1, l.Y1, l.X2, l.Y2);
    if (!clipToArea(segment, kArea.adjusted(-r, -r, r, r))) return;
    const qreal o = centreOffset(l.BorderWidth);
    segment.translate(o, o);
    const Qt::PenStyle style = l.BorderStyle == LineStyle::Dot ? Qt::DotLine : Qt::SolidLine;
    p.setPen(QPen(toQColor(l.BorderColor), l.BorderWidth, style, Qt::RoundCap, Qt::RoundJoin));
    p.drawLine(segment);
}

void GamenView::drawLabel(QPainter& p, const LabelElement& l) {
    const Caption& c = caption(l);
    const QRectF box(QPointF(l.Left, l.Top), c.size);
    p.fillRect(box, toQColor(l.BackColor));
    FontCache& f = fontFor(l.Font);
    p.setFont(f.font);
    p.setPen(toQColor(l.ForeColor));
    p.drawText(QPointF(box.left(), box.top() + f.metrics.ascent()), c.text);
}

void GamenView::mousePressEvent(QMouseEvent* event) {
    held_ = event->buttons();
    const QPointF at = toSurface(event->position());
    form_.gamen_MouseDown(buttonCode(event->button()), shiftCode(event->modifiers()),
                          static_cast<float>(at.x()), static_cast<float>(at.y()));
    handled_();
}

void GamenView::mouseMoveEvent(QMouseEvent* event) {
    const QPointF at = toSurface(event->position());
    form_.gamen_MouseMove(buttonsCode(event->buttons()), shiftCode(event->modifiers()),
                          static_cast<float>(at.x()), static_cast<float>(at.y()));
    handled_();
}

void GamenView::mouseReleaseEvent(QMouseEvent* event) {
    held_ = event->buttons();
    const QPointF at = toSurface(event->position());
    form_.gamen_MouseUp(buttonCode(event->button()), shiftCode(event->modifiers()),
                        static_cast<float>(at.x()), static_cast<float>(at.y()));
    handled_();
}

}  // namespace velmora
