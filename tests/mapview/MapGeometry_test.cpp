// The map view's geometry: the isometric projection and its inverse, the render grid
// (its size for a map and a window, which block a cell falls in, off the map too), the
// level of detail by zoom, and centring the view on a cell.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "mapview/MapViewBed.h"

namespace {

using mapview_test::MapViewBed;
using mapview_test::WorldBuilder;

class MapGeometry : public MapViewBed {};

TEST_F(MapGeometry, CellsProjectToTheirNodePointsAtTheCurrentScale) {
    EXPECT_EQ(view->HalfCellWidth(), 48.0f);
    EXPECT_EQ(view->HalfCellHeight(), 24.0f);
    struct Case {
        iPoint cell;
        engine::Point node;
        engine::Point anchor;
    };
    for (const Case& c : std::vector<Case>{{{0, 0}, {0, -24}, {0, 48}},
                                           {{1, 0}, {48, -48}, {48, 24}},
                                           {{0, 1}, {-48, -48}, {-48, 24}},
                                           {{3, 5}, {-96, -216}, {-96, -144}},
                                           {{-2, 1}, {-144, 0}, {-144, 72}}}) {
        SCOPED_TRACE(testing::Message() << "cell " << c.cell.x << "," << c.cell.y);
        EXPECT_EQ(view->getNodePoint(c.cell), c.node);
        EXPECT_EQ(view->anchorOffset(c.cell, nullptr, false), c.anchor);
    }
    // An item's offset (mirrored for shadows) and anchor are added to the base point.
    iWorldNode::RenderItem item;
    item.offset = engine::Point{10, 4};
    item.anchor = engine::Point{-3, 2};
    EXPECT_EQ(view->anchorOffset(iPoint(1, 0), &item, false), (engine::Point{55, 30}));
    EXPECT_EQ(view->anchorOffset(iPoint(1, 0), &item, true), (engine::Point{35, 30}));

    // The 1x scale halves round up: 40 x 19 pixels make 20 x 10.
    gResolutionMgr.SetCurrentScale(RESOLUTION_1X);
    EXPECT_EQ(view->getNodePoint(iPoint(1, 0)), (engine::Point{20, -20}));
}

TEST_F(MapGeometry, AScreenPointGoesBackToTheCellWhoseCentreItIs) {
    // The example: cell (3, 5) at 2x, scale 1, position (0, 0).
    const engine::Point centre{view->getScreenPointByCell(iPoint(3, 5)).x + 48,
                               view->getScreenPointByCell(iPoint(3, 5)).y};
    EXPECT_EQ(centre, (engine::Point{-48, -192}));
    EXPECT_EQ(view->getCellByScreenPoint(centre), iPoint(3, 5));

    struct Case {
        float scale;
        engine::Point position;
    };
    for (const Case& c : std::vector<Case>{{1.0f, {0, 0}}, {0.5f, {300, 500}}, {2.0f, {-1234, 77}}, {0.2f, {5, -9}}}) {
        view->SetScale(c.scale);
        view->SetPosition(c.position);
        for (const iPoint cell : {iPoint(0, 0), iPoint(3, 5), iPoint(71, 2), iPoint(-4, 9), iPoint(20, -3)}) {
            const engine::Point at = view->getScreenPointByCell(cell);
            const engine::Point mid{at.x + 48 * c.scale, at.y};
            EXPECT_EQ(view->getCellByScreenPoint(mid), cell)
                << "scale " << c.scale << " cell " << cell.x << "," << cell.y;
            // A point a third of a half cell off the centre is still that cell.
            const engine::Point near{mid.x + 16 * c.scale, mid.y - 8 * c.scale};
            EXPECT_EQ(view->getCellByScreenPoint(near), cell);
        }
    }
}

TEST_F(MapGeometry, TheGridCutsTheMapIntoAboutWindowSizedBlocks) {
    Build(WorldBuilder::Uniform(72, 72, 'g'));
    testing_support::LogCapture log;
    Load(false);
    // right.x - left.x = 6,912 over 1,024 gives 6; top.y - bottom.y = 3,456 over 768 gives 4.
    EXPECT_EQ(view->RightCorner().x - view->LeftCorner().x, 6912.0f);
    EXPECT_EQ(view->TopCorner().y - view->BottomCorner().y, 3456.0f);
    EXPECT_EQ(view->RenderGridCount(), 36);
    EXPECT_EQ(view->BlocksPerSide(), 6);
    EXPECT_EQ(view->BlockWidth(), 1152.0f);
    EXPECT_EQ(view->BlockHeight(), 576.0f);
    EXPECT_EQ(mapview_test::Messages(log, logkit::LEVEL_INFO, "world_render"),
              (std::vector<std::string>{"render grid count: 36"}));
    EXPECT_EQ(view->ObjectCascade().size(), 1u);
    EXPECT_EQ(view->FogCascade().size(), 2u) << "the fog has a second level of detail";
    for (const auto* cascade : {&view->TerrainCascade(), &view->ShadowCascade(), &view->ObjectCascade()})
        EXPECT_EQ((*cascade)[0].size(), 36u);
    // The content size is the map in half cells.
    EXPECT_EQ(view->GetContentSize(), (engine::Size{72 * 48, 72 * 24}));

    // Every cell is listed in exactly one block, x outer and y inner, and its node point
    // lies in that block's rectangle.
    std::set<std::pair<int, int>> seen;
    for (size_t b = 0; b < view->BlockCells().size(); ++b) {
        const engine::Rect& rect = view->BlockRects()[b];
        const std::vector<iPoint>& cells = view->BlockCells()[b];
        for (size_t i = 0; i < cells.size(); ++i) {
            const iPoint& cell = cells[i];
            EXPECT_TRUE(seen.insert({cell.x, cell.y}).second);
            const engine::Point p = view->getNodePoint(cell);
            EXPECT_GE(p.x, rect.origin.x);
            EXPECT_LE(p.x, rect.origin.x + rect.size.width);
            EXPECT_GE(p.y, rect.origin.y);
            EXPECT_LE(p.y, rect.origin.y + rect.size.height);
            if (i > 0) {
                EXPECT_TRUE(cells[i - 1].x < cell.x || (cells[i - 1].x == cell.x && cells[i - 1].y < cell.y));
            }
        }
    }
    EXPECT_EQ(seen.size(), 72u * 72u);
}

TEST_F(MapGeometry, CellsOffTheMapFallInEdgeBlocks) {
    Build(WorldBuilder::Uniform(72, 72, 'g'));
    Load(false);
    const int n = view->BlocksPerSide();
    for (const iPoint cell : {iPoint(-1, -1), iPoint(-1000, -1000), iPoint(5000, 5000), iPoint(5000, -5000),
                              iPoint(-5000, 5000), iPoint(72, 0), iPoint(0, 72), iPoint(2000000000, -2000000000)}) {
        const int block = view->getRenderGridIndex(cell);
        ASSERT_GE(block, 0);
        ASSERT_LT(block, view->RenderGridCount());
        const int column = block / n;
        const int row = block % n;
        EXPECT_TRUE(column == 0 || column == n - 1 || row == 0 || row == n - 1)
            << "cell " << cell.x << "," << cell.y << " in block " << block;
    }
    // The map's own corners lie in the four corner rows and columns.
    EXPECT_EQ(view->getRenderGridIndex(iPoint(0, 71)) / n, 0) << "left corner, first column";
    EXPECT_EQ(view->getRenderGridIndex(iPoint(71, 0)) / n, n - 1) << "right corner, last column";
    EXPECT_EQ(view->getRenderGridIndex(iPoint(71, 71)) % n, 0) << "bottom corner, first row";
    EXPECT_EQ(view->getRenderGridIndex(iPoint(0, 0)) % n, n - 1) << "top corner, last row";
}

TEST_F(MapGeometry, AMapSmallerThanTheWindowStillGetsOneBlock) {
    Build(WorldBuilder::Uniform(4, 3, 'g'));
    Load();
    ASSERT_EQ(view->RenderGridCount(), 1);
    EXPECT_EQ(view->BlocksPerSide(), 1);
    EXPECT_EQ(view->BlockCells()[0].size(), 12u);
    for (const iPoint cell : {iPoint(0, 0), iPoint(3, 2), iPoint(-50, 80)})
        EXPECT_EQ(view->getRenderGridIndex(cell), 0);
    // It is drawn: the block holds the map's terrain.
    EXPECT_GT(view->TerrainCascade()[0][0].indexCount, 0);
}

TEST_F(MapGeometry, TheLevelOfDetailRisesWhenZoomedOutPastHalfTheDefaultScale) {
    ASSERT_EQ(gDeviceMgr.LODLevels(), 2);
    const float base = gDeviceMgr.DefaultMapZoom();
    ASSERT_GT(base, 0.0f);
    struct Case {
        float scaleOfBase;
        int lod;
    };
    // floor(base / (scale x 2)) - 1, within the device's two levels.
    for (const Case& c : std::vector<Case>{{4.0f, 0}, {1.0f, 0}, {0.5f, 0}, {0.26f, 0}, {0.25f, 1}, {0.1f, 1}}) {
        view->SetScale(base * c.scaleOfBase);
        EXPECT_EQ(view->currentLOD(), c.lod) << "scale " << base * c.scaleOfBase;
    }
}

TEST_F(MapGeometry, CentringPutsTheCellsCentreInTheMiddleOfTheWindow) {
    struct Case {
        float scale;
        engine::Point offset;
        engine::Point target;
    };
    for (const Case& c : std::vector<Case>{{1.0f, {0, 0}, {512, 384}}, {2.0f, {10, 5}, {492, 374}}}) {
        view->SetScale(c.scale);
        view->SetPosition(engine::Point{77, -31});
        view->CenterView(iPoint(6, 2), false, c.offset);
        const engine::Point at = view->getScreenPointByCell(iPoint(6, 2));
        // The half cell added to the cell's point is not scaled.
        EXPECT_EQ(at.x + 48, c.target.x);
        EXPECT_EQ(at.y + 24, c.target.y);
    }
    // Centring for another size uses that size.
    view->SetScale(1.0f);
    view->CenterViewForScreenSize(engine::Size{200, 100}, iPoint(0, 0), false, engine::Point{});
    EXPECT_EQ(view->getScreenPointByCell(iPoint(0, 0)), (engine::Point{100 - 48, 50 - 24}));
}

}  // namespace
