// A hero's day, week and battle hooks: enchantments ending by duration, fresh move
// points and mana, the hero's income, its misers' gold and the end of its charms.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "catalogue/ItemMgr.h"
#include "catalogue/SpellMgr.h"
#include "core/CreatureDesc.h"
#include "core/SpellDesc.h"
#include "objects/Castle.h"
#include "support/LogCapture.h"
#include "world/EnchHolder.h"
#include "world/HeroTestBed.h"
#include "world/WeekDesc.h"

namespace {

using testing_support::HeroTestBed;
using V = std::vector<std::string>;

// Calls NewDay, NewWeek and OnEndBattle on a hero and checks what each of them renews, pays out or
// ends. SetUp provides a human player's hero with ten peasants and makes the goblin a miser. A
// test then sets up skills, enchantments, charms or mana, calls a hook and reads the hero's state,
// the recorded calls or the log. Where calls are counted, ClearCalls comes just before the hook,
// so that the preparations are not counted with it.
class HeroDayTest : public HeroTestBed {
protected:
    void SetUp() override {
        HeroTestBed::SetUp();
        testing_support::SetCreature(CREAT_PEASANT, {.speed = 5});
        // A goblin with this perk brings its hero 1 gold a day, so 42 of them bring 42.
        testing_support::SetCreature(CREAT_GOBLIN, {.speed = 6, .perks = CPERK_MISER});
        hero = LooseHero(human);
        hero->AddGroupToArmy(CREAT_PEASANT, 10);
    }
    // A failed ASSERT returns from this helper alone and the test goes on. The leading 7 plays no
    // part in the checks, which go by skill, duration and amount.
    void Enchant(int32_t skill, ENCH_DURATION duration, int32_t modifier) {
        ASSERT_TRUE(hero->Enchantments().Add({7, skill, duration, modifier}));
    }
    // Keeps the stored order, so a comparison also shows that the remaining enchantments did not
    // change places.
    std::vector<int32_t> Durations() const {
        std::vector<int32_t> out;
        for (const iEnchItem& e : hero->Enchantments().Items()) out.push_back(e.duration);
        return out;
    }

    iHero* hero = nullptr;
};

TEST_F(HeroDayTest, EnchantmentsEndByTheirDurationAndTakeTheirAmountsAway) {
    Enchant(FSK_MORALE, ENDUR_NEXTDAY, 2);
    Enchant(FSK_MORALE, ENDUR_NEXTDAY, 1);  // two in a row both go
    Enchant(FSK_LUCK, ENDUR_NEXTWEEK, 3);
    Enchant(FSK_MORALE, ENDUR_NEXTBATTLE, 4);
    Enchant(FSK_INVALID, ENDUR_NEXTDAY, 9);  // no skill: nothing to take away
    Enchant(FSK_LUCK, ENDUR_NEXTDAY, -1);
    // Amounts count from the moment they are added, whatever their duration: morale is 2 + 1 + 4 =
    // 7 and luck is 3 - 1 = 2.
    EXPECT_EQ(hero->VarFurtSkills()[FSK_MORALE], 7);
    EXPECT_EQ(hero->VarFurtSkills()[FSK_LUCK], 2);

    hero->NewDay();
    // A walk that removes an item and then steps on would miss the second of two neighbours and
    // leave one ENDUR_NEXTDAY behind.
    EXPECT_EQ(Durations(), (std::vector<int32_t>{ENDUR_NEXTWEEK, ENDUR_NEXTBATTLE}));
    // Morale loses 2 and 1, so 7 becomes 4. Ending the luck of -1 gives the point back, so 2
    // becomes 3.
    EXPECT_EQ(hero->VarFurtSkills()[FSK_MORALE], 4);
    EXPECT_EQ(hero->VarFurtSkills()[FSK_LUCK], 3);

    hero->OnEndBattle(false);
    EXPECT_EQ(Durations(), (std::vector<int32_t>{ENDUR_NEXTWEEK}));
    EXPECT_EQ(hero->VarFurtSkills()[FSK_MORALE], 0);

    hero->NewWeek(iWeekDesc{});
    EXPECT_EQ(hero->Enchantments().Count(), 0u);
    EXPECT_TRUE(hero->VarFurtSkills().IsZero());
}

TEST_F(HeroDayTest, EnchantmentsOutsideTheirTablesAreRefused) {
    testing_support::LogCapture log;
    // FSK_COUNT is 48, one past the last skill, and ENDUR_COUNT below is likewise one past the
    // last duration.
    EXPECT_FALSE(hero->Enchantments().Add({0, FSK_COUNT, ENDUR_NEXTDAY, 1}));
    EXPECT_FALSE(hero->Enchantments().Restore({0, FSK_LUCK, ENDUR_COUNT, 1}));
    // A negative skill is not accepted as such: FSK_INVALID is the one that stands for no skill,
    // and -2 is refused.
    EXPECT_FALSE(hero->Enchantments().Add({0, -2, ENDUR_NEXTDAY, 1}));
    EXPECT_EQ(hero->Enchantments().Count(), 0u);
    EXPECT_TRUE(hero->VarFurtSkills().IsZero());
    // Removing from an empty holder is logged and changes nothing. It is the fourth message, after
    // the three refusals.
    hero->Enchantments().RemoveAt(0);
    ASSERT_EQ(log.Count(40, "vd"), 4u);
    EXPECT_EQ(log.Find(40)[0].message, "enchantment of skill 48 and duration 0 refused");
    EXPECT_EQ(log.Find(40)[3].message, "no enchantment 0 of 0 to remove");

    // Add raises the skill by the amount and Restore does not. Using Add for an enchantment
    // already counted would count it twice.
    EXPECT_TRUE(hero->Enchantments().Restore({3, FSK_LUCK, ENDUR_NEXTDAY, 2}));
    EXPECT_EQ(hero->VarFurtSkills()[FSK_LUCK], 0) << "a restored amount is already in the skill";
}

TEST_F(HeroDayTest, ANewDayRenewsMovesAndDiggingSilentlyAndANewWeekRenewsMoves) {
    hero->SetMoves(3);
    hero->SetCanDig(false);
    game.ClearCalls();
    hero->NewDay();
    EXPECT_EQ(hero->Moves(), 70);
    EXPECT_TRUE(hero->CanDig());
    EXPECT_TRUE(game.CallsOf("OnHeroMovesChanged").empty());
    // Lowered again, as the new day has left the moves at 70 and the week's renewal would not
    // show.
    hero->SetMoves(1);
    game.ClearCalls();
    hero->NewWeek(iWeekDesc{});
    EXPECT_EQ(hero->Moves(), 70);
    // The whole record can be empty here, while a new day also reports the income payments and is
    // checked for the moves alone.
    EXPECT_TRUE(game.Calls().empty());
}

TEST_F(HeroDayTest, ManaGrowsEachDayUpToItsCeiling) {
    struct Case {
        const char* what;
        // The ceiling is ten times the knowledge and a day brings 1 plus manaPts. With knowledge 2
        // and manaPts 3, 10 becomes 14, and 18 would become 22 but stops at 20. Mana above the
        // ceiling is neither raised nor cut.
        int32_t mana, knowledge, manaPts;
        HERO_TYPE type;
        bool ultimate;
        int32_t expected;
    };
    const Case cases[] = {
        {"no knowledge, no mana", 0, 0, 0, HERO_TYPE_KNIGHT, false, 0},
        {"one point and the mana skill", 10, 2, 3, HERO_TYPE_KNIGHT, false, 14},
        {"not past the ceiling", 18, 2, 3, HERO_TYPE_KNIGHT, false, 20},
        {"more than the ceiling is kept", 25, 2, 3, HERO_TYPE_KNIGHT, false, 25},
        {"a warlock's ultimate artifact fills it", 1, 2, 0, HERO_TYPE_WARLOCK, true, 20},
        {"another type's does not", 1, 2, 0, HERO_TYPE_WIZARD, true, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh hero for each case, so that no skill or worn artifact carries over to the next.
        iHero* h = LooseHero(human, c.type);
        SetSkill(h, FSK_KNOWLEDGE, c.knowledge);
        SetSkill(h, FSK_MANAPTS, c.manaPts);
        if (c.ultimate) WearUltimate(h);
        h->SetManaPts(c.mana);
        h->NewDay();
        EXPECT_EQ(h->ManaPts(), c.expected);
    }
}

TEST_F(HeroDayTest, TheHeroPaysItsIncomeInEveryMineralThenItsMisersGold) {
    // The constant and the variable part are paid together: 100 + 50 = 150 gold.
    hero->AddConstFurtSkill(FSK_MIN_GOLD, 100);
    hero->AddVarFurtSkill(FSK_MIN_GOLD, 50);
    hero->AddConstFurtSkill(FSK_MIN_GEMS, 2);
    human->FurtSkills()[FSK_MIN_GOLD] = 1000;  // the player's own income, paid by the player
    hero->AddGroupToArmy(CREAT_GOBLIN, 12);
    hero->PushGroupToArmy(CREAT_GOBLIN, 30);
    game.ClearCalls();
    hero->NewDay();
    // One payment per mineral in table order, made even when the amount is 0, which is why several
    // lines show the same stock twice. The eighth is the misers' gold, 150 + 42 = 192.
    EXPECT_EQ(game.CallsOf("OnPlayerMineralsChanged"),
              (V{"OnPlayerMineralsChanged player:0 [0,0,0,0,0,0,0] [150,0,0,0,0,0,0]",
                 "OnPlayerMineralsChanged player:0 [150,0,0,0,0,0,0] [150,0,0,0,0,0,0]",
                 "OnPlayerMineralsChanged player:0 [150,0,0,0,0,0,0] [150,0,0,0,0,0,0]",
                 "OnPlayerMineralsChanged player:0 [150,0,0,0,0,0,0] [150,0,0,0,0,0,0]",
                 "OnPlayerMineralsChanged player:0 [150,0,0,0,0,0,0] [150,0,0,0,2,0,0]",
                 "OnPlayerMineralsChanged player:0 [150,0,0,0,2,0,0] [150,0,0,0,2,0,0]",
                 "OnPlayerMineralsChanged player:0 [150,0,0,0,2,0,0] [150,0,0,0,2,0,0]",
                 "OnPlayerMineralsChanged player:0 [150,0,0,0,2,0,0] [192,0,0,0,2,0,0]"}));
    EXPECT_EQ(human->Minerals()[MINERAL_GOLD], 192) << "12 + 30 misers bring 42";
}

TEST_F(HeroDayTest, NoMisersNoGoldAndNoOwnerNoIncome) {
    game.ClearCalls();
    hero->NewDay();
    EXPECT_EQ(game.CallsOf("OnPlayerMineralsChanged").size(), 7u) << "seven payments of 0, no miser payment";
    iHero* ownerless = LooseHero(nullptr);
    // Both sources of gold are present, so the silence below is due to the missing owner.
    ownerless->AddConstFurtSkill(FSK_MIN_GOLD, 100);
    ownerless->AddGroupToArmy(CREAT_GOBLIN, 12);
    game.ClearCalls();
    ownerless->NewDay();
    EXPECT_TRUE(game.CallsOf("OnPlayerMineralsChanged").empty());
}

TEST_F(HeroDayTest, AHeroRemovedByItsOwnersWinTestStopsPaying) {
    hero = PlacedHero(human, iPoint(2, 2));
    hero->AddConstFurtSkill(FSK_MIN_GOLD, 100);
    game.SetStarted(true);
    int tests = 0;
    // The question comes up after a payment. The second time it removes the hero while NewDay is
    // still paying.
    game.winLoseAnswer = [&](iPlayer*) {
        if (++tests == 2) game.World().RemoveHero(hero, false, false);
        return false;
    };
    game.ClearCalls();
    hero->NewDay();
    // Two payments instead of seven: the hero must look after each one whether it is still in the
    // game, and stop if not.
    EXPECT_EQ(game.CallsOf("OnPlayerMineralsChanged").size(), 2u);
    EXPECT_TRUE(hero->IsRemoved());
}

TEST_F(HeroDayTest, CharmsEndThroughTheirSpellsInOrderAtTheNextDay) {
    hero->AddCharm(MSP_VISIONS, 7);
    hero->AddCharm(MSP_TOWNPORTAL, 1);
    {
        // The block ends this capture before the second half, which expects a log without
        // problems.
        testing_support::LogCapture log;
        hero->NewDay();
        ASSERT_EQ(log.Count(40, "vd"), 2u) << "no spell objects were built";
        EXPECT_EQ(log.Find(40)[0].message, "charm of spell 15 ends without its overland spell");
        EXPECT_EQ(log.Find(40)[1].message, "charm of spell 19 ends without its overland spell");
    }
    EXPECT_TRUE(hero->Charms().empty());

    // The spell classes must be in the table before InitSpells builds the spell objects from it.
    SPELL_DESCRIPTORS[MSP_VISIONS].spellClass = SPC_VISION;
    SPELL_DESCRIPTORS[MSP_TOWNPORTAL].spellClass = SPC_TOWNPORTAL;
    ItemMgr().SpellMgr().InitSpells();
    hero->AddCharm(MSP_VISIONS, 7);
    hero->AddCharm(MSP_TOWNPORTAL, 1);
    testing_support::LogCapture log;
    hero->NewDay();
    // No problem logged means that both charms found their spell objects. The empty list alone
    // would not show it, as the charms also went without them.
    EXPECT_EQ(log.Problems(), 0u) << log.Dump();
    EXPECT_TRUE(hero->Charms().empty());
}

TEST_F(HeroDayTest, AfterABattleAHumanHeroMayBecomeCurrent) {
    iHero* first = PlacedHero(human, iPoint(2, 2));
    iHero* second = PlacedHero(human, iPoint(3, 3));
    iHero* bot = PlacedHero(computer, iPoint(4, 4));
    iHero* bot2 = PlacedHero(computer, iPoint(5, 5));
    // The first hero placed becomes the current one, which gives both players a choice that a
    // battle could change.
    ASSERT_EQ(human->CurHero(), first);
    // The argument decides: with false even a human player's current hero stays as it was.
    second->OnEndBattle(false);
    EXPECT_EQ(human->CurHero(), first);
    second->OnEndBattle(true);
    EXPECT_EQ(human->CurHero(), second);
    bot2->OnEndBattle(true);
    EXPECT_EQ(computer->CurHero(), bot) << "a computer player keeps its choice";
}

}  // namespace
