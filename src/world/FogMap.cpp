/*
 * Keeps the fog value of each cell corner in a padded grid and judges a cell by its four corners.
 * InitFogMap sizes the grid the other methods work on. Callers pass map coordinates, which are
 * shifted by the margin in 64 bits so that extreme values cannot overflow. DiscoverMap writes
 * discs of corners, while ResetFog and RevealFog both go through Replace, each in only one of the
 * two modes, and list what changed as circles.
 */
#include "world/FogMap.h"

#include <algorithm>
#include <climits>
#include <cstring>

bool iFogMap::InitFogMap(uint32_t width, uint32_t height, bool refog) {
    m_bRefog = refog;
    m_bRevealAll = false;
    // Widened before the margins are added: in 32 bits a width of 4294967295 plus 32 would wrap to
    // 31 and look like a valid size.
    const int64_t w = int64_t{width} + 2 * kMargin;
    const int64_t h = int64_t{height} + 2 * kMargin;
    if (w > INT32_MAX || h > INT32_MAX) {
        Cleanup();
        return false;
    }
    return Init(static_cast<int32_t>(w), static_cast<int32_t>(h));
}

// ex and ey are written only on success. With 104 columns, a map 72 cells wide, x from -16 to 87
// gives 0 to 103, and 88 is refused.
bool iFogMap::Element(int32_t x, int32_t y, int32_t& ex, int32_t& ey) const {
    const int64_t px = int64_t{x} + kMargin;
    const int64_t py = int64_t{y} + kMargin;
    if (px < 0 || py < 0 || px >= GetWidth() || py >= GetHeight()) return false;
    ex = static_cast<int32_t>(px);
    ey = static_cast<int32_t>(py);
    return true;
}

unsigned char iFogMap::CornerValue(int32_t x, int32_t y) const {
    int32_t ex = 0;
    int32_t ey = 0;
    return Element(x, y, ex, ey) ? GetAt(ex, ey) : static_cast<unsigned char>(FOG_UNDISCOVERED);
}

bool iFogMap::IsVisBound(int32_t x, int32_t y) const {
    static constexpr int32_t kCorners[4][2] = {{0, 0}, {1, 0}, {0, 1}, {1, 1}};
    for (const auto& corner : kCorners) {
        // Computed here in 64 bits rather than through Element, whose int32_t parameters could not
        // hold x + 1 for the largest x.
        const int64_t ex = int64_t{x} + kMargin + corner[0];
        const int64_t ey = int64_t{y} + kMargin + corner[1];
        if (ex < 0 || ey < 0 || ex >= GetWidth() || ey >= GetHeight()) continue;
        if (GetAt(static_cast<int32_t>(ex), static_cast<int32_t>(ey)) == FOG_UNDISCOVERED) return true;
    }
    return false;
}

bool iFogMap::DiscoverMap(int32_t x, int32_t y, int32_t radius, bool hide) {
    const unsigned char value = hide ? FOG_UNDISCOVERED : FOG_VISIBLE;
    // The corners of a cell: top-left, top-right, bottom-right, bottom-left.
    static constexpr int32_t kCorners[4][2] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    // Cells whose corners all lie beyond the margin are not walked, so a large disc
    // costs no more than the grid.
    const int64_t firstCell = -int64_t{kMargin} - 1;
    // With 104 columns the last cell walked is 87, whose left corners lie in element column 103.
    // On the near side, cell -17 still has its right corners in column 0. Element drops the
    // corners of such cells that fall outside.
    const int64_t lastCol = int64_t{GetWidth()} - kMargin - 1;
    const int64_t lastRow = int64_t{GetHeight()} - kMargin - 1;
    bool changed = false;
    const iSpannedMap disc(iSpannedMap::Circle, radius);
    for (const iSpannedMap::iSpan& span : disc) {
        const int64_t cy = int64_t{y} + span.ypos;
        if (cy < firstCell || cy > lastRow) continue;
        // Clamping both ends keeps the narrowing to int32_t below lossless. A span wholly outside
        // the grid ends up with fromX above toX and is not walked.
        const int64_t fromX = std::max<int64_t>(int64_t{x} + span.begin, firstCell);
        const int64_t toX = std::min<int64_t>(int64_t{x} + span.end, lastCol);
        for (int64_t cx = fromX; cx <= toX; ++cx) {
            for (const auto& corner : kCorners) {
                int32_t ex = 0;
                int32_t ey = 0;
                if (!Element(static_cast<int32_t>(cx + corner[0]), static_cast<int32_t>(cy + corner[1]), ex, ey))
                    continue;
                unsigned char& cell = GetAt(ex, ey);
                // Neighbouring cells share corners, so one corner can be met up to four times;
                // comparing first makes changed report real differences only.
                if (cell != value) {
                    cell = value;
                    changed = true;
                }
            }
        }
    }
    return changed;
}

// The grid is read in memory order, 32 corners at a time, and the changes are then
// listed column by column as the rules order them: walking the columns directly
// strides a whole row per corner, across the cache, over a grid that is mostly
// unchanged.
void iFogMap::Replace(unsigned char from, unsigned char to, std::list<FogCircle>& changes,
                      std::list<FogCircle>& spare) {
    using Bytes = unsigned char __attribute__((vector_size(16)));
    constexpr size_t kBlock = 2 * sizeof(Bytes);
    unsigned char* const cells = GetPtr();
    const size_t count = CellCount();
    const size_t width = static_cast<size_t>(GetWidth());
    // Also keeps take from dividing by a width of zero.
    if (count == 0) return;
    m_changed.clear();
    const auto take = [&](size_t begin, size_t end) {
        // One division places the first corner of the run; from there column and row are stepped
        // along, because a block may cross the end of a row.
        size_t ey = begin / width;
        size_t ex = begin - ey * width;
        for (size_t i = begin; i < end; ++i) {
            if (cells[i] == from) {
                cells[i] = to;
                m_changed.push_back({static_cast<int32_t>(ex), static_cast<int32_t>(ey)});
            }
            if (++ex == width) {
                ex = 0;
                ++ey;
            }
        }
    };
    // `from` is 1 or 2, a single bit: only a block with a corner that has it can hold it.
    size_t i = 0;
    for (; count - i >= kBlock; i += kBlock) {
        Bytes a;
        Bytes b;
        // Copied with memcpy because cells + i need not be aligned for a 16-byte vector.
        std::memcpy(&a, cells + i, sizeof a);
        std::memcpy(&b, cells + i + sizeof a, sizeof b);
        const Bytes found = (a | b) & from;
        uint64_t lanes[2];
        std::memcpy(lanes, &found, sizeof lanes);
        if ((lanes[0] | lanes[1]) != 0) take(i, i + kBlock);
    }
    // The tail of fewer than 32 corners is checked one by one.
    take(i, count);
    if (m_changed.empty()) return;
    // Rows came in order, so placing each column's corners in the order met keeps them
    // top to bottom within the column.
    m_columnEnds.assign(width + 1, 0);
    // A counting sort by column. Counts go one slot to the right, so the running sum turns slot x
    // into the start of column x, and each placement advances it towards the end. With width 3 and
    // changes (2,0), (1,1), (2,1), the slots become 0, 0, 1, 3, and the list comes out as (1,1),
    // (2,0), (2,1).
    for (const ElementPos& c : m_changed) ++m_columnEnds[static_cast<size_t>(c.ex) + 1];
    for (size_t x = 1; x < m_columnEnds.size(); ++x) m_columnEnds[x] += m_columnEnds[x - 1];
    m_listed.resize(m_changed.size());
    for (const ElementPos& c : m_changed) m_listed[m_columnEnds[static_cast<size_t>(c.ex)]++] = c;
    for (const ElementPos& c : m_listed) AppendCircle(changes, spare, {c.ex - kMargin, c.ey - kMargin, 1});
}

void iFogMap::ResetFog(std::list<FogCircle>& changes) {
    std::list<FogCircle> spare;
    ResetFog(changes, spare);
}

void iFogMap::RevealFog(std::list<FogCircle>& changes) {
    std::list<FogCircle> spare;
    RevealFog(changes, spare);
}

void iFogMap::ResetFog(std::list<FogCircle>& changes, std::list<FogCircle>& spare) {
    if (m_bRefog) Replace(FOG_VISIBLE, FOG_DISCOVERED, changes, spare);
}

void iFogMap::RevealFog(std::list<FogCircle>& changes, std::list<FogCircle>& spare) {
    if (!m_bRefog) Replace(FOG_DISCOVERED, FOG_VISIBLE, changes, spare);
}

void iFogMap::SetFogMap(bool refog) {
    // Set first, because both calls below test the mode and exactly one of them acts. The circles
    // are dropped with scratch, so the caller gets no list of the changes.
    m_bRefog = refog;
    std::list<FogCircle> scratch;
    ResetFog(scratch);
    RevealFog(scratch);
}

bool iFogMap::GetFogCfg(const iPoint& cell, unsigned char& invisible, unsigned char& hidden) const {
    static constexpr struct {
        int32_t dx;
        int32_t dy;
        unsigned char bit;
    } kCorners[] = {{0, 0, TOP_LEFT}, {1, 0, TOP_RIGHT}, {1, 1, BOTTOM_RIGHT}, {0, 1, BOTTOM_LEFT}};
    invisible = 0;
    hidden = 0;
    for (const auto& corner : kCorners) {
        int32_t ex = 0;
        int32_t ey = 0;
        const int64_t px = int64_t{cell.x} + corner.dx;
        const int64_t py = int64_t{cell.y} + corner.dy;
        // The offsets are 0 or 1, so only the upper end can leave the int32_t range.
        if (px > INT32_MAX || py > INT32_MAX) continue;
        if (!Element(static_cast<int32_t>(px), static_cast<int32_t>(py), ex, ey)) continue;
        const unsigned char value = GetAt(ex, ey);
        if (value == FOG_UNDISCOVERED) {
            // Each invisible corner is hidden too. With top-left 0, top-right 1 and the others 2,
            // invisible is 1, and hidden is 3 in re-fog mode but 1 outside it.
            invisible |= corner.bit;
            hidden |= corner.bit;
        } else if (m_bRefog && value == FOG_DISCOVERED) {
            hidden |= corner.bit;
        }
    }
    return hidden == 0;
}

bool iFogMap::IsHidden(const iPoint& cell) const {
    if (m_bRevealAll) return false;
    unsigned char invisible = 0;
    unsigned char hidden = 0;
    GetFogCfg(cell, invisible, hidden);
    // A corner beyond the grid sets no bit, so a cell even partly outside never reaches
    // ALL_CORNERS and does not count as hidden.
    return hidden == ALL_CORNERS;
}

bool iFogMap::IsInvisible(const iPoint& cell) const {
    if (m_bRevealAll) return false;
    unsigned char invisible = 0;
    unsigned char hidden = 0;
    GetFogCfg(cell, invisible, hidden);
    return invisible == ALL_CORNERS;
}
