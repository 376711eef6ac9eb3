// The view's world-event hooks driven through the game object on a map loaded as a new
// game (its loading tasks prepare the view): moves hidden from the player at the screen,
// a visible walk animated step by step to the same end as a walk nobody watches, the
// looping step sound, fog circles rebuilding only their blocks, and the blocking test.
#include <gtest/gtest.h>

#include <algorithm>
#include <list>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "catalogue/ItemMgr.h"
#include "core/SoundDesc.h"
#include "game/GameLoadTasks.h"
#include "mapview/MapAnimations.h"
#include "mapview/MapViewBed.h"
#include "objects/MapItemKinds.h"
#include "platform/AudioRecordingBackend.h"
#include "world/FogMap.h"
#include "world/MapHeader.h"
#include "world/Path.h"

namespace {

using mapview_test::MapViewBed;
using mapview_test::ViewScreens;
using mapview_test::WorldBuilder;
using Lines = std::vector<std::string>;

// Each test calls LoadGame to build a small two-player world and prepare the view, gives a hero a
// path with Plan, then calls Step on it. Step returns true when the view holds the walk for an
// animation and false when the whole walk ran inside the call. A held walk goes on only as frames
// run, which WalkShown does until hero and view are both at rest. The hero, sounds and render
// items are then checked against the same world.
class MapHooks : public MapViewBed {
protected:
    // The sound lists are emptied both here and in TearDown, because a test pushes into them and
    // they are not members of the fixture.
    void SetUp() override {
        MapViewBed::SetUp();
        ResetSoundLists();
        testing_support::MakeTestHero(L"knight");
        testing_support::MakeTestHero(L"barbarian");
    }
    // The view lets go of the map before the game state is reset, and the base class comes last,
    // the reverse of SetUp. The map reader is set through a static call, so it must be cleared or
    // it would carry over into the next test.
    void TearDown() override {
        view->onMapUnloaded();
        iGameWorld::SetMapReader(nullptr);
        game.ResetState();
        ResetSoundLists();
        MapViewBed::TearDown();
    }

    // The defaults keep the heroes far apart, (1, 2) against (9, 4), so short walks do not meet.
    // With redSeesAll off, red has only what loading itself uncovers.
    struct MapPlan {
        int width = 12;
        int height = 6;
        iPoint redHero{1, 2};
        iPoint blueHero{9, 4};
        std::vector<iPoint> roads;
        bool redSeesAll = true;
    };
    // The map read as a new game: red human (at the screen) with the knight, blue a
    // computer with the barbarian; then the view's loading tasks.
    void LoadGame(const MapPlan& plan) {
        // A test may load several times, so the road element is added only when the catalogue has
        // none; later loads take it as index 0.
        const uint16_t road = ItemMgr().PathElCount() > 0 ? 0 : testing_support::AddTestPathEl(L"road", 0);
        // The plan is captured by copy because the reader stays installed after LoadGame has
        // returned. Returning false from it makes the load fail, which the assertion on
        // LoadFromXML reports.
        iGameWorld::SetMapReader([plan, road](iGameWorld& w, const iMapHeader&, bool) {
            WorldBuilder builder = WorldBuilder::Uniform(plan.width, plan.height, 'g');
            // A cell's avatar value from 0xFF00 up names a path element: index 0 is stored as
            // 0xFF00, index 1 would be 0xFF01.
            for (const iPoint& cell : plan.roads) builder.Avatar(cell.x, cell.y, static_cast<uint16_t>(0xFF00 + road));
            if (!builder.Build(w)) return false;
            w.SetGameMode(GMODE_SPLAYER);
            iPlayer* r = w.AddPlayer(w.CreatePlayer(PTM_HUMAN_ONLY, PID_RED, NATION_HIGHMEN, PT_HUMAN));
            iPlayer* b = w.AddPlayer(w.CreatePlayer(PTM_COMPUTER_ONLY, PID_BLUE, NATION_HIGHMEN, PT_COMPUTER));
            for (const auto& [sid, owner, cell] :
                 {std::tuple{L"knight", r, plan.redHero}, std::tuple{L"barbarian", b, plan.blueHero}}) {
                // The heroes manager must know both names, which is why SetUp makes the two test
                // heroes before any load.
                std::unique_ptr<iHero> hero = ItemMgr().HeroesMgr().Get(iWideString(sid));
                if (!hero) return false;
                hero->Init(owner, cell, 0, true);
                w.AddHero(std::move(hero), owner, cell, 0, false, false);
            }
            return true;
        });
        iMapHeader header;
        header.m_fileName = L"maps/view.hmx";
        ASSERT_TRUE(game.LoadFromXML(header, true));
        // The players are handed over through fixture members, as the ASSERT macros work only in a
        // function returning void.
        red = world().FindPlayer(PID_RED);
        blue = world().FindPlayer(PID_BLUE);
        ASSERT_NE(red, nullptr);
        ASSERT_NE(blue, nullptr);
        ASSERT_EQ(world().Actor(), red);
        // Blue sees the whole map, red too unless told otherwise; nothing comes into view
        // on a walk, so no walk stops for what it sees.
        for (iPlayer* player : {red, blue}) {
            if (player == blue || plan.redSeesAll) player->DiscoverFullMap();
            // Visible items are gathered first and the list of changes cleared after, so what the
            // discovery just uncovered does not count as newly seen on the first step.
            player->UpdateVisItems();
            player->ResetVistItemChanges();
            player->SetPassMapDirty();
        }
        // The render lists must be filled before the full prerender, which turns their items into
        // buffers.
        LoadTask_PrepareRenderList().execute();
        LoadTask_FullPrerender().execute();
        // There may be no map view at all: one test loads under ViewScreens(nullptr), and the two
        // tasks must cope with that as well.
        if (Screens().MapView()) {
            ASSERT_TRUE(view->MapRendered());
        }
        // A second load in the same test keeps the scene that is already running.
        if (!scene) RunInScene();
    }
    // LoadGame gives each player exactly one hero, so the front one is the one meant. The pointer
    // does not own it; fetch it again after each load, which creates new heroes.
    iHero* HeroOf(iPlayer* player) const { return player->Heroes().front().get(); }
    // 500 move points are ample for the few cells walked here, so a walk does not end early for
    // lack of them.
    void Plan(iHero* hero, const iPoint& to) {
        iPath path;
        ASSERT_TRUE(hero->MakePath(path, static_cast<int16_t>(to.x), static_cast<int16_t>(to.y)));
        hero->SetPath(path);
        hero->SetMoves(500);
    }
    // A cell keeps its hero slot even when no hero stands there, so finding the item proves
    // nothing; its object and a real sprite (not -1) must match too.
    bool Holds(const iPoint& cell, const iHero* hero) const {
        const iWorldNode::RenderItem* item = view->findRI(cell, iWorldNode::RIT_HERO);
        return item && item->object == hero && item->sprite != -1;
    }
    // Frames until the hero has stopped and nothing holds the game; the start cells of
    // the step animations seen on the way.
    std::vector<iPoint> WalkShown(iHero* hero) {
        std::vector<iPoint> starts;
        // One step's animation is met on many frames, so a start cell is recorded only the first
        // time. The list keeps the order of the walk, provided the path does not cross a cell
        // twice.
        FramesUntil([&] {
            for (const auto& ani : view->Animations())
                if (auto* move = dynamic_cast<AniHeroMove*>(ani.get()))
                    if (std::find(starts.begin(), starts.end(), move->StartCell()) == starts.end())
                        starts.push_back(move->StartCell());
            return !hero->IsMoving() && !view->isPlayingBlockingAni();
        });
        return starts;
    }
};

TEST_F(MapHooks, AMoveHiddenFromThePlayerAtTheScreenSwapsTheFramesWithoutAnimation) {
    MapPlan plan;
    plan.redSeesAll = false;
    LoadGame(plan);
    iHero* barbarian = HeroOf(blue);
    // The test depends on red not seeing the start or the cell on the way; otherwise the walk
    // would be animated.
    ASSERT_TRUE(red->FogMap().IsHidden(iPoint(9, 4)));
    ASSERT_TRUE(red->FogMap().IsHidden(iPoint(10, 3)));
    ASSERT_TRUE(Holds(iPoint(9, 4), barbarian));
    Plan(barbarian, iPoint(10, 2));
    EXPECT_FALSE(barbarian->Step()) << "the whole walk runs in one call";
    EXPECT_EQ(barbarian->Pos(), iPoint(10, 2));
    EXPECT_EQ(view->Animations().size(), 2u) << "the two flag loops only";
    EXPECT_FALSE(view->isPlayingBlockingAni());
    EXPECT_TRUE(Holds(iPoint(10, 2), barbarian));
    EXPECT_FALSE(Holds(iPoint(9, 4), barbarian));
    // Its flag's loop moved with it.
    bool loopMoved = false;
    // Checking the cell alone is not enough: the loop must also point at the flag item of the new
    // cell, since that is the item whose frames it changes.
    for (const auto& ani : view->Animations())
        if (auto* loop = dynamic_cast<AniHeroFlagLoop*>(ani.get()); loop && loop->Hero() == barbarian)
            loopMoved =
                loop->Cell() == iPoint(10, 2) && loop->Item() == view->findRI(iPoint(10, 2), iWorldNode::RIT_HERO_FLAG);
    EXPECT_TRUE(loopMoved);
}

TEST_F(MapHooks, AVisibleWalkIsShownStepByStepAndEndsAsAWalkNobodyWatches) {
    LoadGame(MapPlan{});
    iHero* knight = HeroOf(red);
    Plan(knight, iPoint(4, 2));
    // From (1, 2) to (4, 2) is three steps, so three animations are expected, starting at x = 1, 2
    // and 3; the target cell starts none.
    ASSERT_EQ(knight->Path().StepCount(), 3u);
    EXPECT_TRUE(knight->Step()) << "the view holds the walk";
    EXPECT_TRUE(view->isPlayingBlockingAni());
    // The hero's position changes only once the step has been shown, so right after Step it is
    // still the start cell.
    EXPECT_EQ(knight->Pos(), iPoint(1, 2));
    EXPECT_EQ(WalkShown(knight), (std::vector<iPoint>{{1, 2}, {2, 2}, {3, 2}}));
    EXPECT_EQ(knight->Pos(), iPoint(4, 2));
    const int moves = knight->Moves();
    EXPECT_LT(moves, 500);
    EXPECT_TRUE(Holds(iPoint(4, 2), knight));
    // Once at rest the hero must be back on frame 0 of its standing picture, not left on a walking
    // frame.
    EXPECT_EQ(mapview_test::SpriteNameOf(view->findRI(iPoint(4, 2), iWorldNode::RIT_HERO)->sprite),
              mapview_test::SpriteNameOf(iWorldNode::HeroSpriteId(*knight, 0)));
    EXPECT_EQ(NamesOf(view->PathMarksBuffer()).size(), 0u) << "the path is walked";

    // The same walk with no map view: one call, the same end.
    view->onMapUnloaded();
    {
        // While this object lives there is no map view to hold the walk, so Step runs it to the
        // end. The move points left must equal those of the animated walk.
        ViewScreens none(nullptr);
        LoadGame(MapPlan{});
        iHero* unseen = HeroOf(red);
        Plan(unseen, iPoint(4, 2));
        EXPECT_FALSE(unseen->Step());
        EXPECT_EQ(unseen->Pos(), iPoint(4, 2));
        EXPECT_EQ(unseen->Moves(), moves);
    }
}

TEST_F(MapHooks, TheStepSoundLoopsPerGroundRetriesAFailedStartAndIsOnlyTheScreenPlayers) {
    HERO_MOV_SOUNDS[SURF_GRASS].push(L"grass_step");
    HERO_MOV_SOUNDS[SURF_DIRT].push(L"road_step");
    struct Case {
        const char* what;
        int failures;  // starts that fail, from the first road step on
        Lines effects;
    };
    for (const Case& c :
         std::vector<Case>{{"one loop per ground",
                            0,
                            {"PlayEffect sounds/grass_step.mp3 loop -> 1", "StopEffect 1",
                             "PlayEffect sounds/road_step.mp3 loop -> 2", "StopEffect 2"}},
                           {"a failed start is tried once more",
                            1,
                            {"PlayEffect sounds/grass_step.mp3 loop -> 1", "StopEffect 1",
                             "PlayEffect sounds/road_step.mp3 loop -> -1", "PlayEffect sounds/road_step.mp3 loop -> 2",
                             "StopEffect 2"}},
                           {"two failures leave no sound; the next step starts it",
                            2,
                            {"PlayEffect sounds/grass_step.mp3 loop -> 1", "StopEffect 1",
                             "PlayEffect sounds/road_step.mp3 loop -> -1", "PlayEffect sounds/road_step.mp3 loop -> -1",
                             "PlayEffect sounds/road_step.mp3 loop -> 2", "StopEffect 2"}}}) {
        SCOPED_TRACE(c.what);
        platform::ScopedAudioRecorder audio;
        MapPlan plan;
        // The walk from (1, 2) to (5, 2) begins on grass and goes over to the road at x = 3, so
        // the loop has to change once.
        plan.roads = {{3, 2}, {4, 2}, {5, 2}};
        LoadGame(plan);
        iHero* knight = HeroOf(red);
        Plan(knight, iPoint(5, 2));
        // Calls made while loading are dropped, so the list begins with the walk.
        audio->ClearCalls();
        ASSERT_TRUE(knight->Step());
        // The failures are set after the first Step, which has already started the grass loop, so
        // they hit the road sound. A failed start returns -1 and uses up no id: with two failures
        // the start that succeeds still gets 2.
        audio->FailNextEffectStarts(c.failures);
        WalkShown(knight);
        Lines effects;
        // The space after "Effect" keeps the play and stop calls, and the second test drops volume
        // changes, which are not checked here.
        for (const std::string& call : audio->Calls())
            if (call.find("Effect ") != std::string::npos && call.find("Volume") == std::string::npos)
                effects.push_back(call);
        EXPECT_EQ(effects, c.effects);
        EXPECT_EQ(view->StepSoundId(), kNoSound);
        view->onMapUnloaded();
    }

    // A hero of another player is shown walking, silently.
    platform::ScopedAudioRecorder audio;
    LoadGame(MapPlan{});
    // Red sees the whole map and the step sounds are still registered, so silence can only come
    // from whose hero is walking.
    iHero* barbarian = HeroOf(blue);
    Plan(barbarian, iPoint(9, 2));
    audio->ClearCalls();
    ASSERT_TRUE(barbarian->Step());
    EXPECT_TRUE(view->isPlayingBlockingAni());
    WalkShown(barbarian);
    EXPECT_EQ(barbarian->Pos(), iPoint(9, 2));
    for (const std::string& call : audio->Calls()) EXPECT_EQ(call.find("PlayEffect"), std::string::npos) << call;
}

class MapFogHooks : public MapHooks {
protected:
    // Data and sub-data calls so far of each block's fog buffers, both levels.
    std::vector<int> FogWrites() const {
        std::vector<int> out;
        // Blocks of level 0 come first, then those of level 1, an order the test relies on to turn
        // an index back into a block. A block without a buffer counts as 0.
        for (const auto& grid : view->FogCascade())
            for (const auto& buffer : grid) {
                const auto* bytes = fake.FindBuffer(buffer.vertexBuffer);
                out.push_back(bytes ? bytes->dataCalls + bytes->subDataCalls : 0);
            }
        return out;
    }
    // Each block's fog tiles as a sorted list: blocks rebuilt in place must show what a
    // full prerender gives, whatever the order of their quads.
    std::vector<std::vector<std::string>> FogTiles() const {
        std::vector<std::vector<std::string>> out;
        for (size_t level = 0; level < view->FogCascade().size(); ++level)
            for (const auto& buffer : view->FogCascade()[level]) {
                std::vector<std::string> names = NamesOf(buffer);
                std::sort(names.begin(), names.end());
                out.push_back(names);
            }
        return out;
    }
};

TEST_F(MapFogHooks, AFogCircleRebuildsTheBlocksOfItsCellsAndTheRingAroundThemOnly) {
    MapPlan plan;
    plan.width = plan.height = 72;
    plan.redHero = iPoint(40, 40);
    plan.blueHero = iPoint(60, 60);
    plan.redSeesAll = false;
    LoadGame(plan);
    ASSERT_EQ(view->RenderGridCount(), 36);
    testing_support::LogCapture log;
    // (10, 10) r 3 spans four blocks; (20, 1) r 1 reaches the next row of blocks only
    // through the ring of cells whose corners it shares.
    for (const FogCircle circle : {FogCircle{10, 10, 3}, FogCircle{20, 1, 1}}) {
        SCOPED_TRACE(testing::Message() << "circle " << circle.x << "," << circle.y << " r" << circle.radius);
        // The expected blocks come from the square around the circle, widened by one cell: for
        // (10, 10) r 3, x and y run from 6 to 14. The set folds the many cells of one block
        // together.
        std::set<int> expected;
        for (int x = circle.x - circle.radius - 1; x <= circle.x + circle.radius + 1; ++x)
            for (int y = circle.y - circle.radius - 1; y <= circle.y + circle.radius + 1; ++y)
                expected.insert(view->getRenderGridIndex(iPoint(x, y)));
        const std::vector<int> before = FogWrites();
        // The circle must uncover something new, and the fog map must be changed before the hook
        // is called, as the blocks are rebuilt from it.
        ASSERT_TRUE(red->FogMap().DiscoverMap(circle.x, circle.y, circle.radius, false));
        game.OnPlayerFogMapUpdated(red, std::list<FogCircle>{circle}, false);
        const std::vector<int> after = FogWrites();
        std::set<int> rebuilt;
        // Both levels have 36 blocks, so the remainder gives the block in either: index 40 is
        // block 4 of level 1.
        for (size_t i = 0; i < after.size(); ++i)
            if (after[i] != before[i]) rebuilt.insert(static_cast<int>(i % 36));
        EXPECT_EQ(rebuilt, expected);
        // The tiles are copied before the full prerender overwrites them. That prerender also
        // writes every block, so the next circle takes its own counts afresh.
        const auto partial = FogTiles();
        view->prerenderFog();
        EXPECT_EQ(FogTiles(), partial) << "the rebuilt blocks show what a full prerender does";
    }
    EXPECT_EQ(log.Count(logkit::LEVEL_ERROR, "world_render"), 0u) << log.Dump();
}

TEST_F(MapHooks, TheGameWaitsWhileAStepOrAFadeIsShown) {
    // A chest looks up its picture by name when it is made, so the sprite has to exist first.
    sprites->Add("resources.chest_2x");
    LoadGame(MapPlan{});
    iMapItem* chest = world().AddMapItem(std::make_unique<iMapItem_Chest>(iPoint(7, 1), 500));
    // The chest was added after LoadGame had prepared the view, so the lists and buffers are built
    // again to include it.
    LoadTask_PrepareRenderList().execute();
    LoadTask_FullPrerender().execute();
    iMapView* seen = Screens().MapView();
    ASSERT_EQ(seen, view.Get());
    EXPECT_FALSE(seen->isPlayingBlockingAni()) << "flags wave without holding anything";

    iHero* knight = HeroOf(red);
    Plan(knight, iPoint(2, 2));
    ASSERT_TRUE(knight->Step());
    EXPECT_TRUE(seen->isPlayingBlockingAni());
    FramesUntil([&] { return !seen->isPlayingBlockingAni(); });
    EXPECT_EQ(knight->Pos(), iPoint(2, 2));

    game.OnDisapObject(chest);
    EXPECT_TRUE(seen->isPlayingBlockingAni());
    // At 60 frames a second a fade of one second is 60 frames; one frame either way allows for
    // where it starts and ends.
    const int frames = FramesUntil([&] { return !seen->isPlayingBlockingAni(); });
    EXPECT_NEAR(frames, 60, 1) << "a fade takes a second";
    EXPECT_TRUE(world().MapItems().empty());
}

}  // namespace
