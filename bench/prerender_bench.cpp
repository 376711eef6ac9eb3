// The map view's work after one hero step against a full prerender of the map after
// it, on the recording GL table: the step swaps the hero's frames between its two
// cells and rebuilds the objects and fog of the blocks its new sight touches, where a
// full prerender redoes every block's terrain, fog and objects. Maps of 144 and 256
// cells a side, a 1024 x 768 window at the 2x scale, varied terrain with decorations,
// items and a hero. Counter vs_baseline: the step's time over the full prerender's
// (goal: 0.1 or less at 256 x 256); step_us and full_ms: the two times.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <list>
#include <memory>

#include "BenchRatio.h"
#include "catalogue/ItemMgr.h"
#include "core/MapDesc.h"
#include "game/Game.h"
#include "game/GameScreens.h"
#include "game/GameState.h"
#include "game/LoadTaskExecutor.h"
#include "mapview/WorldNode.h"
#include "objects/MapItemKinds.h"
#include "platform/FakeHost.h"
#include "platform/GlLimits.h"
#include "platform/engine/Director.h"
#include "platform/gl/RecordingGl.h"
#include "resources/Avatars.h"
#include "resources/DeviceMgr.h"
#include "resources/ResolutionManager.h"
#include "support/MapSprites.h"
#include "support/MapViewScreens.h"
#include "world/FogCircle.h"
#include "world/GameWorld.h"
#include "world/Hero.h"
#include "world/Player.h"

namespace {

using BenchScreens = testing_support::MapViewScreens;

// A fixed-seed generator of the bench's own, for the terrain.
uint32_t Next(uint32_t& state) {
    state = state * 214013u + 2531011u;
    return (state >> 16) & 0x7FFF;
}

// Terrain in patches of eight surfaces (coasts and transitions between them), a
// decoration on every ninth cell, a chest on every 37th.
void FillWorld(iGameWorld& world, int side, uint16_t tree) {
    world.InitMap(side, side);
    uint32_t seed = 7;
    const int patch = 6;
    std::vector<SURF_TYPE> corners(static_cast<size_t>((side + 1) * (side + 1)));
    for (int y = 0; y <= side; ++y)
        for (int x = 0; x <= side; ++x) {
            const uint32_t h = static_cast<uint32_t>((x / patch) * 7919 + (y / patch) * 104729);
            corners[static_cast<size_t>(y * (side + 1) + x)] = static_cast<SURF_TYPE>((h + Next(seed) % 2) % 8);
        }
    const auto corner = [&](int x, int y) { return corners[static_cast<size_t>(y * (side + 1) + x)]; };
    for (int y = 0; y < side; ++y)
        for (int x = 0; x < side; ++x) {
            iCell& cell = world.GetAt(x, y);
            cell.surf = iCell::MakeSurf(corner(x, y), corner(x + 1, y), corner(x + 1, y + 1), corner(x, y + 1));
            if ((x * 31 + y * 17) % 9 == 0 && cell.IsOpenWater() == false) cell.avatar = tree;
        }
    for (int y = 1; y < side; y += 6)
        for (int x = (y * 5) % 37; x < side; x += 37)
            world.AddMapItem(std::make_unique<iMapItem_Chest>(iPoint(x, y), 500));
    world.InitPassMap();
}

struct Stage {
    gl::RecordingGl fake;
    iGame game;
    iGame* previous = nullptr;
    std::unique_ptr<testing_support::MapSpriteSet> sprites;
    engine::RefPtr<iWorldNode> view;
    std::unique_ptr<BenchScreens> screens;
    iHero* hero = nullptr;
    iPoint at, next;

    explicit Stage(int side) {
        ResetGameState();
        platform::FakeHost host;
        host.screenWidth = 1024;
        host.screenHeight = 768;
        host.ramSize = 4e6;
        {
            platform::ScopedHost installed(host);
            gDeviceMgr.SetGlLimitsQuery(std::make_shared<platform::FixedGlLimitsQuery>(platform::GlLimits{4096, 16}));
            gDeviceMgr.Probe();
        }
        gDeviceMgr.setSupportedScale(RESOLUTION_2X);
        gResolutionMgr.SetCurrentScale(RESOLUTION_2X);
        engine::Director::Instance().SetDesignSize(engine::Size{1024, 768});
        previous = InstallGame(&game);
        for (int s = 0; s < SURF_COUNT; ++s) SURF_MOVE_COST[s] = 10;
        sprites = std::make_unique<testing_support::MapSpriteSet>(RESOLUTION_2X);
        ItemMgr().AvatarMgr().AddAvatar(L"blank", L"AVATAR_BLANK");
        iAvatar* avatar = ItemMgr().AvatarMgr().AddAvatar(L"tree", L"AVATAR_NAME");
        avatar->AddSprite(sprites->Add("tree"), RESOLUTION_2X, SPL_OBJECT, iPoint());
        FillWorld(game.World(), side, ItemMgr().AvatarMgr().getId(L"tree"));

        iGameWorld& world = game.World();
        iPlayer* red = world.AddPlayer(world.CreatePlayer(PTM_HUMAN_ONLY, PID_RED, NATION_HIGHMEN, PT_HUMAN));
        world.SetCurPlayer(red);
        world.SetActor(red);
        // Red has seen a third of the map.
        for (int y = 0; y < side; y += 8)
            for (int x = 0; x < side / 3; x += 8) red->FogMap().DiscoverMap(x, y, 6, false);
        iHeroT* proto = ItemMgr().HeroesMgr().AddProto(
            std::make_unique<iHeroT>(0, L"knight", L"HERO_NAME", HERO_TYPE_KNIGHT, L"portrait"));
        at = iPoint(side / 2, side / 2);
        next = iPoint(at.x + 1, at.y);
        auto made = std::make_unique<iHero>(proto, 0, true);
        made->Init(red, at, 0, true);
        hero = world.AddHero(std::move(made), red, at, 0, false, false);

        view = engine::MakeRef<iWorldNode>(world, fake);
        view->init();
        screens = std::make_unique<BenchScreens>(view.Get());
        view->onMapLoaded();
        view->fullPrerender();
    }
    ~Stage() {
        screens.reset();
        view.Reset();
        game.World().CleanupGameWorld();
        InstallGame(previous);
        sprites.reset();
        ResetGameState();
        gDeviceMgr.Reset();
        gResolutionMgr.Reset();
        engine::Director::Instance().Reset();
    }

    // What the view does for one step of the hero, back and forth: its frames move to
    // the next cell, and the fog of its sight there is drawn anew.
    void Step() {
        view->swapHeroFrames(hero, at, next);
        view->OnFogMapUpdated(std::list<FogCircle>{FogCircle{next.x, next.y, 5}});
        std::swap(at, next);
        fake.ClearRecord();
    }
    void Full() {
        view->fullPrerender();
        fake.ClearRecord();
    }
};

void BM_StepVsFullPrerender(benchmark::State& state) {
    Stage stage(static_cast<int>(state.range(0)));
    using Clock = std::chrono::steady_clock;
    double step = 0, full = 0;
    int64_t steps = 0;
    bench_support::TimeAgainst(
        state, "vs_baseline",
        [&] {
            const auto t0 = Clock::now();
            stage.Step();
            step += std::chrono::duration<double>(Clock::now() - t0).count();
            ++steps;
        },
        [&] {
            const auto t0 = Clock::now();
            stage.Full();
            full += std::chrono::duration<double>(Clock::now() - t0).count();
        });
    if (steps > 0) {
        state.counters["step_us"] = step / static_cast<double>(steps) * 1e6;
        state.counters["full_ms"] = full / static_cast<double>(steps) * 1e3;
    }
    state.counters["blocks"] = stage.view->RenderGridCount();
}

BENCHMARK(BM_StepVsFullPrerender)->Arg(144)->Arg(256)->UseManualTime()->Unit(benchmark::kMicrosecond);

}  // namespace
