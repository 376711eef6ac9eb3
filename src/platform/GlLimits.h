// The OpenGL ES limits the device probe reads at start-up. The real query opens an
// off-screen context for the moment of the query; tests set fixed answers instead.
#pragma once

#include <optional>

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

}  // namespace platform
