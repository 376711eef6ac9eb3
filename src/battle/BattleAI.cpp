#include "battle/BattleAI.h"

#include <bit>
#include <cstddef>
#include <cstdint>
#include <iterator>

#include "ai/AI_Player.h"
#include "battle/BattleArmy.h"
#include "battle/BattleEngine.h"
#include "battle/BattleInfo.h"
#include "battle/BattleMember.h"
#include "battle/BattlePF.h"
#include "battle/BattleReach.h"
#include "battle/BattleSpellAI.h"
#include "battle/BattleUnit.h"
#include "battle/CastleFort.h"
#include "core/CreatureDesc.h"
#include "core/Log.h"
#include "objects/Castle.h"
#include "world/Hero.h"
#include "world/Player.h"

namespace {

constexpr const char* kLogGroup = "ai_battle";

constexpr int32_t kNoDirValue = -65536;
// What a two-cell strike's second cell adds when an enemy stands there, or takes when a
// friend does.
constexpr int32_t kThroughEnemyValue = 1000;

// The column from which a stack of each row stands close enough to the walls for the
// towers to prefer it; the rows of the fort's layout, two more than the field's.
constexpr int32_t kTurretRowLimits[] = {8, 8, 7, 7, 6, 6, 6, 7, 7, 8, 8};

bool HasShotsLeft(const iBattleGroup& group) {
    return group.Desc().shots != 0 && group.Shots() > 0;
}

int32_t SideOf(const iBattleGroup& group) {
    return group.Member() ? group.Member()->GetSide() : -1;
}

bool IsLiving(const iBattleGroup& group) {
    return !group.HasPerk(CPERK_UNDEAD) && !group.HasPerk(CPERK_LIFELESS);
}

// The target will not strike back at the next blow.
bool WontRetaliate(const iBattleGroup& target) {
    if (target.IsBlinded() && target.BlindRetaliation() == 0) return true;
    return !target.HasPerk(CPERK_RETALTOALL) && target.Retaliations() > target.FurtSkills()[FSK_COUNTERSTRIKE];
}

// The first castle of the owner's list that no hero visits.
iCastle* FirstFreeCastle(const iPlayer& owner) {
    for (const auto& castle : owner.Castles())
        if (castle && !castle->Visitor()) return castle.get();
    return nullptr;
}

// The living stack on each cell, found as the engine's FindGroup finds it (the
// assaulter's first, in army order), for the many look-ups of one turn's choice: the
// field does not change until the chosen command.
class CellGroups {
public:
    explicit CellGroups(const iBattleEngine& engine) : m_engine(engine) {
        for (const iBattleArmy* army : {&engine.GetAssaulterArmy(), &engine.GetDefenderArmy()}) {
            const size_t count = army->Count();
            for (size_t i = 0; i < count; ++i) {
                iBattleGroup* group = army->At(i);
                if (!group->IsAlive()) continue;
                if (m_count == kMaxGroups) {
                    m_complete = false;
                    return;
                }
                m_groups[m_count++] = group;
                Claim(group->Pos());
                if (group->Size() == 2) Claim(group->TailPos());
            }
        }
    }
    iBattleGroup* At(const iPoint& cell) const {
        if (!m_complete || !IsBattleCell(cell)) return m_engine.FindGroup(cell, false);
        const uint8_t slot = m_slots[cell.y * BATTLE_FIELD_W + cell.x];
        return slot == 0 ? nullptr : m_groups[slot - 1];
    }

private:
    // The first group listed on a cell keeps it.
    void Claim(const iPoint& cell) {
        if (!IsBattleCell(cell)) return;
        uint8_t& slot = m_slots[cell.y * BATTLE_FIELD_W + cell.x];
        if (slot == 0) slot = uint8_t(m_count);
    }

    // Slots hold a group's place in the list plus one, 0 for none.
    static constexpr size_t kMaxGroups = 255;
    const iBattleEngine& m_engine;
    bool m_complete = true;
    size_t m_count = 0;
    uint8_t m_slots[BATTLE_FIELD_W * BATTLE_FIELD_H] = {};
    iBattleGroup* m_groups[kMaxGroups];
};

// CalcBestMeleeDir with the living stack on a cell found by find.
template <class Find>
void BestMeleeDir(const iBattleGroup* attacker, const iBattleGroup* target, const iBattleGroup::iMeleeEntry* entry,
                  const Find& find, MELEE_DIR& dir, int32_t& value, bool allowFriendlyThrough) {
    dir = MDIR_INVALID;
    value = kNoDirValue;
    if (!attacker || !entry) return;
    const iPoint struck = target ? target->Pos() : entry->cell;
    const bool throughHex = attacker->HasPerk(CPERK_TWOHEXATTACK);
    // The directions of the mask, lowest first.
    for (uint32_t bits = entry->mask & ((1u << MDIR_COUNT) - 1); bits != 0; bits &= bits - 1) {
        const auto d = static_cast<int32_t>(std::countr_zero(bits));
        iPoint pos;
        uint8_t facing = 0;
        attacker->GetMeleePosition(target, entry->cell, d, pos, facing);
        const int32_t dist = DistEntry(*attacker, pos, facing).dist;
        int32_t v = -dist;
        bool hitsFriend = false;
        if (throughHex) {
            const iBattleGroup* behind = find(GetThroughHex(struck, static_cast<uint16_t>(d)));
            if (behind && behind != attacker) {
                if (SideOf(*behind) == SideOf(*attacker)) {
                    v = -kThroughEnemyValue - dist;
                    hitsFriend = true;
                } else if (!target || SideOf(*behind) == SideOf(*target)) {
                    v = kThroughEnemyValue - dist;
                }
            }
        }
        if (hitsFriend && !allowFriendlyThrough) continue;
        if (dir != MDIR_INVALID && v <= value) continue;
        dir = static_cast<MELEE_DIR>(d);
        value = v;
    }
}

// The stack has no strike this turn: it waits for a better moment, or walks toward the
// best position against a potential target, or defends when there is nothing to reach.
void Approach(iBattleEngine& engine, iBattleGroup& group, const CellGroups& groups) {
    if (group.PotTargets().empty()) {
        if (engine.CanWait()) {
            LOG_DEBUG(kLogGroup, "Nothing to do. Wait.\r\n");
            engine.Wait();
        } else {
            LOG_DEBUG(kLogGroup, "Nothing to do. Skip the turn.\r\n");
            engine.Defend();
        }
        return;
    }
    if (engine.CanWait()) {
        LOG_DEBUG(kLogGroup, "Found potential melee targets. Wait.\r\n");
        engine.Wait();
        return;
    }
    bool found = false;
    int32_t bestScore = 0;
    iPoint bestPos = cInvalidPoint;
    uint8_t bestFacing = 0;
    for (const iBattleGroup::iMeleeEntry& entry : group.PotTargets()) {
        const iBattleGroup* target = groups.At(entry.cell);
        const int32_t value = CalcMeleeValue(&group, &entry, target, engine);
        for (int32_t d = 0; d < MDIR_COUNT; ++d) {
            if ((entry.mask & (1u << d)) == 0) continue;
            iPoint pos;
            uint8_t facing = 0;
            group.GetMeleePosition(target, entry.cell, d, pos, facing);
            const int32_t score = value - DistEntry(group, pos, facing).dist;
            if (found && score <= bestScore) continue;
            found = true;
            bestScore = score;
            bestPos = pos;
            bestFacing = facing;
        }
    }
    if (!found) {
        // Entries without a direction leave nothing to walk to; the turn must still end.
        LOG_DEBUG(kLogGroup, "Nothing to do. Skip the turn.\r\n");
        engine.Defend();
        return;
    }
    CalculatePath(&group, bestPos, bestFacing);
    engine.Move(bestPos, bestFacing);
}

void ShootOrStrike(iBattleEngine& engine, iBattleGroup& group) {
    const CellGroups groups(engine);
    if (!group.ShootEntries().empty()) {
        const iBattleGroup::iShootEntry* best = nullptr;
        int32_t bestValue = 0;
        for (const iBattleGroup::iShootEntry& entry : group.ShootEntries()) {
            const iBattleGroup* target = groups.At(entry.cell);
            if (!target) continue;
            const int32_t value = CalcShootValue(&group, &entry, target);
            if (best && value <= bestValue) continue;
            best = &entry;
            bestValue = value;
        }
        if (best) {
            engine.Shot(best->cell, best->penalty);
            return;
        }
    }
    if (!group.MeleeEntries().empty()) {
        const iBattleGroup::iMeleeEntry* best = nullptr;
        int32_t bestValue = 0;
        MELEE_DIR bestDir = MDIR_INVALID;
        // No direction is worth more than this: an entry that cannot beat the best even
        // so is not weighed further.
        const int32_t topDirValue = group.HasPerk(CPERK_TWOHEXATTACK) ? kThroughEnemyValue : 0;
        const auto find = [&groups](const iPoint& cell) { return groups.At(cell); };
        // The value depends on the entry's cell only for a jousting attacker: the two
        // entries of a two-cell target, listed one after the other, share it otherwise.
        const bool valuePerCell = group.HasPerk(CPERK_JOUSTING);
        const iBattleGroup* valued = nullptr;
        int32_t value = 0;
        for (const iBattleGroup::iMeleeEntry& entry : group.MeleeEntries()) {
            const iBattleGroup* target = groups.At(entry.cell);
            if (valuePerCell || target != valued || !target) {
                value = CalcMeleeValue(&group, &entry, target, engine);
                valued = target;
            }
            if (best && value + topDirValue <= bestValue) continue;
            MELEE_DIR dir = MDIR_INVALID;
            int32_t dirValue = kNoDirValue;
            BestMeleeDir(&group, target, &entry, find, dir, dirValue, false);
            if (best && value + dirValue <= bestValue) continue;
            best = &entry;
            bestValue = value + dirValue;
            bestDir = dir;
        }
        if (bestDir != MDIR_INVALID) {
            engine.Melee(best->cell, bestDir);
            return;
        }
    }
    Approach(engine, group, groups);
}

}  // namespace

bool ProcessGroupChangeBattleAI(iBattleEngine& engine, bool& fleeWanted, bool mayRetreat) {
    const uint32_t turn = engine.TurnSerial();
    const bool cast = ProcessSpellCastAI(engine);
    if (!CheckBattleStateAI(engine, mayRetreat, fleeWanted)) return false;
    if (fleeWanted && !mayRetreat) return true;
    if (!cast) ProcessBattleStepAI(engine);
    // The act loop only runs on queued acts: a turn that queued none and did not pass
    // the turn either would hold the battle up for good.
    if (!engine.IsOver() && engine.TurnSerial() == turn && engine.GetActs().IsEmpty()) {
        LOG_DEBUG(kLogGroup, "No act queued. Pass the turn.\r\n");
        if (DynamicCast<iBattleUnit_CreatGroup>(engine.CurUnit()))
            engine.Defend();
        else
            engine.NextGroup();
    }
    return true;
}

bool CheckBattleStateAI(iBattleEngine& engine, bool mayRetreat, bool& fleeWanted) {
    fleeWanted = false;
    const auto* stack = DynamicCast<iBattleUnit_CreatGroup>(engine.CurUnit());
    if (!stack) return true;
    const auto* side = DynamicCast<iBattleMember_Hero>(stack->Owner());
    iHero* hero = side ? side->GetHero() : nullptr;
    if (!hero) return true;
    if (DynamicCast<iCastle>(hero->Location())) return true;
    if (engine.Info().HasArtInBattle(ARTT_SHOFWAR)) return true;
    if (hero->Ship()) return true;
    iPlayer* owner = hero->Owner();
    iCastle* freeCastle = owner ? FirstFreeCastle(*owner) : nullptr;
    if (!freeCastle) return true;

    const iBattleMember::Side own = side->GetSide();
    const iBattleMember::Side other =
        own == iBattleMember::ASSAULTER ? iBattleMember::DEFENDER : iBattleMember::ASSAULTER;
    const int64_t ownPower = engine.ArmyOf(own).ArmyPower();
    const uint32_t enemyPower = static_cast<uint32_t>(engine.ArmyOf(other).ArmyPower());
    if (ownPower > int64_t{enemyPower / 5}) return true;

    fleeWanted = true;
    if (!mayRetreat) return true;
    iCastle* castle = nullptr;
    if (auto* computer = DynamicCast<iAI_Player>(owner))
        castle = computer->SelectBestCastleForEscape(hero);
    else if (owner->PlayerType() == PT_HUMAN)
        castle = freeCastle;
    else
        return true;
    if (!castle) return true;
    engine.Retreat(castle);
    return false;
}

bool ProcessBattleStepAI(iBattleEngine& engine) {
    LOG_DEBUG(kLogGroup, ">> Begin of Battle AI <\t<\r\n");
    iBattleUnit* unit = engine.CurUnit();
    if (!unit) return true;
    if (auto* stack = DynamicCast<iBattleUnit_CreatGroup>(unit)) {
        ShootOrStrike(engine, *stack->GetCreatGroup());
    } else if (DynamicCast<iBattleUnit_Catapult>(unit)) {
        // A shot without a target still fires and passes the turn.
        const iCastleFort* fort = engine.GetFort();
        engine.CatapultShot(fort ? fort->GetTarget(iCastleFort::ET_INVALID, 100) : iCastleFort::ET_INVALID);
    } else if (DynamicCast<iBattleUnit_Turret>(unit)) {
        engine.TurretShot(SelectTurretTarget(engine));
    }
    return true;
}

int32_t CalcShootValue(const iBattleGroup* shooter, const iBattleGroup::iShootEntry* entry,
                       const iBattleGroup* target) {
    if (!shooter || !entry || !target) return 0;
    int32_t value = 0;
    const iPoint& from = shooter->Pos();
    const iPoint& to = target->Pos();
    if (BattleCellsDelta(from.x, from.y, to.x, to.y) < target->Speed()) value += 1;
    if (entry->penalty == 1) value += 5;
    if (HasShotsLeft(*target)) value += 3;
    if (GroupFlies(*target)) value += 1;
    return value * target->Count();
}

int32_t CalcMeleeValue(const iBattleGroup* attacker, const iBattleGroup::iMeleeEntry* entry, const iBattleGroup* target,
                       const iBattleEngine& engine) {
    (void)engine;
    if (!attacker || !entry || !target) return 0;
    int32_t value = 0;
    if (HasShotsLeft(*target)) value += 20;
    if (GroupFlies(*target)) value += 10;
    if (!attacker->HasPerk(CPERK_NONRETALATTACK) && WontRetaliate(*target)) value += 15;
    if (attacker->HasPerk(CPERK_DRAINLIFES) && IsLiving(*target)) value += 20;
    if (attacker->HasPerk(CPERK_GHOST) && IsLiving(*target)) value += 62 - 6 * target->Desc().level;
    if (attacker->HasPerk(CPERK_JOUSTING)) value += static_cast<int32_t>(attacker->CalcJoustingBonus(entry->cell) / 3u);
    return value * target->Count();
}

void CalcBestMeleeDir(const iBattleGroup* attacker, const iBattleGroup* target, const iBattleGroup::iMeleeEntry* entry,
                      const iBattleEngine& engine, MELEE_DIR& dir, int32_t& value, bool allowFriendlyThrough) {
    BestMeleeDir(
        attacker, target, entry, [&engine](const iPoint& cell) { return engine.FindGroup(cell, false); }, dir, value,
        allowFriendlyThrough);
}

iBattleGroup* SelectTurretTarget(iBattleEngine& engine) {
    iBattleArmy& army = engine.AssaulterArmy();
    iBattleGroup* best = nullptr;
    int32_t bestScore = 0;
    for (size_t i = 0; i < army.Count(); ++i) {
        iBattleGroup* group = army.At(i);
        if (!group->IsAlive()) continue;
        int32_t score = GroupFlies(*group) ? 3 : 1;
        if (HasShotsLeft(*group)) score += 3;
        const iPoint& pos = group->Pos();
        if (pos.y >= 0 && pos.y < int32_t(std::size(kTurretRowLimits)) && pos.x >= kTurretRowLimits[pos.y]) score += 4;
        if (best && score <= bestScore) continue;
        best = group;
        bestScore = score;
    }
    return best;
}
