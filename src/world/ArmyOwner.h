// The base of every object that carries an army: heroes, castles, constructions,
// map items, map events and treasure variants.
#pragma once

#include <cstdint>

#include "core/Enums.h"
#include "core/XmlSavable.h"
#include "world/Army.h"

class iHero;
class iCastle;
class iPlayer;

class iArmyOwner : public XMLSavable {
public:
    iArmyOwner() = default;
    iArmyOwner(const iArmyOwner&) = default;
    iArmyOwner& operator=(const iArmyOwner&) = default;
    ~iArmyOwner() override;

    // Hands the element to the army; nothing is recorded or notified.
    void LoadFromXML(const iWideString& path, const Attributes& attributes, bool flag) override;
    void WriteToXML(XmlBuilder& builder) const override;

    // Who stands behind the army; nobody in the base.
    virtual iHero* GetArmyOwnerHero() { return nullptr; }
    virtual iCastle* GetArmyOwnerCastle() { return nullptr; }
    virtual iPlayer* GetArmyOwnerPlayer() { return nullptr; }
    // Whether the owner may be left without any stack.
    virtual bool CanBeEmpty() const { return true; }

    const iArmy& Army() const { return m_Army; }
    // The slot changed last, -1 for none.
    int32_t LastChangedSlot() const { return m_lastChangedSlot; }

    // Every typed slot of 0 gets its starting size; no notification.
    void InitArmy();
    // Every typed slot of 0 gets a random guard size; no notification.
    void InitArmyRandoms();
    // The sum of the six counts.
    int32_t TotalCreatures() const;

    // Changes of an army in play; each remembers the slot it changed. A slot outside
    // 0 .. 5 is refused with a warning and changes nothing.

    // Adds to the first slot of the type, else to the first empty slot. True when a
    // slot took them.
    bool AddGroupToArmy(CREATURE_TYPE type, int32_t count);
    void ResetArmy();
    void SetArmyGroup(int32_t idx, const iCreatGroup& group);
    // A count of 0 empties the slot.
    void SetArmyGroupCount(int32_t idx, int32_t count);
    void SetArmyGroupType(int32_t idx, CREATURE_TYPE type);
    void SetArmy(const iArmy& army);

    // A creature name as maps and game data write it: "Random" and "Random1" ..
    // "Random6" give the placeholders, any other text goes through the creature names
    // (a number after a warning). Case-sensitive; the flag is not used.
    static CREATURE_TYPE InterpretCreatureType(const iWideString& text, bool flag);

protected:
    // True for 0 .. 5; a warning naming the operation otherwise.
    static bool CheckSlot(int64_t idx, const char* what);

    iArmy m_Army;
    int32_t m_lastChangedSlot = -1;
};
