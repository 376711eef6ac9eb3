// The computer's danger map: which enemy hero threatens each cell most, and which
// threaten its castles.
#include "ai/DangerMap.h"

#include <gtest/gtest.h>

#include <vector>

#include "ai/AiTestBed.h"

namespace {

using testing_support::AiTestBed;
using testing_support::WorldBuilder;

class DangerMapTest : public AiTestBed {
protected:
    iDangerMap& Rebuilt() {
        World().InitPassMap();
        danger.UpdateDangerMap();
        return danger;
    }
    iDangerMap danger{PID_BLUE, iSize(1, 1)};
};

TEST_F(DangerMapTest, AThreatIsThreeTimesThePowerOverTheCostAndOneOnTheHerosOwnCell) {
    UseWorld(WorldBuilder::Uniform(9, 1, 'g').Avatar(8, 0, rock));
    iHero* enemy = HeroWith(human, {0, 0}, kPower100, 1);
    HeroWith(computer, {6, 0}, kPower100, 50);
    const iDangerMap& map = Rebuilt();
    ASSERT_EQ(map.Heroes(), std::vector<iHero*>{enemy}) << "the owner's own heroes threaten nothing";
    struct Case {
        int x;
        uint8_t source;
        uint32_t threat;
    };
    // Costs 0, 10, 20, 30, ...; the owner's hero at (6, 0) is too strong to pass and
    // nothing reaches the cells behind it; rock at (8, 0).
    const std::vector<Case> cases = {{0, 0, 300}, {1, 0, 30},   {2, 0, 15},   {3, 0, 10},
                                     {5, 0, 6},   {6, 0xFF, 0}, {7, 0xFF, 0}, {8, 0xFF, 0}};
    for (const Case& c : cases) {
        EXPECT_EQ(map.ThreatSource(c.x, 0), c.source) << c.x;
        EXPECT_EQ(map.Threat(c.x, 0), c.threat) << c.x;
        EXPECT_EQ(map.ThreatHero(c.x, 0), c.source == 0 ? enemy : nullptr) << c.x;
    }
    EXPECT_EQ(map.ThreatSource(-1, 0), iDangerMap::kNoSource);
    EXPECT_EQ(map.Threat(9, 0), 0u);
}

TEST_F(DangerMapTest, TheStrongerThreatWinsAndAnEqualOneKeepsTheEarlierHero) {
    // Green joins after Blue: the hero list is Red's heroes, newest first, then Green's.
    UseWorld(WorldBuilder::Uniform(9, 1, 'g'));
    iPlayer* green = World().AddPlayer(World().CreatePlayer(PTM_COMPUTER_ONLY, PID_GREEN, NATION_HIGHMEN, PT_COMPUTER));
    ASSERT_NE(green, nullptr);
    iHero* west = HeroWith(human, {0, 0}, kPower100, 1);
    iHero* east = HeroWith(human, {4, 0}, kPower100, 1);
    iHero* far = HeroWith(green, {8, 0}, kPower10, 1);
    const iDangerMap& map = Rebuilt();
    ASSERT_EQ(map.Heroes(), (std::vector<iHero*>{east, west, far}));
    struct Case {
        int x;
        const iHero* hero;
        uint32_t threat;
    };
    const std::vector<Case> cases = {
        {0, west, 300},                                 // the cell of a hero: 3 x its power
        {1, west, 30},                                  // 300 / 10 against 300 / 30
        {2, east, 15},                                  // 300 / 20 from both: the earlier in the list
        {3, east, 30},  {4, east, 300}, {7, east, 10},  // Green's hero: 30 / 10 = 3
        {8, far, 30},                                   // Green's own cell against Red's 300 / 45 = 6
    };
    for (const Case& c : cases) {
        EXPECT_EQ(map.ThreatHero(c.x, 0), c.hero) << c.x;
        EXPECT_EQ(map.Threat(c.x, 0), c.threat) << c.x;
    }
}

TEST_F(DangerMapTest, AHeroAtSeaThreatensAsFarAsADaysSailing) {
    UseWorld(WorldBuilder::Uniform(8, 1, 'w'));
    iShip* ship = Ship({0, 0});
    iHero* sailor = HeroWith(human, {0, 0}, kPower100, 1);
    ASSERT_EQ(sailor->Ship(), ship);
    ASSERT_EQ(sailor->TotalMoves(), 70);
    const iDangerMap& map = Rebuilt();
    EXPECT_EQ(map.Threat(4, 0), 300u / 60);
    EXPECT_EQ(map.ThreatSource(5, 0), iDangerMap::kNoSource) << "75 is beyond a day's 70";
}

TEST_F(DangerMapTest, CastleThreatsListTheHeroOfEveryOwnCastleItThreatens) {
    // Row 0 holds the castles, entered from the south; the enemy walks row 1.
    WorldBuilder builder = WorldBuilder::Uniform(8, 2, 'g');
    builder.Avatar(7, 1, rock);
    UseWorld(builder);
    iHero* enemy = HeroWith(human, {0, 1}, kPower100, 1);
    CastleWith({3, 0}, PID_BLUE, kPower1, 0);
    CastleWith({5, 0}, PID_BLUE, kPower1, 0);
    // Out of reach behind the rock: no castle entrance leads from (7, 1) anyway.
    CastleWith({7, 0}, PID_BLUE, kPower1, 0);
    // Too strong to enter: the enemy's flood does not reach its cell.
    CastleWith({1, 0}, PID_BLUE, kPower100, 2);
    // Not the owner's.
    CastleWith({6, 0}, PID_RED, kPower1, 0);
    const iDangerMap& map = Rebuilt();
    EXPECT_EQ(map.Threat(3, 0), 300u / 35);
    EXPECT_EQ(map.ThreatSource(1, 0), iDangerMap::kNoSource);
    EXPECT_EQ(map.ThreatSource(7, 0), iDangerMap::kNoSource);
    EXPECT_EQ(map.CastleThreats(), (std::vector<iHero*>{enemy, enemy}));
}

TEST_F(DangerMapTest, ARebuildForgetsWhatWasAndAGoneHeroIsNoLongerInPlay) {
    UseWorld(WorldBuilder::Uniform(4, 1, 'g'));
    iHero* enemy = HeroWith(human, {0, 0}, kPower100, 1);
    CastleWith({3, 0}, PID_BLUE, kPower1, 0);
    EXPECT_EQ(Rebuilt().ThreatHero(2, 0), enemy);
    EXPECT_TRUE(iDangerMap::IsInPlay(enemy));
    World().RemoveHero(enemy, true, false);
    EXPECT_FALSE(iDangerMap::IsInPlay(enemy));
    const iDangerMap& map = Rebuilt();
    EXPECT_TRUE(map.Heroes().empty());
    EXPECT_TRUE(map.CastleThreats().empty());
    for (int x = 0; x < 4; ++x) {
        EXPECT_EQ(map.ThreatSource(x, 0), iDangerMap::kNoSource);
        EXPECT_EQ(map.Threat(x, 0), 0u);
    }
    EXPECT_FALSE(iDangerMap::IsInPlay(nullptr));
}

TEST_F(DangerMapTest, TheComputerPlayersOwnMapIsMadeForItsColour) {
    UseWorld(WorldBuilder::Uniform(4, 1, 'g'));
    iHero* enemy = HeroWith(human, {0, 0}, kPower10, 1);
    World().InitPassMap();
    Ai()->PrepareDangerMap();
    EXPECT_EQ(Ai()->DangerMap().Owner(), PID_BLUE);
    EXPECT_EQ(Ai()->DangerMap().ThreatHero(3, 0), enemy);
    EXPECT_EQ(Ai()->DangerMap().Threat(3, 0), 1u);
}

}  // namespace
