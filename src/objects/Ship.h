// A ship on a water cell: free, or carrying the one hero who sails it. The ship and
// its hero point at each other while it is occupied; a free ship stands in the
// world's cell-object grid, an occupied one leaves its cell to the hero and moves with
// it. A ship lying at a dock of a harbour construction faces away from the harbour.
//
// The record in maps and saves: attributes "Proto" (the ship type's string id),
// "Angle" (a facing 0 .. 7; any other is refused with a warning), "x" and "y"; no
// occupant.
#pragma once

#include <cstdint>
#include <memory>

#include "core/Enums.h"
#include "core/Geometry.h"
#include "core/XmlSavable.h"
#include "objects/MapObject.h"

class iHero;
class iVisCnst_Harbor;

class iShip : public iBaseMapObject, public XMLSavable {
public:
    IMPLEMENT_TYPE_AWARE(iShip)

    // Free, facing 0.
    iShip(const iPoint& pos, SHIP_TYPE type);
    ~iShip() override;

    // A free ship from its record; null, with a warning in "vd", when "Proto" names
    // neither ship type. The flag is not used.
    static std::unique_ptr<iShip> createFromXML(const Attributes& attributes, bool newGame);
    // A ship's record has no elements of its own.
    void LoadFromXML(const iWideString& path, const Attributes& attributes, bool flag) override;
    void WriteToXML(XmlBuilder& builder) const override;

    SHIP_TYPE Type() const { return m_type; }
    uint8_t Angle() const { return m_angle; }
    void SetAngle(uint8_t angle) { m_angle = angle; }
    iHero* Occupant() const { return m_pHero; }
    bool IsOccupied() const { return m_pHero != nullptr; }

    // Boarding: a free ship takes the hero aboard, leaves the grid to it and the hero
    // moves onto the ship's cell; the owner's sight follows. An occupied ship, and a
    // hero that sails another ship, change nothing.
    void Occupy(iHero* hero);
    // Landing: the hero that sails the ship steps onto the cell and the ship takes its
    // own cell back, facing away from a harbour that docks it. Any other hero, and a
    // cell outside the map, change nothing (the latter with a warning).
    void Leave(iHero* hero, const iPoint& cell);
    // The ship's position only (its hero holds the grid cell), then its facing in a
    // harbour. A sailing hero moves its ship this way.
    void SetPos(const iPoint& pos);
    // The harbour construction within three cells whose dock holds this ship, with the
    // dock's number; null when none does. Castles are not docks here.
    iVisCnst_Harbor* GetHarborCnst(uint32_t& dock) const;
    // Facing 5 at dock 0 and 3 at dock 1 of the harbour that docks it; otherwise as it was.
    void OrientInHarbor();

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
