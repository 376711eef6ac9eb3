/*
 * Carries the game flow through scenes that draw nothing: screen changes become director calls,
 * and the loading queue paces itself through the scheduler. Each step that ran a task arms one
 * timer for the next, so the step that finds the queue empty ends the chain. Whether a world entry
 * starts a game hangs on one flag in the world scene, set after the start and cleared from
 * outside.
 */
#include "game/HeadlessScreens.h"

#include "game/Game.h"
#include "game/SoundMap.h"
#include "objects/Castle.h"
#include "platform/Audio.h"
#include "platform/engine/Director.h"
#include "platform/engine/Scheduler.h"
#include "world/Hero.h"
#include "world/Player.h"

namespace {

// Answers a reference to the pointer, so the same function serves reading and installing.
GameScreens*& InstalledScreens() {
    static GameScreens* screens = nullptr;
    return screens;
}

}  // namespace

GameScreens& Screens() {
    if (InstalledScreens()) return *InstalledScreens();
    static HeadlessScreens own;
    return own;
}

GameScreens* InstallScreens(GameScreens* screens) {
    GameScreens* previous = InstalledScreens();
    InstalledScreens() = screens;
    return previous;
}

void HeadlessLoadingScene::OnEnterTransitionDidFinish() {
    HeadlessScene::OnEnterTransitionDidFinish();
    platform::GetAudio().PlayBackgroundMusic("music/menu.mp3", true);
    stepExecution();
}

void HeadlessLoadingScene::onTaskExecuted(const LoadTask& task) {
    if (const auto* xml = dynamic_cast<const LoadTask_XML*>(&task); xml && !xml->Succeeded()) ++m_failedXml;
}

void HeadlessLoadingScene::onExecutionStep() {
    // One firing per arm: with two tasks, steps run at 0 and 0.1 s, and a third at 0.2 s finds the
    // queue empty.
    engine::Scheduler::Instance().Arm(
        this, "loading_step", [this](float) { stepExecution(); }, kStepInterval, 1);
}

void HeadlessWorldScene::OnEnter() {
    HeadlessScene::OnEnter();
    EnterLoadedGame();
}

void HeadlessWorldScene::EnterLoadedGame() {
    iGame& game = Game();
    // A failed load leaves no game to start.
    if (!m_gameStarted && game.GameLoaded()) {
        game.StartGame();
        m_gameStarted = true;
    }
    // Every entry: the sounds around what the player at the screen has selected.
    const iPlayer* actor = game.World().Actor();
    // Without an actor, or with neither hero nor castle selected, no sounds are set up here. A
    // selected hero wins over a castle.
    if (!actor) return;
    if (const iHero* hero = actor->CurHero())
        game.SoundMap().SetupEnvSounds(hero->Pos());
    else if (const iCastle* castle = actor->CurCastle())
        game.SoundMap().SetupEnvSounds(castle->Pos());
}

LoadTaskExecutor& HeadlessScreens::RunLoadingScene() {
    // The scene enters in the next frame step, which leaves the caller time to fill the returned
    // queue.
    engine::Director::Instance().RunWithScene(&LoadingScene());
    return LoadingScene();
}

void HeadlessScreens::ShowMainMenu() {
    engine::Director::Instance().ReplaceScene(&MenuScene());
}

void HeadlessScreens::ShowWorldScreen() {
    engine::Director& director = engine::Director::Instance();
    HeadlessWorldScene& world = WorldScene();
    if (director.RunningScene() != &world) {
        director.ReplaceScene(&world);
        return;
    }
    // A game loaded from the world screen itself: replacing the scene by itself enters
    // nothing, so the next frame enters the loaded game as an entry would.
    engine::Scheduler::Instance().ScheduleOnce(
        &world, "start_loaded_game", [&world](float) { world.EnterLoadedGame(); }, 0.0f);
}

void HeadlessScreens::ClearGameStartedMark() {
    // Does not go through WorldScene(): a scene not built yet starts with the mark clear, so there
    // is no need to build it.
    if (m_world) m_world->ClearGameStartedMark();
}

iMapView* HeadlessScreens::MapView() {
    // Called only for its side effect of building the scene.
    WorldScene();
    return nullptr;
}

iWorldController* HeadlessScreens::WorldController() {
    WorldScene();
    return nullptr;
}

HeadlessLoadingScene& HeadlessScreens::LoadingScene() {
    if (!m_loading) m_loading = engine::MakeRef<HeadlessLoadingScene>();
    return *m_loading;
}

HeadlessScene& HeadlessScreens::MenuScene() {
    if (!m_menu) m_menu = engine::MakeRef<HeadlessScene>("menu");
    return *m_menu;
}

HeadlessWorldScene& HeadlessScreens::WorldScene() {
    if (!m_world) m_world = engine::MakeRef<HeadlessWorldScene>();
    return *m_world;
}
