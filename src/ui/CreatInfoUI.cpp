/*
 * Turns a creature's descriptor into the texts, icons and colours of the panel. An update records
 * the layout's label colours, refreshes the cell and icons, and then writes the statistics and
 * perks if the creature has a descriptor. A battle stack takes precedence over a hero as the
 * source of bonuses, while the comparison always uses the plain descriptor values. Widgets that
 * the layout did not bind are skipped.
 */
#include "ui/CreatInfoUI.h"

#include <algorithm>
#include <cstdint>

#include "battle/BattleGroup.h"
#include "core/CreatureDesc.h"
#include "core/EnumNames.h"
#include "core/Log.h"
#include "core/TextMgr.h"
#include "core/WideString.h"
#include "resources/DeviceMgr.h"
#include "resources/SpriteFrameMgr.h"
#include "resources/UnitCache.h"
#include "ui/UICommon.h"
#include "world/Army.h"
#include "world/Hero.h"

namespace {

// In the order of m_perks: the name at index i binds the label at index i.
constexpr const char* kPerkNames[CreatInfoUILayer::kPerkLabels] = {"creature_perk1lbl", "creature_perk2lbl",
                                                                   "creature_perk3lbl", "creature_perk4lbl"};
constexpr uint32_t kAllMagicImmunities =
    CPERK_AIRMAGICIMM | CPERK_EARTHMAGICIMM | CPERK_FIREMAGICIMM | CPERK_WATERMAGICIMM;

// The descriptor's small statistics are unsigned bytes.
int Byte(int8_t value) {
    // Undoes the sign: 200 held in an int8_t reads as -56, and the cast gives 200 back.
    return static_cast<uint8_t>(value);
}

void SetText(engine::LabelBMFont* label, const iWideString& text) {
    if (label) label->SetString(text.View());
}

// A base value with a bonus: "5" when the bonus changes nothing, else "5 (7)"; the
// modified value is never below 1.
iWideString WithBonus(int base, int bonus) {
    // Base 5 with bonus 2 gives "5 (7)"; base 2 with bonus -4 is raised from -2 to 1 and gives "2
    // (1)". A base of 0 without a bonus gives "0 (1)", because the minimum applies there too.
    const int modified = std::max(1, base + bonus);
    return modified == base ? iFormat(L"%d", base) : iFormat(L"%d (%d)", base, modified);
}

int Clamp3(int value) {
    return std::clamp(value, -3, 3);
}

}  // namespace

// Lets the statistics be handled in a loop. The answer is null for STAT_COUNT and for a label the
// layout lacks, so callers have to test it.
engine::LabelBMFont* CreatInfoUILayer::StatLabel(Stat stat) const {
    switch (stat) {
        case STAT_ATTACK:
            return m_attack.Get();
        case STAT_DEFENCE:
            return m_defence.Get();
        case STAT_SHOTS:
            return m_shots.Get();
        case STAT_DAMAGE:
            return m_damage.Get();
        case STAT_HEALTH:
            return m_health.Get();
        case STAT_SPEED:
            return m_speed.Get();
        case STAT_COUNT:
            break;
    }
    return nullptr;
}

void CreatInfoUILayer::update() {
    // Held: a label's text may be set while the owner rebuilds around the panel.
    engine::RefPtr<CreatInfoUILayer> self(this);
    // Must come before ShowStats, which may recolour the labels. Each colour is taken once only: a
    // second reading could take a comparison's green or red for the layout's own colour.
    for (int s = 0; s < STAT_COUNT; ++s) {
        engine::LabelBMFont* label = StatLabel(static_cast<Stat>(s));
        if (label && !m_layoutColours[static_cast<size_t>(s)])
            m_layoutColours[static_cast<size_t>(s)] = label->GetColor();
    }
    const iWideString count = iFormat(L"%d", m_count);
    if (m_cell) {
        m_cell->SetCreature(m_creature);
        m_cell->SetQuantityText(count);
        m_cell->SetDisplayStyle(GarrisonCellUILayer::DS_UNIT);
        m_cell->update();
    }
    const CREAT_DESCRIPTOR* desc = FindCreatureDesc(m_creature);
    if (m_moraleIcon) {
        m_moraleIcon->SetVisible(m_stack != nullptr);
        if (m_stack) {
            // An undead stack shows neutral morale whatever its skill says. For others the skill
            // is limited to the icon range, so 5 is shown as 3.
            const int morale = m_stack->HasPerk(CPERK_UNDEAD) ? 0 : Clamp3(m_stack->FurtSkills().Value(FSK_MORALE));
            m_moraleIcon->SetSpriteFrame(gSpriteFrameMgr.getMoraleIcon(morale, false));
        }
    }
    if (m_luckIcon) {
        m_luckIcon->SetVisible(m_stack != nullptr);
        if (m_stack)
            m_luckIcon->SetSpriteFrame(
                gSpriteFrameMgr.getLuckIcon(Clamp3(m_stack->FurtSkills().Value(FSK_LUCK)), false));
    }
    for (const auto& perk : m_perks)
        if (perk) perk->SetAlignment(engine::TextAlignment::kCenter);
    if (m_title) m_title->SetAlignment(engine::TextAlignment::kCenter);
    if (m_qty) {
        // A count of zero or less hides the label, though its text is still set.
        m_qty->SetVisible(m_count > 0);
        m_qty->SetString(count.View());
    }
    if (m_creatIcon) {
        const UnitCache* cache = UnitCache::cache();
        m_creatIcon->SetSpriteFrame(
            cache && desc ? cache->getSpriteFrame(m_creature, CFT_STAY, gDeviceMgr.MaxScale(), 0) : nullptr);
    }
    // CREAT_UNKNOWN is the normal empty panel and passes silently; any other creature without a
    // descriptor is logged.
    if (!desc) {
        // Nothing to describe: the panel shows no stale creature.
        if (m_creature != CREAT_UNKNOWN)
            LOG_WARN("vd", "creature panel: creature %d has no description", static_cast<int>(m_creature));
        SetText(m_title.Get(), iWideString());
        for (int s = 0; s < STAT_COUNT; ++s) SetText(StatLabel(static_cast<Stat>(s)), iWideString());
        for (const auto& perk : m_perks) SetText(perk.Get(), iWideString());
        // ShowStats and ShowPerks dereference the descriptor without a test, so they must not be
        // reached without one.
        return;
    }
    SetText(m_title.Get(), gTextMgr.GetCreatureName(m_creature, 2));
    ShowStats();
    ShowPerks();
}

void CreatInfoUILayer::ShowStats() {
    const CREAT_DESCRIPTOR& desc = *FindCreatureDesc(m_creature);
    const int attack = Byte(desc.attack);
    const int defence = Byte(desc.defence);
    const int speed = Byte(desc.speed);
    const int shots = desc.shots;
    // Hit points and damage are read as unsigned 16-bit values, so they cannot come out negative.
    const int hp = static_cast<uint16_t>(desc.hp);
    const int minDamage = static_cast<uint16_t>(desc.mindamage);
    const int maxDamage = static_cast<uint16_t>(desc.maxdamage);
    if (m_stack) {
        const iFurtSkills& skills = m_stack->FurtSkills();
        // Only the modified value is shown for a stack: attack 5 with a skill of -7 gives "1".
        SetText(m_attack.Get(), iFormat(L"%d", std::max(1, attack + skills.Value(FSK_ATTACK))));
        SetText(m_defence.Get(), iFormat(L"%d", std::max(1, defence + skills.Value(FSK_DEFENCE))));
        // "-" marks a creature that does not shoot; a shooter with 3 of 12 shots left shows
        // "3/12".
        SetText(m_shots.Get(), shots == 0 ? iWideString(L"-") : iFormat(L"%d/%d", m_stack->Shots(), shots));
        SetText(m_damage.Get(),
                minDamage == maxDamage ? iFormat(L"%d", minDamage) : iFormat(L"%d - %d", minDamage, maxDamage));
        // The skill raises the maximum only: 12 points left, 20 in the descriptor and a skill of 5
        // give "12/25".
        SetText(m_health.Get(), iFormat(L"%d/%d", m_stack->TopHitPoints(), hp + skills.Value(FSK_HITS)));
        // Both speeds are always written here, even when equal, as in "5 (5)"; WithBonus would
        // leave out the second.
        SetText(m_speed.Get(), iFormat(L"%d (%d)", speed, std::max(1, speed + skills.Value(FSK_SPEED))));
    } else {
        // Without a hero the bonus is 0, and WithBonus then writes a base of 1 or more alone.
        auto bonus = [this](FURTHER_SKILLS skill) { return m_hero ? m_hero->FurtSkill(skill) : 0; };
        SetText(m_attack.Get(), WithBonus(attack, bonus(FSK_ATTACK)));
        SetText(m_defence.Get(), WithBonus(defence, bonus(FSK_DEFENCE)));
        SetText(m_shots.Get(), shots == 0 ? iWideString(L"-") : iFormat(L"%d", shots));
        SetText(m_damage.Get(), iFormat(L"%d - %d", minDamage, maxDamage));
        SetText(m_health.Get(), WithBonus(hp, bonus(FSK_HITS)));
        SetText(m_speed.Get(), WithBonus(speed, bonus(FSK_SPEED)));
    }
    const CREAT_DESCRIPTOR* other = FindCreatureDesc(m_comparison);
    if (!other) {
        // Equal values make Colour restore the layout's colour, which removes the green and red of
        // an earlier comparison.
        for (int s = 0; s < STAT_COUNT; ++s) Colour(static_cast<Stat>(s), 0, 0);
        return;
    }
    // Bonuses are left out on both sides, so a hero or a stack's skills never change a colour.
    Colour(STAT_ATTACK, attack, Byte(other->attack));
    Colour(STAT_DEFENCE, defence, Byte(other->defence));
    Colour(STAT_SHOTS, shots, other->shots);
    // Damage is compared by its average in whole numbers: 2 - 3 and 1 - 4 both come to 2 and count
    // as equal.
    Colour(STAT_DAMAGE, (minDamage + maxDamage) / 2,
           (static_cast<uint16_t>(other->mindamage) + static_cast<uint16_t>(other->maxdamage)) / 2);
    Colour(STAT_HEALTH, hp, static_cast<uint16_t>(other->hp));
    Colour(STAT_SPEED, speed, Byte(other->speed));
}

void CreatInfoUILayer::Colour(Stat stat, int value, int other) {
    engine::LabelBMFont* label = StatLabel(stat);
    if (!label) return;
    if (value > other)
        label->SetColor(kBetter);
    else if (value < other)
        label->SetColor(kWorse);
    else
        label->SetColor(m_layoutColours[static_cast<size_t>(stat)].value_or(engine::kWhite3B));
}

void CreatInfoUILayer::ShowPerks() {
    // The first perk label stands for the whole group: without it none of the others is written.
    if (!m_perks[0]) return;
    uint32_t perks = FindCreatureDesc(m_creature)->perks;
    size_t next = 0;
    // All four immunities together take one line, and their bits are cleared so that the loop does
    // not list them again. With only three of them, each keeps its own line.
    if ((perks & kAllMagicImmunities) == kAllMagicImmunities) {
        SetText(m_perks[next++].Get(), gTextMgr[L"CPERK_ALLMAGICIMM"]);
        perks &= ~kAllMagicImmunities;
    }
    // Perks appear in ascending bit order without gaps: bits 0 and 5 alone fill the first and
    // second labels.
    for (int bit = 0; bit < CPERK_COUNT; ++bit) {
        if (!(perks & (1u << bit))) continue;
        // A fifth line has no label, so the remaining perks are logged once and dropped.
        if (next >= m_perks.size()) {
            LOG_ERROR("vd", "creature with more than 4 perks encountered: %d", static_cast<int>(m_creature));
            break;
        }
        SetText(m_perks[next++].Get(), gTextMgr[CREAT_PERK_ID[bit]]);
    }
    // Blanks the unused labels, which may still hold the previous creature's perks.
    for (; next < m_perks.size(); ++next) SetText(m_perks[next].Get(), iWideString());
}

bool CreatInfoUILayer::onAssignLayoutMember(const std::string& name, engine::Node* node) {
    if (BindLayoutMember(name, node, "creature_titlelbl", m_title, VD_LAYOUT_PLACE) ||
        BindLayoutMember(name, node, "creature_attacklbl", m_attack, VD_LAYOUT_PLACE) ||
        BindLayoutMember(name, node, "creature_defencelbl", m_defence, VD_LAYOUT_PLACE) ||
        BindLayoutMember(name, node, "creature_shotslbl", m_shots, VD_LAYOUT_PLACE) ||
        BindLayoutMember(name, node, "creature_damagelbl", m_damage, VD_LAYOUT_PLACE) ||
        BindLayoutMember(name, node, "creature_healthlbl", m_health, VD_LAYOUT_PLACE) ||
        BindLayoutMember(name, node, "creature_speedlbl", m_speed, VD_LAYOUT_PLACE) ||
        BindLayoutMember(name, node, "cell", m_cell, VD_LAYOUT_PLACE) ||
        BindLayoutMember(name, node, "moraleicn", m_moraleIcon, VD_LAYOUT_PLACE) ||
        BindLayoutMember(name, node, "luckicn", m_luckIcon, VD_LAYOUT_PLACE))
        return true;
    // Reached only when none of the names above took the node. A name that matches nothing at all
    // ends in false.
    for (int i = 0; i < kPerkLabels; ++i)
        if (BindLayoutMember(name, node, kPerkNames[i], m_perks[static_cast<size_t>(i)], VD_LAYOUT_PLACE)) return true;
    return BindLayoutMember(name, node, "creaticon", m_creatIcon, VD_LAYOUT_PLACE) ||
           BindLayoutMember(name, node, "qty", m_qty, VD_LAYOUT_PLACE);
}
