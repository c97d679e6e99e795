// The ring around what has the keyboard's focus: four opaque strips over the window, so that it is
// seen on every control and on gamen, and repainting beneath it costs only its own pixels.
#pragma once

#include <QColor>
#include <QRect>
#include <array>

class QWidget;

namespace velmora {

class FocusRing {
  public:
    explicit FocusRing(QWidget* window);

    // Rings `inside` with `width` pixels of `colour` just outside it, over everything else of the
    // window.
    void surround(const QRect& inside, int width, const QColor& colour);
    void hide();
    // Where the ring stands, its outer edge; empty while it is hidden.
    QRect outer() const { return outer_; }
    QColor colour() const { return colour_; }

  private:
    std::array<QWidget*, 4> sides_{};
    QRect outer_;
    QColor colour_;
};

}  // namespace velmora
