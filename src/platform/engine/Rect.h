// The engine's rectangle: an origin and a size.
#pragma once

#include "platform/engine/Point.h"
#include "platform/engine/Size.h"

namespace engine {

struct Rect {
    Point origin;
    Size size;

    friend bool operator==(const Rect&, const Rect&) = default;
};

}  // namespace engine
