// The hero task: what a computer hero does with one step of its turn. Defending or
// strengthening the castle it stands in comes first; then the best target within a
// day's reach, six days' reach or anywhere, in that order; then a ship when the target
// lies across water, a dig on the site of the ultimate artifact, the construction the
// hero stands on, or the walk towards the target. With nothing to do the hero waits.
#include <algorithm>

#include "ai/AI_Admiral.h"
#include "ai/AI_Player.h"
#include "ai/ArmyPower.h"
#include "ai/DangerMap.h"
#include "ai/DwellMgr.h"
#include "ai/SearchStats.h"
#include "ai/TargetScanner.h"
#include "ai/TossArmies.h"
#include "core/Log.h"
#include "core/MineralSet.h"
#include "game/Game.h"
#include "objects/Castle.h"
#include "objects/MapObject.h"
#include "objects/Ship.h"
#include "world/GameMap.h"
#include "world/GameWorld.h"
#include "world/Hero.h"
#include "world/Path.h"
#include "world/Player.h"

#define TASK_LOG(...)                                     \
    do {                                                  \
        if (m_bLog) LOG_DEBUG("ai_scanner", __VA_ARGS__); \
    } while (0)

namespace {

// The defence buys far beyond any army: as much as the dwellings and minerals give.
constexpr uint64_t kRecruitAll = 1000000;
// The search radius for anywhere on the map.
constexpr int32_t kWholeMap = 10000;

bool HasCreatures(const iArmyOwner& owner) {
    for (uint32_t slot = 0; slot < iArmy::SLOTS; ++slot) {
        const iCreatGroup& group = owner.Army().At(slot);
        if (group.IsValid() && group.Count() > 0) return true;
    }
    return false;
}

// The hero takes the best of the garrison, the castle buys all it can, and the hero
// takes the best again.
void StrengthenAt(iHero& hero, iCastle& castle, bool logged) {
    if (HasCreatures(castle)) {
        if (logged) LOG_DEBUG("ai_scanner", "Tossing armies with castle:");
        TossArmies(&hero, &castle, TOSS_BY_POWER | TOSS_BY_SPEED, 0);
    }
    if (logged) LOG_DEBUG("ai_scanner", "Recruiting creatures:");
    iMineralSet spent;
    iDwellMgr(&castle).Recruit(castle, kRecruitAll, spent);
    if (HasCreatures(castle)) {
        if (logged) LOG_DEBUG("ai_scanner", "Tossing armies with castle:");
        TossArmies(&hero, &castle, TOSS_BY_POWER | TOSS_BY_SPEED, 0);
    }
}

}  // namespace

int32_t iTargetScanner::StartWalk() {
    // Step reports whether the walk goes on after the call; a walk the world finished
    // at once (no map view animates it) did something all the same.
    const int32_t movesBefore = m_pActor->Moves();
    const iPoint posBefore = m_pActor->Pos();
    const bool goesOn = m_pActor->Step();
    const bool acted =
        goesOn || m_pActor->IsRemoved() || m_pActor->Moves() != movesBefore || !(m_pActor->Pos() == posBefore);
    return acted ? 1 : 0;
}

int32_t iTargetScanner::Walk(iPath& path, const iPoint& end, bool ignoreFog) {
    if (!path.IsEmpty()) {
        const auto x = static_cast<int16_t>(end.x);
        const auto y = static_cast<int16_t>(end.y);
        path.Last().action = m_pActor->GetTarget(x, y, ignoreFog).action;
    }
    m_pActor->SetPath(path);
    return StartWalk();
}

int32_t iTargetScanner::Activate() {
    // A path left from an earlier walk would be walked instead, and a walk refused for
    // want of points still answers that something happened.
    m_pActor->ResetPath();
    return m_pActor->InitiateDestionationPoint() ? 1 : 0;
}

int32_t iTargetScanner::DefendCastle(iCastle& castle) {
    const iPoint& pos = castle.Pos();
    iHero* enemy = m_danger.ThreatHero(pos.x, pos.y);
    const uint32_t threat = enemy ? m_danger.Threat(pos.x, pos.y) : 0;
    if (!enemy || threat == 0) {
        TASK_LOG("(Normal)");
        StrengthenAt(*m_pActor, castle, m_bLog);
        return -1;
    }
    TASK_LOG("(In danger) : ");
    StrengthenAt(*m_pActor, castle, false);
    const uint64_t power = static_cast<uint64_t>(std::max<int64_t>(ArmyPower(m_pActor->Army()), 0));
    if (uint64_t{threat} + (threat >> 1) > power) {
        if (threat <= power)
            TASK_LOG("Danger hero has army similar to ours, so, lets wait");
        else
            TASK_LOG("Our army is too weak to protect castle, so, do nothing!!!");
        return 0;
    }

    m_power = static_cast<int32_t>(std::min<uint64_t>(power, INT32_MAX));
    Flood(m_pActor, std::max(m_pActor->Moves(), 0));
    const iPoint& at = enemy->Pos();
    if (!IsValidPos(at.x, at.y) || TouchCost(at.x, at.y) > static_cast<uint32_t>(std::max(m_pActor->Moves(), 0))) {
        TASK_LOG("Danger hero is too far, so, we have more important tasks");
        return -1;
    }
    if (Sea(at.x, at.y)) {
        TASK_LOG("Ship required to attack danger hero, so, lets wait");
        return 0;
    }
    TASK_LOG("Try to attack danger hero");
    iPath path(m_pActor->Pos());
    const iPoint end = MakePath(at, path);
    if (end == cInvalidPoint) return 0;
    return Walk(path, end, false);
}

std::vector<uint32_t> iTargetScanner::ExplorationPoints() const {
    std::vector<uint32_t> points;
    if (!m_pPlayer) return points;
    m_pPlayer->UpdatePassMap();
    const iMapT<signed char>& pass = m_pPlayer->PassMap();
    const iFogMap& fog = m_pPlayer->FogMap();
    for (int32_t y = 0; y < pass.GetHeight(); ++y) {
        for (int32_t x = 0; x < pass.GetWidth(); ++x) {
            const signed char value = pass.GetAt(x, y);
            if (value == PASS_UNDISCOVERED || value == PASS_SHORE || !fog.IsVisBound(x, y)) continue;
            points.push_back(PackPoint(iPoint(x, y)));
        }
    }
    return points;
}

int32_t iTargetScanner::DefineTask(const iVisObjects& list) {
    if (!m_pActor || !m_pPlayer) return 0;
    iHero& hero = *m_pActor;
    if (m_bLog) TASK_LOG(">>> %s (%d,%d):", hero.Name(), hero.Pos().x, hero.Pos().y);

    if (iMapCnst* location = hero.Location()) {
        TASK_LOG("\tCheck current location:");
        if (auto* castle = DynamicCast<iCastle>(location)) {
            if (m_bLog) TASK_LOG("\t\tCastle %s: ", castle->Name());
            const int32_t result = DefendCastle(*castle);
            if (result >= 0) return result;
            // The exchange changed the army the searches below assume.
            m_power = static_cast<int32_t>(std::min<int64_t>(ArmyPower(hero.Army()), INT32_MAX));
        }
    }

    TASK_LOG("\tPrepare list of points for discover: ");
    const std::vector<uint32_t> points = ExplorationPoints();
    TASK_LOG("Found %d point(s)", static_cast<int>(points.size()));

    iAI_Admiral& admiral = m_pPlayer->Admiral();
    const bool shipAvailable = admiral.CanGetShip(&hero);
    TASK_LOG("\tParse target (%s ship available):", shipAvailable ? "with" : "without");

    const int32_t moves = std::max(hero.Moves(), 0);
    const int32_t daily = std::max(hero.TotalMoves(), 0);
    struct Scan {
        const char* title;
        int32_t radius;
    };
    const Scan scans[] = {{"\t\t:::Scan objects (1 turn):::", moves + daily},
                          {"\t\t:::Scan objects (6 turns):::", moves + 6 * daily},
                          {"\t\t:::Scan objects (whole map):::", kWholeMap}};
    iPoint target = cInvalidPoint;
    bool needsShip = false;
    for (const Scan& scan : scans) {
        TASK_LOG("%s", scan.title);
        int32_t cost = kNoCost;
        needsShip = shipAvailable;
        target = SelectTarget(list, points, scan.radius, 0, cost, needsShip);
        // A flood its radius did not cut is the flood of every wider radius: the wider
        // searches would find nothing either.
        if (!(target == cInvalidPoint) || !LimitReached()) break;
    }
    if (target == cInvalidPoint) {
        TASK_LOG("\tFound nothing, so, lets wait ...");
        return 0;
    }

    if (!hero.Ship() && needsShip) {
        iShip* ship = admiral.IsShipAvailable(&hero);
        if (!ship) {
            TASK_LOG("\t\tReport to admiral: ship required to get to (%d, %d)", target.x, target.y);
            admiral.DoHeroRequiresShip(&hero);
            return admiral.Process() ? 1 : 0;
        }
        if (!ship->IsOccupied()) {
            TASK_LOG("\tProceeding to board ship at (%d,%d)", ship->Pos().x, ship->Pos().y);
            iPath path(hero.Pos());
            {
                iAiSearchStats& stats = iAiSearchStats::Instance();
                const iScopedSearchTimer timer(stats.paths, stats.pathNs);
                hero.MakePath(path, static_cast<int16_t>(ship->Pos().x), static_cast<int16_t>(ship->Pos().y));
            }
            hero.SetPath(path);
            return StartWalk();
        }
    } else if (hero.Ship()) {
        const iMapT<signed char>& pass = m_pPlayer->PassMap();
        if (pass.IsValidPos(target.x, target.y) && pass.GetAt(target.x, target.y) > 0) admiral.RetireToCoast(&hero);
    }

    if (target == hero.Pos()) {
        if (target == m_pPlayer->UltSeekPoint()) {
            if (hero.CanDig()) {
                const bool found = hero.Dig();
                TASK_LOG("\tDigging for ultimate artifact at (%d,%d): %s", target.x, target.y,
                         found ? "Found!" : "Nope :(");
            } else {
                TASK_LOG("\tWait for ultimate artifact digging at (%d,%d)", target.x, target.y);
            }
            return 0;
        }
        if (dynamic_cast<IHarbor*>(hero.Location()) && admiral.Process()) return 1;
        TASK_LOG("\tActivate current location at (%d,%d)", target.x, target.y);
        return Activate();
    }

    iPath path(hero.Pos());
    const iPoint end = MakePath(target, path);
    if (end == cInvalidPoint) return 0;
    int32_t total = 0;
    for (const iPath::iStep& step : path.Steps()) total += step.cost;
    const iGameWorld& world = Game().World();
    if (world.CellObjects().GetAt(target.x, target.y)) {
        TASK_LOG("\tSelect object at (%d,%d), cost: %d", target.x, target.y, total);
        if (path.IsEmpty()) {
            TASK_LOG("\tActivate current location at (%d,%d)", target.x, target.y);
            return Activate();
        }
        const int32_t result = Walk(path, end, true);
        TASK_LOG("<<<");
        return result;
    }
    TASK_LOG("\tSelect cell to discover at (%d,%d), cost: %d", target.x, target.y, total);
    if (end == hero.Pos()) return Activate();
    if (end == target) {
        path.Last().action = PATH_ACT_MOVE;
        hero.SetPath(path);
        const int32_t result = StartWalk();
        TASK_LOG("<<<");
        return result;
    }
    const int32_t result = Walk(path, end, true);
    TASK_LOG("<<<");
    return result;
}
