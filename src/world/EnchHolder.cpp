/*
 * Keeps a list of enchantments and the skill table in step: Add and RemoveAt apply opposite
 * changes, and RemoveAll and Clear go through RemoveAt so that no modifier stays behind.
 */
#include "world/EnchHolder.h"

#include "core/Log.h"

bool iEnchHolder::Valid(const iEnchItem& item) {
    const bool skillOk = item.skill >= FSK_INVALID && item.skill < FSK_COUNT;
    const bool durationOk = item.duration >= 0 && item.duration < ENDUR_COUNT;
    if (skillOk && durationOk) return true;
    LOG_WARN("vd", "enchantment of skill %d and duration %d refused", item.skill, item.duration);
    return false;
}

bool iEnchHolder::Add(const iEnchItem& item) {
    if (!Valid(item)) return false;
    m_items.push_back(item);
    if (item.skill != FSK_INVALID) m_furtSkills[item.skill] += item.modifier;
    return true;
}

bool iEnchHolder::Restore(const iEnchItem& item) {
    if (!Valid(item)) return false;
    // Adding the modifier here would count it twice: a saved skill of 5 that includes 2 would
    // become 7, and removal would bring it back only to 5.
    m_items.push_back(item);
    return true;
}

void iEnchHolder::RemoveAt(size_t idx) {
    if (idx >= m_items.size()) {
        LOG_WARN("vd", "no enchantment %u of %u to remove", static_cast<unsigned>(idx),
                 static_cast<unsigned>(m_items.size()));
        return;
    }
    const iEnchItem& item = m_items[idx];
    // item refers into m_items, so its modifier is taken away before erase invalidates it.
    if (item.skill != FSK_INVALID) m_furtSkills[item.skill] -= item.modifier;
    m_items.erase(m_items.begin() + static_cast<std::ptrdiff_t>(idx));
}

size_t iEnchHolder::RemoveAll(ENCH_DURATION duration) {
    size_t removed = 0;
    // After a removal the next item has moved into the same place.
    for (size_t i = 0; i < m_items.size();) {
        if (m_items[i].duration == duration) {
            RemoveAt(i);
            ++removed;
        } else {
            ++i;
        }
    }
    return removed;
}

// Working from the back means that no erase has to move later items.
void iEnchHolder::Clear() {
    while (!m_items.empty()) RemoveAt(m_items.size() - 1);
}
