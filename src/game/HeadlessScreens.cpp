#include "game/HeadlessScreens.h"

#include "game/Game.h"
#include "platform/Audio.h"
#include "platform/engine/Director.h"
#include "platform/engine/Scheduler.h"

namespace {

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
    engine::Scheduler::Instance().Arm(
        this, "loading_step", [this](float) { stepExecution(); }, kStepInterval, 1);
}

void HeadlessWorldScene::OnEnter() {
    HeadlessScene::OnEnter();
    if (m_gameStarted) return;
    // A failed load leaves no game to start; the game object refuses and says so.
    if (!Game().GameLoaded()) return;
    Game().StartGame();
    m_gameStarted = true;
}

LoadTaskExecutor& HeadlessScreens::RunLoadingScene() {
    engine::Director::Instance().RunWithScene(&LoadingScene());
    return LoadingScene();
}

void HeadlessScreens::ShowMainMenu() {
    engine::Director::Instance().ReplaceScene(&MenuScene());
}

void HeadlessScreens::ShowWorldScreen() {
    engine::Director::Instance().ReplaceScene(&WorldScene());
}

void HeadlessScreens::ClearGameStartedMark() {
    if (m_world) m_world->ClearGameStartedMark();
}

iMapView* HeadlessScreens::MapView() {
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
