// The visit of a visitable construction through its steps, driven by scripted answers:
// the guard, the introduction, the requirements and their rewards, the reward
// behaviours, the standard message and the kind's effect; and the common record.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "battle/BattleInfo.h"
#include "battle/BattleMember.h"
#include "game/Tutorial.h"
#include "objects/VisitTestBed.h"
#include "platform/AudioRecordingBackend.h"
#include "support/LogCapture.h"
#include "world/WeekDesc.h"

namespace {

using testing_support::LogCapture;
using testing_support::RecordingGame;

// Fixture on which each test places constructions of one prototype, "well". Activate's second
// argument is true for a visit at the screen and false for a computer hero. An interactive visit
// stops at each dialog, and dialogs.Answer carries it on, so the tests read as pairs of Activate
// and Answer.
class VisCnstTest : public testing_support::VisitTest {
protected:
    // The base set-up comes first because it makes the world and the heroes the tests use. The
    // calls are cleared last, so that whatever the set-up recorded does not show up in a test's
    // expectations.
    void SetUp() override {
        VisitTest::SetUp();
        plain = Proto(L"well");
        game.ClearCalls();
    }
    // Puts a "well" at (5, 5) by reading it from a record, as a map would. The extra entries are
    // for attributes other than those three; a test that needs a second construction on another
    // cell calls PlaceRead itself.
    iVisCnst* PlacePlain(const Attributes& extra = {}, const std::vector<Child>& children = {}) {
        Attributes attrs{{L"ProtoId", L"well"}, {L"x", L"5"}, {L"y", L"5"}};
        for (const auto& entry : extra) attrs.insert(entry);
        return PlaceRead(attrs, children);
    }

    // The prototype behind each "well", set anew by SetUp. Tests change it directly, for example
    // to add an enter sound that its constructions then play.
    iVisCnstT* plain = nullptr;
};

// Met by owning 1000 gold, which is checked but not taken: a player with 1000 who also gets the
// reward below ends with 1500.
const testing_support::RecordChild kGoldReq{L"Reqs.Req",
                                            {{L"Type", L"MINERAL"}, {L"MineralType", L"GOLD"}, {L"Quantity", L"1000"}}};
// The amount differs from the required 1000, so a balance tells whether the reward was given: 1500
// with it, 1000 without.
const testing_support::RecordChild kGoldReward{
    L"OKRewards.Reward", {{L"Type", L"MINERAL"}, {L"MineralType", L"GOLD"}, {L"Quantity", L"500"}}};
// A date the game (day 1) has already passed: failed for good.
const testing_support::RecordChild kPastDate{L"Reqs.Req", {{L"Type", L"DATE"}, {L"Date", L"0"}, {L"Cond", L"1"}}};

// ---- The guard -------------------------------------------------------------------------------

TEST_F(VisCnstTest, AGuardOfEmptySlotsOrOfNoCreaturesIsNoGuard) {
    // A stack of none is what a save from before random guards were drawn holds.
    const iCreatGroup stacks[] = {iCreatGroup(CREAT_UNKNOWN, 0), iCreatGroup(CREAT_PEASANT, 0),
                                  iCreatGroup(CREAT_RANDOM_L2, 0)};
    // Every stack gets a fresh construction. On a used one the knight would already count as a
    // visitor and would be greeted with the other standard text.
    for (const iCreatGroup& stack : stacks) {
        SCOPED_TRACE(stack.Type());
        iVisCnst* well = PlacePlain();
        well->SetArmyGroup(2, stack);
        // The knight visits interactively and the robot does not. The robot opens no dialog, so
        // the last one opened is still the knight's message.
        for (iHero* hero : {knight, robot}) well->Activate(hero, hero == knight);
        EXPECT_EQ(dialogs.Opened().back(), "Text: Old Place / You look around");
        EXPECT_TRUE(game.CallsOf("BeginBattle").empty());
        // Closes whatever is still open, until Answer reports that nothing is left. The visit
        // continues from its dialog, so it has to end before its construction is removed.
        while (dialogs.Answer(DialogController::RESULT_YES)) {
        }
        World().RemoveVisCnst(well);
    }
}

// The record may leave both the creature and the number to chance. The first case draws both, and
// the second draws the creature but keeps the given number, so its range is 6 to 6.
TEST_F(VisCnstTest, ARandomGuardInARecordGetsItsCreatureAndItsNumber) {
    // Two creatures of level 1 make the draw a real choice. They have equal power, so one expected
    // range serves whichever of them is drawn.
    testing_support::SetCreature(CREAT_PEASANT, {.level = 1, .power = 100});
    testing_support::SetCreature(CREAT_ARCHER, {.level = 1, .power = 100});
    const struct {
        const wchar_t* type;
        const wchar_t* count;
        int32_t least;
        int32_t most;
    } cases[] = {{L"Random1", L"RANDOM", 16, 23}, {L"Random1", L"6", 6, 6}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.count);
        iVisCnst* well =
            PlacePlain({}, {{L"Guard.Creature", {{L"Slot", L"0"}, {L"Type", c.type}, {L"Count", c.count}}}});
        ASSERT_NE(well, nullptr);
        // By now both values are settled: the army holds a concrete creature and count as soon as
        // the record has been read, before any hero comes.
        const iCreatGroup& guard = well->Army()[0];
        EXPECT_TRUE(guard.Type() == CREAT_PEASANT || guard.Type() == CREAT_ARCHER) << guard.Type();
        EXPECT_GE(guard.Count(), c.least);
        EXPECT_LE(guard.Count(), c.most);
        game.ClearCalls();
        // A computer hero is used because it fights without being asked, so the battle follows
        // within Activate and no dialog has to be answered.
        well->Activate(robot, false);
        EXPECT_EQ(game.CallsOf("BeginBattle").size(), 1u) << "the guard is fought";
        World().RemoveVisCnst(well);
    }
}

// Runs one guard through every answer of its dialog. The battle is merely recorded and the guard
// is not reduced by it, so the same construction can be used for all the cases.
TEST_F(VisCnstTest, TheGuardDialogsAnswerDecidesTheFight) {
    iVisCnst* well = PlacePlain();
    well->SetArmyGroup(0, iCreatGroup(CREAT_PEASANT, 30));
    std::vector<std::string> sides;
    // Notes who fights whom for each battle begun. A member of an unexpected kind is written as
    // "?", so it fails the comparison of sides at the end instead of crashing here.
    game.onBattle = [&](const iBattleInfo& info) {
        auto* hero = DynamicCast<iBattleMember_Hero>(info.assaulter);
        auto* guard = DynamicCast<iBattleMember_VisCnst>(info.defender);
        sides.push_back((hero ? RecordingGame::Name(hero->GetHero()) : "?") + " vs " +
                        (guard ? RecordingGame::Name(guard->BaseMapObject()) : "?"));
    };
    // An answer and the exact battle calls it must cause. An empty list means that the hero
    // withdraws, which holds for a plain no and for -1 alike.
    struct Case {
        int32_t answer;
        std::vector<std::string> battles;
    };
    // The knight stands at (1, 1): its battles are fought on background 2.
    const Case cases[] = {
        {DialogController::RESULT_NO, {}},
        {-1, {}},
        {DialogController::RESULT_YES, {"BeginBattle GRASS 2 0"}},
        {DialogController::RESULT_AUTO, {"BeginBattle GRASS 1 1"}},
    };
    for (const Case& c : cases) {
        game.ClearCalls();
        well->Activate(knight, true);
        ASSERT_EQ(dialogs.OpenCount(), 1u) << c.answer;
        auto* question = dialogs.TopAs<DialogController_Fightguard>();
        ASSERT_NE(question, nullptr);
        EXPECT_EQ(question->Guard(), well);
        EXPECT_EQ(question->Vision(), VL_BASIC);
        dialogs.Answer(c.answer);
        // The whole list is compared, so a second battle or a wrong argument fails too. The last
        // figure is 1 for the automatic answer and 0 for a battle fought by hand.
        EXPECT_EQ(game.CallsOf("BeginBattle"), c.battles) << c.answer;
        EXPECT_EQ(dialogs.OpenCount(), 0u) << "the visit goes no further";
    }
    EXPECT_EQ(dialogs.Opened(), Lines(4, "Fightguard: Old Place"));
    // The guard comes before the introduction, so stopping here must not use up the player's
    // single introduction.
    EXPECT_EQ(well->SeenIntroMask(), 0) << "an unfinished visit leaves no mark";
    EXPECT_TRUE(well->VisitedBy().empty());

    // A computer hero fights at once, from its own cell (1, 3).
    game.ClearCalls();
    // No question is asked, so the count of opened dialogs stays at the four of the knight's
    // visits.
    well->Activate(robot, false);
    EXPECT_EQ(game.CallsOf("BeginBattle"), Lines{"BeginBattle GRASS 4 0"});
    EXPECT_EQ(dialogs.Opened().size(), 4u);
    // Of the knight's four answers two led to a battle, and the robot adds the third entry.
    EXPECT_EQ(sides, (Lines{"hero:knight vs obj@5,5", "hero:knight vs obj@5,5", "hero:robot vs obj@5,5"}));

    // Beaten, the guard is gone: the winner's next visit goes on to the message.
    well->ResetArmy();
    // Activate starts the visit again from its first step. With an empty army the guard step lets
    // it through, and there being no introduction or terms, it stops at the standard message.
    well->Activate(knight, true);
    EXPECT_EQ(dialogs.Opened().back(), "Text: Old Place / You look around");
}

// ---- Introduction ----------------------------------------------------------------------------

TEST_F(VisCnstTest, TheIntroductionShowsOncePerPlayerToHeroesAtTheScreen) {
    // The attribute gives the construction an introduction, and AddText supplies the words shown
    // for it.
    iVisCnst* well = PlacePlain({{L"CustomMessage", L"1"}});
    AddText(TET_VIS_INTROMSG, well, L"Welcome");
    well->Activate(knight, true);
    ASSERT_EQ(dialogs.Opened(), Lines{"Text:  / Welcome"});
    // The mark is set when the introduction opens, not when it is answered.
    EXPECT_TRUE(well->IntroMark(PID_RED));
    dialogs.Answer(DialogController::RESULT_YES);
    EXPECT_EQ(dialogs.Opened(), (Lines{"Text:  / Welcome", "Text: Old Place / You look around"}));
    dialogs.Answer(DialogController::RESULT_YES);

    // A second hero of the player sees no introduction; the computer's hero none at all.
    iHero* squire = PlaceHero(L"squire", red, {2, 2});
    // The mark belongs to the player and not to the hero, so a red hero who has not been here
    // before goes straight to the standard message.
    well->Activate(squire, true);
    EXPECT_EQ(dialogs.Opened().back(), "Text: Old Place / You look around");
    EXPECT_EQ(dialogs.Opened().size(), 3u);
    dialogs.Answer(DialogController::RESULT_YES);
    well->Activate(robot, false);
    EXPECT_EQ(dialogs.Opened().size(), 3u);
    // The mask holds two marks for each player. 0x101 is 1 + 256: bit 0 is red's introduction and
    // bit 8 is red's done mark. Blue adds nothing, since the robot's visit skips these steps.
    EXPECT_FALSE(well->IntroMark(PID_BLUE));
    // Red's first visit met the empty requirements with nothing to show: its done mark.
    EXPECT_EQ(well->SeenIntroMask(), 0x101);
}

// The robot goes first, while the recorder and the tutorial counter are still empty, so that its
// silence can be told apart from the knight's sound.
TEST_F(VisCnstTest, AnInteractiveVisitPlaysAnEnterSoundAndRaisesTheTutorial) {
    plain->AddEnterSound(L"visit/splash");
    iVisCnst* well = PlacePlain();
    // The recorder has to exist before the first visit, or the calls it is meant to catch would be
    // missed.
    platform::ScopedAudioRecorder audio;
    well->Activate(robot, false);
    EXPECT_TRUE(audio->Calls().empty());
    EXPECT_EQ(gTutorial.Raised(TUT_VISITABLE), 0u);
    well->Activate(knight, true);
    ASSERT_FALSE(audio->Calls().empty());
    EXPECT_EQ(audio->Calls().front(), "PlayEffect sounds/visit/splash.mp3 once -> 1");
    EXPECT_EQ(gTutorial.Raised(TUT_VISITABLE), 1u);
}

// ---- Requirements and rewards ----------------------------------------------------------------

TEST_F(VisCnstTest, MetRequirementsGiveTheRewardsOnceThenTheStandardMessage) {
    // Exactly the required 1000, so the requirement is met at its boundary.
    red->AddMineral(MINERAL_GOLD, 1000, false);
    iVisCnst* well = PlacePlain({{L"CustomMessage", L"1"}, {L"OKRewardMessage", L"1"}}, {kGoldReq, kGoldReward});
    AddText(TET_VIS_INTROMSG, well, L"Welcome");
    AddText(TET_VIS_OKREWMSG, well, L"Well done");
    well->Activate(knight, true);
    dialogs.Answer(DialogController::RESULT_YES);
    ASSERT_EQ(dialogs.Opened(), (Lines{"Text:  / Welcome", "Rewards:  / Well done (1 items)"}));
    // Minerals are credited when the dialog opens, before it is answered: 1000 + 500 = 1500. The
    // item nevertheless stays pending until the answer, so finishing it must not pay a second
    // time.
    EXPECT_EQ(red->Minerals()[MINERAL_GOLD], 1500);
    EXPECT_EQ(well->PendingRewards().Count(), 1u);
    EXPECT_EQ(well->VisitStep(), iVisCnst::STEP_REWARDS);

    dialogs.Answer(DialogController::RESULT_YES);
    EXPECT_TRUE(well->PendingRewards().IsEmpty());
    // After the rewards the terms are used up for everyone: requirements, rewards and introduction
    // are emptied on the construction itself, not per player.
    EXPECT_TRUE(well->Reqs().IsEmpty());
    EXPECT_TRUE(well->OkRewards().IsEmpty());
    EXPECT_TRUE(well->CustomMessage().Empty());
    EXPECT_EQ(dialogs.Opened().back(), "Text: Old Place / You look around");
    dialogs.Answer(DialogController::RESULT_YES);
    EXPECT_TRUE(well->Visited(knight));

    // The next hero of any player finds no introduction and no rewards; the map's
    // text is shown again.
    dialogs.Answer(DialogController::RESULT_YES);
    iHero* stranger = PlaceHero(L"stranger", blue, {2, 2});
    // The visit at the screen is now blue's, so blue has to be the acting player.
    World().SetActor(blue);
    // Blue could meet the original requirement, so if no reward is given, that is because the list
    // is empty and not because the requirement failed.
    blue->AddMineral(MINERAL_GOLD, 1000, false);
    well->Activate(stranger, true);
    EXPECT_EQ(dialogs.Opened().back(), "Text:  / Well done");
    dialogs.Answer(DialogController::RESULT_YES);
    EXPECT_EQ(dialogs.Opened().back(), "Text: Old Place / You look around");
    EXPECT_EQ(blue->Minerals()[MINERAL_GOLD], 1000);
}

// Pending rewards are finished from a queue. An item that needs a dialog of its own holds up those
// behind it, and answering that dialog moves the queue on.
TEST_F(VisCnstTest, RewardsAreFinishedInTheirOrderEachAfterTheOneBefore) {
    // Six stacks of other creatures fill the knight's army. The rewarded peasants and archers find
    // no place in it, and each group opens an army room.
    for (int32_t slot = 0; slot < 6; ++slot)
        knight->SetArmyGroup(slot, iCreatGroup(static_cast<CREATURE_TYPE>(CREAT_GOBLIN + slot), 1));
    iVisCnst* well = PlacePlain(
        {}, {{L"OKRewards.Reward", {{L"Type", L"CREATGROUP"}, {L"CreatureType", L"PEASANT"}, {L"Quantity", L"5"}}},
             {L"OKRewards.Reward", {{L"Type", L"EXPERIENCE"}, {L"Quantity", L"10"}}},
             {L"OKRewards.Reward", {{L"Type", L"CREATGROUP"}, {L"CreatureType", L"ARCHER"}, {L"Quantity", L"3"}}}});
    // The experience reward sits between the two creature groups, so the moment it changes shows
    // whether the order was kept.
    const int32_t experience = knight->Experience();
    well->Activate(knight, true);
    ASSERT_EQ(dialogs.Opened(), Lines{"Rewards:  /  (3 items)"});
    EXPECT_EQ(well->PendingRewards().Count(), 3u);

    dialogs.Answer(DialogController::RESULT_YES);
    EXPECT_EQ(dialogs.Opened().back(), "Armyroom: 5 of creature 0");
    EXPECT_EQ(well->PendingRewards().Count(), 3u) << "the first item waits for its room";
    EXPECT_EQ(knight->Experience(), experience);

    // One answer finishes two items. The peasants' room closes, the 10 experience follow without a
    // dialog, and the archers' room opens, which takes the pending count from 3 to 1.
    dialogs.Answer(DialogController::RESULT_YES);
    EXPECT_EQ(knight->Experience(), experience + 10) << "the second item followed the first";
    EXPECT_EQ(dialogs.Opened().back(), "Armyroom: 3 of creature 1");
    EXPECT_EQ(well->PendingRewards().Count(), 1u);

    dialogs.Answer(DialogController::RESULT_YES);
    EXPECT_TRUE(well->PendingRewards().IsEmpty());
    EXPECT_EQ(dialogs.Opened().back(), "Text: Old Place / You look around");
    // One reward dialog, two army rooms and the standard message. The experience has no dialog of
    // its own.
    EXPECT_EQ(dialogs.Opened().size(), 4u);
}

TEST_F(VisCnstTest, RequirementsFailedForNowEndTheVisitWithTheirTextAndChangeNothing) {
    iVisCnst* well = PlacePlain({{L"CurFailMessage", L"1"}}, {kGoldReq, kGoldReward});
    AddText(TET_VIS_CURFAILMSG, well, L"Bring gold");
    // The second pass proves that the first left nothing behind: the same text appears again and
    // the visit halts at the same step.
    for (int visit = 0; visit < 2; ++visit) {
        well->Activate(knight, true);
        EXPECT_EQ(well->VisitStep(), iVisCnst::STEP_REQS);
        dialogs.Answer(DialogController::RESULT_YES);
    }
    EXPECT_EQ(dialogs.Opened(), (Lines{"Text:  / Bring gold", "Text:  / Bring gold"}));
    // The terms must survive a failure that is not final, because the hero may come back with the
    // gold.
    EXPECT_EQ(well->Reqs().Count(), 1u);
    EXPECT_EQ(well->OkRewards().Count(), 1u);
    EXPECT_FALSE(well->DoneMark(PID_RED));
    EXPECT_FALSE(well->Visited(knight));

    // Without the text the visit ends in silence.
    iVisCnst* quiet = PlaceRead({{L"ProtoId", L"well"}, {L"x", L"8"}, {L"y", L"8"}}, {kGoldReq});
    quiet->Activate(knight, true);
    EXPECT_EQ(dialogs.Opened().size(), 2u);

    // The same construction now lets the knight through to its reward. The dialog has no text,
    // because the record gives no message for a met requirement.
    red->AddMineral(MINERAL_GOLD, 1000, false);
    well->Activate(knight, true);
    EXPECT_EQ(dialogs.Opened().back(), "Rewards:  /  (1 items)");
}

// The construction carries both reward lists, so the balances show which one was chosen: 7 wood
// from the failure list and no gold from the other.
TEST_F(VisCnstTest, RequirementsFailedForGoodGiveTheirOwnRewards) {
    iVisCnst* well = PlacePlain(
        {{L"PermFailMessage", L"1"}},
        {kPastDate,
         kGoldReward,
         {L"PermFailRewards.Reward", {{L"Type", L"MINERAL"}, {L"MineralType", L"WOOD"}, {L"Quantity", L"7"}}}});
    World().SetDay(3);
    AddText(TET_VIS_PERMFAILMSG, well, L"Too late");
    well->Activate(knight, true);
    ASSERT_EQ(dialogs.Opened(), Lines{"Rewards:  / Too late (1 items)"});
    EXPECT_EQ(red->Minerals()[MINERAL_WOOD], 7);
    EXPECT_EQ(red->Minerals()[MINERAL_GOLD], 0);
    dialogs.Answer(DialogController::RESULT_YES);
    EXPECT_TRUE(well->PermFailRewards().IsEmpty());
    // The list that was not chosen is dropped as well, so the gold cannot be earned on a later
    // visit.
    EXPECT_TRUE(well->OkRewards().IsEmpty());
    EXPECT_EQ(dialogs.Opened().back(), "Text: Old Place / You look around");
}

// Without a message or rewards, a met requirement opens no dialog. The done mark is the trace it
// leaves, and the visit goes on to the standard message within the same Activate.
TEST_F(VisCnstTest, AMetRequirementWithNothingToShowSetsTheDoneMark) {
    iVisCnst* well = PlacePlain({}, {kGoldReq});
    red->AddMineral(MINERAL_GOLD, 1000, false);
    well->Activate(knight, true);
    EXPECT_TRUE(well->DoneMark(PID_RED));
    EXPECT_TRUE(well->Reqs().IsEmpty()) << "the reward step empties the terms";
    EXPECT_EQ(dialogs.Opened(), Lines{"Text: Old Place / You look around"});
    dialogs.Answer(DialogController::RESULT_YES);

    // The player's later heroes pass through the empty requirements.
    iHero* squire = PlaceHero(L"squire", red, {2, 2});
    well->Activate(squire, true);
    EXPECT_EQ(dialogs.Opened().back(), "Text: Old Place / You look around");
    // The introduction bit is set although this construction has no introduction text, so passing
    // the step is enough to set it. The second red hero adds no bit, since both marks are per
    // player.
    EXPECT_EQ(well->SeenIntroMask(), 0x101);
}

// Blue owns the required gold, so the untouched balance shows that the requirement and reward
// steps were skipped, not failed. The effect needs no answer here and is applied inside Activate.
TEST_F(VisCnstTest, AComputerHeroGetsTheKindsEffectOnly) {
    blue->AddMineral(MINERAL_GOLD, 1000, false);
    iVisCnst* well = PlacePlain({{L"CustomMessage", L"1"}}, {kGoldReq, kGoldReward});
    AddText(TET_VIS_INTROMSG, well, L"Welcome");
    well->Activate(robot, false);
    EXPECT_TRUE(dialogs.Opened().empty());
    EXPECT_TRUE(well->Visited(robot));
    EXPECT_EQ(blue->Minerals()[MINERAL_GOLD], 1000) << "no rewards";
    // The terms remain for a later hero at the screen.
    EXPECT_EQ(well->OkRewards().Count(), 1u);
    EXPECT_EQ(well->SeenIntroMask(), 0);
}

// ---- Reward behaviours -----------------------------------------------------------------------

TEST_F(VisCnstTest, TheRewardBehaviourRemovesOrDisablesTheConstruction) {
    plain->AddEnterSound(L"visit/splash");
    iVisCnst* gone = PlacePlain({{L"OkRewBehaviour", L"DISAPPEAR"}}, {kGoldReward});
    platform::ScopedAudioRecorder audio;
    gone->Activate(knight, true);
    dialogs.Answer(DialogController::RESULT_YES);
    EXPECT_EQ(game.CallsOf("OnDisapObject"), Lines{"OnDisapObject obj@5,5"});
    EXPECT_FALSE(InWorld(gone));
    // The reward dialog is the single one, as the standard message would belong to a construction
    // that no longer exists.
    EXPECT_EQ(dialogs.Opened(), Lines{"Rewards:  /  (1 items)"});

    // A computer hero's visit never reaches the rewards, so it removes nothing.
    iVisCnst* kept = PlaceRead({{L"ProtoId", L"well"}, {L"x", L"7"}, {L"y", L"7"}, {L"OkRewBehaviour", L"DISAPPEAR"}},
                               {kGoldReward});
    kept->Activate(robot, false);
    EXPECT_TRUE(InWorld(kept));
    EXPECT_EQ(blue->Minerals()[MINERAL_GOLD], 0);

    // With nothing but the behaviour, the first interactive visit removes it inside
    // Activate, and the enter sound still plays from its prototype.
    iVisCnst* once = PlaceRead({{L"ProtoId", L"well"}, {L"x", L"8"}, {L"y", L"8"}, {L"OkRewBehaviour", L"DISAPPEAR"}});
    audio->ClearCalls();
    // There is no dialog to wait for, so the construction is gone when Activate returns. Anything
    // Activate does after the steps must not rely on it.
    once->Activate(knight, true);
    EXPECT_FALSE(InWorld(once));
    // Of the three placed so far, the one visited by the robot is left.
    EXPECT_EQ(World().VisCnsts().size(), 1u);
    ASSERT_FALSE(audio->Calls().empty());
    // The trailing number goes on counting although the calls were cleared. The first removed
    // construction played sound 1, the robot's visit played none, and this is sound 2.
    EXPECT_EQ(audio->Calls().front(), "PlayEffect sounds/visit/splash.mp3 once -> 2");

    iVisCnst* shut =
        PlaceRead({{L"ProtoId", L"well"}, {L"x", L"9"}, {L"y", L"9"}, {L"OkRewBehaviour", L"DISABLE"}}, {kGoldReward});
    shut->Activate(knight, true);
    dialogs.Answer(DialogController::RESULT_YES);
    // Unlike the removed ones, a disabled construction stays in the world and can still be
    // activated, so its state has to stop the visit.
    EXPECT_TRUE(shut->IsDisabled());
    EXPECT_FALSE(shut->Visited(knight)) << "the effect does not follow";
    audio->ClearCalls();
    // Remembers the count before two more visits, one of each kind. A disabled construction must
    // answer both with no dialog, no sound and no new visitor.
    const size_t opened = dialogs.Opened().size();
    shut->Activate(knight, true);
    shut->Activate(robot, false);
    EXPECT_EQ(dialogs.Opened().size(), opened);
    EXPECT_TRUE(audio->Calls().empty());
    EXPECT_TRUE(shut->VisitedBy().empty());
}

// ---- The standard message and the effect -----------------------------------------------------

TEST_F(VisCnstTest, TheStandardMessageLeadsToTheEffectAndGreetsAReturningHeroOnce) {
    iVisCnst* well = PlacePlain();
    well->Activate(knight, true);
    EXPECT_EQ(well->VisitStep(), iVisCnst::STEP_EFFECT);
    // The hero is entered as a visitor by the effect, so a visit left at its message does not
    // count yet.
    EXPECT_FALSE(well->Visited(knight)) << "the effect waits for the message";
    dialogs.Answer(DialogController::RESULT_YES);
    EXPECT_TRUE(well->Visited(knight));
    EXPECT_EQ(well->VisitStep(), iVisCnst::STEP_DONE);

    // A returning hero gets the other standard text, and answering it opens nothing more.
    well->Activate(knight, true);
    EXPECT_EQ(dialogs.Opened(), (Lines{"Text: Old Place / You look around", "Text: Old Place / You were here"}));
    dialogs.Answer(DialogController::RESULT_YES);
    EXPECT_EQ(dialogs.OpenCount(), 0u);

    // A second hero of the same template counts as visited; another template does not.
    EXPECT_FALSE(well->Visited(robot));
    well->Unvisit(knight);
    EXPECT_FALSE(well->Visited(knight));
}

// The guard stands in slot 1 and slot 0 is left empty, so the test also shows that growth does not
// fill an empty slot. The exact increase is left open; it must just exceed the 40 there were.
TEST_F(VisCnstTest, AGuardGrowsEachWeek) {
    testing_support::SetCreature(CREAT_PEASANT, {.level = 1, .growth = 20, .power = 10});
    iVisCnst* well = PlacePlain();
    well->SetArmyGroup(1, iCreatGroup(CREAT_PEASANT, 40));
    well->NewWeek(iWeekDesc());
    EXPECT_GT(well->Army()[1].Count(), 40);
    EXPECT_EQ(well->Army()[0].Type(), CREAT_UNKNOWN);
    EXPECT_EQ(well->Army()[0].Count(), 0);
}

// ---- Record ----------------------------------------------------------------------------------

TEST_F(VisCnstTest, TheRecordRoundTripsEverySavedField) {
    // A visitor is read by the name of its hero, and an unknown name is skipped, so "squire" has
    // to exist before the record is read.
    testing_support::MakeTestHero(L"squire");
    const Attributes attrs{{L"ProtoId", L"well"},
                           {L"x", L"5"},
                           {L"y", L"6"},
                           {L"CustomMessage", L"i"},
                           {L"OKRewardMessage", L"o"},
                           {L"CurFailMessage", L"c"},
                           {L"PermFailMessage", L"p"},
                           {L"OkRewBehaviour", L"DISABLE"},
                           {L"PermFailRewBehaviour", L"DISAPPEAR"},
                           {L"SeenIntro", L"261"},
                           {L"Disabled", L"1"}};
    // The visitors are given with the squire first, while the expected record lists the knight
    // first. The written order therefore does not depend on the order read.
    const std::vector<Child> children{
        kGoldReq,
        kGoldReward,
        {L"PermFailRewards.Reward", {{L"Type", L"EXPERIENCE"}, {L"Quantity", L"50"}}},
        {L"Guard.Creature", {{L"Slot", L"2"}, {L"Type", L"ARCHER"}, {L"Count", L"7"}}},
        {L"VisitedBy", {{L"ProtoId", L"squire"}}},
        {L"VisitedBy", {{L"ProtoId", L"knight"}}},
    };
    std::unique_ptr<iVisCnst> well = Read(attrs, children);
    ASSERT_NE(well, nullptr);
    // 261 is 256 + 4 + 1: bit 0 is red's introduction, bit 2 is blue's and bit 8 is red's done
    // mark.
    EXPECT_EQ(well->SeenIntroMask(), 261);
    EXPECT_TRUE(well->IntroMark(PID_RED));
    EXPECT_TRUE(well->IntroMark(PID_BLUE));
    EXPECT_TRUE(well->DoneMark(PID_RED));
    EXPECT_TRUE(well->IsDisabled());
    EXPECT_EQ(well->OkRewBehaviour(), CRB_DISABLE);
    EXPECT_EQ(well->PermFailRewBehaviour(), CRB_DISAPPEAR);
    EXPECT_TRUE(well->Visited(knight));
    const std::string record = Record(*well);
    EXPECT_EQ(record,
              "<Visitable ProtoId=\"well\" x=\"5\" y=\"6\" SeenIntro=\"261\" Disabled=\"1\" CustomMessage=\"i\" "
              "CurFailMessage=\"c\" OKRewardMessage=\"o\" PermFailMessage=\"p\" OkRewBehaviour=\"DISABLE\" "
              "PermFailRewBehaviour=\"DISAPPEAR\">"
              "<Guard><Creature Slot=\"2\" Type=\"ARCHER\" Count=\"7\"/></Guard>"
              "<Reqs><Req Type=\"MINERAL\" MineralType=\"GOLD\" Quantity=\"1000\"/></Reqs>"
              "<OKRewards><Reward Type=\"MINERAL\" MineralType=\"GOLD\" Quantity=\"500\"/></OKRewards>"
              "<PermFailRewards><Reward Type=\"EXPERIENCE\" Quantity=\"50\"/></PermFailRewards>"
              "<VisitedBy ProtoId=\"knight\"/><VisitedBy ProtoId=\"squire\"/></Visitable>");

    // What was written reads back to the same record; a file of before the disabled
    // state reads as enabled.
    EXPECT_EQ(Record(*Read(attrs, children)), record);
    std::unique_ptr<iVisCnst> bare = Read({{L"ProtoId", L"well"}, {L"x", L"1"}, {L"y", L"2"}});
    EXPECT_FALSE(bare->IsDisabled());
    EXPECT_EQ(bare->SeenIntroMask(), 0);
    // Fields at their defaults are left out when written, so a bare construction yields its
    // prototype and position and no child elements.
    EXPECT_EQ(Record(*bare), "<Visitable ProtoId=\"well\" x=\"1\" y=\"2\"/>");
}

// Whichever name was read, the record is written with PermFailMessage, so an old name is replaced
// at the next save.
TEST_F(VisCnstTest, ThePermanentFailureMessageIsReadUnderEitherOfItsNames) {
    // The name the game writes, the name ownerables use, and both, where the first wins.
    const std::vector<std::pair<const wchar_t*, const wchar_t*>> cases[] = {
        {{L"PermFailMessage", L"p"}},
        {{L"PermFailRewardMessage", L"p"}},
        {{L"PermFailMessage", L"p"}, {L"PermFailRewardMessage", L"other"}},
    };
    for (const auto& names : cases) {
        Attributes attrs{{L"ProtoId", L"well"}, {L"x", L"1"}, {L"y", L"2"}};
        for (const auto& [name, text] : names) attrs.emplace(name, text);
        std::unique_ptr<iVisCnst> well = Read(attrs);
        ASSERT_NE(well, nullptr);
        EXPECT_EQ(Record(*well), "<Visitable ProtoId=\"well\" x=\"1\" y=\"2\" PermFailMessage=\"p\"/>")
            << iWideString(names.back().first).toUTF().Std();
    }
}

// An unknown prototype refuses the whole record, since nothing can be built without one. A bad
// visitor or behaviour costs that entry alone, and the construction is still made.
TEST_F(VisCnstTest, RecordsThatNameNothingAreRefusedOrSkippedWithAWarning) {
    struct Case {
        Attributes attrs;
        std::vector<Child> children;
        bool made;
        std::vector<std::string> warnings;
    };
    // The behaviour "7" gives two warnings. The reader of named values first accepts it as a plain
    // number, then the construction finds no behaviour with that number and keeps USUAL.
    const Case cases[] = {
        {{{L"ProtoId", L"castle"}, {L"x", L"1"}, {L"y", L"2"}},
         {},
         false,
         {"visitable at (1,2): prototype 'castle' names nothing, visitable refused"}},
        {{{L"ProtoId", L"well"}, {L"x", L"1"}, {L"y", L"2"}},
         {{L"VisitedBy", {{L"ProtoId", L"nobody"}}}},
         true,
         {"visitable at (1,2): visitor 'nobody' names no hero, skipped"}},
        {{{L"ProtoId", L"well"}, {L"x", L"1"}, {L"y", L"2"}, {L"OkRewBehaviour", L"7"}},
         {},
         true,
         {"invalid array value: 7, assigning int value",
          "visitable at (1,2): OkRewBehaviour 7 names no behaviour, USUAL kept"}},
    };
    for (const Case& c : cases) {
        // A new capture for each case keeps the warnings of one record out of the counts of the
        // next.
        LogCapture log;
        std::unique_ptr<iVisCnst> well = Read(c.attrs, c.children);
        EXPECT_EQ(well != nullptr, c.made) << log.Dump();
        // The refused record yields null, so there is nothing further to examine in that case.
        if (well) {
            EXPECT_EQ(well->OkRewBehaviour(), CRB_USUAL);
            EXPECT_TRUE(well->VisitedBy().empty());
        }
        for (const std::string& w : c.warnings) EXPECT_EQ(log.CountContaining(w), 1u) << w << "\n" << log.Dump();
        // Together with the check above, this rules out extra warnings: each expected one occurs
        // once, and the total is no larger than their number.
        EXPECT_EQ(log.Count(logkit::LEVEL_WARN, "vd"), c.warnings.size()) << log.Dump();
    }
}

}  // namespace
