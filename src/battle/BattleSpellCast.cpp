/*
 * Turns a spell and an aim into the groups it reaches, splits off those that resist, picks fort
 * elements for an earthquake and answers whether a side may cast and pay. Candidates come first:
 * an area mode turns its centre into board cells and then into living groups, while the
 * all-targets mode filters both armies. The resistance step then takes that list and sorts it into
 * hit and resisted. Nothing here deals damage or spends mana. Results are appended to the caller's
 * vectors, which are not cleared, and the random steps advance the shared game generator, so the
 * order of calls affects later draws.
 */
#include "battle/BattleSpellCast.h"

#include <algorithm>
#include <iterator>
#include <utility>

#include "battle/BattleArmy.h"
#include "battle/BattleGeometry.h"
#include "battle/BattleGroup.h"
#include "battle/BattleMember.h"
#include "battle/BattleUnit.h"
#include "battle/Spell.h"
#include "core/Random.h"
#include "world/FurtSkills.h"
#include "world/Hero.h"

namespace {

using Offset = int16_t[2];

// [row parity][k]: even rows lie half a cell to the right of odd rows.
// clang-format off
constexpr Offset kBall[2][7] = {
    {{0, -1}, {1, -1}, {-1, 0}, {0, 0}, {1, 0}, {0, 1}, {1, 1}},
    {{-1, -1}, {0, -1}, {-1, 0}, {0, 0}, {1, 0}, {-1, 1}, {0, 1}},
};
constexpr Offset kBlast[2][19] = {
    {{-1, -2}, {0, -2}, {1, -2},
     {-1, -1}, {0, -1}, {1, -1}, {2, -1},
     {-2, 0}, {-1, 0}, {0, 0}, {1, 0}, {2, 0},
     {-1, 1}, {0, 1}, {1, 1}, {2, 1},
     {-1, 2}, {0, 2}, {1, 2}},
    {{-1, -2}, {0, -2}, {1, -2},
     {-2, -1}, {-1, -1}, {0, -1}, {1, -1},
     {-2, 0}, {-1, 0}, {0, 0}, {1, 0}, {2, 0},
     {-2, 1}, {-1, 1}, {0, 1}, {1, 1},
     {-1, 2}, {0, 2}, {1, 2}},
};
// The ball without its centre: a group standing only on the aimed cell is not reached.
constexpr Offset kRing[2][6] = {
    {{0, -1}, {1, -1}, {-1, 0}, {1, 0}, {0, 1}, {1, 1}},
    {{-1, -1}, {0, -1}, {-1, 0}, {1, 0}, {-1, 1}, {0, 1}},
};
// clang-format on

template <size_t N>
void AppendCovers(const Offset (&offsets)[2][N], const iPoint& cell, std::vector<iPoint>& out) {
    // The parity of the centre's row picks the table. With kBall, centre {4, 2} starts at {4, 1},
    // but centre {4, 3} starts at {3, 2}. Cells off the board are dropped, so a centre near the
    // edge yields fewer cells.
    for (const Offset& d : offsets[cell.y & 1]) {
        const iPoint c{cell.x + d[0], cell.y + d[1]};
        if (IsBattleCell(c)) out.push_back(c);
    }
}

// The living group on a cell, either of a two-cell group's cells; side A first.
iBattleGroup* FindLivingGroup(const iBattleArmy& assaulter, const iBattleArmy& defender, const iPoint& cell) {
    for (const iBattleArmy* army : {&assaulter, &defender}) {
        for (size_t i = 0; i < army->Count(); ++i) {
            iBattleGroup* group = army->At(i);
            if (group->IsAlive() && group->IsGroupCell(cell)) return group;
        }
    }
    return nullptr;
}

// True when a living group stands on either cell of the dead one. The dead group cannot find
// itself, since the search skips groups that are not alive.
bool DeadGroupCovered(const iBattleGroup& dead, const iBattleArmy& assaulter, const iBattleArmy& defender) {
    if (FindLivingGroup(assaulter, defender, dead.Pos())) return true;
    return dead.Size() == 2 && FindLivingGroup(assaulter, defender, dead.TailPos());
}

}  // namespace

void GetSpellCovers(const iCombatSpell& spell, MAGIC_SCHOOL_LEVEL level, const iPoint& cell, std::vector<iPoint>& out) {
    switch (spell.TargetMode(level)) {
        case STM_BALL_SET:
            AppendCovers(kBall, cell, out);
            break;
        case STM_BLAST_SET:
            AppendCovers(kBlast, cell, out);
            break;
        case STM_RING_SET:
            AppendCovers(kRing, cell, out);
            break;
        default:
            break;
    }
}

void SelectSpellTargets(const iCombatSpell& spell, const iBattleUnit_Hero& caster, const iBattleArmy& assaulter,
                        const iBattleArmy& defender, std::vector<iBattleGroup*>& out) {
    const iBattleMember* side = caster.Owner();
    if (!side) return;
    // The filter depends on the hero's own level in the spell's school, so this function takes no
    // level from the caller.
    const iSpellTargetFilter filter = spell.TargetFilter(iBaseSpell::GetSchoolLevel(spell.Id(), caster.GetHero()));
    for (const iBattleArmy* army : {&assaulter, &defender}) {
        for (size_t i = 0; i < army->Count(); ++i) {
            iBattleGroup* group = army->At(i);
            if (!spell.CanCastFor(*side, filter, group)) continue;
            // A corpse under a living group is no target; this matters only for spells whose
            // filter admits the dead.
            if (filter.toDead && !group->IsAlive() && DeadGroupCovered(*group, assaulter, defender)) continue;
            out.push_back(group);
        }
    }
}

void GetValidSpellTargets(const iCombatSpell& spell, const iBattleUnit_Hero& caster, const iBattleArmy& assaulter,
                          const iBattleArmy& defender, std::vector<iPoint>& out) {
    std::vector<iBattleGroup*> groups;
    SelectSpellTargets(spell, caster, assaulter, defender, groups);
    for (const iBattleGroup* group : groups) {
        out.push_back(group->Pos());
        // A two-cell group gives both its cells, so an aim at either one counts as valid.
        if (group->Size() == 2) out.push_back(group->TailPos());
    }
}

void CollectSpellCandidates(const iCombatSpell& spell, const iBattleUnit_Hero& caster, MAGIC_SCHOOL_LEVEL level,
                            const iPoint& cell, iBattleGroup* group, const iBattleArmy& assaulter,
                            const iBattleArmy& defender, std::vector<iBattleGroup*>& out) {
    switch (spell.TargetMode(level)) {
        case STM_SUMMON:
            // Cell and group are ignored here. The entry is side A's first group, whichever side
            // casts, and nothing is added when that army is empty.
            if (assaulter.Count() > 0) out.push_back(assaulter.At(0));
            break;
        case STM_CREAT_GROUP:
            // The callers chose the group among the valid targets.
            if (group) out.push_back(group);
            break;
        case STM_BALL_SET:
        case STM_BLAST_SET:
        case STM_RING_SET: {
            const iBattleMember* side = caster.Owner();
            if (!side) break;
            // The filter's level is the hero's own, whatever level the area was taken at.
            const iSpellTargetFilter filter =
                spell.TargetFilter(iBaseSpell::GetSchoolLevel(spell.Id(), caster.GetHero()));
            // Kept between calls to reuse its memory, one per thread. It must be cleared first
            // because GetSpellCovers only appends.
            static thread_local std::vector<iPoint> covers;
            covers.clear();
            GetSpellCovers(spell, level, cell, covers);
            // Duplicates are looked for only from here on, so entries the caller already had
            // neither block a group nor get changed.
            const size_t first = out.size();
            for (const iPoint& c : covers) {
                iBattleGroup* found = FindLivingGroup(assaulter, defender, c);
                if (!found || !spell.CanCastFor(*side, filter, found)) continue;
                // A two-cell group with both cells in the area is found twice but must be listed
                // once.
                if (std::find(out.begin() + static_cast<std::ptrdiff_t>(first), out.end(), found) != out.end())
                    continue;
                out.push_back(found);
            }
            break;
        }
        case STM_ALL:
            SelectSpellTargets(spell, caster, assaulter, defender, out);
            break;
        default:
            break;
    }
}

void ResolveResistance(const iCombatSpell& spell, const std::vector<iBattleGroup*>& candidates,
                       std::vector<iBattleGroup*>& targets, std::vector<iBattleGroup*>& resisted) {
    const bool resistible = spell.Class() == SPC_DAMAGE || spell.Disposition() == SPD_NEGATIVE;
    for (iBattleGroup* group : candidates) {
        // Drawn for every candidate, even when the spell cannot be resisted, so the generator
        // advances by one per group whatever the spell. With a resistance of 30, remainders 0 to
        // 29 resist and 30 to 99 are hit; 0 never resists and 100 always does.
        const uint32_t draw = GameRand().Rand();
        if (resistible && static_cast<int32_t>(draw % 100) < std::as_const(*group).FurtSkills()[FSK_RESIST])
            resisted.push_back(group);
        else
            targets.push_back(group);
    }
}

// Picks up to count different elements that still stand. The pointers refer into the fort, so they
// are usable only while it lives.
void PickEarthquakeElements(iCastleFort& fort, int32_t count, std::vector<iCastleFort::iElement*>& out) {
    static constexpr iCastleFort::ElementType kOrder[] = {iCastleFort::ET_WALL_3,     iCastleFort::ET_WALL_1,
                                                          iCastleFort::ET_WALL_8,     iCastleFort::ET_WALL_10,
                                                          iCastleFort::ET_TOWER_MAIN, iCastleFort::ET_GATE};
    std::vector<iCastleFort::iElement*> left;
    for (iCastleFort::ElementType type : kOrder) {
        iCastleFort::iElement& element = fort.Element(type);
        if (element.elementState != iCastleFort::ES_DESTROYED) left.push_back(&element);
    }
    // Stops early once nothing is left, and a count of zero or less draws nothing. With four
    // elements left, a draw of 10 takes index 2, and the next draw is then taken modulo 3.
    for (int32_t n = 0; n < count && !left.empty(); ++n) {
        const uint32_t draw = GameRand().Rand();
        const auto pick = left.begin() + static_cast<std::ptrdiff_t>(draw % left.size());
        out.push_back(*pick);
        left.erase(pick);
    }
}

// Needs a caster and no spell already marked as cast by this side.
bool SideMayCast(const iBattleMember& side) {
    return side.SpellCaster() != nullptr && !side.SpellCast();
}

bool CanPaySpell(const iHero& hero, MAGIC_SPELL spell) {
    // Mana exactly equal to the cost is enough.
    return iBaseSpell::GetSpellCost(spell, &hero) <= hero.ManaPts();
}
