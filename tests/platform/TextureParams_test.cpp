// A texture's GL sampling parameters: recorded without GL, applied by the upload into
// a real off-screen GLES2 context, and applied at once afterwards.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "platform/OffscreenContext.h"
#include "platform/engine/Texture2D.h"
#include "support/LogCapture.h"
#include "support/TempDir.h"

namespace {

using engine::Texture2D;
using Params = Texture2D::TexParams;

const Params kWater{Texture2D::kNearest, Texture2D::kNearest, Texture2D::kClampToEdge, Texture2D::kClampToEdge};

TEST(TextureParams, AreRecordedWithoutAContextAndBadValuesAreRefused) {
    Texture2D texture("sheet.png", 64, 64);
    // Linear sampling without mipmaps, clamped: what an atlas that is no power of two needs.
    EXPECT_EQ(texture.TexParameters(),
              (Params{Texture2D::kLinear, Texture2D::kLinear, Texture2D::kClampToEdge, Texture2D::kClampToEdge}));
    EXPECT_TRUE(texture.SetTexParameters(kWater));
    EXPECT_EQ(texture.TexParameters(), kWater);
    EXPECT_EQ(texture.Name(), 0u);
    EXPECT_FALSE(texture.ReadBackParameters().has_value());

    const Params bad[] = {
        {Texture2D::kClampToEdge, Texture2D::kLinear, Texture2D::kRepeat, Texture2D::kRepeat},         // no filter
        {Texture2D::kLinear, Texture2D::kLinearMipmapLinear, Texture2D::kRepeat, Texture2D::kRepeat},  // mag mipmap
        {Texture2D::kLinear, Texture2D::kLinear, Texture2D::kNearest, Texture2D::kRepeat},             // no wrap
        {Texture2D::kLinear, Texture2D::kLinear, Texture2D::kRepeat, 0u},
    };
    for (const Params& p : bad) {
        testing_support::LogCapture log;
        EXPECT_FALSE(texture.SetTexParameters(p));
        EXPECT_EQ(log.Count(logkit::LEVEL_WARN), 1u);
        EXPECT_EQ(texture.TexParameters(), kWater);
    }
}

TEST(TextureParams, AnUploadNeedsACurrentContextAndAReadableImage) {
    auto texture = Texture2D::FromPngFile(testing_support::FixturePath("atlas/format0.png"));
    ASSERT_NE(texture, nullptr);
    testing_support::LogCapture log;
    EXPECT_FALSE(texture->UploadToGL());
    EXPECT_EQ(log.CountContaining("no current GL context"), 1u) << log.Dump();
    EXPECT_EQ(texture->Name(), 0u);
}

TEST(TextureParams, AreAppliedToTheGlTextureOnUploadAndAfterIt) {
    std::string reason;
    auto context = platform::OffscreenContext::Create(&reason);
    if (!context) GTEST_SKIP() << "no off-screen EGL display on this machine: " << reason;

    auto texture = Texture2D::FromPngFile(testing_support::FixturePath("atlas/format2.png"));
    ASSERT_NE(texture, nullptr);
    const Params before{Texture2D::kNearest, Texture2D::kLinear, Texture2D::kRepeat, Texture2D::kMirroredRepeat};
    ASSERT_TRUE(texture->SetTexParameters(before));
    {
        testing_support::LogCapture log;
        ASSERT_TRUE(texture->UploadToGL()) << log.Dump();
        EXPECT_EQ(log.Problems(), 0u) << log.Dump();
    }
    EXPECT_NE(texture->Name(), 0u);
    EXPECT_EQ(texture->PixelsWide(), 256);
    EXPECT_EQ(texture->PixelsHigh(), 128);
    ASSERT_TRUE(texture->ReadBackParameters().has_value());
    EXPECT_EQ(*texture->ReadBackParameters(), before);

    // Set after the upload: applied at once.
    ASSERT_TRUE(texture->SetTexParameters(kWater));
    EXPECT_EQ(*texture->ReadBackParameters(), kWater);
    // A second upload changes nothing.
    const unsigned name = texture->Name();
    EXPECT_TRUE(texture->UploadToGL());
    EXPECT_EQ(texture->Name(), name);

    // A file that is no image cannot be uploaded.
    testing_support::TempDir dir;
    auto broken = std::make_shared<Texture2D>(dir.Write("broken.png", "not a png"), 4, 4);
    testing_support::LogCapture log;
    EXPECT_FALSE(broken->UploadToGL());
    EXPECT_GE(log.Count(logkit::LEVEL_ERROR), 1u);
    EXPECT_EQ(broken->Name(), 0u);

    // Away from its context the texture keeps its name but reads nothing back.
    context.reset();
    EXPECT_FALSE(texture->ReadBackParameters().has_value());
    EXPECT_TRUE(texture->SetTexParameters(before));
    EXPECT_EQ(texture->TexParameters(), before);
}

}  // namespace
