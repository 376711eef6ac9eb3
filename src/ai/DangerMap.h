// A computer player's danger map: for every cell of the adventure map the enemy hero
// that threatens it most and how much, from one flood of a day's moves out of every
// enemy hero. A hero's threat on a cell is three times its army's power divided by its
// cost to get there (1 on its own cell); a cell of two equal threats keeps the hero that
// comes first in the hero list. The map also lists the enemy heroes that threaten one
// of the owner's castles.
//
// It is rebuilt at the start of the owner's turn and when a fleeing hero looks for a
// castle; moves made in between do not change it. The hero lists point at heroes that
// may leave play before the next rebuild: IsInPlay tells whether one still stands.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "core/Enums.h"
#include "core/Geometry.h"
#include "core/MapT.h"

class iHero;

class iDangerMap {
public:
    // The threat source of a cell no enemy hero reaches; the source is one byte, so at
    // most 255 enemy heroes (0 .. 254) are counted.
    static constexpr uint8_t kNoSource = 0xFF;

    iDangerMap(PLAYER_ID owner, const iSize& size);

    // Every enemy hero anew: the heroes of all other players, in the world's player order
    // and each player's hero order. The grids take the world map's size.
    void UpdateDangerMap();

    PLAYER_ID Owner() const { return m_owner; }
    bool IsValidPos(int32_t x, int32_t y) const { return m_source.IsValidPos(x, y); }
    // kNoSource, and threat 0, off the map too.
    uint8_t ThreatSource(int32_t x, int32_t y) const { return IsValidPos(x, y) ? m_source.GetAt(x, y) : kNoSource; }
    uint32_t Threat(int32_t x, int32_t y) const { return IsValidPos(x, y) ? m_threat.GetAt(x, y) : 0; }
    // The hero that threatens the cell most; null when none does.
    iHero* ThreatHero(int32_t x, int32_t y) const;
    const std::vector<iHero*>& Heroes() const { return m_heroes; }
    // A hero threatening two castles is listed twice.
    const std::vector<iHero*>& CastleThreats() const { return m_castleThreats; }
    // Whether a hero of the lists is still one of some player's heroes.
    static bool IsInPlay(const iHero* hero);

private:
    PLAYER_ID m_owner;
    iMapT<uint8_t> m_source;
    iMapT<uint32_t> m_threat;
    std::vector<iHero*> m_heroes;
    std::vector<iHero*> m_castleThreats;
};
