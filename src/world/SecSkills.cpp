/*
 * Keeps a hero's skill entries and the bonuses they give in step. Set, Reset and both forms of Inc
 * change the entries and call Apply, which alone writes to the shared iFurtSkills object, with
 * sign +1 to add and -1 to take away. Set checks the table ranges before storing, so later calls
 * can index SEKSKILL_DESC by an entry without checking again.
 */
#include "world/SecSkills.h"

#include <algorithm>
#include <cstdint>

#include "core/HeroDesc.h"
#include "core/Log.h"

namespace {

bool ValidSkill(int skill) {
    return skill >= 0 && skill < SECSK_COUNT;
}
bool ValidLevel(int level) {
    return level >= 0 && level < SSLVL_COUNT;
}

}  // namespace

int32_t iSecSkillsCtr::SkillLevel(SECONDARY_SKILLS skill) const {
    for (const iSecSkillEntry& e : m_entries)
        if (e.m_skill == skill) return e.m_level;
    return -1;
}

void iSecSkillsCtr::Apply(int skill, int level, int sign) {
    const SEKSKILL_LEVEL_DESC& bonus = SEKSKILL_DESC[skill].levels[level];
    if (bonus.furtSkill < 0 || bonus.furtSkill >= FSK_COUNT) return;  // a row the file never filled
    const int32_t now = m_furtSkills[bonus.furtSkill];
    // Widened to 64 bits before multiplying, so the signed amount cannot overflow on its way into
    // Sum.
    m_furtSkills[bonus.furtSkill] = iFurtSkills::Sum(now, int64_t{sign} * bonus.amount);
}

void iSecSkillsCtr::Set(SECONDARY_SKILLS skill, SECSKILL_LEVEL level) {
    if (!ValidSkill(skill) || !ValidLevel(level)) {
        LOG_WARN("vd", "secondary skill %d at level %d refused", static_cast<int>(skill), static_cast<int>(level));
        return;
    }
    m_entries.push_back({skill, level});
    Apply(skill, level, +1);
}

void iSecSkillsCtr::Set(const std::vector<iSecSkillEntry>& entries) {
    for (const iSecSkillEntry& e : entries) Set(e.m_skill, e.m_level);
}

void iSecSkillsCtr::Reset() {
    for (const iSecSkillEntry& e : m_entries) Apply(e.m_skill, e.m_level, -1);
    m_entries.clear();
}

void iSecSkillsCtr::Inc(SECONDARY_SKILLS skill) {
    for (iSecSkillEntry& e : m_entries) {
        if (e.m_skill != skill) continue;
        // Leaves before Apply, so a skill at the top level keeps its bonus untouched.
        if (e.m_level + 1 >= SSLVL_COUNT) return;  // already expert
        Apply(e.m_skill, e.m_level, -1);
        e.m_level = static_cast<SECSKILL_LEVEL>(e.m_level + 1);
        Apply(e.m_skill, e.m_level, +1);
        return;
    }
    Set(skill, static_cast<SECSKILL_LEVEL>(0));
}

int32_t iSecSkillsCtr::Inc(SECONDARY_SKILLS skill, int32_t delta) {
    for (size_t i = 0; i < m_entries.size(); ++i) {
        iSecSkillEntry& e = m_entries[i];
        if (e.m_skill != skill) continue;
        // Taken off before the level is tested, because a forgotten skill must lose its bonus too.
        Apply(e.m_skill, e.m_level, -1);
        const int64_t level = static_cast<int64_t>(e.m_level) + delta;
        if (level < SSLVL_BASIC) {
            // Erasing invalidates e and shifts the later entries, so the loop must end here.
            m_entries.erase(m_entries.begin() + static_cast<std::ptrdiff_t>(i));
            return -1;
        }
        e.m_level = static_cast<SECSKILL_LEVEL>(std::min<int64_t>(level, SSLVL_EXPERT));
        Apply(e.m_skill, e.m_level, +1);
        return e.m_level;
    }
    if (delta <= 0 || m_entries.size() >= kMaxSkills) return -1;
    Set(skill, static_cast<SECSKILL_LEVEL>(std::min<int32_t>(delta - 1, SSLVL_EXPERT)));
    return SkillLevel(skill);
}
