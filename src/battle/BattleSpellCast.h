// The battle's part of casting a spell that works on the two armies alone: the cells an
// area spell covers, the groups a spell may target, the candidates of one cast by its
// target mode, the resistance draws that split them into targets and resisters, the
// fortification elements an earthquake hits, and whether a side may still cast this
// round. The engine's casting command and the battle AI build on these.
#pragma once

#include <cstdint>
#include <vector>

#include "battle/CastleFort.h"
#include "core/Enums.h"
#include "core/Geometry.h"

class iBattleArmy;
class iBattleGroup;
class iBattleMember;
class iBattleUnit_Hero;
class iCombatSpell;
class iHero;

// Appends the on-field cells of the area of the spell's target mode at the level
// around the cell (BALL_SET, BLAST_SET or RING_SET); nothing for the other modes.
void GetSpellCovers(const iCombatSpell& spell, MAGIC_SCHOOL_LEVEL level, const iPoint& cell, std::vector<iPoint>& out);

// Appends every group of side A, then of side B, in army order and dead ones included,
// that the spell may be cast on for the caster; a dead group only when no living group
// stands on either of its cells.
void SelectSpellTargets(const iCombatSpell& spell, const iBattleUnit_Hero& caster, const iBattleArmy& assaulter,
                        const iBattleArmy& defender, std::vector<iBattleGroup*>& out);
// The cells of those groups, both cells of a two-cell group.
void GetValidSpellTargets(const iCombatSpell& spell, const iBattleUnit_Hero& caster, const iBattleArmy& assaulter,
                          const iBattleArmy& defender, std::vector<iPoint>& out);

// Appends the groups one cast affects by the target mode at the level: SUMMON the first
// group of side A as a carrier, CREAT_GROUP the given group as it is, the area modes
// every living group on a covered cell that the spell may be cast on (once each), ALL
// the valid targets. EARTHQUAKE, NONE and modes outside the table append nothing.
void CollectSpellCandidates(const iCombatSpell& spell, const iBattleUnit_Hero& caster, MAGIC_SCHOOL_LEVEL level,
                            const iPoint& cell, iBattleGroup* group, const iBattleArmy& assaulter,
                            const iBattleArmy& defender, std::vector<iBattleGroup*>& out);

// One draw of the game generator per candidate, in order, whatever the spell. A
// damage or harmful spell is resisted when the draw modulo 100 is below the group's
// RESIST; every other spell always takes.
void ResolveResistance(const iCombatSpell& spell, const std::vector<iBattleGroup*>& candidates,
                       std::vector<iBattleGroup*>& targets, std::vector<iBattleGroup*>& resisted);

// Up to count elements of walls 3, 1, 8, 10, the main tower and the gate that still
// stand, each drawn from those left with one draw of the game generator.
void PickEarthquakeElements(iCastleFort& fort, int32_t count, std::vector<iCastleFort::iElement*>& out);

// The side has a casting hero who has not cast this round.
bool SideMayCast(const iBattleMember& side);
// The hero's mana covers the spell's cost.
bool CanPaySpell(const iHero& hero, MAGIC_SPELL spell);
