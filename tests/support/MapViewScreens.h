// The game flow's screens of a run that shows one map view: the world screen holds the
// view given (none: null), with the controller given (none: null), and nothing else
// draws. Installed for the object's life, the screens before it put back after.
#pragma once

#include "game/GameScreens.h"
#include "game/LoadTaskExecutor.h"
#include "game/MapView.h"
#include "game/WorldController.h"

namespace testing_support {

class MapViewScreens : public GameScreens {
public:
    explicit MapViewScreens(iMapView* view, iWorldController* controller = nullptr)
        : m_view(view), m_controller(controller), m_previous(InstallScreens(this)) {}
    ~MapViewScreens() override { InstallScreens(m_previous); }
    MapViewScreens(const MapViewScreens&) = delete;
    MapViewScreens& operator=(const MapViewScreens&) = delete;

    LoadTaskExecutor& RunLoadingScene() override { return m_loading; }
    void ShowMainMenu() override {}
    void ShowWorldScreen() override {}
    void ClearGameStartedMark() override {}
    iMapView* MapView() override { return m_view; }
    iWorldController* WorldController() override { return m_controller; }

private:
    iMapView* m_view;
    iWorldController* m_controller;
    GameScreens* m_previous;
    LoadTaskExecutor m_loading;
};

}  // namespace testing_support
