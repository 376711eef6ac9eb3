// The engine's texture cache: one texture per image file, shared by every atlas and
// frame that uses it.
#pragma once

#include <map>
#include <memory>
#include <string>

#include "platform/engine/Texture2D.h"

namespace engine {

class TextureCache {
public:
    static TextureCache& Instance();

    // The texture of a file (an absolute path, or a resource the file utilities
    // resolve); null when the file cannot be read as a PNG.
    std::shared_ptr<Texture2D> AddImage(const std::string& path);
    std::shared_ptr<Texture2D> TextureForKey(const std::string& path) const;
    size_t Count() const { return m_textures.size(); }

    void RemoveAllTextures() { m_textures.clear(); }
    // Drops every texture nobody else holds (no frame, no sprite) and logs, at debug
    // level, each one still held; the number dropped.
    size_t RemoveUnusedTextures();

private:
    TextureCache() = default;
    std::map<std::string, std::shared_ptr<Texture2D>> m_textures;  // by full path
};

}  // namespace engine
