// The computer player's judgements its heroes' decisions share: what it lacks of a
// mineral, whether two of its heroes should meet (and their exchange when they do),
// where to hire a hero, where a fleeing hero goes and where to dig for the ultimate
// artifact.
#include <algorithm>
#include <vector>

#include "ai/AI_Player.h"
#include "ai/ArmyPower.h"
#include "ai/SearchStats.h"
#include "ai/TargetScanner.h"
#include "ai/TossArmies.h"
#include "ai/VisibleObjects.h"
#include "catalogue/ArtifactMgr.h"
#include "core/Log.h"
#include "core/Random.h"
#include "game/Game.h"
#include "objects/Castle.h"
#include "objects/CtlCnstKinds.h"
#include "world/ArmyOwner.h"
#include "world/ArtCtr.h"
#include "world/GameWorld.h"
#include "world/Hero.h"

namespace {

constexpr const char* kGroup = "ai_overland";
// The power an area scanner assumes for a hero that is not there yet.
constexpr int32_t kAreaPower = 1000;
// Share of the obelisks, in percent, the player needs before it digs, by difficulty.
constexpr uint32_t kDigThreshold[] = {100, 90, 80, 70, 50};
// The dig site is searched at most this many cells around the artifact.
constexpr int32_t kMaxSeekRadius = 2;

// The commander's exchange with another hero: the armies pooled and dealt so that the
// commander takes the best up to four fifths of both, leaving the other one creature.
void TossForCommander(iArmyOwner& commander, iArmyOwner& other) {
    const int64_t total = ArmyPower(commander.Army()) + ArmyPower(other.Army());
    const uint32_t limit = PowerU32(total - total / 5);
    TossArmies(&commander, &other, TOSS_BY_POWER | TOSS_BY_SPEED | TOSS_KEEP_ONE, limit);
}

}  // namespace

int32_t iAI_Player::MineralValue(MINERAL_TYPE mineral) const {
    if (mineral < 0 || mineral >= MINERAL_COUNT) return 0;
    const int32_t shortfall = std::max(m_budget.Reserved()[mineral] - Minerals()[mineral], 0);
    if (mineral == MINERAL_GOLD) return shortfall / 1000;
    if (mineral == MINERAL_ORE || mineral == MINERAL_WOOD) return shortfall / 2;
    return shortfall;
}

bool iAI_Player::NeedMeeting(const iHero* a, const iHero* b) const {
    if (!a || !b || !m_pCommander) return false;
    const iHero* other = a == m_pCommander ? b : b == m_pCommander ? a : nullptr;
    if (!other || other == m_pCommander) return false;
    iArmyOwner commander;
    iArmyOwner second;
    commander.SetArmy(m_pCommander->Army());
    second.SetArmy(other->Army());
    TossForCommander(commander, second);
    if (ArmyPower(m_pCommander->Army()) < ArmyPower(commander.Army())) return true;
    std::vector<uint16_t> carried;
    other->Artifacts().GetAll(carried);
    return std::any_of(carried.begin(), carried.end(),
                       [&](uint16_t id) { return m_pCommander->Artifacts().CanSmartPush(id); });
}

void iAI_Player::MeetHeroes(iHero* a, iHero* b) {
    if (!a || !b || a == b || !HasHero(a) || !HasHero(b) || !NeedMeeting(a, b)) return;
    iHero* commander = a == m_pCommander ? a : b;
    iHero* other = commander == a ? b : a;
    LOG_DEBUG(kGroup, "Meeting of %s and the commander %s", other->Name(), commander->Name());
    TossForCommander(*commander, *other);
    // What the commander would wear moves over; the rest stays with the other hero.
    iArtCtr& from = other->Artifacts();
    iArtCtr& to = commander->Artifacts();
    for (uint32_t cell = 0; cell < HAC_COUNT; ++cell) {
        const uint16_t id = from.DressedItem(static_cast<HERO_ART_CELL>(cell)).artId;
        if (id == iArtifactMgr::kNoArtifact || !to.CanSmartPush(id)) continue;
        to.SmartPush(from.Pop(true, cell));
    }
    for (size_t i = from.BackPack().size(); i-- > 0;) {
        const uint16_t id = from.BackPack()[i];
        if (to.CanSmartPush(id)) to.SmartPush(from.Pop(false, static_cast<uint32_t>(i)));
    }
}

iTavernCtlCnst* iAI_Player::SelectBestTavernToRecruit() {
    iTavernCtlCnst* best = nullptr;
    float bestScore = 0;
    const iVisObjects seen = OrderedVisItems(*this);
    iSortArray<iBaseMapObject*> found;
    for (const auto& plan : m_castlePlans) {
        iMineralSet cost;
        iTavernCtlCnst* tavern = nullptr;
        const iHero* visitor = plan->CanRecruitHero(cost, tavern);
        if (!visitor || !tavern) continue;
        iMineralSet granted;
        if (!m_budget.RequestMinerals(cost, 0, granted)) continue;
        iTargetScanner area(visitor, m_dangerMap, this, plan->Castle()->Pos(), kAreaPower);
        const float score = area.LookAround(seen, found);
        if (best && score <= bestScore) continue;
        best = tavern;
        bestScore = score;
    }
    return best;
}

iCastle* iAI_Player::SelectBestCastleForEscape(const iHero* hero) {
    if (!hero) return nullptr;
    ++iAiSearchStats::Instance().escapes;
    UpdateFogMap(false);
    PrepareDangerMap();
    const iVisObjects seen = OrderedVisItems(*this);
    iSortArray<iBaseMapObject*> found;
    iCastle* best = nullptr;
    float bestScore = 0;
    for (const auto& castle : Castles()) {
        if (castle->Visitor()) continue;
        iTargetScanner area(hero, m_dangerMap, this, castle->Pos(), kAreaPower);
        const float score = area.LookAround(seen, found);
        if (best && score <= bestScore) continue;
        best = castle.get();
        bestScore = score;
    }
    return best;
}

void iAI_Player::UpdateUltSeekPoint() {
    LOG_DEBUG(kGroup, "Setup Ultimate seek position: ");
    const iGameWorld& world = Game().World();
    const iPoint artifact = world.UltimateArtPos();
    const uint32_t opened = OpenedObelisks();
    const uint32_t obelisks = world.ObeliskCount();
    if (!world.IsValidPos(artifact.x, artifact.y) || opened == 0 || obelisks == 0) {
        LOG_DEBUG(kGroup, "No obelisks opened or there is no ultimate.");
        m_ultSeekPoint = cInvalidPoint;
        return;
    }
    const uint32_t p = opened * 100 / obelisks;
    LOG_DEBUG(kGroup, "%d of %d obelisks opened. ", opened, obelisks);
    const int32_t difficulty = std::clamp<int32_t>(world.Difficulty(), 0, std::size(kDigThreshold) - 1);
    if (p < kDigThreshold[difficulty]) {
        LOG_DEBUG(kGroup, "Not enough obelisks.");
        m_ultSeekPoint = cInvalidPoint;
        return;
    }
    const int32_t radius = std::min(static_cast<int32_t>((109 - std::min(p, 100u)) / 10), kMaxSeekRadius);
    LOG_DEBUG(kGroup, "Search with %d cells radius. ", radius);
    if (radius == 0) {
        m_ultSeekPoint = artifact;
    } else {
        std::vector<iPoint> cells;
        for (int32_t y = artifact.y - radius; y <= artifact.y + radius; ++y)
            for (int32_t x = artifact.x - radius; x <= artifact.x + radius; ++x)
                if (world.CanDig(iPoint(x, y))) cells.emplace_back(x, y);
        if (cells.empty()) {
            // Nothing to draw from: the next turn start looks again.
            LOG_DEBUG(kGroup, "No cell to dig.");
            m_ultSeekPoint = cInvalidPoint;
            return;
        }
        const uint32_t draw = GameRand().Rand();
        m_ultSeekPoint = cells[draw % cells.size()];
    }
    LOG_DEBUG(kGroup, "Select cell at (%d,%d)", m_ultSeekPoint.x, m_ultSeekPoint.y);
}
