// The siege fortification: what the castle's defence constructions make of it, its
// effect on pass maps of any size, shots through it, damage, the gate's stacks, the
// catapult's choice of target and copies.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "battle/BattleFieldText.h"
#include "battle/BattleGeometry.h"
#include "battle/BattlePF.h"
#include "battle/BattleReach.h"
#include "battle/CastleFort.h"
#include "core/MapT.h"
#include "core/Random.h"
#include "support/LogCapture.h"

namespace {

using F = iCastleFort;
using battle_text::Picture;
using battle_text::RenderPassMap;
using battle_text::SamePicture;
using testing_support::BattleTestBed;

// The twelve elements with valid types: four walls, the gate and seven towers. Looping over them
// also catches a change that lands on the wrong element.
constexpr F::ElementType kAll[] = {F::ET_TOWER_TOP, F::ET_WALL_1,  F::ET_TOWER_2,    F::ET_WALL_3,
                                   F::ET_TOWER_4,   F::ET_GATE,    F::ET_TOWER_MAIN, F::ET_TOWER_7,
                                   F::ET_WALL_8,    F::ET_TOWER_9, F::ET_WALL_10,    F::ET_TOWER_BOTTOM};
// The order matters here. The catapult indexes the standing walls in this order with the remainder
// of its draw, and a test below picks its expected wall from this array by the same index.
constexpr F::ElementType kWalls[] = {F::ET_WALL_1, F::ET_WALL_3, F::ET_WALL_8, F::ET_WALL_10};

// A map of free cells.
void FreeMap(iMapT<unsigned char>& map, int32_t w, int32_t h) {
    // A fatal assertion needs a function that returns nothing, so the map is filled through the
    // parameter. It ends only this helper; the calling test goes on.
    ASSERT_TRUE(map.Init(w, h));
    map.FillMem(BPASS_FREE);
}

// Any map as rows of pass glyphs, top row first, without the field's indentation.
std::vector<std::string> Rows(const iMapT<unsigned char>& map) {
    std::vector<std::string> rows;
    for (int32_t y = 0; y < map.GetHeight(); ++y) {
        std::string row;
        for (int32_t x = 0; x < map.GetWidth(); ++x) row += battle_text::PassGlyph(map.GetAt(x, y));
        rows.push_back(row);
    }
    return rows;
}

// Destroy sets the state directly and leaves the hit points alone. That is enough for the tests
// that look at states; the ones about damage go through Attack.
class CastleFortTest : public BattleTestBed {
protected:
    static void Destroy(F& fort, const std::vector<F::ElementType>& types) {
        for (F::ElementType type : types) fort.Element(type).elementState = F::ES_DESTROYED;
    }
};

// The fortification doubles the hit points of all elements from 100 to 200, and the moat changes
// none of them. The right, middle and left turret stand on the top, main and bottom tower. A tower
// with a turret starts as ES_ACTIVE, while the rest start as ES_INTACT.
TEST_F(CastleFortTest, DefenceWorksGiveHitPointsTurretsAndMoat) {
    struct Case {
        const char* name;
        F::Works works;
        int32_t hp;
        std::set<F::ElementType> turrets;
    };
    const Case cases[] = {
        {"nothing built", {}, 100, {}},
        {"fortification", {.fortification = true}, 200, {}},
        {"moat", {.moat = true}, 100, {}},
        {"right turret", {.rightTurret = true}, 100, {F::ET_TOWER_TOP}},
        {"middle turret", {.middleTurret = true}, 100, {F::ET_TOWER_MAIN}},
        {"left turret", {.leftTurret = true}, 100, {F::ET_TOWER_BOTTOM}},
        {"everything",
         {.fortification = true, .moat = true, .rightTurret = true, .middleTurret = true, .leftTurret = true},
         200,
         {F::ET_TOWER_TOP, F::ET_TOWER_MAIN, F::ET_TOWER_BOTTOM}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const F fort(c.works);
        EXPECT_EQ(fort.HasMoat(), c.works.moat);
        for (F::ElementType type : kAll) {
            SCOPED_TRACE(type);
            const F::iElement& element = fort.Element(type);
            EXPECT_EQ(element.elementType, type);
            EXPECT_EQ(element.hitPoints, c.hp);
            EXPECT_FALSE(element.underFire);
            const bool turret = c.turrets.count(type) != 0;
            EXPECT_EQ(element.hasTurret, turret);
            EXPECT_EQ(element.elementState, turret ? F::ES_ACTIVE : F::ES_INTACT);
        }
        EXPECT_TRUE(fort.Gate().gateGroups.empty());
    }
    // The plain constructor is a castle with nothing built.
    const F plain;
    EXPECT_FALSE(plain.HasMoat());
    EXPECT_EQ(plain.Element(F::ET_WALL_3).hitPoints, 100);
    EXPECT_FALSE(plain.Element(F::ET_TOWER_TOP).hasTurret);
}

TEST_F(CastleFortTest, EachElementIsOfItsKindOnItsCell) {
    const F fort;
    const std::set<F::ElementType> walls(std::begin(kWalls), std::end(kWalls));
    for (F::ElementType type : kAll) {
        SCOPED_TRACE(type);
        const F::iElement* element = &fort.Element(type);
        // Each type must pass exactly one of the three casts: a wall, the bridge for the gate, or
        // a tower for whatever is neither.
        EXPECT_EQ(DynamicCast<F::iElement_Wall>(element) != nullptr, walls.count(type) != 0);
        EXPECT_EQ(DynamicCast<F::iElement_Bridge>(element) != nullptr, type == F::ET_GATE);
        EXPECT_EQ(DynamicCast<F::iElement_Tower>(element) != nullptr, walls.count(type) == 0 && type != F::ET_GATE);
        EXPECT_EQ(element->Cell(), F::ElCells[type]);
    }
    // Gate must give the same object as the general lookup and not a second one, since a change
    // made through one has to show through the other. The gate's own cell (7, 5) is the middle of
    // the three it occupies. The main tower at (13, 5) lies outside the battlefield, which is 11
    // cells wide.
    EXPECT_EQ(&fort.Gate(), &fort.Element(F::ET_GATE));
    EXPECT_EQ(fort.Element(F::ET_GATE).Cell(), (iPoint{7, 5}));
    EXPECT_EQ(fort.Element(F::ET_TOWER_MAIN).Cell(), (iPoint{13, 5}));
}

TEST_F(CastleFortTest, WorksAreReadFromTheBuiltConstructions) {
    struct Case {
        const char* name;
        std::set<CTL_CONSTR> built;
        F::Works expected;
    };
    const Case cases[] = {
        {"fortification", {CTLCNST_FORTIFICATION}, {.fortification = true}},
        {"moat", {CTLCNST_COMMON_MOAT}, {.moat = true}},
        {"right turret", {CTLCNST_COMMON_RTURRET}, {.rightTurret = true}},
        {"middle turret", {CTLCNST_COMMON_MTURRET}, {.middleTurret = true}},
        {"left turret", {CTLCNST_COMMON_LTURRET}, {.leftTurret = true}},
        {"other buildings", {CTLCNST_LODGE, CTLCNST_COMMON_TAVERN, CTLCNST_COMMON_MGUILD1}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // FromBuilt asks the function about the constructions and fills in the flags. Comparing
        // all five flags shows that one building sets its own flag and no other, and that
        // unrelated buildings set none.
        const F::Works works = F::Works::FromBuilt([&](CTL_CONSTR type) { return c.built.count(type) != 0; });
        EXPECT_EQ(works.fortification, c.expected.fortification);
        EXPECT_EQ(works.moat, c.expected.moat);
        EXPECT_EQ(works.rightTurret, c.expected.rightTurret);
        EXPECT_EQ(works.middleTurret, c.expected.middleTurret);
        EXPECT_EQ(works.leftTurret, c.expected.leftTurret);
    }
    // A missing function is accepted and counts as a castle with nothing built.
    const F::Works none = F::Works::FromBuilt(nullptr);
    EXPECT_FALSE(none.fortification || none.moat || none.rightTurret || none.middleTurret || none.leftTurret);
}

// The moat runs one cell to the left of the wall line, so in the top row it is at x 8 and the wall
// at x 9. In row 5 the gate takes x 6 to 8 and replaces the moat there. A breach in wall 1 frees
// its cell in row 1, and one in wall 8 frees its cell in row 7.
TEST_F(CastleFortTest, PassMapsOfTheField) {
    struct Case {
        const char* name;
        bool moat;
        std::vector<F::ElementType> destroyed;
        F::ElementState gate;
        bool castleSide;
        Picture expected;
    };
    const Case cases[] = {
        {"attacker, no moat",
         false,
         {},
         F::ES_INTACT,
         false,
         {" . . . . . . . . . # .", ". . . . . . . . . # .", " . . . . . . . . # . .", ". . . . . . . . # . .",
          " . . . . . . . # . . .", ". . . . . . # # # . .", " . . . . . . . # . . .", ". . . . . . . . # . .",
          " . . . . . . . . # . ."}},
        // The gate's row shows the gate over the moat; its three cells are open to the castle.
        {"castle side, moat",
         true,
         {},
         F::ES_INTACT,
         true,
         {" . . . . . . . . ~ # .", ". . . . . . . . ~ # .", " . . . . . . . ~ # . .", ". . . . . . . ~ # . .",
          " . . . . . . ~ # . . .", ". . . . . . g g g . .", " . . . . . . ~ # . . .", ". . . . . . . ~ # . .",
          " . . . . . . . ~ # . ."}},
        {"attacker, moat",
         true,
         {},
         F::ES_DAMAGED,
         false,
         {" . . . . . . . . ~ # .", ". . . . . . . . ~ # .", " . . . . . . . ~ # . .", ". . . . . . . ~ # . .",
          " . . . . . . ~ # . . .", ". . . . . . # # # . .", " . . . . . . ~ # . . .", ". . . . . . . ~ # . .",
          " . . . . . . . ~ # . ."}},
        // Destroyed walls open their cells; destroyed towers stay in the way.
        {"breaches",
         false,
         {F::ET_WALL_1, F::ET_WALL_8, F::ET_TOWER_2, F::ET_TOWER_9},
         F::ES_ACTIVE,
         false,
         {" . . . . . . . . . # .", ". . . . . . . . . . .", " . . . . . . . . # . .", ". . . . . . . . # . .",
          " . . . . . . . # . . .", ". . . . . . g g g . .", " . . . . . . . # . . .", ". . . . . . . . . . .",
          " . . . . . . . . # . ."}},
        {"gate destroyed",
         false,
         {F::ET_GATE},
         F::ES_DESTROYED,
         false,
         {" . . . . . . . . . # .", ". . . . . . . . . # .", " . . . . . . . . # . .", ". . . . . . . . # . .",
          " . . . . . . . # . . .", ". . . . . . g g g . .", " . . . . . . . # . . .", ". . . . . . . . # . .",
          " . . . . . . . . # . ."}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        F fort(F::Works{.moat = c.moat});
        Destroy(fort, c.destroyed);
        // Set after Destroy, so this value decides the gate's state whatever the list of destroyed
        // elements says.
        fort.Gate().elementState = c.gate;
        iMapT<unsigned char> map;
        // ProcessPassMap writes over an existing map and leaves the other cells as they are, so
        // each case starts from a map of free cells.
        FreeMap(map, BATTLE_FIELD_W, BATTLE_FIELD_H);
        fort.ProcessPassMap(map, c.castleSide);
        EXPECT_TRUE(SamePicture(c.expected, RenderPassMap(map)));
    }
}

// For the castle side the three cells are open in any state. The attacker gets through only when
// the gate is ES_ACTIVE or ES_DESTROYED. An open gate is marked BPASS_GATE and not BPASS_FREE,
// even when it lies in ruins.
TEST_F(CastleFortTest, GateIsClosedToTheAttackerUnlessOpenOrDestroyed) {
    const struct {
        F::ElementState state;
        bool passable;
    } cases[] = {{F::ES_INTACT, false}, {F::ES_ACTIVE, true}, {F::ES_DAMAGED, false}, {F::ES_DESTROYED, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.state);
        F fort;
        fort.Gate().elementState = c.state;
        EXPECT_EQ(fort.Gate().Passable(), c.passable);
        for (bool castleSide : {false, true}) {
            iMapT<unsigned char> map;
            FreeMap(map, BATTLE_FIELD_W, BATTLE_FIELD_H);
            fort.ProcessPassMap(map, castleSide);
            // The condition groups as (castleSide or passable), and that whole result chooses
            // between the two values.
            const unsigned char expected = castleSide || c.passable ? BPASS_GATE : BPASS_BLOCKED;
            for (int32_t x : {6, 7, 8}) EXPECT_EQ(map.GetAt(x, 5), expected) << x << (castleSide ? " castle" : "");
        }
    }
}

TEST_F(CastleFortTest, OnlyCellsInsideTheMapAreWritten) {
    // The layout is larger than the battlefield, so each write has to be checked against the size
    // of the map it gets. Maps of four sizes show which cells remain.
    F fort(F::Works{.moat = true});
    // A field as tall and wide as the layout takes every cell but the main tower's.
    iMapT<unsigned char> wide;
    FreeMap(wide, 15, 11);
    fort.ProcessPassMap(wide, false);
    // The two siege cells are (0, 9) and (1, 9). They come from this separate call and not from
    // ProcessPassMap, so the picture below shows both calls together. Row 5 has nothing at x 13,
    // where the main tower would be, although this map is wide enough for it.
    fort.BlockSiegeCells(wide);
    EXPECT_EQ(Rows(wide), (std::vector<std::string>{
                              "........~#.....",
                              "........~#.....",
                              ".......~#......",
                              ".......~#......",
                              "......~#.......",
                              "......###......",
                              "......~#.......",
                              ".......~#......",
                              ".......~#......",
                              "##......~#.....",
                              "........~#.....",
                          }));
    // A small map keeps the few cells it has, the gate's left cell among them.
    iMapT<unsigned char> small;
    FreeMap(small, 7, 6);
    // With 7 columns and 6 rows only two cells of the layout fit: the moat at (6, 4) and the left
    // cell of the gate at (6, 5). The gate is blocked because the map is made for the attacker.
    fort.ProcessPassMap(small, false);
    EXPECT_EQ(Rows(small), (std::vector<std::string>{
                               ".......",
                               ".......",
                               ".......",
                               ".......",
                               "......~",
                               "......#",
                           }));
    // The battlefield lacks the two siege cells of row 9.
    iMapT<unsigned char> field;
    FreeMap(field, BATTLE_FIELD_W, BATTLE_FIELD_H);
    fort.BlockSiegeCells(field);
    EXPECT_EQ(Rows(field), std::vector<std::string>(size_t(BATTLE_FIELD_H), std::string(BATTLE_FIELD_W, '.')));
    // A map that was never given a size must stay empty and must not be written to.
    iMapT<unsigned char> empty;
    fort.ProcessPassMap(empty, true);
    fort.BlockSiegeCells(empty);
    EXPECT_TRUE(empty.IsEmpty());
}

// The same state means different things for different kinds. Destruction opens a wall and the gate
// but never a tower, and ES_ACTIVE opens the gate, while on a tower it only marks a working
// turret.
TEST_F(CastleFortTest, ShotsPassOnlyBreachesAndAnOpenGate) {
    struct Case {
        F::ElementType type;
        F::ElementState state;
        bool passable;
    };
    const Case cases[] = {
        {F::ET_WALL_3, F::ES_INTACT, false},     {F::ET_WALL_3, F::ES_DAMAGED, false},
        {F::ET_WALL_3, F::ES_DESTROYED, true},   {F::ET_TOWER_4, F::ES_INTACT, false},
        {F::ET_TOWER_4, F::ES_DESTROYED, false}, {F::ET_TOWER_TOP, F::ES_ACTIVE, false},
        {F::ET_GATE, F::ES_INTACT, false},       {F::ET_GATE, F::ES_ACTIVE, true},
        {F::ET_GATE, F::ES_DAMAGED, false},      {F::ET_GATE, F::ES_DESTROYED, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.type << " in state " << c.state);
        F fort;
        fort.Element(c.type).elementState = c.state;
        EXPECT_EQ(fort.Element(c.type).Passable(), c.passable);
    }
}

TEST_F(CastleFortTest, HitsDamageUntilNoHitPointIsLeft) {
    struct Case {
        const char* name;
        bool fortified;
        std::vector<int32_t> hits;
        int32_t hp;
        F::ElementState state;
    };
    // Hit points are simply subtracted and may go below zero: 100 less 149 leaves -49. An element
    // is destroyed once nothing is left, exactly 0 included. Fortified it starts at 200, so a hit
    // of 150 leaves 50, and another 50 brings it down.
    const Case cases[] = {
        {"one hit", false, {50}, 50, F::ES_DAMAGED},
        {"exactly all", false, {100}, 0, F::ES_DESTROYED},
        {"more than all", false, {149}, -49, F::ES_DESTROYED},
        {"two hits", false, {30, 30}, 40, F::ES_DAMAGED},
        {"fortified", true, {150}, 50, F::ES_DAMAGED},
        {"fortified, twice", true, {150, 50}, 0, F::ES_DESTROYED},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A wall, the gate and a turret tower must take damage alike. The top tower starts as
        // ES_ACTIVE because of its turret, and a hit changes it to ES_DAMAGED or ES_DESTROYED like
        // the others.
        for (F::ElementType type : {F::ET_WALL_8, F::ET_GATE, F::ET_TOWER_TOP}) {
            F fort(F::Works{.fortification = c.fortified, .rightTurret = true});
            F::iElement& element = fort.Element(type);
            for (int32_t hit : c.hits) element.Attack(hit);
            EXPECT_EQ(element.hitPoints, c.hp) << type;
            EXPECT_EQ(element.elementState, c.state) << type;
            // A hit turret tower keeps its turret.
            EXPECT_EQ(element.hasTurret, type == F::ET_TOWER_TOP) << type;
        }
    }
}

// HasWalls looks at the four walls alone. HasTarget is also true for a gate that is not destroyed
// and for a turret tower that is not destroyed. In the row "nothing left" the main tower is
// intact, but without a turret it is no target.
TEST_F(CastleFortTest, WallsAndCatapultTargetsLeft) {
    struct Case {
        const char* name;
        F::Works works;
        std::vector<F::ElementType> destroyed;
        F::ElementState mainTower;
        bool walls;
        bool target;
    };
    const std::vector<F::ElementType> walls(std::begin(kWalls), std::end(kWalls));
    std::vector<F::ElementType> wallsAndGate = walls;
    wallsAndGate.push_back(F::ET_GATE);
    std::vector<F::ElementType> allButOneWall = {F::ET_WALL_1, F::ET_WALL_3, F::ET_WALL_8};
    const Case cases[] = {
        {"intact", {}, {}, F::ES_INTACT, true, true},
        {"one wall left", {}, allButOneWall, F::ES_INTACT, true, true},
        {"gate left", {}, walls, F::ES_INTACT, false, true},
        {"nothing left", {}, wallsAndGate, F::ES_INTACT, false, false},
        {"a turret left", {.middleTurret = true}, wallsAndGate, F::ES_ACTIVE, false, true},
        {"a damaged turret left", {.middleTurret = true}, wallsAndGate, F::ES_DAMAGED, false, true},
        {"the turret destroyed", {.middleTurret = true}, wallsAndGate, F::ES_DESTROYED, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        F fort(c.works);
        Destroy(fort, c.destroyed);
        // Written after construction, so it replaces the state the tower got from its works. Rows
        // with a turret therefore name ES_ACTIVE themselves.
        fort.Element(F::ET_TOWER_MAIN).elementState = c.mainTower;
        EXPECT_EQ(fort.HasWalls(), c.walls);
        EXPECT_EQ(fort.HasTarget(), c.target);
    }
}

TEST_F(CastleFortTest, CatapultHitsAStandingWallByOneDraw) {
    struct Case {
        const char* name;
        std::vector<F::ElementType> destroyed;
        std::vector<F::ElementType> candidates;
    };
    const Case cases[] = {
        {"all walls", {}, {F::ET_WALL_1, F::ET_WALL_3, F::ET_WALL_8, F::ET_WALL_10}},
        {"two walls", {F::ET_WALL_1, F::ET_WALL_8}, {F::ET_WALL_3, F::ET_WALL_10}},
        {"one wall", {F::ET_WALL_1, F::ET_WALL_3, F::ET_WALL_8}, {F::ET_WALL_10}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The top tower has a turret and the gate stands, yet neither is among the candidates: as
        // long as a wall stands, an unaimed shot goes to a wall.
        F fort(F::Works{.rightTurret = true});
        Destroy(fort, c.destroyed);
        std::set<F::ElementType> hit;
        for (uint32_t seed = 0; seed < 40; ++seed) {
            GameRand().SetState(seed);
            iRandomGen probe(seed);
            // The remainder indexes the walls that still stand, not all four. With walls 3 and 10
            // left, an even draw hits 3 and an odd one hits 10. A single remaining wall still
            // costs one draw.
            const F::ElementType expected = c.candidates[probe.Rand() % c.candidates.size()];
            // ET_INVALID means that no mark was chosen. The chance of 100 then has no effect, and
            // the state check below shows that no extra draw is taken for it.
            EXPECT_EQ(fort.GetTarget(F::ET_INVALID, 100), expected) << seed;
            EXPECT_EQ(GameRand().State(), probe.State()) << seed;
            hit.insert(expected);
        }
        // Checks the test itself: the forty seeds must have led to each candidate at least once,
        // or part of the table would go untried.
        EXPECT_EQ(hit.size(), c.candidates.size());
    }
}

// Targets come in a fixed order of preference: walls first, then the gate, then turrets that are
// not destroyed. The turrets are indexed as top, bottom, main, which is not their numeric order.
TEST_F(CastleFortTest, CatapultTurnsToTheGateThenToTheTurrets) {
    struct Case {
        const char* name;
        F::Works works;
        std::vector<F::ElementType> destroyed;
        F::ElementState gate;
        std::vector<F::ElementType> candidates;  // drawn among; none: nothing is hit
    };
    const std::vector<F::ElementType> walls(std::begin(kWalls), std::end(kWalls));
    std::vector<F::ElementType> wallsAndGate = walls;
    wallsAndGate.push_back(F::ET_GATE);
    std::vector<F::ElementType> allButBottom = wallsAndGate;
    allButBottom.push_back(F::ET_TOWER_TOP);
    allButBottom.push_back(F::ET_TOWER_MAIN);
    std::vector<F::ElementType> allAndTop = wallsAndGate;
    allAndTop.push_back(F::ET_TOWER_TOP);
    const F::Works allTurrets{.rightTurret = true, .middleTurret = true, .leftTurret = true};
    const Case cases[] = {
        {"three turrets",
         allTurrets,
         wallsAndGate,
         F::ES_DESTROYED,
         {F::ET_TOWER_TOP, F::ET_TOWER_BOTTOM, F::ET_TOWER_MAIN}},
        {"two turrets",
         {.middleTurret = true, .leftTurret = true},
         wallsAndGate,
         F::ES_DESTROYED,
         {F::ET_TOWER_BOTTOM, F::ET_TOWER_MAIN}},
        {"one turret standing", allTurrets, allButBottom, F::ES_DESTROYED, {F::ET_TOWER_BOTTOM}},
        {"no turret", {}, wallsAndGate, F::ES_DESTROYED, {}},
        {"the turret destroyed", {.rightTurret = true}, allAndTop, F::ES_DESTROYED, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        F fort(c.works);
        Destroy(fort, c.destroyed);
        std::set<F::ElementType> hit;
        for (uint32_t seed = 0; seed < 30; ++seed) {
            GameRand().SetState(seed);
            iRandomGen probe(seed);
            // With no candidate the answer is ET_INVALID and the generator is not touched. With a
            // single turret left a draw is still taken, just as for a single wall.
            F::ElementType expected = F::ET_INVALID;
            if (!c.candidates.empty()) expected = c.candidates[probe.Rand() % c.candidates.size()];
            EXPECT_EQ(fort.GetTarget(F::ET_INVALID, 100), expected) << seed;
            EXPECT_EQ(GameRand().State(), probe.State()) << seed;
            hit.insert(expected);
        }
        // When nothing can be hit the set holds ET_INVALID alone, hence at least one.
        EXPECT_EQ(hit.size(), std::max<size_t>(c.candidates.size(), 1));
    }
    // With the walls down, the gate is hit in any state but ruin, without a draw.
    for (F::ElementState gate : {F::ES_INTACT, F::ES_ACTIVE, F::ES_DAMAGED}) {
        SCOPED_TRACE(gate);
        F fort(allTurrets);
        Destroy(fort, walls);
        fort.Gate().elementState = gate;
        // The state is a known number, so the check that it is still 11 proves that the gate was
        // chosen without a draw, although three turrets stand as well.
        GameRand().SetState(11);
        EXPECT_EQ(fort.GetTarget(F::ET_INVALID, 100), F::ET_GATE);
        EXPECT_EQ(GameRand().State(), 11u);
    }
}

// A seed whose draws, one after the other, give each value modulo its number.
uint32_t SeedForDraws(const std::vector<std::pair<uint32_t, uint32_t>>& draws) {
    // Seeds are tried from 0 until all the remainders fit in sequence. For {40, 100} and {1, 2}
    // the first draw must end in 40 and the second must be odd. An empty list accepts seed 0 at
    // once. Each value must be below its modulus, or the search does not end.
    for (uint32_t seed = 0;; ++seed) {
        iRandomGen probe(seed);
        bool fits = true;
        // After the first miss no more draws are made for this seed. That does no harm, since the
        // generator is thrown away with it.
        for (const auto& [value, mod] : draws) fits = fits && probe.Rand() % mod == value;
        if (fits) return seed;
    }
}

// An aimed shot makes up to two decisions: whether the mark is hit, and if not, which standing
// wall is hit instead. Both use the game's generator, so the number of draws is part of the rule
// and changes everything drawn later.
TEST_F(CastleFortTest, AimedCatapultHitsItsMarkByChance) {
    F fort(F::Works{.middleTurret = true});
    // Walls 3 and 10 stand.
    Destroy(fort, {F::ET_WALL_1, F::ET_WALL_8});
    struct Case {
        const char* name;
        F::ElementType aim;
        int32_t chance;
        std::vector<std::pair<uint32_t, uint32_t>> draws;  // value and modulo of each draw taken
        F::ElementType expected;
    };
    // At 40 percent the remainder 39 hits and 40 misses. A miss goes to a standing wall, and the
    // mark itself stays in that pool: aimed at wall 10, the second draw is still modulo 2, and 0
    // gives wall 3. A chance of 100 or more, or of 0, takes no draw for the hit. A breach or a
    // tower without a turret counts as no mark.
    const Case cases[] = {
        {"sure", F::ET_WALL_3, 100, {}, F::ET_WALL_3},
        {"more than sure", F::ET_GATE, 250, {}, F::ET_GATE},
        {"a turret", F::ET_TOWER_MAIN, 100, {}, F::ET_TOWER_MAIN},
        {"lucky", F::ET_WALL_10, 40, {{39, 100}}, F::ET_WALL_10},
        {"unlucky", F::ET_GATE, 40, {{40, 100}, {1, 2}}, F::ET_WALL_10},
        {"unlucky, the other wall", F::ET_WALL_10, 40, {{99, 100}, {0, 2}}, F::ET_WALL_3},
        {"never", F::ET_WALL_3, 0, {{1, 2}}, F::ET_WALL_10},
        {"at a breach", F::ET_WALL_1, 100, {{0, 2}}, F::ET_WALL_3},
        {"at a tower without turret", F::ET_TOWER_4, 100, {{1, 2}}, F::ET_WALL_10},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const uint32_t seed = SeedForDraws(c.draws);
        GameRand().SetState(seed);
        iRandomGen probe(seed);
        // Moves the probe on by the number of draws the row lists, so that the comparison of
        // states below fails if GetTarget takes one more or one less.
        for (size_t i = 0; i < c.draws.size(); ++i) probe.Rand();
        EXPECT_EQ(fort.GetTarget(c.aim, c.chance), c.expected);
        EXPECT_EQ(GameRand().State(), probe.State());
    }
}

TEST_F(CastleFortTest, GateOpensForItsStacksAndClosesBehindTheLast) {
    auto first = Make(CREAT_PEASANT, 5, &sideA);
    // A stack of each side is used, so the gate keeps count of whoever stands in it without regard
    // to the side.
    auto second = Make(CREAT_PEASANT, 5, &sideB);
    for (F::ElementState start : {F::ES_INTACT, F::ES_DAMAGED}) {
        SCOPED_TRACE(start);
        F fort;
        F::iElement_Bridge& gate = fort.Gate();
        gate.elementState = start;
        gate.Enter(first.get());
        EXPECT_EQ(gate.elementState, F::ES_ACTIVE);
        gate.Enter(second.get());
        // Entering twice is recorded once. Otherwise a single Leave would not clear the stack and
        // the gate would stay open behind it.
        gate.Enter(first.get());
        EXPECT_EQ(gate.gateGroups, (std::vector<iBattleGroup*>{first.get(), second.get()}));
        gate.Leave(first.get());
        // One stack is still inside, so the gate must not close on it yet.
        EXPECT_EQ(gate.elementState, F::ES_ACTIVE);
        EXPECT_EQ(gate.gateGroups, std::vector<iBattleGroup*>{second.get()});
        gate.Leave(second.get());
        // The gate closes to ES_INTACT when the last stack leaves, whichever of the two states it
        // started in. The earlier state is not remembered.
        EXPECT_EQ(gate.elementState, F::ES_INTACT);
        EXPECT_TRUE(gate.gateGroups.empty());
    }
    // A destroyed gate stays open whoever passes.
    F ruined;
    ruined.Gate().elementState = F::ES_DESTROYED;
    ruined.Gate().Enter(first.get());
    EXPECT_EQ(ruined.Gate().elementState, F::ES_DESTROYED);
    ruined.Gate().Leave(first.get());
    EXPECT_EQ(ruined.Gate().elementState, F::ES_DESTROYED);
    EXPECT_TRUE(ruined.Gate().gateGroups.empty());
}

// An invalid type must not reach past the elements. The lookup returns a spare element that counts
// as destroyed yet is not passable and has no cell, so neither a shot nor a move can make use of
// it.
TEST_F(CastleFortTest, TypesThatNameNoElementAreRefused) {
    F fort(F::Works{.rightTurret = true});
    testing_support::LogCapture log;
    // One value below the range, the first one above it, and one far outside. The last valid type
    // is 11.
    for (int32_t type : {-1, 12, 1000}) {
        SCOPED_TRACE(type);
        // The lookups at the end of each turn log warnings of their own, so the log is emptied
        // before the next count.
        log.Clear();
        F::iElement& stand = fort.Element(F::ElementType(type));
        EXPECT_EQ(stand.elementType, F::ET_INVALID);
        EXPECT_TRUE(stand.IsDestroyed());
        EXPECT_FALSE(stand.Passable());
        EXPECT_EQ(stand.Cell(), cInvalidPoint);
        const auto warnings = log.Find(logkit::LEVEL_WARN, "battle_engine");
        ASSERT_EQ(warnings.size(), 1u);
        EXPECT_EQ(warnings[0].message, "invalid fortification element: " + std::to_string(type));
        // What is written to the stand-in touches no element and does not last.
        stand.hasTurret = true;
        stand.elementState = F::ES_INTACT;
        // The values written above are gone again, so each lookup hands out the spare element in
        // its initial state.
        EXPECT_TRUE(fort.Element(F::ElementType(type)).IsDestroyed());
        EXPECT_FALSE(fort.Element(F::ElementType(type)).hasTurret);
    }
    EXPECT_TRUE(fort.HasWalls());
    // Turrets stand only on the three turret towers.
    log.Clear();
    // Two valid elements that cannot carry a turret and one number that names no element. All
    // three are refused with one warning each, in the order of the calls, and the elements keep
    // their flag and state.
    fort.SetTurret(F::ET_WALL_1, true);
    fort.SetTurret(F::ET_TOWER_4, true);
    fort.SetTurret(F::ElementType(40), true);
    const auto warnings = log.Find(logkit::LEVEL_WARN, "battle_engine");
    ASSERT_EQ(warnings.size(), 3u);
    EXPECT_EQ(warnings[0].message, "no turret can stand on fortification element: 1");
    EXPECT_EQ(warnings[1].message, "no turret can stand on fortification element: 4");
    EXPECT_EQ(warnings[2].message, "no turret can stand on fortification element: 40");
    EXPECT_FALSE(fort.Element(F::ET_WALL_1).hasTurret);
    EXPECT_EQ(fort.Element(F::ET_TOWER_4).elementState, F::ES_INTACT);
    // An invalid aim is named and the catapult shoots at will.
    log.Clear();
    GameRand().SetState(7);
    iRandomGen probe(7);
    // All four walls stand, so the remainder modulo 4 picks one. An invalid aim behaves like no
    // aim at all: the chance of 100 does not matter and only the draw for the wall is made. The
    // probe is a separate generator, so the order in which the two arguments are evaluated has no
    // effect.
    EXPECT_EQ(fort.GetTarget(F::ElementType(77), 100), kWalls[probe.Rand() % 4]);
    ASSERT_EQ(log.Count(logkit::LEVEL_WARN), 1u);
    EXPECT_EQ(log.Find(logkit::LEVEL_WARN)[0].message, "invalid fortification element: 77");
}

TEST_F(CastleFortTest, TurretsComeAndGoOnTowersThatStand) {
    F fort;
    // A turret on an intact tower switches it to ES_ACTIVE, and removing the turret takes it back
    // to ES_INTACT, so state and flag agree while the tower is unharmed.
    fort.SetTurret(F::ET_TOWER_BOTTOM, true);
    EXPECT_TRUE(fort.Element(F::ET_TOWER_BOTTOM).hasTurret);
    EXPECT_EQ(fort.Element(F::ET_TOWER_BOTTOM).elementState, F::ES_ACTIVE);
    fort.SetTurret(F::ET_TOWER_BOTTOM, false);
    EXPECT_FALSE(fort.Element(F::ET_TOWER_BOTTOM).hasTurret);
    EXPECT_EQ(fort.Element(F::ET_TOWER_BOTTOM).elementState, F::ES_INTACT);
    // A hit or ruined tower keeps its state.
    for (F::ElementState state : {F::ES_DAMAGED, F::ES_DESTROYED}) {
        fort.Element(F::ET_TOWER_TOP).elementState = state;
        // The flag is set even on a ruin, but the damage must not be hidden: ES_ACTIVE here would
        // bring a destroyed tower back as a target.
        fort.SetTurret(F::ET_TOWER_TOP, true);
        EXPECT_EQ(fort.Element(F::ET_TOWER_TOP).elementState, state);
        EXPECT_TRUE(fort.Element(F::ET_TOWER_TOP).hasTurret);
    }
}

TEST_F(CastleFortTest, CopiesAreDeep) {
    auto group = Make(CREAT_PEASANT, 5, &sideB);
    F fort(F::Works{.fortification = true, .moat = true, .leftTurret = true});
    // Wall 3 goes from 200 to 140 hit points and becomes ES_DAMAGED. Together with the occupied
    // gate and the flag on tower 4, the copy has something to carry over besides its starting
    // values.
    fort.Element(F::ET_WALL_3).Attack(60);
    fort.Gate().Enter(group.get());
    fort.Element(F::ET_TOWER_4).underFire = true;

    F copy = fort;
    EXPECT_TRUE(copy.HasMoat());
    for (F::ElementType type : kAll) {
        SCOPED_TRACE(type);
        const F::iElement& a = fort.Element(type);
        const F::iElement& b = copy.Element(type);
        // The copy must own its elements. Shared ones would pass the comparisons of values below
        // but let a hit on one fort damage the other.
        EXPECT_NE(&a, &b);
        EXPECT_EQ(b.elementType, a.elementType);
        EXPECT_EQ(b.hitPoints, a.hitPoints);
        EXPECT_EQ(b.elementState, a.elementState);
        EXPECT_EQ(b.underFire, a.underFire);
        EXPECT_EQ(b.hasTurret, a.hasTurret);
        // The elements are handled through their base type, so a copy that kept only the base part
        // would lose the rules for passing. The casts check that the actual kind survives.
        EXPECT_EQ(DynamicCast<F::iElement_Wall>(&b) != nullptr, DynamicCast<F::iElement_Wall>(&a) != nullptr);
        EXPECT_EQ(DynamicCast<F::iElement_Tower>(&b) != nullptr, DynamicCast<F::iElement_Tower>(&a) != nullptr);
    }
    // If the copy's Gate still led to the original, stacks entering the copy would open the wrong
    // gate.
    EXPECT_EQ(&copy.Gate(), &copy.Element(F::ET_GATE));
    // The list of stacks is copied, while the stacks themselves are shared: both gates point to
    // the same group.
    EXPECT_EQ(copy.Gate().gateGroups, std::vector<iBattleGroup*>{group.get()});

    // The copy's wall drops from 140 to -60 and is destroyed, and its gate closes when the stack
    // leaves. The original must keep its damaged wall and its open gate.
    copy.Element(F::ET_WALL_3).Attack(200);
    copy.Gate().Leave(group.get());
    EXPECT_EQ(fort.Element(F::ET_WALL_3).elementState, F::ES_DAMAGED);
    EXPECT_EQ(fort.Gate().elementState, F::ES_ACTIVE);

    F assigned;
    // The target already has twelve elements of its own, which the assignment must replace, and
    // its moat has to follow too.
    assigned = copy;
    EXPECT_TRUE(assigned.HasMoat());
    EXPECT_EQ(assigned.Element(F::ET_WALL_3).elementState, F::ES_DESTROYED);
    EXPECT_EQ(assigned.Element(F::ET_WALL_3).hitPoints, copy.Element(F::ET_WALL_3).hitPoints);
    EXPECT_EQ(&assigned.Gate(), &assigned.Element(F::ET_GATE));
    EXPECT_EQ(assigned.Gate().elementState, F::ES_INTACT);
    const F& same = assigned;
    // Assigning a fort to itself, here through a second name, must not discard the elements before
    // they are copied.
    assigned = same;
    EXPECT_EQ(assigned.Element(F::ET_WALL_3).elementState, F::ES_DESTROYED);
}

// The fort as the reach rules see it: the garrison walks out through its gate, the
// attacker finds the castle shut until a wall falls.
TEST_F(CastleFortTest, ReachThroughTheGateAndABreach) {
    // A stands on (3, 5) and D on (10, 5), both in the row of the gate but on opposite sides of
    // it.
    const Picture field = {
        " . . . . . . . . . . .", ". . . . . . . . . . .",  " . . . . . . . . . . .",
        ". . . . . . . . . . .",  " . . . . . . . . . . .", ". . . A . . . . . . D",
        " . . . . . . . . . . .", ". . . . . . . . . . .",  " . . . . . . . . . . .",
    };
    battle_text::Scenario s(field, {{.letter = 'A', .side = 0, .speed = 3}, {.letter = 'D', .side = 1, .speed = 5}},
                            true);
    ASSERT_EQ(s.Error(), "");
    iBattleGroup& garrison = s.Group('D');
    iBattleGroup& attacker = s.Group('A');

    const F moated(F::Works{.moat = true});
    // One call fills the pass maps of both groups from the same fort. The gate's cells come out
    // open for the garrison and blocked for the attacker, so the maps cannot be swapped between
    // the sides.
    PrepareBattlePassMaps(s.Base(), &moated, s.Assaulter(), s.Defender());
    for (int32_t x : {6, 7, 8}) {
        EXPECT_EQ(PassKind(garrison.PassMap().GetAt(x, 5)), BPASS_GATE) << x;
        EXPECT_EQ(PassKind(attacker.PassMap().GetAt(x, 5)), BPASS_BLOCKED) << x;
    }
    EXPECT_EQ(PassKind(attacker.PassMap().GetAt(6, 4)), BPASS_MOAT);
    // The distances are computed from the group's pass map, so this has to come after the pass
    // maps and before CanMove. From (10, 5) to (6, 5) are four steps, within the speed of 5; (7,
    // 4) is a wall cell and stays closed.
    iBattlePF(&garrison).MakeDistMap(false);
    EXPECT_TRUE(garrison.CanMove(6, 5));  // four steps along the gate's row
    EXPECT_FALSE(garrison.CanMove(7, 4));

    // This fort has no moat, so only the walls, the towers and the gate can stop the attacker.
    F fort;
    PrepareBattlePassMaps(s.Base(), &fort, s.Assaulter(), s.Defender());
    iBattlePF(&attacker).MakeDistMap(true);
    // The cell in front of wall 3 is five steps away, more than the attacker's speed of 3, so the
    // answers from this map are not limited to one walk. The wall at (8, 3) and the ground behind
    // the gate at (9, 5) are refused because they are shut off.
    EXPECT_TRUE(attacker.CanMove(7, 3));
    EXPECT_FALSE(attacker.CanMove(8, 3));
    EXPECT_FALSE(attacker.CanMove(9, 5));
    // Without a fortification wall 3 has 100 hit points, so this one hit destroys it.
    fort.Element(F::ET_WALL_3).Attack(100);
    // The maps do not follow the fort by themselves. After the wall falls the pass maps have to be
    // made again first and the distances from them second; otherwise the attacker would still see
    // a closed wall.
    PrepareBattlePassMaps(s.Base(), &fort, s.Assaulter(), s.Defender());
    iBattlePF(&attacker).MakeDistMap(true);
    EXPECT_TRUE(attacker.CanMove(8, 3));
    // The gate is still shut, so the way to this cell behind it leads through the breach at (8,
    // 3).
    EXPECT_TRUE(attacker.CanMove(9, 5));
}

}  // namespace
