// The outcome of a battle: what the result counts and the experience it is worth, a
// retreat and a surrender with its price, and how the engine hands the outcome to the
// world: survivors written back, the winner's and the loser's part, the fort gone.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "battle/BattleEngineBed.h"
#include "battle/BattleMember.h"
#include "battle/BattleWrapper.h"
#include "catalogue/CastleProtos.h"
#include "objects/Castle.h"
#include "objects/MapEvent.h"
#include "support/BattleDoubles.h"
#include "support/LogCapture.h"
#include "support/RecordingGame.h"
#include "world/Player.h"

namespace {

using testing_support::BattleEngineBed;
using testing_support::FillArmy;
using testing_support::LogCapture;
using testing_support::RecordingBattleWrapper;
using testing_support::RecordingGame;
using testing_support::SetSkill;
using testing_support::TestBattleMember;

class BattleEngineResult : public BattleEngineBed {
protected:
    // Takes hit points from a group: whole creatures die first.
    static void Hurt(iBattleGroup& group, int damage) { group.ReceiveDamage(damage); }
};

struct ExperienceCase {
    const char* name;
    bool heroAssaulter;  // an iBattleMember_Hero, else a side of no hero
    bool heroDefender;
    int learning;  // the assaulter's hero's
    int winnerSide;
    int kind;
    int damageDealt;  // by the winner
    int experience;
};

// A beaten level 1 hero adds 500 to the winner's damage, and half of that if it retreated: 120 +
// 500 = 620, 120 + 250 = 370. The winner's learning then raises the whole sum and the fraction is
// dropped: 333 + 500 = 833, plus 10 percent is 916.3, so 916.
TEST_F(BattleEngineResult, TheWinnersExperienceGrowsFromItsDamageTheLosersLevelAndLearning) {
    const ExperienceCase cases[] = {
        {"damage alone", false, false, 0, 1, iBattleResult::DESTROYED, 120, 120},
        {"a beaten level 1 hero", false, true, 0, 1, iBattleResult::DESTROYED, 120, 620},
        {"a hero that fled is worth half", false, true, 0, 1, iBattleResult::RETREATED, 120, 370},
        {"learning adds its percent", true, false, 10, 1, iBattleResult::DESTROYED, 333, 366},
        {"learning on the whole sum, truncated", true, true, 10, 1, iBattleResult::DESTROYED, 333, 916},
        {"the defender beats a hero: its learning counts for nothing", true, false, 10, 2, iBattleResult::DESTROYED,
         333, 833},
    };
    for (const ExperienceCase& c : cases) {
        SCOPED_TRACE(c.name);
        iHero heroA{nullptr, 0, true};
        iHero heroB{nullptr, 0, true};
        // Learning sits on the assaulter's hero alone. In the last row that hero loses, so the
        // defender gets the plain 333 + 500 = 833.
        SetSkill(heroA, FSK_LEARNING, c.learning);
        TestBattleMember plainA(iBattleMember::ASSAULTER);
        TestBattleMember plainB(iBattleMember::DEFENDER);
        iBattleMember_Hero sideHeroA(&heroA, iBattleMember::ASSAULTER);
        iBattleMember_Hero sideHeroB(&heroB, iBattleMember::DEFENDER);
        iBattleMember* a = c.heroAssaulter ? static_cast<iBattleMember*>(&sideHeroA) : &plainA;
        iBattleMember* b = c.heroDefender ? static_cast<iBattleMember*>(&sideHeroB) : &plainB;
        // Armies of a hero side come from the hero, without a game to tell.
        RecordingGame game;
        heroA.SetArmyGroup(0, iCreatGroup(CREAT_PEASANT, 5));
        heroB.SetArmyGroup(0, iCreatGroup(CREAT_ORC, 5));
        FillArmy(plainA.Owned(), {{CREAT_PEASANT, 5}});
        FillArmy(plainB.Owned(), {{CREAT_ORC, 5}});
        RecordingBattleWrapper local;
        ASSERT_TRUE(local.Engine().BeginBattle(iBattleInfo(a, b)));
        (c.winnerSide == 1 ? a : b)->AddDamageDealt(c.damageDealt);
        (c.winnerSide == 1 ? b : a)->AddDamageDealt(9999);  // the loser's damage counts for nothing

        iBattleResult result;
        result.winnerSide = c.winnerSide;
        result.resultKind = c.kind;
        local.Engine().PrepareBattleResult(result);
        EXPECT_EQ(result.winner, c.winnerSide == 1 ? a : b);
        EXPECT_EQ(result.loser, c.winnerSide == 1 ? b : a);
        EXPECT_EQ(result.experience, c.experience);
    }
}

// Losses are whole creatures, and the lost hit points are those creatures times their full hit
// points. The odd 5 points that merely wound a peasant or an orc enter neither count.
TEST_F(BattleEngineResult, LossesAndLostHitPointsAreCountedForBothSides) {
    FillArmy(sideA.Owned(), {{CREAT_PEASANT, 5}, {CREAT_PEASANT, 3}});
    FillArmy(sideB.Owned(), {{CREAT_ORC, 5}, {CREAT_ORC, 4}});
    ASSERT_TRUE(Engine().BeginBattle(Sides()));
    // The bonus goes in before the damage, because it decides how many orcs die: 45 points kill
    // two orcs of 20, where they would kill three of 15.
    B(0).FurtSkills()[FSK_HITS] = 5;  // full hit points 20
    Hurt(A(0), 25);                   // 2 peasants
    Hurt(A(1), 30);                   // all 3
    Hurt(B(0), 45);                   // 2 orcs of 20
    Hurt(B(1), 15);                   // 1 orc of 15

    iBattleResult defenderWon;
    defenderWon.winnerSide = 2;
    Engine().PrepareBattleResult(defenderWon);
    EXPECT_EQ(defenderWon.winnerLosses, 3);
    EXPECT_EQ(defenderWon.loserLosses, 5);
    EXPECT_EQ(defenderWon.loserHitPoints, 50) << "the assaulter's lost creatures";

    // The same battle is evaluated again with the other winner. The armies have not changed, so
    // the two loss counts must swap, while the lost hit points now come from the orcs: 40 + 15 =
    // 55.
    iBattleResult assaulterWon;
    assaulterWon.winnerSide = 1;
    Engine().PrepareBattleResult(assaulterWon);
    EXPECT_EQ(assaulterWon.winnerLosses, 5);
    EXPECT_EQ(assaulterWon.loserLosses, 3);
    EXPECT_EQ(assaulterWon.loserHitPoints, 2 * 20 + 15);
}

// No damage is recorded for the assaulter here, so the experience is the town's own worth: 2000
// for a CTLSZ_L castle, and 500 more when a visiting hero is beaten with it.
TEST_F(BattleEngineResult, ABeatenTownIsWorthItsSizeAndItsVisitingHero) {
    RecordingGame game;
    iGameWorld& world = game.World();
    ASSERT_TRUE(world.InitMap(4, 4));
    iPlayer* red = world.AddPlayer(world.CreatePlayer(PTM_HUMAN_ONLY, PID_RED, NATION_HIGHMEN, PT_HUMAN));
    iCastleT proto(0, CTLT_CITADEL, CTLSZ_L, 0, 0, L"citadel");
    iCastle castle(&proto, iPoint(1, 1), L"CASTLE_NAME", iWideString(), false);
    // The garrison has five orcs and the visitor two, so the count of the defender's first group
    // tells which army took the field.
    castle.SetArmyGroup(0, iCreatGroup(CREAT_ORC, 5));
    FillArmy(sideA.Owned(), {{CREAT_PEASANT, 5}});

    struct Case {
        const char* name;
        bool visitor;
        int experience;
    };
    for (const Case& c : {Case{"an empty town", false, 2000}, Case{"a visited town", true, 2500}}) {
        SCOPED_TRACE(c.name);
        iHero* visitor = nullptr;
        if (c.visitor) {
            // The world takes the hero over, and visitor is the plain pointer it gives back.
            // Adding the hero on the castle's own cell makes it the visitor, which the ASSERT
            // confirms before the battle is built.
            auto hero = std::make_unique<iHero>(nullptr, 0, true);
            hero->Init(red, iPoint(1, 1), 0, true);
            visitor = world.AddHero(std::move(hero), red, iPoint(1, 1), 0, false, false);
            ASSERT_EQ(castle.Visitor(), visitor);
            visitor->SetArmyGroup(0, iCreatGroup(CREAT_ORC, 2));
        }
        iBattleMember_Castle town(&castle);
        RecordingBattleWrapper local;
        ASSERT_TRUE(local.Engine().BeginBattle(iBattleInfo(&sideA, &town)));
        EXPECT_EQ(local.Engine().GetDefenderArmy().At(0)->Count(), c.visitor ? 2 : 5)
            << "the visiting hero's army defends the town";
        iBattleResult result;
        result.winnerSide = 1;
        local.Engine().PrepareBattleResult(result);
        EXPECT_EQ(result.experience, c.experience);
        if (visitor) world.RemoveHero(visitor, true, false);
    }
}

// Retreat and Surrender take a castle to go to but no side: the one whose unit has the turn gives
// up, and the other side wins. The test therefore brings the assaulter's turn round first.
TEST_F(BattleEngineResult, TheSideOfTheCurrentUnitRetreatsOrSurrendersAtOnce) {
    iCastleT proto(0, CTLT_CITADEL, CTLSZ_S, 0, 0, L"citadel");
    iCastle refuge(&proto, iPoint(2, 2), L"CASTLE_NAME", iWideString(), false);
    struct Case {
        const char* name;
        bool surrender;
        int diplomacy;
        int price;  // GetSurrenderCost
        int cost;   // in the result
    };
    // The price starts from the gold value of the living: 5 peasants at 10 make 50. Diplomacy
    // takes its percent off, so 20 leaves 40 and 100 leaves 0. A retreat is quoted the same 50 but
    // its result carries a cost of 0.
    const Case cases[] = {
        {"a retreat", false, 0, 50, 0},
        {"a surrender at full price", true, 0, 50, 50},
        {"a surrender with diplomacy 20", true, 20, 40, 40},
        {"diplomacy 100 pays nothing", true, 100, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        iFurtSkills skills;
        skills[FSK_DIPLOMACY] = c.diplomacy;
        TestBattleMember a(iBattleMember::ASSAULTER, skills);
        TestBattleMember b(iBattleMember::DEFENDER);
        FillArmy(a.Owned(), {{CREAT_PEASANT, 5}, {CREAT_PEASANT, 4}});  // gold 10 each
        FillArmy(b.Owned(), {{CREAT_CAVALRY, 1}});                      // the fastest: its turn first
        RecordingBattleWrapper local;
        local.BeginBattle(iBattleInfo(&a, &b));
        // Killed before the price is asked: with these four alive it would be 90 and not 50. They
        // are also the four losses the result reports.
        local.Engine().AssaulterArmy().At(1)->DestroyGroup();  // the dead cost nothing
        b.AddDamageDealt(40);
        ASSERT_EQ(local.Engine().CurUnit()->Owner(), &b);
        // The assaulter's own turn: pass the cavalry's.
        local.Engine().Defend();
        ASSERT_EQ(local.Engine().CurUnit()->Owner(), &a);
        EXPECT_EQ(local.Engine().GetSurrenderCost(&a), c.price);

        if (c.surrender)
            local.Engine().Surrender(&refuge);
        else
            local.Engine().Retreat(&refuge);
        ASSERT_EQ(local.ended.size(), 1u);
        const iBattleResult& result = local.ended[0];
        EXPECT_EQ(result.winnerSide, 2);
        EXPECT_EQ(result.resultKind, c.surrender ? iBattleResult::SURRENDERED : iBattleResult::RETREATED);
        EXPECT_EQ(result.castle, &refuge);
        EXPECT_EQ(result.winner, &b);
        EXPECT_EQ(result.loser, &a);
        EXPECT_EQ(result.cost, c.cost);
        EXPECT_EQ(result.experience, 40) << "what the winner did still counts";
        EXPECT_EQ(result.loserLosses, 4);
        EXPECT_TRUE(local.Engine().IsOver());
        local.Engine().Retreat(&refuge);
        EXPECT_EQ(local.ended.size(), 1u) << "an ended battle ends once";
    }
}

TEST_F(BattleEngineResult, TheOutcomeWritesSurvivorsBackThenTheWinnerAndTheLoserActAndTheFortGoes) {
    std::vector<std::string> calls;
    // Records the call, the side, the count its own army holds at that moment and one figure from
    // the result. The count proves the order: a 3 in the assaulter's line means the survivors were
    // already written back when the call came.
    struct Outcome : TestBattleMember {
        Outcome(Side side, Type type, std::vector<std::string>& calls)
            : TestBattleMember(side, iFurtSkills(), PID_NEUTRAL, type), m_calls(calls) {}
        void OnWin(iBattleResult& r) override {
            m_calls.push_back(std::string("win ") + (GetSide() == ASSAULTER ? "A" : "B") + " " +
                              std::to_string(Army()->At(0).Count()) + " " + std::to_string(r.experience));
        }
        void OnLose(iBattleResult& r) override {
            m_calls.push_back(std::string("lose ") + (GetSide() == ASSAULTER ? "A" : "B") + " " +
                              std::to_string(Army()->At(0).Count()) + " " + std::to_string(r.loserLosses));
        }
        // Both sides append to the same list, so it also shows that OnWin comes before OnLose; a
        // list per side would lose that order.
        std::vector<std::string>& m_calls;
    };
    struct Case {
        const char* name;
        iBattleMember::Type defenderType;
        int winnerSide;
        std::vector<std::string> calls;
        int defenderCount;
    };
    // In each row the assaulter loses 2 of 5 peasants and the defender its 5 orcs. A hero's or a
    // town's army is then left with 0, but the map event's army keeps the 5 it had, though the
    // loss count still says 5.
    const Case cases[] = {
        {"the assaulter wins", iBattleMember::Hero, 1, {"win A 3 7", "lose B 0 5"}, 0},
        {"the town wins", iBattleMember::Castle, 2, {"win B 0 7", "lose A 3 2"}, 0},
        {"a map event's guards stay as they were", iBattleMember::MapEvent, 1, {"win A 3 7", "lose B 5 5"}, 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        calls.clear();
        Outcome a(iBattleMember::ASSAULTER, iBattleMember::Hero, calls);
        Outcome b(iBattleMember::DEFENDER, c.defenderType, calls);
        FillArmy(a.Owned(), {{CREAT_PEASANT, 5}});
        FillArmy(b.Owned(), {{CREAT_ORC, 5}});
        RecordingBattleWrapper local;
        ASSERT_TRUE(local.Engine().BeginBattle(iBattleInfo(&a, &b)));
        int damage = 20;
        local.Engine().AssaulterArmy().At(0)->ReceiveDamage(damage);
        // The orcs die even in the row the town wins: the outcome goes by winnerSide, not by who
        // is left standing.
        local.Engine().DefenderArmy().At(0)->DestroyGroup();
        EXPECT_EQ(local.Engine().GetFort() != nullptr, c.defenderType == iBattleMember::Castle);

        iBattleResult result;
        result.winnerSide = c.winnerSide;
        local.Engine().PrepareBattleResult(result);
        // Set after PrepareBattleResult, which fills this field itself. The 7 seen in OnWin shows
        // that EndBattle passes on the caller's result and does not work the experience out again.
        result.experience = 7;
        local.Engine().EndBattle(result);
        EXPECT_EQ(calls, c.calls);
        EXPECT_EQ(a.Army()->At(0).Count(), 3);
        EXPECT_EQ(b.Army()->At(0).Count(), c.defenderCount);
        EXPECT_EQ(local.Engine().GetFort(), nullptr);
        EXPECT_EQ(local.Engine().Info().assaulter, nullptr) << "the sides are the clean-up's now";
    }
}

// A default result names no winner or loser, so EndBattle must leave the sides alone: the group is
// dead in the engine, yet sideA's own army still has its 5 peasants. The case is noted in the log
// but does not count as a problem.
TEST_F(BattleEngineResult, AnUnfinishedBattleAppliesNothing) {
    FillArmy(sideA.Owned(), {{CREAT_PEASANT, 5}});
    FillArmy(sideB.Owned(), {{CREAT_ORC, 5}});
    ASSERT_TRUE(Engine().BeginBattle(Sides()));
    A(0).DestroyGroup();
    LogCapture logs;
    iBattleResult empty;
    Engine().EndBattle(empty);
    EXPECT_EQ(sideA.Army()->At(0), iCreatGroup(CREAT_PEASANT, 5));
    EXPECT_EQ(logs.Problems(), 0u);
    EXPECT_EQ(logs.CountContaining("a battle ends without winner and loser: no outcome applied"), 1u);
}

TEST_F(BattleEngineResult, TheDriversCleanUpAppliesTheOutcomeDeletesBothSidesAndEndsTheBattle) {
    RecordingGame game;
    int deleted = 0;
    struct Counted : TestBattleMember {
        Counted(Side side, int& deleted) : TestBattleMember(side), m_deleted(deleted) {}
        ~Counted() override { ++m_deleted; }
        int& m_deleted;
    };
    // Allocated with new because the clean-up deletes both sides. After the update loop a and b
    // point to freed objects, so the checks there read the counter and the recorded calls instead.
    auto* a = new Counted(iBattleMember::ASSAULTER, deleted);
    auto* b = new Counted(iBattleMember::DEFENDER, deleted);
    FillArmy(a->Owned(), {{CREAT_PEASANT, 2}});
    FillArmy(b->Owned(), {{CREAT_ARCHER, 10}});
    RecordingBattleWrapper local;
    local.cleanUpOnEnd = true;
    // The check has to run inside the callback: after the loop both the deletion and the game's
    // EndBattle have happened, and their order could no longer be told.
    game.onCall = [&](const std::string& line) {
        if (line == "EndBattle") {
            EXPECT_EQ(deleted, 2) << "the sides go before the game is told";
        }
    };
    local.BeginBattle(iBattleInfo(a, b));
    local.Engine().DefenderArmy().At(0)->SetMoraleRoll(iBattleGroup::MLM_NONE);
    // The archers hold the turn, and their shot has to kill both peasants. With the assaulter's
    // army gone the battle is decided, and the updates that play out the acts lead to the
    // clean-up.
    local.Engine().Shot(local.Engine().GetAssaulterArmy().At(0)->Pos(), 1);
    while (!local.Engine().GetActs().IsEmpty()) local.update(0.f);
    EXPECT_EQ(local.events.back(), "CleanupBattle");
    EXPECT_EQ(deleted, 2);
    EXPECT_EQ(game.CallsOf("EndBattle"), std::vector<std::string>{"EndBattle"});
    EXPECT_EQ(local.Result().winnerSide, 2);
}

}  // namespace
