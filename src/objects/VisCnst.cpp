#include "objects/VisCnst.h"

#include "catalogue/HeroProtos.h"
#include "game/Game.h"
#include "objects/Ship.h"
#include "objects/VisCnstKinds.h"
#include "world/Hero.h"

iVisCnst::iVisCnst(iVisCnstT* proto, const iPoint& pos, bool ownDialogs)
    : iMapCnst(pos), m_bOwnDialogs(ownDialogs), m_pProto(proto) {}

iVisCnst::~iVisCnst() = default;

void iVisCnst::Unvisit(const iHero* hero) {
    if (hero && hero->Proto()) m_visitedBy.erase(hero->Proto()->Id());
}

// ---- Harbour ---------------------------------------------------------------------------------

void iVisCnst_Harbor::NewWeek(const iWeekDesc& week) {
    (void)week;
    for (int32_t& ships : m_ships) ships = 1;
}

void iVisCnst_Harbor::ShipBought(uint8_t dock) {
    if (dock < DOCKS && m_ships[dock] > 0) --m_ships[dock];
}

uint8_t iVisCnst_Harbor::ShipsAvailable(uint8_t dock) {
    return dock < DOCKS ? static_cast<uint8_t>(m_ships[dock]) : 0;
}

iShip* iVisCnst_Harbor::GetShip(uint8_t dock) {
    if (dock >= DOCKS) return nullptr;
    const iPoint pos = GetShipPos(dock);
    if (pos == cInvalidPoint) return nullptr;
    iBaseMapObject* object = Game().World().CellObjects().GetAt(pos.x, pos.y);
    if (auto* hero = dynamic_cast<iHero*>(object)) return hero->Ship();
    return dynamic_cast<iShip*>(object);
}

iPoint iVisCnst_Harbor::GetShipPos(uint8_t dock) {
    const iPoint pos = dock == 0 ? iPoint(m_Pos.x - 3, m_Pos.y) : iPoint(m_Pos.x - 3, m_Pos.y - 3);
    if (!Game().World().CellObjects().IsValidPos(pos.x, pos.y)) return cInvalidPoint;
    return pos;
}
