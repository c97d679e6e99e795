/*
 * Collects what lines and boxes cover as runs of pixels on 16-pixel rows and turns them into a
 * region. addLine and addBox only append, in any order. merge must follow the last addition,
 * because mapped builds its rectangles in one pass that counts on sorted, separate runs; region is
 * mapped at ratio 1.
 */
#include "app/bands.h"

#include <algorithm>
#include <cmath>

#include "app/clip.h"

namespace velmora {
namespace {

int floorOf(qreal v) {
    return static_cast<int>(std::floor(v));
}
int ceilOf(qreal v) {
    return static_cast<int>(std::ceil(v));
}

}  // namespace

void Bands::addLine(QLineF line, qreal reach, const QRectF& within) {
    // Growing the area by reach keeps a line that runs just outside it but whose drawn width still
    // enters.
    if (!clipToArea(line, within.adjusted(-reach, -reach, reach, reach))) return;
    const qreal top = std::min(line.y1(), line.y2()), bottom = std::max(line.y1(), line.y2());
    const qreal dx = line.dx(), dy = line.dy();
    const auto xAt = [&](qreal y) {
        return dy == 0 ? line.x1() : line.x1() + (y - line.y1()) * dx / dy;
    };
    // A line from (0, 0) to (32, 32) with reach 2 starts at row floor(-2 / 16) = -1; row 0 takes y
    // from 0 to 18 and gets the run -2 to 20.
    for (int row = floorOf((top - reach) / kRow); row * kRow < bottom + reach; ++row) {
        // The centre line wherever its pixels can reach into this row.
        const qreal from = std::max<qreal>(row * kRow - reach, top);
        const qreal to = std::min<qreal>((row + 1) * kRow + reach, bottom);
        qreal a = dy == 0 ? std::min(line.x1(), line.x2()) : xAt(from);
        qreal b = dy == 0 ? std::max(line.x1(), line.x2()) : xAt(to);
        if (a > b) std::swap(a, b);
        runs_.push_back({row, floorOf(a - reach), ceilOf(b + reach)});
    }
}

void Bands::addBox(const QRectF& box) {
    // Written as a negation so that a NaN size is turned away too.
    if (!(box.width() > 0 && box.height() > 0)) return;
    const int left = floorOf(box.left()), right = ceilOf(box.right());
    for (int row = floorOf(box.top() / kRow); row * kRow < box.bottom(); ++row)
        runs_.push_back({row, left, right});
}

void Bands::merge() {
    std::sort(runs_.begin(), runs_.end(), [](const Run& a, const Run& b) {
        return a.row != b.row ? a.row < b.row : a.left < b.left;
    });
    size_t kept = 0;
    for (const Run& run : runs_) {
        if (kept > 0) {
            Run& last = runs_[kept - 1];
            // Sorting by left lets the last kept run stand for those before it on the row: after
            // one ending at 10, a start at 25 joins and 26 does not.
            if (last.row == run.row && run.left < last.right + kJoin) {
                last.right = std::max(last.right, run.right);
                continue;
            }
        }
        runs_[kept++] = run;
    }
    runs_.resize(kept);
}

QRegion Bands::region(const QRect& bounds) const {
    return mapped(1, QPointF(0, 0), bounds);
}

QRegion Bands::mapped(qreal ratio, const QPointF& offset, const QRect& bounds) const {
    std::vector<QRect> rects;
    rects.reserve(runs_.size());
    // Edges are rounded, not widths, so neighbouring rows still meet: at ratio 1.25 row 0 ends at
    // 20, where row 1 begins.
    const auto x = [&](int v) { return qRound(v * ratio + offset.x()); };
    const auto y = [&](int v) { return qRound(v * ratio + offset.y()); };
    for (const Run& run : runs_) {
        const int top = std::max(y(run.row * kRow), bounds.top());
        const int bottom = std::min(y((run.row + 1) * kRow), bounds.bottom() + 1);
        const int left = std::max(x(run.left), bounds.left());
        const int right = std::min(x(run.right), bounds.right() + 1);
        if (top >= bottom || left >= right) continue;
        // Runs apart by less than a pixel of the grid become one.
        if (!rects.empty() && rects.back().top() == top && left <= rects.back().right() + 1) {
            rects.back().setRight(std::max(rects.back().right(), right - 1));
            continue;
        }
        rects.emplace_back(left, top, right - left, bottom - top);
    }
    // Banded, in order and apart within a band, as QRegion::setRects wants them.
    QRegion region;
    region.setRects(rects.data(), static_cast<int>(rects.size()));
    return region;
}

}  // namespace velmora
