/*
 * Carries one creature stack through a battle: it deals and takes strikes, heals, keeps spell
 * entries and renews its state each round. A strike runs from Attack through DamageFactor and
 * ScaleDamage into the target's ReceiveDamage, whose corrected damage then feeds the side's tally,
 * poison and life drain. m_count, m_topHitPoints and m_casualties change together, with the top
 * creature as the only wounded one, while defence, moat and bonuses all meet in m_furtSkills.
 * NewRound takes back the defence bonus and ages spells and poison. Storage of destroyed groups is
 * kept per thread for later ones.
 */
#include "battle/BattleGroup.h"

#include <algorithm>
#include <bit>
#include <climits>
#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <utility>
#include <vector>

#include "battle/BattleGeometry.h"
#include "battle/BattleMember.h"
#include "battle/BattleWrapper.h"
#include "battle/Spell.h"
#include "catalogue/ArtifactMgr.h"
#include "catalogue/ItemMgr.h"
#include "core/CreatureDesc.h"
#include "core/Helpers.h"
#include "core/Log.h"
#include "core/Random.h"
#include "core/Settings.h"
#include "core/SpellDesc.h"
#include "core/TextMgr.h"
#include "platform/Log.h"
#include "world/Army.h"
#include "world/ArmyOwner.h"

namespace {

constexpr const char* kLogGroup = "vd";

// Stands in for a creature type without a row; the army never builds such a group.
const CREAT_DESCRIPTOR kNoCreature{};

// Debug lines name the creatures, which costs a text each: they are made only for a
// listener.
bool DebugHeard() {
    return logkit::IsHeard(logkit::LEVEL_DEBUG, kLogGroup);
}

// Returns a reference to a row that outlives the call, since the constructor keeps its address in
// m_desc; the fallback is therefore a static object and not a temporary.
const CREAT_DESCRIPTOR& RowOf(CREATURE_TYPE type) {
    const CREAT_DESCRIPTOR* row = FindCreatureDesc(type);
    return row ? *row : kNoCreature;
}

// The descriptor's attack, defence and speed are unsigned bytes.
int32_t UByte(int8_t value) {
    return static_cast<uint8_t>(value);
}

// The result may be null, so callers test it before they cast anything.
const iCombatSpell* CombatSpell(MAGIC_SPELL spell) {
    return DynamicCast<iCombatSpell>(ItemMgr().SpellMgr().Spell(spell));
}

int32_t ClampToInt(int64_t value) {
    return static_cast<int32_t>(std::clamp<int64_t>(value, INT32_MIN, INT32_MAX));
}

// A percent cut that never takes a strike below 1 point.
int32_t ReduceByPercent(int32_t damage, int32_t percent) {
    // A zero percent leaves the damage as it is, even at 0 or below. Otherwise 7 points cut by 50
    // percent lose 3 and leave 4, 10 points cut by 100 percent lose only 9 and leave 1, and a
    // negative percent raises the damage.
    if (percent == 0) return damage;
    const int32_t cut = ClampToInt(int64_t{damage} * percent / 100);
    return damage - std::min(cut, damage - 1);
}

// A run of battles builds the same dozen groups over and over: each fresh one would
// allocate its block, two field maps and its entry lists again. Kept per thread, so
// no lock; after the thread's store is gone, groups allocate as usual.
class GroupRecycler {
public:
    // Bounds both lists, which are reserved to this size up front, so handing storage back never
    // has to allocate.
    static constexpr size_t kMostKept = 64;
    static constexpr size_t kCells = size_t(BATTLE_FIELD_W) * BATTLE_FIELD_H;

    // Storage a group had: field-sized maps (or none) and emptied lists.
    struct Parts {
        std::unique_ptr<iBattleGroup::iDistCell[]> dists;
        std::unique_ptr<uint8_t[]> pass;
        std::vector<iBattleGroup::iSpellEntry> spells;
        std::vector<iBattleGroup::iMeleeEntry> meleeEntries;
        std::vector<iBattleGroup::iMeleeEntry> potTargets;
        std::vector<iBattleGroup::iShootEntry> shootEntries;
    };

    GroupRecycler() {
        m_blocks.reserve(kMostKept);
        m_parts.reserve(kMostKept);
    }
    // Defined below the class, as it sets the flag that is declared after it.
    ~GroupRecycler();
    GroupRecycler(const GroupRecycler&) = delete;
    GroupRecycler& operator=(const GroupRecycler&) = delete;

    // Null when nothing is kept; the caller then allocates. The block is raw memory with no object
    // in it.
    void* TakeBlock() {
        if (m_blocks.empty()) return nullptr;
        void* block = m_blocks.back();
        m_blocks.pop_back();
        return block;
    }
    bool GiveBlock(void* block) {
        if (m_blocks.size() >= kMostKept) return false;
        m_blocks.push_back(block);
        return true;
    }
    bool TakeParts(Parts& parts) {
        if (m_parts.empty()) return false;
        parts = std::move(m_parts.back());
        m_parts.pop_back();
        return true;
    }
    // To be asked before GiveParts, which does not check the limit itself.
    bool HasRoomForParts() const { return m_parts.size() < kMostKept; }
    void GiveParts(Parts&& parts) { m_parts.push_back(std::move(parts)); }

private:
    std::vector<void*> m_blocks;
    std::vector<Parts> m_parts;
};

// Trivially destructible, so it can still be read while the thread's other objects
// are destroyed: a group outliving the store must not reach into it.
thread_local bool tRecyclerGone = false;

// The flag goes up first, so that a group destroyed from here on bypasses the store. The blocks
// hold no live objects, so only their memory is released; the kept parts free themselves as
// members.
GroupRecycler::~GroupRecycler() {
    tRecyclerGone = true;
    for (void* block : m_blocks) ::operator delete(block);
}

// The store is built at a thread's first use. The flag is tested before the store is touched,
// because using a thread_local object after its destruction is undefined. Callers must handle
// null.
GroupRecycler* Recycler() {
    if (tRecyclerGone) return nullptr;
    thread_local GroupRecycler recycler;
    return &recycler;
}

}  // namespace

// Only blocks of exactly this class's size are recycled; a derived class of another size goes to
// the global heap. The operator delete below makes the same test, so a kept block always fits.
void* iBattleGroup::operator new(size_t size) {
    if (size == sizeof(iBattleGroup)) {
        if (GroupRecycler* recycler = Recycler()) {
            if (void* block = recycler->TakeBlock()) return block;
        }
    }
    return ::operator new(size);
}

// Runs after the destructor, which has already handed the maps and lists over, so only the bare
// block is left to keep or free.
void iBattleGroup::operator delete(void* block, size_t size) {
    if (!block) return;
    if (size == sizeof(iBattleGroup)) {
        GroupRecycler* recycler = Recycler();
        if (recycler && recycler->GiveBlock(block)) return;
    }
    ::operator delete(block);
}

// The group takes its own copy of the side's skills, so later changes in battle stay with this
// stack. Side and driver may both be null: the skills are then default ones, the facing is right
// and no texts are shown.
iBattleGroup::iBattleGroup(const iCreatGroup& stack, int32_t armySlot, iBattleMember* side, iBattleWrapper* driver,
                           int32_t moraleBonus)
    : m_furtSkills(side ? side->FurtSkills() : iFurtSkills()),
      m_member(side),
      m_wrapper(driver),
      m_size(static_cast<uint8_t>(RowOf(stack.Type()).size)),
      m_type(stack.Type()),
      m_desc(&RowOf(stack.Type())),
      m_count(stack.Count()),
      m_initCount(stack.Count()),
      m_armySlot(armySlot),
      m_topHitPoints(0),
      m_shots(RowOf(stack.Type()).shots),
      m_facing(side ? side->GetSide() : 0) {
    if (HasPerk(CPERK_40PROCRESIST)) m_furtSkills[FSK_RESIST] += 40;
    m_furtSkills[FSK_MORALE] += moraleBonus;
    // Has to wait until the skills are in place, as FSK_HITS is part of a creature's full hit
    // points.
    m_topHitPoints = FullHitPoints();
    GroupRecycler::Parts parts;
    GroupRecycler* recycler = Recycler();
    // Recycled lists arrive empty but keep their capacity. A map pointer among the parts can be
    // null, when the group that gave them had a map of another size; Init below runs in either
    // case.
    if (recycler && recycler->TakeParts(parts)) {
        m_distMap.AdoptCells(std::move(parts.dists), BATTLE_FIELD_W, BATTLE_FIELD_H);
        m_passMap.AdoptCells(std::move(parts.pass), BATTLE_FIELD_W, BATTLE_FIELD_H);
        m_spells = std::move(parts.spells);
        m_meleeEntries = std::move(parts.meleeEntries);
        m_potTargets = std::move(parts.potTargets);
        m_shootEntries = std::move(parts.shootEntries);
    }
    m_distMap.Init(BATTLE_FIELD_W, BATTLE_FIELD_H);
    m_passMap.Init(BATTLE_FIELD_W, BATTLE_FIELD_H);
    // Comes last, as the morale roll reads the skills with the bonus added above. It draws from
    // the game's random numbers, so the order in which groups are built affects later rolls.
    NewRound();
}

iBattleGroup::~iBattleGroup() {
    GroupRecycler* recycler = Recycler();
    // Without a store or room in it, the members free their storage as usual.
    if (!recycler || !recycler->HasRoomForParts()) return;
    GroupRecycler::Parts parts;
    // Only field-sized cells are kept, because the constructor adopts them with the field's width
    // and height without a further check.
    if (m_distMap.CellCount() == GroupRecycler::kCells) parts.dists = m_distMap.ReleaseCells();
    if (m_passMap.CellCount() == GroupRecycler::kCells) parts.pass = m_passMap.ReleaseCells();
    // clear drops the entries but keeps the vectors' capacity, which is what makes them worth
    // keeping.
    m_spells.clear();
    m_meleeEntries.clear();
    m_potTargets.clear();
    m_shootEntries.clear();
    parts.spells = std::move(m_spells);
    parts.meleeEntries = std::move(m_meleeEntries);
    parts.potTargets = std::move(m_potTargets);
    parts.shootEntries = std::move(m_shootEntries);
    recycler->GiveParts(std::move(parts));
}

int32_t iBattleGroup::FullHitPoints() const {
    // Never below 1: a negative HITS must not stall the death and healing loops.
    return std::max(1, Desc().hp + m_furtSkills[FSK_HITS]);
}

// The top creature counts with what it has left and the others in full: 5 creatures of 10 hit
// points with 3 on top have 3 + 4 * 10 = 43.
int32_t iBattleGroup::HitPointsLeft() const {
    if (m_count < 1) return 0;
    return ClampToInt(int64_t{m_topHitPoints} + int64_t{m_count - 1} * FullHitPoints());
}

iWideString iBattleGroup::CreatureName(int32_t form) const {
    return gTextMgr.GetCreatureName(m_type, form);
}

// Matches the countdown in NewRound: an entry of 2 rounds is still there one round ahead, one of 1
// round is not. A strike may end the blindness sooner, which this cannot foresee.
bool iBattleGroup::BlindedFor(int32_t roundsAhead) const {
    for (const iSpellEntry& entry : m_spells) {
        if (entry.spell && entry.spell->Id() == MSP_BLIND && (entry.duration == -1 || entry.duration > roundsAhead))
            return true;
    }
    return false;
}

// Adds a quarter of the current defence, rounded up, and at least 1. A defence of 10 gains 3; a
// second call in the same round starts from 13 and gains 4, so m_defendBonus holds 7 for NewRound
// to subtract.
void iBattleGroup::Defend() {
    const int32_t total = UByte(Desc().defence) + m_furtSkills[FSK_DEFENCE];
    const int32_t bonus = total <= 0 ? 1 : (total + 3) / 4;
    // Added up, so a second defence in one round (good morale) is taken back in full.
    m_defendBonus += bonus;
    m_furtSkills[FSK_DEFENCE] += bonus;
}

// Draws one random number on each call, even for a value of 0, so the sequence of draws does not
// depend on the skill. A value of 2 gives a chance of 10, met by draws 0 to 9; -5 is capped at 3
// points and gives 15 on the bad side.
iBattleGroup::MORLUCK_MOD iBattleGroup::RollMorLuck(int32_t value) {
    const int32_t v = static_cast<int16_t>(value);
    const int32_t r = static_cast<int32_t>(GameRand().Rand() % 100);
    // Without branches on the draw: a 5 % chance a point, 15 % from 3 points on; none at 0.
    const int32_t chance = 5 * std::min(std::abs(v), 3);
    const int32_t kind = v > 0 ? int32_t{MLM_POSITIVE} : int32_t{MLM_NEGATIVE};
    return static_cast<MORLUCK_MOD>(kind * int32_t(r < chance));
}

iBattleGroup::MORLUCK_MOD iBattleGroup::CalcLuck() const {
    return RollMorLuck(m_furtSkills[FSK_LUCK]);
}

bool iBattleGroup::ShowsTexts() const {
    return m_wrapper && m_wrapper->ShowsTexts();
}

// The ShowsTexts test also proves that m_wrapper is not null.
void iBattleGroup::LogMoraleLuck(const wchar_t* key) {
    if (ShowsTexts()) m_wrapper->AddLogEvent(iFormat(gTextMgr[key].CStr(), CreatureName(3)));
}

void iBattleGroup::GoodMorale() {
    LogMoraleLuck(L"MSG_GOOD_MORALE");
}
void iBattleGroup::BadMorale() {
    LogMoraleLuck(L"MSG_BAD_MORALE");
}
void iBattleGroup::GoodLuck() {
    LogMoraleLuck(L"MSG_GOOD_LUCK");
}
void iBattleGroup::BadLuck() {
    LogMoraleLuck(L"MSG_BAD_LUCK");
}

// Gives 5 percent for each unit of distance to the cell, so a distance of 4 gives 20. It reads the
// group's distance map, which must still describe the move being made; 0xFF marks an entry that
// was not reached, and the first entry is preferred when both are.
uint32_t iBattleGroup::CalcJoustingBonus(const iPoint& cell) const {
    if (!HasPerk(CPERK_JOUSTING) || !m_distMap.IsValidPos(cell.x, cell.y)) return 0;
    const iDistCell& dc = m_distMap.GetAt(cell.x, cell.y);
    if (dc.data[0].dist != 0xFF) return 5u * dc.data[0].dist;
    if (dc.data[1].dist != 0xFF) return 5u * dc.data[1].dist;
    return 0;
}

// An estimate without luck or a random draw, and without any change to either group. Both ends
// start equal and take the same steps, so the low one is the answer.
int32_t iBattleGroup::CalcDamage(const iBattleGroup* target, int32_t baseDamage, bool ranged, int32_t divisor,
                                 uint32_t bonusPercent) const {
    return ScaleDamage(target, DamageFactor(target, ranged), DamageEnds{baseDamage, baseDamage}, ranged, divisor,
                       bonusPercent)
        .low;
}

// Attack and defence each count as at least 1. A lead of 5 gives a factor of 1.5 and a deficit of
// 10 gives 0.5; from a lead of 20 the factor stays at 3, and from a deficit of 16 it stays just
// under 0.2.
float iBattleGroup::DamageFactor(const iBattleGroup* target, bool ranged) const {
    int32_t attack = UByte(Desc().attack) + m_furtSkills[FSK_ATTACK];
    if (attack <= 0) attack = 1;
    int32_t defence = UByte(target->Desc().defence) + target->m_furtSkills[FSK_DEFENCE];
    if (defence <= 0) defence = 1;
    const float d = static_cast<float>((attack - defence) + m_furtSkills[ranged ? FSK_RANGEATTACK : FSK_MELEEATTACK]);

    // 0.1 and 0.05 are the single-precision constants; below -15 the factor is the
    // float one step under 0.2.
    float m;
    if (d >= 0.0f && d < 20.0f)
        m = 1.0f + 0.1f * d;
    else if (d >= 20.0f)
        m = 3.0f;
    else if (d > -16.0f)
        m = 1.0f + 0.05f * d;
    else
        m = std::bit_cast<float>(0x3E4CCCCCu);
    return m;
}

// Takes both ends through the same steps. Each step truncates to whole points, so their order
// affects the result. For 10 creatures with base 3 and factor 1.5 the total is 45; a shot with
// divisor 2 makes it 22, archery of 25 makes it 27, and armorer of 10 cuts it to 25.
iBattleGroup::DamageEnds iBattleGroup::ScaleDamage(const iBattleGroup* target, float factor, DamageEnds base,
                                                   bool ranged, int32_t divisor, uint32_t bonusPercent) const {
    int32_t ends[2] = {base.low, base.high};
    for (int32_t& damage : ends) {
        const float perCreature = static_cast<float>(damage) * factor;
        const float total = perCreature * static_cast<float>(m_count);
        // 2147483520 is the largest float below 2^31. Converting a larger total to int32_t would
        // be undefined, so it is capped first.
        damage = total >= 2147483520.0f ? INT32_MAX : static_cast<int32_t>(total);
        if (damage < 1) damage = 1;
    }
    auto both = [&ends](auto step) {
        ends[0] = step(ends[0]);
        ends[1] = step(ends[1]);
    };

    if (ranged) {
        if (divisor > 1) both([divisor](int32_t damage) { return std::max(1, damage / divisor); });
        const int32_t archery = m_furtSkills[FSK_ARCHERY];
        if (archery != 0)
            both([archery](int32_t damage) { return ClampToInt(damage + int64_t{damage} * archery / 100); });
    } else {
        // A creature that has shots strikes at half strength in melee unless its perk lifts the
        // penalty.
        if (Desc().shots != 0 && !HasPerk(CPERK_NOMELEEPENALTY))
            both([](int32_t damage) { return std::max(1, damage / 2); });
        const int32_t offence = m_furtSkills[FSK_OFFENCE];
        if (offence != 0)
            both([offence](int32_t damage) { return ClampToInt(damage + int64_t{damage} * offence / 100); });
    }
    if (bonusPercent != 0)
        both([bonusPercent](int32_t damage) { return ClampToInt(damage + int64_t{bonusPercent} * damage / 100); });

    // The two cuts follow one another and are not summed: 100 points under 50 and 50 percent
    // become 50, then 25.
    const int32_t armorer = target->m_furtSkills[FSK_ARMORER];
    const int32_t shield = target->m_furtSkills[ranged ? FSK_AIRSHIELD : FSK_SHIELD];
    both([armorer, shield](int32_t damage) { return ReduceByPercent(ReduceByPercent(damage, armorer), shield); });

    // The doubling comes after the cuts, so a strike they reduced to 1 point still deals 2.
    if (HasPerk(CPERK_HOLY) && target->HasPerk(CPERK_UNDEAD))
        both([](int32_t damage) { return damage > 0 ? ClampToInt(int64_t{damage} * 2) : damage; });
    return DamageEnds{ends[0], ends[1]};
}

// Bit 0 of flags marks a shot. The order matters: scale, draw, apply luck, let the target take the
// loss, and only then apply the effects that use the damage really dealt.
void iBattleGroup::Attack(iBattleGroup* target, uint32_t flags, int32_t divisor, uint32_t bonusPercent,
                          MORLUCK_MOD luck) {
    if (!target) return;
    const bool ranged = (flags & 1u) != 0;
    const CREAT_DESCRIPTOR& desc = Desc();
    // A positive m_damageMode strikes with the maximum and a negative one with the minimum; only 0
    // draws a value between the ends.
    const int32_t base = m_damageMode > 0 ? desc.maxdamage : desc.mindamage;
    // The low and high ends share the attack against defence factor.
    const float factor = DamageFactor(target, ranged);
    const DamageEnds ends =
        ScaleDamage(target, factor, DamageEnds{base, desc.maxdamage}, ranged, divisor, bonusPercent);
    int32_t damage = ends.low;
    if (m_damageMode == 0 && desc.mindamage != desc.maxdamage) {
        // The draw is made over the whole stack's scaled damage and not per creature: ends of 10
        // and 30 span 21 values, both ends included. 64 bits are needed, as the high end can be
        // INT32_MAX.
        const int64_t span = int64_t{ends.high} - damage + 1;
        // A row whose minimum exceeds its maximum has no span to draw from.
        if (span > 0) {
            const int32_t extra = static_cast<int32_t>(GameRand().Rand(static_cast<uint32_t>(span)));
            damage = ClampToInt(int64_t{damage} + extra);
        }
    }
    // The artifact lets the side's shooters fire without using up shots.
    if (ranged && m_shots > 0 && !(m_member && m_member->CasterHasArtifact(ARTT_ARROWS))) --m_shots;

    if (luck == MLM_POSITIVE)
        damage = ClampToInt(int64_t{damage} * 2);
    else if (luck == MLM_NEGATIVE)
        damage = std::max(1, damage / 2);

    // One strike in ten may halve the target instead, but only when that beats the ordinary
    // damage: with 100 hit points left, half is 50, which replaces a strike of 40 but not one of
    // 50. The early return skips the other perks below.
    if (HasPerk(CPERK_DOHALF)) {
        const uint32_t roll = GameRand().Rand() % 10;
        if (roll == 0 && target->HitPointsLeft() / 2 > damage) {
            if (ShowsTexts()) m_wrapper->AddLogEvent(iFormat(gTextMgr[L"MSG_BAT_HALF"].CStr(), CreatureName(2)));
            int32_t lost = 0;
            target->Half(lost);
            if (DebugHeard()) LOG_DEBUG(kLogGroup, "%s do half to %s", CreatureName(1), target->CreatureName(1));
            if (m_member) m_member->AddDamageDealt(lost);
            return;
        }
    }

    if (ShowsTexts()) [[unlikely]]
        ShowDamageDealt(damage);
    // Passes damage by reference: ReceiveDamage lowers it to what the target had left, so 80
    // points against 30 come back as 30. The tally, poison and life drain below all work with that
    // smaller number.
    const int32_t killed = target->ReceiveDamage(damage);
    if (DebugHeard()) [[unlikely]]
        LogDamageDealt(*target, damage, divisor);
    if (m_member) m_member->AddDamageDealt(damage);

    if (HasPerk(CPERK_POISON)) {
        // A new strike replaces the earlier poison and does not add to it. NewRound deals the
        // damage out over three rounds.
        target->m_lingerDamage = damage;
        target->m_lingerRounds = 3;
        target->m_lingerSource = m_member;
    }
    if (HasPerk(CPERK_BLIND)) {
        // Draws 0 to 20 pass. This has to follow ReceiveDamage, which takes blindness off a struck
        // target and would remove the new entry at once.
        const uint32_t roll = GameRand().Rand() % 100;
        const iCombatSpell* blind = CombatSpell(MSP_BLIND);
        if (roll <= 20 && blind && blind->CanBeCastOn(target, MSL_EXPERT, false)) AddSpellToList(target, blind, 3, 0);
    }
    if (HasPerk(CPERK_CURSE)) {
        const iCombatSpell* curse = CombatSpell(MSP_CURSE);
        if (curse && curse->CanBeCastOn(target, MSL_EXPERT, false)) AddSpellToList(target, curse, 3, 0);
    }
    const bool lifeless = target->HasPerk(CPERK_LIFELESS) || target->HasPerk(CPERK_UNDEAD);
    if (HasPerk(CPERK_GHOST)) {
        if (!lifeless) {
            // Each creature killed joins the stack, which may so grow past its initial count; the
            // casualties shrink by the same number but not below 0.
            m_count = ClampToInt(int64_t{m_count} + killed);
            m_casualties = std::max(0, m_casualties - killed);
        }
    } else if (HasPerk(CPERK_DRAINLIFES) && !lifeless) {
        // Heals by the damage really dealt, so overkill brings nothing back.
        Resurrect(damage);
    }
}

// Needs a wrapper; Attack calls it only after ShowsTexts.
void iBattleGroup::ShowDamageDealt(int32_t damage) const {
    m_wrapper->AddLogEvent(iFormat(gTextMgr[L"MSG_BAT_DODAMAGE"].CStr(), CreatureName(3), damage));
}

void iBattleGroup::LogDamageDealt(const iBattleGroup& target, int32_t damage, int32_t divisor) const {
    LOG_DEBUG(kLogGroup, "%s do %d damage to %s (penalty: %d)\n", CreatureName(1), damage, target.CreatureName(1),
              divisor);
}

// Returns the number killed and lowers damage to the hit points really lost. With 5 creatures of
// 10 and 3 on top, 25 points bring the top to -22, so 22 / 10 + 1 = 3 die and the top becomes 8;
// the 18 points left are 43 - 25.
int32_t iBattleGroup::ReceiveDamage(int32_t& damage, bool ranged) {
    (void)ranged;
    // Percent modifiers below zero can push a strike under 0; it heals nobody.
    if (damage < 0) damage = 0;
    // Kept for the texts, which show the full strike even when damage is lowered below.
    const int32_t struck = damage;
    const bool texts = ShowsTexts();
    if (m_blinded) RemoveSpell(MSP_BLIND);
    if (DebugHeard()) [[unlikely]]
        LogDamageReceived(damage);

    int32_t killed = 0;
    // A strike equal to the hit points left destroys the group, so the first branch always leaves
    // at least one creature.
    if (damage < HitPointsLeft()) {
        const int32_t full = FullHitPoints();
        const int32_t top = m_topHitPoints - damage;
        // The creatures the loss runs through, by a division rather than a loop whose
        // length the damage decides: a top creature left with nothing dies, and each
        // further full creature's worth kills one more. What is left lies in 1..full.
        killed = top <= 0 ? -top / full + 1 : 0;
        m_topHitPoints = static_cast<int32_t>(int64_t{top} + int64_t{killed} * full);
        m_count -= killed;
        m_casualties += killed;
    } else {
        m_casualties += m_count;
        // Must be read before the count and the top hit points are cleared, or the caller would be
        // credited with 0.
        damage = HitPointsLeft();
        LOG_DEBUG(kLogGroup, "%d units dead (Group destroyed)\n", m_count);
        killed = m_count;
        m_count = 0;
        m_topHitPoints = 0;
        SetState(ST_DEAD);
    }
    // Comes after the losses, as it compares the new count with the initial one; a destroyed group
    // gets nothing from it.
    FuryCheck();
    if (texts) [[unlikely]]
        ShowDamageTexts(struck, killed);
    return killed;
}

void iBattleGroup::LogDamageReceived(int32_t damage) const {
    LOG_DEBUG(kLogGroup, "%s receives %d of damage: ", CreatureName(1), damage);
}

// Needs a wrapper. For 25 points and 3 dead the cell shows "25 (-3)" in advanced mode and " -3"
// otherwise; without dead the plain mode sends an empty text.
void iBattleGroup::ShowDamageTexts(int32_t damage, int32_t killed) {
    const bool advanced = gSettings.GetEntryValue(CET_ADVANCEDCOMBAT) > 0;
    iWideString cellText;
    if (advanced) cellText = FormatNumber(damage, false);
    if (killed > 0) {
        m_wrapper->AddLogEvent(iFormat(gTextMgr[L"MSG_BAT_PERISH"].CStr(), killed, CreatureName(3)));
        cellText.Addf(advanced ? L" (-%d)" : L" -%d", killed);
    }
    m_wrapper->AddCellEvent(cellText, m_pos);
}

// Kills half the creatures, rounded up: 4 of 7, and a single creature dies. The survivors keep the
// top hit points. lost receives full hit points for each one killed, or just the top creature's
// remainder when the group dies.
int32_t iBattleGroup::Half(int32_t& lost) {
    const int32_t killed = (m_count + 1) / 2;
    m_casualties += killed;
    m_count -= killed;
    if (m_count == 0) {
        lost = m_topHitPoints;
        m_topHitPoints = 0;
        SetState(ST_DEAD);
    } else {
        lost = ClampToInt(int64_t{killed} * FullHitPoints());
    }
    if (ShowsTexts()) {
        m_wrapper->AddLogEvent(iFormat(gTextMgr[L"MSG_BAT_PERISH"].CStr(), killed, CreatureName(3)));
        m_wrapper->AddCellEvent(iWideString(L"HALF"), m_pos);
    }
    return killed;
}

// A stack without dead still qualifies when its top creature is wounded.
bool iBattleGroup::CanResurrect() const {
    if (HasPerk(CPERK_GHOST)) return false;
    return m_casualties > 0 || m_topHitPoints < FullHitPoints();
}

// Foretells what Resurrect would return without changing the group, so the two must be kept in
// step.
int32_t iBattleGroup::CountResurrected(int32_t hitPoints) const {
    if (hitPoints <= 0) return 0;
    const int32_t full = FullHitPoints();
    int64_t top = int64_t{m_topHitPoints} + hitPoints;
    int32_t brought = 0;
    if (top > full) {
        brought = ClampToInt((top - 1) / full);
        top -= int64_t{brought} * full;
    }
    // As Resurrect: a dead group healed by at most one creature's hit points gets one.
    if (m_count + brought == 0) brought = 1;
    // Past the initial count everybody is back, which is the number of casualties and not the
    // number the hit points would pay for.
    if (int64_t{m_count} + brought > m_initCount) return m_casualties;
    return brought;
}

// Heals the top creature first and brings back dead ones with the rest. With full hit points of 10
// and 3 on top, 25 points make 28: two creatures return and the top is left with 8.
int32_t iBattleGroup::Resurrect(int32_t hitPoints) {
    // No healing brings nobody back: a dead group must not rise with 0 hit points.
    if (hitPoints <= 0) return 0;
    const int32_t full = FullHitPoints();
    int64_t top = int64_t{m_topHitPoints} + hitPoints;
    int32_t brought = 0;
    if (top > full) {
        // The loop "take off full hit points while more remain", in one step.
        brought = ClampToInt((top - 1) / full);
        top -= int64_t{brought} * full;
    }
    m_topHitPoints = static_cast<int32_t>(top);
    m_count = ClampToInt(int64_t{m_count} + brought);
    if (m_count == 0) {
        m_count = 1;
        brought = 1;
    }
    // The stack never rises above its initial count; hit points beyond that are lost and the top
    // creature is full.
    if (m_count > m_initCount) {
        brought = m_casualties;
        m_count = m_initCount;
        m_topHitPoints = full;
    }
    m_casualties -= brought;
    // A risen group faces the way its side does again, whatever way it faced when it fell.
    if (m_state == ST_DEAD) {
        SetState(ST_IDLE);
        SetFacing(m_member ? m_member->GetSide() : 0);
    }
    return brought;
}

// Heals the top creature alone and brings nobody back; anything above its full hit points is lost.
void iBattleGroup::Restore(int32_t hitPoints) {
    m_topHitPoints = ClampToInt(std::min<int64_t>(int64_t{m_topHitPoints} + hitPoints, FullHitPoints()));
}

void iBattleGroup::DestroyGroup() {
    m_casualties += m_count;
    m_count = 0;
    m_topHitPoints = 0;
    SetState(ST_DEAD);
}

// Fires once the stack is down to half its initial count, rounded down: at 5 of 10 and also at 5
// of 11. The skill rises only when AddSpellToList accepts the spell, and the same amount is stored
// with the entry as its param.
void iBattleGroup::FuryCheck() {
    if (!HasPerk(CPERK_FURY) || m_count <= 0 || m_count > m_initCount / 2) return;
    const iCombatSpell* bloodlust = CombatSpell(MSP_BLOODLUST);
    if (!bloodlust) return;
    const SPELL_DESCRIPTOR& desc = SPELL_DESCRIPTORS[MSP_BLOODLUST];
    const int32_t modifier = desc.levels[MSL_EXPERT].param2;
    if (AddSpellToList(this, bloodlust, 999, modifier)) {
        const int32_t skill = desc.levels[MSL_NONE].param1;
        if (skill >= 0 && skill < FSK_COUNT) m_furtSkills[skill] += modifier;
        Touch();
    }
}

// Also run by the constructor, so a new group starts with its morale rolled. Morale is read before
// expiring spells are removed, and poison comes last, so it can wound a creature that has just
// regenerated.
void iBattleGroup::NewRound() {
    m_waited = false;
    m_retaliations = 0;
    if (m_defendBonus != 0) {
        m_furtSkills[FSK_DEFENCE] -= m_defendBonus;
        m_defendBonus = 0;
    }
    if (HasPerk(CPERK_UNDEAD)) {
        // The undead feel no morale, but the roll is still drawn.
        GameRand().Rand();
        m_moraleRoll = MLM_NONE;
    } else {
        m_moraleRoll = RollMorLuck(m_furtSkills[FSK_MORALE]);
    }
    if (HasPerk(CPERK_REGENERATES)) m_topHitPoints = FullHitPoints();
    FuryCheck();

    // Only -1 lasts the whole battle; an entry of 0 rounds ends at once.
    for (size_t i = 0; i < m_spells.size();) {
        const int32_t duration = m_spells[i].duration;
        if (duration == -1) {
            ++i;
        } else if (duration <= 1) {
            RemoveSpellAt(static_cast<uint32_t>(i));
        } else {
            --m_spells[i].duration;
            ++i;
        }
    }

    if (m_lingerRounds != 0) {
        if (ShowsTexts()) m_wrapper->AddLogEvent(iFormat(gTextMgr[L"MSG_BAT_MOAT_DODAMAGE"].CStr(), m_lingerDamage));
        // Poison fades over its three rounds: a strike of 100 deals 25, then 10, then 5.
        int32_t dealt;
        if (m_lingerRounds == 3)
            dealt = m_lingerDamage / 4;
        else if (m_lingerRounds == 2)
            dealt = m_lingerDamage / 10;
        else
            dealt = m_lingerDamage / 20;
        // Lowers dealt to what the group had left, so the credit below never exceeds the real
        // loss. Like any other strike, it can destroy the group and it ends blindness.
        ReceiveDamage(dealt);
        // Credited to the side whose strike poisoned the group.
        if (m_lingerSource) m_lingerSource->AddDamageDealt(dealt);
        --m_lingerRounds;
    }
    Touch();
}

// Only records the entry and applies no effect itself; param is handed to the spell's OnRemove
// when the entry goes.
void iBattleGroup::AddSpell(const iCombatSpell* spell, int32_t duration, int32_t param) {
    m_spells.push_back({spell, duration, param});
    Touch();
}

void iBattleGroup::RemoveSpellAt(uint32_t index) {
    if (index >= m_spells.size()) return;
    // A copy and not a reference, since a change to the list inside OnRemove could leave a
    // reference dangling.
    const iSpellEntry entry = m_spells[index];
    if (entry.spell) entry.spell->OnRemove(this, entry.param);
    // OnRemove may itself change the list; find the entry again before erasing it.
    if (index < m_spells.size() && m_spells[index].spell == entry.spell) m_spells.erase(m_spells.begin() + index);
    Touch();
}

// Removes every entry of the spell, not just the first; the index advances only past entries that
// stay.
void iBattleGroup::RemoveSpell(MAGIC_SPELL spell) {
    for (size_t i = 0; i < m_spells.size();) {
        if (m_spells[i].spell && m_spells[i].spell->Id() == spell)
            RemoveSpellAt(static_cast<uint32_t>(i));
        else
            ++i;
    }
}

// Returns 1 when only helpful spells are active, 2 when only harmful ones, 0 for both and -1 for
// neither. Running poison counts as harmful although it has no entry in the list.
int32_t iBattleGroup::SpellsDispos() const {
    bool helpful = false;
    bool harmful = false;
    for (const iSpellEntry& entry : m_spells) {
        if (helpful && harmful) break;
        if (!entry.spell || entry.spell->Id() < 0 || entry.spell->Id() >= MSP_COUNT) continue;
        const int32_t dispos = SPELL_DESCRIPTORS[entry.spell->Id()].disposition;
        if (dispos == SPD_POSITIVE) helpful = true;
        if (dispos == SPD_NEGATIVE) harmful = true;
    }
    if (m_lingerRounds != 0) harmful = true;
    if (harmful) return helpful ? 0 : 2;
    return helpful ? 1 : -1;
}

// Takes 3 defence that LeaveMoat gives back, so the calls must alternate; Place ensures this by
// testing m_inMoat.
void iBattleGroup::EnterMoat() {
    m_inMoat = true;
    m_furtSkills[FSK_DEFENCE] -= 3;
}

void iBattleGroup::LeaveMoat() {
    m_inMoat = false;
    m_furtSkills[FSK_DEFENCE] += 3;
}

// Needs the facing to be set already, as the tail's cell follows from it. The pass map is brought
// up to date first because the moat is read from it. One cell in the moat is enough for a two-cell
// stack, and a tail off the field counts as dry.
void iBattleGroup::Place(const iPoint& cell) {
    EnsurePassMap();
    auto isMoat = [this](const iPoint& c) {
        return m_passMap.IsValidPos(c.x, c.y) && (m_passMap.GetAt(c.x, c.y) & 0x7F) == 1;
    };
    const iPoint tail{cell.x + TAIL_OFFSET[m_facing & 1], cell.y};
    if (isMoat(cell) || (m_size == 2 && isMoat(tail))) {
        if (!m_inMoat) EnterMoat();
    } else if (m_inMoat) {
        LeaveMoat();
    }
    if (DebugHeard()) LOG_DEBUG(kLogGroup, "%s moves to %d,%d\n", CreatureName(1), cell.x, cell.y);
    m_pos = cell;
    Touch();
    CellsChanged();
    if (m_wrapper) m_wrapper->OnBattleGroupAdded(this);
}

// Carries out a postponed rebuild: the shared field map is copied and the stack's own cells are
// overwritten with their kinds. The view must still be alive at this point. The old entry lists
// are emptied along with the old map.
void iBattleGroup::MakeDeferredPassMap() const {
    // Copied before the view is cleared, as the steps below still read it.
    const DeferredPass deferred = m_deferred;
    m_deferred.view = nullptr;
    m_meleeEntries.clear();
    m_potTargets.clear();
    m_shootEntries.clear();
    if (m_passMap.GetWidth() != BATTLE_FIELD_W || m_passMap.GetHeight() != BATTLE_FIELD_H)
        m_passMap.Init(BATTLE_FIELD_W, BATTLE_FIELD_H);
    uint8_t* cells = m_passMap.GetPtr();
    std::memcpy(cells, deferred.view, FIELD_CELLS);
    cells[deferred.head] = deferred.headKind;
    cells[deferred.tail] = deferred.tailKind;
}

void iBattleGroup::Rotate() {
    if (DebugHeard()) LOG_DEBUG(kLogGroup, "%s rotates\n", CreatureName(1));
    // The head moves to the old tail cell, so the stack keeps its two cells. With the head at x 5
    // facing right, the tail is at 4; afterwards the head is at 4 and the tail at 5. This must
    // happen before the facing changes, as it uses the old one.
    if (m_size == 2) m_pos.x += TAIL_OFFSET[m_facing & 1];
    m_facing = 1 - (m_facing & 1);
    CellsChanged();
}

// Bonuses add up, so applying the same list twice counts twice. Kinds other than attack, defence
// and speed are ignored.
void iBattleGroup::ApplyBonusList(const std::vector<iCreatBonus>& bonuses) {
    for (const iCreatBonus& bonus : bonuses) {
        switch (bonus.m_kind) {
            case CREAT_ATTACK:
                m_furtSkills[FSK_ATTACK] += bonus.m_amount;
                break;
            case CREAT_DEFENCE:
                m_furtSkills[FSK_DEFENCE] += bonus.m_amount;
                break;
            case CREAT_SPEED:
                m_furtSkills[FSK_SPEED] += bonus.m_amount;
                Touch();
                break;
            default:
                break;
        }
    }
}

// Writes the surviving count back to the army slot the stack came from. A negative slot means
// there is none to update, and nothing happens.
void iBattleGroup::Synchronize(iArmyOwner* owner) {
    if (m_armySlot < 0 || !owner) return;
    if (m_armySlot >= static_cast<int32_t>(iArmy::SLOTS)) {
        LOG_WARN(kLogGroup, "battle group of army slot %d has no slot to go back to", m_armySlot);
        return;
    }
    owner->SetArmyGroupCount(m_armySlot, m_count);
    // The losses are now part of the army, so the dead can no longer be brought back from this
    // group.
    m_casualties = 0;
    // An emptied slot also loses its creature type, so that no type remains with a count of 0.
    if (owner->Army().At(static_cast<uint32_t>(m_armySlot)).Count() == 0)
        owner->SetArmyGroupType(m_armySlot, CREAT_UNKNOWN);
}
