#include "objects/MapObject.h"

#include "game/Game.h"
#include "world/Hero.h"

// Out of line so that the tables of the roots live in one object file.
iBaseMapObject::~iBaseMapObject() = default;
iMapCnst::~iMapCnst() = default;
IHarbor::~IHarbor() = default;

iHero* iMapCnst::Visitor() const {
    const iMapT<iBaseMapObject*>& cells = Game().World().CellObjects();
    if (!cells.IsValidPos(m_Pos.x, m_Pos.y)) return nullptr;
    return DynamicCast<iHero>(cells.GetAt(m_Pos.x, m_Pos.y));
}
