// A player's sight: the fog refreshed from its scouts, the objects it sees with those
// newly seen and lost, and its pass map.
#include <gtest/gtest.h>

#include <algorithm>
#include <list>
#include <memory>
#include <string>
#include <vector>

#include "core/MapDesc.h"
#include "objects/Castle.h"
#include "objects/MapGuard.h"
#include "objects/MapItem.h"
#include "objects/MapItemKinds.h"
#include "objects/OwnCnst.h"
#include "objects/Ship.h"
#include "support/WorldBuilder.h"
#include "world/FogMap.h"
#include "world/GameMap.h"
#include "world/HeroTestBed.h"

namespace {

using testing_support::WorldBuilder;

class PlayerSightTest : public testing_support::HeroTestBed {
protected:
    iMapGuard* Guard(const iPoint& pos) {
        return game.World().AddMapGuard(std::make_unique<iMapGuard>(pos, iCreatGroup(CREAT_PEASANT, 10)));
    }
    iMapItem* Item(const iPoint& pos) {
        return game.World().AddMapItem(std::make_unique<iMapItem_Mineral>(pos, MINERAL_ORE, 5));
    }
    iCastle* Castle(const iPoint& pos, PLAYER_ID owner, testing_support::AvatarPlacement avatars = {}) {
        iCastleT* proto =
            testing_support::AddTestCastleProto((L"castle" + std::to_wstring(castles++)).c_str(), avatars);
        auto castle = std::make_unique<iCastle>(proto, pos, L"CASTLE_NAME_01", iWideString(), false);
        castle->SetOwner(owner);
        return game.World().AddCastle(std::move(castle), false);
    }
    iOwnCnst* Ownerable(const iPoint& pos, PLAYER_ID owner) {
        iOwnCnstT* proto = testing_support::AddTestOwnProto((L"own" + std::to_wstring(owns++)).c_str(), {});
        std::unique_ptr<iOwnCnst> cnst = proto->CreateObject(pos);
        cnst->SetOwner(owner);
        return game.World().AddOwnCnst(std::move(cnst), false);
    }
    // Whether the set holds the object (compared by identity only).
    static bool Holds(const iPlayer::VisItems& set, const void* object) {
        for (size_t i = 0; i < set.Size(); ++i)
            if (set.Value(i) == object) return true;
        return false;
    }

    int castles = 0;
    int owns = 0;
};

TEST_F(PlayerSightTest, TheFogFollowsTheDiscsOfHeroesOwnerablesAndCastles) {
    UseWorld(WorldBuilder::Uniform(24, 24, 'g'));
    PlacedHero(human, iPoint(3, 3));
    Ownerable(iPoint(15, 3), PID_RED);
    iCastle* castle = Castle(iPoint(10, 15), PID_RED);
    game.ClearCalls();

    human->UpdateFogMap(true);
    const std::string castleDisc = "(10,15)r" + std::to_string(castle->Scouting());
    EXPECT_EQ(game.CallsOf("OnPlayerFogMapUpdated"),
              (std::vector<std::string>{"OnPlayerFogMapUpdated player:0 1 (3,3)r4 (15,3)r2 " + castleDisc}));
    EXPECT_FALSE(human->FogMap().IsHidden(iPoint(3, 7)));
    EXPECT_TRUE(human->FogMap().IsInvisible(iPoint(0, 12)));
    EXPECT_TRUE(human->PassMapDirty());

    // Nothing new to uncover: no circles, and the other player saw nothing.
    game.ClearCalls();
    human->UpdateFogMap(false);
    EXPECT_EQ(game.CallsOf("OnPlayerFogMapUpdated"), (std::vector<std::string>{"OnPlayerFogMapUpdated player:0 0"}));
    EXPECT_TRUE(computer->FogMap().IsInvisible(iPoint(3, 3)));
}

TEST_F(PlayerSightTest, DiscoveredLandKeepsObjectsSeenButHeroesOnlyInSight) {
    // Above the easiest difficulty land out of sight falls back into fog.
    game.World().SetDifficulty(DIFF_NORMAL);
    UseWorld(WorldBuilder::Uniform(28, 8, 'g'));
    iHero* scout = PlacedHero(human, iPoint(2, 3));
    iMapGuard* guard = Guard(iPoint(5, 3));
    iHero* enemy = PlacedHero(computer, iPoint(6, 3));

    human->UpdateFogMap(false);
    EXPECT_TRUE(Holds(human->NewVisItems(), guard));
    EXPECT_TRUE(Holds(human->NewVisItems(), enemy));
    EXPECT_TRUE(Holds(human->NewVisItems(), scout));
    EXPECT_TRUE(human->LostVisItems().IsEmpty());
    EXPECT_TRUE(human->NeedStopHero());
    EXPECT_TRUE(human->EncounteredHero());
    human->ResetVistItemChanges();
    EXPECT_FALSE(human->NeedStopHero());
    EXPECT_FALSE(human->EncounteredHero());
    EXPECT_EQ(human->VisItemsNow().Size(), 3u);

    // The scout walks off: its old land is discovered but fogged.
    game.World().MoveHero(scout->Pos(), iPoint(22, 3));
    scout->SetPos(iPoint(22, 3));
    human->UpdateFogMap(false);
    EXPECT_TRUE(human->FogMap().IsHidden(iPoint(6, 3)));
    EXPECT_FALSE(human->FogMap().IsInvisible(iPoint(6, 3)));
    EXPECT_TRUE(Holds(human->VisItemsNow(), guard));
    EXPECT_FALSE(Holds(human->VisItemsNow(), enemy));
    EXPECT_TRUE(Holds(human->LostVisItems(), enemy));
    EXPECT_TRUE(human->NewVisItems().IsEmpty());
    EXPECT_TRUE(human->NeedStopHero());
    EXPECT_FALSE(human->EncounteredHero());
}

TEST_F(PlayerSightTest, EveryKindOfObjectIsSeenByItsOwnRule) {
    game.World().SetDifficulty(DIFF_NORMAL);
    UseWorld(WorldBuilder::Uniform(30, 10, 'g'));
    const uint16_t tower = testing_support::AddTestAvatar(L"tower", {{0, 0, -1}, {1, 0, -1}});
    // Each object lies at the edge of what the player has uncovered.
    human->FogMap().DiscoverMap(4, 4, 3, false);
    iMapItem* item = Item(iPoint(4, 4));
    iOwnCnst* neutral = Ownerable(iPoint(5, 4), PID_NEUTRAL);
    iOwnCnst* foreign = Ownerable(iPoint(3, 4), PID_BLUE);
    // An unowned castle is seen by a cover cell, its own position out of the way.
    iCastle* farCastle = Castle(iPoint(1, 8), PID_NEUTRAL, {{tower, 2, -3}});
    iCastle* hiddenCastle = Castle(iPoint(20, 8), PID_NEUTRAL, {{tower, 0, 0}});
    iShip* empty = game.World().AddShip(std::make_unique<iShip>(iPoint(4, 3), SHIP_SINGLE));
    human->UpdateFogMap(false);
    // Refogged at once: nothing of the player's own scouts the disc any more.
    EXPECT_TRUE(human->FogMap().IsHidden(iPoint(4, 4)));
    for (const void* seen :
         {static_cast<const void*>(item), static_cast<const void*>(neutral), static_cast<const void*>(foreign),
          static_cast<const void*>(farCastle), static_cast<const void*>(empty)})
        EXPECT_TRUE(Holds(human->VisItemsNow(), seen));
    EXPECT_FALSE(Holds(human->VisItemsNow(), hiddenCastle));

    // A ship with a sailor is seen only in sight.
    iHero* sailor = PlacedHero(computer, iPoint(4, 3));
    ASSERT_EQ(sailor->Ship(), empty);
    human->UpdateVisItems();
    EXPECT_FALSE(Holds(human->VisItemsNow(), empty));
    EXPECT_TRUE(Holds(human->LostVisItems(), empty));
}

TEST_F(PlayerSightTest, RemovingAnObjectRefreshesWhatTheCurrentPlayerSees) {
    UseWorld(WorldBuilder::Uniform(10, 10, 'g'));
    human->DiscoverFullMap();
    iMapItem* item = Item(iPoint(4, 4));
    human->UpdateVisItems();
    human->ResetVistItemChanges();
    game.World().SetCurPlayer(human);
    const void* gone = item;
    game.World().RemoveMapObject(item);
    EXPECT_TRUE(Holds(human->LostVisItems(), gone));
    EXPECT_TRUE(human->NeedStopHero());
}

TEST_F(PlayerSightTest, AnObjectGoneSinceItWasSeenIsNeverTakenForAHero) {
    UseWorld(WorldBuilder::Uniform(10, 10, 'g'));
    human->DiscoverFullMap();
    iMapItem* item = Item(iPoint(4, 4));
    human->UpdateVisItems();
    // Another player is current: the removal leaves the human's sets as they were,
    // naming the freed item.
    game.World().SetCurPlayer(computer);
    const void* gone = item;
    game.World().RemoveMapObject(item);
    ASSERT_TRUE(Holds(human->NewVisItems(), gone));
    EXPECT_TRUE(human->NeedStopHero());
    EXPECT_FALSE(human->EncounteredHero());

    iHero* enemy = PlacedHero(computer, iPoint(6, 6));
    human->UpdateVisItems();
    ASSERT_TRUE(Holds(human->NewVisItems(), enemy));
    EXPECT_TRUE(human->EncounteredHero());
}

TEST_F(PlayerSightTest, ACursedSwordHidesItsBearersLandFromTheOtherPlayers) {
    UseWorld(WorldBuilder::Uniform(12, 12, 'g'));
    human->DiscoverFullMap();
    computer->DiscoverFullMap();
    iHero* bearer = PlacedHero(computer, iPoint(2, 2));
    const uint16_t sword = testing_support::AddTestArtifact(L"sword", {AAT_HANDS, 1, ARTT_CURSWORD});
    bearer->Artifacts().PushDressed(sword, HAC_RHAND);
    game.World().MoveHero(iPoint(2, 2), iPoint(7, 7));
    bearer->SetPos(iPoint(7, 7));
    EXPECT_TRUE(human->FogMap().IsInvisible(iPoint(7, 7)));
    EXPECT_TRUE(human->FogMap().IsInvisible(iPoint(9, 7)));
    EXPECT_FALSE(human->FogMap().IsInvisible(iPoint(7, 10)));
    EXPECT_FALSE(computer->FogMap().IsInvisible(iPoint(7, 7)));
}

TEST_F(PlayerSightTest, LosingAnOwnerableRefreshesTheOwnersFog) {
    UseWorld(WorldBuilder::Uniform(12, 12, 'g'));
    iOwnCnst* mine = Ownerable(iPoint(6, 6), PID_RED);
    game.ClearCalls();
    game.World().RemoveOwnCnst(mine);
    EXPECT_EQ(game.CallsOf("OnPlayerFogMapUpdated"), (std::vector<std::string>{"OnPlayerFogMapUpdated player:0 0"}));
}

// In re-fog mode every refresh lists each corner that was in sight, then the discs that
// changed: lists built again and again on the nodes of the last one must still say
// exactly that, as a fog map walked afresh does.
TEST_F(PlayerSightTest, EveryRefreshListsTheFogItResetThenTheDiscsItUncovered) {
    game.World().SetDifficulty(DIFF_NORMAL);
    UseWorld(WorldBuilder::Uniform(30, 12, 'g'));
    iHero* scout = PlacedHero(human, iPoint(3, 5));
    human->UpdateFogMap(false);
    for (const iPoint to : {iPoint(9, 5), iPoint(9, 5), iPoint(20, 2), iPoint(26, 9)}) {
        game.World().MoveHero(scout->Pos(), to);
        scout->SetPos(to);
        iFogMap model;
        const iFogMap& fog = human->FogMap();
        model.InitFogMap(30, 12, true);
        std::copy_n(fog.GetPtr(), fog.CellCount(), model.GetPtr());
        std::list<FogCircle> circles;
        model.ResetFog(circles);
        std::string expected = "OnPlayerFogMapUpdated player:0 0";
        for (const FogCircle& c : circles)
            expected += " (" + std::to_string(c.x) + "," + std::to_string(c.y) + ")r" + std::to_string(c.radius);
        if (model.DiscoverMap(to.x, to.y, scout->Scouting(), false))
            expected +=
                " (" + std::to_string(to.x) + "," + std::to_string(to.y) + ")r" + std::to_string(scout->Scouting());
        game.ClearCalls();
        human->UpdateFogMap(false);
        EXPECT_EQ(game.CallsOf("OnPlayerFogMapUpdated"), (std::vector<std::string>{expected})) << to.x << "," << to.y;
        EXPECT_TRUE(std::equal(fog.GetPtr(), fog.GetPtr() + fog.CellCount(), model.GetPtr()));
    }
}

class PlayerPassMapTest : public PlayerSightTest {
protected:
    void SetUp() override {
        PlayerSightTest::SetUp();
        SURF_MOVE_COST[SURF_SAND] = 8;
        SURF_MOVE_COST[SURF_DIRT] = 6;
        SURF_MOVE_COST[SURF_GRASS] = 13;
        SURF_MOVE_COST[SURF_SNOW] = 20;
    }
    signed char At(int x, int y) const { return human->PassMap().GetAt(x, y); }
};

TEST_F(PlayerPassMapTest, NothingDiscoveredMeansEveryCellIsUnknown) {
    UseWorld(WorldBuilder::Uniform(6, 5, 'g'));
    game.ClearCalls();
    human->UpdatePassMap();
    for (int y = 0; y < 5; ++y)
        for (int x = 0; x < 6; ++x) EXPECT_EQ(At(x, y), PASS_UNDISCOVERED) << x << "," << y;
    EXPECT_FALSE(human->PassMapDirty());
    EXPECT_EQ(game.Calls(), (std::vector<std::string>{"OnPassMapUpdated player:0"}));
    // Clean: nothing is rebuilt.
    game.ClearCalls();
    human->UpdatePassMap();
    EXPECT_TRUE(game.Calls().empty());
}

TEST_F(PlayerPassMapTest, ObjectsMarkTheirOwnCellAndPathfindingCutsRoughLand) {
    // Rows of grass (13), dirt (6) and snow (20).
    UseWorld(WorldBuilder({"gggggg", "gggggg", "dddddd", "nnnnnn", "nnnnnn"}));
    human->DiscoverFullMap();
    iHero* hero = PlacedHero(human, iPoint(0, 0));
    Guard(iPoint(2, 0));
    const uint16_t tower = testing_support::AddTestAvatar(L"tower", {{0, 0, 9}});
    // A castle covers a cell beside its position: only an object's own cell is marked.
    Castle(iPoint(3, 3), PID_NEUTRAL, {{tower, 1, 0}});
    game.World().InitPassMap();
    SetSkill(hero, FSK_PATHFINDING, 50);
    human->SetCurHero(hero);
    human->UpdatePassMap();
    EXPECT_EQ(At(0, 0), PASS_OBJECT);
    EXPECT_EQ(At(2, 0), PASS_OBJECT);
    // 13 - 50 x 7 / 100 = 10; 20 - 50 x 14 / 100 = 13; dirt is not rough.
    EXPECT_EQ(At(1, 0), 10);
    EXPECT_EQ(At(1, 2), 6);
    EXPECT_EQ(At(1, 3), 13);
    // The castle's cover cell keeps its modifier, 9 - 50 x 3 / 100 = 8.
    EXPECT_EQ(At(4, 3), 8);

    // A bonus beyond 100 never turns a cost into a mark; the hero's own cell is an object.
    SetSkill(hero, FSK_PATHFINDING, 250);
    human->SetPassMapDirty();
    human->UpdatePassMap();
    EXPECT_EQ(At(1, 0), 6);
    EXPECT_EQ(At(1, 3), 6);
}

TEST_F(PlayerPassMapTest, AShoreCellBesideAShipCostsAsMuchAsSand) {
    UseWorld(WorldBuilder({"wwww", "wwgg", "wwgg"}));
    human->DiscoverFullMap();
    human->UpdatePassMap();
    ASSERT_EQ(At(1, 0), PASS_SHORE);
    ASSERT_EQ(At(0, 0), PASS_OPEN_WATER);
    human->UpdatePassMapLocNearShip(iPoint(1, 0));
    human->UpdatePassMapLocNearShip(iPoint(0, 0));
    human->UpdatePassMapLocNearShip(iPoint(-1, 40));
    EXPECT_EQ(At(1, 0), 8);
    EXPECT_EQ(At(0, 0), PASS_OPEN_WATER);
}

}  // namespace
