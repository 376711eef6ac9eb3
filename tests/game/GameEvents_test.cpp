// The game object's world events: what reaches the world screen's controller and the
// map view, the events that count only for the player at the screen, and the fog test
// that decides whether a move, a vanishing object or a teleport is shown.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/SoundDesc.h"
#include "game/DialogManager.h"
#include "game/Dialogs.h"
#include "game/Game.h"
#include "game/GameState.h"
#include "objects/Castle.h"
#include "objects/MapItem.h"
#include "objects/MapItemKinds.h"
#include "objects/Ship.h"
#include "platform/AudioRecordingBackend.h"
#include "support/RecordingScreens.h"
#include "support/ScriptedDialogs.h"
#include "support/WorldBuilder.h"
#include "support/WorldFixtures.h"
#include "world/GameWorld.h"
#include "world/Hero.h"
#include "world/Player.h"

namespace {

using testing_support::RecordingScreens;
using Lines = std::vector<std::string>;

// An effect of the file was started.
bool Played(const platform::AudioRecordingBackend& audio, const std::string& path) {
    // Both pieces must occur in the same recorded call, so another effect, or a different kind of
    // call that mentions this path, does not count.
    for (const std::string& call : audio.Calls())
        if (call.find("PlayEffect") != std::string::npos && call.find(path) != std::string::npos) return true;
    return false;
}

// An 8 x 8 grass map. Red is human and at the screen; blue is a computer. Red sees the
// disc of radius 2 around (2, 2); everything else is hidden from it.
class GameEvents : public ::testing::Test {
protected:
    void SetUp() override {
        ResetGameState();
        ResetSoundLists();
        // The game under test becomes the installed one, and the one it replaces is kept so that
        // TearDown can put it back.
        previous = InstallGame(&game);
        testing_support::WorldBuilder::Uniform(8, 8, 'g').Build(world());
        red = world().AddPlayer(world().CreatePlayer(PTM_HUMAN_ONLY, PID_RED, NATION_HIGHMEN, PT_HUMAN));
        blue = world().AddPlayer(world().CreatePlayer(PTM_COMPUTER_ONLY, PID_BLUE, NATION_HIGHMEN, PT_COMPUTER));
        ASSERT_NE(red, nullptr);
        ASSERT_NE(blue, nullptr);
        // The current player is the one whose turn it is and the actor is the one at the screen.
        // Both start as red; the tests change them separately to tell the two roles apart.
        world().SetCurPlayer(red);
        world().SetActor(red);
        ASSERT_TRUE(red->FogMap().InitFogMap(8, 8, false));
        red->FogMap().DiscoverMap(2, 2, 2, false);
        // These two checks pin the fog the tests rely on: red's hero stands on a visible cell and
        // blue's on a hidden one.
        ASSERT_FALSE(red->FogMap().IsHidden(iPoint(2, 2)));
        ASSERT_TRUE(red->FogMap().IsHidden(iPoint(7, 7)));
        redHero = AddHero(L"knight", red, iPoint(2, 2));
        blueHero = AddHero(L"barbarian", blue, iPoint(7, 7));
        // Setting up may itself have reported to the screens, so the record starts empty and tests
        // can compare the whole list of calls.
        screens.ClearCalls();
    }
    void TearDown() override {
        // The world is emptied while this game is still installed. The previous one is put back
        // afterwards, before the game member is destroyed.
        world().CleanupGameWorld();
        InstallGame(previous);
        ResetSoundLists();
        ResetGameState();
    }
    iGameWorld& world() { return game.World(); }
    iHero* AddHero(const wchar_t* id, iPlayer* owner, const iPoint& cell) {
        std::unique_ptr<iHero> hero = testing_support::MakeTestHero(id);
        // The hero is initialised before the world takes it over. The returned raw pointer does
        // not own the hero and is good only while the world keeps it.
        hero->Init(owner, cell, 0, true);
        return world().AddHero(std::move(hero), owner, cell, 0, false, false);
    }

    // Declared before the game and so destroyed after it, which keeps the recording screens in
    // place for as long as the game exists.
    RecordingScreens screens;
    iGame game;
    iGame* previous = nullptr;
    iPlayer* red = nullptr;
    iPlayer* blue = nullptr;
    iHero* redHero = nullptr;
    iHero* blueHero = nullptr;
};

TEST_F(GameEvents, EventsOfEveryPlayerReachTheController) {
    game.OnPlayerChanged(blue, false);
    game.OnCurrentHeroChanged(blue, blueHero);
    game.OnHeroArmyChanged(blueHero);
    game.OnAddHero(blueHero);
    // The list events name no castle, so null is enough here, and adding and removing one both
    // produce the same call.
    game.OnAddCastle(nullptr);
    game.OnDelCastle(nullptr);
    game.OnHeroMovesChanged(blueHero, 10, 4);
    game.OnHeroStopMoving(blueHero);
    game.OnDig(iPoint(3, 4));
    // Blue prints as player 2. A change of moves goes to both the controller and the view, while a
    // stop and a dig reach the view alone, although blue is not at the screen.
    EXPECT_EQ(screens.Calls(),
              (Lines{"ui.OnPlayerChanged player:2 0", "ui.OnCurHeroChanged player:2 hero:barbarian",
                     "ui.OnHeroArmyChanged hero:barbarian", "ui.OnHeroListChanged", "ui.OnCastleListChanged",
                     "ui.OnCastleListChanged", "ui.OnHeroMovesChanged hero:barbarian 10 4",
                     "view.OnHeroMovesChanged hero:barbarian 10 4", "view.onHeroStoppedMoving hero:barbarian",
                     "view.onDig (3,4)"}));
}

TEST_F(GameEvents, AHeroOrShipJoiningAStartedGameReachesTheViewAndOneOfALoadDoesNot) {
    iShip ship(iPoint(2, 2), SHIP_SINGLE);
    game.OnAddHero(blueHero);
    game.OnAddShip(&ship);
    EXPECT_EQ(screens.Calls(), (Lines{"ui.OnHeroListChanged"})) << "a load's objects are drawn with the map";
    screens.ClearCalls();
    // Only this flag differs between the two halves. The hero list is refreshed either way, but
    // the view is told of a new hero or ship only once the game has started.
    game.SetStarted(true);
    game.OnAddHero(blueHero);
    game.OnAddShip(&ship);
    game.SetStarted(false);
    EXPECT_EQ(screens.Calls(),
              (Lines{"ui.OnHeroListChanged", "view.onHeroAdded hero:barbarian", "view.onShipAdded ship@2,2"}));
}

TEST_F(GameEvents, EventsForThePlayerAtTheScreenIgnoreTheOthers) {
    const iMineralSet before;
    iMineralSet after;
    after[MINERAL_GOLD] = 500;
    const std::list<FogCircle> circles = {FogCircle{3, 4, 2}};
    // Blue goes first and must leave no trace, so each expected line stems from red's pass. The
    // same circles are sent twice: with false they are forwarded as (3,4)r2, with true the view is
    // told to update everything.
    for (iPlayer* player : {blue, red}) {
        game.OnPlayerMineralsChanged(player, before, after);
        game.OnPassMapUpdated(player);
        game.OnPlayerFogMapUpdated(player, circles, false);
        game.OnPlayerFogMapUpdated(player, circles, true);
    }
    game.OnHeroChanged(blueHero);
    game.OnHeroChanged(redHero);
    // Gold is the first of the seven mineral counts, so the change shows as 0 before and 500 after
    // in the first place.
    EXPECT_EQ(screens.Calls(), (Lines{"ui.OnPlayerMineralsChanged player:0 [0,0,0,0,0,0,0] [500,0,0,0,0,0,0]",
                                      "view.OnPassMapUpdated", "view.OnFogMapUpdated (3,4)r2",
                                      "view.OnFogMapUpdated all", "ui.OnCurHeroChanged player:0 hero:knight"}));
}

TEST_F(GameEvents, AHeroStepIsAnimatedOnlyWhenThePlayerAtTheScreenSeesAPlainMove) {
    // One sound in each list leaves no choice about which name reaches the view. The lists are
    // global, which is why the fixture resets them on both sides of a test.
    HERO_MOV_SOUNDS[SURF_GRASS].push(L"grass_step");
    HERO_MOV_SOUNDS[SURF_DIRT].push(L"road_step");
    // The terrain below stays grass, so the step to (3,2) can get the dirt sound only if the road
    // takes precedence over the surface.
    world().GetAt(3, 2).avatar = iCell::kPathElementBase;  // a road
    struct Case {
        const char* what;
        iHero* hero;
        iPoint to;
        int32_t action;
        // The value OnHeroMoveTo should return: true lets the move go on at once, false makes it
        // wait because the view has begun to animate the step.
        bool goesOn;
        Lines calls;
    };
    // Moving and entering are animated when seen, while attacks and meetings go on with no call to
    // the view. The step from (2,2) to (6,6) starts in sight and ends in the fog, which is enough
    // to make it a hidden move.
    const Case cases[] = {
        {"a seen move",
         redHero,
         {2, 3},
         PATH_ACT_MOVE,
         false,
         {"view.onHeroBeganMoving hero:knight (2,2) (2,3) grass_step"}},
        {"a seen move onto a road",
         redHero,
         {3, 2},
         PATH_ACT_MOVE,
         false,
         {"view.onHeroBeganMoving hero:knight (2,2) (3,2) road_step"}},
        {"a seen entry",
         redHero,
         {1, 2},
         PATH_ACT_ENTER,
         false,
         {"view.onHeroBeganMoving hero:knight (2,2) (1,2) grass_step"}},
        {"a seen attack", redHero, {2, 1}, PATH_ACT_ATTACK, true, {}},
        {"a seen meeting", redHero, {2, 1}, PATH_ACT_MEET, true, {}},
        {"a move into the fog",
         redHero,
         {6, 6},
         PATH_ACT_MOVE,
         true,
         {"view.OnHeroHiddenlyMoved hero:knight (2,2) (6,6)"}},
        {"a hidden hero's move",
         blueHero,
         {6, 7},
         PATH_ACT_MOVE,
         true,
         {"view.OnHeroHiddenlyMoved hero:barbarian (7,7) (6,7)"}},
        {"a hidden hero's attack", blueHero, {6, 7}, PATH_ACT_ATTACK, true, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        screens.ClearCalls();
        iPath::iStep step;
        step.x = c.to.x;
        step.y = c.to.y;
        step.action = c.action;
        EXPECT_EQ(game.OnHeroMoveTo(c.hero, step), c.goesOn);
        EXPECT_EQ(screens.Calls(), c.calls);
    }
}

TEST_F(GameEvents, WithoutAMapViewOrAPlayerAtTheScreenEveryStepGoesOnAtOnce) {
    iPath::iStep step;
    step.x = 2;
    step.y = 3;
    screens.withView = false;
    EXPECT_TRUE(game.OnHeroMoveTo(redHero, step));
    screens.withView = true;
    world().SetActor(nullptr);
    EXPECT_TRUE(game.OnHeroMoveTo(redHero, step)) << "nobody watches";
    // The first call had no view to record it. The second step lies wholly in red's visible disc,
    // yet without an actor it is handled as a hidden one.
    EXPECT_EQ(screens.Calls(), (Lines{"view.OnHeroHiddenlyMoved hero:knight (2,2) (2,3)"}));
}

TEST_F(GameEvents, AVanishingObjectFadesOutWhenSeenAndLeavesAtOnceWhenHidden) {
    // The chest at (3,3) is about 1.4 cells from the disc's centre and so visible; the lamp at
    // (6,1) is more than 4 away and hidden.
    iMapItem* seen = world().AddMapItem(std::make_unique<iMapItem_Chest>(iPoint(3, 3), 800));
    iMapItem* hidden = world().AddMapItem(std::make_unique<iMapItem_Lamp>(iPoint(6, 1), 3));
    game.OnDisapObject(seen);
    EXPECT_EQ(world().MapItems().size(), 2u) << "the view removes it when its fade ends";
    game.OnDisapObject(hidden);
    EXPECT_EQ(world().MapItems().size(), 1u);
    EXPECT_EQ(world().MapItems().front().get(), seen);
    EXPECT_EQ(screens.Calls(), (Lines{"view.onDisapObject obj@3,3", "view.onDisapObjectSilently obj@6,1"}));

    screens.withView = false;
    // The chest was still in the world after its first event, because removal had been left to the
    // view. Without a view the game has to remove it itself.
    game.OnDisapObject(seen);
    EXPECT_TRUE(world().MapItems().empty()) << "no view to fade it";
}

TEST_F(GameEvents, ALostHeroFadesWithItsSoundOnlyWhenSeen) {
    platform::ScopedAudioRecorder audio;
    game.OnDelHero(blueHero);
    EXPECT_EQ(screens.Calls(), (Lines{"ui.OnHeroListChanged", "view.onDisapObjectSilently obj@7,7"}));
    EXPECT_TRUE((*audio).Calls().empty());

    screens.ClearCalls();
    // This event reports the loss without freeing the hero, as redHero is passed in again further
    // down.
    game.OnDelHero(redHero);
    EXPECT_EQ(screens.Calls(), (Lines{"ui.OnHeroListChanged", "view.onDisapObject obj@2,2"}));
    EXPECT_TRUE(Played(*audio, "sounds/hero_defeat.mp3"));

    // On a computer player's turn the fade has no sound.
    (*audio).ClearCalls();
    // Red stays the actor, so the hero is still seen; only the turn has changed, and that alone
    // silences the sound.
    world().SetCurPlayer(blue);
    game.OnDelHero(redHero);
    EXPECT_TRUE((*audio).Calls().empty());
}

TEST_F(GameEvents, ATeleportIsShownUnlessAComputerHeroMovesInTheFog) {
    platform::ScopedAudioRecorder audio;
    // The target (2,3) is visible to red, but the start (7,7) is not, and for a computer's hero
    // that is enough to keep the teleport silent and unanimated.
    game.OnHeroTeleport(blueHero, iPoint(7, 7), iPoint(2, 3));
    EXPECT_EQ(screens.Calls(), (Lines{"view.OnHeroHiddenlyMoved hero:barbarian (7,7) (2,3)"}));
    EXPECT_TRUE((*audio).Calls().empty());

    screens.ClearCalls();
    game.OnHeroTeleport(redHero, iPoint(2, 2), iPoint(7, 7));
    EXPECT_EQ(screens.Calls(), (Lines{"view.onHeroTeleported hero:knight (2,2) (7,7)"}))
        << "a human's hero is always shown";
    EXPECT_TRUE(Played(*audio, "sounds/visitable_teleport.mp3"));
}

TEST_F(GameEvents, ASelectedCastleIsCentredWhenSeenAndShownForThePlayerAtTheScreen) {
    iCastleT* proto = testing_support::AddTestCastleProto(L"citadel", {});
    auto own = std::make_unique<iCastle>(proto, iPoint(3, 2), iWideString(), iWideString(), false);
    own->SetOwner(PID_RED);
    auto other = std::make_unique<iCastle>(proto, iPoint(6, 6), iWideString(), iWideString(), false);
    other->SetOwner(PID_BLUE);
    game.OnCastleChanged(other.get());
    EXPECT_TRUE(screens.Calls().empty()) << "hidden, and not the player's";
    game.OnCastleChanged(own.get());
    // Two separate conditions are at work: a visible cell centres the view, and red's ownership
    // shows the castle. This castle meets both, and the cases around it meet neither or only the
    // second.
    EXPECT_EQ(screens.Calls(), (Lines{"ui.CenterView (3,2) 0", "ui.OnCurCastleChanged castle@3,2"}));
    screens.ClearCalls();
    other->SetOwner(PID_RED);
    game.OnCastleChanged(other.get());
    EXPECT_EQ(screens.Calls(), (Lines{"ui.OnCurCastleChanged castle@6,6"})) << "the player's own, in the fog";
}

TEST_F(GameEvents, TheDefeatMessageLeadsBackToTheMenuAndIsNeverShownToAnObserver) {
    testing_support::ScriptedDialogs dialogs;
    game.SetStarted(true);
    game.OnDefeat(LR_HERO_LOST, true);
    auto* message = dialogs.TopAs<DialogController_Text>();
    ASSERT_NE(message, nullptr);
    EXPECT_TRUE(message->Title().Empty());
    screens.ClearCalls();
    dialogs.Answer(DialogController::RESULT_YES);
    EXPECT_FALSE(game.Started());
    EXPECT_EQ(screens.Calls(), (Lines{"ClearGameStartedMark", "view.onMapUnloaded", "ShowMainMenu"}));
    // The world has dropped its players here, so the fixture's red, blue and hero pointers must
    // not be used in the rest of the test.
    EXPECT_TRUE(world().Players().empty()) << "the game was left";

    struct ObserverPlayer : iPlayer {
        using iPlayer::iPlayer;
        PLAYER_TYPE PlayerType() const override { return PT_OBSERVER; }
    } watcher(PTM_HUMAN_ONLY, PID_GREEN, NATION_HIGHMEN, iSize(8, 8));
    world().SetActor(&watcher);
    game.OnDefeat(LR_HERO_LOST, true);
    // The actor is a plain pointer to a local object, so it is cleared before that object goes.
    // This also covers the case of no one at the screen, which shows no message either.
    world().SetActor(nullptr);
    game.OnDefeat(LR_HERO_LOST, true);
    EXPECT_EQ(dialogs.OpenCount(), 0u);
}

}  // namespace
