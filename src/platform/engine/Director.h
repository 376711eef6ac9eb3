// The engine's director: for now the screen metrics the game reads (the content
// scale factor between pixels and points, and the design resolution).
#pragma once

#include "platform/engine/Size.h"

namespace engine {

class Director {
public:
    static Director& Instance();

    // Pixels per point; art sizes in pixels are divided by it to place them.
    float ContentScaleFactor() const { return m_contentScaleFactor; }
    // A factor of 0 or less, or not a number, would divide by zero later: kept out.
    void SetContentScaleFactor(float factor);

    // The design resolution in points (the window size with the show-all policy).
    const Size& DesignSize() const { return m_designSize; }
    void SetDesignSize(const Size& size) { m_designSize = size; }

    // Back to the start-up state: factor 1, no design size.
    void Reset();

private:
    Director() = default;

    float m_contentScaleFactor = 1.0f;
    Size m_designSize;
};

}  // namespace engine
