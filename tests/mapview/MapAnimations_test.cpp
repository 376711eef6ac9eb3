// The map animations on a manual clock: a hero's step (its pace from the hero-speed
// setting, its walk frames, the hero's quad and flag following, the view following,
// the step taken at the end or not), the flags of heroes and constructions, the fade
// of a vanishing object and the removal that ends it, and what ends them all early.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "catalogue/ItemMgr.h"
#include "core/Settings.h"
#include "mapview/MapAnimations.h"
#include "mapview/MapViewBed.h"
#include "objects/MapItemKinds.h"
#include "objects/OwnCnst.h"
#include "platform/AudioRecordingBackend.h"
#include "resources/Avatars.h"
#include "world/Path.h"

namespace {

using mapview_test::MapViewBed;
using mapview_test::Quad;
using mapview_test::WorldBuilder;
using Names = std::vector<std::string>;

// Each test starts on a uniform 10 by 6 map with the red player's current hero at (2, 2), already
// drawn and in the scene. Tests that change the world behind the view's back call onMapLoaded and
// fullPrerender to draw it again.
class MapAnimations : public MapViewBed {
protected:
    void SetUp() override {
        MapViewBed::SetUp();
        Build(WorldBuilder::Uniform(10, 6, 'g'));
        // The hero joins before Load, so the map's own rendering draws it and starts its flag; the
        // tests need no hook for it.
        hero = AddHero(red, iPoint(2, 2));
        red->SetCurHero(hero);
        Load();
        RunInScene();
    }
    // The hero's walk to (x, 2), planned and begun; its first step is being shown.
    void Walk(int x) {
        // Only column x changes: the steps run from the column after the hero's up to x, all on
        // row 2. Walk(4) from (2, 2) appends (3, 2) and (4, 2), so the hero must stand on row 2,
        // left of x.
        iPath path(hero->Pos());
        for (int step = hero->Pos().x + 1; step <= x; ++step) path.AppendStep({step, 2, 10, PATH_ACT_MOVE});
        hero->SetPath(path);
        hero->SetMoves(1000);
        // A failed assertion here leaves only this helper, not the test that called it, which is
        // why callers check Move() before they use it.
        ASSERT_TRUE(hero->Step());
    }
    // A step that has finished but is still in the list counts as none. The pointer belongs to the
    // view's list and dangles once the animation is removed from it, so tests ask again after a
    // frame that may end the step.
    AniHeroMove* Move() const {
        for (const auto& ani : view->Animations())
            if (auto* move = dynamic_cast<AniHeroMove*>(ani.get()); move && !move->finished()) return move;
        return nullptr;
    }
    // The quads of the hero's block: the hero first, then its flag.
    std::vector<Quad> HeroQuads() const { return Quads(ObjectBlockOf(hero->Pos())); }
    // Registers a sprite and an avatar under the same name, with that sprite as the avatar's
    // object-layer picture at twice scale, and returns the avatar's id for use as a construction's
    // body.
    uint16_t Avatar(const std::string& name) {
        const uint32_t sid = sprites->Add(name);
        const uint16_t aid = testing_support::AddTestAvatar(iWideString(name.c_str()).ToStd().c_str());
        ItemMgr().AvatarMgr()[aid].AddSprite(sid, RESOLUTION_2X, SPL_OBJECT, iPoint());
        return aid;
    }

    // Owned and unowned.
    size_t Ownerables() const {
        // The world's unowned constructions and those held by the players are separate lists.
        // Adding them up makes the count independent of the owner: red's single mine gives 1, and
        // 0 once it is removed.
        size_t n = const_cast<MapAnimations*>(this)->world().OwnCnsts().size();
        for (const auto& player : const_cast<MapAnimations*>(this)->world().Players()) n += player->Ownerables().size();
        return n;
    }

    iHero* hero = nullptr;
};

TEST_F(MapAnimations, AStepsPaceComesFromTheHeroSpeedSetting) {
    struct Case {
        int setting;
        float duration;
    };
    // The pace is 150 divided by the duration: setting 3 gives 150 / 0.32 = 468.75, setting 0
    // gives 300 and setting 5 gives 750.
    for (const Case& c : std::vector<Case>{{3, 0.32f}, {0, 0.5f}, {5, 0.2f}}) {
        gSettings.SetEntryValue(CET_HEROSPEED, c.setting, true);
        // The hook is called directly, without a path, so only the animation is made and the hero
        // itself never starts walking.
        view->onHeroBeganMoving(hero, iPoint(2, 2), iPoint(3, 2), iWideString());
        ASSERT_NE(Move(), nullptr);
        EXPECT_FLOAT_EQ(Move()->Pace(), 150.0f / c.duration) << "setting " << c.setting;
        // Ends this case's step, so that Move() in the next round finds the animation begun under
        // the new setting.
        view->finalizeHeroAnimation();
    }
    // The settings are global and outlive the test; the next test's pace of 468.75 relies on
    // setting 3.
    gSettings.SetEntryValue(CET_HEROSPEED, 3, true);
}

TEST_F(MapAnimations, AnAxisStepAtTwiceScaleTakesAboutATenthOfASecondAndChangesFrameEveryUpdate) {
    Walk(3);
    AniHeroMove* move = Move();
    ASSERT_NE(move, nullptr);
    EXPECT_FLOAT_EQ(move->Pace(), 468.75f);
    // One step along an axis moves 48 across and 24 down the screen, about 53.67 points. At 468.75
    // points a second that takes 0.1145 s.
    EXPECT_NEAR(move->Length(), std::sqrt(48.0f * 48.0f + 24.0f * 24.0f), 1e-4);
    EXPECT_TRUE(view->isPlayingBlockingAni());
    // Taken after the step began but before any frame, so these are still the quads of the hero at
    // rest.
    const std::vector<Quad> standing = HeroQuads();
    ASSERT_EQ(standing.size(), 2u);

    // 7.8 points a frame at 60 frames a second: a new walk frame every update.
    std::vector<int> frames;
    std::vector<int> xs;
    for (int f = 0; f < 6; ++f) {
        Frame();
        ASSERT_EQ(Move(), move) << "frame " << f;
        frames.push_back(move->WalkFrame());
        // The block is looked up by the hero's position, which stays (2, 2) until the step is
        // taken, so every round reads the same quad.
        xs.push_back(HeroQuads()[0].v[0].x);
    }
    EXPECT_EQ(frames, (std::vector<int>{1, 2, 3, 4, 5, 6}));
    EXPECT_EQ(HeroQuads()[0].name, mapview_test::SpriteNameOf(iWorldNode::HeroSpriteId(*hero, 6)));
    for (size_t i = 1; i < xs.size(); ++i) EXPECT_GT(xs[i], xs[i - 1]) << "the quad slides toward (3, 2)";
    // The flag follows the hero's quad.
    EXPECT_EQ(HeroQuads()[1].v[0].x - HeroQuads()[0].v[0].x, standing[1].v[0].x - standing[0].v[0].x);
    EXPECT_EQ(hero->Pos(), iPoint(2, 2)) << "not there yet";

    // 0.1145 s of travel: the seventh update takes the step, and the animation that
    // ended in it is gone when it ends.
    Frame();
    EXPECT_EQ(hero->Pos(), iPoint(3, 2));
    EXPECT_FALSE(hero->IsMoving());
    EXPECT_EQ(Move(), nullptr);
    EXPECT_FALSE(view->isPlayingBlockingAni());
    // The frames moved with the hero: its block draws it standing at (3, 2).
    const iWorldNode::RenderItem* item = view->findRI(iPoint(3, 2), iWorldNode::RIT_HERO);
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->object, hero);
    // The cell left behind keeps its hero slot, emptied to sprite -1.
    EXPECT_EQ(view->findRI(iPoint(2, 2), iWorldNode::RIT_HERO)->sprite, -1);
    // Exactly one step across and no remainder: the offset of the walk must not be added to the
    // new cell's place.
    EXPECT_EQ(HeroQuads()[0].v[0].x - standing[0].v[0].x, 48);
}

TEST_F(MapAnimations, TheViewFollowsTheWalkingHero) {
    Walk(3);
    Frame();
    Frame();
    // The hero's cell shifted by the step's offset sits in the window's middle.
    const engine::Point at = view->getScreenPointByCell(iPoint(2, 2));
    const engine::Point offset = Move()->Offset();
    // Half a cell is 48 by 24, and 512, 384 is the middle of a 1024 by 768 window. The view has to
    // scroll by the step's offset for the sum to stay there.
    EXPECT_NEAR(at.x + 48 + offset.x, 512, 1.0);
    EXPECT_NEAR(at.y + 24 + offset.y, 384, 1.0);
    // Without this the checks above would also pass for a view and a hero that had not moved at
    // all.
    EXPECT_GT(offset.x, 0.0f);
}

TEST_F(MapAnimations, AStepThatEndsWithoutTheStepDrawsTheHeroStandingInItsCell) {
    Walk(3);
    const std::vector<Quad> standing = HeroQuads();
    Frame();
    Frame();
    Frame();
    // The hero must be visibly off its place first, or finding it back there later would prove
    // nothing.
    ASSERT_NE(HeroQuads()[0].v[0].x, standing[0].v[0].x) << "under way";
    hero->StopMoving();
    // Stopping the hero does not cut the animation short; it runs to its end, and only then is the
    // hero drawn at rest again.
    FramesUntil([&] { return Move() == nullptr; });
    EXPECT_EQ(hero->Pos(), iPoint(2, 2)) << "a stopped hero takes no step";
    const std::vector<Quad> after = HeroQuads();
    for (int k = 0; k < 4; ++k) {
        EXPECT_EQ(after[0].v[k].x, standing[0].v[k].x);
        EXPECT_EQ(after[0].v[k].y, standing[0].v[k].y);
    }
    EXPECT_EQ(after[0].name, mapview_test::SpriteNameOf(iWorldNode::HeroSpriteId(*hero, 0))) << "standing again";
    // The flag is shifted by its item's anchor during the walk, so a leftover anchor would leave
    // it beside the hero.
    EXPECT_EQ(view->findRI(iPoint(2, 2), iWorldNode::RIT_HERO_FLAG)->anchor, (engine::Point{0, 0}));
}

TEST_F(MapAnimations, EndingEveryAnimationTakesNoStep) {
    // Two steps are planned, so a step wrongly taken at the end would show as (3, 2) or further.
    Walk(4);
    Frame();
    view->onMapUnloaded();
    EXPECT_TRUE(view->Animations().empty());
    EXPECT_FALSE(view->isPlayingBlockingAni());
    EXPECT_EQ(hero->Pos(), iPoint(2, 2));
    // Half a second, while both steps together need about 0.23 s.
    for (int f = 0; f < 30; ++f) Frame();
    EXPECT_EQ(hero->Pos(), iPoint(2, 2));
}

TEST_F(MapAnimations, AHeroTeleportedOrMovedUnseenMidStepEndsWhereTheWorldPutsIt) {
    struct Case {
        const char* what;
        bool teleport;
    };
    for (const Case& c :
         std::vector<Case>{{"teleported from the cell it walked to", true}, {"its next step hidden", false}}) {
        SCOPED_TRACE(c.what);
        // The previous case put the hero back in the world only, so the view has to draw the map
        // afresh before it is used again.
        view->onMapLoaded();
        view->fullPrerender();
        const iPoint start = hero->Pos();
        view->onHeroBeganMoving(hero, start, iPoint(start.x + 1, 2), iWideString());
        Frame();
        ASSERT_NE(Move(), nullptr);
        const iPoint landing(7, 4);
        if (c.teleport) {
            // The world moves the hero first and tells the view after.
            world().MoveHero(start, landing);
            hero->SetPos(landing);
            view->onHeroTeleported(hero, start, landing);
        } else {
            // Here the view is told before the world moves the hero, the reverse of the teleport,
            // so the hook cannot rely on the hero's position being the landing cell yet.
            view->OnHeroHiddenlyMoved(hero, start, landing);
            world().MoveHero(start, landing);
            hero->SetPos(landing);
        }
        EXPECT_EQ(Move(), nullptr) << "the step shown ended";
        const iWorldNode::RenderItem* item = view->findRI(landing, iWorldNode::RIT_HERO);
        ASSERT_NE(item, nullptr);
        EXPECT_EQ(item->object, hero);
        EXPECT_EQ(view->findRI(start, iWorldNode::RIT_HERO)->sprite, -1);
        EXPECT_EQ(view->findRI(landing, iWorldNode::RIT_HERO_FLAG)->anchor, (engine::Point{0, 0}));
        // Ten frames are 0.167 s, longer than the 0.1145 s of a step, so a surviving animation
        // would have reached its end by now.
        for (int f = 0; f < 10; ++f) Frame();
        EXPECT_EQ(view->findRI(landing, iWorldNode::RIT_HERO)->object, hero) << "no later step moves it back";
        // Back for the next case.
        world().MoveHero(landing, start);
        hero->SetPos(start);
    }
}

TEST_F(MapAnimations, AHeroThatVanishesMidStepIsBlankedWhereItIsDrawn) {
    Walk(3);
    Frame();
    Frame();
    // Only the view is told, and the hero stays at (2, 2) in the world. Its two quads are blanked
    // in place rather than taken out, so the block still lists two names.
    view->onDisapObject(hero);
    EXPECT_EQ(Move(), nullptr);
    EXPECT_EQ(NamesOf(ObjectBlockOf(iPoint(2, 2))), (Names{"blank", "blank"}));
    // A third of a second, enough for a live flag loop to change frame three times and write over
    // the blank.
    for (int f = 0; f < 20; ++f) Frame();
    EXPECT_EQ(NamesOf(ObjectBlockOf(iPoint(2, 2))), (Names{"blank", "blank"})) << "its flag waves no more";
}

TEST_F(MapAnimations, ADugHoleIsDrawnAtOnceUnderTheHeroStandingInIt) {
    const uint32_t holeSprite = sprites->Add("hole");
    const uint16_t hole = testing_support::AddTestAvatar(L"hole");
    ItemMgr().AvatarMgr()[hole].AddSprite(holeSprite, RESOLUTION_2X, SPL_GROUND, iPoint());
    // The cell gets its new avatar before the hook runs, because the view draws the hole from the
    // world.
    world().GetAt(2, 2).avatar = hole;
    platform::ScopedAudioRecorder audio;
    view->onDig(iPoint(2, 2));
    EXPECT_EQ(audio->Calls().front(), "PlayEffect sounds/dig.mp3 once -> 1");
    // The order is the drawing order: the ground sprite goes first, which pushes the hero and its
    // flag one place back in the list.
    EXPECT_EQ(NamesOf(ObjectBlockOf(iPoint(2, 2))),
              (Names{"hole", mapview_test::SpriteNameOf(iWorldNode::HeroSpriteId(*hero, 0)), "flag 0"}));
    // The hero's flag, whose item moved in its list, waves on.
    for (int i = 0; i < 6; ++i) Frame();
    EXPECT_EQ(NamesOf(ObjectBlockOf(iPoint(2, 2)))[2], "flag 1");
}

TEST_F(MapAnimations, FlagsWaveThroughTheirOwnersThreeFramesEveryTenthOfASecond) {
    // Red is player 0: frames 0..2 for directions 0 to 4, 3..5 for 5 to 7.
    AddHero(red, iPoint(6, 4), L"wizard", 6);
    // The second hero joined after the fixture's Load, so the map is rendered again to draw it and
    // start its flag.
    view->onMapLoaded();
    view->fullPrerender();
    const auto flags = [&] {
        const std::vector<Quad> quads = Quads(ObjectBlockOf(iPoint(2, 2)));
        // Both heroes share a block, drawn as hero, flag, hero, flag, which puts the flags at 1
        // and 3. Any other count gives a question mark, so the comparison fails without reading
        // past the end.
        return quads.size() == 4 ? quads[1].name + " " + quads[3].name : std::string("?");
    };
    EXPECT_EQ(flags(), "flag 0 flag 3");
    Names seen;
    // Four rounds for three frames, so the last one shows the wrap back to the start and on to the
    // second frame.
    for (int f = 0; f < 4; ++f) {
        for (int i = 0; i < 6; ++i) Frame();  // 0.1 s
        seen.push_back(flags());
    }
    EXPECT_EQ(seen, (Names{"flag 1 flag 4", "flag 2 flag 5", "flag 0 flag 3", "flag 1 flag 4"}));

    // Out of sight, a flag that hides in the fog keeps its old quad.
    red->FogMap().InitFogMap(10, 6, false);
    // Without the fog these 0.2 s would take the flags two frames on, to flag 0 and flag 3.
    for (int i = 0; i < 12; ++i) Frame();
    EXPECT_EQ(flags(), "flag 1 flag 4");
}

TEST_F(MapAnimations, AFadeDimsTheObjectAndRemovesItWhenItEnds) {
    sprites->Add("resources.chest_2x");
    world().AddMapItem(std::make_unique<iMapItem_Chest>(iPoint(6, 2), 500));
    view->onMapLoaded();
    view->fullPrerender();
    iBaseMapObject* chest = world().MapItems().front().get();
    // The quad is looked up under either name because it stays in the buffer and turns into a
    // blank when the chest goes.
    const auto chestQuad = [&]() -> Quad {
        for (const Quad& quad : Quads(ObjectBlockOf(iPoint(6, 2))))
            if (quad.name == "resources.chest_2x" || quad.name == "blank") return quad;
        return Quad{};
    };
    // Going through the game ties the fade to the removal: the world gives up the chest only when
    // the animation ends.
    game.OnDisapObject(chest);
    EXPECT_TRUE(view->isPlayingBlockingAni());
    for (int i = 0; i < 30; ++i) Frame();  // half of the second
    // Half of 255 is 127.5, and the byte colour a vertex is made from keeps 127.
    EXPECT_EQ(static_cast<int>(std::lround(chestQuad().v[0].a * 255)), 127);
    EXPECT_EQ(world().MapItems().size(), 1u) << "still there while it fades";
    FramesUntil([&] { return world().MapItems().empty(); });
    EXPECT_EQ(chestQuad().name, "blank");
    EXPECT_FALSE(view->isPlayingBlockingAni());
}

TEST_F(MapAnimations, AConstructionsBodyAndFlagFadeTogetherAndItLeavesOnce) {
    iOwnCnstT* proto = testing_support::AddTestOwnProto(L"mine", {{Avatar("mine"), 0, 0}});
    std::unique_ptr<iOwnCnst> owned = proto->CreateObject(iPoint(6, 4));
    owned->SetOwner(PID_RED);
    iOwnCnst* mine = world().AddOwnCnst(std::move(owned), false);
    view->onMapLoaded();
    view->fullPrerender();
    ASSERT_EQ(Ownerables(), 1u);
    game.OnDisapObject(mine);
    int fades = 0;
    for (const auto& ani : view->Animations()) fades += dynamic_cast<AniObjDisappear*>(ani.get()) != nullptr;
    // One fade for the body and one for the flag. Both belong to the same object, yet their end
    // may remove it only once.
    EXPECT_EQ(fades, 2);
    FramesUntil([&] { return Ownerables() == 0; });
    EXPECT_EQ(Ownerables(), 0u);
    // Both fades ended in that update; neither is left to touch the construction.
    Frame();
    for (const auto& ani : view->Animations()) {
        EXPECT_EQ(dynamic_cast<AniObjDisappear*>(ani.get()), nullptr);
        EXPECT_EQ(dynamic_cast<AniOwnerableFlagLoop*>(ani.get()), nullptr);
    }
    EXPECT_EQ(AllNames(view->ObjectCascade()).size(), 4u) << "hero, flag and two blanks";
}

TEST_F(MapAnimations, EndingTheFadesEarlyRemovesTheObjectOnceToo) {
    iOwnCnstT* proto = testing_support::AddTestOwnProto(L"mine", {{Avatar("mine"), 0, 0}});
    std::unique_ptr<iOwnCnst> owned = proto->CreateObject(iPoint(6, 4));
    owned->SetOwner(PID_RED);
    iOwnCnst* mine = world().AddOwnCnst(std::move(owned), false);
    view->onMapLoaded();
    view->fullPrerender();
    game.OnDisapObject(mine);
    // A single frame leaves both fades far from done, so what follows can only come from ending
    // them early.
    Frame();
    view->deleteAllAnimations();
    // The removal happens inside deleteAllAnimations itself; no further frame is needed for it.
    EXPECT_EQ(Ownerables(), 0u);
    EXPECT_TRUE(view->Animations().empty());
}

}  // namespace
