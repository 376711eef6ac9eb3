#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "platform/GlLimits.h"
#include "platform/OffscreenContext.h"
#include "platform/RunMode.h"
#include "support/LogCapture.h"

namespace {

// The real off-screen GLES2 context (EGL on Mesa's surfaceless platform).
TEST(OffscreenGl, ReadsTheLimitsOfARealContext) {
    std::string reason;
    auto context = platform::OffscreenContext::Create(&reason);
    if (!context) GTEST_SKIP() << "no off-screen EGL display on this machine: " << reason;

    // OpenGL ES 2.0 guarantees at least these.
    EXPECT_GE(context->MaxTextureSize(), 64);
    EXPECT_GE(context->MaxTextureImageUnits(), 8);
    EXPECT_FALSE(context->Renderer().empty());
    const int size = context->MaxTextureSize();
    const int units = context->MaxTextureImageUnits();
    context.reset();

    // The probe's query makes a context of its own and reads the same limits, also a
    // second time on the display kept from the first.
    platform::OffscreenGlLimitsQuery query;
    for (int round = 0; round < 2; ++round) {
        testing_support::LogCapture log;
        const auto limits = query.Query();
        ASSERT_TRUE(limits.has_value()) << log.Dump();
        EXPECT_EQ(limits->maxTextureSize, size);
        EXPECT_EQ(limits->maxTextureImageUnits, units);
        EXPECT_EQ(log.Problems(), 0u) << log.Dump();
    }
}

TEST(GlLimitsQueries, EachRunModeHasItsOwn) {
    using platform::RunMode;
    const auto windowed = platform::MakeGlLimitsQuery(RunMode::kWindowed);
    EXPECT_NE(dynamic_cast<platform::OffscreenGlLimitsQuery*>(windowed.get()), nullptr);

    // The headless run asks no driver: the answer and its one log line are the virtual device's.
    const auto headless = platform::MakeGlLimitsQuery(RunMode::kHeadless);
    ASSERT_NE(dynamic_cast<platform::HeadlessGlLimitsQuery*>(headless.get()), nullptr);
    testing_support::LogCapture log;
    const auto limits = headless->Query();
    ASSERT_TRUE(limits.has_value());
    EXPECT_EQ(limits->maxTextureSize, 4096);
    EXPECT_EQ(limits->maxTextureImageUnits, 16);
    ASSERT_EQ(log.Records().size(), 1u) << log.Dump();
    EXPECT_EQ(log.Records()[0].level, logkit::LEVEL_INFO);
    EXPECT_EQ(log.Records()[0].message,
              "GL limits of the headless virtual device: max texture size 4096, texture image units 16");
}

}  // namespace
