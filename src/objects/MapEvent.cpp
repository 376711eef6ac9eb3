#include "objects/MapEvent.h"

iMapEvent::iMapEvent(const iPoint& pos) : iBaseMapObject(pos, false) {}

iMapEvent::~iMapEvent() = default;

bool iMapEvent::IsMeantFor(PLAYER_ID player) const {
    // Compared unsigned, so no id shifts the mask by a negative or too large amount.
    const uint32_t bit = static_cast<uint32_t>(player);
    return bit < 32 && (m_playerMask & (1u << bit)) != 0;
}

bool iMapEvent::IsTriggeredBy(PLAYER_TYPE type) const {
    if (type == PT_HUMAN) return (m_flags & kHumanFlag) != 0;
    if (type == PT_COMPUTER) return (m_flags & kComputerFlag) != 0;
    return false;
}
