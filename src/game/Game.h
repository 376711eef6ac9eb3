// The game object: it owns the item manager (every prototype), the world of the
// running game, the ambient sound map and the running battle driver. The engine's
// scheduler calls its per-frame update, which steps the world or the battle and passes
// the turn when asked; it loads, starts and leaves games, begins battles with the
// driver they call for, and relays the world's events to the world screen (its map
// view and controller, reached through Screens()). A run without screens has neither,
// and the hooks then carry the rules' own effects only (a vanishing object leaves the
// world at once).
//
// Code reaches the game object through Game(), never through a copy of the reference:
// a test installs its own game object (tests/support/RecordingGame.h records every hook
// with its arguments) for its lifetime with InstallGame, and Game() answers it. The
// item manager is always the program's own game object's (ItemMgr()).
//
// A battle driver cleans up from inside its own call chain (its update, or its result
// dialog's callback) and tells the game through EndBattle. The game then only marks the
// battle finished: the driver is deleted once the outermost call into it has returned,
// so nothing on that chain runs on a freed driver.
#pragma once

#include <list>
#include <memory>
#include <vector>

#include "core/Enums.h"
#include "core/Geometry.h"
#include "core/WideString.h"
#include "platform/engine/Object.h"
#include "world/FogCircle.h"
#include "world/GameWorld.h"
#include "world/Path.h"

class DialogController;
class iBaseMapObject;
class iBattleInfo;
class iBattleWrapper;
class iCastle;
class iHero;
class iItemMgr;
class iMapHeader;
class iMapView;
class iMineralSet;
class iOwnCnst;
class iPlayer;
class iShip;
class iSoundMap;
class iWorldController;
class LoadTaskExecutor;

class iGame : public engine::Object {
public:
    iGame();
    iGame(const iGame&) = delete;
    iGame& operator=(const iGame&) = delete;
    ~iGame() override;

    iGameWorld& World() { return *m_pWorld; }
    const iGameWorld& World() const { return *m_pWorld; }
    // The prototypes of the run, made on first use. The rules reach the program's own
    // game object's through ItemMgr().
    iItemMgr& ItemManager();
    // A fresh, empty item manager in place of the current one.
    void ResetItemManager();
    iSoundMap& SoundMap() { return *m_pSoundMap; }
    // The map view's sound map, with the environment sounds, in place of the plain one.
    void SetSoundMap(std::unique_ptr<iSoundMap> soundMap);
    // The running battle; null when none runs (a finished one waiting to be deleted is
    // not running).
    iBattleWrapper* Battle() const { return m_pBattle.get(); }
    // Finished drivers not yet deleted.
    size_t FinishedBattles() const { return m_finishedBattles.size(); }

    // ---- Lifecycle and turn.
    // The run's one-time set-up: the ultimate artifact, the spell objects, the music
    // manager, the translations (their result is not looked at), and the per-frame
    // update on the engine's scheduler. True.
    bool Init();
    bool Inited() const { return m_bInited; }
    // The per-frame step. Without a battle the world steps (a computer player plays
    // one step of its turn), except for a loaded game not yet started; then a battle,
    // also one begun during that step, plays;
    // then a requested end of turn passes the turn. Finished drivers are deleted
    // before and after.
    void update(float dt);
    void Update(float dt) override { update(dt); }

    // Builds a game from a map or saved game header: a game in progress is left first,
    // the hero pool is made, the world reads the file, then the first player and the
    // sound map are set up. A load that fails logs "failed loading map" and takes
    // everything down again (world, hero pool, sound map): false, and no game to start.
    bool LoadFromXML(const iMapHeader& header, bool newGame);
    // A loaded game not yet left (started or not).
    bool GameLoaded() const { return m_bLoaded; }
    bool IsNewGame() const { return m_bNewGame; }
    // Starts the loaded game (the world screen's first entry after a load): the world's
    // start (a new game runs the first player's time events), the environment sounds
    // at the actor's hero, the tutorial. Without a loaded game it logs an error and
    // does nothing.
    void StartGame();
    // Leaves a started game: a running battle is abandoned (no outcome, no result
    // sound or dialog, everything freed), the world screen forgets the game, the map
    // view and the sound map let the world go, every object of the world and the
    // pooled heroes are freed, and with toMenu the main menu comes back. Nothing
    // without a started game.
    void ExitGame(bool toMenu);
    // The application went to the background: the environment sounds stop (the next
    // set-up of the sound map, at the hero's next move, starts them again).
    virtual void OnSuspend();
    // The defeat dialog's callback: back to the menu.
    void onExitToMenu(DialogController* dialog);
    // The completion of a game's loading queue, with the game object as its target:
    // the world screen takes the running scene's place. After a failed load the player
    // is told so ("MSG_LOAD_FAILED") on the main menu: where the load began, or, when
    // it left a game for the new one, in place of that game's screens.
    void onGameLoadingFinished();

    // True from the start of a game to its end; the victory and lose tests do nothing
    // while it is false.
    bool Started() const { return m_bStarted; }
    void SetStarted(bool started) { m_bStarted = started; }

    // Set by a walking hero of the player at the screen when it stops; the per-frame
    // update passes the turn and clears it.
    virtual void RequestEndOfTurn() { m_bEndTurnRequest = true; }
    bool EndOfTurnRequested() const { return m_bEndTurnRequest; }
    void ClearEndOfTurnRequest() { m_bEndTurnRequest = false; }

    // The world cleaned up (its objects freed, heroes back to the pool) and replaced by
    // a new one, any battle driver abandoned and freed, every flag but inited cleared.
    void ResetState();

    // ---- World events. None returns anything the rules use, but OnHeroMoveTo.
    virtual void OnPlayerChanged(iPlayer* player, bool isActor);
    virtual void OnActorChanged(iPlayer* /*player*/, bool /*flag*/) {}
    virtual void OnPlayerMineralsChanged(iPlayer* player, const iMineralSet& oldSet, const iMineralSet& newSet);
    virtual void OnPassMapUpdated(iPlayer* player);
    virtual void OnPlayerFogMapUpdated(iPlayer* player, const std::list<FogCircle>& changes, bool all);
    virtual void OnCurrentHeroChanged(iPlayer* player, iHero* hero);
    virtual void OnAddHero(iHero* hero);
    virtual void OnDelHero(iHero* hero);
    virtual void OnAddCastle(iCastle* castle);
    virtual void OnDelCastle(iCastle* castle);
    virtual void OnCastleChanged(iCastle* castle);
    virtual void OnCastleGarrisonChanged(iCastle* castle);
    virtual void OnHeroArmyChanged(iHero* hero);
    virtual void OnHeroChanged(iHero* hero);
    virtual void OnHeroMovesChanged(iHero* hero, unsigned int oldMoves, unsigned int newMoves);
    virtual void OnHeroPosChanged(iHero* hero, const iPoint& pos);
    // A hero begins a path step. A move the player at the screen sees is animated by
    // the map view, which takes the hero's next step when the animation ends: false.
    // Anything else (a move hidden by the fog, a step that is not a plain move, a run
    // without a map view) goes on at once: true, and the hero takes its next step
    // itself, so a long hidden walk does not nest a call per step.
    virtual bool OnHeroMoveTo(iHero* hero, const iPath::iStep& step);
    virtual void OnHeroStopMoving(iHero* hero);
    virtual void OnHeroTeleport(iHero* hero, const iPoint& from, const iPoint& to);
    virtual void OnOwnerableOwnerChanged(iOwnCnst* cnst, PLAYER_ID oldOwner, PLAYER_ID newOwner);
    virtual void OnAddShip(iShip* ship);
    virtual void OnDig(const iPoint& cell);
    // The map view fades the object out and removes it when the fade ends; a hidden
    // one, or any without a map view, leaves the world at once.
    virtual void OnDisapObject(iBaseMapObject* object);
    // Makes sure the world screen exists.
    virtual void AddMsg(const iWideString& text);
    virtual void OnVictory(VICTORY_CONDITION_TYPE /*condition*/) {}
    // The player at the screen is told of the defeat ("DEFEAT"); closing the message
    // leaves the game for the menu. Nothing without a player at the screen or for an
    // observer.
    virtual void OnDefeat(LOSE_REASON reason, bool flag);

    // ---- Game-level operations.
    // Called after every change of minerals, armies, heroes and castles; true when the
    // player's victory or defeat was acted on: the player at the screen wins, or loses
    // to another player's victory, or the losing player is removed from the game.
    // False, doing nothing, before the game has started, for no player and for a
    // defeated one.
    virtual bool CheckPlayerWinAndLose(iPlayer* player);
    // Begins a battle between the two sides of the info on the surface; the variant
    // picks the background. It autosaves for a human current player with "autosave"
    // on, picks the driver (automatic when asked or with "quickcombat" on, always for a
    // computer attacker against a neutral or computer defender, never between two
    // humans), makes a human defender the player at the screen in a hot-seat game,
    // stops the current hero and starts the driver. The sides are freed when no
    // battle can begin.
    virtual void BeginBattle(const iBattleInfo& info, SURF_TYPE surface, int variant, bool automatic);
    // The running battle's driver has applied the outcome and released both sides: the
    // battle is over for the game, and the driver is deleted once the outermost call
    // into it has returned.
    virtual void EndBattle();
    // Logs, at error level, every creature and spell that lacks a sound.
    void CheckIntegrity() const;

    // ---- Loading games (game/GameLoading.cpp).
    // A game loads in the modal loading dialog (DialogController_Loading), one task per
    // step: first, once per run, what every game needs and the start-up left out (the
    // shared textures, the map atlases of every supported scale, the shader warm-up,
    // the twenty other game-data files, the renderer's set-up and the data check),
    // then the game's own tasks (the world, the render list, the puzzle map, the bird
    // view, the full prerender). When the queue is done the dialog closes and
    // onGameLoadingFinished brings up the world screen, whose first entry starts the
    // game. A file whose header cannot be read opens nothing and leaves any game in
    // progress as it was.
    //
    // Queues the once-per-run tasks on the executor, the first time only (also when
    // that first queue has not run yet).
    void finishLoading(LoadTaskExecutor* executor);
    bool OncePerRunTasksQueued() const { return m_bOncePerRunQueued; }
    // Loads the saved game (or map) at the path as a saved game.
    void Load(const iWideString& path);
    void Quickload();
    void Autoload();
    void Load(int slot);
    // The main menu's new game: the first map of the map list, with the new-game flag
    // set. With an empty list nothing starts: the player is told so ("MSG_NO_MAPS").
    void onNewGame();
    // A new game from the map file at the path, through the same dialog and tasks.
    // False, logged, when its header cannot be read.
    bool NewGame(const iWideString& mapPath);
    // What Load and NewGame do, reporting whether the loading dialog opened: a running
    // battle is abandoned first, as leaving the game abandons it. False when
    // the header could not be read ("failed reading saved game header at file: " or
    // "failed reading map header at file: " with the path, group "vd").
    bool OpenLoading(const iWideString& path, bool newGame);

    // ---- Saving games (game/GameLoading.cpp). The world goes into one file in the
    // map and save format, written beside the target and renamed over it only once
    // complete, so a failed save keeps the previous file whole. None reports to its
    // caller; a failure is logged ("failed saving game to file: " and the path).
    void Save(const iWideString& path);
    void Save(int slot);
    // Saves into "autosave.hsx": a human player ends a turn or begins a battle.
    virtual void Autosave();
    void Quicksave();
    // Save with the outcome: false when nothing or only part could be written (no
    // game to save, an empty path, a failed write), the previous file then intact.
    bool SaveTo(const iWideString& path);

protected:
    // The driver for a battle; null when none can be made (the battle then does not
    // take place).
    virtual std::unique_ptr<iBattleWrapper> MakeBattleDriver(bool automatic, SURF_TYPE surface, int variant);

    // True when the player at the screen cannot see the cell: fog covers it, or nobody
    // is at the screen.
    bool HiddenFromActor(const iPoint& cell) const;
    // The world screen's parts; null where the run shows none.
    static iMapView* View();
    static iWorldController* Controller();

private:
    // Opens the loading dialog on the header's game.
    void OpenLoading(const iMapHeader& header, bool newGame);
    // The running driver stops without an outcome and goes with its sides.
    void AbandonBattle();
    // Deletes the finished drivers unless a call of the game's into one is still on
    // the stack; never from EndBattle, which a driver calls from inside itself. Checked
    // inline: it runs twice a frame, and nearly always no battle has ended.
    void DeleteFinishedBattles() {
        if (m_battleCalls == 0 && !m_finishedBattles.empty()) DeleteBattleDrivers();
    }
    void DeleteBattleDrivers();
    // The world, the hero pool and the sound map after a game: all let go.
    void TakeDownGame();

    // Made first and freed last: the world hands its heroes back to it.
    std::unique_ptr<iItemMgr> m_pItemMgr;
    std::unique_ptr<iGameWorld> m_pWorld;
    std::unique_ptr<iSoundMap> m_pSoundMap;
    std::unique_ptr<iBattleWrapper> m_pBattle;
    std::vector<std::unique_ptr<iBattleWrapper>> m_finishedBattles;
    // Calls into a driver now on the stack.
    int m_battleCalls = 0;
    bool m_bInited = false;
    bool m_bStarted = false;
    bool m_bLoaded = false;
    bool m_bNewGame = false;
    bool m_bEndTurnRequest = false;
    // The last load left a game that was loaded or running.
    bool m_bLeftForLoad = false;
    // The once-per-run loading tasks have been queued; ResetState keeps it, as it keeps
    // inited.
    bool m_bOncePerRunQueued = false;
};

// The game object in use: the installed one, else the program's own, built on first use.
iGame& Game();
// Puts a game object in place of the current one and answers the one installed
// before (null for the program's own). Installing null goes back to the program's own.
// The caller keeps ownership and uninstalls it before destroying it.
iGame* InstallGame(iGame* game);
// Resets the game object in use (ResetState) and replaces the program's own, with its
// item manager, by a fresh one (ResetGameState runs it).
void ResetGame();
