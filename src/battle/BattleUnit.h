// One entry of the battle's turn order: a creature group, a hero casting a spell, the
// catapult, a castle tower, or the moat (the last only as the author of moat damage).
#pragma once

#include <cstddef>
#include <cstdint>

#include "battle/BattleActMemory.h"
#include "battle/CastleFort.h"
#include "core/TypeAware.h"

class iBattleGroup;
class iBattleMember;
class iBattleWrapper;
class iHero;

class iBattleUnit : public TypeAware {
public:
    enum Kind : int32_t {
        HERO = 0,
        CREAT_GROUP = 1,
        CATAPULT = 2,
        TURRET = 3,
        MOAT = 4,
    };

    iBattleUnit(iBattleMember* owner, Kind kind) : m_owner(owner), m_kind(kind) {}
    iBattleUnit(const iBattleUnit&) = delete;
    iBattleUnit& operator=(const iBattleUnit&) = delete;
    ~iBattleUnit() override;

    virtual bool IsAlive() const = 0;
    virtual bool CanWait() const = 0;
    virtual int32_t Speed() const = 0;

    // The side the unit acts for; not owned.
    iBattleMember* Owner() const { return m_owner; }
    Kind GetKind() const { return m_kind; }

private:
    iBattleMember* m_owner;
    Kind m_kind;
};

// A side's hero casting a spell inside the turn of one of its groups.
class iBattleUnit_Hero : public iBattleUnit {
public:
    IMPLEMENT_TYPE_AWARE(iBattleUnit_Hero)

    explicit iBattleUnit_Hero(iBattleMember* owner) : iBattleUnit(owner, HERO) {}
    ~iBattleUnit_Hero() override;

    // One is made for every cast and lives as long as its act: its block comes from the
    // acts' memory instead of the heap.
    static void* operator new(size_t size) { return iBattleActMemory::Take(size); }
    static void operator delete(void* block, size_t size) noexcept { iBattleActMemory::Give(block, size); }

    bool IsAlive() const override { return true; }
    bool CanWait() const override { return false; }
    int32_t Speed() const override { return 255; }
    // The hero of a hero side, the visiting hero of a castle side, else null.
    iHero* GetHero() const;
};

class iBattleUnit_CreatGroup : public iBattleUnit {
public:
    IMPLEMENT_TYPE_AWARE(iBattleUnit_CreatGroup)

    // The group must not be null; the unit acts for the group's side.
    explicit iBattleUnit_CreatGroup(iBattleGroup* group);
    ~iBattleUnit_CreatGroup() override;

    bool IsAlive() const override;
    bool CanWait() const override;
    int32_t Speed() const override;
    iBattleGroup* GetCreatGroup() const { return m_group; }

private:
    iBattleGroup* m_group;  // not owned
};

class iBattleUnit_Catapult : public iBattleUnit {
public:
    IMPLEMENT_TYPE_AWARE(iBattleUnit_Catapult)

    explicit iBattleUnit_Catapult(iBattleMember* owner) : iBattleUnit(owner, CATAPULT) {}
    ~iBattleUnit_Catapult() override;

    bool IsAlive() const override { return true; }
    bool CanWait() const override { return false; }
    int32_t Speed() const override { return 255; }
    // Set while the catapult's shot is played.
    bool IsFiring() const { return m_firing; }
    void SetFiring(bool firing) { m_firing = firing; }

private:
    bool m_firing = false;
};

class iBattleUnit_Turret : public iBattleUnit {
public:
    IMPLEMENT_TYPE_AWARE(iBattleUnit_Turret)

    iBattleUnit_Turret(iBattleMember* owner, iBattleWrapper* driver, iCastleFort::ElementType element)
        : iBattleUnit(owner, TURRET), m_wrapper(driver), m_element(element) {}
    ~iBattleUnit_Turret() override;

    bool IsAlive() const override { return true; }
    bool CanWait() const override { return false; }
    int32_t Speed() const override { return 255; }
    iCastleFort::ElementType Element() const { return m_element; }
    // A tower's shot at a group: 50 points, counted for no side.
    void Attack(iBattleGroup* group);

private:
    iBattleWrapper* m_wrapper;  // not owned
    iCastleFort::ElementType m_element;
};

class iBattleUnit_Moat : public iBattleUnit {
public:
    IMPLEMENT_TYPE_AWARE(iBattleUnit_Moat)

    iBattleUnit_Moat(iBattleMember* owner, iBattleWrapper* driver) : iBattleUnit(owner, MOAT), m_wrapper(driver) {}
    ~iBattleUnit_Moat() override;

    bool IsAlive() const override { return true; }
    bool CanWait() const override { return false; }
    int32_t Speed() const override { return 255; }
    // The moat's damage to a group standing in it: 50 points, counted for no side.
    void Attack(iBattleGroup* group);

private:
    iBattleWrapper* m_wrapper;  // not owned
};

// Debug lines about a unit; nothing for a null unit, a hero or a creature group.
void DumpBattleUnit(const iBattleUnit* unit);
