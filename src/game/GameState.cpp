#include "game/GameState.h"

#include "catalogue/ItemMgr.h"
#include "core/Descriptors.h"
#include "core/Random.h"
#include "game/DialogManager.h"
#include "game/Game.h"
#include "game/Tutorial.h"
#include "resources/SpriteFrameMgr.h"
#include "resources/SpriteMgr.h"
#include "resources/UnitCache.h"

void ResetGameState() {
    // Open dialogs point at objects of the game; they go before anything they show.
    gDialogMgr.CloseAll();
    // The world hands its heroes back to the pool and its objects point at prototypes,
    // so it goes before the item manager; the prototypes hold sprite ids and descriptor
    // rows' meaning, so they go before those.
    ResetGame();
    ResetItemMgr();
    UnitCache::Reset();
    gSpriteMgr.Reset();
    SpriteFrameMgr::ResetHeroFlagOffsets();
    ResetDescriptorTables();
    gTutorial.Init();
    GameRand().SetState(1);
}
