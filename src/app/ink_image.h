// The ink layer of gamen: the memo pen's strokes as segments, and a raster of them at the scale the
// surface is shown at. A new scale draws the strokes again, so the ink stays sharp and in place.
// The raster exists only while there is ink: a plain surface is just its background colour.
#pragma once

#include <QColor>
#include <QImage>
#include <QLineF>
#include <QPainter>
#include <QRectF>
#include <QSize>
#include <vector>

#include "figure/elements.h"

namespace velmora {

class InkImage final : public InkSurface {
  public:
    InkImage();

    void Clear(Color background) override;
    void Stroke(float x1, float y1, float x2, float y2, Color color, int16_t width) override;

    // Device pixels to a surface pixel, and the raster's size in device pixels.
    void setScale(qreal scale, const QSize& size);

    // Null while there is no ink (from the start or a Clear to the next stroke): the surface is
    // then background() alone.
    const QImage& image() const { return image_; }
    const QColor& background() const { return background_; }
    size_t strokes() const { return strokes_.size(); }

    // The area drawn on since the last call, in surface pixels.
    QRectF takeDirty();

  private:
    struct Segment {
        QLineF line;  // surface pixels, cut to the surface
        QColor colour;
        qreal width;
    };
    QImage& raster();  // made at the first stroke
    void draw(QPainter& p, const Segment& s) const;

    std::vector<Segment> strokes_;
    qreal scale_ = 1;
    QSize size_;
    QImage image_;
    QColor background_;
    QRectF dirty_;
};

}  // namespace velmora
