/*
 * Works out which foreign hero threatens each map cell most, and how strongly. An update lists the
 * heroes of all players but the owner, floods movement costs from each, and turns power and cost
 * into a threat. Each cell keeps the greatest threat and the index of its hero, which has meaning
 * only together with the hero list of the same update. The owner's castles are looked up last,
 * from the finished map.
 */
#include "ai/DangerMap.h"

#include <algorithm>

#include "ai/ArmyPower.h"
#include "ai/DistMapProcessor.h"
#include "ai/SearchStats.h"
#include "core/Log.h"
#include "game/Game.h"
#include "objects/Castle.h"
#include "world/GameWorld.h"
#include "world/Hero.h"
#include "world/Player.h"

iDangerMap::iDangerMap(PLAYER_ID owner, const iSize& size) : m_owner(owner) {
    m_source.Init(size.w, size.h);
    m_source.FillMem(kNoSource);
    m_threat.Init(size.w, size.h);
}

iHero* iDangerMap::ThreatHero(int32_t x, int32_t y) const {
    const uint8_t source = ThreatSource(x, y);
    return source < m_heroes.size() ? m_heroes[source] : nullptr;
}

// The pointer is looked up among the heroes the players hold now, since the map's list is only as
// fresh as its last update.
bool iDangerMap::IsInPlay(const iHero* hero) {
    if (!hero) return false;
    for (const auto& player : Game().World().Players())
        if (player->HasHero(hero)) return true;
    return false;
}

void iDangerMap::UpdateDangerMap() {
    const iGameWorld& world = Game().World();
    const int32_t width = world.PassMap().GetWidth();
    const int32_t height = world.PassMap().GetHeight();
    if (m_source.GetWidth() != width || m_source.GetHeight() != height) {
        m_source.Init(width, height);
        m_threat.Init(width, height);
    }
    m_source.FillMem(kNoSource);
    m_threat.FillMem(0);
    m_heroes.clear();
    m_castleThreats.clear();

    for (const auto& player : world.Players()) {
        if (player->PlayerId() == m_owner) continue;
        for (const auto& hero : player->Heroes()) m_heroes.push_back(hero.get());
    }
    // The maps and lists are already cleared, so without foreign heroes no cell keeps an old
    // threat.
    if (m_heroes.empty()) return;
    if (m_heroes.size() > kNoSource) {
        LOG_WARN("ai_overland", "danger map of player %d: %d enemy heroes, only the first %d are counted",
                 static_cast<int>(m_owner), static_cast<int>(m_heroes.size()), static_cast<int>(kNoSource));
    }

    // One map serves every flood: each run fills all of it.
    iDistMapProcessor flood(iSize(width, height));
    // Indices stay below kNoSource, so the 8-bit value stored for a hero cannot be mistaken for
    // the empty mark.
    const size_t counted = std::min<size_t>(m_heroes.size(), kNoSource);
    for (size_t k = 0; k < counted; ++k) {
        const iHero* hero = m_heroes[k];
        const uint32_t power = PowerU32(ArmyPower(hero->Army()));
        const PLAYER_ID heroOwner = hero->Owner() ? hero->Owner()->PlayerId() : PID_NEUTRAL;
        ++iAiSearchStats::Instance().dangerFloods;
        flood.MakeDistMap(hero->Pos(), power, hero->MoveCostBonus(), hero->Ship() != nullptr, heroOwner,
                          hero->TotalMoves());
        // Threat is three times the power divided by the cost: power 1000 at cost 20 gives 150.
        // Tripling in 64 bits avoids overflow.
        const uint64_t strength = uint64_t{3} * power;
        for (int32_t y = 0; y < height; ++y) {
            for (int32_t x = 0; x < width; ++x) {
                uint32_t d = flood.MoveCost(x, y);
                // A cell without a move cost falls back on its touch cost; with neither, this hero
                // does not threaten it.
                if (d == iDistMapProcessor::kUnreachable) d = flood.TouchCost(x, y);
                if (d == iDistMapProcessor::kUnreachable) continue;
                // The hero's own cell would otherwise divide by zero.
                if (d == 0) d = 1;
                const auto threat = static_cast<uint32_t>(std::min<uint64_t>(strength / d, UINT32_MAX));
                uint8_t& source = m_source.GetAt(x, y);
                uint32_t& recorded = m_threat.GetAt(x, y);
                // A tie keeps the earlier hero. The empty mark is tested separately so that a
                // threat rounded down to 0 still records its source.
                if (source == kNoSource || threat > recorded) {
                    source = static_cast<uint8_t>(k);
                    recorded = threat;
                }
            }
        }
    }

    if (const iPlayer* owner = world.FindPlayer(m_owner)) {
        for (const auto& castle : owner->Castles()) {
            // One entry is added per threatened castle, so a hero threatening two castles is
            // listed twice.
            if (iHero* hero = ThreatHero(castle->Pos().x, castle->Pos().y)) m_castleThreats.push_back(hero);
        }
    }
}
