/*
 * Checks what a host tells the game about its machine: memory, display, matching files and effect
 * volume. DesktopHost takes its answers from a memory file, SDL or a virtual screen, the folders
 * of FileUtils and the audio service, while FakeHost answers from fields a test sets. An empty
 * optional means there is no answer, which differs from an empty list or a volume of -1. The
 * environment, the FileUtils root and the current host are shared by the process, so each test
 * puts its own values in place before asking.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "platform/AudioRecordingBackend.h"
#include "platform/DesktopHost.h"
#include "platform/FakeHost.h"
#include "platform/FileUtils.h"
#include "platform/RunMode.h"
#include "support/LogCapture.h"
#include "support/ScopedEnv.h"
#include "support/TempDir.h"

namespace {

using platform::DesktopHost;
using platform::FileUtils;
using platform::RunMode;
using testing_support::FixturePath;
using testing_support::TempDir;

using testing_support::ScopedEnv;

// The figure stays in kilobytes as the file gives it. A file without the total and a file that
// does not exist both give no answer rather than zero.
TEST(DesktopHostMemory, MemTotalInKilobytes) {
    EXPECT_EQ(DesktopHost(RunMode::kHeadless, FixturePath("host/meminfo")).GetRamSize(),
              std::optional<double>(16318412.0));
    EXPECT_EQ(DesktopHost(RunMode::kHeadless, FixturePath("host/meminfo_no_total")).GetRamSize(), std::nullopt);
    EXPECT_EQ(DesktopHost(RunMode::kHeadless, FixturePath("host/no_such_file")).GetRamSize(), std::nullopt);
    const auto real = DesktopHost().GetRamSize();
    ASSERT_TRUE(real.has_value());
    EXPECT_GT(*real, 100000.0);  // any machine that runs this has more than 100 MB
}

TEST(DesktopHostDisplay, AWindowedRunReadsSdlsDisplayInformation) {
    // SDL's dummy video driver has one 1024 x 768 display and no density.
    ScopedEnv driver("SDL_VIDEODRIVER", "dummy");
    testing_support::LogCapture log;
    DesktopHost host(RunMode::kWindowed);
    EXPECT_EQ(host.GetScreenWidth(), std::optional<int>(1024));
    // One question has been asked by now, and the display has already been looked up and logged.
    EXPECT_EQ(log.CountContaining("host: display facts from SDL's dummy video driver"), 1u) << log.Dump();
    EXPECT_EQ(host.GetScreenHeight(), std::optional<int>(768));
    EXPECT_EQ(host.GetDPI(), std::nullopt);
    EXPECT_EQ(host.IsTablet(), std::optional<bool>(false));
}

// An unknown driver name makes SDL's video fail to start. Each question then answers nothing, but
// only the first reports it.
TEST(DesktopHostDisplay, AWindowedRunWithoutADisplayGetsNoAnswers) {
    ScopedEnv driver("SDL_VIDEODRIVER", "no_such_video_driver");
    testing_support::LogCapture log;
    DesktopHost host(RunMode::kWindowed);
    EXPECT_EQ(host.GetScreenWidth(), std::nullopt);
    EXPECT_EQ(host.GetScreenHeight(), std::nullopt);
    EXPECT_EQ(host.GetDPI(), std::nullopt);
    EXPECT_EQ(log.CountContaining("host: no display"), 1u);  // asked once, answers kept
}

TEST(DesktopHostDisplay, AHeadlessRunAnswersAVirtualScreenWithoutSdl) {
    // A video driver SDL cannot open: any use of SDL's video would leave no answers.
    ScopedEnv driver("SDL_VIDEODRIVER", "no_such_video_driver");
    testing_support::LogCapture log;
    // A host built without arguments is headless, so it must not touch SDL's video at all.
    DesktopHost host;
    EXPECT_EQ(host.Mode(), RunMode::kHeadless);
    EXPECT_EQ(host.GetScreenWidth(), std::optional<int>(1024));
    EXPECT_EQ(host.GetScreenHeight(), std::optional<int>(768));
    EXPECT_EQ(host.GetDPI(), std::nullopt);
    EXPECT_EQ(host.IsTablet(), std::optional<bool>(false));
    EXPECT_EQ(log.CountContaining("host: headless, a virtual 1024 x 768 screen"), 1u) << log.Dump();
    EXPECT_EQ(log.CountContaining("video driver"), 0u) << log.Dump();
    EXPECT_EQ(log.CountContaining("no display"), 0u) << log.Dump();
}

// The host member is built before SetUp chooses the writable root, so Glob has to look up the
// folders when it is called, not when the host is made.
class DesktopHostGlob : public testing::Test {
protected:
    void SetUp() override {
        FileUtils::Instance().SetWritableRoot(root.Path().string());
        docs = FileUtils::Instance().GetDocumentsPath();
        // The names mix matching saves, another extension and a subfolder, so a loose pattern or
        // an unwanted descent into folders would show in the results.
        for (const char* name : {"save1.hsx", "save10.hsx", "save2.hsx", "notes.txt", "sub/save7.hsx"})
            root.Write("documents/" + std::string(name), "x");
        std::filesystem::create_directories(docs + "save3.hsx");  // a folder is not a file
        root.Write("library/vd_running", "");
        root.Write("logs/vd_26-01-01 10-00.log", "old");
    }
    // FileUtils is one shared instance; without the reset, later tests would inherit this
    // temporary root.
    void TearDown() override { FileUtils::Instance().Reset(); }
    TempDir root;
    std::string docs;
    DesktopHost host;
};

TEST_F(DesktopHostGlob, ListsMatchingFilesOfTheNamedFolders) {
    using V = std::vector<std::string>;
    // The order is by character, not by number: after "save1" the dot sorts before the 0, so
    // save10 comes ahead of save2.
    EXPECT_EQ(host.Glob("save", "save*.hsx"), V({docs + "save1.hsx", docs + "save10.hsx", docs + "save2.hsx"}));
    EXPECT_EQ(host.Glob("savesub", "*.hsx"), V({docs + "sub/save7.hsx"}));
    EXPECT_EQ(host.Glob("store", "vd_*"), V({FileUtils::Instance().GetLibraryPath() + "vd_running"}));
    EXPECT_EQ(host.Glob("log", "*.log"), V({FileUtils::Instance().GetLogPath() + "vd_26-01-01 10-00.log"}));
    // A known folder without matches gives an empty list, while an unknown folder name gives no
    // answer at all.
    EXPECT_EQ(host.Glob("save", "*.hmxs"), V());
    EXPECT_EQ(host.Glob("elsewhere", "*"), std::nullopt);
}

// A path that already ends in the pattern must not have it added again, so both spellings find the
// same file.
TEST_F(DesktopHostGlob, AFullPathMayCarryThePatternItself) {
    using V = std::vector<std::string>;
    EXPECT_EQ(host.Glob(docs + "sub/*.hsx", "*.hsx"), V({docs + "sub/save7.hsx"}));
    EXPECT_EQ(host.Glob(docs + "sub", "*.hsx"), V({docs + "sub/save7.hsx"}));
    EXPECT_EQ(DesktopHost::ResolveGlobPattern("save", "*.hsx"), docs + "*.hsx");
    // Only the leading "save" is replaced. The documents path already ends in a slash, so the
    // result holds two in a row, which the file system reads as one.
    EXPECT_EQ(DesktopHost::ResolveGlobPattern("save/x", "*.hsx"), docs + "/x/*.hsx");
}

TEST(DesktopHostVolume, EffectVolumeGoesToTheAudioService) {
    platform::ScopedAudioRecorder audio;
    DesktopHost host;
    const platform::EffectId id = audio->PlayEffect("sounds/a.mp3", false);
    EXPECT_TRUE(host.SetEffectVolume(id, 0.25f));
    EXPECT_EQ(host.GetEffectVolume(id), std::optional<float>(0.25f));
    // An id the audio service does not know answers -1, not an empty optional.
    EXPECT_EQ(host.GetEffectVolume(999), std::optional<float>(-1.0f));
    // The volume queries come after the change, yet the change is still the last call recorded, so
    // queries leave no record.
    EXPECT_EQ(audio->Calls().back(), "SetEffectVolume 1 0.25");
}

TEST(HostAccess, AnInstalledHostAnswersUntilRestored) {
    platform::Host& desktop = platform::CurrentHost();
    // Checked through a pointer first, so that the reference cast below cannot throw on another
    // kind of host.
    ASSERT_NE(dynamic_cast<DesktopHost*>(&desktop), nullptr);
    EXPECT_EQ(dynamic_cast<DesktopHost&>(desktop).Mode(), RunMode::kHeadless) << "the default run";
    platform::FakeHost fake;
    fake.dpi = 320.0f;
    {
        platform::ScopedHost guard(fake);
        EXPECT_EQ(&platform::CurrentHost(), &fake);
        EXPECT_EQ(platform::CurrentHost().GetDPI(), std::optional<float>(320.0f));
        // A field the test did not set gives no answer; the fake does not fall back to the desktop
        // host.
        EXPECT_EQ(platform::CurrentHost().GetScreenWidth(), std::nullopt);
    }
    EXPECT_EQ(&platform::CurrentHost(), &desktop);
}

// Covers three outcomes: no such method gives an empty optional, a known id gives its volume, and
// an unknown id gives -1. A refused call is not recorded.
TEST(FakeHost, MissingEffectVolumeMethod) {
    platform::FakeHost fake;
    EXPECT_FALSE(fake.SetEffectVolume(1, 0.5f));
    EXPECT_EQ(fake.GetEffectVolume(1), std::nullopt);
    EXPECT_TRUE(fake.effectVolumeCalls.empty());
    fake.hasEffectVolume = true;
    EXPECT_TRUE(fake.SetEffectVolume(1, 0.5f));
    EXPECT_EQ(fake.GetEffectVolume(1), std::optional<float>(0.5f));
    EXPECT_EQ(fake.GetEffectVolume(2), std::optional<float>(-1.0f));
}

}  // namespace
