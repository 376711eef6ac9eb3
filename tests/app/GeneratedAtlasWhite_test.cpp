// Every atlas generated into the build tree carries the white block the renderer draws
// colour quads from, so colour layers join the batch of that atlas's sprites.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/engine/Texture2D.h"
#include "platform/gl/RecordingGl.h"
#include "platform/render/Renderer.h"

namespace {

TEST(GeneratedAtlases, EachHoldsAWhiteBlockForColourQuads) {
    const std::filesystem::path root = std::filesystem::path(VD_GENERATED_DIR) / "sprites";
    std::vector<std::string> pictures;
    std::error_code ec;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(root, ec)) {
        if (!entry.is_regular_file() || entry.path().extension() != ".plist") continue;
        std::filesystem::path picture = entry.path();
        picture.replace_extension(".png");
        if (std::filesystem::exists(picture)) pictures.push_back(picture.string());
    }
    ASSERT_FALSE(pictures.empty()) << "no generated atlases under " << root;

    gl::RecordingGl fake;
    render::Renderer renderer(fake);
    for (const std::string& path : pictures) {
        SCOPED_TRACE(path);
        const auto texture = engine::Texture2D::FromPngFile(path);
        ASSERT_NE(texture, nullptr);
        const render::GpuTexture* gpu = renderer.Textures().Prepare(texture);
        ASSERT_NE(gpu, nullptr);
        EXPECT_TRUE(gpu->hasWhite);
    }
}

}  // namespace
