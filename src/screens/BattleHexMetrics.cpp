/*
 * Converts between cells and points. CellAt tries CellCenter on each cell instead of inverting the
 * formula, so a change to the layout is made in one place.
 */
#include "screens/BattleHexMetrics.h"

#include "battle/BattleGeometry.h"

engine::Size BattleHexMetrics::ContentSize() const {
    return engine::Size{StepX() * BATTLE_FIELD_W, StepY() * BATTLE_FIELD_H};
}

engine::Point BattleHexMetrics::CellCenter(const iPoint& cell) const {
    // With the large metrics an even row starts at 54 and an odd one at 18. Cell (0, 0) is centred
    // at (54, 378.5), as 45 * 9 - 26.5 = 378.5.
    const float rowStart = (cell.y % 2 == 0) ? 0.75f * width : 0.25f * width;
    return engine::Point{rowStart + static_cast<float>(cell.x) * StepX(),
                         StepY() * BATTLE_FIELD_H - height / 2.0f - static_cast<float>(cell.y) * StepY()};
}

iPoint BattleHexMetrics::CellAt(const engine::Point& point) const {
    iPoint best(-1, -1);
    float bestDistance = 0.0f;
    for (int32_t x = 0; x < BATTLE_FIELD_W; ++x) {
        for (int32_t y = 0; y < BATTLE_FIELD_H; ++y) {
            const engine::Point centre = CellCenter(iPoint(x, y));
            const float dx = point.x - centre.x, dy = point.y - centre.y;
            if (dx < -width / 2 || dx > width / 2 || dy < -height / 2 || dy > height / 2) continue;
            const float distance = dx * dx + dy * dy;
            // Neighbouring boxes overlap, so a point may lie in several and the nearest centre
            // decides.
            if (best.x >= 0 && distance >= bestDistance) continue;
            best = iPoint(x, y);
            bestDistance = distance;
        }
    }
    return best;
}

bool BattleHexMetrics::IsCellValid(const iPoint& cell) {
    return IsBattleCell(cell);
}
