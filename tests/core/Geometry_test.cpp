/*
 * Checks integer geometry: clipping of points, rectangles and lines, a segment against a circle,
 * the placing of a size in an area, and shapes stored as row spans. A rectangle is x, y, width and
 * height, and its last covered cell is x + width - 1; many expected numbers follow from that. The
 * clippers work in place on their arguments and return whether anything is left, so the tests copy
 * or set the values again before a call.
 */
#include <gtest/gtest.h>

#include <vector>

#include "core/Geometry.h"

namespace {

TEST(Clipper, ClipPoint) {
    const iRect r(10, 20, 30, 40);
    struct Case {
        iPoint in, out;
    };
    // The rectangle covers x 10 to 39 and y 20 to 59, so a point beyond the far edges lands on 39
    // or 59, not on 40 or 60. The result is true whether or not the point had to move.
    for (const Case& c : {Case{{-5, 50}, {10, 50}}, Case{{100, 100}, {39, 59}}, Case{{15, 25}, {15, 25}},
                          Case{{39, 59}, {39, 59}}, Case{{40, 19}, {39, 20}}}) {
        iPoint p = c.in;
        EXPECT_TRUE(iClipper::ClipPoint(p, r));
        EXPECT_EQ(p, c.out) << c.in.x << "," << c.in.y;
    }
}

TEST(Clipper, IntersectAndTouch) {
    iRect out(1, 2, 3, 4);
    // The first rectangle ends at cell 9 and the second starts there, so they share the single
    // cell (9, 9).
    EXPECT_TRUE(iClipper::IntersectRect(out, iRect(0, 0, 10, 10), iRect(9, 9, 5, 5)));
    EXPECT_EQ(out, iRect(9, 9, 1, 1));
    const iRect before = out;
    // Sharing an edge is not enough: the first covers x 0 to 9 and the second starts at 10.
    EXPECT_FALSE(iClipper::IntersectRect(out, iRect(0, 0, 10, 10), iRect(10, 0, 5, 5)));
    EXPECT_EQ(out, before) << "untouched when empty";
    EXPECT_FALSE(iClipper::IsIntersectRect(iRect(0, 0, 10, 10), iRect(10, 0, 5, 5)));
    EXPECT_FALSE(iClipper::IsIntersectRect(iRect(0, 0, 10, 10), iRect(0, 10, 5, 5)));
    // -4 + 5 = 1, so the second rectangle still covers cell 0 and the two share (0, 0).
    EXPECT_TRUE(iClipper::IsIntersectRect(iRect(0, 0, 10, 10), iRect(-4, -4, 5, 5)));
    EXPECT_FALSE(iClipper::IsIntersectRect(iRect(0, 0, 0, 10), iRect(0, 0, 5, 5))) << "an empty rect covers nothing";
    EXPECT_TRUE(iClipper::IntersectRect(out, iRect(2, 3, 4, 5), iRect(0, 0, 100, 100)));
    EXPECT_EQ(out, iRect(2, 3, 4, 5));
}

TEST(Clipper, ClipRect) {
    struct Case {
        iRect in;
        bool ok;
        iRect out;
    };
    const iRect bounds(0, 0, 100, 100);
    // What is cut off the near side also comes off the size: from -5 with size 10, 5 cells remain
    // at 0. From -10 with width 10 the right edge falls at 0, which leaves no width.
    const Case cases[] = {
        {{-5, -5, 10, 10}, true, {0, 0, 5, 5}},
        {{-20, 0, 10, 10}, false, {}},
        {{0, -20, 10, 10}, false, {}},
        {{95, 95, 10, 10}, true, {95, 95, 5, 5}},
        {{10, 10, 20, 20}, true, {10, 10, 20, 20}},
        {{-10, 0, 10, 10}, false, {}},  // cut to nothing
        {{-5, -5, 200, 200}, true, {0, 0, 100, 100}},
    };
    for (const Case& c : cases) {
        iRect r = c.in;
        EXPECT_EQ(iClipper::ClipRect(r, bounds), c.ok) << c.in.x << "," << c.in.y;
        // After a failed clip the contents of the rectangle are not checked, so callers should not
        // rely on them.
        if (c.ok) {
            EXPECT_EQ(r, c.out);
        }
    }
}

TEST(Clipper, ClipLineAndAxisLines) {
    iPoint a(-10, 5), b(10, 5);
    // The right end moves to x = 4, the last cell of a width of 5.
    EXPECT_TRUE(iClipper::ClipLine(a, b, iRect(0, 0, 5, 10)));
    EXPECT_EQ(a, iPoint(0, 5));
    EXPECT_EQ(b, iPoint(4, 5));
    a = iPoint(-10, -10);
    b = iPoint(-1, 20);
    EXPECT_FALSE(iClipper::ClipLine(a, b, iRect(0, 0, 5, 10)));
    a = iPoint(-10, -10);
    b = iPoint(10, 10);
    EXPECT_TRUE(iClipper::ClipLine(a, b, iRect(0, 0, 5, 5)));
    EXPECT_EQ(a, iPoint(0, 0));
    EXPECT_EQ(b, iPoint(4, 4));
    // Long segments keep exact products.
    a = iPoint(-2000000000, 0);
    b = iPoint(2000000000, 1000000);
    EXPECT_TRUE(iClipper::ClipLine(a, b, iRect(0, 0, 1000, 1000000)));
    // x = 0 lies halfway along a run of 4000000000, so y is 1000000 / 2 = 500000. The run alone is
    // already too large for a signed 32-bit integer.
    EXPECT_EQ(a, iPoint(0, 500000));

    iPoint s(3, 3);
    // The far coordinate along the line, x for ClipHLine and y for ClipVLine. It is inclusive: 50
    // is cut to 9 in a rectangle 10 wide.
    int32_t end = 3;
    EXPECT_FALSE(iClipper::ClipHLine(s, end, iRect(0, 0, 10, 10))) << "a one-cell line";
    s = iPoint(-5, 3);
    end = 50;
    EXPECT_TRUE(iClipper::ClipHLine(s, end, iRect(0, 0, 10, 10)));
    EXPECT_EQ(s.x, 0);
    EXPECT_EQ(end, 9);
    s = iPoint(2, 10);
    end = 5;
    EXPECT_FALSE(iClipper::ClipHLine(s, end, iRect(0, 0, 10, 10))) << "row outside";
    s = iPoint(4, -3);
    end = 30;
    EXPECT_TRUE(iClipper::ClipVLine(s, end, iRect(0, 0, 10, 10)));
    EXPECT_EQ(s.y, 0);
    EXPECT_EQ(end, 9);
}

TEST(Clipper, ClipRectRect) {
    // A cut on one rectangle is carried over to the other. The 3 columns of dst left of its bounds
    // are dropped, so src starts 3 columns further in and both end up 7 wide.
    iRect dst(-3, 2, 10, 10), src(0, 0, 10, 10);
    EXPECT_TRUE(iClipper::iClipRectRect(dst, iRect(0, 0, 20, 20), src, iRect(0, 0, 10, 10)));
    EXPECT_EQ(dst, iRect(0, 2, 7, 10));
    EXPECT_EQ(src, iRect(3, 0, 7, 10));

    // Here both sides cut. src starts at -2, which moves dst from 15 to 17; the bounds of dst end
    // at 20, so 20 - 17 = 3 columns and 20 - 15 = 5 rows remain.
    dst = iRect(15, 15, 10, 10);
    src = iRect(-2, 0, 10, 10);
    EXPECT_TRUE(iClipper::iClipRectRect(dst, iRect(0, 0, 20, 20), src, iRect(0, 0, 10, 10)));
    EXPECT_EQ(dst, iRect(17, 15, 3, 5));
    EXPECT_EQ(src, iRect(0, 0, 3, 5));

    dst = iRect(50, 50, 10, 10);
    src = iRect(0, 0, 10, 10);
    const iRect keepDst = dst, keepSrc = src;
    EXPECT_FALSE(iClipper::iClipRectRect(dst, iRect(0, 0, 20, 20), src, iRect(0, 0, 10, 10)));
    EXPECT_EQ(dst, keepDst);
    EXPECT_EQ(src, keepSrc);
}

TEST(Clipper, LineNearCircle) {
    struct Case {
        iPoint c;
        int32_t r;
        iPoint p, q;
        bool hit;
    };
    // A hit needs a distance below the radius, so y = 5 against radius 5 is a miss. Only the
    // segment counts, not the endless line through it: stopping at x = -6 misses, while x = -4 is
    // inside. The zero-length case must give an answer without a direction to work with.
    const Case cases[] = {
        {{0, 0}, 5, {-10, 5}, {10, 5}, false},  // touches only
        {{0, 0}, 5, {-10, 4}, {10, 4}, true},
        {{0, 0}, 5, {3, 0}, {20, 0}, true},                        // starts inside, moving away
        {{0, 0}, 5, {6, 0}, {20, 0}, false},                       // moving away from outside
        {{0, 0}, 5, {-20, 0}, {-6, 0}, false},                     // stops short
        {{0, 0}, 5, {-20, 0}, {-4, 0}, true},                      // ends inside
        {{0, 0}, 1, {2, 2}, {2, 2}, false},                        // a point
        {{0, 0}, 100, {-2000000000, 50}, {2000000000, 50}, true},  // needs 64 bits
        {{0, 0}, 100, {-2000000000, 150}, {2000000000, 150}, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(iClipper::IsLineIntersectCircle(c.c, c.r, c.p, c.q), c.hit)
            << c.p.x << "," << c.p.y << " -> " << c.q.x << "," << c.q.y << " r " << c.r;
    }
}

TEST(Align, PlacesTheSize) {
    const iRect area(0, 0, 10, 10);
    EXPECT_EQ(AlignRect(iSize(4, 4), area, AlignCenter), iRect(3, 3, 4, 4));
    EXPECT_EQ(AlignRect(iSize(4, 4), area, AlignRight | AlignBottom), iRect(6, 6, 4, 4));
    EXPECT_EQ(AlignRect(iSize(4, 4), area, AlignTop | AlignLeft), iRect(0, 0, 4, 4));
    // Each half is rounded down before subtracting: 10 / 2 - 5 / 2 = 5 - 2 = 3, where (10 - 5) / 2
    // would give 2.
    EXPECT_EQ(AlignRect(iSize(4, 5), area, AlignCenter), iRect(3, 3, 4, 5)) << "halves shifted separately";
    EXPECT_EQ(AlignRect(iSize(2, 2), iRect(10, 20, 7, 9), AlignTop | AlignBottom), iRect(12, 20, 2, 2))
        << "top wins over bottom";
}

// Returns the half widths from the centre row to the last row. Row k sits at index radius + k and
// its mirror at radius - k, so the loop also checks that both halves of the circle agree.
std::vector<int> HalfWidths(int radius) {
    const iSpannedMap map(iSpannedMap::Circle, radius);
    std::vector<int> out;
    for (int k = 0; k <= radius; ++k) {
        const auto& span = map[static_cast<size_t>(radius + k)];
        EXPECT_EQ(span.ypos, k);
        EXPECT_EQ(span.begin, -span.end);
        const auto& mirror = map[static_cast<size_t>(radius - k)];
        EXPECT_EQ(mirror.ypos, -k);
        EXPECT_EQ(mirror.end, span.end);
        out.push_back(span.end);
    }
    return out;
}

TEST(SpannedMap, CircleHalfWidths) {
    // Entry k of list r is the half width k rows away from the centre. For radius 2, {2, 2, 1}
    // stands for rows of 3, 5, 5, 5 and 3 cells.
    const std::vector<std::vector<int>> expected = {
        {0},
        {1, 0},
        {2, 2, 1},
        {3, 3, 2, 1},
        {4, 4, 3, 3, 1},
        {5, 5, 5, 4, 3, 2},
        {6, 6, 6, 5, 4, 3, 2},
        {7, 7, 7, 6, 6, 5, 4, 2},
        {8, 8, 8, 7, 7, 6, 5, 4, 2},
    };
    for (int r = 0; r < static_cast<int>(expected.size()); ++r) {
        SCOPED_TRACE(r);
        EXPECT_EQ(HalfWidths(r), expected[static_cast<size_t>(r)]);
        EXPECT_EQ(iSpannedMap(iSpannedMap::Circle, r).SpanCount(), static_cast<size_t>(2 * r + 1));
    }
}

TEST(SpannedMap, SquareAndOtherShapes) {
    const iSpannedMap square(iSpannedMap::Square, 1);
    ASSERT_EQ(square.SpanCount(), 3u);
    EXPECT_EQ(square[0], (iSpannedMap::iSpan{-1, -1, 1}));
    EXPECT_EQ(square[2], (iSpannedMap::iSpan{1, -1, 1}));
    const iSpannedMap dot(iSpannedMap::Circle, 0);
    ASSERT_EQ(dot.SpanCount(), 1u);
    EXPECT_EQ(dot[0], (iSpannedMap::iSpan{0, 0, 0}));
    const iSpannedMap plus(iSpannedMap::Circle, 1);
    int cells = 0;
    // Both ends of a span are inclusive, hence the + 1; the rows have 1, 3 and 1 cells.
    for (const auto& s : plus) cells += s.end - s.begin + 1;
    EXPECT_EQ(cells, 5);
    // Shape number 2 and a negative radius both give a map without spans.
    EXPECT_EQ(iSpannedMap(2, 3).SpanCount(), 0u);
    EXPECT_EQ(iSpannedMap(iSpannedMap::Circle, -1).SpanCount(), 0u);
}

}  // namespace
