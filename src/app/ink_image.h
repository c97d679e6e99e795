// The ink layer of gamen: a raster image in device pixels that remembers where it was drawn on.
// The image exists only while there is ink: a plain surface is just its background colour.
#pragma once

#include <QImage>
#include <QRectF>

#include "figure/elements.h"

namespace velmora {

class InkImage final : public InkSurface {
  public:
    explicit InkImage(qreal devicePixelRatio = 1.0);

    void Clear(Color background) override;
    void Stroke(float x1, float y1, float x2, float y2, Color color, int16_t width) override;

    // Null while there is no ink (from the start or a Clear to the next stroke): the surface is
    // then background() alone.
    const QImage& image() const { return image_; }
    const QColor& background() const { return background_; }
    // Keeps the ink when the window moves to a screen of another pixel ratio.
    void setDevicePixelRatio(qreal ratio);

    // The area drawn on since the last call, in surface pixels.
    QRectF takeDirty();

  private:
    qreal ratio_;
    QImage image_;
    QColor background_;
    QRectF dirty_;
};

}  // namespace velmora
