// Screens for tests: a map view and a world-screen controller that record every call
// as one readable line, in order, and the scene changes the game flow asks for.
// Installed for its lifetime, it is the Screens() the rules see; the loading scene is
// a plain executor the test steps itself.
//
//   RecordingScreens screens;
//   Game().OnDig(iPoint(3, 4));
//   EXPECT_EQ(screens.Calls(), (std::vector<std::string>{"view.onDig (3,4)"}));
//
// Objects are named as RecordingGame names them.
#pragma once

#include <string>
#include <vector>

#include "game/GameScreens.h"
#include "game/LoadTaskExecutor.h"
#include "game/MapView.h"
#include "game/WorldController.h"
#include "support/RecordingGame.h"

namespace testing_support {

// The lines of one recording, shared by the view and the controller.
class CallLog {
public:
    // Lines are added at the end and never merged, so a call made twice shows twice.
    void Record(std::string line) { m_calls.push_back(std::move(line)); }
    // A reference to the live list: it changes with later calls, and a test that wants to compare
    // before and after must copy it.
    const std::vector<std::string>& Calls() const { return m_calls; }
    void Clear() { m_calls.clear(); }

private:
    std::vector<std::string> m_calls;
};

// Draws nothing: each notification becomes a line with the prefix "view.". The object names come
// from RecordingGame, whose overload is chosen by the declared pointer type, so an object passed
// as iBaseMapObject is "obj@x,y" whatever it really is.
class RecordingMapView : public iMapView {
public:
    // The log is held by reference and must outlive the view.
    explicit RecordingMapView(CallLog& log) : m_log(log) {}
    // What a fade-out's end does: the view removes the object from the world.
    bool removeOnFade = false;
    // The answer to isPlayingBlockingAni, which is a query and not recorded.
    bool playingBlockingAni = false;

    void initRender() override { View("initRender"); }
    void prewarmShaders() override { View("prewarmShaders"); }
    void onMapLoaded() override { View("onMapLoaded"); }
    void onMapUnloaded() override { View("onMapUnloaded"); }
    void renderPuzzleMap() override { View("renderPuzzleMap"); }
    void renderBirdView() override { View("renderBirdView"); }
    void fullPrerender() override { View("fullPrerender"); }
    void onDig(const iPoint& cell) override { View("onDig " + G::Name(cell)); }
    void onDisapObject(iBaseMapObject* object) override {
        // The line is made before the removal because the name reads the object's position, which
        // can't be relied on once the world has let go of it.
        View("onDisapObject " + G::Name(object));
        if (removeOnFade) Game().World().RemoveMapObject(object);
    }
    // Leaves the object in the world even when removeOnFade is set.
    void onDisapObjectSilently(iBaseMapObject* object) override { View("onDisapObjectSilently " + G::Name(object)); }
    // The word "all" tells a full refresh from the overload with a list, which writes the circles
    // instead.
    void OnFogMapUpdated() override { View("OnFogMapUpdated all"); }
    void OnFogMapUpdated(const std::list<FogCircle>& changes) override {
        std::string circles;
        // A circle at 5,6 with radius 3 adds " (5,6)r3". An empty list leaves the bare
        // "view.OnFogMapUpdated", which as a prefix also finds the full refreshes.
        for (const FogCircle& c : changes) circles += " " + G::Name(iPoint(c.x, c.y)) + "r" + std::to_string(c.radius);
        View("OnFogMapUpdated" + circles);
    }
    void onHeroBeganMoving(iHero* hero, const iPoint& from, const iPoint& to, const iWideString& sound) override {
        // The sound comes last; without one the line ends in a space, which an exact comparison
        // has to include.
        View("onHeroBeganMoving " + G::Name(hero) + " " + G::Name(from) + " " + G::Name(to) + " " +
             sound.toUTF().Std());
    }
    void OnHeroHiddenlyMoved(iHero* hero, const iPoint& from, const iPoint& to) override {
        View("OnHeroHiddenlyMoved " + G::Name(hero) + " " + G::Name(from) + " " + G::Name(to));
    }
    void OnHeroMovesChanged(iHero* hero, unsigned int oldMoves, unsigned int newMoves) override {
        // Old value first, then new: a hero going from 20 moves to 15 ends the line with "20 15".
        View("OnHeroMovesChanged " + G::Name(hero) + " " + std::to_string(oldMoves) + " " + std::to_string(newMoves));
    }
    void onHeroStoppedMoving(iHero* hero) override { View("onHeroStoppedMoving " + G::Name(hero)); }
    void onHeroTeleported(iHero* hero, const iPoint& from, const iPoint& to) override {
        View("onHeroTeleported " + G::Name(hero) + " " + G::Name(from) + " " + G::Name(to));
    }
    void onOwnerableOwnerChanged(const iOwnCnst* cnst) override { View("onOwnerableOwnerChanged " + G::Name(cnst)); }
    void OnPassMapUpdated() override { View("OnPassMapUpdated"); }
    void onHeroAdded(iHero* hero) override { View("onHeroAdded " + G::Name(hero)); }
    void onShipAdded(iShip* ship) override { View("onShipAdded " + G::Name(ship)); }
    bool isPlayingBlockingAni() const override { return playingBlockingAni; }

private:
    using G = RecordingGame;
    void View(const std::string& line) { m_log.Record("view." + line); }
    CallLog& m_log;
};

// The counterpart of the view for the interface, with the prefix "ui.". Some hooks have the same
// name in both, as OnHeroMovesChanged does, and only the prefix tells their lines apart.
class RecordingWorldController : public iWorldController {
public:
    explicit RecordingWorldController(CallLog& log) : m_log(log) {}

    void OnPlayerChanged(iPlayer* player, bool isActor) override {
        Ui("OnPlayerChanged " + G::Name(player) + " " + (isActor ? "1" : "0"));
    }
    void OnPlayerMineralsChanged(const iPlayer* player, const iMineralSet& oldSet, const iMineralSet& newSet) override {
        Ui("OnPlayerMineralsChanged " + G::Name(player) + " " + G::Name(oldSet) + " " + G::Name(newSet));
    }
    void OnCurHeroChanged(iPlayer* player, iHero* hero) override {
        // Either name may be "null": a player left without a current hero gives a line ending in "
        // null".
        Ui("OnCurHeroChanged " + G::Name(player) + " " + G::Name(hero));
    }
    void OnCurCastleChanged(iCastle* castle) override { Ui("OnCurCastleChanged " + G::Name(castle)); }
    void OnHeroArmyChanged(iHero* hero) override { Ui("OnHeroArmyChanged " + G::Name(hero)); }
    void OnCastleGarrisonChanged(iCastle* castle) override { Ui("OnCastleGarrisonChanged " + G::Name(castle)); }
    void OnHeroListChanged() override { Ui("OnHeroListChanged"); }
    void OnCastleListChanged() override { Ui("OnCastleListChanged"); }
    void OnHeroMovesChanged(iHero* hero, unsigned int oldMoves, unsigned int newMoves) override {
        Ui("OnHeroMovesChanged " + G::Name(hero) + " " + std::to_string(oldMoves) + " " + std::to_string(newMoves));
    }
    void CenterView(const iPoint& cell, bool animated) override {
        // The last figure is 1 for an animated move of the view and 0 for a jump.
        Ui("CenterView " + G::Name(cell) + " " + (animated ? "1" : "0"));
    }
    void BeginTownPortal(iHero* hero) override { Ui("BeginTownPortal " + G::Name(hero)); }

private:
    using G = RecordingGame;
    void Ui(const std::string& line) { m_log.Record("ui." + line); }
    CallLog& m_log;
};

class RecordingScreens : public GameScreens {
public:
    // m_previous is the last member, so the log, view and controller are all built by the time
    // this object is installed.
    RecordingScreens() : m_previous(InstallScreens(this)) {}
    // Runs before the members are destroyed, so the rules stop seeing this object while its view
    // and controller still exist. Nested screens must go in reverse order.
    ~RecordingScreens() override { InstallScreens(m_previous); }
    RecordingScreens(const RecordingScreens&) = delete;
    RecordingScreens& operator=(const RecordingScreens&) = delete;

    const std::vector<std::string>& Calls() const { return m_log.Calls(); }
    // The calls whose line starts with the prefix.
    std::vector<std::string> CallsOf(const std::string& prefix) const {
        // Filters the shared list without changing its order: "view." or "ui." takes one side,
        // while scene changes have no prefix and are found by their own names.
        std::vector<std::string> out;
        for (const std::string& line : Calls())
            if (line.compare(0, prefix.size(), prefix) == 0) out.push_back(line);
        return out;
    }
    void ClearCalls() { m_log.Clear(); }
    // Without a view or controller the rules see a run that shows none.
    bool withView = true;
    // Read at each request, so a test can take the controller away or give it back midway. The
    // object itself stays, with its earlier lines in the log.
    bool withController = true;
    // Set by the test; in this class only ClearGameStartedMark lowers it, so a test sets it to
    // true first to see that it was cleared.
    bool gameStartedMark = false;
    LoadTaskExecutor loading;
    // The log is declared further down and not yet built here. That works because the view and
    // controller only bind the reference; neither may record in its constructor.
    RecordingMapView view{m_log};
    RecordingWorldController controller{m_log};

    // Hands out the same executor each time and runs nothing: loading goes on only when the test
    // steps it.
    LoadTaskExecutor& RunLoadingScene() override {
        m_log.Record("RunLoadingScene");
        return loading;
    }
    void ShowMainMenu() override { m_log.Record("ShowMainMenu"); }
    void ShowWorldScreen() override { m_log.Record("ShowWorldScreen"); }
    void ClearGameStartedMark() override {
        m_log.Record("ClearGameStartedMark");
        gameStartedMark = false;
    }
    // With the flag off the caller gets null, and no view lines appear for what it would have
    // shown. The request itself is not recorded in either case.
    iMapView* MapView() override { return withView ? &view : nullptr; }
    iWorldController* WorldController() override { return withController ? &controller : nullptr; }

private:
    // One log for the view, the controller and the scene changes, so their lines stand in the
    // order the calls were made.
    CallLog m_log;
    GameScreens* m_previous;
};

}  // namespace testing_support
