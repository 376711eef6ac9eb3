// The creature information panel: a creature's name, pictures, attack, defence,
// shots, damage, hit points, speed and up to four perks, optionally with a hero's
// bonuses, a battle stack's current state or a comparison with another creature. It
// is the root of the creature information screen and sits in the recruit screen, the
// upgrade widget and the battle screen's stack information.
//
// The owner sets the fields and calls update():
//
//   panel->SetHero(hero);                  // bonuses shown as "5 (7)"; null for none
//   panel->SetCreature(CREAT_ARCHER, 12);  // the count shows in "qty" and the cell
//   panel->SetComparison(CREAT_PEASANT);   // better statistics green, worse red
//   panel->SetBattleStack(group);          // "12/20" hit points, morale and luck icons
//   panel->update();
//
// Layout members, all optional: the labels "creature_titlelbl",
// "creature_attacklbl", "creature_defencelbl", "creature_shotslbl",
// "creature_damagelbl", "creature_healthlbl", "creature_speedlbl",
// "creature_perk1lbl" .. "creature_perk4lbl" and "qty"; "cell" (an army cell, shown
// with the unit sprite); the sprites "moraleicn", "luckicn" and "creaticon". Labels
// that a comparison does not colour keep the colour the layout gave them.
#pragma once

#include <array>
#include <optional>
#include <string>

#include "core/Enums.h"
#include "platform/engine/Color.h"
#include "platform/engine/LabelBMFont.h"
#include "platform/engine/Layer.h"
#include "platform/engine/LayoutInterfaces.h"
#include "platform/engine/Node.h"
#include "platform/engine/RefPtr.h"
#include "platform/engine/Sprite.h"
#include "ui/GarrisonCellUI.h"
#include "ui/RootLayers.h"

class iBattleGroup;
class iHero;

class CreatInfoUILayer : public engine::Layer, public engine::LayoutMemberAssigner {
public:
    static constexpr int kPerkLabels = 4;
    // The colours of a statistic better or worse than the comparison creature's.
    static constexpr engine::Color3B kBetter{0, 255, 0};
    static constexpr engine::Color3B kWorse{255, 0, 0};

    static engine::RefPtr<CreatInfoUILayer> create() { return engine::MakeRef<CreatInfoUILayer>(); }

    iHero* Hero() const { return m_hero; }
    void SetHero(iHero* hero) { m_hero = hero; }
    CREATURE_TYPE Creature() const { return m_creature; }
    int32_t Count() const { return m_count; }
    void SetCreature(CREATURE_TYPE creature, int32_t count) {
        m_creature = creature;
        m_count = count;
    }
    // CREAT_UNKNOWN for no comparison.
    CREATURE_TYPE Comparison() const { return m_comparison; }
    void SetComparison(CREATURE_TYPE creature) { m_comparison = creature; }
    // Not owned; it must live until the next update.
    const iBattleGroup* BattleStack() const { return m_stack; }
    void SetBattleStack(const iBattleGroup* stack) { m_stack = stack; }

    // Redraws every member the layout holds.
    void update();

    bool onAssignLayoutMember(const std::string& name, engine::Node* node) override;

    engine::LabelBMFont* TitleLabel() const { return m_title.Get(); }
    engine::LabelBMFont* AttackLabel() const { return m_attack.Get(); }
    engine::LabelBMFont* DefenceLabel() const { return m_defence.Get(); }
    engine::LabelBMFont* ShotsLabel() const { return m_shots.Get(); }
    engine::LabelBMFont* DamageLabel() const { return m_damage.Get(); }
    engine::LabelBMFont* HealthLabel() const { return m_health.Get(); }
    engine::LabelBMFont* SpeedLabel() const { return m_speed.Get(); }
    // index 0 .. 3.
    engine::LabelBMFont* PerkLabel(int index) const { return m_perks[static_cast<size_t>(index)].Get(); }
    engine::LabelBMFont* QtyLabel() const { return m_qty.Get(); }
    GarrisonCellUILayer* Cell() const { return m_cell.Get(); }
    engine::Sprite* MoraleIcon() const { return m_moraleIcon.Get(); }
    engine::Sprite* LuckIcon() const { return m_luckIcon.Get(); }
    engine::Sprite* CreatureIcon() const { return m_creatIcon.Get(); }

private:
    // The statistics a comparison colours.
    enum Stat { STAT_ATTACK, STAT_DEFENCE, STAT_SHOTS, STAT_DAMAGE, STAT_HEALTH, STAT_SPEED, STAT_COUNT };
    engine::LabelBMFont* StatLabel(Stat stat) const;
    void ShowStats();
    void ShowPerks();
    // A statistic against the comparison creature's: better, worse, or the layout's colour.
    void Colour(Stat stat, int value, int other);

    iHero* m_hero = nullptr;
    CREATURE_TYPE m_creature = CREAT_UNKNOWN;
    int32_t m_count = 0;
    CREATURE_TYPE m_comparison = CREAT_UNKNOWN;
    const iBattleGroup* m_stack = nullptr;

    engine::RefPtr<engine::LabelBMFont> m_title;
    engine::RefPtr<engine::LabelBMFont> m_attack;
    engine::RefPtr<engine::LabelBMFont> m_defence;
    engine::RefPtr<engine::LabelBMFont> m_shots;
    engine::RefPtr<engine::LabelBMFont> m_damage;
    engine::RefPtr<engine::LabelBMFont> m_health;
    engine::RefPtr<engine::LabelBMFont> m_speed;
    std::array<engine::RefPtr<engine::LabelBMFont>, kPerkLabels> m_perks;
    engine::RefPtr<engine::LabelBMFont> m_qty;
    engine::RefPtr<GarrisonCellUILayer> m_cell;
    engine::RefPtr<engine::Sprite> m_moraleIcon;
    engine::RefPtr<engine::Sprite> m_luckIcon;
    engine::RefPtr<engine::Sprite> m_creatIcon;
    // Each statistic label's own colour, taken at the first update.
    std::array<std::optional<engine::Color3B>, STAT_COUNT> m_layoutColours;
};

using CreatInfoUILoader = UILayerLoader<CreatInfoUILayer>;
