// A thing lying on one cell of the adventure map until a hero takes it, possibly
// guarded by an army. The kinds (minerals, chests, artifacts, ...) add their contents
// and their pick-up.
#pragma once

#include "core/Enums.h"
#include "core/Geometry.h"
#include "core/WideString.h"
#include "objects/MapObject.h"
#include "world/ArmyOwner.h"

class iMapItem : public iBaseMapObject, public iArmyOwner {
public:
    IMPLEMENT_TYPE_AWARE(iMapItem)

    // No message, no guards.
    iMapItem(const iPoint& pos, MAP_ITEM_TYPE type);
    ~iMapItem() override;

    MAP_ITEM_TYPE Type() const { return m_type; }
    // Not empty: the map holds a message text for this item.
    const iWideString& Message() const { return m_message; }

protected:
    iWideString m_message;
    MAP_ITEM_TYPE m_type;
};
