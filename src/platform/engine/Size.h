// The engine's size: a width and a height in points.
#pragma once

namespace engine {

struct Size {
    float width = 0.0f;
    float height = 0.0f;

    friend bool operator==(const Size&, const Size&) = default;
};

}  // namespace engine
