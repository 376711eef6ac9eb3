// The battle AI: it plays the turn of a unit no human controls. A creature stack lets
// its hero consider a spell first, then its side may flee when it is hopelessly weak,
// and otherwise it shoots, strikes, walks toward the best target, waits or defends,
// using the reach the engine prepared for it. The catapult and the towers aim by
// themselves. The AI keeps no state between turns and acts only through the engine's
// commands and its retreat.
//
// A command or a retreat may end the battle and have the driver cleaned up; every
// operation here returns at once after it, touching nothing more.
#pragma once

#include <cstdint>

#include "battle/BattleGeometry.h"
#include "battle/BattleGroup.h"

class iBattleEngine;

// The unit whose turn it is plays its turn. False when the AI ended the battle by a
// retreat: the driver may be cleaned up, and the caller must return at once. fleeWanted
// tells whether the side was judged weak enough to flee, castle or not. Without
// mayRetreat the side never flees by itself: a side that should flee leaves its stack
// unplayed, for the player to decide.
bool ProcessGroupChangeBattleAI(iBattleEngine& engine, bool& fleeWanted, bool mayRetreat = true);

// The retreat test of a hero's side whose stack has the turn: it should flee to a castle
// of its owner when its army is at most a fifth as strong as the enemy's, and it does
// when mayRetreat is set. False when it fled.
bool CheckBattleStateAI(iBattleEngine& engine, bool mayRetreat, bool& fleeWanted);

// One command for the unit whose turn it is. Always true.
bool ProcessBattleStepAI(iBattleEngine& engine);

// The worth of a shot at the target from the entry, the target's count times its
// threat: its reach, a shot without penalty, its own shots, its flight.
int32_t CalcShootValue(const iBattleGroup* shooter, const iBattleGroup::iShootEntry* entry, const iBattleGroup* target);
// The worth of striking the target at the entry's cell, the target's count times what
// the strike gains: shooters, fliers, no retaliation, the attacker's perks.
int32_t CalcMeleeValue(const iBattleGroup* attacker, const iBattleGroup::iMeleeEntry* entry, const iBattleGroup* target,
                       const iBattleEngine& engine);
// The direction of the entry's mask to strike the target from: the nearest position,
// and for a creature that strikes two cells one whose cell behind holds an enemy. A
// direction whose cell behind holds a friend is taken only with allowFriendlyThrough.
// dir is MDIR_INVALID and value -65536 when no direction was taken.
void CalcBestMeleeDir(const iBattleGroup* attacker, const iBattleGroup* target, const iBattleGroup::iMeleeEntry* entry,
                      const iBattleEngine& engine, MELEE_DIR& dir, int32_t& value, bool allowFriendlyThrough);
// The attacker's stack a castle tower shoots at: fliers, shooters and stacks close to
// the walls first; null when the attacker has no living stack.
iBattleGroup* SelectTurretTarget(iBattleEngine& engine);
