// Integer plane geometry shared by the world model, the battle engine, the sound
// map and the fog of war. A rectangle covers columns x .. x + w - 1 and rows
// y .. y + h - 1; one with a width or height of 0 or less covers nothing.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

struct iPoint {
    int32_t x = 0, y = 0;

    constexpr iPoint() = default;
    constexpr iPoint(int32_t px, int32_t py) : x(px), y(py) {}

    bool operator==(const iPoint&) const = default;
    constexpr iPoint operator+(const iPoint& o) const { return {x + o.x, y + o.y}; }
    constexpr iPoint operator-(const iPoint& o) const { return {x - o.x, y - o.y}; }
};

struct iSize {
    int32_t w = 0, h = 0;

    constexpr iSize() = default;
    constexpr iSize(int32_t sw, int32_t sh) : w(sw), h(sh) {}

    bool operator==(const iSize&) const = default;
};

struct iRect {
    int32_t x = 0, y = 0;
    int32_t w = 0, h = 0;

    constexpr iRect() = default;
    constexpr iRect(int32_t rx, int32_t ry, int32_t rw, int32_t rh) : x(rx), y(ry), w(rw), h(rh) {}
    constexpr iRect(const iPoint& p, const iSize& s) : x(p.x), y(p.y), w(s.w), h(s.h) {}

    bool operator==(const iRect&) const = default;
    constexpr int32_t x2() const { return x + w - 1; }  // the last column, inclusive
    constexpr int32_t y2() const { return y + h - 1; }  // the last row, inclusive
    constexpr bool IsEmpty() const { return w <= 0 || h <= 0; }
    constexpr bool PtInRect(const iPoint& p) const { return p.x >= x && p.x <= x2() && p.y >= y && p.y <= y2(); }
};

// Positive on purpose (not -1): "no point" is compared against these exact values.
inline constexpr iPoint cInvalidPoint{0x7fff, 0x7fff};
inline constexpr iSize cInvalidSize{0xffff, 0xffff};
inline constexpr iRect cInvalidRect{0x7fff, 0x7fff, 0xffff, 0xffff};

enum Alignment : uint32_t {
    AlignCenter = 0,
    AlignTop = 1,
    AlignRight = 2,
    AlignBottom = 4,
    AlignLeft = 8,
};

class iClipper {
public:
    static bool ClipPoint(iPoint& pt, const iRect& rect);
    static bool ClipHLine(iPoint& start, int32_t& endX, const iRect& rect);
    static bool ClipVLine(iPoint& start, int32_t& endY, const iRect& rect);
    // Cohen-Sutherland; true when a part of the segment remains.
    static bool ClipLine(iPoint& a, iPoint& b, const iRect& rect);
    // False, with the result untouched, when the rectangles share no cell.
    static bool IntersectRect(iRect& result, const iRect& a, const iRect& b);
    static bool IsIntersectRect(const iRect& a, const iRect& b);
    static bool ClipRect(iRect& rect, const iRect& bounds);
    // Clips a copy of src (inside srcBounds, taken from 0, 0) placed at dst (inside
    // dstBounds); both get the common width and height.
    static bool iClipRectRect(iRect& dst, const iRect& dstBounds, iRect& src, const iRect& srcBounds);
    // True when the segment comes strictly closer than the radius to the centre.
    static bool IsLineIntersectCircle(const iPoint& centre, int32_t radius, const iPoint& a, const iPoint& b);
};

// A rectangle of the size placed in rect by the alignment flags.
iRect AlignRect(const iSize& size, const iRect& rect, uint32_t alignment);

// The cells within a radius, one horizontal span per row offset -radius .. radius.
class iSpannedMap {
public:
    enum Shape { Circle = 0, Square = 1 };

    struct iSpan {
        int16_t ypos;
        int16_t begin;
        int16_t end;  // inclusive
        bool operator==(const iSpan&) const = default;
    };

    iSpannedMap(int shape, int32_t radius);

    const std::vector<iSpan>& Spans() const { return m_spans; }
    size_t SpanCount() const { return m_spans.size(); }
    const iSpan& operator[](size_t i) const { return m_spans[i]; }
    auto begin() const { return m_spans.begin(); }
    auto end() const { return m_spans.end(); }

private:
    void MakeCircleSpan(int32_t radius);
    void MakeSquareSpan(int32_t radius);

    std::vector<iSpan> m_spans;
};
