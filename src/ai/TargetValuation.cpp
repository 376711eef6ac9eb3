// The target scanner's valuation of map objects: whether one is worth a trip for the
// scanner's hero and, when it is, its index: a path cost from the distance map divided
// by what the object is worth. Nothing is changed here; the budget is only asked what
// the unreserved minerals would give.
#include <algorithm>
#include <vector>

#include "ai/AI_Admiral.h"
#include "ai/AI_Paymaster.h"
#include "ai/AI_Player.h"
#include "ai/ArmyPower.h"
#include "ai/DangerMap.h"
#include "ai/DwellMgr.h"
#include "ai/MGuildMgr.h"
#include "ai/TargetScanner.h"
#include "catalogue/ArtifactMgr.h"
#include "catalogue/CastleProtos.h"
#include "catalogue/CnstProtos.h"
#include "catalogue/HeroProtos.h"
#include "catalogue/ItemMgr.h"
#include "core/CreatureDesc.h"
#include "core/Log.h"
#include "core/SpellDesc.h"
#include "core/TextMgr.h"
#include "game/Game.h"
#include "objects/Castle.h"
#include "objects/MapGuard.h"
#include "objects/MapItemKinds.h"
#include "objects/OwnCnst.h"
#include "objects/Ship.h"
#include "objects/VisCnstKinds.h"
#include "world/GameWorld.h"
#include "world/Hero.h"
#include "world/Player.h"

// Reads m_bLog, so it works only where that member is in scope. The arguments sit behind the test
// and are not evaluated while nobody listens.
#define SCAN_LOG(...)                                     \
    do {                                                  \
        if (m_bLog) LOG_DEBUG("ai_scanner", __VA_ARGS__); \
    } while (0)

namespace {

const char* YesNo(bool value) {
    return value ? "yes" : "no";
}

// A creature whose power index is 0 would divide by 0 in the ratio; the game data holds
// such a value only by mistake.
const CREAT_DESCRIPTOR* WeighableCreature(CREATURE_TYPE type, const iPoint& at) {
    const CREAT_DESCRIPTOR* desc = FindCreatureDesc(type);
    if (desc && desc->powerindex == 0) {
        LOG_WARN("ai_scanner", "object at (%d,%d): creature %d has power index 0 and is not weighed", at.x, at.y,
                 static_cast<int>(type));
        return nullptr;
    }
    return desc;
}

// A number outside the spell table gets the highest value there is, so no wisdom reaches it and it
// never counts as a lesson. A negative level in the table counts as 0.
uint32_t SpellLevel(uint16_t spell) {
    return spell < MSP_COUNT ? static_cast<uint32_t>(std::max(SPELL_DESCRIPTORS[spell].level, 0)) : UINT32_MAX;
}

}  // namespace

// The limit is three quarters of m_power: with 1000, an army of 750 can be taken on and one of 751
// is too strong. At power 0 an army must itself have power 0 to pass.
bool iTargetScanner::TooStrong(uint64_t armyPower) const {
    const uint32_t p = PowerU32(m_power);
    return armyPower > p - (p >> 2);
}

// Gathers the cell's facts once, then hands the object to the rule of the first kind that matches.
// The distance map must have been flooded before. A rule may write index and still decline, so
// index means something only with ACCEPTED.
int32_t iTargetScanner::ProcessObject(iBaseMapObject* object, int32_t& index, uint32_t flags) {
    if (!object || !m_pValuer) return DECLINED;
    const iPoint& pos = object->Pos();
    if (!IsValidPos(pos.x, pos.y)) return DECLINED;

    iCellFacts facts{};
    facts.threat = m_danger.ThreatSource(pos.x, pos.y) != iDangerMap::kNoSource ? m_danger.Threat(pos.x, pos.y) : 0;
    facts.inDanger = facts.threat != 0 && facts.threat > PowerU32(m_power);
    facts.distance = MoveCost(pos.x, pos.y);
    facts.touch = TouchCost(pos.x, pos.y);
    facts.sea = Sea(pos.x, pos.y);
    // Unreachable stays unreachable, so flat costs level the distances without opening cut-off
    // cells. The rules then compare this 100, not the true cost, with the hero's moves.
    if (flags & SCAN_FLAT_DISTANCE) {
        if (facts.distance != kUnreachable) facts.distance = 100;
        if (facts.touch != kUnreachable) facts.touch = 100;
    }
    if ((flags & SCAN_SKIP_ORIGIN) && pos == m_origin) {
        SCAN_LOG("\t\t- Ignoring current location at (%d,%d)", pos.x, pos.y);
        return DECLINED;
    }

    if (auto* cnst = DynamicCast<iOwnCnst>(object)) return ValueOwnCnst(*cnst, facts, index);
    if (auto* castle = DynamicCast<iCastle>(object)) return ValueCastle(*castle, facts, index);
    if (auto* cnst = DynamicCast<iVisCnst>(object)) return ValueVisCnst(*cnst, facts, index);
    if (auto* guard = DynamicCast<iMapGuard>(object)) return ValueGuard(*guard, facts, index);
    if (auto* hero = DynamicCast<iHero>(object)) return ValueHero(*hero, facts, index);
    if (auto* item = dynamic_cast<iMapItem*>(object)) return ValueMapItem(*item, facts, index);
    if (auto* ship = DynamicCast<iShip>(object)) {
        // A sailing hero is met as the hero.
        if (iHero* sailor = ship->Occupant()) return ProcessObject(sailor, index, flags);
        if (m_bLog) {
            SCAN_LOG("\t\t%s at (%d,%d): ", gTextMgr[L"OBJ_SHIP"], pos.x, pos.y);
            SCAN_LOG("There is no order from Admiral to board this ship!");
        }
        return DECLINED;
    }
    return DECLINED;
}

// Declines in turn a site out of reach, one the player holds, one whose garrison is too strong and
// one under a threat greater than the hero's power. For the rest the distance is divided by the
// need for the mineral.
int32_t iTargetScanner::ValueOwnCnst(iOwnCnst& cnst, const iCellFacts& facts, int32_t& index) {
    const iPoint& pos = cnst.Pos();
    if (m_bLog) {
        SCAN_LOG("\t\tOwnCnst %s at (%d,%d), ship: %s: ", cnst.Proto() ? cnst.Proto()->Name() : iWideString(), pos.x,
                 pos.y, YesNo(facts.sea));
    }
    if (facts.distance == kUnreachable) {
        SCAN_LOG("Declined (not accessible)");
        return DECLINED;
    }
    if (m_pPlayer && cnst.Owner() == m_pPlayer->PlayerId()) {
        SCAN_LOG("Declined (already captured)");
        return DECLINED;
    }
    if (TooStrong(static_cast<uint64_t>(ArmyPower(cnst.Army())))) {
        SCAN_LOG("Declined (guard is too strong)");
        return DECLINED;
    }
    if (facts.inDanger) {
        SCAN_LOG("Declined (cell in danger)");
        return DECLINED;
    }
    // A mine is worth more while the player lacks its mineral; anything else counts as
    // a mine of a mineral it has enough of.
    int32_t need = 0;
    if (const auto* proto = DynamicCast<iOwnCnstT_FurtSkill>(cnst.Proto())) {
        for (int m = 0; m < MINERAL_COUNT; ++m) {
            // The first mineral with a positive yield, in enum order, settles the need; further
            // ones are not added.
            if (proto->FurtSkills().Value(FSK_MIN_GOLD + m) <= 0) continue;
            need = m_pPlayer ? m_pPlayer->MineralValue(static_cast<MINERAL_TYPE>(m)) : 0;
            break;
        }
    }
    // The 5 keeps a base worth at need 0: a distance of 600 gives 120 then, and 50 at a need of 7.
    index = static_cast<int32_t>(facts.distance / static_cast<uint32_t>(need + 5));
    SCAN_LOG("Accepted: (Distance = %d, Index = %d)", facts.distance, index);
    return ACCEPTED;
}

// Foreign castles are goals to take; the player's own needs a reason to visit: an enemy to keep
// off, a new spell or troops to hire. Without a computer player each castle is treated as foreign,
// which also keeps m_pPlayer non-null in the second part.
int32_t iTargetScanner::ValueCastle(iCastle& castle, const iCellFacts& facts, int32_t& index) {
    const iPoint& pos = castle.Pos();
    if (m_bLog) {
        SCAN_LOG("\t\tCastle %s at (%d,%d), ship: %s: ", castle.Proto() ? castle.Proto()->Name() : iWideString(), pos.x,
                 pos.y, YesNo(facts.sea));
    }
    const uint32_t d = facts.distance;
    if (d == kUnreachable) {
        SCAN_LOG("Declined (not accessible)");
        return DECLINED;
    }
    if (!m_pPlayer || castle.Owner() != m_pPlayer->PlayerId()) {
        if (TooStrong(castle.GarrisonPower(false))) {
            SCAN_LOG("Declined (guard is too strong)");
            return DECLINED;
        }
        if (castle.Owner() == PID_NEUTRAL) {
            // A distance of 240 gives 30 here and 20 for an enemy castle, so of two equally far
            // the enemy's is preferred.
            index = static_cast<int32_t>(d >> 3);
            SCAN_LOG("(Neutral) ");
        } else {
            index = static_cast<int32_t>(d / 12);
            SCAN_LOG("(Enemy) ");
        }
        return ACCEPTED;
    }

    if (castle.Visitor()) {
        SCAN_LOG("Declined (has visitor)");
        return DECLINED;
    }
    const uint32_t moves = static_cast<uint32_t>(std::max(m_pValuer->Moves(), 0));
    if (iHero* enemy = m_danger.ThreatHero(pos.x, pos.y)) {
        const iPoint& at = enemy->Pos();
        const uint32_t enemyTouch = IsValidPos(at.x, at.y) ? TouchCost(at.x, at.y) : kUnreachable;
        const uint64_t garrison = static_cast<uint64_t>(std::max<int64_t>(ArmyPower(castle.Army()), 0));
        // Help is sent when the threat exceeds the castle's own army, the hero can arrive with the
        // moves left, and the enemy is no farther from the hero than the castle. The fixed index 1
        // ignores the distance, so the defence outranks each target valued above 1.
        if (m_danger.Threat(pos.x, pos.y) > garrison && d <= moves && d >= enemyTouch) {
            index = 1;
            if (m_bLog) SCAN_LOG("Accepted: (to protect from %s) (Distance = %d, Index = %d)", enemy->Name(), d, index);
            return ACCEPTED;
        }
    }

    // Adds up the reasons to go: 3 for new spells plus what recruiting brings. It stays 0 when
    // there is none, which declines the castle before the division by worth.
    uint32_t worth = 0;
    std::vector<uint16_t> spells;
    iMGuildMgr(&castle).GetSpells(spells);
    // Wisdom 0 allows spells of level 1, and each further point one level more.
    const uint32_t canLearn = static_cast<uint32_t>(std::max(m_pValuer->FurtSkill(FSK_WISDOM), 0)) + 1;
    for (uint16_t spell : spells) {
        if (SpellLevel(spell) > canLearn || m_pValuer->SpellBook().HasSpell(spell)) continue;
        SCAN_LOG("Accepted: (to learn new spells)");
        worth = 3;
        break;
    }
    const uint32_t recruit = iDwellMgr(&castle).MaxRecruit(m_pPlayer->Minerals());
    const uint32_t power = m_power > 0 ? static_cast<uint32_t>(m_power) : 1;
    // How many times over the castle could match the hero's power. With power 1000, a recruit of
    // 2500 gives ratio 2 and adds 10; 600 gives ratio 0 but is more than half, so it adds 1; 500
    // adds nothing. With a new spell the first case has worth 13, and a distance of 260 becomes
    // index 20.
    const uint32_t ratio = recruit / power;
    if (ratio >= 1) {
        SCAN_LOG("Accepted: (to recruit army: (Current poser: %d, Can recruit: %d, Index = %d)", m_power, recruit,
                 ratio);
        worth += 5 * ratio;
    } else if (recruit > power / 2) {
        SCAN_LOG("Accepted: (to recruit army: (Current poser: %d, Can recruit: %d, Index = %d)", m_power, recruit, 0);
        worth += 1;
    }
    if (worth == 0) {
        SCAN_LOG("Declined (nothing to do)");
        return DECLINED;
    }
    index = static_cast<int32_t>(d / worth);
    SCAN_LOG(" (Distance = %d, Index = %d)", d, index);
    return ACCEPTED;
}

// The ratio r tells how many times the offer fits into the hero's power. With power 1000 and
// creatures of index 60, 20 of them (1200) give r 0 and a quarter of the distance, 10 give r 1 and
// a third, 4 give r 4 and half, 2 give r 8 and half if the moves left suffice, and 1 gives r 16
// and is declined.
int32_t iTargetScanner::RatioIndex(uint32_t n, uint32_t powerIndex, uint32_t distance) const {
    // The product is taken in 64 bits so that a large stock cannot wrap. An offer worth 0 gets the
    // largest ratio and is declined instead of being divided by.
    const uint64_t offered = uint64_t{n} * powerIndex;
    const uint64_t r = offered == 0 ? UINT64_MAX : PowerU32(m_power) / offered;
    const uint32_t moves = static_cast<uint32_t>(std::max(m_pValuer->Moves(), 0));
    if (r == 0) return static_cast<int32_t>(distance >> 2);
    if (r <= 2) return static_cast<int32_t>(distance / 3);
    if (r <= 4) return static_cast<int32_t>(distance >> 1);
    if (r <= 9 && distance <= moves) return static_cast<int32_t>(distance >> 1);
    return -1;
}

// The shared checks run first: reach, another hero inside, an earlier visit, the guard. After them
// each kind applies its own rule and sets value, where a lower one means a better trip.
int32_t iTargetScanner::ValueVisCnst(iVisCnst& cnst, const iCellFacts& facts, int32_t& index) {
    const iPoint& pos = cnst.Pos();
    const iVisCnstT* proto = cnst.Proto();
    if (m_bLog) {
        SCAN_LOG("\t\tVisCnst %s at (%d,%d), ship: %s: ", proto ? proto->Name() : iWideString(), pos.x, pos.y,
                 YesNo(facts.sea));
    }
    const uint32_t d = facts.distance;
    if (d == kUnreachable) {
        SCAN_LOG("Declined (not accessible)");
        return DECLINED;
    }
    const iHero* visitor = cnst.Visitor();
    // The judged hero may be the one standing here; that case goes on through the rules and is
    // turned away at the end.
    if (visitor && visitor != m_pValuer) {
        SCAN_LOG("Declined (has visitor)");
        return DECLINED;
    }
    if (cnst.Visited(m_pValuer)) {
        SCAN_LOG("Declined (already visited)");
        return DECLINED;
    }
    if (TooStrong(static_cast<uint64_t>(ArmyPower(cnst.Army())))) {
        SCAN_LOG("Declined (guard is too strong)");
        return DECLINED;
    }
    if (!proto) return DECLINED;

    const uint32_t moves = static_cast<uint32_t>(std::max(m_pValuer->Moves(), 0));
    int32_t value = -1;
    switch (proto->Type()) {
        case VCNST_DWELLING: {
            auto* dwelling = dynamic_cast<iVisCnst_Dwelling*>(&cnst);
            const CREAT_DESCRIPTOR* desc = dwelling ? WeighableCreature(dwelling->Creature(), pos) : nullptr;
            if (!desc) return DECLINED;
            if (!m_pValuer->Army().CanAddGroup(dwelling->Creature())) {
                SCAN_LOG("Declined (not enough space in army to recruit creatures)");
                return DECLINED;
            }
            int32_t n = dwelling->Stock();
            // Creatures of the low levels join for nothing.
            if (desc->level > 2) {
                iMineralSet granted;
                // n is cut to the units the granted minerals pay for, so the return value is not
                // needed. Without a computer player n becomes 0 and creatures of these levels are
                // declined.
                if (m_pPlayer) m_pPlayer->Budget().RequestMinerals(desc->buycost * n, 2, granted);
                n = m_pPlayer ? std::min(n, UnitsAffordable(granted, desc->buycost)) : 0;
            }
            if (n <= 0) {
                SCAN_LOG("Declined (not enough resources to recruit)");
                return DECLINED;
            }
            value = RatioIndex(static_cast<uint32_t>(n), desc->powerindex, d);
            if (value < 0) {
                SCAN_LOG("Declined (dweling creatures is to weak or its too far)");
                return DECLINED;
            }
            break;
        }
        case VCNST_WARACADEMY: {
            const CREAT_DESCRIPTOR* upgraded = nullptr;
            int32_t n = 0;
            // Stops at the first group that has an upgrade and gets its minerals; later slots are
            // not compared with it. Without a computer player the loop does not run and the
            // academy is declined.
            for (uint32_t slot = 0; slot < iArmy::SLOTS && !upgraded && m_pPlayer; ++slot) {
                const iCreatGroup& group = m_pValuer->Army()[slot];
                if (group.Count() <= 0) continue;
                const CREATURE_TYPE to = group.GetUpgradedType(iCreatGroup::UW_FIRST);
                const CREAT_DESCRIPTOR* desc = FindCreatureDesc(group.Type());
                if (to == CREAT_UNKNOWN || !desc) continue;
                iMineralSet granted;
                if (!m_pPlayer->Budget().RequestMinerals(desc->upgradecost * group.Count(), 2, granted)) continue;
                upgraded = WeighableCreature(to, pos);
                // An upgrade that cannot be weighed declines the academy at once, without a look
                // at the other slots.
                if (!upgraded) return DECLINED;
                n = group.Count();
            }
            if (!upgraded) {
                SCAN_LOG("Declined (no creatures in the army or no resources)");
                return DECLINED;
            }
            // The upgraded group is weighed at its full new strength, not at the gain over the old
            // one.
            value = RatioIndex(static_cast<uint32_t>(n), upgraded->powerindex, d);
            if (value < 0) {
                SCAN_LOG("Declined (dweling creatures is to weak or its too far)");
                return DECLINED;
            }
            break;
        }
        case VCNST_HARBOR: {
            const auto* harbor = dynamic_cast<const IHarbor*>(&cnst);
            // Without a computer player an empty list takes the place of the orders, so the
            // harbour is declined. Binding to the const reference keeps a temporary list alive to
            // the end of the case.
            const auto& ordered = m_pPlayer ? m_pPlayer->Admiral().OrderedHarbors() : std::vector<IHarbor*>();
            if (!harbor || std::find(ordered.begin(), ordered.end(), harbor) == ordered.end()) {
                SCAN_LOG("Declined (no order from Admiral)");
                return DECLINED;
            }
            SCAN_LOG("Accepted (Admiral ordered to proceed to harbor)");
            // The distance is not divided, so at equal distance a harbour ranks behind the other
            // kinds here.
            value = static_cast<int32_t>(d);
            break;
        }
        case VCNST_SHRINE: {
            const auto* shrine = dynamic_cast<const iVisCnst_Shrine*>(&cnst);
            if (!shrine) return DECLINED;
            if (m_pValuer->SpellBook().HasSpell(static_cast<uint16_t>(shrine->Spell()))) {
                SCAN_LOG("Declined (already have this spell)");
                return DECLINED;
            }
            const uint32_t canLearn = static_cast<uint32_t>(std::max(m_pValuer->FurtSkill(FSK_WISDOM), 0)) + 1;
            if (SpellLevel(static_cast<uint16_t>(shrine->Spell())) > canLearn) {
                SCAN_LOG("Declined (unable to learn this spell)");
                return DECLINED;
            }
            value = static_cast<int32_t>(d >> 1);
            break;
        }
        case VCNST_MANASOURCE: {
            const auto* source = dynamic_cast<const iVisCnst_ManaSource*>(&cnst);
            const int64_t points = source ? source->ManaPts() : 0;
            // The points multiply the hero's maximum. With a maximum of 40 and 2 points the source
            // offers 80: a hero holding 79 goes, one holding 80 does not. Refusing points of 0 or
            // less also keeps the divisor below above zero; at 2 points a distance of 120 becomes
            // 30.
            if (int64_t{m_pValuer->MaxManaPts()} * points <= m_pValuer->ManaPts() || d > moves || points <= 0) {
                SCAN_LOG("Declined (Mana source is too far)");
                return DECLINED;
            }
            value = static_cast<int32_t>(d / static_cast<uint32_t>(2 * points));
            break;
        }
        case VCNST_STABLE:
            if (d > moves) {
                SCAN_LOG("Declined (Stables is too far)");
                return DECLINED;
            }
            value = static_cast<int32_t>(d >> 2);
            break;
        case VCNST_TREASURY:
            // The trip may take longer than the moves left: with 400 of them and a TotalMoves of
            // 1500 the limit is 1900.
            if (d > static_cast<uint32_t>(std::max(m_pValuer->TotalMoves(), 0)) + moves) {
                SCAN_LOG("Declined (Treasury is too far)");
                return DECLINED;
            }
            value = static_cast<int32_t>(d / 3);
            break;
        case VCNST_KEYMASTER:
            value = static_cast<int32_t>(d / 5);
            break;
        case VCNST_NEWTELEPORT: {
            const auto* teleport = dynamic_cast<const iVisCnst_NewTeleport*>(&cnst);
            // A failed cast gives channel 0 and is declined, which keeps teleport non-null below.
            const uint8_t channel = teleport ? teleport->TargetChannel() : 0;
            if (channel == 0) {
                SCAN_LOG("Declined (New Teleport leads to nowhere)");
                return DECLINED;
            }
            // Only a jump into land never seen is a trip of its own; the distance map
            // walks through the others.
            bool unseen = false;
            // One exit in unseen land is enough. Without a computer player there is no fog map to
            // ask, and the teleport is declined.
            if (m_pPlayer) {
                for (const iBaseMapObject* exit : Game().World().FindTeleportDestinations(teleport, channel))
                    unseen = unseen || m_pPlayer->FogMap().IsInvisible(exit->Pos());
            }
            if (!unseen) {
                SCAN_LOG("Declined (We already process new teleport as space wrapper)");
                return DECLINED;
            }
            value = static_cast<int32_t>(d / 5);
            break;
        }
        default:
            value = static_cast<int32_t>(d >> 1);
            break;
    }
    index = value;
    // Standing on it already: its rule ran, but there is no trip to make.
    if (visitor == m_pValuer) return DECLINED;
    return ACCEPTED;
}

// A guard is met from a neighbouring cell, so the touch cost counts instead of the move cost. A
// touch cost of 200 gives index 100, and 50 when the guard stands on a road.
int32_t iTargetScanner::ValueGuard(iMapGuard& guard, const iCellFacts& facts, int32_t& index) {
    if (facts.touch == kUnreachable) {
        SCAN_LOG("Declined (not accessible)");
        return DECLINED;
    }
    if (facts.inDanger) {
        SCAN_LOG("Declined (cell in danger)");
        return DECLINED;
    }
    if (TooStrong(static_cast<uint64_t>(GroupPower(guard.Creatures())))) {
        SCAN_LOG("Declined (guard is too strong)");
        return DECLINED;
    }
    index = static_cast<int32_t>(facts.touch >> 1);
    if (OnRoad(guard.Pos())) index /= 2;
    return ACCEPTED;
}

int32_t iTargetScanner::ValueHero(iHero& hero, const iCellFacts& facts, int32_t& index) {
    // The same hero is recognised by address or by an equal prototype id, so a second object with
    // that id is skipped too.
    if (&hero == m_pValuer || (hero.Proto() && m_pValuer->Proto() && hero.Proto()->Id() == m_pValuer->Proto()->Id())) {
        SCAN_LOG("it's me :)");
        return DECLINED;
    }
    const uint32_t t = facts.touch;
    if (t == kUnreachable) {
        SCAN_LOG("Declined (not accessible)");
        return DECLINED;
    }
    const uint32_t moves = static_cast<uint32_t>(std::max(m_pValuer->Moves(), 0));
    const iPlayer* mine = m_pValuer->Owner();
    if (mine && hero.Owner() && hero.Owner()->PlayerId() == mine->PlayerId()) {
        SCAN_LOG("(Friendly hero) ");
        // The computer player decides whether a meeting is wanted; without one, heroes of the same
        // owner do not seek each other.
        if (!m_pPlayer || !m_pPlayer->NeedMeeting(m_pValuer, &hero)) {
            SCAN_LOG("Declined (we're not intrested to meet this hero)");
            return DECLINED;
        }
        if (t > 3 * static_cast<uint32_t>(std::max(m_pValuer->TotalMoves(), 0))) {
            SCAN_LOG("Declined (hero is too far)");
            return DECLINED;
        }
        // A meeting within the moves left is favoured: with 600 of them, a touch cost of 600 gives
        // 100 and one of 601 gives 300.
        index = static_cast<int32_t>(t <= moves ? t / 6 : t >> 1);
        SCAN_LOG("Accepted: (Distance = %d, Index = %d)", t, index);
        return ACCEPTED;
    }
    SCAN_LOG("(Enemy hero) ");
    if (TooStrong(static_cast<uint64_t>(ArmyPower(hero.Army())))) {
        SCAN_LOG("Declined (army is too strong)");
        return DECLINED;
    }
    const std::vector<iHero*>& threats = m_danger.CastleThreats();
    // An enemy that threatens a castle and can be touched with the moves left gets 0, ahead even
    // of the 1 for protecting a castle.
    if (t <= moves && std::find(threats.begin(), threats.end(), &hero) != threats.end()) {
        index = 0;
        SCAN_LOG("Accepted: Danger actor! (Distance = %d, Index = 0)", t);
        return ACCEPTED;
    }
    // A touch cost of 400 gives 40, and 20 when the enemy stands in a castle.
    index = static_cast<int32_t>(t / 10);
    if (DynamicCast<iCastle>(hero.Location())) index /= 2;
    SCAN_LOG("Accepted: (Distance = %d, Index = %d)", t, index);
    return ACCEPTED;
}

// The kind is settled first, so that unknown ones leave before they are logged or weighed; then
// come reach and the guarding army, and last the touch cost is divided by what the kind is worth.
// A new kind needs a key here and a rule in the chain below, or it falls to the last branch.
int32_t iTargetScanner::ValueMapItem(iMapItem& item, const iCellFacts& facts, int32_t& index) {
    const iPoint& pos = item.Pos();
    auto* mineral = DynamicCast<iMapItem_Mineral>(&item);
    auto* artifact = DynamicCast<iMapItem_Artifact>(&item);
    auto* lamp = DynamicCast<iMapItem_Lamp>(&item);
    const bool keyGuard = DynamicCast<iMapItem_KeyGuard>(&item) != nullptr;
    const wchar_t* key = nullptr;
    if (DynamicCast<iMapItem_ManaCrystal>(&item))
        key = L"MAPRES_MANACRYSTAL";
    else if (DynamicCast<iMapItem_CampFire>(&item))
        key = L"MAPRES_CAMPFIRE";
    else if (DynamicCast<iMapItem_Chest>(&item))
        key = L"MAPRES_CHEST";
    else if (lamp)
        key = L"MAPRES_LAMP";
    else if (artifact)
        key = L"MAPRES_ARTIFACT";
    else if (DynamicCast<iMapItem_SpellScroll>(&item))
        key = L"MAPRES_SPELLSCROLL";
    else if (keyGuard)
        key = L"MAPRES_KEYGUARD";
    else if (!mineral)
        return DECLINED;
    if (m_bLog) {
        const iWideString name = mineral ? gTextMgr.GetMineralName(mineral->Mineral()) : gTextMgr[key];
        SCAN_LOG("\t\t%s at (%d,%d), ship: %s: ", name, pos.x, pos.y, YesNo(facts.sea));
    }
    if (keyGuard) {
        SCAN_LOG("There is no reason to parse KeyGuard.");
        return DECLINED;
    }
    const uint32_t t = facts.touch;
    if (t == kUnreachable) {
        SCAN_LOG("Declined (not accessible)");
        return DECLINED;
    }
    if (TooStrong(static_cast<uint64_t>(ArmyPower(item.Army())))) {
        SCAN_LOG("Declined (army is too strong)");
        return DECLINED;
    }

    int32_t value = 0;
    if (mineral) {
        const int32_t need = m_pPlayer ? m_pPlayer->MineralValue(mineral->Mineral()) : 0;
        // The 3 is the base worth at need 0: a touch cost of 300 gives 100 then, and 30 at a need
        // of 7.
        value = static_cast<int32_t>(t / static_cast<uint32_t>(need + 3));
    } else if (DynamicCast<iMapItem_ManaCrystal>(&item)) {
        value = static_cast<int32_t>(t >> 1);
    } else if (DynamicCast<iMapItem_Chest>(&item)) {
        value = static_cast<int32_t>(t >> 2);
    } else if (artifact) {
        const iArtT* proto = ItemMgr().ArtifactMgr()[artifact->Artifact()];
        // A missing prototype counts as level 0. A touch cost of 90 gives 30 at level 0 and 10 at
        // level 2.
        const uint32_t level = proto ? proto->Level() : 0;
        value = static_cast<int32_t>(t / (3 * (level + 1)));
    } else if (lamp) {
        const CREAT_DESCRIPTOR* genie = WeighableCreature(CREAT_GENIE, pos);
        if (!genie) return DECLINED;
        if (!m_pValuer->Army().CanAddGroup(CREAT_GENIE)) {
            SCAN_LOG("Declined (not enough space in army to recruit genies)");
            return DECLINED;
        }
        int32_t n = 0;
        if (m_pPlayer) {
            iMineralSet granted;
            // Genies are paid for whatever their level, unlike the free low levels of a dwelling;
            // n ends as what the granted minerals buy, at most the lamp's count.
            m_pPlayer->Budget().RequestMinerals(genie->buycost * lamp->Count(), 2, granted);
            n = std::min(lamp->Count(), UnitsAffordable(granted, genie->buycost));
        }
        if (n <= 0) {
            SCAN_LOG("Declined (not enough resources to recruit)");
            return DECLINED;
        }
        // Neither factor is 0: n was checked above and WeighableCreature refuses a power index of
        // 0. With power 3000, 2 genies of index 300 give r 5 and are taken only if the move cost
        // is within the moves left; 1 gives r 10 and is declined.
        const uint64_t r = PowerU32(m_power) / (uint64_t{static_cast<uint32_t>(n)} * genie->powerindex);
        const uint32_t moves = static_cast<uint32_t>(std::max(m_pValuer->Moves(), 0));
        if (r >= 10 || (r >= 5 && facts.distance > moves)) {
            SCAN_LOG("Declined (dweling creatures is to weak or its too far)");
            return DECLINED;
        }
        // The ratio only admits or refuses the lamp; the index is a quarter of the touch cost
        // whatever r was.
        value = static_cast<int32_t>(t >> 2);
    } else {
        // Camp fires and spell scrolls.
        value = static_cast<int32_t>(t / 3);
    }
    index = value;
    SCAN_LOG("Accepted: (Distance = %d, Index = %d)", t, index);
    return ACCEPTED;
}
