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

    // ---- Changes that tell the game: a hero's army or a castle's garrison changed, then
    // (unless noted) the owner's player is tested for victory or defeat. A slot outside
    // 0 .. 5 is refused with a warning and changes nothing.

    // The first empty slot takes the stack. True when it was placed or the count is
    // below 1.
    bool PushGroupToArmy(CREATURE_TYPE type, int32_t count);
    // Adds to the first slot of the type, else to the first empty slot; a count of 0 or
    // less takes creatures away. True when a slot took them or the count is below 1.
    bool AddGroupToArmy(CREATURE_TYPE type, int32_t count);
    // Merges slots of one type; true when anything merged.
    bool JoinArmyGroups();
    void UpgradeArmyGroup(uint32_t idx, iCreatGroup::UpgradeWay way);
    void ResetArmy();
    void SetArmyGroup(int32_t idx, const iCreatGroup& group);
    void ResetArmyGroup(int32_t idx);
    // A count of 0 empties the slot.
    void SetArmyGroupCount(int32_t idx, int32_t count);
    // A result of 0 leaves the slot typed.
    void AddArmyGroupCount(int32_t idx, int32_t amount);
    // The empty type empties the slot.
    void SetArmyGroupType(int32_t idx, CREATURE_TYPE type);
    void GrowArmyGroup(int32_t idx, uint32_t steps);
    void SetArmy(const iArmy& army);
    // Slot i of this owner and slot j of the other owner (this one when null) trade
    // their stacks. Tells the game of this owner, then of the other; only this owner's
    // player is tested.
    void SwapArmyGroups(int32_t i, int32_t j, iArmyOwner* other);

    // Every typed slot of 0 gets its starting size; no notification.
    void InitArmy();
    // Every slot is set up for play (iCreatGroup::InitRandoms: a random placeholder
    // becomes a creature, a typed slot of 0 gets a random guard size); no notification.
    void InitArmyRandoms();
    // The sum of the six counts.
    int32_t TotalCreatures() const;

    // A creature name as maps and game data write it: "Random" and "Random1" ..
    // "Random6" give the placeholders, any other text goes through the creature names
    // (a number after a warning). Case-sensitive; the flag is not used.
    static CREATURE_TYPE InterpretCreatureType(const iWideString& text, bool flag);

protected:
    // Tells the game which army changed: the hero's, else the castle's garrison.
    void NotifyArmyChanged();
    // The owner's player, if any, is tested for victory or defeat.
    void CheckVictory();
    // True for 0 .. 5; a warning naming the operation otherwise.
    static bool CheckSlot(int64_t idx, const char* what);

    iArmy m_Army;
    int32_t m_lastChangedSlot = -1;
};
