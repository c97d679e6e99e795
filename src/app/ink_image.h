// The ink layer of gamen: the memo pen's strokes as segments, and a raster of them at the scale the
// surface is shown at. A new scale draws the strokes again, so the ink stays sharp and in place:
// a long lesson's ink a slice at a time, the old raster scaled to the new size standing in for it
// meanwhile. The raster exists only while there is ink: a plain surface is just its background
// colour.
#pragma once

#include <QColor>
#include <QImage>
#include <QRectF>
#include <QRegion>
#include <QSize>
#include <vector>

#include "app/raster.h"
#include "figure/elements.h"
#include "figure/profiles.h"

namespace velmora {

class InkImage final : public InkSurface {
  public:
    InkImage();

    void Clear(Color background) override;
    void Stroke(float x1, float y1, float x2, float y2, Color color, int16_t width,
                PenKind kind) override;

    // The profile that the ink and the surface are drawn in: all of the ink is drawn again in it.
    void setProfile(const ProfileDesign& profile);

    // Device pixels to a surface pixel, and the raster's size in device pixels.
    void setScale(qreal scale, const QSize& size);
    // While the strokes are drawn again at a new scale a slice at a time: draws them for about
    // `budgetMs`; false once all are drawn, and the raster is theirs.
    bool redrawing() const { return !pending_.isNull(); }
    bool redrawSlice(qint64 budgetMs);

    // Null while there is no ink (from the start or a Clear to the next stroke): the surface is
    // then background() alone.
    const QImage& image() const { return image_; }
    const QColor& background() const { return background_; }
    size_t strokes() const { return strokes_.size(); }
    // The memory that the ink holds: its strokes and its raster.
    size_t bytes() const;

    // The area drawn on since the last call, in surface pixels.
    QRectF takeDirty();

  private:
    struct Segment {
        float x1, y1, x2, y2;  // surface pixels, cut to the surface
        Color colour;          // the model's: the profile's own is taken as it is drawn
        int16_t width;         // pixels, at least 1: with the kind in the room of a float
        PenKind kind;
    };
    QImage& raster();  // made at the first stroke
    void draw(const Pixels& to, const Segment& s) const;

    const ProfileDesign* profile_ = &design::profile(Profile::Standard);
    std::vector<Segment> strokes_;
    qreal scale_ = 1;
    QSize size_;
    QImage image_;
    QImage pending_;  // the strokes drawn again at the scale, up to next_
    size_t next_ = 0;
    QRegion whole_;                          // all of the raster
    Color surface_ = design::kSurfaceColor;  // the model's background, and as drawn:
    QColor background_;
    QRectF dirty_;
};

}  // namespace velmora
