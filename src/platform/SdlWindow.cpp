/*
 * Runs an SDL desktop window with an OpenGL ES context, from opening to teardown. Open starts
 * SDL's video subsystem, then makes the window, then the context; a step that fails after the
 * first goes through Close, which undoes whatever was reached. PumpEvents then drains SDL's queue
 * into HandleSdlEvent, and Present swaps the buffers. The methods share the handles in Impl, where
 * a null window means not open.
 */
#include "platform/SdlWindow.h"

#include <SDL.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/Log.h"
#include "platform/SdlInput.h"
#include "platform/gl/GlApi.h"

namespace platform {

struct SdlWindow::Impl {
    SDL_Window* window = nullptr;
    SDL_GLContext context = nullptr;
    // True while this object holds its count on SDL's video subsystem, so Close gives back only
    // what Open took.
    bool subsystem = false;
    bool vsync = false;
    // Kept for ShowError's box. Close leaves it, so a box shown after a failed Open still carries
    // it.
    std::string title;
};

namespace {

// What the renderer needs: GLES 2.0, double-buffered, 8 bits a colour channel. No depth
// or stencil: the scenes are drawn in tree order.
void RequestGles2() {
    // These settings are global to SDL and are read when the window and context are made, so they
    // must be set before SDL_CreateWindow. The reset drops values left by an earlier caller.
    SDL_GL_ResetAttributes();
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 2);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 0);
}

}  // namespace

SdlWindow::SdlWindow() : m_impl(std::make_unique<Impl>()) {}

SdlWindow::~SdlWindow() {
    Close();
}

bool SdlWindow::Open(const std::string& title, int width, int height, std::string& error) {
    // Opening again first releases the old handles, which would otherwise be overwritten and
    // leaked.
    Close();
    // Set to true only past the driver check below. Close does not touch it, so the caller can
    // still read it after a failed Open.
    m_displayFound = false;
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
    // With SDL_VIDEODRIVER=dummy and the dummy driver running, Open goes on; with the variable
    // unset and offscreen picked, it stops here.
    if (invisible && !(requested && std::strcmp(requested, driver) == 0)) {
        error = std::string("no display can be opened (only SDL's ") + driver + " video driver is available)";
        Close();
        return false;
    }
    m_displayFound = true;
    m_impl->title = title;
    RequestGles2();
    m_impl->window =
        SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height,
                         SDL_WINDOW_OPENGL | SDL_WINDOW_SHOWN | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!m_impl->window) {
        // SDL's message is copied before Close, whose own SDL calls may replace it.
        error = std::string("the window cannot be opened: ") + SDL_GetError();
        Close();
        return false;
    }
    m_impl->context = SDL_GL_CreateContext(m_impl->window);
    if (!m_impl->context) {
        error = std::string("the window has no OpenGL ES 2.0 context: ") + SDL_GetError();
        Close();
        return false;
    }
    if (!MakeCurrent()) {
        error = std::string("the window's OpenGL ES context cannot be made current: ") + SDL_GetError();
        Close();
        return false;
    }
    // Frames wait for the screen's refresh where the driver can; the frame loop paces
    // itself either way.
    m_impl->vsync = SDL_GL_SetSwapInterval(1) == 0;
    return true;
}

std::string SdlWindow::Describe() const {
    if (!m_impl->window) return "no window";
    gl::GlApi& api = gl::Api();
    const WindowSize size = Size();
    const char* driver = SDL_GetCurrentVideoDriver();
    char text[512];
    // Text past 511 characters is cut, and strings returned by value last until this call ends.
    std::snprintf(text, sizeof text, "%d x %d points, %d x %d pixels, %s on %s, vsync %s (SDL's %s video driver)",
                  size.pointsWide, size.pointsHigh, size.pixelsWide, size.pixelsHigh,
                  api.GetString(gl::kVersion).c_str(), api.GetString(gl::kRenderer).c_str(),
                  m_impl->vsync ? "on" : "off", driver ? driver : "?");
    return text;
}

bool SdlWindow::IsOpen() const {
    return m_impl->window != nullptr;
}

bool SdlWindow::PumpEvents() {
    if (!m_impl->window) return false;
    SDL_Event event;
    // A close event does not stop the loop: the events behind it are still handed on, and the
    // window stays until Close. The answer is not remembered, so a later call without a close
    // event returns true.
    bool open = true;
    while (SDL_PollEvent(&event)) {
        // Input is placed by the size the window had when it came.
        const WindowSize size = Size();
        // A new size is read again by the frame loop (Size()); nothing to keep here.
        if (HandleSdlEvent(event, size.pointsWide, size.pointsHigh) == SdlEventOutcome::kClose) open = false;
    }
    return open;
}

WindowSize SdlWindow::Size() const {
    WindowSize size;
    if (!m_impl->window) return size;
    SDL_GetWindowSize(m_impl->window, &size.pointsWide, &size.pointsHigh);
    SDL_GL_GetDrawableSize(m_impl->window, &size.pixelsWide, &size.pixelsHigh);
    return size;
}

bool SdlWindow::MakeCurrent() {
    // The context is tested first because SDL takes a null one as a request to release the current
    // context, and would report success.
    return m_impl->context && SDL_GL_MakeCurrent(m_impl->window, m_impl->context) == 0;
}

void SdlWindow::Present() {
    if (m_impl->window) SDL_GL_SwapWindow(m_impl->window);
}

void SdlWindow::ShowError(const std::string& text) {
    const std::string title = m_impl->title.empty() ? std::string("Vendaria") : m_impl->title;
    // The window may be null here, which gives a box without a parent, so a failure inside Open
    // can still be shown.
    if (SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, title.c_str(), text.c_str(), m_impl->window) != 0)
        ENGINE_LOG(logkit::LEVEL_WARN, "window: the message box cannot be shown: %s", SDL_GetError());
}

void SdlWindow::QueueClick(int x, int y, bool pressed) {
    if (!m_impl->window) return;
    // Zeroing leaves the mouse id at 0, which is not SDL's id for mouse events made from touches,
    // so the click is not dropped as one.
    SDL_Event event{};
    event.type = pressed ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
    event.button.windowID = SDL_GetWindowID(m_impl->window);
    event.button.button = SDL_BUTTON_LEFT;
    event.button.state = pressed ? SDL_PRESSED : SDL_RELEASED;
    event.button.clicks = 1;
    event.button.x = x;
    event.button.y = y;
    // SDL copies the event into its queue. A result of 0 means an event filter took it, which is
    // not logged.
    if (SDL_PushEvent(&event) < 0)
        ENGINE_LOG(logkit::LEVEL_WARN, "window: a click cannot be queued: %s", SDL_GetError());
}

void SdlWindow::Close() {
    // Teardown runs against the order of opening: the context is released and deleted while its
    // window exists, and the subsystem goes last.
    if (m_impl->context) {
        SDL_GL_MakeCurrent(m_impl->window, nullptr);
        SDL_GL_DeleteContext(m_impl->context);
    }
    if (m_impl->window) SDL_DestroyWindow(m_impl->window);
    m_impl->context = nullptr;
    m_impl->window = nullptr;
    if (m_impl->subsystem) SDL_QuitSubSystem(SDL_INIT_VIDEO);
    m_impl->subsystem = false;
}

}  // namespace platform
