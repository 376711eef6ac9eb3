// The battle result dialog's model: the outcome told from the human side, the
// experience line of a winning hero, each side's name and losses by creature type, and
// everything kept after the battle is gone.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "battle/BattleAIBed.h"
#include "battle/BattleEngine.h"
#include "battle/BattleGroup.h"
#include "battle/BattleInfo.h"
#include "battle/BattleMember.h"
#include "battle/BattleResult.h"
#include "catalogue/HeroProtos.h"
#include "game/BattleResultDialog.h"
#include "support/BattleDoubles.h"
#include "support/RecordingGame.h"
#include "world/GameWorld.h"
#include "world/Hero.h"
#include "world/Player.h"

namespace {

using testing_support::RecordingBattleWrapper;
using testing_support::SetCreature;
using testing_support::TestBattleMember;

// Each test begins a real battle on a recording wrapper, hands its engine to a dialog along with a
// hand-made result, and compares the texts and casualty lists the dialog gives back. SetUp
// registers creature stats and the two players, Fight keeps the running battle in the fixture, and
// Result supplies the outcome. Nothing is fought to an end, so winner and losses are independent
// inputs: one test varies only the result, the other deals damage straight to the stacks.
class BattleResultDialogTest : public testing_support::BattleAIBed {
protected:
    void SetUp() override {
        BattleAIBed::SetUp();
        // With 10 hit points a head, damage divides evenly into dead creatures: 30 damage kills 3
        // peasants.
        SetCreature(CREAT_PEASANT, {.hp = 10});
        SetCreature(CREAT_ARCHER, {.shots = 10, .hp = 10});
        human = game.World().AddPlayer(game.World().CreatePlayer(PTM_HUMAN_ONLY, PID_RED, NATION_HIGHMEN, PT_HUMAN));
        computer =
            game.World().AddPlayer(game.World().CreatePlayer(PTM_COMPUTER_ONLY, PID_BLUE, NATION_HIGHMEN, PT_COMPUTER));
        // Both heroes belong to the human player, so the human side can be tested as attacker
        // (aldric) and as defender (brenna).
        aldric.Init(human, iPoint(1, 1), 0, true);
        brenna.Init(human, iPoint(2, 2), 0, true);
    }

    // A battle of the two sides, begun and left running; the dialog reads it.
    void Fight(iBattleMember* a, iBattleMember* b) {
        // The new wrapper is built before the assignment releases the old one, so a test that
        // fights repeatedly must reset the battle first or two would exist at once.
        battle = std::make_unique<RecordingBattleWrapper>(true, SURF_GRASS, 0);
        battle->BeginBattle(iBattleInfo(a, b));
    }
    // Sides are numbered from 1 here: 1 is the assaulter, 2 the defender. The winner and loser
    // pointers are not filled in, so the dialog's texts have to come from these numbers and the
    // engine.
    static iBattleResult Result(int32_t winnerSide, int32_t kind, int32_t experience) {
        iBattleResult result;
        result.winnerSide = winnerSide;
        result.resultKind = kind;
        result.experience = experience;
        return result;
    }

    testing_support::RecordingGame game;
    iPlayer* human = nullptr;
    iPlayer* computer = nullptr;
    // The prototypes must stay declared above the heroes, which take their addresses; members are
    // built in declaration order and destroyed in reverse.
    iHeroT aldricProto{0, L"aldric", L"HERO_NAME_A", HERO_TYPE_KNIGHT, L""};
    iHeroT brennaProto{1, L"brenna", L"HERO_NAME_B", HERO_TYPE_KNIGHT, L""};
    iHero aldric{&aldricProto, 0, true};
    iHero brenna{&brennaProto, 0, true};
};

// The human wins when winnerSide equals humanSide + 1, because HumanSide() counts from 0 and
// winnerSide from 1. A defending hero's victory is therefore winnerSide 2 with humanSide 1.
TEST_F(BattleResultDialogTest, TheOutcomeIsToldFromTheHumanSide) {
    enum Leader { HERO, NO_HERO };
    struct Case {
        const char* name;
        bool humanDefends;
        Leader leader;  // of the human side
        int32_t winnerSide;
        int32_t kind;
        int32_t humanSide;
        std::string title;
        std::string text;
    };
    // Each row is run with 120 experience, so the empty texts show that a defeat or a side without
    // a hero hides the gain. The kind changes the title alone: kind 7 leaves it empty yet keeps
    // the experience line.
    const Case cases[] = {
        {"a hero's victory", false, HERO, 1, 0, 0, "Victory!", "Aldric gains 120 experience"},
        {"the enemy fled", false, HERO, 1, 1, 0, "The enemy flees", "Aldric gains 120 experience"},
        {"the enemy surrendered", false, HERO, 1, 2, 0, "The enemy surrenders", "Aldric gains 120 experience"},
        {"the hero is defeated", false, HERO, 2, 0, 0, "Aldric is defeated", ""},
        {"the hero fled", false, HERO, 2, 1, 0, "Aldric flees", ""},
        {"the hero surrendered", false, HERO, 2, 2, 0, "Aldric surrenders", ""},
        {"a defending hero's victory", true, HERO, 2, 0, 1, "Victory!", "Brenna gains 120 experience"},
        {"a defending hero's defeat", true, HERO, 1, 0, 1, "Brenna is defeated", ""},
        {"forces without a hero win", false, NO_HERO, 1, 0, 0, "Victory!", ""},
        {"forces without a hero are defeated", false, NO_HERO, 2, 1, 0, "Your forces are defeated", ""},
        {"a result of no known kind", false, HERO, 1, 7, 0, "", "Aldric gains 120 experience"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The heroes outlive a pass of the loop, so their stacks are set afresh for each case,
        // while the plain sides below are new every time.
        aldric.SetArmyGroup(0, iCreatGroup(CREAT_PEASANT, 5));
        brenna.SetArmyGroup(0, iCreatGroup(CREAT_PEASANT, 5));
        TestBattleMember computerA(iBattleMember::ASSAULTER, iFurtSkills(), PID_BLUE);
        computerA.Owned().SetArmyGroup(0, iCreatGroup(CREAT_PEASANT, 5));
        TestBattleMember neutralB(iBattleMember::DEFENDER);
        neutralB.Owned().SetArmyGroup(0, iCreatGroup(CREAT_PEASANT, 5));
        TestBattleMember humanForces(iBattleMember::ASSAULTER, iFurtSkills(), PID_RED);
        humanForces.Owned().SetArmyGroup(0, iCreatGroup(CREAT_PEASANT, 5));
        iBattleMember_Hero heroA(&aldric, iBattleMember::ASSAULTER);
        iBattleMember_Hero heroB(&brenna, iBattleMember::DEFENDER);
        // humanDefends is decided first; the leader matters only when the human side attacks.
        if (c.humanDefends)
            Fight(&computerA, &heroB);
        else if (c.leader == HERO)
            Fight(&heroA, &neutralB);
        else
            Fight(&humanForces, &neutralB);
        const DialogController_BattleResult dialog(Result(c.winnerSide, c.kind, 120), battle->Engine());
        EXPECT_EQ(dialog.HumanSide(), c.humanSide);
        EXPECT_EQ(dialog.Title().toUTF().Std(), c.title);
        EXPECT_EQ(dialog.ResultText().toUTF().Std(), c.text);
        // The separator stays even when a part is empty, so a defeat reads "BattleResult: Aldric
        // flees / " with nothing after it.
        EXPECT_EQ(dialog.Describe().toUTF().Std(), "BattleResult: " + c.title + " / " + c.text);
        // The sides are locals of this pass, so the battle that was given pointers to them ends
        // before they do.
        battle.reset();
    }
}

// The attacker has peasants in slots 0 and 2 with archers between them, so merging by type has to
// reach across a different stack.
TEST_F(BattleResultDialogTest, EachSideShowsItsNameAndItsLossesByCreatureType) {
    TestBattleMember a(iBattleMember::ASSAULTER, iFurtSkills(), PID_RED);
    a.Owned().SetArmyGroup(0, iCreatGroup(CREAT_PEASANT, 10));
    a.Owned().SetArmyGroup(1, iCreatGroup(CREAT_ARCHER, 10));
    a.Owned().SetArmyGroup(2, iCreatGroup(CREAT_PEASANT, 10));
    iBattleMember_Hero b(&brenna, iBattleMember::DEFENDER);
    brenna.SetArmyGroup(0, iCreatGroup(CREAT_ARCHER, 4));
    Fight(&a, &b);
    iBattleArmy& army = battle->Engine().AssaulterArmy();
    for (const auto& [idx, damage] : std::vector<std::pair<size_t, int32_t>>{{0, 30}, {1, 10}, {2, 20}}) {
        // The loop's values are const, so each call gets a modifiable copy.
        int32_t d = damage;
        army.At(idx)->ReceiveDamage(d);
    }
    auto dialog = std::make_unique<DialogController_BattleResult>(Result(1, 0, 0), battle->Engine());
    // The battle goes; the dialog keeps what it shows.
    battle.reset();

    // Side 0 is the attacker and side 1 the defender, a numbering from 0 unlike that of
    // winnerSide.
    const auto& attacker = dialog->Side(0);
    EXPECT_EQ(attacker.title.toUTF().Std(), "Attacker");
    EXPECT_EQ(attacker.name.toUTF().Std(), "test side");
    EXPECT_EQ(attacker.icon, nullptr);
    // This has to be an assertion that stops the test, since the lines below index two entries.
    ASSERT_EQ(attacker.casualties.Entries().size(), 2u) << "one entry per creature type";
    EXPECT_EQ(attacker.casualties.Entries()[0].Type(), CREAT_PEASANT);
    // The peasant stacks lose 30 / 10 = 3 and 20 / 10 = 2, which add up to 5 in one entry; the
    // archers lose 10 / 10 = 1.
    EXPECT_EQ(attacker.casualties.Entries()[0].Count(), 5);
    EXPECT_EQ(attacker.casualties.Entries()[1].Type(), CREAT_ARCHER);
    EXPECT_EQ(attacker.casualties.Entries()[1].Count(), 1);

    const auto& defender = dialog->Side(1);
    EXPECT_EQ(defender.title.toUTF().Std(), "Defender");
    EXPECT_EQ(defender.name.toUTF().Std(), "Brenna");
    EXPECT_TRUE(defender.casualties.Entries().empty()) << "a side that lost nothing";
}

}  // namespace
