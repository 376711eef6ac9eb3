/*
 * Gives each engine texture its GL texture, uploading a PNG when it is first needed or adopting a
 * picture made elsewhere. Entries are keyed by the texture's address and hold only a weak
 * reference, so they do not keep it alive; Collect clears out those whose owners have gone. Owned
 * entries have their GL texture deleted with them, while adopted ones leave that to their maker.
 * The GL state is told of deleted names, because GL may hand out the same number again.
 */
#include "platform/render/TextureUploader.h"

#include <cstring>
#include <iterator>

#include "platform/Log.h"
#include "platform/render/Image.h"

namespace render {

namespace {

bool IsOpaqueWhite(const uint8_t* p) {
    return p[0] == 255 && p[1] == 255 && p[2] == 255 && p[3] == 255;
}

// The top-left pixel of the first 2 x 2 block of opaque white, rows top first. Sampled
// at the block's centre, filtering mixes only white, whatever the filter.
bool FindWhiteBlock(const Image& image, int& blockX, int& blockY) {
    // Stops one short of the last row and column, so a picture one pixel wide or high has no
    // block.
    for (int y = 0; y + 1 < image.height; ++y)
        for (int x = 0; x + 1 < image.width; ++x) {
            if (!IsOpaqueWhite(image.At(x, y)) || !IsOpaqueWhite(image.At(x + 1, y))) continue;
            if (!IsOpaqueWhite(image.At(x, y + 1)) || !IsOpaqueWhite(image.At(x + 1, y + 1))) continue;
            blockX = x;
            blockY = y;
            return true;
        }
    return false;
}

// The point is the corner the four pixels share: a block at (10, 4) gives (11, 5). The texture's
// size is filled in before this is called, as U and V turn pixels into texture coordinates.
void SetWhitePoint(GpuTexture& gpu, int blockX, int blockY) {
    gpu.hasWhite = true;
    gpu.whiteU = gpu.U(static_cast<float>(blockX + 1));
    gpu.whiteV = gpu.V(static_cast<float>(blockY + 1));
}

}  // namespace

TextureUploader::TextureUploader(GlState& state) : m_state(state), m_api(state.Api()) {}

// An owner's name is cleared only while it is still the one recorded here, so a name set since by
// someone else stays.
TextureUploader::~TextureUploader() {
    for (auto& [texture, entry] : m_entries) {
        if (entry.owned && entry.gpu.name) Delete(entry.gpu.name);
        if (const auto owner = entry.owner.lock(); owner && owner->Name() == entry.gpu.name) owner->SetName(0);
    }
    if (m_white.name) Delete(m_white.name);
}

void TextureUploader::Delete(uint32_t name) {
    m_api.DeleteTextures(1, &name);
    m_state.TextureDeleted(name);
}

void TextureUploader::DropEntry(std::unordered_map<const engine::Texture2D*, Entry>::iterator it) {
    if (it->second.owned && it->second.gpu.name) Delete(it->second.gpu.name);
    m_entries.erase(it);
}

// The returned pointer stays good while other textures are added, since the map does not move its
// elements, but not once this entry is dropped.
const GpuTexture* TextureUploader::Prepare(const std::shared_ptr<engine::Texture2D>& texture) {
    if (!texture) return nullptr;
    if (const auto found = m_entries.find(texture.get()); found != m_entries.end()) {
        Entry& entry = found->second;
        // A new texture can lie at the address of a dead one. The weak reference tells them apart,
        // and the stale entry is dropped below before the new texture is uploaded.
        if (entry.owner.lock() == texture) {
            // A failed upload is remembered, so a missing file is not read and logged again each
            // time it is drawn.
            if (entry.failed) return nullptr;
            // Filters or wrapping changed since the upload are sent now. Adopted textures keep
            // what their maker set.
            if (entry.owned && texture->TexParameters() != entry.applied) {
                m_state.BindTexture(entry.gpu.name);
                ApplyParameters(texture->TexParameters());
                entry.applied = texture->TexParameters();
            }
            return &entry.gpu;
        }
        DropEntry(found);
    }
    Entry& entry = m_entries[texture.get()];
    entry.owner = texture;
    if (!Upload(*texture, entry)) {
        entry.failed = true;
        return nullptr;
    }
    return &entry.gpu;
}

// The entry is filled in only after GL has taken the pixels, so a failure leaves it without a name
// to delete.
bool TextureUploader::Upload(engine::Texture2D& texture, Entry& entry) {
    if (texture.Path().empty()) {
        ENGINE_LOG(logkit::LEVEL_ERROR, "texture upload: a %dx%d texture with neither a file nor a GL picture",
                   texture.PixelsWide(), texture.PixelsHigh());
        return false;
    }
    Image image;
    if (!ReadPng(texture.Path(), image)) {
        ENGINE_LOG(logkit::LEVEL_ERROR, "texture upload: %s cannot be read; it draws as nothing",
                   texture.Path().c_str());
        return false;
    }
    uint32_t name = 0;
    m_api.GenTextures(1, &name);
    if (name == 0) {
        ENGINE_LOG(logkit::LEVEL_ERROR, "texture upload: the GL context gave no texture for %s",
                   texture.Path().c_str());
        return false;
    }
    m_state.BindTexture(name);
    // Rows are packed without padding, so GL must not expect any.
    m_api.PixelStorei(gl::kUnpackAlignment, 1);
    m_api.TexImage2D(gl::kTexture2D, 0, gl::kRgba, image.width, image.height, gl::kRgba, gl::kUnsignedByte,
                     image.pixels.data());
    if (const gl::Enum error = m_api.GetError(); error != gl::kNoError) {
        ENGINE_LOG(logkit::LEVEL_ERROR, "texture upload: %s (%dx%d) refused with GL error 0x%04X",
                   texture.Path().c_str(), image.width, image.height, error);
        Delete(name);
        return false;
    }
    ApplyParameters(texture.TexParameters());
    ++m_uploads;
    entry.owned = true;
    entry.applied = texture.TexParameters();
    entry.gpu.name = name;
    entry.gpu.width = image.width;
    entry.gpu.height = image.height;
    int x = 0, y = 0;
    if (FindWhiteBlock(image, x, y)) SetWhitePoint(entry.gpu, x, y);
    texture.SetName(name);
    ENGINE_LOG(logkit::LEVEL_DEBUG, "texture upload: %s, %dx%d as GL texture %u%s", texture.Path().c_str(), image.width,
               image.height, name, entry.gpu.hasWhite ? "" : ", no white block");
    return true;
}

// Acts on the texture bound at the time, so callers bind theirs first. GL's own default minifying
// filter needs mipmaps, and only level 0 is uploaded here.
void TextureUploader::ApplyParameters(const engine::Texture2D::TexParams& params) {
    m_api.TexParameteri(gl::kTexture2D, gl::kTextureMinFilter, static_cast<int>(params.minFilter));
    m_api.TexParameteri(gl::kTexture2D, gl::kTextureMagFilter, static_cast<int>(params.magFilter));
    m_api.TexParameteri(gl::kTexture2D, gl::kTextureWrapS, static_cast<int>(params.wrapS));
    m_api.TexParameteri(gl::kTexture2D, gl::kTextureWrapT, static_cast<int>(params.wrapT));
}

const GpuTexture* TextureUploader::Adopt(const std::shared_ptr<engine::Texture2D>& texture, uint32_t name, int width,
                                         int height) {
    if (!texture || name == 0) return nullptr;
    // An earlier entry goes first, along with its GL texture if it was uploaded here; overwriting
    // the name would leak it.
    if (const auto found = m_entries.find(texture.get()); found != m_entries.end()) DropEntry(found);
    Entry& entry = m_entries[texture.get()];
    entry.owner = texture;
    entry.gpu.name = name;
    entry.gpu.width = width;
    entry.gpu.height = height;
    entry.gpu.fromFramebuffer = true;
    texture->SetName(name);
    return &entry.gpu;
}

// Undoes Adopt and ignores uploaded textures. It deletes nothing in GL: the caller does that, as
// RenderTexture::Release does right after.
void TextureUploader::Disown(const engine::Texture2D* texture) {
    const auto found = m_entries.find(texture);
    if (found == m_entries.end() || found->second.owned) return;
    if (const auto owner = found->second.owner.lock()) owner->SetName(0);
    m_state.TextureDeleted(found->second.gpu.name);
    m_entries.erase(found);
}

// Made on first use and kept until Forget or destruction. Without a name from GL nothing is
// stored, so the next call tries again.
const GpuTexture* TextureUploader::White() {
    if (m_white.name) return &m_white;
    uint32_t name = 0;
    m_api.GenTextures(1, &name);
    if (name == 0) return nullptr;
    const Image white(2, 2, 255, 255, 255, 255);
    m_state.BindTexture(name);
    m_api.PixelStorei(gl::kUnpackAlignment, 1);
    m_api.TexImage2D(gl::kTexture2D, 0, gl::kRgba, 2, 2, gl::kRgba, gl::kUnsignedByte, white.pixels.data());
    ApplyParameters(engine::Texture2D::TexParams{});
    m_white.name = name;
    m_white.width = m_white.height = 2;
    // The block at (0, 0) puts the white point at (1, 1), the middle of the 2 x 2 picture.
    SetWhitePoint(m_white, 0, 0);
    return &m_white;
}

size_t TextureUploader::Collect() {
    size_t dropped = 0;
    for (auto it = m_entries.begin(); it != m_entries.end();) {
        // Erasing invalidates the iterator of the erased entry, so the following one is taken
        // beforehand.
        const auto next = std::next(it);
        if (it->second.owner.expired()) {
            DropEntry(it);
            ++dropped;
        }
        it = next;
    }
    return dropped;
}

// Deletes nothing, as the names belong to the lost context and could by now mean other textures in
// the new one. Failed entries go too, so their files are tried again at the next Prepare.
void TextureUploader::Forget() {
    for (auto& [texture, entry] : m_entries)
        if (const auto owner = entry.owner.lock(); owner && owner->Name() == entry.gpu.name) owner->SetName(0);
    m_entries.clear();
    m_white = GpuTexture{};
}

}  // namespace render
