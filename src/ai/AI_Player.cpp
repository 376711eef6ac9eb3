#include "ai/AI_Player.h"

#include <algorithm>
#include <cstdlib>

#include "core/Log.h"
#include "game/Callback.h"
#include "objects/Castle.h"
#include "objects/MapItemKinds.h"
#include "world/Hero.h"

iAI_Player::iAI_Player(PLAYER_TYPE_MASK typeMask, PLAYER_ID id, NATION_TYPE nation, const iSize& mapSize)
    : iPlayer(typeMask, id, nation, mapSize), m_dangerMap(id, mapSize) {}

iAI_Player::iAI_Player(iPlayer& other) : iPlayer(other), m_dangerMap(PlayerId(), MapSize()) {}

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

void iAI_Player::ProcessChest(iHero* hero, iMapItem_Chest* chest) {
    LOG_DEBUG("ai_overland", "Process chest: ");
    if (!hero || !chest) return;
    // From this level on a hero takes the gold.
    constexpr uint32_t kChestGoldLevel = 15;
    if (hero->Level() < kChestGoldLevel) {
        LOG_DEBUG("ai_overland", "Level < 15 - select experience");
        hero->ReceiveExperience(chest->ExperienceOffer(*hero), nullptr);
    } else {
        LOG_DEBUG("ai_overland", "Level >= 15 - select gold");
        AddMineral(MINERAL_GOLD, chest->GoldOffer(), false);
    }
}
