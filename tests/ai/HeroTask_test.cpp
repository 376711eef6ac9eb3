// The hero task: the widening search, the defence of a threatened castle, digging on
// the dig site, the teleport entrance, and the ship a target across water needs.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "ai/AiTestBed.h"
#include "ai/TargetScanner.h"
#include "ai/VisibleObjects.h"
#include "support/LogCapture.h"

namespace {

using testing_support::AiTestBed;
using testing_support::LogCapture;
using testing_support::WorldBuilder;

class HeroTaskTest : public AiTestBed {
protected:
    // Grass within a border of rock, so that no cell lies on the edge of what the
    // player has seen once it has seen everything.
    WorldBuilder Walled(int width, int height) {
        WorldBuilder builder = WorldBuilder::Uniform(width, height, 'g');
        for (int x = 0; x < width; ++x) builder.Avatar(x, 0, rock).Avatar(x, height - 1, rock);
        for (int y = 0; y < height; ++y) builder.Avatar(0, y, rock).Avatar(width - 1, y, rock);
        return builder;
    }
    int32_t Task(iHero* hero) {
        SeeAll();
        iTargetScanner scanner(hero, Ai()->DangerMap());
        return scanner.DefineTask(OrderedVisItems(*computer));
    }
    static bool Logged(const LogCapture& log, const std::string& line) {
        return log.Logged(logkit::LEVEL_DEBUG, "ai_scanner", line);
    }
};

TEST_F(HeroTaskTest, TheSearchWidensFromADayToSixDaysToTheWholeMapThenTheHeroWaits) {
    // The hero has 30 points left of a day of 70; a chest k cells east is touched for
    // 10 (k - 1) + 5.
    struct Case {
        const char* name;
        int chestAt;  // cells east of the hero; 0 for none
        int scans;
    };
    const std::vector<Case> cases = {
        {"within today's moves and a day", 8, 1},
        {"within six days", 20, 2},
        {"beyond six days", 50, 3},
        {"nothing at all", 0, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        UseWorld(Walled(56, 3));
        iHero* hero = HeroWith(computer, {1, 1}, kPower10, 10);
        hero->SetMoves(30);
        if (c.chestAt) Item(std::make_unique<iMapItem_Chest>(iPoint(1 + c.chestAt, 1), 500));
        LogCapture log;
        const int32_t result = Task(hero);
        EXPECT_TRUE(Logged(log, "Found 0 point(s)")) << log.Dump();
        EXPECT_EQ(Logged(log, "\t\t:::Scan objects (6 turns):::"), c.scans >= 2);
        EXPECT_EQ(Logged(log, "\t\t:::Scan objects (whole map):::"), c.scans >= 3);
        if (c.chestAt) {
            EXPECT_EQ(result, 1);
            EXPECT_EQ(hero->Pos(), iPoint(4, 1)) << "30 points take the hero three cells on";
            EXPECT_FALSE(Logged(log, "\tFound nothing, so, lets wait ..."));
        } else {
            EXPECT_EQ(result, 0);
            EXPECT_TRUE(Logged(log, "\tFound nothing, so, lets wait ..."));
            EXPECT_EQ(hero->Pos(), iPoint(1, 1));
        }
    }
}

TEST_F(HeroTaskTest, AHeroInAThreatenedCastleWaitsGivesUpOrAttacksByItsStrength) {
    // Red's hero of power 1000 east of Blue's castle, with Blue's hero inside, enters it
    // for 10 (the castle's 5 and 5 for the hero it meets): threat 3 x 1000 / 10 = 300.
    struct Case {
        const char* name;
        int32_t count;  // creatures of power 10
        const char* line;
        int32_t result;
    };
    const std::vector<Case> cases = {
        {"1.2 t: similar, it waits", 36, "Danger hero has army similar to ours, so, lets wait", 0},
        {"0.9 t: too weak", 27, "Our army is too weak to protect castle, so, do nothing!!!", 0},
        {"1.5 t and as strong as the enemy: it attacks", 100, "Try to attack danger hero", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        UseWorld(WorldBuilder::Uniform(8, 8, 'g'));
        CastleWith({3, 3}, PID_BLUE, kPower1, 0);
        iHero* enemy = HeroWith(human, {4, 3}, kPower100, 10);
        iHero* hero = HeroWith(computer, {3, 3}, kPower10, c.count);
        hero->SetMoves(70);
        World().InitPassMap();
        Ai()->PrepareDangerMap();
        ASSERT_EQ(Ai()->DangerMap().Threat(3, 3), 300u);
        ASSERT_EQ(Ai()->DangerMap().ThreatHero(3, 3), enemy);
        LogCapture log;
        game.ClearCalls();
        EXPECT_EQ(Task(hero), c.result);
        EXPECT_TRUE(Logged(log, "(In danger) : ")) << log.Dump();
        EXPECT_TRUE(Logged(log, c.line)) << log.Dump();
        EXPECT_EQ(game.CallsOf("BeginBattle").size(), c.result ? 1u : 0u);
    }
}

TEST_F(HeroTaskTest, AHeroOnTheDigSiteDigsOnceWhenItMayAndWaitsOtherwise) {
    struct Case {
        const char* name;
        bool artifactHere;
        bool mayDig;
        const char* line;
    };
    const std::vector<Case> cases = {
        {"the artifact is there", true, true, "\tDigging for ultimate artifact at (3,3): Found!"},
        {"it lies elsewhere", false, true, "\tDigging for ultimate artifact at (3,3): Nope :("},
        {"no digging today", true, false, "\tWait for ultimate artifact digging at (3,3)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        UseWorld(Walled(8, 8));
        World().SetObeliskCount(1);
        World().setUltimateArtifact(c.artifactHere ? iPoint(3, 3) : iPoint(5, 5), 0);
        iHero* hero = HeroWith(computer, {3, 3}, kPower10, 10);
        hero->SetMoves(70);
        hero->SetCanDig(c.mayDig);
        computer->SetOpenedObelisks(1);
        Ai()->SetUltSeekPoint({3, 3});
        LogCapture log;
        EXPECT_EQ(Task(hero), 0);
        EXPECT_TRUE(Logged(log, c.line)) << log.Dump();
        EXPECT_EQ(hero->Moves(), c.mayDig ? 0 : 70) << "a dig takes the rest of the day";
        EXPECT_EQ(World().UltimateArtPos() == cInvalidPoint, c.artifactHere && c.mayDig);
    }
}

// The teleport at (3, 1) sends to the marker at (6, 1), beyond the rock; the chest lies
// east of the marker.
TEST_F(HeroTaskTest, AHeroOnItsRoutesTeleportEntranceActivatesItWhileItHasAPointLeft) {
    struct Case {
        int32_t moves;
        int32_t result;
        iPoint after;
    };
    for (const Case& c : std::vector<Case>{{10, 1, {6, 1}}, {0, 0, {3, 1}}}) {
        SCOPED_TRACE(c.moves);
        WorldBuilder builder = Walled(11, 3);
        builder.Avatar(4, 1, rock).Avatar(5, 1, rock);
        UseWorld(builder);
        Teleport({3, 1}, 5, 1);
        Marker({6, 1}, 1);
        Item(std::make_unique<iMapItem_Chest>(iPoint(9, 1), 500));
        iHero* hero = HeroWith(computer, {3, 1}, kPower10, 10);
        hero->SetMoves(static_cast<uint32_t>(c.moves));
        LogCapture log;
        EXPECT_EQ(Task(hero), c.result);
        EXPECT_TRUE(Logged(log, "\tActivate current location at (9,1)")) << log.Dump();
        EXPECT_EQ(hero->Pos(), c.after);
    }
}

TEST_F(HeroTaskTest, ATargetAcrossTheWaterGetsAShipFromTheAdmiralAndTheHeroWalksToIt) {
    // Land on both sides of a strait; a free ship by the western shore, a chest beyond.
    UseWorld(WorldBuilder(std::vector<std::string>(4, "gggwwwwggg")));
    iShip* ship = Ship({3, 1});
    iMapItem_Chest* chest = Item(std::make_unique<iMapItem_Chest>(iPoint(8, 1), 500));
    iHero* hero = HeroWith(computer, {0, 1}, kPower10, 10);
    hero->SetMoves(70);
    LogCapture log;
    EXPECT_EQ(Task(hero), 1);
    EXPECT_TRUE(Logged(log, "\tParse target (with ship available):")) << log.Dump();
    EXPECT_TRUE(Logged(log, "\t\tReport to admiral: ship required to get to (8, 1)")) << log.Dump();
    ASSERT_EQ(Ai()->Admiral().IsShipAvailable(hero), ship);

    log.Clear();
    EXPECT_EQ(Task(hero), 1);
    EXPECT_TRUE(Logged(log, "\tProceeding to board ship at (3,1)")) << log.Dump();
    EXPECT_EQ(hero->Ship(), ship);
    (void)chest;
}

}  // namespace
