// The map renderer's sprite tables: their sizes and layouts per scale, and what a
// missing frame or sprite leaves behind (a placeholder at its own place).
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "core/DebugMgr.h"
#include "core/EnumNames.h"
#include "platform/engine/Director.h"
#include "platform/engine/SpriteFrameCache.h"
#include "resources/DeviceMgr.h"
#include "resources/SpriteMgr.h"
#include "support/LogCapture.h"

namespace {

using Info = iSpriteMgr::SpriteRenderInfo;

// The order fixes a hero's place in its table: each direction takes nine ids, so SE at index 3
// starts 3 * 9 = 27 entries into its type. Moving an entry changes the expected layout of the hero
// table at each scale.
const wchar_t* const kDirections[] = {L"N", L"NE", L"E", L"SE", L"S", L"SW", L"W", L"NW"};

std::string Utf8(const iWideString& s) {
    return s.toUTF().Std();
}

// The names of every table entry at a scale, in table order.
struct Layout {
    std::vector<iWideString> tiles, masks, waterSand, fog, borders, heroes, flags, paths, holes;
    std::vector<iWideString> ships[2];
    iWideString grid, debugGrid;
};

// Spells the expected names out from the enum name tables and the scale's suffix without asking
// gSpriteMgr, so a wrong name or order there shows up as a mismatch. The nesting of the loops is
// the layout itself: the innermost index runs fastest, and swapping two loops would describe
// another table.
Layout NamesAt(RESOLUTION_SCALE scale) {
    const iWideString s = ResolutionManager::Suffix(scale);
    Layout l;
    for (int surf = 0; surf < SURF_COUNT; ++surf)
        for (const wchar_t* v : {L"A", L"B", L"C", L"D"})
            l.tiles.push_back(iFormat(L"%s_%s_%s", SURF_TYPE_ID_SMALL[surf], iWideString(v), s));
    // Starts at 1 because surface 0 has no masks, so a mask sits at (surf - 1) * 14 + m.
    for (int surf = 1; surf < SURF_COUNT; ++surf)
        for (int m = 0; m < 14; ++m) l.masks.push_back(iFormat(L"%s_mask_%02d_%s", SURF_TYPE_ID_SMALL[surf], m, s));
    for (int n = 0; n < 14; ++n) l.waterSand.push_back(iFormat(L"WaterSandTiles_%02d_%s", n, s));
    for (int n = 0; n < 15; ++n) l.fog.push_back(iFormat(L"FogTiles_%02d_%s", n, s));
    for (int n = 0; n < 14; ++n) l.borders.push_back(iFormat(L"MapBorder_%02d_%s", n, s));
    // A hero frame sits at type * 72 + direction * 9 + frame, 72 being 8 directions of 9 frames.
    for (int t = 0; t < HERO_TYPE_COUNT; ++t)
        for (const wchar_t* d : kDirections)
            for (int f = 0; f < 9; ++f)
                l.heroes.push_back(iFormat(L"heroes.%s_%s_%02d_%s", HERO_TYPE_NAME[t], iWideString(d), f, s));
    for (int n = 0; n < 36; ++n) l.flags.push_back(iFormat(L"common.flags_%04d_%s", n, s));
    // The names count the ship types from 1, the arrays from 0: ships[0] holds the common.ship1
    // names.
    for (int type = 0; type < 2; ++type)
        for (int f = 0; f < 48; ++f) l.ships[type].push_back(iFormat(L"common.ship%d_%04d_%s", type + 1, f, s));
    for (int n = 0; n < 18; ++n) l.paths.push_back(iFormat(L"common.path_%04d_%s", n, s));
    for (int n = 0; n < 5; ++n) l.holes.push_back(iFormat(L"common.holes_%04d_%s", n, s));
    // Unlike the names above, no underscore comes before the suffix: grid2x and grid2x_debug.
    l.grid = iFormat(L"grid%s", s);
    l.debugGrid = iFormat(L"grid%s_debug", s);
    return l;
}

// Fills the global frame cache and sprite manager with made-up frames, lets a test call
// cacheSprites, then compares the tables with NamesAt. Populate has to run before cacheSprites,
// which looks the names up and leaves a placeholder for one it cannot find. ExpectLayout needs the
// same scale and skip set that Populate was given, or it expects placeholders at the wrong places.
class MapSpriteCache : public ::testing::Test {
protected:
    void SetUp() override { ResetAll(); }
    void TearDown() override { ResetAll(); }
    // The three objects are shared by the whole process. Clearing them on both sides of a test
    // keeps its frames, ids and tables from reaching the next one, and protects it from what ran
    // before.
    static void ResetAll() {
        gSpriteMgr.Reset();
        engine::SpriteFrameCache::Instance().RemoveSpriteFrames();
        engine::Director::Instance().Reset();
    }

    // Every frame of the render tables goes into the frame cache and every sprite of
    // the id tables into the catalogue, except the names skipped; each frame has a
    // place of its own on a 4096-pixel texture.
    void Populate(RESOLUTION_SCALE scale, const std::set<std::wstring>& skip = {}) {
        const Layout l = NamesAt(scale);
        // A skipped name still gets a frame and uses up a number; only its cache entry is left
        // out. The other frames therefore keep the places they have in a full run.
        auto frame = [&](const iWideString& name) {
            // The x origin alone tells the frames apart: the rects are 4 wide but start 1 apart,
            // so neighbours overlap. One scale makes 924 frames and all three make 2772, which
            // still fits the 4096 width.
            auto f = std::make_shared<engine::SpriteFrame>(m_texture,
                                                           engine::Rect{{static_cast<float>(m_next++), 8}, {4, 2}},
                                                           false, engine::Point{}, engine::Size{4, 2});
            if (!skip.count(name.ToStd())) engine::SpriteFrameCache::Instance().AddSpriteFrame(f, Utf8(name));
            return f;
        };
        // These tables and the grid hold render records built from frames, so the frame cache is
        // enough for them; the id tables further down need a catalogue entry as well.
        for (const auto* names : {&l.tiles, &l.masks, &l.waterSand, &l.fog, &l.borders})
            for (const iWideString& n : *names) frame(n);
        frame(l.grid);
        frame(l.debugGrid);
        for (const auto* names : {&l.heroes, &l.flags, &l.ships[0], &l.ships[1], &l.paths, &l.holes}) {
            for (const iWideString& n : *names) {
                auto f = frame(n);
                m_kept.push_back(f);
                if (!skip.count(n.ToStd())) gSpriteMgr.add(f.get(), n, true, iPoint(), iPoint());
            }
        }
    }

    static engine::SpriteFrame* Cached(const iWideString& name) {
        return engine::SpriteFrameCache::Instance().SpriteFrameByName(Utf8(name));
    }

    // Each position holds the frame or sprite of its name, or a placeholder where the
    // name was skipped.
    static void ExpectLayout(RESOLUTION_SCALE scale, const std::set<std::wstring>& skip = {}) {
        const Layout l = NamesAt(scale);
        // A failed ASSERT_EQ leaves only this lambda, so the remaining tables are still compared.
        // It has to come first: the loop indexes the table by the number of names.
        auto records = [&](const std::vector<Info>& table, const std::vector<iWideString>& names) {
            ASSERT_EQ(table.size(), names.size());
            for (size_t i = 0; i < names.size(); ++i) {
                if (skip.count(names[i].ToStd())) {
                    EXPECT_EQ(table[i].frame, nullptr) << Utf8(names[i]);
                    EXPECT_EQ(table[i].width, 0.0f) << Utf8(names[i]);
                    EXPECT_EQ(table[i].texRight, 0.0f) << Utf8(names[i]);
                } else {
                    EXPECT_EQ(table[i].frame, Cached(names[i])) << Utf8(names[i]);
                    // Checked apart from the line above, where two null pointers would compare
                    // equal and hide a frame that was never cached.
                    EXPECT_NE(table[i].frame, nullptr) << Utf8(names[i]);
                }
            }
        };
        auto ids = [&](const std::vector<uint32_t>& table, const std::vector<iWideString>& names) {
            ASSERT_EQ(table.size(), names.size());
            testing_support::LogCapture quiet;
            for (size_t i = 0; i < names.size(); ++i) {
                // A skipped name is not looked up at all; its place must hold kNoSprite, so the
                // ids behind it stay at their own index.
                const uint32_t expected =
                    skip.count(names[i].ToStd()) ? iSpriteMgr::kNoSprite : gSpriteMgr.getId(names[i]);
                EXPECT_EQ(table[i], expected) << Utf8(names[i]);
            }
        };
        records(gSpriteMgr.m_tileInfos[scale], l.tiles);
        records(gSpriteMgr.m_maskInfos[scale], l.masks);
        records(gSpriteMgr.m_waterSandInfos[scale], l.waterSand);
        records(gSpriteMgr.m_fogInfos[scale], l.fog);
        records(gSpriteMgr.m_borderInfos[scale], l.borders);
        ids(gSpriteMgr.m_heroIds[scale], l.heroes);
        ids(gSpriteMgr.m_flagIds[scale], l.flags);
        // The ship ids are indexed by type first and scale second, while the other tables have the
        // scale first.
        ids(gSpriteMgr.m_shipIds[0][scale], l.ships[0]);
        ids(gSpriteMgr.m_shipIds[1][scale], l.ships[1]);
        ids(gSpriteMgr.m_pathIds[scale], l.paths);
        ids(gSpriteMgr.m_holeIds[scale], l.holes);
    }

    static void ExpectEmpty(RESOLUTION_SCALE scale) {
        EXPECT_TRUE(gSpriteMgr.m_tileInfos[scale].empty());
        EXPECT_TRUE(gSpriteMgr.m_maskInfos[scale].empty());
        EXPECT_TRUE(gSpriteMgr.m_fogInfos[scale].empty());
        EXPECT_TRUE(gSpriteMgr.m_borderInfos[scale].empty());
        EXPECT_TRUE(gSpriteMgr.m_heroIds[scale].empty());
        EXPECT_TRUE(gSpriteMgr.m_flagIds[scale].empty());
        EXPECT_TRUE(gSpriteMgr.m_shipIds[0][scale].empty());
        EXPECT_TRUE(gSpriteMgr.m_shipIds[1][scale].empty());
        EXPECT_TRUE(gSpriteMgr.m_pathIds[scale].empty());
        EXPECT_TRUE(gSpriteMgr.m_holeIds[scale].empty());
        // The grid is a single record and not a list, so a null frame stands for empty.
        EXPECT_EQ(gSpriteMgr.m_gridInfo[scale].frame, nullptr);
    }

    std::shared_ptr<engine::Texture2D> m_texture = std::make_shared<engine::Texture2D>("atlas.png", 4096, 512);
    // The catalogue is handed raw pointers, so the frames need an owner here. Members are
    // destroyed after TearDown, which has reset gSpriteMgr by then.
    std::vector<std::shared_ptr<engine::SpriteFrame>> m_kept;
    // Runs on across several Populate calls and is not set back, so frames of different scales do
    // not share a place either.
    int m_next = 0;
};

// The range is 2x to 2x, so index 1 is the one scale filled. The layout is checked twice: as a
// whole against NamesAt, then at single positions with the index arithmetic written out, which
// would catch a mistake shared by the table and the name loops.
TEST_F(MapSpriteCache, WithEveryFrameEachTableHasItsCountAndLayoutAtTheSupportedScaleOnly) {
    Populate(RESOLUTION_2X);
    DeviceMgr device;
    device.setSupportedScaleRange(RESOLUTION_2X, RESOLUTION_2X);
    testing_support::LogCapture log;
    gSpriteMgr.cacheSprites(device);
    EXPECT_EQ(log.Problems(), 0u) << log.Dump();

    const int counts[] = {
        static_cast<int>(gSpriteMgr.m_tileInfos[1].size()),      static_cast<int>(gSpriteMgr.m_maskInfos[1].size()),
        static_cast<int>(gSpriteMgr.m_waterSandInfos[1].size()), static_cast<int>(gSpriteMgr.m_fogInfos[1].size()),
        static_cast<int>(gSpriteMgr.m_borderInfos[1].size()),    static_cast<int>(gSpriteMgr.m_heroIds[1].size()),
        static_cast<int>(gSpriteMgr.m_flagIds[1].size()),        static_cast<int>(gSpriteMgr.m_shipIds[0][1].size()),
        static_cast<int>(gSpriteMgr.m_shipIds[1][1].size()),     static_cast<int>(gSpriteMgr.m_pathIds[1].size()),
        static_cast<int>(gSpriteMgr.m_holeIds[1].size())};
    // The products behind the larger counts are 13 surfaces * 4 variants = 52, 12 masked surfaces
    // * 14 = 168 and 7 hero types * 8 directions * 9 frames = 504. A new surface or hero type
    // changes these numbers.
    EXPECT_EQ(std::vector<int>(std::begin(counts), std::end(counts)),
              (std::vector<int>{52, 168, 14, 15, 14, 504, 36, 48, 48, 18, 5}));
    ExpectLayout(RESOLUTION_2X);
    EXPECT_EQ(gSpriteMgr.CachedPlaceholders(RESOLUTION_2X), 0);
    // Nothing was populated at 1x and 4x. Had cacheSprites gone through them too, they would hold
    // placeholders at full length and not be empty.
    ExpectEmpty(RESOLUTION_1X);
    ExpectEmpty(RESOLUTION_4X);

    // The positions other parts compute.
    testing_support::LogCapture quiet;
    // Type 5, direction 3 (SE), frame 4: 360 + 27 + 4 = entry 391.
    EXPECT_EQ(gSpriteMgr.m_heroIds[1][5 * 72 + 3 * 9 + 4], gSpriteMgr.getId(L"heroes.Necromancer_SE_04_2x"));
    // Rows of six flags: 2 * 6 + 5 = 17, the number in the name.
    EXPECT_EQ(gSpriteMgr.m_flagIds[1][2 * 6 + 5], gSpriteMgr.getId(L"common.flags_0017_2x"));
    EXPECT_EQ(gSpriteMgr.m_tileInfos[1][1 * 4 + 2].frame, Cached(L"Sand_C_2x"));
    // Surface 3 is the third surface but the second with masks after surface 1, hence 3 - 1: entry
    // 2 * 14 + 7 = 35.
    EXPECT_EQ(gSpriteMgr.m_maskInfos[1][(3 - 1) * 14 + 7].frame, Cached(L"Grass_mask_07_2x"));
    EXPECT_EQ(gSpriteMgr.getHoleId(RESOLUTION_2X, SURF_PAVEMENT), gSpriteMgr.getId(L"common.holes_0004_2x"));
    // The grid record is the prerendered frame (debug switch 23 off).
    const Info& grid = gSpriteMgr.m_gridInfo[1];
    ASSERT_EQ(grid.frame, Cached(L"grid2x"));
    // Texture coordinates are fractions of the texture's width. The grid follows 52 + 168 + 14 +
    // 15 + 14 = 263 frames and so starts at x = 263, which gives about 0.064.
    EXPECT_FLOAT_EQ(grid.texLeft, grid.frame->RectInPixels().origin.x / 4096.0f);
    // Half of the 96 pixel cell width at 2x.
    EXPECT_FLOAT_EQ(grid.halfCellWidth, 48.0f);
}

TEST_F(MapSpriteCache, MissingFramesLeavePlaceholdersAndNothingAfterThemMoves) {
    // The gaps cover both ends of tables as well as the middle: the first water-sand tile, ship
    // and hole, the last fog tile and the last frame of the second ship. Only one border and one
    // path are left out, because their messages are matched below without a name and must occur
    // exactly once.
    const std::set<std::wstring> skip = {L"Water_A_2x",
                                         L"Grass_B_2x",
                                         L"Lava_mask_05_2x",
                                         L"Mud_mask_13_2x",
                                         L"WaterSandTiles_00_2x",
                                         L"FogTiles_14_2x",
                                         L"MapBorder_07_2x",
                                         L"grid2x",
                                         L"heroes.Wizard_E_04_2x",
                                         L"heroes.Knight_N_00_2x",
                                         L"common.flags_0017_2x",
                                         L"common.ship1_0000_2x",
                                         L"common.ship2_0047_2x",
                                         L"common.path_0003_2x",
                                         L"common.holes_0000_2x"};
    Populate(RESOLUTION_2X, skip);
    DeviceMgr device;
    device.setSupportedScaleRange(RESOLUTION_2X, RESOLUTION_2X);
    testing_support::LogCapture log;
    gSpriteMgr.cacheSprites(device);

    ExpectLayout(RESOLUTION_2X, skip);
    // 15 names are skipped and 14 placeholders counted.
    EXPECT_EQ(gSpriteMgr.CachedPlaceholders(RESOLUTION_2X), static_cast<int>(skip.size()) - 1);  // the grid is no list
    // The grid record is all zero, which draws nothing.
    const Info& grid = gSpriteMgr.m_gridInfo[1];
    EXPECT_EQ(grid.frame, nullptr);
    EXPECT_EQ(grid.width, 0.0f);
    EXPECT_EQ(grid.halfCellWidth, 0.0f);
    EXPECT_EQ(grid.texBottom, 0.0f);
    // A dig on sand finds no hole rather than a wrong one.
    EXPECT_EQ(gSpriteMgr.getHoleId(RESOLUTION_2X, SURF_SAND), iSpriteMgr::kNoSprite);

    // Each miss is reported by its pass, in group "sprites_manager".
    for (const char* message :
         {"sf not found: Grass_B_2x", "sf not found: Lava_mask_05_2x", "sf not found: WaterSandTiles_00_2x",
          "sf not found: FogTiles_14_2x", "Map border sprite not found", "Path sprite not found",
          "hole sprite not found: common.holes_0000_2x", "hero sprite not found: heroes.Wizard_E_04_2x",
          "flag sprite not found: common.flags_0017_2x", "ship sprite not found: common.ship2_0047_2x",
          "sprite frame not found while prerendering"})
        EXPECT_EQ(log.CountContaining(message), 1u) << message << "\n" << log.Dump();
    EXPECT_EQ(log.CountContaining("heroes.Wizard_E_04_2x=-1"), 1u);
    EXPECT_EQ(log.CountContaining("Sprite common.ship1_0000_2x not found"), 1u);
    for (const auto& r : log.Find(logkit::LEVEL_ERROR)) EXPECT_EQ(r.group, "sprites_manager");
    // One error for each skipped name, the grid included: 15 in all. A miss reported twice at this
    // level, or not at all, breaks the equality.
    EXPECT_EQ(log.Count(logkit::LEVEL_ERROR), skip.size());
}

// Three runs on the same manager: the full range, the full range again, then 2x alone. They show
// that cacheSprites replaces what the previous run left and does not append to it.
TEST_F(MapSpriteCache, RunningAgainRebuildsTheTablesOfTheRangeAndEmptiesTheRest) {
    for (int s = RESOLUTION_1X; s < RESOLUTION_SCALE_COUNT; ++s) Populate(static_cast<RESOLUTION_SCALE>(s));
    DeviceMgr device;
    device.setSupportedScaleRange(RESOLUTION_1X, RESOLUTION_4X);
    testing_support::LogCapture log;
    gSpriteMgr.cacheSprites(device);
    for (int s = RESOLUTION_1X; s < RESOLUTION_SCALE_COUNT; ++s) ExpectLayout(static_cast<RESOLUTION_SCALE>(s));
    // A copy, since the next run rebuilds the table itself and a reference would compare it with
    // itself.
    const std::vector<uint32_t> heroes = gSpriteMgr.m_heroIds[RESOLUTION_2X];

    // The same tables a second time, not twice the entries.
    gSpriteMgr.cacheSprites(device);
    ExpectLayout(RESOLUTION_2X);
    EXPECT_EQ(gSpriteMgr.m_heroIds[RESOLUTION_2X], heroes);

    // The menu's forced 2x: the other scales' tables go.
    device.setSupportedScale(RESOLUTION_2X);
    gSpriteMgr.cacheSprites(device);
    ExpectLayout(RESOLUTION_2X);
    // The 1x and 4x frames are still in the cache and the catalogue, so these tables are empty
    // because of the narrowed range and not for want of sprites.
    ExpectEmpty(RESOLUTION_1X);
    ExpectEmpty(RESOLUTION_4X);
    // The capture spans all three runs, so neither rebuilding nor emptying may report a problem.
    EXPECT_EQ(log.Problems(), 0u) << log.Dump();
}

// The second run passes a DebugMgr without switches and gets the plain grid back, so the switch
// has to be read on each run and not remembered from the one before.
TEST_F(MapSpriteCache, DebugSwitch23TakesTheMarkedGrid) {
    Populate(RESOLUTION_1X);
    DeviceMgr device;
    device.setSupportedScaleRange(RESOLUTION_1X, RESOLUTION_1X);
    gSpriteMgr.cacheSprites(device, DebugMgr({{23, true}}));
    EXPECT_EQ(gSpriteMgr.m_gridInfo[0].frame, Cached(L"grid1x_debug"));
    gSpriteMgr.cacheSprites(device, DebugMgr());
    EXPECT_EQ(gSpriteMgr.m_gridInfo[0].frame, Cached(L"grid1x"));
}

TEST_F(MapSpriteCache, TheSummaryReportsEveryTableOfTheSupportedScales) {
    Populate(RESOLUTION_2X, {L"common.path_0003_2x"});
    DeviceMgr device;
    device.setSupportedScaleRange(RESOLUTION_2X, RESOLUTION_2X);
    testing_support::LogCapture quiet;
    gSpriteMgr.cacheSprites(device);
    // A placeholder counts as an entry: one path is missing, yet the text says 18 paths, and the
    // gap shows only in the "1 missing" at the end.
    EXPECT_EQ(MapSpritesSummary(device).ToStd(),
              L"map sprites at 2x: 52 tiles, 168 masks, 14 water-sand, 15 fog, 14 borders, grid yes, 504 heroes, "
              L"36 flags, 48+48 ships, 18 paths, 5 holes; 1 missing");
}

}  // namespace
