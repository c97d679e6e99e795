#include "app/raster.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <utility>

namespace velmora {
namespace {

// `colour` over `under`, `alpha` of 255 of it: red and blue in one multiplication, green in
// another.
QRgb blend(QRgb under, QRgb colour, uint32_t alpha) {
    const auto mix = [alpha](uint32_t over, uint32_t below) {
        uint32_t t = over * alpha + below * (255 - alpha);
        t = (t + ((t >> 8) & 0xff00ff) + 0x800080) >> 8;
        return t & 0xff00ff;
    };
    return 0xff000000u | mix(colour & 0xff00ff, under & 0xff00ff) |
           mix((colour >> 8) & 0xff, (under >> 8) & 0xff) << 8;
}

// The premultiplied `colour` over `under`.
QRgb over(QRgb under, QRgb colour) {
    const uint32_t rest = 255 - qAlpha(colour);
    uint32_t rb = (under & 0xff00ff) * rest;
    rb = ((rb + ((rb >> 8) & 0xff00ff) + 0x800080) >> 8) & 0xff00ff;
    uint32_t g = ((under >> 8) & 0xff) * rest;
    g = ((g + (g >> 8) + 0x80) >> 8) & 0xff;
    return 0xff000000u | (colour + (rb | g << 8));
}

// floor(v) kept within low to high + 1, so that far-off values never overflow an int; without a
// call of std::floor, which is a function call on the oldest x86-64 processors.
int clampedFloor(double v, int low, int high) {
    v = std::clamp(v, double(low), double(high) + 1);
    const int whole = static_cast<int>(v);
    return whole - (v < whole ? 1 : 0);
}

// The rectangles of `clip` that reach into the rows from `top` to `bottom`. A region keeps its
// rectangles in bands from top to bottom, so they are found without looking at the others.
struct RowsOf {
    RowsOf(const QRegion& clip, double top, double bottom)
        : from(std::lower_bound(clip.begin(), clip.end(), top,
                                [](const QRect& r, double y) { return r.bottom() + 1 < y; })),
          to(std::upper_bound(from, clip.end(), bottom,
                              [](double y, const QRect& r) { return y < r.top(); })) {}
    const QRect* begin() const { return from; }
    const QRect* end() const { return to; }

    const QRect* from;
    const QRect* to;
};

void drawSolidLine(const Pixels& to, const QRegion& clip, const QLineF& line, const LinePen& pen) {
    const double x1 = line.x1(), y1 = line.y1(), dx = line.dx(), dy = line.dy();
    const double width = pen.width;
    if (!std::isfinite(x1) || !std::isfinite(y1) || !std::isfinite(dx) || !std::isfinite(dy) ||
        !(width > 0))
        return;
    const double length = std::sqrt(dx * dx + dy * dy);
    const double ux = length > 0 ? dx / length : 1, uy = length > 0 ? dy / length : 0;
    // A pixel whose centre lies this far from the centre line or farther is not touched.
    const double reach = width / 2 + 0.5;
    // The line's extent relative to its first end.
    const double left = std::min(0.0, dx), right = std::max(0.0, dx);
    const double top = std::min(0.0, dy), bottom = std::max(0.0, dy);
    // On a slanted line: how far across its centre runs per pixel down, and how far across a
    // pixel may lie from that centre and still be within reach of the line.
    const double slope = dy != 0 ? dx / dy : 0;
    const double slabHalf = dy != 0 ? std::abs(reach / uy) : 0;
    const double most = std::min(width, 1.0);  // the cover of a pixel wholly within reach
    const QRgb colour = pen.colour;

    for (const QRect& r : RowsOf(clip, y1 + top - reach, y1 + bottom + reach)) {
        // The rectangle inside the image, when the line's extent reaches into it.
        const int inLeft = std::max(r.left(), to.rect.left());
        const int inRight = std::min(r.right(), to.rect.right());
        const int inTop = std::max(r.top(), to.rect.top());
        const int inBottom = std::min(r.bottom(), to.rect.bottom());
        if (inLeft > inRight || inTop > inBottom || x1 + right + reach < inLeft ||
            x1 + left - reach > inRight + 1 || y1 + bottom + reach < inTop ||
            y1 + top - reach > inBottom + 1)
            continue;
        const int yFrom = clampedFloor(y1 + top - reach, inTop, inBottom);
        const int yTo = std::min(clampedFloor(y1 + bottom + reach, inTop, inBottom), inBottom);
        for (int y = yFrom; y <= yTo; ++y) {
            const double py = y + 0.5 - y1;
            // Where the centre line runs within reach of this row, widened by the reach; on a
            // slanted line, no farther across than the reach either.
            double xa = left - reach, xb = right + reach;
            if (dy != 0) {
                xa = std::clamp(py - reach, top, bottom) * slope;
                xb = std::clamp(py + reach, top, bottom) * slope;
                if (xa > xb) std::swap(xa, xb);
                xa = std::max(xa - reach, py * slope - slabHalf);
                xb = std::min(xb + reach, py * slope + slabHalf);
            }
            const int xFrom = clampedFloor(x1 + xa, inLeft, inRight);
            const int xTo = std::min(clampedFloor(x1 + xb, inLeft, inRight), inRight);
            // How far along the line and across it lies the centre of this row's pixel 0: each
            // pixel's own follow from its x alone.
            const double along0 = (0.5 - x1) * ux + py * uy, across0 = py * ux - (0.5 - x1) * uy;
            QRgb* row = to.row(y);
            for (int x = xFrom; x <= xTo; ++x) {
                const double along = along0 + x * ux;
                double distance = std::abs(across0 - x * uy);
                if (along < 0 || along > length) {
                    const double px = x + 0.5 - x1;
                    const double ex = along < 0 ? px : px - dx, ey = along < 0 ? py : py - dy;
                    distance = std::sqrt(ex * ex + ey * ey);
                }
                // The share of the pixel covered, as a box filter would give it.
                const double cover = std::min(reach - distance, most);
                if (cover >= 1) {
                    row[x] = colour;
                } else if (cover > 0) {
                    row[x] = blend(row[x], colour, static_cast<uint32_t>(cover * 255 + 0.5));
                }
            }
        }
    }
}

}  // namespace

// A dashed line is its dashes, each a solid line of its own, so that its pixels too depend only on
// the line and never on what part of it is drawn.
void drawLine(const Pixels& to, const QRegion& clip, const QLineF& line, const LinePen& pen) {
    const double length = line.length();
    const double period = pen.dash + pen.gap;
    // A line far beyond a screen's reach shows solid rather than as dashes that take long to count.
    if (!(pen.dash > 0) || !(pen.gap > 0) || !(length / period < 100000)) {
        drawSolidLine(to, clip, line, pen);
        return;
    }
    for (double from = 0; from < length; from += period) {
        const double upTo = std::min(from + pen.dash, length);
        drawSolidLine(to, clip, QLineF(line.pointAt(from / length), line.pointAt(upTo / length)),
                      pen);
    }
}

void fillLine(const Pixels& to, const QLineF& line, const LinePen& pen) {
    const double x1 = line.x1(), y1 = line.y1(), dx = line.dx(), dy = line.dy();
    const double r = pen.width / 2;
    if (!std::isfinite(x1) || !std::isfinite(y1) || !std::isfinite(dx) || !std::isfinite(dy) ||
        !(r > 0))
        return;
    const double length = std::sqrt(dx * dx + dy * dy);
    const double ux = length > 0 ? dx / length : 1, uy = length > 0 ? dy / length : 0;
    const int top = to.rect.top(), bottom = to.rect.bottom();
    const int yFrom = clampedFloor(std::min(0.0, dy) + y1 - r, top, bottom);
    const int yTo = std::min(clampedFloor(std::max(0.0, dy) + y1 + r, top, bottom), bottom);
    for (int y = yFrom; y <= yTo; ++y) {
        // The row of pixel centres meets the stroke, a convex shape, in one run: where it meets
        // the two round ends, and the band between them, in x from the first end.
        const double py = y + 0.5 - y1;
        double lo = HUGE_VAL, hi = -HUGE_VAL;
        const auto add = [&lo, &hi](double a, double b) {
            if (a >= b) return;
            lo = std::min(lo, a);
            hi = std::max(hi, b);
        };
        for (const auto& [ex, ey] : {std::pair(0.0, py), std::pair(dx, py - dy)}) {
            const double h = r * r - ey * ey;
            if (h > 0) add(ex - std::sqrt(h), ex + std::sqrt(h));
        }
        // Across the line less than r from it: py ux - px uy; along it between its ends:
        // px ux + py uy.
        double bandFrom = -HUGE_VAL, bandTo = HUGE_VAL;
        if (uy != 0) {
            const double a = (py * ux - r) / uy, b = (py * ux + r) / uy;
            bandFrom = std::min(a, b);
            bandTo = std::max(a, b);
        } else if (std::abs(py) >= r) {
            continue;  // a level line, and the discs at its ends, which it lies between
        }
        if (ux != 0) {
            const double a = -py * uy / ux, b = (length - py * uy) / ux;
            bandFrom = std::max(bandFrom, std::min(a, b));
            bandTo = std::min(bandTo, std::max(a, b));
        } else if (py * uy < 0 || py * uy > length) {
            bandFrom = bandTo;
        }
        add(bandFrom, bandTo);
        if (!(lo < hi)) continue;
        // The pixels whose centres x + 0.5 lie inside the run.
        const int left = to.rect.left(), right = to.rect.right();
        const int xFrom = clampedFloor(x1 + lo - 0.5, left - 1, right) + 1;
        const int xTo = std::min(-clampedFloor(-(x1 + hi - 0.5), -right - 1, -left) - 1, right);
        if (xFrom <= xTo) std::fill_n(to.row(y) + xFrom, xTo - xFrom + 1, pen.colour);
    }
}

void copyRect(const Pixels& to, const QPoint& at, const QImage& from, const QRect& r) {
    const auto* in = reinterpret_cast<const QRgb*>(from.constBits());
    const qsizetype stride = from.bytesPerLine() / static_cast<qsizetype>(sizeof(QRgb));
    for (int y = 0; y < r.height(); ++y)
        std::memcpy(to.row(at.y() + y) + at.x(), in + (r.top() + y) * stride + r.left(),
                    sizeof(QRgb) * static_cast<size_t>(r.width()));
}

void drawImage(const Pixels& to, const QRegion& clip, const QPoint& at, const QImage& image,
               const QRect& opaque) {
    const QRect place = QRect(at, image.size()) & to.rect;
    const QRect copied = opaque.translated(at);
    for (const QRect& r : RowsOf(clip, place.top(), place.bottom())) {
        const QRect in = r & place;
        for (int y = in.top(); y <= in.bottom(); ++y) {
            const auto* from = reinterpret_cast<const QRgb*>(image.constScanLine(y - at.y()));
            QRgb* row = to.row(y);
            // The opaque part as it is, and only what lies around it blended.
            int left = in.right() + 1, right = in.right();
            if (y >= copied.top() && y <= copied.bottom()) {
                left = std::clamp(copied.left(), in.left(), in.right() + 1);
                right = std::clamp(copied.right(), left - 1, in.right());
                std::memcpy(row + left, from + (left - at.x()),
                            sizeof(QRgb) * static_cast<size_t>(right + 1 - left));
            }
            for (int x = in.left(); x < left; ++x) row[x] = over(row[x], from[x - at.x()]);
            for (int x = right + 1; x <= in.right(); ++x) row[x] = over(row[x], from[x - at.x()]);
        }
    }
}

void fillRect(const Pixels& to, const QRegion& clip, const QRect& box, QRgb colour) {
    for (const QRect& r : RowsOf(clip, box.top(), box.bottom())) {
        const QRect in = r & box & to.rect;
        for (int y = in.top(); y <= in.bottom(); ++y)
            std::fill_n(to.row(y) + in.left(), in.width(), colour);
    }
}

}  // namespace velmora
