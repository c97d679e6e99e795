// The ink layer of gamen: a raster image in device pixels that remembers where it was drawn on.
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

    const QImage& image() const { return image_; }
    // Keeps the ink when the window moves to a screen of another pixel ratio.
    void setDevicePixelRatio(qreal ratio);

    // The area drawn on since the last call, in surface pixels.
    QRectF takeDirty();

  private:
    QImage image_;
    QColor background_;
    QRectF dirty_;
};

}  // namespace velmora
