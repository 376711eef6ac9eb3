// Town constructions: one object for every construction a castle's type and size
// allow, with its build state, and the castle's list of them. The list works out what
// can be built today and hands the castle's day, week, visitor and owner events to the
// constructions that stand. The kinds (CtlCnstKinds.h) give each construction its
// effect; the base has none.
//
// Build states: 0 built; 1 can be built now (every prerequisite stands, the castle may
// build today and the owner can pay); 2 as 1 but the owner cannot pay, or the cost is
// nothing; 3 a prerequisite is missing or the castle may not build today. A new castle
// has every construction in state 3, and states are recomputed only while it has an
// owner.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "core/Enums.h"
#include "core/TypeAware.h"
#include "core/WideString.h"

class iCastle;
class iHero;
class iPlayer;
struct CTLCNST_DESCRIPTOR;
struct iWeekDesc;

class iCtlCnst : public TypeAware {
public:
    IMPLEMENT_TYPE_AWARE(iCtlCnst)

    enum State : int32_t {
        BUILT = 0,
        CAN_BUILD = 1,
        NO_MINERALS = 2,
        NOT_AVAILABLE = 3,
    };

    // State 3. The castle must outlive the construction (it owns it).
    iCtlCnst(iCastle* castle, CTL_CONSTR id);
    ~iCtlCnst() override;
    iCtlCnst(const iCtlCnst&) = delete;
    iCtlCnst& operator=(const iCtlCnst&) = delete;

    // The text of "CTLCNST_" and the construction's name; for an id outside the table,
    // the text of "VOID".
    virtual iWideString Name(CTL_CONSTR id) const;
    virtual iWideString Name() const { return Name(m_id); }
    virtual iWideString Desc() const;
    virtual void OnInit() {}
    virtual void OnBuild() {}
    virtual void NewDay() {}
    virtual void NewWeek(const iWeekDesc& week) { (void)week; }
    virtual void OnVisitorEnter(iHero* hero) { (void)hero; }
    virtual void OnVisitorLeave(iHero* hero) { (void)hero; }
    virtual void OnOwnerChanged(PLAYER_ID newOwner, PLAYER_ID oldOwner) {
        (void)newOwner;
        (void)oldOwner;
    }
    // Whether the hero has had what the construction gives once per hero.
    virtual bool Visited(const iHero* hero) const {
        (void)hero;
        return true;
    }
    // A line on what the construction produced; false, leaving the text, for none.
    virtual bool GetActivityText(iWideString& text) const {
        (void)text;
        return false;
    }

    // State 0 from any state, OnBuild, then Init. Takes no minerals: paying is the
    // castle's work.
    void Build();
    // Built as a saved game lists it: state 0, OnBuild and OnInit. A hero standing in
    // the castle entered long ago, and its record holds what it was given then.
    void Restore();
    // OnInit; then a hero standing in the castle enters the construction at once.
    void Init();

    iCastle* Castle() const { return m_pCastle; }
    CTL_CONSTR Id() const { return m_id; }
    int32_t GetState() const { return m_state; }
    void SetState(int32_t state) { m_state = state; }
    bool IsBuilt() const { return m_state == BUILT; }
    // The construction's row of CTLCNSTS_DESC; an empty row for an id outside it.
    const CTLCNST_DESCRIPTOR& Row() const;

protected:
    // The castle's owner, or null.
    iPlayer* Owner() const;

    iCastle* m_pCastle;  // not owned
    int32_t m_state = NOT_AVAILABLE;
    CTL_CONSTR m_id;
};

class iCtlCnsts {
public:
    explicit iCtlCnsts(iCastle* castle) : m_pCastle(castle) {}
    ~iCtlCnsts();
    iCtlCnsts(const iCtlCnsts&) = delete;
    iCtlCnsts& operator=(const iCtlCnsts&) = delete;

    void Add(std::unique_ptr<iCtlCnst> cnst);
    size_t Count() const { return m_cnsts.size(); }
    // idx below Count().
    iCtlCnst* At(size_t idx) const { return m_cnsts[idx].get(); }
    // The construction with the id, or null when the castle has none.
    iCtlCnst* GetCnst(CTL_CONSTR id) const;
    // In the order they were added (ascending id).
    const std::vector<std::unique_ptr<iCtlCnst>>& Items() const { return m_cnsts; }

    // Each built construction, in list order.
    void NewDay();
    void NewWeek(const iWeekDesc& week);
    void OnVisitorEnter(iHero* hero);
    void OnVisitorLeave(iHero* hero);
    // UpdateState for the new owner, then each built construction's OnOwnerChanged.
    void OnOwnerChanged(bool mayBuildToday, PLAYER_ID newOwner, PLAYER_ID oldOwner);
    // The state of every unbuilt construction anew; nothing while the castle has no
    // owner in the game.
    void UpdateState(bool mayBuildToday);
    // Appends the ids of the unbuilt prerequisites of cnst, direct and through other
    // constructions, each once. A prerequisite the castle lacks counts as unbuilt (it
    // can never stand), and a chain that comes back on itself ends there.
    void DependsList(const iCtlCnst* cnst, std::vector<uint16_t>& out) const;

private:
    void AddDepends(CTL_CONSTR id, std::vector<uint16_t>& out, std::vector<bool>& walked) const;

    iCastle* m_pCastle;  // not owned
    std::vector<std::unique_ptr<iCtlCnst>> m_cnsts;
};
