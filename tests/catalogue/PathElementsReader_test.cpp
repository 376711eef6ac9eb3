/*
 * Checks how a file of path elements becomes numbered prototypes with a type, layer, pass value,
 * ambient sounds and sprites. The fixture sets the device scales and registers the sprites before
 * each read, because the pieces are looked up while the elements are being built. Results are read
 * back through the item manager, and the log shows which elements and sounds were refused. A
 * second file exceeds the number of elements the manager accepts, and a broken one exercises the
 * load function.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ReaderTestSupport.h"
#include "catalogue/ItemMgr.h"
#include "catalogue/PathElementsReader.h"
#include "core/EnumNames.h"
#include "game/GameState.h"
#include "resources/DeviceMgr.h"
#include "resources/SpriteMgr.h"

namespace {

using reader_tests::NotANameWarning;
using reader_tests::RunOn;
using reader_tests::Warnings;
using testing_support::FixturePath;
using testing_support::LogCapture;

constexpr const char* kGroup = "path_elements_loading";

// Converts to plain strings so that a whole list can be compared with literals, order included.
std::vector<std::string> Sounds(const iPathElT& p) {
    std::vector<std::string> out;
    for (const iWideString& s : p.AmbientSounds()) out.push_back(s.toUTF().Std());
    return out;
}

class PathElementsReaderTest : public ::testing::Test {
protected:
    void SetUp() override {
        ResetAll();
        // The range comes after the reset, which would undo it, and before any element is built.
        gDeviceMgr.setSupportedScaleRange(RESOLUTION_2X, RESOLUTION_4X);
        // The road's pieces at both scales; the river's only at 2x; the wall's nowhere.
        for (const char* scale : {"2x", "4x"})
            for (int c = 0; c < iPathElT::kConfigs; ++c)
                gSpriteMgr.add(nullptr, iFormat(L"path.road_%s_%s", NEIGHBOUR_CONFIG_ID[c], scale), false, {}, {});
        // The road took numbers 0 to 35, first its 2x pieces and then its 4x ones, so river
        // configuration c has number 36 + c. The sprite test relies on this order.
        for (int c = 0; c < iPathElT::kConfigs; ++c)
            gSpriteMgr.add(nullptr, iFormat(L"path.river_%s_2x", NEIGHBOUR_CONFIG_ID[c]), false, {}, {});
    }
    void TearDown() override { ResetAll(); }
    static void ResetAll() {
        ResetGameState();
        gDeviceMgr.Reset();
    }
    // The id must belong to a stored element, since the result is dereferenced at once.
    static const iPathElT& Proto(uint16_t id) { return *ItemMgr().getPathElProto(id); }
};

TEST_F(PathElementsReaderTest, ElementsAreNumberedInFileOrderAndFoundByName) {
    LogCapture log;
    ASSERT_TRUE(RunOn<xmlPathElementsReader>("path_elements/path_elements.xml"));
    // An ASSERT, because the checks below dereference the prototypes 0 to 4.
    ASSERT_EQ(ItemMgr().PathElCount(), 5u) << "road, river, wall, the second road, bridge; two skipped";

    EXPECT_EQ(Proto(0).NameKey(), L"PATH_ROAD");
    EXPECT_EQ(Proto(0).Type(), PET_ROAD);
    EXPECT_EQ(Proto(0).Level(), SPL_GROUND);
    EXPECT_EQ(Proto(0).Pass(), 4);
    EXPECT_EQ(Proto(1).Type(), PET_RIVER);
    // Pass values are signed: the river's -3 is kept as written.
    EXPECT_EQ(Proto(1).Pass(), -3);
    EXPECT_EQ(Proto(2).Type(), PET_WALL);
    EXPECT_EQ(Proto(2).Pass(), 0);

    // A repeated string id is stored under its own number, but the name keeps the first.
    EXPECT_EQ(Proto(3).NameKey(), L"PATH_ROAD_2");
    EXPECT_EQ(Proto(3).Type(), PET_RIVER) << "a number in place of a name";
    EXPECT_EQ(Proto(3).Level(), SPL_OBJECT);
    EXPECT_EQ(Proto(3).Pass(), 300) << "kept whole; the pass map takes its low 8 bits";
    EXPECT_EQ(ItemMgr().getPathElProtoId(L"road"), 0);
    // The same object is reached by name and by number; the second road, also called road, can be
    // reached by its number 3 alone.
    EXPECT_EQ(ItemMgr().getPathElProto(L"road"), &Proto(0));
    EXPECT_EQ(ItemMgr().getPathElProtoId(L"wall"), 2);

    EXPECT_EQ(Proto(4).NameKey(), L"PATH_BRIDGE");
    EXPECT_EQ(Proto(4).Type(), PET_WALL) << "text that names nothing reads as the number 0";
    EXPECT_EQ(ItemMgr().getPathElProtoId(L"bridge"), 4);
    EXPECT_EQ(ItemMgr().getPathElProto(L"far"), nullptr);
    EXPECT_EQ(ItemMgr().getPathElProto(L"high"), nullptr);
}

TEST_F(PathElementsReaderTest, AnAbsentLayerIsThePlantsLayer) {
    LogCapture log;
    ASSERT_TRUE(RunOn<xmlPathElementsReader>("path_elements/path_elements.xml"));
    EXPECT_EQ(Proto(1).Level(), SPL_PLANTS) << "written PLANTS";
    // Both ways lead to the same layer, but an absent level brings no warning, as the full list in
    // the warnings test shows.
    EXPECT_EQ(Proto(2).Level(), SPL_PLANTS) << "no level attribute";
}

TEST_F(PathElementsReaderTest, SoundsStayInFileOrderAndGoOnlyToTheirElement) {
    LogCapture log;
    ASSERT_TRUE(RunOn<xmlPathElementsReader>("path_elements/path_elements.xml"));
    // Order matters and the comparison covers the whole list, so an additional sound taken from a
    // neighbouring element would fail here.
    EXPECT_EQ(Sounds(Proto(0)), (std::vector<std::string>{"hooves", "cart"}));
    EXPECT_TRUE(Sounds(Proto(3)).empty());
    EXPECT_EQ(Sounds(Proto(4)), (std::vector<std::string>{"creak"}))
        << "the splash of the skipped element does not go to the one before";
}

TEST_F(PathElementsReaderTest, ValuesOutsideTheirTablesSkipTheElementWithWarnings) {
    LogCapture log;
    ASSERT_TRUE(RunOn<xmlPathElementsReader>("path_elements/path_elements.xml"));
    // A value that is not a name brings a warning, but the element is still built if the resulting
    // number is in 0..2: the 2s are used as they are and BRIDGE reads as 0. The values 7 and 5 are
    // out of range and cost the whole element, and the sound inside the first of them is then
    // reported as having no element.
    EXPECT_EQ(Warnings(log, kGroup), (std::vector<std::string>{
                                         "PathElements.Item.AmbientSound without a path element, skipped",
                                         NotANameWarning("2"),
                                         NotANameWarning("2"),
                                         NotANameWarning("BRIDGE"),
                                         NotANameWarning("7"),
                                         "value out of range: 7 (7 not in 0..2), skipped",
                                         "Path element 'far' skipped",
                                         "PathElements.Item.AmbientSound without a path element, skipped",
                                         NotANameWarning("5"),
                                         "value out of range: 5 (5 not in 0..2), skipped",
                                         "Path element 'high' skipped",
                                     }))
        << log.Dump();
}

TEST_F(PathElementsReaderTest, SpritesAreResolvedForTheSupportedScalesOnly) {
    LogCapture log;
    ASSERT_TRUE(RunOn<xmlPathElementsReader>("path_elements/path_elements.xml"));
    const iPathElT& road = Proto(0);
    EXPECT_TRUE(road.Sprites(RESOLUTION_1X).empty());
    ASSERT_EQ(road.Sprites(RESOLUTION_2X).size(), 18u);
    ASSERT_EQ(road.Sprites(RESOLUTION_4X).size(), 18u);
    // The numbers follow from the order of registration in SetUp: configuration 5 is sprite 5 at
    // 2x and 18 + 5 = 23 at 4x.
    for (uint8_t c = 0; c < iPathElT::kConfigs; ++c) {
        EXPECT_EQ(road.SpriteConfig(c, RESOLUTION_2X), c);
        EXPECT_EQ(road.SpriteConfig(c, RESOLUTION_4X), 18u + c);
    }
    EXPECT_EQ(road.SpriteConfig(16, RESOLUTION_2X), gSpriteMgr.getId(L"path.road_NS2_2x"));
    EXPECT_EQ(road.SpriteConfig(1, RESOLUTION_1X), iSpriteMgr::kNoSprite);

    // The river has no 4x pieces and the wall none at all: their places hold "none".
    EXPECT_EQ(Proto(1).SpriteConfig(5, RESOLUTION_2X), 36u + 5);
    // The list keeps its 18 places even when no piece was found, so a configuration can still be
    // used as an index.
    EXPECT_EQ(Proto(1).Sprites(RESOLUTION_4X), std::vector<uint32_t>(18, iSpriteMgr::kNoSprite));
    EXPECT_EQ(Proto(2).Sprites(RESOLUTION_2X), std::vector<uint32_t>(18, iSpriteMgr::kNoSprite));
    // Counted among the warnings alone, because the debug line for each look-up contains the
    // sprite name as well and would raise a plain text count.
    size_t reported = 0;
    for (const auto& r : log.Find(logkit::LEVEL_WARN))
        if (r.message.find("path.wall_NESW_2x") != std::string::npos) ++reported;
    EXPECT_EQ(reported, 1u) << "the catalogue reports each missing piece";
    EXPECT_EQ(log.CountContaining("_1x"), 0u) << "nothing is looked up at an unsupported scale";
}

TEST_F(PathElementsReaderTest, MoreElementsThanACellCanHoldAreRefused) {
    LogCapture log;
    // The read still succeeds: going past the limit drops the surplus element with an error but
    // does not fail the file.
    ASSERT_TRUE(RunOn<xmlPathElementsReader>("path_elements/many.xml"));
    EXPECT_EQ(ItemMgr().PathElCount(), 256u);
    // The last number given out is 255, and the next element, p256, is not found even by name.
    EXPECT_EQ(ItemMgr().getPathElProtoId(L"p255"), 255);
    EXPECT_EQ(ItemMgr().getPathElProto(L"p256"), nullptr);
    // Taken over every group. Missing sprites are logged as warnings, so they do not add to this
    // count.
    EXPECT_EQ(log.Count(logkit::LEVEL_ERROR), 1u);
}

TEST_F(PathElementsReaderTest, LoadFunctionReportsInItsGroup) {
    {
        LogCapture log;
        const std::string path = FixturePath("path_elements/broken.xml");
        EXPECT_FALSE(xmlPathElementsLoadFromFile(iWideString(path)));
        reader_tests::ExpectLoadFailure(log, kGroup, path, "Start-end tags mismatch at line 1, column 42");
        // Checked before the second load, whose summary would otherwise include leftovers.
        EXPECT_EQ(ItemMgr().PathElCount(), 0u);
    }
    LogCapture log;
    EXPECT_TRUE(xmlPathElementsLoadFromFile(iWideString(FixturePath("path_elements/path_elements.xml"))));
    EXPECT_EQ(log.Records().back().message, "...loading done");
    // Element 0 is the road, 1 and 3 are rivers, 2 and 4 are walls. The count goes by type, so the
    // second element named road adds to the rivers.
    EXPECT_EQ(PathElementsSummary().toUTF().Std(), "path elements: 5 (1 roads, 2 rivers, 2 walls)");
}

}  // namespace
