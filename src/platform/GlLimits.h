// The OpenGL ES limits the device probe reads at start-up. A windowed run asks the
// window's own context, current by then; the off-screen query opens a context of its
// own for the moment of the query (tools, tests); a headless run answers with the
// limits of its virtual device instead (the companion of its virtual screen), and
// tests set fixed answers.
#pragma once

#include <memory>
#include <optional>

#include "platform/RunMode.h"

namespace platform {

struct GlLimits {
    int maxTextureSize = 0;        // GL_MAX_TEXTURE_SIZE
    int maxTextureImageUnits = 0;  // GL_MAX_TEXTURE_IMAGE_UNITS
};

class GlLimitsQuery {
public:
    virtual ~GlLimitsQuery() = default;
    // No value when no GL context can be had; the reason is logged.
    virtual std::optional<GlLimits> Query() = 0;
};

// Asks the context current on this thread through the GL table (gl::Api()): the
// window's, in a windowed run. A second context, off-screen, could not be made current
// there beside the window's on every driver.
class CurrentContextGlLimitsQuery : public GlLimitsQuery {
public:
    std::optional<GlLimits> Query() override;
};

// Asks a real GLES2 context, made off-screen (OffscreenContext) for the query.
class OffscreenGlLimitsQuery : public GlLimitsQuery {
public:
    std::optional<GlLimits> Query() override;
};

// Answers what it is told; an empty answer stands for a machine without GL.
class FixedGlLimitsQuery : public GlLimitsQuery {
public:
    explicit FixedGlLimitsQuery(std::optional<GlLimits> answer) : m_answer(answer) {}
    std::optional<GlLimits> Query() override {
        ++m_calls;
        return m_answer;
    }
    int Calls() const { return m_calls; }

private:
    std::optional<GlLimits> m_answer;
    int m_calls = 0;
};

// The limits of the virtual device a headless run probes: the smallest texture side
// that takes the 4096-pixel atlases, and the units a GLES2 tablet offers.
inline constexpr GlLimits kHeadlessGlLimits{4096, 16};

// Answers kHeadlessGlLimits without touching the GL driver: loading it, and the CPU
// survey it makes on every core, is most of a headless start that draws nothing.
class HeadlessGlLimitsQuery : public GlLimitsQuery {
public:
    std::optional<GlLimits> Query() override;
};

// The query the probe uses in the run mode: the window's context in a windowed run,
// the virtual device in a headless one.
std::shared_ptr<GlLimitsQuery> MakeGlLimitsQuery(RunMode mode);

}  // namespace platform
