#include <gtest/gtest.h>

#include <cctype>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "BattleFieldText.h"
#include "battle/BattleArmy.h"
#include "battle/BattleFieldReach.h"
#include "battle/BattleGroup.h"
#include "support/CaseDraws.h"
#include "support/LogCapture.h"

namespace {

class BattleFieldReach : public testing_support::BattleTestBed {};

using battle_text::Picture;
using battle_text::Scenario;
using battle_text::StackSetup;
using testing_support::CaseDraws;
using testing_support::LogCapture;

int32_t NoPenalty(const iBattleGroup&, const iPoint&) {
    return 1;
}

// A and B on side A, C, D and H on side B; D is blinded, H dead.
const Picture kField = {" . . . . . . . . . . .", ". . . . . . . . . . .",  " . B . . . . . . . C .",
                        ". . . . . . . . . . .",  " . A . . . . . . . D .", ". . . . . . . . . . .",
                        " . . . . . . . . . H .", ". . . . . . . . . . .",  " . . . . . . . . . . ."};
const std::vector<StackSetup> kStacks = {{'A', 0, 2},
                                         {'B', 0, 2},
                                         {'C', 1, 2},
                                         {.letter = 'D', .side = 1, .speed = 2, .canAct = false},
                                         {.letter = 'H', .side = 1, .speed = 2, .alive = false}};

bool HasDistances(const iBattleGroup& s) {
    return IsReached(DistEntry(s, s.Pos(), 0));
}
bool ReachesFar(const iBattleGroup& s) {
    return IsReached(DistEntry(s, {5, 8}, 0));
}

// A pass map's cells, to compare two maps with one assertion.
std::vector<uint8_t> PassCells(const iBattleGroup& g) {
    return std::vector<uint8_t>(g.PassMap().GetPtr(), g.PassMap().GetPtr() + g.PassMap().CellCount());
}

// A random field of a tenth obstacles and moat, and up to the given number of stacks,
// one in three of them two cells wide and one in six dead.
struct RandomField {
    Picture rows;
    std::vector<StackSetup> setups;
};
RandomField DrawField(CaseDraws& draws, int stacks) {
    RandomField field{Picture(BATTLE_FIELD_H, std::string(BATTLE_FIELD_W, '.')), {}};
    Picture& rows = field.rows;
    for (std::string& row : rows)
        for (char& c : row) c = draws.Next(100) < 10 ? "#~"[draws.Next(2)] : '.';
    for (int i = 0; i < stacks; ++i) {
        const char letter = char('A' + i);
        const size_t y = draws.Next(BATTLE_FIELD_H);
        const size_t x = draws.Next(BATTLE_FIELD_W - 1);
        if (rows[y][x] != '.' || rows[y][x + 1] != '.') continue;
        rows[y][x] = letter;
        if (draws.Next(3) == 0) rows[y][x + 1] = char(std::tolower(static_cast<unsigned char>(letter)));
        field.setups.push_back({.letter = letter, .side = draws.Next(2), .alive = draws.Next(6) != 0});
    }
    return field;
}

TEST_F(BattleFieldReach, ScopeNamesTheStacksThatGetDistanceMaps) {
    struct Case {
        ReachScope scope;
        std::string mapped;  // stacks with a distance map, in letter order
        std::string far;     // of those, the ones whose map is unlimited
    };
    for (const Case& c : {Case{ReachScope::HUMAN_TURN, "A", ""}, Case{ReachScope::AUTO_BATTLE, "A", "A"},
                          Case{ReachScope::INTERACTIVE_AI, "ABC", "A"}}) {
        Scenario field(kField, kStacks);
        ASSERT_EQ(field.Error(), "");
        ASSERT_TRUE(PrepareBattleDistMaps(field.Base(), nullptr, field.Assaulter(), field.Defender(), &field.Group('A'),
                                          c.scope, NoPenalty));
        std::string mapped, far;
        for (char letter : std::string("ABCDH")) {
            const iBattleGroup& s = field.Group(letter);
            if (HasDistances(s)) mapped += letter;
            if (ReachesFar(s)) far += letter;
        }
        EXPECT_EQ(mapped, c.mapped) << int(c.scope);
        EXPECT_EQ(far, c.far) << int(c.scope);
    }
}

// The automatic AI shoots whenever the shooter has a target, so such a turn skips the
// flood and the target entries; every other turn, and every other scope, keeps them.
TEST_F(BattleFieldReach, AnAutomaticShooterWithATargetIsNotFlooded) {
    const Picture apart = {" . . . . . . . . . . .", ". . . . . . . . . . .",  " . . . . . . . . . . .",
                           ". . . . . . . . . . .",  " . A . . . . . . . C .", ". . . . . . . . . . .",
                           " . . . . . . . . . . .", ". . . . . . . . . . .",  " . . . . . . . . . . ."};
    const Picture beside = {" . . . . . . . . . . .", ". . . . . . . . . . .",  " . . . . . . . . . . .",
                            ". . . . . . . . . . .",  " . A C . . . . . . . .", ". . . . . . . . . . .",
                            " . . . . . . . . . . .", ". . . . . . . . . . .",  " . . . . . . . . . . ."};
    struct Case {
        const char* name;
        const Picture* field;
        ReachScope scope;
        int32_t shots;
        bool flooded;
        size_t shotEntries;
        size_t targetEntries;  // melee and potential
    };
    for (const Case& c : {
             Case{"automatic shooter with a target", &apart, ReachScope::AUTO_BATTLE, 2, false, 1, 0},
             Case{"automatic stack without shots", &apart, ReachScope::AUTO_BATTLE, 0, true, 0, 1},
             Case{"automatic shooter held by an enemy beside it", &beside, ReachScope::AUTO_BATTLE, 2, true, 0, 1},
             Case{"a human may walk instead", &apart, ReachScope::HUMAN_TURN, 2, true, 1, 0},
             Case{"the screen's AI shows every reach", &apart, ReachScope::INTERACTIVE_AI, 2, true, 1, 1},
         }) {
        SCOPED_TRACE(c.name);
        Scenario field(*c.field, {{.letter = 'A', .side = 0, .speed = 2, .shots = c.shots}, {'C', 1, 2}});
        ASSERT_EQ(field.Error(), "");
        iBattleGroup& a = field.Group('A');
        // A map left by an earlier flood must not pass for this turn's.
        field.Flood('A', true);
        ASSERT_TRUE(HasDistances(a));
        ASSERT_TRUE(
            PrepareBattleDistMaps(field.Base(), nullptr, field.Assaulter(), field.Defender(), &a, c.scope, NoPenalty));
        EXPECT_EQ(HasDistances(a), c.flooded);
        size_t marked = 0;
        for (size_t i = 0; i < a.PassMap().CellCount(); ++i) marked += (a.PassMap().GetPtr()[i] & BPASS_REACHABLE) != 0;
        EXPECT_EQ(marked != 0, c.flooded) << marked << " cells marked reachable";
        EXPECT_EQ(a.ShootEntries().size(), c.shotEntries);
        EXPECT_EQ(a.MeleeEntries().size() + a.PotTargets().size(), c.targetEntries);
    }
}

TEST_F(BattleFieldReach, EveryLivingStackGetsAFreshPassMap) {
    Scenario field(kField, kStacks);
    ASSERT_EQ(field.Error(), "");
    field.Group('C').AddMeleeMask({0, 0}, 1);
    field.Group('H').AddMeleeMask({0, 0}, 1);
    ASSERT_TRUE(PrepareBattleDistMaps(field.Base(), nullptr, field.Assaulter(), field.Defender(), &field.Group('A'),
                                      ReachScope::HUMAN_TURN, NoPenalty));
    const iBattleGroup& c = field.Group('C');
    EXPECT_EQ(PassKind(c.PassMap().GetAt(1, 4)), BPASS_ENEMY);
    EXPECT_EQ(PassKind(c.PassMap().GetAt(9, 4)), BPASS_FRIEND);
    EXPECT_TRUE(c.MeleeEntries().empty());
    EXPECT_EQ(field.Group('H').MeleeEntries().size(), 1u) << "a dead stack's record is left alone";
}

TEST_F(BattleFieldReach, InteractiveAiSeesWhatEveryStackCouldStrike) {
    Scenario field({" . . . . . . . . . . .", ". . . . . . . . . . .", " . . . . . . . . . . .",
                    ". . . . . . . . . . .", " . . . A . . C . . . .", ". . . . . . . . . . .",
                    " . . . . . . . . . . .", ". . . . . . . . . . .", " . . . . . . . . . . ."},
                   {{'A', 0, 1}, {'C', 1, 2}});
    ASSERT_EQ(field.Error(), "");
    ASSERT_TRUE(PrepareBattleDistMaps(field.Base(), nullptr, field.Assaulter(), field.Defender(), &field.Group('A'),
                                      ReachScope::INTERACTIVE_AI, NoPenalty));
    // A is two steps from striking C: later. C, limited to its speed 2, strikes A now.
    ASSERT_EQ(field.Group('A').PotTargets().size(), 1u);
    EXPECT_TRUE(field.Group('A').MeleeEntries().empty());
    ASSERT_EQ(field.Group('C').MeleeEntries().size(), 1u);
    EXPECT_EQ(field.Group('C').MeleeEntries()[0].cell, iPoint(3, 4));
    EXPECT_TRUE(field.Group('C').PotTargets().empty()) << "C's own map is limited";
}

// An army of more groups than the turn's list holds (dead ones count) takes the general
// path: every living stack must get the map it gets on the list's path.
TEST_F(BattleFieldReach, ALargeArmyGetsTheSameMapsAsASmallOne) {
    const Picture picture = {" . . . . . . . . . . .", ". . . . . . . . . . .",  " . B b . # . . . . C .",
                             ". . . . . . . . . . .",  " . A . . . . . . . D .", ". . . . # # . . . . .",
                             " . . . . . . . . E e .", ". . . . . . . . . . .",  " . . . . . . . . . . ."};
    const std::vector<StackSetup> stacks = {{'A', 0, 2}, {'B', 0, 2}, {'C', 1, 2}, {'D', 1, 2}, {'E', 1, 2}};
    Scenario small(picture, stacks);
    Scenario large(picture, stacks);
    ASSERT_EQ(small.Error(), "");
    ASSERT_EQ(large.Error(), "");
    for (size_t side = 0; side < 2; ++side) {
        for (int i = 0; i < 40; ++i) {
            auto group =
                std::make_unique<iBattleGroup>(iCreatGroup(CREATURE_TYPE(1), 10), int32_t(large.Army(side).Count()),
                                               &large.Member(side), &large.Driver(), 0);
            group->Place({4, 2});  // under a rock: only a living stack there would show
            group->DestroyGroup();
            large.Army(side).AddGroup(std::move(group));
        }
    }
    PrepareBattlePassMaps(small.Base(), nullptr, small.Assaulter(), small.Defender());
    PrepareBattlePassMaps(large.Base(), nullptr, large.Assaulter(), large.Defender());
    for (const char letter : std::string("ABCDE")) {
        const iMapT<unsigned char>& want = small.Group(letter).PassMap();
        const iMapT<unsigned char>& got = large.Group(letter).PassMap();
        EXPECT_EQ(std::vector<uint8_t>(got.GetPtr(), got.GetPtr() + got.CellCount()),
                  std::vector<uint8_t>(want.GetPtr(), want.GetPtr() + want.CellCount()))
            << letter;
    }
}

// The turn's pass maps against the one-group rule, UpdatePassMap, on random fields:
// stacks of one and two cells with either facing, dead ones among them, now and then
// two stacks on one cell or a dead one off the field.
TEST_F(BattleFieldReach, TurnPassMapsMatchTheOneGroupRuleOnRandomFields) {
    CaseDraws draws{20261228};
    for (int round = 0; round < 400; ++round) {
        Picture rows(BATTLE_FIELD_H, std::string(BATTLE_FIELD_W, '.'));
        for (std::string& row : rows)
            for (char& c : row) c = draws.Next(100) < 12 ? "#~"[draws.Next(2)] : '.';
        std::vector<StackSetup> setups;
        const int stacks = 2 + int(draws.Next(12));
        for (int i = 0; i < stacks; ++i) {
            const char letter = char('A' + i);
            const int y = int(draws.Next(BATTLE_FIELD_H));
            const int x = int(draws.Next(BATTLE_FIELD_W));
            const int tx = x + (draws.Next(2) == 0 ? -1 : 1);
            const bool pair = draws.Next(2) == 0 && tx >= 0 && tx < BATTLE_FIELD_W;
            if (std::isalpha(static_cast<unsigned char>(rows[size_t(y)][size_t(x)]))) continue;
            if (pair && std::isalpha(static_cast<unsigned char>(rows[size_t(y)][size_t(tx)]))) continue;
            rows[size_t(y)][size_t(x)] = letter;
            if (pair) rows[size_t(y)][size_t(tx)] = char(std::tolower(static_cast<unsigned char>(letter)));
            setups.push_back({.letter = letter, .side = draws.Next(2), .alive = draws.Next(5) != 0});
        }
        const Picture& picture = rows;
        Scenario field(picture, setups);
        ASSERT_EQ(field.Error(), "") << round;
        if (setups.size() >= 2 && draws.Next(4) == 0) {
            // A stack stepped onto another's cell.
            iBattleGroup& a = field.Group(setups[0].letter);
            const iBattleGroup& b = field.Group(setups[1].letter);
            if (a.Size() == 1) a.Place(b.Pos());
        }
        if (draws.Next(4) == 0) {
            for (const StackSetup& setup : setups) {
                iBattleGroup& g = field.Group(setup.letter);
                if (g.IsAlive() || g.Size() != 1) continue;
                g.Place({-1, 3});  // a dead stack left off the field is no one's business
                break;
            }
        }
        PrepareBattlePassMaps(field.Base(), nullptr, field.Assaulter(), field.Defender());
        for (size_t side = 0; side < 2; ++side) {
            for (size_t i = 0; i < field.Army(side).Count(); ++i) {
                iBattleGroup& g = *field.Army(side).At(i);
                if (!g.IsAlive()) continue;
                const std::vector<uint8_t> made(g.PassMap().GetPtr(), g.PassMap().GetPtr() + g.PassMap().CellCount());
                UpdatePassMap(g, field.Base(), field.Army(side), field.Army(1 - side), nullptr);
                const std::vector<uint8_t> want(g.PassMap().GetPtr(), g.PassMap().GetPtr() + g.PassMap().CellCount());
                ASSERT_EQ(made, want) << "round " << round << " side " << side << " group " << i << "\n"
                                      << battle_text::Join(picture);
            }
        }
    }
}

// A pass map read late in a turn, after stacks moved, died or were summoned, is still
// the map of the turn's start, and so is a dead stack's in later turns; the entry lists
// read empty until the turn adds to them. Two copies of each random field take the same
// steps: one reads every map at once after each rebuild, the other only now and then.
TEST_F(BattleFieldReach, APassMapReadLateIsTheMapOfTheTurnStart) {
    CaseDraws draws{1228};
    for (int round = 0; round < 200; ++round) {
        const auto [rows, setups] = DrawField(draws, 8);
        Scenario eager(rows, setups);
        Scenario late(rows, setups);
        ASSERT_EQ(late.Error(), "") << round;
        std::vector<iBattleGroup*> groups[2];
        for (Scenario* field : {&eager, &late})
            for (size_t side = 0; side < 2; ++side)
                for (size_t i = 0; i < field->Army(side).Count(); ++i)
                    groups[field == &late].push_back(field->Army(side).At(i));
        const auto readAll = [&](size_t copy) {
            for (iBattleGroup* g : groups[copy]) (void)g->PassMap();
        };
        for (int step = 0; step < 40; ++step) {
            const size_t pick = draws.Next(uint32_t(groups[0].size()));
            iBattleGroup& e = *groups[0][pick];
            iBattleGroup& l = *groups[1][pick];
            const std::string where = "round " + std::to_string(round) + " step " + std::to_string(step) + " group " +
                                      std::to_string(pick) + "\n" + late.StacksText();
            switch (draws.Next(6)) {
                case 0:
                    PrepareBattlePassMaps(eager.Base(), nullptr, eager.Assaulter(), eager.Defender());
                    PrepareBattlePassMaps(late.Base(), nullptr, late.Assaulter(), late.Defender());
                    readAll(0);
                    for (const iBattleGroup* g : groups[0]) {
                        if (g->IsAlive()) {
                            ASSERT_TRUE(g->MeleeEntries().empty()) << where;
                        }
                    }
                    break;
                case 1: {
                    const iPoint cell{int32_t(draws.Next(BATTLE_FIELD_W - 1)) + 1, int32_t(draws.Next(BATTLE_FIELD_H))};
                    e.Place(cell);
                    l.Place(cell);
                    break;
                }
                case 2:
                    e.DestroyGroup();
                    l.DestroyGroup();
                    break;
                case 3:
                    e.AddMeleeMask({1, 1}, 3);
                    l.AddMeleeMask({1, 1}, 3);
                    break;
                case 4: {
                    // A stack summoned in the turn has no map of its start.
                    const size_t side = draws.Next(2);
                    for (Scenario* field : {&eager, &late}) {
                        auto group = std::make_unique<iBattleGroup>(iCreatGroup(CREATURE_TYPE(1), 5), -1,
                                                                    &field->Member(side), &field->Driver(), 0);
                        group->Place({0, int32_t(step % BATTLE_FIELD_H)});
                        groups[field == &late].push_back(group.get());
                        field->Army(side).AddGroup(std::move(group));
                    }
                    break;
                }
                default:
                    ASSERT_EQ(PassCells(l), PassCells(e)) << where;
                    ASSERT_EQ(l.MeleeEntries().size(), e.MeleeEntries().size()) << where;
                    break;
            }
        }
        for (size_t g = 0; g < groups[0].size(); ++g)
            ASSERT_EQ(PassCells(*groups[1][g]), PassCells(*groups[0][g])) << "round " << round << " group " << g;
    }
}

// The counts and views kept from turn to turn against the full rebuild and the one-group
// rule: two copies of each random field take the same steps (moves, turns, deaths,
// returns, summons, a two-cell stack's tail put off the field now and then); one keeps
// its record between turns, the other has it dropped before every turn.
TEST_F(BattleFieldReach, MapsKeptFromTurnToTurnMatchTheFullRebuild) {
    CaseDraws draws{27122026};
    LogCapture log;  // a tail off the field warns as the one-group rule does
    for (int round = 0; round < 150; ++round) {
        const auto [rows, setups] = DrawField(draws, 10);
        Scenario kept(rows, setups);
        Scenario full(rows, setups);
        ASSERT_EQ(kept.Error(), "") << round;
        for (int step = 0; step < 60; ++step) {
            std::vector<iBattleGroup*> groups[2];
            for (Scenario* field : {&kept, &full})
                for (size_t side = 0; side < 2; ++side)
                    for (size_t i = 0; i < field->Army(side).Count(); ++i)
                        groups[field == &full].push_back(field->Army(side).At(i));
            const size_t pick = draws.Next(uint32_t(groups[0].size()));
            iBattleGroup& k = *groups[0][pick];
            iBattleGroup& f = *groups[1][pick];
            const std::string where =
                "round " + std::to_string(round) + " step " + std::to_string(step) + "\n" + kept.StacksText();
            switch (draws.Next(8)) {
                case 0:
                case 1: {
                    full.Assaulter().Field().valid = false;
                    PrepareBattlePassMaps(kept.Base(), nullptr, kept.Assaulter(), kept.Defender());
                    PrepareBattlePassMaps(full.Base(), nullptr, full.Assaulter(), full.Defender());
                    if (draws.Next(2) == 0) break;  // read late, or never
                    for (size_t g = 0; g < groups[0].size(); ++g) {
                        ASSERT_EQ(PassCells(*groups[0][g]), PassCells(*groups[1][g])) << where << "group " << g;
                        iBattleGroup& oracle = *groups[1][g];
                        if (!oracle.IsAlive()) continue;
                        const size_t side = g < kept.Assaulter().Count() ? 0 : 1;
                        UpdatePassMap(oracle, full.Base(), full.Army(side), full.Army(1 - side), nullptr);
                        ASSERT_EQ(PassCells(*groups[0][g]), PassCells(oracle)) << where << "group " << g;
                    }
                    break;
                }
                case 2: {
                    const iPoint cell{int32_t(draws.Next(BATTLE_FIELD_W - 2)) + 1, int32_t(draws.Next(BATTLE_FIELD_H))};
                    k.Place(cell);
                    f.Place(cell);
                    break;
                }
                case 3:
                    k.Rotate();
                    f.Rotate();
                    break;
                case 4:
                    k.DestroyGroup();
                    f.DestroyGroup();
                    break;
                case 5:
                    (void)k.Resurrect(k.FullHitPoints() * 3);
                    (void)f.Resurrect(f.FullHitPoints() * 3);
                    break;
                case 6: {
                    const size_t side = draws.Next(2);
                    const iPoint cell{int32_t(draws.Next(BATTLE_FIELD_W)), int32_t(draws.Next(BATTLE_FIELD_H))};
                    for (Scenario* field : {&kept, &full})
                        ASSERT_NE(field->Army(side).Summon(iCreatGroup(CREATURE_TYPE(1), 5), cell), nullptr);
                    break;
                }
                default:
                    k.SetFacing(1 - k.Facing());
                    f.SetFacing(1 - f.Facing());
                    break;
            }
        }
    }
}

// A record made against another enemy army or another base is not taken for this turn's.
TEST_F(BattleFieldReach, ARecordOfOtherArmiesOrGroundIsNotUsed) {
    Scenario field(kField, kStacks);
    Scenario other(kField, kStacks);
    ASSERT_EQ(field.Error(), "");
    other.Group('A').Place({6, 2});
    other.Group('C').Place({6, 6});
    const auto expectOneGroupRule = [&](iBattleArmy& friends, iBattleArmy& enemies, const iMapT<unsigned char>& base,
                                        const char* what) {
        for (size_t i = 0; i < friends.Count(); ++i) {
            iBattleGroup& g = *friends.At(i);
            if (!g.IsAlive()) continue;
            const std::vector<uint8_t> made(g.PassMap().GetPtr(), g.PassMap().GetPtr() + g.PassMap().CellCount());
            UpdatePassMap(g, base, friends, enemies, nullptr);
            const std::vector<uint8_t> want(g.PassMap().GetPtr(), g.PassMap().GetPtr() + g.PassMap().CellCount());
            EXPECT_EQ(made, want) << what << " group " << i;
        }
    };
    PrepareBattlePassMaps(field.Base(), nullptr, field.Assaulter(), field.Defender());
    field.Base().SetAt(3, 4, BPASS_BLOCKED);
    PrepareBattlePassMaps(field.Base(), nullptr, field.Assaulter(), field.Defender());
    expectOneGroupRule(field.Assaulter(), field.Defender(), field.Base(), "changed ground");
    // The same assaulter against the other field's defender, whose stacks stand elsewhere;
    // then the first defender again, no stack having moved since.
    PrepareBattlePassMaps(field.Base(), nullptr, field.Assaulter(), other.Defender());
    expectOneGroupRule(field.Assaulter(), other.Defender(), field.Base(), "other enemy");
    PrepareBattlePassMaps(field.Base(), nullptr, field.Assaulter(), field.Defender());
    expectOneGroupRule(field.Assaulter(), field.Defender(), field.Base(), "first enemy again");
    expectOneGroupRule(field.Defender(), field.Assaulter(), field.Base(), "first enemy again");
    PrepareBattlePassMaps(field.Base(), nullptr, other.Assaulter(), field.Defender());
    expectOneGroupRule(field.Defender(), other.Assaulter(), field.Base(), "other assaulter");
    PrepareBattlePassMaps(field.Base(), nullptr, field.Assaulter(), field.Defender());
    expectOneGroupRule(field.Assaulter(), field.Defender(), field.Base(), "first assaulter again");
    expectOneGroupRule(field.Defender(), field.Assaulter(), field.Base(), "first assaulter again");
}

TEST_F(BattleFieldReach, AGroupOfNeitherArmyRebuildsNothing) {
    Scenario field(kField, kStacks);
    Scenario other(kField, kStacks);
    ASSERT_EQ(field.Error(), "");
    field.Group('A').AddShootEntry({0, 0}, 1);
    LogCapture log;
    EXPECT_FALSE(PrepareBattleDistMaps(field.Base(), nullptr, field.Assaulter(), field.Defender(), &other.Group('A'),
                                       ReachScope::HUMAN_TURN, NoPenalty));
    EXPECT_FALSE(PrepareBattleDistMaps(field.Base(), nullptr, field.Assaulter(), field.Defender(), nullptr,
                                       ReachScope::HUMAN_TURN, NoPenalty));
    EXPECT_EQ(field.Group('A').ShootEntries().size(), 1u);
    const auto warnings = log.Find(logkit::LEVEL_WARN, "battle_engine");
    ASSERT_EQ(warnings.size(), 2u) << log.Dump();
    EXPECT_EQ(warnings[0].message, "the group whose turn it is fights in neither army");
    EXPECT_EQ(warnings[1].message, warnings[0].message);
}

}  // namespace
