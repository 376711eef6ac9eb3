// The army exchange: two armies pooled by creature type and dealt out again by worth,
// with and without a power limit for the first.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ai/TossArmies.h"
#include "core/CreatureDesc.h"
#include "game/GameState.h"
#include "support/WorldFixtures.h"
#include "world/Army.h"
#include "world/ArmyOwner.h"

namespace {

using testing_support::SetCreature;

struct Stack {
    CREATURE_TYPE type;
    int count;
};

// Writes the slots in order as type, x and count, with a dash for an empty slot, so a comparison
// checks the position of each stack as well as its size.
std::string Text(const iArmy& army) {
    std::string out;
    for (uint32_t i = 0; i < iArmy::SLOTS; ++i) {
        const iCreatGroup& g = army.At(i);
        out += (i ? " " : "") + (g.IsValid() ? std::to_string(int(g.Type())) + "x" + std::to_string(g.Count()) : "-");
    }
    return out;
}

void Fill(iArmyOwner& owner, const std::vector<Stack>& stacks) {
    // The table test uses the same two owners for every case, so stacks left from the one before
    // have to go first.
    owner.ResetArmy();
    int slot = 0;
    for (const Stack& s : stacks) owner.SetArmyGroup(slot++, iCreatGroup(s.type, s.count));
}

class TossArmiesTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The creature descriptors are global. They are reset before the test's own values go in
        // and again in TearDown, so other tests do not see them.
        ResetGameState();
        // Power 10 .. 80 by type; speeds 2 to 9 so that speed / 2 differs among them.
        for (int i = 0; i < 8; ++i)
            SetCreature(static_cast<CREATURE_TYPE>(1 + i), {.speed = 2 + i, .power = 10 * (1 + i)});
    }
    void TearDown() override { ResetGameState(); }

    // T(n) has power 10 x n and speed n + 1.
    static CREATURE_TYPE T(int i) { return static_cast<CREATURE_TYPE>(i); }

    iArmyOwner first;
    iArmyOwner second;
};

TEST_F(TossArmiesTest, StacksArePooledByTypeAndDealtOutByWorth) {
    struct Case {
        const char* name;
        std::vector<Stack> first;
        std::vector<Stack> second;
        uint32_t flags;
        // Zero means no limit, so the first takes whatever fits its slots, and TOSS_KEEP_ONE has
        // no effect.
        uint32_t limit;
        std::string toFirst;
        std::string toSecond;
    };
    // Worth is that of the whole stack: 15 of T(1) are 150 and go ahead of one T(3) with 30. With
    // a limit of 100 the first takes 80, is still short, takes 40 more and stops at 120. The
    // creature kept behind is chosen by its own power, not its stack's: three T(2) are worth 60
    // against 40 for one T(4), yet a T(2) stays.
    const Case cases[] = {
        {"equal types join, the best first",
         {{T(1), 10}, {T(3), 1}},
         {{T(1), 5}, {T(2), 1}},
         TOSS_BY_POWER,
         0,
         "1x15 3x1 2x1 - - -",
         "- - - - - -"},
        {"by power times half the speed",
         // 3x1: 30 * 2; 1x5: 50 * 1.
         {{T(1), 5}},
         {{T(3), 1}},
         TOSS_BY_POWER | TOSS_BY_SPEED,
         0,
         "3x1 1x5 - - - -",
         "- - - - - -"},
        {"without a worth the pool keeps its order: first's slot, second's slot, ...",
         {{T(1), 1}, {T(2), 1}},
         {{T(3), 1}, {T(4), 1}},
         0,
         0,
         "1x1 3x1 2x1 4x1 - -",
         "- - - - - -"},
        {"eight types: six to the first, the weakest two to the second",
         {{T(1), 1}, {T(2), 1}, {T(3), 1}, {T(4), 1}},
         {{T(5), 1}, {T(6), 1}, {T(7), 1}, {T(8), 1}},
         TOSS_BY_POWER,
         0,
         "8x1 7x1 6x1 5x1 4x1 3x1",
         "2x1 1x1 - - - -"},
        {"a limit: the first takes stacks until its power reaches it",
         {{T(8), 1}, {T(2), 1}},
         {{T(4), 1}},
         TOSS_BY_POWER,
         100,
         "8x1 4x1 - - - -",
         "2x1 - - - - -"},
        {"a limit never reached keeps one creature behind",
         {{T(2), 3}, {T(1), 1}},
         {},
         TOSS_BY_POWER | TOSS_KEEP_ONE,
         100000,
         "2x3 - - - - -",
         "1x1 - - - - -"},
        {"the one creature kept behind comes off the weakest creatures",
         {{T(2), 3}, {T(4), 1}},
         {},
         TOSS_BY_POWER | TOSS_KEEP_ONE,
         100000,
         "2x2 4x1 - - - -",
         "2x1 - - - - -"},
        {"with limit 0 nothing is kept behind",
         {{T(2), 3}},
         {},
         TOSS_BY_POWER | TOSS_KEEP_ONE,
         0,
         "2x3 - - - - -",
         "- - - - - -"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Fill(first, c.first);
        Fill(second, c.second);
        // The armies are changed in place, and the second may come in empty and still receive
        // stacks.
        TossArmies(&first, &second, c.flags, c.limit);
        EXPECT_EQ(Text(first.Army()), c.toFirst);
        EXPECT_EQ(Text(second.Army()), c.toSecond);
    }
}

TEST_F(TossArmiesTest, NoOwnerOrOneOwnerTwiceChangesNothing) {
    Fill(first, {{T(1), 2}, {T(3), 1}});
    // One snapshot serves all three calls, since none of them may alter the army.
    const std::string before = Text(first.Army());
    TossArmies(&first, nullptr, TOSS_BY_POWER, 0);
    TossArmies(nullptr, &first, TOSS_BY_POWER, 0);
    // The same owner on both sides would put each stack into the pool twice.
    TossArmies(&first, &first, TOSS_BY_POWER, 0);
    EXPECT_EQ(Text(first.Army()), before);
}

}  // namespace
