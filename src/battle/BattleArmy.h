// The creature stacks of one battle side. Groups keep their place in the list for the
// whole battle, dead or alive, so the army writes its survivors back slot by slot;
// summoned groups are appended and never written back.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "battle/BattleActMemory.h"
#include "battle/BattleGeometry.h"
#include "core/Geometry.h"

class iArmy;
class iArmyOwner;
class iBattleGroup;
class iBattleMember;
class iBattleWrapper;
class iCreatGroup;

class iBattleArmy {
public:
    explicit iBattleArmy(iBattleWrapper* driver) : m_wrapper(driver) {}
    iBattleArmy(const iBattleArmy&) = delete;
    iBattleArmy& operator=(const iBattleArmy&) = delete;
    ~iBattleArmy();

    // One group per typed slot, in slot order. moraleBonus joins the army's own
    // mix-of-nations modifier. A slot without creatures or of a type that names no
    // creature is passed over with a warning.
    void Init(const iArmy& army, iBattleMember* side, int32_t moraleBonus);
    // Takes ownership.
    void AddGroup(std::unique_ptr<iBattleGroup> group);
    // A group of the stack placed on the cell; null, with a warning, for a stack that
    // names no creature or holds none.
    iBattleGroup* Summon(const iCreatGroup& stack, const iPoint& cell);
    void Synchronize(iArmyOwner* owner);

    // Gold value of the living groups: the base of a surrender's price.
    int32_t Cost() const;
    // Power of the living groups: the battle AI's measure of strength.
    int32_t ArmyPower() const;

    iBattleMember* Member() const { return m_member; }
    size_t Count() const { return m_groups.size(); }
    // idx must be below Count().
    iBattleGroup* At(size_t idx) const { return m_groups[idx].get(); }
    // Groups that are not dead.
    size_t AliveCount() const { return static_cast<size_t>(m_living); }
    // Some group is not dead: the end of the battle is checked after every act.
    bool AnyAlive() const { return m_living > 0; }
    // The count each group of the army keeps up to date; no other army's group does.
    const int32_t* LivingCount() const { return &m_living; }

    // What the turns' pass maps were last made of, kept by the reach code from one turn
    // to the next: a turn then redoes only the cells of the groups that moved, died or
    // came back since, against the same enemy army and base.
    struct FieldCells {
        static constexpr size_t CELLS = size_t(BATTLE_FIELD_W) * BATTLE_FIELD_H;
        static constexpr size_t MAX_LIVING = 32;
        bool valid = false;  // the rest holds
        const iBattleArmy* enemy = nullptr;
        uint32_t epoch = 0;  // iBattleGroup::CellsEpoch() when last brought up to date
        size_t groups = 0;   // the groups looked at; the ones after them are new
        size_t living = 0;
        iBattleGroup* livingGroups[MAX_LIVING];
        uint8_t counts[CELLS + 1];  // living groups on each cell
        uint8_t ground[CELLS];      // the base the views were made on
    };
    FieldCells& Field() { return m_field; }

private:
    iBattleMember* m_member = nullptr;  // not owned
    iBattleWrapper* m_wrapper;          // not owned
    // Kept for the battle: the block comes from the act memory, not from the heap at
    // every battle.
    std::vector<std::unique_ptr<iBattleGroup>, iActAllocator<std::unique_ptr<iBattleGroup>>> m_groups;
    // The living groups, counted by the groups themselves as they die and come back.
    int32_t m_living = 0;
    FieldCells m_field;
};
