// The font loading task: reads a start-up font into the engine's font cache, where the
// labels made later find it without reading the file again; a missing font is reported
// once and the task goes on.
#include <gtest/gtest.h>

#include <filesystem>

#include "game/LoadTask.h"
#include "platform/FileUtils.h"
#include "platform/engine/BitmapFontCache.h"
#include "platform/engine/Director.h"
#include "platform/engine/LabelBMFont.h"
#include "support/Files.h"
#include "support/LogCapture.h"
#include "support/TempDir.h"

namespace {

class FontTask : public ::testing::Test {
protected:
    void SetUp() override {
        ResetAll();
        platform::FileUtils::Instance().SetResourceRoot(bundled.Path().string());
        platform::FileUtils::Instance().AddResourceRoot(generated.Path().string());
    }
    void TearDown() override { ResetAll(); }
    static void ResetAll() {
        engine::BitmapFontCache::Instance().RemoveAllFonts();
        engine::Director::Instance().Reset();
        platform::FileUtils::Instance().Reset();
    }
    testing_support::TempDir bundled, generated;
};

TEST_F(FontTask, ReadsTheFontIntoTheCacheForTheLabelsMadeLater) {
    // A baked 1x font where the generated art lies.
    std::string metrics = testing_support::ReadFile(testing_support::FixturePath("fonts/tiny.fnt"));
    metrics.replace(metrics.find("tiny.png"), 8, "scumm-8_1x.png");
    const std::string file = generated.Write("fonts/scumm-8_1x.fnt", metrics);
    generated.Write("fonts/scumm-8_1x.png", testing_support::ReadFile(testing_support::FixturePath("fonts/tiny.png")));

    testing_support::LogCapture log;
    LoadTask_Font task(L"fonts/scumm-8", 1, 0);
    task.execute();
    EXPECT_TRUE(task.Succeeded());
    EXPECT_EQ(engine::BitmapFontCache::Instance().Count(), 1u);
    EXPECT_TRUE(log.Logged(logkit::LEVEL_INFO, "vd", "Loading font: fonts/scumm-8"));
    EXPECT_EQ(log.Problems(), 0u) << log.Dump();

    // Gone from disk: the label still gets the font the task read.
    std::filesystem::remove(file);
    const auto label = engine::LabelBMFont::Create("AB", "fonts/scumm-8");
    ASSERT_NE(label->Font(), nullptr);
    EXPECT_EQ(label->GetContentSize(), (engine::Size{11, 10}));
    EXPECT_EQ(log.Problems(), 0u) << log.Dump();
}

TEST_F(FontTask, AMissingFontIsReportedOnceAndItsLabelsShowNothing) {
    testing_support::LogCapture log;
    LoadTask_Font task(L"fonts/font-14", 1, 0);
    task.execute();
    EXPECT_FALSE(task.Succeeded());
    ASSERT_EQ(log.Problems(), 1u) << log.Dump();
    EXPECT_TRUE(log.Logged(logkit::LEVEL_ERROR, "engine_core", "bitmap font fonts/font-14 not found"));
    const auto label = engine::LabelBMFont::Create("AB", "fonts/font-14");
    EXPECT_EQ(label->GetContentSize(), engine::Size{});
    EXPECT_EQ(log.Problems(), 1u) << log.Dump();
}

}  // namespace
