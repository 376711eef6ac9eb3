// The built dwellings of a castle that have creatures for sale, strongest creatures
// first (equal levels in the castle's order), and the computer player's purchases from
// them: what some minerals could buy, and buying up to a wanted army power. A manager
// is made where it is needed and lives for that one call.
#pragma once

#include <cstdint>

#include "core/SortArray.h"

class iArmyOwner;
class iCastle;
class iDwellCtlCnst;
class iMineralSet;
class iPlayer;

class iDwellMgr {
public:
    explicit iDwellMgr(iCastle* castle);

    // The dwellings listed anew: built ones with creatures available.
    void Update();
    // The army power the minerals could buy, dwelling by dwelling; nothing is bought.
    uint32_t MaxRecruit(const iMineralSet& minerals) const;
    // Buys creatures for the army owner until its army's power reaches the target: from
    // each dwelling in turn, while the owner has room for its creature, as many as the
    // castle owner can pay and the target needs (one more than the shortfall divided by
    // the creature's power, so the last purchase reaches the target). spent grows by
    // what was paid. On impossible difficulty in a single-player game every 10 bought
    // bring one more.
    void Recruit(iArmyOwner& owner, uint64_t target, iMineralSet& spent);

    const iSortArray<iDwellCtlCnst*>& Dwellings() const { return m_dwellings; }
    iPlayer* Owner() const { return m_pOwner; }

private:
    iPlayer* m_pOwner;  // the castle's owner; not owned
    iCastle* m_pCastle;
    iSortArray<iDwellCtlCnst*> m_dwellings;  // keyed by 255 - the creature's level
};
