/*
 * Writes the tables indexed by hero type, taking the table row and column from the element path
 * itself. OnEnterElement splits the path into root, hero type, section and entry name, then the
 * section decides which table receives the attributes. Most sections address their cell by name,
 * but ultimate artifact bonuses fill slots in file order, so a counter is carried from one event
 * to the next and restarted when their section opens.
 */
#include "catalogue/HeroSkillsReader.h"

#include <optional>
#include <string_view>
#include <vector>

#include "core/EnumNames.h"
#include "core/EnumRead.h"
#include "core/Log.h"

namespace {

constexpr const char* kGroup = "hero_skills_loading";

// Cuts a path at its dots: "A.B.C" gives three parts, and an empty path gives one empty part, so
// the result is never empty. The parts are views into the path's own text and must not outlive it.
std::vector<std::wstring_view> Split(const iWideString& path) {
    std::vector<std::wstring_view> parts;
    std::wstring_view rest = path.View();
    for (;;) {
        const size_t dot = rest.find(L'.');
        // On the last part dot is npos, and substr then takes all that is left.
        parts.push_back(rest.substr(0, dot));
        if (dot == std::wstring_view::npos) break;
        rest.remove_prefix(dot + 1);
    }
    return parts;
}

// A path segment names a row only by its exact name: the paths are formed from the names.
template <size_t N>
int Exact(const iWideString (&table)[N], std::wstring_view segment) {
    return FindStr(table, static_cast<unsigned>(N), segment);
}

}  // namespace

HeroSkillsTables HeroSkillsTables::Global() {
    return HeroSkillsTables{HERO_PRIM_SKILL, HERO_SEC_SKILL, ULTART_STDMODIF, INITIAL_HERO_ARMY};
}

bool xmlHeroSkillsReader::OnEnterElement(const iWideString& path, const Attributes& attributes) {
    const std::vector<std::wstring_view> parts = Split(path);
    // The size is tested first, which makes the parts up to index 2 valid to read below.
    if (parts.size() < 3 || parts[0] != L"HeroSkills") return true;
    const int hero = Exact(HERO_TYPE_ID, parts[1]);
    if (hero < 0) return true;
    const std::wstring_view section = parts[2];

    if (parts.size() == 3) {
        // Bonuses of each section start again at slot 0. Without this the next hero type would
        // continue at the previous one's count and soon hit the limit.
        if (section == L"UltArtMod") m_ultCount = 0;
        return true;
    }
    if (parts.size() != 4) return true;
    const std::wstring_view name = parts[3];

    if (section == L"PrSkillsFreq") {
        const int skill = Exact(PRSKILL_ID, name);
        // The share is kept in eight bits, so 300 would be stored as 44. The secondary skills
        // below are treated alike.
        if (skill >= 0) m_tables.primary[hero][skill] = static_cast<uint8_t>(attributes[L"share"].GetInt(10));
    } else if (section == L"SecSkillsFreq") {
        const int skill = Exact(SECSKILL_ID, name);
        if (skill >= 0) m_tables.secondary[hero][skill] = static_cast<uint8_t>(attributes[L"share"].GetInt(10));
    } else if (section == L"UltArtMod") {
        const int skill = Exact(FURTSKILL_ID, name);
        // Refused before the slot is taken, so an unknown skill name leaves no gap among the
        // bonuses.
        if (skill < 0) return true;
        // The count is also the index of the next free slot, so this test keeps the write below
        // inside the row.
        if (m_ultCount >= ULTART_MAX_MODIFS) {
            LOG_WARN(kGroup, "%s: the ultimate artifact gives at most %d bonuses, skipped", path, ULTART_MAX_MODIFS);
            return true;
        }
        m_tables.ultimate[hero][m_ultCount] = ULTART_MODIF{skill, attributes[L"amount"].GetInt(10)};
        ++m_ultCount;
    } else if (section == L"InitialArmy") {
        // Only two names lead to a group, Creature1 to 0 and Creature2 to 1; with other names the
        // element is ignored.
        int group = -1;
        if (name == L"Creature1") group = 0;
        if (name == L"Creature2") group = 1;
        if (group < 0) return true;
        const std::optional<int> type = ENUM_INDEX(CREAT_ID, attributes[L"type"], kGroup);
        // An unknown creature leaves the whole group as it was, its minimum and maximum included.
        if (!type) return true;
        m_tables.army[hero][group] =
            INITIAL_ARMY_GROUP{*type, attributes[L"min"].GetInt(10), attributes[L"max"].GetInt(10)};
    }
    return true;
}

bool xmlHeroSkillsLoadFromFile(const iWideString& path) {
    return LoadXmlWithReader<xmlHeroSkillsReader>(path, kGroup);
}

iWideString HeroSkillsSummary() {
    int weighted = 0;
    int bonuses = 0;
    int groups = 0;
    for (int h = 0; h < HERO_TYPE_COUNT; ++h) {
        bool any = false;
        // One weight other than zero, primary or secondary, is enough for the hero type to count
        // as weighted.
        for (uint8_t w : HERO_PRIM_SKILL[h]) any = any || w != 0;
        for (uint8_t w : HERO_SEC_SKILL[h]) any = any || w != 0;
        if (any) ++weighted;
        // Slots are judged by amount alone, so a bonus of zero counts as unused. Army groups are
        // judged likewise by their maximum.
        for (const ULTART_MODIF& m : ULTART_STDMODIF[h])
            if (m.amount != 0) ++bonuses;
        for (const INITIAL_ARMY_GROUP& g : INITIAL_HERO_ARMY[h])
            if (g.max != 0) ++groups;
    }
    return iFormat("hero skills: %d hero types weighted, %d ultimate bonuses, %d army groups", weighted, bonuses,
                   groups);
}
