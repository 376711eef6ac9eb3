/*
 * Checks the device queries and the millisecond tick count against a fake host and a clock moved
 * by hand. The host tests change a field of the fake and call the free query function again, so a
 * changed field must show at once. The tick tests install their clock process-wide in SetUp,
 * remove it in TearDown and compare GetTickCount with exact 32-bit values.
 */
#include <gtest/gtest.h>

#include <optional>

#include "core/HostQueries.h"
#include "core/TickCount.h"
#include "platform/Clock.h"
#include "platform/FakeHost.h"

namespace {

class HostQueriesTest : public testing::Test {
protected:
    platform::FakeHost host;
    // Declared after host: members are destroyed in reverse order, so the guard goes before the
    // host it refers to.
    platform::ScopedHost guard{host};
};

TEST_F(HostQueriesTest, RetinaFromADensityOf200OrMore) {
    const std::pair<std::optional<float>, bool> cases[] = {
        {std::nullopt, false}, {199.9f, false}, {200.0f, true}, {480.0f, true}, {0.0f, false},
    };
    for (const auto& [dpi, retina] : cases) {
        host.dpi = dpi;
        EXPECT_EQ(isDeviceRetina(), retina) << (dpi ? *dpi : -1.0f);
    }
}

TEST_F(HostQueriesTest, TabletAndMemoryWithTheirNeutralAnswers) {
    EXPECT_FALSE(isDeviceTablet());
    host.tablet = true;
    EXPECT_TRUE(isDeviceTablet());
    host.tablet = false;
    EXPECT_FALSE(isDeviceTablet());

    // The fraction is cut toward zero: 1023.9 gives 1023 and -3.7 gives -3. 1e12 does not fit an
    // int and is held at the largest one.
    const std::pair<std::optional<double>, int> cases[] = {
        {std::nullopt, 0}, {1023.9, 1023}, {517073.0, 517073}, {0.5, 0}, {-3.7, -3}, {1e12, 2147483647},
    };
    for (const auto& [ram, expected] : cases) {
        host.ramSize = ram;
        EXPECT_EQ(getDeviceRamSize(), expected) << (ram ? *ram : -1.0);
    }
}

TEST_F(HostQueriesTest, ScreenSizeLeavesAMissingDimensionAtZero) {
    EXPECT_EQ(getDeviceScreenSize(), (engine::Size{0.0f, 0.0f}));
    host.screenWidth = 1920;
    EXPECT_EQ(getDeviceScreenSize(), (engine::Size{1920.0f, 0.0f}));
    host.screenHeight = 1080;
    EXPECT_EQ(getDeviceScreenSize(), (engine::Size{1920.0f, 1080.0f}));
    host.screenWidth.reset();
    EXPECT_EQ(getDeviceScreenSize(), (engine::Size{0.0f, 1080.0f}));
}

class TickCountTest : public testing::Test {
protected:
    void SetUp() override { platform::SetClock(&clock); }
    void TearDown() override { platform::SetClock(nullptr); }
    platform::ManualClock clock;
};

TEST_F(TickCountTest, MillisecondsSinceTheOffsetOfTheTimeOfDay) {
    clock.SetNow({100000000, 0});
    EXPECT_EQ(GetTickCount(), 0u);
    // 1 s and 999999 us make 1000 + 999 ms: the microseconds are cut, not rounded.
    clock.SetNow({100000001, 999999});
    EXPECT_EQ(GetTickCount(), 1999u);
    clock.SetNow({1767225600, 123456});  // 2026-01-01
    EXPECT_EQ(GetTickCount(), static_cast<uint32_t>((1767225600LL - 100000000) * 1000 + 123));
    clock.SetNow({99999999, 0});  // before the offset: wraps below zero
    EXPECT_EQ(GetTickCount(), 0xFFFFFFFFu - 999u);
}

TEST_F(TickCountTest, DifferencesHoldAcrossTheWrap) {
    // 2^32 ms after the offset, less 700 ms.
    const int64_t wrapMs = (int64_t{1} << 32) - 700;
    // wrapMs is 4294966596, which splits into 4294966 s and 596000 us.
    clock.SetNow({100000000 + wrapMs / 1000, (wrapMs % 1000) * 1000});
    const uint32_t before = GetTickCount();
    EXPECT_EQ(before, 0xFFFFFFFFu - 699u);
    clock.Advance(1.5);
    const uint32_t after = GetTickCount();
    EXPECT_LT(after, before);  // wrapped
    // Unsigned subtraction works modulo 2^32, so the elapsed time survives the restart of the
    // count: -700 + 1500 = 800.
    EXPECT_EQ(static_cast<uint32_t>(after - before), 1500u);
    EXPECT_EQ(after, 800u);
}

}  // namespace
