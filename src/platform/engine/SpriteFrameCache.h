// The engine's sprite-frame cache: every frame of every loaded atlas, by name. An atlas
// is an XML property list of frames (the usual format of 2D atlas packers, formats 0
// to 3) beside the PNG it cuts up; the texture's size comes from the PNG's header.
#pragma once

#include <memory>
#include <set>
#include <string>
#include <unordered_map>

#include "platform/engine/SpriteFrame.h"

namespace engine {

class SpriteFrameCache {
public:
    static SpriteFrameCache& Instance();

    // Adds the frames of an atlas (a resource path such as "sprites/battle.plist", or
    // an absolute path). The texture is the one the list names in its metadata, else
    // the list's own name with ".png", both beside the list. A frame name already in
    // the cache keeps its first frame; an atlas read before is not read again. False,
    // with an error logged and nothing added, when the list or its texture cannot be
    // read or the list is not an atlas.
    bool AddSpriteFramesWithFile(const std::string& plistPath);

    // Adds or replaces one frame under a name (frames made at run time).
    void AddSpriteFrame(std::shared_ptr<SpriteFrame> frame, const std::string& name);

    // The frame of a name, or null. The cache keeps the frame alive until it is
    // removed, so callers may hold the plain pointer meanwhile.
    SpriteFrame* SpriteFrameByName(const std::string& name) const;
    std::shared_ptr<SpriteFrame> SpriteFrameRefByName(const std::string& name) const;

    bool IsAtlasLoaded(const std::string& plistPath) const;
    size_t FrameCount() const { return m_frames.size(); }

    // Forgets every frame and every atlas read.
    void RemoveSpriteFrames();

private:
    SpriteFrameCache() = default;

    // Looked up by name thousands of times at start-up, never walked in order.
    std::unordered_map<std::string, std::shared_ptr<SpriteFrame>> m_frames;
    std::set<std::string> m_loadedAtlases;  // by full path
};

}  // namespace engine
