// What the renderer last set in the GL context (program, active unit and each unit's
// texture, blending, the scissor box, buffers, vertex arrays), so that a call that would change nothing
// is not made; code that draws with programs of its own binds its textures through it
// too. Each frame starts with nothing known, so GL calls made elsewhere between frames
// (building a program, say) do no harm; inside a frame, code that makes GL calls of its
// own past these helpers brackets them (DrawContext::BeginCustomGl and EndCustomGl),
// and everything is set again afterwards.
#pragma once

#include <array>
#include <cstddef>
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

// Pixels of the target from its bottom left, as GL's scissor box takes them.
struct PixelBox {
    int x = 0, y = 0, width = 0, height = 0;

    bool Empty() const { return width <= 0 || height <= 0; }
    friend bool operator==(const PixelBox&, const PixelBox&) = default;
};

class GlState {
public:
    static constexpr int kUnits = 16;

    explicit GlState(gl::GlApi& api) : m_api(api) {}

    gl::GlApi& Api() const { return m_api; }

    void UseProgram(uint32_t program) {
        if (m_program == program) return;
        m_api.UseProgram(program);
        m_program = program;
    }
    // The texture unit calls that follow go to (0 to kUnits - 1).
    void ActiveTexture(int unit) {
        if (m_activeUnit == unit) return;
        m_api.ActiveTexture(gl::kTexture0 + static_cast<gl::Enum>(unit));
        m_activeUnit = unit;
    }
    // The texture on the unit, which stays the active one.
    void BindTextureToUnit(int unit, uint32_t texture) {
        if (unit < 0 || unit >= kUnits) return;
        ActiveTexture(unit);
        std::optional<uint32_t>& bound = m_textures[static_cast<size_t>(unit)];
        if (bound == texture) return;
        m_api.BindTexture(gl::kTexture2D, texture);
        bound = texture;
    }
    // On unit 0, which the renderer's own drawing uses.
    void BindTexture(uint32_t texture) { BindTextureToUnit(0, texture); }
    // A texture deleted: GL unbinds it wherever it was bound.
    void TextureDeleted(uint32_t texture) {
        for (std::optional<uint32_t>& bound : m_textures)
            if (bound == texture) bound = 0;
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
    // Drawing (and clearing) cut to the box, or everywhere with none.
    void Scissor(const std::optional<PixelBox>& box) {
        if (m_scissorKnown && m_scissor == box) return;
        const bool wasOn = m_scissorKnown && m_scissor.has_value();
        if (!box) {
            m_api.Disable(gl::kScissorTest);
        } else {
            if (!wasOn) m_api.Enable(gl::kScissorTest);
            if (!wasOn || !(*m_scissor == *box)) m_api.Scissor(box->x, box->y, box->width, box->height);
        }
        m_scissor = box;
        m_scissorKnown = true;
    }

    // Whether the renderer's buffers and vertex arrays are still set as it left them;
    // the one who sets them says so.
    bool VertexSetupKnown() const { return m_vertexSetup; }
    void SetVertexSetupKnown() { m_vertexSetup = true; }

    void Invalidate() {
        m_program.reset();
        m_activeUnit.reset();
        for (std::optional<uint32_t>& bound : m_textures) bound.reset();
        m_blendOn = false;
        m_blend.reset();
        m_scissor.reset();
        m_scissorKnown = false;
        m_vertexSetup = false;
    }

private:
    gl::GlApi& m_api;
    std::optional<uint32_t> m_program;
    std::optional<int> m_activeUnit;
    std::array<std::optional<uint32_t>, kUnits> m_textures;
    bool m_blendOn = false;
    std::optional<BlendFactors> m_blend;
    std::optional<PixelBox> m_scissor;
    bool m_scissorKnown = false;
    bool m_vertexSetup = false;
};

}  // namespace render
