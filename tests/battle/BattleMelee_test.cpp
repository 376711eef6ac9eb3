// The strike command: the exact acts it queues for stacks drawn on a field, from the
// approach to the return flight, and the luck rolls it makes when it is given.
#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <functional>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "BattleCommandBed.h"
#include "BattleFieldText.h"
#include "battle/BattleCommands.h"
#include "battle/BattleFieldReach.h"
#include "core/CreatureDesc.h"
#include "support/LogCapture.h"
#include "support/SeededRandom.h"

namespace {

class BattleMelee : public testing_support::BattleTestBed {};

using battle_text::ActsText;
using battle_text::CommandHost;
using battle_text::FieldText;
using battle_text::Picture;
using battle_text::Scenario;
using battle_text::StackSetup;
using testing_support::LogCapture;
using testing_support::SeededRandom;
using Tweak = std::function<void(Scenario&)>;

// A seed whose successive draws, taken modulo 100, pass each test in turn.
uint32_t SeedForRolls(const std::vector<std::function<bool(uint32_t)>>& rolls) {
    // Seeds are tried upward from 1, so the smallest fitting one is returned and the choice is the
    // same on each run. The search has no upper end: a set of tests that no seed can pass would
    // keep it looping for good.
    for (uint32_t seed = 1;; ++seed) {
        // A generator of its own starts afresh for each seed, so the search does not advance the
        // game's generator.
        iRandomGen probe(seed);
        bool all = true;
        for (const auto& roll : rolls) {
            // One draw is consumed per test, in list order, because the second test has to see the
            // second draw. With two tests of r < 15, a seed that gives 7 and then 40 is dropped at
            // the second draw.
            const uint32_t r = probe.Rand() % 100;
            if (!roll(r)) {
                all = false;
                break;
            }
        }
        if (all) return seed;
    }
}

// Keeps the order of the list and prints the direction mask in hex, the cell in decimal. A space
// follows each entry, so an expected text such as {0x101 3,4} has to end in one too, and an empty
// list prints nothing.
std::string MeleeText(const std::vector<iBattleGroup::iMeleeEntry>& entries) {
    std::ostringstream out;
    for (const auto& e : entries)
        out << "{0x" << std::hex << e.mask << std::dec << " " << e.cell.x << "," << e.cell.y << "} ";
    return out.str();
}

// The penalty stands before the cell: {2 9,4} is a target at 9,4 with penalty 2. As in MeleeText,
// each entry brings its own trailing space.
std::string ShootText(const std::vector<iBattleGroup::iShootEntry>& entries) {
    std::ostringstream out;
    for (const auto& e : entries) out << "{" << e.penalty << " " << e.cell.x << "," << e.cell.y << "} ";
    return out.str();
}

// Writes to the global creature table, not to the stack, so other stacks of the same creature type
// get the perks as well. The value replaces what the row held; perks that should work together
// must be passed in one call, joined with |.
void SetPerks(Scenario& field, char letter, uint32_t perks) {
    CREAT_DESC[field.Group(letter).Type()].perks = perks;
}

// A beside B on row 4, facing each other.
const Picture kFaceToFace = {" . . . . . . . . . . .", ". . . . . . . . . . .",  " . . . . . . . . . . .",
                             ". . . . . . . . . . .",  " . . . A B . . . . . .", ". . . . . . . . . . .",
                             " . . . . . . . . . . .", ". . . . . . . . . . .",  " . . . . . . . . . . ."};
// A two steps from B.
const Picture kApart = {" . . . . . . . . . . .", ". . . . . . . . . . .",  " . . . . . . . . . . .",
                        ". . . . . . . . . . .",  " . A . . B . . . . . .", ". . . . . . . . . . .",
                        " . . . . . . . . . . .", ". . . . . . . . . . .",  " . . . . . . . . . . ."};

// One strike and the acts expected from it. The loop applies the tweak, floods the field from A
// and then gives the command, so a row describes the field as it stands just before the strike.
struct MeleeCase {
    const char* name;
    Picture picture;
    std::vector<StackSetup> stacks;
    Tweak tweak;  // perks, luck, morale, blindness, retaliations, the moat
    iPoint cell;  // struck
    // The side of the struck cell on which the attacker stands when it strikes. With the target at
    // 4,4, MDIR_LEFT means a strike from 3,4.
    int32_t dir;
    // The whole list in order, as ActsText writes it, so an extra, missing or swapped act fails
    // the row.
    std::string acts;
    bool moat = false;  // a siege whose fort has a moat
    // One test per luck draw, in the order the exchange makes them. A row that leaves this empty
    // runs with seed 1.
    std::vector<std::function<bool(uint32_t)>> rolls = {};
};

// Letter and side, with the other StackSetup fields left at their defaults. The sides differ, so A
// and B are enemies.
const std::vector<StackSetup> kAB = {{'A', 0}, {'B', 1}};

TEST_F(BattleMelee, QueuesTheWholeExchange) {
    // The inner lambda is called from the loop long after perks has returned, so it has to hold
    // the letter and the bits by value.
    const auto perks = [](char letter, uint32_t p) { return [=](Scenario& f) { SetPerks(f, letter, p); }; };
    const auto none = [](Scenario&) {};
    // In kApart A starts at 1,4 and B stands at 4,4, so a strike from MDIR_LEFT needs the cell 3,4
    // and the walk there is the two moves 2,4 and 3,4. Where both stacks turn, the turns are
    // undone in reverse: Rotate A, Rotate B, the exchange, Rotate B, Rotate A.
    const std::vector<MeleeCase> cases = {
        {"where it stands, facing the target",
         kFaceToFace,
         kAB,
         none,
         {4, 4},
         MDIR_LEFT,
         "Strike A>B, Retaliate B>A, Delay"},
        {"walking up",
         kApart,
         kAB,
         none,
         {4, 4},
         MDIR_LEFT,
         "Begin A, Move A 2,4, Move A 3,4, End A, Strike A>B, Retaliate B>A, Delay"},
        {"a target showing its back turns and turns back",
         kFaceToFace,
         {{'A', 0}, {.letter = 'B', .side = 1, .facing = 0}},
         none,
         {4, 4},
         MDIR_LEFT,
         "Rotate B, Strike A>B, Retaliate B>A, Rotate B, Delay"},
        {"striking behind itself: both turn, both turn back",
         {" . . . . . . . . . . .", ". . . . . . . . . . .", " . . . . . . . . . . .", ". . . . . . . . . . .",
          " . . . . B A . . . . .", ". . . . . . . . . . .", " . . . . . . . . . . .", ". . . . . . . . . . .",
          " . . . . . . . . . . ."},
         kAB,
         none,
         {4, 4},
         MDIR_RIGHT,
         "Rotate A, Rotate B, Strike A>B, Retaliate B>A, Rotate B, Rotate A, Delay"},
        {"a two-cell walker whose tail lies on the attack position turns round onto it",
         {" . . . . . . . . . . .", ". . . . . . . . . . .", " . . . . . . . . . . .", ". . . . . . . . . . .",
          " . B a A . . . . . . .", ". . . . . . . . . . .", " . . . . . . . . . . .", ". . . . . . . . . . .",
          " . . . . . . . . . . ."},
         kAB,
         none,
         {1, 4},
         MDIR_RIGHT,
         "Rotate A, Rotate B, Strike A>B, Retaliate B>A, Rotate B, Rotate A, Delay"},
        {"a two-cell walker over the two cells above the target",
         {" . . . . . . . . . . .", ". . . . . . . . . . .", " . . . . . . . . . . .", ". . . . a A . . . . .",
          " . . . . B . . . . . .", ". . . . C . . . . . .", " . . . . . . . . . . .", ". . . . . . . . . . .",
          " . . . . . . . . . . ."},
         {{'A', 0}, {'B', 1}, {'C', 1}},
         perks('A', CPERK_TWOHEXATTACK),
         {4, 4},
         MDIR_ABOVE,
         "Strike A>B, Retaliate B>A, Delay"},
        {"no answer to a non-retaliating attacker",
         kFaceToFace,
         kAB,
         perks('A', CPERK_NONRETALATTACK),
         {4, 4},
         MDIR_LEFT,
         "Strike A>B, Delay"},
        {"an unanswered double strike pauses between the strikes",
         kFaceToFace,
         kAB,
         perks('A', CPERK_NONRETALATTACK | CPERK_DOUBLEATTACK),
         {4, 4},
         MDIR_LEFT,
         "Strike A>B, Delay, Strike A>B, Delay"},
        {"an answered double strike does not",
         kFaceToFace,
         kAB,
         perks('A', CPERK_DOUBLEATTACK),
         {4, 4},
         MDIR_LEFT,
         "Strike A>B, Retaliate B>A, Strike A>B, Delay"},
        {"a target that has retaliated this round",
         kFaceToFace,
         kAB,
         [](Scenario& f) { f.Group('B').AddRetaliation(); },
         {4, 4},
         MDIR_LEFT,
         "Strike A>B, Delay"},
        {"COUNTERSTRIKE 1 answers a second time",
         kFaceToFace,
         kAB,
         [](Scenario& f) {
             // Counts one retaliation as already made. The row before shows that this alone keeps
             // B from answering, so the answer expected here comes from the skill.
             f.Group('B').AddRetaliation();
             f.Group('B').FurtSkills()[FSK_COUNTERSTRIKE] = 1;
         },
         {4, 4},
         MDIR_LEFT,
         "Strike A>B, Retaliate B>A, Delay"},
        {"a target that retaliates to all",
         kFaceToFace,
         kAB,
         [](Scenario& f) {
             // Two retaliations already made are more than a stack with COUNTERSTRIKE 1 could
             // need, so the answer can only come from the perk that lifts the limit.
             f.Group('B').AddRetaliation();
             f.Group('B').AddRetaliation();
             SetPerks(f, 'B', CPERK_RETALTOALL);
         },
         {4, 4},
         MDIR_LEFT,
         "Strike A>B, Retaliate B>A, Delay"},
        {"a blinded target without strength left",
         kFaceToFace,
         kAB,
         [](Scenario& f) {
             f.Group('B').SetBlinded(true);
             // Strength 0 means no answer at all, not an answer divided by zero. The next row
             // covers the nonzero case.
             f.Group('B').SetBlindRetaliation(0);
         },
         {4, 4},
         MDIR_LEFT,
         "Strike A>B, Delay"},
        {"a blinded target answers with its blind strength as divisor",
         kFaceToFace,
         kAB,
         [](Scenario& f) {
             f.Group('B').SetBlinded(true);
             // The value comes out as the divisor of the answer, /2 in the expected text; A's own
             // strike carries none.
             f.Group('B').SetBlindRetaliation(2);
         },
         {4, 4},
         MDIR_LEFT,
         "Strike A>B, Retaliate B>A /2, Delay"},
        {"good luck of the strike, bad luck of the answer",
         kFaceToFace,
         kAB,
         [](Scenario& f) {
             // The two stacks get opposite luck so that a mixed-up owner would show. The first
             // draw below 15 belongs to A's strike and gives luck+, the second belongs to B's
             // answer and gives luck-.
             f.Group('A').FurtSkills()[FSK_LUCK] = 3;
             f.Group('B').FurtSkills()[FSK_LUCK] = -3;
         },
         {4, 4},
         MDIR_LEFT,
         "GoodLuck A, Strike A>B luck+, BadLuck B, Retaliate B>A luck-, Delay",
         false,
         {[](uint32_t r) { return r < 15; }, [](uint32_t r) { return r < 15; }}},
        {"good morale ends the list",
         kFaceToFace,
         kAB,
         [](Scenario& f) { f.Group('A').SetMoraleRoll(iBattleGroup::MLM_POSITIVE); },
         {4, 4},
         MDIR_LEFT,
         "Strike A>B, Retaliate B>A, Delay, GoodMorale A"},
        {"a strike through two cells hits the stack behind, a friend too",
         {" . . . . . . . . . . .", ". . . . . . . . . . .", " . . . . . . . . . . .", ". . . . . . . . . . .",
          " . . . A B C . . . . .", ". . . . . . . . . . .", " . . . . . . . . . . .", ". . . . . . . . . . .",
          " . . . . . . . . . . ."},
         {{'A', 0}, {'B', 1}, {'C', 0}},
         perks('A', CPERK_TWOHEXATTACK),
         {4, 4},
         MDIR_LEFT,
         "Strike A>B,C, Retaliate B>A, Delay"},
        {"a strike on every enemy around the cell it strikes from, not on friends",
         {" . . . . . . . . . . .", ". . . . . . . . . . .", " . . . . . . . . . . .", ". . . H . . . . . . .",
          " . A . . B . . . . . .", ". . . D . . . . . . .", " . . . . . . . . . . .", ". . . . . . . . . . .",
          " . . . . . . . . . . ."},
         {{'A', 0}, {'B', 1}, {'D', 0}, {'H', 1}},
         perks('A', CPERK_ADJACENTATTACK),
         {4, 4},
         MDIR_LEFT,
         "Begin A, Move A 2,4, Move A 3,4, End A, Strike A>B,H, Retaliate B>A, Delay"},
        {"a walker that turns on its way turns back after the exchange",
         {" . . . . . . . . . . .", ". . . . . . . . . . .", " . . . . . . . . . . .", ". . . . . . . . . . .",
          " . B . . A . . . . . .", ". . . . . . . . . . .", " . . . . . . . . . . .", ". . . . . . . . . . .",
          " . . . . . . . . . . ."},
         kAB,
         none,
         {1, 4},
         MDIR_RIGHT,
         "Begin A, Rotate A, Move A 3,4, Move A 2,4, End A, Rotate B, Strike A>B, Retaliate B>A, Rotate B, Rotate A, "
         "Delay"},
        {"a flier that turns to fly in turns back after the exchange",
         {" . . . . . . . . . . .", ". . . . . . . . . . .", " . . . . . . . . . . .", ". . . . . . . . . . .",
          " . B . . . A . . . . .", ". . . . . . . . . . .", " . . . . . . . . . . .", ". . . . . . . . . . .",
          " . . . . . . . . . . ."},
         {{.letter = 'A', .side = 0, .flies = true}, {'B', 1}},
         none,
         {1, 4},
         MDIR_RIGHT,
         "Begin A, Rotate A, Move A 2,4, End A, Rotate B, Strike A>B, Retaliate B>A, Rotate B, Rotate A, Delay"},
        {"a jousting walker strikes harder for each step",
         kApart,
         kAB,
         perks('A', CPERK_JOUSTING),
         {4, 4},
         MDIR_LEFT,
         "Begin A, Move A 2,4, Move A 3,4, End A, Strike A>B +10%, Retaliate B>A, Delay"},
        {"a jousting target answers without the charge of its own last turn",
         kFaceToFace,
         kAB,
         [](Scenario& f) {
             // B gets the perk and a distance of 4 on its own cell, as a walk of its own could
             // have left there. If the answer took its charge from that entry, the expected
             // Retaliate B>A would carry a percentage, as A's strike does in the row before.
             SetPerks(f, 'B', CPERK_JOUSTING);
             iBattleGroup& b = f.Group('B');
             b.DistMap().GetAt(b.Pos().x, b.Pos().y).data[0].dist = 4;
         },
         {4, 4},
         MDIR_LEFT,
         "Strike A>B, Retaliate B>A, Delay"},
        {"a walker that cannot reach strikes from where it stands",
         kApart,
         {{.letter = 'A', .side = 0, .speed = 1}, {'B', 1}},
         none,
         {4, 4},
         MDIR_LEFT,
         "Strike A>B, Retaliate B>A, Delay"},
        {"a flier flies in, strikes and flies back",
         {" . . . . . . . . . . .", ". . . . . . . . . . .", " . . . . . . . . . . .", ". . . . . . . . . . .",
          " . A . . . B . . . . .", ". . . . . . . . . . .", " . . . . . . . . . . .", ". . . . . . . . . . .",
          " . . . . . . . . . . ."},
         {{.letter = 'A', .side = 0, .flies = true}, {'B', 1}},
         perks('A', CPERK_RETURN),
         {5, 4},
         MDIR_LEFT,
         "Begin A, Move A 4,4, End A, Strike A>B, Retaliate B>A, Delay, Begin A, Rotate A, Move A 1,4, Rotate A, "
         "End A"},
        {"a walker stepping into the moat takes its damage at once",
         {" . . . . . . . . . . .", ". . . . . . . . . . .", " . . . . . . . . . . .", ". . . . . . . . . . .",
          " . A ~ B . . . . . . .", ". . . . . . . . . . .", " . . . . . . . . . . .", ". . . . . . . . . . .",
          " . . . . . . . . . . ."},
         kAB,
         none,
         {3, 4},
         MDIR_LEFT,
         "Begin A, Move A 2,4, Moat A, End A, Strike A>B, Retaliate B>A, Delay",
         true},
    };
    for (const MeleeCase& c : cases) {
        // Each row builds a new field, so retaliations, blindness and luck set on the stacks by
        // one tweak do not carry over to the next row.
        Scenario field(c.picture, c.stacks);
        ASSERT_EQ(field.Error(), "") << c.name;
        // The tweak comes before the flood and the command, so both work on the changed stacks.
        c.tweak(field);
        // Passing false keeps the flood within the speed of the stack, and the approach rests on
        // it: with speed 1, A cannot get from 1,4 to 3,4, and that row expects a strike without
        // any move.
        field.Flood('A', false);
        CommandHost host(field);
        // Drawing ~ marks the cell as moat on the field; the host is also given a fort with a moat
        // for this row, which expects the act Moat A right after the step onto 2,4.
        if (c.moat) {
            host.fort = std::make_unique<iCastleFort>();
            host.fort->SetMoat(true);
        }
        host.GiveTurn('A');
        // The seed is set after the field and the host are ready and directly before the command,
        // so the first draw of the strike is the first draw of the seed. SeedForRolls found it
        // with draws counted from the same point.
        SeededRandom seeded(c.rolls.empty() ? 1 : SeedForRolls(c.rolls));
        LogCapture log;
        iBattleCommands(host).Melee(c.cell, c.dir);
        EXPECT_EQ(ActsText(field, host.acts), c.acts) << c.name << FieldText(field);
        // One command counts as one step, however many acts it has queued.
        EXPECT_EQ(host.steps, 1) << c.name;
        EXPECT_EQ(log.Problems(), 0u) << c.name << "\n" << log.Dump();
    }
}

TEST_F(BattleMelee, DrawsOneLuckRollPerStrikeInTheirOrder) {
    struct Case {
        const char* name;
        // Given to A, the attacker; B has no perks set by this test.
        uint32_t perks;
        // How often the command has to draw, the answer of B included.
        int draws;
    };
    // Strike, answer, second strike: one roll each, nothing else.
    for (const Case& c : {Case{"strike and answer", 0, 2}, Case{"no answer", CPERK_NONRETALATTACK, 1},
                          Case{"double strike answered", CPERK_DOUBLEATTACK, 3},
                          Case{"around and behind", CPERK_ADJACENTATTACK | CPERK_TWOHEXATTACK, 2}}) {
        Scenario field(kFaceToFace, kAB);
        ASSERT_EQ(field.Error(), "");
        // Written for 0 as well, since SetPerks replaces the row and the first case should not
        // rest on what the table held before.
        SetPerks(field, 'A', c.perks);
        field.Flood('A', false);
        CommandHost host(field);
        host.GiveTurn('A');
        // The game's generator and the probe start from the same seed. The probe is then advanced
        // by hand as often as the case expects.
        SeededRandom seeded(77);
        iRandomGen probe(77);
        for (int i = 0; i < c.draws; ++i) probe.Rand();
        iBattleCommands(host).Melee({4, 4}, MDIR_LEFT);
        // Comparing states catches a draw too many as well as one too few, which the list of acts
        // would not show while both stacks have no luck set.
        EXPECT_EQ(GameRand().State(), probe.State()) << c.name;
    }
}

TEST_F(BattleMelee, ReplacesWhatTheListHeld) {
    Scenario field(kFaceToFace, kAB);
    ASSERT_EQ(field.Error(), "");
    field.Flood('A', false);
    CommandHost host(field);
    host.GiveTurn('A');
    // The list takes ownership of this act. It names B, so if the command appended to the list
    // instead of replacing it, the text would start with an act that a strike by A cannot have
    // queued.
    host.acts.PushBack(std::make_unique<iBattleAct_GoodMorale>(&field.Group('B')));
    iBattleCommands(host).Melee({4, 4}, MDIR_LEFT);
    EXPECT_EQ(ActsText(field, host.acts), "Strike A>B, Retaliate B>A, Delay");
}

TEST_F(BattleMelee, RefusedStrikesWarnAndStillEndTheTurn) {
    struct Case {
        const char* name;
        iPoint cell;
        // Signed, so that -1 can be passed as well as 12; both are refused as no such direction
        // before the cell matters.
        int32_t dir;
        bool turn;  // the current unit is A
        std::string warning;
    };
    const std::vector<Case> cases = {
        {"no group on the cell",
         {7, 7},
         MDIR_LEFT,
         true,
         "no strike at 7,7 from direction 10: no living group stands there"},
        {"a direction past the table", {4, 4}, 12, true, "no strike at 4,4 from direction 12: no such direction"},
        {"a negative direction", {4, 4}, -1, true, "no strike at 4,4 from direction -1: no such direction"},
        {"its own cell", {3, 4}, MDIR_LEFT, true, "no strike at 3,4 from direction 10: the group would strike itself"},
        {"no creature group's turn",
         {4, 4},
         MDIR_LEFT,
         false,
         "no strike at 4,4 from direction 10: no creature group strikes"},
    };
    // Field and host are built anew for each refusal, so the act, the step and the warning counted
    // below come from one command.
    for (const Case& c : cases) {
        Scenario field(kFaceToFace, kAB);
        ASSERT_EQ(field.Error(), "");
        field.Flood('A', false);
        CommandHost host(field);
        // Without this call the host has no creature group whose turn it is, which is the last
        // refusal in the table.
        if (c.turn) host.GiveTurn('A');
        LogCapture log;
        iBattleCommands(host).Melee(c.cell, c.dir);
        // A refused strike queues no part of the exchange, but the list is not left empty: the
        // lone Delay together with the one step lets the battle go on.
        EXPECT_EQ(ActsText(field, host.acts), "Delay") << c.name;
        EXPECT_EQ(host.steps, 1) << c.name;
        // Exactly one entry is required, and the assertion stops the test otherwise, because the
        // next line reads element 0.
        ASSERT_EQ(log.Count(40, "battle_engine"), 1u) << c.name << "\n" << log.Dump();
        EXPECT_EQ(log.Find(40, "battle_engine")[0].message, c.warning) << c.name;
    }
}

// From the reach the turn begins with to the acts of the command its caller picks:
// the reachable cells, the melee and shoot entries, then the command on the first entry.
TEST_F(BattleMelee, TheFirstEntryOfTheReachGivesTheseActs) {
    struct Case {
        const char* name;
        Picture picture;
        std::vector<StackSetup> stacks;
        Picture reach;
        std::string melee;
        std::string shots;
        std::string acts;
    };
    // The obstacle at 2,4 sends A over 2,3 to 3,3, which uses up its speed of 2 and ends beside B
    // at 3,4. The shooter with speed 1 gets to no cell beside an enemy, so its melee text is empty
    // and the row goes on to the shot.
    const std::vector<Case> cases = {
        {"a walker around an obstacle",
         {" . . . . . . . . . . .", ". . . . . . . . . . .", " . . . . . . . . . . .", ". . . . . . . . . . .",
          " . A # B . . . . . . .", ". . . . . . . . . . .", " . . . . . . . . . . .", ". . . . . . . . . . .",
          " . . . . . . . . . . ."},
         {{.letter = 'A', .side = 0, .speed = 2}, {'B', 1}},
         {" . . . . . . . . . . .", ". . . . . . . . . . .", " * * * . . . . . . . .", "* * * * . . . . . . .",
          " * A # B . . . . . . .", "* * * * . . . . . . .", " * * * . . . . . . . .", ". . . . . . . . . . .",
          " . . . . . . . . . . ."},
         "{0x101 3,4} ",
         "",
         "Begin A, Move A 2,3, Move A 3,3, End A, Strike A>B, Retaliate B>A, Delay"},
        {"a shooter with two targets, one far",
         {" . . . . . . . . . . .", ". . . . . C . . . . .", " . . . . . . . . . . .", ". . . . . . . . . . .",
          " . A . . . . . . . B .", ". . . . . . . . . . .", " . . . . . . . . . . .", ". . . . . . . . . . .",
          " . . . . . . . . . . ."},
         {{.letter = 'A', .side = 0, .speed = 1, .shots = 2}, {'B', 1}, {'C', 1}},
         {" . . . . . . . . . . .", ". . . . . C . . . . .", " . . . . . . . . . . .", ". * * . . . . . . . .",
          " * A * . . . . . . B .", ". * * . . . . . . . .", " . . . . . . . . . . .", ". . . . . . . . . . .",
          " . . . . . . . . . . ."},
         "",
         "{2 9,4} {1 5,1} ",
         "Shoot A>B /2, Delay"},
    };
    for (const Case& c : cases) {
        Scenario field(c.picture, c.stacks);
        ASSERT_EQ(field.Error(), "") << c.name;
        CommandHost host(field);
        host.GiveTurn('A');
        iBattleCommands commands(host);
        // The lambda holds commands by reference, so commands has to outlive the call that
        // prepares the maps.
        const ShotPenaltyFn penalty = [&](const iBattleGroup& g, const iPoint& cell) {
            return commands.CalcShotPenalty(g, cell);
        };
        // Fills the reach, the melee entries and the shoot entries of A in one call. The checks
        // below read them, so they must come after it, and a failed call ends the test.
        ASSERT_TRUE(PrepareBattleDistMaps(field.Base(), nullptr, field.Assaulter(), field.Defender(), &field.Group('A'),
                                          ReachScope::HUMAN_TURN, penalty));
        const iBattleGroup& a = field.Group('A');
        EXPECT_TRUE(battle_text::SamePicture(c.reach, field.ReachPicture('A'))) << c.name;
        EXPECT_EQ(MeleeText(a.MeleeEntries()), c.melee) << c.name;
        EXPECT_EQ(ShootText(a.ShootEntries()), c.shots) << c.name;
        if (!a.MeleeEntries().empty()) {
            const iBattleGroup::iMeleeEntry& entry = a.MeleeEntries().front();
            // The mask has one bit per direction, and the number of trailing zeros is the lowest
            // direction set. For 0x101, with bits 0 and 8 set, that is direction 0, and the acts
            // show the strike at 3,4 being made from 3,3.
            commands.Melee(entry.cell, std::countr_zero(entry.mask));
        } else {
            ASSERT_FALSE(a.ShootEntries().empty()) << c.name;
            // The penalty worked out during preparation is handed on unchanged. For the first
            // entry, {2 9,4}, it comes back as the /2 in Shoot A>B /2.
            commands.Shot(a.ShootEntries().front().cell, a.ShootEntries().front().penalty);
        }
        EXPECT_EQ(ActsText(field, host.acts), c.acts) << c.name << FieldText(field);
    }
}

}  // namespace
