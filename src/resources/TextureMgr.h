// The texture bookkeeping the engine's texture cache does not keep: which atlases come
// without an HD sheet, so that atlas file names get "-hd" only where one exists; and,
// per resolution scale, the GL names of the atlases that hold the adventure-map art,
// which the map renderer binds for its multi-texturing.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <set>
#include <vector>

#include "core/WideString.h"
#include "platform/engine/Texture2D.h"
#include "resources/DeviceMgr.h"
#include "resources/ResolutionManager.h"

class TextureMgr {
public:
    // Remembers a texture base name ("sprites/battle") that has no HD sheet; a name
    // with one is not recorded.
    void RegisterTexture(const iWideString& name, bool hasHD);
    // False only for a name registered without an HD sheet; a name never registered
    // counts as having one.
    bool TextureHasHD(const iWideString& name) const;

    // Rebuilds the three overland lists from the textures of the frames the map art is
    // known by, and samples the water textures with nearest filtering and edge
    // clamping. A listed frame that is not loaded keeps its place in the list with no
    // texture (0) and an error, so later entries do not move.
    void cacheOverlandTextures(const DeviceMgr& device = gDeviceMgr);
    const std::vector<int32_t>& OverlandTextures(RESOLUTION_SCALE scale) const;
    // The textures the scale's list is made of, in its order (a frame not loaded is
    // left out): a renderer uploads them first, so that they have their GL names.
    std::vector<std::shared_ptr<engine::Texture2D>> OverlandTextureObjects(RESOLUTION_SCALE scale,
                                                                           const DeviceMgr& device = gDeviceMgr) const;

    size_t TexturesWithoutHD() const { return m_withoutHD.size(); }

    // As at start: nothing registered, no lists (tests).
    void Reset();

private:
    std::set<iWideString> m_withoutHD;
    std::array<std::vector<int32_t>, RESOLUTION_SCALE_COUNT> m_overland;
};

extern TextureMgr gTextureMgr;

// The atlas file of a texture base name: on the phone idiom the name "sprites/ipad"
// (exactly) becomes "sprites/iphone"; "-hd" follows when the texture has an HD sheet
// and either forceHD or the device's retina flag is set; then ".plist".
iWideString constructPlistName(const iWideString& name, bool forceHD, const DeviceMgr& device = gDeviceMgr);
// The image file of a texture base name: "-hd" when forceHD or the device's retina
// flag is set (whether an HD image exists is not asked), then ".png".
iWideString constructTextureName(const iWideString& name, bool forceHD, const DeviceMgr& device = gDeviceMgr);

// "textures: ..." for reports.
iWideString TexturesSummary(const DeviceMgr& device = gDeviceMgr);
