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

    // A creature name as maps and game data write it: "Random" and "Random1" ..
    // "Random6" give the placeholders, any other text goes through the creature names
    // (a number after a warning). Case-sensitive; the flag is not used.
    static CREATURE_TYPE InterpretCreatureType(const iWideString& text, bool flag);

protected:
    iArmy m_Army;
    int32_t m_lastChangedSlot = -1;
};
