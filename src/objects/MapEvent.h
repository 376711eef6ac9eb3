// A map event: an invisible trigger on one cell, meant for some players and kinds of
// player, that may be guarded and fires once unless it is reusable. It stands in no
// cell of the world's grid.
#pragma once

#include <cstdint>

#include "core/Enums.h"
#include "core/Geometry.h"
#include "objects/MapObject.h"
#include "world/ArmyOwner.h"

class iMapEvent : public iBaseMapObject, public iArmyOwner {
public:
    IMPLEMENT_TYPE_AWARE(iMapEvent)

    // Flag bits: human players trigger it, computer players trigger it, it stays after
    // firing. The other bits mean nothing but are kept.
    static constexpr uint8_t kHumanFlag = 1;
    static constexpr uint8_t kComputerFlag = 2;
    static constexpr uint8_t kReusableFlag = 4;

    // No guards, meant for nobody, flags 0.
    explicit iMapEvent(const iPoint& pos);
    ~iMapEvent() override;

    // Bit n: the player with PLAYER_ID n may trigger the event.
    uint32_t PlayerMask() const { return m_playerMask; }
    void SetPlayerMask(uint32_t mask) { m_playerMask = mask; }
    uint8_t Flags() const { return m_flags; }
    void SetFlags(uint8_t flags) { m_flags = flags; }

    // True for PID 0 .. 31 whose bit is set; false for any other id.
    bool IsMeantFor(PLAYER_ID player) const;
    bool IsTriggeredBy(PLAYER_TYPE type) const;
    bool IsReusable() const { return (m_flags & kReusableFlag) != 0; }

private:
    uint32_t m_playerMask = 0;
    uint8_t m_flags = 0;
};
