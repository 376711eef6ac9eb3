// The alternative guarded contents of a treasury template: each treasury placed on
// the map picks one of them once and keeps its own copy.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "world/ArmyOwner.h"
#include "world/Rewards.h"

class iTrVarCtr {
public:
    // One variant: a guard army with a chance and rewards. No hero, castle or player
    // stands behind its army, so changes of it notify nobody.
    class Item : public iArmyOwner {
    public:
        explicit Item(uint32_t chance) : m_chance(chance) {}
        Item(const Item&) = default;
        Item& operator=(const Item&) = default;
        ~Item() override;

        // In percent.
        uint32_t Chance() const { return m_chance; }
        const iRewardsCtr& Rewards() const { return m_rewards; }
        // The variants reader fills the guard through LoadFromXML and the rewards here.
        iRewardsCtr& Rewards() { return m_rewards; }
        // A stack of the guard; a random placeholder stays one for each treasury to draw.
        void LoadFromXML(const iWideString& path, const Attributes& attributes, bool flag) override;

    private:
        uint32_t m_chance;
        iRewardsCtr m_rewards;
    };

    // Appends a variant with an empty guard army, the chance and no rewards.
    void AddVariant(uint32_t chance);

    // One draw of the game generator, taken even from an empty list, gives r = draw
    // modulo 100. The variants are tried in order: one whose chance is not below r is
    // taken, otherwise its chance is taken off r. Null when the chances add up to less
    // than r. So the first variant is taken for one value more than its chance.
    const Item* SelectVariant() const;
    // A treasury's first set-up: the chosen variant's guard and rewards become copies
    // in the treasury (which keeps its own when none is chosen); then the guard's random
    // creatures and every reward's random placeholders are resolved, so each treasury
    // fixes them once.
    void InitTreasure(iArmyOwner& guard, iRewardsCtr& rewards) const;

    size_t Count() const { return m_items.size(); }
    bool IsEmpty() const { return m_items.empty(); }
    const Item& operator[](size_t idx) const { return m_items[idx]; }
    Item& operator[](size_t idx) { return m_items[idx]; }
    // The variant added last, which its reader is filling; the list must not be empty.
    Item& Last() { return m_items.back(); }
    std::vector<Item>::const_iterator begin() const { return m_items.begin(); }
    std::vector<Item>::const_iterator end() const { return m_items.end(); }

private:
    std::vector<Item> m_items;
};
