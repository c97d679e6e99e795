// What a drag costs in Qt itself: a bare window of the program's size and colour whose left-button
// drag moves one 3-pixel line up and down with the pointer, repainting only the two bands that the
// line leaves and enters. bench/run measures the program's DE drag against it.
#include <QApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QWidget>

namespace {

constexpr int kLeft = 291, kRight = 659;  // DE's ends at its start, in window pixels
constexpr int kWidth = 3;

class Floor : public QWidget {
  public:
    Floor() {
        QPalette pal = palette();
        pal.setColor(QPalette::Window, QColor(192, 255, 192));
        setPalette(pal);
        setAutoFillBackground(true);
        resize(1014, 700);
    }

  protected:
    void mouseMoveEvent(QMouseEvent* event) override {
        if (!(event->buttons() & Qt::LeftButton)) return;
        update(band());
        y_ = event->position().y();
        update(band());
    }
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(QPen(QColor(255, 0, 255), kWidth, Qt::SolidLine, Qt::FlatCap));
        p.drawLine(QPointF(kLeft, y_ + 0.5), QPointF(kRight, y_ + 0.5));
    }

  private:
    QRect band() const {
        return QRectF(kLeft - 1, y_ + 0.5 - kWidth, kRight - kLeft + 2, 2 * kWidth).toAlignedRect();
    }
    qreal y_ = 460;
};

}  // namespace

int main(int argc, char* argv[]) {
    // Every pointer move is one handler call, as in the program.
    QCoreApplication::setAttribute(Qt::AA_CompressHighFrequencyEvents, false);
    QApplication app(argc, argv);
    Floor window;
    window.show();
    return app.exec();
}
