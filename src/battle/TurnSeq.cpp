#include "battle/TurnSeq.h"

#include <algorithm>
#include <iterator>

#include "battle/BattleArmy.h"
#include "battle/BattleGroup.h"
#include "battle/BattleMember.h"
#include "battle/BattleUnit.h"
#include "battle/BattleWrapper.h"
#include "core/Log.h"
#include "platform/Log.h"

namespace {

constexpr const char* kLogGroup = "battle_engine";

// The unit of a creature group, told by its kind, which no other class of unit has: no
// virtual call at every turn. Null for any other unit.
iBattleUnit_CreatGroup* GroupUnitOf(iBattleUnit* unit) {
    return unit && unit->GetKind() == iBattleUnit::CREAT_GROUP ? static_cast<iBattleUnit_CreatGroup*>(unit) : nullptr;
}

// The debug lines of a step, for a listener: out of the way of the step itself.
[[gnu::cold]] [[gnu::noinline]] void LogSelected(iBattleUnit* unit) {
    LOG_DEBUG(kLogGroup, "Select new unit: ");
    DumpBattleUnit(unit);
    LOG_DEBUG(kLogGroup, "\r\n");
}

}  // namespace

iTurnSeq::iTurnSeq(iBattleWrapper* driver) : m_wrapper(driver) {}

iTurnSeq::~iTurnSeq() = default;

const iBattleGroup* iTurnSeq::GroupOf(GroupUnit unit) {
    return unit->GetCreatGroup();
}

int32_t iTurnSeq::SortKey(const iBattleGroup* group) {
    return 20 * group->Speed() - group->Pos().y;
}

int32_t iTurnSeq::WaitKey(const iBattleGroup* group) {
    return group->Pos().y - 20 * group->Speed();
}

int32_t iTurnSeq::SideOf(const iBattleGroup* group) {
    return group->Member() && group->Member()->GetSide() == iBattleMember::DEFENDER ? 1 : 0;
}

bool iTurnSeq::CanActIn(const iBattleGroup* group, int32_t round) {
    return group->IsAlive() && group->CanAct(round);
}

void iTurnSeq::Insert(Ordered& ordered, GroupUnit unit, int32_t key) {
    auto at = ordered.end();
    while (at != ordered.begin() && (at - 1)->key > key) --at;
    ordered.insert(at, Ranked{key, unit});
}

iTurnSeq::Removal iTurnSeq::Remove(Ordered& ordered, GroupUnit unit) {
    for (size_t i = ordered.size(); i-- > 0;) {
        if (ordered[i].unit == unit) {
            const Removal removal = i + 1 == ordered.size() ? Removal::LAST : Removal::INNER;
            ordered.erase(ordered.begin() + static_cast<std::ptrdiff_t>(i));
            return removal;
        }
    }
    return Removal::NONE;
}

void iTurnSeq::Resort(Ordered& ordered, int32_t round, KeyOf key, List<GroupUnit>& unable) {
    size_t kept = 0;
    for (const Ranked& entry : ordered) {
        const iBattleGroup* group = GroupOf(entry.unit);
        if (CanActIn(group, round))
            ordered[kept++] = Ranked{key(group), entry.unit};
        else
            unable.push_back(entry.unit);
    }
    ordered.resize(kept);
    SortStable(ordered);
}

void iTurnSeq::SortStable(Ordered& ordered) {
    // An insertion sort: the order is mostly the one of the last rebuild.
    for (size_t i = 1; i < ordered.size(); ++i) {
        const Ranked entry = ordered[i];
        size_t j = i;
        for (; j > 0 && ordered[j - 1].key > entry.key; --j) ordered[j] = ordered[j - 1];
        ordered[j] = entry;
    }
}

int32_t iTurnSeq::KeptRounds() const {
    return m_wrapper && !m_wrapper->ShowsLaterRounds() ? 1 : ROUNDS;
}

iTurnSeq::GroupUnit iTurnSeq::UnitOf(iBattleGroup* group) {
    // A new round asks for the groups in army order, as the units were made: the search
    // starts after the group found last.
    const size_t count = m_groupUnits.size();
    size_t at = m_lastFound;
    for (size_t n = 0; n < count; ++n) {
        if (++at >= count) at = 0;
        if (m_groupUnits[at]->GetCreatGroup() == group) {
            m_lastFound = at;
            return m_groupUnits[at];
        }
    }
    GroupUnit made = &m_groupUnitStore.emplace_back(group);
    m_groupUnits.push_back(made);
    m_lastFound = m_groupUnits.size() - 1;
    return made;
}

iTurnSeq::Slot iTurnSeq::MakeTurretSlot(iCastleFort::ElementType tower) {
    Slot slot;
    for (const std::unique_ptr<iBattleUnit>& unit : m_units) {
        const auto* kept = DynamicCast<iBattleUnit_Turret>(unit.get());
        if (kept && kept->Element() == tower && kept->Owner() == m_defenderSide) {
            slot.unit = unit.get();
            return slot;
        }
    }
    m_units.push_back(std::make_unique<iBattleUnit_Turret>(m_defenderSide, m_wrapper, tower));
    slot.unit = m_units.back().get();
    return slot;
}

void iTurnSeq::SetSpellCaster(std::unique_ptr<iBattleUnit_Hero> caster) {
    m_spellCaster = std::move(caster);
}

void iTurnSeq::DropCurUnit() {
    m_curUnit = Slot();
}

void iTurnSeq::Reserve(size_t groups) {
    const int32_t kept = KeptRounds();
    // A round's sequence also holds the towers and the catapult.
    const size_t slots = groups + std::size(iCastleFort::TURRET_TOWERS) + 1;
    for (int32_t r = 0; r < kept; ++r) {
        m_sequence[r].reserve(slots);
        m_unable[r].reserve(groups);
        for (Ordered& ordered : m_ordered[r]) ordered.reserve(groups);
    }
    for (Ordered& waiting : m_waiting) waiting.reserve(groups);
    m_stay.reserve(groups);
    m_groupUnits.reserve(groups);
}

void iTurnSeq::NewRoundSequence(iBattleArmy& assaulter, iBattleArmy& defender, const iCastleFort* fort) {
    m_stale = true;
    for (int32_t r = 0; r < ROUNDS; ++r) {
        for (Ordered& ordered : m_ordered[r]) {
            for (const Ranked& entry : ordered) Unwatch(entry.unit);
            ordered.clear();
        }
        for (GroupUnit unit : m_unable[r]) Unwatch(unit);
        m_unable[r].clear();
    }
    const int32_t kept = KeptRounds();
    // The groups and a summoned one or two; once for the battle unless more are summoned.
    const size_t groups = assaulter.Count() + defender.Count() + 2;
    if (groups > m_reservedGroups || kept > m_reservedKept) {
        Reserve(groups);
        m_reservedGroups = groups;
        m_reservedKept = kept;
    }
    for (int32_t r = 0; r < kept; ++r) {
        // The units were made in this order, unless a summoned group came between.
        size_t n = 0;
        for (iBattleArmy* army : {&assaulter, &defender}) {
            for (size_t i = 0; i < army->Count(); ++i, ++n) {
                iBattleGroup* group = army->At(i);
                GroupUnit unit = n < m_groupUnits.size() && m_groupUnits[n]->GetCreatGroup() == group ? m_groupUnits[n]
                                                                                                      : UnitOf(group);
                Watch(unit);
                if (CanActIn(group, r))
                    m_ordered[r][SideOf(group)].push_back(Ranked{SortKey(group), unit});
                else
                    m_unable[r].push_back(unit);
            }
        }
        // A stable sort of the groups in army order: as inserting them one by one.
        for (Ordered& ordered : m_ordered[r]) SortStable(ordered);
    }
    m_turrets.clear();
    m_catapultPending = false;
    m_defenderSide = defender.Member();
    if (fort) {
        if (!m_catapult) m_catapult = std::make_unique<iBattleUnit_Catapult>(assaulter.Member());
        for (iCastleFort::ElementType tower : iCastleFort::TURRET_TOWERS) {
            const iCastleFort::iElement& element = fort->Element(tower);
            if (element.hasTurret && element.elementState != iCastleFort::ES_DESTROYED) m_turrets.push_back(tower);
        }
        m_catapultPending = fort->HasTarget();
    }
    UpdateSequence(0);
    // Lists made by sorted insertion of the groups that can act are what a re-sort and a
    // take-back would leave, unless a waiting list holds a group from before.
    if (m_waiting[0].empty() && m_waiting[1].empty()) m_builtFlags = 3;
    StepSequence();
}

void iTurnSeq::Merge(const Ordered& assaulter, const Ordered& defender, List<Slot>& out, int32_t& priority,
                     bool slower) {
    const Ordered* sides[2] = {&assaulter, &defender};
    size_t left[2] = {assaulter.size(), defender.size()};
    auto take = [&](int32_t side) {
        --left[side];
        Slot slot;
        slot.unit = (*sides[side])[left[side]].unit;
        out.push_back(slot);
    };
    while (left[0] != 0 && left[1] != 0) {
        const int32_t other = 1 - priority;
        const int32_t own = GroupOf((*sides[priority])[left[priority] - 1].unit)->Speed();
        const int32_t theirs = GroupOf((*sides[other])[left[other] - 1].unit)->Speed();
        if (slower ? theirs < own : theirs > own) {
            take(other);
        } else {
            take(priority);
            priority = other;
        }
    }
    while (left[0] != 0) {
        take(0);
        priority = 1;
    }
    while (left[1] != 0) {
        take(1);
        priority = 0;
    }
}

void iTurnSeq::Watch(GroupUnit unit) {
    unit->GetCreatGroup()->AddOrderWatch(1);
}

void iTurnSeq::Unwatch(GroupUnit unit) {
    unit->GetCreatGroup()->AddOrderWatch(-1);
}

void iTurnSeq::UpdateStale(uint32_t flags) {
    // The driver's wish for later rounds is not asked again here: a driver keeps it for
    // the battle, and it is read at every rebuild.
    // A re-sort or a take-back the last rebuild made would change nothing made again
    // while nothing has changed since: flags it had are as good as the same flags.
    if (!m_stale && (flags & ~m_builtFlags) == 0 && Untouched()) {
        if (m_stepped) {
            ClearSequences();
            MergeAll(m_builtKept);
            m_stepped = false;
        }
        return;
    }
    RebuildSequence(flags);
}

void iTurnSeq::RebuildSequence(uint32_t flags) {
    Cleanup();
    const int32_t kept = KeptRounds();
    if (flags & 1u) {
        for (int32_t r = 0; r < kept; ++r)
            for (Ordered& ordered : m_ordered[r]) Resort(ordered, r, SortKey, m_unable[r]);
        for (Ordered& waiting : m_waiting) Resort(waiting, 0, WaitKey, m_unable[0]);
    }
    if (flags & 2u) {
        for (int32_t r = 0; r < kept; ++r) {
            List<GroupUnit>& stay = m_stay;
            stay.clear();
            for (GroupUnit unit : m_unable[r]) {
                const iBattleGroup* group = GroupOf(unit);
                if (!CanActIn(group, r)) {
                    stay.push_back(unit);
                } else if (r == 0 && group->Waited()) {
                    Insert(m_waiting[SideOf(group)], unit, WaitKey(group));
                } else {
                    Insert(m_ordered[r][SideOf(group)], unit, SortKey(group));
                }
            }
            std::swap(m_unable[r], stay);
        }
    }
    MergeAll(kept);
    m_stale = false;
    m_stepped = false;
    m_builtFlags = flags;
    m_builtKept = kept;
    m_builtEpoch = iBattleGroup::OrderEpoch();
}

void iTurnSeq::MergeAll(int32_t kept) {
    for (int32_t r = 0; r < kept; ++r) {
        // The side that did not act last wins this round's ties; the defender in later rounds.
        int32_t priority = r == 0 ? 1 - m_lastSide : 1;
        Merge(m_ordered[r][0], m_ordered[r][1], m_sequence[r], priority, false);
        if (r == 0) Merge(m_waiting[0], m_waiting[1], m_sequence[r], priority, true);
    }
    for (int32_t r = 0; r < kept; ++r) {
        List<Slot>& sequence = m_sequence[r];
        for (iCastleFort::ElementType tower : m_turrets) sequence.insert(sequence.begin(), MakeTurretSlot(tower));
        if (m_catapultPending && m_catapult) {
            for (size_t i = 0; i < sequence.size(); ++i) {
                const iBattleMember* owner = sequence[i].unit->Owner();
                if (owner && owner->GetSide() == iBattleMember::ASSAULTER) {
                    Slot slot;
                    slot.unit = m_catapult.get();
                    sequence.insert(sequence.begin() + static_cast<std::ptrdiff_t>(i), slot);
                    break;
                }
            }
        }
    }
}

bool iTurnSeq::StepSequence() {
    // A step happens at every turn: its debug lines are made only for a listener.
    const bool debug = logkit::IsHeard(logkit::LEVEL_DEBUG, kLogGroup);
    if (debug) LOG_DEBUG(kLogGroup, "TurnSequence::StepSequence {\r\n");
    DropCurUnit();
    const List<Slot>& current = m_sequence[0];
    if (m_taken == current.size()) {
        m_stale = true;
        if (debug) LOG_DEBUG(kLogGroup, "} TurnSequence::StepSequence (false)\r\n");
        return false;
    }
    // Taken by moving past it: the round's few slots are not moved up at every turn.
    m_curUnit = current[m_taken++];
    iBattleUnit* unit = m_curUnit.unit;
    const iBattleMember* owner = unit->Owner();
    m_lastSide = owner && owner->GetSide() == iBattleMember::DEFENDER ? 1 : 0;
    if (debug) [[unlikely]]
        LogSelected(unit);

    // The rest of the round's sequence is what a merge of the lists would make now when
    // the unit was the last entry of its list and no siege unit stands in the sequence:
    // the side the merge then favours is the one it favoured after taking that unit.
    bool merged = false;
    const iBattleUnit::Kind kind = unit->GetKind();
    if (auto* unitGroup = GroupUnitOf(unit)) {
        const iBattleGroup* group = unitGroup->GetCreatGroup();
        const int32_t side = SideOf(group);
        const bool waited = group->Waited();
        const Removal removal = waited ? Remove(m_waiting[side], unitGroup) : Remove(m_ordered[0][side], unitGroup);
        // A group told to wait behind the order's back stays in the list it was in.
        if (removal != Removal::NONE)
            Unwatch(unitGroup);
        else
            m_stale = true;
        // The waiting are merged after every other group: a waiting unit came first only
        // when no other was left (else it is in two lists, and came from the other one).
        const bool first = !waited || (m_ordered[0][0].empty() && m_ordered[0][1].empty());
        merged = removal == Removal::LAST && first && m_turrets.empty() && !(m_catapultPending && m_catapult);
    } else if (kind == iBattleUnit::CATAPULT) {
        m_catapultPending = false;
    } else if (kind == iBattleUnit::TURRET) {
        const auto* turret = static_cast<const iBattleUnit_Turret*>(unit);
        auto it = std::find(m_turrets.begin(), m_turrets.end(), turret->Element());
        if (it != m_turrets.end()) m_turrets.erase(it);
    }
    m_stepped = m_stepped || !merged;
    if (debug) LOG_DEBUG(kLogGroup, "} TurnSequence::StepSequence (true)\r\n");
    return true;
}

iBattleUnit* iTurnSeq::NextGroup() {
    if (m_spellCaster) {
        m_spellCaster.reset();
        // The group whose turn the spell interrupted goes on.
        if (m_curUnit.unit && m_curUnit.unit->IsAlive()) return m_curUnit.unit;
    }
    if (auto* unitGroup = GroupUnitOf(m_curUnit.unit)) {
        iBattleGroup* group = unitGroup->GetCreatGroup();
        if (group->IsAlive() && group->MoraleRoll() == iBattleGroup::MLM_POSITIVE) {
            group->SetMoraleRoll(iBattleGroup::MLM_NONE);
            return m_curUnit.unit;
        }
    }
    if (SequenceSize(0) == 0) {
        DropCurUnit();
        return nullptr;
    }
    StepSequence();
    return m_curUnit.unit;
}

iBattleUnit* iTurnSeq::Wait() {
    auto* unitGroup = DynamicCast<iBattleUnit_CreatGroup>(m_curUnit.unit);
    if (!unitGroup) {
        LOG_WARN(kLogGroup, "only a creature group can wait");
        return CurUnit();
    }
    const iBattleGroup* group = unitGroup->GetCreatGroup();
    // Lists a re-sort and a take-back left untouched stay so with a group that can act
    // inserted in its place.
    const bool settled = !m_stale && m_builtFlags == 3 && Untouched() && CanActIn(group, 0);
    Insert(m_waiting[SideOf(group)], unitGroup, WaitKey(group));
    Watch(unitGroup);
    m_stale = true;
    UpdateSequence(0);
    if (settled) m_builtFlags = 3;
    StepSequence();
    return m_curUnit.unit;
}

iBattleUnit* iTurnSeq::Defend() {
    UpdateSequence(0);
    StepSequence();
    return m_curUnit.unit;
}

void iTurnSeq::AddNewGroup(iBattleGroup* group) {
    if (!group) return;
    const int32_t kept = KeptRounds();
    GroupUnit unit = UnitOf(group);
    for (int32_t r = 0; r < kept; ++r) {
        Insert(m_ordered[r][SideOf(group)], unit, SortKey(group));
        Watch(unit);
    }
    m_stale = true;
    UpdateSequence(0);
}

iBattleUnit* iTurnSeq::GetBattleUnitByIdx(int32_t n, bool& later) const {
    if (n < 0) return nullptr;
    if (n == 0) {
        later = false;
        return m_curUnit.unit;
    }
    size_t k = static_cast<size_t>(n - 1);
    for (int32_t r = 0; r < ROUNDS; ++r) {
        const size_t size = SequenceSize(r);
        if (k < size) return SequenceAt(r, k);
        k -= size;
        later = true;
    }
    return nullptr;
}

void iTurnSeq::Cleanup() {
    m_stale = true;
    ClearSequences();
}

void iTurnSeq::ClearSequences() {
    for (List<Slot>& sequence : m_sequence) sequence.clear();
    m_taken = 0;
}

size_t iTurnSeq::SequenceSize(int32_t round) const {
    if (round < 0 || round >= ROUNDS) return 0;
    return m_sequence[round].size() - (round == 0 ? m_taken : 0);
}

iBattleUnit* iTurnSeq::SequenceAt(int32_t round, size_t idx) const {
    if (idx >= SequenceSize(round)) return nullptr;
    return m_sequence[round][idx + (round == 0 ? m_taken : 0)].unit;
}
