// The reach of a creature stack at the start of its turn: its own pass map with the
// reachable bits, and the enemy cells it can strike this turn, strike only in a later
// turn, or shoot at. The maps and entry lists belong to the group; these are the rules
// that fill them from the field's base pass map, the siege fortification and the two
// armies. Maps are refilled in place and entry lists emptied, not freed.
#pragma once

#include <cstdint>
#include <functional>

#include "battle/BattleGroup.h"
#include "battle/PassMapLayer.h"
#include "core/Geometry.h"
#include "core/MapT.h"

class iBattleArmy;

// The damage divisor of a shot by the shooter at a cell.
using ShotPenaltyFn = std::function<int32_t(const iBattleGroup& shooter, const iPoint& cell)>;

using iDistEntry = iBattleGroup::iDistCell::Entry;

// 0xFF in both bytes marks an entry the last flood never got to.
constexpr bool IsReached(const iDistEntry& entry) {
    return entry.dist != 0xFF || entry.step != 0xFF;
}
// The distance entry of a cell for a facing; an unreached one off the field.
inline iDistEntry DistEntry(const iBattleGroup& group, const iPoint& cell, uint8_t facing) {
    if (!group.DistMap().IsValidPos(cell.x, cell.y)) return {};
    return group.DistMap().GetAt(cell.x, cell.y).data[facing & 1];
}
// Either facing of the cell was reached.
bool IsCellReached(const iBattleGroup& group, const iPoint& cell);

bool GroupFlies(const iBattleGroup& group);
// The group fights for a castle garrison, which sees its own gate open.
bool IsCastleSide(const iBattleGroup& group);

// The group's pass map becomes the base with the fort applied.
void InitPassMap(iBattleGroup& group, const iMapT<unsigned char>& base, const iPassMapLayer* fort);
// As InitPassMap, then 4 on the cells of every living friend other than the group and 5
// on those of every living enemy; the three entry lists are emptied.
void UpdatePassMap(iBattleGroup& group, const iMapT<unsigned char>& base, const iBattleArmy& friends,
                   const iBattleArmy& enemies, const iPassMapLayer* fort);
// The melee entries, or failing those the potential-target entries, against one enemy:
// one per enemy cell, the left cell of a two-cell enemy first. Reads the distance map
// and reachable bits of the group's last flood.
void AddTargetEntries(iBattleGroup& group, const iBattleGroup& enemy);
// The same against every living enemy of the army, in army order.
void AddTargetEntries(iBattleGroup& group, const iBattleArmy& enemies);
// A shooter with shots left and no enemy beside any of its cells gets one entry per
// cell of every living enemy, in army order, head first.
void AddShootEntries(iBattleGroup& group, const iBattleArmy& enemies, const ShotPenaltyFn& penalty);

// Writes a pass-map kind on the cells of a group; a cell off the field is skipped with a
// warning in the log group, since a living group always stands on the field.
void MarkGroupCells(iMapT<unsigned char>& map, const iBattleGroup& group, uint8_t kind, const char* logGroup);
