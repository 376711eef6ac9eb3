// The roots of everything that stands on the adventure map, and the interface of the
// places that sell and dock ships.
#pragma once

#include <cstdint>

#include "core/Geometry.h"
#include "core/TypeAware.h"

class iHero;
class iShip;
class iPlayer;

class iBaseMapObject : public TypeAware {
public:
    IMPLEMENT_TYPE_AWARE(iBaseMapObject)

    // occupiesCell: the object stands in the cell-object grid on its own cell (heroes,
    // ships, map items and guards), unlike constructions, events and markers.
    iBaseMapObject(const iPoint& pos, bool occupiesCell) : m_Pos(pos), m_bOccupiesCell(occupiesCell) {}
    ~iBaseMapObject() override;

    // The anchor cell.
    const iPoint& Pos() const { return m_Pos; }
    bool OccupiesCell() const { return m_bOccupiesCell; }

protected:
    iPoint m_Pos;
    bool m_bOccupiesCell;
};

// A construction that a hero enters.
class iMapCnst : public iBaseMapObject {
public:
    IMPLEMENT_TYPE_AWARE(iMapCnst)

    explicit iMapCnst(const iPoint& pos) : iBaseMapObject(pos, false) {}
    ~iMapCnst() override;

    // byActiveHuman: the hero belongs to the player at the screen. A construction
    // without a visit of its own does nothing.
    virtual void Activate(iHero* hero, bool byActiveHuman) {
        (void)hero;
        (void)byActiveHuman;
    }

    // The hero standing on the anchor cell: while one stands there the world's grid
    // holds the hero instead of the construction. Null for any other occupant and for
    // an anchor outside the map.
    iHero* Visitor() const;
};

// A place that sells and docks ships. Reached from a map object with dynamic_cast:
// the exact-type test does not cover interfaces.
class IHarbor {
public:
    // Records a sale at the dock this week; callers check ShipsAvailable first.
    virtual void ShipBought(uint8_t dock) = 0;
    // Ships the dock may still sell this week; 0 refuses a sale.
    virtual uint8_t ShipsAvailable(uint8_t dock) = 0;
    // The ship lying at the dock, if any; a dock that holds a ship sells none.
    virtual iShip* GetShip(uint8_t dock) = 0;
    // Where a new ship of the dock is placed; cInvalidPoint refuses the sale.
    virtual iPoint GetShipPos(uint8_t dock) = 0;
    virtual bool IsShipBuildSupported() = 0;
    // Docks are numbered 0 .. NumOfDocks() - 1.
    virtual uint32_t NumOfDocks() = 0;
    virtual iPlayer* GetOwner() = 0;
    // Whether the buyer boards the new ship at once.
    virtual bool IsBoardable() = 0;
    virtual ~IHarbor();
};
