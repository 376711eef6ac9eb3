// The battle's turn order: which unit acts next, for the current round and a preview
// of the four rounds after it (the battle screen's turn strip). Faster groups act
// first; between the sides, groups of equal speed alternate; a group that waits acts
// again at the end of the round, slowest first; good morale gives a group a second
// action at once; a hero's spell is cast inside one of its groups' turns. In a siege
// the towers and the catapult take turns as well.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <memory>
#include <utility>
#include <vector>

#include "battle/BattleActMemory.h"
#include "battle/BattleGroup.h"
#include "battle/BattleUnit.h"
#include "battle/CastleFort.h"

class iBattleArmy;
class iBattleGroup;
class iBattleMember;
class iBattleWrapper;

class iTurnSeq {
public:
    // The current round and the four after it.
    static constexpr int32_t ROUNDS = 5;

    explicit iTurnSeq(iBattleWrapper* driver);
    iTurnSeq(const iTurnSeq&) = delete;
    iTurnSeq& operator=(const iTurnSeq&) = delete;
    ~iTurnSeq();

    // The casting hero while one is set, else the unit whose turn it is.
    iBattleUnit* CurUnit() const { return m_spellCaster ? m_spellCaster.get() : m_curUnit.unit; }
    // Takes ownership; the hero's spell is cast inside the current unit's turn.
    void SetSpellCaster(std::unique_ptr<iBattleUnit_Hero> caster);
    // Builds the new round from both armies (and the fort of a siege) and takes its
    // first unit.
    void NewRoundSequence(iBattleArmy& assaulter, iBattleArmy& defender, const iCastleFort* fort);
    // The unit that acts next; null when the round is over.
    iBattleUnit* NextGroup();
    // The current group waits; answers the next unit.
    iBattleUnit* Wait();
    // The current group's turn ends; answers the next unit, null when the round is over.
    iBattleUnit* Defend();
    // A summoned group joins the order of all five rounds.
    void AddNewGroup(iBattleGroup* group);
    // Rebuilds the order: bit 0 re-sorts by the present speeds and rows, bit 1 takes
    // back the groups that can act again. A rebuild with no flag the last one lacked,
    // when neither the order's own lists nor any of their groups' speeds, rows, waiting
    // or ability to act have changed since, would make the same order: it is skipped.
    // The groups' order epoch tells that none of them changed. Asked after every act,
    // where it nearly always finds nothing to do: that answer is given inline.
    void UpdateSequence(uint32_t flags) {
        if (!m_stale && !m_stepped && (flags & ~m_builtFlags) == 0 && Untouched()) [[likely]]
            return;
        UpdateStale(flags);
    }
    // The same rebuild, made whatever has changed.
    void RebuildSequence(uint32_t flags);
    // Takes the first unit of this round as the current one; false when none is left.
    bool StepSequence();
    // The n-th unit of the turn strip: 0 the current unit, then this round's, then the
    // later rounds' (later is set once the lookup leaves this round). Null past the end.
    iBattleUnit* GetBattleUnitByIdx(int32_t n, bool& later) const;
    // Deletes the units of the five sequences.
    void Cleanup();

    // Units still to act in a round (0 .. ROUNDS - 1); 0 for a round outside, and for
    // the later rounds when the driver shows none of them.
    size_t SequenceSize(int32_t round) const;
    iBattleUnit* SequenceAt(int32_t round, size_t idx) const;

private:
    // A unit of the order; m_units (or m_catapult) owns it.
    struct Slot {
        iBattleUnit* unit = nullptr;
    };
    // The lists hold the groups' units, made when a group first enters them and kept
    // for the battle, so that a rebuild finds a group's unit without a search.
    using GroupUnit = iBattleUnit_CreatGroup*;
    struct Ranked {
        int32_t key;
        GroupUnit unit;
    };
    // The lists live as long as a battle: their blocks come from the act memory's free
    // lists, not from the heap at every battle.
    template <class T>
    using List = std::vector<T, iActAllocator<T>>;
    // Ascending keys; entries of equal keys in the order they came. Read from the end.
    using Ordered = List<Ranked>;
    using KeyOf = int32_t (*)(const iBattleGroup*);

    static const iBattleGroup* GroupOf(GroupUnit unit);
    static int32_t SortKey(const iBattleGroup* group);
    static int32_t WaitKey(const iBattleGroup* group);
    static int32_t SideOf(const iBattleGroup* group);
    static bool CanActIn(const iBattleGroup* group, int32_t round);
    // After every entry whose key is not greater.
    static void Insert(Ordered& ordered, GroupUnit unit, int32_t key);
    // The unit's entry, looked for from the end: whether there was none, whether it was
    // the last.
    enum class Removal { NONE, LAST, INNER };
    static Removal Remove(Ordered& ordered, GroupUnit unit);
    // Moves the groups that cannot act in the round to unable and sorts the others by
    // their present keys, as inserting them one by one in their present order would.
    static void Resort(Ordered& ordered, int32_t round, KeyOf key, List<GroupUnit>& unable);
    // Ascending keys, entries of equal keys kept in their order.
    static void SortStable(Ordered& ordered);
    // The rounds the order is kept for: all of them for a screen's turn strip, else the
    // current one alone, since the order is rebuilt at every act.
    int32_t KeptRounds() const;

    // The group's unit, made the first time the group is asked for and kept for the
    // battle.
    GroupUnit UnitOf(iBattleGroup* group);
    Slot MakeTurretSlot(iCastleFort::ElementType tower);
    // Merges the two sides' arrays into the round's sequence; priority is the side
    // that wins ties and comes back changed. slower: the waiting merge.
    void Merge(const Ordered& assaulter, const Ordered& defender, List<Slot>& out, int32_t& priority, bool slower);
    // The kept rounds' sequences from the lists as they are, with the siege units.
    void MergeAll(int32_t kept);
    void DropCurUnit();
    void ClearSequences();
    // Whether no group of the lists has changed since the last rebuild.
    bool Untouched() const { return iBattleGroup::OrderEpoch() == m_builtEpoch; }
    // UpdateSequence when the lists were stepped or may have changed.
    [[gnu::noinline]] void UpdateStale(uint32_t flags);
    // Every entry of the lists, whatever its round, counts as a watch of its group, so
    // that a change of the group moves the groups' order epoch.
    static void Watch(GroupUnit unit);
    static void Unwatch(GroupUnit unit);
    // Room for so many groups and the fort's units, so that the rebuilds at every act
    // allocate nothing.
    void Reserve(size_t groups);

    iBattleWrapper* m_wrapper;  // not owned
    Slot m_curUnit;
    std::unique_ptr<iBattleUnit_Hero> m_spellCaster;
    std::array<List<Slot>, ROUNDS> m_sequence;
    size_t m_taken = 0;  // this round's slots already taken, at the front of its sequence
    std::array<List<GroupUnit>, ROUNDS> m_unable;
    std::array<std::array<Ordered, 2>, ROUNDS> m_ordered;
    std::array<Ordered, 2> m_waiting;
    int32_t m_lastSide = 1;
    bool m_catapultPending = false;
    std::vector<iCastleFort::ElementType> m_turrets;
    std::unique_ptr<iBattleUnit_Catapult> m_catapult;
    iBattleMember* m_defenderSide = nullptr;  // owner of the towers
    // Every tower's one unit for the battle.
    std::vector<std::unique_ptr<iBattleUnit>> m_units;
    // Every group's one unit for the battle, in blocks that never move.
    std::deque<iBattleUnit_CreatGroup> m_groupUnitStore;
    List<GroupUnit> m_groupUnits;
    size_t m_lastFound = 0;  // where UnitOf last found a group's unit
    // The room the lists were last given.
    size_t m_reservedGroups = 0;
    int32_t m_reservedKept = 0;
    // Scratch for the rebuilds, kept for its capacity.
    List<GroupUnit> m_stay;
    // What the last rebuild left, to tell whether another would change anything: the
    // order changes at a turn or when a stack moves, dies or is slowed, while it is asked
    // for at every act.
    bool m_stale = true;  // the lists have changed since
    // Since the last rebuild only a step took the first unit: a group out of its list,
    // the side that acted last, a siege unit's turn. While nothing else changed, a
    // rebuild would sort and split the lists as they are, and only merges them anew.
    bool m_stepped = false;
    uint32_t m_builtFlags = 0;
    int32_t m_builtKept = 0;
    // The groups' order epoch at the last rebuild.
    uint32_t m_builtEpoch = 0;
};
