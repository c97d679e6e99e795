// The drawing surface gamen: ink beneath the figure's elements, and the pointer routed to the
// model.
#pragma once

#include <QFont>
#include <QFontMetricsF>
#include <QRectF>
#include <QRegion>
#include <QStaticText>
#include <QWidget>
#include <array>
#include <functional>
#include <string>
#include <unordered_map>
#include <vector>

#include "app/ink_image.h"
#include "figure/form1.h"
#include "interaction/controller.h"

namespace velmora {

class GamenView : public QWidget {
  public:
    static constexpr int kBorder = design::kSurfaceBorder;  // sunken, around the drawing area

    // `handled` runs after every pointer handler, so the window can bring its controls up to date.
    GamenView(Controller& controller, std::function<void()> handled, QWidget* parent = nullptr);

    // Repaints what the model reports as changed: the old and new extents of those elements, and
    // new ink.
    void syncFromModel();

    // The extent of a label's box: exactly its caption in its font.
    QSizeF captionSize(const LabelElement& label);

    const InkImage& ink() const { return ink_; }
    // What the last sync asked to repaint, in widget pixels.
    const QRegion& lastDirty() const { return lastDirty_; }

  protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

  private:
    struct Caption {
        QStaticText text;  // laid out once, drawn many times
        QSizeF size;
    };
    struct FontCache {
        QFont font;
        QFontMetricsF metrics;
        std::unordered_map<std::string, Caption> captions;
    };
    // Where one element was last painted.
    struct Drawn {
        bool visible = false;
        int16_t width = 0;
        std::array<float, 4> place{};  // a line's ends, or a label's Left and Top
        // The pixels it covers, as small rectangles along it: a long slanted line dirties a band
        // along itself, not its whole bounding box.
        std::vector<QRect> pieces;
        QRect bounds;
        // A line whose ends slide along it repaints only where they went: `base` is where all of
        // it was last repainted, and it stays within a fraction of a pixel of that line.
        QLineF base;
    };

    FontCache& fontFor(const FontSpec& wanted);
    const Caption& caption(const LabelElement& label);
    Drawn extentOf(ElementId id);
    // Adds to `changed` what must be repainted of an element drawn as `was` and now as `now`,
    // when `what` of it changed.
    static void changedPixels(const Drawn& was, Drawn& now, uint8_t what,
                              std::vector<QRect>& changed);
    void drawBorder(QPainter& p);
    void drawLine(QPainter& p, const LineElement& line, const QRegion& exposed);
    void drawLabel(QPainter& p, const LabelElement& label);
    QPointF toSurface(const QPointF& widgetPos) const;

    Controller& controller_;
    Form1& form_;
    std::function<void()> handled_;
    InkImage ink_;
    std::unordered_map<int, FontCache> fonts_;
    std::array<Drawn, kElementCount> drawn_;
    ChangeList changes_;
    QRegion lastDirty_;
    std::vector<QRect> changed_;                      // kept to spare an allocation a move
    std::vector<std::pair<qreal, qreal>> stretches_;  // likewise
};

}  // namespace velmora
