/*
 * A SecondarySkill element picks a row of the table, and the Basic, Advanced and Expert elements
 * inside it each fill one level of that row. The row is kept in m_current between calls, so a
 * level belongs to the last skill element read before it. Elements with other paths are passed
 * over without a message.
 */
#include "catalogue/SecSkillsReader.h"

#include "core/EnumNames.h"
#include "core/EnumRead.h"

namespace {

constexpr const char* kGroup = "secskills_loading";

int LevelOfPath(const iWideString& path) {
    if (path == L"SecondarySkills.SecondarySkill.Basic") return SSLVL_BASIC;
    if (path == L"SecondarySkills.SecondarySkill.Advanced") return SSLVL_ADVANCED;
    if (path == L"SecondarySkills.SecondarySkill.Expert") return SSLVL_EXPERT;
    return -1;
}

}  // namespace

bool xmlSecSkillsReader::OnEnterElement(const iWideString& path, const Attributes& attributes) {
    if (path == L"SecondarySkills.SecondarySkill") {
        // An unknown id gives -1, so the levels that follow are skipped instead of overwriting the
        // skill before.
        m_current = ENUM_INDEX(SECSKILL_ID, attributes[L"id"], kGroup).value_or(-1);
        return true;
    }
    const int level = LevelOfPath(path);
    if (level < 0) return true;
    if (m_current < 0) {
        LOG_WARN(kGroup, "%s without a valid secondary skill, skipped", path);
        return true;
    }
    // The hero indexes its further skills with the value, so it must name one.
    const std::optional<int> furtSkill = ENUM_INDEX(FURTSKILL_ID, attributes[L"FurtSkill"], kGroup);
    const int amount = attributes[L"Amount"].GetInt(10);
    // The pair is written whole or not at all: with a bad FurtSkill the level keeps its old skill
    // and amount.
    if (!furtSkill) return true;
    SEKSKILL_LEVEL_DESC& entry = m_table[m_current].levels[level];
    entry.furtSkill = *furtSkill;
    entry.amount = amount;
    return true;
}

bool xmlSecSkillsLoadFromFile(const iWideString& path) {
    return LoadXmlWithReader<xmlSecSkillsReader>(path, kGroup);
}

iWideString SecSkillsSummary() {
    int filled = 0;
    for (const SEKSKILL_DESCRIPTOR& row : SEKSKILL_DESC) {
        for (const SEKSKILL_LEVEL_DESC& entry : row.levels) {
            if (entry.furtSkill != 0 || entry.amount != 0) {
                ++filled;
                break;
            }
        }
    }
    return iFormat("secondary skills: %d of %d rows", filled, static_cast<int>(SECSK_COUNT));
}
