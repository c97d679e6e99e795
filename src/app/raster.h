// gamen's lines, boxes, label pictures, copies and memo ink, drawn pixel by pixel into 32-bit
// images within a clip. A line pixel's colour depends only on its own distance from the line,
// never on which part of the line is drawn, so a line repainted in any set of rectangles has the
// same pixels as the whole line drawn at once, and drawing it costs only the pixels inside the
// rectangles.
#pragma once

#include <QImage>
#include <QLineF>
#include <QRegion>

namespace velmora {

struct LinePen {
    qreal width;  // device pixels
    QRgb colour;  // with round ends
    // A dashed line's dashes and the gaps between them, in device pixels from its first end, each
    // dash with round ends of its own; 0 for a solid line.
    qreal dash = 0, gap = 0;
};

// The pixels of a 32-bit image, looked up once for many lines.
struct Pixels {
    explicit Pixels(QImage& image)
        : bits(reinterpret_cast<QRgb*>(image.bits())),
          stride(image.bytesPerLine() / static_cast<qsizetype>(sizeof(QRgb))),
          rect(image.rect()) {}
    QRgb* row(int y) const { return bits + y * stride; }
    // The same pixels, with `origin` as their (0, 0).
    Pixels from(const QPoint& origin) const {
        Pixels p = *this;
        p.bits = row(origin.y()) + origin.x();
        p.rect = rect.translated(-origin);
        return p;
    }

    QRgb* bits;
    qsizetype stride;
    QRect rect;
};

// Draws `line`, in the image's device pixels, into those of its pixels that lie in `clip`.
void drawLine(const Pixels& to, const QRegion& clip, const QLineF& line, const LinePen& pen);
// Sets the pixels whose centres lie within half the pen's width of `line`, with round ends, to
// its colour, unblended: the memo pen's eraser, which must leave no fringe of what it erases.
void fillLine(const Pixels& to, const QLineF& line, const LinePen& pen);
// Copies the rectangle `r` of `from`, also of 32-bit pixels, to `at`.
void copyRect(const Pixels& to, const QPoint& at, const QImage& from, const QRect& r);
// Draws `image`, of premultiplied 32-bit pixels, over those of its pixels placed from `at` on
// that lie in `clip`; its pixels in `opaque` are copied as they are.
void drawImage(const Pixels& to, const QRegion& clip, const QPoint& at, const QImage& image,
               const QRect& opaque);
// Fills those pixels of `box` that lie in `clip`.
void fillRect(const Pixels& to, const QRegion& clip, const QRect& box, QRgb colour);

}  // namespace velmora
