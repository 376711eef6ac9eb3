// What a spell needs of the running battle beyond the group it is cast on: the
// field-wide pass map a new stack is placed by, the summoning of that stack and the
// fortification of a siege. The battle engine answers it; a spell reaches it through
// the driver of the group it is cast on.
#pragma once

#include <cstdint>

#include "battle/BattleMember.h"
#include "core/Geometry.h"
#include "core/MapT.h"

class iCastleFort;
class iCreatGroup;

class iBattleSpellHost {
public:
    iBattleSpellHost() = default;
    iBattleSpellHost(const iBattleSpellHost&) = delete;
    iBattleSpellHost& operator=(const iBattleSpellHost&) = delete;
    virtual ~iBattleSpellHost();

    // The battle's base pass map with the fortification and every living stack on it.
    virtual void MakePassMap(iMapT<uint8_t>& out) = 0;
    // A new stack for the side's army on the cell, taken into the turn order.
    virtual void Summon(iBattleMember::Side side, const iCreatGroup& creatures, const iPoint& cell) = 0;
    // Null when the battle is no siege.
    virtual const iCastleFort* CastleFort() const = 0;
};
