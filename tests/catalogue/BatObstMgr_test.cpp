/*
 * Checks a list of items that are numbered in the order they are added and selected by the
 * surfaces they allow. On builds an item, Add stores it, and SelectItems, Find and Count read the
 * list back.
 */
#include <gtest/gtest.h>

#include <vector>

#include "catalogue/BatObstMgr.h"
#include "support/LogCapture.h"

namespace {

using testing_support::LogCapture;

// The argument is a bit mask, one bit per surface, so callers pass 1 << SURF_GRASS and not the
// enum value itself.
iBatObstMgr::iItem On(uint16_t surfaces) {
    iBatObstMgr::iItem item;
    item.surfaces = surfaces;
    item.size = 1;
    return item;
}

TEST(BatObstMgr, ANewItemHasNoPictureAndNoSurface) {
    const iBatObstMgr::iItem item;
    for (uint32_t sid : item.sprites) EXPECT_EQ(sid, iBatObstMgr::kNoSprite);
    EXPECT_EQ(item.surfaces, 0);
}

TEST(BatObstMgr, SelectionAppendsTheMatchingPositionsInListOrder) {
    iBatObstMgr mgr;
    std::vector<uint16_t> out;
    mgr.SelectItems(out, SURF_GRASS);
    EXPECT_TRUE(out.empty()) << "an empty list appends nothing";

    ASSERT_TRUE(mgr.Add(On(1 << SURF_GRASS | 1 << SURF_DIRT)));
    ASSERT_TRUE(mgr.Add(On(1 << SURF_SNOW)));
    ASSERT_TRUE(mgr.Add(On(1 << SURF_GRASS)));
    ASSERT_TRUE(mgr.Add(On(0)));
    // The 7 put in first shows that SelectItems appends without clearing: the items at 0 and 2
    // carry the grass bit, giving 7, 0, 2.
    out = {7};
    mgr.SelectItems(out, SURF_GRASS);
    EXPECT_EQ(out, (std::vector<uint16_t>{7, 0, 2}));
    out.clear();
    mgr.SelectItems(out, SURF_MUD);
    EXPECT_TRUE(out.empty());
    mgr.SelectItems(out, static_cast<SURF_TYPE>(SURF_COUNT));
    mgr.SelectItems(out, static_cast<SURF_TYPE>(-1));
    EXPECT_TRUE(out.empty()) << "surfaces outside the table name no bit";
    EXPECT_EQ(mgr.Find(1)->surfaces, 1 << SURF_SNOW);
    EXPECT_EQ(mgr.Find(4), nullptr);
}

TEST(BatObstMgr, PositionsStopBelowTheBattlesNoObstacleMark) {
    iBatObstMgr mgr;
    LogCapture log;
    // Fills positions 0 to 254, so the next Add must return false.
    for (size_t i = 0; i < iBatObstMgr::kMaxItems; ++i) ASSERT_TRUE(mgr.Add(On(1)));
    EXPECT_FALSE(mgr.Add(On(1), "test_group"));
    EXPECT_EQ(mgr.Count(), 255u);
    EXPECT_EQ(log.Count(logkit::LEVEL_WARN, "test_group"), 1u);
    mgr.Clear();
    EXPECT_EQ(mgr.Count(), 0u);
}

}  // namespace
