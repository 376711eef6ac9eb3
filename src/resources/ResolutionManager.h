// The art resolution scales and their metrics: map cell size, file-name suffix, the
// factor a sprite of a scale is drawn at, and anchor conversion between scales. The
// global instance holds the scale the map view currently draws with.
#pragma once

#include <cstdint>

#include "core/Geometry.h"
#include "core/WideString.h"

enum RESOLUTION_SCALE : int32_t {
    RESOLUTION_1X = 0,
    RESOLUTION_2X = 1,
    RESOLUTION_4X = 2,
    RESOLUTION_SCALE_COUNT = 3,
};

// The scales from first to last, inclusive and lowest first, for range-for; empty
// when last is below first.
class ScaleRange {
public:
    class iterator {
    public:
        constexpr explicit iterator(int32_t scale) : m_scale(scale) {}
        constexpr RESOLUTION_SCALE operator*() const { return static_cast<RESOLUTION_SCALE>(m_scale); }
        constexpr iterator& operator++() {
            ++m_scale;
            return *this;
        }
        constexpr bool operator==(const iterator& other) const = default;

    private:
        int32_t m_scale;
    };

    constexpr ScaleRange(RESOLUTION_SCALE first, RESOLUTION_SCALE last)
        : m_first(first), m_end(last < first ? first : last + 1) {}
    constexpr iterator begin() const { return iterator(m_first); }
    constexpr iterator end() const { return iterator(m_end); }

private:
    int32_t m_first;
    int32_t m_end;
};

class ResolutionManager {
public:
    // Values outside 0..2 get neutral answers: a 0 x 0 cell, an empty suffix, 1.0.
    static iSize GetCellSize(RESOLUTION_SCALE scale);
    iSize GetCellSize() const { return GetCellSize(m_current); }
    static iWideString Suffix(RESOLUTION_SCALE scale);
    static float scaleCoeff(RESOLUTION_SCALE scale);
    // Cell size in points: pixels divided by the director's content scale factor.
    static float getCellWidth(RESOLUTION_SCALE scale);
    static float getCellHeight(RESOLUTION_SCALE scale);

    // An anchor drawn for one scale placed on the art of another. Towards a larger
    // scale each coordinate is multiplied by the whole number of target cells per
    // source cell (2x to 4x doubles, 1x to 4x gives x4 and y5); towards a smaller one
    // by the exact ratio of the cell sizes, rounded to the nearest whole pixel.
    static iPoint calcAnchor(const iPoint& point, RESOLUTION_SCALE from, RESOLUTION_SCALE to);

    RESOLUTION_SCALE CurrentScale() const { return m_current; }
    void SetCurrentScale(RESOLUTION_SCALE scale) { m_current = scale; }

    // Back to the start-up state: the 4x scale.
    void Reset() { m_current = RESOLUTION_4X; }

private:
    RESOLUTION_SCALE m_current = RESOLUTION_4X;
};

extern ResolutionManager gResolutionMgr;
