/*
 * Gives a castle's constructions their texts, their building sequence and their build state. One
 * part serves the single construction, which finds its descriptor row by id and runs its hooks
 * when built or restored. The other is the castle's list, which passes events on to built entries
 * and works out for the unbuilt ones whether they can be built now. That answer comes from the
 * day's permission, the prerequisites and the owner's minerals, in that order.
 */
#include "objects/CtlCnsts.h"

#include <algorithm>

#include "core/CastleDesc.h"
#include "core/EnumNames.h"
#include "core/Log.h"
#include "core/TextMgr.h"
#include "game/Game.h"
#include "objects/Castle.h"
#include "world/Player.h"

namespace {

bool IsCnstId(int32_t id) {
    return id >= 0 && id < CTLCNST_COUNT;
}

}  // namespace

// ---- iCtlCnst --------------------------------------------------------------------------------

iCtlCnst::iCtlCnst(iCastle* castle, CTL_CONSTR id) : m_pCastle(castle), m_id(id) {}

iCtlCnst::~iCtlCnst() = default;

const CTLCNST_DESCRIPTOR& iCtlCnst::Row() const {
    // An id outside the table gets this shared default row, so the returned reference stays valid.
    static const CTLCNST_DESCRIPTOR kNoRow;
    return IsCnstId(m_id) ? CTLCNSTS_DESC[m_id] : kNoRow;
}

iPlayer* iCtlCnst::Owner() const {
    return m_pCastle ? m_pCastle->OwnerPlayer() : nullptr;
}

iWideString iCtlCnst::Name(CTL_CONSTR id) const {
    if (!IsCnstId(id)) return gTextMgr[L"VOID"];
    return gTextMgr[iFormat(L"CTLCNST_%s", CTL_CONSTR_ID[id])];
}

iWideString iCtlCnst::Desc() const {
    // The scout tower shares the observation post's text; a few special buildings have
    // texts of their own, everything else none.
    switch (m_id) {
        case CTLCNST_SCOUT_TOWER:
            return gTextMgr[L"CTLCNST_OBSERVPOST_DESC"];
        case CTLCNST_LODGE:
        case CTLCNST_MERCHANT:
        case CTLCNST_OBSERVPOST:
        case CTLCNST_FORTIFICATION:
        case CTLCNST_HALLOFVALHALLA:
        case CTLCNST_WALLOFKNOWLEDGE:
        case CTLCNST_LIBRARY:
        case CTLCNST_ALTAR:
        case CTLCNST_MANAVORTEX:
        case CTLCNST_TREASURY:
        case CTLCNST_MYSTICPOUND:
        case CTLCNST_NECRAMPLIFIER:
        case CTLCNST_COVEROFDARKNESS:
            return gTextMgr[iFormat(L"CTLCNST_%s_DESC", CTL_CONSTR_ID[m_id])];
        default:
            break;
    }
    // The range test relies on the enum keeping these common constructions contiguous, each with
    // its own description text.
    if (m_id >= CTLCNST_COMMON_MNODE && m_id <= CTLCNST_COMMON_RTURRET)
        return gTextMgr[iFormat(L"CTLCNST_%s_DESC", CTL_CONSTR_ID[m_id])];
    return gTextMgr[L"VOID"];
}

// The state is set before the hooks run, so they already see the construction as built.
void iCtlCnst::Build() {
    m_state = BUILT;
    OnBuild();
    Init();
}

// Unlike Build, this does not make a hero in the castle enter, so restoring serves nobody a second
// time.
void iCtlCnst::Restore() {
    m_state = BUILT;
    OnBuild();
    OnInit();
}

void iCtlCnst::Init() {
    // Must come before the visitor enters: a mage guild draws its spells here and teaches them on
    // entry.
    OnInit();
    if (!m_pCastle) return;
    if (iHero* visitor = m_pCastle->Visitor()) OnVisitorEnter(visitor);
}

// ---- iCtlCnsts -------------------------------------------------------------------------------

iCtlCnsts::~iCtlCnsts() = default;

void iCtlCnsts::Add(std::unique_ptr<iCtlCnst> cnst) {
    // Dropping null here lets the loops below use entries unchecked.
    if (cnst) m_cnsts.push_back(std::move(cnst));
}

iCtlCnst* iCtlCnsts::GetCnst(CTL_CONSTR id) const {
    for (const auto& cnst : m_cnsts)
        if (cnst->Id() == id) return cnst.get();
    return nullptr;
}

// A hook must not call Add, since growing the vector would invalidate this loop.
void iCtlCnsts::NewDay() {
    for (const auto& cnst : m_cnsts)
        if (cnst->IsBuilt()) cnst->NewDay();
}

void iCtlCnsts::NewWeek(const iWeekDesc& week) {
    for (const auto& cnst : m_cnsts)
        if (cnst->IsBuilt()) cnst->NewWeek(week);
}

void iCtlCnsts::OnVisitorEnter(iHero* hero) {
    for (const auto& cnst : m_cnsts)
        if (cnst->IsBuilt()) cnst->OnVisitorEnter(hero);
}

void iCtlCnsts::OnVisitorLeave(iHero* hero) {
    for (const auto& cnst : m_cnsts)
        if (cnst->IsBuilt()) cnst->OnVisitorLeave(hero);
}

void iCtlCnsts::OnOwnerChanged(bool mayBuildToday, PLAYER_ID newOwner, PLAYER_ID oldOwner) {
    // Reads the owner from the castle, not from newOwner, so the castle must already have changed
    // hands.
    UpdateState(mayBuildToday);
    for (const auto& cnst : m_cnsts)
        if (cnst->IsBuilt()) cnst->OnOwnerChanged(newOwner, oldOwner);
}

void iCtlCnsts::UpdateState(bool mayBuildToday) {
    // Without an owning player the states stay as they were.
    if (!m_pCastle || m_pCastle->Owner() == PID_NEUTRAL) return;
    const iPlayer* owner = m_pCastle->OwnerPlayer();
    if (!owner) return;
    std::vector<uint16_t> missing;
    for (const auto& cnst : m_cnsts) {
        if (cnst->IsBuilt()) continue;
        if (!mayBuildToday) {
            cnst->SetState(iCtlCnst::NOT_AVAILABLE);
            continue;
        }
        // DependsList only appends, so leftovers from the previous construction would block this
        // one.
        missing.clear();
        DependsList(cnst.get(), missing);
        if (!missing.empty()) {
            cnst->SetState(iCtlCnst::NOT_AVAILABLE);
            continue;
        }
        // Has() is 0 both when an amount falls short and for a cost of nothing.
        const bool canPay = owner->Minerals().Has(cnst->Row().cost) >= 1;
        cnst->SetState(canPay ? iCtlCnst::CAN_BUILD : iCtlCnst::NO_MINERALS);
    }
}

void iCtlCnsts::DependsList(const iCtlCnst* cnst, std::vector<uint16_t>& out) const {
    if (!cnst) return;
    std::vector<bool> walked(CTLCNST_COUNT, false);
    AddDepends(cnst->Id(), out, walked);
}

void iCtlCnsts::AddDepends(CTL_CONSTR id, std::vector<uint16_t>& out, std::vector<bool>& walked) const {
    if (!IsCnstId(id) || walked[id]) return;
    // Marked before descending, so circular dependencies end.
    walked[id] = true;
    const int ctlType = m_pCastle ? m_pCastle->CastleType() : -1;
    for (const CTLCNST_DEPEND& depend : CTLCNSTS_DESC[id].depends) {
        if (depend.onconstruction == -1) break;
        // Bit n of forcastle stands for castle type n: a mask of 5 applies to types 0 and 2.
        // Without a castle the type is -1 and no dependency counts.
        if (ctlType < 0 || ctlType >= 32 || (depend.forcastle & (1u << ctlType)) == 0) continue;
        if (!IsCnstId(depend.onconstruction)) continue;  // the reader admits no such id
        const auto need = static_cast<uint16_t>(depend.onconstruction);
        if (std::find(out.begin(), out.end(), need) != out.end()) continue;
        const iCtlCnst* prerequisite = GetCnst(static_cast<CTL_CONSTR>(depend.onconstruction));
        if (!prerequisite || !prerequisite->IsBuilt()) out.push_back(need);
        // Built prerequisites are followed too. If A needs B and B needs C, with only B built, A
        // still lists C.
        if (prerequisite) AddDepends(prerequisite->Id(), out, walked);
    }
}
