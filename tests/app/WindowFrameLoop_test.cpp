// The windowed run's frame loop on a fake window: each frame draws the running scene
// into the window's pixels and shows it, a new window size is taken once and tells the
// game, errors reach the player (a message box unless the run is scripted) and end the
// run with status 1, a quit or a frame count ends it cleanly, and the last frame of a
// scripted run can be written as a PNG, read back from the real GL driver.
#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "WindowFrameLoop.h"
#include "platform/Clock.h"
#include "platform/OffscreenContext.h"
#include "platform/Window.h"
#include "platform/engine/Application.h"
#include "platform/engine/Director.h"
#include "platform/engine/GLView.h"
#include "platform/engine/Scene.h"
#include "platform/engine/Scheduler.h"
#include "platform/gl/Gles2Api.h"
#include "platform/gl/RecordingGl.h"
#include "platform/render/Image.h"
#include "platform/render/Renderer.h"
#include "support/EngineReset.h"
#include "support/LogCapture.h"
#include "support/RenderScenes.h"
#include "support/TempDir.h"

namespace {

using platform::WindowSize;
using testing_support::ColourLayer;

// Stands in for the real window: the public fields set before a run decide what the loop is told,
// and the counters and lists filled during it show what the loop did. Nothing here blocks or
// draws, so a run that neither closes the window, quits, fails nor has a frame count would go on
// for good.
class FakeWindow final : public platform::Window {
public:
    // Width and height in points, then in pixels: 400 x 300 points on 800 x 600 pixels, so that a
    // mix-up of the two units shows in the tests.
    WindowSize size{400, 300, 800, 600};
    // PumpEvents answers false (the player closed it) from this call on; 0 for never.
    int closedAtPump = 0;
    // Runs at each pump with its number (from 1), before the answer.
    std::function<void(int)> onPump;
    // MakeCurrent's answer; false plays a window whose context cannot be used.
    bool current = true;

    int pumps = 0;
    int presents = 0;
    std::vector<std::string> errors;

    // The count goes up before the callback, so onPump sees 1 at the first pump and may change the
    // size the loop reads afterwards. With closedAtPump 4, pumps 1 to 3 answer true and the fourth
    // false, which leaves three frames to draw.
    bool PumpEvents() override {
        ++pumps;
        if (onPump) onPump(pumps);
        return closedAtPump == 0 || pumps < closedAtPump;
    }
    WindowSize Size() const override { return size; }
    bool MakeCurrent() override { return current; }
    void Present() override { ++presents; }
    void ShowError(const std::string& text) override { errors.push_back(text); }
    // Stamps the click with the pumps made so far, which is how a test tells on which side of a
    // pump it was queued: one queued ahead of the first pump carries 0.
    void QueueClick(int x, int y, bool pressed) override { clicks.push_back({pumps, x, y, pressed}); }

    struct Click {
        int afterPump, x, y;
        bool pressed;
    };
    std::vector<Click> clicks;
};

// Runs the callback at every frame step of the scene, with the step's number (from 1).
void EveryFrame(engine::Scene& scene, std::function<void(int)> callback) {
    // The count lives on the heap because the lambda outlives this call; shared ownership also
    // keeps one count if the scheduler copies the callback.
    auto count = std::make_shared<int>(0);
    engine::Scheduler::Instance().Schedule(
        &scene, "test_frames", [count, callback](float) { callback(++*count); }, 0.0f);
}

// A window, a renderer on the recording GL table and the loop between them.
struct Rig {
    // Members are built in this order and destroyed in reverse: the recording table comes before
    // the renderer made from it, and the window and renderer before the loop that is given both.
    gl::RecordingGl gl;
    gl::ScopedApi installed{gl};
    render::Renderer renderer{gl};
    FakeWindow window;
    int screenChanges = 0;
    std::function<void()> onScreenChange;
    // The lambda holds this Rig's address, so a Rig must stay where it was built. The count goes
    // up even when a test sets no onScreenChange, which is why the empty function is checked
    // before the call.
    WindowFrameLoop loop{window, renderer, [this] {
                             ++screenChanges;
                             if (onScreenChange) onScreenChange();
                         }};

    // As the windowed run does: the view fitted before the launch, then the frames.
    int Run(const WindowRunOptions& options) {
        // Takes the window's starting size ahead of the first frame; without it that size could
        // count as a change and screenChanges would not start from 0.
        loop.FitView();
        return loop.Run(options);
    }
};

// Options for a run without frame pacing. Zero frames means no limit, so the test must end the run
// itself, through closedAtPump, a quit or an error.
WindowRunOptions Unpaced(int frames = 0) {
    WindowRunOptions options;
    options.frames = frames;
    options.paced = false;
    return options;
}

class FrameLoopTest : public ::testing::Test {
protected:
    // The engine's objects are shared by the whole process, so the reset comes first, and the
    // clock and scene are put in place after it.
    void SetUp() override {
        ResetAll();
        engine::Scheduler::Instance().SetClock(&clock);
        scene = engine::Scene::Create();
        scene->AddChild(ColourLayer({200, 40, 40, 255}, {100, 50}, {10, 10}).Get());
        engine::Director::Instance().RunWithScene(scene.Get());
    }
    void TearDown() override { ResetAll(); }
    static void ResetAll() {
        testing_support::ResetEngine();
        engine::Application::Instance().Reset();
        engine::GLView::Shared().Reset();
    }

    // The scheduler is given this clock's address, so it must live as long as frames run; TearDown
    // resets the engine while the fixture's members still exist.
    platform::ManualClock clock;
    engine::RefPtr<engine::Scene> scene;
};

// The pump comes before the drawing: the fourth one reports the window closed, so that frame is
// dropped and three are shown.
TEST_F(FrameLoopTest, EachFrameDrawsTheRunningSceneIntoTheWindowsPixels) {
    Rig rig;
    rig.window.closedAtPump = 4;
    testing_support::LogCapture log;
    EXPECT_EQ(rig.Run(Unpaced()), 0) << log.Dump();
    EXPECT_EQ(rig.window.presents, 3);
    EXPECT_EQ(rig.loop.FramesDrawn(), 3);
    EXPECT_EQ(rig.gl.Count(gl::RecordingGl::kClear), 3u);
    EXPECT_EQ(rig.gl.Draws().size(), 3u) << "the colour box, once a frame";
    // Points for the layout, pixels for drawing: two pixels a point here.
    EXPECT_EQ(rig.gl.ViewportBox(), (std::array<int, 4>{0, 0, 800, 600}));
    EXPECT_EQ(engine::GLView::Shared().FrameSize(), (engine::Size{400, 300}));
    // 800 pixels over 400 points gives 2.
    EXPECT_FLOAT_EQ(engine::Director::Instance().ContentScaleFactor(), 2.0f);
    EXPECT_EQ(rig.screenChanges, 0) << "the size the launch laid out for did not change";
    EXPECT_TRUE(rig.window.errors.empty());
    EXPECT_EQ(log.Problems(), 0u) << log.Dump();
}

// Pumps 1 to 3 and 5 lead to a shown frame, 4 finds no area to draw on and 6 closes the window,
// hence four presents. The size that returns at pump 5 equals the last one taken, so the game is
// told once, at pump 2.
TEST_F(FrameLoopTest, ANewWindowSizeIsTakenOnceAndTellsTheGame) {
    Rig rig;
    engine::Size laidOutFor;
    float factorThen = 0;
    // Reads the view from inside the callback, to prove that the new size and scale are in place
    // before the game lays itself out again.
    rig.onScreenChange = [&] {
        laidOutFor = engine::GLView::Shared().FrameSize();
        factorThen = engine::Director::Instance().ContentScaleFactor();
    };
    FakeWindow& window = rig.window;
    window.closedAtPump = 6;
    window.onPump = [&window](int pump) {
        if (pump == 2) window.size = {500, 400, 500, 400};  // larger, on a screen of one pixel a point
        if (pump == 4) window.size = {};                    // minimised
        if (pump == 5) window.size = {500, 400, 500, 400};  // back
    };
    EXPECT_EQ(rig.Run(Unpaced()), 0);
    EXPECT_EQ(rig.screenChanges, 1);
    EXPECT_EQ(laidOutFor, (engine::Size{500, 400}));
    EXPECT_FLOAT_EQ(factorThen, 1.0f);
    EXPECT_EQ(window.presents, 4) << "nothing is drawn or shown while minimised";
    EXPECT_EQ(rig.gl.ViewportBox(), (std::array<int, 4>{0, 0, 500, 400}));
}

// The scene's step runs between the pump and the drawing, so a quit in step 2 leaves frame 1 as
// the one frame shown.
TEST_F(FrameLoopTest, TheGamesQuitEndsTheRunCleanly) {
    EveryFrame(*scene, [](int frame) {
        if (frame == 2) engine::Application::Instance().Quit();
    });
    Rig rig;
    EXPECT_EQ(rig.Run(Unpaced()), 0);
    EXPECT_EQ(rig.window.presents, 1) << "the frame that asked to quit is not drawn";
    EXPECT_TRUE(rig.window.errors.empty());
}

TEST_F(FrameLoopTest, AScriptedRunEndsWithItsLastFrame) {
    Rig rig;
    EXPECT_EQ(rig.Run(Unpaced(3)), 0);
    EXPECT_EQ(rig.window.presents, 3);
    // Three pumps for three frames: the loop stops straight after the last frame, without pumping
    // again.
    EXPECT_EQ(rig.window.pumps, 3);
    EXPECT_EQ(rig.gl.Count(gl::RecordingGl::kReadPixels), 0u) << "no screenshot asked for";
}

// Runs each failure both unscripted and scripted. Status, console text and the one critical log
// line must be the same in both; only the message box differs. Presents tells how far the run got:
// 0 when it fails before the first frame, 1 when the second frame's step fails.
TEST_F(FrameLoopTest, AnErrorReachesThePlayerAndEndsTheRunWithStatusOne) {
    struct Case {
        const char* name;
        std::function<void(Rig&, engine::Scene&)> arrange;
        const char* message;
        int presents;
    };
    const Case cases[] = {
        {"the driver refuses the shaders",
         [](Rig& rig, engine::Scene&) { rig.gl.FailCompilingSourcesWith("gl_FragColor", "0:1: error"); },
         "the OpenGL ES driver refused the renderer's shaders or buffers", 0},
        {"the context cannot be made current", [](Rig& rig, engine::Scene&) { rig.window.current = false; },
         "the window's OpenGL ES context cannot be made current", 0},
        {"the game stops on an error in its second frame",
         [](Rig&, engine::Scene& scene) {
             EveryFrame(scene, [](int frame) {
                 // End without a Quit is what the loop takes for an error: the same step calling
                 // Quit gives status 0.
                 if (frame == 2) engine::Director::Instance().End();
             });
         },
         "Vendaria stopped after an error.", 1},
    };
    for (const bool scripted : {false, true}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.name) + (scripted ? ", scripted" : ""));
            // Each case starts from a fresh engine, so the clock and the running scene that SetUp
            // gave must be set again.
            ResetAll();
            engine::Scheduler::Instance().SetClock(&clock);
            engine::Director::Instance().RunWithScene(scene.Get());
            Rig rig;
            // A backstop: if the loop missed the error, the tenth pump would end the run and the
            // status check would fail, instead of the test hanging.
            rig.window.closedAtPump = 10;
            c.arrange(rig, *scene);
            testing_support::LogCapture log;
            testing::internal::CaptureStderr();
            const int status = rig.Run(Unpaced(scripted ? 5 : 0));
            const std::string console = testing::internal::GetCapturedStderr();
            EXPECT_EQ(status, 1);
            // Searching backwards from position 0 can match only there, so this checks that the
            // output starts with the prefix.
            EXPECT_EQ(console.rfind("vendaria: --window: ", 0), 0u) << console;
            EXPECT_NE(console.find(c.message), std::string::npos) << console;
            EXPECT_EQ(log.Count(logkit::LEVEL_CRITICAL), 1u) << log.Dump();
            EXPECT_EQ(rig.window.presents, c.presents);
            if (scripted) {
                EXPECT_TRUE(rig.window.errors.empty()) << "a scripted run never waits for a person";
            } else {
                ASSERT_EQ(rig.window.errors.size(), 1u);
                EXPECT_NE(rig.window.errors[0].find(c.message), std::string::npos) << rig.window.errors[0];
            }
        }
    }
}

TEST_F(FrameLoopTest, TheLastScriptedFrameIsWrittenAsThePictureOfTheWindowsPixels) {
    testing_support::TempDir dir;
    Rig rig;
    WindowRunOptions options = Unpaced(2);
    options.screenshot = dir.File("shots/last.png");
    EXPECT_EQ(rig.Run(options), 0);
    EXPECT_EQ(rig.gl.Count(gl::RecordingGl::kReadPixels), 1u) << "only the last frame is read back";
    render::Image picture;
    ASSERT_TRUE(render::ReadPng(options.screenshot, picture));
    // The picture has the window's 800 x 600 pixels, not its 400 x 300 points.
    EXPECT_EQ(picture.width, 800);
    EXPECT_EQ(picture.height, 600);
}

TEST_F(FrameLoopTest, AScriptedRunClicksBeforeTheFramesInputAndWritesTheFramesAskedFor) {
    testing_support::TempDir dir;
    Rig rig;
    WindowRunOptions options = Unpaced(5);
    // Frame, x, y. The click for frame 2 goes down after one pump and up after two; the one for
    // frame 4 after three and four. The fifth frame leaves room for that last release.
    options.clicks = {{2, 30, 40}, {4, 7, 9}};
    // Frame and file. Frame 9 lies past the five frames of the run, so its file must never appear.
    options.shots = {{1, dir.File("one.png")}, {3, dir.File("three.png")}, {9, dir.File("never.png")}};
    options.screenshot = dir.File("last.png");
    EXPECT_EQ(rig.Run(options), 0);
    // Down before the frame's pump, up before the next one's: the pump count then is the
    // frames before it.
    const std::vector<FakeWindow::Click>& clicks = rig.window.clicks;
    ASSERT_EQ(clicks.size(), 4u);
    const auto same = [](const FakeWindow::Click& a, const FakeWindow::Click& b) {
        return a.afterPump == b.afterPump && a.x == b.x && a.y == b.y && a.pressed == b.pressed;
    };
    EXPECT_TRUE(same(clicks[0], {1, 30, 40, true}));
    EXPECT_TRUE(same(clicks[1], {2, 30, 40, false}));
    EXPECT_TRUE(same(clicks[2], {3, 7, 9, true}));
    EXPECT_TRUE(same(clicks[3], {4, 7, 9, false}));
    EXPECT_EQ(rig.gl.Count(gl::RecordingGl::kReadPixels), 3u) << "frames 1 and 3, and the last";
    render::Image picture;
    EXPECT_TRUE(render::ReadPng(dir.File("one.png"), picture));
    EXPECT_TRUE(render::ReadPng(dir.File("three.png"), picture));
    EXPECT_TRUE(render::ReadPng(dir.File("last.png"), picture));
    EXPECT_FALSE(std::filesystem::exists(dir.File("never.png"))) << "the run ended before frame 9";
}

// On the real driver: the frame the window would show, read back. The off-screen
// context stands in for the window's, with a framebuffer of the window's pixels bound.
TEST_F(FrameLoopTest, TheScreenshotIsTheFrameTheDriverDrewTopRowFirst) {
    std::string why;
    auto context = platform::OffscreenContext::Create(&why);
    if (!context) GTEST_SKIP() << "no off-screen EGL display on this machine: " << why;
    gl::GlApi& api = gl::RealApi();
    uint32_t texture = 0, framebuffer = 0;
    api.GenTextures(1, &texture);
    api.BindTexture(gl::kTexture2D, texture);
    // A null pointer reserves the 8 x 4 pixels without filling them, so the colours checked below
    // must come from the frame's own clear and drawing.
    api.TexImage2D(gl::kTexture2D, 0, gl::kRgba, 8, 4, gl::kRgba, gl::kUnsignedByte, nullptr);
    api.GenFramebuffers(1, &framebuffer);
    // Stays bound through the run, since the loop's drawing and its read-back both have to land on
    // this framebuffer.
    api.BindFramebuffer(gl::kFramebuffer, framebuffer);
    api.FramebufferTexture2D(gl::kFramebuffer, gl::kColorAttachment0, gl::kTexture2D, texture, 0);
    ASSERT_EQ(api.CheckFramebufferStatus(gl::kFramebuffer), gl::kFramebufferComplete);

    // The scene's upper half red (y up), over the window's background.
    engine::RefPtr<engine::Scene> top = engine::Scene::Create();
    top->AddChild(ColourLayer({255, 0, 0, 255}, {8, 2}, {0, 2}).Get());
    testing_support::ResetEngine();
    engine::Director::Instance().RunWithScene(top.Get());
    testing_support::TempDir dir;
    WindowRunOptions options = Unpaced(1);
    options.screenshot = dir.File("real.png");
    {
        // The inner scope destroys the renderer while the context it was made on is still alive.
        render::Renderer renderer(api);
        FakeWindow window;
        // One pixel a point, so the scene's coordinates are the picture's pixels.
        window.size = {8, 4, 8, 4};
        // The size stays as FitView took it, so the callback for a new size can be left empty.
        WindowFrameLoop loop{window, renderer, {}};
        loop.FitView();
        testing_support::LogCapture log;
        EXPECT_EQ(loop.Run(options), 0) << log.Dump();
        EXPECT_EQ(log.Problems(), 0u) << log.Dump();
    }
    api.BindFramebuffer(gl::kFramebuffer, 0);
    api.DeleteFramebuffers(1, &framebuffer);
    api.DeleteTextures(1, &texture);

    render::Image picture;
    ASSERT_TRUE(render::ReadPng(options.screenshot, picture));
    ASSERT_EQ(picture.width, 8);
    ASSERT_EQ(picture.height, 4);
    const render::Rgba back = WindowFrameLoop::kBackground;
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 8; ++x) {
            const uint8_t* p = picture.At(x, y);
            // OpenGL counts rows from the bottom and the picture from the top. The layer covers y
            // 2 to 4 in the scene, which is rows 0 and 1 here; a picture written without turning
            // the rows over would have red in rows 2 and 3.
            const render::Rgba expected = y < 2 ? render::Rgba{255, 0, 0, 255} : back;
            EXPECT_EQ((render::Rgba{p[0], p[1], p[2], p[3]}), expected) << x << "," << y;
        }
}

}  // namespace
