/*
 * Checks the table of 34 debug switches: which ones start on, what an index outside 0 to 33
 * returns, and how a local instance overlays {index, value} pairs on the defaults without changing
 * the shared gDebugMgr.
 */
#include <gtest/gtest.h>

#include "core/DebugMgr.h"

namespace {

TEST(DebugMgr, CompiledInSwitches) {
    const bool on[DebugMgr::kSwitchCount] = {
        false, false, false, false, false, false, false, false, false, false,  // 0-9
        false, false, true,  false, false, true,  true,  false, false, false,  // 10-19
        false, true,  true,  false, false, true,  false, false, false, true,   // 20-29
        true,  false, false, false,                                            // 30-33
    };
    // The shared object, its operator[] and a fresh default instance must agree, so a changed
    // default has to be changed in this list as well.
    for (int n = 0; n < DebugMgr::kSwitchCount; ++n) {
        EXPECT_EQ(gDebugMgr.IsOn(n), on[n]) << "switch " << n;
        EXPECT_EQ(gDebugMgr[n], on[n]) << "switch " << n;
        EXPECT_EQ(DebugMgr().IsOn(n), on[n]) << "switch " << n;
    }
    EXPECT_TRUE(gDebugMgr.IsAnyDebug());
    EXPECT_FALSE(gDebugMgr.IsOn(-1));
    EXPECT_FALSE(gDebugMgr.IsOn(34));
    static_assert(DebugMgr().IsOn(21) && !DebugMgr().IsOn(20), "the defaults are fixed at compile time");
}

TEST(DebugMgr, LocalInstancesWithOtherSwitches) {
    const DebugMgr some{{20, true}, {22, false}, {99, true}};
    EXPECT_TRUE(some.IsOn(20));
    EXPECT_FALSE(some.IsOn(22));
    EXPECT_TRUE(some.IsOn(21));  // untouched switches keep their defaults
    EXPECT_FALSE(some.IsOn(99));
    EXPECT_FALSE(gDebugMgr.IsOn(20));

    // These are exactly the eight switches that start on, so turning them off leaves nothing for
    // IsAnyDebug to find.
    const DebugMgr none{{12, false}, {15, false}, {16, false}, {21, false},
                        {22, false}, {25, false}, {29, false}, {30, false}};
    EXPECT_FALSE(none.IsAnyDebug());
    // Switch 33 is the last one, so a search that ended one short would miss it.
    const DebugMgr one{{12, false}, {15, false}, {16, false}, {21, false}, {22, false},
                       {25, false}, {29, false}, {30, false}, {33, true}};
    EXPECT_TRUE(one.IsAnyDebug());
}

}  // namespace
