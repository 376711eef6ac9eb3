// What the renderer last set in the GL context (program, unit 0's texture, blending,
// buffers, vertex arrays), so that a call that would change nothing is not made. Code
// that makes GL calls of its own (the map view's programs, a render texture's set-up)
// leaves the context in a state nobody recorded: Invalidate, and the next use sets
// everything again.
#pragma once

#include <cstdint>
#include <optional>

#include "platform/gl/GlApi.h"

namespace render {

struct BlendFactors {
    gl::Enum sourceRgb = gl::kSrcAlpha;
    gl::Enum destinationRgb = gl::kOneMinusSrcAlpha;
    gl::Enum sourceAlpha = gl::kOne;
    gl::Enum destinationAlpha = gl::kOneMinusSrcAlpha;

    friend bool operator==(const BlendFactors&, const BlendFactors&) = default;
};

// Pictures with straight alpha (PNG atlases, fonts) blend over what is there, and the
// alpha written is the coverage of both, so a picture drawn over an opaque background
// stays opaque.
inline constexpr BlendFactors kStraightAlphaBlend{};
// Pictures whose colours carry their alpha already (what was drawn into a render texture).
inline constexpr BlendFactors kPremultipliedBlend{gl::kOne, gl::kOneMinusSrcAlpha, gl::kOne, gl::kOneMinusSrcAlpha};

class GlState {
public:
    explicit GlState(gl::GlApi& api) : m_api(api) {}

    gl::GlApi& Api() const { return m_api; }

    void UseProgram(uint32_t program) {
        if (m_program == program) return;
        m_api.UseProgram(program);
        m_program = program;
    }
    // On unit 0, which the renderer keeps active.
    void BindTexture(uint32_t texture) {
        if (!m_unitZero) {
            m_api.ActiveTexture(gl::kTexture0);
            m_unitZero = true;
        }
        if (m_texture == texture) return;
        m_api.BindTexture(gl::kTexture2D, texture);
        m_texture = texture;
    }
    // A texture deleted: GL unbinds it.
    void TextureDeleted(uint32_t texture) {
        if (m_texture == texture) m_texture = 0;
    }
    void Blend(const BlendFactors& factors) {
        if (!m_blendOn) {
            m_api.Enable(gl::kBlend);
            m_blendOn = true;
        }
        if (m_blend == factors) return;
        m_api.BlendFuncSeparate(factors.sourceRgb, factors.destinationRgb, factors.sourceAlpha,
                                factors.destinationAlpha);
        m_blend = factors;
    }
    // Whether the renderer's buffers and vertex arrays are still set as it left them;
    // the one who sets them says so.
    bool VertexSetupKnown() const { return m_vertexSetup; }
    void SetVertexSetupKnown() { m_vertexSetup = true; }

    void Invalidate() {
        m_program.reset();
        m_texture.reset();
        m_unitZero = false;
        m_blendOn = false;
        m_blend.reset();
        m_vertexSetup = false;
    }

private:
    gl::GlApi& m_api;
    std::optional<uint32_t> m_program;
    std::optional<uint32_t> m_texture;
    bool m_unitZero = false;
    bool m_blendOn = false;
    std::optional<BlendFactors> m_blend;
    bool m_vertexSetup = false;
};

}  // namespace render
