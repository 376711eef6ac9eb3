// The secondary skills a hero knows, in the order learned. Each known skill adds the
// amount of its level (SEKSKILL_DESC) to one of the hero's variable further skills, so
// every change takes the old level's amount away before adding the new one.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "catalogue/HeroProtos.h"  // iSecSkillEntry
#include "core/Enums.h"
#include "world/FurtSkills.h"

class iSecSkillsCtr {
public:
    // A hero learns no new skill past this many, by a level-up or a reward.
    static constexpr size_t kMaxSkills = 8;

    explicit iSecSkillsCtr(iFurtSkills& varFurtSkills) : m_furtSkills(varFurtSkills) {}
    iSecSkillsCtr(const iSecSkillsCtr&) = delete;
    iSecSkillsCtr& operator=(const iSecSkillsCtr&) = delete;

    // The level, -1 when the hero lacks the skill.
    int32_t SkillLevel(SECONDARY_SKILLS skill) const;
    // Appends an entry and adds its amount; neither repeats nor limits are checked.
    // A skill or level outside its table is refused with a warning.
    void Set(SECONDARY_SKILLS skill, SECSKILL_LEVEL level);
    void Set(const std::vector<iSecSkillEntry>& entries);
    // Takes every entry's amount away and forgets the skills.
    void Reset();
    // One level up: a known skill goes to its next level (none past EXPERT), a new one
    // comes in at BASIC whatever the number of known skills.
    void Inc(SECONDARY_SKILLS skill);
    // A change by delta levels (rewards). A skill the hero lacks is learned at level
    // delta - 1, at most EXPERT, when delta is above 0 and fewer than kMaxSkills are
    // known; a known one ends at most at EXPERT and is forgotten below BASIC. Returns
    // the level after the change, -1 when the hero lacks the skill.
    int32_t Inc(SECONDARY_SKILLS skill, int32_t delta);

    const std::vector<iSecSkillEntry>& Entries() const { return m_entries; }
    size_t Count() const { return m_entries.size(); }

private:
    void Apply(int skill, int level, int sign);

    iFurtSkills& m_furtSkills;
    std::vector<iSecSkillEntry> m_entries;
};
