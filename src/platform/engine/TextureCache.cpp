/*
 * Maps resolved file paths to shared textures. Lookups go through the file utilities first, so two
 * spellings that resolve to one path share an entry, and the map's own reference keeps a texture
 * alive until it is removed.
 */
#include "platform/engine/TextureCache.h"

#include "platform/FileUtils.h"
#include "platform/Log.h"

namespace engine {

TextureCache& TextureCache::Instance() {
    static TextureCache instance;
    return instance;
}

std::shared_ptr<Texture2D> TextureCache::AddImage(const std::string& path) {
    const std::string full = platform::FileUtils::Instance().FullPathForFilename(path);
    if (auto found = m_textures.find(full); found != m_textures.end()) return found->second;
    auto texture = Texture2D::FromPngFile(full);
    // A failure is not remembered, so the next request reads the file again.
    if (texture) m_textures.emplace(full, texture);
    return texture;
}

std::shared_ptr<Texture2D> TextureCache::TextureForKey(const std::string& path) const {
    const auto found = m_textures.find(platform::FileUtils::Instance().FullPathForFilename(path));
    return found == m_textures.end() ? nullptr : found->second;
}

size_t TextureCache::RemoveUnusedTextures() {
    size_t dropped = 0;
    for (auto it = m_textures.begin(); it != m_textures.end();) {
        // A count of one is the map's own reference. Erasing it destroys the texture, whose GL
        // name is deleted only if its context is current.
        if (it->second.use_count() == 1) {
            it = m_textures.erase(it);
            ++dropped;
            continue;
        }
        ENGINE_LOG(logkit::LEVEL_DEBUG, "texture cache: %s (%dx%d) still in use", it->first.c_str(),
                   it->second->PixelsWide(), it->second->PixelsHigh());
        ++it;
    }
    ENGINE_LOG(logkit::LEVEL_DEBUG, "texture cache: %zu unused textures dropped, %zu kept", dropped, m_textures.size());
    return dropped;
}

}  // namespace engine
