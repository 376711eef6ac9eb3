// A computer hero's tool for one decision: a distance map of the whole adventure map
// bound to the hero, its computer player, that player's danger map, an origin and an
// army power. It values map objects (an accepted object gets an index, a path cost
// divided by what the object is worth, so lower is better), picks the best target
// among the visible objects, the cells on the edge of the explored land and the dig
// site of the ultimate artifact, scores the surroundings of a cell, reads a hero's
// path back from the map and decides the hero's task for the step.
//
// A step scanner works for a hero that acts on its choice; an area scanner only
// scores the land around a cell (a castle to flee to, a tavern to hire in) for a hero
// that stays where it is. A scanner lives for one decision: nothing of it survives.
//
// The visible objects come in the order the world fixes (ai/VisibleObjects.h); ties
// keep the earlier object.
#pragma once

#include <cstdint>
#include <vector>

#include "ai/DistMapProcessor.h"
#include "ai/VisibleObjects.h"
#include "core/Geometry.h"
#include "core/SortArray.h"

class iAI_Player;
class iBaseMapObject;
class iCastle;
class iDangerMap;
class iHero;
class iMapItem;
class iMapGuard;
class iOwnCnst;
class iPath;
class iVisCnst;

class iTargetScanner : public iDistMapProcessor {
public:
    enum ScanFlags : uint32_t {
        // An object standing on the origin is declined.
        SCAN_SKIP_ORIGIN = 2,
        // Every reachable cost counts 100: the number and worth of objects matter, not
        // their nearness.
        SCAN_FLAT_DISTANCE = 16,
    };
    // What ProcessObject answers.
    enum : int32_t {
        ACCEPTED = 0,
        DECLINED = 2,
    };
    // The cost of no target, and the size of the cost SelectTarget writes back then.
    static constexpr int32_t kNoCost = 0xFFFF;

    // The step scanner of a hero: it judges and acts for the hero, from the hero's cell,
    // with its army's power. The player is the hero's owner when that is a computer.
    iTargetScanner(iHero* hero, const iDangerMap& danger);
    // The area scanner: the land around origin judged for the hero with the power; no
    // hero acts on it.
    iTargetScanner(const iHero* hero, const iDangerMap& danger, iAI_Player* player, const iPoint& origin,
                   int32_t power);

    // Accepts the object (ACCEPTED, index written) or declines it (DECLINED),
    // reading the distance map built last.
    int32_t ProcessObject(iBaseMapObject* object, int32_t& index, uint32_t flags);
    // The worth of what lies within 300 of the origin: for each accepted object 1 over
    // its index (1 for an index below 1), every reachable cost counted as 100; found
    // receives the accepted objects keyed by index.
    float LookAround(const iVisObjects& list, iSortArray<iBaseMapObject*>& found);
    // The cell of lowest index within the cost radius among the objects, the points
    // (packed x << 16 | y) and the dig site, for the acting hero; cInvalidPoint and cost
    // kNoCost when nothing qualifies. sea: in, whether targets across water may be
    // chosen; out, whether the target is (unchanged without a target).
    iPoint SelectTarget(const iVisObjects& list, const std::vector<uint32_t>& points, int32_t radius, uint32_t flags,
                        int32_t& cost, bool& sea);
    // The acting hero's path towards the target read back from the distance map built
    // last (from the hero's cell), into path (which starts at that cell and has no
    // steps); the cell where this move ends: the target, an object the route touches on
    // the way, or a teleport entrance. cInvalidPoint, path left empty, for no route.
    iPoint MakePath(const iPoint& target, iPath& path);
    // Gives the acting hero its task for this step and starts it: non-zero while the
    // hero acts or waits on an action, 0 when it has nothing more to do this turn.
    int32_t DefineTask(const iVisObjects& list);

    // Packs a cell as an exploration point.
    static uint32_t PackPoint(const iPoint& cell) {
        return (static_cast<uint32_t>(cell.x) << 16) | (static_cast<uint32_t>(cell.y) & 0xFFFFu);
    }
    static iPoint UnpackPoint(uint32_t point) {
        return iPoint(static_cast<int32_t>(point) >> 16, static_cast<int16_t>(point & 0xFFFFu));
    }

    const iPoint& Origin() const { return m_origin; }
    int32_t Power() const { return m_power; }
    iAI_Player* Player() const { return m_pPlayer; }

private:
    // What the valuation reads of the object's cell.
    struct iCellFacts {
        uint32_t threat;    // 0 without a threat source
        bool inDanger;      // threatened by more than the power
        uint32_t distance;  // move cost, D
        uint32_t touch;     // touch cost, T
        bool sea;
    };

    void Flood(const iHero* hero, int32_t limit);
    int32_t ValueOwnCnst(iOwnCnst& cnst, const iCellFacts& facts, int32_t& index);
    int32_t ValueCastle(iCastle& castle, const iCellFacts& facts, int32_t& index);
    int32_t ValueVisCnst(iVisCnst& cnst, const iCellFacts& facts, int32_t& index);
    int32_t ValueGuard(iMapGuard& guard, const iCellFacts& facts, int32_t& index);
    int32_t ValueHero(iHero& hero, const iCellFacts& facts, int32_t& index);
    int32_t ValueMapItem(iMapItem& item, const iCellFacts& facts, int32_t& index);
    // The index a stack of n creatures of the power index gets for distance D, or -1 when
    // it is declined.
    int32_t RatioIndex(uint32_t n, uint32_t powerIndex, uint32_t distance) const;
    bool TooStrong(uint64_t armyPower) const;
    // The cell carries a road.
    static bool OnRoad(const iPoint& cell);

    // DefineTask's steps.
    // The castle the hero stands in: >= 0 ends the task with that result, -1 goes on.
    int32_t DefendCastle(iCastle& castle);
    std::vector<uint32_t> ExplorationPoints() const;
    int32_t Walk(iPath& path, const iPoint& end, bool ignoreFog);
    int32_t StartWalk();
    int32_t Activate();

    const iDangerMap& m_danger;
    const iHero* m_pValuer;  // the hero judged
    iHero* m_pActor;         // the hero acting; null for an area scanner
    iAI_Player* m_pPlayer;
    iPoint m_origin;
    int32_t m_power;
    bool m_bLog;  // the decision's lines are taken by someone
};
