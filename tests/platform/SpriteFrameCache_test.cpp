/*
 * Loads small atlas fixtures through the sprite frame cache and checks the frames, textures and
 * log messages that result. Two tables drive most of it: one lists the exact geometry expected
 * from each supported list format, the other the error expected from each faulty list. The
 * remaining tests cover shared textures, repeated names, frames added by code, scaling to points
 * and the search through resource roots. The cache, texture cache, Director and file utilities are
 * process-wide, so the fixture resets them around each test, and a test has to load its atlas
 * before it looks up a frame.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "platform/FileUtils.h"
#include "platform/engine/Director.h"
#include "platform/engine/SpriteFrameCache.h"
#include "platform/engine/TextureCache.h"
#include "support/LogCapture.h"
#include "support/TempDir.h"

namespace {

using engine::SpriteFrame;
using engine::SpriteFrameCache;
using testing_support::FixturePath;

class SpriteFrameCacheTest : public ::testing::Test {
protected:
    void SetUp() override { ResetAll(); }
    void TearDown() override { ResetAll(); }
    // Frames go before the textures they refer to. The Director and FileUtils are included because
    // tests below change the scale factor and the resource roots.
    static void ResetAll() {
        SpriteFrameCache::Instance().RemoveSpriteFrames();
        engine::TextureCache::Instance().RemoveAllTextures();
        engine::Director::Instance().Reset();
        platform::FileUtils::Instance().Reset();
    }
    static SpriteFrameCache& Cache() { return SpriteFrameCache::Instance(); }
};

// One frame and what the cache should report for it, in pixels. Rows are filled by position, so a
// change in the order of the fields must be carried into the table. The untrimmed size is that of
// the picture before its empty border was cut: trimmed_2x keeps 20 x 10 of 32 x 20.
struct GeometryCase {
    const char* atlas;
    const char* frame;
    engine::Rect rect;
    bool rotated;
    engine::Point offset;
    engine::Size untrimmed;
    // Size of the whole atlas image, not of the frame.
    int textureWide, textureHigh;
};

class AtlasGeometry : public SpriteFrameCacheTest, public ::testing::WithParamInterface<GeometryCase> {};

TEST_P(AtlasGeometry, FramesKeepThePackersGeometry) {
    const GeometryCase& c = GetParam();
    // Opened before the load so that the closing check covers it: a list that loads with a warning
    // fails the test even if its geometry is right.
    testing_support::LogCapture log;
    ASSERT_TRUE(Cache().AddSpriteFramesWithFile(FixturePath(std::string("atlas/") + c.atlas))) << log.Dump();
    const SpriteFrame* frame = Cache().SpriteFrameByName(c.frame);
    // Must stop the test, because the lines below go through the pointer.
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(frame->RectInPixels(), c.rect);
    EXPECT_EQ(frame->IsRotated(), c.rotated);
    EXPECT_EQ(frame->OffsetInPixels(), c.offset);
    EXPECT_EQ(frame->OriginalSizeInPixels(), c.untrimmed);
    ASSERT_NE(frame->GetTexture(), nullptr);
    EXPECT_EQ(frame->GetTexture()->PixelsWide(), c.textureWide);
    EXPECT_EQ(frame->GetTexture()->PixelsHigh(), c.textureHigh);
    EXPECT_EQ(log.Problems(), 0u) << log.Dump();
}

// Rectangles are written as origin, then size. A turned frame keeps its upright size, 10 x 30, and
// only the flag tells that it lies on its side in the atlas. The alias row expects the same values
// as spr_a, since it is a second name for that frame. No name generator is given, so gtest numbers
// the cases, and a row put in the middle renumbers those after it.
INSTANTIATE_TEST_SUITE_P(
    Formats, AtlasGeometry,
    ::testing::Values(
        GeometryCase{"format2.plist", "plain_2x", {{2, 4}, {40, 30}}, false, {0, 0}, {40, 30}, 256, 128},
        GeometryCase{"format2.plist", "trimmed_2x", {{50, 4}, {20, 10}}, false, {3, -2}, {32, 20}, 256, 128},
        GeometryCase{"format2.plist", "turned_2x", {{80, 4}, {10, 30}}, true, {0, 0}, {10, 30}, 256, 128},
        // Format 1 has no rotation: its "rotated" key is not read. Blanks in the numbers are fine.
        GeometryCase{"format1.plist", "old_a", {{16, 0}, {8, 8}}, false, {0, 0}, {8, 8}, 64, 64},
        GeometryCase{"format3.plist", "spr_a", {{0, 0}, {16, 12}}, false, {1, 1}, {20, 20}, 64, 64},
        GeometryCase{"format3.plist", "spr_alias", {{0, 0}, {16, 12}}, false, {1, 1}, {20, 20}, 64, 64},
        // Without metadata: format 0 and the list's own name with ".png"; untrimmed sizes are magnitudes.
        GeometryCase{"format0.plist", "zero_a", {{1, 2}, {3, 4}}, false, {0.5f, -1}, {5, 6}, 32, 32},
        // Numbers as strtof reads them: signs, hexadecimal, exponents, blanks of every kind.
        GeometryCase{"numbers.plist", "spelled", {{2, 4}, {40, 30}}, true, {0.5f, -1.25f}, {40, 30}, 64, 64},
        GeometryCase{"numbers.plist", "tiny", {{0.001f, 0}, {1, 1}}, false, {0.1f, 0.2f}, {1, 1}, 64, 64},
        GeometryCase{"numbers0.plist", "spelled0", {{1, 2}, {3, 4}}, false, {0.25f, -1}, {5, 6}, 64, 64},
        // Nesting up to the limit is fine.
        GeometryCase{"deepenough.plist", "deep_fine", {{0, 0}, {4, 4}}, false, {0, 0}, {4, 4}, 64, 64}));

// The two lists name the same image, so the frames must hold the same texture object and the
// texture cache one entry.
TEST_F(SpriteFrameCacheTest, SharesOneTexturePerImageAndReadsAnAtlasOnce) {
    ASSERT_TRUE(Cache().AddSpriteFramesWithFile(FixturePath("atlas/format3.plist")));
    ASSERT_TRUE(Cache().AddSpriteFramesWithFile(FixturePath("atlas/format1.plist")));
    EXPECT_EQ(Cache().SpriteFrameByName("spr_a")->GetTexture(), Cache().SpriteFrameByName("old_a")->GetTexture());
    EXPECT_EQ(engine::TextureCache::Instance().Count(), 1u);

    const size_t frames = Cache().FrameCount();
    EXPECT_TRUE(Cache().IsAtlasLoaded(FixturePath("atlas/format3.plist")));
    // Loading an atlas again counts as success, so callers need not ask IsAtlasLoaded first, and
    // the number of frames stays as it was.
    EXPECT_TRUE(Cache().AddSpriteFramesWithFile(FixturePath("atlas/format3.plist")));
    EXPECT_EQ(Cache().FrameCount(), frames);
}

// The second list repeats plain_2x. That is no failure: the load succeeds, the earlier rectangle
// stays, and only the new name is added, which makes 3 + 1 = 4 frames.
TEST_F(SpriteFrameCacheTest, AFrameNameKeepsItsFirstFrame) {
    ASSERT_TRUE(Cache().AddSpriteFramesWithFile(FixturePath("atlas/format2.plist")));
    ASSERT_TRUE(Cache().AddSpriteFramesWithFile(FixturePath("atlas/duplicate.plist")));
    EXPECT_EQ(Cache().SpriteFrameByName("plain_2x")->RectInPixels(), (engine::Rect{{2, 4}, {40, 30}}));
    ASSERT_NE(Cache().SpriteFrameByName("only_here"), nullptr);
    EXPECT_EQ(Cache().FrameCount(), 4u);
}

// Unlike loading a list, adding a frame by code overwrites the name. The source pointer is used
// after further frames are added, so the cache must not move or replace its other frames when it
// grows.
TEST_F(SpriteFrameCacheTest, FramesAddedAtRunTimeReplaceAndCopiesAreIndependent) {
    ASSERT_TRUE(Cache().AddSpriteFramesWithFile(FixturePath("atlas/format2.plist")));
    SpriteFrame* source = Cache().SpriteFrameByName("trimmed_2x");
    auto mirrored = source->Clone();
    // This is a copy of the rectangle, so the change takes effect only through SetRectInPixels.
    // The negative width, -20, has to survive as it is; the cache must not normalise it.
    engine::Rect rect = mirrored->RectInPixels();
    rect.size.width = -rect.size.width;
    mirrored->SetRectInPixels(rect);
    Cache().AddSpriteFrame(mirrored, "mirrored_2x");

    EXPECT_EQ(source->RectInPixels().size.width, 20.0f);
    EXPECT_EQ(Cache().SpriteFrameByName("mirrored_2x")->RectInPixels().size.width, -20.0f);
    EXPECT_EQ(Cache().SpriteFrameByName("mirrored_2x")->GetTexture(), source->GetTexture());

    // A fresh clone under the same name brings the width back to 20, which shows both the
    // replacement and that the source was never altered.
    Cache().AddSpriteFrame(source->Clone(), "mirrored_2x");
    EXPECT_EQ(Cache().SpriteFrameByName("mirrored_2x")->RectInPixels().size.width, 20.0f);
    EXPECT_EQ(Cache().SpriteFrameByName("nothing"), nullptr);
}

TEST_F(SpriteFrameCacheTest, PointsArePixelsOverTheContentScaleFactor) {
    ASSERT_TRUE(Cache().AddSpriteFramesWithFile(FixturePath("atlas/format2.plist")));
    // The factor is set after the load, so points have to be worked out when they are read, not
    // stored with the frame. With a factor of 2 the rectangle (50, 4, 20, 10) becomes (25, 2, 10,
    // 5) and the offset (3, -2) becomes (1.5, -1).
    engine::Director::Instance().SetContentScaleFactor(2.0f);
    const SpriteFrame* frame = Cache().SpriteFrameByName("trimmed_2x");
    EXPECT_EQ(frame->GetRect(), (engine::Rect{{25, 2}, {10, 5}}));
    EXPECT_EQ(frame->GetOffset(), (engine::Point{1.5f, -1}));
    EXPECT_EQ(frame->GetOriginalSize(), (engine::Size{16, 10}));

    testing_support::LogCapture log;
    // Pixels are divided by this factor, so zero is refused: the former value stays and one
    // warning is logged.
    engine::Director::Instance().SetContentScaleFactor(0.0f);
    EXPECT_EQ(engine::Director::Instance().ContentScaleFactor(), 2.0f);
    EXPECT_EQ(log.Count(logkit::LEVEL_WARN), 1u);
}

// A faulty list and a fragment of the message it should cause. The fragments repeat the wording of
// the log, so rewording a message means changing its row here.
struct BrokenCase {
    const char* atlas;
    const char* message;
};

class BrokenAtlas : public SpriteFrameCacheTest, public ::testing::WithParamInterface<BrokenCase> {};

// A refused atlas leaves no trace: no frames, and no mark that it was loaded. Several errors may
// be logged, but the expected reason must appear exactly once.
TEST_P(BrokenAtlas, IsRefusedWithAnErrorAndAddsNothing) {
    const BrokenCase& c = GetParam();
    testing_support::LogCapture log;
    EXPECT_FALSE(Cache().AddSpriteFramesWithFile(FixturePath(std::string("atlas/") + c.atlas)));
    EXPECT_EQ(Cache().FrameCount(), 0u);
    EXPECT_FALSE(Cache().IsAtlasLoaded(FixturePath(std::string("atlas/") + c.atlas)));
    EXPECT_GE(log.Count(logkit::LEVEL_ERROR), 1u);
    EXPECT_EQ(log.CountContaining(c.message), 1u) << log.Dump();
}

// The rows run from a missing file through lists of the wrong shape to single bad frames and
// unusable images, so each stage of loading has its own message.
INSTANTIATE_TEST_SUITE_P(Faults, BrokenAtlas,
                         ::testing::Values(BrokenCase{"absent.plist", "not found"},
                                           BrokenCase{"malformed.plist", "cannot be parsed"},
                                           BrokenCase{"notatlas.plist", "is not a property list of frames"},
                                           BrokenCase{"noframes.plist", "has no frames"},
                                           BrokenCase{"badrect.plist", "frame bad is malformed"},
                                           BrokenCase{"outside.plist", "frame out lies outside its 64x64 texture"},
                                           BrokenCase{"notexture.plist", "cannot be read"},
                                           BrokenCase{"notpng.plist", "is not a PNG"},
                                           BrokenCase{"badformat.plist", "format 7 is not supported"},
                                           BrokenCase{"trailing.plist", "frame trail is malformed"},
                                           // Checked as a whole before any frame is read.
                                           BrokenCase{"deepbroken.plist", "is not a property list of frames"},
                                           BrokenCase{"toodeep.plist", "is not a property list of frames"},
                                           // All or nothing: the good first frame is not kept either.
                                           BrokenCase{"partial.plist", "frame broken_second is malformed"}));

TEST_F(SpriteFrameCacheTest, AtlasesAreFoundInTheExtraResourceRoots) {
    // The first directory serves as the main root and receives no files; only the second gets the
    // atlas, with the image beside its list.
    testing_support::TempDir data;
    testing_support::TempDir generated;
    std::filesystem::create_directories(generated.Path() / "sprites");
    for (const char* name : {"format2.plist", "format2.png"})
        std::filesystem::copy_file(FixturePath(std::string("atlas/") + name), generated.Path() / "sprites" / name);
    platform::FileUtils::Instance().SetResourceRoot(data.Path().string());
    // This failure must not be remembered, because the same relative name has to succeed once the
    // extra root is added.
    EXPECT_FALSE(Cache().AddSpriteFramesWithFile("sprites/format2.plist"));

    platform::FileUtils::Instance().AddResourceRoot(generated.Path().string());
    ASSERT_TRUE(Cache().AddSpriteFramesWithFile("sprites/format2.plist"));
    // The image is found next to the list that names it, so its path lies in the extra root as
    // well.
    EXPECT_EQ(Cache().SpriteFrameByName("plain_2x")->GetTexture()->Path(),
              (generated.Path() / "sprites" / "format2.png").string());
}

}  // namespace
