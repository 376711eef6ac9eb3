#include "objects/Ship.h"

#include "game/Game.h"
#include "world/Hero.h"

iShip::iShip(const iPoint& pos, SHIP_TYPE type) : iBaseMapObject(pos, true), m_type(type) {}

iShip::~iShip() = default;

bool iShip::Attach(iHero* hero) {
    if (!hero || m_pHero || hero->Ship()) return false;
    m_pHero = hero;
    hero->SetShip(this);
    return true;
}

void iShip::HeroDeath(iHero* hero) {
    if (!hero || m_pHero != hero) return;
    Detach();
    Game().World().SetShipPos(this, m_Pos);
}

void iShip::Detach() {
    if (m_pHero && m_pHero->Ship() == this) m_pHero->SetShip(nullptr);
    m_pHero = nullptr;
}

void iShip::SetPos(const iPoint& pos) {
    m_Pos = pos;
}
