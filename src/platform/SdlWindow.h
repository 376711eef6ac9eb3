// The real window of a windowed run: an SDL2 desktop window with an OpenGL ES 2.0
// context of its own (vsync where the driver offers it), which takes the player's
// input events. A machine without a display refuses it with a one-line reason, and
// the run ends cleanly. The SDL and GL headers stay inside the implementation.
#pragma once

#include <memory>
#include <string>

#include "platform/Window.h"

namespace platform {

class SdlWindow final : public Window {
public:
    SdlWindow();
    ~SdlWindow() override;
    SdlWindow(const SdlWindow&) = delete;
    SdlWindow& operator=(const SdlWindow&) = delete;

    // Opens the window of that many points with its context made current; false, with
    // error saying why, when it cannot. DisplayFound() then tells a machine with no
    // display (nothing can be shown there) from a display that refused the window or
    // the context (a message box still can).
    bool Open(const std::string& title, int width, int height, std::string& error);
    bool IsOpen() const;
    bool DisplayFound() const { return m_displayFound; }
    void Close();
    // Its size, its GL context's version and renderer and SDL's video driver, for logs.
    std::string Describe() const;

    bool PumpEvents() override;
    WindowSize Size() const override;
    bool MakeCurrent() override;
    void Present() override;
    void ShowError(const std::string& text) override;
    void QueueClick(int x, int y, bool pressed) override;

private:
    struct Impl;
    std::unique_ptr<Impl> m_impl;
    bool m_displayFound = false;
};

}  // namespace platform
