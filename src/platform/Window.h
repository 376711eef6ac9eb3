// The window of a windowed run: a real desktop window that takes the player's input
// events, in which the frame loop runs. A machine without a display refuses it with a
// one-line reason, and the run ends cleanly.
#pragma once

#include <memory>
#include <string>

namespace platform {

class Window {
public:
    Window();
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    // Opens the window; false, with error saying why, when no display can be used.
    bool Open(const std::string& title, int width, int height, std::string& error);
    bool IsOpen() const;
    // Hands the pending input events to the engine's dispatchers (SdlInput.h); false
    // once the player has closed the window.
    bool PumpEvents();
    // Shows the frame drawn since the last call.
    void Present();
    void Close();

    int Width() const { return m_width; }
    int Height() const { return m_height; }

private:
    struct Impl;
    std::unique_ptr<Impl> m_impl;
    int m_width = 0;
    int m_height = 0;
};

}  // namespace platform
