// The ring around what has the keyboard's focus: four opaque strips over the window, so that it is
// seen on every control and on gamen, and repainting beneath it costs only its own pixels.
#pragma once

#include <QRect>
#include <array>

class QWidget;

namespace velmora {

class FocusRing {
  public:
    explicit FocusRing(QWidget* window);

    // Rings `inside` with `width` pixels just outside it, over everything else of the window.
    void surround(const QRect& inside, int width);
    void hide();
    // Where the ring stands, its outer edge; empty while it is hidden.
    QRect outer() const { return outer_; }

  private:
    std::array<QWidget*, 4> sides_{};
    QRect outer_;
};

}  // namespace velmora
