/*
 * Fits points, lines and rectangles to a bounding rectangle, tests segments against circles,
 * aligns boxes and builds the row spans of discs and squares. The clipping functions hold no state
 * and hand results back through their reference arguments. Edges are inclusive throughout, so x2()
 * and y2() are covered cells and a width is regained by adding 1. The rectangle functions build on
 * IsIntersectRect, while ClipLine keeps reclassifying its ends with OutCode until the segment is
 * accepted or rejected.
 */
#include "core/Geometry.h"

#include <algorithm>

// The result is true even when the point had to move. With an empty rectangle x2() lies left of x,
// and the outer max then settles on rect.x.
bool iClipper::ClipPoint(iPoint& pt, const iRect& rect) {
    pt.x = std::max(rect.x, std::min(pt.x, rect.x2()));
    pt.y = std::max(rect.y, std::min(pt.y, rect.y2()));
    return true;
}

bool iClipper::ClipHLine(iPoint& start, int32_t& endX, const iRect& rect) {
    if (start.y < rect.y || start.y > rect.y2()) return false;
    // std::clamp is undefined when its low bound exceeds its high one. The inner max prevents that
    // for a rectangle of width 0, where x2() is x - 1.
    start.x = std::clamp(start.x, rect.x, std::max(rect.x, rect.x2()));
    endX = std::clamp(endX, rect.x, std::max(rect.x, rect.x2()));
    // A line wholly beside the rectangle collapses onto one edge: columns -5 to -2 against 0..9
    // both become 0, giving false. The arguments have been changed by then.
    return start.x != endX;
}

bool iClipper::ClipVLine(iPoint& start, int32_t& endY, const iRect& rect) {
    if (start.x < rect.x || start.x > rect.x2()) return false;
    start.y = std::clamp(start.y, rect.y, std::max(rect.y, rect.y2()));
    endY = std::clamp(endY, rect.y, std::max(rect.y, rect.y2()));
    return start.y != endY;
}

namespace {

enum : int { kLeft = 8, kRight = 4, kTop = 2, kBottom = 1 };

// Classifies a point by the sides it lies beyond; 0 means inside, and a corner region sets two
// bits. Two codes sharing a bit lie beyond the same side.
int OutCode(const iPoint& p, const iRect& r) {
    int code = 0;
    if (p.x < r.x)
        code |= kLeft;
    else if (p.x > r.x2())
        code |= kRight;
    if (p.y < r.y)
        code |= kTop;
    else if (p.y > r.y2())
        code |= kBottom;
    return code;
}

}  // namespace

// Moves one outside end at a time onto an edge. With columns and rows 0..9, (-10,0)-(10,10) first
// becomes (0,5)-(10,10); the far end then goes to (9,10) and on to (8,9). The ends may already
// have moved when false is returned.
bool iClipper::ClipLine(iPoint& a, iPoint& b, const iRect& rect) {
    // No point of an empty rectangle has code 0, so the loop below could never accept a segment.
    if (rect.IsEmpty()) return false;
    int codeA = OutCode(a, rect);
    int codeB = OutCode(b, rect);
    for (;;) {
        if ((codeA | codeB) == 0) return true;
        if (codeA & codeB) return false;
        const bool moveA = codeA != 0;
        iPoint& p = moveA ? a : b;
        const int code = moveA ? codeA : codeB;
        // 64-bit products: long segments must not overflow.
        const int64_t dx = static_cast<int64_t>(b.x) - a.x;
        const int64_t dy = static_cast<int64_t>(b.y) - a.y;
        if (code & kLeft) {
            // The division cannot be by zero: the ends share no outside bit here, so the other end
            // is not left of the rectangle and dx is nonzero. The same reasoning covers the other
            // edges.
            p.y += static_cast<int32_t>(dy * (rect.x - static_cast<int64_t>(p.x)) / dx);
            p.x = rect.x;
        } else if (code & kRight) {
            p.y += static_cast<int32_t>(dy * (rect.x2() - static_cast<int64_t>(p.x)) / dx);
            p.x = rect.x2();
        } else {
            const int32_t edge = (code & kTop) ? rect.y : rect.y2();
            p.x += static_cast<int32_t>(dx * (edge - static_cast<int64_t>(p.y)) / dy);
            p.y = edge;
        }
        (moveA ? codeA : codeB) = OutCode(p, rect);
    }
}

bool iClipper::IsIntersectRect(const iRect& a, const iRect& b) {
    // Needed because a zero-width rectangle at x 3 has x2() 2 and would still pass the comparisons
    // against columns 0..9.
    if (a.IsEmpty() || b.IsEmpty()) return false;
    return a.x <= b.x2() && b.x <= a.x2() && a.y <= b.y2() && b.y <= a.y2();
}

bool iClipper::IntersectRect(iRect& result, const iRect& a, const iRect& b) {
    if (!IsIntersectRect(a, b)) return false;
    const int32_t x1 = std::max(a.x, b.x);
    const int32_t y1 = std::max(a.y, b.y);
    const int32_t x2 = std::min(a.x2(), b.x2());
    const int32_t y2 = std::min(a.y2(), b.y2());
    // All four edges are computed before this write, so result may be the same object as a or b.
    // Columns 0..9 and 5..14 give x 5 and width 9 - 5 + 1 = 5.
    result = iRect(x1, y1, x2 - x1 + 1, y2 - y1 + 1);
    return true;
}

// Trims in place, so a false result can leave rect partly cut. For x -3, width 10 and bounds 0..4,
// the left cut gives x 0, width 7, and the right cut of 2 leaves width 5.
bool iClipper::ClipRect(iRect& rect, const iRect& bounds) {
    if (rect.x < bounds.x) {
        const int32_t cut = bounds.x - rect.x;
        if (cut > rect.w) return false;
        rect.w -= cut;
        rect.x = bounds.x;
    }
    if (rect.y < bounds.y) {
        const int32_t cut = bounds.y - rect.y;
        if (cut > rect.h) return false;
        rect.h -= cut;
        rect.y = bounds.y;
    }
    if (rect.x2() > bounds.x2()) {
        const int32_t cut = rect.x2() - bounds.x2();
        if (cut > rect.w) return false;
        rect.w -= cut;
    }
    if (rect.y2() > bounds.y2()) {
        const int32_t cut = rect.y2() - bounds.y2();
        if (cut > rect.h) return false;
        rect.h -= cut;
    }
    // A cut equal to the whole width or height passes the earlier checks and leaves 0, which is
    // caught here.
    return rect.w > 0 && rect.h > 0;
}

bool iClipper::iClipRectRect(iRect& dst, const iRect& dstBounds, iRect& src, const iRect& srcBounds) {
    if (!IsIntersectRect(dst, dstBounds) || !IsIntersectRect(src, srcBounds)) return false;
    int32_t w = src.w;
    int32_t h = src.h;
    // Work goes on in copies, so dst and src stay untouched on every false return. The size comes
    // from src; dst's own size counts only in the overlap test.
    iRect d = dst;
    iRect s = src;
    if (s.x < 0) {
        w += s.x;
        // Source and destination shift together to keep cells paired. Source x -2, width 10,
        // placed at 5 becomes source 0, width 8, placed at 7.
        d.x -= s.x;
        s.x = 0;
    }
    if (s.y < 0) {
        h += s.y;
        d.y -= s.y;
        s.y = 0;
    }
    w = std::min(w, srcBounds.w - s.x);
    h = std::min(h, srcBounds.h - s.y);
    if (d.x < dstBounds.x) {
        const int32_t diff = dstBounds.x - d.x;
        // Skipping cells at the start shortens the width by as much as it advances s.x, so the
        // source's right limit set above still holds.
        w -= diff;
        s.x += diff;
        d.x = dstBounds.x;
    }
    if (d.y < dstBounds.y) {
        const int32_t diff = dstBounds.y - d.y;
        h -= diff;
        s.y += diff;
        d.y = dstBounds.y;
    }
    w = std::min(w, dstBounds.x + dstBounds.w - d.x);
    h = std::min(h, dstBounds.y + dstBounds.h - d.y);
    if (w <= 0 || h <= 0) return false;
    dst = iRect(d.x, d.y, w, h);
    src = iRect(s.x, s.y, w, h);
    return true;
}

bool iClipper::IsLineIntersectCircle(const iPoint& c, int32_t r, const iPoint& p, const iPoint& q) {
    // The squared distance along the segment minus r^2 is e t^2 + f t + d for t in 0..1.
    // Wide arithmetic: segments across the whole 32-bit plane must not overflow.
    using Wide = __int128;
    const Wide dx = static_cast<Wide>(q.x) - p.x;
    const Wide dy = static_cast<Wide>(q.y) - p.y;
    const Wide px = static_cast<Wide>(p.x) - c.x;
    const Wide py = static_cast<Wide>(p.y) - c.y;
    const Wide e = dx * dx + dy * dy;
    const Wide f = 2 * (px * dx + py * dy);
    const Wide d = px * px + py * py - static_cast<Wide>(r) * r;
    // The distance already grows from p onward, so p is the nearest point and decides alone.
    if (f > 0) return d < 0;
    // The minimum lies at t = -f / 2e, before q. A segment of length 0 has e = 0 and f = 0, fails
    // this test and is judged as a point below.
    if (-f < 2 * e) {
        // 4ed - f^2 may need 130 bits; its sign is all that matters.
        const long double disc = 4.0L * static_cast<long double>(e) * static_cast<long double>(d) -
                                 static_cast<long double>(f) * static_cast<long double>(f);
        // Strictly negative, so touching is no hit. With radius 5 around (0,0), the segment
        // (-10,5)-(10,5) gives 4 * 400 * 100 - 400 * 400 = 0, hence false.
        return disc < 0;
    }
    return e + f + d < 0;
}

// Top wins over bottom and left over right when both flags are set. Centring halves each size
// separately: height 3 in 10 is offset by 5 - 1 = 4.
iRect AlignRect(const iSize& size, const iRect& rect, uint32_t alignment) {
    iRect r(0, 0, size.w, size.h);
    if (alignment & AlignTop)
        r.y = rect.y;
    else if (alignment & AlignBottom)
        r.y = rect.y + rect.h - size.h;
    else
        r.y = rect.y + (rect.h >> 1) - (size.h >> 1);
    if (alignment & AlignLeft)
        r.x = rect.x;
    else if (alignment & AlignRight)
        r.x = rect.x + rect.w - size.w;
    else
        r.x = rect.x + (rect.w >> 1) - (size.w >> 1);
    return r;
}

// A radius out of range or an unknown shape leaves the map without spans; radius 0 gives a single
// cell.
iSpannedMap::iSpannedMap(int shape, int32_t radius) {
    if (radius < 0 || radius > 0x3FFF) return;  // spans hold 16-bit offsets
    if (shape == Circle)
        MakeCircleSpan(radius);
    else if (shape == Square)
        MakeSquareSpan(radius);
}

void iSpannedMap::MakeSquareSpan(int32_t r) {
    m_spans.reserve(static_cast<size_t>(2 * r + 1));
    for (int32_t y = -r; y <= r; ++y)
        m_spans.push_back({static_cast<int16_t>(y), static_cast<int16_t>(-r), static_cast<int16_t>(r)});
}

// Walks one eighth of the circle with the integer midpoint method and mirrors it. Radius 3 gives
// half-widths 3, 3, 2, 1 for row offsets 0 to 3.
void iSpannedMap::MakeCircleSpan(int32_t r) {
    // Rows are filled out of order, so all must exist first; row y sits at index y + r.
    m_spans.assign(static_cast<size_t>(2 * r + 1), iSpan{0, 0, 0});
    auto setRow = [&](int32_t row, int32_t half) {
        m_spans[static_cast<size_t>(row + r)] = {static_cast<int16_t>(row), static_cast<int16_t>(-half),
                                                 static_cast<int16_t>(half)};
    };
    int32_t x = r, y = 0, d = 1 - r, dE = 3, dSE = 5 - 2 * r;
    for (;;) {
        setRow(-y, x);
        setRow(y, x);
        if (d < 0) {
            d += dE;
            dE += 2;
            dSE += 2;
            ++y;
        } else {
            // Rows at distance x are written only when x is about to shrink, when y is their
            // widest half-width. At y == x the calls above have already set them.
            if (y != x) {
                setRow(-x, y);
                setRow(x, y);
            }
            d += dSE;
            dE += 2;
            dSE += 4;
            --x;
            ++y;
        }
        if (y > x) break;
    }
}
