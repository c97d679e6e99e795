// Painting gamen in the catalogue's order, and turning Qt's pointer events into the model's
// handlers.
//
// Everything is drawn in the picture's own device pixels, lines by our own rasterizer, whose pixels
// are the same whether all of a line is repainted or a part.
#include "app/gamen_view.h"

#include <QAccessible>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPaintEngine>
#include <QPaintEvent>
#include <QPainter>
#include <QtMath>
#include <algorithm>
#include <cmath>

#include "app/fonts.h"
#include "app/gamen_accessible.h"
#include "app/qt_design.h"
#include "app/raster.h"
#include "interaction/accessible_text.h"

namespace velmora {
namespace {

constexpr size_t kMaxCachedCaptions = 1024;
constexpr qsizetype kMaxPictureBytes = 8 << 20;  // of each font's label pictures
// A slice of the ink drawn again, between two turns of the event loop.
constexpr qint64 kInkSliceMs = 16;
// Device pixels around an extent: a touched pixel's far side, half a pixel beyond its centre, and
// as much again lost where the extent's edges are rounded to the device's grid.
constexpr qreal kMargin = 1.5;

// Qt's mouse buttons and the model's codes for them.
struct ButtonCode {
    Qt::MouseButton qt;
    int16_t code;
};
constexpr ButtonCode kButtonCodes[] = {{Qt::LeftButton, kLeftButton},
                                       {Qt::RightButton, kRightButton},
                                       {Qt::MiddleButton, kMiddleButton},
                                       {Qt::BackButton, kBackButton},
                                       {Qt::ForwardButton, kForwardButton}};

// The model's code of a button, or of the buttons held as a mask; 0 for any other.
int16_t buttonsCode(Qt::MouseButtons buttons) {
    int16_t code = 0;
    for (const ButtonCode& b : kButtonCodes)
        if (buttons & b.qt) code = static_cast<int16_t>(code | b.code);
    return code;
}

// Qt's keys for those that move a stop.
struct KeyName {
    int qt;
    StopKey key;
};
constexpr KeyName kStopKeys[] = {
    {Qt::Key_Up, StopKey::Up},         {Qt::Key_Down, StopKey::Down},
    {Qt::Key_Left, StopKey::Left},     {Qt::Key_Right, StopKey::Right},
    {Qt::Key_PageUp, StopKey::PageUp}, {Qt::Key_PageDown, StopKey::PageDown}};

const StopKey* stopKey(const QKeyEvent* event) {
    for (const KeyName& k : kStopKeys)
        if (k.qt == event->key()) return &k.key;
    return nullptr;
}

}  // namespace

GamenView::GamenView(Controller& controller, std::function<void()> handled, QWidget* parent)
    : QWidget(parent),
      controller_(controller),
      form_(controller.form()),
      handled_(std::move(handled)) {
    resize(toQRect(design::control(Control::gamen).place).size());
    setAttribute(Qt::WA_OpaquePaintEvent);
    setMouseTracking(true);           // moves with no button held reach the model too
    setFocusPolicy(Qt::StrongFocus);  // for the window's tab order; syncStops decides after
    installGamenAccessible();
    form_.gamen.AttachInk(&ink_);
    inkSlices_.setSingleShot(true);
    announceLater_.setSingleShot(true);
    connect(&announceLater_, &QTimer::timeout, this, [this] { tellScreenReader(); });
    clock_.start();
    connect(&inkSlices_, &QTimer::timeout, this, [this] {
        if (ink_.redrawSlice(kInkSliceMs)) {
            inkSlices_.start();
        } else {
            syncFromModel();  // all of the ink, drawn again
        }
    });
    layOut();
}

void GamenView::setScale(qreal scale) {
    scale_ = scale;
    update();  // laid out afresh before the paint, with the geometry that comes with the scale
}

void GamenView::setProfile(const ProfileDesign& profile) {
    if (&profile == profile_) return;
    profile_ = &profile;
    ink_.setProfile(profile);
    // Everything at once: the pictures of the labels are of the old colours.
    fonts_.clear();
    still_ = QImage();
    for (size_t i = 0; i < kElementCount; ++i) place(i);
    lastDirty_ = rect();
    update();
}

void GamenView::layOut() {
    // Qt gives a widget the device pixels between its corners, each rounded to the nearest.
    const qreal ratio = devicePixelRatioF();
    const QPointF at = (isWindow() ? QPointF() : mapTo(window(), QPointF(0, 0))) * ratio;
    const QPoint corner(qRound(at.x()), qRound(at.y()));
    const QSize size(qRound(at.x() + width() * ratio) - corner.x(),
                     qRound(at.y() + height() * ratio) - corner.y());
    const Mapping widget{at - QPointF(corner), ratio};
    const qreal toDevice = scale_ * ratio;
    Placement& p = placement_;
    if (ratio == p.widget.scale && toDevice == p.surface.scale &&
        widget.origin == p.widget.origin && size == size_)
        return;
    const int border = qRound(kBorder * toDevice);
    p.area = QRect(border, border, size.width() - 2 * border, size.height() - 2 * border);
    p.surface = Mapping{QPointF(p.area.topLeft()), toDevice};
    p.widget = widget;
    size_ = size;
    areaInWidget_ = p.widget.unmap(QRectF(p.area));

    fonts_.clear();
    ink_.setScale(toDevice, p.area.size());
    if (ink_.redrawing()) inkSlices_.start();
    still_ = QImage();
    form_.TakeChanges(changes_);  // all is drawn afresh
    for (size_t i = 0; i < kElementCount; ++i) place(i);
    update();
}

GamenView::FontCache& GamenView::fontFor(const FontSpec& wanted) {
    const int key = wanted.pixelSize * 2 + (wanted.bold ? 1 : 0);
    auto it = fonts_.find(key);
    if (it == fonts_.end()) {
        const QFont font =
            toQFont(FontSpec{devicePixelSize(wanted, placement_.surface.scale), wanted.bold});
        it = fonts_.emplace(key, FontCache{font, QFontMetricsF(font), {}, {}, 0}).first;
    }
    return it->second;
}

const GamenView::Caption& GamenView::caption(const LabelElement& label) {
    FontCache& f = fontFor(label.Font);
    auto it = f.captions.find(label.Caption);
    if (it == f.captions.end()) {
        if (f.captions.size() >= kMaxCachedCaptions) f.captions.clear();  // far drags make many
        const QString text = QString::fromStdString(label.Caption);
        const qreal ascent = f.metrics.ascent();
        const QSizeF size(f.metrics.horizontalAdvance(text), ascent + f.metrics.descent());
        const QRectF ink = f.metrics.boundingRect(text).translated(0, ascent);
        it =
            f.captions.emplace(label.Caption, Caption{f.font.pixelSize(), size, ascent, ink}).first;
    }
    return it->second;
}

const GamenView::LabelPicture& GamenView::picture(const LabelElement& label, const Placed& placed,
                                                  const QPoint& quarter) {
    FontCache& f = fontFor(label.Font);
    std::string key = label.Caption;
    const Color colours[] = {placed.fore, placed.back};
    for (const Color& c : colours) key += {'\0', char(c.r), char(c.g), char(c.b)};
    key += {char(quarter.x()), char(quarter.y())};
    auto it = f.pictures.find(key);
    if (it != f.pictures.end()) return it->second;

    const Caption& c = caption(label);
    const QPointF at = QPointF(quarter) / 4;
    const QRect bounds = c.bounds(at).toAlignedRect();
    QImage image(bounds.size(), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.translate(-bounds.topLeft());
    // The box in whole pixels: an antialiased one would cost many times more.
    const auto whole = [](const QPointF& q) { return QPoint(qRound(q.x()), qRound(q.y())); };
    const QRect box(whole(at), whole(at + QPointF(c.size.width(), c.size.height())) - QPoint(1, 1));
    p.fillRect(box, toQColor(placed.back));
    p.setFont(f.font);
    p.setPen(toQColor(placed.fore));
    p.drawText(at + QPointF(0, c.ascent), QString::fromStdString(label.Caption));
    p.end();
    if (f.pictureBytes + image.sizeInBytes() > kMaxPictureBytes) {
        f.pictures.clear();  // a long drag through many values
        f.pictureBytes = 0;
    }
    f.pictureBytes += image.sizeInBytes();
    return f.pictures
        .emplace(std::move(key),
                 LabelPicture{image, bounds.topLeft(), box.translated(-bounds.topLeft())})
        .first->second;
}

QSizeF GamenView::captionSize(const LabelElement& label) {
    return caption(label).size / placement_.surface.scale;
}

void GamenView::place(size_t element) {
    const auto id = static_cast<ElementId>(element);
    Placed& placed = placed_[element];
    Bands& extent = extents_[element];
    extent.clear();
    const Mapping& widget = placement_.widget;
    const qreal margin = kMargin / widget.scale;
    if (design::element(id).kind == ElementKind::Line) {
        const LineElement& l = form_.line(id);
        if (!l.Visible) return;
        const Look* look = LookOf(*profile_, id, l.BorderColor);
        if (look) {
            const qreal k = placement_.surface.scale;
            placed.line = placement_.line(l, look->width);
            placed.pen = LinePen{look->width * k, toQColor(look->color).rgb(), look->dash * k,
                                 look->gap * k};
        } else {
            placed.line = placement_.line(l, l.BorderWidth);
            placed.pen = LinePen{placement_.lineWidth(l), toQColor(l.BorderColor).rgb()};
        }
        const QLineF inWidget(widget.unmap(placed.line.p1()), widget.unmap(placed.line.p2()));
        extent.addLine(inWidget, placed.pen.width / 2 / widget.scale + margin, areaInWidget_);
    } else {
        const LabelElement& l = form_.label(id);
        if (!l.Visible) return;
        placed.corner = placement_.corner(l);
        placed.caption = caption(l);
        const Look* look = LookOf(*profile_, id, l.ForeColor);
        placed.fore = look ? look->color : l.ForeColor.get();
        placed.back = InkColorOf(*profile_, l.BackColor);
        placed.underline = QLineF();
        if (look && look->mark == Mark::Underline) {
            // Along the box's foot, within it: the values' digits stand on the baseline above.
            const qreal width = look->width * placement_.surface.scale;
            const qreal y = placed.corner.y() + placed.caption.size.height() - width / 2;
            // Its round ends within the box too.
            placed.underline =
                QLineF(placed.corner.x() + width / 2, y,
                       placed.corner.x() + placed.caption.size.width() - width / 2, y);
            placed.pen = LinePen{width, toQColor(look->color).rgb()};
        }
        const QRectF inWidget = widget.unmap(placed.caption.bounds(placed.corner));
        extent.addBox(inWidget.adjusted(-margin, -margin, margin, margin) & areaInWidget_);
    }
}

QRegion GamenView::extentOf(ElementId element) const {
    Bands extent = extents_[static_cast<size_t>(element)];
    extent.merge();
    const Mapping& widget = placement_.widget;
    return extent.mapped(widget.scale, widget.origin, placement_.area);
}

void GamenView::syncFromModel() {
    layOut();  // the pixel ratio may have changed with the screen
    form_.TakeChanges(changes_);
    const QRectF ink = ink_.takeDirty();
    dirty_.clear();
    size_t lowest = kElementCount;
    for (const ElementChange& c : changes_) {
        const auto i = static_cast<size_t>(c.id);
        lowest = std::min(lowest, i);
        dirty_.add(extents_[i]);
        place(i);
        dirty_.add(extents_[i]);
    }
    const Mapping& widget = placement_.widget;
    const QRect& area = placement_.area;
    const qreal margin = kMargin / widget.scale;
    if (!ink.isEmpty())
        dirty_.addBox(QRectF(fromSurface(ink.topLeft()), fromSurface(ink.bottomRight()))
                          .adjusted(-margin, -margin, margin, margin));
    lastDirty_ = QRegion();
    if (dirty_.empty() || area.isEmpty()) return;
    dirty_.merge();
    const QRegion clip = dirty_.mapped(widget.scale, widget.origin, area);

    // The still layer holds what lies below the lowest element that changed.
    const size_t from = lowest < kElementCount || still_.isNull() ? lowest : stillFrom_;
    if (still_.isNull() || from != stillFrom_) {
        paintStill(from);
    } else if (!ink.isEmpty()) {
        paintLayer(Pixels(still_), clip, nullptr, 0, stillFrom_);
    }

    lastDirty_ = dirty_.region(rect());
    update(lastDirty_);
}

QImage GamenView::paintedAfresh() {
    if (size_.isEmpty()) return QImage();
    QImage image(size_, QImage::Format_RGB32);
    drawBorder(image);
    paintLayer(Pixels(image), QRegion(placement_.area), nullptr, 0, kElementCount);
    return image;
}

// The figure placed afresh on the picture's grid, with fonts of its size, and the ink drawn there
// from the model's strokes; then all of it as it was.
QImage GamenView::picture(qreal toDevice) {
    const Placement shownPlacement = placement_;
    const QRectF shownArea = areaInWidget_;
    const auto shownPlaced = placed_;
    const auto shownExtents = extents_;
    std::unordered_map<int, FontCache> shownFonts;
    shownFonts.swap(fonts_);

    const QSize size(qRound(design::kSurface.width * toDevice),
                     qRound(design::kSurface.height * toDevice));
    placement_ = Placement{Mapping{QPointF(), toDevice}, Mapping{QPointF(), 1}, QRect({}, size)};
    areaInWidget_ = QRectF(placement_.area);
    for (size_t i = 0; i < kElementCount; ++i) place(i);
    InkImage ink;
    ink.setProfile(*profile_);
    ink.Clear(form_.gamen.BackColor);
    ink.setScale(toDevice, size);
    for (const InkSegment& s : form_.inkHistory().Shown())
        ink.Stroke(s.x1, s.y1, s.x2, s.y2, s.color, s.width, s.kind);
    QImage image(size, QImage::Format_RGB32);
    painted_ = &ink;
    paintLayer(Pixels(image), QRegion(placement_.area), nullptr, 0, kElementCount);
    painted_ = &ink_;

    placement_ = shownPlacement;
    areaInWidget_ = shownArea;
    placed_ = shownPlaced;
    extents_ = shownExtents;
    fonts_.swap(shownFonts);
    return image;
}

void GamenView::paintStill(size_t below) {
    still_ = QImage(size_, QImage::Format_RGB32);
    stillFrom_ = below;
    drawBorder(still_);
    paintLayer(Pixels(still_), QRegion(placement_.area), nullptr, 0, stillFrom_);
}

void GamenView::paintLayer(const Pixels& pixels, const QRegion& clip, const QImage* below,
                           size_t first, size_t end) {
    // What lies beneath, rectangle by rectangle: Qt hands a copy through a clip of many rows to
    // a pool of threads, which costs more than the copy itself.
    const QImage& ink = painted_->image();
    const QRect& area = placement_.area;
    for (const QRect& r : clip) {
        if (below) {
            copyRect(pixels, r.topLeft(), *below, r);
        } else if (!ink.isNull()) {
            copyRect(pixels, r.topLeft(), ink, r.translated(-area.topLeft()));
        }
    }
    if (!below && ink.isNull()) fillRect(pixels, clip, area, painted_->background().rgb());
    if (first == end) return;
    // The elements never over the border: what lies beneath may include it.
    const QRegion inside = below ? clip & area : clip;
    for (size_t i = first; i < end; ++i) {
        const auto id = static_cast<ElementId>(i);
        if (extents_[i].empty()) continue;  // hidden, or outside the drawing area
        const Placed& p = placed_[i];
        if (design::element(id).kind == ElementKind::Line) {
            drawLine(pixels, inside, p.line, p.pen);
        } else {
            drawLabel(pixels, inside, form_.label(id), p);
        }
    }
}

void GamenView::drawBorder(QImage& image) const {
    const int outer = qRound(placement_.surface.scale), border = placement_.area.left();
    const int w = size_.width(), h = size_.height();
    const auto& shade = design::kBorderShades;
    QPainter p(&image);
    // The bottom-right edges, outer then inner, and the top-left ones over them.
    p.fillRect(0, 0, w, h, toQColor(shade[2]));
    p.fillRect(outer, outer, w - 2 * outer, h - 2 * outer, toQColor(shade[3]));
    p.fillRect(0, 0, w - outer, outer, toQColor(shade[0]));
    p.fillRect(0, 0, outer, h - outer, toQColor(shade[0]));
    p.fillRect(outer, outer, w - border - outer, border - outer, toQColor(shade[1]));
    p.fillRect(outer, outer, border - outer, h - border - outer, toQColor(shade[1]));
}

void GamenView::drawLabel(const Pixels& to, const QRegion& clip, const LabelElement& l,
                          const Placed& placed) {
    const QPointF& at = placed.corner;
    const QRectF bounds = placed.caption.bounds(at);
    if (bounds.isEmpty() || !bounds.intersects(placement_.area) ||
        !clip.intersects(bounds.toAlignedRect()))
        return;
    // The corner in quarters of a device pixel, past the whole one at or before it.
    const QPoint quarters(qRound(at.x() * 4), qRound(at.y() * 4));
    const QPoint whole(qFloor(quarters.x() / 4.0), qFloor(quarters.y() / 4.0));
    const LabelPicture& picture = this->picture(l, placed, quarters - whole * 4);
    drawImage(to, clip, whole + picture.corner, picture.image, picture.box);
    if (!placed.underline.isNull()) drawLine(to, clip, placed.underline, placed.pen);
}

void GamenView::paintEvent(QPaintEvent* event) {
    layOut();
    if (still_.isNull()) paintStill(stillFrom_);
    QPainter p(this);
    if (!p.isActive()) return;  // a screen that Qt cannot paint on, such as one of 8-bit colours
    // Straight into device pixels: the picture is drawn there, never scaled.
    const QTransform toScreen = p.deviceTransform();
    const QPointF origin = toScreen.map(QPointF(0, 0));
    const QPoint corner(qRound(origin.x()), qRound(origin.y()));
    // The window's own pixels when they are 32-bit ones as the picture's: the picture is then
    // put together right there, with nothing to copy after.
    QPaintDevice* device = p.paintEngine()->paintDevice();
    QImage* screen = device->devType() == QInternal::Image ? static_cast<QImage*>(device) : nullptr;
    if (screen && screen->format() != QImage::Format_RGB32 &&
        screen->format() != QImage::Format_ARGB32_Premultiplied)
        screen = nullptr;
    p.setWorldTransform(toScreen.inverted());
    // The region in the picture's pixels, each rectangle covering all device pixels of its own;
    // united, so that no pixel is blended twice.
    const QRect bounds = screen ? QRect(QPoint(), size_) & screen->rect().translated(-corner)
                                : QRect(QPoint(), size_);
    QRegion clip;
    for (const QRect& r : event->region()) {
        const QRectF inPicture(
            QPointF(toScreen.map(QPointF(r.topLeft())) - corner),
            QPointF(toScreen.map(QPointF(r.bottomRight() + QPoint(1, 1))) - corner));
        clip += inPicture.toAlignedRect() & bounds;
    }
    if (screen) {
        paintLayer(Pixels(*screen).from(corner), clip, &still_, stillFrom_, kElementCount);
        return;
    }
    if (frame_.size() != size_) frame_ = QImage(size_, QImage::Format_RGB32);
    paintLayer(Pixels(frame_), clip, &still_, stillFrom_, kElementCount);
    for (const QRect& r : clip) p.drawImage(corner + r.topLeft(), frame_, r);
}

void GamenView::resizeEvent(QResizeEvent*) {
    layOut();
}

void GamenView::moveEvent(QMoveEvent*) {
    layOut();
}

void GamenView::mousePressEvent(QMouseEvent* event) {
    const QPointF at = toSurface(event->position());
    controller_.PointerDown(buttonsCode(event->button()), static_cast<float>(at.x()),
                            static_cast<float>(at.y()));
    // The keys, and a screen reader, go to the stop that the pointer drags.
    if (const std::optional<KeyStop> dragged = controller_.DraggedStop()) stop_ = *dragged;
    handled_();
}

void GamenView::mouseMoveEvent(QMouseEvent* event) {
    const QPointF at = toSurface(event->position());
    controller_.PointerMove(buttonsCode(event->buttons()), static_cast<float>(at.x()),
                            static_cast<float>(at.y()));
    handled_();
}

void GamenView::mouseReleaseEvent(QMouseEvent* event) {
    const QPointF at = toSurface(event->position());
    controller_.PointerUp(buttonsCode(event->button()), static_cast<float>(at.x()),
                          static_cast<float>(at.y()));
    handled_();
}

// The stop's keys, by its table; any modifier but Shift leaves the key to others. A key that the
// stop does not take is used up all the same, so that an arrow never moves the focus. A move by
// keys ends with the key's release.
void GamenView::keyPressEvent(QKeyEvent* event) {
    const StopKey* key = stopKey(event);
    if (!key) {
        QWidget::keyPressEvent(event);
        return;
    }
    if (event->modifiers() & ~(Qt::ShiftModifier | Qt::KeypadModifier)) {
        event->ignore();
        return;
    }
    event->accept();
    keyFocus_ = true;  // the ring shows where the keys go, whether anything moves or not
    keyMoving_ = KeyOf(controller_.Stop(stop_), *key) != nullptr;
    if (controller_.KeyPress(stop_, *key, event->modifiers() & Qt::ShiftModifier))
        keyStepped_ = true;
    handled_();
}

void GamenView::keyReleaseEvent(QKeyEvent* event) {
    if (!stopKey(event) || event->isAutoRepeat()) {
        QWidget::keyReleaseEvent(event);
        return;
    }
    event->accept();
    if (!keyMoving_) return;
    keyMoving_ = false;
    tellScreenReader();
}

void GamenView::focusInEvent(QFocusEvent* event) {
    const Qt::FocusReason reason = event->reason();
    keyFocus_ = reason == Qt::TabFocusReason || reason == Qt::BacktabFocusReason ||
                reason == Qt::ShortcutFocusReason;
    stop_ = reason == Qt::BacktabFocusReason && controller_.StopShown(KeyStop::Copy) ? KeyStop::Copy
                                                                                     : KeyStop::DE;
    QWidget::focusInEvent(event);
    handled_();
}

// Tab from DE to the copy's stop while it is shown, Shift+Tab back; past them, to the controls.
bool GamenView::focusNextPrevChild(bool next) {
    const KeyStop to = next ? KeyStop::Copy : KeyStop::DE;
    if (hasFocus() && stop_ != to && controller_.StopShown(to)) {
        stop_ = to;
        keyFocus_ = true;
        handled_();
        return true;
    }
    return QWidget::focusNextPrevChild(next);
}

void GamenView::syncStops() {
    const bool any = controller_.StopShown(KeyStop::DE);
    // Without a stop a press still gives gamen the focus, as the page's does, for Ctrl+C; the keys
    // pass it by.
    setFocusPolicy(any ? Qt::StrongFocus : Qt::ClickFocus);
    if (!controller_.StopShown(stop_)) stop_ = KeyStop::DE;
    if (!any && hasFocus() && keyFocus_) focusNextChild();
    tellScreenReader();
    // Told once Qt has told of gamen's own focus, which follows the focus-in event.
    if (focusedStop() != toldFocus_)
        QMetaObject::invokeMethod(this, &GamenView::tellFocus, Qt::QueuedConnection);
}

// What the stop's table says that its ring goes round, where it was drawn, and the gap around it,
// so that the ring hides none of it.
QRect GamenView::stopRect(KeyStop which) const {
    const StopDesign& stop = controller_.Stop(which);
    QRectF r;
    for (const ElementId id : OutlineOf(stop, form_)) {
        const auto i = static_cast<size_t>(id);
        if (extents_[i].empty()) continue;  // hidden, or outside the drawing area
        const Placed& p = placed_[i];
        if (design::element(id).kind == ElementKind::Line) {
            const qreal half = p.pen.width / 2;
            r |= QRectF(p.line.p1(), p.line.p2()).normalized().adjusted(-half, -half, half, half);
        } else {
            r |= p.caption.bounds(p.corner);
        }
    }
    if (r.isNull()) return QRect();
    const qreal gap = stop.ringGap * placement_.surface.scale;
    const QRectF inWidget = placement_.widget.unmap(r.adjusted(-gap, -gap, gap, gap));
    return inWidget.toAlignedRect() & areaInWidget_.toAlignedRect();
}

QString GamenView::figureName() const {
    return QString::fromUtf8(design::accessibleName(Control::gamen, form_.language));
}

QString GamenView::stopName(KeyStop stop) const {
    return QString::fromUtf8(StopName(stop, form_.language));
}

QString GamenView::stopValueText(KeyStop stop) const {
    if (!controller_.StopShown(stop)) return QString();
    return QString::fromStdString(StopValueText(form_, stop));
}

GamenView::Slider GamenView::stopSlider(KeyStop stop) const {
    const SliderValue v = controller_.Slider(stop);
    return {v.now, v.min, v.max, controller_.Stop(stop).step};
}

std::optional<KeyStop> GamenView::focusedStop() const {
    if (!hasFocus() || !controller_.StopShown(stop_)) return std::nullopt;
    return stop_;
}

QString GamenView::accessibleDescription() const {
    return QString::fromStdString(FigureDescription(form_));
}

// The figure's description at once; the other stop's value as it changes; the value of the stop
// with the keys by the stop's table, during a move (a drag, a held key) at most so often, and at
// its end, where a key's step is told even if the lengths read as before.
void GamenView::tellScreenReader() {
    if (!QAccessible::isActive()) return;
    const QString description = accessibleDescription();
    if (description != toldDescription_) {
        toldDescription_ = description;
        tellDescription(QAccessible::queryAccessibleInterface(this), description);
    }
    for (const KeyStop stop : {KeyStop::DE, KeyStop::Copy})
        if (stop != stop_) tellStop(stop);
    const auto i = static_cast<size_t>(stop_);
    if (!keyStepped_ && stopValueText(stop_) == toldText_[i] &&
        stopSlider(stop_).now == toldValue_[i]) {
        announceLater_.stop();
        return;
    }
    const bool moving = keyMoving_ || controller_.DraggedStop();
    const double now = static_cast<double>(clock_.elapsed());
    const double wait = controller_.AnnounceWait(stop_, now, !moving);
    if (wait > 0) {
        if (!announceLater_.isActive()) announceLater_.start(static_cast<int>(std::ceil(wait)));
        return;
    }
    announceLater_.stop();
    controller_.Announced(now);
    if (keyStepped_) toldText_[i].clear();  // said again
    keyStepped_ = false;
    tellStop(stop_);
}

// The slider's number as Qt tells a value, and the lengths as its description.
void GamenView::tellStop(KeyStop stop) {
    const auto i = static_cast<size_t>(stop);
    QAccessibleInterface* slider = stopAccessible(this, stop);
    const int value = stopSlider(stop).now;
    if (value != toldValue_[i]) {
        toldValue_[i] = value;
        QAccessibleValueChangeEvent changed(slider, value);
        QAccessible::updateAccessibility(&changed);
    }
    const QString text = stopValueText(stop);
    if (text != toldText_[i]) {
        toldText_[i] = text;
        tellDescription(slider, text);
    }
}

// After Qt has told of gamen's own focus, so that the stop's comes last.
void GamenView::tellFocus() {
    const std::optional<KeyStop> stop = focusedStop();
    if (stop == toldFocus_) return;
    toldFocus_ = stop;
    if (!stop || !QAccessible::isActive()) return;
    QAccessibleEvent focus(stopAccessible(this, *stop), QAccessible::Focus);
    QAccessible::updateAccessibility(&focus);
}

void GamenView::focusOutEvent(QFocusEvent* event) {
    toldFocus_.reset();
    buttonsHeld();
    if (keyMoving_) {  // the key's release goes elsewhere: the move ends here
        keyMoving_ = false;
        tellScreenReader();
    }
    QWidget::focusOutEvent(event);
}

void GamenView::leaveEvent(QEvent* event) {
    buttonsHeld();
    QWidget::leaveEvent(event);
}

void GamenView::buttonsHeld() {
    if (controller_.PointerHeld(buttonsCode(QGuiApplication::mouseButtons()))) handled_();
}

}  // namespace velmora
