// The computer's admiral: which hero gets which ship, ordering ships from harbours and
// castles, and paying for them.
#include "ai/AI_Admiral.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ai/AiTestBed.h"
#include "core/ShipDesc.h"
#include "world/WeekDesc.h"

namespace {

using testing_support::AiTestBed;
using testing_support::Minerals;
using testing_support::WorldBuilder;

iMineralSet Gold(int32_t amount) {
    return Minerals({{MINERAL_GOLD, amount}});
}

// Each test builds a world with Use, places ships, harbours or castles and heroes, calls SeeAll,
// asks for ships with DoHeroRequiresShip and runs Process. It then checks the result together with
// the lists, the gold and the stock.
class AdmiralTest : public AiTestBed {
protected:
    void SetUp() override {
        AiTestBed::SetUp();
        // Fixed prices, set after the base set-up, on which the gold sums below depend: 5000
        // becomes 4000 when a single ship is bought.
        SHIP_TYPE_DESC[SHIP_SINGLE].cost = Gold(1000);
        SHIP_TYPE_DESC[SHIP_DOUBLE].cost = Gold(2000);
    }
    // The world, with players made anew for it: the computer holds the gold.
    void Use(const WorldBuilder& builder, int32_t gold = 5000) {
        UseWorld(builder);
        // Must follow UseWorld: gold given earlier would go to a player of the previous world.
        computer->AddMineralSet(Gold(gold));
    }
    iAI_Admiral& Admiral() { return Ai()->Admiral(); }
    // A hero of the computer with no move points left, so that its paths cost what
    // their steps cost (boarding would otherwise take what is left of the day).
    iHero* Sailor(const iPoint& pos) {
        iHero* hero = HeroWith(computer, pos, kPower10, 1);
        hero->SetMoves(0);
        return hero;
    }
    // A coast running north to south: two columns of water, shore, two of land.
    static WorldBuilder Coast(int rows) { return WorldBuilder(std::vector<std::string>(rows + 1, "wwwggg")); }
    // Land from column 4, water west of it: a harbour's docks lie three cells west.
    static WorldBuilder Bay() { return WorldBuilder(std::vector<std::string>(7, "wwwwgggg")); }
    // Splits the sea units into heroes, returned, and ships, appended in the same order so that
    // equal indexes belong together. The ships vector is not cleared, so callers pass an empty
    // one.
    std::vector<iHero*> Units(std::vector<iShip*>* ships = nullptr) {
        std::vector<iHero*> heroes;
        for (const auto& unit : Admiral().SeaUnits()) {
            heroes.push_back(unit.hero);
            if (ships) ships->push_back(unit.ship);
        }
        return heroes;
    }
};

// Both askers stand nearer to the ship at row 1, so the order of asking decides who gets it. The
// third hero stands beside the other ship but has not asked.
TEST_F(AdmiralTest, TheCheaperFreeShipGoesToTheFirstHeroAndTheOtherToTheNext) {
    Use(Coast(8));
    iShip* near = Ship({1, 1});
    iShip* far = Ship({1, 6});
    iHero* first = Sailor({4, 0});
    iHero* second = Sailor({4, 1});
    iHero* third = Sailor({4, 7});
    SeeAll();
    EXPECT_TRUE(Admiral().CanGetShip(third));
    Admiral().DoHeroRequiresShip(first);
    Admiral().DoHeroRequiresShip(second);
    // A repeated request must neither add a second entry nor move the hero from its place.
    Admiral().DoHeroRequiresShip(first);
    ASSERT_EQ(Admiral().HeroesNeedingShip(), (std::vector<iHero*>{first, second}));

    EXPECT_TRUE(Admiral().Process());
    std::vector<iShip*> ships;
    EXPECT_EQ(Units(&ships), (std::vector<iHero*>{first, second}));
    EXPECT_EQ(ships, (std::vector<iShip*>{near, far}));
    EXPECT_TRUE(Admiral().HeroesNeedingShip().empty());
    EXPECT_EQ(Admiral().IsShipAvailable(first), near);
    EXPECT_EQ(Admiral().IsShipAvailable(second), far);
    // Being able to get a ship is not enough: without a request none was assigned.
    EXPECT_EQ(Admiral().IsShipAvailable(third), nullptr);
    // Both ships are another hero's now.
    EXPECT_TRUE(Admiral().CanGetShip(second));
    // The second hero may still count on its own ship, while the third finds both taken.
    EXPECT_FALSE(Admiral().CanGetShip(third));
    Admiral().DoHeroRequiresShip(third);
    // With nothing to hand out Process reports false, and the request stays on the list for a
    // later call.
    EXPECT_FALSE(Admiral().Process());
    EXPECT_EQ(Admiral().HeroesNeedingShip(), std::vector<iHero*>{third});

    // Giving up the ship removes the hero's sea unit, which frees the ship for the third hero.
    Admiral().RetireToCoast(first);
    EXPECT_EQ(Units(), std::vector<iHero*>{second});
    EXPECT_EQ(Admiral().IsShipAvailable(first), nullptr);
    EXPECT_TRUE(Admiral().CanGetShip(third)) << "the ship given up is free again";
}

TEST_F(AdmiralTest, OfTwoShipsEquallyFarTheOneOnTheEarlierCellGoesFirstWhateverTheirOrderOfMaking) {
    // Both orders of making are tried, so the expected winner cannot come from the order in which
    // the ships were created.
    for (const bool northFirst : {true, false}) {
        Use(Coast(8));
        // Two rows either side of the hero: equally far to board.
        iShip* north = nullptr;
        iShip* south = nullptr;
        if (northFirst) {
            north = Ship({1, 2});
            south = Ship({1, 6});
        } else {
            south = Ship({1, 6});
            north = Ship({1, 2});
        }
        iHero* hero = Sailor({4, 4});
        SeeAll();
        Admiral().DoHeroRequiresShip(hero);
        EXPECT_TRUE(Admiral().Process());
        EXPECT_EQ(Admiral().IsShipAvailable(hero), north) << (northFirst ? "north made first" : "south made first");
        (void)south;
    }
}

TEST_F(AdmiralTest, AShipOutOfReachDoesNotCountAndAShipAboardAlwaysDoes) {
    // A wall of rock along the land keeps the hero from the shore.
    WorldBuilder coast = Coast(6);
    // The wall fills column 3 in all six rows, between the walker in column 4 and the water, so
    // the ship in its own row cannot be reached.
    for (int y = 0; y < 6; ++y) coast.Avatar(3, y, rock);
    Use(coast);
    Ship({1, 2});
    iShip* boarded = Ship({0, 5});
    iHero* walker = Sailor({4, 2});
    iHero* aboard = Sailor({0, 5});
    // A hero placed on a ship's cell counts as aboard; the checks below depend on it.
    ASSERT_EQ(aboard->Ship(), boarded);
    SeeAll();
    EXPECT_FALSE(Admiral().CanGetShip(walker));
    EXPECT_TRUE(Admiral().CanGetShip(aboard));
    // Holds before any Process call and without a request, since the hero already has this ship.
    EXPECT_EQ(Admiral().IsShipAvailable(aboard), boarded);
    Admiral().DoHeroRequiresShip(walker);
    EXPECT_FALSE(Admiral().Process());
    // The hero aboard never asked, so it is not listed as a sea unit either.
    EXPECT_TRUE(Admiral().SeaUnits().empty());
    EXPECT_EQ(Admiral().HeroesNeedingShip(), std::vector<iHero*>{walker});
    // There is no harbour to order from, so no money may be requested.
    EXPECT_TRUE(Ai()->Budget().Requests().IsEmpty());
}

// Covers two heroes that are not the computer's: one removed after asking and one that was the
// human's from the start. Only the end state is checked, so it does not matter at which step the
// foreign hero is turned away.
TEST_F(AdmiralTest, AHeroThatLeftThePlayerIsDropped) {
    Use(Coast(4));
    iHero* gone = Sailor({4, 0});
    iHero* foreign = HeroWith(human, {4, 3}, kPower10, 1);
    SeeAll();
    Admiral().DoHeroRequiresShip(gone);
    Admiral().DoHeroRequiresShip(foreign);
    World().RemoveHero(gone, true, false);
    EXPECT_FALSE(Admiral().Process());
    EXPECT_TRUE(Admiral().HeroesNeedingShip().empty());
}

TEST_F(AdmiralTest, AnOrderedHarbourIsNotOrderedAgainAndBuildsForTheHeroThatComesToIt) {
    Use(Bay());
    iVisCnst_Harbor* harbor = Harbor({5, 2});
    ASSERT_NE(harbor, nullptr);
    // A default description stands for a normal week that opens no month.
    harbor->NewWeek(iWeekDesc());
    iHero* hero = Sailor({6, 5});
    SeeAll();
    EXPECT_TRUE(Admiral().CanGetShip(hero)) << "a harbour that sells, within reach";
    Admiral().DoHeroRequiresShip(hero);

    // Ordered, its price reserved and paid at once: the hero is not there, so nothing
    // is built and the harbour stays ordered.
    EXPECT_TRUE(Admiral().Process());
    EXPECT_EQ(Admiral().OrderedHarbors(), std::vector<IHarbor*>{harbor});
    EXPECT_EQ(Admiral().HeroesNeedingShip(), std::vector<iHero*>{hero});
    EXPECT_TRUE(Ai()->Budget().Requests().IsEmpty());
    // Ordering leaves the player's gold alone; it drops to 4000 only once the ship is built.
    EXPECT_EQ(computer->GetMineral(MINERAL_GOLD), 5000);
    EXPECT_EQ(harbor->DockShips(0), 1);

    // Not ordered or reserved a second time.
    EXPECT_FALSE(Admiral().Process());
    EXPECT_EQ(Admiral().OrderedHarbors(), std::vector<IHarbor*>{harbor});
    EXPECT_TRUE(Ai()->Budget().Requests().IsEmpty());

    // The hero arrives: the ship is built at the first dock and it boards at once.
    World().MoveHero(hero->Pos(), harbor->Pos());
    hero->SetPos(harbor->Pos());
    ASSERT_EQ(harbor->Visitor(), hero);
    EXPECT_TRUE(Admiral().Process());
    ASSERT_NE(hero->Ship(), nullptr);
    EXPECT_EQ(hero->Ship()->Type(), SHIP_SINGLE);
    // The first dock lies three cells west of the harbour at (5, 2), and boarding moves the hero
    // onto it.
    EXPECT_EQ(hero->Pos(), iPoint(2, 2));
    EXPECT_EQ(computer->GetMineral(MINERAL_GOLD), 4000);
    EXPECT_EQ(harbor->DockShips(0), 0);
    EXPECT_TRUE(Admiral().OrderedHarbors().empty());
    EXPECT_TRUE(Admiral().HeroesNeedingShip().empty());
    std::vector<iShip*> ships;
    // Boarding during Process also makes the hero and its new ship a sea unit.
    EXPECT_EQ(Units(&ships), std::vector<iHero*>{hero});
    EXPECT_EQ(ships, std::vector<iShip*>{hero->Ship()});
}

// Checks both sides of the price limit: 1000 gold buys the single ship and leaves 0, while 999
// buys nothing and stays whole.
TEST_F(AdmiralTest, AHeroStandingInAHarbourOrdersAndBoardsInOneGoWhenThePlayerCanPay) {
    struct Case {
        const char* name;
        int32_t gold;
        bool boards;
    };
    const std::vector<Case> cases = {{"enough gold", 1000, true}, {"too little gold", 999, false}};
    for (const Case& c : cases) {
        // Rebuilds the fixture by hand so that no order or gold carries over between cases. The
        // pairs stay balanced, as the framework runs the first SetUp and the last TearDown.
        TearDown();
        SetUp();
        Use(Bay(), c.gold);
        iVisCnst_Harbor* harbor = Harbor({5, 2});
        harbor->NewWeek(iWeekDesc());
        iHero* hero = Sailor({5, 2});
        ASSERT_EQ(harbor->Visitor(), hero) << c.name;
        SeeAll();
        Admiral().DoHeroRequiresShip(hero);
        // True even when gold is short, because placing the order already counts as something
        // done.
        EXPECT_TRUE(Admiral().Process()) << c.name;
        EXPECT_EQ(hero->Ship() != nullptr, c.boards) << c.name;
        // An unpaid order stays listed, while a built ship clears it.
        EXPECT_EQ(Admiral().OrderedHarbors().empty(), c.boards) << c.name;
        EXPECT_EQ(computer->GetMineral(MINERAL_GOLD), c.boards ? 0 : c.gold) << c.name;
        // Short of gold, the hero's next try orders nothing and pays nothing.
        if (!c.boards) {
            EXPECT_FALSE(Admiral().Process()) << c.name;
        }
    }
}

TEST_F(AdmiralTest, ACastleBuildsItsShipWithoutAHeroAndTheShipIsHandedOutLater) {
    Use(Bay());
    // Lets ships be built on this map; the last test passes 0 for a map that allows none.
    World().SetGlobalProperties(2);
    iCastle* castle = Castle({4, 2}, PID_BLUE);
    iHero* hero = Sailor({6, 5});
    SeeAll();
    ASSERT_TRUE(castle->IsShipBuildSupported());
    const iPoint dock = castle->GetShipPos(0);
    // Without a valid dock, the lookup of the built ship below would have no cell to read.
    ASSERT_FALSE(dock == cInvalidPoint);
    Admiral().DoHeroRequiresShip(hero);

    EXPECT_TRUE(Admiral().Process());
    // Looked up on the map itself, so the test does not rely on the admiral's own account of what
    // was built.
    const auto* built = DynamicCast<iShip>(World().CellObjects().GetAt(dock.x, dock.y));
    ASSERT_NE(built, nullptr);
    EXPECT_FALSE(built->IsOccupied());
    EXPECT_EQ(computer->GetMineral(MINERAL_GOLD), 4000);
    EXPECT_EQ(castle->ShipsAvailable(0), 0);
    EXPECT_TRUE(Admiral().OrderedHarbors().empty());
    // The order is finished but the hero still waits: building and handing out take two Process
    // calls here.
    EXPECT_EQ(Admiral().HeroesNeedingShip(), std::vector<iHero*>{hero});

    SeeAll();
    EXPECT_TRUE(Admiral().Process());
    EXPECT_EQ(Admiral().IsShipAvailable(hero), built);
    EXPECT_TRUE(Admiral().HeroesNeedingShip().empty());
}

TEST_F(AdmiralTest, OnlyHarboursOfThePlayerOrOfNobodyThatSellNowAreUsed) {
    // In each case usable says whether the admiral may count on the castle, and built whether the
    // ship is also paid for and made in the same Process call.
    struct Case {
        const char* name;
        PLAYER_ID castleOwner;
        bool allowShips;
        int32_t gold;
        bool usable;
        bool built;
    };
    const std::vector<Case> cases = {
        {"own castle", PID_BLUE, true, 5000, true, true},
        {"own castle, short of gold: ordered, not built", PID_BLUE, true, 500, true, false},
        {"a castle of another player", PID_RED, true, 5000, false, false},
        {"a map that allows no ships", PID_BLUE, false, 5000, false, false},
    };
    for (const Case& c : cases) {
        TearDown();
        SetUp();
        Use(Bay(), c.gold);
        // Has to follow Use, which makes the world that the property is set on.
        World().SetGlobalProperties(c.allowShips ? 2 : 0);
        iCastle* castle = Castle({4, 2}, c.castleOwner);
        iHero* hero = Sailor({6, 5});
        SeeAll();
        EXPECT_EQ(Admiral().CanGetShip(hero), c.usable) << c.name;
        Admiral().DoHeroRequiresShip(hero);
        EXPECT_EQ(Admiral().Process(), c.usable) << c.name;
        // One order remains only when the castle is usable but the ship is not built. With 500
        // gold against a price of 1000, the order stays, the gold stays 500 and the stock stays 1.
        EXPECT_EQ(Admiral().OrderedHarbors().size(), c.usable && !c.built ? 1u : 0u) << c.name;
        EXPECT_EQ(computer->GetMineral(MINERAL_GOLD), c.built ? c.gold - 1000 : c.gold) << c.name;
        EXPECT_EQ(castle->ShipsAvailable(0), c.built ? 0 : 1) << c.name;
        // Holds for the unpaid order too: no request may be left in the budget after Process.
        EXPECT_TRUE(Ai()->Budget().Requests().IsEmpty()) << c.name;
    }
}

}  // namespace
