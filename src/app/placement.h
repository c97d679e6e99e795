// Where things fall on the screen: a uniform scale and a shift from one grid of pixels to another,
// and gamen's placement built of two of them, which the extents of the elements, their drawing and
// the pointer's way back all go through.
#pragma once

#include <QLineF>
#include <QPointF>
#include <QRect>
#include <QRectF>
#include <QtMath>

#include "figure/elements.h"

namespace velmora {

// `map(p)` is `origin + p * scale`; `unmap` goes back.
struct Mapping {
    QPointF origin;
    qreal scale = 1;

    QPointF map(const QPointF& p) const { return origin + p * scale; }
    QPointF unmap(const QPointF& q) const { return (q - origin) / scale; }
    QRectF unmap(const QRectF& r) const {
        return QRectF(unmap(r.topLeft()), unmap(r.bottomRight()));
    }
    // The pixels between the mapped corners, each rounded to the nearest, as Qt places a widget.
    QRect place(const QRectF& r) const {
        const QPointF a = map(r.topLeft()), b = map(r.bottomRight());
        return QRect(QPoint(qRound(a.x()), qRound(a.y())),
                     QPoint(qRound(b.x()) - 1, qRound(b.y()) - 1));
    }
};

// gamen on the device grid of its picture: where the surface's pixels fall, and where the widget's
// (logical) pixels do.
struct Placement {
    Mapping surface;  // surface pixels to device pixels
    Mapping widget;   // widget pixels to device pixels
    QRect area;       // the drawing area inside the border, in device pixels

    QPointF toSurface(const QPointF& widgetPos) const {
        return surface.unmap(widget.map(widgetPos));
    }
    QPointF fromSurface(const QPointF& surfacePos) const {
        return widget.unmap(surface.map(surfacePos));
    }

    // A line as it is drawn `width` surface pixels wide. Odd widths sit on pixel centres, so that
    // a one-pixel line stays one pixel wide.
    QLineF line(const LineElement& l, int16_t width) const {
        const qreal o = (width % 2 != 0) ? 0.5 : 0.0;
        return QLineF(surface.map(QPointF(l.X1 + o, l.Y1 + o)),
                      surface.map(QPointF(l.X2 + o, l.Y2 + o)));
    }
    qreal lineWidth(const LineElement& l) const { return l.BorderWidth * surface.scale; }
    QPointF corner(const LabelElement& l) const { return surface.map(QPointF(l.Left, l.Top)); }
};

}  // namespace velmora
