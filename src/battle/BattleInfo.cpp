#include "battle/BattleInfo.h"

#include "battle/BattleMember.h"

iBattleInfo::iBattleInfo(iBattleMember* a, iBattleMember* d) : assaulter(a), defender(d) {
    if (assaulter) assaulter->OnPrepare(defender);
    if (defender) defender->OnPrepare(assaulter);
}

void iBattleInfo::Cleanup() {
    delete assaulter;
    assaulter = nullptr;
    delete defender;
    defender = nullptr;
}
