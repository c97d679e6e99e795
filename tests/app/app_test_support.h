// Shared helpers of the window tests: finding controls, clicking them, probing gamen's pixels.
#pragma once

#include <QAbstractButton>
#include <QImage>
#include <QString>
#include <QTest>

#include "app/gamen_view.h"
#include "app/main_window.h"

namespace velmora::testing {

// The surface pixel (0, 0) lies inside the sunken border.
constexpr int kBorder = GamenView::kBorder;

inline QAbstractButton* control(MainWindow& w, const QString& caption, int nth = 0) {
    int seen = 0;
    for (QAbstractButton* b : w.findChildren<QAbstractButton*>())
        if (b->text() == caption && seen++ == nth) return b;
    return nullptr;
}

// A real click through the event system, as a user's.
inline void click(MainWindow& w, const QString& caption, int nth = 0) {
    QAbstractButton* b = control(w, caption, nth);
    QVERIFY2(b, qPrintable("no control " + caption));
    QTest::mouseClick(b, Qt::LeftButton);
}

// Positions on gamen in the surface's own pixels.
inline QPoint onSurface(double x, double y) {
    return QPoint(int(x) + kBorder, int(y) + kBorder);
}

// A fresh window as a user first sees it.
inline bool shown(MainWindow& w) {
    w.show();
    return QTest::qWaitForWindowExposed(&w);
}

// A fresh window shown and given the keyboard, as a user who has just clicked into it.
inline bool shownActive(MainWindow& w) {
    if (!shown(w)) return false;
    w.activateWindow();
    return QTest::qWaitForWindowActive(&w);
}

inline QImage shot(MainWindow& w) {
    return w.gamen()->grab().toImage();
}

// The colour of surface pixel (x, y), whatever the device pixel ratio.
inline QColor pixel(const QImage& img, double x, double y) {
    const qreal dpr = img.devicePixelRatio();
    return img.pixelColor(int((x + kBorder) * dpr + 0.5 * dpr - 0.5),
                          int((y + kBorder) * dpr + 0.5 * dpr - 0.5));
}

inline bool near(const QColor& a, const QColor& b, int tolerance = 60) {
    return std::abs(a.red() - b.red()) <= tolerance &&
           std::abs(a.green() - b.green()) <= tolerance &&
           std::abs(a.blue() - b.blue()) <= tolerance;
}

// How many pixels of a surface rectangle are close to `colour`.
inline int count(const QImage& img, const QRectF& area, const QColor& colour, int tolerance = 60) {
    int n = 0;
    for (int y = int(area.top()); y < int(area.bottom()); ++y)
        for (int x = int(area.left()); x < int(area.right()); ++x)
            if (near(pixel(img, x, y), colour, tolerance)) ++n;
    return n;
}

const QColor kSurface(0, 128, 0);
const QColor kWhite(255, 255, 255);
const QColor kRed(255, 0, 0);
const QColor kBlue(0, 0, 255);
const QColor kYellow(255, 255, 0);
const QColor kGreenMark(0, 255, 0);
const QColor kOrange(255, 128, 0);
const QColor kMagenta(255, 0, 255);

}  // namespace velmora::testing
