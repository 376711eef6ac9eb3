// The vendaria executable. For now its main job is a headless start: logging,
// the bundled game data through the readers that exist, and a report.
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>

#include "DataFolder.h"
#include "GameData.h"
#include "GeneratedArt.h"
#include "catalogue/ItemMgr.h"
#include "core/Log.h"
#include "core/LogMgr.h"
#include "core/Settings.h"
#include "core/TextMgr.h"
#include "platform/FileUtils.h"
#include "platform/RunMode.h"
#include "platform/engine/Application.h"
#include "resources/DeviceMgr.h"
#include "resources/MapAtlases.h"
#include "resources/SpriteFrameMgr.h"
#include "resources/SpriteMgr.h"
#include "resources/TextureMgr.h"
#include "resources/UnitCache.h"

namespace {

constexpr const char* kAppName = "Vendaria";
constexpr const char* kVersion = "0.1.0";

int RunHeadless() {
    // Stops when the previous run did not end cleanly (looked at only with debug switch 21 off).
    if (!gLogMgr.StartedGame()) return 1;
    LOG_INFO("vd", "%s starting up, version: %s", kAppName, kVersion);
    LOG_INFO("vd", "Resources: %s", platform::FileUtils::Instance().ResourceRoot());
    AddGeneratedResourceRoot();
    gDeviceMgr.Probe();
    if (engine::Application::Instance().QuitRequested()) return 1;
    const int atlasFailures = LoadMapAtlases();
    // The interface atlas of the launch, then the shared textures of the first game.
    int textureFailures = 0;
    const bool largeScreen = gDeviceMgr.InterfaceIdiom() == DeviceMgr::kIdiomLargeScreen;
    LoadTask_Texture textures[] = {LoadTask_Texture(largeScreen ? L"sprites/ipad" : L"sprites/iphone", true, false),
                                   LoadTask_Texture(L"sprites/hero_portraits", true, false),
                                   LoadTask_Texture(L"sprites/battle", true, gDeviceMgr.BattleForceHD()),
                                   LoadTask_Texture(L"spellbook", true, false)};
    for (LoadTask_Texture& task : textures) {
        task.execute();
        if (!task.Succeeded()) ++textureFailures;
    }
    const int failures = LoadGameData().failed;

    // What the renderer's initialisation builds from the sprite set.
    gSpriteMgr.cacheSprites();
    gTextureMgr.cacheOverlandTextures();
    LOG_INFO("vd", "%s", MapSpritesSummary());
    LOG_INFO("vd", "%s", UnitCacheSummary());
    LOG_INFO("vd", "%s", TexturesSummary());
    const SpriteFrameMgr::FrameCheck interfaceFrames = gSpriteFrameMgr.CheckInterfaceFrames();
    LOG_INFO("vd", "Interface frames: %d looked up, %d missing", interfaceFrames.checked,
             static_cast<int>(interfaceFrames.missing.size()));

    // The end of the start-up loading: the settings, then what the game object's
    // initialisation builds from the spells file, then the texts of every language.
    gSettings.Init();
    ItemMgr().InitSpells();
    LOG_INFO("vd", "%s", ItemMgr().SpellMgr().Summary());
    const bool spellsBuilt = ItemMgr().SpellMgr().BuiltCount() == MSP_COUNT;
    const bool textsLoaded = gTextMgr.LoadTranslations(false);
    LOG_INFO("vd", "Texts: %d keys in %d languages", static_cast<int>(gTextMgr.KeyCount()),
             static_cast<int>(gTextMgr.LanguageCodes().size()));
    return failures == 0 && atlasFailures == 0 && textureFailures == 0 && interfaceFrames.missing.empty() &&
                   spellsBuilt && textsLoaded
               ? 0
               : 1;
}

}  // namespace

int main(int argc, char** argv) {
    // $VENDARIA_DATA or the source tree's data/ unless --data names another.
    std::string dataFolder = platform::FileUtils::Instance().ResourceRoot();
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--data") == 0) {
            if (i + 1 == argc) {
                std::fprintf(stderr, "vendaria: --data needs a folder\n");
                return 2;
            }
            dataFolder = argv[++i];
        } else if (std::strcmp(argv[i], "--help") == 0) {
            std::printf("usage: vendaria [--data <folder>]\n");
            return 0;
        } else {
            std::fprintf(stderr, "vendaria: unknown argument %s\n", argv[i]);
            return 2;
        }
    }
    // Before logging starts: a wrong folder leaves no log behind.
    std::string error;
    if (!SelectDataFolder(dataFolder, error)) {
        std::fprintf(stderr, "vendaria: %s\n", error.c_str());
        return 2;
    }
    // The start draws nothing: no display, and sounds played into SDL's dummy driver.
    platform::SetRunMode(platform::RunMode::kHeadless);
    gLogMgr.Init();
    const int result = RunHeadless();
    gLogMgr.Deinit();
    return result;
}
