// The two sides of a battle. The object or hero that starts a fight builds it and
// hands it on; the engine and the driver keep copies of the two pointers, and Cleanup
// on any one copy deletes the sides for all of them.
#pragma once

#include "core/Enums.h"

class iBattleMember;
class iCastle;
class iHero;
class iMapEvent;
class iMapGuard;
class iMapItem;
class iOwnCnst;
class iVisCnst;

class iBattleInfo {
public:
    // No sides, as the engine holds it until a battle begins.
    iBattleInfo() = default;
    // Takes both sides and prepares them: the assaulter against the defender first.
    iBattleInfo(iBattleMember* assaulter, iBattleMember* defender);
    // A hero attacks another hero, a town, the guards of a construction, of an item or
    // of an event, or a wandering guard; both sides are made and prepared.
    iBattleInfo(iHero* hero, iHero* enemy);
    iBattleInfo(iHero* hero, iCastle* castle);
    iBattleInfo(iHero* hero, iOwnCnst* construction);
    iBattleInfo(iHero* hero, iVisCnst* construction);
    iBattleInfo(iHero* hero, iMapItem* item);
    iBattleInfo(iHero* hero, iMapEvent* event);
    iBattleInfo(iHero* hero, iMapGuard* guard);

    // Deletes the assaulter, then the defender, and forgets both.
    void Cleanup();

    // A side belongs to a human player, the assaulter's asked first.
    bool HasInteractor() const;
    // The side the outcome is shown from: 0 when the assaulter is a human player's, else 1.
    int InteractorSide() const;
    // The casting hero of the assaulter, else of the defender, who wears an artifact of
    // the type; null when neither does.
    iHero* HasArtInBattle(ART_TYPE type) const;

    iBattleMember* assaulter = nullptr;
    iBattleMember* defender = nullptr;
};
