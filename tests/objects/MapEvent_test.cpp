// Map events and markers: who triggers an event, its firing through requirements,
// guards and rewards, reusable events, and the records of both.
#include "objects/MapEvent.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "battle/BattleMember.h"
#include "battle/BattleResult.h"
#include "game/Dialogs.h"
#include "objects/MapMarker.h"
#include "objects/MapObjectsTestBed.h"
#include "support/LogCapture.h"
#include "support/RecordingXmlBuilder.h"

namespace {

using testing_support::LogCapture;

// One element nested in an event's record. The path joins the element names with a dot, and the
// attributes are those of the innermost element.
struct Child {
    const wchar_t* path;
    Attributes attributes;
};

const Child kGoldReward{L"Rewards.Reward", {{L"Type", L"MINERAL"}, {L"MineralType", L"GOLD"}, {L"Quantity", L"300"}}};
// Far more gold than the test players own, so an event with this requirement always refuses in
// these tests.
const Child kGoldReq{L"Reqs.Req", {{L"Type", L"MINERAL"}, {L"MineralType", L"GOLD"}, {L"Quantity", L"100000"}}};
const Child kOrcs{L"Guard.Creature", {{L"Type", L"ORC"}, {L"Count", L"6"}}};

class MapEventTest : public testing_support::MapObjectsTest {
protected:
    // An event from its record (the tests put theirs at (4, 4)), added to the world.
    iMapEvent* Place(const Attributes& attrs, const std::vector<Child>& children = {}) {
        // The event's own attributes are read first and the nested elements after them, one call
        // for each. The world then owns the event, and the returned pointer is good only while the
        // event is still there.
        std::unique_ptr<iMapEvent> event = iMapEvent::createFromXML(attrs, true);
        for (const Child& child : children) event->LoadFromXML(child.path, child.attributes, true);
        return World().AddMapEvent(std::move(event));
    }
    // Compares addresses and never reads through the pointer, so it can be asked about an event
    // that has fired and been destroyed.
    bool InWorld(const iMapEvent* event) {
        for (const auto& each : World().MapEvents())
            if (each.get() == event) return true;
        return false;
    }
    // What the hero's step does on the event's cell: the event found for the hero's
    // player fires when its kind of player triggers it.
    void StepOn(iHero* hero) {
        iMapEvent* event = World().FindMapEvent(iPoint(4, 4), hero->Owner()->PlayerId());
        // Two filters must both pass: the lookup above goes by the player's number, and this check
        // by whether a human or a computer plays it.
        if (!event || !event->IsTriggeredBy(hero->Owner()->PlayerType())) return;
        event->Activate(hero, hero->Owner()->PlayerType() == PT_HUMAN, true);
    }
    // The object writes only its attributes and nested elements, so the enclosing element has to
    // be opened and closed around it.
    static std::string Record(const XMLSavable& object, const wchar_t* element) {
        testing_support::RecordingXmlBuilder builder;
        builder.StartElement(element);
        object.WriteToXML(builder);
        builder.EndElement();
        return builder.Text();
    }
};

TEST_F(MapEventTest, AnEventFiresForThePlayersAndTheKindsOfPlayerItIsMeantFor) {
    // Flags adds 1 for humans, 2 for computers and 4 for reusable, while PlayerMask has one bit
    // for each player. A mask of 6 is 2 + 4, which means players 1 and 2, and 63 covers players 0
    // to 5. A missing attribute counts as 0 and lets nobody through.
    struct Case {
        const char* what;
        Attributes attributes;
        bool red, green, blue;
    };
    // red 0 and green 1 are human, blue 2 a computer.
    const std::vector<Case> cases = {
        {"humans, player 0", {{L"x", L"4"}, {L"y", L"4"}, {L"Flags", L"1"}, {L"PlayerMask", L"1"}}, true, false, false},
        {"computers, all players",
         {{L"x", L"4"}, {L"y", L"4"}, {L"Flags", L"2"}, {L"PlayerMask", L"63"}},
         false,
         false,
         true},
        {"both kinds, players 1 and 2",
         {{L"x", L"4"}, {L"y", L"4"}, {L"Flags", L"3"}, {L"PlayerMask", L"6"}},
         false,
         true,
         true},
        {"no player mask", {{L"x", L"4"}, {L"y", L"4"}, {L"Flags", L"3"}}, false, false, false},
        {"no flags", {{L"x", L"4"}, {L"y", L"4"}, {L"PlayerMask", L"63"}}, false, false, false},
        {"only the reusable flag",
         {{L"x", L"4"}, {L"y", L"4"}, {L"Flags", L"4"}, {L"PlayerMask", L"63"}},
         false,
         false,
         false},
    };
    // Each hero gets an event of its own in every case, because one that fires is used up and
    // could say nothing about the next hero.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        for (iHero* hero : {knight, ranger, robot}) {
            const bool expected = hero == knight ? c.red : hero == ranger ? c.green : c.blue;
            SCOPED_TRACE(hero->Owner()->PlayerId());
            const int32_t gold = hero->Owner()->Minerals()[MINERAL_GOLD];
            iMapEvent* event = Place(c.attributes, {kGoldReward});
            // The acting player is kept human throughout: on the computer hero's step red stands
            // in.
            World().SetActor(hero->Owner()->PlayerType() == PT_HUMAN ? hero->Owner() : red);
            StepOn(hero);
            // The answer's result is not checked, since a step that fires nothing, or one by the
            // computer, leaves no dialog to answer.
            dialogs.Answer(DialogController::RESULT_YES);
            EXPECT_EQ(hero->Owner()->Minerals()[MINERAL_GOLD], gold + (expected ? 300 : 0));
            EXPECT_EQ(InWorld(event), !expected);
            // An event that did not fire must go before the next one is placed. StepOn searches
            // the cell (4, 4) and might otherwise find the old event.
            if (InWorld(event)) {
                event->SetFlags(0);
                World().RemoveMapEvent(event);
            }
        }
    }
}

TEST_F(MapEventTest, AnEventGivesItsRewardsOnceUnlessItIsReusable) {
    // Flags 5 is 1 + 4, the same human trigger with the reusable bit added, so the two rounds
    // differ in that bit alone.
    for (const wchar_t* flags : {L"1", L"5"}) {
        SCOPED_TRACE(iWideString(flags).toUTF().Std());
        // A fresh script for each round keeps the first round's dialogs out of the second round's
        // list, which is compared as a whole.
        testing_support::ScriptedDialogs script;
        const bool reusable = flags[0] == L'5';
        const int32_t gold = red->Minerals()[MINERAL_GOLD];
        iMapEvent* event =
            Place({{L"x", L"4"}, {L"y", L"4"}, {L"Flags", flags}, {L"PlayerMask", L"1"}, {L"RewardMessage", L"1"}},
                  {kGoldReward});
        // The text is tied to the event object, so it can only be added after the event is placed,
        // and it must be there before the hero steps on it.
        AddText(TET_MEVENT_REWMSG, event, L"Treasure!");
        StepOn(knight);
        EXPECT_EQ(script.Opened(), Lines{"Rewards:  / Treasure! (1 items)"});
        ASSERT_TRUE(script.Answer(DialogController::RESULT_YES));
        EXPECT_EQ(red->Minerals()[MINERAL_GOLD], gold + 300);
        EXPECT_EQ(InWorld(event), reusable);
        if (!reusable) continue;
        // No reset is needed between the steps: the event that stayed pays its 300 again, 600 in
        // all.
        StepOn(knight);
        ASSERT_TRUE(script.Answer(DialogController::RESULT_YES));
        EXPECT_EQ(red->Minerals()[MINERAL_GOLD], gold + 600) << "the same rewards again";
        EXPECT_TRUE(InWorld(event));
    }
}

TEST_F(MapEventTest, UnmetRequirementsLeaveTheEventWithOrWithoutTheirText) {
    iMapEvent* silent =
        Place({{L"x", L"4"}, {L"y", L"4"}, {L"Flags", L"3"}, {L"PlayerMask", L"63"}}, {kGoldReq, kGoldReward});
    StepOn(knight);
    // Without RFailMessage a refusal is silent, and a refused event is not used up even though it
    // is not reusable.
    EXPECT_TRUE(dialogs.Opened().empty());
    EXPECT_TRUE(InWorld(silent));
    silent->SetFlags(0);
    World().RemoveMapEvent(silent);

    iMapEvent* told =
        Place({{L"x", L"4"}, {L"y", L"4"}, {L"Flags", L"3"}, {L"PlayerMask", L"63"}, {L"RFailMessage", L"1"}},
              {kGoldReq, kGoldReward});
    AddText(TET_MEVENT_RFAILMSG, told, L"Not yet");
    StepOn(knight);
    EXPECT_EQ(dialogs.Opened(), Lines{"Text:  / Not yet"});
    ASSERT_TRUE(dialogs.Answer(DialogController::RESULT_YES));
    EXPECT_TRUE(InWorld(told));
    // The refusal also ends the firing, so the event is back at rest and can be tried again, as
    // the next step does.
    EXPECT_EQ(told->FiringStep(), iMapEvent::STEP_NONE);

    // A computer hero sees nothing.
    StepOn(robot);
    // The list still holds the human's dialog from before, so a size of 1 means that none was
    // added.
    EXPECT_EQ(dialogs.Opened().size(), 1u);
    EXPECT_TRUE(InWorld(told));
}

TEST_F(MapEventTest, AGuardedEventWarnsAHumanBeforeTheBattleAndFightsAComputerAtOnce) {
    iMapEvent* event =
        Place({{L"x", L"4"}, {L"y", L"4"}, {L"Flags", L"3"}, {L"PlayerMask", L"63"}}, {kOrcs, kGoldReward});
    StepOn(knight);
    EXPECT_EQ(dialogs.Opened(), Lines{"Text:  / Guards attack"});
    // The battle waits for the warning to be answered. Starting it as soon as the dialog opens
    // would break the order that this test keeps.
    EXPECT_TRUE(game.CallsOf("BeginBattle").empty());
    ASSERT_TRUE(dialogs.Answer(DialogController::RESULT_YES));
    EXPECT_EQ(game.CallsOf("BeginBattle"), Lines{"BeginBattle GRASS 2 0"});

    // The earlier BeginBattle is cleared so that the comparison below sees only the computer's
    // call.
    game.ClearCalls();
    StepOn(robot);
    EXPECT_EQ(dialogs.Opened().size(), 1u);
    EXPECT_EQ(game.CallsOf("BeginBattle"), Lines{"BeginBattle GRASS 4 0"});
    // The battles were only begun, not decided. A guarded event is used up by losing to a hero,
    // not by being stepped on.
    EXPECT_TRUE(InWorld(event));
}

TEST_F(MapEventTest, TheMapsAttackTextWarnsOfTheGuardsAndComesBeforeTheRewardsOfAnUnguardedEvent) {
    iMapEvent* guarded =
        Place({{L"x", L"4"}, {L"y", L"4"}, {L"Flags", L"1"}, {L"PlayerMask", L"1"}, {L"AttackMessage", L"1"}}, {kOrcs});
    AddText(TET_MEVENT_ATTMSG, guarded, L"Ambush!");
    StepOn(knight);
    EXPECT_EQ(dialogs.Opened(), Lines{"Text:  / Ambush!"});
    ASSERT_TRUE(dialogs.Answer(DialogController::RESULT_YES));
    // The warning was answered, but the event still stands on the cell, so it must go before the
    // unguarded one takes its place.
    guarded->SetFlags(0);
    World().RemoveMapEvent(guarded);

    const int32_t gold = red->Minerals()[MINERAL_GOLD];
    iMapEvent* open = Place(
        {{L"x", L"4"}, {L"y", L"4"}, {L"Flags", L"1"}, {L"PlayerMask", L"1"}, {L"AttackMessage", L"1"}}, {kGoldReward});
    AddText(TET_MEVENT_ATTMSG, open, L"Hello");
    StepOn(knight);
    // Only the last dialog is compared, because the list still begins with the ambush warning.
    EXPECT_EQ(dialogs.Opened().back(), "Text:  / Hello");
    EXPECT_EQ(red->Minerals()[MINERAL_GOLD], gold) << "the rewards come after the text";
    ASSERT_TRUE(dialogs.Answer(DialogController::RESULT_YES));
    // Closing the text pays the gold and opens the rewards dialog. The second answer closes that
    // one, and the event is checked to be gone after it.
    EXPECT_EQ(red->Minerals()[MINERAL_GOLD], gold + 300);
    ASSERT_TRUE(dialogs.Answer(DialogController::RESULT_YES));
    EXPECT_FALSE(InWorld(open));
}

TEST_F(MapEventTest, AnEventWithoutRewardsShowsItsRewardTextAndGoes) {
    iMapEvent* event =
        Place({{L"x", L"4"}, {L"y", L"4"}, {L"Flags", L"1"}, {L"PlayerMask", L"1"}, {L"RewardMessage", L"1"}});
    AddText(TET_MEVENT_REWMSG, event, L"Nothing here");
    StepOn(knight);
    // The event is gone before the text has been answered, so the open dialog cannot count on the
    // event still being there.
    EXPECT_FALSE(InWorld(event));
    EXPECT_EQ(dialogs.Opened(), Lines{"Text:  / Nothing here"});
}

TEST_F(MapEventTest, BeatingTheGuardsFiresTheEventForTheWinner) {
    for (bool reusable : {false, true}) {
        SCOPED_TRACE(reusable);
        const int32_t gold = blue->Minerals()[MINERAL_GOLD];
        // Flags 2 lets computers trigger the event, and 6 is the same with the reusable bit. The
        // hero is blue's, so the event fires without waiting for any answer.
        iMapEvent* event =
            Place({{L"x", L"4"}, {L"y", L"4"}, {L"Flags", reusable ? L"6" : L"2"}, {L"PlayerMask", L"63"}},
                  {kOrcs, kGoldReward});
        iBattleMember_Hero heroSide(robot, iBattleMember::ASSAULTER);
        iBattleMember_MapEvent eventSide(event);
        iBattleResult result;
        result.winnerSide = 1;
        result.winner = &heroSide;
        result.loser = &eventSide;
        // No battle is played. The result is filled by hand and given to the losing side, which
        // fires the event for the winner's hero. Both sides must live until this call is done,
        // since the result only points to them.
        eventSide.OnLose(result);
        EXPECT_EQ(blue->Minerals()[MINERAL_GOLD], gold + 300);
        EXPECT_EQ(InWorld(event), reusable);
        if (reusable) {
            EXPECT_EQ(event->Army().At(0), iCreatGroup(CREAT_ORC, 6)) << "guarded again";
        }
    }
    // The dialogs of both rounds are counted together here: a computer winner gets the rewards
    // without one.
    EXPECT_TRUE(dialogs.Opened().empty());
}

// ---- Records ---------------------------------------------------------------------------------

TEST_F(MapEventTest, AnEventIsWrittenInItsOrderAndReadBackTheSame) {
    // Flags 257 is 256 + 1, and only the 1 is written back. Texts that are not set, and the guard,
    // reward and requirement elements, are left out altogether when there is nothing to put in
    // them.
    iMapEvent* bare =
        Place({{L"x", L"4"}, {L"y", L"4"}, {L"Flags", L"257"}, {L"PlayerMask", L"5"}, {L"Caption", L"Well"}});
    EXPECT_EQ(Record(*bare, L"MapEvent"), "<MapEvent x=\"4\" y=\"4\" Caption=\"Well\" PlayerMask=\"5\" Flags=\"1\"/>");

    // The attributes are given in another order than the record expects, so the order written is
    // the writer's own and not a copy of the input.
    const Attributes full{{L"x", L"4"},
                          {L"y", L"4"},
                          {L"Flags", L"7"},
                          {L"PlayerMask", L"3"},
                          {L"Caption", L"c"},
                          {L"RewardMessage", L"r"},
                          {L"AttackMessage", L"a"},
                          {L"RFailMessage", L"f"}};
    // The guard names no slot when it is read, yet the record gives Slot 0, the place it took in
    // the army.
    iMapEvent* event = Place(full, {kOrcs, kGoldReward, kGoldReq});
    const std::string record = Record(*event, L"MapEvent");
    EXPECT_EQ(
        record,
        "<MapEvent x=\"4\" y=\"4\" Caption=\"c\" RewardMessage=\"r\" AttackMessage=\"a\" RFailMessage=\"f\" "
        "PlayerMask=\"3\" Flags=\"7\"><Guard><Creature Slot=\"0\" Type=\"ORC\" Count=\"6\"/></Guard><Rewards><Reward "
        "Type=\"MINERAL\" MineralType=\"GOLD\" Quantity=\"300\"/></Rewards><Reqs><Req Type=\"MINERAL\" "
        "MineralType=\"GOLD\" Quantity=\"100000\"/></Reqs></MapEvent>");
    // A second event may stand on the same cell. Equal records show that nothing in the text
    // depends on the particular object.
    iMapEvent* again = Place(full, {kOrcs, kGoldReward, kGoldReq});
    EXPECT_EQ(Record(*again, L"MapEvent"), record);
    EXPECT_TRUE(event->IsReusable());
}

TEST_F(MapEventTest, AMarkersChannelIsTheLowByteOfItsIndex) {
    iMapMarker marker(iPoint(3, 7));
    // The empty path stands for the marker's own attributes. 260 is 256 + 4, so the channel is 4.
    marker.LoadFromXML(iWideString(), {{L"InIndex", L"260"}}, true);
    EXPECT_EQ(marker.Channel(), 4);
    marker.LoadFromXML(L"Other", {{L"InIndex", L"9"}}, true);
    EXPECT_EQ(marker.Channel(), 4) << "other paths are ignored";
    // The record holds the reduced channel 4 and not the 260 that was read, so reading it back
    // gives the same marker.
    EXPECT_EQ(Record(marker, L"MapMarker"), "<MapMarker x=\"3\" y=\"7\" InIndex=\"4\"/>");
}

TEST_F(MapEventTest, AMarkerReadFromItsRecordIsAnExitOfItsChannel) {
    iMapMarker* marker = World().AddMapMarker(std::make_unique<iMapMarker>(iPoint(6, 2)));
    ASSERT_NE(marker, nullptr);
    // The channel is read after the marker has joined the world, so the search has to go by its
    // present value and not by one noted when it was added.
    marker->LoadFromXML(iWideString(), {{L"x", L"6"}, {L"y", L"2"}, {L"InIndex", L"7"}}, true);
    EXPECT_EQ(World().FindTeleportDestination(nullptr, 7), marker);
    // The channel must match exactly; with no marker on 8 the search gives null.
    EXPECT_EQ(World().FindTeleportDestination(nullptr, 8), nullptr);
    EXPECT_EQ(World().CellObjects().GetAt(6, 2), nullptr) << "a marker stands in no cell";
}

}  // namespace
