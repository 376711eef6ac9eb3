/*
 * Turns the device's scale range and texture limit into a list of atlas names, then loads each one
 * into the shared sprite-frame cache. Probe or a scale setter should have run on the device first,
 * since both values come from it.
 */
#include "resources/MapAtlases.h"

#include "core/Log.h"
#include "platform/engine/SpriteFrameCache.h"

std::vector<std::string> MapAtlasNames(const DeviceMgr& device) {
    std::vector<std::string> names;
    if (device.SupportsScale(RESOLUTION_4X)) {
        // A limit of 4096 selects the two large atlases, while 2048 selects the seven smaller
        // ones. The 2x and 1x lists don't depend on the limit.
        if (device.MaxTextureSize() > 4095) {
            names.insert(names.end(), {"sprites/4x/4096/4096_all_map_4x", "sprites/4x/4096/4096_creatures_4x"});
        } else {
            names.insert(names.end(), {"sprites/4x/2048/2048_tiles_4x", "sprites/4x/2048/2048_decorations_4x_A",
                                       "sprites/4x/2048/2048_decorations_4x_B", "sprites/4x/2048/2048_decorations_4x_C",
                                       "sprites/4x/2048/2048_decorations_4x_D", "sprites/4x/2048/2048_units_4x_A",
                                       "sprites/4x/2048/2048_units_4x_B"});
        }
    }
    if (device.SupportsScale(RESOLUTION_2X))
        names.insert(names.end(), {"sprites/2x/2048/2048_all_map_2x", "sprites/2x/2048/2048_creatures_2x"});
    if (device.SupportsScale(RESOLUTION_1X))
        names.insert(names.end(), {"sprites/1x/2048/2048_all_map_1x", "sprites/1x/2048/2048_creatures_1x"});
    return names;
}

int LoadMapAtlases(const DeviceMgr& device) {
    int failures = 0;
    for (const std::string& name : MapAtlasNames(device)) {
        const std::string plist = name + ".plist";
        LOG_INFO("vd", "Loading texture: %s", plist);
        // A failed atlas is counted and the loop goes on, so the remaining ones still load.
        if (!engine::SpriteFrameCache::Instance().AddSpriteFramesWithFile(plist)) {
            LOG_ERROR("vd", "atlas %s cannot be loaded", plist);
            ++failures;
        }
    }
    return failures;
}
