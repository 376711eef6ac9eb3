// The window of a windowed run as the frame loop sees it: input events handed on, its
// size in points (layout and input) and in pixels (drawing; more than the points on a
// high-density screen), a GL context to draw into, frames shown, and a way to tell
// the player what went wrong. SdlWindow is the real one; tests drive a fake.
#pragma once

#include <string>

namespace platform {

struct WindowSize {
    int pointsWide = 0;
    int pointsHigh = 0;
    int pixelsWide = 0;
    int pixelsHigh = 0;

    friend bool operator==(const WindowSize&, const WindowSize&) = default;
};

class Window {
public:
    virtual ~Window() = default;

    // Hands the pending input events to the engine's dispatchers; false once the
    // player has closed the window.
    virtual bool PumpEvents() = 0;
    // What the window measures now; 0 sides while it is minimised.
    virtual WindowSize Size() const = 0;
    // Makes the window's GL context current on this thread.
    virtual bool MakeCurrent() = 0;
    // Shows the frame drawn since the last call.
    virtual void Present() = 0;
    // Tells the player, in a box of the desktop's, and returns once it is dismissed.
    virtual void ShowError(const std::string& text) = 0;
    // Queues the left mouse button pressed or released at the point (from the top-left
    // corner) as if the player did it: the next PumpEvents hands it on.
    virtual void QueueClick(int x, int y, bool pressed) = 0;
};

}  // namespace platform
