// The engine's shared OpenGL view: the drawable's frame size in pixels (the window, or
// the virtual screen of a headless run) and the design resolution the game lays its
// scenes out in, with the policy that fits it into the frame.
#pragma once

#include <functional>

#include "platform/engine/Size.h"

namespace engine {

enum class ResolutionPolicy {
    kExactFit,
    kNoBorder,
    kShowAll,
};

class GLView {
public:
    static GLView& Shared();

    // Set by the backend that made the drawable, or asked of the source it gave when
    // first needed (a headless run's virtual screen, known once the host is up).
    Size FrameSize() const { return m_frameSource ? m_frameSource() : m_frameSize; }
    void SetFrameSize(const Size& size) {
        m_frameSize = size;
        m_frameSource = nullptr;
    }
    void SetFrameSizeSource(std::function<Size()> source) { m_frameSource = std::move(source); }

    void SetDesignResolutionSize(const Size& size, ResolutionPolicy policy) {
        m_designSize = size;
        m_policy = policy;
    }
    const Size& DesignResolutionSize() const { return m_designSize; }
    ResolutionPolicy Policy() const { return m_policy; }

    // Back to the start-up state (tests): no frame, no design size, show-all.
    void Reset() { *this = GLView(); }

private:
    Size m_frameSize;
    std::function<Size()> m_frameSource;
    Size m_designSize;
    ResolutionPolicy m_policy = ResolutionPolicy::kShowAll;
};

}  // namespace engine
