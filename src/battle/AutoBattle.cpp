/*
 * Lets the battle AI act whenever the current group changes, and closes the battle by showing a
 * result where one is due and then cleaning up.
 */
#include "battle/AutoBattle.h"

#include "battle/BattleAI.h"
#include "battle/BattleEnd.h"
#include "battle/BattleEngine.h"
#include "battle/BattleInfo.h"
#include "game/Callback.h"

iAutoBattle::iAutoBattle(bool automatic, SURF_TYPE surface, int32_t backgroundSeed)
    : iBattleWrapper(true, surface, backgroundSeed), m_automaticWish(automatic) {}

iAutoBattle::~iAutoBattle() = default;

void iAutoBattle::OnEndBattle() {
    // A battle left unfinished has nothing to show.
    if (HasOutcome(Result()) && Engine().Info().HasInteractor()) {
        PlayBattleResultSound(Result());
        ShowBattleResult(Result(), Engine(), nullptr);
    }
    // Cleanup comes last because the steps above still read the result and the engine.
    CleanupBattle();
}

void iAutoBattle::OnGroupChanged() {
    bool fleeWanted = false;
    ProcessGroupChangeBattleAI(Engine(), fleeWanted);
}
