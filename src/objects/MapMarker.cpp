#include "objects/MapMarker.h"

iMapMarker::iMapMarker(const iPoint& pos) : iBaseMapObject(pos, false) {}

iMapMarker::~iMapMarker() = default;
