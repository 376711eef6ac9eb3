// Stretchable pictures as plain geometry: a scale-9 sprite cuts its frame by its insets
// into patches whose corners keep their size at any size, and a tiling sprite lays its
// frame as tiles over its size, cutting the last row and column.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/engine/Director.h"
#include "platform/engine/Scale9Sprite.h"
#include "platform/engine/TilingSprite.h"

namespace {

using engine::Point;
using engine::Rect;
using engine::Scale9Patch;
using engine::Size;

std::shared_ptr<engine::SpriteFrame> FrameAt(float x, float y, float w, float h) {
    auto texture = std::make_shared<engine::Texture2D>("panel.png", 256, 256);
    return std::make_shared<engine::SpriteFrame>(texture, Rect{Point{x, y}, Size{w, h}}, false, Point{}, Size{w, h});
}

Rect R(float x, float y, float w, float h) {
    return Rect{Point{x, y}, Size{w, h}};
}

class Stretching : public ::testing::Test {
protected:
    void SetUp() override { engine::Director::Instance().SetContentScaleFactor(1.0f); }
    void TearDown() override { engine::Director::Instance().SetContentScaleFactor(1.0f); }
};

TEST_F(Stretching, CornersKeepTheirSizeEdgesAndCentreStretch) {
    // A 30 x 30 frame at (10, 20) of its texture, cut 10 from each side.
    auto frame = FrameAt(10, 20, 30, 30);
    auto sprite = engine::Scale9Sprite::CreateWithSpriteFrame(frame.get());
    EXPECT_EQ(sprite->GetPreferredSize(), (Size{30, 30})) << "the frame at its own size";
    sprite->SetInsets(engine::Insets{10, 10, 10, 10});
    sprite->SetPreferredSize(Size{100, 50});
    const std::vector<Scale9Patch>& p = sprite->Patches();
    ASSERT_EQ(p.size(), 9u);
    // Bottom row first: the texture's last rows.
    EXPECT_EQ(p[0], (Scale9Patch{R(10, 40, 10, 10), R(0, 0, 10, 10)}));
    EXPECT_EQ(p[1], (Scale9Patch{R(20, 40, 10, 10), R(10, 0, 80, 10)}));
    EXPECT_EQ(p[2], (Scale9Patch{R(30, 40, 10, 10), R(90, 0, 10, 10)}));
    EXPECT_EQ(p[4], (Scale9Patch{R(20, 30, 10, 10), R(10, 10, 80, 30)}));
    EXPECT_EQ(p[6], (Scale9Patch{R(10, 20, 10, 10), R(0, 40, 10, 10)}));
    EXPECT_EQ(p[8], (Scale9Patch{R(30, 20, 10, 10), R(90, 40, 10, 10)}));
}

TEST_F(Stretching, UnevenInsetsAndPixelsOfADenseScreen) {
    engine::Director::Instance().SetContentScaleFactor(2.0f);
    // 40 x 20 pixels are 20 x 10 points; insets are points of the frame.
    auto frame = FrameAt(0, 0, 40, 20);
    auto sprite = engine::Scale9Sprite::Create();
    sprite->SetSpriteFrame(frame.get());
    sprite->SetInsets(engine::Insets{2, 3, 4, 1});
    sprite->SetContentSize(Size{50, 20});
    const std::vector<Scale9Patch>& p = sprite->Patches();
    ASSERT_EQ(p.size(), 9u);
    EXPECT_EQ(p[0], (Scale9Patch{R(0, 18, 4, 2), R(0, 0, 2, 1)}));
    EXPECT_EQ(p[4], (Scale9Patch{R(4, 6, 28, 12), R(2, 1, 44, 16)}));
    EXPECT_EQ(p[8], (Scale9Patch{R(32, 0, 8, 6), R(46, 17, 4, 3)}));
}

TEST_F(Stretching, TooSmallASizeShrinksTheBordersAndLeavesNoCentre) {
    auto frame = FrameAt(0, 0, 30, 30);
    auto sprite = engine::Scale9Sprite::CreateWithSpriteFrame(frame.get());
    sprite->SetInsets(engine::Insets{10, 10, 10, 10});
    sprite->SetPreferredSize(Size{10, 30});
    float width = 0;
    for (const Scale9Patch& patch : sprite->Patches()) {
        EXPECT_GE(patch.destination.origin.x, 0.0f);
        EXPECT_LE(patch.destination.origin.x + patch.destination.size.width, 10.0f + 1e-4f);
        if (patch.destination.origin.y == 0.0f) width += patch.destination.size.width;
    }
    EXPECT_FLOAT_EQ(width, 10.0f) << "the bottom row still spans the whole width";
    EXPECT_EQ(sprite->Patches().size(), 6u) << "two columns of three rows";
}

TEST_F(Stretching, NoFrameNoPatchesAndEveryChangeCounts) {
    auto sprite = engine::Scale9Sprite::Create();
    sprite->SetPreferredSize(Size{10, 10});
    EXPECT_TRUE(sprite->Patches().empty());
    const unsigned before = sprite->Revision();
    auto frame = FrameAt(0, 0, 8, 8);
    sprite->SetSpriteFrame(frame.get());
    sprite->SetInsetLeft(-3);
    EXPECT_FLOAT_EQ(sprite->GetInsets().left, 0.0f) << "no negative insets";
    EXPECT_GT(sprite->Revision(), before);
    EXPECT_EQ(sprite->Patches().size(), 1u) << "no insets: the whole frame stretches";
}

TEST_F(Stretching, TilesCoverTheNodeAndTheLastOnesAreCut) {
    auto frame = FrameAt(0, 0, 16, 8);
    auto tiles = engine::TilingSprite::Create();
    tiles->SetSpriteFrame(frame.get());
    tiles->SetContentSize(Size{40, 12});
    const std::vector<Scale9Patch>& t = tiles->Tiles();
    ASSERT_EQ(t.size(), 6u);  // 3 columns, 2 rows
    EXPECT_EQ(t[0], (Scale9Patch{R(0, 0, 16, 8), R(0, 0, 16, 8)}));
    EXPECT_EQ(t[2], (Scale9Patch{R(0, 0, 8, 8), R(32, 0, 8, 8)}));
    // The top row keeps the frame's bottom half: texture rows run downwards.
    EXPECT_EQ(t[5], (Scale9Patch{R(0, 4, 8, 4), R(32, 8, 8, 4)}));
}

}  // namespace
