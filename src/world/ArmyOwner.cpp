#include "world/ArmyOwner.h"

#include "core/EnumNames.h"
#include "core/EnumRead.h"
#include "core/Log.h"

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

bool iArmyOwner::CheckSlot(int64_t idx, const char* what) {
    if (idx >= 0 && idx < static_cast<int64_t>(iArmy::SLOTS)) return true;
    LOG_WARN("vd", "%s: army slot %d out of range", what, static_cast<int>(idx));
    return false;
}

bool iArmyOwner::AddGroupToArmy(CREATURE_TYPE type, int32_t count) {
    const int32_t slot = m_Army.AddGroup(type, count);
    if (slot < 0) return false;
    m_lastChangedSlot = slot;
    return true;
}

void iArmyOwner::ResetArmy() {
    m_Army.ResetArmy();
    m_lastChangedSlot = -1;
}

void iArmyOwner::SetArmyGroup(int32_t idx, const iCreatGroup& group) {
    if (!CheckSlot(idx, "SetArmyGroup")) return;
    m_Army[static_cast<uint32_t>(idx)] = group;
    m_lastChangedSlot = idx;
}

void iArmyOwner::SetArmyGroupCount(int32_t idx, int32_t count) {
    if (!CheckSlot(idx, "SetArmyGroupCount")) return;
    iCreatGroup& group = m_Army[static_cast<uint32_t>(idx)];
    group.SetCount(count);
    if (count == 0) group.SetType(CREAT_UNKNOWN);
    m_lastChangedSlot = idx;
}

void iArmyOwner::SetArmyGroupType(int32_t idx, CREATURE_TYPE type) {
    if (!CheckSlot(idx, "SetArmyGroupType")) return;
    m_Army[static_cast<uint32_t>(idx)].SetType(type);
    m_lastChangedSlot = idx;
}

void iArmyOwner::SetArmy(const iArmy& army) {
    m_Army = army;
    m_lastChangedSlot = -1;
}

CREATURE_TYPE iArmyOwner::InterpretCreatureType(const iWideString& text, bool flag) {
    (void)flag;
    static const wchar_t* const kRandomNames[] = {L"Random",  L"Random1", L"Random2", L"Random3",
                                                  L"Random4", L"Random5", L"Random6"};
    for (int i = 0; i < 7; ++i)
        if (text == kRandomNames[i]) return static_cast<CREATURE_TYPE>(CREAT_RANDOM + i);
    return static_cast<CREATURE_TYPE>(ENUM_VALUE(CREAT_ID, text, "vd"));
}
