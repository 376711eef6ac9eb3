// A 2D affine transform, as the node tree places things: x' = a x + c y + tx and
// y' = b x + d y + ty. The renderer carries each node's transform to the target's space
// on the CPU, so nodes with different transforms still share one draw call.
#pragma once

#include "platform/engine/Point.h"

namespace render {

struct Affine {
    float a = 1.0f, b = 0.0f, c = 0.0f, d = 1.0f;
    float tx = 0.0f, ty = 0.0f;

    static Affine Identity() { return Affine{}; }
    static Affine Translation(float x, float y) { return Affine{1.0f, 0.0f, 0.0f, 1.0f, x, y}; }

    engine::Point Apply(const engine::Point& p) const {
        return engine::Point{a * p.x + c * p.y + tx, b * p.x + d * p.y + ty};
    }

    // This transform after inner: (outer * inner)(p) = outer(inner(p)).
    friend Affine operator*(const Affine& outer, const Affine& inner) {
        return Affine{outer.a * inner.a + outer.c * inner.b,
                      outer.b * inner.a + outer.d * inner.b,
                      outer.a * inner.c + outer.c * inner.d,
                      outer.b * inner.c + outer.d * inner.d,
                      outer.a * inner.tx + outer.c * inner.ty + outer.tx,
                      outer.b * inner.tx + outer.d * inner.ty + outer.ty};
    }
    friend bool operator==(const Affine&, const Affine&) = default;
};

}  // namespace render
