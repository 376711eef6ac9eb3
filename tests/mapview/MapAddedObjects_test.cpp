// Objects that join the map during play and reach the view through the game object's
// hooks: a hired hero takes its cell's free slots with a waving flag, a bought ship is
// drawn after what its cell holds (the animations pointing into that cell follow its
// list), and nothing is drawn for them before the map is rendered or where a hero
// stands already.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "mapview/MapAnimations.h"
#include "mapview/MapViewBed.h"
#include "objects/Ship.h"

namespace {

using mapview_test::MapViewBed;
using mapview_test::WorldBuilder;
using Names = std::vector<std::string>;

class MapAddedObjects : public MapViewBed {
protected:
    // A game in play: what joins the map reaches the view.
    void SetUp() override {
        MapViewBed::SetUp();
        game.SetStarted(true);
    }
    bool Draws(const iPoint& cell, const std::string& prefix) const {
        const Names names = NamesOf(ObjectBlockOf(cell));
        return std::any_of(names.begin(), names.end(),
                           [&prefix](const std::string& name) { return name.rfind(prefix, 0) == 0; });
    }
    const AniHeroFlagLoop* FlagLoopOf(const iHero* hero) const {
        for (const auto& ani : view->Animations())
            if (const auto* loop = dynamic_cast<const AniHeroFlagLoop*>(ani.get()); loop && loop->Hero() == hero)
                return loop;
        return nullptr;
    }
};

TEST_F(MapAddedObjects, AHeroHiredInPlayIsDrawnInItsCellWithItsFlagWaving) {
    Build(WorldBuilder::Uniform(8, 6, 'g'));
    Load();
    ASSERT_FALSE(Draws(iPoint(4, 3), "hero"));
    iHero* hero = AddHero(red, iPoint(4, 3));
    ASSERT_NE(hero, nullptr);
    const iWorldNode::RenderItem* item = view->findRI(iPoint(4, 3), iWorldNode::RIT_HERO);
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->object, hero);
    EXPECT_EQ(item->sprite, iWorldNode::HeroSpriteId(*hero, 0));
    EXPECT_TRUE(Draws(iPoint(4, 3), "hero"));
    EXPECT_TRUE(Draws(iPoint(4, 3), "flag"));
    const AniHeroFlagLoop* loop = FlagLoopOf(hero);
    ASSERT_NE(loop, nullptr);
    EXPECT_EQ(loop->Item(), view->findRI(iPoint(4, 3), iWorldNode::RIT_HERO_FLAG));

    // A second hero in the same cell has no slot left: it is not drawn over the first.
    testing_support::LogCapture log;
    std::unique_ptr<iHero> other = testing_support::MakeTestHero(L"ranger");
    other->Init(blue, iPoint(4, 3), 0, true);
    view->onHeroAdded(other.get());
    EXPECT_EQ(view->findRI(iPoint(4, 3), iWorldNode::RIT_HERO)->object, hero);
    EXPECT_EQ(mapview_test::Messages(log, logkit::LEVEL_WARN, "world_render"),
              (Names{"no free hero slot at (4,3): the hero added there is not drawn"}));
}

TEST_F(MapAddedObjects, AShipBoughtInPlayIsDrawnAndTheAnimationsOfItsCellFollowTheirItems) {
    Build(WorldBuilder::Uniform(8, 6, 'w'));
    iHero* hero = AddHero(red, iPoint(3, 3));
    Load();
    const AniHeroFlagLoop* loop = FlagLoopOf(hero);
    ASSERT_NE(loop, nullptr);
    iShip* ship = world().AddShip(std::make_unique<iShip>(iPoint(3, 3), SHIP_SINGLE));
    ASSERT_NE(ship, nullptr);
    const std::vector<iWorldNode::RenderItem>* list = view->RenderList(iPoint(3, 3));
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->back().object, ship);
    EXPECT_TRUE(Draws(iPoint(3, 3), "ship 0"));
    // The flag loop still points at the hero's flag in the cell's list, wherever it went.
    EXPECT_EQ(loop->Item(), view->findRI(iPoint(3, 3), iWorldNode::RIT_HERO_FLAG));
    view->Update(0.5f);
    EXPECT_TRUE(Draws(iPoint(3, 3), "flag"));
}

TEST_F(MapAddedObjects, BeforeTheMapIsRenderedTheyAreLeftToTheMapsOwnDrawing) {
    Build(WorldBuilder::Uniform(8, 6, 'w'));
    view->onMapLoaded();
    iHero* hero = AddHero(red, iPoint(2, 2));
    world().AddShip(std::make_unique<iShip>(iPoint(5, 1), SHIP_SINGLE));
    EXPECT_EQ(view->findRI(iPoint(2, 2), iWorldNode::RIT_HERO)->object, nullptr);
    EXPECT_EQ(view->RenderList(iPoint(5, 1))->size(), 2u) << "the empty hero and flag slots";
    // The next load of the map's pictures takes them from the world.
    view->onMapLoaded();
    view->fullPrerender();
    EXPECT_EQ(view->findRI(iPoint(2, 2), iWorldNode::RIT_HERO)->object, hero);
    EXPECT_TRUE(Draws(iPoint(5, 1), "ship 0"));
}

}  // namespace
