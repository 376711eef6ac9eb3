/*
 * Finds the overland atlases of each resolution scale and builds the file names of atlas sheets
 * and images. An atlas is reached through one frame known to lie in it: the frame name is looked
 * up in the engine's sprite-frame cache, and the frame leads to its texture. The frames must
 * therefore be loaded before cacheOverlandTextures runs, and the lists keep the GL names read at
 * that moment until it runs again or Reset clears them. The plist names depend on a separate set,
 * the base names registered without an HD sheet.
 */
#include "resources/TextureMgr.h"

#include <iterator>
#include <string_view>

#include "core/Log.h"
#include "platform/engine/SpriteFrameCache.h"
#include "platform/engine/Texture2D.h"

TextureMgr gTextureMgr;

namespace {

// One known frame of each 2048-pixel 4x atlas, in the order the renderer binds them.
const char* const kAtlasFrames4x2048[] = {"ArchersHut_4x",
                                          "Barbarian_E_00_4x",
                                          "AirCirclet_4x",
                                          "ship1_00_4x",
                                          "Desert_A_4x",
                                          "cit_lvl1_citizen_attack_4x",
                                          "kre_lvl1_hunter_attack_4x"};
const char* const kWaterFrames[RESOLUTION_SCALE_COUNT] = {"Water_A_1x", "Water_A_2x", "Water_A_4x"};

// Handed out by reference for a scale out of range, so it has to outlive the call.
const std::vector<int32_t> kNoTextures;

// One known frame of each overland atlas of a scale the device supports, in the order
// the renderer binds them; none for another scale.
std::vector<const char*> OverlandFrames(RESOLUTION_SCALE scale, const DeviceMgr& device) {
    // The range is tested first because the scale also indexes kWaterFrames below, where a bad
    // value would read outside the table.
    if (scale < RESOLUTION_1X || scale >= RESOLUTION_SCALE_COUNT || !device.SupportsScale(scale)) return {};
    // Textures below 4096 pixels take the 4x art in seven atlases, else in one.
    if (scale == RESOLUTION_4X && device.MaxTextureSize() <= 4095)
        return std::vector<const char*>(std::begin(kAtlasFrames4x2048), std::end(kAtlasFrames4x2048));
    // One atlas holds the scale's art here, so its water frame is enough to find it.
    return {kWaterFrames[scale]};
}

engine::Texture2D* TextureOfFrame(const char* frameName) {
    const engine::SpriteFrame* frame = engine::SpriteFrameCache::Instance().SpriteFrameByName(frameName);
    return frame ? frame->GetTexture() : nullptr;
}

// Adds exactly one entry per call, found or not: if the third of the seven 4x frames is missing,
// the list still has seven entries, with 0 at index 2.
void AppendTextureOf(std::vector<int32_t>& list, const char* frameName) {
    const engine::Texture2D* texture = TextureOfFrame(frameName);
    if (!texture) LOG_ERROR("vd", "overland texture: frame %s is not loaded", frameName);
    list.push_back(texture ? static_cast<int32_t>(texture->Name()) : 0);
}

}  // namespace

// A later call with hasHD true does not take an earlier entry out; only Reset empties the set.
void TextureMgr::RegisterTexture(const iWideString& name, bool hasHD) {
    if (!hasHD) m_withoutHD.insert(name);
}

bool TextureMgr::TextureHasHD(const iWideString& name) const {
    return m_withoutHD.count(name) == 0;
}

void TextureMgr::cacheOverlandTextures(const DeviceMgr& device) {
    for (int scale = 0; scale < RESOLUTION_SCALE_COUNT; ++scale) {
        std::vector<int32_t>& list = m_overland[static_cast<size_t>(scale)];
        // Cleared before the lookup, so a scale the device does not support ends up empty instead
        // of keeping names from an earlier run.
        list.clear();
        for (const char* frame : OverlandFrames(static_cast<RESOLUTION_SCALE>(scale), device))
            AppendTextureOf(list, frame);
    }
    // Water tiles are drawn edge to edge; blending across the tile's rim would seam.
    const engine::Texture2D::TexParams water{engine::Texture2D::kNearest, engine::Texture2D::kNearest,
                                             engine::Texture2D::kClampToEdge, engine::Texture2D::kClampToEdge};
    // Covers all three scales whatever the device supports; a water frame that is not loaded is
    // passed over silently.
    for (const char* frame : kWaterFrames)
        if (engine::Texture2D* texture = TextureOfFrame(frame)) texture->SetTexParameters(water);
}

// Because misses are dropped, an index here need not match the same index in OverlandTextures. The
// shared pointers keep the textures alive while the caller holds them.
std::vector<std::shared_ptr<engine::Texture2D>> TextureMgr::OverlandTextureObjects(RESOLUTION_SCALE scale,
                                                                                   const DeviceMgr& device) const {
    std::vector<std::shared_ptr<engine::Texture2D>> textures;
    for (const char* name : OverlandFrames(scale, device)) {
        const engine::SpriteFrame* frame = engine::SpriteFrameCache::Instance().SpriteFrameByName(name);
        if (frame && frame->TextureRef()) textures.push_back(frame->TextureRef());
    }
    return textures;
}

const std::vector<int32_t>& TextureMgr::OverlandTextures(RESOLUTION_SCALE scale) const {
    if (scale < RESOLUTION_1X || scale >= RESOLUTION_SCALE_COUNT) return kNoTextures;
    return m_overland[scale];
}

void TextureMgr::Reset() {
    m_withoutHD.clear();
    for (auto& list : m_overland) list.clear();
}

iWideString constructPlistName(const iWideString& name, bool forceHD, const DeviceMgr& device) {
    iWideString file = name;
    // Only the interface atlas itself has a phone twin; other names that merely start
    // the same way are sheets of their own.
    if (device.InterfaceIdiom() != DeviceMgr::kIdiomLargeScreen && name.View() == std::wstring_view(L"sprites/ipad"))
        file = iWideString(L"sprites/iphone");
    // The lookup uses the original name, not the replaced one: on a phone with the retina flag,
    // "sprites/ipad" gives "sprites/iphone-hd.plist" unless "sprites/ipad" itself was registered
    // without an HD sheet.
    if (gTextureMgr.TextureHasHD(name) && (forceHD || device.IsRetina())) file = file + iWideString(L"-hd");
    return file + iWideString(L".plist");
}

iWideString constructTextureName(const iWideString& name, bool forceHD, const DeviceMgr& device) {
    return name + iWideString(forceHD || device.IsRetina() ? L"-hd.png" : L".png");
}

// The sizes include the 0 placeholders, so a full count does not show that the atlases were
// loaded.
iWideString TexturesSummary(const DeviceMgr& device) {
    iWideString text = iFormat(L"textures: %d without an HD sheet; overland textures",
                               static_cast<int32_t>(gTextureMgr.TexturesWithoutHD()));
    for (const RESOLUTION_SCALE scale : device.SupportedScales())
        text = text + iFormat(L" %s: %d", ResolutionManager::Suffix(scale),
                              static_cast<int32_t>(gTextureMgr.OverlandTextures(scale).size()));
    return text;
}
