/*
 * Builds one side's list of groups from its world army and adds up their worth. Init, AddGroup and
 * Summon each append to m_groups and hook the new group to m_living through CountLivingIn, so the
 * living count needs no walk over the list. Nothing here removes a group, so an index stays good
 * once given.
 */
#include "battle/BattleArmy.h"

#include <climits>

#include "battle/BattleGroup.h"
#include "core/CreatureDesc.h"
#include "core/Log.h"
#include "world/Army.h"

namespace {

constexpr const char* kLogGroup = "battle_engine";

// A stack the battle can field: a creature with a row, and at least one of it.
bool Fieldable(const iCreatGroup& stack) {
    return FindCreatureDesc(stack.Type()) && stack.Count() > 0;
}

// Caps the top only: 3,000,000,000 becomes 2,147,483,647. A total must not fall below INT32_MIN.
int32_t Saturate(int64_t value) {
    return value > INT32_MAX ? INT32_MAX : static_cast<int32_t>(value);
}

}  // namespace

// Defined here, where iBattleGroup is a complete type, as the unique_ptrs need to delete their
// groups.
iBattleArmy::~iBattleArmy() = default;

void iBattleArmy::Init(const iArmy& army, iBattleMember* side, int32_t moraleBonus) {
    m_member = side;
    const int32_t bonus = moraleBonus + army.MoraleModifier();
    // Room for a summoned group or two as well.
    m_groups.reserve(m_groups.size() + iArmy::SLOTS + 2);
    for (uint32_t slot = 0; slot < iArmy::SLOTS; ++slot) {
        const iCreatGroup& stack = army.At(slot);
        // An empty slot is ordinary and passes without the warning below.
        if (stack.Type() == CREAT_UNKNOWN) continue;
        if (!Fieldable(stack)) {
            LOG_WARN(kLogGroup, "army slot %d (creature %d, count %d) cannot fight: skipped", static_cast<int>(slot),
                     static_cast<int>(stack.Type()), stack.Count());
            continue;
        }
        m_groups.push_back(std::make_unique<iBattleGroup>(stack, static_cast<int32_t>(slot), side, m_wrapper, bonus));
        m_groups.back()->CountLivingIn(&m_living);
    }
}

void iBattleArmy::AddGroup(std::unique_ptr<iBattleGroup> group) {
    if (!group) return;
    group->CountLivingIn(&m_living);
    m_groups.push_back(std::move(group));
}

iBattleGroup* iBattleArmy::Summon(const iCreatGroup& stack, const iPoint& cell) {
    if (!Fieldable(stack)) {
        LOG_WARN(kLogGroup, "cannot summon %d creatures of type %d", stack.Count(), static_cast<int>(stack.Type()));
        return nullptr;
    }
    // Slot -1 stands for no army slot, and the bonus of 0 keeps Init's morale bonus from a
    // summoned group.
    auto group = std::make_unique<iBattleGroup>(stack, -1, m_member, m_wrapper, 0);
    group->Place(cell);
    group->CountLivingIn(&m_living);
    m_groups.push_back(std::move(group));
    return m_groups.back().get();
}

void iBattleArmy::Synchronize(iArmyOwner* owner) {
    for (const auto& group : m_groups) group->Synchronize(owner);
}

int32_t iBattleArmy::Cost() const {
    int64_t total = 0;
    // The count is widened before the product, so neither product nor sum overflows 32 bits.
    for (const auto& group : m_groups)
        if (group->IsAlive()) total += int64_t{group->Count()} * group->Desc().buycost[MINERAL_GOLD];
    return Saturate(total);
}

int32_t iBattleArmy::ArmyPower() const {
    int64_t total = 0;
    for (const auto& group : m_groups)
        if (group->IsAlive()) total += int64_t{group->Count()} * group->Desc().powerindex;
    return Saturate(total);
}
