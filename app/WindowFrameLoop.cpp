/*
 * Drives a windowed run in one loop, where each pass queues scripted clicks, takes events, fits
 * the view, steps the director, draws, writes pictures, presents and waits. The window's context
 * must be current before the renderer is built, and both come before the first pass. Clicks are
 * matched to the pass number and pictures to the count of frames drawn; the two part when a window
 * without pixels skips its drawing. An error in the loop goes through Fail, whose status 1 ends
 * the run.
 */
#include "WindowFrameLoop.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <thread>
#include <utility>

#include "core/Log.h"
#include "core/LogMgr.h"
#include "platform/engine/Application.h"
#include "platform/engine/Director.h"
#include "platform/engine/GLView.h"
#include "platform/render/Image.h"

WindowFrameLoop::WindowFrameLoop(platform::Window& window, render::Renderer& renderer,
                                 std::function<void()> screenChanged)
    : m_window(window), m_renderer(renderer), m_screenChanged(std::move(screenChanged)) {}

bool WindowFrameLoop::FitView() {
    const platform::WindowSize size = m_window.Size();
    // The early return also keeps the division below from a width of zero.
    if (size.pointsWide <= 0 || size.pointsHigh <= 0 || size.pixelsWide <= 0 || size.pixelsHigh <= 0) return false;
    if (size == m_fitted) return false;
    m_fitted = size;
    engine::GLView::Shared().SetFrameSize(
        engine::Size{static_cast<float>(size.pointsWide), static_cast<float>(size.pointsHigh)});
    // A window 1024 points wide with 2048 pixels gives 2; the height plays no part.
    engine::Director::Instance().SetContentScaleFactor(static_cast<float>(size.pixelsWide) /
                                                       static_cast<float>(size.pointsWide));
    return true;
}

int WindowFrameLoop::Fail(const std::string& message, const WindowRunOptions& options) {
    LOG_CRIT("vd", "--window: %s", message);
    std::string text = message;
    if (!gLogMgr.LogFilePath().empty()) text += "\n\nThe log: " + gLogMgr.LogFilePath();
    std::fprintf(stderr, "vendaria: --window: %s\n", text.c_str());
    if (!options.Scripted()) m_window.ShowError(text);
    return 1;
}

bool WindowFrameLoop::DrawFrame(const platform::WindowSize& size) {
    engine::Scene* scene = engine::Director::Instance().RunningScene();
    if (size.pixelsWide <= 0 || size.pixelsHigh <= 0) return false;
    m_renderer.BeginFrame(size.pixelsWide, size.pixelsHigh, kBackground);
    // With no scene the bare background still counts as a drawn frame, so the result stays true.
    if (scene) m_renderer.DrawTree(*scene);
    m_renderer.EndFrame();
    return true;
}

bool WindowFrameLoop::WriteScreenshot(const platform::WindowSize& size, const std::string& path) {
    gl::GlApi& api = m_renderer.Api();
    render::Image picture(size.pixelsWide, size.pixelsHigh);
    // Asks for no padding between rows, so each takes exactly the width times 4 bytes that the
    // flip below counts on.
    api.PixelStorei(gl::kPackAlignment, 1);
    api.ReadPixels(0, 0, size.pixelsWide, size.pixelsHigh, gl::kRgba, gl::kUnsignedByte, picture.pixels.data());
    if (const gl::Enum error = api.GetError(); error != gl::kNoError) {
        LOG_ERROR("vd", "--screenshot: reading the window's pixels failed (GL error 0x%04X)", error);
        return false;
    }
    // GL reads rows bottom first.
    const size_t stride = static_cast<size_t>(picture.width) * 4;
    // Swaps each row with its mirror up to the middle: of 5 rows, 0 trades with 4 and 1 with 3,
    // and row 2 stays.
    for (int y = 0; y < picture.height / 2; ++y)
        std::swap_ranges(picture.At(0, y), picture.At(0, y) + stride, picture.At(0, picture.height - 1 - y));
    if (!render::WritePng(path, picture)) return false;
    LOG_INFO("vd", "--screenshot: frame %d written to %s", m_framesDrawn, path);
    return true;
}

void WindowFrameLoop::QueueClicks(const WindowRunOptions& options, int frame) {
    // A click at frame 3 goes down on pass 3 and up on pass 4.
    for (const ScriptedClick& click : options.clicks) {
        if (click.frame == frame) m_window.QueueClick(click.x, click.y, true);
        if (click.frame + 1 == frame) m_window.QueueClick(click.x, click.y, false);
    }
}

int WindowFrameLoop::Run(const WindowRunOptions& options) {
    if (!m_window.MakeCurrent())
        return Fail("Vendaria cannot draw: the window's OpenGL ES context cannot be made current.", options);
    if (!m_renderer.Init())
        return Fail(
            "Vendaria cannot draw in this window: the OpenGL ES driver refused the renderer's shaders or "
            "buffers.",
            options);

    engine::Director& director = engine::Director::Instance();
    const engine::Application& application = engine::Application::Instance();
    // Read once, before the loop; 1/60 s is cut to whole clock ticks, 16666666 on a nanosecond
    // clock.
    const auto frame = std::chrono::duration_cast<std::chrono::steady_clock::duration>(
        std::chrono::duration<double>(director.AnimationInterval()));
    auto next = std::chrono::steady_clock::now();
    for (int step = 1;; ++step) {
        QueueClicks(options, step);
        if (!m_window.PumpEvents()) break;
        if (FitView() && m_screenChanged) m_screenChanged();
        director.StepFrame();
        // The director's end is the game stopping on an error; a quit is the player's.
        if (director.HasEnded() || director.SceneCount() == 0) return Fail("Vendaria stopped after an error.", options);
        if (application.QuitRequested()) return 0;

        // One size serves both the drawing and the pictures, so the pixels read are the ones
        // drawn.
        const platform::WindowSize size = m_window.Size();
        if (DrawFrame(size)) {
            ++m_framesDrawn;
            const bool last = options.Scripted() && m_framesDrawn >= options.frames;
            // Pictures are read before Present, because a buffer swap may leave the drawn pixels
            // undefined.
            if (last && !options.screenshot.empty() && !WriteScreenshot(size, options.screenshot))
                return Fail("the screenshot " + options.screenshot + " could not be written.", options);
            for (const ScriptedShot& shot : options.shots)
                if (shot.frame == m_framesDrawn && !WriteScreenshot(size, shot.path))
                    return Fail("the screenshot " + shot.path + " could not be written.", options);
            m_window.Present();
            if (last) return 0;
        }
        if (!options.paced) continue;
        // Each due time comes from the last one, not from the wake-up, so small oversleeps do not
        // add up. A window without pixels waits here too instead of spinning.
        next += frame;
        std::this_thread::sleep_until(next);
        // A frame that took too long is not made up for.
        if (std::chrono::steady_clock::now() > next + frame) next = std::chrono::steady_clock::now();
    }
    return 0;
}
