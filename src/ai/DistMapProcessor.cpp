/*
 * Turns the world's pass map and objects into one army's view of the map, then spreads path costs
 * from its start cell in order of rising cost. MakeDistMap keeps a fixed order: UpdatePassMap
 * fills the cell grid, MarkObject adjusts the cells where objects are anchored, and AddExits lists
 * where teleports lead; then the marks are cleared and Flood writes routes into them. Flood reads
 * the cell grid and the exit list without changing them, so both must be complete before it
 * starts. The open list it shares with Push is empty again when a flood ends.
 */
#include "ai/DistMapProcessor.h"

#include <algorithm>

#include "ai/ArmyPower.h"
#include "ai/SearchStats.h"
#include "catalogue/CnstProtos.h"
#include "core/MapDesc.h"
#include "game/Game.h"
#include "objects/Castle.h"
#include "objects/MapGuard.h"
#include "objects/MapItemKinds.h"
#include "objects/OwnCnst.h"
#include "objects/Ship.h"
#include "objects/VisCnst.h"
#include "objects/VisCnstKinds.h"
#include "world/GameMap.h"
#include "world/GameWorld.h"
#include "world/Hero.h"
#include "world/Player.h"

namespace {

// All bits set reads as DIR_NONE with both costs at kUnreachable, so any cost that fits is lower.
// The sea flag is set too, and Flood relies on that: an unreached cell looks like one held by a
// water route, which a route on foot may take whatever the limit.
constexpr iDistMapProcessor::iMark kClearedMark{0xFFFFFFFFu, 0xFF, {0xFF, 0xFF, 0xFF}};

// Constructions are entered from their east or south neighbour and left that way; an
// ownerable or visitable also from the south-east.
constexpr uint8_t kCastleMask = 0x28;
constexpr uint8_t kCnstMask = 0x38;
constexpr uint8_t kOpenMask = 0xFF;
// What an army standing on a construction, or entering a friendly or beaten one, pays.
constexpr signed char kCnstPass = 5;

constexpr uint32_t kSeaBit = 0x80000000u;

bool IsWater(signed char v) {
    return v == PASS_OPEN_WATER;
}
bool IsShore(signed char v) {
    return v == PASS_SHORE;
}

// A teleport that sends heroes somewhere: its channel, else 0.
uint8_t SendingChannel(const iMapCnst* cnst, const iVisCnst_NewTeleport** teleport) {
    // The caller's pointer is written only when a teleport is found, so callers start it at null
    // and use it only after a channel other than 0 comes back.
    const auto* visitable = dynamic_cast<const iVisCnst*>(cnst);
    if (!visitable || !visitable->Proto() || visitable->Proto()->Type() != VCNST_NEWTELEPORT) return 0;
    const auto* found = dynamic_cast<const iVisCnst_NewTeleport*>(visitable);
    if (!found) return 0;
    *teleport = found;
    return found->TargetChannel();
}

// A hero without a player belongs to nobody and so is never a friend.
bool OwnedBy(const iHero& hero, PLAYER_ID owner) {
    return hero.Owner() && hero.Owner()->PlayerId() == owner;
}

}  // namespace

// One stack head per cost from 0 to kUnreachable - 1, all empty. Flood pops every stack down to -1
// before it returns, which is why the heads are set only here and not before each flood.
iDistMapProcessor::iDistMapProcessor(const iSize& size)
    : m_marks(size.w, size.h), m_cells(size.w, size.h), m_heads(kUnreachable, -1) {}

void iDistMapProcessor::UpdatePassMap(const iPoint& origin, uint32_t power, int32_t moveBonus, PLAYER_ID owner) {
    const iGameWorld& world = Game().World();
    const iMapT<signed char>& source = world.PassMap();
    const int32_t width = source.GetWidth();
    const int32_t height = source.GetHeight();
    if (m_cells.GetWidth() != width || m_cells.GetHeight() != height) {
        m_cells.Init(width, height);
        m_marks.Init(width, height);
    }
    // The exits hold cell indices that depend on the width and on this army's view, so none may
    // survive from an earlier flood.
    m_teleports.clear();

    // Pathfinding takes a share of what rough land costs above dirt.
    const int32_t bonus = std::clamp(moveBonus, 0, 100);
    const int32_t dirtCost = SURF_MOVE_COST[SURF_DIRT];
    const signed char* in = source.GetPtr();
    iCellInfo* out = m_cells.GetPtr();
    const size_t count = m_cells.CellCount();
    for (size_t i = 0; i < count; ++i) {
        signed char v = in[i];
        // Only the part above dirt shrinks, rounded in the army's disfavour: a cell 10 dearer than
        // dirt with a bonus of 25 loses 10 * 25 / 100 = 2 and stays 8 dearer. Cells no dearer than
        // dirt keep their value, and so do the negative codes.
        if (bonus != 0 && v > dirtCost) v = static_cast<signed char>(v - (v - dirtCost) * bonus / 100);
        out[i] = iCellInfo{v, kOpenMask, OBJ_NONE, 0};
    }

    const iMapT<iBaseMapObject*>& objects = world.CellObjects();
    // Without an object grid of the same size the indices would not match; the view then stays
    // bare terrain.
    if (objects.GetWidth() != width || objects.GetHeight() != height) return;
    const iBaseMapObject* const* grid = objects.GetPtr();
    for (int32_t y = 0; y < height; ++y) {
        for (int32_t x = 0; x < width; ++x) {
            const iBaseMapObject* object = grid[size_t(y) * size_t(width) + size_t(x)];
            // An object may be found on cells other than its own position; it is marked once, at
            // its anchor.
            if (object && object->Pos() == iPoint(x, y)) MarkObject(x, y, origin, power, owner);
        }
    }
}

void iDistMapProcessor::MarkObject(int32_t x, int32_t y, const iPoint& origin, uint32_t power, PLAYER_ID owner) {
    const iGameWorld& world = Game().World();
    iBaseMapObject* object = world.CellObjects().GetAt(x, y);
    iCellInfo& cell = m_cells.GetAt(x, y);
    const signed char adjusted = cell.pass;
    const auto weaker = [power](int64_t other) { return PowerU32(other) <= power; };

    if (const auto* hero = dynamic_cast<const iHero*>(object)) {
        // The army's own hero is told apart by position alone, before ownership is asked, so it
        // never counts as a friend or a target of itself.
        const bool moving = hero->Pos() == origin;
        const bool friendly = !moving && OwnedBy(*hero, owner);
        const bool beatable = !moving && !friendly && weaker(ArmyPower(hero->Army()));
        const iMapCnst* location = hero->Location();
        if (!location || !(location->Pos() == hero->Pos())) {
            // A friend gets a positive value though nobody enters its cell: Flood drops blocked
            // cells before it looks at the kind, so -1 would leave the friend without a touch
            // cost. A beatable hero keeps the terrain value, including the water code when it is
            // at sea.
            cell.pass = moving ? -1 : friendly ? kCnstPass : beatable ? adjusted : -1;
            cell.kind = friendly ? OBJ_FRIEND : beatable ? OBJ_TARGET : OBJ_NONE;
            return;
        }
        if (dynamic_cast<const iCastle*>(location))
            cell.moveMask = kCastleMask;
        else if (dynamic_cast<const iOwnCnst*>(location) || dynamic_cast<const iVisCnst*>(location))
            cell.moveMask = kCnstMask;
        // Here the cell is entered as a construction, so the terrain value gives way to the fixed
        // cost. The moving hero's own cell stays passable too, unlike in the open.
        cell.pass = moving || friendly || beatable ? kCnstPass : -1;
        const iVisCnst_NewTeleport* teleport = nullptr;
        if (const uint8_t channel = SendingChannel(location, &teleport)) {
            cell.channel = channel;
            cell.kind = beatable ? OBJ_TARGET : OBJ_NONE;
            AddExits(x, y, *teleport, channel);
        } else {
            cell.kind = friendly ? OBJ_FRIEND : beatable ? OBJ_TARGET : OBJ_NONE;
        }
        return;
    }
    if (dynamic_cast<const iShip*>(object)) {
        cell.pass = -1;
        return;
    }
    if (const auto* castle = dynamic_cast<const iCastle*>(object)) {
        cell.moveMask = kCastleMask;
        // The kind stays OBJ_NONE, here and for the constructions below: stepping onto such a cell
        // gives it a move cost but no touch cost.
        cell.pass = castle->Owner() == owner || weaker(castle->GarrisonPower(false)) ? kCnstPass : -1;
        return;
    }
    if (const auto* cnst = dynamic_cast<const iOwnCnst*>(object)) {
        cell.moveMask = kCnstMask;
        cell.pass = cnst->Owner() == owner || weaker(ArmyPower(cnst->Army())) ? kCnstPass : -1;
        return;
    }
    if (const auto* cnst = dynamic_cast<const iVisCnst*>(object)) {
        cell.moveMask = kCnstMask;
        cell.pass = weaker(ArmyPower(cnst->Army())) ? kCnstPass : -1;
        const iVisCnst_NewTeleport* teleport = nullptr;
        if (const uint8_t channel = SendingChannel(cnst, &teleport))
            MarkTeleport(x, y, *teleport, channel, origin, power, owner);
        return;
    }
    bool passable = true;
    if (const auto* key = dynamic_cast<const iMapItem_KeyGuard*>(object)) {
        const iPlayer* player = world.FindPlayer(owner);
        // An owner that is not among the world's players has no keys, so the guard blocks it.
        passable = player && player->HasKey(key->KeyColour());
    } else if (dynamic_cast<const iMapItem_Mineral*>(object) || dynamic_cast<const iMapItem_ManaCrystal*>(object) ||
               dynamic_cast<const iMapItem_CampFire*>(object) || dynamic_cast<const iMapItem_Lamp*>(object) ||
               dynamic_cast<const iMapItem_Chest*>(object) || dynamic_cast<const iMapItem_Artifact*>(object) ||
               dynamic_cast<const iMapItem_SpellScroll*>(object)) {
        passable = weaker(ArmyPower(static_cast<const iMapItem*>(object)->Army()));
    } else if (const auto* guard = dynamic_cast<const iMapGuard*>(object)) {
        passable = weaker(GroupPower(guard->Creatures()));
    } else {
        return;  // nothing that stops or concerns the army
    }
    // A blocked item or guard loses its kind as well as its pass value, so the flood gives it
    // neither cost.
    cell.pass = passable ? adjusted : -1;
    cell.kind = passable ? OBJ_TARGET : OBJ_NONE;
}

void iDistMapProcessor::MarkTeleport(int32_t x, int32_t y, const iVisCnst_NewTeleport& teleport, uint8_t channel,
                                     const iPoint& origin, uint32_t power, PLAYER_ID owner) {
    const iGameWorld& world = Game().World();
    iCellInfo& cell = m_cells.GetAt(x, y);
    // Every exit is looked at, since a single stronger foreign hero closes the teleport even when
    // other exits are free. With one free exit and one held by such a hero, the channel is set but
    // the pass value is -1, so no step leads in. If friends hold all exits, or there are none, the
    // channel stays 0 and the cell is an ordinary construction without a jump.
    for (const iBaseMapObject* exit : world.FindTeleportDestinations(&teleport, channel)) {
        const iPoint& to = exit->Pos();
        const auto* hero = world.CellObjects().IsValidPos(to.x, to.y)
                               ? dynamic_cast<const iHero*>(world.CellObjects().GetAt(to.x, to.y))
                               : nullptr;
        if (!hero || hero->Pos() == origin) {
            cell.channel = channel;
        } else if (OwnedBy(*hero, owner)) {
            // A friend on the exit: the jump would be a meeting, not a way on.
        } else if (PowerU32(ArmyPower(hero->Army())) <= power) {
            cell.channel = channel;
        } else {
            cell.pass = -1;
        }
    }
    if (cell.channel) AddExits(x, y, teleport, channel);
}

void iDistMapProcessor::AddExits(int32_t x, int32_t y, const iVisCnst_NewTeleport& teleport, uint8_t channel) {
    const iGameWorld& world = Game().World();
    const int32_t width = m_cells.GetWidth();
    iTeleportExits entry{static_cast<uint32_t>(x + y * width), {}};
    for (const iBaseMapObject* exit : world.FindTeleportDestinations(&teleport, channel)) {
        const iPoint& to = exit->Pos();
        // The exits become bare indices that Flood uses without a bounds check, so positions off
        // the map are dropped here. The teleport itself is no exit of its own.
        if (!m_cells.IsValidPos(to.x, to.y) || (to == iPoint(x, y))) continue;
        entry.exits.push_back(static_cast<uint32_t>(to.x + to.y * width));
    }
    m_teleports.push_back(std::move(entry));
}

// The pointer leads into m_teleports and holds until that list changes, which does not happen
// during a flood. Null means the cell has no entry.
const std::vector<uint32_t>* iDistMapProcessor::ExitsOf(uint32_t cell) const {
    for (const iTeleportExits& entry : m_teleports)
        if (entry.cell == cell) return &entry.exits;
    return nullptr;
}

// The cost must be below kUnreachable, the number of stacks. Entries link by pool index, not by
// pointer, because the pool may move when it grows.
void iDistMapProcessor::Push(uint32_t cell, uint32_t cost, bool sea) {
    m_pool.push_back({cell | (sea ? kSeaBit : 0u), m_heads[cost]});
    m_heads[cost] = static_cast<int32_t>(m_pool.size() - 1);
    if (cost < m_cursor) m_cursor = cost;
}

void iDistMapProcessor::MakeDistMap(const iPoint& origin, uint32_t power, int32_t moveBonus, bool inShip,
                                    PLAYER_ID owner, int32_t limit) {
    iAiSearchStats& stats = iAiSearchStats::Instance();
    const iScopedSearchTimer timer(stats.floods, stats.floodNs);
    UpdatePassMap(origin, power, moveBonus, owner);
    // This has to follow UpdatePassMap, which may give the marks a new size. An origin off the map
    // then leaves every cell unreached.
    m_marks.FillMem(kClearedMark);
    m_bLimitReached = false;
    if (!m_marks.IsValidPos(origin.x, origin.y)) return;
    const signed char start = m_cells.GetAt(origin.x, origin.y).pass;
    const bool sea = inShip || IsWater(start) || IsShore(start);
    iMark& mark = m_marks.GetAt(origin.x, origin.y);
    // Clears only the move cost to 0; the touch cost stays kUnreachable and the direction
    // DIR_NONE, which marks the start of a path.
    mark.word &= ~(kUnreachable << 4);
    // For a start on foot the flag must be cleared, or a route on foot returning to the origin
    // would take it from the supposed water route and overwrite its cost of 0.
    mark.sea = static_cast<uint8_t>((mark.sea & ~1u) | (sea ? 1u : 0u));
    Flood(static_cast<uint32_t>(origin.x + origin.y * m_marks.GetWidth()), sea, limit);
}

void iDistMapProcessor::Flood(uint32_t originCell, bool originSea, int32_t limit) {
    const int32_t width = m_marks.GetWidth();
    const int32_t height = m_marks.GetHeight();
    iMark* marks = m_marks.GetPtr();
    const iCellInfo* cells = m_cells.GetPtr();
    // Widened so that costs compare as signed numbers; against an unsigned cost a negative limit
    // would turn into a huge one.
    const int64_t cap = limit;
    const uint32_t waterCost = std::min<uint32_t>(SURF_MOVE_COST[SURF_WATER], kUnreachable);
    int32_t step[8];
    // Index distance of each step: at width 100, direction 4 (one right, one down) is 101. It is
    // used only after x and y are checked, since an index alone would wrap into the next row.
    for (int i = 0; i < 8; ++i) step[i] = nOffs[i].x + nOffs[i].y * width;

    m_pool.clear();
    m_cursor = 0;
    m_bLimitReached = false;
    Push(originCell, 0, originSea);

    // Writes the route to a cell: its move cost, the way back and the sea flag.
    const auto takeRoute = [&](uint32_t n, uint32_t cost, uint32_t back, bool sea) {
        iMark& m = marks[n];
        // The upper 14 bits, the touch cost, are kept; move cost and direction are replaced
        // together.
        m.word = (m.word & ~0x3FFFFu) | (cost << 4) | back;
        m.sea = static_cast<uint8_t>((m.sea & ~1u) | (sea ? 1u : 0u));
        Push(n, cost, sea);
    };

    while (m_cursor < kUnreachable) {
        const int32_t head = m_heads[m_cursor];
        if (head < 0) {
            ++m_cursor;
            continue;
        }
        // Taken by value: the pushes below may move the pool.
        const iOpenCell entry = m_pool[static_cast<size_t>(head)];
        m_heads[m_cursor] = entry.next;
        // The entry's own cost and sea flag count, not those of the mark, which a later route may
        // have replaced.
        const uint32_t cost = m_cursor;
        const bool sea = (entry.cellAndSea & kSeaBit) != 0;
        const uint32_t cell = entry.cellAndSea & ~kSeaBit;
        const int32_t px = static_cast<int32_t>(cell % static_cast<uint32_t>(width));
        const int32_t py = static_cast<int32_t>(cell / static_cast<uint32_t>(width));
        const iCellInfo& here = cells[cell];
        const signed char p = here.pass;
        const bool pWater = IsWater(p);
        const bool pShore = IsShore(p);

        if (here.channel) {
            // A jump costs 5 and fills both costs: from a cell at 40 the exit gets 45 as move and
            // touch cost. An exit already reached as cheaply is left alone.
            const uint32_t jump = cost + 5;
            if (const std::vector<uint32_t>* exits = ExitsOf(cell); exits && jump < kUnreachable) {
                for (uint32_t exit : *exits) {
                    iMark& m = marks[exit];
                    if (jump >= m.MoveCost()) continue;
                    if (jump > cap) {
                        m_bLimitReached = true;
                        continue;
                    }
                    m.word = (jump << 18) | (jump << 4) | DIR_TELEPORT;
                    Push(exit, jump, sea);
                }
            }
        }

        // The cell this one was reached from decides whether the route may turn back
        // to the shore it just left.
        const iPoint& backStep = nOffs[marks[cell].Direction() & 7];
        const int32_t qx = px + backStep.x;
        const int32_t qy = py + backStep.y;
        signed char q = 0;
        if (static_cast<uint32_t>(qx) < static_cast<uint32_t>(width) &&
            static_cast<uint32_t>(qy) < static_cast<uint32_t>(height))
            q = cells[size_t(qy) * size_t(width) + size_t(qx)].pass;
        const bool noWaterNorShore = IsWater(q) && pShore;
        const bool noShore = IsShore(q) && (pWater || pShore);

        const uint8_t exits = here.moveMask;
        for (uint32_t i = 0; i < 8; ++i) {
            if (!(exits & (1u << i))) continue;
            const int32_t nx = px + nOffs[i].x;
            const int32_t ny = py + nOffs[i].y;
            if (static_cast<uint32_t>(nx) >= static_cast<uint32_t>(width) ||
                static_cast<uint32_t>(ny) >= static_cast<uint32_t>(height))
                continue;
            const uint32_t n = static_cast<uint32_t>(static_cast<int32_t>(cell) + step[i]);
            const iCellInfo& next = cells[n];
            const signed char v = next.pass;
            const bool nWater = IsWater(v);
            const bool nShore = IsShore(v);
            // Negative values other than water and shore stop the army.
            if (v < 0 && !nWater && !nShore) continue;
            const uint32_t back = (i + 4) & 7;
            // The mask of the entered cell is asked for the opposite direction. Stepping west into
            // a castle is i = 7, back = 3, and bit 3 is in 0x28; stepping south into it gives back
            // = 1, which is not, so it cannot be entered from the north.
            if (!(next.moveMask & (1u << back))) continue;
            // Keeps a route to one sea passage. On foot, shore leads on to water but not back to
            // land. Once the sea flag is set, shore leads to land but not back to water, and land
            // leads to neither.
            if (sea ? (p > 0 && v < 0) || (pShore && nWater) : pShore && v > 0) continue;
            // From water onto shore, the next step must be land. From shore onto water or a second
            // shore cell, the next may not be shore, so a route cannot creep along the coast.
            if ((noWaterNorShore && (nWater || nShore)) || (noShore && nShore)) continue;
            const bool diagonal = (i & 1) == 0;

            uint32_t extra = 0;
            if (next.kind != OBJ_NONE) {
                // An object off the water is out of reach from water or shore, for touching and
                // entering alike: the army has to stand on land first.
                if (!nWater && (pWater || pShore)) continue;
                extra = diagonal ? 7 : 5;
                const uint32_t touch = cost + extra;
                iMark& m = marks[n];
                if (touch < m.TouchCost()) {
                    if (touch <= cap) {
                        // Keeps the move cost in bits 4-17 and replaces the touch cost and the
                        // direction, which both costs share.
                        m.word = (m.word & 0x3FFF0u) | (touch << 18) | back;
                        m.sea = static_cast<uint8_t>((m.sea & ~1u) | (sea || nWater ? 1u : 0u));
                    } else {
                        m_bLimitReached = true;
                    }
                }
                if (next.kind == OBJ_FRIEND) continue;
            }

            uint32_t w = nWater || nShore ? waterCost : static_cast<uint32_t>(v);
            if (diagonal) w += w / 2;
            // With an entering value of 25, a diagonal step costs 25 + 12 = 37, and 37 + 7 = 44
            // when a target stands there; the straight step costs 25, or 30 with a target.
            const uint32_t moveCost = cost + w + extra;
            const iMark& m = marks[n];
            // A cell still marked as reached by a jump keeps that route, even against a cheaper
            // walk.
            if (m.Direction() == DIR_TELEPORT || moveCost >= kUnreachable) continue;
            // The order of the three cases matters. With a limit of 100, a route on foot of cost
            // 140 to an unreached land cell fails here but is taken by the next case, as the
            // cleared mark has the sea flag; the same route at sea only reports the limit.
            if (moveCost <= cap && moveCost < m.MoveCost()) {
                takeRoute(n, moveCost, back, sea || nWater);
            } else if (!sea && m.Sea()) {
                // The first route on foot takes a cell from a route over water.
                takeRoute(n, moveCost, back, nWater);
            } else if (moveCost < m.MoveCost()) {
                // The limit alone kept the route out: a higher one would take it.
                m_bLimitReached = true;
            }
        }
    }
}
