#include "objects/MapItem.h"

iMapItem::iMapItem(const iPoint& pos, MAP_ITEM_TYPE type) : iBaseMapObject(pos, true), m_type(type) {}

iMapItem::~iMapItem() = default;
