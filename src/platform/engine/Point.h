// The engine's point: two floats, in points unless a name says pixels.
#pragma once

namespace engine {

struct Point {
    float x = 0.0f;
    float y = 0.0f;

    friend bool operator==(const Point&, const Point&) = default;
};

}  // namespace engine
