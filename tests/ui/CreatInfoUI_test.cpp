// The creature panel and the recruitable creature cell, loaded from small layouts
// that hold them: statistics with a hero's bonuses or a battle stack's state, the
// comparison colours, the perk lines, the pictures; the cell's parts shown only with a
// creature.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "ArmyTestBed.h"
#include "battle/BattleGroup.h"
#include "core/EnumNames.h"
#include "resources/SpriteFrameMgr.h"
#include "support/LogCapture.h"
#include "ui/CreatCellUI.h"
#include "ui/CreatInfoUI.h"

namespace {

using army_testbed::ArmyUiTest;
using engine::RefPtr;

// The short name is put under layouts/army/ among the fixtures, so "creature-cell.xml" becomes the
// fixture path of layouts/army/creature-cell.xml. The result is widened because LoadNodeFromLayout
// is given wide names here.
iWideString FixtureLayout(const std::string& name) {
    return iWideString(testing_support::FixturePath("layouts/army/" + name).c_str());
}

// A creature of made-up statistics in a row of the bundled table (the name and pictures
// stay the bundled creature's).
struct Stats {
    // The defaults let a test name just the statistics it cares about with designated
    // initialisers. An empty {} gives attack 5, defence 4, damage 2 to 4 and no perks, and several
    // expected texts below rest on these numbers, so changing a default changes what the tests
    // must expect.
    int attack = 5, defence = 4, speed = 6, shots = 0, hp = 10, minDamage = 2, maxDamage = 4;
    uint32_t perks = 0;
};
// Writes straight into the shared CREAT_DESC row, so the values hold for whatever reads that
// creature afterwards. The eight fields are rewritten on each call, not merged with the last one:
// after {.shots = 12, .minDamage = 3, .maxDamage = 3}, a call with {.shots = 0} brings the damage
// back to 2 to 4.
void SetStats(CREATURE_TYPE type, const Stats& s) {
    CREAT_DESCRIPTOR& d = CREAT_DESC[type];
    // The row's fields are narrower than the ints of Stats: attack, defence and speed must fit
    // -128 to 127, shots 0 to 255, and hit points and damage 16 signed bits. A larger number would
    // be changed by the cast without a word.
    d.attack = static_cast<int8_t>(s.attack);
    d.defence = static_cast<int8_t>(s.defence);
    d.speed = static_cast<int8_t>(s.speed);
    d.shots = static_cast<uint8_t>(s.shots);
    d.hp = static_cast<int16_t>(s.hp);
    d.mindamage = static_cast<int16_t>(s.minDamage);
    d.maxdamage = static_cast<int16_t>(s.maxDamage);
    d.perks = s.perks;
}

class CreaturePanel : public ArmyUiTest {
protected:
    void SetUp() override {
        ArmyUiTest::SetUp();
        RefPtr<engine::Node> root = LoadNodeFromLayout(FixtureLayout("creature-panel.xml"), nullptr);
        // The cast gives null when the layout's root is of another class, which the first
        // assertion then reports. As root is a local, the member is what keeps the panel for the
        // test body. A failed assertion here also keeps the body from running, so the tests use
        // the panel, its fourth perk line and its cell without checking them again.
        panel = RefPtr<CreatInfoUILayer>(dynamic_cast<CreatInfoUILayer*>(root.Get()));
        ASSERT_NE(panel, nullptr);
        ASSERT_NE(panel->PerkLabel(3), nullptr);
        ASSERT_NE(panel->Cell(), nullptr);
    }
    // Hands over the four inputs on each call, the defaults included, so a hero, stack or
    // comparison from an earlier Show is replaced by null or CREAT_UNKNOWN. update() comes last,
    // when the inputs agree with one another.
    void Show(CREATURE_TYPE creature, int count, iHero* withHero = nullptr, const iBattleGroup* stack = nullptr,
              CREATURE_TYPE comparison = CREAT_UNKNOWN) {
        panel->SetHero(withHero);
        panel->SetCreature(creature, count);
        panel->SetBattleStack(stack);
        panel->SetComparison(comparison);
        panel->update();
    }
    // A missing label reads as "(none)", so a layout without it fails a comparison with a readable
    // text instead of crashing the test.
    static std::string Text(engine::LabelBMFont* label) { return label ? label->GetString() : "(none)"; }
    // A hero whose further skill is exactly the value.
    void Bonus(FURTHER_SKILLS skill, int value) { hero->AddConstFurtSkill(skill, value - hero->FurtSkill(skill)); }

    RefPtr<CreatInfoUILayer> panel;
};

// The panel writes "base (total)" when the hero changes a statistic and the bare base when he
// doesn't. The total has a floor of 1: attack 5 with a malus of -9 would be -4 and shows as "5
// (1)".
TEST_F(CreaturePanel, AHerosBonusShowsBesideTheBaseValue) {
    struct Case {
        const char* what;
        FURTHER_SKILLS skill;
        // A pointer to the panel's getter, so one loop can read a different label for each case.
        engine::LabelBMFont* (CreatInfoUILayer::*label)() const;
        int bonus;
        const char* shown;
    };
    // Base attack 5, defence 4, hit points 10, speed 6.
    const std::vector<Case> cases = {
        {"attack with a bonus", FSK_ATTACK, &CreatInfoUILayer::AttackLabel, 2, "5 (7)"},
        {"attack without", FSK_ATTACK, &CreatInfoUILayer::AttackLabel, 0, "5"},
        {"a malus that takes it below 1", FSK_ATTACK, &CreatInfoUILayer::AttackLabel, -9, "5 (1)"},
        {"defence", FSK_DEFENCE, &CreatInfoUILayer::DefenceLabel, 3, "4 (7)"},
        {"hit points", FSK_HITS, &CreatInfoUILayer::HealthLabel, 5, "10 (15)"},
        {"speed", FSK_SPEED, &CreatInfoUILayer::SpeedLabel, 1, "6 (7)"},
    };
    SetStats(CREAT_ARCHER, {});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The bonus is set before Show, which reads it through update(), and goes back to 0 after
        // the check. Otherwise a case would leave its bonus on the shared hero for those after it.
        Bonus(c.skill, c.bonus);
        Show(CREAT_ARCHER, 12, hero);
        EXPECT_EQ(Text((panel.Get()->*c.label)()), c.shown);
        Bonus(c.skill, 0);
    }
    // The hero keeps his attack bonus of 2 while the panel is shown without him, so a plain "5"
    // proves that the panel has let go of the hero of the earlier Show.
    Bonus(FSK_ATTACK, 2);
    Show(CREAT_ARCHER, 12, nullptr);
    EXPECT_EQ(Text(panel->AttackLabel()), "5") << "no hero, no bonus";
}

TEST_F(CreaturePanel, WithoutABattleStackTheStatisticsAreTheCreatures) {
    // Equal damage bounds on purpose: without a stack the range is still written out as "3 - 3",
    // while the battle stack test expects a single "3" for the same numbers.
    SetStats(CREAT_ARCHER, {.shots = 12, .minDamage = 3, .maxDamage = 3});
    Show(CREAT_ARCHER, 12);
    EXPECT_EQ(Text(panel->TitleLabel()), gTextMgr.GetCreatureName(CREAT_ARCHER, 2).toUTF().Std());
    EXPECT_EQ(Text(panel->ShotsLabel()), "12");
    EXPECT_EQ(Text(panel->DamageLabel()), "3 - 3");
    EXPECT_EQ(Text(panel->QtyLabel()), "12");
    EXPECT_TRUE(panel->QtyLabel()->IsVisible());
    // Morale and luck are shown for a battle stack, so without one both icons must be hidden.
    EXPECT_FALSE(panel->MoraleIcon()->IsVisible());
    EXPECT_FALSE(panel->LuckIcon()->IsVisible());
    EXPECT_EQ(panel->TitleLabel()->Alignment(), engine::TextAlignment::kCenter);
    EXPECT_EQ(panel->PerkLabel(0)->Alignment(), engine::TextAlignment::kCenter);
    // The cell and the picture show the creature standing.
    EXPECT_EQ(panel->Cell()->Creature(), CREAT_ARCHER);
    EXPECT_EQ(panel->Cell()->QuantityText(), iWideString(L"12"));
    EXPECT_EQ(panel->Cell()->GetDisplayStyle(), GarrisonCellUILayer::DS_UNIT);
    // The frame comes from the same cache, for the standing animation's frame 0 at the device's
    // largest scale. The checks below compare pointers, so the panel and its cell must use this
    // very frame, not one that looks like it.
    const engine::SpriteFrame* standing =
        UnitCache::cache()->getSpriteFrame(CREAT_ARCHER, CFT_STAY, gDeviceMgr.MaxScale(), 0);
    ASSERT_NE(standing, nullptr);
    EXPECT_EQ(panel->CreatureIcon()->GetSpriteFrame(), standing);
    EXPECT_EQ(panel->Cell()->CreatureIcon()->GetSpriteFrame(), standing);

    // The same creature again with nothing to shoot and a count of 0: the shots become a dash, the
    // quantity is hidden, and the damage is back at the default 2 to 4 of Stats.
    SetStats(CREAT_ARCHER, {.shots = 0});
    Show(CREAT_ARCHER, 0);
    EXPECT_EQ(Text(panel->ShotsLabel()), "-");
    EXPECT_EQ(Text(panel->DamageLabel()), "2 - 4");
    EXPECT_FALSE(panel->QtyLabel()->IsVisible()) << "a count of 0 hides the quantity";
}

TEST_F(CreaturePanel, ABattleStackShowsItsCurrentState) {
    // The row is written before the stack is built from it, so the stack starts with the 12 shots
    // and 20 hit points that the texts below count on.
    SetStats(CREAT_ARCHER, {.attack = 5, .speed = 6, .shots = 12, .hp = 20, .minDamage = 3, .maxDamage = 3});
    iBattleGroup stack(iCreatGroup(CREAT_ARCHER, 12), 0, nullptr, nullptr, 0);
    // The stack's own skills are added to the row. Attack is 5 - 9 = -4, raised to 1, and defence
    // is 4 + 2 = 6, both written as the result alone. Speed differs and keeps its base beside the
    // total, "6 (8)".
    stack.FurtSkills()[FSK_ATTACK] = -9;
    stack.FurtSkills()[FSK_DEFENCE] = 2;
    stack.FurtSkills()[FSK_SPEED] = 2;
    // The stack's top creature was hit before its bonus came.
    stack.FurtSkills()[FSK_HITS] = 5;
    // Both values lie beyond the icons expected below: 5 is shown with the morale icon for 3, and
    // -7 with the luck icon for -3.
    stack.FurtSkills()[FSK_MORALE] = 5;
    stack.FurtSkills()[FSK_LUCK] = -7;
    // A hero is passed along with the stack, yet the expected numbers are made of the creature's
    // row and the stack's skills alone, so his bonuses mustn't be counted on top.
    Show(CREAT_ARCHER, 12, hero, &stack);
    EXPECT_EQ(Text(panel->AttackLabel()), "1") << "at least 1";
    EXPECT_EQ(Text(panel->DefenceLabel()), "6");
    EXPECT_EQ(Text(panel->ShotsLabel()), "12/12");
    EXPECT_EQ(Text(panel->DamageLabel()), "3");
    EXPECT_EQ(Text(panel->HealthLabel()), "20/25");
    EXPECT_EQ(Text(panel->SpeedLabel()), "6 (8)");
    ASSERT_TRUE(panel->MoraleIcon()->IsVisible());
    EXPECT_EQ(panel->MoraleIcon()->GetSpriteFrame(), gSpriteFrameMgr.getMoraleIcon(3, false));
    ASSERT_TRUE(panel->LuckIcon()->IsVisible());
    EXPECT_EQ(panel->LuckIcon()->GetSpriteFrame(), gSpriteFrameMgr.getLuckIcon(-3, false));

    // An undead stack with morale -2 must get the icon for 0, so the perk outweighs the skill. Its
    // damage bounds differ, which brings back the range "1 - 3" where equal bounds gave one
    // number.
    SetStats(CREAT_SKELETON, {.minDamage = 1, .maxDamage = 3, .perks = CPERK_UNDEAD});
    iBattleGroup undead(iCreatGroup(CREAT_SKELETON, 4), 0, nullptr, nullptr, 0);
    undead.FurtSkills()[FSK_MORALE] = -2;
    Show(CREAT_SKELETON, 4, nullptr, &undead);
    EXPECT_EQ(panel->MoraleIcon()->GetSpriteFrame(), gSpriteFrameMgr.getMoraleIcon(0, false))
        << "the undead know no morale";
    EXPECT_EQ(Text(panel->DamageLabel()), "1 - 3");
}

TEST_F(CreaturePanel, AComparisonColoursBetterAndWorseStatisticsAndLeavesTheRest) {
    // The two rows give each outcome at least once: attack 6 against 5 and shots 12 against 0 are
    // better, defence 3 against 4 is worse, hit points and speed are equal. Damage is judged by
    // its average, (2 + 4) / 2 = 3 against 1.
    SetStats(CREAT_ARCHER,
             {.attack = 6, .defence = 3, .speed = 6, .shots = 12, .hp = 10, .minDamage = 2, .maxDamage = 4});
    SetStats(CREAT_PEASANT,
             {.attack = 5, .defence = 4, .speed = 6, .shots = 0, .hp = 10, .minDamage = 1, .maxDamage = 1});
    // Read before the first Show, while the label still has the layout's colour. The assertion
    // makes sure that this isn't the "better" colour already, or the check after the comparison
    // would prove nothing.
    const engine::Color3B attackColour = panel->AttackLabel()->GetColor();
    ASSERT_FALSE(attackColour == CreatInfoUILayer::kBetter);
    Show(CREAT_ARCHER, 1, nullptr, nullptr, CREAT_PEASANT);
    EXPECT_EQ(panel->AttackLabel()->GetColor(), CreatInfoUILayer::kBetter);
    EXPECT_EQ(panel->DefenceLabel()->GetColor(), CreatInfoUILayer::kWorse);
    EXPECT_EQ(panel->ShotsLabel()->GetColor(), CreatInfoUILayer::kBetter);
    EXPECT_EQ(panel->DamageLabel()->GetColor(), CreatInfoUILayer::kBetter) << "averages 3 against 1";
    EXPECT_EQ(panel->HealthLabel()->GetColor(), engine::kWhite3B) << "equal keeps the layout's colour";
    EXPECT_EQ(panel->SpeedLabel()->GetColor(), engine::kWhite3B);
    // The next creature shown without a comparison gets the layout's colours back.
    Show(CREAT_ARCHER, 1);
    EXPECT_EQ(panel->AttackLabel()->GetColor(), attackColour);
    EXPECT_EQ(panel->DefenceLabel()->GetColor(), engine::kWhite3B);
}

TEST_F(CreaturePanel, PerksFillTheLinesInBitOrderWithAllFourImmunitiesAsOne) {
    const uint32_t allMagic = CPERK_AIRMAGICIMM | CPERK_EARTHMAGICIMM | CPERK_FIREMAGICIMM | CPERK_WATERMAGICIMM;
    struct Case {
        const char* what;
        uint32_t perks;
        std::vector<std::wstring> keys;  // of the four lines, "" for an empty one
    };
    // The order of the flags in a mask has no effect on the lines: the second case names
    // CPERK_UNDEAD first and still expects CPERK_DOUBLESHOT above it. In the last case seven bits
    // fit four lines, because the four immunities take one.
    const std::vector<Case> cases = {
        {"none", 0, {L"", L"", L"", L""}},
        {"two", CPERK_UNDEAD | CPERK_DOUBLESHOT, {L"CPERK_DOUBLESHOT", L"CPERK_UNDEAD", L"", L""}},
        {"all four immunities", allMagic, {L"CPERK_ALLMAGICIMM", L"", L"", L""}},
        {"three immunities stay single",
         CPERK_AIRMAGICIMM | CPERK_FIREMAGICIMM | CPERK_WATERMAGICIMM,
         {L"CPERK_AIRMAGICIMM", L"CPERK_FIREMAGICIMM", L"CPERK_WATERMAGICIMM", L""}},
        {"immunities and three more",
         allMagic | CPERK_FEAR | CPERK_DOUBLEATTACK | CPERK_RETURN,
         {L"CPERK_ALLMAGICIMM", L"CPERK_DOUBLEATTACK", L"CPERK_FEAR", L"CPERK_RETURN"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SetStats(CREAT_ARCHER, {.perks = c.perks});
        // The capture starts before Show so that it hears what update() logs. A case that fills
        // the four lines exactly must not be reported as having too many perks.
        testing_support::LogCapture log;
        Show(CREAT_ARCHER, 1);
        for (int i = 0; i < CreatInfoUILayer::kPerkLabels; ++i)
            EXPECT_EQ(Text(panel->PerkLabel(i)), c.keys[static_cast<size_t>(i)].empty()
                                                     ? std::string()
                                                     : gTextMgr[c.keys[static_cast<size_t>(i)].c_str()].toUTF().Std())
                << "line " << i;
        EXPECT_EQ(log.Problems(), 0u) << log.Dump();
    }
    // The loop above takes its expected texts from the same gTextMgr as the panel, so a key
    // without a text could match on both sides. These checks make sure that the texts exist, with
    // the joint immunity key asked for apart from the table of single perks.
    for (int bit = 0; bit < CPERK_COUNT; ++bit) EXPECT_TRUE(gTextMgr.HasKey(CREAT_PERK_ID[bit])) << "perk " << bit;
    EXPECT_TRUE(gTextMgr.HasKey(L"CPERK_ALLMAGICIMM"));
}

TEST_F(CreaturePanel, AFifthPerkIsLoggedAndEndsTheList) {
    // Six perks for four lines, two too many. With just five, the count of one message below
    // couldn't tell a list that stops at the first surplus perk from one that logs each of them.
    SetStats(CREAT_ARCHER,
             {.perks = CPERK_DOUBLESHOT | CPERK_UNDEAD | CPERK_LIFELESS | CPERK_FEAR | CPERK_POISON | CPERK_BLIND});
    testing_support::LogCapture log;
    Show(CREAT_ARCHER, 1);
    EXPECT_TRUE(log.Logged(logkit::LEVEL_ERROR, "vd",
                           "creature with more than 4 perks encountered: " + std::to_string(CREAT_ARCHER)))
        << log.Dump();
    EXPECT_EQ(log.CountContaining("more than 4 perks"), 1u) << "logged once, then the list ends";
    EXPECT_EQ(Text(panel->PerkLabel(3)), gTextMgr[L"CPERK_FEAR"].toUTF().Std());
}

TEST_F(CreaturePanel, NoCreatureLeavesNothingOfTheLastOne) {
    // The perk and the count of 3 give the panel something to leave behind; the second Show must
    // then empty the texts and hide the cell.
    SetStats(CREAT_ARCHER, {.perks = CPERK_UNDEAD});
    Show(CREAT_ARCHER, 3);
    Show(CREAT_UNKNOWN, 0);
    EXPECT_EQ(Text(panel->TitleLabel()), "");
    EXPECT_EQ(Text(panel->AttackLabel()), "");
    EXPECT_EQ(Text(panel->PerkLabel(0)), "");
    EXPECT_FALSE(panel->Cell()->IsVisible());
}

class CreatureCell : public ArmyUiTest {
protected:
    // The cell's button names its layout owner's handler.
    class Owner : public engine::Object, public engine::LayoutSelectorResolver {
    public:
        // Asked while the layout loads. Just the one name gets a handler, and a button naming
        // another would get null.
        engine::MenuHandler onResolveMenuSelector(const std::string& name) override {
            return name == "onCreatureSelected" ? engine::MakeMenuHandler(&Owner::onCreatureSelected) : nullptr;
        }
        void onCreatureSelected(engine::Object*) { ++taps; }
        int taps = 0;
    };
    void SetUp() override {
        ArmyUiTest::SetUp();
        // The owner must exist before the layout loads, since the button's handler is resolved
        // through it then. It is also declared before the cell, so the cell's reference is
        // released first at the end of a test.
        owner = engine::MakeRef<Owner>();
        RefPtr<engine::Node> root = LoadNodeFromLayout(FixtureLayout("creature-cell.xml"), owner.Get());
        cell = RefPtr<CreatCellUILayer>(dynamic_cast<CreatCellUILayer*>(root.Get()));
        ASSERT_NE(cell, nullptr);
        ASSERT_NE(cell->Button(), nullptr);
        ASSERT_NE(cell->UnitCostBar(), nullptr);
    }
    RefPtr<Owner> owner;
    RefPtr<CreatCellUILayer> cell;
};

TEST_F(CreatureCell, ACellWithoutACreatureHidesItsParts) {
    cell->SetCreature(CREAT_ARCHER);
    cell->SetAvailable(14);
    cell->SetUnitCost(testing_support::Minerals({{MINERAL_GOLD, 20}, {MINERAL_GEMS, 1}}));
    cell->update();
    for (engine::Node* part : std::vector<engine::Node*>{cell->AvailableLabel(), cell->UnitCostBar(), cell->Button(),
                                                         cell->CreatureSprite()})
        EXPECT_TRUE(part->IsVisible());
    EXPECT_EQ(cell->AvailableLabel()->GetString(), "14");
    EXPECT_EQ(cell->UnitCostBar()->Label(MINERAL_GOLD)->GetString(), "20");
    EXPECT_EQ(cell->UnitCostBar()->Shown(), 2) << "only what it costs";
    EXPECT_EQ(cell->CreatureSprite()->GetSpriteFrame(),
              UnitCache::cache()->getSpriteFrame(CREAT_ARCHER, CFT_STAY, gDeviceMgr.MaxScale(), 0));

    // The 14 available and the cost stay set, so the parts can be hidden on account of the missing
    // creature alone.
    cell->SetCreature(CREAT_UNKNOWN);
    cell->update();
    for (engine::Node* part : std::vector<engine::Node*>{cell->AvailableLabel(), cell->UnitCostBar(), cell->Button(),
                                                         cell->CreatureSprite()})
        EXPECT_FALSE(part->IsVisible());
}

TEST_F(CreatureCell, TheButtonStaysPressedOnceTappedUntilUnselected) {
    cell->SetCreature(CREAT_ARCHER);
    cell->update();
    EXPECT_TRUE(cell->Button()->IsSticky());
    // One tap must both reach the owner and leave the button on. It stays so until unselect(),
    // which has to clear the on state as well as the selected one.
    Tap(cell->Button());
    EXPECT_EQ(owner->taps, 1) << "the layout's owner handles the tap";
    EXPECT_TRUE(cell->Button()->IsOn());
    EXPECT_TRUE(cell->Button()->IsSelected());
    cell->unselect();
    EXPECT_FALSE(cell->Button()->IsOn());
    EXPECT_FALSE(cell->Button()->IsSelected());
}

}  // namespace
