// The A* path finder of the adventure map, on the 8-connected cell grid of a pass map.
// One algorithm in three variants: a land route from a hero to a target, a land route
// from a hero to a ship, and a route for a hero aboard a ship over open water with at
// most one landing. The ship variants search backwards, from the target towards the
// hero, and stop next to the hero's cell.
//
// Costs, the estimate and the tie order are part of the rules: a straight step costs
// the value of the cell entered, a diagonal step one and a half times that (rounded
// down); open keys order by f = g + estimate and, among equal f, by node index. A node
// costing more than 2048 is not expanded and a route costing more than 2047 is refused.
// The open list holds at most 1023 keys; beyond that a new key takes the last slot and
// the key there is lost, so a route through it can be missed.
//
// A finder is built over one pass map and searched; the node array, the open list and
// the cell records are class-wide buffers that keep their size between searches (a
// generation stamp stands in for clearing the cell records), so one search runs at a
// time, on the main thread. Purge gives their memory back.
//
// Every step of a search is traced at debug level in group "pathfinding". Tracing is
// decided once per search: when no observer or target would take those messages, the
// search formats none of them.
#pragma once

#include <cstdint>

#include "core/Geometry.h"
#include "core/MapT.h"
#include "world/PassMapView.h"
#include "world/Path.h"

// A cell packed in 16 bits: x in the low byte, y in the high byte.
using SmallPnt = uint16_t;

inline constexpr SmallPnt PackPoint(int x, int y) {
    return static_cast<SmallPnt>((x & 0xFF) | ((y & 0xFF) << 8));
}
inline constexpr int SmallPntX(SmallPnt p) {
    return p & 0xFF;
}
inline constexpr int SmallPntY(SmallPnt p) {
    return p >> 8;
}

// Moves a packed point by a direction offset (dx in the low 16 bits, dy in the high 16
// bits, two's complement), each byte modulo 256.
inline constexpr SmallPnt MovePoint(SmallPnt p, uint32_t offset) {
    const unsigned x = (p + offset) & 0xFFu;
    const unsigned y = ((p >> 8) + (offset >> 16)) & 0xFFu;
    return static_cast<SmallPnt>(x | (y << 8));
}

// (value x factor) / 2 in 16 bits: factor 2 for a straight step, 3 for a diagonal one.
inline constexpr unsigned short CalculateCost(unsigned short value, unsigned short factor) {
    return static_cast<unsigned short>((static_cast<unsigned>(value) * factor) >> 1);
}

inline constexpr int sdif(int a, int b) {
    return a > b ? a - b : b - a;
}
inline constexpr int smin(int a, int b) {
    return a < b ? a : b;
}

// The estimate: 5 x (dx + dy) - 3 x min(dx, dy).
inline constexpr int Distance(int x1, int y1, int x2, int y2) {
    const int dx = sdif(x1, x2);
    const int dy = sdif(y1, y2);
    return 5 * (dx + dy) - 3 * smin(dx, dy);
}
inline constexpr int Distance(SmallPnt p, int x, int y) {
    return Distance(SmallPntX(p), SmallPntY(p), x, y);
}

// True when bit d of the blocked exits is clear.
inline constexpr bool IsDirectionPassable(unsigned char flags, unsigned d) {
    return (flags & (1u << d)) == 0;
}

class iPathFinder {
public:
    // One row of the direction table: directions run clockwise from up-left, y down.
    struct Direction {
        uint32_t offset;  // dx in the low 16 bits, dy in the high 16 bits
        uint8_t factor;   // 2 straight, 3 diagonal
        uint8_t opposite;
    };
    static const Direction DIRECTIONS[8];

    // What the last search did, as its closing debug line reports, plus the keys the
    // full open list lost, the most keys it held at once and the improvements it
    // could not apply because their keys were lost.
    struct SearchStats {
        uint32_t opened = 0;
        uint32_t closed = 0;
        uint32_t deleted = 0;
        uint32_t peak = 0;
        uint32_t heapSize = 0;
        uint32_t droppedKeys = 0;
        uint32_t largestOpenList = 0;
        uint32_t missedUpdates = 0;  // improvements of nodes the open list had lost
    };

    // Open-list limits: slots 1 to 1023 hold keys, slot 0 none.
    static constexpr uint32_t HEAP_SLOTS = 1024;
    static constexpr uint32_t MAX_OPEN_KEYS = HEAP_SLOTS - 1;
    // Routes costing more are refused; nodes costing more than this plus one are not
    // expanded.
    static constexpr uint32_t MAX_ROUTE_COST = 2047;
    // Packed points and node indices are 16 bits wide.
    static constexpr int32_t MAX_SIDE = 256;

    // The pass map must outlive the finder. A map with a side of 0 or of more than 256
    // cells, or without values, is refused with a warning; every search on it fails.
    explicit iPathFinder(const PassMapView& passMap);
    explicit iPathFinder(const iMapT<signed char>& passMap) : iPathFinder(PassMapView(passMap)) {}
    ~iPathFinder();
    iPathFinder(const iPathFinder&) = delete;
    iPathFinder& operator=(const iPathFinder&) = delete;

    bool IsUsable() const { return m_usable; }

    // Each search returns 1 with the route written into the path, or -1 with the path
    // as it was. The caller empties the path first.
    //
    // A land route from `from` to `to`: exitMask bit d lets the route leave `from` in
    // direction d, entryMask bit d lets it enter `to` by a step in direction d. Each
    // route cell after `from` is put in front of the path's steps with the cost of
    // entering it. The bool has no effect.
    int FindPath(const iPoint& from, const iPoint& to, iPath& path, unsigned char exitMask, unsigned char entryMask,
                 bool unused);
    // A land route from a hero at `from` to a ship at `to`, searched from the ship:
    // mask2 is the exit mask of `to` and mask1 the entry mask of `from`. Appends the
    // cells from next to the hero up to the ship's cell.
    int FindPathToShip(const iPoint& from, const iPoint& to, iPath& path, unsigned char mask1, unsigned char mask2);
    // A route for a hero aboard a ship at `from` to `to`, searched from the target:
    // mask1 is the exit mask of `to` and mask2 the entry mask of `from`. Open water
    // only, then at most one landing: the last water cell of the route carries action 6.
    int FindPathForShip(const iPoint& from, const iPoint& to, iPath& path, unsigned char mask1, unsigned char mask2);

    // Frees the class-wide buffers; the next finder allocates them again.
    static void Purge();
    // The node array's capacity in entries: 1024 after the first finder, doubled when
    // full, 0 after Purge.
    static uint32_t MaxNodesNum();
    static const SearchStats& LastStats();

    // The shared open list, for callers that drive it directly. They need a finder built
    // since the last Purge; without one they do nothing and return 0. HeapRebuild moves
    // the key in a slot up to its place and returns where it settled (0 for a slot
    // outside 1 to the count).
    static uint32_t HeapInsert(uint32_t key);
    static uint32_t HeapRebuild(uint32_t slot);
    static void HeapRemoveRoot();
    static uint32_t HeapCount();
    // The key in a slot; 0 outside 1 to the count.
    static uint32_t HeapKey(uint32_t slot);

private:
    enum class Variant { Land, ToShip, ForShip };

    template <Variant V, bool kTrace>
    int Search(const iPoint& from, const iPoint& to, iPath& path, unsigned char exitMask, unsigned char entryMask);
    template <Variant V>
    int Dispatch(const iPoint& from, const iPoint& to, iPath& path, unsigned char exitMask, unsigned char entryMask);
    bool CheckSearch(const iPoint& from, const iPoint& to) const;

    // Starts a new generation of cell records: every record reads as zero with its
    // border exits blocked until the search writes it.
    void PrepareEmptyWorld();
    void SetupEntryExitFlags(SmallPnt start, SmallPnt goal, unsigned char exitMask, unsigned char entryMask);

    int32_t m_width = 0;
    int32_t m_height = 0;
    const signed char* m_passValues = nullptr;
    bool m_usable = false;
};
