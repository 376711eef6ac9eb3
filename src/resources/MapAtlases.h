// The map and creature atlases of the scales the device supports, as the first game of
// a run loads them: 4x first, then 2x, then 1x; at 4x the two 4096-pixel atlases when
// the device takes such textures, else the seven 2048-pixel ones.
#pragma once

#include <string>
#include <vector>

#include "resources/DeviceMgr.h"

// Atlas base names, without ".plist".
std::vector<std::string> MapAtlasNames(const DeviceMgr& device);

// Adds the frames of every atlas of MapAtlasNames(device) to the engine's sprite-frame
// cache, logging "Loading texture: %s" (group "vd"); returns how many failed.
int LoadMapAtlases(const DeviceMgr& device = gDeviceMgr);
