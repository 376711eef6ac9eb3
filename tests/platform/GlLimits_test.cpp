#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "platform/GlLimits.h"
#include "platform/OffscreenContext.h"
#include "platform/RunMode.h"
#include "platform/gl/GlApi.h"
#include "platform/gl/RecordingGl.h"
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
    // The windowed run asks the window's context, which is current when the probe runs.
    const auto windowed = platform::MakeGlLimitsQuery(RunMode::kWindowed);
    EXPECT_NE(dynamic_cast<platform::CurrentContextGlLimitsQuery*>(windowed.get()), nullptr);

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

// The window's context, as the table sees it: the answers of the context current.
TEST(CurrentContextGlLimits, ReadsTheContextCurrentThroughTheTable) {
    gl::RecordingGl fake;
    gl::ScopedApi installed(fake);
    fake.SetInteger(gl::kMaxTextureSize, 8192);
    fake.SetInteger(gl::kMaxTextureImageUnits, 8);
    fake.SetString(gl::kRenderer, "window GL");
    // An error an earlier caller left behind does not fail the query.
    fake.InjectError(gl::kInvalidOperation);
    testing_support::LogCapture log;
    platform::CurrentContextGlLimitsQuery query;
    const auto limits = query.Query();
    ASSERT_TRUE(limits.has_value()) << log.Dump();
    EXPECT_EQ(limits->maxTextureSize, 8192);
    EXPECT_EQ(limits->maxTextureImageUnits, 8);
    EXPECT_EQ(fake.PendingErrors(), 0u);
    EXPECT_EQ(log.CountContaining("GL limits of window GL: max texture size 8192, texture image units 8"), 1u)
        << log.Dump();
    EXPECT_EQ(log.Problems(), 0u) << log.Dump();
}

TEST(CurrentContextGlLimits, NoContextCurrentGivesNoLimits) {
    gl::RecordingGl fake;
    gl::ScopedApi installed(fake);
    fake.SetString(gl::kRenderer, "");
    testing_support::LogCapture log;
    platform::CurrentContextGlLimitsQuery query;
    EXPECT_FALSE(query.Query().has_value());
    EXPECT_EQ(log.CountContaining("GL limits cannot be queried: no GL context is current"), 1u) << log.Dump();
    EXPECT_EQ(fake.Count(gl::RecordingGl::kGetIntegerv), 0u) << "nothing is asked of a context that is not there";
}

// On the real driver: the answers of the off-screen context while it is current, and
// none once no context is.
TEST(CurrentContextGlLimits, ReadsARealContextAndNoneWhenItIsGone) {
    std::string reason;
    auto context = platform::OffscreenContext::Create(&reason);
    if (!context) GTEST_SKIP() << "no off-screen EGL display on this machine: " << reason;
    platform::CurrentContextGlLimitsQuery query;
    {
        testing_support::LogCapture log;
        const auto limits = query.Query();
        ASSERT_TRUE(limits.has_value()) << log.Dump();
        EXPECT_EQ(limits->maxTextureSize, context->MaxTextureSize());
        EXPECT_EQ(limits->maxTextureImageUnits, context->MaxTextureImageUnits());
        EXPECT_EQ(log.CountContaining("GL limits of " + context->Renderer()), 1u) << log.Dump();
    }
    context.reset();
    testing_support::LogCapture log;
    EXPECT_FALSE(query.Query().has_value());
    EXPECT_EQ(log.CountContaining("no GL context is current"), 1u) << log.Dump();
}

}  // namespace
