// The generated interface atlas drawn by the engine renderer on Mesa's off-screen
// GLES2: pictures of the sheet laid out in a grid over a dimmed background with colour
// bars between them take one draw call (the colour quads sample the sheet's white
// block), and the picture, left under <build>/test-output/render/, shows them.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <memory>
#include <regex>
#include <string>
#include <vector>

#include "platform/FileUtils.h"
#include "platform/engine/Director.h"
#include "platform/engine/Node.h"
#include "platform/engine/Sprite.h"
#include "platform/engine/SpriteFrameCache.h"
#include "platform/engine/TextureCache.h"
#include "platform/render/OffscreenRenderer.h"
#include "support/LogCapture.h"
#include "support/RenderScenes.h"

namespace {

// The frame names of an atlas list, in file order.
std::vector<std::string> FrameNames(const std::string& plist) {
    std::ifstream in(plist);
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::vector<std::string> names;
    const std::regex key("<key>([^<]+\\.png)</key>");
    for (auto it = std::sregex_iterator(text.begin(), text.end(), key); it != std::sregex_iterator(); ++it)
        names.push_back((*it)[1].str());
    return names;
}

class InterfaceRender : public ::testing::Test {
protected:
    void SetUp() override { ResetAll(); }
    void TearDown() override { ResetAll(); }
    static void ResetAll() {
        engine::SpriteFrameCache::Instance().RemoveSpriteFrames();
        engine::TextureCache::Instance().RemoveAllTextures();
        engine::Director::Instance().Reset();
        platform::FileUtils::Instance().Reset();
    }
};

TEST_F(InterfaceRender, TheSheetAndColourLayersDrawInOneCall) {
    std::string why;
    auto offscreen = render::OffscreenRenderer::Create(&why);
    if (!offscreen) GTEST_SKIP() << "no off-screen EGL display on this machine: " << why;
    const std::string plist = std::string(VD_GENERATED_DIR) + "/sprites/ipad.plist";
    testing_support::LogCapture log;
    ASSERT_TRUE(engine::SpriteFrameCache::Instance().AddSpriteFramesWithFile(plist)) << log.Dump();
    const std::vector<std::string> names = FrameNames(plist);
    ASSERT_GE(names.size(), 24u);

    constexpr int kWidth = 480, kHeight = 320;
    engine::RefPtr<engine::Node> root = engine::Node::Create();
    root->AddChild(testing_support::ColourLayer({0, 0, 0, 128}, {kWidth, kHeight}).Get());
    constexpr int kColumns = 6, kRows = 4;
    const float cellW = kWidth / float(kColumns), cellH = kHeight / float(kRows);
    for (int i = 0; i < kColumns * kRows; ++i) {
        engine::SpriteFrame* frame =
            engine::SpriteFrameCache::Instance().SpriteFrameByName(names[size_t(i) * 7 % names.size()]);
        ASSERT_NE(frame, nullptr);
        auto sprite = engine::Sprite::CreateWithSpriteFrame(frame);
        const float fit =
            std::min((cellW - 8) / sprite->GetContentSize().width, (cellH - 8) / sprite->GetContentSize().height);
        sprite->SetScale(std::min(1.0f, fit));
        sprite->SetPosition({(float(i % kColumns) + 0.5f) * cellW, (float(i / kColumns) + 0.5f) * cellH});
        root->AddChild(sprite.Get());
        // A bar under each row, drawn between the row's pictures and the next.
        if (i % kColumns == kColumns - 1)
            root->AddChild(
                testing_support::ColourLayer({250, 200, 40, 255}, {kWidth, 2}, {0, float(i / kColumns) * cellH}).Get());
    }
    const auto picture = offscreen->Render(*root, kWidth, kHeight, render::Rgba{60, 90, 140, 255});
    ASSERT_TRUE(picture.has_value());
    EXPECT_TRUE(testing_support::SaveRenderPicture(*picture, "interface-sheet"));
    EXPECT_EQ(offscreen->GetRenderer().Stats().drawCalls, 1);
    EXPECT_EQ(offscreen->GetRenderer().Stats().quads, 1 + kColumns * kRows + kRows);
    // The bar of the second row, at its left edge (rows count from the bottom).
    const uint8_t* bar = picture->At(1, kHeight - 1 - static_cast<int>(cellH));
    EXPECT_EQ(bar[0], 250);
    EXPECT_EQ(bar[1], 200);
    EXPECT_EQ(bar[2], 40);
    // The dimmed background in a corner no picture covers: half of it gone.
    const uint8_t* corner = picture->At(kWidth - 1, 2);
    EXPECT_NEAR(corner[0], 30, 1);
    EXPECT_NEAR(corner[2], 70, 1);
    EXPECT_EQ(log.Problems(), 0u) << log.Dump();
}

}  // namespace
