// The terrain and fog prerender: which tiles a cell shows (its surface's variant, a
// coast's shore and transition tiles, the grid overlay, the map's border, roads that lie
// flat, the pass-map colours) and which fog tiles a cell's corners ask for.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "catalogue/ItemMgr.h"
#include "catalogue/PathElProtos.h"
#include "core/Settings.h"
#include "game/DialogManager.h"
#include "game/LoadingDialog.h"
#include "mapview/MapViewBed.h"
#include "mapview/TileVariant.h"
#include "world/FogMap.h"

namespace {

using mapview_test::MapViewBed;
using mapview_test::Quad;
using mapview_test::WorldBuilder;
using Names = std::vector<std::string>;

class MapTerrain : public MapViewBed {
protected:
    Names Terrain() const { return AllNames(view->TerrainCascade()); }
    // The terrain tile of a surface's variant for the cell.
    static std::string Tile(SURF_TYPE surf, const iPoint& cell) {
        return "tile " + std::to_string(surf * 4 + static_cast<int>(CalcCellSeq(cell, 4)));
    }
    // A path element whose sprites are named "<base>_<config>_2x"; its index.
    uint16_t PathElement(const wchar_t* id, const std::string& base, SPRITE_LEVEL level) {
        for (int config = 0; config < iPathElT::kConfigs; ++config)
            sprites->Add(base + "_" + NEIGHBOUR_CONFIG_ID[config].toUTF().Std() + "_2x");
        return ItemMgr().addPathElProto(
            std::make_unique<iPathElT>(L"PATH_NAME", PET_ROAD, iWideString(base.c_str()), level, 0), id);
    }
};

TEST(TileVariant, HashesTheCellOverTheCrcTable) {
    struct Case {
        iPoint cell;
        uint32_t variant;
    };
    for (const Case& c : std::vector<Case>{{{0, 0}, 3}, {{1, 0}, 1}, {{0, 1}, 1}, {{2, 0}, 0}, {{1, 1}, 3}})
        EXPECT_EQ(CalcCellSeq(c.cell, 4), c.variant) << c.cell.x << "," << c.cell.y;
    EXPECT_EQ(iRandTable[0], 0u);
    EXPECT_EQ(iRandTable[1], 0x77073096u);
    EXPECT_EQ(iRandTable[255], 0x2D02EF8Du);
    // Every variant turns up over a stretch of cells, negative ones included.
    std::vector<int> seen(4);
    for (int x = -20; x < 20; ++x) ++seen[CalcCellSeq(iPoint(x, 7), 4)];
    for (int count : seen) EXPECT_GT(count, 0);
    EXPECT_EQ(CalcCellSeq(iPoint(5, 5), 0), 0u);
}

TEST_F(MapTerrain, ACellShowsItsSurfaceOrItsCoastThenTheBorderBeyondTheMap) {
    struct Case {
        std::vector<std::string> corners;  // one cell: TL TR / BL BR
        Names cellTiles;
    };
    const iPoint c(0, 0);
    for (const Case& k : std::vector<Case>{// Four grass corners: one tile of a grass variant, nothing over it.
                                           {{"gg", "gg"}, {Tile(SURF_GRASS, c)}},
                                           // Water, sand, sand, grass: the shore of land mask 0b1110, then sand's
                                           // transition of mask 0b0110 and grass's of 0b1000.
                                           {{"ws", "gs"}, {"shore 13", "mask 5", "mask 35"}},
                                           // Sand, grass, grass, grass: sand's tile with grass's transition 0b1110.
                                           {{"sg", "gg"}, {Tile(SURF_SAND, c), "mask 41"}}}) {
        SCOPED_TRACE(k.corners[0] + "/" + k.corners[1]);
        game.World().CleanupGameWorld();
        Build(WorldBuilder(k.corners));
        Load();
        Names expected = k.cellTiles;
        // Beyond the 1 x 1 map: (1, 0), (0, 1), (1, 1).
        for (const char* border : {"border 0", "border 1", "border 4"}) expected.push_back(border);
        EXPECT_EQ(Terrain(), expected);
        EXPECT_EQ(view->TerrainCascade()[0][0].usage, gl::kStaticDraw);
    }
}

TEST_F(MapTerrain, TheBorderRunsAlongTheFarColumnAndRow) {
    Build(WorldBuilder::Uniform(3, 2, 'g'));
    Load();
    Names borders;
    for (const std::string& name : Terrain())
        if (name.rfind("border", 0) == 0) borders.push_back(name);
    // Rows first: (3, 0), (3, 1), then the row y = 2 from x = 0 to 3.
    EXPECT_EQ(borders, (Names{"border 0", "border 7", "border 1", "border 2", "border 2", "border 4"}));
    // The picture's outer corners come from the corner tiles.
    EXPECT_EQ(view->PictureTop().y, Quads(view->TerrainCascade()[0][0])[0].v[0].y);
}

TEST_F(MapTerrain, TheGridOverlayFollowsTheSettingUnlessLeftOut) {
    Build(WorldBuilder::Uniform(1, 1, 'g'));
    Load();
    EXPECT_EQ(Terrain(), (Names{Tile(SURF_GRASS, iPoint(0, 0)), "border 0", "border 1", "border 4"}));

    // Turning the setting on asks for a full prerender in a loading dialog.
    gSettings.SetEntryValue(CET_OVERLANDGRID, 1, true);
    ASSERT_FALSE(gDialogMgr.IsEmpty());
    ASSERT_NE(DynamicCast<DialogController_Loading>(gDialogMgr.Top()), nullptr);
    for (int frame = 0; frame < 10 && !gDialogMgr.IsEmpty(); ++frame) engine::Scheduler::Instance().Update(0.1f);
    EXPECT_TRUE(gDialogMgr.IsEmpty()) << "the dialog closed when its one task had run";
    EXPECT_EQ(Terrain(), (Names{Tile(SURF_GRASS, iPoint(0, 0)), "grid", "border 0", "border 1", "border 4"}));

    view->prerenderTerrain(true);
    EXPECT_EQ(Terrain(), (Names{Tile(SURF_GRASS, iPoint(0, 0)), "border 0", "border 1", "border 4"}));
    gSettings.SetEntryValue(CET_OVERLANDGRID, 0, true);
    gDialogMgr.CloseAll();
}

TEST_F(MapTerrain, RoadsThatLieFlatArePartOfTheTerrainOthersAreObjects) {
    const uint16_t road = PathElement(L"road", "road", SPL_GROUND);
    const uint16_t wall = PathElement(L"wall", "wall", SPL_OBJECT);
    // A road at (0, 0) joined by the roads at (1, 0) and (0, 1); a wall at (2, 1).
    Build(WorldBuilder::Uniform(3, 2, 'g')
              .Avatar(0, 0, static_cast<uint16_t>(0xFF00 + road))
              .Avatar(1, 0, static_cast<uint16_t>(0xFF00 + road))
              .Avatar(0, 1, static_cast<uint16_t>(0xFF00 + road))
              .Avatar(2, 1, static_cast<uint16_t>(0xFF00 + wall)));
    Load();
    Names roads;
    for (const std::string& name : Terrain())
        if (name.rfind("road", 0) == 0 || name.rfind("wall", 0) == 0) roads.push_back(name);
    // Configuration 6 at (0, 0), 8 at (1, 0) (its neighbour (0, 0) to the west is bit 3),
    // 1 at (0, 1); after every tile of the map.
    EXPECT_EQ(roads, (Names{"road_SW_2x", "road_N_2x", "road_E_2x"}));
    EXPECT_EQ(Terrain().back(), "road_E_2x");
    EXPECT_EQ(AllNames(view->ObjectCascade()), (Names{"wall_0_2x"}));
}

TEST_F(MapTerrain, ThePassMapOverlayColoursObjectsAndBlockedCells) {
    Build(WorldBuilder::Uniform(3, 1, 'g'));
    red->PassMap().SetAt(1, 0, PASS_OBJECT);
    red->PassMap().SetAt(2, 0, -1);
    red->PassMap().SetAt(0, 0, 10);
    view->SetPassMapOverlay(true);
    Load();
    const std::vector<Quad> quads = Quads(view->TerrainCascade()[0][0]);
    ASSERT_GE(quads.size(), 3u);
    struct Colour {
        float r, g, b;
    };
    const Colour expected[3] = {{1, 1, 1}, {1, 1, 128 / 255.0f}, {1, 0, 0}};
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_FLOAT_EQ(quads[i].v[0].r, expected[i].r) << "cell " << i;
        EXPECT_FLOAT_EQ(quads[i].v[0].g, expected[i].g) << "cell " << i;
        EXPECT_FLOAT_EQ(quads[i].v[0].b, expected[i].b) << "cell " << i;
    }
}

class MapFog : public MapViewBed {
protected:
    // The fog quads drawn at cell (1, 1) of a 3 x 3 map, with their alpha.
    std::vector<std::pair<std::string, int>> FogAt11() {
        std::vector<std::pair<std::string, int>> out;
        const iSpriteMgr::SpriteRenderInfo& info = gSpriteMgr.m_fogInfos[RESOLUTION_2X][0];
        const auto x0 = static_cast<int16_t>(info.offsetX);
        const auto y0 = static_cast<int16_t>(info.offsetY - 2 * 24 - 24);
        for (const Quad& quad : Quads(view->FogCascade()[0][0]))
            if (quad.v[3].x == x0 && quad.v[3].y == y0)
                out.push_back({quad.name, static_cast<int>(quad.v[0].a * 255.0f + 0.5f)});
        return out;
    }
};

TEST_F(MapFog, ACellsCornersPickItsFogTiles) {
    using Tiles = std::vector<std::pair<std::string, int>>;
    struct Case {
        const char* what;
        bool refog;
        unsigned char corners[4];  // TL TR BR BL: 0 never seen, 1 seen, 2 in sight
        Tiles tiles;
    };
    for (const Case& c :
         std::vector<Case>{{"never discovered: k = f = 15, one opaque tile", false, {0, 0, 0, 0}, {{"fog 14", 255}}},
                           {"one corner never: k = f = 1", false, {0, 2, 2, 2}, {{"fog 0", 255}}},
                           {"seen, out of sight, re-fogging: f = 15 at half", true, {1, 1, 1, 1}, {{"fog 14", 128}}},
                           {"f = 3 at half, then k = 1", true, {0, 1, 2, 2}, {{"fog 2", 128}, {"fog 0", 255}}},
                           {"seen without re-fogging: no fog", false, {1, 1, 1, 1}, {}},
                           {"in sight: no fog", true, {2, 2, 2, 2}, {}}}) {
        SCOPED_TRACE(c.what);
        game.World().CleanupGameWorld();
        Build(WorldBuilder::Uniform(3, 3, 'g'), false);
        iFogMap& fog = red->FogMap();
        ASSERT_TRUE(fog.InitFogMap(3, 3, c.refog));
        const int corner[4][2] = {{1, 1}, {2, 1}, {2, 2}, {1, 2}};
        for (int k = 0; k < 4; ++k)
            fog.SetAt(corner[k][0] + iFogMap::kMargin, corner[k][1] + iFogMap::kMargin, c.corners[k]);
        Load();
        EXPECT_EQ(FogAt11(), c.tiles);
        EXPECT_EQ(view->FogCascade()[0][0].shader, iWorldNode::SHADER_OVERLAND_FOG);
    }
}

TEST_F(MapFog, TheFogCoversTheFrameAroundTheMapAndBothLevelsOfDetail) {
    Build(WorldBuilder::Uniform(2, 2, 'g'), false);
    Load();
    // Nothing discovered: every cell of (-1, -1, 4, 4) gets the full tile.
    for (size_t level = 0; level < 2; ++level)
        EXPECT_EQ(AllNames(view->FogCascade(), level), Names(16, "fog 14")) << "level " << level;

    // The fog display switched off still builds the fog; drawing leaves it out.
    red->DiscoverFullMap();
    view->prerenderFog();
    for (size_t level = 0; level < 2; ++level) {
        EXPECT_EQ(view->FogCascade()[level][0].indexCount, 0) << "a block left without fog draws none";
    }
}

}  // namespace
