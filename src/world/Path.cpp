/*
 * Keeps a planned path as a list of steps whose front is the next one to take, with m_start as the
 * cell that step leaves from. Steps are added at the front and popped from there as the walk
 * proceeds. The cost rules read the world's pass map to tell shore from land, and headings come
 * from the offset between neighbouring cells.
 */
#include "world/Path.h"

#include "core/Log.h"

namespace {

constexpr const char* kGroup = "pathfinding";
constexpr signed char kShore = -127;

int Sign(int v) {
    return (v > 0) - (v < 0);
}

// Cells outside the map count as neither shore nor land.
bool WorldValue(const PassMapView& map, const iPath::iStep& step, signed char& value) {
    if (!map.IsInside(step.x, step.y)) return false;
    value = map.At(step.x, step.y);
    return true;
}

}  // namespace

void iPath::AddMoveToPoint(const iPoint& cell, int cost, bool shipOperation) {
    const iStep step{cell.x, cell.y, cost, shipOperation ? PATH_ACT_LEAVE_SHIP : PATH_ACT_MOVE};
    m_steps.insert(m_steps.begin(), step);
}

void iPath::AddMovesToFront(const std::vector<iStep>& lastToFirst) {
    // The reversed range puts the steps in walking order: {C, B, A} goes in as A, B, C ahead of
    // the existing ones.
    m_steps.insert(m_steps.begin(), lastToFirst.rbegin(), lastToFirst.rend());
}

void iPath::PopFirstStep() {
    if (m_steps.empty()) return;
    // Saved before the erase, because GetAngle measures the next heading from this cell.
    m_start = m_steps.front().Pos();
    m_steps.erase(m_steps.begin());
}

int iPath::GetStepCostTillValid(const PassMapView& worldPassMap) const {
    int total = 0;
    for (const iStep& step : m_steps) {
        // Added before the test, so the first step off the shore is paid for too: shore 3, shore
        // 2, land 4 gives 9.
        total += step.cost;
        signed char value = 0;
        if (!WorldValue(worldPassMap, step, value) || value != kShore) break;
    }
    return total;
}

void iPath::ProcessShipOperations(int movePoints, const PassMapView& worldPassMap) {
    int left = movePoints;
    bool landing = false;
    for (iStep& step : m_steps) {
        if (step.action == PATH_ACT_LEAVE_SHIP) landing = true;
        signed char value = 0;
        const bool onLand = WorldValue(worldPassMap, step, value) && value > 0;
        if (step.action == PATH_ACT_BOARD || (landing && onLand)) {
            // Boarding or landing uses up what is left: 10 points after steps of 3 and 2 make it
            // cost 5. With nothing left it costs 1, so it cannot be afforded at 0 points.
            step.cost = left > 0 ? left : 1;
            return;
        }
        left -= step.cost;
        // The boarding or landing lies beyond today's move points.
        if (left < 0) return;
    }
}

int iPath::DirectionOf(int dx, int dy) {
    static constexpr int dirs[9] = {0, 7, 6, 1, 0, 5, 2, 3, 4};
    // Only the signs matter: (5,0) gives index 4 + 3 + 0 = 7 and direction 3. Directions run round
    // from (-1,-1) as 0 through (0,-1) as 1 to (-1,0) as 7; a zero offset also gives 0.
    return dirs[4 + 3 * Sign(dx) + Sign(dy)];
}

int iPath::GetAngle() const {
    if (m_steps.empty()) return 0;
    return DirectionOf(m_steps.front().x - m_start.x, m_steps.front().y - m_start.y);
}

void iPath::DumpPath() const {
    for (size_t i = 0; i < m_steps.size(); ++i) {
        const iStep& s = m_steps[i];
        // The heading towards the following step; the last step has none and logs -1.
        const int dir = i + 1 < m_steps.size() ? DirectionOf(m_steps[i + 1].x - s.x, m_steps[i + 1].y - s.y) : -1;
        LOG_DEBUG(kGroup, "--- Step (%d,%d) : %d [%d] A%d\n", s.x, s.y, s.cost, s.action, dir);
    }
    LOG_DEBUG(kGroup, "End of Dumping path.\n");
}
