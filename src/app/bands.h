// Where something was drawn, as runs of pixels on rows of a fixed height: the extent of an element,
// or all that one event changed. Runs are gathered unsorted and merged in one sort, since uniting
// regions rectangle by rectangle costs more than painting them.
#pragma once

#include <QLineF>
#include <QRectF>
#include <QRegion>
#include <vector>

namespace velmora {

class Bands {
  public:
    static constexpr int kRow = 16;  // pixels in a row
    // Runs of a row closer than this become one: fewer, wider rectangles cost less to copy and to
    // send to the X server than many small ones.
    static constexpr int kJoin = 16;

    // Pixels x from `left` to before `right`, on the row from y = row * kRow down to before the
    // next row.
    struct Run {
        int row, left, right;
    };

    void clear() { runs_.clear(); }
    bool empty() const { return runs_.empty(); }

    // The pixels within `reach` of a segment, inside `within` (a far-off line costs nothing).
    void addLine(QLineF line, qreal reach, const QRectF& within);
    void addBox(const QRectF& box);
    void add(const Bands& other) {
        runs_.insert(runs_.end(), other.runs_.begin(), other.runs_.end());
    }

    // Sorts the runs and joins those of a row that overlap or lie less than kJoin apart.
    void merge();

    // The merged runs inside `bounds`, as a region.
    QRegion region(const QRect& bounds) const;
    // The same region in another grid: x maps to x * ratio + offset, rounded, as Qt maps a
    // widget's region to device pixels; then cut to `bounds` of that grid.
    QRegion mapped(qreal ratio, const QPointF& offset, const QRect& bounds) const;

  private:
    std::vector<Run> runs_;
};

}  // namespace velmora
