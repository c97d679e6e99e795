// The focus ring's four strips, in one colour.
#include "app/focus_ring.h"

#include <QFocusFrame>
#include <QPainter>

#include "app/qt_design.h"

namespace velmora {
namespace {

// A focus frame to Qt, so that it is no part of the window to a screen reader, filled with the
// ring's colour.
class Side : public QFocusFrame {
  public:
    explicit Side(QWidget* window) : QFocusFrame(window) {
        setAttribute(Qt::WA_OpaquePaintEvent);
        hide();
    }
    QColor colour = toQColor(design::kFocusRing);

  protected:
    void paintEvent(QPaintEvent*) override { QPainter(this).fillRect(rect(), colour); }
};

}  // namespace

FocusRing::FocusRing(QWidget* window) {
    for (QWidget*& side : sides_) side = new Side(window);
}

void FocusRing::surround(const QRect& inside, int width, const QColor& colour) {
    const QRect outer = inside.adjusted(-width, -width, width, width);
    if (outer == outer_ && colour == colour_ && sides_[0]->isVisible()) return;
    outer_ = outer;
    colour_ = colour;
    const QRect places[] = {
        QRect(outer.left(), outer.top(), outer.width(), width),           // top
        QRect(outer.left(), inside.bottom() + 1, outer.width(), width),   // bottom
        QRect(outer.left(), inside.top(), width, inside.height()),        // left
        QRect(inside.right() + 1, inside.top(), width, inside.height()),  // right
    };
    for (size_t i = 0; i < sides_.size(); ++i) {
        static_cast<Side*>(sides_[i])->colour = colour;
        sides_[i]->setGeometry(places[i]);
        sides_[i]->update();
        sides_[i]->show();
        sides_[i]->raise();
    }
}

void FocusRing::hide() {
    outer_ = QRect();
    for (QWidget* side : sides_) side->hide();
}

}  // namespace velmora
