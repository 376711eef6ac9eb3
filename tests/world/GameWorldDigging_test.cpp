// The hidden ultimate artifact: where the world places it, which cells can be dug, and
// the holes digging leaves.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "catalogue/ItemMgr.h"
#include "core/MapDesc.h"
#include "core/Random.h"
#include "objects/MapItem.h"
#include "objects/MapItemKinds.h"
#include "objects/VisCnst.h"
#include "resources/Avatars.h"
#include "resources/DeviceMgr.h"
#include "resources/ResolutionManager.h"
#include "resources/SpriteMgr.h"
#include "support/LogCapture.h"
#include "support/SeededRandom.h"
#include "support/WorldBuilder.h"
#include "world/HeroTestBed.h"

namespace {

using testing_support::LogCapture;
using testing_support::WorldBuilder;

// Fixture for worlds with a hidden artifact. It gives grass and sand a move cost, since land of
// cost 0 cannot be dug, and fixes the current scale, because hole sprites are registered per
// scale.
class UltimateArtifactTest : public testing_support::HeroTestBed {
protected:
    void SetUp() override {
        HeroTestBed::SetUp();
        SURF_MOVE_COST[SURF_GRASS] = 10;
        SURF_MOVE_COST[SURF_SAND] = 8;
        // Saved before it is replaced; the manager is global, and TearDown has to hand the old
        // scale back to later tests.
        savedScale = gResolutionMgr.CurrentScale();
        gResolutionMgr.SetCurrentScale(gDeviceMgr.MinScale());
    }
    void TearDown() override {
        gResolutionMgr.SetCurrentScale(savedScale);
        HeroTestBed::TearDown();
    }
    iGameWorld& World() { return game.World(); }
    // A hole sprite for every hole kind, and an avatar showing the one of grass.
    uint16_t ShowGrassHoles() {
        // The link between a hole and its avatar is the sprite id: 101 stands second in the list
        // of hole ids and is the sprite given to the avatar. The avatar's index is returned
        // because Dig writes it into the cell.
        const RESOLUTION_SCALE scale = gResolutionMgr.CurrentScale();
        gSpriteMgr.m_holeIds[scale] = {100, 101, 102, 103, 104};
        const uint16_t hole = testing_support::AddTestAvatar(L"hole_grass");
        ItemMgr().AvatarMgr()[hole].AddSprite(101, scale, SPL_GROUND, iPoint());
        return hole;
    }

    RESOLUTION_SCALE savedScale = RESOLUTION_1X;
};

TEST_F(UltimateArtifactTest, AMapWithoutOneDrawsNothing) {
    UseWorld(WorldBuilder::Uniform(32, 32, 'g'));
    // The generator's state is compared before and after, which shows that no number was drawn.
    const uint32_t state = GameRand().State();
    EXPECT_FALSE(World().InitUltimateArt());
    EXPECT_EQ(World().UltimateArtPos(), cInvalidPoint);
    EXPECT_EQ(GameRand().State(), state);
}

TEST_F(UltimateArtifactTest, AnywhereDrawsACellInsideTheMarginsXFirst) {
    UseWorld(WorldBuilder::Uniform(32, 32, 'g'));
    World().setUltimateArtifact(iPoint(-1, -1), 5);
    // A copy of the generator predicts the draws. Margins of 8 leave cells 8 to 24 of 32, which is
    // 17 values, so x = 8 + Rand(17). Separate statements fix the order; as arguments of one call,
    // the two draws could be evaluated either way round. The radius is kept but does not narrow
    // the choice.
    iRandomGen expected(GameRand().State());
    const int32_t x = 8 + static_cast<int32_t>(expected.Rand(17));
    const int32_t y = 8 + static_cast<int32_t>(expected.Rand(17));
    EXPECT_TRUE(World().InitUltimateArt());
    EXPECT_EQ(World().UltimateArtPos(), iPoint(x, y));
    EXPECT_EQ(GameRand().State(), expected.State());
    EXPECT_EQ(World().UltimateArtRadius(), 5);
}

TEST_F(UltimateArtifactTest, ARadiusKeepsTheDrawsAroundThePositionUntilACellCanBeDug) {
    UseWorld(WorldBuilder::Uniform(32, 32, 'g'));
    // Only (11, 11) of the square around (10, 10) is bare.
    for (int y = 9; y <= 11; ++y)
        for (int x = 9; x <= 11; ++x)
            if (x != 11 || y != 11) World().GetAt(x, y).avatar = 3;
    // Radius 1 around 10 gives 9 to 11 on each axis, three values for Rand(3). A failed try draws
    // both coordinates again, which the loop below repeats until it reaches the one free cell.
    World().setUltimateArtifact(iPoint(10, 10), 1);
    testing_support::SeededRandom seed(3);
    iRandomGen expected(GameRand().State());
    int draws = 0;
    for (iPoint p(-1, -1); p != iPoint(11, 11); ++draws) {
        p.x = 9 + static_cast<int32_t>(expected.Rand(3));
        p.y = 9 + static_cast<int32_t>(expected.Rand(3));
    }
    // If the first try already hit (11, 11), the retry would go untested.
    ASSERT_GT(draws, 1) << "the seed should need more than one try";
    EXPECT_TRUE(World().InitUltimateArt());
    EXPECT_EQ(World().UltimateArtPos(), iPoint(11, 11));
    EXPECT_EQ(GameRand().State(), expected.State());
}

TEST_F(UltimateArtifactTest, APlaceThatCannotBeDugIsLoggedAndKept) {
    UseWorld(WorldBuilder({"wwwww", "wwwww", "wwggg", "wwggg"}));
    // Radius 0 leaves one candidate, and it is water. The placement is kept and the result is
    // still true; the error in the log is the sole sign of trouble.
    World().setUltimateArtifact(iPoint(0, 0), 0);
    LogCapture log;
    EXPECT_TRUE(World().InitUltimateArt());
    EXPECT_EQ(World().UltimateArtPos(), iPoint(0, 0));
    const auto errors = log.Find(logkit::LEVEL_ERROR, "vd");
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0].message, "couldn't position Ultimate artifact properly, pos: (0, 0), radius: 0");
}

TEST_F(UltimateArtifactTest, AMapTooSmallForTheMarginsTakesTheAreasCornerWithoutDraws) {
    UseWorld(WorldBuilder::Uniform(12, 12, 'g'));
    World().setUltimateArtifact(iPoint(-1, -1), 3);
    const uint32_t state = GameRand().State();
    // The margins would leave cells 8 to 12 - 8 = 4, an empty range. Both coordinates fall back to
    // 8 and the generator is left alone.
    EXPECT_TRUE(World().InitUltimateArt());
    EXPECT_EQ(World().UltimateArtPos(), iPoint(8, 8));
    EXPECT_EQ(GameRand().State(), state);
}

TEST_F(UltimateArtifactTest, OnlyBareDryLandWithoutObjectsCanBeDug) {
    SURF_MOVE_COST[SURF_LAVA] = 0;
    // Rows 0 and 1 grass with a water corner at their right end; row 2 lava of cost 0.
    UseWorld(WorldBuilder({"gggggg", "gggggw", "llllll", "llllll"}));
    // An avatar such as 4 or a path element blocks digging, but the missing-avatar mark does not:
    // (2, 0) counts as bare.
    World().GetAt(1, 0).avatar = 4;
    World().GetAt(2, 0).avatar = iCell::kMissingAvatar;
    World().GetAt(1, 1).avatar = iCell::kPathElementBase;
    World().AddMapItem(std::make_unique<iMapItem_Mineral>(iPoint(3, 0), MINERAL_ORE, 5));
    PlacedHero(human, iPoint(0, 1));
    const struct {
        iPoint cell;
        bool diggable;
    } cases[] = {
        {{0, 0}, true},   {{1, 0}, false}, {{2, 0}, true},  {{3, 0}, false}, {{4, 0}, false},
        {{0, 1}, true},   {{1, 1}, false}, {{3, 1}, true},  {{4, 1}, false}, {{1, 2}, false},
        {{-1, 0}, false}, {{5, 0}, false}, {{0, 3}, false},
    };
    // (4, 0) is grass but has the water corner (5, 1) at its lower right. (3, 1) passes although
    // lava of cost 0 lies below it, and (0, 1) passes with a hero standing on it.
    for (const auto& c : cases) EXPECT_EQ(World().CanDig(c.cell), c.diggable) << c.cell.x << "," << c.cell.y;
}

TEST_F(UltimateArtifactTest, AHeroOnAConstructionCellCannotDig) {
    UseWorld(WorldBuilder::Uniform(6, 6, 'g'));
    const uint16_t cover = testing_support::AddTestAvatar(L"cover", {{0, 0, 10}});
    iHero* hero = PlacedHero(human, iPoint(2, 2));
    World().AddVisCnst(testing_support::AddTestVisProto(L"well", {{cover, 0, 0}})->CreateObject(iPoint(2, 2)));
    // The construction was added under the hero, and the hero must have taken it as its location.
    // Without that link the refusal below would prove nothing, since a hero on open grass does not
    // block digging.
    ASSERT_NE(hero->Location(), nullptr);
    EXPECT_FALSE(World().CanDig(iPoint(2, 2)));
}

TEST_F(UltimateArtifactTest, DiggingLeavesAHoleAndFindsTheArtifactOnce) {
    UseWorld(WorldBuilder::Uniform(6, 6, 'g'));
    const uint16_t hole = ShowGrassHoles();
    World().setUltimateArtifact(iPoint(3, 3), 0);
    ASSERT_TRUE(World().InitUltimateArt());
    // Calls made during set-up are dropped, so the list below holds what digging itself reports.
    game.ClearCalls();

    EXPECT_FALSE(World().Dig(iPoint(1, 1)));
    EXPECT_EQ(World().GetAt(1, 1).avatar, hole);
    EXPECT_FALSE(World().CanDig(iPoint(1, 1)));
    EXPECT_EQ(game.Calls(), (std::vector<std::string>{"OnDig (1,1)"}));

    game.ClearCalls();
    // Dig gives true for the artifact's cell. A find clears the position, so a later dig cannot
    // find it twice, and it is not reported through OnDig as the miss was.
    EXPECT_TRUE(World().Dig(iPoint(3, 3)));
    EXPECT_EQ(World().UltimateArtPos(), cInvalidPoint);
    EXPECT_EQ(World().GetAt(3, 3).avatar, hole);
    EXPECT_TRUE(game.Calls().empty());
    EXPECT_FALSE(World().Dig(iPoint(2, 3)));
}

TEST_F(UltimateArtifactTest, WithoutAHoleAvatarTheCellStaysAsItWas) {
    UseWorld(WorldBuilder::Uniform(6, 6, 'g'));
    // Hole ids are known, but no avatar shows any of them, so Dig has nothing to write. The cell
    // stays bare and can be dug again.
    gSpriteMgr.m_holeIds[gResolutionMgr.CurrentScale()] = {100, 101, 102, 103, 104};
    EXPECT_FALSE(World().Dig(iPoint(1, 1)));
    EXPECT_EQ(World().GetAt(1, 1).avatar, iCell::kNoAvatar);
    EXPECT_TRUE(World().CanDig(iPoint(1, 1)));

    LogCapture log;
    EXPECT_FALSE(World().Dig(iPoint(9, 1)));
    EXPECT_EQ(log.CountContaining("dig at (9,1) outside the 6 x 6 map refused"), 1u);
}

TEST_F(UltimateArtifactTest, ANewGameForgetsTheLastGamesArtifact) {
    UseWorld(WorldBuilder::Uniform(6, 6, 'g'));
    World().setUltimateArtifact(iPoint(3, 3), 2);
    World().CleanupGameWorld();
    // The cleared position makes InitUltimateArt answer as it does for a map that never had an
    // artifact.
    EXPECT_EQ(World().UltimateArtPos(), cInvalidPoint);
    EXPECT_FALSE(World().InitUltimateArt());
}

}  // namespace
