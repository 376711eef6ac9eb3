// Enchantments: timed modifiers of a hero's variable further skills, given by morale
// and luck rewards and by constructions. Each lasts until the hero's next day, next
// week or the end of its next battle, and its amount is already part of the skill
// while it lasts; removing it takes exactly that amount away again.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "core/Enums.h"
#include "world/FurtSkills.h"

struct iEnchItem {
    // Whatever gave the enchantment; stored and saved, never compared.
    int32_t provider = 0;
    // The FURTHER_SKILLS value modified, FSK_INVALID for none.
    int32_t skill = FSK_INVALID;
    // ENCH_DURATION.
    int32_t duration = ENDUR_NEXTDAY;
    // The amount already added to the skill.
    int32_t modifier = 0;
    bool operator==(const iEnchItem&) const = default;
};

class iEnchHolder {
public:
    explicit iEnchHolder(iFurtSkills& varFurtSkills) : m_furtSkills(varFurtSkills) {}
    iEnchHolder(const iEnchHolder&) = delete;
    iEnchHolder& operator=(const iEnchHolder&) = delete;

    // Appends the enchantment and adds its modifier to its skill. A skill or duration
    // outside its table is refused with a warning (group "vd").
    bool Add(const iEnchItem& item);
    // Appends an enchantment whose modifier the skills already hold (a saved game).
    // Checked as Add.
    bool Restore(const iEnchItem& item);
    // Takes the item's modifier away from its skill (none for FSK_INVALID) and erases
    // it; the others keep their order. An index past the end changes nothing, with a
    // warning.
    void RemoveAt(size_t idx);
    // Every enchantment of the duration, through RemoveAt; how many went.
    size_t RemoveAll(ENCH_DURATION duration);
    // Every enchantment, through RemoveAt.
    void Clear();

    const std::vector<iEnchItem>& Items() const { return m_items; }
    size_t Count() const { return m_items.size(); }

private:
    static bool Valid(const iEnchItem& item);

    iFurtSkills& m_furtSkills;
    std::vector<iEnchItem> m_items;
};
