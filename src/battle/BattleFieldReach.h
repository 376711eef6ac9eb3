// The field-wide part of the reach rules: the pass map of the whole field that finds
// free cells for new stacks, and the rebuild, at the start of a creature stack's turn,
// of every living group's pass map and of the distance maps and target entries of the
// groups the turn needs. The rules engine calls these with its base pass map (free
// cells and obstacles), its fortification and both armies.
#pragma once

#include <cstdint>

#include "battle/BattleReach.h"
#include "battle/PassMapLayer.h"
#include "core/MapT.h"

class iBattleArmy;
class iBattleGroup;

// Which groups get a distance map at the start of a group's turn.
enum class ReachScope {
    HUMAN_TURN,      // the current group alone, limited to its speed
    AUTO_BATTLE,     // an AI group in the automatic battle: the current group alone, unlimited;
                     // a shooter with shoot entries gets no flood (every distance unreached)
                     // and no target entries, as the automatic AI then always shoots
    INTERACTIVE_AI,  // an AI group on the battle screen: every living group that can act,
                     // the current one unlimited, the others limited
};

// out becomes the base with the fort applied as the attacker sees it, then 5 on both
// cells of every living group of the assaulter, then of the defender.
void MakeBattlePassMap(iMapT<unsigned char>& out, const iMapT<unsigned char>& base, const iPassMapLayer* fort,
                       const iBattleArmy& assaulter, const iBattleArmy& defender);

// Rebuilds the pass map of every living group, the assaulter's first, and empties its
// entry lists.
void PrepareBattlePassMaps(const iMapT<unsigned char>& base, const iPassMapLayer* fort, iBattleArmy& assaulter,
                           iBattleArmy& defender);

// At the start of the current group's turn: every pass map, then the distance maps and
// the melee, potential-target and shoot entries of the groups the scope names. False,
// with a warning and nothing rebuilt, when the current group is in neither army.
bool PrepareBattleDistMaps(const iMapT<unsigned char>& base, const iPassMapLayer* fort, iBattleArmy& assaulter,
                           iBattleArmy& defender, iBattleGroup* current, ReachScope scope,
                           const ShotPenaltyFn& penalty);
