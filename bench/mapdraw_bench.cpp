// The map view's frame: data/maps/great_realm.hmx loaded as a new game with the bundled
// data and the generated 2x atlases, drawn by the engine renderer through the view's
// programs into a 1024 x 768 off-screen framebuffer (Mesa's EGL surfaceless context) at
// the scales 2 (the default), 1 and 0.5 (the bird view) and two scroll positions (the
// map's middle, its north-west), against a bare GLES2 program of the bench's own that
// draws as many textured quads as the frame drew, in one call from the map's atlas.
// glFinish comes before each time is taken. Counters: vs_quads, the frame's time over
// the bare program's (goal: 2 or less); frame_ms; quads and draws of the frame.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "GameData.h"
#include "game/Game.h"
#include "game/GameLoadTasks.h"
#include "game/GameScreens.h"
#include "game/LoadTaskExecutor.h"
#include "game/MapHeaderReader.h"
#include "mapview/WorldNode.h"
#include "platform/Audio.h"
#include "platform/AudioRecordingBackend.h"
#include "platform/FakeHost.h"
#include "platform/FileUtils.h"
#include "platform/GlLimits.h"
#include "platform/engine/Director.h"
#include "platform/engine/Scene.h"
#include "platform/render/OffscreenRenderer.h"
#include "platform/render/RenderTexture.h"
#include "platform/render/ShaderProgram.h"
#include "resources/DeviceMgr.h"
#include "resources/MapAtlases.h"
#include "resources/ResolutionManager.h"
#include "resources/SpriteMgr.h"
#include "resources/TextureMgr.h"
#include "resources/UnitCache.h"
#include "support/MapViewScreens.h"
#include "world/GameWorld.h"
#include "world/MapHeader.h"

namespace {

constexpr int kWidth = 1024;
constexpr int kHeight = 768;

class SilentAudio : public platform::AudioRecordingBackend {
public:
    void PreloadEffect(const std::string&) override {}
};

using BenchScreens = testing_support::MapViewScreens;

// The bare program: the atlas's pixels at positions already in the target's points.
const char* const kBareVertex = R"(
attribute vec2 a_position;
attribute vec2 a_texCoord;
uniform mat4 u_MVPMatrix;
varying vec2 v_texCoord;
void main() {
    gl_Position = u_MVPMatrix * vec4(a_position, 0.0, 1.0);
    v_texCoord = a_texCoord;
}
)";
const char* const kBareFragment = R"(
precision highp float;
uniform sampler2D u_texture;
varying vec2 v_texCoord;
void main() {
    gl_FragColor = texture2D(u_texture, v_texCoord);
}
)";

struct BareVertex {
    float x, y, u, v;
};

// Everything the frames need, made once: the game, the view and the two programs.
struct Stage {
    std::unique_ptr<render::OffscreenRenderer> offscreen;
    std::unique_ptr<render::RenderTexture> target;
    engine::RefPtr<engine::Scene> scene;
    engine::RefPtr<iWorldNode> view;
    std::unique_ptr<BenchScreens> screens;
    std::unique_ptr<render::ShaderProgram> bare;
    uint32_t bareBuffer = 0;
    size_t bareCapacity = 0;
    std::string error;

    Stage() {
        offscreen = render::OffscreenRenderer::Create(&error);
        if (!offscreen) return;
        platform::FileUtils& files = platform::FileUtils::Instance();
        files.SetResourceRoot(VD_BUNDLED_DATA_DIR);
        files.AddResourceRoot(platform::FileUtils::AbsolutePath(VD_GENERATED_DIR));
        platform::SetAudioBackend(std::make_unique<SilentAudio>());
        platform::FakeHost host;
        host.screenWidth = kWidth;
        host.screenHeight = kHeight;
        host.ramSize = 4e6;
        {
            platform::ScopedHost installed(host);
            // Below 4096-pixel textures the device takes no 4x art: the 2x atlases.
            gDeviceMgr.SetGlLimitsQuery(std::make_shared<platform::FixedGlLimitsQuery>(platform::GlLimits{2048, 16}));
            gDeviceMgr.Probe();
        }
        gResolutionMgr.SetCurrentScale(RESOLUTION_2X);
        engine::Director::Instance().SetDesignSize(engine::Size{kWidth, kHeight});
        Game().Init();
        LoadGameData();
        if (LoadMapAtlases() != 0) {
            error = "the generated 2x atlases could not be loaded (build the vd_sprites target)";
            return;
        }
        UnitCache::init();

        iMapHeader header;
        header.m_fileName = iWideString((std::string(VD_BUNDLED_DATA_DIR) + "/maps/great_realm.hmx").c_str());
        if (!xmlMapReadHeader(header)) {
            error = "data/maps/great_realm.hmx has no readable header";
            return;
        }
        LoadTask_LoadMap::AssignPlayers(header);
        if (!Game().LoadFromXML(header, true)) {
            error = "data/maps/great_realm.hmx could not be loaded";
            return;
        }
        render::Renderer& renderer = offscreen->GetRenderer();
        iWorldNode::RegisterDrawer(renderer.Drawers());
        view = engine::MakeRef<iWorldNode>(Game().World(), renderer.Api());
        view->init();
        view->SetRenderer(&renderer);
        screens = std::make_unique<BenchScreens>(view.Get());
        view->prewarmShaders();
        view->initRender();
        view->onMapLoaded();
        view->renderBirdView();
        view->fullPrerender();
        scene = engine::Scene::Create();
        scene->AddChild(view.Get());
        target = render::RenderTexture::Create(renderer, kWidth, kHeight);

        bare = std::make_unique<render::ShaderProgram>(renderer.Api(), "bare quads");
        bare->InitWithSources(kBareVertex, kBareFragment);
        bare->BindAttribLocation("a_position", 0);
        bare->BindAttribLocation("a_texCoord", 2);
        bare->Link();
        bare->UpdateUniforms();
        renderer.Api().GenBuffers(1, &bareBuffer);
        if (!target || !bare->IsLinked() || !bareBuffer) error = "the off-screen target or the bare program failed";
    }
    ~Stage() {
        if (!offscreen) return;
        offscreen->Context().MakeCurrent();
        if (bareBuffer) offscreen->GetRenderer().Api().DeleteBuffers(1, &bareBuffer);
        bare.reset();
        screens.reset();
        if (scene) scene->RemoveAllChildren();
        view.Reset();
        target.reset();
    }

    gl::GlApi& Api() { return offscreen->GetRenderer().Api(); }

    // The view at the scale with the cell in the window's middle.
    void Place(float scale, const iPoint& cell) {
        view->SetScale(scale);
        view->CenterView(cell, false, engine::Point{});
    }
    // One frame of the window; the quads and draws it took.
    int64_t Frame(int& draws) {
        render::Renderer& renderer = offscreen->GetRenderer();
        renderer.BeginFrame(0, 0, std::nullopt);
        target->Render(*scene, render::Rgba{0, 0, 0, 255});
        renderer.EndFrame();
        draws = view->LastDrawStats().drawCalls + renderer.Stats().drawCalls;
        return view->LastDrawStats().quads + renderer.Stats().quads;
    }
    // The quads as the bare program draws them: map tiles in rows over the window, each
    // a cell's size, with the picture of one tile of the atlas.
    void FillBare(int64_t quads) {
        const iSpriteMgr::SpriteRenderInfo& tile = gSpriteMgr.m_tileInfos[RESOLUTION_2X].at(3 * 4);
        std::vector<BareVertex> vertices;
        vertices.reserve(static_cast<size_t>(quads) * 6);
        const float w = tile.width, h = tile.height;
        // Rows half a tile apart, every other one shifted by half a tile, as the map's
        // diamonds overlap; from the window's start again once it is covered.
        const int columns = static_cast<int>(kWidth / w) + 2;
        const int rows = static_cast<int>(kHeight / (h * 0.5f)) + 2;
        for (int64_t i = 0; i < quads; ++i) {
            const int column = static_cast<int>(i % columns);
            const int row = static_cast<int>((i / columns) % rows);
            const float x = static_cast<float>(column) * w - static_cast<float>(row % 2) * w * 0.5f;
            const float y = static_cast<float>(row) * h * 0.5f - h * 0.5f;
            const BareVertex bl{x, y, tile.texLeft, tile.texBottom}, br{x + w, y, tile.texRight, tile.texBottom};
            const BareVertex tl{x, y + h, tile.texLeft, tile.texTop}, tr{x + w, y + h, tile.texRight, tile.texTop};
            for (const BareVertex& v : {bl, br, tr, tr, tl, bl}) vertices.push_back(v);
        }
        Api().BindBuffer(gl::kArrayBuffer, bareBuffer);
        Api().BufferData(gl::kArrayBuffer, static_cast<ptrdiff_t>(vertices.size() * sizeof(BareVertex)),
                         vertices.data(), gl::kStaticDraw);
        Api().BindBuffer(gl::kArrayBuffer, 0);
        bareCapacity = static_cast<size_t>(quads);
    }
    void Bare() {
        render::Renderer& renderer = offscreen->GetRenderer();
        gl::GlApi& api = Api();
        renderer.BeginFrame(0, 0, std::nullopt);
        target->Begin(render::Rgba{0, 0, 0, 255});
        bare->Use();
        bare->SetUniformMvp(render::Mat4::Ortho(0, kWidth, 0, kHeight, -1024, 1024));
        api.Enable(gl::kBlend);
        api.BlendFunc(gl::kSrcAlpha, gl::kOneMinusSrcAlpha);
        api.ActiveTexture(gl::kTexture0);
        const std::vector<int32_t>& atlases = gTextureMgr.OverlandTextures(RESOLUTION_2X);
        api.BindTexture(gl::kTexture2D, atlases.empty() ? 0 : static_cast<uint32_t>(atlases[0]));
        api.BindBuffer(gl::kArrayBuffer, bareBuffer);
        api.EnableVertexAttribArray(0);
        api.DisableVertexAttribArray(1);
        api.EnableVertexAttribArray(2);
        api.VertexAttribPointer(0, 2, gl::kFloat, false, sizeof(BareVertex), 0);
        api.VertexAttribPointer(2, 2, gl::kFloat, false, sizeof(BareVertex), 8);
        api.DrawArrays(gl::kTriangles, 0, static_cast<int>(bareCapacity * 6));
        api.BindBuffer(gl::kArrayBuffer, 0);
        target->End();
        renderer.EndFrame();
    }
};

Stage& TheStage() {
    static Stage stage;
    return stage;
}

// Scale in hundredths; scroll 0 the map's middle, 1 its north-west.
void BM_MapFrame(benchmark::State& state) {
    Stage& stage = TheStage();
    if (!stage.error.empty()) {
        state.SkipWithError(stage.error.c_str());
        return;
    }
    const float scale = static_cast<float>(state.range(0)) / 100.0f;
    const iGameWorld& world = Game().World();
    const iPoint cell = state.range(1) == 0 ? iPoint(world.GetWidth() / 2, world.GetHeight() / 2)
                                            : iPoint(world.GetWidth() / 6, world.GetHeight() / 6);
    stage.Place(scale, cell);
    int draws = 0;
    const int64_t quads = stage.Frame(draws);
    stage.FillBare(quads);
    gl::GlApi& api = stage.Api();

    using Clock = std::chrono::steady_clock;
    double frameTotal = 0, bareTotal = 0;
    bool bareFirst = false;
    for (auto _ : state) {
        double frame = 0, bare = 0;
        for (int side = 0; side < 2; ++side) {
            const bool isBare = (side == 0) == bareFirst;
            api.Finish();
            const auto t0 = Clock::now();
            if (isBare) {
                stage.Bare();
            } else {
                int ignored = 0;
                stage.Frame(ignored);
            }
            api.Finish();
            const double seconds = std::chrono::duration<double>(Clock::now() - t0).count();
            (isBare ? bare : frame) = seconds;
        }
        bareFirst = !bareFirst;
        frameTotal += frame;
        bareTotal += bare;
        state.SetIterationTime(frame);
    }
    state.counters["vs_quads"] = bareTotal > 0 ? frameTotal / bareTotal : 0.0;
    state.counters["frame_ms"] =
        state.iterations() > 0 ? frameTotal / static_cast<double>(state.iterations()) * 1e3 : 0.0;
    state.counters["quads"] = static_cast<double>(quads);
    state.counters["draws"] = draws;
    state.counters["lod"] = stage.view->currentLOD();
}

BENCHMARK(BM_MapFrame)
    ->ArgNames({"scale_pct", "scroll"})
    ->ArgsProduct({{200, 100, 50}, {0, 1}})
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
