// The drawing surface gamen: ink beneath the figure's elements, drawn at any scale in whole device
// pixels, and the pointer routed to the model in the surface's own pixels.
//
// The picture is put together in the widget's device pixels, right on the screen's, wherever Qt
// asks for a repaint: from a still layer that holds the border, the ink and every element below
// the lowest that changed, and the elements above it, each drawn where it was placed. So what it
// shows never depends on what was repainted before. After each event the elements that the model
// reports changed are repainted where they were and where they are.
#pragma once

#include <QElapsedTimer>
#include <QFont>
#include <QFontMetricsF>
#include <QImage>
#include <QRegion>
#include <QTimer>
#include <QWidget>
#include <array>
#include <functional>
#include <optional>
#include <string>
#include <unordered_map>

#include "app/bands.h"
#include "app/ink_image.h"
#include "app/placement.h"
#include "app/raster.h"
#include "figure/form1.h"
#include "figure/profiles.h"
#include "interaction/controller.h"

namespace velmora {

class GamenView : public QWidget {
  public:
    static constexpr int kBorder = design::kSurfaceBorder;  // sunken, around the drawing area

    // `handled` runs after every pointer handler, so the window can bring its controls up to date.
    GamenView(Controller& controller, std::function<void()> handled, QWidget* parent = nullptr);

    // Widget pixels to a design pixel: the window sets the lesson's scale before the geometry.
    void setScale(qreal scale);

    // The profile that gamen is drawn in: all of it, the ink too, is drawn again in a new one.
    void setProfile(const ProfileDesign& profile);
    const ProfileDesign& profile() const { return *profile_; }

    // Redraws what the model reports as changed, and new ink, and asks Qt to show it.
    void syncFromModel();
    // Tells the controller which buttons Qt reports down now, for it to end the hold of those
    // whose release went elsewhere.
    void buttonsHeld();

    // A label's caption as drawn: its font at its size in device pixels, rounded, and its box,
    // exactly the caption in that font, in device pixels.
    struct Caption {
        int fontPixels;  // the font's size in device pixels
        QSizeF size;     // the box
        qreal ascent;    // the baseline, below the box's top
        QRectF ink;      // what drawing them may touch, from the box's corner

        // All that the label draws, with the box's corner at `at`.
        QRectF bounds(const QPointF& at) const { return QRectF(at, size) | ink.translated(at); }
    };
    const Caption& caption(const LabelElement& label);
    // The extent of a label's box in surface pixels.
    QSizeF captionSize(const LabelElement& label);
    // A surface point of a widget position (logical pixels), and back.
    QPointF toSurface(const QPointF& widgetPos) const { return placement_.toSurface(widgetPos); }
    QPointF fromSurface(const QPointF& surfacePos) const {
        return placement_.fromSurface(surfacePos);
    }
    const Placement& placement() const { return placement_; }

    // The keys: while gamen has the focus, its stop takes the keys of its table (DE, and the copy
    // of triangle DBF while DF is shown; Tab goes from one to the other). Only a focus that came by
    // the keyboard, or a key step since, shows its ring.
    KeyStop stop() const { return stop_; }
    bool ringShown() const { return hasFocus() && keyFocus_; }
    // What the stop's ring goes round, in widget pixels within the drawing area: its outline in
    // the stops' table (DE, the copy, or triangle DBF before it is made) and its gap.
    QRect stopRect() const { return stopRect(stop_); }
    QRect stopRect(KeyStop stop) const;
    // After every handler: gamen is a Tab stop while it has a stop shown, and a screen reader
    // hears what changed, once the pointer is let go.
    void syncStops();
    // What a screen reader hears of gamen: the figure's description, and of each stop while it is
    // shown, its value as the lengths read and as a slider's number.
    QString accessibleDescription() const;
    QString accessibleValue() const { return stopValueText(stop_); }
    bool stopShown(KeyStop stop) const { return controller_.StopShown(stop); }
    QString stopValueText(KeyStop stop) const;
    // What a screen reader calls gamen, and a stop, in the lesson's language.
    QString figureName() const;
    QString stopName(KeyStop stop) const;
    struct Slider {
        int now, min, max, step;
    };
    Slider stopSlider(KeyStop stop) const;
    // The stop that has the keys, while gamen has the focus.
    std::optional<KeyStop> focusedStop() const;

    const InkImage& ink() const { return ink_; }
    // What the last sync asked to repaint, in widget pixels.
    const QRegion& lastDirty() const { return lastDirty_; }
    // Where an element was last drawn, in the picture's device pixels; empty while it is hidden.
    QRegion extentOf(ElementId element) const;
    // The picture painted afresh from the model, in the widget's device pixels.
    QImage paintedAfresh();
    // The board as a picture: the drawing area alone, the figure and the ink, at `toDevice` pixels
    // to a surface pixel, whatever the screen's ratio; what gamen shows at that ratio.
    QImage picture(qreal toDevice);

  protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    bool focusNextPrevChild(bool next) override;
    void leaveEvent(QEvent* event) override;

  private:
    // A label drawn once for each quarter of a device pixel that its corner lies past a whole one,
    // and copied from then on: text is by far the dearest thing to draw.
    struct LabelPicture {
        QImage image;   // premultiplied: the box, the text, and nothing around them
        QPoint corner;  // of the image, from the whole pixel
        QRect box;      // in the image: opaque
    };
    // An element where it is drawn, in device pixels of the picture.
    struct Placed {
        QLineF line;  // a line's centre, drawn with `pen`
        LinePen pen;
        QPointF corner;  // a label's box's corner, with its caption's metrics
        Caption caption;
        Color fore, back;  // a label's, as the profile draws them
        QLineF underline;  // a label's underline, drawn with `pen`; null for none
    };
    struct FontCache {
        QFont font;
        QFontMetricsF metrics;
        std::unordered_map<std::string, Caption> captions;
        std::unordered_map<std::string, LabelPicture> pictures;  // by caption, colours and quarter
        qsizetype pictureBytes;
    };

    // Works out the device grid from the widget's place, the scale and the pixel ratio; when it
    // changed, everything is drawn again.
    void layOut();
    FontCache& fontFor(const FontSpec& wanted);
    const LabelPicture& picture(const LabelElement& label, const Placed& placed,
                                const QPoint& quarter);
    // Places an element on the device grid as the model has it now, and finds its extent from
    // that place: the drawing takes the same place, so that the two cannot disagree.
    void place(size_t element);
    // Paints `pixels` within `clip`: first `below` (or the ink), then the elements from `first` on
    // up to `end`, within the drawing area.
    void paintLayer(const Pixels& pixels, const QRegion& clip, const QImage* below, size_t first,
                    size_t end);
    // The still layer afresh, with the elements below `below`.
    void paintStill(size_t below);
    void drawBorder(QImage& image) const;
    void drawLabel(const Pixels& to, const QRegion& clip, const LabelElement& label,
                   const Placed& placed);

    // The stops as a screen reader should hear them: the events for what changed since it last
    // did, and the focus going to the stop that has the keys.
    void tellScreenReader();
    void tellStop(KeyStop stop);
    void tellFocus();

    Controller& controller_;
    Form1& form_;
    KeyStop stop_ = KeyStop::DE;
    bool keyFocus_ = false;
    bool keyMoving_ = false;  // a stop's key is down: its move ends with its release
    QElapsedTimer clock_;     // for when the stop's value was last announced
    QTimer announceLater_;
    bool keyStepped_ = false;  // told at the move's end, also where the lengths read as before
    QString toldDescription_;
    std::array<QString, kStopCount> toldText_;  // of each stop
    std::array<int, kStopCount> toldValue_{};
    std::optional<KeyStop> toldFocus_;
    std::function<void()> handled_;
    InkImage ink_;
    const InkImage* painted_ = &ink_;  // the ink that paintLayer puts beneath the elements
    const ProfileDesign* profile_ = &design::profile(Profile::Standard);
    qreal scale_ = 1;

    // The device grid: the picture covers the widget's device pixels as Qt maps them. The widget's
    // origin falls at a fraction of a device pixel in it, and the surface's inside the border.
    Placement placement_{{}, {{}, 0}, {}};  // no pixel ratio until the first layout
    QSize size_;
    QRectF areaInWidget_;  // the drawing area in widget pixels

    QTimer inkSlices_;  // drawing a long lesson's ink again at a new scale, a slice at a time

    std::unordered_map<int, FontCache> fonts_;
    std::array<Placed, kElementCount> placed_;  // where each element was last drawn,
    std::array<Bands, kElementCount> extents_;  // and all that it touched there, in widget pixels
    ChangeList changes_;
    Bands dirty_;
    QRegion lastDirty_;
    QImage frame_;  // where the picture is put together for a screen of other pixels than its own
    QImage still_;  // the border, the ink and the elements below stillFrom_
    size_t stillFrom_ = 0;
};

}  // namespace velmora
