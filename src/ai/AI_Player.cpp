#include "ai/AI_Player.h"

#include <algorithm>
#include <cstdlib>

#include "objects/Castle.h"
#include "world/Hero.h"

iAI_Player::iAI_Player(PLAYER_TYPE_MASK typeMask, PLAYER_ID id, NATION_TYPE nation, const iSize& mapSize)
    : iPlayer(typeMask, id, nation, mapSize) {}

iAI_Player::~iAI_Player() = default;

iCastle* iAI_Player::SelectBestCastleForEscape(const iHero* hero) const {
    iCastle* best = nullptr;
    int32_t bestSteps = 0;
    for (const auto& castle : Castles()) {
        if (!castle || castle->Visitor()) continue;
        int32_t steps = 0;
        if (hero) {
            const iPoint& from = hero->Pos();
            const iPoint& to = castle->Pos();
            steps = std::max(std::abs(to.x - from.x), std::abs(to.y - from.y));
        }
        if (best && steps >= bestSteps) continue;
        best = castle.get();
        bestSteps = steps;
    }
    return best;
}
