// The frame loop of a windowed run. Each frame hands the window's input on, follows
// the window's size (its points become the view's frame size, its pixels per point the
// director's content scale factor, and a change tells the game to lay its screen out
// again), steps the director, draws the running scene with the engine renderer and
// shows it, at the director's animation interval (60 frames a second).
//
// An error the player must see (the renderer cannot be built, the game stopped on an
// error) is logged, printed on stderr and shown in a message box, and the run ends
// with status 1; never a silent black window. A scripted run (a frame count, for
// tests and screenshots) never waits for a person: it shows no box; it may click at
// given frames and write given frames as pictures.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/Window.h"
#include "platform/render/Renderer.h"
#include "platform/render/Rgba.h"

// A left click a scripted run makes at a window point (from the top-left corner): the
// button goes down before the frame's input is handed on and up a frame later.
struct ScriptedClick {
    int frame = 0;
    int x = 0;
    int y = 0;
};

// A frame a scripted run writes as a PNG once it is drawn.
struct ScriptedShot {
    int frame = 0;
    std::string path;
};

struct WindowRunOptions {
    // Frames to draw before the run ends as if the window were closed; 0 for a run
    // until the player closes it.
    int frames = 0;
    // With frames: the last frame, as the window shows it, written here as a PNG.
    std::string screenshot;
    // Frames at the director's animation interval; tests step as fast as they can.
    bool paced = true;
    // A scripted run's input and pictures, by frame (from 1).
    std::vector<ScriptedClick> clicks;
    std::vector<ScriptedShot> shots;

    bool Scripted() const { return frames > 0; }
};

class WindowFrameLoop {
public:
    // What the window shows where the scene draws nothing.
    static constexpr render::Rgba kBackground{16, 24, 32, 255};

    // screenChanged runs when the window's size has changed (the game's screen set-up).
    WindowFrameLoop(platform::Window& window, render::Renderer& renderer, std::function<void()> screenChanged);

    // The view's frame size and the director's content scale factor taken from the
    // window; true when they differ from the last ones taken. A minimised window (no
    // pixels) changes nothing.
    bool FitView();

    // Builds the renderer in the window's context, then runs frames until the window
    // is closed, the game quits, the frame count is reached or an error stops it. The
    // run's exit status: 0, or 1 after an error (reported as Fail does).
    int Run(const WindowRunOptions& options);

    // Reports an error the player must see (the log's path added when there is one);
    // answers the exit status 1.
    int Fail(const std::string& message, const WindowRunOptions& options);

    int FramesDrawn() const { return m_framesDrawn; }

private:
    // Draws the running scene into the window's pixels; false when there is nothing to
    // draw into (minimised) or no scene.
    bool DrawFrame(const platform::WindowSize& size);
    bool WriteScreenshot(const platform::WindowSize& size, const std::string& path);
    // Presses and releases the scripted clicks due before this frame's input.
    void QueueClicks(const WindowRunOptions& options, int frame);

    platform::Window& m_window;
    render::Renderer& m_renderer;
    std::function<void()> m_screenChanged;
    platform::WindowSize m_fitted;
    int m_framesDrawn = 0;
};
