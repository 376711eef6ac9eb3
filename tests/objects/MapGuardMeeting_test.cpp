// Wandering guards meeting heroes: the meet rule, the steps for the player at the
// screen (introduction, requirements and rewards, join offer, flight and pursuit,
// battle), computer heroes, and the guard's record in maps and saves.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "battle/BattleInfo.h"
#include "battle/BattleMember.h"
#include "battle/BattleResult.h"
#include "core/Random.h"
#include "game/Dialogs.h"
#include "objects/MapGuard.h"
#include "objects/MapObjectsTestBed.h"
#include "support/LogCapture.h"
#include "support/RecordingXmlBuilder.h"
#include "world/WeekDesc.h"

namespace {

using testing_support::LogCapture;
using testing_support::SetCreature;

// The guard's creature has power 100 a head, the heroes' creature power 1: a hero
// army of n archers has power n.
class MapGuardMeetingTest : public testing_support::MapObjectsTest {
protected:
    // The base fixture is set up first, so the two powers set after it are the ones in force when
    // a test begins.
    void SetUp() override {
        MapObjectsTest::SetUp();
        SetCreature(CREAT_PEASANT, {.power = 100});
        SetCreature(CREAT_ARCHER, {.power = 1});
    }

    // The world owns the guard and the caller gets a plain pointer for looking at it, which must
    // not be read through once the guard has left the world. The two closing flags make a guard
    // that grows and is not disabled. The default cell is the same for each guard, so loops remove
    // one before placing the next.
    iMapGuard* Place(int32_t count, GUARD_DISPOS disposition, int32_t joinValue = 0, const iPoint& pos = {4, 4}) {
        return World().AddMapGuard(
            std::make_unique<iMapGuard>(pos, CREAT_PEASANT, count, joinValue, disposition, false, false));
    }
    // The army is emptied first, so the archers in slot 0 are the whole of it and their count is
    // the hero's power. Slot 1 is then the first free one, where the join tests look for the
    // newcomers.
    static void Arm(iHero* hero, int32_t power) {
        hero->ResetArmy();
        hero->SetArmyGroup(0, iCreatGroup(CREAT_ARCHER, power));
    }
    // Compares addresses and never reads through the pointer, so a test can ask about a guard that
    // has already been removed.
    bool InWorld(const iMapGuard* guard) {
        for (const auto& each : World().MapGuards())
            if (each.get() == guard) return true;
        return false;
    }
    // WriteToXML adds attributes and children to an element that is already open, so the caller
    // has to start and end that element around it.
    static std::string Record(const iMapGuard& guard) {
        testing_support::RecordingXmlBuilder builder;
        builder.StartElement(L"Guard");
        guard.WriteToXML(builder);
        builder.EndElement();
        return builder.Text();
    }
};

// ---- The meet rule ---------------------------------------------------------------------------

TEST_F(MapGuardMeetingTest, TheMeetResultFollowsPowersDispositionAndDiplomacy) {
    // The diplomacy field is the total the hero should have in that row, not an amount to add.
    struct Case {
        const char* what;
        GUARD_DISPOS disposition;
        int32_t joinValue;
        int32_t heroPower;
        int32_t diplomacy;
        int32_t result;
    };
    // Each guard is a single peasant, power 100, so the limits for the hero lie at 100 and 200.
    // Both are strict: a compliant guard flees from 250 but not from 200, and an aggressive one
    // fights a hero of exactly 100 even with diplomacy 40. Diplomacy must likewise exceed the
    // limit named in the row: 12 against 11 is enough, 10 against 10 is not.
    const std::vector<Case> cases = {
        {"compliant, more than twice as strong a hero", GDISP_COMPLIANT, 0, 250, 0, iMapGuard::MEET_JOIN_OR_FLEE},
        {"compliant, a weaker hero", GDISP_COMPLIANT, 0, 150, 0, iMapGuard::MEET_JOIN_OR_FIGHT},
        {"compliant, exactly twice as strong", GDISP_COMPLIANT, 0, 200, 0, iMapGuard::MEET_JOIN_OR_FIGHT},
        {"aggressive, diplomacy 12 (limit 11)", GDISP_AGGRESSIVE, 10, 101, 12, iMapGuard::MEET_JOIN_OR_FIGHT},
        {"aggressive, diplomacy 10 (limit 10)", GDISP_AGGRESSIVE, 10, 101, 10, iMapGuard::MEET_FIGHT},
        {"aggressive, no stronger hero", GDISP_AGGRESSIVE, 10, 100, 40, iMapGuard::MEET_FIGHT},
        {"aggressive, fleeing and unwilling", GDISP_AGGRESSIVE, 99, 250, 0, iMapGuard::MEET_FLEE},
        {"aggressive, the limit stops at 100", GDISP_AGGRESSIVE, 99, 101, 1000, iMapGuard::MEET_JOIN_OR_FIGHT},
        {"savage, however weak", GDISP_SAVAGE, 0, 100000, 100, iMapGuard::MEET_FIGHT},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        iMapGuard* guard = Place(1, c.disposition, c.joinValue);
        Arm(knight, c.heroPower);
        // The knight is shared by all rows and the skill adds up, so only the difference to the
        // wanted total is added. Going from the row with 12 to the row with 10 adds -2.
        knight->AddConstFurtSkill(FSK_DIPLOMACY, c.diplomacy - knight->FurtSkill(FSK_DIPLOMACY));
        EXPECT_EQ(guard->CheckMeetResult(knight), c.result);
        // Frees the cell for the next row's guard.
        World().RemoveMapObject(guard);
    }
}

// ---- Computer heroes -------------------------------------------------------------------------

TEST_F(MapGuardMeetingTest, AComputerHeroTakesAWillingGuardAndFightsAnyOtherWithoutQuestions) {
    // Willing: it joins, whatever its strength.
    Arm(robot, 50);
    // Three peasants have power 300 against the robot's 50, so the guard joins out of compliance
    // and not out of fear.
    iMapGuard* willing = Place(3, GDISP_COMPLIANT);
    // The second argument is false for a meeting that does not take place on the player's screen;
    // no dialog may open on this path.
    willing->Activate(robot, false, true);
    EXPECT_FALSE(InWorld(willing));
    // The archers keep slot 0 and the whole guard arrives as one stack in the next slot.
    EXPECT_EQ(robot->Army().At(1), iCreatGroup(CREAT_PEASANT, 3));

    // A savage guard is fought at once; a weak aggressive one does not flee either.
    for (GUARD_DISPOS disposition : {GDISP_SAVAGE, GDISP_AGGRESSIVE}) {
        SCOPED_TRACE(disposition);
        // The battle calls are compared as a complete list, so those of the previous round must be
        // gone.
        game.ClearCalls();
        Arm(robot, 100000);
        // The join value of 99 keeps the aggressive guard unwilling, and its power of 100 against
        // 100000 would make it a candidate for flight if a player's hero met it.
        iMapGuard* guard = Place(1, disposition, 99);
        guard->Activate(robot, false, true);
        EXPECT_EQ(game.CallsOf("BeginBattle"), Lines{"BeginBattle GRASS 4 0"}) << "hero at (1,3)";
        // The battle is only recorded, not played. Starting one does not take the guard off the
        // map, so the test has to remove it itself.
        EXPECT_TRUE(InWorld(guard));
        World().RemoveMapObject(guard);
    }
    // Checked once at the end, which covers the joining and both fights.
    EXPECT_TRUE(dialogs.Opened().empty());
}

TEST_F(MapGuardMeetingTest, AHumanHeroAwayFromTheScreenMeetsNothing) {
    // A savage guard would fight any hero it really met, so the absence of a battle shows that the
    // meeting stopped before the meet rule mattered.
    iMapGuard* guard = Place(3, GDISP_SAVAGE);
    guard->Activate(ranger, false, true);
    EXPECT_TRUE(InWorld(guard));
    EXPECT_TRUE(game.CallsOf("BeginBattle").empty());
    EXPECT_TRUE(dialogs.Opened().empty());
}

// ---- The player at the screen ----------------------------------------------------------------

TEST_F(MapGuardMeetingTest, AWillingGuardThatIsTakenJoinsTheArmyAndVanishes) {
    // Two peasants have power 200, so a hero of 150 gets the join-or-fight result: the offer comes
    // first, and accepting it must leave no battle behind.
    Arm(knight, 150);
    iMapGuard* guard = Place(2, GDISP_COMPLIANT);
    guard->Activate(knight, true, true);
    ASSERT_EQ(dialogs.Opened().size(), 1u);
    auto* offer = dialogs.TopAs<DialogController_YesNo>();
    ASSERT_NE(offer, nullptr);
    const std::string text = offer->Text().toUTF().Std();
    // The ending \" want to join\" is 13 characters long. The text must be longer than that, so
    // that something stands before it to say who wants to join.
    EXPECT_TRUE(text.size() > 13 && text.compare(text.size() - 13, 13, " want to join") == 0) << text;
    // The size of the guard travels in the dialog's second text, apart from the sentence.
    EXPECT_EQ(offer->Text2().toUTF().Std(), "2");
    ASSERT_TRUE(dialogs.Answer(DialogController::RESULT_YES));
    EXPECT_FALSE(InWorld(guard));
    EXPECT_EQ(knight->Army().At(1), iCreatGroup(CREAT_PEASANT, 2));
    EXPECT_TRUE(game.CallsOf("BeginBattle").empty());
}

TEST_F(MapGuardMeetingTest, AWillingGuardWithNoRoomInTheArmyOpensTheArmyRoom) {
    knight->ResetArmy();
    // Each slot gets a different creature, two ids apart. No slot is free and no stack is of the
    // guard's kind, so the newcomers can neither take a slot nor merge.
    for (uint32_t slot = 0; slot < iArmy::SLOTS; ++slot)
        knight->SetArmyGroup(slot, iCreatGroup(static_cast<CREATURE_TYPE>(CREAT_ARCHER + 2 * slot), 1));
    iMapGuard* guard = Place(2, GDISP_COMPLIANT);
    guard->Activate(knight, true, true);
    ASSERT_TRUE(dialogs.Answer(DialogController::RESULT_YES));
    // The join offer was the first dialog, so the army room is looked for at the end of the list.
    // Creature 0 is the peasant.
    EXPECT_EQ(dialogs.Opened().back(), "Armyroom: 2 of creature 0");
    // The guard leaves the map as soon as the offer is accepted, while the army room is still
    // waiting for its answer.
    EXPECT_FALSE(InWorld(guard)) << "the army room holds the newcomers";
}

TEST_F(MapGuardMeetingTest, AFleeingGuardIsLetGoPursuedOrPursuedAutomatically) {
    struct Case {
        int32_t pursueAnswer;
        bool stays;
        Lines battles;
    };
    // A guard let go vanishes without a battle, while a pursued one stays on the map because the
    // battle still has to decide its fate. The last number of the recorded battle is 1 only for
    // the automatic pursuit.
    const std::vector<Case> cases = {
        {DialogController::RESULT_NO, false, {}},
        {DialogController::RESULT_YES, true, {"BeginBattle GRASS 0 0"}},
        {DialogController::RESULT_AUTO, true, {"BeginBattle GRASS 0 1"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pursueAnswer);
        // Each row has its own script, so the answers and the list of opened dialogs start afresh.
        testing_support::ScriptedDialogs script;
        game.ClearCalls();
        // 250 is more than twice the guard's 100, which gives the join-or-flee result. Refusing
        // the offer therefore leads to the pursuit question and not straight to a battle.
        Arm(knight, 250);
        iMapGuard* guard = Place(1, GDISP_COMPLIANT);
        guard->Activate(knight, true, true);
        ASSERT_TRUE(script.Answer(DialogController::RESULT_NO)) << "the join offer refused";
        EXPECT_EQ(script.Opened().back(), "Pursue: 1 of creature 0");
        ASSERT_TRUE(script.Answer(c.pursueAnswer));
        EXPECT_EQ(InWorld(guard), c.stays);
        EXPECT_EQ(game.CallsOf("BeginBattle"), c.battles);
        // A guard that was let go has already been removed, so its pointer must not be handed to
        // the world again.
        if (c.stays) World().RemoveMapObject(guard);
    }
}

TEST_F(MapGuardMeetingTest, AnUnwillingGuardThatDoesNotFleeIsFoughtAtOnce) {
    // The hero is weaker than the guard, and the guard is savage, so neither joining nor flight is
    // possible and no question is asked.
    Arm(knight, 50);
    iMapGuard* guard = Place(1, GDISP_SAVAGE);
    guard->Activate(knight, true, true);
    EXPECT_TRUE(dialogs.Opened().empty());
    EXPECT_EQ(game.CallsOf("BeginBattle"), Lines{"BeginBattle GRASS 0 0"});
    // The guard remembers that it is waiting for a battle to end; starting the battle does not
    // finish the visit.
    EXPECT_EQ(guard->VisitStep(), iMapGuard::STEP_BATTLE);

    // Beaten, it leaves the world; winning, it keeps its survivors.
    iBattleInfo info(knight, guard);
    // The guard takes part in the battle through a member object of its own kind, found here on
    // the defending side.
    auto* side = DynamicCast<iBattleMember_MapGuard>(info.defender);
    ASSERT_NE(side, nullptr);
    iBattleResult lost;
    lost.winnerSide = 1;
    lost.winner = info.assaulter;
    lost.loser = side;
    // The result is handed to the guard's side directly, without playing the battle. Handling the
    // defeat is what takes the guard out of the world, so from here on the pointer serves only for
    // the address check.
    side->OnLose(lost);
    EXPECT_FALSE(InWorld(guard));
    info.Cleanup();
}

// A guard read from its record: the element's attributes, then its children by path.
struct Child {
    // The path is written with dots and names the parent element too, as in Reqs.Req.
    const wchar_t* path;
    Attributes attributes;
};

// Goes through the same two steps as a map being read: the guard is made from its attributes and
// then receives its children one at a time, in the order given. A guard that was made already
// stands in the world, which owns it.
iMapGuard* Read(Attributes attrs, const std::vector<Child>& children = {}) {
    iMapGuard* guard = iMapGuard::createFromXML(attrs, true);
    // A refused record gives null, for example when the cell lies outside the map, and there is
    // then nothing to pass the children to.
    if (!guard) return nullptr;
    for (const Child& child : children) guard->LoadFromXML(child.path, child.attributes, true);
    return guard;
}

// The sum is more than the heroes' owners hold in these tests, so a guard with this requirement is
// never satisfied.
const Child kGoldReq{L"Reqs.Req", {{L"Type", L"MINERAL"}, {L"MineralType", L"GOLD"}, {L"Quantity", L"100000"}}};
const Child kGoldReward{L"OKRewards.Reward", {{L"Type", L"MINERAL"}, {L"MineralType", L"GOLD"}, {L"Quantity", L"500"}}};

TEST_F(MapGuardMeetingTest, TheIntroductionIsShownOncePerPlayer) {
    // A second hero of the knight's owner shows that the introduction is remembered by player and
    // not by hero.
    iHero* squire = PlaceHero(L"squire", red, {2, 2});
    iMapGuard* guard = Read({{L"Type", L"PEASANT"},
                             {L"Count", L"5"},
                             {L"Disposition", L"SAVAGE"},
                             {L"JoinVal", L"0"},
                             {L"x", L"4"},
                             {L"y", L"4"},
                             {L"IntroMessage", L"1"}},
                            {kGoldReq});
    ASSERT_NE(guard, nullptr);
    // The attribute in the record announces a message, and the words shown come from this text
    // entry, tied to the guard and to the kind of message.
    AddText(TET_MAPGUARD_INTROMSG, guard, L"Who goes there?");

    guard->Activate(knight, true, true);
    EXPECT_EQ(dialogs.Opened(), Lines{"Text:  / Who goes there?"});
    ASSERT_TRUE(dialogs.Answer(DialogController::RESULT_YES));
    // OpenCount counts the dialogs still waiting, whereas Opened keeps the whole history. The
    // record has no failure message, so the meeting ends silently after the introduction.
    EXPECT_EQ(dialogs.OpenCount(), 0u) << "the requirements are not met and no text says so";
    EXPECT_TRUE(game.CallsOf("BeginBattle").empty()) << "no fight either";

    guard->Activate(squire, true, true);
    // The history still holds one entry after the second meeting, so nothing new was shown to the
    // squire.
    EXPECT_EQ(dialogs.Opened().size(), 1u) << "the same player saw it";

    // The ranger belongs to green, so green has to be the acting player before its hero can meet
    // the guard at the screen.
    World().SetActor(green);
    guard->Activate(ranger, true, true);
    EXPECT_EQ(dialogs.Opened().size(), 2u);
    EXPECT_EQ(dialogs.Opened().back(), "Text:  / Who goes there?");
    ASSERT_TRUE(dialogs.Answer(DialogController::RESULT_YES));
    EXPECT_TRUE(InWorld(guard));
    EXPECT_TRUE(game.CallsOf("BeginBattle").empty());
}

TEST_F(MapGuardMeetingTest, UnmetRequirementsShowTheirTextAndEndTheMeeting) {
    // Without an introduction in the record the failure text is the first dialog. The join value
    // is left out and so drawn at random, which does not matter here because a savage guard never
    // joins.
    iMapGuard* guard = Read({{L"Type", L"PEASANT"},
                             {L"Count", L"5"},
                             {L"Disposition", L"SAVAGE"},
                             {L"x", L"4"},
                             {L"y", L"4"},
                             {L"CurFailMessage", L"1"}},
                            {kGoldReq});
    ASSERT_NE(guard, nullptr);
    AddText(TET_MAPGUARD_CURFAILMSG, guard, L"Bring gold");
    guard->Activate(knight, true, true);
    EXPECT_EQ(dialogs.Opened(), Lines{"Text:  / Bring gold"});
    ASSERT_TRUE(dialogs.Answer(DialogController::RESULT_YES));
    // Unmet requirements end the meeting before the fight, even though this guard would otherwise
    // attack at once.
    EXPECT_TRUE(game.CallsOf("BeginBattle").empty());
    EXPECT_TRUE(InWorld(guard));
}

TEST_F(MapGuardMeetingTest, MetRequirementsGiveTheRewardsOnceAndTheBehaviourDecidesWhatFollows) {
    struct Case {
        const wchar_t* behaviour;
        bool stays;
        bool disabled;
        Lines battles;
    };
    // The behaviour takes effect after the rewards: USUAL goes on to the normal meeting, here a
    // battle, DISAPPEAR removes the guard, and DISABLE leaves it standing but inactive.
    const std::vector<Case> cases = {
        {L"USUAL", true, false, {"BeginBattle GRASS 0 0"}},
        {L"DISAPPEAR", false, false, {}},
        {L"DISABLE", true, true, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(iWideString(c.behaviour).toUTF().Std());
        testing_support::ScriptedDialogs script;
        game.ClearCalls();
        Arm(knight, 50);
        // Read anew in each row, because the rewards of earlier rows stay with the player: the
        // second row starts 500 higher than the first.
        const int32_t gold = red->Minerals()[MINERAL_GOLD];
        iMapGuard* guard = Read({{L"Type", L"PEASANT"},
                                 {L"Count", L"5"},
                                 {L"Disposition", L"SAVAGE"},
                                 {L"x", L"4"},
                                 {L"y", L"4"},
                                 {L"IntroMessage", L"1"},
                                 {L"OkRewBehaviour", c.behaviour}},
                                {kGoldReward});
        ASSERT_NE(guard, nullptr);
        AddText(TET_MAPGUARD_INTROMSG, guard, L"Halt");
        AddText(TET_MAPGUARD_OKREWMSG, guard, L"Well met");
        guard->Activate(knight, true, true);
        EXPECT_EQ(script.Opened(), Lines{"Text:  / Halt"}) << "the introduction first";
        // Nothing may be paid while the introduction is still waiting for its answer.
        EXPECT_EQ(red->Minerals()[MINERAL_GOLD], gold);
        ASSERT_TRUE(script.Answer(DialogController::RESULT_YES));
        ASSERT_EQ(script.Opened().size(), 2u);
        EXPECT_EQ(script.Opened()[1], "Rewards:  / Well met (1 items)");
        // The gold arrives when the reward dialog opens, before it is answered.
        EXPECT_EQ(red->Minerals()[MINERAL_GOLD], gold + 500);
        // Closing the reward dialog lets the meeting continue, and only then does the behaviour
        // decide the guard's fate.
        ASSERT_TRUE(script.Answer(DialogController::RESULT_YES));
        EXPECT_EQ(InWorld(guard), c.stays);
        EXPECT_EQ(game.CallsOf("BeginBattle"), c.battles);
        // The guard that disappears is gone from the world, so its pointer must not be read by the
        // checks below.
        if (!c.stays) continue;
        EXPECT_EQ(guard->IsDisabled(), c.disabled);
        // The rewards are emptied on the guard itself, which is what prevents a second payment at
        // the next meeting.
        EXPECT_TRUE(guard->OkRewards().IsEmpty()) << "given once";
        EXPECT_TRUE(guard->IntroMessage().Empty());

        // Met again: no rewards and no introduction, only the map's reward text before
        // the fight; a disabled guard ignores the hero.
        game.ClearCalls();
        guard->Activate(knight, true, true);
        if (c.disabled) {
            // The two entries are the introduction and the rewards of the first meeting.
            EXPECT_EQ(script.Opened().size(), 2u);
        } else {
            // With the rewards gone, the same message comes in a plain text dialog instead of the
            // reward dialog, and the battle waits for its answer.
            EXPECT_EQ(script.Opened().back(), "Text:  / Well met");
            ASSERT_TRUE(script.Answer(DialogController::RESULT_YES));
        }
        EXPECT_EQ(red->Minerals()[MINERAL_GOLD], gold + 500);
        EXPECT_EQ(game.CallsOf("BeginBattle"), c.disabled ? Lines{} : Lines{"BeginBattle GRASS 0 0"});
        World().RemoveMapObject(guard);
    }
}

// ---- Growth ----------------------------------------------------------------------------------

TEST_F(MapGuardMeetingTest, WeeklyGrowthStopsAtTheLargestCountTheRecordKeeps) {
    SetCreature(CREAT_PEASANT, {.level = 1, .growth = 10, .power = 100});
    const auto savage = [](const wchar_t* count) {
        return Read({{L"Type", L"PEASANT"},
                     {L"Count", count},
                     {L"Disposition", L"SAVAGE"},
                     {L"JoinVal", L"3"},
                     {L"x", L"4"},
                     {L"y", L"4"}});
    };
    // A ninth of 65000 is about 7222, so the uncapped result would be over 72000, more than the
    // record can hold.
    iMapGuard* guard = savage(L"65000");
    ASSERT_NE(guard, nullptr);
    iWeekDesc week{};
    guard->NewWeek(week);
    EXPECT_EQ(guard->Creatures().Count(), iMapGuard::kMaxCount) << "65000 grows by a ninth";
    // A second week starts from the full count and must neither pass the limit nor wrap round to a
    // small number.
    guard->NewWeek(week);
    EXPECT_EQ(guard->Creatures().Count(), iMapGuard::kMaxCount);
    // What was written reads back as it was.
    const std::string record = Record(*guard);
    // The first record has been copied to a string, so this guard can make way for one read into
    // the same cell.
    World().RemoveMapObject(guard);
    // Capturing starts only now, so the problems counted belong to reading the largest count back,
    // which has to pass without a warning.
    LogCapture log;
    iMapGuard* again = savage(L"65535");
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(Record(*again), record);
    EXPECT_EQ(log.Problems(), 0u) << log.Dump();
}

TEST_F(MapGuardMeetingTest, AGuardThatDoesNotGrowKeepsItsCountOverTheWeeks) {
    SetCreature(CREAT_PEASANT, {.growth = 10, .power = 100});
    // The two records differ in NotGrow and in their cell; both guards live at the same time and
    // need separate places. A record without NotGrow makes a guard that grows.
    iMapGuard* fixed = Read({{L"Type", L"PEASANT"}, {L"Count", L"40"}, {L"NotGrow", L"1"}, {L"x", L"4"}, {L"y", L"4"}});
    iMapGuard* growing = Read({{L"Type", L"PEASANT"}, {L"Count", L"40"}, {L"x", L"5"}, {L"y", L"4"}});
    ASSERT_NE(fixed, nullptr);
    ASSERT_NE(growing, nullptr);
    iWeekDesc week{};
    for (int i = 0; i < 3; ++i) {
        fixed->NewWeek(week);
        growing->NewWeek(week);
    }
    EXPECT_EQ(fixed->Creatures().Count(), 40);
    EXPECT_GT(growing->Creatures().Count(), 40);
}

// ---- Records ---------------------------------------------------------------------------------

TEST_F(MapGuardMeetingTest, ARecordIsWrittenInItsOrderAndReadBackTheSame) {
    // NotGrow is given as 3 on purpose: any such value is read as a plain flag and comes out as 1
    // in the written record.
    iMapGuard* guard = Read({{L"Type", L"PEASANT"},
                             {L"Count", L"4464"},
                             {L"Disposition", L"AGGRESSIVE"},
                             {L"NotGrow", L"3"},
                             {L"JoinVal", L"42"},
                             {L"x", L"4"},
                             {L"y", L"4"},
                             {L"IntroMessage", L"hi"},
                             {L"PermFailMessage", L"late"},
                             {L"OkRewBehaviour", L"DISAPPEAR"},
                             {L"PermFailRewBehaviour", L"DISABLE"}},
                            {kGoldReq, kGoldReward});
    ASSERT_NE(guard, nullptr);
    const std::string record = Record(*guard);
    // The text is compared whole, so the order of attributes and children is fixed too. The
    // children are grouped under Reqs and OKRewards, and messages that were not given leave no
    // attribute.
    EXPECT_EQ(record,
              "<Guard Type=\"PEASANT\" Count=\"4464\" Disposition=\"AGGRESSIVE\" NotGrow=\"1\" JoinVal=\"42\" x=\"4\" "
              "y=\"4\" IntroMessage=\"hi\" PermFailMessage=\"late\" OkRewBehaviour=\"DISAPPEAR\" "
              "PermFailRewBehaviour=\"DISABLE\"><Reqs><Req Type=\"MINERAL\" MineralType=\"GOLD\" Quantity=\"100000\"/>"
              "</Reqs><OKRewards><Reward Type=\"MINERAL\" MineralType=\"GOLD\" Quantity=\"500\"/></OKRewards></Guard>");
    World().RemoveMapObject(guard);
    // These are the attributes as they were written, with NotGrow now 1, so a second pass must
    // change nothing.
    iMapGuard* again = Read({{L"Type", L"PEASANT"},
                             {L"Count", L"4464"},
                             {L"Disposition", L"AGGRESSIVE"},
                             {L"NotGrow", L"1"},
                             {L"JoinVal", L"42"},
                             {L"x", L"4"},
                             {L"y", L"4"},
                             {L"IntroMessage", L"hi"},
                             {L"PermFailMessage", L"late"},
                             {L"OkRewBehaviour", L"DISAPPEAR"},
                             {L"PermFailRewBehaviour", L"DISABLE"}},
                            {kGoldReq, kGoldReward});
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(Record(*again), record);
}

TEST_F(MapGuardMeetingTest, AMissingOrMinusOneJoinValueIsDrawnBeforeTheCreatureAndItsCount) {
    // The first record leaves JoinVal out and the second gives -1; both must use the generator in
    // the same way.
    for (const Attributes& attributes :
         {Attributes{{L"Type", L"Random1"}, {L"Count", L"RANDOM"}, {L"x", L"4"}, {L"y", L"4"}},
          Attributes{{L"Type", L"Random1"}, {L"Count", L"RANDOM"}, {L"JoinVal", L"-1"}, {L"x", L"4"}, {L"y", L"4"}}}) {
        // Holds the warning about the missing disposition, which is not what this test is about.
        LogCapture quiet;
        GameRand().SetState(31);
        iMapGuard* guard = Read(attributes);
        ASSERT_NE(guard, nullptr);
        // A separate generator with the same seed foretells the first value. Its remainder by 100
        // gives a join value from 0 to 99.
        iRandomGen expected(31);
        const uint32_t v = expected.Rand();
        EXPECT_EQ(guard->JoinValue(), static_cast<int32_t>(v % 100));
        // Then the creature of level 1, then its count, from the generator's next values.
        const CREATURE_TYPE type = guard->Creatures().Type();
        EXPECT_EQ(CREAT_DESC[type].level, 1);
        // Puts the game's generator back to just after the join value's draw. The next two calls
        // then repeat the creature's draw and the count's, and must stay in this order to match.
        GameRand().SetState(expected.State());
        EXPECT_EQ(NormalizeCreatType(static_cast<CREATURE_TYPE>(CREAT_RANDOM + 1)), type);
        EXPECT_EQ(static_cast<int32_t>(RandCreaturesCount(type)), guard->Creatures().Count());
        World().RemoveMapObject(guard);
    }
}

TEST_F(MapGuardMeetingTest, ARecordWithoutTypeOrDispositionWarnsAndTakesPeasantsAndCompliance) {
    LogCapture log;
    iMapGuard* guard = Read({{L"Count", L"5"}, {L"JoinVal", L"3"}, {L"x", L"4"}, {L"y", L"4"}});
    ASSERT_NE(guard, nullptr);
    EXPECT_EQ(guard->Creatures(), iCreatGroup(CREAT_PEASANT, 5));
    EXPECT_EQ(guard->Disposition(), GDISP_COMPLIANT);
    // One warning stands for the type and one for the disposition. The value is blank in the
    // message because the attribute was absent.
    EXPECT_EQ(log.CountExact(logkit::LEVEL_WARN, "vd", "invalid array value: , assigning int value"), 2u) << log.Dump();
}

TEST_F(MapGuardMeetingTest, BadRecordsAreRefusedOrMendedWithAWarning) {
    struct Case {
        const char* what;
        Attributes attributes;
        bool made;
        std::string warning;
    };
    // An unknown creature or a cell off the map leaves no guard at all, while an unknown
    // disposition is replaced and the guard kept. An empty warning means that the row does not
    // check the log.
    const std::vector<Case> cases = {
        {"a creature that names none",
         {{L"Type", L"999"}, {L"Count", L"5"}, {L"x", L"4"}, {L"y", L"4"}},
         false,
         "guard at (4,4): creature 999 names none, guard refused"},
        {"a disposition out of range",
         {{L"Type", L"PEASANT"}, {L"Count", L"5"}, {L"Disposition", L"7"}, {L"x", L"4"}, {L"y", L"4"}},
         true,
         "guard at (4,4): disposition 7 names none, COMPLIANT taken"},
        {"a cell outside the map", {{L"Type", L"PEASANT"}, {L"Count", L"5"}, {L"x", L"40"}, {L"y", L"4"}}, false, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        LogCapture log;
        iMapGuard* guard = Read(c.attributes);
        EXPECT_EQ(guard != nullptr, c.made);
        if (!c.warning.empty()) {
            EXPECT_TRUE(log.Logged(logkit::LEVEL_WARN, "vd", c.warning)) << log.Dump();
        }
        if (guard) {
            EXPECT_EQ(guard->Disposition(), GDISP_COMPLIANT);
            World().RemoveMapObject(guard);
        }
    }
}

TEST_F(MapGuardMeetingTest, ACountBelowZeroOrPastSixteenBitsIsRefusedAndDrawn) {
    SetCreature(CREAT_PEASANT, {.level = 1, .power = 100});
    struct Case {
        const wchar_t* count;
        bool refused;
    };
    // The large values would look valid if cut to fewer bits: 65536 becomes 0 in 16 bits,
    // 4294967296 becomes 0 in 32 and -4294967284 becomes 12. The range must therefore be checked
    // on the full number.
    const Case cases[] = {
        {L"-12", true},    {L"65536", true}, {L"4294967296", true}, {L"-4294967284", true},
        {L"65535", false}, {L"0", false},    {L"RANDOM", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(iWideString(c.count).toUTF().Std());
        LogCapture log;
        // The join value is given in the record, so the count is the first thing drawn from this
        // seed.
        GameRand().SetState(5);
        iMapGuard* guard = Read({{L"Type", L"PEASANT"},
                                 {L"Count", c.count},
                                 {L"Disposition", L"SAVAGE"},
                                 {L"JoinVal", L"3"},
                                 {L"x", L"4"},
                                 {L"y", L"4"}});
        ASSERT_NE(guard, nullptr);
        const std::string text = iWideString(c.count).toUTF().Std();
        if (c.refused) {
            EXPECT_EQ(log.Find(logkit::LEVEL_WARN).size(), 1u) << log.Dump();
            EXPECT_TRUE(log.Logged(logkit::LEVEL_WARN, "vd",
                                   "guard at (4,4) count " + text + " out of 0 to 65535: a random count taken"))
                << log.Dump();
        } else {
            EXPECT_EQ(log.Problems(), 0u) << log.Dump();
        }
        // 0 and RANDOM are regular ways to ask for a drawn count and give no warning; a refused
        // number ends in the same draw but is reported.
        const bool drawn = c.refused || text == "0" || text == "RANDOM";
        // Back to the seed used for reading, so that the call below repeats the guard's own draw.
        GameRand().SetState(5);
        EXPECT_EQ(guard->Creatures().Count(), drawn ? RandCreaturesCount(CREAT_PEASANT) : 65535);
        World().RemoveMapObject(guard);
    }
}

}  // namespace
