// Renders gamen of the desktop window after each scripted session, for the page to be compared
// with: every state starts from a fresh window, its steps go through the real controls and the
// real mouse events of gamen, and the whole of gamen, border included, is written as a PNG, at
// the screen's pixel ratio (QT_SCALE_FACTOR), with where each shown element was drawn.
//
//   render_desktop SCRIPT.json FOLDER
//
// SCRIPT.json: {"states": [{"name": "...", "steps": [STEP, ...]}, ...]}, a STEP one of
//   ["click", CONTROL_NAME]          a mouse click on that control
//   ["down", BUTTON, X, Y]           a press on gamen at surface pixels (x, y)
//   ["move", BUTTONS, X, Y]          a move, with the mask of the buttons held
//   ["up", BUTTON, X, Y]             a release
// with the model's button codes (1 left, 2 right, 4 middle). Writes FOLDER/NAME.png for each state,
// and FOLDER/NAME.json: {"elements": [{"name": "Line1(0)", "rects": [[X, Y, W, H], ...]}, ...]},
// each shown element's extent as rectangles of the picture's pixels, in the catalogue's order.
#include <QAbstractButton>
#include <QApplication>
#include <QFile>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMouseEvent>
#include <QTest>
#include <cstdio>

#include "app/fonts.h"
#include "app/gamen_view.h"
#include "app/main_window.h"
#include "app/qt_design.h"

using namespace velmora;

namespace {

Qt::MouseButtons qtButtons(int codes) {
    Qt::MouseButtons b;
    if (codes & kLeftButton) b |= Qt::LeftButton;
    if (codes & kRightButton) b |= Qt::RightButton;
    if (codes & kMiddleButton) b |= Qt::MiddleButton;
    return b;
}

Qt::MouseButton qtButton(int code) {
    const Qt::MouseButtons b = qtButtons(code);
    for (Qt::MouseButton one : {Qt::LeftButton, Qt::RightButton, Qt::MiddleButton})
        if (b & one) return one;
    return Qt::NoButton;
}

// The control of the design with this name, found by its design place.
QAbstractButton* controlNamed(MainWindow& w, const QString& name) {
    for (const ControlDesign& d : design::kControls) {
        if (QString::fromUtf8(d.name) != name) continue;
        for (QAbstractButton* b : w.findChildren<QAbstractButton*>())
            if (b->geometry() == toQRect(d.place)) return b;
    }
    return nullptr;
}

// A mouse event on gamen at surface pixels, delivered as Qt delivers one from the window system.
void sendMouse(GamenView* gamen, QEvent::Type type, Qt::MouseButton button, Qt::MouseButtons held,
               double x, double y) {
    const QPointF local(x + GamenView::kBorder, y + GamenView::kBorder);
    QMouseEvent event(type, local, gamen->mapToGlobal(local), button, held, Qt::NoModifier);
    QApplication::sendEvent(gamen, &event);
}

bool runStep(MainWindow& w, const QJsonArray& step, Qt::MouseButtons& held) {
    const QString kind = step.at(0).toString();
    GamenView* gamen = w.gamen();
    if (kind == "click") {
        QAbstractButton* b = controlNamed(w, step.at(1).toString());
        if (!b) return false;
        QTest::mouseClick(b, Qt::LeftButton);
        return true;
    }
    if (kind == "profile") {
        const ProfileDesign* p = ProfileByKey(step.at(1).toString().toUtf8().constData());
        if (!p) return false;
        w.setProfile(*p);
        return true;
    }
    if (step.size() != 4) return false;
    const int code = step.at(1).toInt();
    const double x = step.at(2).toDouble(), y = step.at(3).toDouble();
    if (kind == "down") {
        held |= qtButton(code);
        sendMouse(gamen, QEvent::MouseButtonPress, qtButton(code), held, x, y);
    } else if (kind == "move") {
        sendMouse(gamen, QEvent::MouseMove, Qt::NoButton, qtButtons(code), x, y);
    } else if (kind == "up") {
        held &= ~qtButton(code);
        sendMouse(gamen, QEvent::MouseButtonRelease, qtButton(code), held, x, y);
    } else {
        return false;
    }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: render_desktop SCRIPT.json FOLDER\n");
        return 2;
    }
    QApplication app(argc, argv);
    installDesignFonts();

    QFile file(QString::fromLocal8Bit(argv[1]));
    if (!file.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "cannot read %s\n", argv[1]);
        return 1;
    }
    const QJsonArray states = QJsonDocument::fromJson(file.readAll()).object()["states"].toArray();
    if (states.isEmpty()) {
        std::fprintf(stderr, "no states in %s\n", argv[1]);
        return 1;
    }
    const QString folder = QString::fromLocal8Bit(argv[2]);
    for (const QJsonValue& value : states) {
        const QJsonObject state = value.toObject();
        const QString name = state["name"].toString();
        MainWindow window;
        window.show();
        if (!QTest::qWaitForWindowExposed(&window)) {
            std::fprintf(stderr, "the window was not shown\n");
            return 1;
        }
        Qt::MouseButtons held;
        for (const QJsonValue& step : state["steps"].toArray()) {
            if (!runStep(window, step.toArray(), held)) {
                std::fprintf(stderr, "%s: a step cannot be run: %s\n", qPrintable(name),
                             QJsonDocument(step.toArray()).toJson(QJsonDocument::Compact).data());
                return 1;
            }
        }
        QCoreApplication::processEvents();
        GamenView* gamen = window.gamen();
        const QImage shot = gamen->grab().toImage().convertToFormat(QImage::Format_RGB32);
        const QSize picture = gamen->paintedAfresh().size();
        if (shot.size() != picture) {
            std::fprintf(stderr, "gamen is %dx%d device pixels, its picture %dx%d\n", shot.width(),
                         shot.height(), picture.width(), picture.height());
            return 1;
        }
        const QString path = folder + "/" + name + ".png";
        if (!shot.save(path, "PNG")) {
            std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
            return 1;
        }
        QJsonArray elements;
        for (const ElementDesign& e : design::kElements) {
            QJsonArray rects;
            for (const QRect& r : gamen->extentOf(e.id))
                rects.append(QJsonArray{r.x(), r.y(), r.width(), r.height()});
            if (!rects.isEmpty())
                elements.append(QJsonObject{{"name", QString::fromUtf8(e.name)}, {"rects", rects}});
        }
        QFile extents(folder + "/" + name + ".json");
        if (!extents.open(QIODevice::WriteOnly) ||
            extents.write(QJsonDocument(QJsonObject{{"elements", elements}}).toJson()) < 0) {
            std::fprintf(stderr, "cannot write %s\n", qPrintable(extents.fileName()));
            return 1;
        }
    }
    return 0;
}
