/*
 * Checks how a map items file is sorted into three tables of sound lists: ambient and pick-up
 * sounds by item type, and pick-up sounds of mineral piles by mineral. Most tests run the reader
 * on tables owned by the fixture, with guard rows on both sides to catch writes out of range. The
 * last test goes through the load function into the game's own tables and has to empty them
 * itself.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ReaderTestSupport.h"
#include "catalogue/MapItemsReader.h"
#include "core/SoundDesc.h"

namespace {

using reader_tests::Guarded;
using reader_tests::Names;
using reader_tests::NotANameWarning;
using reader_tests::Warnings;
using testing_support::FixturePath;
using testing_support::LogCapture;

constexpr const char* kGroup = "mapitems_loading";
using List = std::vector<std::string>;

class MapItemsReaderTest : public ::testing::Test {
protected:
    // The reader fills the fixture's tables in place, so the caller looks at the rows after the
    // run.
    bool Run(const char* fixture) {
        xmlMapItemsReader reader(MapItemsTables{ambient.rows, pickup.rows, minerals.rows});
        return reader.run(iWideString(FixturePath(fixture)));
    }
    // An unchecked index of -1 or of the table's size would put a sound in a guard row instead of
    // failing visibly.
    void ExpectGuardsEmpty() {
        EXPECT_EQ(ambient.before.size() + ambient.after.size(), 0u);
        EXPECT_EQ(pickup.before.size() + pickup.after.size(), 0u);
        EXPECT_EQ(minerals.before.size() + minerals.after.size(), 0u);
    }
    Guarded<SoundList, MAPITEM_COUNT> ambient;
    Guarded<SoundList, MAPITEM_COUNT> pickup;
    Guarded<SoundList, MINERAL_COUNT> minerals;
};

TEST_F(MapItemsReaderTest, SoundsGoToTheListOfTheirItemTypeInFileOrder) {
    LogCapture log;
    ASSERT_TRUE(Run("mapitems/mapitems.xml"));
    EXPECT_EQ(Names(pickup.rows[MAPITEM_CHEST]), (List{"chest_open", "chest_coins", "chest_creak"}))
        << "the third comes from the item type written as the number 3";
    EXPECT_EQ(Names(ambient.rows[MAPITEM_CHEST]), (List{"chest_hum"}));
    EXPECT_EQ(Names(ambient.rows[MAPITEM_MINERAL]), (List{"sparkle"}));
    // Every other item type must stay empty, so a sound filed under a wrong but valid type is
    // caught too.
    for (int t = 0; t < MAPITEM_COUNT; ++t)
        if (t != MAPITEM_CHEST && t != MAPITEM_MINERAL) {
            EXPECT_EQ(pickup.rows[t].size() + ambient.rows[t].size(), 0u) << t;
        }
    ExpectGuardsEmpty();
}

TEST_F(MapItemsReaderTest, MineralPilesHaveAPickUpListPerMineral) {
    LogCapture log;
    ASSERT_TRUE(Run("mapitems/mapitems.xml"));
    EXPECT_EQ(Names(minerals.rows[MINERAL_GEMS]), (List{"gems_clink", "gems_clink"})) << "duplicates kept";
    // Pick-up sounds of a pile go to the mineral's own list and not to the list of the item type;
    // its ambient sound stays with the type.
    EXPECT_EQ(pickup.rows[MAPITEM_MINERAL].size(), 0u);
    for (int m = 0; m < MINERAL_COUNT; ++m)
        if (m != MINERAL_GEMS) {
            EXPECT_EQ(minerals.rows[m].size(), 0u) << m;
        }
    ExpectGuardsEmpty();
}

TEST_F(MapItemsReaderTest, SoundsWithoutAValidTypeGoNowhere) {
    LogCapture log;
    ASSERT_TRUE(Run("mapitems/mapitems.xml"));
    // Compared whole and in order. The 3 gets a warning but is still used as a type, while 7 and 9
    // lie outside their tables and get a second, range warning.
    EXPECT_EQ(Warnings(log, kGroup), (List{
                                         "MapItems.MapItem.PickupSound without a valid item type, skipped",
                                         NotANameWarning("7"),
                                         "value out of range: 7 (7 not in 0..6), skipped",
                                         NotANameWarning("3"),
                                         NotANameWarning("9"),
                                         "value out of range: 9 (9 not in 0..8), skipped",
                                         "MapItems.MapItem.PickupSound without a valid item type, skipped",
                                         "MapItems.MapItem.AmbientSound without a valid item type, skipped",
                                     }))
        << "the chest's mineralType is never read";
    EXPECT_EQ(log.CountContaining("GEMS"), 0u);
}

TEST_F(MapItemsReaderTest, LoadFunctionFillsTheGameTables) {
    // The exact sizes expected below need lists that start out empty.
    ResetSoundLists();
    {
        LogCapture log;
        EXPECT_FALSE(xmlMapItemsLoadFromFile(iWideString(FixturePath("mapitems/broken.xml"))));
        EXPECT_EQ(log.Records().back().message, "...failed");
        EXPECT_EQ(log.Records().back().group, kGroup);
        // The failed load added nothing, so the three chest sounds counted later come from the
        // second load alone.
        EXPECT_EQ(MAP_ITEMS_PICKUP[MAPITEM_CHEST].size(), 0u);
    }
    LogCapture log;
    EXPECT_TRUE(xmlMapItemsLoadFromFile(iWideString(FixturePath("mapitems/mapitems.xml"))));
    EXPECT_EQ(MAP_ITEMS_PICKUP[MAPITEM_CHEST].size(), 3u);
    EXPECT_EQ(MINERAL_PICKUP[MINERAL_GEMS].size(), 2u);
    // Ambient: one chest and one mineral sound, 2. Pick-up: three chest sounds and two for gems,
    // 5. The two item types are chest and mineral.
    EXPECT_EQ(MapItemsSummary().toUTF().Std(), "map items: 2 ambient and 5 pick-up sounds for 2 item types");
    // The fixture does not touch the game's tables, so they are emptied here. The checks above are
    // EXPECTs, so a failed one still reaches this line.
    ResetSoundLists();
}

}  // namespace
