// Ownerable constructions: the capture visit through its steps, the owner's bonuses,
// the guard's growth and the record in maps and saves.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "battle/BattleInfo.h"
#include "battle/BattleMember.h"
#include "catalogue/CnstProtos.h"
#include "game/Tutorial.h"
#include "objects/OwnCnst.h"
#include "objects/TownTestBed.h"
#include "platform/AudioRecordingBackend.h"
#include "support/LogCapture.h"
#include "support/RecordingXmlBuilder.h"
#include "support/ScriptedDialogs.h"
#include "world/WeekDesc.h"

namespace {

using testing_support::LogCapture;
using testing_support::RecordingGame;
using testing_support::ScriptedDialogs;
using Lines = std::vector<std::string>;

// Sets a human player, red, who is the actor, against a computer player, blue, with one hero each.
// The mine prototype carries bonuses for its owner and the tower prototype has none, so tests pick
// the mine to watch bonuses move and the tower for everything else.
class OwnCnstTest : public testing_support::TownTest {
protected:
    void SetUp() override {
        TownTest::SetUp();
        red = AddPlayer(PID_RED);
        blue = AddPlayer(PID_BLUE, PT_COMPUTER);
        World().SetActor(red);
        knight = PlaceHero(L"knight", red, {1, 1});
        robot = PlaceHero(L"robot", blue, {1, 3});
        iFurtSkills skills;
        skills[FSK_MIN_GOLD] = 1000;
        skills[FSK_LUCK] = 1;
        auto proto = std::make_unique<iOwnCnstT_FurtSkill>(L"OWN_NAME", 0, L"OWN_MSG", 0, 2, skills);
        // The catalogue takes over the prototype, and the fixture keeps only the plain pointer it
        // returns.
        mineProto = ItemMgr().addOwnCnstProto(std::move(proto), L"mine");
        plainProto = testing_support::AddTestOwnProto(L"tower", {});
        // Tests compare whole lists of recorded calls, so the calls made while setting up must not
        // be among them.
        game.ClearCalls();
    }
    // The world owns the construction after this and the returned pointer only observes it. It
    // stays usable after a capture, because the same object then moves into the list of the
    // player.
    iOwnCnst* Place(iOwnCnstT* proto, const iPoint& pos = {5, 5}) {
        return World().AddOwnCnst(proto->CreateObject(pos), false);
    }
    // WriteToXML adds only attributes and children to an element that is already open, so the
    // caller supplies the surrounding element.
    static std::string Record(const iOwnCnst& cnst) {
        testing_support::RecordingXmlBuilder builder;
        builder.StartElement(L"Ownerable");
        cnst.WriteToXML(builder);
        builder.EndElement();
        return builder.Text();
    }
    // The entry name is made from the text type and the object, so the construction must exist
    // before its text can be added. Both languages get the same words, which keeps the expected
    // dialogs independent of the language in use.
    void AddText(TextEntryType type, const iOwnCnst* cnst, const wchar_t* text) {
        LocalizedString localized;
        localized.texts[L"EN"] = text;
        localized.texts[L"RU"] = text;
        World().TextMgr().Add(iMapTextMgr::MakeTextEntryName(type, cnst), localized, type);
    }
    // A captured construction sits in the list of its player and an unowned one in the list of the
    // world. OwnedBy and Unowned compare addresses, so together they show that a capture moves the
    // object and does not copy it.
    bool OwnedBy(const iPlayer* player, const iOwnCnst* cnst) const {
        for (const auto& own : player->Ownerables())
            if (own.get() == cnst) return true;
        return false;
    }
    bool Unowned(const iOwnCnst* cnst) {
        for (const auto& own : World().OwnCnsts())
            if (own.get() == cnst) return true;
        return false;
    }

    iPlayer* red = nullptr;
    iPlayer* blue = nullptr;
    iHero* knight = nullptr;
    iHero* robot = nullptr;
    iOwnCnstT* mineProto = nullptr;
    iOwnCnstT* plainProto = nullptr;
    ScriptedDialogs dialogs;
};

// An ownerable read from its record: the element's attributes, then its children by path.
struct Child {
    // Names nested elements with dots: Guard.Creature is a Creature element inside Guard.
    const wchar_t* path;
    Attributes attributes;
};

// Builds the construction from its attributes, then feeds it the children in the given order. The
// attributes must come first, since the children are loaded into the object they create. The flag
// for a new game goes to both steps.
std::unique_ptr<iOwnCnst> Read(Attributes attrs, const std::vector<Child>& children = {}, bool newGame = true) {
    std::unique_ptr<iOwnCnst> cnst = iOwnCnst::createFromXML(attrs, newGame);
    // A refused record yields null, and there is then no object to load children into.
    if (!cnst) return nullptr;
    for (const Child& child : children) cnst->LoadFromXML(child.path, child.attributes, newGame);
    return cnst;
}

// The requirement and the reward use the same mineral, so the final amount of gold also shows
// whether meeting the requirement spends anything.
const Child kGoldReq{L"Reqs.Req", {{L"Type", L"MINERAL"}, {L"MineralType", L"GOLD"}, {L"Quantity", L"1000"}}};
const Child kGoldReward{L"OKRewards.Reward", {{L"Type", L"MINERAL"}, {L"MineralType", L"GOLD"}, {L"Quantity", L"500"}}};

// ---- The owner's own visit -------------------------------------------------------------------

TEST_F(OwnCnstTest, TheOwnersHeroExchangesCreaturesWithTheGuardAndNothingElse) {
    iOwnCnst* own = Place(plainProto);
    own->SetOwner(PID_RED);
    // Moves the construction by hand from the world to red, as a capture would. SetOwner alone
    // does not do this; and between the two calls the local pointer is the sole owner, so the
    // object must be passed on.
    std::unique_ptr<iOwnCnst> moved = World().TakeOwnCnst(own);
    red->AddCnst(std::move(moved), false);
    game.ClearCalls();
    own->Activate(knight, true);
    EXPECT_EQ(dialogs.Opened(), Lines{"Leaveguards"});
    auto* exchange = dialogs.TopAs<DialogController_Leaveguards>();
    ASSERT_NE(exchange, nullptr);
    EXPECT_EQ(exchange->Hero(), knight);
    EXPECT_EQ(exchange->Guard(), own);
    ASSERT_TRUE(dialogs.Answer(1));
    // The visit ends with the exchange: no recorded call follows the answer, and the mask stays 0
    // because the owner never reaches the introduction.
    EXPECT_TRUE(game.Calls().empty());
    EXPECT_EQ(own->SeenIntroMask(), 0);

    // A computer hero of the owner does nothing at its own construction.
    own->SetOwner(PID_BLUE);
    game.ClearCalls();
    own->Activate(robot, false);
    // The single dialog counted here is the one from the human visit above.
    EXPECT_EQ(dialogs.Opened().size(), 1u);
    EXPECT_TRUE(game.Calls().empty());
}

// ---- Capture ---------------------------------------------------------------------------------

TEST_F(OwnCnstTest, AnUnguardedConstructionIsCapturedAndRecapturedAndItsBonusMoves) {
    iOwnCnst* mine = Place(mineProto);
    // A first visit with no guard, requirements or rewards runs through to the capture at once.
    // Along the way it sets the intro and done marks of red, moves the object into the list of red
    // and grants the bonuses.
    mine->Activate(knight, true);
    EXPECT_EQ(mine->Owner(), PID_RED);
    EXPECT_TRUE(OwnedBy(red, mine));
    EXPECT_FALSE(Unowned(mine));
    EXPECT_TRUE(mine->IntroMark(PID_RED));
    EXPECT_TRUE(mine->DoneMark(PID_RED));
    EXPECT_EQ(red->FurtSkills()[FSK_MIN_GOLD], 1000);
    EXPECT_EQ(red->FurtSkills()[FSK_LUCK], 1);
    EXPECT_EQ(dialogs.Opened(), Lines{"Text: Old Mine / The mine is yours"});
    // The two numbers are the old and the new owner: -1 is neutral, 0 is red and 2 is blue.
    EXPECT_EQ(game.CallsOf("OnOwnerableOwnerChanged"), Lines{"OnOwnerableOwnerChanged own@5,5 -1 0"});
    EXPECT_EQ(gTutorial.Raised(TUT_OWNERABLE_CAPTURED), 1u);

    // A computer hero takes it without a word.
    mine->Activate(robot, false);
    EXPECT_EQ(mine->Owner(), PID_BLUE);
    EXPECT_TRUE(OwnedBy(blue, mine));
    EXPECT_FALSE(OwnedBy(red, mine));
    // The bonus must leave the old owner in the same capture that gives it to the new one, or each
    // change of hands would add another 1000.
    EXPECT_EQ(red->FurtSkills()[FSK_MIN_GOLD], 0);
    EXPECT_EQ(blue->FurtSkills()[FSK_MIN_GOLD], 1000);
    EXPECT_EQ(dialogs.Opened().size(), 1u);

    // The first owner's done mark leads through the empty requirements to the capture.
    mine->Activate(knight, true);
    EXPECT_EQ(mine->Owner(), PID_RED);
    EXPECT_EQ(red->FurtSkills()[FSK_MIN_GOLD], 1000);
    EXPECT_EQ(blue->FurtSkills()[FSK_MIN_GOLD], 0);
    EXPECT_EQ(game.CallsOf("OnOwnerableOwnerChanged"),
              (Lines{"OnOwnerableOwnerChanged own@5,5 -1 0", "OnOwnerableOwnerChanged own@5,5 0 2",
                     "OnOwnerableOwnerChanged own@5,5 2 0"}));
}

TEST_F(OwnCnstTest, ThePlayerAtTheScreenHearsItsCaptureOfAPlainConstruction) {
    // The recorder has to be in place before the first activation so that the silent visits are
    // really observed.
    platform::ScopedAudioRecorder audio;
    iOwnCnst* tower = Place(plainProto, {5, 5});
    iOwnCnst* mine = Place(mineProto, {8, 8});
    robot->Owner();
    tower->Activate(robot, false);
    EXPECT_TRUE(audio->Calls().empty()) << "not the player at the screen";
    mine->Activate(knight, true);
    EXPECT_TRUE(audio->Calls().empty()) << "a further-skill construction is silent";
    // By now the tower belongs to blue, so this also shows that taking a construction from another
    // player is heard. Only the first recorded call is compared; later ones are left open.
    tower->Activate(knight, true);
    ASSERT_FALSE(audio->Calls().empty());
    EXPECT_EQ(audio->Calls().front(), "PlayEffect sounds/ownerable/ownerable_capture.mp3 once -> 1");
}

// ---- Guards ----------------------------------------------------------------------------------

TEST_F(OwnCnstTest, AGuardAsksAHumanAndFightsAComputerAtOnce) {
    iOwnCnst* mine = Place(mineProto);
    mine->SetArmyGroup(0, iCreatGroup(CREAT_PEASANT, 30));
    std::vector<std::string> sides;
    // The callback only notes who fights and decides nothing, so the guard survives each battle
    // and the mine stays neutral. A side of the wrong member type would show up as a question
    // mark.
    game.onBattle = [&](const iBattleInfo& info) {
        auto* hero = DynamicCast<iBattleMember_Hero>(info.assaulter);
        auto* guard = DynamicCast<iBattleMember_OwnCnst>(info.defender);
        sides.push_back((hero ? RecordingGame::Name(hero->GetHero()) : "?") + " vs " +
                        (guard ? RecordingGame::Name(guard->Construction()) : "?"));
    };

    mine->Activate(knight, true);
    ASSERT_EQ(dialogs.Opened(), Lines{"Fightguard: Old Mine"});
    EXPECT_EQ(dialogs.TopAs<DialogController_Fightguard>()->Guard(), mine);
    EXPECT_EQ(dialogs.TopAs<DialogController_Fightguard>()->Vision(), VL_BASIC);
    // Declining starts no battle and leaves the guard in place, so the next visit asks again.
    dialogs.Answer(DialogController::RESULT_NO);
    EXPECT_TRUE(game.CallsOf("BeginBattle").empty());
    EXPECT_EQ(mine->Owner(), PID_NEUTRAL);

    for (int32_t answer : {DialogController::RESULT_YES, DialogController::RESULT_AUTO}) {
        mine->Activate(knight, true);
        dialogs.Answer(answer);
    }
    mine->Activate(robot, false);
    // The three dialogs are those answered with no, yes and auto.
    EXPECT_EQ(dialogs.Opened().size(), 3u) << "no dialog for the computer";
    // Fighting automatically asks for the automatic driver.
    EXPECT_EQ(game.CallsOf("BeginBattle"),
              (Lines{"BeginBattle GRASS 1 0", "BeginBattle GRASS 1 1", "BeginBattle GRASS 1 0"}));
    EXPECT_EQ(sides, (Lines{"hero:knight vs own@5,5", "hero:knight vs own@5,5", "hero:robot vs own@5,5"}));
    // Starting a battle does not capture anything by itself; the owner changes only on an
    // activation that finds no guard left.
    EXPECT_EQ(mine->Owner(), PID_NEUTRAL);

    // A stack of none left in the slot guards nothing: the winner's next activation
    // captures.
    mine->SetArmyGroup(0, iCreatGroup(CREAT_PEASANT, 0));
    game.ClearCalls();
    // The slot is still filled but its count is 0, so the guard has to be judged by its creatures
    // and not by its used slots.
    mine->Activate(robot, false);
    EXPECT_TRUE(game.CallsOf("BeginBattle").empty());
    EXPECT_EQ(mine->Owner(), PID_BLUE);
}

TEST_F(OwnCnstTest, AnUnownedGuardGrowsEachWeekAndAnOwnedOneDoesNot) {
    // The growth is fixed here so that the result does not hang on the creature catalogue, and it
    // is above zero so that a week has something to add.
    testing_support::SetCreature(CREAT_PEASANT, {.level = 1, .growth = 20, .power = 10});
    iOwnCnst* mine = Place(mineProto);
    mine->SetArmyGroup(0, iCreatGroup(CREAT_PEASANT, 40));
    mine->NewWeek(iWeekDesc());
    const int32_t grown = mine->Army()[0].Count();
    // Only the direction of the growth is checked, not its amount. The count reached is kept to
    // compare with the week under an owner.
    EXPECT_GT(grown, 40);
    mine->SetOwner(PID_BLUE);
    mine->NewWeek(iWeekDesc());
    EXPECT_EQ(mine->Army()[0].Count(), grown);
}

// ---- Introduction and requirements -----------------------------------------------------------

class OwnCnstVisitTest : public OwnCnstTest {
protected:
    // Reads the record as for a new game and hands the result to the world, so the construction
    // starts out unowned unless the record names an owner.
    iOwnCnst* PlaceRead(Attributes attrs, const std::vector<Child>& children = {}) {
        return World().AddOwnCnst(Read(std::move(attrs), children), false);
    }
};

TEST_F(OwnCnstVisitTest, TheIntroductionShowsOncePerPlayerAndOnlyToTheHumanAtTheScreen) {
    iOwnCnst* own =
        PlaceRead({{L"ProtoId", L"tower"}, {L"x", L"5"}, {L"y", L"5"}, {L"IntroMessage", L"1"}}, {kGoldReq});
    AddText(TET_OWN_INTROMSG, own, L"Welcome");
    own->Activate(knight, true);
    EXPECT_EQ(dialogs.Opened(), Lines{"Text:  / Welcome"});
    // The mark of red is already set, so the second visit goes straight to the requirements. The
    // computer hero gets its own mark without a dialog, and the count stays at 1.
    own->Activate(knight, true);
    own->Activate(robot, false);
    EXPECT_EQ(dialogs.Opened().size(), 1u);
    // The introduction is marked as seen even though the visit then fails for want of gold, so the
    // marks do not depend on a capture.
    EXPECT_TRUE(own->IntroMark(PID_RED));
    EXPECT_TRUE(own->IntroMark(PID_BLUE));
    EXPECT_EQ(own->Owner(), PID_NEUTRAL) << "the gold is missing";
}

TEST_F(OwnCnstVisitTest, AFailingRequirementShowsItsMessageEachVisitAndChangesNothing) {
    iOwnCnst* own =
        PlaceRead({{L"ProtoId", L"tower"}, {L"x", L"5"}, {L"y", L"5"}, {L"CurFailMessage", L"1"}}, {kGoldReq});
    AddText(TET_OWN_CURFAILMSG, own, L"Bring gold");
    own->Activate(knight, true);
    own->Activate(knight, true);
    EXPECT_EQ(dialogs.Opened(), (Lines{"Text:  / Bring gold", "Text:  / Bring gold"}));
    own->Activate(robot, false);
    EXPECT_EQ(dialogs.Opened().size(), 2u) << "a computer hero is shown nothing";
    EXPECT_EQ(own->Owner(), PID_NEUTRAL);
    // A failed visit keeps the requirement and sets no done mark, which is why the next visit
    // tests the terms afresh and can show the message again.
    EXPECT_EQ(own->Reqs().Count(), 1u);
    EXPECT_FALSE(own->DoneMark(PID_RED));

    // Nothing about the construction changes here; the same requirement is simply met on the next
    // visit.
    red->AddMineral(MINERAL_GOLD, 1000, false);
    own->Activate(knight, true);
    EXPECT_EQ(own->Owner(), PID_RED);
}

TEST_F(OwnCnstVisitTest, APermanentFailureWithoutRewardsOrTextCapturesOnceTheTermsAreCleared) {
    // Day 9 puts the required day 5 in the past, so waiting cannot help and the failure is
    // permanent, not a passing one.
    World().SetDay(9);
    iOwnCnst* own = PlaceRead({{L"ProtoId", L"tower"}, {L"x", L"5"}, {L"y", L"5"}},
                              {{L"Reqs.Req", {{L"Type", L"DATE"}, {L"Date", L"5"}, {L"Cond", L"1"}}}, kGoldReward});
    own->Activate(robot, false);
    EXPECT_EQ(own->Owner(), PID_BLUE);
    EXPECT_TRUE(own->DoneMark(PID_BLUE));
    // The permanent failure clears the requirements and the rewards for success together. The
    // rewards are dropped without being paid, so blue still has no gold.
    EXPECT_TRUE(own->Reqs().IsEmpty());
    EXPECT_TRUE(own->OkRewards().IsEmpty()) << "handed out once";
    EXPECT_EQ(blue->Minerals()[MINERAL_GOLD], 0) << "the rewards were for meeting the date";
}

TEST_F(OwnCnstVisitTest, MetRequirementsGiveTheRewardsThroughTheDialogThenCapture) {
    red->AddMineral(MINERAL_GOLD, 1000, false);
    iOwnCnst* own = PlaceRead({{L"ProtoId", L"tower"}, {L"x", L"5"}, {L"y", L"5"}, {L"IntroMessage", L"1"}},
                              {kGoldReq, kGoldReward});
    AddText(TET_OWN_OKREWMSG, own, L"Well done");
    AddText(TET_OWN_INTROMSG, own, L"Welcome");
    own->Activate(knight, true);
    ASSERT_EQ(dialogs.Opened(), (Lines{"Text:  / Welcome", "Rewards:  / Well done (1 items)"}));
    // The 1000 gold is only checked and not taken, so 500 more makes 1500. The reward is already
    // paid while its dialog is still open.
    EXPECT_EQ(red->Minerals()[MINERAL_GOLD], 1500);
    // The rewards on show are kept here until the answer comes, so the visit is suspended and not
    // finished.
    EXPECT_EQ(own->PendingRewards().Count(), 1u);
    EXPECT_EQ(own->Owner(), PID_NEUTRAL) << "the capture waits for the dialog";

    // The answer resumes the visit: it captures the construction and clears the pending rewards,
    // the terms and the introduction, so no later visitor is paid again. The capture then opens
    // its own message as the third dialog.
    dialogs.Answer(DialogController::RESULT_YES);
    EXPECT_EQ(own->Owner(), PID_RED);
    EXPECT_TRUE(own->PendingRewards().IsEmpty());
    EXPECT_TRUE(own->Reqs().IsEmpty());
    EXPECT_TRUE(own->OkRewards().IsEmpty());
    EXPECT_TRUE(own->IntroMessage().Empty());
    EXPECT_EQ(dialogs.Opened(),
              (Lines{"Text:  / Welcome", "Rewards:  / Well done (1 items)", "Text: Old Mine / The mine is yours"}));
}

TEST_F(OwnCnstVisitTest, AComputerHeroTakesTheRewardsAndCapturesWithoutWaiting) {
    blue->AddMineral(MINERAL_GOLD, 1000, false);
    iOwnCnst* own = PlaceRead({{L"ProtoId", L"tower"}, {L"x", L"5"}, {L"y", L"5"}}, {kGoldReq, kGoldReward});
    AddText(TET_OWN_OKREWMSG, own, L"Well done");
    own->Activate(robot, false);
    EXPECT_TRUE(dialogs.Opened().empty());
    // The same sum as for the human: 1000 kept and 500 added. With no dialog to wait for, payment
    // and capture both happen inside the one Activate call.
    EXPECT_EQ(blue->Minerals()[MINERAL_GOLD], 1500);
    EXPECT_EQ(own->Owner(), PID_BLUE);

    // With only the text and no rewards, too.
    iOwnCnst* other = PlaceRead({{L"ProtoId", L"tower"}, {L"x", L"8"}, {L"y", L"8"}});
    AddText(TET_OWN_OKREWMSG, other, L"Hello");
    other->Activate(robot, false);
    EXPECT_TRUE(dialogs.Opened().empty());
    EXPECT_EQ(other->Owner(), PID_BLUE);
    // The text was not used up when blue captured the construction, since blue never saw it. Red
    // takes it over from blue, and the capture waits for the answer even though there are no
    // rewards.
    other->Activate(knight, true);
    EXPECT_EQ(dialogs.Opened(), Lines{"Text:  / Hello"}) << "the human reads it, then captures";
    dialogs.Answer(DialogController::RESULT_YES);
    EXPECT_EQ(other->Owner(), PID_RED);
}

TEST_F(OwnCnstVisitTest, TheRewardBehaviourMayRemoveOrDisableTheConstruction) {
    red->AddMineral(MINERAL_GOLD, 1000, false);
    iOwnCnst* gone = PlaceRead({{L"ProtoId", L"tower"}, {L"x", L"5"}, {L"y", L"5"}, {L"OkRewBehaviour", L"DISAPPEAR"}},
                               {kGoldReward});
    // Treat the pointer as dangling after this call. The construction leaves the list of the world
    // without entering that of blue, so the test looks only at the lists and the recorded call.
    gone->Activate(robot, false);
    EXPECT_EQ(game.CallsOf("OnDisapObject"), Lines{"OnDisapObject obj@5,5"});
    EXPECT_TRUE(World().OwnCnsts().empty());
    EXPECT_TRUE(blue->Ownerables().empty());

    iOwnCnst* shut =
        PlaceRead({{L"ProtoId", L"tower"}, {L"x", L"8"}, {L"y", L"8"}, {L"OkRewBehaviour", L"DISABLE"}}, {kGoldReward});
    shut->Activate(robot, false);
    // Disabling takes the place of the capture: the rewards step is done, yet the construction
    // stays neutral.
    EXPECT_TRUE(shut->IsDisabled());
    EXPECT_EQ(shut->Owner(), PID_NEUTRAL);
    // Once disabled, a construction ignores visitors of either kind, so the human gets no dialog
    // and no capture.
    shut->Activate(knight, true);
    EXPECT_EQ(shut->Owner(), PID_NEUTRAL);
    EXPECT_TRUE(dialogs.Opened().empty());
}

// ---- Record ----------------------------------------------------------------------------------

TEST_F(OwnCnstVisitTest, TheRecordRoundTripsWithTheMarksAndTheDisabledState) {
    std::unique_ptr<iOwnCnst> own =
        Read({{L"ProtoId", L"tower"},
              {L"x", L"5"},
              {L"y", L"6"},
              {L"OwnerId", L"Blue"},
              {L"IntroMessage", L"i"},
              {L"CurFailMessage", L"c"},
              {L"OKRewardMessage", L"o"},
              {L"PermFailRewardMessage", L"p"},
              {L"OkRewBehaviour", L"DISABLE"},
              {L"PermFailRewBehaviour", L"DISAPPEAR"},
              {L"SeenIntro", L"261"},
              {L"Disabled", L"1"}},
             {kGoldReq,
              kGoldReward,
              {L"PermFailRewards.Reward", {{L"Type", L"EXPERIENCE"}, {L"Quantity", L"50"}}},
              {L"Guard.Creature", {{L"Slot", L"2"}, {L"Type", L"ARCHER"}, {L"Count", L"7"}}}});
    ASSERT_NE(own, nullptr);
    EXPECT_EQ(own->Owner(), PID_BLUE);
    // 261 is 256 + 4 + 1, so bits 0, 2 and 8 are set. A value above 255 shows that the mask is not
    // cut down to one byte on its way in or out.
    EXPECT_EQ(own->SeenIntroMask(), 261);
    EXPECT_TRUE(own->IsDisabled());
    // The record is compared as one string, so the order of attributes and child elements is part
    // of what is checked.
    const std::string record = Record(*own);
    EXPECT_EQ(record,
              "<Ownerable ProtoId=\"tower\" x=\"5\" y=\"6\" OwnerId=\"Blue\" IntroMessage=\"i\" "
              "CurFailMessage=\"c\" OKRewardMessage=\"o\" PermFailRewardMessage=\"p\" "
              "OkRewBehaviour=\"DISABLE\" PermFailRewBehaviour=\"DISAPPEAR\" SeenIntro=\"261\" Disabled=\"1\">"
              "<Reqs><Req Type=\"MINERAL\" MineralType=\"GOLD\" Quantity=\"1000\"/></Reqs>"
              "<OKRewards><Reward Type=\"MINERAL\" MineralType=\"GOLD\" Quantity=\"500\"/></OKRewards>"
              "<PermFailRewards><Reward Type=\"EXPERIENCE\" Quantity=\"50\"/></PermFailRewards>"
              "<Guard><Creature Slot=\"2\" Type=\"ARCHER\" Count=\"7\"/></Guard></Ownerable>");

    // What was written reads back to the same record.
    std::unique_ptr<iOwnCnst> again =
        Read({{L"ProtoId", L"tower"},
              {L"x", L"5"},
              {L"y", L"6"},
              {L"OwnerId", L"Blue"},
              {L"IntroMessage", L"i"},
              {L"CurFailMessage", L"c"},
              {L"OKRewardMessage", L"o"},
              {L"PermFailRewardMessage", L"p"},
              {L"OkRewBehaviour", L"DISABLE"},
              {L"PermFailRewBehaviour", L"DISAPPEAR"},
              {L"SeenIntro", L"261"},
              {L"Disabled", L"1"}},
             {kGoldReq,
              kGoldReward,
              {L"PermFailRewards.Reward", {{L"Type", L"EXPERIENCE"}, {L"Quantity", L"50"}}},
              {L"Guard.Creature", {{L"Slot", L"2"}, {L"Type", L"ARCHER"}, {L"Count", L"7"}}}},
             false);
    // The second object was read with the flag for a new game off, as when loading a save. The
    // attributes are typed in again and not parsed from the text, so this shows that the flag does
    // not change what gets written.
    EXPECT_EQ(Record(*again), record);

    std::unique_ptr<iOwnCnst> bare = Read({{L"ProtoId", L"tower"}, {L"x", L"1"}, {L"y", L"2"}});
    // Values left at their defaults are not written: no owner, no messages, usual behaviours, an
    // empty mask and no empty child lists.
    EXPECT_EQ(Record(*bare), "<Ownerable ProtoId=\"tower\" x=\"1\" y=\"2\"/>");
}

TEST_F(OwnCnstVisitTest, ReadingWithAnOwnerGivesThatPlayerTheBonus) {
    std::unique_ptr<iOwnCnst> owned = Read({{L"ProtoId", L"mine"}, {L"x", L"1"}, {L"y", L"2"}, {L"OwnerId", L"Red"}});
    // The construction is not in the world or in any list of a player; reading the owner is enough
    // to grant the bonus. Whoever loads a record must therefore not grant it a second time.
    EXPECT_EQ(red->FurtSkills()[FSK_MIN_GOLD], 1000);
    game.ClearCalls();
    std::unique_ptr<iOwnCnst> unowned = Read({{L"ProtoId", L"mine"}, {L"x", L"3"}, {L"y", L"2"}});
    // Reading a construction without an owner must leave the earlier bonus alone: still 1000, not
    // 2000.
    EXPECT_EQ(red->FurtSkills()[FSK_MIN_GOLD], 1000);
    EXPECT_EQ(blue->FurtSkills()[FSK_MIN_GOLD], 0);
    // The change is reported even when nothing changes, here from neutral to neutral, so listeners
    // must cope with equal owners.
    EXPECT_EQ(game.CallsOf("OnOwnerableOwnerChanged"), Lines{"OnOwnerableOwnerChanged own@3,2 -1 -1"});
}

TEST_F(OwnCnstVisitTest, RecordsThatNameNothingAreRefusedOrKeptUnownedWithAWarning) {
    struct Case {
        Attributes attrs;
        bool made;
        PLAYER_ID owner;
        // Parts of the expected log lines, each to be found exactly once.
        std::vector<std::string> warnings;
    };
    // A bare number such as 9 or 7 is first taken as a value and then turned down by a range
    // check, which gives two warnings. VANISH is no number and reads as 0, which is a valid
    // behaviour, so it gives only one.
    const Case cases[] = {
        {{{L"ProtoId", L"castle"}, {L"x", L"1"}, {L"y", L"2"}},
         false,
         PID_NEUTRAL,
         {"ownerable at (1,2): prototype 'castle' names nothing, ownerable refused"}},
        {{{L"ProtoId", L"tower"}, {L"x", L"1"}, {L"y", L"2"}, {L"OwnerId", L"9"}},
         true,
         PID_NEUTRAL,
         {"invalid array value: 9, assigning int value", "ownerable at (1,2): owner 9 names no player, kept unowned"}},
        {{{L"ProtoId", L"tower"}, {L"x", L"1"}, {L"y", L"2"}, {L"OkRewBehaviour", L"7"}},
         true,
         PID_NEUTRAL,
         {"invalid array value: 7, assigning int value",
          "ownerable at (1,2): OkRewBehaviour 7 names no behaviour, USUAL kept"}},
        {{{L"ProtoId", L"tower"}, {L"x", L"1"}, {L"y", L"2"}, {L"PermFailRewBehaviour", L"VANISH"}},
         true,
         PID_NEUTRAL,
         {"invalid array value: VANISH, assigning int value"}},  // 0: USUAL
    };
    for (const Case& c : cases) {
        // A new capture for each case keeps the warnings of one record out of the counts of the
        // next.
        LogCapture log;
        std::unique_ptr<iOwnCnst> own = Read(c.attrs);
        EXPECT_EQ(own != nullptr, c.made) << log.Dump();
        // A refused record leaves no object to look at, but its warnings are still checked below.
        if (own) {
            EXPECT_EQ(own->Owner(), c.owner);
            EXPECT_EQ(own->OkRewBehaviour(), CRB_USUAL);
            EXPECT_EQ(own->PermFailRewBehaviour(), CRB_USUAL);
        }
        for (const std::string& w : c.warnings) EXPECT_EQ(log.CountContaining(w), 1u) << w << "\n" << log.Dump();
        // The total has to match as well, so a warning that the case does not list makes the test
        // fail.
        EXPECT_EQ(log.Count(logkit::LEVEL_WARN, "vd"), c.warnings.size()) << log.Dump();
    }
}

}  // namespace
