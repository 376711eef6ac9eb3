// The geometry of the battlefield's 11 x 9 hexes in the field's own space (points, y
// up, the content's bottom left at the origin): the hex sizes of a device, the centre
// of each cell, the cell under a point and the z-orders of what stands in each row.
// Row 0 is the top row; odd rows lie half a step to the left of even ones, and each
// row's hexes overlap the next row's by the threshold.
#pragma once

#include "core/Geometry.h"
#include "platform/engine/Point.h"
#include "platform/engine/Size.h"
#include "resources/DeviceMgr.h"

struct BattleHexMetrics {
    float width = 0.0f;      // of a hex
    float height = 0.0f;     // of a hex
    float threshold = 0.0f;  // the height by which two rows overlap

    static BattleHexMetrics Large() { return BattleHexMetrics{72.0f, 53.0f, 8.0f}; }
    static BattleHexMetrics Small() { return BattleHexMetrics{36.0f, 26.5f, 4.0f}; }
    // Large on a retina screen or with the battle-force-HD flag.
    static bool IsLarge(const DeviceMgr& device = gDeviceMgr) { return device.IsRetina() || device.BattleForceHD(); }
    static BattleHexMetrics ForDevice(const DeviceMgr& device = gDeviceMgr) {
        return IsLarge(device) ? Large() : Small();
    }

    // Between the centres of two neighbours in a row, and of two rows.
    float StepX() const { return width - 1.0f; }
    float StepY() const { return height - threshold; }
    // The field's content: 11 steps wide, 9 rows high.
    engine::Size ContentSize() const;
    // Any cell, on the field or not.
    engine::Point CellCenter(const iPoint& cell) const;
    // The cell whose hex box (a hex's width and height around its centre) holds the
    // point and whose centre lies nearest, the earlier in column order on a tie;
    // (-1, -1) when no box holds it.
    iPoint CellAt(const engine::Point& point) const;

    static bool IsCellValid(const iPoint& cell);
    // Lower rows draw above upper ones: 6y + 1 for a cell's sprites, 6y + 6 for the
    // stacks and obstacles standing in the row.
    static int CellZOrder(const iPoint& cell, bool overlay) { return 6 * cell.y + (overlay ? 6 : 1); }
};
