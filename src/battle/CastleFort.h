// The fortification of a besieged castle as the turn order sees it: twelve elements
// (towers, walls and the gate) with their state, the towers that carry turrets, and
// whether the catapult still has something to hit.
#pragma once

#include <array>
#include <cstdint>

class iCastleFort {
public:
    enum ElementType : int32_t {
        ET_INVALID = -1,
        ET_TOWER_TOP = 0,
        ET_WALL_1 = 1,
        ET_TOWER_2 = 2,
        ET_WALL_3 = 3,
        ET_TOWER_4 = 4,
        ET_GATE = 5,
        ET_TOWER_MAIN = 6,
        ET_TOWER_7 = 7,
        ET_WALL_8 = 8,
        ET_TOWER_9 = 9,
        ET_WALL_10 = 10,
        ET_TOWER_BOTTOM = 11,
        ET_COUNT = 12,
    };
    enum ElementState : int32_t {
        ES_INTACT = 0,
        ES_ACTIVE = 1,  // a tower carrying a turret, or the gate standing open
        ES_DAMAGED = 2,
        ES_DESTROYED = 3,
    };

    struct iElement {
        int32_t hitPoints = 100;
        ElementType elementType = ET_INVALID;
        ElementState elementState = ES_INTACT;
        bool underFire = false;
        bool hasTurret = false;
    };

    // Every element intact, no turret, no moat.
    iCastleFort();

    // type must name an element.
    iElement& Element(ElementType type) { return m_elements[type]; }
    const iElement& Element(ElementType type) const { return m_elements[type]; }
    bool HasMoat() const { return m_hasMoat; }
    void SetMoat(bool moat) { m_hasMoat = moat; }
    // Gives a tower its turret (active) or takes it away.
    void SetTurret(ElementType tower, bool turret);

    // Any of the four walls still stands.
    bool HasWalls() const;
    // Something is left for the catapult: a wall, the gate, or a turret tower.
    bool HasTarget() const;
    // The towers that may carry turrets, in the order they shoot.
    static constexpr ElementType TURRET_TOWERS[3] = {ET_TOWER_TOP, ET_TOWER_BOTTOM, ET_TOWER_MAIN};

private:
    std::array<iElement, ET_COUNT> m_elements;
    bool m_hasMoat = false;
};
