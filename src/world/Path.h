// A hero's planned route: the cell it was planned from and the steps the hero takes,
// in travel order, each with the cell entered, the move points that entering costs
// and what happens on arrival. The path finder and the hero's path maker write it;
// the hero walks it from the first step and the map view draws it. Boarding and
// landing, and the stretch over shore cells a hero cannot stop on, are rules only the
// path can apply; both read the world's own pass map, which the caller passes in.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "core/Geometry.h"
#include "world/PassMapView.h"

// What a step does on arrival. 0 is not a step's action: the hero's planning uses it
// for a target that no path can reach.
enum PATH_ACTION : int32_t {
    PATH_ACT_NONE = 0,
    PATH_ACT_MOVE = 1,
    PATH_ACT_ATTACK = 2,
    PATH_ACT_TOUCH = 3,
    PATH_ACT_ENTER = 4,
    PATH_ACT_MEET = 5,
    PATH_ACT_LEAVE_SHIP = 6,
    PATH_ACT_BOARD = 7,
};

class iPath {
public:
    struct iStep {
        int32_t x = 0, y = 0;
        int32_t cost = 0;
        int32_t action = PATH_ACT_MOVE;

        iPoint Pos() const { return {x, y}; }
        bool operator==(const iStep&) const = default;
    };

    iPath() = default;
    explicit iPath(const iPoint& start) : m_start(start) {}

    const iPoint& Start() const { return m_start; }
    void SetStart(const iPoint& start) { m_start = start; }
    // Empties the steps and plans from the cell again.
    void Reset(const iPoint& start) {
        m_start = start;
        m_steps.clear();
    }

    bool IsEmpty() const { return m_steps.empty(); }
    size_t StepCount() const { return m_steps.size(); }
    const std::vector<iStep>& Steps() const { return m_steps; }
    // The caller checks the index (or IsEmpty for the first and last step).
    const iStep& Step(size_t index) const { return m_steps[index]; }
    iStep& Step(size_t index) { return m_steps[index]; }
    const iStep& First() const { return m_steps.front(); }
    const iStep& Last() const { return m_steps.back(); }
    iStep& Last() { return m_steps.back(); }

    // A step onto the cell, with action 6 (leave the ship) when shipOperation is set,
    // else 1, put in front of the steps: a route built backwards from its end comes
    // out in travel order.
    void AddMoveToPoint(const iPoint& cell, int cost, bool shipOperation);
    // Puts the steps, given from the last to the first, in front of the path in one go:
    // the same path as AddMoveToPoint called for each in that order.
    void AddMovesToFront(const std::vector<iStep>& lastToFirst);
    void AppendStep(const iStep& step) { m_steps.push_back(step); }
    // Removes the first step; its cell becomes the start. Nothing on an empty path.
    void PopFirstStep();

    // The move points a hero must be able to spend before it can stop on a cell that
    // is not shore: the first step, then each further step while the step just added
    // lies on shore (-127) in the world pass map. 0 without steps.
    int GetStepCostTillValid(const PassMapView& worldPassMap) const;
    // Boarding and landing use up the day's remaining move points: the first boarding
    // step, or the first land step after a leave-the-ship step, costs what is left
    // (at least 1) when the steps before it are within movePoints; otherwise nothing
    // changes.
    void ProcessShipOperations(int movePoints, const PassMapView& worldPassMap);

    // Direction (0 up-left, clockwise, y down) from the start to the first step's cell;
    // 0 without steps.
    int GetAngle() const;
    // Direction of a move by the signs of dx and dy; (0, 0) gives 0.
    static int DirectionOf(int dx, int dy);

    // One debug line per step with the direction to the next step (-1 for the last),
    // then an end line, in group "pathfinding".
    void DumpPath() const;

private:
    iPoint m_start;
    std::vector<iStep> m_steps;
};
