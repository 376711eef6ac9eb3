// One queued, separately animated step of a battle turn: a stack steps, turns round,
// strikes or shoots, a moment passes, luck or morale shows, the catapult hits the
// fortification, a tower or the moat hurts a stack, the gate opens or closes.
//
// A command never changes the battle at once; it queues its whole outcome as acts. The
// act loop begins an act (BeginAct), which tells the driver so that a screen can
// animate it, and ends it when the driver is idle (EndAct), which applies the change.
// Strikes and shots deal their damage when they begin; luck and morale add their log
// lines then. Between two acts the loop drops the acts whose subject or targets have
// died (IsValid, Normalize). Fields are public: the battle screen reads them inside the
// driver's callbacks.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <type_traits>
#include <vector>

#include "battle/BattleActMemory.h"
#include "battle/BattleGroup.h"
#include "battle/CastleFort.h"
#include "core/Geometry.h"
#include "core/TypeAware.h"

class iBattleUnit_Catapult;
class iBattleUnit_Hero;
class iBattleUnit_Moat;
class iBattleUnit_Turret;
class iBattleWrapper;
class iCombatSpell;

class iBattleAct : public TypeAware {
public:
    IMPLEMENT_TYPE_AWARE(iBattleAct)

    // The driver's callback that each kind's BeginAct calls follows this order.
    enum Type : int32_t {
        MOVE = 0,
        BEGIN_MOVING = 1,
        END_MOVING = 2,
        ROTATE = 3,
        ATTACK = 4,
        SHOOT = 5,
        DELAY = 6,
        GOOD_MORALE = 7,
        BAD_MORALE = 8,
        GOOD_LUCK = 9,
        BAD_LUCK = 10,
        CAST_SPELL = 11,
        FORT_DMG = 12,
        CATAPULT = 13,
        TURRET = 14,
        GATE = 15,
        MOAT_DMG = 16,
    };

    // Acts are made and dropped at every step of a battle: their memory is the act
    // memory's, not the heap's each time.
    static void* operator new(size_t size) { return iBattleActMemory::Take(size); }
    static void operator delete(void* block, size_t size) noexcept { iBattleActMemory::Give(block, size); }

    iBattleAct(const iBattleAct&) = delete;
    iBattleAct& operator=(const iBattleAct&) = delete;
    ~iBattleAct() override;

    // False when the act no longer makes sense: its subject has died.
    virtual bool IsValid() const = 0;
    // Lets an act drop the parts that no longer make sense; false when nothing is left.
    virtual bool Normalize() { return true; }
    // driver may be null: the change is made all the same.
    virtual void BeginAct(iBattleWrapper* driver) = 0;
    virtual void EndAct() = 0;
    // Fixed by each kind's constructor, so that the act loop tells the kinds apart
    // without a call.
    Type GetType() const { return m_kind; }

    // The act loop's calls, the same as the virtual ones: the common kinds are played
    // straight from the kind, without the indirect calls that a mixed run of acts
    // mispredicts, and each step of the loop decides on each act's kind once.
    // IsValid() and then Normalize().
    bool Playable();
    void Begin(iBattleWrapper* driver);
    // Begins the act when it is Playable(); false, beginning nothing, when it is not.
    bool BeginIfPlayable(iBattleWrapper* driver);
    // Ends the act and deletes it; null is let go.
    static void EndAndDestroy(iBattleAct* act);
    // Null is let go.
    static void Destroy(iBattleAct* act) noexcept;

    // The stack a rotation turns; the list counts a stack's turns at every strike and
    // shot, and reads this without asking each act its type.
    bool Turns(const iBattleGroup* group) const { return (m_kind == ROTATE) & (m_subject == group); }

protected:
    // subject: for the kinds whose life is their one group's, that group.
    explicit iBattleAct(Type kind, iBattleGroup* subject = nullptr) : m_subject(subject), m_kind(kind) {}

private:
    iBattleGroup* const m_subject;
    const Type m_kind;
};

// Deletes an act through iBattleAct::Destroy. An owning pointer to any kind of act
// converts to one with this deleter.
struct iBattleActDeleter {
    iBattleActDeleter() = default;
    template <class Act>
    requires std::is_base_of_v<iBattleAct, Act> iBattleActDeleter(const std::default_delete<Act>&)
    noexcept {}
    void operator()(iBattleAct* act) const noexcept { iBattleAct::Destroy(act); }
};
using iBattleActPtr = std::unique_ptr<iBattleAct, iBattleActDeleter>;

// The head of the stack steps to a neighbouring cell (or, flying, to any cell).
class iBattleAct_Move final : public iBattleAct {
public:
    IMPLEMENT_TYPE_AWARE(iBattleAct_Move)

    iBattleAct_Move(iBattleGroup* group, const iPoint& cell) : iBattleAct(MOVE, group), group(group), cell(cell) {}
    ~iBattleAct_Move() override;

    bool IsValid() const override;
    void BeginAct(iBattleWrapper* driver) override;
    // A cell that would put the stack off the field is refused with a warning.
    void EndAct() override;

    bool bridgeChecked = false;  // the act loop has looked at this step for the castle gate
    iBattleGroup* const group;   // not owned
    iPoint cell;
};

// The acts whose only field is the stack they show.
class iBattleAct_BeginMoving final : public iBattleAct {
public:
    IMPLEMENT_TYPE_AWARE(iBattleAct_BeginMoving)

    explicit iBattleAct_BeginMoving(iBattleGroup* group) : iBattleAct(BEGIN_MOVING, group), group(group) {}
    ~iBattleAct_BeginMoving() override;

    bool IsValid() const override;
    void BeginAct(iBattleWrapper* driver) override;
    void EndAct() override {}

    iBattleGroup* const group;  // not owned
};

class iBattleAct_EndMoving final : public iBattleAct {
public:
    IMPLEMENT_TYPE_AWARE(iBattleAct_EndMoving)

    explicit iBattleAct_EndMoving(iBattleGroup* group) : iBattleAct(END_MOVING, group), group(group) {}
    ~iBattleAct_EndMoving() override;

    bool IsValid() const override;
    void BeginAct(iBattleWrapper* driver) override;
    void EndAct() override {}

    iBattleGroup* const group;  // not owned
};

// Turns the stack round; a two-cell stack's head moves onto its tail cell.
class iBattleAct_Rotate final : public iBattleAct {
public:
    IMPLEMENT_TYPE_AWARE(iBattleAct_Rotate)

    explicit iBattleAct_Rotate(iBattleGroup* group) : iBattleAct(ROTATE, group), group(group) {}
    ~iBattleAct_Rotate() override;

    bool IsValid() const override;
    void BeginAct(iBattleWrapper* driver) override;
    void EndAct() override;

    iBattleGroup* const group;  // not owned
};

// A group hit by a strike or shot, and whether the blow killed it.
struct iBattleActTarget {
    iBattleGroup* group;  // not owned
    bool killed;
};

// The groups a strike or shot hits, in order, each once. A blow reaches at most the
// struck group, the six around the striker or the target and the one behind the struck
// cell, so the list is kept inside the act instead of in memory of its own.
class iBattleActTargets {
public:
    static constexpr size_t MAX = 8;

    using value_type = iBattleActTarget;
    using iterator = iBattleActTarget*;
    using const_iterator = const iBattleActTarget*;

    iBattleActTargets() = default;
    // The first target, null included.
    explicit iBattleActTargets(iBattleGroup* first) : m_count(1) { m_items[0] = {first, false}; }

    size_t size() const { return m_count; }
    bool empty() const { return m_count == 0; }
    iterator begin() { return m_items.data(); }
    iterator end() { return m_items.data() + m_count; }
    const_iterator begin() const { return m_items.data(); }
    const_iterator end() const { return m_items.data() + m_count; }
    iBattleActTarget& operator[](size_t index) { return m_items[index]; }
    const iBattleActTarget& operator[](size_t index) const { return m_items[index]; }

    // False, adding nothing, once MAX targets are held.
    bool push_back(const iBattleActTarget& target) {
        if (m_count == MAX) return false;
        m_items[m_count++] = target;
        return true;
    }
    // Drops the targets the test holds for, keeping the others in their order.
    template <class Test>
    void EraseIf(Test test) {
        uint32_t kept = 0;
        for (uint32_t i = 0; i < m_count; ++i)
            if (!test(m_items[i])) m_items[kept++] = m_items[i];
        m_count = kept;
    }

private:
    // Only the first m_count are set: an act is made at every strike, and the rest need
    // no clearing.
    std::array<iBattleActTarget, MAX> m_items;
    uint32_t m_count = 0;
};

// A melee strike of the whole stack; the first target is the group on the struck cell.
class iBattleAct_Attack final : public iBattleAct {
public:
    IMPLEMENT_TYPE_AWARE(iBattleAct_Attack)

    iBattleAct_Attack(iBattleGroup* attacker, const iPoint& cell, iBattleGroup* target, int32_t penalty,
                      uint32_t joustBonus, bool retaliation, iBattleGroup::MORLUCK_MOD luck);
    ~iBattleAct_Attack() override;

    bool IsValid() const override;
    // Keeps the living targets in their order.
    bool Normalize() override;
    void BeginAct(iBattleWrapper* driver) override;
    void EndAct() override;

    // Adds a group once; false when it is listed already or null, or when the act holds
    // as many targets as a blow can reach.
    bool AddTarget(iBattleGroup* group);
    bool HasTarget(const iBattleGroup* group) const;

    iBattleGroup::MORLUCK_MOD luck;
    bool retaliation;              // the strike answers an attack
    int32_t penalty;               // damage divisor, 1 for none
    iBattleGroup* const attacker;  // not owned
    iPoint cell;
    iBattleActTargets targets;
    uint32_t joustBonus;  // extra damage in percent
};

// A ranged shot; the first target is the group on the cell shot at.
class iBattleAct_Shoot final : public iBattleAct {
public:
    IMPLEMENT_TYPE_AWARE(iBattleAct_Shoot)

    iBattleAct_Shoot(iBattleGroup* shooter, const iPoint& cell, iBattleGroup* target, int32_t penalty,
                     iBattleGroup::MORLUCK_MOD luck);
    ~iBattleAct_Shoot() override;

    bool IsValid() const override;
    bool Normalize() override;
    void BeginAct(iBattleWrapper* driver) override;
    void EndAct() override;

    bool AddTarget(iBattleGroup* group);
    bool HasTarget(const iBattleGroup* group) const;

    iBattleGroup::MORLUCK_MOD luck;
    int32_t penalty;              // 1, 2 or 4: damage divisor for range and walls
    iBattleGroup* const shooter;  // not owned
    iPoint cell;
    iBattleActTargets targets;
};

// A pause the screen fills with the end of the previous animation.
class iBattleAct_Delay final : public iBattleAct {
public:
    IMPLEMENT_TYPE_AWARE(iBattleAct_Delay)

    iBattleAct_Delay() : iBattleAct(DELAY) {}
    ~iBattleAct_Delay() override;

    bool IsValid() const override { return true; }
    void BeginAct(iBattleWrapper* driver) override;
    void EndAct() override {}
};

// Morale and luck only announce: the strike carries its luck, the turn order grants
// good morale's second action and the engine takes bad morale's lost turn.
class iBattleAct_GoodMorale final : public iBattleAct {
public:
    IMPLEMENT_TYPE_AWARE(iBattleAct_GoodMorale)

    explicit iBattleAct_GoodMorale(iBattleGroup* group) : iBattleAct(GOOD_MORALE, group), group(group) {}
    ~iBattleAct_GoodMorale() override;

    bool IsValid() const override;
    void BeginAct(iBattleWrapper* driver) override;
    void EndAct() override {}

    iBattleGroup* const group;  // not owned
};

class iBattleAct_BadMorale final : public iBattleAct {
public:
    IMPLEMENT_TYPE_AWARE(iBattleAct_BadMorale)

    explicit iBattleAct_BadMorale(iBattleGroup* group) : iBattleAct(BAD_MORALE, group), group(group) {}
    ~iBattleAct_BadMorale() override;

    bool IsValid() const override;
    void BeginAct(iBattleWrapper* driver) override;
    void EndAct() override {}

    iBattleGroup* const group;  // not owned
};

class iBattleAct_GoodLuck final : public iBattleAct {
public:
    IMPLEMENT_TYPE_AWARE(iBattleAct_GoodLuck)

    explicit iBattleAct_GoodLuck(iBattleGroup* group) : iBattleAct(GOOD_LUCK, group), group(group) {}
    ~iBattleAct_GoodLuck() override;

    bool IsValid() const override;
    void BeginAct(iBattleWrapper* driver) override;
    void EndAct() override {}

    iBattleGroup* const group;  // not owned
};

class iBattleAct_BadLuck final : public iBattleAct {
public:
    IMPLEMENT_TYPE_AWARE(iBattleAct_BadLuck)

    explicit iBattleAct_BadLuck(iBattleGroup* group) : iBattleAct(BAD_LUCK, group), group(group) {}
    ~iBattleAct_BadLuck() override;

    bool IsValid() const override;
    void BeginAct(iBattleWrapper* driver) override;
    void EndAct() override {}

    iBattleGroup* const group;  // not owned
};

// A side's hero casts a spell. The casting command has chosen the groups it takes and
// the ones that resisted, or the fortification elements an earthquake hits; the act
// applies it all when it begins, charges the hero's mana and marks the side as having
// cast this round.
class iBattleAct_CastSpell : public iBattleAct {
public:
    IMPLEMENT_TYPE_AWARE(iBattleAct_CastSpell)

    // The storage of the lists of casts gone, kept by their maker for the next cast: a
    // cast's lists then do not come from the heap. It must outlive every act given it.
    struct Lists {
        std::vector<iBattleGroup*> targets;
        std::vector<iBattleGroup*> resisted;
    };

    // cell: the cell chosen, cInvalidPoint when none was.
    iBattleAct_CastSpell(iBattleUnit_Hero* caster, const iCombatSpell* spell, const iPoint& cell)
        : iBattleAct(CAST_SPELL), caster(caster), spell(spell), cell(cell) {}
    ~iBattleAct_CastSpell() override;

    // Takes the kept storage for its empty lists; the act hands it back as it goes.
    void UseLists(Lists& kept) {
        m_kept = &kept;
        targets.swap(kept.targets);
        resisted.swap(kept.resisted);
        targets.clear();
        resisted.clear();
    }

    // A casting hero is always there.
    bool IsValid() const override;
    void BeginAct(iBattleWrapper* driver) override;
    void EndAct() override {}

    iBattleUnit_Hero* caster;   // owned by the turn order while the spell is cast
    const iCombatSpell* spell;  // not owned
    iPoint cell;
    std::vector<iBattleGroup*> targets;                // not owned
    std::vector<iBattleGroup*> resisted;               // not owned
    std::vector<iCastleFort::iElement*> fortElements;  // hit by an earthquake; not owned

private:
    Lists* m_kept = nullptr;  // where the lists' storage goes back to; not owned
};

// Damage range and shots of the catapult by its side's BALLISTICS level.
struct CATAPULT_PROP {
    int32_t minDamage;
    int32_t maxDamage;
    int32_t shots;
};
inline constexpr int32_t CATAPULT_LEVELS = 5;
extern const CATAPULT_PROP CATAPULT_PROPS[CATAPULT_LEVELS];
// The row a level fires with: the last level of the table gives no shot, so it and
// every level above fire as the highest level that shoots; a level below the table
// fires as level 0. A level outside the table is logged.
const CATAPULT_PROP& CatapultProps(int32_t level);
// The BALLISTICS level of the catapult's side: its hero's, 0 without one.
int32_t CatapultLevel(const iBattleUnit_Catapult* catapult);

// A catapult hit on a fortification element. The target is chosen when the act begins
// if the command left it open; the damage is drawn when it ends.
class iBattleAct_FortDmg final : public iBattleAct {
public:
    IMPLEMENT_TYPE_AWARE(iBattleAct_FortDmg)

    iBattleAct_FortDmg(iBattleUnit_Catapult* catapult, iCastleFort* fort, iCastleFort::ElementType target)
        : iBattleAct(FORT_DMG), fort(fort), catapult(catapult), target(target) {}
    ~iBattleAct_FortDmg() override;

    bool IsValid() const override { return true; }
    void BeginAct(iBattleWrapper* driver) override;
    void EndAct() override;

    iCastleFort* fort;               // not owned
    iBattleUnit_Catapult* catapult;  // not owned
    int32_t target;                  // iCastleFort::ElementType; -1 not chosen, or nothing left
};

// The catapult's firing pose begins or ends.
class iBattleAct_Catapult final : public iBattleAct {
public:
    IMPLEMENT_TYPE_AWARE(iBattleAct_Catapult)

    iBattleAct_Catapult(iBattleUnit_Catapult* catapult, bool firing)
        : iBattleAct(CATAPULT), catapult(catapult), firing(firing) {}
    ~iBattleAct_Catapult() override;

    bool IsValid() const override { return true; }
    void BeginAct(iBattleWrapper* driver) override;
    void EndAct() override;

    iBattleUnit_Catapult* catapult;  // not owned
    bool firing;
};

// A castle tower's shot at a stack.
class iBattleAct_Turret final : public iBattleAct {
public:
    IMPLEMENT_TYPE_AWARE(iBattleAct_Turret)

    iBattleAct_Turret(iBattleUnit_Turret* turret, iBattleGroup* group)
        : iBattleAct(TURRET), turret(turret), group(group) {}
    ~iBattleAct_Turret() override;

    bool IsValid() const override;
    void BeginAct(iBattleWrapper* driver) override;
    void EndAct() override;

    iBattleUnit_Turret* turret;  // not owned
    iBattleGroup* group;         // not owned
};

// A stack steps into the castle gate (opening it) or out of it.
class iBattleAct_Gate final : public iBattleAct {
public:
    IMPLEMENT_TYPE_AWARE(iBattleAct_Gate)

    iBattleAct_Gate(iBattleGroup* group, iCastleFort::iElement_Bridge* bridge, bool enter)
        : iBattleAct(GATE), group(group), bridge(bridge), enter(enter) {}
    ~iBattleAct_Gate() override;

    bool IsValid() const override;
    void BeginAct(iBattleWrapper* driver) override;
    void EndAct() override;

    iBattleGroup* group;                   // not owned
    iCastleFort::iElement_Bridge* bridge;  // not owned
    bool enter;
};

// The moat hurts a stack standing in it.
class iBattleAct_MoatDmg final : public iBattleAct {
public:
    IMPLEMENT_TYPE_AWARE(iBattleAct_MoatDmg)

    // Takes the moat unit made for this act.
    iBattleAct_MoatDmg(std::unique_ptr<iBattleUnit_Moat> moat, iBattleGroup* group);
    ~iBattleAct_MoatDmg() override;

    bool IsValid() const override;
    void BeginAct(iBattleWrapper* driver) override;
    void EndAct() override;

    std::unique_ptr<iBattleUnit_Moat> moat;
    iBattleGroup* group;  // not owned
};
