#include "game/Game.h"

#include "battle/BattleInfo.h"
#include "battle/BattleMember.h"
#include "battle/BattleWrapper.h"
#include "catalogue/ItemMgr.h"
#include "core/CreatureDesc.h"
#include "core/EnumNames.h"
#include "core/Log.h"
#include "core/Settings.h"
#include "core/SpellDesc.h"
#include "core/TextMgr.h"
#include "game/DialogManager.h"
#include "game/Dialogs.h"
#include "game/GameScreens.h"
#include "game/MapView.h"
#include "game/SoundMap.h"
#include "game/Tutorial.h"
#include "game/WorldController.h"
#include "objects/Castle.h"
#include "platform/engine/Scheduler.h"
#include "resources/MusicMgr.h"
#include "resources/SfxMgr.h"
#include "world/FogMap.h"
#include "world/Hero.h"
#include "world/MapHeader.h"
#include "world/Player.h"

namespace {

std::unique_ptr<iGame>& OwnGame() {
    static std::unique_ptr<iGame> game;
    return game;
}

iGame*& InstalledGame() {
    static iGame* game = nullptr;
    return game;
}

iGame& ProgramGame() {
    if (!OwnGame()) OwnGame() = std::make_unique<iGame>();
    return *OwnGame();
}

bool IsHuman(const iPlayer* player) {
    return player && player->PlayerType() == PT_HUMAN;
}

bool IsComputer(const iPlayer* player) {
    return player && player->PlayerType() == PT_COMPUTER;
}

}  // namespace

iGame::iGame() : m_pWorld(std::make_unique<iGameWorld>()), m_pSoundMap(std::make_unique<iSoundMap>()) {}

iGame::~iGame() {
    AbandonBattle();
    m_finishedBattles.clear();
    // The world's heroes go back to the pool while the item manager still stands.
    m_pWorld->CleanupGameWorld();
    m_pSoundMap.reset();
    m_pWorld.reset();
}

iItemMgr& iGame::ItemManager() {
    if (!m_pItemMgr) m_pItemMgr = std::make_unique<iItemMgr>();
    return *m_pItemMgr;
}

void iGame::ResetItemManager() {
    m_pItemMgr = std::make_unique<iItemMgr>();
}

void iGame::SetSoundMap(std::unique_ptr<iSoundMap> soundMap) {
    if (!soundMap) return;
    iGameWorld* bound = m_pSoundMap->World();
    m_pSoundMap->Cleanup();
    m_pSoundMap = std::move(soundMap);
    if (bound) m_pSoundMap->Init(bound);
}

bool iGame::Init() {
    ItemMgr().ArtifactMgr().Init();
    ItemMgr().InitSpells();
    gMusicMgr.Init();
    gTextMgr.LoadTranslations(false);
    engine::Scheduler::Instance().ScheduleUpdate(this, 0, false);
    m_bInited = true;
    return true;
}

void iGame::update(float dt) {
    DeleteFinishedBattles();
    // A loaded game waits for its start on the world screen: a computer player whose
    // turn it is would otherwise play while the loading dialog finishes, before the
    // start's time events.
    const bool waitingForStart = m_bLoaded && !m_bStarted;
    if (!m_pBattle && !waitingForStart) World().Process(dt);
    // Read again: the world's step may have begun a battle, which plays at once.
    if (iBattleWrapper* battle = m_pBattle.get()) {
        ++m_battleCalls;
        battle->update(dt);
        --m_battleCalls;
    }
    DeleteFinishedBattles();
    if (m_bEndTurnRequest) {
        World().NextPlayer();
        // Cleared after the turn has passed: a request raised meanwhile is dropped.
        m_bEndTurnRequest = false;
    }
}

bool iGame::LoadFromXML(const iMapHeader& header, bool newGame) {
    // Should this load fail, the screens of the game left for it must not stay up.
    m_bLeftForLoad = m_bStarted || m_bLoaded;
    if (m_bStarted) {
        ExitGame(false);
    } else if (m_bLoaded) {
        // Loaded but never started: its world and heroes would stay under the new one.
        TakeDownGame();
    }
    m_bNewGame = newGame;
    m_bStarted = false;
    ItemMgr().OnGameStart();
    if (!World().LoadFromXML(header, true, !newGame)) {
        LOG_ERROR("vd", "failed loading map");
        // Nothing of a half-read file may stay for a later load or a start.
        TakeDownGame();
        return false;
    }
    World().PrepareGame(header.m_curPlayerId, !newGame);
    SoundMap().Init(&World());
    m_bLoaded = true;
    return true;
}

void iGame::StartGame() {
    if (!m_bLoaded) {
        LOG_ERROR("vd", "no loaded game to start");
        return;
    }
    World().StartGame(!m_bNewGame);
    iHero* hero = World().CurHero();
    if (hero && hero->Owner() && hero->Owner() == World().Actor()) SoundMap().SetupEnvSounds(hero->Pos());
    gTutorial.Trigger(TUT_GAME_STARTS);
    m_bStarted = true;
    LOG_INFO("vd", "The game started on day %d", static_cast<int>(World().Day()));
    // Saves keep no mark of a defeat: a player beaten before the save, which then has
    // met a lose condition for good, is out of the game again without being told twice.
    if (!m_bNewGame) {
        for (const auto& player : World().Players())
            if (player.get() != World().CurPlayer() && player->MeetsLoseCondition() != -1) player->SetDefeated();
    }
}

void iGame::ExitGame(bool toMenu) {
    if (!m_bStarted) return;
    AbandonBattle();
    Screens().ClearGameStartedMark();
    if (iMapView* view = View()) view->onMapUnloaded();
    TakeDownGame();
    if (toMenu) Screens().ShowMainMenu();
    m_bStarted = false;
}

void iGame::OnSuspend() {
    SoundMap().ResetEnvSounds();
}

void iGame::onExitToMenu(DialogController* /*dialog*/) {
    ExitGame(true);
}

void iGame::onGameLoadingFinished() {
    const bool leftGame = m_bLeftForLoad;
    m_bLeftForLoad = false;
    if (m_bLoaded) {
        Screens().ShowWorldScreen();
        return;
    }
    // The game the load left is gone: its screens would show an empty world.
    if (leftGame) Screens().ShowMainMenu();
    gDialogMgr.DoModal(std::make_unique<DialogController_Text>(iWideString(), gTextMgr[L"MSG_LOAD_FAILED"]));
}

void iGame::TakeDownGame() {
    SoundMap().Cleanup();
    World().CleanupGameWorld();
    ItemMgr().OnGameEnd();
    m_bLoaded = false;
}

void iGame::ResetState() {
    AbandonBattle();
    DeleteFinishedBattles();
    SoundMap().Cleanup();
    // The old world empties itself first, while Game() may still answer this object
    // for the notices that cleaning up raises.
    m_pWorld->CleanupGameWorld();
    m_pWorld = std::make_unique<iGameWorld>();
    m_bStarted = false;
    m_bLoaded = false;
    m_bNewGame = false;
    m_bEndTurnRequest = false;
    m_bLeftForLoad = false;
}

// ---- Battles.

void iGame::BeginBattle(const iBattleInfo& info, SURF_TYPE surface, int variant, bool automatic) {
    iBattleInfo sides = info;
    if (!sides.assaulter || !sides.defender) {
        LOG_ERROR("vd", "a battle needs two sides");
        sides.Cleanup();
        return;
    }
    if (m_pBattle) {
        LOG_ERROR("vd", "a battle is running already; the new one does not take place");
        sides.Cleanup();
        return;
    }
    if (!automatic && gSettings.GetEntryValue(CET_QUICKCOMBAT) != 0) automatic = true;
    // The player whose turn it is, whoever attacks.
    if (IsHuman(World().CurPlayer()) && gSettings.GetEntryValue(CET_AUTOSAVE) > 0) Autosave();

    iPlayer* attacker = World().FindPlayer(sides.assaulter->Owner());
    const PLAYER_ID defenderId = sides.defender->Owner();
    iPlayer* defender = defenderId == PID_NEUTRAL ? nullptr : World().FindPlayer(defenderId);
    if (IsHuman(attacker) && IsHuman(defender)) automatic = false;
    if (IsComputer(attacker) && (!defender || IsComputer(defender))) automatic = true;
    if (IsHuman(defender) && !IsHuman(attacker) && defender != World().Actor()) World().SetNewActor(defender, true);
    OnHeroStopMoving(World().CurHero());

    std::unique_ptr<iBattleWrapper> driver = MakeBattleDriver(automatic, surface, variant);
    if (!driver) {
        sides.Cleanup();
        return;
    }
    m_pBattle = std::move(driver);
    iBattleWrapper* battle = m_pBattle.get();
    ++m_battleCalls;
    // A battle the placement decides may end (and call EndBattle) before this returns.
    battle->BeginBattle(sides);
    --m_battleCalls;
    DeleteFinishedBattles();
}

std::unique_ptr<iBattleWrapper> iGame::MakeBattleDriver(bool automatic, SURF_TYPE surface, int variant) {
    return NewBattleDriver(automatic, surface, variant);
}

void iGame::EndBattle() {
    // Reached from inside the driver (its update, or its result dialog's callback): it
    // is deleted where the outermost call into it is known to have returned, after the
    // frame's battle step or at the start of the next frame.
    if (m_pBattle) m_finishedBattles.push_back(std::move(m_pBattle));
}

void iGame::AbandonBattle() {
    iBattleWrapper* battle = m_pBattle.get();
    if (!battle) return;
    // Without an outcome the driver's end releases everything silently: no result
    // sound, no dialog, its screen closed.
    ++m_battleCalls;
    battle->OnEndBattle();
    // A driver that did not clean up in its end is cleaned up here.
    if (m_pBattle.get() == battle) battle->CleanupBattle();
    --m_battleCalls;
    EndBattle();
    DeleteFinishedBattles();
}

void iGame::DeleteBattleDrivers() {
    // A driver's destructor may end in code that finishes another battle: take them out
    // first.
    std::vector<std::unique_ptr<iBattleWrapper>> finished = std::move(m_finishedBattles);
    m_finishedBattles.clear();
    finished.clear();
}

// ---- Victory and defeat.

bool iGame::CheckPlayerWinAndLose(iPlayer* player) {
    // A defeated player is out of the game: it neither wins nor loses again.
    if (!m_bStarted || !player || player->IsDefeated()) return false;
    const int32_t won = player->MeetsVictoryCondition();
    if (won != -1) {
        if (player == World().Actor()) {
            OnVictory(static_cast<VICTORY_CONDITION_TYPE>(won));
        } else {
            OnDefeat(LR_OTHER_WON, true);
        }
        return true;
    }
    const int32_t lost = player->MeetsLoseCondition();
    if (lost == -1) return false;
    World().RemovePlayer(player, static_cast<LOSE_REASON>(lost));
    return true;
}

void iGame::OnDefeat(LOSE_REASON /*reason*/, bool /*flag*/) {
    const iPlayer* actor = World().Actor();
    if (!actor || actor->PlayerType() == PT_OBSERVER) return;
    gDialogMgr.DoModal(std::make_unique<DialogController_Text>(iWideString(), gTextMgr[L"DEFEAT"]),
                       std::make_unique<Callback>([](DialogController* dialog) { Game().onExitToMenu(dialog); }));
}

// ---- World events.

iMapView* iGame::View() {
    return Screens().MapView();
}

iWorldController* iGame::Controller() {
    return Screens().WorldController();
}

bool iGame::HiddenFromActor(const iPoint& cell) const {
    const iPlayer* actor = World().Actor();
    return !actor || actor->FogMap().IsHidden(cell);
}

void iGame::OnPlayerChanged(iPlayer* player, bool isActor) {
    if (iWorldController* controller = Controller()) controller->OnPlayerChanged(player, isActor);
}

void iGame::OnPlayerMineralsChanged(iPlayer* player, const iMineralSet& oldSet, const iMineralSet& newSet) {
    if (player != World().Actor()) return;
    if (iWorldController* controller = Controller()) controller->OnPlayerMineralsChanged(player, oldSet, newSet);
}

void iGame::OnPassMapUpdated(iPlayer* player) {
    if (player != World().Actor()) return;
    if (iMapView* view = View()) view->OnPassMapUpdated();
}

void iGame::OnPlayerFogMapUpdated(iPlayer* player, const std::list<FogCircle>& changes, bool all) {
    if (player != World().Actor()) return;
    iMapView* view = View();
    if (!view) return;
    if (all)
        view->OnFogMapUpdated();
    else
        view->OnFogMapUpdated(changes);
}

void iGame::OnCurrentHeroChanged(iPlayer* player, iHero* hero) {
    if (iWorldController* controller = Controller()) controller->OnCurHeroChanged(player, hero);
}

void iGame::OnHeroChanged(iHero* hero) {
    iPlayer* owner = hero ? hero->Owner() : nullptr;
    if (!owner || owner != World().Actor()) return;
    if (iWorldController* controller = Controller()) controller->OnCurHeroChanged(owner, hero);
}

void iGame::OnHeroArmyChanged(iHero* hero) {
    if (iWorldController* controller = Controller()) controller->OnHeroArmyChanged(hero);
}

void iGame::OnCastleGarrisonChanged(iCastle* castle) {
    if (iWorldController* controller = Controller()) controller->OnCastleGarrisonChanged(castle);
}

void iGame::OnAddHero(iHero* hero) {
    if (iWorldController* controller = Controller()) controller->OnHeroListChanged();
    // Those a load brings are drawn with the map.
    if (iMapView* view = View(); view && hero && m_bStarted) view->onHeroAdded(hero);
}

void iGame::OnAddShip(iShip* ship) {
    if (iMapView* view = View(); view && ship && m_bStarted) view->onShipAdded(ship);
}

void iGame::OnDelHero(iHero* hero) {
    if (iWorldController* controller = Controller()) controller->OnHeroListChanged();
    iMapView* view = View();
    if (!view || !hero) return;
    if (HiddenFromActor(hero->Pos())) {
        view->onDisapObjectSilently(hero);
        return;
    }
    view->onDisapObject(hero);
    if (!IsHuman(World().CurPlayer())) return;
    const iPlayer* actor = World().Actor();
    if (!actor || !actor->CurHero()) SoundMap().ResetEnvSounds();
    gSfxMgr.playSound(iWideString(L"hero_defeat"), false);
}

void iGame::OnAddCastle(iCastle* /*castle*/) {
    if (iWorldController* controller = Controller()) controller->OnCastleListChanged();
}

void iGame::OnDelCastle(iCastle* /*castle*/) {
    if (iWorldController* controller = Controller()) controller->OnCastleListChanged();
}

void iGame::OnCastleChanged(iCastle* castle) {
    if (!castle) return;
    iWorldController* controller = Controller();
    if (controller && !HiddenFromActor(castle->Pos())) controller->CenterView(castle->Pos(), false);
    const iPlayer* actor = World().Actor();
    if (!actor || castle->Owner() != actor->PlayerId()) return;
    if (controller) controller->OnCurCastleChanged(castle);
    SoundMap().SetupEnvSounds(castle->Pos());
}

void iGame::OnOwnerableOwnerChanged(iOwnCnst* cnst, PLAYER_ID /*oldOwner*/, PLAYER_ID /*newOwner*/) {
    if (iMapView* view = View()) view->onOwnerableOwnerChanged(cnst);
}

void iGame::OnDisapObject(iBaseMapObject* object) {
    if (!object) return;
    iMapView* view = View();
    if (view && !HiddenFromActor(object->Pos())) {
        // The view removes it when its fade-out ends.
        view->onDisapObject(object);
        return;
    }
    if (view) view->onDisapObjectSilently(object);
    World().RemoveMapObject(object);
}

bool iGame::OnHeroMoveTo(iHero* hero, const iPath::iStep& step) {
    if (!hero) return true;
    const iPoint to = step.Pos();
    const bool plainMove = step.action == PATH_ACT_MOVE || step.action == PATH_ACT_ENTER;
    iMapView* view = View();
    if (HiddenFromActor(hero->Pos()) || HiddenFromActor(to)) {
        if (view && plainMove) view->OnHeroHiddenlyMoved(hero, hero->Pos(), to);
        return true;
    }
    const iGameWorld& world = World();
    if (!plainMove || !view || !world.IsValidPos(to.x, to.y)) return true;
    const iCell& cell = world.GetAt(to.x, to.y);
    const bool road = world.CellObjects().GetAt(to.x, to.y) != nullptr || cell.HasPathElement();
    view->onHeroBeganMoving(hero, hero->Pos(), to, SoundMap().GetHeroMovSound(cell.Surf(iCell::TOP_LEFT), road));
    return false;
}

void iGame::OnHeroStopMoving(iHero* hero) {
    if (iMapView* view = View()) view->onHeroStoppedMoving(hero);
}

void iGame::OnHeroMovesChanged(iHero* hero, unsigned int oldMoves, unsigned int newMoves) {
    if (iWorldController* controller = Controller()) controller->OnHeroMovesChanged(hero, oldMoves, newMoves);
    if (iMapView* view = View()) view->OnHeroMovesChanged(hero, oldMoves, newMoves);
}

void iGame::OnHeroPosChanged(iHero* hero, const iPoint& /*pos*/) {
    if (hero && IsHuman(hero->Owner())) SoundMap().SetupEnvSounds(hero->Pos());
}

void iGame::OnHeroTeleport(iHero* hero, const iPoint& from, const iPoint& to) {
    if (!hero) return;
    iMapView* view = View();
    if (!IsHuman(hero->Owner()) && (HiddenFromActor(from) || HiddenFromActor(to))) {
        if (view) view->OnHeroHiddenlyMoved(hero, from, to);
        return;
    }
    if (hero->Owner() && hero->Owner() == World().Actor()) gSfxMgr.playSound(iWideString(L"visitable_teleport"), false);
    if (view) view->onHeroTeleported(hero, from, to);
}

void iGame::OnDig(const iPoint& cell) {
    if (iMapView* view = View()) view->onDig(cell);
}

void iGame::AddMsg(const iWideString& /*text*/) {
    // The world screen is built on first use.
    View();
}

// ---- Data check.

void iGame::CheckIntegrity() const {
    for (int c = 0; c < CREAT_COUNT; ++c) {
        const auto& sounds = CREAT_DESC[c].sounds;
        const iWideString& name = CREAT_ID[c];
        if (sounds.attack.empty() && sounds.shoot.empty()) LOG_ERROR("vd", "(attack and shoot) no sound: %s", name);
        if (sounds.gethit.empty()) LOG_ERROR("vd", "(gethit) no sound: %s", name);
        if (sounds.dead.empty()) LOG_ERROR("vd", "(death) no sound: %s", name);
        if (CREAT_DESC[c].shots != 0 && sounds.shoot.empty()) LOG_ERROR("vd", "(shoot) no sound: %s", name);
    }
    for (int s = 0; s < MSP_COUNT; ++s) {
        if (SPELL_DESCRIPTORS[s].sounds.empty()) LOG_ERROR("vd", "(spell) no sound: %s", MAGIC_SPELL_ID[s]);
    }
}

// ---- The program's game object.

iGame& Game() {
    if (InstalledGame()) return *InstalledGame();
    return ProgramGame();
}

iGame* InstallGame(iGame* game) {
    iGame* previous = InstalledGame();
    InstalledGame() = game;
    return previous;
}

void ResetGame() {
    if (InstalledGame()) InstalledGame()->ResetState();
    if (!OwnGame()) return;
    OwnGame()->ResetState();
    // Deleted while still the program's game: its heroes and prototypes go back to
    // its own item manager as they are freed.
    delete OwnGame().get();
    (void)OwnGame().release();
}

iItemMgr& ItemMgr() {
    return ProgramGame().ItemManager();
}

void ResetItemMgr() {
    if (OwnGame()) OwnGame()->ResetItemManager();
}
