/*
 * Turns each hero element into a prototype owned by the heroes manager and then completes it in
 * place. The prototype is added as soon as its element opens, and m_current points to it so that
 * the cost, skill and spell elements that follow can fill its open fields. Ids are handed out in
 * reading order from m_made. The summary counts the manager's prototypes by hero type.
 */
#include "catalogue/HeroesReader.h"

#include <memory>
#include <optional>

#include "catalogue/ItemMgr.h"
#include "core/EnumNames.h"
#include "core/EnumRead.h"
#include "core/Log.h"

namespace {
constexpr const char* kGroup = "heroes_loading";
// Ids are 16 bits and 0xFFFF means "none".
constexpr uint32_t kMaxHeroes = iHeroesMgr::kNoHero;
}  // namespace

bool xmlHeroesReader::OnEnterElement(const iWideString& path, const Attributes& attributes) {
    if (path == L"Heroes.Item") {
        // Cleared before anything can fail, so the children of a skipped hero are dropped with a
        // warning instead of being added to the hero before it.
        m_current = nullptr;
        const iWideString id = attributes[L"id"];
        // The last id given is 65534, which keeps 0xFFFF free and makes the cast to 16 bits below
        // exact.
        if (m_made >= kMaxHeroes) {
            LOG_WARN(kGroup, "Hero '%s' skipped: no more than %d heroes can be numbered", id,
                     static_cast<int>(kMaxHeroes));
            return true;
        }
        // An unknown type is taken as the type past the table, which no table row serves.
        int type = FindStr(HERO_TYPE_ID, HERO_TYPE_COUNT, attributes[L"type"]);
        // Keeps the hero loadable by id; IsHeroType answers false for this value, so users of the
        // type tables can tell it apart.
        if (type < 0) type = HERO_TYPE_COUNT;
        auto proto = std::make_unique<iHeroT>(static_cast<uint16_t>(m_made), id, attributes[L"name"],
                                              static_cast<HERO_TYPE>(type), attributes[L"icon256"]);
        ++m_made;
        proto->m_cost.Reset();
        // A string id given before makes a second template; lookups by it find the first.
        m_current = ItemMgr().HeroesMgr().AddProto(std::move(proto));
        return true;
    }
    const bool child = path == L"Heroes.Item.Cost" || path == L"Heroes.Item.FurtSkill" ||
                       path == L"Heroes.Item.SecSkill" || path == L"Heroes.Item.Spell";
    // Other elements leave here first, so the warning below is given only for those that need a
    // hero.
    if (!child) return true;
    if (!m_current) {
        LOG_WARN(kGroup, "%s without a hero, skipped", path);
        return true;
    }
    if (path == L"Heroes.Item.Cost") {
        // Only minerals present as attributes are written. The others keep what the reset or an
        // earlier cost element left, so an absent mineral does not erase a price.
        for (int m = 0; m < MINERAL_COUNT; ++m)
            if (attributes.Has(MINERAL_ID[m])) m_current->m_cost[m] = attributes[MINERAL_ID[m]].GetInt(10);
    } else if (path == L"Heroes.Item.FurtSkill") {
        const std::optional<int> skill = ENUM_INDEX(FURTSKILL_ID, attributes[L"id"], kGroup);
        // A skill given twice keeps the later value, whereas secondary skills and spells are
        // appended and keep their repeats in file order.
        if (skill) m_current->m_furtSkills[*skill] = attributes[L"value"].GetInt(10);
    } else if (path == L"Heroes.Item.SecSkill") {
        const std::optional<int> skill = ENUM_INDEX(SECSKILL_ID, attributes[L"id"], kGroup);
        const iWideString levelText = attributes[L"level"];
        // The level is a number, not a name, and must lie from 0 to SSLVL_COUNT - 1.
        const std::optional<int> level = CHECK_INDEX(levelText.GetInt(10), SSLVL_COUNT, levelText, kGroup);
        // Both halves must be valid: a known skill with a bad level adds nothing.
        if (skill && level)
            m_current->m_secSkills.push_back(
                iSecSkillEntry{static_cast<SECONDARY_SKILLS>(*skill), static_cast<SECSKILL_LEVEL>(*level)});
    } else {
        const std::optional<int> spell = ENUM_INDEX(MAGIC_SPELL_ID, attributes[L"id"], kGroup);
        if (spell) m_current->m_spells.push_back(static_cast<uint16_t>(*spell));
    }
    return true;
}

bool xmlHeroesLoadFromFile(const iWideString& path) {
    return LoadXmlWithReader<xmlHeroesReader>(path, kGroup);
}

iWideString HeroesSummary() {
    const iHeroesMgr& heroes = ItemMgr().HeroesMgr();
    // The extra last slot gathers heroes whose type names no table row.
    int byType[HERO_TYPE_COUNT + 1] = {};
    for (size_t i = 0; i < heroes.ProtoCount(); ++i) {
        const int type = heroes.ProtoAt(i)->Type();
        ++byType[IsHeroType(type) ? type : HERO_TYPE_COUNT];
    }
    int types = 0;
    // Stops before the extra slot, so unknown types do not raise the number of types, though their
    // heroes are part of the total.
    for (int t = 0; t < HERO_TYPE_COUNT; ++t)
        if (byType[t] != 0) ++types;
    iWideString text = iFormat("heroes: %d of %d hero types", static_cast<int>(heroes.ProtoCount()), types);
    if (byType[HERO_TYPE_COUNT] != 0) text.Addf(L", %d of no known type", byType[HERO_TYPE_COUNT]);
    return text;
}
