#include "battle/BattleAI.h"

#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <iterator>

#include "ai/AI_Player.h"
#include "battle/BattleArmy.h"
#include "battle/BattleCellGroups.h"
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

// CalcMeleeValue of a known attacker and cell. Flags add up as numbers rather than
// through branches: the targets weighed in one turn differ in all of them.
inline int32_t MeleeValue(const iBattleGroup& attacker, const iPoint& cell, const iBattleGroup* target) {
    if (!target) return 0;
    const uint32_t perks = attacker.Perks();
    const uint32_t targetPerks = target->Perks();
    // Each flag as 0 or 1.
    const int32_t living = int32_t((targetPerks & (CPERK_UNDEAD | CPERK_LIFELESS)) == 0);
    const int32_t blindedMute = int32_t(target->IsBlinded()) & int32_t(target->BlindRetaliation() == 0);
    const int32_t spent = int32_t((targetPerks & CPERK_RETALTOALL) == 0) &
                          int32_t(target->Retaliations() > target->FurtSkills()[FSK_COUNTERSTRIKE]);
    const int32_t shoots = int32_t(target->Desc().shots != 0) & int32_t(target->Shots() > 0);
    int32_t value = 20 * shoots;
    value += 10 * int32_t(target->Desc().transtype == TRANS_FLY);
    value += 15 * (int32_t((perks & CPERK_NONRETALATTACK) == 0) & (blindedMute | spent));
    value += 20 * (int32_t((perks & CPERK_DRAINLIFES) != 0) & living);
    value += (62 - 6 * target->Desc().level) * (int32_t((perks & CPERK_GHOST) != 0) & living);
    if (perks & CPERK_JOUSTING) value += static_cast<int32_t>(attacker.CalcJoustingBonus(cell) / 3u);
    return value * target->Count();
}

// The first castle of the owner's list that no hero visits.
iCastle* FirstFreeCastle(const iPlayer& owner) {
    for (const auto& castle : owner.Castles())
        if (castle && !castle->Visitor()) return castle.get();
    return nullptr;
}

// Where an attacker stands to strike a cell from each direction, as GetMeleePosition
// answers it, by facing, the struck row's parity and direction: the offset of the
// position and the facing there, which beside the middle of a two-cell target is turned
// round when the attacker's tail finds no free cell.
struct MeleeOffset {
    int8_t dx;
    int8_t dy;
    uint8_t facing;
};
using MeleeOffsets = std::array<std::array<std::array<MeleeOffset, MDIR_COUNT>, 2>, 2>;

constexpr uint32_t kTailDirs =
    (1u << MDIR_UPRIGHT_MID) | (1u << MDIR_DOWNRIGHT_MID) | (1u << MDIR_DOWNLEFT_MID) | (1u << MDIR_UPLEFT_MID);

MeleeOffsets MakeMeleeOffsets() {
    MeleeOffsets table{};
    for (int32_t current = 0; current < 2; ++current) {
        for (int32_t parity = 0; parity < 2; ++parity) {
            for (int32_t d = 0; d < MDIR_COUNT; ++d) {
                const int16_t* o;
                uint8_t facing = uint8_t(current);
                if (d % 2 == 0) {
                    o = HEX_MELEE_NEBS1[parity][d / 2];
                    facing = (d == 2 || d == 4 || d == 6) ? 1 : 0;
                } else if (d == MDIR_ABOVE || d == MDIR_BELOW) {
                    o = HEX_NEBS[parity][3 * current + (d == MDIR_ABOVE ? 0 : 2)];
                } else {
                    o = HEX_NEBS[parity][d == 3 ? 0 : d == 5 ? 2 : d == 9 ? 5 : 3];
                }
                table[size_t(current)][size_t(parity)][size_t(d)] = {int8_t(o[0]), int8_t(o[1]), facing};
            }
        }
    }
    return table;
}

const MeleeOffsets kMeleeOffsets = MakeMeleeOffsets();

// The distance to each position from which an attacker strikes, as DistEntry of
// GetMeleePosition answers it, without a switch per direction: the AI asks it of every
// direction of every entry it weighs, in an order the data decides.
class MeleeDirs {
public:
    explicit MeleeDirs(const iBattleGroup& attacker) {
        const iMapT<iBattleGroup::iDistCell>& dist = attacker.DistMap();
        const iMapT<uint8_t>& pass = attacker.PassMap();
        m_usable = dist.GetWidth() == BATTLE_FIELD_W && dist.GetHeight() == BATTLE_FIELD_H &&
                   pass.GetWidth() == BATTLE_FIELD_W && pass.GetHeight() == BATTLE_FIELD_H;
        m_dist = dist.GetPtr();
        m_pass = pass.GetPtr();
        const int32_t current = attacker.Facing() & 1;
        m_tailOffset = TAIL_OFFSET[current];
        m_offsets = &kMeleeOffsets[size_t(current)];
    }
    // Both maps cover the field: otherwise the caller asks the group itself.
    bool Usable() const { return m_usable; }
    // The steps to the position striking the cell from d, 0xFF when it was never
    // reached or lies off the field.
    uint32_t Dist(const iPoint& cell, uint32_t d) const {
        const MeleeOffset& o = (*m_offsets)[size_t(cell.y & 1)][d];
        const int32_t x = cell.x + o.dx;
        const int32_t y = cell.y + o.dy;
        const int32_t tailX = x + m_tailOffset;
        const bool tailOn = IsBattleCell(tailX, y);
        const uint32_t tailFree =
            uint32_t(tailOn) & uint32_t((m_pass[tailOn ? y * BATTLE_FIELD_W + tailX : 0] & 0x7F) == 2);
        const uint32_t facing = o.facing ^ (((kTailDirs >> d) & 1u) & (tailFree ^ 1u));
        const bool on = IsBattleCell(x, y);
        const uint32_t dist = m_dist[on ? y * BATTLE_FIELD_W + x : 0].data[facing].dist;
        return on ? dist : 0xFFu;
    }

private:
    bool m_usable = false;
    const iBattleGroup::iDistCell* m_dist = nullptr;
    const uint8_t* m_pass = nullptr;
    int32_t m_tailOffset = 0;
    const std::array<std::array<MeleeOffset, MDIR_COUNT>, 2>* m_offsets = nullptr;
};

// The nearest direction of the entry's mask, the lowest of equals, for an attacker that
// strikes one cell: BestMeleeDir's choice when no cell behind counts.
[[gnu::always_inline]] inline void NearestMeleeDir(const MeleeDirs& dirs, const iBattleGroup::iMeleeEntry& entry,
                                                   MELEE_DIR& dir, int32_t& value) {
    // Distance and direction in one key: the smallest is the nearest, then the lowest.
    uint32_t best = ~0u;
    for (uint32_t bits = entry.mask & ((1u << MDIR_COUNT) - 1); bits != 0; bits &= bits - 1) {
        const auto d = static_cast<uint32_t>(std::countr_zero(bits));
        const uint32_t key = (dirs.Dist(entry.cell, d) << 4) | d;
        best = key < best ? key : best;
    }
    const bool any = best != ~0u;
    dir = any ? static_cast<MELEE_DIR>(best & 15u) : MDIR_INVALID;
    value = any ? -static_cast<int32_t>(best >> 4) : kNoDirValue;
}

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

// The best position toward a potential target, the entry's worth less the steps to it,
// the first of equal scores kept. False when no entry has a direction.
bool AskedApproach(const iBattleEngine& engine, const iBattleGroup& group, const iBattleCellGroups& groups,
                   iPoint& bestPos, uint8_t& bestFacing) {
    bool found = false;
    int32_t bestScore = 0;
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
    return found;
}

// The same from the direction tables: each entry's best is its nearest direction.
bool NearestApproach(const MeleeDirs& dirs, const iBattleEngine& engine, const iBattleGroup& group,
                     const iBattleCellGroups& groups, iPoint& bestPos, uint8_t& bestFacing) {
    const iBattleGroup::iMeleeEntry* best = nullptr;
    MELEE_DIR bestDir = MDIR_INVALID;
    int32_t bestScore = 0;
    for (const iBattleGroup::iMeleeEntry& entry : group.PotTargets()) {
        MELEE_DIR dir = MDIR_INVALID;
        int32_t dirValue = kNoDirValue;
        NearestMeleeDir(dirs, entry, dir, dirValue);
        if (dir == MDIR_INVALID) continue;
        const int32_t score = CalcMeleeValue(&group, &entry, groups.At(entry.cell), engine) + dirValue;
        if (best && score <= bestScore) continue;
        best = &entry;
        bestScore = score;
        bestDir = dir;
    }
    if (!best) return false;
    group.GetMeleePosition(groups.At(best->cell), best->cell, bestDir, bestPos, bestFacing);
    return true;
}

// The walk toward the best position against a potential target, or a defence when no
// entry has a direction.
void WalkToward(iBattleEngine& engine, iBattleGroup& group, const iBattleCellGroups& groups) {
    iPoint bestPos = cInvalidPoint;
    uint8_t bestFacing = 0;
    const MeleeDirs dirs(group);
    const bool found = dirs.Usable() ? NearestApproach(dirs, engine, group, groups, bestPos, bestFacing)
                                     : AskedApproach(engine, group, groups, bestPos, bestFacing);
    if (!found) {
        // Entries without a direction leave nothing to walk to; the turn must still end.
        LOG_DEBUG(kLogGroup, "Nothing to do. Skip the turn.\r\n");
        engine.Defend();
        return;
    }
    CalculatePath(&group, bestPos, bestFacing);
    engine.Move(bestPos, bestFacing);
}

// The stack has no strike this turn: it waits for a better moment, or walks toward the
// best position against a potential target, or defends when there is nothing to reach.
// known: the caller's table of the field, null when it made none.
void Approach(iBattleEngine& engine, iBattleGroup& group, const iBattleCellGroups* known) {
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
    if (known) {
        WalkToward(engine, group, *known);
    } else {
        const iBattleCellGroups groups(engine);
        WalkToward(engine, group, groups);
    }
}

// The choice of a strike asking the group for each direction: for an attacker whose
// strike also hits the cell behind, which weighs each direction by what stands there,
// and for maps not the field's size. False when no entry has a direction.
[[gnu::noinline]] bool StrikeAsked(iBattleEngine& engine, iBattleGroup& group, const iBattleCellGroups& groups) {
    const iBattleGroup::iMeleeEntry* best = nullptr;
    int32_t bestValue = 0;
    MELEE_DIR bestDir = MDIR_INVALID;
    // No direction is worth more than this: an entry that cannot beat the best even so
    // is not weighed further.
    const int32_t topDirValue = group.HasPerk(CPERK_TWOHEXATTACK) ? kThroughEnemyValue : 0;
    const auto find = [&groups](const iPoint& cell) { return groups.At(cell); };
    for (const iBattleGroup::iMeleeEntry& entry : group.MeleeEntries()) {
        const iBattleGroup* target = groups.At(entry.cell);
        const int32_t value = MeleeValue(group, entry.cell, target);
        if (best && value + topDirValue <= bestValue) continue;
        MELEE_DIR dir = MDIR_INVALID;
        int32_t dirValue = kNoDirValue;
        BestMeleeDir(&group, target, &entry, find, dir, dirValue, false);
        if (best && value + dirValue <= bestValue) continue;
        best = &entry;
        bestValue = value + dirValue;
        bestDir = dir;
    }
    if (bestDir == MDIR_INVALID) return false;
    engine.Melee(best->cell, bestDir, groups.At(best->cell));
    return true;
}

void ShootOrStrike(iBattleEngine& engine, iBattleGroup& group) {
    // A stack with nothing in reach usually waits or defends, and needs no table.
    if (group.ShootEntries().empty() && group.MeleeEntries().empty()) {
        Approach(engine, group, nullptr);
        return;
    }
    const iBattleCellGroups groups(engine);
    if (!group.ShootEntries().empty()) {
        const iBattleGroup::iShootEntry* best = nullptr;
        iBattleGroup* bestTarget = nullptr;
        int32_t bestValue = 0;
        for (const iBattleGroup::iShootEntry& entry : group.ShootEntries()) {
            iBattleGroup* target = groups.At(entry.cell);
            if (!target) continue;
            const int32_t value = CalcShootValue(&group, &entry, target);
            if (best && value <= bestValue) continue;
            best = &entry;
            bestTarget = target;
            bestValue = value;
        }
        if (best) {
            engine.Shot(best->cell, best->penalty, bestTarget);
            return;
        }
    }
    if (!group.MeleeEntries().empty()) {
        const MeleeDirs dirs(group);
        if (group.HasPerk(CPERK_TWOHEXATTACK) || !dirs.Usable()) [[unlikely]] {
            if (StrikeAsked(engine, group, groups)) return;
        } else {
            // The best is kept by masks, not by branches on the values: the first of equal
            // worth wins. An entry that cannot beat the best even from its nearest
            // direction is not weighed further.
            const std::vector<iBattleGroup::iMeleeEntry>& entries = group.MeleeEntries();
            uint32_t best = 0;
            int32_t bestValue = 0;
            MELEE_DIR bestDir = MDIR_INVALID;
            bool any = false;
            for (uint32_t i = 0; i < entries.size(); ++i) {
                const iBattleGroup::iMeleeEntry& entry = entries[i];
                const int32_t value = MeleeValue(group, entry.cell, groups.At(entry.cell));
                if (any && value <= bestValue) continue;
                MELEE_DIR dir = MDIR_INVALID;
                int32_t dirValue = kNoDirValue;
                NearestMeleeDir(dirs, entry, dir, dirValue);
                const int32_t total = value + dirValue;
                const uint32_t take = 0u - (uint32_t(!any) | uint32_t(total > bestValue));
                best ^= (best ^ i) & take;
                bestValue ^= (bestValue ^ total) & int32_t(take);
                bestDir = static_cast<MELEE_DIR>(bestDir ^ ((bestDir ^ dir) & int32_t(take)));
                any = true;
            }
            if (bestDir != MDIR_INVALID) {
                engine.Melee(entries[best].cell, bestDir, groups.At(entries[best].cell));
                return;
            }
        }
    }
    Approach(engine, group, &groups);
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
    return MeleeValue(*attacker, entry->cell, target);
}

void CalcBestMeleeDir(const iBattleGroup* attacker, const iBattleGroup* target, const iBattleGroup::iMeleeEntry* entry,
                      const iBattleEngine& engine, MELEE_DIR& dir, int32_t& value, bool allowFriendlyThrough) {
    if (attacker && entry && !attacker->HasPerk(CPERK_TWOHEXATTACK)) {
        const MeleeDirs dirs(*attacker);
        if (dirs.Usable()) {
            NearestMeleeDir(dirs, *entry, dir, value);
            return;
        }
    }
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
