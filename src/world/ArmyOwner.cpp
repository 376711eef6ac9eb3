#include "world/ArmyOwner.h"

#include "core/EnumNames.h"
#include "core/EnumRead.h"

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
    static const wchar_t* const kRandomNames[] = {L"Random",  L"Random1", L"Random2", L"Random3",
                                                  L"Random4", L"Random5", L"Random6"};
    for (int i = 0; i < 7; ++i)
        if (text == kRandomNames[i]) return static_cast<CREATURE_TYPE>(CREAT_RANDOM + i);
    return static_cast<CREATURE_TYPE>(ENUM_VALUE(CREAT_ID, text, "vd"));
}
