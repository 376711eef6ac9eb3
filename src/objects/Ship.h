// A ship on a water cell: free, or carrying the one hero who sails it. The ship and
// its hero point at each other while it is occupied; a free ship stands in the
// world's cell-object grid, an occupied one leaves its cell to the hero.
#pragma once

#include <cstdint>

#include "core/Enums.h"
#include "core/Geometry.h"
#include "objects/MapObject.h"

class iHero;

class iShip : public iBaseMapObject {
public:
    IMPLEMENT_TYPE_AWARE(iShip)

    // Free, facing 0.
    iShip(const iPoint& pos, SHIP_TYPE type);
    ~iShip() override;

    SHIP_TYPE Type() const { return m_type; }
    uint8_t Angle() const { return m_angle; }
    void SetAngle(uint8_t angle) { m_angle = angle; }
    iHero* Occupant() const { return m_pHero; }
    bool IsOccupied() const { return m_pHero != nullptr; }

    // The ship's position only (its hero holds the grid cell). A sailing hero moves its
    // ship this way.
    void SetPos(const iPoint& pos);

    // Links the ship and the hero both ways and moves nobody: what boarding does to the
    // two objects, also used when a game is loaded with a hero already aboard. False,
    // changing nothing, when the ship is occupied or the hero sails another ship.
    bool Attach(iHero* hero);
    // The hero left the map: when it sails this ship, both links are cleared and the
    // ship takes its cell in the world's grid again.
    void HeroDeath(iHero* hero);
    // Clears both links without touching the grid (the world, before it frees the ship
    // or the hero).
    void Detach();

private:
    iHero* m_pHero = nullptr;  // not owned
    uint8_t m_angle = 0;
    SHIP_TYPE m_type;
};
