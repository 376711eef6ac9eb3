/*
 * Runs the loading steps by forwarding each one to the game object or the map view, both looked up
 * when the task executes, not when it is queued. The map load must come before the render list and
 * the pictures, which work on the loaded world.
 */
#include "game/GameLoadTasks.h"

#include "game/Game.h"
#include "game/GameScreens.h"
#include "game/LoadTaskExecutor.h"
#include "game/MapView.h"

// Slots that may be human or computer, computer only, then either again become human, computer,
// computer. A human-only slot leaves humanGiven false, so a later either-slot still becomes human.
// The reordering comes last because it needs the kinds chosen.
void LoadTask_LoadMap::AssignPlayers(iMapHeader& header) {
    bool humanGiven = false;
    for (iMapHeader::iPlayerInfo& slot : header.m_players) {
        switch (slot.m_typeMask) {
            case PTM_HUMAN_ONLY:
                slot.m_type = PT_HUMAN;
                break;
            case PTM_COMPUTER_ONLY:
                slot.m_type = PT_COMPUTER;
                break;
            case PTM_HUMAN_OR_COMPUTER:
                slot.m_type = humanGiven ? PT_COMPUTER : PT_HUMAN;
                humanGiven = true;
                break;
            default:
                break;
        }
    }
    header.ReorderPlayers();
    header.m_difficulty = DIFF_NORMAL;
}

// Changes the task's own copy of the header, so the caller's may be gone by now.
void LoadTask_LoadMap::execute() {
    AssignPlayers(m_header);
    if (Game().LoadFromXML(m_header, m_newGame)) return;
    // The game object has reported the failure and taken the half-built game down.
    if (LoadTaskExecutor* executor = Executor()) executor->dropGameTasks();
}

// Queued after the XML tasks, since it checks the creatures they load.
void LoadTask_IntegrityCheck::execute() {
    Game().CheckIntegrity();
}

void LoadTask_InitRender::execute() {
    if (iMapView* view = Screens().MapView()) view->initRender();
}

void LoadTask_PrewarmShaders::execute() {
    if (iMapView* view = Screens().MapView()) view->prewarmShaders();
}

void LoadTask_PrepareRenderList::execute() {
    if (iMapView* view = Screens().MapView()) view->onMapLoaded();
}

void LoadTask_PuzzleRender::execute() {
    if (iMapView* view = Screens().MapView()) view->renderPuzzleMap();
}

void LoadTask_BirdviewRender::execute() {
    if (iMapView* view = Screens().MapView()) view->renderBirdView();
}

void LoadTask_FullPrerender::execute() {
    if (iMapView* view = Screens().MapView()) view->fullPrerender();
}
