// The screens of a run with no presentation: engine scenes that stand in for the
// loading scene, the main menu and the world screen, with their place on the
// director's stack and the behaviour the game flow relies on (the loading scene's
// paced queue, the world screen starting a loaded game on its first entry). They draw
// nothing, and the world screen has no map view or controller. The real screens take
// their place when the presentation exists.
#pragma once

#include <string>

#include "game/GameScreens.h"
#include "game/LoadTaskExecutor.h"
#include "platform/engine/RefPtr.h"
#include "platform/engine/Scene.h"

// A stand-in scene, named for logs and tests ("loading", "menu", "world").
class HeadlessScene : public engine::Scene {
public:
    explicit HeadlessScene(std::string name) : m_name(std::move(name)) {}
    const std::string& Name() const { return m_name; }

private:
    std::string m_name;
};

// The loading scene's place: it runs its queue one task per step, the first when its
// entry transition has finished and each later one 0.1 s after the previous, and
// counts the game-data files that failed to load.
class HeadlessLoadingScene : public HeadlessScene, public LoadTaskExecutor {
public:
    static constexpr float kStepInterval = 0.1f;

    HeadlessLoadingScene() : HeadlessScene("loading") {}
    void OnEnterTransitionDidFinish() override;
    // Game-data files whose reader reported a failure.
    int FailedXmlTasks() const { return m_failedXml; }

protected:
    void onTaskExecuted(const LoadTask& task) override;
    void onExecutionStep() override;

private:
    int m_failedXml = 0;
};

// The world screen's place: its first entry after the mark was cleared starts the
// loaded game, and every entry sets the environment sounds up around the hero or
// castle the player at the screen has selected.
class HeadlessWorldScene : public HeadlessScene {
public:
    HeadlessWorldScene() : HeadlessScene("world") {}
    void OnEnter() override;
    // What an entry does for the game: starts a loaded one unless the mark is set,
    // and sets the environment sounds up.
    void EnterLoadedGame();
    bool GameStartedMark() const { return m_gameStarted; }
    void ClearGameStartedMark() { m_gameStarted = false; }

private:
    bool m_gameStarted = false;
};

class HeadlessScreens : public GameScreens {
public:
    HeadlessScreens() = default;
    HeadlessScreens(const HeadlessScreens&) = delete;
    HeadlessScreens& operator=(const HeadlessScreens&) = delete;

    LoadTaskExecutor& RunLoadingScene() override;
    void ShowMainMenu() override;
    void ShowWorldScreen() override;
    void ClearGameStartedMark() override;
    iMapView* MapView() override;
    iWorldController* WorldController() override;

    // The scenes, each built on first use.
    HeadlessLoadingScene& LoadingScene();
    HeadlessScene& MenuScene();
    HeadlessWorldScene& WorldScene();

private:
    engine::RefPtr<HeadlessLoadingScene> m_loading;
    engine::RefPtr<HeadlessScene> m_menu;
    engine::RefPtr<HeadlessWorldScene> m_world;
};
