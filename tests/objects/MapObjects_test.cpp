// The small map objects: ships and their sailors, map events' triggers, markers, and
// the query for the hero standing on a construction.
#include <gtest/gtest.h>

#include <memory>

#include "game/GameState.h"
#include "objects/MapEvent.h"
#include "objects/MapGuard.h"
#include "objects/MapItem.h"
#include "objects/MapItemKinds.h"
#include "objects/MapMarker.h"
#include "objects/Ship.h"
#include "objects/VisCnst.h"
#include "support/RecordingGame.h"
#include "support/SeededRandom.h"
#include "support/WorldFixtures.h"
#include "world/GameWorld.h"
#include "world/Hero.h"
#include "world/Player.h"

namespace {

// The game state is global, so it is reset on both sides of a test: nothing is inherited from an
// earlier one and nothing is left for the next. The members are built before SetUp runs and
// destroyed after TearDown.
class MapObjectsTest : public ::testing::Test {
protected:
    void SetUp() override { ResetGameState(); }
    void TearDown() override { ResetGameState(); }

    testing_support::SeededRandom seeded{1};
    testing_support::RecordingGame game;
};

// Ships, items and guards claim the cell they stand in, while events and markers leave it free.
// The rest pins the starting values: a key guard item begins without army or message, and a marker
// begins on channel 0.
TEST_F(MapObjectsTest, ObjectsStandingInTheirOwnCellSaySo) {
    const iPoint at(4, 2);
    EXPECT_TRUE(iShip(at, SHIP_SINGLE).OccupiesCell());
    EXPECT_TRUE(iMapItem_Chest(at, 1000).OccupiesCell());
    EXPECT_TRUE(iMapGuard(at, iCreatGroup(CREAT_PEASANT, 1)).OccupiesCell());
    EXPECT_FALSE(iMapEvent(at).OccupiesCell());
    EXPECT_FALSE(iMapMarker(at).OccupiesCell());
    const iMapItem_KeyGuard item(at, 2);
    EXPECT_EQ(item.Type(), MAPITEM_KEYGUARD);
    EXPECT_TRUE(item.Army().IsEmpty());
    EXPECT_TRUE(item.Message().Empty());
    iMapMarker marker(at);
    EXPECT_EQ(marker.Channel(), 0);
    marker.SetChannel(4);
    EXPECT_EQ(marker.Channel(), 4);
}

// Attach ties both ends together, so the occupant of the ship and the ship of the hero must always
// agree.
TEST_F(MapObjectsTest, AShipCarriesOneHeroAndAHeroSailsOneShip) {
    std::unique_ptr<iHero> hero = testing_support::MakeTestHero(L"sailor");
    std::unique_ptr<iHero> other = testing_support::MakeTestHero(L"other");
    iShip ship(iPoint(1, 1), SHIP_SINGLE);
    iShip second(iPoint(2, 1), SHIP_DOUBLE);
    EXPECT_EQ(ship.Angle(), 0);
    EXPECT_EQ(ship.Type(), SHIP_SINGLE);
    EXPECT_FALSE(ship.IsOccupied());
    EXPECT_TRUE(ship.Attach(hero.get()));
    EXPECT_EQ(ship.Occupant(), hero.get());
    EXPECT_EQ(hero->Ship(), &ship);
    // The four refusals cover a taken ship, a repeated boarding, a hero bound to another ship and
    // null. A refused Attach must not leave half a link behind, which the check on the other hero
    // confirms.
    EXPECT_FALSE(ship.Attach(other.get())) << "occupied";
    EXPECT_FALSE(ship.Attach(hero.get())) << "already aboard";
    EXPECT_FALSE(second.Attach(hero.get())) << "sails another ship";
    EXPECT_FALSE(ship.Attach(nullptr));
    EXPECT_EQ(other->Ship(), nullptr);
    // Detach has to clear the link on the side of the hero as well, or the hero would go on
    // pointing at a ship it has left.
    ship.Detach();
    EXPECT_FALSE(ship.IsOccupied());
    EXPECT_EQ(hero->Ship(), nullptr);
}

TEST_F(MapObjectsTest, AShipWhoseSailorLeavesTheMapTakesItsCellAgain) {
    // The ship will write itself into the cell objects, so the map must exist first. Cell (2,2) is
    // the last one of a 3 x 3 map.
    ASSERT_TRUE(game.World().InitMap(3, 3));
    std::unique_ptr<iHero> hero = testing_support::MakeTestHero(L"sailor");
    std::unique_ptr<iHero> stranger = testing_support::MakeTestHero(L"stranger");
    iShip ship(iPoint(2, 2), SHIP_SINGLE);
    ASSERT_TRUE(ship.Attach(hero.get()));
    ship.HeroDeath(stranger.get());
    EXPECT_EQ(ship.Occupant(), hero.get()) << "another hero's death changes nothing";
    // The ship was never added to the world, so its cell is still empty here and the later check
    // can only pass if HeroDeath fills it.
    EXPECT_EQ(game.World().CellObjects().GetAt(2, 2), nullptr);
    ship.HeroDeath(hero.get());
    EXPECT_FALSE(ship.IsOccupied());
    EXPECT_EQ(hero->Ship(), nullptr);
    EXPECT_EQ(game.World().CellObjects().GetAt(2, 2), &ship);
}

TEST_F(MapObjectsTest, AnEventIsTriggeredByTheKindsOfPlayerItsFlagsName) {
    struct Case {
        uint8_t flags;
        bool human, computer, reusable;
    };
    // Bit 0 stands for humans, bit 1 for computers and bit 2 for reuse: 5 is binary 101, so a
    // human triggers the event and it can be used again. 0xF8 sets only the bits above these three
    // and must have no effect.
    const Case cases[] = {
        {0, false, false, false}, {1, true, false, false}, {2, false, true, false},
        {5, true, false, true},   {7, true, true, true},   {0xF8, false, false, false},
    };
    for (const Case& c : cases) {
        iMapEvent event(iPoint(0, 0));
        event.SetFlags(c.flags);
        EXPECT_EQ(event.IsTriggeredBy(PT_HUMAN), c.human) << int(c.flags);
        EXPECT_EQ(event.IsTriggeredBy(PT_COMPUTER), c.computer) << int(c.flags);
        EXPECT_EQ(event.IsReusable(), c.reusable) << int(c.flags);
        for (PLAYER_TYPE other : {PT_UNDEFINED, PT_OBSERVER, PT_REMOTE}) EXPECT_FALSE(event.IsTriggeredBy(other));
    }
    iMapEvent event(iPoint(0, 0));
    EXPECT_FALSE(event.IsMeantFor(PID_RED));
    // The mask has one bit for each player id, and bit 31 is the highest there is. Id 32 and the
    // neutral id have no bit; shifting a 32-bit value by such an amount is undefined in C++, so
    // they need an answer of false without a shift.
    event.SetPlayerMask((1u << PID_RED) | (1u << PID_YELLOW) | (1u << 31));
    EXPECT_TRUE(event.IsMeantFor(PID_RED));
    EXPECT_TRUE(event.IsMeantFor(PID_YELLOW));
    EXPECT_FALSE(event.IsMeantFor(PID_GREEN));
    EXPECT_TRUE(event.IsMeantFor(static_cast<PLAYER_ID>(31)));
    EXPECT_FALSE(event.IsMeantFor(static_cast<PLAYER_ID>(32)));
    EXPECT_FALSE(event.IsMeantFor(PID_NEUTRAL));
}

TEST_F(MapObjectsTest, TheVisitorIsTheHeroOnTheAnchorCellOnly) {
    iGameWorld& world = game.World();
    ASSERT_TRUE(world.InitMap(4, 4));
    iPlayer* red = world.AddPlayer(world.CreatePlayer(PTM_HUMAN_ONLY, PID_RED, NATION_HIGHMEN, PT_HUMAN));
    // The avatar covers two cells side by side. With the anchor at (1,1) the construction lies on
    // (1,1) and (2,1), which gives the test a cover cell that is not the anchor.
    const uint16_t avatar = testing_support::AddTestAvatar(L"two", {{0, 0, 3}, {1, 0, 3}});
    iVisCnstT* proto = testing_support::AddTestVisProto(L"two", {{avatar, 0, 0}});
    iVisCnst* vis = world.AddVisCnst(proto->CreateObject(iPoint(1, 1)));
    EXPECT_EQ(vis->Visitor(), nullptr) << "the anchor holds the construction";

    world.AddMapItem(std::make_unique<iMapItem_Chest>(iPoint(1, 1), 1000));
    EXPECT_EQ(vis->Visitor(), nullptr) << "a map item is no visitor";

    std::unique_ptr<iHero> hero = testing_support::MakeTestHero(L"knight");
    hero->Init(red, iPoint(2, 1), 0, true);
    iHero* placed = world.AddHero(std::move(hero), red, iPoint(2, 1), 0, false, false);
    EXPECT_EQ(vis->Visitor(), nullptr) << "a hero on another cover cell is no visitor";
    // The same hero steps from the cover cell onto the anchor, so the changed answer can come only
    // from the cell.
    world.MoveHero(iPoint(2, 1), iPoint(1, 1));
    EXPECT_EQ(vis->Visitor(), placed);

    // The anchor lies off the 4 x 4 map, so Visitor has to answer null without reading a cell.
    iVisCnst outside(proto, iPoint(-1, 7), false);
    EXPECT_EQ(outside.Visitor(), nullptr);
}

}  // namespace
