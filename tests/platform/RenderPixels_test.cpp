// The engine renderer drawing with Mesa's GLES2 off-screen (EGL surfaceless), each
// picture into a framebuffer object of its own size: colour layers, sprites from an
// atlas made here (trimmed, offset, stored turned), a label from a font page,
// opacity and tint, z order and transforms, a render texture shown again, checked by
// sampled pixels. The pictures are left under <build>/test-output/render/ to be looked
// at. Without EGL the tests skip and say why.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <optional>
#include <string>

#include "platform/engine/BitmapFontCache.h"
#include "platform/engine/Director.h"
#include "platform/engine/LabelBMFont.h"
#include "platform/engine/Node.h"
#include "platform/engine/Scale9Sprite.h"
#include "platform/engine/Scene.h"
#include "platform/engine/ScrollView.h"
#include "platform/engine/Sprite.h"
#include "platform/engine/TextureCache.h"
#include "platform/engine/TilingSprite.h"
#include "platform/render/OffscreenRenderer.h"
#include "platform/render/RenderTexture.h"
#include "support/LogCapture.h"
#include "support/RenderScenes.h"
#include "support/TempDir.h"

namespace {

using engine::Node;
using engine::Point;
using engine::RefPtr;
using engine::Size;
using engine::Sprite;
using render::Image;
using render::Rgba;
using testing_support::ColourLayer;
using testing_support::FrameOf;
using testing_support::TestAtlas;

constexpr Rgba kBackground{24, 28, 44, 255};
constexpr Rgba kRed{230, 30, 30, 255};
constexpr Rgba kGreen{30, 200, 60, 255};
constexpr Rgba kBlue{40, 70, 230, 255};
constexpr Rgba kYellow{240, 220, 40, 255};
constexpr Rgba kInk{250, 236, 200, 255};

// A 16 x 8 picture in four colours: which way it is drawn shows.
Image Quarters(int w = 16, int h = 8) {
    Image picture(w, h);
    const Rgba colours[4] = {kRed, kGreen, kBlue, kYellow};
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const Rgba& c = colours[(y < h / 2 ? 0 : 2) + (x < w / 2 ? 0 : 1)];
            uint8_t* p = picture.At(x, y);
            p[0] = c.r, p[1] = c.g, p[2] = c.b, p[3] = c.a;
        }
    return picture;
}

class RenderPixels : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Director::Instance().Reset();
        std::string why;
        offscreen = render::OffscreenRenderer::Create(&why);
        if (!offscreen) GTEST_SKIP() << "no off-screen EGL display on this machine: " << why;

        TestAtlas atlas(64, 64);
        quarters = FrameOf(nullptr, atlas.PaintPicture(Quarters(), 0, 0));
        turned = atlas.PaintPicture(Quarters(), 20, 0, true);
        trimmedRect = atlas.PaintPicture(Quarters(16, 16), 32, 0);
        atlas.Paint({{0, 32}, {16, 16}}, render::kOpaqueWhite);
        texture = atlas.Save(dir.File("atlas.png"));
        ASSERT_NE(texture, nullptr);
        quarters = FrameOf(texture, quarters->RectInPixels());
        turnedFrame = FrameOf(texture, turned, true);
        trimmed = FrameOf(texture, trimmedRect, false, Point{4, -4}, Size{32, 32});
        white = FrameOf(texture, {{0, 32}, {16, 16}});
    }
    void TearDown() override {
        offscreen.reset();
        engine::BitmapFontCache::Instance().RemoveAllFonts();
        engine::TextureCache::Instance().RemoveAllTextures();
        engine::Director::Instance().Reset();
    }

    Image Shot(Node& root, int w, int h, const std::string& name, const Rgba& background = kBackground) {
        std::optional<Image> picture = offscreen->Render(root, w, h, background);
        EXPECT_TRUE(picture.has_value());
        if (!picture) return Image(w, h);
        EXPECT_TRUE(testing_support::SaveRenderPicture(*picture, name)) << testing_support::RenderPicturePath(name);
        return *picture;
    }
    RefPtr<Sprite> SpriteAt(const std::shared_ptr<engine::SpriteFrame>& frame, float x, float y, Node& parent,
                            int z = 0) {
        RefPtr<Sprite> sprite = Sprite::CreateWithSpriteFrame(frame.get());
        sprite->SetAnchorPoint({0, 0});
        sprite->SetPosition({x, y});
        parent.AddChild(sprite.Get(), z);
        return sprite;
    }

    std::unique_ptr<render::OffscreenRenderer> offscreen;
    testing_support::TempDir dir;
    std::shared_ptr<engine::Texture2D> texture;
    std::shared_ptr<engine::SpriteFrame> quarters, turnedFrame, trimmed, white;
    engine::Rect turned, trimmedRect;
};

// The pixel at (x, y) counted from the bottom left, as the scene counts.
::testing::AssertionResult PixelIs(const Image& picture, int x, int y, const Rgba& expected, int tolerance = 1) {
    const uint8_t* p = picture.At(x, picture.height - 1 - y);
    const int values[4] = {p[0], p[1], p[2], p[3]};
    const int wanted[4] = {expected.r, expected.g, expected.b, expected.a};
    for (int i = 0; i < 4; ++i)
        if (std::abs(values[i] - wanted[i]) > tolerance)
            return ::testing::AssertionFailure()
                   << "at " << x << "," << y << ": " << values[0] << " " << values[1] << " " << values[2] << " "
                   << values[3] << ", not " << wanted[0] << " " << wanted[1] << " " << wanted[2] << " " << wanted[3];
    return ::testing::AssertionSuccess();
}

TEST_F(RenderPixels, AColourLayerFillsExactlyItsRectangle) {
    RefPtr<Node> root = Node::Create();
    auto box = ColourLayer({200, 100, 50, 255}, {32, 16}, {8, 8});
    root->AddChild(box.Get());
    const Image picture = Shot(*root, 64, 48, "colour-layer");
    for (const auto& [x, y] : {std::pair{8, 8}, {39, 8}, {8, 23}, {39, 23}, {20, 15}})
        EXPECT_TRUE(PixelIs(picture, x, y, {200, 100, 50, 255}));
    for (const auto& [x, y] : {std::pair{7, 8}, {40, 8}, {8, 7}, {8, 24}, {0, 0}, {63, 47}})
        EXPECT_TRUE(PixelIs(picture, x, y, kBackground));
}

TEST_F(RenderPixels, SpritesFromAnAtlasShowUprightWhereverTheAtlasKeepsThem) {
    RefPtr<Node> root = Node::Create();
    SpriteAt(quarters, 4, 4, *root);      // 16 x 8 at (4, 4)
    SpriteAt(turnedFrame, 4, 20, *root);  // the same picture, stored turned
    SpriteAt(trimmed, 28, 4, *root);      // 16 x 16 kept of 32 x 32, shifted (4, -4)
    const Image picture = Shot(*root, 64, 40, "atlas-sprites");
    // Red top left, green top right, blue bottom left, yellow bottom right; y runs up.
    for (int base : {4, 20}) {
        SCOPED_TRACE(base == 4 ? "as stored" : "stored turned");
        EXPECT_TRUE(PixelIs(picture, 6, base + 6, kRed));
        EXPECT_TRUE(PixelIs(picture, 17, base + 6, kGreen));
        EXPECT_TRUE(PixelIs(picture, 6, base + 1, kBlue));
        EXPECT_TRUE(PixelIs(picture, 17, base + 1, kYellow));
        EXPECT_TRUE(PixelIs(picture, 21, base + 4, kBackground));
    }
    // Centred in its 32 x 32 box at (28, 4), then moved right 4 and down 4: x 40..56, y 8..24.
    EXPECT_TRUE(PixelIs(picture, 41, 22, kRed));
    EXPECT_TRUE(PixelIs(picture, 54, 22, kGreen));
    EXPECT_TRUE(PixelIs(picture, 41, 9, kBlue));
    EXPECT_TRUE(PixelIs(picture, 54, 9, kYellow));
    EXPECT_TRUE(PixelIs(picture, 39, 16, kBackground));
    EXPECT_TRUE(PixelIs(picture, 48, 24, kBackground));
    EXPECT_TRUE(PixelIs(picture, 48, 7, kBackground));
    EXPECT_EQ(offscreen->GetRenderer().Stats().drawCalls, 1) << "one atlas, one draw";
}

TEST_F(RenderPixels, ALabelDrawsItsGlyphsFromItsFontPageInItsColourWithAnUnderlineInTheSameBatch) {
    // A page of two glyphs, white on clear as baked fonts are: an L and a bar, 8 x 16
    // each on a line 16 high.
    TestAtlas page(32, 16);
    page.Paint({{0, 0}, {3, 12}}, render::kOpaqueWhite);
    page.Paint({{0, 12}, {8, 3}}, render::kOpaqueWhite);
    page.Paint({{16, 4}, {8, 3}}, render::kOpaqueWhite);
    ASSERT_NE(page.Save(dir.File("page.png")), nullptr);
    ASSERT_TRUE(testing_support::WriteTestFont(dir.File("test-font.fnt"), "page.png", 32, 16, 16,
                                               {{U'L', {{0, 0}, {8, 16}}, 10}, {U'-', {{16, 0}, {8, 16}}, 10}}));
    RefPtr<Node> root = Node::Create();
    auto label = engine::LabelBMFont::Create("L-", dir.File("test-font.fnt"));
    ASSERT_EQ(label->Quads().size(), 2u);
    label->SetColor({kInk.r, kInk.g, kInk.b});
    label->SetAnchorPoint({0, 0});
    label->SetPosition({4, 4});
    root->AddChild(label.Get());
    root->AddChild(ColourLayer(kInk, {20, 1}, {4, 2}).Get());
    auto after = engine::LabelBMFont::Create("L", dir.File("test-font.fnt"));
    after->SetColor({kRed.r, kRed.g, kRed.b});
    after->SetAnchorPoint({0, 0});
    after->SetPosition({26, 4});
    root->AddChild(after.Get());
    const Image picture = Shot(*root, 40, 24, "glyphs");
    // The L: its stem from the page's top (the label's top) down, its foot at the bottom.
    EXPECT_TRUE(PixelIs(picture, 5, 18, kInk));
    EXPECT_TRUE(PixelIs(picture, 5, 6, kInk));
    EXPECT_TRUE(PixelIs(picture, 10, 6, kInk));
    EXPECT_TRUE(PixelIs(picture, 10, 14, kBackground));
    // The bar 4 pixels below the page's top, one advance on.
    EXPECT_TRUE(PixelIs(picture, 15, 14, kInk));
    EXPECT_TRUE(PixelIs(picture, 15, 10, kBackground));
    EXPECT_TRUE(PixelIs(picture, 10, 2, kInk)) << "the underline";
    EXPECT_TRUE(PixelIs(picture, 27, 18, kRed));
    EXPECT_EQ(offscreen->GetRenderer().Stats().drawCalls, 1) << "glyphs, underline and glyphs from one page";
}

TEST_F(RenderPixels, TintMultipliesAndOpacityBlendsOverWhatIsBelow) {
    RefPtr<Node> root = Node::Create();
    auto under = ColourLayer(kRed, {48, 16}, {0, 0});
    root->AddChild(under.Get());
    struct Case {
        Rgba tint;
        float x, y;
        Rgba expected;
    };
    const Case cases[] = {
        {{255, 0, 0, 255}, 0, 20, {255, 0, 0, 255}},           // white tinted red, over the background
        {{255, 255, 255, 128}, 16, 20, {140, 141, 150, 255}},  // half of white over the background
        {{0, 255, 0, 64}, 0, 0, {173, 87, 22, 255}},           // a quarter of green over red
        {{128, 128, 255, 255}, 16, 0, {128, 128, 255, 255}},   // tinted, opaque
    };
    for (const Case& c : cases) {
        auto sprite = testing_support::TintedSprite(white.get(), c.tint);
        sprite->SetAnchorPoint({0, 0});
        sprite->SetPosition({c.x, c.y});
        root->AddChild(sprite.Get());
    }
    const Image picture = Shot(*root, 48, 40, "tint-and-opacity");
    for (const Case& c : cases)
        EXPECT_TRUE(PixelIs(picture, static_cast<int>(c.x) + 8, static_cast<int>(c.y) + 8, c.expected, 2));
    EXPECT_TRUE(PixelIs(picture, 40, 8, kRed));
}

TEST_F(RenderPixels, ZOrderAndTransformsPlaceNodesAtTwoPixelsAPoint) {
    engine::Director::Instance().SetContentScaleFactor(2);
    RefPtr<Node> root = Node::Create();
    // Added first but above: z 1 over z 0.
    root->AddChild(ColourLayer(kRed, {8, 8}, {4, 4}).Get(), 1);
    root->AddChild(ColourLayer(kBlue, {8, 8}, {8, 8}).Get(), 0);
    // A parent scaled about its centre with a child under it (z -1) and one above.
    auto parent = ColourLayer(kGreen, {8, 4}, {24, 4});
    parent->SetIgnoreAnchorPointForPosition(false);
    parent->SetAnchorPoint({0.5f, 0.5f});
    parent->SetScale(2);
    parent->AddChild(ColourLayer(kYellow, {8, 8}, {0, -2}).Get(), -1);
    parent->AddChild(ColourLayer(kBlue, {2, 2}, {0, 0}).Get(), 1);
    root->AddChild(parent.Get());
    auto hidden = ColourLayer(render::kOpaqueWhite, {4, 4}, {0, 0});
    hidden->SetVisible(false);
    root->AddChild(hidden.Get());
    // 32 x 16 points make 64 x 32 pixels.
    const Image picture = Shot(*root, 64, 32, "z-order-and-transforms");
    EXPECT_TRUE(PixelIs(picture, 10, 10, kRed)) << "red over blue where they overlap";
    EXPECT_TRUE(PixelIs(picture, 17, 17, kRed));
    EXPECT_TRUE(PixelIs(picture, 20, 20, kRed));
    EXPECT_TRUE(PixelIs(picture, 26, 26, kBlue)) << "blue past the red";
    EXPECT_TRUE(PixelIs(picture, 31, 31, kBlue));
    EXPECT_TRUE(PixelIs(picture, 26, 7, kBackground));
    EXPECT_TRUE(PixelIs(picture, 1, 1, kBackground)) << "the hidden box";
    // The parent covers 8 x 4 points scaled 2 about (24, 4): x 16..32, y 0..8 points.
    EXPECT_TRUE(PixelIs(picture, 50, 12, kGreen));
    EXPECT_TRUE(PixelIs(picture, 36, 2, kBlue)) << "its child above it, at its bottom left, 4 x 4 points";
    EXPECT_TRUE(PixelIs(picture, 44, 2, kGreen));
    // The child below shows only past the parent: 16 x 16 points from (16, -4).
    EXPECT_TRUE(PixelIs(picture, 40, 20, kYellow));
    EXPECT_TRUE(PixelIs(picture, 62, 22, kYellow));
    EXPECT_TRUE(PixelIs(picture, 40, 26, kBackground));
}

// A frame stored turned in its atlas stretches and tiles to the very picture the same
// frame stored upright does.
TEST_F(RenderPixels, ScaleNineAndTilesFromATurnedFrameLookAsFromAnUprightOne) {
    TestAtlas atlas(64, 64);
    const Image picture = Quarters(24, 16);
    const engine::Rect upright = atlas.PaintPicture(picture, 0, 0);
    const engine::Rect stored = atlas.PaintPicture(picture, 30, 0, true);
    auto sheet = atlas.Save(dir.File("nine.png"));
    ASSERT_NE(sheet, nullptr);
    Image shots[2];
    for (int turned = 0; turned < 2; ++turned) {
        auto frame = FrameOf(sheet, turned ? stored : upright, turned == 1);
        RefPtr<Node> root = Node::Create();
        RefPtr<engine::Scale9Sprite> nine = engine::Scale9Sprite::CreateWithSpriteFrame(frame.get());
        nine->SetInsets({4, 4, 4, 4});
        nine->SetPreferredSize({40, 30});
        nine->SetAnchorPoint({0, 0});
        nine->SetPosition({2, 2});
        root->AddChild(nine.Get());
        RefPtr<engine::TilingSprite> tiles = engine::TilingSprite::Create();
        tiles->SetSpriteFrame(frame.get());
        tiles->SetContentSize({40, 20});
        tiles->SetAnchorPoint({0, 0});
        tiles->SetPosition({2, 36});
        root->AddChild(tiles.Get());
        shots[turned] = Shot(*root, 48, 60, turned ? "nine-and-tiles-turned" : "nine-and-tiles-upright");
    }
    // Red top left, green top right, blue bottom left, yellow bottom right, the centre
    // stretched between.
    EXPECT_TRUE(PixelIs(shots[0], 3, 3, kBlue));
    EXPECT_TRUE(PixelIs(shots[0], 40, 3, kYellow));
    EXPECT_TRUE(PixelIs(shots[0], 3, 30, kRed));
    EXPECT_TRUE(PixelIs(shots[0], 40, 30, kGreen));
    // The tiles: the first whole, the last cut to its left 16 columns, the top row cut
    // to its bottom 4 rows (blue and yellow).
    EXPECT_TRUE(PixelIs(shots[0], 3, 37, kBlue));
    EXPECT_TRUE(PixelIs(shots[0], 3, 50, kRed));
    EXPECT_TRUE(PixelIs(shots[0], 25, 50, kGreen)) << "the second tile's top left is red again, its right green";
    EXPECT_TRUE(PixelIs(shots[0], 3, 54, kBlue));
    int differ = 0;
    for (int y = 0; y < shots[0].height; ++y)
        for (int x = 0; x < shots[0].width; ++x)
            if (!PixelIs(shots[0], x, y,
                         Rgba{shots[1].At(x, shots[1].height - 1 - y)[0], shots[1].At(x, shots[1].height - 1 - y)[1],
                              shots[1].At(x, shots[1].height - 1 - y)[2], shots[1].At(x, shots[1].height - 1 - y)[3]},
                         2) &&
                ++differ <= 5)
                ADD_FAILURE() << "the turned frame differs at " << x << "," << y;
    EXPECT_EQ(differ, 0);
}

// What a clipping scroll view holds shows only inside its rectangle, and inside the
// rectangle of the view around it.
TEST_F(RenderPixels, AScrollViewShowsItsContentOnlyInsideItself) {
    RefPtr<Node> root = Node::Create();
    RefPtr<engine::ScrollView> outer = engine::ScrollView::Create({30, 20});
    outer->SetContainerSize({30, 20});
    outer->SetPosition({8, 8});
    root->AddChild(outer.Get());
    outer->GetContainer()->AddChild(ColourLayer(kRed, {60, 40}, {-10, -10}).Get());
    RefPtr<engine::ScrollView> inner = engine::ScrollView::Create({20, 20});
    inner->SetContainerSize({20, 20});
    inner->SetPosition({20, 10});
    outer->GetContainer()->AddChild(inner.Get());
    inner->GetContainer()->AddChild(ColourLayer(kGreen, {40, 40}, {-5, -5}).Get());
    const Image picture = Shot(*root, 64, 40, "scroll-view-clip");
    EXPECT_TRUE(PixelIs(picture, 8, 8, kRed));
    EXPECT_TRUE(PixelIs(picture, 37, 8, kRed));
    EXPECT_TRUE(PixelIs(picture, 8, 27, kRed));
    EXPECT_TRUE(PixelIs(picture, 7, 8, kBackground));
    EXPECT_TRUE(PixelIs(picture, 8, 28, kBackground));
    // The inner view at (28, 18) points, 20 x 20, cut by the outer's top and right edges.
    EXPECT_TRUE(PixelIs(picture, 28, 18, kGreen));
    EXPECT_TRUE(PixelIs(picture, 37, 27, kGreen));
    EXPECT_TRUE(PixelIs(picture, 27, 18, kRed));
    EXPECT_TRUE(PixelIs(picture, 38, 20, kBackground));
    EXPECT_TRUE(PixelIs(picture, 30, 28, kBackground));
}

TEST_F(RenderPixels, ARenderTextureShowsWhatWasDrawnIntoItUprightAndWithItsAlpha) {
    render::Renderer& renderer = offscreen->GetRenderer();
    auto target = render::RenderTexture::Create(renderer, 32, 16);
    ASSERT_NE(target, nullptr);
    RefPtr<Node> inside = Node::Create();
    SpriteAt(quarters, 0, 0, *inside);
    auto glass = ColourLayer({255, 0, 0, 128}, {16, 8}, {16, 8});
    inside->AddChild(glass.Get());
    target->Render(*inside, render::kTransparent);
    render::Image drawn;
    ASSERT_TRUE(target->ReadPixels(drawn));
    EXPECT_TRUE(testing_support::SaveRenderPicture(drawn, "render-texture-inside"));
    EXPECT_TRUE(PixelIs(drawn, 2, 6, kRed));
    EXPECT_TRUE(PixelIs(drawn, 2, 1, kBlue));
    EXPECT_TRUE(PixelIs(drawn, 20, 2, render::kTransparent));
    // Drawn over nothing, the half-clear red keeps half its colour and half its alpha.
    EXPECT_TRUE(PixelIs(drawn, 20, 12, {128, 0, 0, 128}, 2));

    RefPtr<Node> screen = Node::Create();
    screen->AddChild(ColourLayer(render::kOpaqueWhite, {64, 32}, {0, 0}).Get());
    auto pictureFrame = target->MakeSpriteFrame();
    RefPtr<Sprite> shown = SpriteAt(pictureFrame, 0, 0, *screen);
    shown->SetScale(2);
    const Image picture = Shot(*screen, 64, 32, "render-texture-shown");
    // Scaled 2 about its centre (16, 8): it covers the picture.
    EXPECT_TRUE(PixelIs(picture, 4, 12, kRed, 2));
    EXPECT_TRUE(PixelIs(picture, 28, 12, kGreen, 2));
    EXPECT_TRUE(PixelIs(picture, 4, 3, kBlue, 2));
    EXPECT_TRUE(PixelIs(picture, 28, 3, kYellow, 2));
    EXPECT_TRUE(PixelIs(picture, 44, 8, render::kOpaqueWhite, 2)) << "clear in the picture: the white shows";
    EXPECT_TRUE(PixelIs(picture, 44, 24, {255, 127, 127, 255}, 3)) << "half red over white, blended once";
}

TEST_F(RenderPixels, AnyTreeRendersToAPngFile) {
    engine::Director::Instance().SetDesignSize({48, 32});
    RefPtr<engine::Scene> scene = engine::Scene::Create();
    scene->AddChild(ColourLayer(kGreen, {24, 16}, {12, 8}).Get());
    SpriteAt(quarters, 0, 0, *scene);
    const std::string path = testing_support::RenderPicturePath("scene");
    ASSERT_TRUE(offscreen->RenderToPng(*scene, 48, 32, path, kBackground));
    render::Image back;
    ASSERT_TRUE(render::ReadPng(path, back));
    EXPECT_EQ(back.width, 48);
    EXPECT_EQ(back.height, 32);
    EXPECT_TRUE(PixelIs(back, 20, 12, kGreen)) << "a scene is placed by its bottom left";
    EXPECT_TRUE(PixelIs(back, 2, 6, kRed));
    EXPECT_TRUE(PixelIs(back, 40, 28, kBackground));
    // A path that cannot be written fails.
    testing_support::LogCapture log;
    EXPECT_FALSE(offscreen->RenderToPng(*scene, 48, 32, "/proc/vendaria/none.png"));
    EXPECT_GE(log.Count(logkit::LEVEL_ERROR), 1u);
}

}  // namespace
