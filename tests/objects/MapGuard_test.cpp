// Wandering guards as the world makes them: random creature codes, random stack sizes
// and weekly growth.
#include "objects/MapGuard.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <set>
#include <string>

#include "core/CreatureDesc.h"
#include "core/Random.h"
#include "game/GameState.h"
#include "support/LogCapture.h"
#include "support/RecordingGame.h"
#include "support/SeededRandom.h"
#include "support/WorldFixtures.h"
#include "world/WeekDesc.h"

namespace {

using testing_support::CreatureRow;
using testing_support::LogCapture;
using testing_support::SeededRandom;
using testing_support::SetCreature;

// The upgraded ids run from 42 to 125 with both ends included, so 41 and 126 are plain creatures.
// The tests predict their draws with this range.
bool IsUpgraded(int32_t type) {
    return type >= 42 && type <= 125;
}

class MapGuardTest : public ::testing::Test {
protected:
    // The creature table is shared by the whole program, so it is reset before and after each test
    // to keep one test's levels out of the next.
    void SetUp() override { ResetGameState(); }
    void TearDown() override { ResetGameState(); }

    // Every creature gets its level as id mod 6 + 1, power 100.
    static void SpreadLevels() {
        for (int32_t id = 0; id < CREAT_COUNT; ++id) {
            CreatureRow row;
            row.level = id % 6 + 1;
            SetCreature(static_cast<CREATURE_TYPE>(id), row);
        }
    }

    testing_support::RecordingGame game;
};

TEST_F(MapGuardTest, AnyRandomCreatureIsDrawnUntilItIsNoUpgrade) {
    for (uint32_t seed = 1; seed <= 300; ++seed) {
        SeededRandom random(seed);
        const CREATURE_TYPE type = NormalizeCreatType(CREAT_RANDOM);
        // The same draws by hand: v mod 137 until it is no upgrade.
        iRandomGen expected(seed);
        int32_t want = 0;
        do {
            want = static_cast<int32_t>(expected.Rand() % 137);
        } while (IsUpgraded(want));
        EXPECT_EQ(type, want) << seed;
        // Equal states show that the same number of values was drawn, rejected upgrades included,
        // so later draws in the game stay in step.
        EXPECT_EQ(GameRand().State(), expected.State()) << seed;
    }
}

TEST_F(MapGuardTest, ARandomCreatureOfALevelIsOneOfThatLevelAndNoUpgrade) {
    SpreadLevels();
    for (int level = 1; level <= 6; ++level) {
        std::set<int32_t> seen;
        for (uint32_t seed = 1; seed <= 200; ++seed) {
            SeededRandom random(seed);
            const CREATURE_TYPE type = NormalizeCreatType(static_cast<CREATURE_TYPE>(CREAT_RANDOM + level));
            // The same draws by hand over the level's ids in order, until one is no upgrade.
            iRandomGen expected(seed);
            int32_t want = 0;
            do {
                const uint32_t v = expected.Rand();
                // The ids of a level lie six apart from level - 1. Level 1 has (137 - 1) / 6 + 1 =
                // 23 of them, 0 to 132; level 6 has 22, 5 to 131. An upgrade is rejected and a new
                // value drawn.
                want = level - 1 + 6 * static_cast<int32_t>(v % ((CREAT_COUNT - level) / 6 + 1));
            } while (IsUpgraded(want));
            EXPECT_EQ(type, want) << level << " " << seed;
            EXPECT_EQ(GameRand().State(), expected.State());
            EXPECT_EQ(CREAT_DESC[type].level, level);
            seen.insert(type);
        }
        // Guards against a result that is of the right level but hardly varies with the seed.
        EXPECT_GT(seen.size(), 5u) << level;
    }
}

TEST_F(MapGuardTest, OtherTypesStayWithoutADraw) {
    SeededRandom random(11);
    for (int32_t type : {-1, 0, 41, 42, 136, 137, 500, 0xEFF}) {
        EXPECT_EQ(NormalizeCreatType(static_cast<CREATURE_TYPE>(type)), type);
    }
    // The state is still the seed, so not a single value was drawn.
    EXPECT_EQ(GameRand().State(), 11u);
}

TEST_F(MapGuardTest, ALevelWithoutAPlainCreatureFallsBackToAnyCreatureInsteadOfDrawingForEver) {
    // Level 3 holds upgraded creatures only; no creature has level 7; with the levels
    // unread (all 0) no level has any creature.
    for (int32_t id = 0; id < CREAT_COUNT; ++id) {
        CreatureRow row;
        // Only ids 42 to 59 get level 3, and all of them are upgrades. Drawing until a plain one
        // turns up would never end for that level.
        row.level = IsUpgraded(id) && id < 60 ? 3 : 1;
        SetCreature(static_cast<CREATURE_TYPE>(id), row);
    }
    const struct {
        int32_t code;
        int level;
    } rows[] = {{CREAT_RANDOM_L3, 3}, {CREAT_RANDOM + 7, 7}, {CREAT_RANDOM + 0x7000, 0x7000}};
    for (const auto& row : rows) {
        SeededRandom random(4);
        LogCapture log;
        const CREATURE_TYPE type = NormalizeCreatType(static_cast<CREATURE_TYPE>(row.code));
        EXPECT_GE(type, 0);
        EXPECT_LT(type, CREAT_COUNT);
        EXPECT_FALSE(IsUpgraded(type)) << type;
        ASSERT_EQ(log.Count(logkit::LEVEL_WARN, "vd"), 1u) << log.Dump();
        EXPECT_EQ(log.Find(logkit::LEVEL_WARN, "vd")[0].message,
                  "random creature of level " + std::to_string(row.level) +
                      ": no creature of that level but upgraded ones; any creature taken");
    }
    // Clears the levels set above, so that level 6 is now asked of a table where it has no
    // creature.
    ResetGameState();
    SeededRandom random(4);
    LogCapture log;
    EXPECT_FALSE(IsUpgraded(NormalizeCreatType(CREAT_RANDOM_L6)));
    EXPECT_EQ(log.Count(logkit::LEVEL_WARN, "vd"), 1u);
}

TEST_F(MapGuardTest, AGuardResolvesItsCreatureAndThenDrawsItsCount) {
    SpreadLevels();
    {
        SeededRandom random(21);
        // The count of 0 asks for a drawn one, and the creature must be settled before it, because
        // the generator's values are used in that order.
        const iMapGuard guard(iPoint(3, 4), CREAT_RANDOM_L1, 0, 37, GDISP_AGGRESSIVE, true, false);
        iRandomGen expected(21);
        int32_t type = 0;
        do {
            // The ids of level 1 are the multiples of six, 23 in number.
            type = 6 * static_cast<int32_t>(expected.Rand() % 23);
        } while (IsUpgraded(type));
        // The next value gives the count: (0 + 160) / 10 is 16 at the least and (79 + 160) / 10,
        // rounded down, is 23 at the most.
        const uint32_t v = expected.Rand();
        EXPECT_EQ(guard.Creatures(),
                  iCreatGroup(static_cast<CREATURE_TYPE>(type), static_cast<int32_t>((v % 80 + 160) / 10)));
        EXPECT_EQ(GameRand().State(), expected.State());
        EXPECT_EQ(guard.Pos(), iPoint(3, 4));
        EXPECT_TRUE(guard.OccupiesCell());
        EXPECT_EQ(guard.JoinValue(), 37);
        EXPECT_EQ(guard.Disposition(), GDISP_AGGRESSIVE);
        EXPECT_TRUE(guard.NoGrowth());
        EXPECT_FALSE(guard.IsDisabled());
    }
    // A given count and a concrete creature take no draw.
    SeededRandom random(21);
    // The last two flags are the reverse of the first guard's, so mixing them up in the
    // constructor would show.
    const iMapGuard fixed(iPoint(0, 0), CREAT_ARCHER, 12, 0, GDISP_SAVAGE, false, true);
    EXPECT_EQ(fixed.Creatures(), iCreatGroup(CREAT_ARCHER, 12));
    EXPECT_TRUE(fixed.IsDisabled());
    EXPECT_EQ(GameRand().State(), 21u);
}

TEST_F(MapGuardTest, AnyArmysPlaceholderIsSetUpForPlayAsTheWanderingGuardsIs) {
    SpreadLevels();
    struct Case {
        CREATURE_TYPE type;
        int32_t count;
    };
    // The last row has a given count: 9 must be kept while the creature is still drawn.
    const Case cases[] = {{CREAT_RANDOM, 0}, {CREAT_RANDOM_L1, 0}, {CREAT_RANDOM_L6, 0}, {CREAT_RANDOM_L3, 9}};
    for (const Case& c : cases) {
        for (uint32_t seed : {3u, 77u, 4242u}) {
            SCOPED_TRACE(std::to_string(c.type) + " x " + std::to_string(c.count) + ", seed " + std::to_string(seed));
            SeededRandom guardDraws(seed);
            const iMapGuard guard(iPoint(0, 0), c.type, c.count, 0, GDISP_AGGRESSIVE, false, false);
            // Kept before the generator is seeded again, so that the stack's draws can be compared
            // with the guard's in number as well as in result.
            const uint32_t after = GameRand().State();
            SeededRandom stackDraws(seed);
            iCreatGroup stack(c.type, c.count);
            stack.InitRandoms();
            EXPECT_EQ(stack, guard.Creatures());
            EXPECT_EQ(GameRand().State(), after);
            EXPECT_LT(stack.Type(), CREAT_COUNT);
            EXPECT_GT(stack.Count(), 0);
        }
    }
}

TEST_F(MapGuardTest, AGuardGrowsEachWeekUnlessItDoesNotGrow) {
    CreatureRow row;
    row.growth = 2;
    SetCreature(CREAT_PEASANT, row);
    // The two guards differ only in the flag against growth and in their cell. With 30 peasants
    // the ninth is 3.33, rounded up to 4, which makes 34.
    iMapGuard growing(iPoint(0, 0), CREAT_PEASANT, 30, 0, GDISP_COMPLIANT, false, false);
    iMapGuard still(iPoint(1, 0), CREAT_PEASANT, 30, 0, GDISP_COMPLIANT, true, false);
    const iWeekDesc plague{false, iWeekDesc::PLAGUE, CREAT_UNKNOWN, 0};
    growing.NewWeek(plague);  // 30 + ceil(30 / 9): the kind of week does not matter
    still.NewWeek(plague);
    EXPECT_EQ(growing.Creatures().Count(), 34);
    EXPECT_EQ(still.Creatures().Count(), 30);
}

}  // namespace
