// A visitable construction: a map object that any hero may enter for an effect.
// Each of the 18 kinds (VisCnstKinds.h) shares this data and its visit.
#pragma once

#include <cstdint>
#include <set>

#include "core/Enums.h"
#include "core/WideString.h"
#include "objects/CnstVisitTerms.h"
#include "objects/MapObject.h"
#include "world/ArmyOwner.h"

class iHero;
class iVisCnstT;
struct iWeekDesc;

class iVisCnst : public iMapCnst, public iArmyOwner, public iCnstVisitTerms {
public:
    // The kinds have no cookie of their own: every kind answers to this one and is
    // told apart by the class of its prototype.
    IMPLEMENT_TYPE_AWARE(iVisCnst)

    // ownDialogs: the kind's effect shows its own dialogs, so the visit skips the
    // standard message with the construction's name. The guard army starts empty.
    iVisCnst(iVisCnstT* proto, const iPoint& pos, bool ownDialogs);
    ~iVisCnst() override;

    iVisCnstT* Proto() const { return m_pProto; }
    bool OwnDialogs() const { return m_bOwnDialogs; }
    // Not empty: the map holds an introduction text for this object.
    const iWideString& CustomMessage() const { return m_customMsg; }

    // Numeric ids of the hero templates whose heroes completed a visit.
    const std::set<uint16_t>& VisitedBy() const { return m_visitedBy; }
    // The hero's visit is forgotten (a hero put into play again visits anew).
    virtual void Unvisit(const iHero* hero);

    // Each new day and week of the world; the kinds that renew something override
    // them.
    virtual void NewDay() {}
    virtual void NewWeek(const iWeekDesc& week) { (void)week; }

protected:
    bool m_bOwnDialogs;
    iWideString m_customMsg;
    std::set<uint16_t> m_visitedBy;
    iVisCnstT* m_pProto;  // not owned
};
