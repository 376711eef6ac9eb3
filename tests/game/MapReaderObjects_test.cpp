// The map reader's object elements: heroes and their records, every list of map
// objects in the order it was written, and objects their factories refuse.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "catalogue/CnstProtos.h"
#include "catalogue/HeroProtos.h"
#include "catalogue/ItemMgr.h"
#include "core/HeroDesc.h"
#include "core/ShipDesc.h"
#include "game/MapHeaderReader.h"
#include "game/MapReader.h"
#include "game/MapReaderTestBed.h"
#include "objects/Castle.h"
#include "objects/MapEvent.h"
#include "objects/MapGuard.h"
#include "objects/MapItem.h"
#include "objects/MapMarker.h"
#include "objects/OwnCnst.h"
#include "objects/Ship.h"
#include "objects/VisCnst.h"
#include "support/LogCapture.h"
#include "support/TempDir.h"
#include "support/WorldFixtures.h"
#include "world/MapHeader.h"

namespace {

using testing_support::LogCapture;

// This puts Red and Blue into the documents below and leaves Green out. The hero test relies on
// that: its robot belongs to Green, so no player can take it.
constexpr const char* kPlayers = testing_support::kReaderPlayers;

// On the test bed's 12 x 12 map: a header without a size keeps the map as it is.
class MapReaderObjectsTest : public testing_support::MapReaderTestBed {
protected:
    // Copies the cells out in list order, so a single comparison against expected points checks
    // the length and the order of a list together. The elements are dereferenced without a check,
    // so the list must hold no null pointers.
    template <class T>
    static std::vector<iPoint> Positions(const std::list<std::unique_ptr<T>>& objects) {
        std::vector<iPoint> out;
        for (const auto& object : objects) out.push_back(object->Pos());
        return out;
    }
};

// Reads one document twice, as a new game and as a save, because the two differ in how a hero is
// finished: starting army and movement points depend on the mode, skills and written troops do
// not. The squire has an empty Army element, the knight has troops but no skills, and the robot
// has an owner who does not play.
TEST_F(MapReaderObjectsTest, HeroesTakeTheirRecordsAndAreFinishedWhenTheirElementEnds) {
    const std::string heroes = std::string(kPlayers) + R"(<Heroes>
      <Hero ProtoId="squire" OwnerId="Red" x="1" y="3" Moves="7">
        <SecSkills><SecSkill Skill="LOGISTICS" Level="EXPERT"/></SecSkills>
        <Army/>
      </Hero>
      <Hero ProtoId="knight" OwnerId="Red" x="0" y="3" Moves="9">
        <Army><Creature Slot="2" Type="PIKEMAN" Count="5"/></Army>
      </Hero>
      <Hero ProtoId="robot" OwnerId="Green" x="5" y="5">
        <SecSkills><SecSkill Skill="LUCK" Level="BASIC"/></SecSkills>
      </Hero>
    </Heroes>)";
    struct Case {
        bool newGame;
        bool squireHasStartingArmy;
    };
    // Both passes share one fixture, so the world is emptied, the 12 x 12 map built again and the
    // hero pool set up again before the second read. Without a size in the header the reader would
    // not build a grid itself, and the second pass needs the squire and knight that the first one
    // handed to Red.
    for (const Case c : {Case{true, true}, Case{false, false}}) {
        SCOPED_TRACE(c.newGame ? "new game" : "saved game");
        World().CleanupGameWorld();
        ASSERT_TRUE(testing_support::WorldBuilder::Uniform(12, 12, 'g').Build(World()));
        ItemMgr().HeroesMgr().InitObjects();
        LogCapture logs;
        ASSERT_TRUE(Read(heroes, c.newGame)) << logs.Dump();
        const iPlayer* red = World().FindPlayer(PID_RED);
        // Stops the test here if a hero is missing, since front() and back() are dereferenced next
        // and must be two different heroes.
        ASSERT_EQ(red->Heroes().size(), 2u);
        const iHero* squire = red->Heroes().front().get();
        const iHero* knight = red->Heroes().back().get();
        EXPECT_EQ(squire->Proto()->Sid(), iWideString(L"squire")) << "the list keeps the file's order";
        EXPECT_EQ(knight->Proto()->Sid(), iWideString(L"knight"));
        EXPECT_EQ(World().CellObjects().GetAt(1, 3), squire);
        EXPECT_EQ(squire->SecSkills().SkillLevel(SECSK_LOGISTICS), SSLVL_EXPERT);
        EXPECT_EQ(knight->SecSkills().SkillLevel(SECSK_LOGISTICS), -1) << "each record to its own hero";
        // The test bed sets the starting army's first entry to peasants with 10 and 10, so the new
        // game gives exactly 10. The save leaves the squire with the empty army it was written
        // with.
        EXPECT_EQ(squire->Army().CreatureCount(CREAT_PEASANT), c.squireHasStartingArmy ? 10 : 0);
        EXPECT_EQ(knight->Army()[2], iCreatGroup(CREAT_PIKEMAN, 5)) << "a hero with troops keeps them";
        EXPECT_EQ(knight->Army().CreatureCount(CREAT_PIKEMAN), 5);
        // A new game starts with full points; a save keeps what was left.
        EXPECT_EQ(squire->Moves(), c.newGame ? squire->TotalMoves() : 7);
        EXPECT_EQ(knight->Moves(), c.newGame ? knight->TotalMoves() : 9);
        // The hero whose owner is not in the game stays in the pool; its record is skipped.
        EXPECT_TRUE(logs.Logged(logkit::LEVEL_WARN, "vd", "hero robot: owner Green is not in the game, refused"))
            << logs.Dump();
        // Get moves the hero out of the pool into this pointer, so a non-null result shows that
        // the refused robot had gone back there. Its skill level of -1, the value for a skill the
        // hero lacks, shows that the LUCK record was not applied.
        std::unique_ptr<iHero> robot = ItemMgr().HeroesMgr().Get(iWideString(L"robot"));
        ASSERT_NE(robot, nullptr);
        EXPECT_EQ(robot->SecSkills().SkillLevel(SECSK_LUCK), -1);
        // The robot must go back to the pool, or it would be destroyed with this pointer at the
        // end of the pass.
        robot = ItemMgr().HeroesMgr().Put(std::move(robot));
    }
}

// The knight comes first and is valid, so a hero is already held when the ghost refuses the file.
// That makes the pool count meaningful: it drops if the reader gives up without returning the
// knight.
TEST_F(MapReaderObjectsTest, AHeroOfNoTemplateRefusesTheFileAndHeldHeroesGoBackToThePool) {
    LogCapture logs;
    const size_t pooled = ItemMgr().HeroesMgr().PoolCount();
    EXPECT_FALSE(Read(std::string(kPlayers) + R"(<Heroes>
        <Hero ProtoId="knight" OwnerId="Red" x="0" y="3"/>
        <Hero ProtoId="ghost" OwnerId="Red" x="1" y="3"/>
      </Heroes><MapProperties Author="late"/>)",
                      true));
    EXPECT_TRUE(logs.Logged(logkit::LEVEL_ERROR, "vd", "hero 'ghost' names no hero template; the file is refused"))
        << logs.Dump();
    EXPECT_TRUE(World().FindPlayer(PID_RED)->Heroes().empty());
    EXPECT_EQ(ItemMgr().HeroesMgr().PoolCount(), pooled) << "the knight read before is not lost";
    // MapProperties stands after the heroes in the document, so an empty author shows that reading
    // stopped at the ghost.
    EXPECT_EQ(World().Author(), iWideString());
}

// One document holds several objects of each kind, at different cells, so a list in the wrong
// order or an object in the wrong list changes the compared points. It is read as a save, so the
// world holds what the document says without a new game's additions.
TEST_F(MapReaderObjectsTest, EveryListKeepsTheOrderItWasWrittenIn) {
    // The prototypes have to be registered before the read, because the elements refer to them by
    // id and an unknown id gets its object refused.
    testing_support::AddTestVisProto(L"gazebo", {});
    testing_support::AddTestVisKindProto<iVisCnstT_Obelisk>(L"obelisk", {});
    testing_support::AddTestOwnProto(L"tower", {});
    testing_support::SetCnstRow(CTLCNST_COMMON_SAWMILL, {.kind = CCNST_MINE, .param1 = MINERAL_WOOD, .param2 = 3});
    CastleProto();
    LogCapture logs;
    ASSERT_TRUE(Read(std::string(kPlayers) + R"(
      <Ships><Ship Proto="ship1" x="1" y="0"/><Ship Proto="ship2" x="0" y="0"/></Ships>
      <MapItems>
        <MapItem Type="CHEST" x="2" y="2" Count="800"><Guard><Creature Slot="0" Type="PEASANT" Count="3"/></Guard></MapItem>
        <MapItem Type="CHEST" x="3" y="2" Count="100"/>
      </MapItems>
      <Guards>
        <Guard Type="ARCHER" Count="12" Disposition="SAVAGE" JoinVal="40" x="4" y="2"/>
        <Guard Type="PIKEMAN" Count="2" Disposition="COMPLIANT" JoinVal="10" x="5" y="2"/>
      </Guards>
      <MapEvents>
        <MapEvent x="6" y="2" PlayerMask="1"/>
        <MapEvent x="7" y="2" PlayerMask="2"><Guard><Creature Slot="1" Type="ARCHER" Count="4"/></Guard></MapEvent>
      </MapEvents>
      <MapMarkers><MapMarker x="8" y="2" InIndex="3"/><MapMarker x="9" y="2" InIndex="4"/></MapMarkers>
      <Visitables>
        <Visitable ProtoId="obelisk" x="1" y="5"/>
        <Visitable ProtoId="gazebo" x="2" y="5"/>
        <Visitable ProtoId="obelisk" x="3" y="5"/>
      </Visitables>
      <Ownerables>
        <Ownerable ProtoId="tower" x="1" y="7"/>
        <Ownerable ProtoId="tower" x="2" y="7" OwnerId="Red"/>
        <Ownerable ProtoId="tower" x="3" y="7"/>
        <Ownerable ProtoId="tower" x="4" y="7" OwnerId="Red"/>
      </Ownerables>
      <Castles>
        <Castle ProtoId="m0" ProtoType="CITADEL" x="1" y="9" NameKey="CASTLE_NAME_01"/>
        <Castle ProtoId="m0" ProtoType="CITADEL" x="3" y="9" NameKey="CASTLE_NAME_01"/>
        <Castle ProtoId="m0" ProtoType="CITADEL" OwnerId="Blue" x="5" y="9" NameKey="CASTLE_NAME_01">
          <Garrison><Creature Slot="4" Type="ARCHER" Count="9"/></Garrison>
        </Castle>
      </Castles>)",
                     false))
        << logs.Dump();
    using Points = std::vector<iPoint>;
    // The ships are written with the larger x first, so a list sorted by cell would fail here.
    EXPECT_EQ(Positions(World().Ships()), (Points{{1, 0}, {0, 0}}));
    EXPECT_EQ(Positions(World().MapItems()), (Points{{2, 2}, {3, 2}}));
    EXPECT_EQ(Positions(World().MapGuards()), (Points{{4, 2}, {5, 2}}));
    EXPECT_EQ(Positions(World().MapEvents()), (Points{{6, 2}, {7, 2}}));
    EXPECT_EQ(Positions(World().MapMarkers()), (Points{{8, 2}, {9, 2}}));
    EXPECT_EQ(Positions(World().VisCnsts()), (Points{{1, 5}, {2, 5}, {3, 5}}));
    // The four towers alternate between no owner and Red. The world's own list must therefore hold
    // the first and third, Red's list the second and fourth, each still in file order. The castles
    // are split between the world and Blue in the same way.
    EXPECT_EQ(Positions(World().OwnCnsts()), (Points{{1, 7}, {3, 7}}));
    EXPECT_EQ(Positions(World().FindPlayer(PID_RED)->Ownerables()), (Points{{2, 7}, {4, 7}}));
    EXPECT_EQ(Positions(World().Castles()), (Points{{1, 9}, {3, 9}}));
    EXPECT_EQ(Positions(World().FindPlayer(PID_BLUE)->Castles()), (Points{{5, 9}}));

    // Each element's children go to the object it made, and each object holds its cell.
    EXPECT_EQ(World().MapItems().front()->Army()[0], iCreatGroup(CREAT_PEASANT, 3));
    // The second chest has no guard and follows one that has; an army here would mean that
    // children were given to the wrong item.
    EXPECT_TRUE(World().MapItems().back()->Army().IsEmpty());
    EXPECT_TRUE(World().MapEvents().front()->Army().IsEmpty());
    EXPECT_EQ(World().MapEvents().back()->Army()[1], iCreatGroup(CREAT_ARCHER, 4));
    EXPECT_EQ(World().FindPlayer(PID_BLUE)->Castles().front()->Army()[4], iCreatGroup(CREAT_ARCHER, 9));
    EXPECT_EQ(World().MapGuards().front()->Creatures(), iCreatGroup(CREAT_ARCHER, 12));
    EXPECT_EQ(World().MapGuards().front()->JoinValue(), 40);
    EXPECT_EQ(World().MapMarkers().back()->Channel(), 4);
    // The cell grid must point at the very object the list owns, so addresses are compared and not
    // contents.
    EXPECT_EQ(World().CellObjects().GetAt(4, 2), World().MapGuards().front().get());
    EXPECT_EQ(World().CellObjects().GetAt(3, 2), World().MapItems().back().get());
    EXPECT_EQ(World().ObeliskCount(), 2) << "one for each obelisk";
    // The test bed has no sprites for the items' pictures; nothing else is amiss.
    EXPECT_EQ(logs.Count(logkit::LEVEL_WARN, "vd") + logs.Count(logkit::LEVEL_WARN, "map_loading"), 0u) << logs.Dump();
    EXPECT_EQ(logs.Count(logkit::LEVEL_ERROR), 0u) << logs.Dump();
}

// Each refused object follows an accepted one of its own kind. If the reader still took the
// earlier object as the current one, the refused object's guard or skill would land on it, and the
// empty armies and the missing skill below would show it.
TEST_F(MapReaderObjectsTest, TheChildrenOfARefusedObjectGoNowhere) {
    testing_support::AddTestOwnProto(L"tower", {});
    LogCapture logs;
    // The read still succeeds: an unusable item, an unknown ownerable or a hero used twice costs
    // that object, while a hero without a template refuses the whole file.
    ASSERT_TRUE(Read(std::string(kPlayers) + R"(
      <MapItems>
        <MapItem Type="CHEST" x="2" y="2" Count="800"/>
        <MapItem Type="99" x="3" y="2"><Guard><Creature Slot="0" Type="PEASANT" Count="3"/></Guard></MapItem>
      </MapItems>
      <Ownerables>
        <Ownerable ProtoId="tower" x="1" y="7"/>
        <Ownerable ProtoId="mill" x="2" y="7"><Guard><Creature Slot="0" Type="ARCHER" Count="3"/></Guard></Ownerable>
      </Ownerables>
      <Heroes>
        <Hero ProtoId="knight" OwnerId="Red" x="0" y="3"/>
        <Hero ProtoId="knight" OwnerId="Red" x="5" y="3"><SecSkills><SecSkill Skill="LUCK" Level="BASIC"/></SecSkills></Hero>
      </Heroes>)",
                     false));
    EXPECT_TRUE(logs.Logged(logkit::LEVEL_ERROR, "vd", "Map file contain invalid Map item")) << logs.Dump();
    ASSERT_EQ(World().MapItems().size(), 1u);
    EXPECT_TRUE(World().MapItems().front()->Army().IsEmpty());
    EXPECT_TRUE(
        logs.Logged(logkit::LEVEL_WARN, "vd", "ownerable at (2,7): prototype 'mill' names nothing, ownerable refused"));
    ASSERT_EQ(World().OwnCnsts().size(), 1u);
    EXPECT_TRUE(World().OwnCnsts().front()->Army().IsEmpty());
    // A hero placed already is not in the pool a second time.
    ASSERT_EQ(World().FindPlayer(PID_RED)->Heroes().size(), 1u);
    const iHero* knight = World().FindPlayer(PID_RED)->Heroes().front().get();
    // The first element's cell stands; the second knight element, at (5,3), neither moved the hero
    // nor gave it LUCK.
    EXPECT_EQ(knight->Pos(), iPoint(0, 3));
    EXPECT_EQ(knight->SecSkills().SkillLevel(SECSK_LUCK), -1);
}

// Both objects would add to Red's skills if they were taken: the mine 2 ore and 1 luck, the castle
// its income and, through its sawmill, 3 wood. Being off the map, they must be refused before they
// change the owner.
TEST_F(MapReaderObjectsTest, ACastleOrOwnerableThatLiesOffTheMapLeavesItsOwnerNothing) {
    iFurtSkills skills;
    skills[FSK_MIN_ORE] = 2;
    skills[FSK_LUCK] = 1;
    ItemMgr().addOwnCnstProto(std::make_unique<iOwnCnstT_FurtSkill>(L"OWN_NAME", 0, L"OWN_MSG", 0, 2, skills), L"mine");
    testing_support::SetCnstRow(CTLCNST_COMMON_SAWMILL, {.kind = CCNST_MINE, .param1 = MINERAL_WOOD, .param2 = 3});
    CastleProto();
    LogCapture logs;
    // The 12 x 12 map has no column 40.
    ASSERT_TRUE(Read(std::string(kPlayers) + R"(
      <Ownerables>
        <Ownerable ProtoId="mine" x="40" y="2" OwnerId="Red"/>
      </Ownerables>
      <Castles>
        <Castle ProtoId="m0" ProtoType="CITADEL" OwnerId="Red" x="40" y="5" NameKey="CASTLE_NAME_01">
          <Constructions><Construction Type="COMMON_SAWMILL" State="1"/></Constructions>
        </Castle>
      </Castles>)",
                     false));
    EXPECT_TRUE(logs.Logged(logkit::LEVEL_WARN, "vd", "ownerable at (40,2) lies outside the 12 x 12 map, refused"))
        << logs.Dump();
    EXPECT_TRUE(logs.Logged(logkit::LEVEL_WARN, "vd", "castle at (40,5) lies outside the 12 x 12 map, refused"));
    const iPlayer* red = World().FindPlayer(PID_RED);
    // Empty lists alone would not be enough, because a bonus could have been added to the player
    // and left there after the object was dropped. The sums are therefore checked as well.
    EXPECT_TRUE(red->Castles().empty());
    EXPECT_TRUE(red->Ownerables().empty());
    EXPECT_EQ(red->FurtSkills()[FSK_MIN_GOLD], 0) << "no castle's income";
    EXPECT_EQ(red->FurtSkills()[FSK_MIN_WOOD], 0) << "no town mine's amount";
    EXPECT_EQ(red->FurtSkills()[FSK_MIN_ORE], 0) << "no mine's amount";
    EXPECT_EQ(red->FurtSkills()[FSK_LUCK], 0);
}

}  // namespace
