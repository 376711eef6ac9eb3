// The running battle: one act per idle frame, the turn passing when a list has run
// out, rounds, bad morale, the castle gate around a move, the reach the turn gets, and
// a battle decided in the middle of a list.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "battle/BattleEngineBed.h"
#include "battle/BattleGeometry.h"
#include "battle/BattleReach.h"
#include "battle/BattleWrapper.h"
#include "support/BattleDoubles.h"
#include "support/LogCapture.h"
#include "support/SeededRandom.h"

namespace {

using testing_support::BattleEngineBed;
using testing_support::EngineActsText;
using testing_support::EngineActText;
using testing_support::FillArmy;
using testing_support::LogCapture;
using testing_support::RecordingBattleWrapper;
using testing_support::SeededRandom;
using testing_support::TestBattleMember;

// Plays small battles through a recording driver and checks what the engine does from one frame to
// the next. Move and Shot fill the act list and start its first act at once; the later acts start
// from update, which hands the turn on when the list has run out. The set-up keeps an order: begin
// the battle, replace the morale rolls it drew, then clear what the driver recorded, so that a
// test sees just what it caused. Tests that vary the driver's settings or need untouched sides
// build a wrapper and members of their own for each case.
class BattleEngineLoop : public BattleEngineBed {
protected:
    // Peasants (speed 4) at 0,5 against orcs (speed 5) at 10,5: the orcs act first.
    void BeginPeasantsAgainstOrcs() {
        FillArmy(sideA.Owned(), {{CREAT_PEASANT, 5}});
        FillArmy(sideB.Owned(), {{CREAT_ORC, 5}});
        driver.BeginBattle(Sides());
        // Has to follow BeginBattle, because the groups whose rolls it replaces are the ones the
        // engine has just made.
        Calm();
        // Drops the events and log of the opening turn; the step counter is set back by hand
        // beside it, so both start from nothing.
        driver.Clear();
        driver.actListSteps = 0;
    }
    // No good morale adds a second action to what a test plays.
    void Calm() {
        // Reaches just the rolls of the round now running. A new round rolls again, so a test that
        // plays on and depends on morale must call this once more.
        for (iBattleArmy* army : {&Engine().AssaulterArmy(), &Engine().DefenderArmy()})
            for (size_t i = 0; i < army->Count(); ++i) army->At(i)->SetMoraleRoll(iBattleGroup::MLM_NONE);
    }
    // Gives null when the unit in turn is not a creature group, such as the catapult in a siege,
    // so a comparison with a group then simply fails.
    const iBattleGroup* CurrentGroup() {
        const auto* unit = DynamicCast<iBattleUnit_CreatGroup>(Engine().CurUnit());
        return unit ? unit->GetCreatGroup() : nullptr;
    }
};

TEST_F(BattleEngineLoop, OneActIsPlayedPerFrameAndOnlyWhenTheDriverIsIdle) {
    BeginPeasantsAgainstOrcs();
    Engine().update(0.f);
    EXPECT_EQ(driver.actListSteps, 0) << "an empty list plays nothing";
    ASSERT_EQ(CurrentGroup(), &B(0));

    // The orcs stand at 10,5, so two columns to the left make two Move acts, framed by Begin and
    // End: four acts in the list.
    Engine().Move(iPoint(8, 5), 1);
    EXPECT_EQ(EngineActsText(Engine().GetActs()), "Begin, Move 9,5, Move 8,5, End");
    EXPECT_EQ(EngineActText(Engine().CurAct()), "Begin") << "the command starts the first act";
    EXPECT_EQ(driver.actListSteps, 1);

    // While the driver answers that it is busy, update must neither start the next act nor count a
    // step.
    driver.idleAnswer = false;
    Engine().update(0.f);
    EXPECT_EQ(EngineActText(Engine().CurAct()), "Begin") << "an animation still runs";
    EXPECT_EQ(driver.actListSteps, 1);

    driver.idleAnswer = true;
    // Made only now, so the counts below cover the frames from the first Move on and not the start
    // of the command.
    LogCapture logs;
    Engine().update(0.f);
    EXPECT_EQ(EngineActText(Engine().CurAct()), "Move 9,5");
    // Begin and the first Move are already started. Three updates remain: the second Move, End,
    // and one that finds the list run out, which is why four acts give five steps.
    EXPECT_EQ(PlayOut(), 3);
    EXPECT_EQ(driver.actListSteps, 5);
    EXPECT_EQ(B(0).Pos(), iPoint(8, 5));
    EXPECT_EQ(driver.events, (std::vector<std::string>{"OnEndActList", "OnGroupChanged"}));
    EXPECT_EQ(CurrentGroup(), &A(0)) << "the turn passed to the peasants";
    EXPECT_EQ(logs.CountContaining("All actions finished"), 1u);
    EXPECT_EQ(logs.Find(logkit::LEVEL_INFO, "battle_engine").size(), 1u);
    EXPECT_EQ(logs.CountContaining("} // End action"), 1u);
}

TEST_F(BattleEngineLoop, EachNewRoundRollsEveryGroupAndLetsBothSidesCastAgain) {
    BeginPeasantsAgainstOrcs();
    // Waiting puts no act in the way: the turn is the peasants' straight after the call, with no
    // update between.
    Engine().Wait();  // the orcs wait, then act again after the peasants
    EXPECT_TRUE(B(0).Waited());
    // Both flags are raised by hand, so they can read false further down only if the new round has
    // lowered them.
    sideA.SetSpellCast(true);
    sideB.SetSpellCast(true);
    EXPECT_EQ(CurrentGroup(), &A(0));
    EXPECT_FALSE(Engine().Defend());
    EXPECT_EQ(CurrentGroup(), &B(0));
    EXPECT_EQ(Engine().Round(), 1);
    EXPECT_FALSE(Engine().CanWait()) << "a group that waited waits once a round";

    // Emptied before the orcs' delayed turn, so the log shows that their defence is noted first
    // and the round opens after it.
    driver.log.clear();
    EXPECT_FALSE(Engine().Defend());
    EXPECT_EQ(Engine().Round(), 2);
    EXPECT_EQ(driver.log, (std::vector<std::string>{"Orcs defend 1", "Round 2"}));
    EXPECT_FALSE(sideA.SpellCast());
    EXPECT_FALSE(sideB.SpellCast());
    EXPECT_FALSE(B(0).Waited());
    EXPECT_EQ(CurrentGroup(), &B(0)) << "the faster group opens the round";
    EXPECT_TRUE(Engine().CanWait());
}

TEST_F(BattleEngineLoop, AGroupWithBadMoraleLosesItsTurn) {
    BeginPeasantsAgainstOrcs();
    // Must come after the set-up, whose Calm would wipe this roll out. The orcs' turn has already
    // been opened with the old roll, so the next line opens it again by hand to make the engine
    // look at the new one.
    B(0).SetMoraleRoll(iBattleGroup::MLM_NEGATIVE);
    EXPECT_TRUE(Engine().OnGroupChanged());
    EXPECT_EQ(EngineActsText(Engine().GetActs()), "BadMorale");
    EXPECT_TRUE(driver.events.empty()) << "the driver is not asked to play the group";
    PlayOut();
    // The driver was silent until the list ran out; this OnGroupChanged belongs to the peasants,
    // who are next.
    EXPECT_EQ(driver.events, (std::vector<std::string>{"OnEndActList", "OnGroupChanged"}));
    EXPECT_EQ(CurrentGroup(), &A(0));
    EXPECT_EQ(B(0).Pos(), iPoint(10, 5));
}

TEST_F(BattleEngineLoop, ABattleDecidedInTheMiddleOfAListDropsTheRestAndEnds) {
    // Two peasants of 10 hit points make an army of 20, few enough for one volley. The archers
    // have speed 6 against 4 and so get the first turn.
    FillArmy(sideA.Owned(), {{CREAT_PEASANT, 2}});
    FillArmy(sideB.Owned(), {{CREAT_ARCHER, 10}});
    driver.BeginBattle(Sides());
    Calm();
    ASSERT_EQ(CurrentGroup(), &B(0));
    // Cleared before the shot and not after it, because the command itself begins the Shoot act
    // that the check of began looks for.
    driver.Clear();
    Engine().Shot(A(0).Pos(), 1);
    EXPECT_EQ(EngineActsText(Engine().GetActs()), "Shoot, Delay");
    EXPECT_EQ(A(0).Count(), 0) << "a shot hits when it begins";
    EXPECT_TRUE(driver.ended.empty()) << "the battle ends only when the list has run out";

    Engine().update(0.f);
    EXPECT_TRUE(Engine().GetActs().IsEmpty()) << "the pause after the shot is dropped";
    EXPECT_EQ(driver.began, std::vector<iBattleAct::Type>{iBattleAct::SHOOT});
    EXPECT_EQ(driver.events, (std::vector<std::string>{"OnEndActList", "OnEndBattle"}));
    ASSERT_EQ(driver.ended.size(), 1u);
    const iBattleResult& result = driver.ended[0];
    EXPECT_EQ(result.winnerSide, 2);
    EXPECT_EQ(result.resultKind, iBattleResult::DESTROYED);
    EXPECT_EQ(result.winner, &sideB);
    EXPECT_EQ(result.loser, &sideA);
    EXPECT_EQ(result.loserLosses, 2);
    EXPECT_EQ(result.winnerLosses, 0);
    // Two peasants lost at 10 hit points each give 20, and the experience below comes to the same
    // figure.
    EXPECT_EQ(result.loserHitPoints, 20);
    EXPECT_EQ(result.experience, 20) << "the damage the archers dealt";
    EXPECT_EQ(driver.Result().winnerSide, 2);

    // Until the driver is cleaned up, further frames play nothing.
    driver.Clear();
    Engine().update(0.f);
    EXPECT_TRUE(driver.events.empty());
}

TEST_F(BattleEngineLoop, TheBattleStateNamesTheSideLeftStanding) {
    struct Case {
        const char* name;
        bool assaulterAlive;
        bool defenderAlive;
        // 0 while the battle goes on, otherwise the number of the winning side: 1 for the
        // assaulter, 2 for the defender.
        int state;
    };
    const Case cases[] = {
        {"both stand", true, true, 0},
        {"the defender is gone", true, false, 1},
        {"the assaulter is gone", false, true, 2},
        {"both are gone: the assaulter wins", false, false, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RecordingBattleWrapper local;
        TestBattleMember a(iBattleMember::ASSAULTER);
        TestBattleMember b(iBattleMember::DEFENDER);
        FillArmy(a.Owned(), {{CREAT_PEASANT, 5}, {CREAT_ORC, 2}});
        FillArmy(b.Owned(), {{CREAT_ORC, 5}});
        ASSERT_TRUE(local.Engine().BeginBattle(iBattleInfo(&a, &b)));
        if (!c.assaulterAlive) {
            // A destroyed group keeps its place in the army, so index 1 still names the second
            // group on the next line.
            local.Engine().AssaulterArmy().At(0)->DestroyGroup();
            local.Engine().AssaulterArmy().At(1)->DestroyGroup();
        } else {
            local.Engine().AssaulterArmy().At(1)->DestroyGroup();  // one dead group is not the army
        }
        if (!c.defenderAlive) local.Engine().DefenderArmy().At(0)->DestroyGroup();
        EXPECT_EQ(local.Engine().CheckBattleState(), c.state);
    }
}

TEST_F(BattleEngineLoop, TheCastleGateOpensBeforeAStepIntoItAndClosesAfterAStepOut) {
    // The member is of the Castle kind, which is what gives this battle a fort, a gate and a
    // catapult without a town behind it.
    TestBattleMember castle(iBattleMember::DEFENDER, iFurtSkills(), PID_NEUTRAL, iBattleMember::Castle);
    FillArmy(sideA.Owned(), {{CREAT_PEASANT, 5}});
    FillArmy(castle.Owned(), {{CREAT_ORC, 5}});
    driver.BeginBattle(iBattleInfo(&sideA, &castle));
    Calm();
    ASSERT_NE(Engine().GetFort(), nullptr);
    ASSERT_EQ(CurrentGroup(), &B(0));
    driver.began.clear();
    // The way from 10,5 leads over 9,5 to the gate at 8,5, so the Gate act is expected between the
    // two Moves.
    Engine().Move(iPoint(8, 5), 1);
    // Does not stop with the orcs' turn: the catapult fills the list again at once, so its acts
    // are played and recorded too.
    PlayOut();
    // Then the catapult's turn comes, and it fires at once by itself.
    EXPECT_EQ(driver.began, (std::vector<iBattleAct::Type>{iBattleAct::BEGIN_MOVING, iBattleAct::MOVE, iBattleAct::GATE,
                                                           iBattleAct::MOVE, iBattleAct::END_MOVING, iBattleAct::DELAY,
                                                           iBattleAct::CATAPULT, iBattleAct::FORT_DMG,
                                                           iBattleAct::CATAPULT, iBattleAct::DELAY}));
    EXPECT_EQ(B(0).Pos(), iPoint(8, 5));

    // The peasants' turn; in the next round the orcs step out of the gate, which is
    // left behind them.
    ASSERT_EQ(CurrentGroup(), &A(0));
    Engine().Defend();
    PlayOut();  // the catapult again
    // Round two has rolled morale anew by now, so the rolls must be replaced again before the orcs
    // are moved.
    Calm();
    ASSERT_EQ(CurrentGroup(), &B(0));
    ASSERT_EQ(Engine().Round(), 2);
    driver.began.clear();
    // The loop below also stops when the turn leaves the orcs; with PlayOut the acts of the next
    // unit would end up in began as well.
    Engine().Move(iPoint(9, 5), 1);
    while (!Engine().GetActs().IsEmpty() && CurrentGroup() == &B(0)) Engine().update(0.f);
    // Facing left, the orcs turn to step right and turn back at the end.
    EXPECT_EQ(driver.began, (std::vector<iBattleAct::Type>{iBattleAct::BEGIN_MOVING, iBattleAct::ROTATE,
                                                           iBattleAct::MOVE, iBattleAct::GATE, iBattleAct::ROTATE,
                                                           iBattleAct::END_MOVING, iBattleAct::DELAY}));
    EXPECT_EQ(B(0).Pos(), iPoint(9, 5));
}

TEST_F(BattleEngineLoop, TheTurnsReachIsMadeForTheStacksTheDriverNeeds) {
    struct Case {
        const char* name;
        bool automatic;
        bool ai;
        bool farCellReached;  // the current stack's reach beyond its speed
        bool othersMeasured;  // the other stacks' reach
    };
    const Case cases[] = {
        {"the player's stack", false, false, false, false},
        {"an automatic battle", true, true, true, false},
        {"an AI stack on the screen", false, true, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RecordingBattleWrapper local(c.automatic, SURF_GRASS, 0);
        // Has to be set before BeginBattle, since the reach of the first turn is made during that
        // call.
        local.aiAnswer = c.ai;
        TestBattleMember a(iBattleMember::ASSAULTER);
        TestBattleMember b(iBattleMember::DEFENDER);
        FillArmy(a.Owned(), {{CREAT_PEASANT, 5}});
        FillArmy(b.Owned(), {{CREAT_ORC, 5}});
        local.BeginBattle(iBattleInfo(&a, &b));
        const iBattleGroup& orcs = *local.Engine().GetDefenderArmy().At(0);
        const iBattleGroup& peasants = *local.Engine().GetAssaulterArmy().At(0);
        // The orcs stand at 10,5 with speed 5. Cell 2,5 is eight columns away and so beyond one
        // turn, while 6,5 is four away and is reached in every case.
        EXPECT_EQ(IsCellReached(orcs, iPoint(2, 5)), c.farCellReached);
        EXPECT_TRUE(IsCellReached(orcs, iPoint(6, 5)));
        // The cell is right beside the peasants at 0,5, so if it is not reached, their reach was
        // not made at all.
        EXPECT_EQ(IsCellReached(peasants, iPoint(1, 5)), c.othersMeasured);
    }
}

}  // namespace
