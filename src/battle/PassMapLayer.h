// What a siege fortification does to battle pass maps: moat, walls, towers and gate
// rewrite their cells. The castle's fortification implements it; the pass maps of a
// battle without a siege have no layer.
#pragma once

#include "core/MapT.h"

class iPassMapLayer {
public:
    virtual ~iPassMapLayer() = default;
    // castleSide is true for the pass maps of the castle's own stacks. Writes only
    // inside the map's bounds.
    virtual void ProcessPassMap(iMapT<unsigned char>& map, bool castleSide) const = 0;
};
