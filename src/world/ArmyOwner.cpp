/*
 * Wraps changes to an army so that the game hears of them. A changing method checks any slot
 * number it was given, alters m_Army, in many cases records the slot, and calls NotifyArmyChanged
 * and then CheckVictory; a refused slot returns before all of this. Derived classes name the hero,
 * castle or player through the virtual getters, and with the base's null answers no notice goes
 * out. Loading and the two Init methods bypass the notices.
 */
#include "world/ArmyOwner.h"

#include <utility>

#include "core/EnumNames.h"
#include "core/EnumRead.h"
#include "core/Log.h"
#include "game/Game.h"

iArmyOwner::~iArmyOwner() = default;

void iArmyOwner::LoadFromXML(const iWideString& path, const Attributes& attributes, bool flag) {
    m_Army.LoadFromXML(path, attributes, flag);
}

void iArmyOwner::WriteToXML(XmlBuilder& builder) const {
    m_Army.WriteToXML(builder);
}

void iArmyOwner::InitArmy() {
    for (uint32_t i = 0; i < iArmy::SLOTS; ++i) m_Army[i].Init();
    m_lastChangedSlot = -1;
}

void iArmyOwner::InitArmyRandoms() {
    for (uint32_t i = 0; i < iArmy::SLOTS; ++i) m_Army[i].InitRandoms();
    m_lastChangedSlot = -1;
}

int32_t iArmyOwner::TotalCreatures() const {
    int32_t total = 0;
    for (uint32_t i = 0; i < iArmy::SLOTS; ++i) total += m_Army[i].Count();
    return total;
}

CREATURE_TYPE iArmyOwner::InterpretCreatureType(const iWideString& text, bool flag) {
    (void)flag;
    // Placeholder names are tried first, against the same names CreatureTypeName gives the writer,
    // so a saved placeholder reads back as the same code.
    for (int type = CREAT_RANDOM; type <= CREAT_RANDOM_L6; ++type)
        if (text == CreatureTypeName(static_cast<CREATURE_TYPE>(type))) return static_cast<CREATURE_TYPE>(type);
    return static_cast<CREATURE_TYPE>(ENUM_VALUE(CREAT_ID, text, "vd"));
}

// ---- Changes that tell the game -------------------------------------------------------------

void iArmyOwner::NotifyArmyChanged() {
    // A hero takes precedence: the castle is asked only when no hero stands behind the army.
    if (iHero* hero = GetArmyOwnerHero()) {
        Game().OnHeroArmyChanged(hero);
    } else if (iCastle* castle = GetArmyOwnerCastle()) {
        Game().OnCastleGarrisonChanged(castle);
    }
}

void iArmyOwner::CheckVictory() {
    if (iPlayer* player = GetArmyOwnerPlayer()) Game().CheckPlayerWinAndLose(player);
}

// The 64-bit index holds both the signed and the unsigned slot numbers of the callers unchanged,
// so a huge unsigned one cannot turn negative on the way and is logged as it was given.
bool iArmyOwner::CheckSlot(int64_t idx, const char* what) {
    if (idx >= 0 && idx < static_cast<int64_t>(iArmy::SLOTS)) return true;
    LOG_WARN("vd", "%s: army slot %lld out of range, refused", what, static_cast<long long>(idx));
    return false;
}

bool iArmyOwner::PushGroupToArmy(CREATURE_TYPE type, int32_t count) {
    // The empty type would leave a count in an empty slot.
    const int32_t slot = type == CREAT_UNKNOWN ? -1 : m_Army.PushGroup(type, count);
    // With no empty slot left this records -1; a count of 0 or the empty type leaves the earlier
    // record.
    if (count != 0 && type != CREAT_UNKNOWN) m_lastChangedSlot = slot;
    NotifyArmyChanged();
    CheckVictory();
    return slot != -1 || count < 1;
}

bool iArmyOwner::AddGroupToArmy(CREATURE_TYPE type, int32_t count) {
    const int32_t slot = type == CREAT_UNKNOWN ? -1 : m_Army.AddGroup(type, count);
    if (count != 0 && type != CREAT_UNKNOWN) m_lastChangedSlot = slot;
    NotifyArmyChanged();
    CheckVictory();
    // Taking away reports true even when the army held too few and AddGroup returned -1; only a
    // failed addition gives false.
    return slot != -1 || count < 1;
}

bool iArmyOwner::JoinArmyGroups() {
    const bool merged = m_Army.JoinGroups();
    NotifyArmyChanged();
    CheckVictory();
    return merged;
}

void iArmyOwner::UpgradeArmyGroup(uint32_t idx, iCreatGroup::UpgradeWay way) {
    if (!CheckSlot(idx, "upgrade")) return;
    m_Army[idx].Upgrade(way);
    // The slot is recorded after the notice here, so code run by the notice still finds the
    // earlier LastChangedSlot. In AddArmyGroupCount, SetArmyGroupType and GrowArmyGroup the record
    // comes first.
    NotifyArmyChanged();
    m_lastChangedSlot = static_cast<int32_t>(idx);
    CheckVictory();
}

void iArmyOwner::ResetArmy() {
    m_Army.ResetArmy();
    NotifyArmyChanged();
    CheckVictory();
}

void iArmyOwner::SetArmyGroup(int32_t idx, const iCreatGroup& group) {
    if (!CheckSlot(idx, "set stack")) return;
    // A group of the empty type may still carry a count; ResetGroup clears both.
    if (group.IsValid()) {
        m_Army[static_cast<uint32_t>(idx)] = group;
    } else {
        m_Army.ResetGroup(static_cast<uint32_t>(idx));
    }
    NotifyArmyChanged();
    m_lastChangedSlot = idx;
    CheckVictory();
}

void iArmyOwner::ResetArmyGroup(int32_t idx) {
    if (!CheckSlot(idx, "empty stack")) return;
    m_Army.ResetGroup(static_cast<uint32_t>(idx));
    NotifyArmyChanged();
    CheckVictory();
}

void iArmyOwner::SetArmyGroupCount(int32_t idx, int32_t count) {
    if (!CheckSlot(idx, "set count")) return;
    iCreatGroup& group = m_Army[static_cast<uint32_t>(idx)];
    if (count == 0) {
        group.Reset();
    } else if (group.IsValid()) {
        group.SetCount(count);
    } else {
        LOG_WARN("vd", "set count: army slot %d is empty, count %d refused", idx, count);
        return;
    }
    NotifyArmyChanged();
    m_lastChangedSlot = idx;
    CheckVictory();
}

void iArmyOwner::AddArmyGroupCount(int32_t idx, int32_t amount) {
    if (!CheckSlot(idx, "add count")) return;
    iCreatGroup& group = m_Army[static_cast<uint32_t>(idx)];
    if (!group.IsValid()) {
        LOG_WARN("vd", "add count: army slot %d is empty, %d creatures refused", idx, amount);
        return;
    }
    // Added as unsigned because signed overflow is undefined in C++. Negative amounts still work:
    // 10 and -3 give 7.
    group.SetCount(static_cast<int32_t>(static_cast<uint32_t>(group.Count()) + static_cast<uint32_t>(amount)));
    m_lastChangedSlot = idx;
    NotifyArmyChanged();
    CheckVictory();
}

void iArmyOwner::SetArmyGroupType(int32_t idx, CREATURE_TYPE type) {
    if (!CheckSlot(idx, "set type")) return;
    iCreatGroup& group = m_Army[static_cast<uint32_t>(idx)];
    if (type == CREAT_UNKNOWN) {
        group.Reset();
    } else {
        group.SetType(type);
    }
    m_lastChangedSlot = idx;
    NotifyArmyChanged();
    CheckVictory();
}

void iArmyOwner::GrowArmyGroup(int32_t idx, uint32_t steps) {
    if (!CheckSlot(idx, "grow")) return;
    m_Army[static_cast<uint32_t>(idx)].Grow(steps);
    m_lastChangedSlot = idx;
    NotifyArmyChanged();
    CheckVictory();
}

void iArmyOwner::SetArmy(const iArmy& army) {
    // Copies the stacks by value, along with the named-slot bits, so later changes to the source
    // do not show here.
    m_Army = army;
    m_lastChangedSlot = -1;
    NotifyArmyChanged();
    CheckVictory();
}

void iArmyOwner::SwapArmyGroups(int32_t i, int32_t j, iArmyOwner* other) {
    if (!CheckSlot(i, "swap") || !CheckSlot(j, "swap")) return;
    iArmyOwner& target = other ? *other : *this;
    // With no other owner both slots lie in this army, and i equal to j changes nothing.
    // LastChangedSlot stays as it was in both owners.
    std::swap(m_Army[static_cast<uint32_t>(i)], target.m_Army[static_cast<uint32_t>(j)]);
    NotifyArmyChanged();
    if (other) other->NotifyArmyChanged();
    CheckVictory();
}
