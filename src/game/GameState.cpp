#include "game/GameState.h"

#include "catalogue/ItemMgr.h"
#include "core/Descriptors.h"
#include "core/Random.h"
#include "game/DialogManager.h"
#include "resources/SpriteFrameMgr.h"
#include "resources/SpriteMgr.h"
#include "resources/UnitCache.h"

void ResetGameState() {
    // Open dialogs point at objects of the game; they go before anything they show.
    gDialogMgr.CloseAll();
    // The prototypes hold sprite ids and descriptor rows' meaning, so they go first.
    ResetItemMgr();
    UnitCache::Reset();
    gSpriteMgr.Reset();
    SpriteFrameMgr::ResetHeroFlagOffsets();
    ResetDescriptorTables();
    GameRand().SetState(1);
}
