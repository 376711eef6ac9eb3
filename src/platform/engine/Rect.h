// The engine's rectangle: an origin and a size.
#pragma once

#include "platform/engine/Point.h"
#include "platform/engine/Size.h"

namespace engine {

struct Rect {
    Point origin;
    Size size;

    friend bool operator==(const Rect&, const Rect&) = default;

    // Whether the point lies inside: the left and bottom edges are in, the others out.
    bool Contains(const Point& point) const {
        return point.x >= origin.x && point.x < origin.x + size.width && point.y >= origin.y &&
               point.y < origin.y + size.height;
    }
};

}  // namespace engine
