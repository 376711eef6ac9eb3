// A hero's path planning: the target each kind of object makes of its cell, routes on
// land, at sea, onto ships and into harbours, and whether the hero can still step.
#include <gtest/gtest.h>

#include <algorithm>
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
#include "objects/VisCnst.h"
#include "objects/VisCnstKinds.h"
#include "support/WorldBuilder.h"
#include "world/GameMap.h"
#include "world/HeroTestBed.h"

namespace {

using testing_support::WorldBuilder;

class HeroPathTest : public testing_support::HeroMapTestBed {
protected:
    iMapGuard* Guard(const iPoint& pos) {
        return World().AddMapGuard(std::make_unique<iMapGuard>(pos, iCreatGroup(CREAT_PEASANT, 10)));
    }
    iMapItem* Item(const iPoint& pos, MAP_ITEM_TYPE type) {
        // No kind is of the ship type: an item of it stands for a record's stray type.
        struct TypedItem : iMapItem {
            TypedItem(const iPoint& at, MAP_ITEM_TYPE kind) : iMapItem(at, kind) {}
            iWideString Name() const override { return iWideString(); }
        };
        if (type == MAPITEM_SHIP) return World().AddMapItem(std::make_unique<TypedItem>(pos, type));
        if (type == MAPITEM_KEYGUARD) return World().AddMapItem(std::make_unique<iMapItem_KeyGuard>(pos, uint8_t{0}));
        return World().AddMapItem(std::make_unique<iMapItem_Chest>(pos, 800));
    }
    // Both players see everything; the pass maps follow.
    void SeeAll() {
        World().InitPassMap();
        for (iPlayer* p : {human, computer}) {
            p->DiscoverFullMap();
            p->UpdateVisItems();
            p->SetPassMapDirty();
        }
    }
    static std::vector<int32_t> Actions(const iPath& path) {
        std::vector<int32_t> actions;
        for (const auto& step : path.Steps()) actions.push_back(step.action);
        return actions;
    }
    static std::vector<iPoint> Cells(const iPath& path) {
        std::vector<iPoint> cells;
        for (const auto& step : path.Steps()) cells.push_back(step.Pos());
        return cells;
    }
};

TEST_F(HeroPathTest, EachKindOfObjectMakesItsTarget) {
    UseWorld(WorldBuilder::Uniform(12, 6, 'g'));
    iHero* hero = PlacedHero(human, iPoint(0, 0));
    PlacedHero(human, iPoint(1, 0));
    PlacedHero(computer, iPoint(2, 0));
    Castle(iPoint(3, 0), PID_BLUE);
    PlacedHero(computer, iPoint(3, 0));
    Visitable(iPoint(4, 0));
    PlacedHero(computer, iPoint(4, 0));
    Guard(iPoint(5, 0));
    Item(iPoint(6, 0), MAPITEM_MINERAL);
    Item(iPoint(7, 0), MAPITEM_KEYGUARD);
    Item(iPoint(8, 0), MAPITEM_SHIP);
    Visitable(iPoint(9, 0));
    Ownerable(iPoint(10, 0));
    Castle(iPoint(0, 2), PID_RED);
    iCastle* empty = Castle(iPoint(2, 2), PID_NEUTRAL);
    iCastle* guarded = Castle(iPoint(4, 2), PID_NEUTRAL);
    guarded->AddGroupToArmy(CREAT_PEASANT, 5);
    iCastle* enemy = Castle(iPoint(6, 2), PID_BLUE);
    Ship(iPoint(8, 2));
    SeeAll();
    ASSERT_TRUE(empty->Army().IsEmpty());
    ASSERT_TRUE(enemy->Army().IsEmpty());

    const struct {
        iPoint cell;
        uint8_t action, mask;
    } cases[] = {
        {{11, 4}, 1, 255},                                       // nothing
        {{1, 0}, 5, 255},  {{2, 0}, 2, 255},                     // own and enemy heroes
        {{3, 0}, 2, 130},  {{4, 0}, 2, 131},                     // heroes in a castle and on a visitable
        {{5, 0}, 2, 255},                                        // guard
        {{6, 0}, 3, 255},  {{7, 0}, 3, 255},  {{8, 0}, 1, 255},  // items; a ship item is no item to touch
        {{9, 0}, 4, 131},  {{10, 0}, 4, 131},                    // visitable, ownerable
        {{0, 2}, 4, 130},  {{2, 2}, 4, 130},  {{4, 2}, 2, 130},  // own, empty and guarded castles
        {{6, 2}, 4, 130},                                        // an enemy castle without a garrison
        {{8, 2}, 7, 255},                                        // ship
    };
    for (const auto& c : cases) {
        const iHero::PathTarget t =
            hero->GetTarget(static_cast<int16_t>(c.cell.x), static_cast<int16_t>(c.cell.y), false);
        EXPECT_EQ(t.action, c.action) << c.cell.x << "," << c.cell.y;
        EXPECT_EQ(t.entryMask, c.mask) << c.cell.x << "," << c.cell.y;
    }
}

TEST_F(HeroPathTest, AHeroInTheFogIsNoTargetUnlessTheFogIsIgnored) {
    game.World().SetDifficulty(DIFF_NORMAL);
    UseWorld(WorldBuilder::Uniform(30, 6, 'g'));
    iHero* hero = PlacedHero(human, iPoint(0, 0));
    PlacedHero(computer, iPoint(25, 0));
    human->FogMap().DiscoverMap(25, 0, 2, false);
    human->UpdateFogMap(false);
    ASSERT_TRUE(human->FogMap().IsHidden(iPoint(25, 0)));
    EXPECT_EQ(hero->GetTarget(25, 0, false).action, PATH_ACT_MOVE);
    EXPECT_EQ(hero->GetTarget(25, 0, true).action, PATH_ACT_ATTACK);
}

TEST_F(HeroPathTest, ALandRouteEndsWithTheTargetsActionAndLeavesThePassMapAsItWas) {
    UseWorld(WorldBuilder::Uniform(8, 4, 'g'));
    iHero* hero = PlacedHero(human, iPoint(0, 1));
    Guard(iPoint(4, 1));
    SeeAll();
    iPath path;
    ASSERT_TRUE(hero->MakePath(path, 4, 1));
    EXPECT_EQ(path.Start(), iPoint(0, 1));
    EXPECT_EQ(Cells(path), (std::vector<iPoint>{{1, 1}, {2, 1}, {3, 1}, {4, 1}}));
    EXPECT_EQ(Actions(path), (std::vector<int32_t>{1, 1, 1, 2}));
    // The guard's cell costs 5 for the search only.
    EXPECT_EQ(path.Last().cost, 5);
    EXPECT_EQ(human->PassMap().GetAt(4, 1), PASS_OBJECT);
    EXPECT_EQ(hero->NextStepTarget(), iPoint(0, 1));

    hero->SetPath(path);
    EXPECT_EQ(hero->Path().StepCount(), 4u);
    hero->ResetPath();
    EXPECT_TRUE(hero->Path().IsEmpty());
    EXPECT_EQ(hero->Path().Start(), iPoint(0, 1));
}

TEST_F(HeroPathTest, HiddenShoreAndUnreachableCellsGetNoPath) {
    // Land, a column of shore, then open water.
    UseWorld(WorldBuilder({"ggggwwww", "ggggwwww", "ggggwwww", "ggggwwww"}));
    iHero* hero = PlacedHero(human, iPoint(0, 0));
    World().InitPassMap();
    human->FogMap().DiscoverMap(0, 0, 4, false);
    human->SetPassMapDirty();
    iPath path;
    // Never discovered.
    EXPECT_FALSE(hero->MakePath(path, 6, 0));
    human->DiscoverFullMap();
    human->SetPassMapDirty();
    // A shore cell and open water.
    ASSERT_EQ(World().PassMap().GetAt(3, 1), PASS_SHORE);
    EXPECT_FALSE(hero->MakePath(path, 3, 1));
    EXPECT_FALSE(hero->MakePath(path, 5, 2));
    EXPECT_TRUE(path.IsEmpty());
    // Outside the map.
    EXPECT_FALSE(hero->MakePath(path, 40, 0));
    EXPECT_FALSE(hero->MakePath(path, -1, 0));
}

TEST_F(HeroPathTest, TheOwnCellOnLandVisitsTheConstructionAndPlansNothing) {
    UseWorld(WorldBuilder::Uniform(6, 4, 'g'));
    iOwnCnst* mine = Ownerable(iPoint(2, 2));
    iHero* hero = PlacedHero(computer, iPoint(2, 2));
    ASSERT_EQ(hero->Location(), mine);
    SeeAll();
    game.ClearCalls();
    iPath path;
    EXPECT_TRUE(hero->MakePath(path, 2, 2));
    EXPECT_TRUE(path.IsEmpty());
    EXPECT_EQ(mine->Owner(), PID_BLUE);

    // On bare land there is nothing to visit.
    iHero* walker = PlacedHero(human, iPoint(0, 0));
    SeeAll();
    EXPECT_TRUE(walker->MakePath(path, 0, 0));
    EXPECT_TRUE(path.IsEmpty());
}

TEST_F(HeroPathTest, AHeroInAnEnemyCastleIsAttackedFromBelow) {
    UseWorld(WorldBuilder::Uniform(8, 8, 'g'));
    iHero* hero = PlacedHero(human, iPoint(3, 6));
    Castle(iPoint(3, 2), PID_BLUE);
    PlacedHero(computer, iPoint(3, 2));
    SeeAll();
    iPath path;
    ASSERT_TRUE(hero->MakePath(path, 3, 2));
    EXPECT_EQ(path.Last().action, PATH_ACT_ATTACK);
    // Mask 130 lets the route in only by a step up or a step left.
    ASSERT_GT(path.StepCount(), 1u);
    EXPECT_EQ(path.Step(path.StepCount() - 2).Pos(), iPoint(3, 3));
}

TEST_F(HeroPathTest, AtSeaOnlyWaterPlainLandAndHarboursAreTargets) {
    // Water on the left four columns, land from column 4 on.
    UseWorld(WorldBuilder({"wwwwwggg", "wwwwwggg", "wwwwwggg", "wwwwwggg", "wwwwwggg"}));
    Ship(iPoint(1, 1));
    iHero* sailor = PlacedHero(human, iPoint(1, 1));
    ASSERT_NE(sailor->Ship(), nullptr);
    Item(iPoint(5, 1), MAPITEM_MINERAL);
    SeeAll();
    iPath path;
    EXPECT_FALSE(sailor->MakePath(path, 5, 1));
    EXPECT_TRUE(path.IsEmpty());

    ASSERT_TRUE(sailor->MakePath(path, 1, 3));
    EXPECT_EQ(Cells(path), (std::vector<iPoint>{{1, 2}, {1, 3}}));
    EXPECT_EQ(Actions(path), (std::vector<int32_t>{1, 1}));

    // A plain land cell: the last water step lands the hero.
    ASSERT_TRUE(sailor->MakePath(path, 5, 3));
    EXPECT_EQ(path.Last().Pos(), iPoint(5, 3));
    const std::vector<int32_t> actions = Actions(path);
    EXPECT_EQ(std::count(actions.begin(), actions.end(), PATH_ACT_LEAVE_SHIP), 1);
    // Another ship is no target at sea.
    Ship(iPoint(2, 3));
    SeeAll();
    EXPECT_FALSE(sailor->MakePath(path, 2, 3));
}

TEST_F(HeroPathTest, BoardingAShipDockedAtAHarbourGoesThroughTheHarbour) {
    // Land from column 4; the harbour at (5, 2) docks ships three cells west.
    UseWorld(WorldBuilder({"wwwwgggg", "wwwwgggg", "wwwwgggg", "wwwwgggg", "wwwwgggg"}));
    iVisCnstT* proto = testing_support::AddTestVisKindProto<iVisCnstT_Harbor>(L"harbor", {{anchor, 0, 0}});
    auto* harbor = dynamic_cast<iVisCnst_Harbor*>(World().AddVisCnst(proto->CreateObject(iPoint(5, 2))));
    ASSERT_NE(harbor, nullptr);
    ASSERT_EQ(harbor->GetShipPos(0), iPoint(2, 2));
    Ship(iPoint(2, 2));
    iHero* hero = PlacedHero(human, iPoint(6, 1));
    ASSERT_NE(hero, nullptr);
    SeeAll();
    iPath path;
    ASSERT_TRUE(hero->MakePath(path, 2, 2));
    // Into the harbour by a step left (no construction is entered diagonally from
    // below), as a plain move; then aboard at the cost of water.
    EXPECT_EQ(Cells(path), (std::vector<iPoint>{{6, 2}, {5, 2}, {2, 2}}));
    EXPECT_EQ(Actions(path), (std::vector<int32_t>{1, 1, 7}));
    EXPECT_EQ(path.Last().cost, 15);
    EXPECT_EQ(hero->NextStepTarget(), iPoint(6, 1));
}

TEST_F(HeroPathTest, ASailorReturnsToAHarboursDock) {
    UseWorld(WorldBuilder({"wwwwgggg", "wwwwgggg", "wwwwgggg", "wwwwgggg", "wwwwgggg"}));
    iVisCnstT* proto = testing_support::AddTestVisKindProto<iVisCnstT_Harbor>(L"harbor", {{anchor, 0, 0}});
    World().AddVisCnst(proto->CreateObject(iPoint(5, 2)));
    Ship(iPoint(0, 3));
    iHero* sailor = PlacedHero(human, iPoint(0, 3));
    ASSERT_NE(sailor, nullptr);
    SeeAll();
    iPath path;
    ASSERT_TRUE(sailor->MakePath(path, 5, 2));
    EXPECT_EQ(path.Step(path.StepCount() - 2).Pos(), iPoint(2, 2));
    EXPECT_EQ(path.Step(path.StepCount() - 2).action, PATH_ACT_MOVE);
    EXPECT_EQ(path.Last(), (iPath::iStep{5, 2, 15, PATH_ACT_ENTER}));
}

TEST_F(HeroPathTest, AnExhaustedHeroCannotPayAStepToAnyCellNearby) {
    UseWorld(WorldBuilder::Uniform(6, 6, 'g'));
    iHero* hero = PlacedHero(human, iPoint(2, 2));
    SeeAll();
    EXPECT_FALSE(hero->Exhausted());
    hero->SetMoves(9);
    EXPECT_TRUE(hero->Exhausted());
    hero->SetMoves(0);
    EXPECT_TRUE(hero->Exhausted());
}

}  // namespace
