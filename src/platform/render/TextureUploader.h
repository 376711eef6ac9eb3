// The GL side of the engine's textures: each Texture2D is uploaded from its PNG the
// first time something draws it, into the renderer's context, and named there
// (Texture2D::Name); its sampling parameters follow when they change; its GL texture is
// deleted once the engine texture is gone. Every upload looks for a 2 x 2 block of
// opaque white in the picture, where colour quads sample so that they join the batch
// of that atlas's sprites (the generated atlases and font pages carry one); colour
// quads with no such atlas use a small white texture of the uploader's own.
//
// A texture that cannot be uploaded (no file, a broken PNG, a GL refusal) is reported
// once and then drawn as nothing.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <unordered_map>

#include "platform/engine/Texture2D.h"
#include "platform/render/GlState.h"

namespace render {

struct GpuTexture {
    uint32_t name = 0;
    int width = 0;  // of the GL image, in pixels
    int height = 0;
    bool hasWhite = false;
    float whiteU = 0.0f;  // a point of the white block
    float whiteV = 0.0f;
    // A framebuffer's picture: rows bottom first, colours with their alpha multiplied in.
    bool fromFramebuffer = false;

    // Texture coordinates of a point given in pixels from the picture's top-left corner.
    float U(float x) const { return x / static_cast<float>(width); }
    float V(float y) const {
        const float v = y / static_cast<float>(height);
        return fromFramebuffer ? 1.0f - v : v;
    }
};

class TextureUploader {
public:
    explicit TextureUploader(GlState& state);
    // Deletes the GL textures it made; the engine textures lose their names.
    ~TextureUploader();
    TextureUploader(const TextureUploader&) = delete;
    TextureUploader& operator=(const TextureUploader&) = delete;

    // The texture ready to draw; null when it cannot be.
    const GpuTexture* Prepare(const std::shared_ptr<engine::Texture2D>& texture);
    // A texture whose picture is drawn on the GPU (a render texture's), under a GL name
    // its owner made and keeps; it is named with it and never uploaded.
    const GpuTexture* Adopt(const std::shared_ptr<engine::Texture2D>& texture, uint32_t name, int width, int height);
    // Its owner deletes an adopted texture's GL picture: the uploader forgets it.
    void Disown(const engine::Texture2D* texture);
    // The uploader's own white texture.
    const GpuTexture* White();

    // Deletes the GL textures of engine textures nobody holds any more; how many.
    size_t Collect();
    // The context is gone with every texture in it: names are dropped, not deleted, and
    // every texture uploads again when it is next drawn.
    void Forget();

    size_t Count() const { return m_entries.size(); }
    uint64_t Uploads() const { return m_uploads; }

private:
    struct Entry {
        std::weak_ptr<engine::Texture2D> owner;
        GpuTexture gpu;
        engine::Texture2D::TexParams applied;
        bool owned = false;   // made here, deleted here
        bool failed = false;  // reported; drawn as nothing
    };

    bool Upload(engine::Texture2D& texture, Entry& entry);
    void ApplyParameters(const engine::Texture2D::TexParams& params);
    void Delete(uint32_t name);
    // Drops an entry whose engine texture is gone or was replaced at the same address.
    void DropEntry(std::unordered_map<const engine::Texture2D*, Entry>::iterator it);

    GlState& m_state;
    gl::GlApi& m_api;
    // Node-based, so a GpuTexture stays where it is while others come and go.
    std::unordered_map<const engine::Texture2D*, Entry> m_entries;
    GpuTexture m_white;
    uint64_t m_uploads = 0;
};

}  // namespace render
