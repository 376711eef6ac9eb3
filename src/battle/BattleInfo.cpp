/*
 * Pairs the two sides of a fight and answers questions that concern both. The constructors that
 * take a hero allocate a side for each participant and delegate to the one that takes two sides,
 * which prepares them once both exist. The sides then live until Cleanup, as no destructor
 * releases them.
 */
#include "battle/BattleInfo.h"

#include "battle/BattleMember.h"
#include "game/Game.h"
#include "world/GameWorld.h"
#include "world/Player.h"

namespace {

bool IsHumanSide(const iBattleMember* side) {
    // Neutral sides are turned away before the world is asked for a player.
    if (!side || side->Owner() == PID_NEUTRAL) return false;
    const iPlayer* player = Game().World().FindPlayer(side->Owner());
    return player && player->PlayerType() == PT_HUMAN;
}

}  // namespace

iBattleInfo::iBattleInfo(iBattleMember* a, iBattleMember* d) : assaulter(a), defender(d) {
    // A hero assaulter keeps the empty base OnPrepare, so the defender measures itself against an
    // unchanged attacking army.
    if (assaulter) assaulter->OnPrepare(defender);
    if (defender) defender->OnPrepare(assaulter);
}

iBattleInfo::iBattleInfo(iHero* hero, iHero* enemy)
    : iBattleInfo(new iBattleMember_Hero(hero, iBattleMember::ASSAULTER),
                  new iBattleMember_Hero(enemy, iBattleMember::DEFENDER)) {}
iBattleInfo::iBattleInfo(iHero* hero, iCastle* castle)
    : iBattleInfo(new iBattleMember_Hero(hero, iBattleMember::ASSAULTER), new iBattleMember_Castle(castle)) {}
iBattleInfo::iBattleInfo(iHero* hero, iOwnCnst* construction)
    : iBattleInfo(new iBattleMember_Hero(hero, iBattleMember::ASSAULTER), new iBattleMember_OwnCnst(construction)) {}
iBattleInfo::iBattleInfo(iHero* hero, iVisCnst* construction)
    : iBattleInfo(new iBattleMember_Hero(hero, iBattleMember::ASSAULTER), new iBattleMember_VisCnst(construction)) {}
iBattleInfo::iBattleInfo(iHero* hero, iMapItem* item)
    : iBattleInfo(new iBattleMember_Hero(hero, iBattleMember::ASSAULTER), new iBattleMember_MapItem(item)) {}
iBattleInfo::iBattleInfo(iHero* hero, iMapEvent* event)
    : iBattleInfo(new iBattleMember_Hero(hero, iBattleMember::ASSAULTER), new iBattleMember_MapEvent(event)) {}
iBattleInfo::iBattleInfo(iHero* hero, iMapGuard* guard)
    : iBattleInfo(new iBattleMember_Hero(hero, iBattleMember::ASSAULTER), new iBattleMember_MapGuard(guard)) {}

void iBattleInfo::Cleanup() {
    delete assaulter;
    // Clearing the pointer makes a second Cleanup on this object harmless; copies still hold the
    // old address.
    assaulter = nullptr;
    delete defender;
    defender = nullptr;
}

bool iBattleInfo::HasInteractor() const {
    return IsHumanSide(assaulter) || IsHumanSide(defender);
}

int iBattleInfo::InteractorSide() const {
    // The answer is also 1 when neither side is human, so HasInteractor has to be asked
    // separately.
    return IsHumanSide(assaulter) ? 0 : 1;
}

iHero* iBattleInfo::HasArtInBattle(ART_TYPE type) const {
    // A town's side offers its visiting hero here, while guards have no caster and are passed
    // over.
    for (const iBattleMember* side : {assaulter, defender})
        if (side && side->SpellCaster() && side->CasterHasArtifact(type)) return side->SpellCaster();
    return nullptr;
}
