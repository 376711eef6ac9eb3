#include "platform/engine/TextureCache.h"

#include "platform/FileUtils.h"

namespace engine {

TextureCache& TextureCache::Instance() {
    static TextureCache instance;
    return instance;
}

std::shared_ptr<Texture2D> TextureCache::AddImage(const std::string& path) {
    const std::string full = platform::FileUtils::Instance().FullPathForFilename(path);
    if (auto found = m_textures.find(full); found != m_textures.end()) return found->second;
    auto texture = Texture2D::FromPngFile(full);
    if (texture) m_textures.emplace(full, texture);
    return texture;
}

std::shared_ptr<Texture2D> TextureCache::TextureForKey(const std::string& path) const {
    const auto found = m_textures.find(platform::FileUtils::Instance().FullPathForFilename(path));
    return found == m_textures.end() ? nullptr : found->second;
}

}  // namespace engine
