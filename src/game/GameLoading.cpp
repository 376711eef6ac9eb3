// The game object's loading and saving of games, and the frames a run without screens
// plays while a game loads.
#include "game/GameLoading.h"

#include <filesystem>
#include <memory>
#include <string>
#include <system_error>

#include "core/Log.h"
#include "core/TextMgr.h"
#include "game/DialogManager.h"
#include "game/Game.h"
#include "game/GameDataFiles.h"
#include "game/GameLoadTasks.h"
#include "game/LoadingDialog.h"
#include "game/MapHeaderReader.h"
#include "game/SaveManager.h"
#include "game/XmlMapWrite.h"
#include "platform/Clock.h"
#include "platform/FileUtils.h"
#include "platform/engine/Director.h"
#include "resources/DeviceMgr.h"
#include "resources/MapAtlases.h"
#include "world/GameWorld.h"
#include "world/MapEnum.h"
#include "world/MapHeader.h"

// ---- Loading.

namespace {

// A path that names nothing, or a folder, is told as such before the header's failure:
// that alone would leave the player guessing.
bool PathIsAFile(const iWideString& path, bool newGame) {
    const char* what = newGame ? "map" : "saved game";
    const std::string name = path.toUTF().Std();
    if (name.empty()) {
        LOG_ERROR("vd", "no %s file is named", what);
        return false;
    }
    // A relative path is a packaged map, found as the reader finds it.
    const std::string full = name.front() == '/' ? name : platform::FileUtils::Instance().FindResourceFile(name);
    std::error_code ec;
    const std::filesystem::file_status status = std::filesystem::status(full.empty() ? name : full, ec);
    if (!std::filesystem::exists(status)) {
        LOG_ERROR("vd", "the %s %s does not exist", what, path);
        return false;
    }
    if (std::filesystem::is_directory(status)) {
        LOG_ERROR("vd", "the %s %s is a folder, not a file", what, path);
        return false;
    }
    return true;
}

}  // namespace

void iGame::finishLoading(LoadTaskExecutor* executor) {
    if (!executor) {
        LOG_WARN("vd", "no loading queue to put the shared loading tasks on");
        return;
    }
    if (m_bOncePerRunQueued) return;
    executor->addTask(new LoadTask_Texture(L"sprites/hero_portraits", true, false));
    executor->addTask(new LoadTask_Texture(L"sprites/battle", true, gDeviceMgr.BattleForceHD()));
    executor->addTask(new LoadTask_Texture(L"spellbook", true, false));
    for (const std::string& atlas : MapAtlasNames(gDeviceMgr))
        executor->addTask(new LoadTask_Texture(iWideString(atlas), false, false));
    executor->addTask(new LoadTask_PrewarmShaders);
    for (const GameDataReader& file : GameDataOfAGame()) executor->addTask(new LoadTask_XML(file.path, file.load));
    executor->addTask(new LoadTask_InitRender);
    executor->addTask(new LoadTask_IntegrityCheck);
    m_bOncePerRunQueued = true;
}

bool iGame::OpenLoading(const iWideString& path, bool newGame) {
    if (DialogController_Loading::Alive() > 0) {
        // Its dialog could not close under a second one, and the two worlds would mix.
        LOG_ERROR("vd", "a game is loading already; not loading: %s", path);
        return false;
    }
    iMapHeader header;
    header.m_fileName = path;
    if (!PathIsAFile(path, newGame) || !xmlMapReadHeader(header)) {
        if (newGame)
            LOG_ERROR("vd", "failed reading map header at file: %s", path);
        else
            LOG_ERROR("vd", "failed reading saved game header at file: %s", path);
        return false;
    }
    OpenLoading(header, newGame);
    return true;
}

void iGame::OpenLoading(const iMapHeader& header, bool newGame) {
    // A battle ends as leaving the game ends it, before the dialog opens over it: it
    // would otherwise play on under the loading until the world is taken down.
    AbandonBattle();
    LOG_INFO("vd", "%s %s", newGame ? "New game on" : "Loading the saved game", header.m_fileName);
    auto dialog = std::make_unique<DialogController_Loading>();
    dialog->completionTarget = this;
    dialog->completionFunction = engine::MakeCallFunc(&iGame::onGameLoadingFinished);
    finishLoading(dialog.get());
    dialog->addTask(new LoadTask_LoadMap(header, newGame));
    dialog->addTask(new LoadTask_PrepareRenderList);
    dialog->addTask(new LoadTask_PuzzleRender);
    dialog->addTask(new LoadTask_BirdviewRender);
    dialog->addTask(new LoadTask_FullPrerender);
    auto* opened = static_cast<DialogController_Loading*>(gDialogMgr.DoModal(std::move(dialog)));
    opened->Open();
}

void iGame::Load(const iWideString& path) {
    OpenLoading(path, false);
}

void iGame::Quickload() {
    Load(gSaveManager.getQuickSavePath());
}

void iGame::Autoload() {
    Load(gSaveManager.getAutosavePath());
}

void iGame::Load(int slot) {
    Load(gSaveManager.getSlotPath(slot));
}

void iGame::onNewGame() {
    if (gMapEnum.Count() == 0) {
        LOG_ERROR("vd", "new game: there is no map to start");
        gDialogMgr.DoModal(std::make_unique<DialogController_Text>(iWideString(), gTextMgr[L"MSG_NO_MAPS"]));
        return;
    }
    if (DialogController_Loading::Alive() > 0) {
        LOG_ERROR("vd", "a game is loading already; no new game");
        return;
    }
    OpenLoading(gMapEnum.GetScenListItem(0), true);
}

bool iGame::NewGame(const iWideString& mapPath) {
    return OpenLoading(mapPath, true);
}

// ---- Saving.

bool iGame::SaveTo(const iWideString& path) {
    // An empty world would replace a good save with nothing worth loading.
    if (World().CellCount() == 0) {
        LOG_ERROR("vd", "there is no game to save");
        LOG_ERROR("vd", "failed saving game to file: %s", path);
        return false;
    }
    if (path.Empty() || !xmlMapWrite(World(), path)) {
        LOG_ERROR("vd", "failed saving game to file: %s", path);
        return false;
    }
    return true;
}

void iGame::Save(const iWideString& path) {
    SaveTo(path);
}

void iGame::Save(int slot) {
    Save(gSaveManager.getSlotPath(slot));
}

void iGame::Autosave() {
    Save(gSaveManager.getAutosavePath());
}

void iGame::Quicksave() {
    Save(gSaveManager.getQuickSavePath());
}

// ---- A run without screens.

bool RunGameLoading(const iWideString& path, bool newGame, platform::ManualClock& clock, int frameLimit) {
    iGame& game = Game();
    if (!game.OpenLoading(path, newGame)) return false;
    engine::Director& director = engine::Director::Instance();
    for (int frame = 0; frame < frameLimit; ++frame) {
        director.StepFrame();
        clock.Advance(kLoadingFrameSeconds);
        if (DialogController_Loading::Alive() > 0) continue;
        // The queue is done: the world screen comes with the next frame and starts the
        // game on its entry.
        if (game.Started()) return true;
        if (!game.GameLoaded()) {
            LOG_ERROR("vd", "the game did not load: %s", path);
            return false;
        }
    }
    LOG_ERROR("vd", "the game did not start within %d frames: %s", frameLimit, path);
    return false;
}
