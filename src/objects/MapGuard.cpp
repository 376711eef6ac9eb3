#include "objects/MapGuard.h"

iMapGuard::iMapGuard(const iPoint& pos, const iCreatGroup& creatures)
    : iBaseMapObject(pos, true), m_creatures(creatures) {}

iMapGuard::~iMapGuard() = default;
