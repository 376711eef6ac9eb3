/*
 * Sizes, resolves, grows, merges and compares creature stacks, and reads and writes them as XML.
 * An element enters through iArmy::ReadCreature, where the stack reads its type and count and
 * InitRandoms usually turns placeholders and zero counts into real creatures and numbers before
 * the stack reaches its slot. Random choices share the generator behind GameRand(), so the number
 * and order of draws affect what later draws give. Nothing here tells the game of a change;
 * iArmyOwner does that.
 */
#include "world/Army.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>
#include <vector>

#include "core/CreatureDesc.h"
#include "core/EnumNames.h"
#include "core/Helpers.h"
#include "core/Log.h"
#include "core/Random.h"
#include "core/RecordFile.h"
#include "core/XmlBuilder.h"
#include "game/Game.h"
#include "world/ArmyOwner.h"

namespace {

// The different values among an army's slots, counted without a tree: a battle asks
// for them per army and there are only SLOTS of them.
class DistinctValues {
public:
    // There is no bounds check, so at most one value may be inserted per army slot. Both users
    // insert once per pass over the slots, which keeps m_count within the array.
    void Insert(int32_t value) {
        if (std::find(m_values, m_values + m_count, value) == m_values + m_count) m_values[m_count++] = value;
    }
    size_t Size() const { return m_count; }

private:
    int32_t m_values[iArmy::SLOTS] = {};
    size_t m_count = 0;
};

// Power budgets of a new stack by creature level 1..6: low and high.
constexpr int32_t kTroopBudget[6][2] = {
    {750, 1500}, {1000, 2000}, {1500, 3000}, {2000, 4000}, {3000, 6000}, {10000, 25000},
};

// The descriptor when the type has one whose level and power index a stack size can
// be computed from; logged otherwise.
const CREAT_DESCRIPTOR* SizingDesc(CREATURE_TYPE type, const char* what) {
    const CREAT_DESCRIPTOR* desc = FindCreatureDesc(type);
    if (!desc) {
        LOG_WARN("vd", "%s: creature type %d names no creature, count left at 0", what, static_cast<int>(type));
        return nullptr;
    }
    // InitialTroopQuantity uses level - 1 as a row of kTroopBudget and divides by the power index,
    // so other levels would read outside the table and 0 would divide by zero.
    if (desc->level < 1 || desc->level > 6 || desc->powerindex == 0) {
        LOG_WARN("vd", "%s: creature type %d has level %d and power index %d, count left at 0", what,
                 static_cast<int>(type), static_cast<int>(desc->level), static_cast<int>(desc->powerindex));
        return nullptr;
    }
    return desc;
}

// Weekly growth rates by creature level 1..6: early in the game, and from day 223 on.
constexpr int64_t kGrowthRate[2][6] = {{9, 9, 10, 10, 11, 12}, {30, 30, 40, 40, 60, 70}};
constexpr uint32_t kLateGrowthDay = 223;

const wchar_t* const kRandomNames[] = {L"Random",  L"Random1", L"Random2", L"Random3",
                                       L"Random4", L"Random5", L"Random6"};

}  // namespace

const wchar_t* CreatureTypeName(CREATURE_TYPE type) {
    if (type >= 0 && type < CREAT_COUNT) return CREAT_ID[type].c_str();
    if (type >= CREAT_RANDOM && type <= CREAT_RANDOM_L6) return kRandomNames[type - CREAT_RANDOM];
    return nullptr;
}

const CREAT_DESCRIPTOR* FindCreatureDesc(CREATURE_TYPE type) {
    return type >= 0 && type < CREAT_COUNT ? &CREAT_DESC[type] : nullptr;
}

// Divides the level's two budgets by the power index and draws between the results. A level 1
// creature of power index 100 gets 750 / 100 = 7 as its base and 1500 / 100 = 15 as its top, so
// the draw is given 8.
int32_t InitialTroopQuantity(CREATURE_TYPE type) {
    const CREAT_DESCRIPTOR* desc = SizingDesc(type, "initial troop quantity");
    if (!desc) return 0;
    const int32_t lo = kTroopBudget[desc->level - 1][0] / desc->powerindex;
    const int32_t hi = kTroopBudget[desc->level - 1][1] / desc->powerindex;
    if (lo == hi) return lo;
    return lo + static_cast<int32_t>(GameRand().Rand(static_cast<uint32_t>(hi - lo)));
}

int32_t RandCreaturesCount(CREATURE_TYPE type) {
    const CREAT_DESCRIPTOR* desc = SizingDesc(type, "random creatures count");
    if (!desc) return 0;
    const uint32_t v = GameRand().Rand();
    // Level 3 gives a budget of 180 to 259 (0 to 79, plus 150, plus 30). With power index 100 it
    // is divided by 10, so the stack gets 18 to 25 creatures, the fraction dropped.
    const float budget = static_cast<float>(v % 80 + 150 + 10 * static_cast<uint32_t>(desc->level));
    return static_cast<int32_t>(static_cast<uint32_t>(budget / std::sqrt(static_cast<float>(desc->powerindex))));
}

namespace {

// The upgraded creatures, which random placeholders never give.
bool IsPlainCreature(int32_t type) {
    // With 42 basic creatures the upgrades fill 42 to 125, two for each. Numbers from 126 on lie
    // outside the upgrade scheme and count as plain.
    return type < iCreatGroup::BASIC_CREATURES ||
           type > iCreatGroup::BASIC_CREATURES + 2 * iCreatGroup::BASIC_CREATURES - 1;
}

// Draws over all creature numbers and throws upgraded ones away, so the number of generator draws
// varies from call to call.
CREATURE_TYPE AnyPlainCreature() {
    for (;;) {
        const uint32_t v = GameRand().Rand();
        const auto type = static_cast<int32_t>(v % CREAT_COUNT);
        if (IsPlainCreature(type)) return static_cast<CREATURE_TYPE>(type);
    }
}

}  // namespace

CREATURE_TYPE NormalizeCreatType(CREATURE_TYPE type) {
    if (type < CREAT_RANDOM) return type;
    if (type == CREAT_RANDOM) return AnyPlainCreature();
    const int64_t level = int64_t{type} - CREAT_RANDOM;
    std::vector<CREATURE_TYPE> candidates;
    // Upgraded creatures stay among the candidates and are rejected when drawn, so this flag
    // proves that the last loop can end. It also catches an empty list, whose size would be a zero
    // divisor.
    bool anyPlain = false;
    for (int32_t id = 0; id < CREAT_COUNT; ++id) {
        if (CREAT_DESC[id].level != level) continue;
        candidates.push_back(static_cast<CREATURE_TYPE>(id));
        anyPlain = anyPlain || IsPlainCreature(id);
    }
    if (!anyPlain) {
        LOG_WARN("vd", "random creature of level %d: no creature of that level but upgraded ones; any creature taken",
                 static_cast<int>(level));
        return AnyPlainCreature();
    }
    for (;;) {
        const uint32_t v = GameRand().Rand();
        const CREATURE_TYPE candidate = candidates[v % candidates.size()];
        if (IsPlainCreature(candidate)) return candidate;
    }
}

// ---- iCreatGroup -----------------------------------------------------------------------------

CREATURE_TYPE iCreatGroup::GetUpgradedType(UpgradeWay way) const {
    // Compared unsigned, so the empty type and the placeholders fall out as well.
    if (static_cast<uint32_t>(m_creatType) >= static_cast<uint32_t>(BASIC_CREATURES)) return CREAT_UNKNOWN;
    // Upgrades lie in pairs in the order of their basic creatures: creature 5 becomes 42 + 2 * 5 +
    // 0 = 52 the first way and 53 the second.
    return static_cast<CREATURE_TYPE>(BASIC_CREATURES + 2 * m_creatType + way);
}

void iCreatGroup::Upgrade(UpgradeWay way) {
    if (IsValid()) m_creatType = GetUpgradedType(way);
}

void iCreatGroup::Grow(uint32_t steps) {
    if (steps == 0 || m_count == 0) return;
    const CREAT_DESCRIPTOR* desc = FindCreatureDesc(m_creatType);
    if (!desc || desc->level < 1 || desc->level > 6) {
        LOG_WARN("vd", "growth: creature type %d has no level to grow by, stack left at %d",
                 static_cast<int>(m_creatType), m_count);
        return;
    }
    // Because of the added 1, the late rates start when Day() itself returns 223. The day is read
    // once, so all steps of a call use the same row.
    const bool late = Game().World().Day() + 1 > kLateGrowthDay;
    // In 64 bits and kept to the 32-bit range: counts from files may be extreme.
    int64_t count = m_count;
    for (uint32_t i = 0; i < steps; ++i) {
        // The rate is a divisor: each step adds count / rate, rounded up. At early level 1 with a
        // weekly growth of 10, a stack of 15 is below 20, so rate 9 is halved to 4 and 4 join,
        // making 19; the next step adds 5 for 24, and then the full rate adds 3 for 27. The
        // smallest halved rate is 4, never 0.
        int64_t rate = kGrowthRate[late ? 1 : 0][desc->level - 1];
        if (count < 2 * static_cast<int64_t>(desc->growth)) rate /= 2;
        count += (count + rate - 1) / rate;
        if (count >= INT32_MAX) {
            count = INT32_MAX;
            break;
        }
    }
    m_count = static_cast<int32_t>(count);
}

void iCreatGroup::Init() {
    if (IsValid() && m_count == 0) m_count = InitialTroopQuantity(m_creatType);
}

void iCreatGroup::InitRandoms() {
    // Left a placeholder, the stack would stand with no creature and no number, and a
    // guard of it would fight battles over at once without end.
    if (IsPlaceholder()) m_creatType = NormalizeCreatType(m_creatType);
    // The size comes from the creature's descriptor, which a placeholder lacks, so the type must
    // be settled first. A count already given is kept.
    if (IsValid() && m_count == 0) m_count = RandCreaturesCount(m_creatType);
}

void iCreatGroup::LoadFromXML(const iWideString& path, const Attributes& attributes, bool flag) {
    (void)path;
    m_creatType = iArmyOwner::InterpretCreatureType(attributes[L"Type"], flag);
    const iWideString count = attributes[L"Count"];
    // A count the stack cannot hold, or one below 0, would be written back as another
    // number; it gets the random size a missing count gets.
    m_count = count == iWideString(L"RANDOM")
                  ? 0
                  : static_cast<int32_t>(RECORD_NUMBER_OR(count, 0, INT32_MAX, 0, L"a random count",
                                                          L"creature %s count", attributes[L"Type"]));
}

void iCreatGroup::WriteToXML(XmlBuilder& builder) const {
    const wchar_t* name = CreatureTypeName(m_creatType);
    if (!name) {
        LOG_WARN("vd", "creature type %d has no name, stack not written", static_cast<int>(m_creatType));
        return;
    }
    builder.AddAttribute(L"Type", name);
    builder.AddAttribute(L"Count", sh_uint(static_cast<uint32_t>(m_count)));
}

// ---- iArmy -----------------------------------------------------------------------------------

bool iArmy::IsEmpty() const {
    for (const iCreatGroup& g : m_groups)
        if (g.IsValid()) return false;
    return true;
}

bool iArmy::CanAddGroup(CREATURE_TYPE type) const {
    for (const iCreatGroup& g : m_groups)
        if (g.Type() == type || !g.IsValid()) return true;
    return false;
}

int32_t iArmy::CreatureCount(CREATURE_TYPE type) const {
    int32_t total = 0;
    for (const iCreatGroup& g : m_groups)
        if (g.Type() == type) total += g.Count();
    return total;
}

int32_t iArmy::AddGroup(CREATURE_TYPE type, int32_t count) {
    if (count > 0) {
        // The whole army is searched for the type before an empty slot is considered; otherwise a
        // gap ahead of the existing stack would receive a second one.
        for (uint32_t i = 0; i < SLOTS; ++i) {
            if (m_groups[i].Type() == type) {
                m_groups[i].SetCount(m_groups[i].Count() + count);
                return static_cast<int32_t>(i);
            }
        }
        return PushGroup(type, count);
    }
    // Adding nothing clears away a typed stack of 0. Only the first slot of the type is looked at,
    // and its index is returned either way.
    if (count == 0) {
        for (uint32_t i = 0; i < SLOTS; ++i) {
            if (m_groups[i].Type() != type) continue;
            if (m_groups[i].Count() == 0) m_groups[i].Reset();
            return static_cast<int32_t>(i);
        }
        return -1;
    }
    // Taking 8 from stacks of 5 in slot 0 and 10 in slot 2 empties slot 0, leaves 3 to take,
    // brings slot 2 down to 7 and returns 2. If the army holds too few, all of that type go and
    // the result is -1.
    int32_t remaining = -count;
    for (uint32_t i = 0; i < SLOTS; ++i) {
        iCreatGroup& g = m_groups[i];
        if (g.Type() != type) continue;
        if (g.Count() >= remaining) {
            g.SetCount(g.Count() - remaining);
            if (g.Count() == 0) g.Reset();
            return static_cast<int32_t>(i);
        }
        remaining -= g.Count();
        g.Reset();
    }
    return -1;
}

// Does not look for a stack of the same type, so duplicates can arise; JoinGroups merges them.
int32_t iArmy::PushGroup(CREATURE_TYPE type, int32_t count) {
    for (uint32_t i = 0; i < SLOTS; ++i) {
        if (!m_groups[i].IsValid()) {
            m_groups[i].Set(type, count);
            return static_cast<int32_t>(i);
        }
    }
    return -1;
}

bool iArmy::JoinGroups() {
    bool merged = false;
    for (uint32_t i = 0; i + 1 < SLOTS; ++i) {
        for (uint32_t j = i + 1; j < SLOTS; ++j) {
            // Without the validity test two empty slots would match each other and be reported as
            // a merge. Emptied slots stay in place; later stacks do not move up.
            if (m_groups[i].IsValid() && m_groups[j].Type() == m_groups[i].Type()) {
                m_groups[i].SetCount(m_groups[i].Count() + m_groups[j].Count());
                m_groups[j].Reset();
                merged = true;
            }
        }
    }
    return merged;
}

void iArmy::ResetArmy() {
    for (iCreatGroup& g : m_groups) g.Reset();
    // A hero's record empties its army as its army's element begins.
    m_namedSlots = 0;
}

int32_t iArmy::SlowestSpeed() const {
    int32_t slowest = 21;
    for (const iCreatGroup& g : m_groups) {
        if (!g.IsValid()) continue;
        if (const CREAT_DESCRIPTOR* desc = FindCreatureDesc(g.Type()); desc && desc->speed < slowest)
            slowest = desc->speed;
    }
    return slowest;
}

int32_t iArmy::WeakestCreaturesIdx() const {
    int32_t best = -1;
    uint32_t bestPower = 0;
    for (uint32_t i = 0; i < SLOTS; ++i) {
        if (!m_groups[i].IsValid()) continue;
        const CREAT_DESCRIPTOR* desc = FindCreatureDesc(m_groups[i].Type());
        if (!desc) continue;
        // The -1 test lets the first creature in whatever its power, so the start value of
        // bestPower is never compared. The strict comparison keeps the earlier slot on ties.
        if (best == -1 || desc->powerindex < bestPower) {
            best = static_cast<int32_t>(i);
            bestPower = desc->powerindex;
        }
    }
    return best;
}

// Weighs whole stacks: 20 creatures of power index 50 make 1000 and a single one of 900 makes 900,
// so the single one's slot is returned, while WeakestCreaturesIdx would pick the 20.
int32_t iArmy::WeakestGroupIdx() const {
    int32_t best = -1;
    uint32_t bestPower = 0;
    for (uint32_t i = 0; i < SLOTS; ++i) {
        if (!m_groups[i].IsValid()) continue;
        const CREAT_DESCRIPTOR* desc = FindCreatureDesc(m_groups[i].Type());
        if (!desc) continue;
        const uint32_t power = static_cast<uint32_t>(m_groups[i].Count()) * desc->powerindex;
        if (best == -1 || power < bestPower) {
            best = static_cast<int32_t>(i);
            bestPower = power;
        }
    }
    return best;
}

CREATURE_TYPE iArmy::StrongestCreature() const {
    CREATURE_TYPE best = CREAT_UNKNOWN;
    uint32_t bestPower = 0;
    for (const iCreatGroup& g : m_groups) {
        if (!g.IsValid()) continue;
        const CREAT_DESCRIPTOR* desc = FindCreatureDesc(g.Type());
        if (desc && desc->powerindex > bestPower) {
            best = g.Type();
            bestPower = desc->powerindex;
        }
    }
    return best;
}

int32_t iArmy::MoraleModifier() const {
    DistinctValues nations;
    bool undead = false;
    for (const iCreatGroup& g : m_groups) {
        if (!g.IsValid()) continue;
        const CREAT_DESCRIPTOR* desc = FindCreatureDesc(g.Type());
        if (!desc) continue;
        nations.Insert(desc->nation);
        if (desc->nation == NATION_UNDEADS) undead = true;
    }
    // Indexed by the number of nations: entry 0 serves an army with no known creature, and six
    // nations share the entry for five. Three nations, undead among them, give -1 and then -2.
    static constexpr int32_t kByNations[] = {1, 1, 0, -1, -2, -3};
    int32_t morale = kByNations[std::min<size_t>(nations.Size(), 5)];
    if (undead) --morale;
    return morale;
}

int32_t iArmy::FearFactor() const {
    DistinctValues types;
    for (const iCreatGroup& g : m_groups) {
        if (!g.IsValid()) continue;
        const CREAT_DESCRIPTOR* desc = FindCreatureDesc(g.Type());
        // The type goes in, not the stack, so two stacks of one fearsome creature count once.
        if (desc && (desc->perks & CPERK_FEAR)) types.Insert(g.Type());
    }
    return static_cast<int32_t>(types.Size());
}

void iArmy::LoadFromXML(const iWideString& path, const Attributes& attributes, bool flag) {
    ReadCreature(path, attributes, flag, false);
}

void iArmy::LoadTemplateFromXML(const iWideString& path, const Attributes& attributes, bool flag) {
    ReadCreature(path, attributes, flag, true);
}

// Both loaders end here and differ only in keepPlaceholder. A record is spread over several calls,
// one per element, so the named-slot bits are kept in the army between them.
void iArmy::ReadCreature(const iWideString& path, const Attributes& attributes, bool flag, bool keepPlaceholder) {
    // The army's own element begins its record: what the army held before (a
    // treasure's drawn guards) is not the record's and may be replaced.
    if (path.Empty()) m_namedSlots = 0;
    if (path != iWideString(L"Creature")) return;
    iCreatGroup group;
    group.LoadFromXML(path, attributes, flag);
    // A missing count, "0" and "RANDOM" all ask for a random size.
    if (!keepPlaceholder || !group.IsPlaceholder()) group.InitRandoms();
    // All bits set stands for no slot given and is tested before the range, or such elements would
    // be skipped as out of range. Any random draws are already done, so an element refused below
    // has still moved the generator on.
    const uint32_t slot = attributes.Has(L"Slot") ? attributes[L"Slot"].GetUInt(10) : 0xFFFFFFFFu;
    if (slot == 0xFFFFFFFFu) {
        PushGroup(group.Type(), group.Count());
    } else if (slot >= SLOTS) {
        LOG_WARN("vd", "army slot out of range: %s, creature element skipped", attributes[L"Slot"]);
    } else if (!FirstInSlot(slot)) {
        LOG_RECORD_WARN("army slot %u given twice: creature %s refused, the first one kept", slot, attributes[L"Type"]);
    } else {
        m_groups[slot] = group;
    }
}

// Slot 2 maps to bit value 4, and six slots fit the 8-bit field. The caller checks the range
// first, since the cast would cut off a bit beyond the eighth.
bool iArmy::FirstInSlot(uint32_t slot) {
    const auto bit = static_cast<uint8_t>(1u << slot);
    if (m_namedSlots & bit) return false;
    m_namedSlots = static_cast<uint8_t>(m_namedSlots | bit);
    return true;
}

void iArmy::WriteToXML(XmlBuilder& builder) const {
    for (uint32_t i = 0; i < SLOTS; ++i) {
        const iCreatGroup& group = m_groups[i];
        if (!group.IsValid()) continue;
        // Tested before the element is opened; the stack's own writer would refuse too late and
        // leave an element with only a slot number.
        if (!CreatureTypeName(group.Type())) {
            LOG_WARN("vd", "army slot %u holds creature type %d, which has no name; not written", i,
                     static_cast<int>(group.Type()));
            continue;
        }
        builder.StartElement(L"Creature");
        builder.AddAttribute(L"Slot", sh_uint(i));
        group.WriteToXML(builder);
        builder.EndElement();
    }
}
