// The move, shot, wait, defend, tower and catapult commands on fields drawn as text,
// and the helpers they share: the moat's damage after a move, finding stacks on a
// cell and the shot penalty.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "BattleCommandBed.h"
#include "BattleFieldText.h"
#include "battle/BattleCommands.h"
#include "catalogue/HeroProtos.h"
#include "core/CreatureDesc.h"
#include "support/LogCapture.h"
#include "support/SeededRandom.h"
#include "world/Hero.h"

namespace {

// The walls in the order the catapult draws among them.
const iCastleFort::ElementType kWalls[] = {iCastleFort::ET_WALL_1, iCastleFort::ET_WALL_3, iCastleFort::ET_WALL_8,
                                           iCastleFort::ET_WALL_10};

// Each test builds a Scenario from a picture, wraps it in a CommandHost, gives one or more
// commands through iBattleCommands and checks what the host holds afterwards. Commands that queue
// acts are compared as text through ActsText. Play is called where the effect of the acts matters
// too, such as a final position, shots left or hit points.
class BattleCommands : public testing_support::BattleTestBed {};

using battle_text::ActsText;
using battle_text::CommandHost;
using battle_text::FieldText;
using battle_text::Picture;
using battle_text::Play;
using battle_text::Scenario;
using battle_text::StackSetup;
using testing_support::LogCapture;
using testing_support::SeededRandom;
using Tweak = std::function<void(Scenario&)>;

// Perks are written to the shared creature table under the stack's type, so stacks of one type get
// them together. The write replaces the whole mask: a second call does not add to the first, and 0
// clears it.
void SetPerks(Scenario& field, char letter, uint32_t perks) {
    CREAT_DESC[field.Group(letter).Type()].perks = perks;
}

// Even rows are drawn half a cell to the right. A stands at 5,4 and B at 10,8, the last column and
// row.
const Picture kCentre = {" . . . . . . . . . . .", ". . . . . . . . . . .",  " . . . . . . . . . . .",
                         ". . . . . . . . . . .",  " . . . . . A . . . . .", ". . . . . . . . . . .",
                         " . . . . . . . . . . .", ". . . . . . . . . . .",  " . . . . . . . . . . B"};
// A moat column at x 2 on rows 3 to 5; the cell A stands on is made moat as well.
const Picture kMoat = {" . . . . . . . . . . .", ". . . . . . . . . . .",  " . . . . . . . . . . .",
                       ". . ~ . . . . . . . .",  " . . A . . . . . . . .", ". . ~ . . . . . . . .",
                       " . . . . . . . . . . .", ". . . . . . . . . . .",  " . . . . . . . . . . B"};

// The tweak runs once the stacks stand on the field and before the distances are flooded. The acts
// are the whole expected queue as ActsText writes it, and moat gives the host a fort whose moat is
// switched on.
struct MoveCase {
    const char* name;
    Picture picture;
    std::vector<StackSetup> stacks;
    Tweak tweak;
    iPoint cell;
    uint8_t facing;
    std::string acts;
    bool moat = false;
};

// The cases pin the order of the queue: Begin, a turn if the way leads against the facing, the
// moves, then End. A walker turns back after End, a flier before it. Moat damage and good morale
// come last. The facing asked for leaves no trace: the flight to 8,2 asks for 1 and queues no
// turn.
TEST_F(BattleCommands, MoveQueuesTheWalkOrTheFlight) {
    const auto none = [](Scenario&) {};
    // A's letter fills the cell in the picture, so the moat under it has to be set on the map by
    // hand. The group's own moat state is separate and is set with EnterMoat.
    const auto inMoat = [](Scenario& f) {
        f.Base().SetAt(2, 4, BPASS_MOAT);
        f.Group('A').EnterMoat();
    };
    const std::vector<StackSetup> walker = {{'A', 0}, {'B', 1}};
    const std::vector<StackSetup> flier = {{.letter = 'A', .side = 0, .flies = true}, {'B', 1}};
    // Row 4 is shifted right, so a step from 2,4 to 2,5 goes down and to the left; that is why the
    // moat cases turn A before a move that keeps x at 2. In the last cases a Delay stands in for a
    // walk that cannot be made, but GoodMorale or Moat takes its place when one of them is due.
    const std::vector<MoveCase> cases = {
        {"a walk to the right", kCentre, walker, none, {7, 4}, 0, "Begin A, Move A 6,4, Move A 7,4, End A"},
        {"a walk to the left turns back to the facing it had",
         kCentre,
         walker,
         none,
         {3, 4},
         1,
         "Begin A, Rotate A, Move A 4,4, Move A 3,4, End A, Rotate A"},
        {"good morale is announced after the walk",
         kCentre,
         walker,
         [](Scenario& f) { f.Group('A').SetMoraleRoll(iBattleGroup::MLM_POSITIVE); },
         {6, 4},
         0,
         "Begin A, Move A 6,4, End A, GoodMorale A"},
        {"a flight keeps the facing",
         kCentre,
         flier,
         none,
         {2, 4},
         0,
         "Begin A, Rotate A, Move A 2,4, Rotate A, End A"},
        {"a flight that ignores the facing asked for", kCentre, flier, none, {8, 2}, 1, "Begin A, Move A 8,2, End A"},
        {"a two-cell flier's head lands on the cell",
         {" . . . . . . . . . . .", ". . . . . . . . . . .", " . . . . . . . . . . .", ". . . . . . . . . . .",
          " . . . . a A . . . . .", ". . . . . . . . . . .", " . . . . . . . . . . .", ". . . . . . . . . . .",
          " . . . . . . . . . . B"},
         flier,
         none,
         {8, 4},
         0,
         "Begin A, Move A 8,4, End A"},
        {"a two-cell flier turning round is shifted so that its head lands on the cell",
         {" . . . . . . . . . . .", ". . . . . . . . . . .", " . . . . . . . . . . .", ". . . . . . . . . . .",
          " . . . . a A . . . . .", ". . . . . . . . . . .", " . . . . . . . . . . .", ". . . . . . . . . . .",
          " . . . . . . . . . . B"},
         flier,
         none,
         {2, 4},
         0,
         "Begin A, Rotate A, Move A 1,4, Rotate A, End A"},
        {"a group in the moat moving along it is hurt after the step and at the end",
         kMoat,
         walker,
         inMoat,
         {2, 5},
         1,
         "Begin A, Rotate A, Move A 2,5, Moat A, End A, Rotate A, Moat A",
         true},
        {"a group stepping out of the moat first is not hurt",
         kMoat,
         walker,
         inMoat,
         {4, 4},
         0,
         "Begin A, Move A 3,4, Move A 4,4, End A",
         true},
        {"the moat hurts nobody without a fort that has one",
         kMoat,
         walker,
         inMoat,
         {2, 5},
         1,
         "Begin A, Rotate A, Move A 2,5, End A, Rotate A"},
        // Nothing to walk: a pause still ends the turn.
        {"its own cell", kCentre, walker, none, {5, 4}, 1, "Delay"},
        {"a cell beyond its speed",
         kCentre,
         {{.letter = 'A', .side = 0, .speed = 1}, {'B', 1}},
         none,
         {8, 4},
         0,
         "Delay"},
        {"a cell beyond its speed, with good morale",
         kCentre,
         {{.letter = 'A', .side = 0, .speed = 1}, {'B', 1}},
         [](Scenario& f) { f.Group('A').SetMoraleRoll(iBattleGroup::MLM_POSITIVE); },
         {8, 4},
         0,
         "GoodMorale A"},
        {"standing in the moat with no way out",
         kMoat,
         {{.letter = 'A', .side = 0, .speed = 1}, {'B', 1}},
         inMoat,
         {6, 4},
         0,
         "Moat A",
         true},
    };
    for (const MoveCase& c : cases) {
        Scenario field(c.picture, c.stacks);
        ASSERT_EQ(field.Error(), "") << c.name;
        c.tweak(field);
        // Move reads its way from the group's distance map, and the host's PrepareDistMap merely
        // counts calls, so the test has to fill the map itself. It does so after the tweak, so
        // that the flood sees the changed cells and moat state.
        field.Flood('A', false);
        CommandHost host(field);
        // Moat cells alone do no harm on a move: one case keeps the same field and walk but has no
        // fort here, and expects no Moat act.
        if (c.moat) {
            host.fort = std::make_unique<iCastleFort>();
            host.fort->SetMoat(true);
        }
        // No round has been started in the turn order, so the unit is set directly on the host.
        host.GiveTurn('A');
        LogCapture log;
        iBattleCommands(host).Move(c.cell, c.facing);
        EXPECT_EQ(ActsText(field, host.acts), c.acts) << c.name << FieldText(field);
        // The act loop is started once even when the queue holds nothing but a pause.
        EXPECT_EQ(host.steps, 1) << c.name;
        EXPECT_EQ(log.Problems(), 0u) << c.name << "\n" << log.Dump();
    }
}

// Both ways out of Move write a closing line, and the one for a move to the group's own cell names
// its reason.
TEST_F(BattleCommands, MoveLogsItsStartAndEnd) {
    Scenario field(kCentre, {{'A', 0}, {'B', 1}});
    ASSERT_EQ(field.Error(), "");
    field.Flood('A', false);
    CommandHost host(field);
    host.GiveTurn('A');
    {
        LogCapture log;
        iBattleCommands(host).Move({6, 4}, 0);
        const auto lines = log.Find(80, "battle_engine");
        ASSERT_EQ(lines.size(), 2u) << log.Dump();
        EXPECT_EQ(lines[0].message, "iBattleEngine::Move(6,4){\r\n");
        EXPECT_EQ(lines[1].message, "} iBattleEngine::Move()\r\n");
    }
    LogCapture log;
    // The acts of the first move were queued but not played, so A still stands at 5,4 and this is
    // a move to its own cell.
    iBattleCommands(host).Move({5, 4}, 0);
    const auto lines = log.Find(80, "battle_engine");
    ASSERT_EQ(lines.size(), 2u) << log.Dump();
    EXPECT_EQ(lines[0].message, "iBattleEngine::Move(5,4){\r\n");
    EXPECT_EQ(lines[1].message, "} iBattleEngine::Move(pos == ipos)\r\n");
}

// Both cases ask for facing 1 and end with 0, the facing A began with, because the queued turns
// cancel out: one to the left before the moves and one back.
TEST_F(BattleCommands, MovePlaysToTheCellAndFacingItQueued) {
    struct Case {
        const char* name;
        std::vector<StackSetup> stacks;
        iPoint cell;
        uint8_t facing;
        iPoint pos;
        int32_t endFacing;
    };
    const std::vector<Case> cases = {
        {"walker", {{'A', 0}, {'B', 1}}, {3, 4}, 1, {3, 4}, 0},
        {"flier", {{.letter = 'A', .side = 0, .flies = true}, {'B', 1}}, {2, 4}, 1, {2, 4}, 0},
    };
    for (const Case& c : cases) {
        Scenario field(kCentre, c.stacks);
        ASSERT_EQ(field.Error(), "") << c.name;
        field.Flood('A', false);
        CommandHost host(field);
        host.GiveTurn('A');
        iBattleCommands(host).Move(c.cell, c.facing);
        Play(field, host.acts, &field.Driver());
        EXPECT_EQ(field.Group('A').Pos(), c.pos) << c.name;
        EXPECT_EQ(field.Group('A').Facing(), c.endFacing) << c.name;
        EXPECT_EQ(field.Group('A').State(), iBattleGroup::ST_IDLE) << c.name;
    }
}

// Rows hold eleven cells, x 0 to 10, so 11 is the first column off the field.
TEST_F(BattleCommands, MoveOffTheFieldOrWithoutAGroupWarnsAndEndsTheTurn) {
    Scenario field(kCentre, {{'A', 0}, {'B', 1}});
    ASSERT_EQ(field.Error(), "");
    field.Flood('A', false);
    CommandHost host(field);
    host.GiveTurn('A');
    {
        LogCapture log;
        iBattleCommands(host).Move({11, 4}, 0);
        EXPECT_EQ(ActsText(field, host.acts), "Delay");
        ASSERT_EQ(log.Count(40), 1u) << log.Dump();
        EXPECT_EQ(log.Find(40)[0].message, "a move to 11,4, off the battlefield: the group stays");
    }
    // Without this unit the host falls back on the turn order, which has no round and so no unit.
    // The queue still holds the Delay of the first move; that one Delay is expected again below
    // shows that Move clears the list before it fills it.
    host.current.reset();
    LogCapture log;
    iBattleCommands(host).Move({6, 4}, 0);
    EXPECT_EQ(ActsText(field, host.acts), "Delay");
    ASSERT_EQ(log.Count(40), 1u) << log.Dump();
    EXPECT_EQ(log.Find(40)[0].message, "a move to 6,4 with no creature group to make it");
}

// The way from 5,4 to 7,4 runs through 6,4, whose step code is overwritten. The walk is dropped as
// a whole, with no Begin or partial moves left in the queue, and the pause that ends the turn
// takes its place.
TEST_F(BattleCommands, AWalkOverACorruptStepCodeIsRefusedAndTheTurnStillEnds) {
    Scenario field(kCentre, {{'A', 0}, {'B', 1}});
    ASSERT_EQ(field.Error(), "");
    field.Flood('A', false);
    // The cell on the way names a step past the neighbour table.
    field.Group('A').DistMap().GetAt(6, 4).data[0].step = 9;
    CommandHost host(field);
    host.GiveTurn('A');
    LogCapture log;
    iBattleCommands(host).Move({7, 4}, 0);
    EXPECT_EQ(ActsText(field, host.acts), "Delay");
    ASSERT_EQ(log.Count(40, "pathfinding_battle"), 1u) << log.Dump();
    EXPECT_EQ(log.Find(40)[0].message, "step code 9 at 6,4 names no step");
    EXPECT_EQ(host.steps, 1);
}

// A shooter on the left, its target far on the right.
const Picture kRange = {" . . . . . . . . . . .", ". . . . . . . . . . .",  " . . . . . . . . . . .",
                        ". . . . . . . . . . .",  " . A . . . . B . . . .", ". . . . . . . . . . .",
                        " . . . . . . . . . . .", ". . . . . . . . . . .",  " . . . . . . . . . . ."};

// The penalty is an argument handed to Shot, not something it works out: one case passes 2 at five
// cells, where the range alone would give 1. The seed fixes the draws made during the command,
// which matters for the luck case.
struct ShotCase {
    const char* name;
    Picture picture;
    std::vector<StackSetup> stacks;
    Tweak tweak;
    iPoint cell;
    int32_t penalty;
    std::string acts;
    uint32_t seed = 1;
};

// After the last shot come the turn back, the pause, the moat's damage and good morale, in that
// order. A double shot is held to the shots left: with 3 it queues two, with 1 it queues one. No
// fort is set here, so unlike after a move, the group's own moat state is enough for the Moat act.
TEST_F(BattleCommands, ShotQueuesItsShotsAndTurns) {
    const auto none = [](Scenario&) {};
    // The mask is captured by value because the returned tweak runs long after this call has
    // ended.
    const auto perks = [](uint32_t p) { return [=](Scenario& f) { SetPerks(f, 'A', p); }; };
    const std::vector<StackSetup> archers = {{.letter = 'A', .side = 0, .shots = 3}, {'B', 1}};
    const std::vector<ShotCase> cases = {
        {"a plain shot", kRange, archers, none, {6, 4}, 1, "Shoot A>B, Delay"},
        {"the penalty goes into the shot", kRange, archers, none, {6, 4}, 2, "Shoot A>B /2, Delay"},
        {"a target behind: turn, shoot, turn back",
         {" . . . . . . . . . . .", ". . . . . . . . . . .", " B . . . . . . . . . .", ". . . . . . . . . . .",
          " . A . . . . . . . . .", ". . . . . . . . . . .", " . . . . . . . . . . .", ". . . . . . . . . . .",
          " . . . . . . . . . . ."},
         archers,
         none,
         {0, 2},
         1,
         "Rotate A, Shoot A>B, Rotate A, Delay"},
        {"a double shot with shots to spare",
         kRange,
         archers,
         perks(CPERK_DOUBLESHOT),
         {6, 4},
         1,
         "Shoot A>B, Delay, Shoot A>B, Delay"},
        {"a double shot with one shot left",
         kRange,
         {{.letter = 'A', .side = 0, .shots = 1}, {'B', 1}},
         perks(CPERK_DOUBLESHOT),
         {6, 4},
         1,
         "Shoot A>B, Delay"},
        {"good luck",
         kRange,
         archers,
         [](Scenario& f) { f.Group('A').FurtSkills()[FSK_LUCK] = 3; },
         {6, 4},
         1,
         "GoodLuck A, Shoot A>B luck+, Delay",
         testing_support::SeedForDraw(3, 100)},
        {"a shooter in the moat is hurt at the end",
         kRange,
         archers,
         [](Scenario& f) { f.Group('A').EnterMoat(); },
         {6, 4},
         1,
         "Shoot A>B, Delay, Moat A"},
        {"good morale is announced last",
         kRange,
         archers,
         [](Scenario& f) {
             f.Group('A').EnterMoat();
             f.Group('A').SetMoraleRoll(iBattleGroup::MLM_POSITIVE);
         },
         {6, 4},
         1,
         "Shoot A>B, Delay, Moat A, GoodMorale A"},
        // The undead and the lifeless around the target are spared, the target and
        // the living of either side are not.
        {"a lich's cloud",
         {" . . . . . . . . . . .", ". . . . . . . . . . .", " . . . . . . . . . . .", ". . . . . . U . . . .",
          " . A . . . D B C . . .", ". . . . . . H . . . .", " . . . . . . . . . . .", ". . . . . . . . . . .",
          " . . . . . . . . . . ."},
         {{.letter = 'A', .side = 0, .shots = 3}, {'B', 1}, {'C', 1}, {'D', 0}, {'U', 1}, {'H', 1}},
         [](Scenario& f) {
             // Perks go by creature type, so C and D must not share a type with B, U or H, or the
             // cloud would spare them. B is made undead to show that the target itself is hit all
             // the same.
             SetPerks(f, 'A', CPERK_LICHSHOOT);
             SetPerks(f, 'B', CPERK_UNDEAD);
             SetPerks(f, 'U', CPERK_UNDEAD);
             SetPerks(f, 'H', CPERK_LIFELESS);
         },
         {6, 4},
         1,
         "Shoot A>B,C,D, Delay"},
    };
    for (const ShotCase& c : cases) {
        Scenario field(c.picture, c.stacks);
        ASSERT_EQ(field.Error(), "") << c.name;
        c.tweak(field);
        field.Flood('A', false);
        CommandHost host(field);
        host.GiveTurn('A');
        // Seeding comes after the setup, so that draws made while building the field cannot shift
        // those of the command.
        SeededRandom seeded(c.seed);
        LogCapture log;
        iBattleCommands(host).Shot(c.cell, c.penalty);
        EXPECT_EQ(ActsText(field, host.acts), c.acts) << c.name << FieldText(field);
        EXPECT_EQ(host.steps, 1) << c.name;
        EXPECT_EQ(log.Problems(), 0u) << c.name << "\n" << log.Dump();
    }
}

// Unlike Move, Shot keeps what is already queued, here the leading Delay. The number of shots is
// settled when the command is given: with 2 left both are queued at once, and playing the list
// brings the count to 0.
TEST_F(BattleCommands, ShotAppendsToTheListAndCountsShotsWhenGiven) {
    Scenario field(kRange, {{.letter = 'A', .side = 0, .shots = 2}, {'B', 1}});
    ASSERT_EQ(field.Error(), "");
    SetPerks(field, 'A', CPERK_DOUBLESHOT);
    field.Flood('A', false);
    CommandHost host(field);
    host.GiveTurn('A');
    host.acts.PushBack(std::make_unique<iBattleAct_Delay>());
    iBattleCommands(host).Shot({6, 4}, 1);
    EXPECT_EQ(ActsText(field, host.acts), "Delay, Shoot A>B, Delay, Shoot A>B, Delay");
    Play(field, host.acts, &field.Driver());
    EXPECT_EQ(field.Group('A').Shots(), 0) << "both shots of the two counted at the command were fired";
}

// A tower's unit is no creature group, so Shot queues the pause alone and stays silent. A group's
// shot at an empty cell queues the same pause but also warns.
TEST_F(BattleCommands, ShotByAUnitOtherThanAGroupOrAtNoGroupEndsTheTurn) {
    Scenario field(kRange, {{.letter = 'A', .side = 0, .shots = 3}, {'B', 1}});
    ASSERT_EQ(field.Error(), "");
    field.Flood('A', false);
    CommandHost host(field);
    host.current = std::make_unique<iBattleUnit_Turret>(&field.Member(1), &field.Driver(), iCastleFort::ET_TOWER_MAIN);
    {
        LogCapture log;
        iBattleCommands(host).Shot({6, 4}, 1);
        EXPECT_EQ(ActsText(field, host.acts), "Delay");
        EXPECT_EQ(log.Problems(), 0u) << "a tower's turn is no fault";
    }
    // Shot appends, so the first Delay has to go before the second command's queue can be
    // compared.
    host.acts.Clear();
    host.GiveTurn('A');
    LogCapture log;
    iBattleCommands(host).Shot({9, 8}, 1);
    EXPECT_EQ(ActsText(field, host.acts), "Delay");
    ASSERT_EQ(log.Count(40), 1u) << log.Dump();
    EXPECT_EQ(log.Find(40)[0].message, "a shot at 9,8, where no living group stands");
}

// Two groups; A is faster and acts first.
const Picture kPair = {" . . . . . . . . . . .", ". . . . . . . . . . .",  " . . . . . . . . . . .",
                       ". . . . . . . . . . .",  " . . A . . . . . . . .", ". . . . . . . . . . .",
                       " . . . . . . . . . . .", ". . . . . . . . . . .",  " . . . . . . . . . . B"};
const std::vector<StackSetup> kPairStacks = {{.letter = 'A', .side = 0, .speed = 6}, {.letter = 'B', .side = 1}};

// A new iBattleCommands for each question is enough, because the turn is kept in the host. With no
// unit set on the host the answer comes from the turn order.
iBattleGroup* CurrentOf(CommandHost& host) {
    return iBattleCommands(host).CurrentGroup();
}

// The real turn order is used here, since a unit set with GiveTurn would override it and hide the
// turn passing to B. Waiting queues no acts: the next unit's distances and the announcement are
// asked for at once.
TEST_F(BattleCommands, WaitPassesTheTurnAndLogsIt) {
    Scenario field(kPair, kPairStacks);
    ASSERT_EQ(field.Error(), "");
    CommandHost host(field);
    host.turnSeq.NewRoundSequence(field.Assaulter(), field.Defender(), nullptr);
    ASSERT_EQ(CurrentOf(host), &field.Group('A'));
    // Drops whatever starting the round wrote, so that the log compared below holds the wait's
    // line alone.
    field.Driver().Clear();
    iBattleCommands(host).Wait();
    EXPECT_TRUE(field.Group('A').Waited());
    EXPECT_EQ(CurrentOf(host), &field.Group('B'));
    EXPECT_EQ(field.Driver().log, std::vector<std::string>{"Archers wait"});
    EXPECT_EQ(host.prepared, 1);
    EXPECT_EQ(host.announced, 1);
    EXPECT_TRUE(host.acts.IsEmpty());
}

// Defend answers false when the turn has passed within the call and true when an act has to run
// first. The defence is read beforehand because the command raises it.
TEST_F(BattleCommands, DefendPassesTheTurnAndTheLastOneOpensARound) {
    Scenario field(kPair, kPairStacks);
    ASSERT_EQ(field.Error(), "");
    CommandHost host(field);
    host.turnSeq.NewRoundSequence(field.Assaulter(), field.Defender(), nullptr);
    const int32_t defence = field.Group('A').FurtSkills()[FSK_DEFENCE];
    field.Driver().Clear();
    EXPECT_FALSE(iBattleCommands(host).Defend());
    EXPECT_EQ(field.Driver().log, std::vector<std::string>{"Archers defend 1"});
    EXPECT_GT(field.Group('A').FurtSkills()[FSK_DEFENCE], defence);
    EXPECT_EQ(CurrentOf(host), &field.Group('B'));
    EXPECT_EQ(host.rounds, 0);
    EXPECT_EQ(host.prepared, 1);
    EXPECT_EQ(host.announced, 1);

    // B is the last unit of the round, so this call also asks for a new one. The host just counts
    // that request and starts no sequence, yet the distances and the announcement are still asked
    // for a second time.
    EXPECT_FALSE(iBattleCommands(host).Defend());
    EXPECT_EQ(host.rounds, 1) << "the round's last unit defended";
    EXPECT_EQ(host.prepared, 2);
    EXPECT_EQ(host.announced, 2);
    EXPECT_TRUE(host.acts.IsEmpty());
}

// In the moat Defend queues the damage, starts the loop and answers true, leaving A as the current
// group. Good morale is set first so that the test can see the command take it away.
TEST_F(BattleCommands, DefendInTheMoatTakesTheDamageBeforeTheTurnPasses) {
    Scenario field(kPair, kPairStacks);
    ASSERT_EQ(field.Error(), "");
    CommandHost host(field);
    host.turnSeq.NewRoundSequence(field.Assaulter(), field.Defender(), nullptr);
    iBattleGroup& a = field.Group('A');
    a.EnterMoat();
    a.SetMoraleRoll(iBattleGroup::MLM_POSITIVE);
    EXPECT_TRUE(iBattleCommands(host).Defend());
    EXPECT_EQ(ActsText(field, host.acts), "Moat A");
    EXPECT_EQ(a.MoraleRoll(), iBattleGroup::MLM_NONE) << "no good morale after the moat";
    EXPECT_EQ(host.steps, 1);
    EXPECT_EQ(CurrentOf(host), &a) << "the turn passes when the act has run";
    EXPECT_EQ(host.prepared, 0);
    EXPECT_EQ(host.announced, 0) << "announcing the same group again would let a second command clear the list";
}

// With neither a unit set on the host nor a round in the turn order there is no current group.
// Both commands then warn and return before anything is announced.
TEST_F(BattleCommands, WaitAndDefendWithoutAGroupWarnAndChangeNothing) {
    Scenario field(kPair, kPairStacks);
    ASSERT_EQ(field.Error(), "");
    CommandHost host(field);
    LogCapture log;
    iBattleCommands(host).Wait();
    EXPECT_FALSE(iBattleCommands(host).Defend());
    ASSERT_EQ(log.Count(40), 2u) << log.Dump();
    EXPECT_EQ(log.Find(40)[0].message, "no creature group to wait");
    EXPECT_EQ(log.Find(40)[1].message, "no creature group to defend");
    EXPECT_EQ(host.announced, 0);
}

// The command only queues the shot; A's hit points are read before Play and drop by 50 while it
// runs.
TEST_F(BattleCommands, TurretShotHitsTheGroup) {
    Scenario field(kPair, kPairStacks);
    ASSERT_EQ(field.Error(), "");
    CommandHost host(field);
    host.current = std::make_unique<iBattleUnit_Turret>(&field.Member(1), &field.Driver(), iCastleFort::ET_TOWER_TOP);
    iBattleCommands(host).TurretShot(&field.Group('A'));
    EXPECT_EQ(ActsText(field, host.acts), "Turret>A, Delay");
    EXPECT_EQ(host.steps, 1);
    const int32_t before = field.Group('A').HitPointsLeft();
    Play(field, host.acts, &field.Driver());
    EXPECT_EQ(field.Group('A').HitPointsLeft(), before - 50);

    // Play has emptied the list, so the Delay compared below comes from the second call.
    host.current.reset();
    LogCapture log;
    iBattleCommands(host).TurretShot(&field.Group('A'));
    EXPECT_EQ(ActsText(field, host.acts), "Delay") << "no tower's turn: only the pause that ends it";
    EXPECT_EQ(log.Count(40), 1u);
}

// A side A hero with the ballistics level, for the catapult's volleys.
class CatapultBed {
public:
    // The army member is given the address of the bed's own hero, so the bed must stay in scope
    // while commands run. The unit is set on the host directly, which makes it the catapult's turn
    // without a round.
    CatapultBed(Scenario& field, int32_t ballistics) : host(field) {
        hero.AddConstFurtSkill(FSK_BALLISTICS, ballistics);
        field.Member(0).SetCaster(&hero);
        host.fort = std::make_unique<iCastleFort>();
        host.current = std::make_unique<iBattleUnit_Catapult>(&field.Member(0));
    }

    // Must stay declared before the hero, which is built from its address; members are initialised
    // in the order of their declaration.
    iHeroT proto{0, L"h", L"H", HERO_TYPE_KNIGHT, L"p"};
    iHero hero{&proto, 0, true};
    CommandHost host;
};

// Levels 0 and 1 fire one volley, 2 to 4 fire two. Levels outside that range are held to the
// nearest end with one warning: 9 fires like 4, and -1 like 0.
TEST_F(BattleCommands, CatapultFiresItsLevelsVolleys) {
    struct Case {
        int32_t level;
        int32_t volleys;
        bool warned;
    };
    for (const Case& c : {Case{0, 1, false}, Case{1, 1, false}, Case{2, 2, false}, Case{3, 2, false}, Case{4, 2, false},
                          Case{9, 2, true}, Case{-1, 1, true}}) {
        Scenario field(kPair, kPairStacks);
        ASSERT_EQ(field.Error(), "");
        CatapultBed bed(field, c.level);
        SeededRandom seeded(5);
        // A second generator with the same seed replays the draws, so the test can work out the
        // targets without touching the game's own generator.
        iRandomGen probe(5);
        LogCapture log;
        iBattleCommands(bed.host).CatapultShot(iCastleFort::ET_WALL_3);
        // Each volley's successor is chosen at once: one draw among the four walls.
        std::string expected;
        // The first volley hits the element named in the command; later ones hit the wall drawn
        // after the volley before.
        int32_t aim = iCastleFort::ET_WALL_3;
        for (int32_t v = 0; v < c.volleys; ++v) {
            if (v != 0) expected += ", ";
            expected += "Delay, Catapult fire, FortDmg " + std::to_string(aim) + ", Catapult rest, Delay";
            aim = kWalls[probe.Rand() % 4];
        }
        EXPECT_EQ(ActsText(field, bed.host.acts), expected) << "level " << c.level;
        // Equal states mean that the command drew as often as the loop above, once for each
        // volley. The choice after the last volley is drawn too, though no shot uses it.
        EXPECT_EQ(GameRand().State(), probe.State()) << "level " << c.level;
        EXPECT_EQ(bed.host.steps, 1);
        EXPECT_EQ(log.Count(40), c.warned ? 1u : 0u) << "level " << c.level << "\n" << log.Dump();
    }
}

// The probe has to follow the order of the draws: the second target, the unused choice after the
// last volley, then one damage roll for each volley as the list is played. Drawn targets are walls
// and the first target is the gate, so the two volleys cannot hit the same element.
TEST_F(BattleCommands, CatapultVolleysHitTheElementsChosenAtTheCommand) {
    Scenario field(kPair, kPairStacks);
    ASSERT_EQ(field.Error(), "");
    CatapultBed bed(field, 2);
    iCastleFort& fort = *bed.host.fort;
    SeededRandom seeded(11);
    iRandomGen probe(11);
    const auto second = kWalls[probe.Rand() % 4];
    probe.Rand();  // the choice after the last volley
    iBattleCommands(bed.host).CatapultShot(iCastleFort::ET_GATE);
    // A draw ending in 37 gives 137 damage and leaves the gate at 100 - 137 = -37: hit points are
    // not cut off at 0.
    const uint32_t first = 100 + probe.Rand() % 100;  // level 2: 100 to 199
    const uint32_t other = 100 + probe.Rand() % 100;
    Play(field, bed.host.acts, &field.Driver());
    EXPECT_EQ(fort.Element(iCastleFort::ET_GATE).hitPoints, 100 - int32_t(first));
    EXPECT_EQ(fort.Element(second).hitPoints, 100 - int32_t(other));
    EXPECT_EQ(fort.Element(second).elementState, iCastleFort::ES_DESTROYED) << "100 hit points, 100 or more damage";
    // The cast holds because CatapultBed put a catapult unit there. Playing the last Catapult rest
    // has ended the firing state.
    EXPECT_FALSE(static_cast<const iBattleUnit_Catapult*>(bed.host.current.get())->IsFiring());
}

TEST_F(BattleCommands, CatapultWithoutItsTurnOrAFortWarnsAndEndsTheTurn) {
    Scenario field(kPair, kPairStacks);
    ASSERT_EQ(field.Error(), "");
    CatapultBed bed(field, 1);
    bed.host.fort.reset();
    {
        LogCapture log;
        iBattleCommands(bed.host).CatapultShot(iCastleFort::ET_WALL_1);
        EXPECT_EQ(ActsText(field, bed.host.acts), "Delay");
        ASSERT_EQ(log.Count(40), 1u);
        EXPECT_EQ(log.Find(40)[0].message, "a catapult shot with no fortification");
    }
    bed.host.acts.Clear();
    bed.host.fort = std::make_unique<iCastleFort>();
    LogCapture log;
    // A target outside the elements is not refused. The volley is queued with -1 in its place,
    // along with a warning.
    iBattleCommands(bed.host).CatapultShot(static_cast<iCastleFort::ElementType>(12));
    EXPECT_EQ(ActsText(field, bed.host.acts), "Delay, Catapult fire, FortDmg -1, Catapult rest, Delay");
    ASSERT_EQ(log.Count(40), 1u);
    EXPECT_EQ(log.Find(40)[0].message, "catapult target 12 names no fortification element: the shot picks one");
}

// Stacks on cells: B dead under the living C, D two cells wide, H dead alone.
const Picture kCrowd = {" . . . . . . . . . . .", ". . . . . . . . . . .",  " . . . . . . . . . . .",
                        ". . . . . . . . . . .",  " . A . . . d D . . . .", ". . . . . . . . . . .",
                        " . . . H . . . . . . .", ". . . . . . . . . . .",  " . . . . . . . . . . C"};

// A lower-case letter in the picture is the tail of a two-cell stack, and either cell finds it.
// The flag lets the dead be found as well, but a living stack on the same cell comes first, as C
// shows once it is placed on H.
TEST_F(BattleCommands, FindGroupPrefersTheLivingAndFindsDeadOnlyWhenAsked) {
    Scenario field(kCrowd, {{'A', 0}, {'C', 1}, {'D', 1}, {.letter = 'H', .side = 0, .alive = false}});
    ASSERT_EQ(field.Error(), "");
    CommandHost host(field);
    const iBattleCommands commands(host);
    EXPECT_EQ(commands.FindGroup({1, 4}, false), &field.Group('A'));
    EXPECT_EQ(commands.FindGroup({5, 4}, false), &field.Group('D')) << "the tail cell";
    EXPECT_EQ(commands.FindGroup({6, 4}, false), &field.Group('D'));
    EXPECT_EQ(commands.FindGroup({3, 6}, false), nullptr);
    EXPECT_EQ(commands.FindGroup({3, 6}, true), &field.Group('H'));
    EXPECT_EQ(commands.FindGroup({4, 4}, true), nullptr);
    // The living stack that moved onto the dead one's cell wins.
    field.Group('C').Place({3, 6});
    EXPECT_EQ(commands.FindGroup({3, 6}, true), &field.Group('C'));
}

// The army member, when given, limits the search to its own stacks, so side B's member does not
// find H. The last flag parts the dead: set, it finds the undead; clear, it finds those that are
// neither undead nor ghosts.
TEST_F(BattleCommands, FindAllGroupsAnswersTheLivingOrTheRaisableDead) {
    Scenario field(kCrowd, {{'A', 0}, {'C', 1}, {'D', 1}, {.letter = 'H', .side = 0, .alive = false}});
    ASSERT_EQ(field.Error(), "");
    CommandHost host(field);
    const iBattleCommands commands(host);
    using Groups = std::vector<iBattleGroup*>;
    iBattleGroup* h = &field.Group('H');
    EXPECT_EQ(commands.FindAllGroups({3, 6}, nullptr, true, false), Groups{h});
    EXPECT_EQ(commands.FindAllGroups({3, 6}, &field.Member(0), false, false), Groups{h});
    EXPECT_EQ(commands.FindAllGroups({3, 6}, &field.Member(1), true, false), Groups{});
    EXPECT_EQ(commands.FindAllGroups({3, 6}, nullptr, true, true), Groups{}) << "H is no undead";
    SetPerks(field, 'H', CPERK_UNDEAD);
    EXPECT_EQ(commands.FindAllGroups({3, 6}, nullptr, true, true), Groups{h});
    EXPECT_EQ(commands.FindAllGroups({3, 6}, nullptr, true, false), Groups{});
    SetPerks(field, 'H', CPERK_GHOST);
    EXPECT_EQ(commands.FindAllGroups({3, 6}, nullptr, true, false), Groups{}) << "ghosts never rise";
    // H must be raisable again here; otherwise the answers below would leave it out for its perks
    // and prove nothing about C standing on the cell.
    SetPerks(field, 'H', 0);
    field.Group('C').Place({3, 6});
    EXPECT_EQ(commands.FindAllGroups({3, 6}, nullptr, true, false), Groups{&field.Group('C')})
        << "never the dead beside the living";
    EXPECT_EQ(commands.FindAllGroups({3, 6}, &field.Member(0), true, false), Groups{})
        << "the dead of side A are not looked at while side B's stack lives there";
}

// Range and walls each double the penalty, and the two multiply. From 1,4 to 8,4 is seven cells
// and costs nothing; 9,4 is eight and gives 2, or 2 * 2 = 4 with a standing tower in between. Side
// B's shooter at 9,4 pays for its eight cells alone.
TEST_F(BattleCommands, ShotPenaltyForRangeAndWalls) {
    struct Case {
        const char* name;
        iPoint shooter;
        size_t side;
        iPoint cell;
        bool fort;
        // Needs fort to be set in the same case, since the wall is reached through the host's
        // fort.
        bool wallDown;  // wall 3 destroyed
        int32_t penalty;
    };
    const std::vector<Case> cases = {
        {"seven cells", {1, 4}, 0, {8, 4}, false, false, 1},
        {"eight cells", {1, 4}, 0, {9, 4}, false, false, 2},
        {"short of every element", {1, 4}, 0, {5, 4}, true, false, 1},
        {"past a standing tower", {1, 4}, 0, {8, 4}, true, false, 2},
        {"far, past a standing tower", {1, 4}, 0, {9, 4}, true, false, 4},
        {"onto a standing wall", {1, 3}, 0, {8, 3}, true, false, 2},
        {"onto a destroyed wall", {1, 3}, 0, {8, 3}, true, true, 1},
        {"the castle's own shooter ignores walls", {9, 4}, 1, {1, 4}, true, false, 2},
    };
    for (const Case& c : cases) {
        Scenario field(kPair, {{'A', 0}, {'B', 1}});
        ASSERT_EQ(field.Error(), "");
        iBattleGroup& shooter = field.Group(c.side == 0 ? 'A' : 'B');
        // The shooter is moved from where the picture put it. CalcShotPenalty takes the group as
        // an argument, so no turn is given and no distances are flooded.
        shooter.Place(c.shooter);
        CommandHost host(field);
        if (c.fort) host.fort = std::make_unique<iCastleFort>();
        // A wall starts with 100 hit points, so this one hit brings it down.
        if (c.wallDown) host.fort->Element(iCastleFort::ET_WALL_3).Attack(100);
        EXPECT_EQ(iBattleCommands(host).CalcShotPenalty(shooter, c.cell), c.penalty) << c.name;
    }
}

}  // namespace
