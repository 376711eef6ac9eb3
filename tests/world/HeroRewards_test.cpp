// A hero's requirement tests and the two stages of its rewards, as visits use them.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/SpellDesc.h"
#include "game/Callback.h"
#include "game/Dialogs.h"
#include "game/Tutorial.h"
#include "objects/MapMarker.h"
#include "objects/Ship.h"
#include "support/ScriptedDialogs.h"
#include "support/WorldBuilder.h"
#include "support/WorldFixtures.h"
#include "world/HeroTestBed.h"

namespace {

using testing_support::ScriptedDialogs;

// Runs a hero through the tests that gate a visit and the two stages that pay it out.
// ReceiveReward changes what it can at once and returns the amount that really changed, while
// FinalizeReward does what may need a choice or a move, such as joining creatures or a teleport,
// and then fires its callback. ReceiveRewards takes a whole list through the first stage and may
// show a dialog that holds the callback until it is answered. The tests follow that hand-over
// through the shared firing count and the scripted dialogs. GoogleTest builds a new fixture for
// each test, so both start afresh.
class HeroRewardsTest : public testing_support::HeroTestBed {
protected:
    static iReqsCtr Reqs(std::initializer_list<iReqItem> items) {
        iReqsCtr reqs;
        for (const iReqItem& item : items) reqs.Add(item);
        return reqs;
    }
    // A callback that counts its firings.
    std::unique_ptr<Callback> Counter() {
        // The lambda captures the fixture, so a callback still held by a dialog must not fire
        // after the test has ended. It ignores the controller, so a direct call and an answered
        // dialog count alike.
        return std::make_unique<Callback>([this](DialogController*) { ++fired; });
    }
    // Adds up over a whole test, so later expectations include the earlier firings.
    int fired = 0;
    ScriptedDialogs dialogs;
};

TEST_F(HeroRewardsTest, RequirementsAreMetByTheHeroItsPlayerAndTheDay) {
    iHero* hero = LooseHero(human);
    human->AddMineral(MINERAL_GOLD, 300, false);
    hero->SetManaPts(12);
    SetSkill(hero, FSK_ATTACK, 4);
    hero->SpellBook().Add(MSP_HASTE);
    hero->AddGroupToArmy(CREAT_PEASANT, 8);
    game.World().SetDay(4);  // the fifth day
    struct Case {
        iReqItem req;
        bool met;
    };
    // For dates the last number picks the comparison: on the fifth day, 0 asks for that day or
    // later (5 passes, 6 fails) and 1 for that day or earlier (5 passes, 4 fails), while 7 is met
    // whatever the day. Mineral 9 and FSK_COUNT fail even with a need of 0, so a bad index is not
    // read as an amount of zero. The unknown kind RQIT_COUNT counts as met.
    const Case cases[] = {
        {{RQIT_MINERAL, MINERAL_GOLD, 300}, true},
        {{RQIT_MINERAL, MINERAL_GOLD, 301}, false},
        {{RQIT_MINERAL, 9, 0}, false},
        {{RQIT_MANAPTS, 0, 12}, true},
        {{RQIT_MANAPTS, 0, 13}, false},
        {{RQIT_FURTSKILL, FSK_ATTACK, 4}, true},
        {{RQIT_FURTSKILL, FSK_ATTACK, 5}, false},
        {{RQIT_FURTSKILL, FSK_COUNT, 0}, false},
        {{RQIT_DATE, 5, 0}, true},
        {{RQIT_DATE, 6, 0}, false},
        {{RQIT_DATE, 5, 1}, true},
        {{RQIT_DATE, 4, 1}, false},
        {{RQIT_DATE, 99, 7}, true},
        {{RQIT_MAGICSPELL, MSP_HASTE, 0}, true},
        {{RQIT_MAGICSPELL, MSP_SLOW, 0}, false},
        {{RQIT_CREATGROUP, CREAT_PEASANT, 8}, true},
        {{RQIT_CREATGROUP, CREAT_PEASANT, 9}, false},
        {{RQIT_HERO, hero->Proto()->Id(), 0}, true},
        {{RQIT_HERO, hero->Proto()->Id() + 1, 0}, false},
        {{RQIT_LEVEL, 1, 0}, true},
        {{RQIT_LEVEL, 2, 0}, false},
        {{RQIT_ARTIFACT, 3, 0}, false},
        {{RQIT_COUNT, 0, 0}, true},
    };
    // Each requirement is tested in a container of its own, so no other item can hide its result.
    for (const Case& c : cases)
        EXPECT_EQ(hero->MeetsReqs(Reqs({c.req})), c.met)
            << c.req.m_type << " " << c.req.m_fParam << " " << c.req.m_sParam;
    EXPECT_TRUE(hero->MeetsReqs(iReqsCtr()));
}

TEST_F(HeroRewardsTest, ADateThatMustNotPassFailsForGoodOnceItHas) {
    iHero* hero = LooseHero(human);
    // A need of 0 gold is met throughout, which leaves the date to decide both answers.
    const iReqsCtr reqs = Reqs({{RQIT_MINERAL, MINERAL_GOLD, 0}, {RQIT_DATE, 5, 1}});
    // SetDay counts from 0 and the requirement from 1: day 4 is date 5 and still passes, day 5 is
    // date 6 and has failed for good.
    for (uint32_t day = 0; day <= 6; ++day) {
        game.World().SetDay(day);
        EXPECT_EQ(hero->MeetsReqs(reqs), day + 1 <= 5) << day;
        EXPECT_EQ(hero->PermanentlyFailedReqs(reqs), day + 1 > 5) << day;
    }
    EXPECT_FALSE(hero->PermanentlyFailedReqs(iReqsCtr()));
}

TEST_F(HeroRewardsTest, EachRewardReportsWhatReallyChanged) {
    iHero* hero = LooseHero(human);
    human->AddMineral(MINERAL_GOLD, 300, false);
    hero->SetManaPts(5);
    struct Case {
        iRewardItem reward;
        iRewardItem realised;
    };
    // The rows share one hero and build on each other, so their order matters. Taking 500 gold
    // from 300 reports -300, and the same row again finds nothing. Defence rises by 2, so the
    // later -9 can take back just 2.
    const Case cases[] = {
        {{RIT_MINERAL, MINERAL_GOLD, -500}, {RIT_MINERAL, MINERAL_GOLD, -300}},
        {{RIT_MINERAL, MINERAL_GOLD, -500}, INVALID_REWARD},  // nothing left to take
        {{RIT_EXPERIENCE, 0, 0}, INVALID_REWARD},
        {{RIT_EXPERIENCE, 0, 100}, {RIT_EXPERIENCE, 0, 100}},
        {{RIT_MANAPTS, 0, -8}, {RIT_MANAPTS, 0, -5}},
        {{RIT_MANAPTS, 0, 0}, INVALID_REWARD},
        {{RIT_FURTSKILL, FSK_DEFENCE, 2}, {RIT_FURTSKILL, FSK_DEFENCE, 2}},
        {{RIT_FURTSKILL, FSK_DEFENCE, -9}, {RIT_FURTSKILL, FSK_DEFENCE, -2}},
        {{RIT_CREATGROUP, CREAT_PEASANT, -4}, INVALID_REWARD},  // none to take
        {{RIT_CREATGROUP, CREAT_PEASANT, 6}, {RIT_CREATGROUP, CREAT_PEASANT, 6}},
        {{RIT_TELEPORT, 3, 0}, {RIT_TELEPORT, 3, 0}},
        {{RIT_COUNT, 0, 0}, INVALID_REWARD},
    };
    for (const Case& c : cases) EXPECT_EQ(hero->ReceiveReward(c.reward), c.realised) << c.reward.m_type;
    EXPECT_EQ(human->Minerals()[MINERAL_GOLD], 0);
    EXPECT_EQ(hero->ManaPts(), 0);
    // The 6 peasants were reported as realised, yet the army is still empty: the first stage
    // reports creatures without placing them.
    EXPECT_EQ(hero->Experience() >= 50 && hero->Army().IsEmpty(), true) << "the second stage adds them";
}

TEST_F(HeroRewardsTest, ASpellIsLearnedByAHeroWiseEnoughForItsLevel) {
    // The levels are set here so that the outcome does not hang on what the spell table held
    // before.
    SPELL_DESCRIPTORS[MSP_SLOW].level = 3;
    SPELL_DESCRIPTORS[MSP_HASTE].level = 1;
    iHero* hero = LooseHero(human);
    EXPECT_EQ(hero->ReceiveReward({RIT_MAGICSPELL, MSP_HASTE, 0}), iRewardItem(RIT_MAGICSPELL, MSP_HASTE, 0));
    // Wisdom 1 is too little for a level 3 spell and 2 is enough, while the level 1 spell above
    // was learned before any wisdom was set.
    SetSkill(hero, FSK_WISDOM, 1);
    EXPECT_EQ(hero->ReceiveReward({RIT_MAGICSPELL, MSP_SLOW, 0}), INVALID_REWARD);
    SetSkill(hero, FSK_WISDOM, 2);
    EXPECT_EQ(hero->ReceiveReward({RIT_MAGICSPELL, MSP_SLOW, 0}), iRewardItem(RIT_MAGICSPELL, MSP_SLOW, 0));
    EXPECT_TRUE(hero->SpellBook().HasSpell(MSP_SLOW));
    EXPECT_TRUE(hero->SpellBook().HasSpell(MSP_HASTE));
}

TEST_F(HeroRewardsTest, MoraleAndLuckLastUntilTheNextBattle) {
    iHero* hero = LooseHero(human);
    EXPECT_EQ(hero->ReceiveReward({RIT_MORALE, 0, 2}), iRewardItem(RIT_MORALE, 0, 2));
    EXPECT_EQ(hero->ReceiveReward({RIT_LUCK, 0, -1}), iRewardItem(RIT_LUCK, 0, -1));
    EXPECT_EQ(hero->FurtSkill(FSK_MORALE), 2);
    EXPECT_EQ(hero->FurtSkill(FSK_LUCK), -1);
    // The end of a battle clears both amounts, the bonus of 2 as well as the penalty of -1.
    hero->OnEndBattle(false);
    EXPECT_EQ(hero->FurtSkill(FSK_MORALE), 0);
    EXPECT_EQ(hero->FurtSkill(FSK_LUCK), 0);
}

TEST_F(HeroRewardsTest, RewardsShowTheirDialogOnlyWhenAskedAndSomethingIsThere) {
    iHero* hero = LooseHero(human);
    iRewardsCtr rewards;
    rewards.Add({RIT_MINERAL, MINERAL_ORE, 5});
    rewards.Add({RIT_MANAPTS, 0, 0});  // changes nothing
    iRewardsCtr realised;
    // A leftover entry shows that the result list is cleared before it is filled; otherwise the
    // count below would be 2.
    realised.Add({RIT_LUCK, 0, 9});  // emptied first
    hero->ReceiveRewards(rewards, realised, false, L"T", L"X", Counter());
    EXPECT_EQ(fired, 1);
    ASSERT_EQ(realised.Count(), 1u);
    EXPECT_EQ(realised[0], iRewardItem(RIT_MINERAL, MINERAL_ORE, 5));
    EXPECT_TRUE(dialogs.Opened().empty());

    // The same list is paid out again. The dialog counts 1 item although 2 rewards were given,
    // because the mana reward of 0 changed nothing and is left out.
    hero->ReceiveRewards(rewards, realised, true, L"T", L"X", Counter());
    EXPECT_EQ(fired, 1) << "the dialog holds the callback";
    EXPECT_EQ(dialogs.Opened(), std::vector<std::string>{"Rewards: T / X (1 items)"});
    dialogs.Answer(DialogController::RESULT_YES);
    EXPECT_EQ(fired, 2);

    iRewardsCtr nothing;
    nothing.Add({RIT_MANAPTS, 0, 0});
    // With no realised reward and an empty text there is nothing to show, so the callback fires at
    // once even though a dialog was asked for.
    hero->ReceiveRewards(nothing, realised, true, L"T", iWideString(), Counter());
    EXPECT_EQ(fired, 3);
    EXPECT_EQ(dialogs.Opened().size(), 1u);
    // A text alone is enough to open the dialog, here with 0 items.
    hero->ReceiveRewards(nothing, realised, true, L"T", L"Only words", Counter());
    EXPECT_EQ(dialogs.Opened().back(), "Rewards: T / Only words (0 items)");
}

TEST_F(HeroRewardsTest, ARewardsDialogStopsTheWalkAsAnyStopDoes) {
    iHero* hero = PlacedHero(human, iPoint(2, 2));
    hero->Path().AppendStep({3, 2, 9, PATH_ACT_MOVE});
    // The next step costs 9 and the hero has 4 points, so when the dialog halts the walk the hero
    // also counts as out of moves.
    hero->SetMoves(4);
    hero->StartMoving();
    iRewardsCtr rewards;
    rewards.Add({RIT_MINERAL, MINERAL_ORE, 5});
    iRewardsCtr realised;
    hero->ReceiveRewards(rewards, realised, true, L"T", L"X", Counter());
    EXPECT_FALSE(hero->IsMoving());
    EXPECT_EQ(game.CallsOf("OnHeroStopMoving").size(), 1u);
    EXPECT_EQ(gTutorial.Raised(TUT_HERO_OUT_OF_MOVES), 1u) << "4 points do not pay for the next step";
}

TEST_F(HeroRewardsTest, JoiningCreaturesAskAHumanForRoomAndAComputerMergesOrTossesForThem) {
    iHero* hero = LooseHero(human);
    iHero* robot = LooseHero(computer);
    // Six different creatures in six slots leave goblins neither a free slot nor a stack of their
    // own to join.
    const CREATURE_TYPE full[6] = {CREAT_PEASANT, CREAT_ARCHER,  CREAT_PIKEMAN,
                                   CREAT_MONK,    CREAT_CAVALRY, CREAT_PALADIN};
    for (int slot = 0; slot < 6; ++slot) {
        hero->SetArmyGroup(slot, iCreatGroup(full[slot], 1));
        robot->SetArmyGroup(slot, iCreatGroup(full[slot], 1));
    }
    hero->FinalizeReward({RIT_CREATGROUP, CREAT_GOBLIN, 12}, Counter());
    ASSERT_EQ(dialogs.Opened(), std::vector<std::string>{"Armyroom: 12 of creature 6"});
    EXPECT_EQ(fired, 0);
    // The second argument is the slot chosen in the dialog: the monk in slot 3 gives way to the 12
    // goblins, and the callback fires after that choice.
    dialogs.Answer(DialogController::RESULT_YES, 3);
    EXPECT_EQ(hero->Army()[3], iCreatGroup(CREAT_GOBLIN, 12));
    EXPECT_EQ(fired, 1);

    // The computer, as when creatures join it anywhere else: the weakest stack goes for
    // stronger newcomers; two stacks of one creature merge to make room.
    testing_support::SetCreature(CREAT_GOBLIN, {.power = 50});
    robot->FinalizeReward({RIT_CREATGROUP, CREAT_GOBLIN, 12}, Counter());
    EXPECT_EQ(fired, 2);
    EXPECT_EQ(robot->Army().CreatureCount(CREAT_GOBLIN), 12);
    EXPECT_EQ(robot->Army().CreatureCount(CREAT_PEASANT), 0) << "the weakest stack is let go";
    // Slots 1 and 2 now both hold one pikeman. Merging them into a stack of 2 frees the slot that
    // the 3 orcs take.
    robot->SetArmyGroup(1, iCreatGroup(CREAT_PIKEMAN, 1));
    robot->FinalizeReward({RIT_CREATGROUP, CREAT_ORC, 3}, Counter());
    EXPECT_EQ(fired, 3);
    EXPECT_EQ(robot->Army().CreatureCount(CREAT_ORC), 3);
    EXPECT_EQ(robot->Army().CreatureCount(CREAT_PIKEMAN), 2);
    // Creatures taken away are taken from its army.
    robot->FinalizeReward({RIT_CREATGROUP, CREAT_GOBLIN, -5}, Counter());
    EXPECT_EQ(robot->Army().CreatureCount(CREAT_GOBLIN), 7);
    EXPECT_EQ(fired, 4);
    // The one dialog is the human's; the computer's three rewards were settled without asking.
    EXPECT_EQ(dialogs.Opened().size(), 1u);

    hero->FinalizeReward({RIT_MINERAL, MINERAL_GOLD, 10}, Counter());
    // This test adds no exit for channel 1, so the hero stays where it is. The callback fires all
    // the same, as it does for the gold: 4 + 2 = 6.
    hero->FinalizeReward({RIT_TELEPORT, 1, 0}, Counter());
    EXPECT_EQ(fired, 6);
    EXPECT_EQ(hero->Pos(), iPoint(1, 1));
}

TEST_F(HeroRewardsTest, ATeleportRewardTakesTheHeroToAFreeExitOfItsChannel) {
    UseWorld(testing_support::WorldBuilder::Uniform(12, 12, 'g'));
    iHero* hero = PlacedHero(human, iPoint(2, 2));
    auto marker = std::make_unique<iMapMarker>(iPoint(9, 9));
    // The channel is set before the marker is moved into the world, since the local pointer is
    // empty afterwards.
    marker->SetChannel(4);
    game.World().AddMapMarker(std::move(marker));
    const std::string name = "hero:" + hero->Proto()->Sid().toUTF().Std();
    // A path planned from the old cell would no longer start where the hero stands, so the
    // teleport has to drop it and begin an empty one at the exit.
    iPath planned(iPoint(2, 2));
    planned.AppendStep({3, 2, 10, PATH_ACT_MOVE});
    hero->SetPath(planned);
    // Drops the notices from placing the hero, so that the comparison below sees those of the
    // teleport.
    game.ClearCalls();
    hero->FinalizeReward({RIT_TELEPORT, 4, 0}, Counter());
    EXPECT_EQ(fired, 1);
    EXPECT_EQ(hero->Pos(), iPoint(9, 9));
    // The object grid must follow the hero: the exit cell holds it and the cell it left is empty.
    EXPECT_EQ(game.World().CellObjects().GetAt(9, 9), hero);
    EXPECT_EQ(game.World().CellObjects().GetAt(2, 2), nullptr);
    EXPECT_TRUE(hero->Path().IsEmpty());
    EXPECT_EQ(hero->Path().Start(), iPoint(9, 9));
    EXPECT_FALSE(human->FogMap().IsInvisible(iPoint(9, 9)));
    const std::vector<std::string> moves = {"OnHeroPosChanged " + name + " (9,9)",
                                            "OnHeroTeleport " + name + " (2,2) (9,9)"};
    std::vector<std::string> calls;
    // Keeps the calls that begin with "OnHero", in order: the position change must be announced
    // before the teleport.
    for (const std::string& call : game.Calls())
        if (call.rfind("OnHero", 0) == 0) calls.push_back(call);
    EXPECT_EQ(calls, moves);

    // An exit where a hero stands, and a channel without exits, leave the hero in place.
    PlacedHero(computer, iPoint(5, 5));
    // The one marker added for channel 6 lies under the computer's hero, so that exit is not free.
    auto taken = std::make_unique<iMapMarker>(iPoint(5, 5));
    taken->SetChannel(6);
    game.World().AddMapMarker(std::move(taken));
    hero->FinalizeReward({RIT_TELEPORT, 6, 0}, Counter());
    hero->FinalizeReward({RIT_TELEPORT, 7, 0}, Counter());
    // Both failed teleports still fire their callbacks, 1 + 2 = 3, so whoever waits on them can go
    // on.
    EXPECT_EQ(fired, 3);
    EXPECT_EQ(hero->Pos(), iPoint(9, 9));
}

TEST_F(HeroRewardsTest, ASailorTeleportedLeavesItsShipBehindForGood) {
    UseWorld(testing_support::WorldBuilder({"wwwwgggg", "wwwwgggg", "wwwwgggg", "wwwwgggg"}));
    // The ship must be in its cell before the hero is placed there, because that is how the hero
    // comes to be aboard.
    game.World().AddShip(std::make_unique<iShip>(iPoint(1, 1), SHIP_SINGLE));
    iHero* hero = PlacedHero(human, iPoint(1, 1));
    ASSERT_NE(hero->Ship(), nullptr);
    auto marker = std::make_unique<iMapMarker>(iPoint(6, 2));
    marker->SetChannel(2);
    game.World().AddMapMarker(std::move(marker));
    hero->FinalizeReward({RIT_TELEPORT, 2, 0}, Counter());
    EXPECT_EQ(fired, 1);
    EXPECT_EQ(hero->Pos(), iPoint(6, 2));
    EXPECT_EQ(hero->Ship(), nullptr);
    // The ship is gone from the world's list and from its cell, not merely left without a hero.
    EXPECT_TRUE(game.World().Ships().empty());
    EXPECT_EQ(game.World().CellObjects().GetAt(1, 1), nullptr);
    EXPECT_EQ(game.World().CellObjects().GetAt(6, 2), hero);
}

}  // namespace
