#include "HeadlessReport.h"

#include "GameData.h"
#include "catalogue/ItemMgr.h"
#include "core/Log.h"
#include "core/TextMgr.h"
#include "game/HeadlessScreens.h"
#include "game/LoadTask.h"
#include "resources/DeviceMgr.h"
#include "resources/MapAtlases.h"
#include "resources/SpriteFrameMgr.h"
#include "resources/SpriteMgr.h"
#include "resources/TextureMgr.h"
#include "resources/UnitCache.h"

bool RunHeadlessReport(const HeadlessLoadingScene& preload) {
    // What the game object's initialisation built from the spells file, and the texts.
    LOG_INFO("vd", "%s", ItemMgr().SpellMgr().Summary());
    const bool spellsBuilt = ItemMgr().SpellMgr().BuiltCount() == MSP_COUNT;
    const size_t languages = gTextMgr.LanguageCodes().size();
    LOG_INFO("vd", "Texts: %d keys in %d languages", static_cast<int>(gTextMgr.KeyCount()),
             static_cast<int>(languages));
    // English and the translations of every language file.
    const bool textsLoaded = languages == static_cast<size_t>(iGlobalTextMgr::kLangFileCount) + 1;

    const int atlasFailures = LoadMapAtlases();
    int textureFailures = 0;
    LoadTask_Texture textures[] = {LoadTask_Texture(L"sprites/hero_portraits", true, false),
                                   LoadTask_Texture(L"sprites/battle", true, gDeviceMgr.BattleForceHD()),
                                   LoadTask_Texture(L"spellbook", true, false)};
    for (LoadTask_Texture& task : textures) {
        task.execute();
        if (!task.Succeeded()) ++textureFailures;
    }
    // The spells file came with the preload; the report counts it with the rest.
    GameDataLoad before;
    before.failed = preload.FailedXmlTasks();
    before.loaded = 1 - before.failed;
    const int failures = LoadGameData(1, before).failed;

    // What the renderer's initialisation builds from the sprite set.
    gSpriteMgr.cacheSprites();
    gTextureMgr.cacheOverlandTextures();
    LOG_INFO("vd", "%s", MapSpritesSummary());
    LOG_INFO("vd", "%s", UnitCacheSummary());
    LOG_INFO("vd", "%s", TexturesSummary());
    const SpriteFrameMgr::FrameCheck interfaceFrames = gSpriteFrameMgr.CheckInterfaceFrames();
    LOG_INFO("vd", "Interface frames: %d looked up, %d missing", interfaceFrames.checked,
             static_cast<int>(interfaceFrames.missing.size()));
    return failures == 0 && atlasFailures == 0 && textureFailures == 0 && interfaceFrames.missing.empty() &&
           spellsBuilt && textsLoaded;
}
