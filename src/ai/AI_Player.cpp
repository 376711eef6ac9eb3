#include "ai/AI_Player.h"

iAI_Player::iAI_Player(PLAYER_TYPE_MASK typeMask, PLAYER_ID id, NATION_TYPE nation, const iSize& mapSize)
    : iPlayer(typeMask, id, nation, mapSize) {}

iAI_Player::~iAI_Player() = default;
