#include "objects/MapObject.h"

// Out of line so that the tables of the roots live in one object file.
iBaseMapObject::~iBaseMapObject() = default;
iMapCnst::~iMapCnst() = default;
IHarbor::~IHarbor() = default;
