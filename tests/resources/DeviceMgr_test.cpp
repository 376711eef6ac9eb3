/*
 * Feeds a device manager made-up answers about screen, density, memory and GL limits, and checks
 * what it derives from them: art scale, idiom, retina flag, zoom limits and the request to quit.
 * The fixture's Probe() installs a fake host and a fixed GL query, runs the probe on the global
 * gDeviceMgr, and the tests then read that object. Since it and the application outlive a test,
 * both are reset before and after each one. A table covers the thresholds, and single tests cover
 * the log, debug switches, forced ranges and layout coefficients.
 */
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/DebugMgr.h"
#include "platform/FakeHost.h"
#include "platform/GlLimits.h"
#include "platform/RunMode.h"
#include "platform/engine/Application.h"
#include "resources/DeviceMgr.h"
#include "support/LogCapture.h"

namespace {

// A member left empty means that the host gives no answer. The cases fill the members by position,
// so their order must stay as it is.
struct ProbeInput {
    std::optional<int> width, height;
    std::optional<float> dpi;
    std::optional<double> ram;
    std::optional<int> textureSize;  // none: no GL context
    bool tablet = false;
};

// Also filled by position. The one scale stands for both ends of the supported range, as a probe
// settles on a single scale.
struct ProbeOutcome {
    RESOLUTION_SCALE scale;
    int32_t idiom;
    bool retina;
    bool quit;
    int32_t renderTextureSize;
    float defaultZoom, minZoom, maxZoom;
};

struct ProbeCase {
    const char* name;
    ProbeInput in;
    ProbeOutcome out;
};

class DeviceProbe : public ::testing::Test {
protected:
    void SetUp() override {
        // Brings back the state before any probe, so that no result of an earlier test can pass
        // for one of this test.
        gDeviceMgr.Reset();
        // The request to quit is kept in the application, not in the device manager, so it needs a
        // reset of its own.
        engine::Application::Instance().Reset();
    }
    void TearDown() override {
        gDeviceMgr.Reset();
        engine::Application::Instance().Reset();
    }

    // Probes a device with those answers; the GL query reports 16 texture units.
    void Probe(const ProbeInput& in, const DebugMgr& debug = DebugMgr()) {
        // The host lives only as long as this call. Whatever a test checks afterwards must have
        // been stored by the probe.
        platform::FakeHost host;
        host.screenWidth = in.width;
        host.screenHeight = in.height;
        host.dpi = in.dpi;
        host.ramSize = in.ram;
        host.tablet = in.tablet;
        platform::ScopedHost installed(host);
        // Stays empty when the case has no texture size, which the query passes on as a missing GL
        // context.
        std::optional<platform::GlLimits> limits;
        if (in.textureSize) limits = platform::GlLimits{*in.textureSize, 16};
        // Must be set before the probe, which otherwise takes the query of the run mode.
        gDeviceMgr.SetGlLimitsQuery(std::make_shared<platform::FixedGlLimitsQuery>(limits));
        gDeviceMgr.Probe(debug);
    }
};

// The result for the smallest devices, shared by the cases that end at 1x: a phone without retina,
// a render texture of 1024, and zoom from 0.2 to 8 starting at 2.
constexpr ProbeOutcome k1x{RESOLUTION_1X, DeviceMgr::kIdiomPhone, false, false, 1024, 2.0f, 0.2f, 8.0f};

class ProbeTable : public DeviceProbe, public ::testing::WithParamInterface<ProbeCase> {};

TEST_P(ProbeTable, DerivesScaleIdiomRetinaAndLimits) {
    const ProbeCase& c = GetParam();
    testing_support::LogCapture log;
    Probe(c.in);
    const DeviceMgr& d = gDeviceMgr;
    EXPECT_EQ(d.MaxScale(), c.out.scale);
    // Both ends equal the expected scale, so the loop below must find exactly one supported scale.
    EXPECT_EQ(d.MinScale(), c.out.scale);
    EXPECT_EQ(d.InterfaceIdiom(), c.out.idiom);
    EXPECT_EQ(d.IsRetina(), c.out.retina);
    EXPECT_EQ(engine::Application::Instance().QuitRequested(), c.out.quit);
    EXPECT_EQ(d.RenderTextureSize(), c.out.renderTextureSize);
    EXPECT_FLOAT_EQ(d.DefaultMapZoom(), c.out.defaultZoom);
    EXPECT_FLOAT_EQ(d.MinMapZoom(), c.out.minZoom);
    EXPECT_FLOAT_EQ(d.MaxMapZoom(), c.out.maxZoom);
    for (int s = 0; s < RESOLUTION_SCALE_COUNT; ++s)
        EXPECT_EQ(d.SupportsScale(static_cast<RESOLUTION_SCALE>(s)), s == c.out.scale) << "scale " << s;
    // Only the texture check is ever critical.
    EXPECT_EQ(log.Count(logkit::LEVEL_CRITICAL, "device_probing"), c.out.quit ? 1u : 0u);
}

// Most cases sit in pairs on either side of a limit: width 480 and 481, memory 517072 and 517073,
// textures 4095 and 4096 for 4x, 2047 and 2048 for quitting. Retina needs both a density of 200
// and a height of 540; at 539 even 326 dpi is not enough. A retina screen then needs more height
// for the large idiom: 540 gives the phone, 1080 the large screen. At 4x each zoom value is half
// of that at the lower scales. The render texture is 1024, or less if the textures are smaller.
INSTANTIATE_TEST_SUITE_P(
    Devices, ProbeTable,
    ::testing::Values(ProbeCase{"width480", {480, 320, 160, 1e6, 4096}, k1x},
                      ProbeCase{"width481",
                                {481, 320, 160, 1e6, 4096},
                                {RESOLUTION_2X, DeviceMgr::kIdiomPhone, false, false, 1024, 2.0f, 0.2f, 8.0f}},
                      // Up to 960 wide the 2x art is used whatever the memory and textures.
                      ProbeCase{"width960",
                                {960, 640, 100, 4e6, 8192},
                                {RESOLUTION_2X, DeviceMgr::kIdiomLargeScreen, false, false, 1024, 2.0f, 0.2f, 8.0f}},
                      ProbeCase{"ramBelow",
                                {1920, 1080, 100, 517072, 8192},
                                {RESOLUTION_2X, DeviceMgr::kIdiomLargeScreen, false, false, 1024, 2.0f, 0.2f, 8.0f}},
                      ProbeCase{"ramEnough",
                                {1920, 1080, 100, 517073, 4096},
                                {RESOLUTION_4X, DeviceMgr::kIdiomLargeScreen, false, false, 1024, 1.0f, 0.1f, 4.0f}},
                      ProbeCase{"texture4095",
                                {1920, 1080, 100, 517073, 4095},
                                {RESOLUTION_2X, DeviceMgr::kIdiomLargeScreen, false, false, 1024, 2.0f, 0.2f, 8.0f}},
                      // Height 540: enough for the large screen without retina, not with it.
                      ProbeCase{"height540",
                                {1024, 540, 199.9f, 4e6, 4096},
                                {RESOLUTION_4X, DeviceMgr::kIdiomLargeScreen, false, false, 1024, 1.0f, 0.1f, 4.0f}},
                      ProbeCase{"height540Retina",
                                {1024, 540, 200.0f, 4e6, 4096},
                                {RESOLUTION_4X, DeviceMgr::kIdiomPhone, true, false, 1024, 1.0f, 0.1f, 4.0f}},
                      ProbeCase{"height1080Retina",
                                {1920, 1080, 326, 4e6, 4096},
                                {RESOLUTION_4X, DeviceMgr::kIdiomLargeScreen, true, false, 1024, 1.0f, 0.1f, 4.0f}},
                      ProbeCase{"height539Retina",
                                {1024, 539, 326, 4e6, 4096},
                                {RESOLUTION_4X, DeviceMgr::kIdiomPhone, false, false, 1024, 1.0f, 0.1f, 4.0f}},
                      ProbeCase{"texture2048",
                                {800, 480, 160, 1e6, 2048},
                                {RESOLUTION_2X, DeviceMgr::kIdiomPhone, false, false, 1024, 2.0f, 0.2f, 8.0f}},
                      ProbeCase{"texture2047",
                                {800, 480, 160, 1e6, 2047},
                                {RESOLUTION_2X, DeviceMgr::kIdiomPhone, false, true, 1024, 2.0f, 0.2f, 8.0f}},
                      ProbeCase{"texture512",
                                {480, 320, 160, 1e6, 512},
                                {RESOLUTION_1X, DeviceMgr::kIdiomPhone, false, true, 512, 2.0f, 0.2f, 8.0f}},
                      // A host without the methods: zero screen, so 1x and the phone idiom.
                      ProbeCase{"noHostAnswers", {std::nullopt, std::nullopt, std::nullopt, std::nullopt, 4096}, k1x},
                      // A zero memory figure keeps a wide screen at 2x.
                      ProbeCase{"noRam",
                                {1920, 1080, 100, std::nullopt, 8192},
                                {RESOLUTION_2X, DeviceMgr::kIdiomLargeScreen, false, false, 1024, 2.0f, 0.2f, 8.0f}},
                      // No GL context: the limits count as 0, which the texture check refuses.
                      ProbeCase{"noGl",
                                {1920, 1080, 100, 4e6, std::nullopt},
                                {RESOLUTION_2X, DeviceMgr::kIdiomLargeScreen, false, true, 0, 2.0f, 0.2f, 8.0f}}),
    [](const ::testing::TestParamInfo<ProbeCase>& info) { return std::string(info.param.name); });

TEST_F(DeviceProbe, LogsEveryFindingInOrder) {
    testing_support::LogCapture log;
    // The last value marks the host as a tablet, which gives the "tablet" idiom where the same
    // screen would otherwise be a large screen. The fraction in the memory figure is there to be
    // dropped: the log and RamSize() both give 2000000.
    Probe({1920, 1080, 326, 2000000.9, 8192, true});
    std::vector<std::string> messages;
    for (const auto& r : log.Find(-1, "device_probing")) {
        // Each line must be plain information, so one warning from the probe on this healthy
        // device fails the test.
        EXPECT_EQ(r.level, logkit::LEVEL_INFO) << r.message;
        messages.push_back(r.message);
    }
    const std::vector<std::string> expected = {
        "starting device probing",
        "  screen width: 1920.000000",
        "  screen height: 1080.000000",
        "  ram size: 2000000",
        "  interface idiom: tablet",
        "  desktop: false",
        "  tablet: true",
        "  phone: false",
        "  battle will be scaled: true",
        "  retina screen: true",
        "  battle force HD: false",
        "  max texture image units count: 16",
        "  max texture size: 8192",
        "  render texture size: 1024",
        "  min supported gfx scale: 4x",
        "  max supported gfx scale: 4x",
        "  use birdview: true",
        "  LOD levels: 2",
        "  max rendergrid size: 900",
        "  switch to birdview at LOD: 1",
    };
    // Comparing whole lists catches a missing, an extra and a moved line alike.
    EXPECT_EQ(messages, expected);

    const DeviceMgr& d = gDeviceMgr;
    EXPECT_TRUE(d.IsTablet());
    EXPECT_EQ(d.RamSize(), 2000000);
    EXPECT_EQ(d.ScreenSize(), (engine::Size{1920, 1080}));
    EXPECT_EQ(d.MaxTextureImageUnits(), 16);
    EXPECT_EQ(d.MaxTextureSize(), 8192);
    EXPECT_FALSE(d.BattleForceHD());
    EXPECT_TRUE(d.BattleWillBeScaled());
    EXPECT_TRUE(d.UseBirdView());
    EXPECT_EQ(d.BirdViewLOD(), 1);
    // The number of cascade levels has no line in the log, so this is the only check of it.
    EXPECT_EQ(d.CascadeLevels(), 1);
    EXPECT_EQ(d.LODLevels(), 2);
    EXPECT_EQ(d.MaxRenderGrid(), 900);
}

TEST_F(DeviceProbe, RefusesSmallTexturesCriticallyAndAsksToQuitButFinishes) {
    testing_support::LogCapture log;
    // One below the 2048 that the probe still accepts.
    Probe({1920, 1080, 100, 4e6, 2047});
    const auto critical = log.Find(logkit::LEVEL_CRITICAL, "device_probing");
    // Stops the test here if the list is empty, as its first entry is read next.
    ASSERT_EQ(critical.size(), 1u);
    EXPECT_EQ(critical[0].message, "not enough texture size: 2047");
    EXPECT_TRUE(engine::Application::Instance().QuitRequested());
    // The rest of the probe still runs.
    EXPECT_EQ(log.CountContaining("switch to birdview at LOD: 1"), 1u);
    // The refusal does not change how the scale is chosen: 2047 is below the 4096 that 4x needs,
    // so the wide screen gets 2x.
    EXPECT_EQ(gDeviceMgr.MaxScale(), RESOLUTION_2X);

    log.Clear();
    // Without this the request to quit left by the first probe would satisfy the last check
    // whatever the second probe did.
    engine::Application::Instance().Reset();
    Probe({1920, 1080, 100, 4e6, std::nullopt});
    EXPECT_EQ(log.CountContaining("not enough texture size: 0"), 1u);
    EXPECT_EQ(log.Count(logkit::LEVEL_ERROR, "device_probing"), 1u);
    EXPECT_TRUE(engine::Application::Instance().QuitRequested());
}

TEST_F(DeviceProbe, AHeadlessRunProbesTheLimitsOfItsVirtualDevice) {
    // No query set: the probe takes the one of the run mode, headless in tests.
    ASSERT_EQ(platform::CurrentRunMode(), platform::RunMode::kHeadless);
    platform::FakeHost host;
    host.screenWidth = 1024;
    host.screenHeight = 768;
    host.ramSize = 4e6;
    platform::ScopedHost installed(host);
    testing_support::LogCapture log;
    // Relies on the reset in SetUp() to drop the query an earlier test has set; otherwise those
    // limits would be read instead.
    gDeviceMgr.Probe();
    EXPECT_EQ(gDeviceMgr.MaxTextureSize(), platform::kHeadlessGlLimits.maxTextureSize);
    EXPECT_EQ(gDeviceMgr.MaxTextureImageUnits(), platform::kHeadlessGlLimits.maxTextureImageUnits);
    // The checks above compare with the constants, whereas this one pins the number, so a changed
    // constant does not go unnoticed.
    EXPECT_EQ(log.CountContaining("  max texture size: 4096"), 1u) << log.Dump();
    // Large enough for the 4096-pixel atlases of the 4x scale, and nothing refused.
    EXPECT_EQ(gDeviceMgr.MaxScale(), RESOLUTION_4X);
    // A texture size of 4096 is enough for both limits: the 2048 needed to run and the 4096 needed
    // for 4x.
    EXPECT_FALSE(engine::Application::Instance().QuitRequested());
    EXPECT_EQ(log.Problems(), 0u) << log.Dump();
    EXPECT_EQ(log.CountContaining("off-screen GL context"), 0u) << log.Dump();
}

TEST_F(DeviceProbe, DebugSwitchesLowerTheScaleAndSwitch33Wins) {
    // Without switches this device gets 4x, being wider than 960 with enough memory and textures,
    // so a lowered scale is plain to see.
    const ProbeInput wide{1920, 1080, 100, 4e6, 8192};
    // Switch 32 lowers both ends of the range to 2x, switch 33 to 1x. Each probe replaces the
    // results of the one before, with no reset between.
    Probe(wide, DebugMgr({{32, true}}));
    EXPECT_EQ(gDeviceMgr.MaxScale(), RESOLUTION_2X);
    EXPECT_EQ(gDeviceMgr.MinScale(), RESOLUTION_2X);
    Probe(wide, DebugMgr({{33, true}}));
    EXPECT_EQ(gDeviceMgr.MaxScale(), RESOLUTION_1X);
    // With both on the result is 1x, the lower of the two.
    Probe(wide, DebugMgr({{32, true}, {33, true}}));
    EXPECT_EQ(gDeviceMgr.MaxScale(), RESOLUTION_1X);
    EXPECT_EQ(gDeviceMgr.MinScale(), RESOLUTION_1X);
    // The zoom follows the lowered scale: 2.0, where 4x would start at 1.0.
    EXPECT_FLOAT_EQ(gDeviceMgr.DefaultMapZoom(), 2.0f);
}

TEST_F(DeviceProbe, TheSupportedRangeCanBeForcedButNotBroken) {
    Probe({1920, 1080, 100, 4e6, 8192});
    // Replaces the 4x that the probe found by a range whose two ends are both 2x.
    gDeviceMgr.setSupportedScale(RESOLUTION_2X);
    EXPECT_FALSE(gDeviceMgr.SupportsScale(RESOLUTION_1X));
    EXPECT_TRUE(gDeviceMgr.SupportsScale(RESOLUTION_2X));
    EXPECT_FALSE(gDeviceMgr.SupportsScale(RESOLUTION_4X));

    // A forced range may be wider than the one in force: it is set afresh, not cut down to what
    // was there.
    gDeviceMgr.setSupportedScaleRange(RESOLUTION_2X, RESOLUTION_4X);
    EXPECT_TRUE(gDeviceMgr.SupportsScale(RESOLUTION_2X));
    EXPECT_TRUE(gDeviceMgr.SupportsScale(RESOLUTION_4X));

    testing_support::LogCapture log;
    // A range with its ends the wrong way round is refused, and so is the value 3 below. Each logs
    // one warning and leaves the range of 2x to 4x as it was.
    gDeviceMgr.setSupportedScaleRange(RESOLUTION_4X, RESOLUTION_1X);
    gDeviceMgr.setSupportedScale(static_cast<RESOLUTION_SCALE>(3));
    EXPECT_EQ(log.Count(logkit::LEVEL_WARN, "device_probing"), 2u);
    EXPECT_EQ(gDeviceMgr.MinScale(), RESOLUTION_2X);
    EXPECT_EQ(gDeviceMgr.MaxScale(), RESOLUTION_4X);
}

// Collects the scales by a range-based for, the way a caller would walk them, so it tests the
// iteration and not just the two ends.
std::vector<RESOLUTION_SCALE> Scales(const ScaleRange& range) {
    std::vector<RESOLUTION_SCALE> out;
    for (const RESOLUTION_SCALE scale : range) out.push_back(scale);
    return out;
}

TEST_F(DeviceProbe, SupportedScalesRunOverTheRangeLowestFirst) {
    // Even an unprobed manager gives one scale, so a loop over the supported scales is never empty
    // at that stage.
    EXPECT_EQ(Scales(gDeviceMgr.SupportedScales()), std::vector{RESOLUTION_1X});  // before the probe
    struct Row {
        RESOLUTION_SCALE minScale, maxScale;
        std::vector<RESOLUTION_SCALE> scales;
    };
    const Row rows[] = {
        {RESOLUTION_1X, RESOLUTION_4X, {RESOLUTION_1X, RESOLUTION_2X, RESOLUTION_4X}},
        {RESOLUTION_2X, RESOLUTION_4X, {RESOLUTION_2X, RESOLUTION_4X}},
        {RESOLUTION_1X, RESOLUTION_2X, {RESOLUTION_1X, RESOLUTION_2X}},
        {RESOLUTION_2X, RESOLUTION_2X, {RESOLUTION_2X}},
        {RESOLUTION_4X, RESOLUTION_4X, {RESOLUTION_4X}},
    };
    // No probe is needed: the setter works on a manager that has just been reset.
    for (const Row& r : rows) {
        gDeviceMgr.setSupportedScaleRange(r.minScale, r.maxScale);
        EXPECT_EQ(Scales(gDeviceMgr.SupportedScales()), r.scales) << r.minScale << ".." << r.maxScale;
    }
}

// Tests the range by itself, without the manager. The manager's setter refuses ends that are out
// of order, while a range built from them is simply empty, so a loop over it ends at once.
TEST(ScaleRangeTest, HoldsBothEndsAndNothingWhenTheyAreOutOfOrder) {
    EXPECT_EQ(Scales(ScaleRange(RESOLUTION_1X, RESOLUTION_1X)), std::vector{RESOLUTION_1X});
    EXPECT_EQ(Scales(ScaleRange(RESOLUTION_1X, RESOLUTION_4X)),
              (std::vector{RESOLUTION_1X, RESOLUTION_2X, RESOLUTION_4X}));
    EXPECT_TRUE(Scales(ScaleRange(RESOLUTION_4X, RESOLUTION_2X)).empty());
    EXPECT_TRUE(Scales(ScaleRange(RESOLUTION_2X, RESOLUTION_1X)).empty());
}

TEST_F(DeviceProbe, LayoutCoefficientsHalveUnlessRetinaOrAsked) {
    // At 100 dpi the screen is not retina, which halves insets, positions and sizes. The image
    // coefficient stays 1, and passing true gives the full size despite the missing retina.
    Probe({1280, 800, 100, 4e6, 8192});
    ASSERT_FALSE(gDeviceMgr.IsRetina());
    EXPECT_FLOAT_EQ(DeviceMgr::ImageScaleCoeff(false), 1.0f);
    EXPECT_FLOAT_EQ(DeviceMgr::InsetsScaleCoeff(false), 0.5f);
    EXPECT_FLOAT_EQ(DeviceMgr::PositionScaleCoeff(false), 0.5f);
    EXPECT_FLOAT_EQ(DeviceMgr::SizeScaleCoeff(false), 0.5f);
    EXPECT_FLOAT_EQ(DeviceMgr::SizeScaleCoeff(true), 1.0f);

    // 300 dpi at a height of 800 meets both retina conditions. The coefficients are asked for
    // without an object, yet they change with this probe, so they depend on what the last probe of
    // the global manager found.
    Probe({1280, 800, 300, 4e6, 8192});
    ASSERT_TRUE(gDeviceMgr.IsRetina());
    EXPECT_FLOAT_EQ(DeviceMgr::ImageScaleCoeff(false), 1.0f);
    EXPECT_FLOAT_EQ(DeviceMgr::InsetsScaleCoeff(false), 1.0f);
    EXPECT_FLOAT_EQ(DeviceMgr::PositionScaleCoeff(false), 1.0f);
    EXPECT_FLOAT_EQ(DeviceMgr::SizeScaleCoeff(false), 1.0f);
}

// Code that asks too early gets the smallest art and a texture size of 0, not an error. SetUp()
// has reset the manager, so the test sees this state whatever ran before it.
TEST_F(DeviceProbe, BeforeTheProbeOnly1xIsSupported) {
    EXPECT_EQ(gDeviceMgr.MaxScale(), RESOLUTION_1X);
    EXPECT_TRUE(gDeviceMgr.SupportsScale(RESOLUTION_1X));
    EXPECT_FALSE(gDeviceMgr.SupportsScale(RESOLUTION_2X));
    EXPECT_EQ(gDeviceMgr.MaxTextureSize(), 0);
}

}  // namespace
