// The map view's test bed: a 1024 x 768 window at the 2x scale (half cells of 48 x 24
// points), the sprite tables of a made-up atlas, a game object with a world built from
// text, red human and at the screen (blue a computer), and the view drawing through the
// recording GL table. Screens() answers the view, so the game object's hooks reach it.
//
// Buffers are read back from the fake as quads, each named by the frame that drew it
// (testing_support::MapSpriteSet), "blank" for a quad collapsed to a point.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/Enums.h"
#include "core/MapDesc.h"
#include "game/Game.h"
#include "game/GameScreens.h"
#include "game/GameState.h"
#include "game/LoadTaskExecutor.h"
#include "mapview/TexturedVertex.h"
#include "mapview/WorldNode.h"
#include "platform/Clock.h"
#include "platform/engine/Director.h"
#include "platform/engine/RefPtr.h"
#include "platform/engine/Scene.h"
#include "platform/engine/Scheduler.h"
#include "platform/gl/RecordingGl.h"
#include "resources/DeviceMgr.h"
#include "resources/ResolutionManager.h"
#include "support/FakeDevice.h"
#include "support/LogCapture.h"
#include "support/MapSprites.h"
#include "support/MapViewScreens.h"
#include "support/RecordingScreens.h"
#include "support/WorldBuilder.h"
#include "support/WorldFixtures.h"
#include "world/GameWorld.h"
#include "world/Hero.h"
#include "world/Player.h"

namespace mapview_test {

using testing_support::MapSpriteSet;
using testing_support::WorldBuilder;

// The recording controller the world screen of a test answers.
struct RecordedWorldController {
    testing_support::CallLog log;
    testing_support::RecordingWorldController controller{log};
};

// The screens of a run whose world screen holds the view under test.
class ViewScreens : private RecordedWorldController, public testing_support::MapViewScreens {
public:
    explicit ViewScreens(iMapView* view) : MapViewScreens(view, &controller) {}
};

// The messages logged at the level in the group, in order.
inline std::vector<std::string> Messages(const testing_support::LogCapture& log, int level, const std::string& group) {
    std::vector<std::string> out;
    for (const auto& record : log.Find(level, group)) out.push_back(record.message);
    return out;
}

// A catalogue sprite's name; "-" for no sprite.
inline std::string SpriteNameOf(int32_t id) {
    return id < 0 ? "-" : gSpriteMgr.getName(static_cast<uint32_t>(id)).toUTF().Std();
}

// One quad read back from a buffer.
struct Quad {
    std::string name;
    _TexturedVertex v[4];
};

class MapViewBed : public ::testing::Test {
protected:
    void SetUp() override {
        ResetGameState();
        engine::Scheduler::Instance().Reset();
        engine::Director::Instance().Reset();
        testing_support::ProbeFakeDevice(1024, 768, 4096);
        gDeviceMgr.setSupportedScale(RESOLUTION_2X);
        gResolutionMgr.SetCurrentScale(RESOLUTION_2X);
        engine::Director::Instance().SetDesignSize(engine::Size{1024, 768});
        previousGame = InstallGame(&game);
        for (int s = 0; s < SURF_COUNT; ++s) SURF_MOVE_COST[s] = 10;
        sprites = std::make_unique<MapSpriteSet>(RESOLUTION_2X);
        view = engine::MakeRef<iWorldNode>(game.World(), fake);
        ASSERT_TRUE(view->init());
        screens = std::make_unique<ViewScreens>(view.Get());
    }
    void TearDown() override {
        screens.reset();
        if (scene) scene->RemoveAllChildren();
        scene.Reset();
        // The view's animations point at the world's objects: it goes first.
        view.Reset();
        game.World().CleanupGameWorld();
        InstallGame(previousGame);
        sprites.reset();
        ResetGameState();
        engine::Scheduler::Instance().Reset();
        engine::Director::Instance().Reset();
        gDeviceMgr.Reset();
        gResolutionMgr.Reset();
    }

    iGameWorld& world() { return game.World(); }

    // The terrain and objects, then the two players (red at the screen and current,
    // seeing the whole map unless told not to), then the pass map.
    void Build(const WorldBuilder& builder, bool redSeesAll = true) {
        ASSERT_TRUE(builder.Build(world()));
        red = world().AddPlayer(world().CreatePlayer(PTM_HUMAN_ONLY, PID_RED, NATION_HIGHMEN, PT_HUMAN));
        blue = world().AddPlayer(world().CreatePlayer(PTM_COMPUTER_ONLY, PID_BLUE, NATION_HIGHMEN, PT_COMPUTER));
        ASSERT_NE(red, nullptr);
        ASSERT_NE(blue, nullptr);
        world().SetCurPlayer(red);
        world().SetActor(red);
        if (redSeesAll) red->DiscoverFullMap();
        world().InitPassMap();
    }
    // The view's set-up of the loaded map, and its full prerender.
    void Load(bool prerender = true) {
        view->onMapLoaded();
        if (prerender) view->fullPrerender();
    }
    iHero* AddHero(iPlayer* owner, const iPoint& cell, const std::wstring& sid = L"knight", int8_t angle = 0) {
        std::unique_ptr<iHero> hero = testing_support::MakeTestHero(sid);
        hero->Init(owner, cell, angle, true);
        iHero* placed = world().AddHero(std::move(hero), owner, cell, angle, false, false);
        return placed;
    }

    // ---- Time. The view runs in a scene of the director on a manual clock, so its
    // per-frame update is the scheduler's.
    void RunInScene() {
        engine::Scheduler::Instance().SetClock(&clock);
        scene = engine::Scene::Create();
        scene->AddChild(view.Get());
        engine::Director::Instance().RunWithScene(scene.Get());
        engine::Director::Instance().StepFrame();
    }
    // One frame of dt seconds. The clock counts whole milliseconds, so frames of 1/60 s
    // are 17 or 16 ms, adding up to the exact time.
    void Frame(double dt = 1.0 / 60.0) {
        m_seconds += dt;
        const auto ms = static_cast<int64_t>(std::llround(m_seconds * 1000.0)) - m_advancedMs;
        clock.AdvanceMilliseconds(ms);
        m_advancedMs += ms;
        engine::Director::Instance().StepFrame();
    }
    // Frames of dt until the test holds or the frames run out; the frames run.
    template <class Until>
    int FramesUntil(Until until, int most = 600, double dt = 1.0 / 60.0) {
        int frames = 0;
        while (!until() && frames < most) {
            Frame(dt);
            ++frames;
        }
        return frames;
    }

    // ---- Reading buffers back.
    std::vector<_TexturedVertex> Vertices(const iWorldNode::single_vbo& buffer) const {
        return fake.Records<_TexturedVertex>(buffer.vertexBuffer);
    }
    std::vector<uint16_t> Indices(const iWorldNode::single_vbo& buffer) const {
        std::vector<uint16_t> all = fake.Records<uint16_t>(buffer.indexBuffer);
        if (all.size() > static_cast<size_t>(buffer.indexCount)) all.resize(static_cast<size_t>(buffer.indexCount));
        return all;
    }
    // The quads the buffer draws, in index order: each by the vertices its six indices
    // name (b, b+1, b+3, b+3, b+1, b+2).
    std::vector<Quad> Quads(const iWorldNode::single_vbo& buffer) const {
        const std::vector<_TexturedVertex> vertices = Vertices(buffer);
        const std::vector<uint16_t> indices = Indices(buffer);
        std::vector<Quad> quads;
        for (size_t i = 0; i + 6 <= indices.size(); i += 6) {
            const size_t b = indices[i];
            Quad quad;
            if (b + 3 >= vertices.size()) {
                quad.name = "beyond the vertices";
                quads.push_back(quad);
                continue;
            }
            for (int k = 0; k < 4; ++k) quad.v[k] = vertices[b + static_cast<size_t>(k)];
            const bool collapsed = quad.v[0].x == quad.v[2].x && quad.v[0].y == quad.v[2].y;
            const float u = (quad.v[0].u + quad.v[2].u) / 2;
            const float v = (quad.v[0].v + quad.v[2].v) / 2;
            quad.name = collapsed ? "blank" : sprites->NameAt(u, v);
            quads.push_back(quad);
        }
        return quads;
    }
    std::vector<std::string> NamesOf(const iWorldNode::single_vbo& buffer) const {
        std::vector<std::string> names;
        for (const Quad& quad : Quads(buffer)) names.push_back(quad.name);
        return names;
    }
    // The names drawn by every block of a cascade level, block by block.
    std::vector<std::string> AllNames(const iWorldNode::vbo_cascade& cascade, size_t level = 0) const {
        std::vector<std::string> names;
        for (const auto& buffer : cascade[level])
            for (const std::string& name : NamesOf(buffer)) names.push_back(name);
        return names;
    }
    const iWorldNode::single_vbo& ObjectBlockOf(const iPoint& cell) const {
        return view->ObjectCascade()[0][static_cast<size_t>(view->getRenderGridIndex(cell))];
    }

    gl::RecordingGl fake;
    iGame game;
    iGame* previousGame = nullptr;
    std::unique_ptr<MapSpriteSet> sprites;
    engine::RefPtr<iWorldNode> view;
    std::unique_ptr<ViewScreens> screens;
    platform::ManualClock clock;
    engine::RefPtr<engine::Scene> scene;
    double m_seconds = 0.0;
    int64_t m_advancedMs = 0;
    iPlayer* red = nullptr;
    iPlayer* blue = nullptr;
};

}  // namespace mapview_test
