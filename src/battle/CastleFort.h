// The fortification of a besieged castle: twelve elements (towers, walls and the gate)
// with their hit points and state, the moat, what they do to the battle's pass maps,
// and the element the attacker's catapult hits. It is built from the castle's defence
// constructions (walls strengthened by the fortification, the moat, three turrets).
//
// The layout's cells belong to a siege field taller and wider than the 11 x 9
// battlefield (rows 9 and 10, column 13), so a pass map is only ever written inside its
// own bounds: the cells it lacks are left out, whatever its size.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "battle/PassMapLayer.h"
#include "core/Enums.h"
#include "core/Geometry.h"
#include "core/MapT.h"
#include "core/TypeAware.h"

class iBattleGroup;

class iCastleFort : public iPassMapLayer {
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
        ES_INTACT = 0,   // for the gate: closed
        ES_ACTIVE = 1,   // a tower carrying a turret, or the gate standing open
        ES_DAMAGED = 2,  // for the gate: closed
        ES_DESTROYED = 3,
    };

    // Hit points of every element, and with the fortification built.
    static constexpr int32_t ELEMENT_HP = 100;
    static constexpr int32_t FORTIFIED_HP = 200;

    // One cell per element, in ElementType order, and the moat's cells, on the siege
    // field's layout.
    static constexpr iPoint ElCells[ET_COUNT] = {{9, 0},  {9, 1}, {8, 2}, {8, 3}, {7, 4}, {7, 5},
                                                 {13, 5}, {7, 6}, {8, 7}, {8, 8}, {9, 9}, {9, 10}};
    static constexpr int32_t MOAT_CELLS = 11;
    static constexpr iPoint MoatCells[MOAT_CELLS] = {{8, 0}, {8, 1}, {7, 2}, {7, 3}, {6, 4}, {7, 5},
                                                     {6, 6}, {7, 7}, {7, 8}, {8, 9}, {8, 10}};
    // Two cells of the layout's row 9 that the base pass map of a siege loses.
    static constexpr iPoint SiegeBlockedCells[2] = {{0, 9}, {1, 9}};

    // The towers that may carry turrets, in the order they shoot.
    static constexpr ElementType TURRET_TOWERS[3] = {ET_TOWER_TOP, ET_TOWER_BOTTOM, ET_TOWER_MAIN};

    // A tower, a wall or the gate. The fields are the battle's: acts set underFire and
    // open the gate, the catapult and earthquakes call Attack.
    class iElement : public TypeAware {
    public:
        IMPLEMENT_TYPE_AWARE(iElement)

        iElement(ElementType type, int32_t hp) : hitPoints(hp), elementType(type) {}
        ~iElement() override;

        // An element of the same kind with the same state.
        virtual std::unique_ptr<iElement> Clone() const;
        // Rewrites the element's cells of a pass map; the base writes nothing.
        virtual void ProcessPassMap(iMapT<unsigned char>& map, bool castleSide) const;
        // Whether a shot passes it; false for the base and for towers.
        virtual bool Passable() const;
        // Damaged, or destroyed once no hit point is left (0 counts as none).
        virtual void Attack(int32_t damage);

        bool IsDestroyed() const { return elementState == ES_DESTROYED; }
        // Its cell on the siege layout; cInvalidPoint for a type that names no element.
        iPoint Cell() const;

        int32_t hitPoints;
        ElementType elementType;
        ElementState elementState = ES_INTACT;
        bool underFire = false;  // while a hit on it is shown
        bool hasTurret = false;  // towers only
    };

    class iElement_Wall : public iElement {
    public:
        IMPLEMENT_TYPE_AWARE(iElement_Wall)

        using iElement::iElement;
        ~iElement_Wall() override;

        std::unique_ptr<iElement> Clone() const override;
        // Blocks its cell until it is destroyed.
        void ProcessPassMap(iMapT<unsigned char>& map, bool castleSide) const override;
        bool Passable() const override { return IsDestroyed(); }
    };

    class iElement_Tower : public iElement {
    public:
        IMPLEMENT_TYPE_AWARE(iElement_Tower)

        using iElement::iElement;
        ~iElement_Tower() override;

        std::unique_ptr<iElement> Clone() const override;
        // Blocks its cell even in ruins; the main tower stands behind the walls, off
        // the field, and writes nothing.
        void ProcessPassMap(iMapT<unsigned char>& map, bool castleSide) const override;
    };

    // The gate with its drawbridge: open while stacks stand in it, closed to the
    // attacker otherwise, open to everyone once destroyed.
    class iElement_Bridge : public iElement {
    public:
        IMPLEMENT_TYPE_AWARE(iElement_Bridge)

        using iElement::iElement;
        ~iElement_Bridge() override;

        std::unique_ptr<iElement> Clone() const override;
        // Its cell and the cells left and right of it: a gate (3) for the castle's
        // own stacks and whenever it is open or destroyed, else blocked.
        void ProcessPassMap(iMapT<unsigned char>& map, bool castleSide) const override;
        bool Passable() const override { return elementState == ES_ACTIVE || IsDestroyed(); }

        // A stack steps into the gate, which opens unless it is destroyed. A stack
        // already in it is not listed twice.
        void Enter(iBattleGroup* group);
        // A stack steps out; the gate closes when the last one has left, unless it is
        // destroyed.
        void Leave(iBattleGroup* group);

        std::vector<iBattleGroup*> gateGroups;  // stacks standing in the gate, not owned
    };

    // The castle's defence constructions that stand built, all the fort needs of it.
    struct Works {
        bool fortification = false;  // FORTIFICATION: stronger elements
        bool moat = false;           // COMMON_MOAT
        bool rightTurret = false;    // COMMON_RTURRET, on the top tower
        bool middleTurret = false;   // COMMON_MTURRET, on the main tower
        bool leftTurret = false;     // COMMON_LTURRET, on the bottom tower

        // isBuilt answers whether the castle holds a construction of that type and it
        // is built.
        static Works FromBuilt(const std::function<bool(CTL_CONSTR)>& isBuilt);
    };

    // A castle without defence constructions: every element intact, no turret, no moat.
    iCastleFort();
    explicit iCastleFort(const Works& works);
    ~iCastleFort() override;
    // Copies are deep: each element is cloned, the gate's stacks still point to the
    // same groups.
    iCastleFort(const iCastleFort& other);
    iCastleFort& operator=(const iCastleFort& other);

    static bool IsElement(int32_t type) { return uint32_t(type) < uint32_t(ET_COUNT); }

    // A type that names no element answers an inert destroyed stand-in and logs a
    // warning; what is written to the stand-in is lost at the next such call.
    iElement& Element(ElementType type);
    const iElement& Element(ElementType type) const;
    iElement_Bridge& Gate() { return *m_gate; }
    const iElement_Bridge& Gate() const { return *m_gate; }

    bool HasMoat() const { return m_hasMoat; }
    void SetMoat(bool moat) { m_hasMoat = moat; }
    // Gives a turret tower its turret (active) or takes it away; other types are
    // refused with a warning.
    void SetTurret(ElementType tower, bool turret);

    // The moat's cells become moat (1), then every element rewrites its own cells in
    // type order, so the gate's row shows the gate, not the moat.
    void ProcessPassMap(iMapT<unsigned char>& map, bool castleSide) const override;
    // Blocks the cells a siege takes from the battlefield's base pass map.
    void BlockSiegeCells(iMapT<unsigned char>& base) const;

    // Any of the four walls still stands.
    bool HasWalls() const;
    // Something is left for the catapult: a wall, the gate, or a turret tower.
    bool HasTarget() const;
    // The element the catapult hits, or ET_INVALID when nothing is left. Aimed at an
    // element that it can still hit, the catapult hits it with the chance in percent
    // (one draw below 100 unless the chance is 100 or more); otherwise, or when aimed
    // at ET_INVALID, it hits a random standing wall, else the gate, else a random
    // standing turret tower. One draw of the game generator picks among several.
    ElementType GetTarget(ElementType aim, int32_t chance) const;

private:
    // A wall or the gate still standing, or a standing tower with its turret.
    bool CanBeHit(ElementType type) const;
    iElement& Invalid(int32_t type) const;

    std::array<std::unique_ptr<iElement>, ET_COUNT> m_elements;
    iElement_Bridge* m_gate = nullptr;  // one of m_elements
    bool m_hasMoat = false;
    mutable iElement m_invalid{ET_INVALID, 0};
};
