// The target scanner's map work: its two makers, the score of a cell's surroundings,
// the choice of a target within a cost radius and the path read back from the map.
#include "ai/TargetScanner.h"

#include <algorithm>
#include <utility>

#include "ai/AI_Player.h"
#include "ai/ArmyPower.h"
#include "ai/SearchStats.h"
#include "catalogue/ItemMgr.h"
#include "catalogue/PathElProtos.h"
#include "core/Log.h"
#include "game/Game.h"
#include "objects/MapMarker.h"
#include "objects/VisCnstKinds.h"
#include "world/GameMap.h"
#include "world/GameWorld.h"
#include "world/Hero.h"
#include "world/Path.h"
#include "world/Player.h"

namespace {

constexpr const char* kGroup = "ai_scanner";
// The reach LookAround scores.
constexpr int32_t kLookAroundLimit = 300;
// A route longer than any the map can hold: reading one back that long means the map
// loops.
constexpr int32_t kBackStepBudget = 10002;

iSize WorldSize() {
    const iGameWorld& world = Game().World();
    return iSize(world.GetWidth(), world.GetHeight());
}

// The player goes before the hero's own owner, so an area scanner's map is made for the player it
// was given. Without a player the hero's owner counts, and a missing hero or owner gives
// PID_NEUTRAL.
PLAYER_ID OwnerId(const iAI_Player* player, const iHero* hero) {
    if (player) return player->PlayerId();
    return hero && hero->Owner() ? hero->Owner()->PlayerId() : PID_NEUTRAL;
}

// The channel a cell reached out of a teleport is an exit of: the teleport's own exit
// channel, or a map marker's channel; 0 when nothing there receives heroes.
uint8_t ExitChannelAt(const iPoint& cell, const iVisCnst_NewTeleport** teleport) {
    const iGameWorld& world = Game().World();
    *teleport = world.FindNewTeleport(cell.x, cell.y);
    if (*teleport) return (*teleport)->ExitChannel();
    for (const auto& marker : world.MapMarkers())
        if (marker->Pos() == cell) return marker->Channel();
    return 0;
}

}  // namespace

// The hero may be null: the origin is then invalid and the power 0. ArmyPower is cut at INT32_MAX
// so that the 64-bit value fits m_power. An owner that is no iAI_Player leaves m_pPlayer null.
iTargetScanner::iTargetScanner(iHero* hero, const iDangerMap& danger)
    : iDistMapProcessor(WorldSize()),
      m_danger(danger),
      m_pValuer(hero),
      m_pActor(hero),
      m_pPlayer(hero ? DynamicCast<iAI_Player>(hero->Owner()) : nullptr),
      m_origin(hero ? hero->Pos() : cInvalidPoint),
      m_power(hero ? static_cast<int32_t>(std::min<int64_t>(ArmyPower(hero->Army()), INT32_MAX)) : 0),
      m_bLog(logkit::IsHeard(logkit::LEVEL_DEBUG, kGroup)) {}

// With m_pActor null, SelectTarget floods without a move bonus or a ship. LookAround floods for
// m_pValuer instead, so there the judged hero's bonus and ship still count.
iTargetScanner::iTargetScanner(const iHero* hero, const iDangerMap& danger, iAI_Player* player, const iPoint& origin,
                               int32_t power)
    : iDistMapProcessor(WorldSize()),
      m_danger(danger),
      m_pValuer(hero),
      m_pActor(nullptr),
      m_pPlayer(player),
      m_origin(origin),
      m_power(power),
      m_bLog(logkit::IsHeard(logkit::LEVEL_DEBUG, kGroup)) {}

// Rebuilds the distance map from m_origin. MoveCost, TouchCost, Direction and Sea read this
// result, so it has to run before objects are valued or a path is read back. The owner comes from
// the player or m_pValuer, not from the hero passed.
void iTargetScanner::Flood(const iHero* hero, int32_t limit) {
    const int32_t bonus = hero ? hero->MoveCostBonus() : 0;
    const bool inShip = hero && hero->Ship();
    MakeDistMap(m_origin, PowerU32(m_power), bonus, inShip, OwnerId(m_pPlayer, m_pValuer), limit);
}

bool iTargetScanner::OnRoad(const iPoint& cell) {
    const iGameWorld& world = Game().World();
    if (!world.IsValidPos(cell.x, cell.y)) return false;
    const iCell& terrain = world.GetAt(cell.x, cell.y);
    if (!terrain.HasPathElement() || terrain.PathElementIdx() >= ItemMgr().PathElCount()) return false;
    const iPathElT* element = ItemMgr().getPathElProto(terrain.PathElementIdx());
    return element && element->Type() == PET_ROAD;
}

float iTargetScanner::LookAround(const iVisObjects& list, iSortArray<iBaseMapObject*>& found) {
    found.RemoveAll();
    ++iAiSearchStats::Instance().areaFloods;
    Flood(m_pValuer, kLookAroundLimit);
    float score = 0;
    for (iBaseMapObject* object : list) {
        int32_t index = 0;
        if (ProcessObject(object, index, SCAN_SKIP_ORIGIN | SCAN_FLAT_DISTANCE) != ACCEPTED) continue;
        found.Insert(object, index);
        // At the flat cost of 100 a neutral castle gets index 100 >> 3 = 12 and adds about 0.083;
        // an enemy one gets 100 / 12 = 8 and adds 0.125.
        score += index < 1 ? 1.0f : 1.0f / static_cast<float>(index);
    }
    return score;
}

iPoint iTargetScanner::SelectTarget(const iVisObjects& list, const std::vector<uint32_t>& points, int32_t radius,
                                    uint32_t flags, int32_t& cost, bool& sea) {
    // Candidates must beat this start value, so a target valued at 65535 or more is not chosen.
    cost = kNoCost;
    iPoint result = cInvalidPoint;
    // Saved before the scan because consider overwrites sea with each new best; a land target
    // found first would otherwise bar the water targets after it.
    const bool allowSea = sea;
    Flood(m_pActor, radius);
    const auto consider = [&](const iPoint& cell, int32_t value) {
        const bool needsShip = Sea(cell.x, cell.y);
        // A strictly lower value wins, so on a tie an object beats a point and a point beats the
        // dig site, as they are considered in that order.
        if (value >= cost || (needsShip && !allowSea)) return;
        cost = value;
        result = cell;
        sea = needsShip;
    };

    // One index serves every object: a rule that writes none leaves the last one.
    int32_t index = 0;
    for (iBaseMapObject* object : list) {
        if (ProcessObject(object, index, flags) != ACCEPTED) continue;
        consider(object->Pos(), index);
    }

    const iGameWorld& world = Game().World();
    for (uint32_t packed : points) {
        const iPoint cell = UnpackPoint(packed);
        if (!IsValidPos(cell.x, cell.y) || world.GetCellObj(cell, 0)) continue;
        int32_t value = static_cast<int32_t>(MoveCost(cell.x, cell.y));
        if (value == static_cast<int32_t>(kUnreachable)) continue;
        // A point on water counts a tenth, so 600 becomes 60; a road then halves what is left.
        if (Sea(cell.x, cell.y)) {
            if (!allowSea) continue;
            value /= 10;
        }
        if (OnRoad(cell)) value /= 2;
        consider(cell, value);
    }

    // The dig site counts for more the more of the puzzle is open.
    if (m_pPlayer) {
        const iPoint& seek = m_pPlayer->UltSeekPoint();
        const uint16_t obelisks = world.ObeliskCount();
        if (!(seek == cInvalidPoint) && IsValidPos(seek.x, seek.y) && obelisks > 0) {
            const iBaseMapObject* there = world.GetCellObj(seek, 0);
            const uint32_t move = MoveCost(seek.x, seek.y);
            if ((!there || there == m_pActor) && move != kUnreachable) {
                // Whole percent, rounded down: 5 of 8 obelisks give 62 and divisor 2, 6 of 8 give
                // 75 and divisor 3, all 8 give divisor 15. A move cost of 1500 then counts as 750,
                // 500 or 100.
                const uint32_t p = uint32_t{m_pPlayer->OpenedObelisks()} * 100 / obelisks;
                uint32_t divisor = 1;
                if (p < 70)
                    divisor = 2;
                else if (p < 80)
                    divisor = 3;
                else if (p < 90)
                    divisor = 4;
                else if (p < 100)
                    divisor = 5;
                else if (p == 100)
                    divisor = 15;
                consider(seek, static_cast<int32_t>(move / divisor));
            }
        }
    }
    return result;
}

// Follows the directions from the target back to path.Start(), then plays the steps forward into
// path up to the first stop. The steps are gathered outside path, so a failed search leaves it as
// it came.
iPoint iTargetScanner::MakePath(const iPoint& target, iPath& path) {
    if (!m_pValuer || !IsValidPos(target.x, target.y)) return cInvalidPoint;
    const iGameWorld& world = Game().World();
    const iMapT<signed char>& worldPass = world.PassMap();
    const iMapT<signed char>* playerPass = m_pPlayer ? &m_pPlayer->PassMap() : nullptr;
    const auto playerValue = [&](const iPoint& cell) -> signed char {
        if (playerPass && playerPass->IsValidPos(cell.x, cell.y)) return playerPass->GetAt(cell.x, cell.y);
        if (worldPass.IsValidPos(cell.x, cell.y)) return worldPass.GetAt(cell.x, cell.y);
        return PASS_UNDISCOVERED;
    };
    const auto worldWater = [&](const iPoint& cell) {
        return worldPass.IsValidPos(cell.x, cell.y) && worldPass.GetAt(cell.x, cell.y) == PASS_OPEN_WATER;
    };

    // Built backwards: the last step first.
    std::vector<iPath::iStep> backwards;
    const auto addStep = [&](const iPoint& cell, int32_t cost, bool boatOperation) {
        backwards.push_back({cell.x, cell.y, cost, boatOperation ? PATH_ACT_LEAVE_SHIP : PATH_ACT_MOVE});
    };

    iPoint cur = target;
    if (ObjectKind(target.x, target.y) != OBJ_NONE) {
        // What stands there is touched from a neighbour.
        const uint32_t touch = TouchCost(target.x, target.y);
        // The direction leads to the neighbour the touch comes from. Values from DIR_TELEPORT on
        // name no neighbour, so they end the search.
        const uint8_t dir = Direction(target.x, target.y);
        if (touch == kUnreachable || dir >= DIR_TELEPORT) return cInvalidPoint;
        const iPoint from = target + nOffs[dir];
        if (!IsValidPos(from.x, from.y) || playerValue(from) == PASS_SHORE) return cInvalidPoint;
        const bool landing = playerValue(from) == PASS_OPEN_WATER && !worldWater(target);
        // Map costs are totals from the origin, so a step costs the difference: a touch cost of
        // 250 less 150 at the neighbour makes 100.
        addStep(target, static_cast<int32_t>(touch) - static_cast<int32_t>(MoveCost(from.x, from.y)), landing);
        cur = from;
    }

    bool teleported = false;
    for (int32_t budget = kBackStepBudget; !(cur == path.Start());) {
        if (--budget == 0) return cInvalidPoint;
        const uint32_t here = MoveCost(cur.x, cur.y);
        if (here == kUnreachable) return cInvalidPoint;
        const uint8_t dir = Direction(cur.x, cur.y);
        iPoint prev = cur;
        if (dir & DIR_TELEPORT) {
            const iVisCnst_NewTeleport* exit = nullptr;
            // The cell was entered by a jump, so the step before it is a sender on the same
            // channel. If none is reachable, prev stays on this cell and the step budget ends the
            // loop without a path.
            const uint8_t channel = ExitChannelAt(cur, &exit);
            if (channel == 0) return cInvalidPoint;
            // The last sender in list order the route reaches.
            for (const iVisCnst_NewTeleport* origin : world.FindTeleportOrigins(exit, channel)) {
                const iPoint& at = origin->Pos();
                if (IsValidPos(at.x, at.y) && MoveCost(at.x, at.y) != kUnreachable) prev = at;
            }
            // Overwritten on each pass, so after the loop it tells whether the first step of the
            // route is a jump.
            teleported = true;
        } else {
            prev = cur + nOffs[dir & 7];
            if (!IsValidPos(prev.x, prev.y)) return cInvalidPoint;
            teleported = false;
        }
        // Going from world water to another kind of cell is a landing and marks the step as
        // leaving the ship.
        const bool landing = worldWater(prev) && !worldWater(cur);
        addStep(cur, static_cast<int32_t>(here) - static_cast<int32_t>(MoveCost(prev.x, prev.y)), landing);
        cur = prev;
    }

    // Standing on the teleport entrance: the jump is this move.
    if (teleported) return path.Start();

    // The route is assembled in a separate path so that ship operations are worked out on the
    // whole of it; then the part up to the first stop is copied over.
    iPath working(path.Start());
    working.AddMovesToFront(backwards);
    working.ProcessShipOperations(m_pValuer->Moves(), worldPass);
    for (const iPath::iStep& step : working.Steps()) {
        // The teleport direction sits on the exit cell, so the step appended before it is the
        // entrance.
        const iPoint cell = step.Pos();
        // The way on lies beyond a jump: this move ends at the entrance.
        if (Direction(cell.x, cell.y) == DIR_TELEPORT) return path.IsEmpty() ? cell : path.Last().Pos();
        path.AppendStep(step);
        if (ObjectKind(cell.x, cell.y) != OBJ_NONE) return cell;
    }
    return target;
}
