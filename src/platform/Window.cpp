/*
 * Runs a plain SDL window that clears itself to one colour and passes input to the engine. Open
 * brings up the video subsystem, the window and a renderer, PumpEvents hands queued events to
 * HandleSdlEvent, and Present clears and shows the frame. The size in m_width and m_height is read
 * at opening and then follows resize events. Close releases everything, and also runs at the start
 * of Open.
 */
#include "platform/Window.h"

#include <SDL.h>

#include <cstdlib>
#include <cstring>

#include "platform/SdlInput.h"

namespace platform {

struct Window::Impl {
    SDL_Window* window = nullptr;
    SDL_Renderer* renderer = nullptr;
    bool subsystem = false;
};

Window::Window() : m_impl(std::make_unique<Impl>()) {}

Window::~Window() {
    Close();
}

bool Window::Open(const std::string& title, int width, int height, std::string& error) {
    Close();
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        error = std::string("no display can be opened: ") + SDL_GetError();
        return false;
    }
    m_impl->subsystem = true;
    // With no display SDL falls back to a driver that shows nothing; a window there
    // would run unseen and could never be closed. Only an explicit request gets it.
    const char* driver = SDL_GetCurrentVideoDriver();
    const char* requested = std::getenv("SDL_VIDEODRIVER");
    const bool invisible = driver && (std::strcmp(driver, "offscreen") == 0 || std::strcmp(driver, "dummy") == 0);
    // An unset SDL_VIDEODRIVER with the offscreen driver is refused; one set to offscreen is
    // accepted.
    if (invisible && !(requested && std::strcmp(requested, driver) == 0)) {
        error = std::string("no display can be opened (only SDL's ") + driver + " video driver is available)";
        Close();
        return false;
    }
    m_impl->window = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height,
                                      SDL_WINDOW_SHOWN | SDL_WINDOW_RESIZABLE);
    if (!m_impl->window) {
        error = std::string("the window cannot be opened: ") + SDL_GetError();
        Close();
        return false;
    }
    // Software drawing is enough for a window that only clears itself.
    m_impl->renderer = SDL_CreateRenderer(m_impl->window, -1, 0);
    // The size is read back because the desktop may grant another than was asked for. A null
    // renderer does not fail Open; Present then draws nothing.
    SDL_GetWindowSize(m_impl->window, &m_width, &m_height);
    return true;
}

bool Window::IsOpen() const {
    return m_impl->window != nullptr;
}

bool Window::PumpEvents() {
    if (!m_impl->window) return false;
    SDL_Event event;
    bool open = true;
    while (SDL_PollEvent(&event)) {
        switch (HandleSdlEvent(event, m_width, m_height)) {
            case SdlEventOutcome::kClose:
                // The loop goes on, so events queued behind the close are still handled.
                open = false;
                break;
            case SdlEventOutcome::kResized:
                // Later events in the same loop are already scaled by the new size: after a resize
                // from 800 x 600 to 1024 x 768, the next click is placed in 1024 x 768.
                m_width = event.window.data1;
                m_height = event.window.data2;
                break;
            case SdlEventOutcome::kNone:
                break;
        }
    }
    return open;
}

void Window::Present() {
    if (!m_impl->renderer) return;
    SDL_SetRenderDrawColor(m_impl->renderer, 16, 24, 32, 255);
    SDL_RenderClear(m_impl->renderer);
    SDL_RenderPresent(m_impl->renderer);
}

void Window::Close() {
    // The renderer belongs to the window, so it goes first. The handles are then nulled, so a
    // second Close releases nothing twice.
    if (m_impl->renderer) SDL_DestroyRenderer(m_impl->renderer);
    if (m_impl->window) SDL_DestroyWindow(m_impl->window);
    m_impl->renderer = nullptr;
    m_impl->window = nullptr;
    if (m_impl->subsystem) SDL_QuitSubSystem(SDL_INIT_VIDEO);
    m_impl->subsystem = false;
    m_width = 0;
    m_height = 0;
}

}  // namespace platform
