// The town portal: a human's cast asks the world screen for a castle and charges
// nothing; the chosen castle completes it (the hero steps in, the teleport is shown,
// the cost is paid once); a computer player's cast does nothing; castles the hero may
// not enter are refused without a change.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "battle/Spells.h"
#include "core/SpellDesc.h"
#include "support/LogCapture.h"
#include "support/RecordingScreens.h"
#include "world/HeroTestBed.h"

namespace {

using V = std::vector<std::string>;

// Starts each test with a red castle at (5,6) and the human's hero at (1,1) holding 40 mana, more
// than the spell's cost of 16, so a refusal is not due to missing mana.
class TownPortalTest : public testing_support::HeroMapTestBed {
protected:
    void SetUp() override {
        HeroMapTestBed::SetUp();
        UseWorld(testing_support::WorldBuilder::Uniform(8, 8, 'g'));
        SPELL_DESCRIPTORS[MSP_TOWNPORTAL].spellClass = SPC_TOWNPORTAL;
        SPELL_DESCRIPTORS[MSP_TOWNPORTAL].type = SPT_OVERLAND;
        SPELL_DESCRIPTORS[MSP_TOWNPORTAL].cost = 16;
        hero = PlacedHero(human, iPoint(1, 1));
        hero->SetManaPts(40);
        hero->SetMoves(1000);
        castle = Castle(iPoint(5, 6), PID_RED);
        // Placing the hero and the castle may record calls of its own. Clearing them leaves just
        // those made by the cast.
        screens.ClearCalls();
        game.ClearCalls();
    }

    iSpell_TownPortal portal{MSP_TOWNPORTAL};
    testing_support::RecordingScreens screens;
    iHero* hero = nullptr;
    iCastle* castle = nullptr;
};

TEST_F(TownPortalTest, AHumansCastAsksTheScreenAndChargesNothing) {
    // Cast returns false here although the request went out, because nothing is completed yet. The
    // recorded screen call is what sets this apart from a refusal.
    EXPECT_FALSE(portal.Cast(hero));
    EXPECT_EQ(screens.CallsOf("ui."), V{"ui.BeginTownPortal hero:p0"});
    EXPECT_EQ(hero->ManaPts(), 40);
    EXPECT_EQ(hero->Pos(), iPoint(1, 1));
}

TEST_F(TownPortalTest, AComputerPlayersCastStaysRefused) {
    iHero* bot = PlacedHero(computer, iPoint(3, 3));
    bot->SetManaPts(40);
    EXPECT_FALSE(portal.Cast(bot));
    EXPECT_TRUE(screens.CallsOf("ui.").empty());
    EXPECT_EQ(bot->ManaPts(), 40);
}

TEST_F(TownPortalTest, TheChosenCastleTakesTheHeroInAndChargesOnce) {
    human->DiscoverFullMap();
    human->SetPassMapDirty();
    iPath path;
    // Gives the hero a path from (1,1), so the test can show that the teleport discards it. Its
    // steps would not fit the new position.
    ASSERT_TRUE(hero->MakePath(path, 4, 1));
    hero->SetPath(path);
    ASSERT_FALSE(hero->Path().IsEmpty());
    ASSERT_TRUE(portal.FinishCast(hero, castle));
    EXPECT_EQ(hero->Pos(), iPoint(5, 6));
    // Both ends of the move are checked: the hero is entered in the castle's cell and removed from
    // the old one.
    EXPECT_EQ(game.World().CellObjects().GetAt(5, 6), hero);
    EXPECT_EQ(game.World().CellObjects().GetAt(1, 1), nullptr);
    EXPECT_EQ(hero->Location(), castle) << "the hero stands inside the castle";
    EXPECT_TRUE(hero->Path().IsEmpty());
    EXPECT_EQ(hero->Angle(), castle->HeroFacing());
    EXPECT_EQ(game.CallsOf("OnHeroTeleport"), V{"OnHeroTeleport hero:p0 (1,1) (5,6)"});
    EXPECT_EQ(hero->ManaPts(), 40 - 16);
}

TEST_F(TownPortalTest, CastlesTheHeroMayNotEnterAreRefusedWithoutAChange) {
    iCastle* foreign = Castle(iPoint(6, 2), PID_BLUE);
    iCastle* occupied = Castle(iPoint(2, 6), PID_RED);
    // The castle belongs to the right owner, but this second hero already stands in it.
    iHero* inside = PlacedHero(human, iPoint(2, 6));
    struct Case {
        const char* name;
        iCastle* target;
    };
    for (const Case& c :
         {Case{"another owner's", foreign}, Case{"with a hero inside", occupied}, Case{"none", nullptr}}) {
        SCOPED_TRACE(c.name);
        testing_support::LogCapture log;
        game.ClearCalls();
        EXPECT_FALSE(portal.FinishCast(hero, c.target));
        // Each refusal logs exactly one error, and a null castle is handled the same way as the
        // other two.
        EXPECT_EQ(log.Count(logkit::LEVEL_ERROR, "vd"), 1u);
        EXPECT_EQ(hero->Pos(), iPoint(1, 1));
        EXPECT_EQ(hero->ManaPts(), 40);
        EXPECT_TRUE(game.CallsOf("OnHeroTeleport").empty());
    }
    // The hero who was inside keeps the cell after all three attempts.
    EXPECT_EQ(game.World().CellObjects().GetAt(2, 6), inside);
}

}  // namespace
