/*
 * Checks the arithmetic of the three art scales: cell sizes in pixels and in points, name
 * suffixes, coefficients and the conversion of anchors between scales. Most calls are static and
 * depend on their arguments alone, but the sizes in points also read the global Director's content
 * scale factor. The current scale belongs to a ResolutionManager object and serves the GetCellSize
 * overload without arguments.
 */
#include <gtest/gtest.h>

#include "platform/engine/Director.h"
#include "resources/ResolutionManager.h"

namespace {

// The values just below and just above the valid scales 0 to 2, which catch a bounds check that is
// off by one at either end.
const RESOLUTION_SCALE kOutside[] = {static_cast<RESOLUTION_SCALE>(-1), static_cast<RESOLUTION_SCALE>(3)};

TEST(ResolutionScales, MetricsPerScaleAndNeutralAnswersOutside) {
    EXPECT_EQ(ResolutionManager::GetCellSize(RESOLUTION_1X), iSize(40, 19));
    EXPECT_EQ(ResolutionManager::GetCellSize(RESOLUTION_2X), iSize(96, 47));
    EXPECT_EQ(ResolutionManager::GetCellSize(RESOLUTION_4X), iSize(192, 95));
    EXPECT_EQ(ResolutionManager::Suffix(RESOLUTION_1X), L"1x");
    EXPECT_EQ(ResolutionManager::Suffix(RESOLUTION_2X), L"2x");
    EXPECT_EQ(ResolutionManager::Suffix(RESOLUTION_4X), L"4x");
    EXPECT_FLOAT_EQ(ResolutionManager::scaleCoeff(RESOLUTION_1X), 2.0f);
    EXPECT_FLOAT_EQ(ResolutionManager::scaleCoeff(RESOLUTION_2X), 2.0f);
    EXPECT_FLOAT_EQ(ResolutionManager::scaleCoeff(RESOLUTION_4X), 1.0f);
    for (RESOLUTION_SCALE s : kOutside) {
        EXPECT_EQ(ResolutionManager::GetCellSize(s), iSize(0, 0));
        EXPECT_TRUE(ResolutionManager::Suffix(s).Empty());
        EXPECT_FLOAT_EQ(ResolutionManager::scaleCoeff(s), 1.0f);
    }
}

// Points are pixels divided by the content scale factor, without rounding: at factor 2 a height of
// 95 gives 47.5 and 19 gives 9.5. The Director is global and there is no fixture here, so the test
// resets it at both ends.
TEST(ResolutionScales, CellSizesInPointsFollowTheContentScaleFactor) {
    engine::Director::Instance().Reset();
    EXPECT_FLOAT_EQ(ResolutionManager::getCellWidth(RESOLUTION_2X), 96.0f);
    EXPECT_FLOAT_EQ(ResolutionManager::getCellHeight(RESOLUTION_2X), 47.0f);
    engine::Director::Instance().SetContentScaleFactor(2.0f);
    EXPECT_FLOAT_EQ(ResolutionManager::getCellWidth(RESOLUTION_4X), 96.0f);
    EXPECT_FLOAT_EQ(ResolutionManager::getCellHeight(RESOLUTION_4X), 47.5f);
    EXPECT_FLOAT_EQ(ResolutionManager::getCellHeight(RESOLUTION_1X), 9.5f);
    engine::Director::Instance().Reset();
}

struct AnchorCase {
    iPoint in;
    RESOLUTION_SCALE from, to;
    iPoint out;
};

class AnchorConversion : public ::testing::TestWithParam<AnchorCase> {};

// Towards larger art each axis is multiplied by the integer quotient of the cell sizes. From 1x to
// 4x that is 192 / 40 = 4 and 95 / 19 = 5, so (10, 20) becomes (40, 100). Towards smaller art the
// exact ratio is rounded: from 4x to 2x, 40 * 47 / 95 = 19.8 gives 20, where cutting off would
// give 19. Equal scales return the point unchanged, and a scale outside the range gives (0, 0).
TEST_P(AnchorConversion, UpByWholeCellsDownByTheExactRatio) {
    const AnchorCase& c = GetParam();
    EXPECT_EQ(ResolutionManager::calcAnchor(c.in, c.from, c.to), c.out);
}

INSTANTIATE_TEST_SUITE_P(
    Scales, AnchorConversion,
    ::testing::Values(AnchorCase{{13, -7}, RESOLUTION_2X, RESOLUTION_2X, {13, -7}},
                      AnchorCase{{10, 20}, RESOLUTION_2X, RESOLUTION_4X, {20, 40}},
                      // Whole cells: 95 / 47 is 2, so y doubles although the cells are a little taller.
                      AnchorCase{{100, 100}, RESOLUTION_2X, RESOLUTION_4X, {200, 200}},
                      AnchorCase{{10, 20}, RESOLUTION_1X, RESOLUTION_2X, {20, 40}},
                      AnchorCase{{10, 20}, RESOLUTION_1X, RESOLUTION_4X, {40, 100}},
                      // Towards smaller art the ratio of the cells, rounded: never collapsed to (0, 0).
                      AnchorCase{{10, 20}, RESOLUTION_2X, RESOLUTION_1X, {4, 8}},
                      AnchorCase{{-24, -40}, RESOLUTION_2X, RESOLUTION_1X, {-10, -16}},
                      AnchorCase{{-12, 8}, RESOLUTION_2X, RESOLUTION_1X, {-5, 3}},
                      AnchorCase{{192, 95}, RESOLUTION_4X, RESOLUTION_1X, {40, 19}},
                      AnchorCase{{20, 40}, RESOLUTION_4X, RESOLUTION_2X, {10, 20}},
                      AnchorCase{{10, 20}, RESOLUTION_2X, static_cast<RESOLUTION_SCALE>(3), {0, 0}}));

TEST(ResolutionScales, TheCurrentScaleStartsAt4x) {
    ResolutionManager manager;
    EXPECT_EQ(manager.CurrentScale(), RESOLUTION_4X);
    manager.SetCurrentScale(RESOLUTION_1X);
    EXPECT_EQ(manager.GetCellSize(), iSize(40, 19));
    manager.Reset();
    EXPECT_EQ(manager.CurrentScale(), RESOLUTION_4X);
}

}  // namespace
