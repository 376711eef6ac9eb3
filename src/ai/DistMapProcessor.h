// The computer player's distance map: a flood of path costs from one cell for one army
// over the whole adventure map, on land and water and through teleports, with the
// army's own view of which map objects bar its way. The danger map floods once from
// every enemy hero; the target scanner builds on it to value targets and plan paths.
//
// Each cell records the cost for the army to stand on it (move cost), the cost to reach
// the object on it from a neighbour without entering (touch cost), the direction back
// to the cell it was reached from, and whether the route there runs over water (sea
// flag). A cell nothing reaches keeps both costs at kUnreachable, direction DIR_NONE
// and the sea flag. Costs live in 14 bits: a route whose cost would reach kUnreachable
// is never written, so the cell keeps what it had.
//
// The open list pops the cheapest entry first and, among equal costs, the one put in
// last; an entry put in twice is expanded twice, with the cost and sea flag it was put
// in with. That order decides which of two equally dear routes a cell keeps, so it is
// part of the rules. A processor keeps its grids between floods of the same size.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "core/Enums.h"
#include "core/Geometry.h"
#include "core/MapT.h"

class iVisCnst_NewTeleport;

// The eight directions of a step, as the path finder orders them: even indices are
// diagonal, odd ones straight, and direction (i + 4) mod 8 is the opposite of i.
inline constexpr iPoint nOffs[8] = {{-1, -1}, {0, -1}, {1, -1}, {1, 0}, {1, 1}, {0, 1}, {-1, 1}, {-1, 0}};

class iDistMapProcessor {
public:
    static constexpr uint32_t kUnreachable = 0x3FFF;
    // Arrival directions besides 0 .. 7.
    static constexpr uint8_t DIR_TELEPORT = 8;
    static constexpr uint8_t DIR_NONE = 15;

    // What the object on a cell is to the army.
    enum ObjectKind : uint8_t {
        OBJ_NONE = 0,
        OBJ_TARGET = 1,  // touched, and passed through when the army goes on
        OBJ_FRIEND = 2,  // a hero of the army's own player: touched only
    };

    // One cell of the map, 8 bytes: bits 0-3 of the word the arrival direction, bits
    // 4-17 the move cost, bits 18-31 the touch cost; bit 0 of the next byte the sea flag.
    struct iMark {
        uint32_t word;
        uint8_t sea;
        uint8_t unused[3];

        uint8_t Direction() const { return static_cast<uint8_t>(word & 0xF); }
        uint32_t MoveCost() const { return (word >> 4) & kUnreachable; }
        uint32_t TouchCost() const { return (word >> 18) & kUnreachable; }
        bool Sea() const { return (sea & 1) != 0; }
    };

    // What the flood knows of a cell before it starts.
    struct iCellInfo {
        signed char pass;  // -128 water, -127 shore, -1 blocked, else the cost of entering
        uint8_t moveMask;  // bit i: the army may leave in direction i and enter against it
        uint8_t kind;      // ObjectKind
        uint8_t channel;   // the teleport channel the cell sends the army to; 0 none
    };

    // Grids of the size, filled by the first flood.
    explicit iDistMapProcessor(const iSize& size);

    // This flood's view of the world's pass map for an army of the power (compared
    // unsigned; an equal power does not block) on origin, belonging to owner; moveBonus
    // is the percentage by which rough land costs the army less (kept within 0 .. 100).
    // The grids take the world map's size.
    void UpdatePassMap(const iPoint& origin, uint32_t power, int32_t moveBonus, PLAYER_ID owner);
    // UpdatePassMap, then the flood from origin. inShip: the army starts aboard (it does
    // on a water or shore cell as well). limit bounds the routes over water, the touch
    // costs and the teleport jumps; on foot the flood takes all the land it reaches.
    void MakeDistMap(const iPoint& origin, uint32_t power, int32_t moveBonus, bool inShip, PLAYER_ID owner,
                     int32_t limit);

    // The last flood left a route out for its limit: a flood with a higher limit from the
    // same start may give other marks. Without it, any higher limit gives the same.
    bool LimitReached() const { return m_bLimitReached; }

    int32_t Width() const { return m_marks.GetWidth(); }
    int32_t Height() const { return m_marks.GetHeight(); }
    bool IsValidPos(int32_t x, int32_t y) const { return m_marks.IsValidPos(x, y); }
    // The caller checks IsValidPos first.
    const iMark& Mark(int32_t x, int32_t y) const { return m_marks.GetAt(x, y); }
    uint32_t MoveCost(int32_t x, int32_t y) const { return Mark(x, y).MoveCost(); }
    uint32_t TouchCost(int32_t x, int32_t y) const { return Mark(x, y).TouchCost(); }
    uint8_t Direction(int32_t x, int32_t y) const { return Mark(x, y).Direction(); }
    bool Sea(int32_t x, int32_t y) const { return Mark(x, y).Sea(); }
    signed char PassValue(int32_t x, int32_t y) const { return m_cells.GetAt(x, y).pass; }
    uint8_t MoveMask(int32_t x, int32_t y) const { return m_cells.GetAt(x, y).moveMask; }
    uint8_t ObjectKind(int32_t x, int32_t y) const { return m_cells.GetAt(x, y).kind; }
    uint8_t TeleportChannel(int32_t x, int32_t y) const { return m_cells.GetAt(x, y).channel; }

private:
    struct iOpenCell {
        uint32_t cellAndSea;  // bit 31 the sea flag, below it the cell index
        int32_t next;         // the entry put in before it at the same cost, -1 for none
    };
    struct iTeleportExits {
        uint32_t cell;
        std::vector<uint32_t> exits;
    };

    // The object anchored on the cell, as the army sees it.
    void MarkObject(int32_t x, int32_t y, const iPoint& origin, uint32_t power, PLAYER_ID owner);
    // A teleport sends the army on unless a stronger foreign hero stands on an exit.
    void MarkTeleport(int32_t x, int32_t y, const iVisCnst_NewTeleport& teleport, uint8_t channel, const iPoint& origin,
                      uint32_t power, PLAYER_ID owner);
    void AddExits(int32_t x, int32_t y, const iVisCnst_NewTeleport& teleport, uint8_t channel);
    void Push(uint32_t cell, uint32_t cost, bool sea);
    const std::vector<uint32_t>* ExitsOf(uint32_t cell) const;
    void Flood(uint32_t originCell, bool sea, int32_t limit);

    iMapT<iMark> m_marks;
    iMapT<iCellInfo> m_cells;
    // The open list: one stack of entries per cost, all in one pool.
    std::vector<int32_t> m_heads;
    std::vector<iOpenCell> m_pool;
    uint32_t m_cursor = 0;
    std::vector<iTeleportExits> m_teleports;
    bool m_bLimitReached = false;
};
