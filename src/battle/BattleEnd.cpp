/*
 * Tells whether a battle was decided, picks the win or lose sound by the ownership of the winning
 * side, and opens the modal result dialog before it stops the music.
 */
#include "battle/BattleEnd.h"

#include "battle/BattleMember.h"
#include "battle/BattleResult.h"
#include "game/BattleResultDialog.h"
#include "game/Callback.h"
#include "game/DialogManager.h"
#include "game/Game.h"
#include "resources/MusicMgr.h"
#include "resources/SfxMgr.h"
#include "world/GameWorld.h"
#include "world/Player.h"

bool HasOutcome(const iBattleResult& result) {
    return result.winner != nullptr && result.loser != nullptr;
}

void PlayBattleResultSound(const iBattleResult& result) {
    if (!result.winner) return;
    const iPlayer* actor = Game().World().Actor();
    // Without an actor the lose sound plays, since a win needs both an actor and a matching player
    // id.
    const bool won = actor && result.winner->Owner() == actor->PlayerId();
    gSfxMgr.playSound(won ? L"battle/combat_win" : L"battle/combat_lose", false);
}

void ShowBattleResult(const iBattleResult& result, const iBattleEngine& engine, std::unique_ptr<Callback> onClosed) {
    gDialogMgr.DoModal(std::make_unique<DialogController_BattleResult>(result, engine), std::move(onClosed));
    gMusicMgr.stopMusic();
}
