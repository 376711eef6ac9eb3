/*
 * Holds the shared table of hero flag offsets, zero at start, and can set it back to zero.
 */
#include "mgr/SpriteFrameMgr.h"

engine::Point SpriteFrameMgr::sm_heroFlagOffset[RESOLUTION_SCALE_COUNT][SpriteFrameMgr::kDirections] = {};

SpriteFrameMgr gSpriteFrameMgr;

void SpriteFrameMgr::ResetHeroFlagOffsets() {
    for (auto& scale : sm_heroFlagOffset)
        for (engine::Point& p : scale) p = engine::Point{};
}
