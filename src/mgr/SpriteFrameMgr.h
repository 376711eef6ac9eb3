// The interface pictures' names inside the interface atlases, and the offsets of a
// hero's flag from the hero's picture. So far it holds the offsets, which the sprite
// set fills (the only values the table ever receives) and the map view reads.
#pragma once

#include "mgr/ResolutionManager.h"
#include "platform/engine/Point.h"

class SpriteFrameMgr {
public:
    static constexpr int kDirections = 8;

    // [scale][hero direction 0..7], in pixels of the scale's art; all (0, 0) at start.
    static engine::Point sm_heroFlagOffset[RESOLUTION_SCALE_COUNT][kDirections];

    // Every offset back to (0, 0) (tests).
    static void ResetHeroFlagOffsets();
};

extern SpriteFrameMgr gSpriteFrameMgr;
