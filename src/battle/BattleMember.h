// One side of a battle: which army fights, which hero casts spells and whose
// artifacts count, which player the side belongs to and how it is named. Before the
// battle a side may reshape its army; after it, the side applies the outcome to the
// adventure world. The kinds stand for a hero, a castle, a construction, a map item,
// a map event or a wandering guard.
#pragma once

#include <cstdint>
#include <vector>

#include "core/Enums.h"
#include "core/TypeAware.h"
#include "core/WideString.h"
#include "world/ArmyOwner.h"
#include "world/FurtSkills.h"

class iArmy;
class iBaseMapObject;
class iCastle;
class iHero;
class iMapEvent;
class iMapGuard;
class iMapItem;
class iOwnCnst;
class iVisCnst;
struct iBattleResult;
struct iCreatBonus;
namespace engine {
class SpriteFrame;
}

class iBattleMember : public TypeAware {
public:
    IMPLEMENT_TYPE_AWARE(iBattleMember)

    enum Type : int32_t {
        Hero = 1,
        Castle = 2,
        OwnCnst = 3,
        VisCnst = 4,
        MapItem = 5,
        MapEvent = 6,
        MapGuard = 7,
    };
    enum Side : int32_t {
        ASSAULTER = 0,
        DEFENDER = 1,
    };

    iBattleMember(Type type, Side side, const iFurtSkills& furtSkills)
        : m_type(type), m_side(side), m_furtSkills(furtSkills) {}
    iBattleMember(const iBattleMember&) = delete;
    iBattleMember& operator=(const iBattleMember&) = delete;
    ~iBattleMember() override;

    // The player the side fights for, PID_NEUTRAL for none.
    virtual PLAYER_ID Owner() const { return PID_NEUTRAL; }
    // Before the battle, once both sides exist.
    virtual void OnPrepare(iBattleMember* enemy) { (void)enemy; }
    // After the survivors were written back.
    virtual void OnWin(iBattleResult& result) { (void)result; }
    virtual void OnLose(iBattleResult& result) { (void)result; }
    // The battle ended at a standstill, after the survivors were written back: the
    // side keeps them and stays where it is. The side's hero has had its battle.
    virtual void OnStandstill();

    virtual bool IsValid() const = 0;
    // The army that fights; null without an object.
    virtual const iArmy* Army() const = 0;
    // Where the survivors are written back; null without an object.
    virtual iArmyOwner* ArmyOwner() const = 0;
    virtual iBaseMapObject* BaseMapObject() const = 0;
    // The hero who casts the side's spells and whose artifacts count, or null.
    virtual iHero* SpellCaster() const = 0;
    virtual iWideString Name() const = 0;
    virtual iWideString Desc() const = 0;
    virtual engine::SpriteFrame* Icon() const = 0;
    virtual bool CanBeEmpty() const { return false; }

    Type GetType() const { return m_type; }
    Side GetSide() const { return m_side; }
    const iFurtSkills& FurtSkills() const { return m_furtSkills; }

    // The side's hero has cast a spell this round.
    bool SpellCast() const { return m_spellCast; }
    void SetSpellCast(bool cast) { m_spellCast = cast; }
    // Damage dealt by the side's groups; the winner's experience grows from it.
    int32_t DamageDealt() const { return m_damageDealt; }
    void AddDamageDealt(int32_t damage) { m_damageDealt += damage; }

    // Whether the side's casting hero wears an artifact of the type.
    bool CasterHasArtifact(ART_TYPE type) const;
    // Whether the side's casting hero has the ability of the ultimate artifact given
    // by the flag (a SPEC_HERO_FLAGS value).
    bool CasterHasSpecFlag(int32_t flag) const;
    // Appends the bonuses the casting hero's artifacts give stacks of the creature;
    // true when there are any.
    bool CasterCreatBonuses(CREATURE_TYPE type, std::vector<iCreatBonus>& out) const;

private:
    bool m_spellCast = false;
    int32_t m_damageDealt = 0;
    Type m_type;
    Side m_side;
    iFurtSkills m_furtSkills;
};

// A hero: the assaulter of every battle, and the defender when one hero attacks
// another. Beaten, it loses its artifacts and leaves the map, or keeps one creature
// when it retreats and pays when it surrenders, and goes to the castle it fled to.
class iBattleMember_Hero : public iBattleMember {
public:
    IMPLEMENT_TYPE_AWARE(iBattleMember_Hero)

    iBattleMember_Hero(iHero* hero, Side side);
    ~iBattleMember_Hero() override;

    PLAYER_ID Owner() const override;
    // The experience, then the hero's battle enchantments end and it becomes current.
    void OnWin(iBattleResult& result) override;
    void OnLose(iBattleResult& result) override;
    // The hero belongs to a player.
    bool IsValid() const override;
    const iArmy* Army() const override;
    iArmyOwner* ArmyOwner() const override;
    iBaseMapObject* BaseMapObject() const override;
    iHero* SpellCaster() const override { return m_hero; }
    iWideString Name() const override;
    // "LEVEL", the level and the hero type's title.
    iWideString Desc() const override;
    engine::SpriteFrame* Icon() const override;

    iHero* GetHero() const { return m_hero; }

private:
    iHero* m_hero;  // not owned
};

// A town: its garrison, or the army of the hero visiting it, who casts the side's
// spells. Beaten, the visiting hero leaves the map and the winner takes the town.
class iBattleMember_Castle : public iBattleMember {
public:
    IMPLEMENT_TYPE_AWARE(iBattleMember_Castle)

    explicit iBattleMember_Castle(iCastle* castle);
    ~iBattleMember_Castle() override;

    PLAYER_ID Owner() const override;
    // A computer player's hero standing in the town takes the best of the garrison
    // (pooled by power and speed) and fights with it.
    void OnPrepare(iBattleMember* enemy) override;
    // The visiting hero wins as a hero side does.
    void OnWin(iBattleResult& result) override;
    // The visiting hero leaves the map, and the hero that won takes the town.
    void OnLose(iBattleResult& result) override;
    bool IsValid() const override { return true; }
    const iArmy* Army() const override;
    iArmyOwner* ArmyOwner() const override;
    iBaseMapObject* BaseMapObject() const override;
    // The visiting hero, or null.
    iHero* SpellCaster() const override;
    iWideString Name() const override;
    iWideString Desc() const override;
    engine::SpriteFrame* Icon() const override;

    iCastle* GetCastle() const { return m_castle; }
    // The town holds the construction built; only the first of its kind counts.
    bool HasBuilt(CTL_CONSTR construction) const;

private:
    iCastle* m_castle;  // not owned
};

// The guards of an ownerable construction; beaten, they leave the construction's visit
// to go on for the winner.
class iBattleMember_OwnCnst : public iBattleMember {
public:
    IMPLEMENT_TYPE_AWARE(iBattleMember_OwnCnst)

    explicit iBattleMember_OwnCnst(iOwnCnst* construction);
    ~iBattleMember_OwnCnst() override;

    PLAYER_ID Owner() const override;
    void OnLose(iBattleResult& result) override;
    bool IsValid() const override { return true; }
    const iArmy* Army() const override;
    iArmyOwner* ArmyOwner() const override;
    iBaseMapObject* BaseMapObject() const override;
    iHero* SpellCaster() const override { return nullptr; }
    iWideString Name() const override;
    iWideString Desc() const override { return iWideString(); }
    engine::SpriteFrame* Icon() const override { return nullptr; }

    iOwnCnst* Construction() const { return m_construction; }

private:
    iOwnCnst* m_construction;  // not owned
};

// The guards of a visitable construction; they belong to nobody. Beaten, they leave
// the construction's visit to go on for the winner.
class iBattleMember_VisCnst : public iBattleMember {
public:
    IMPLEMENT_TYPE_AWARE(iBattleMember_VisCnst)

    explicit iBattleMember_VisCnst(iVisCnst* construction);
    ~iBattleMember_VisCnst() override;

    void OnLose(iBattleResult& result) override;
    bool IsValid() const override { return true; }
    const iArmy* Army() const override;
    iArmyOwner* ArmyOwner() const override;
    iBaseMapObject* BaseMapObject() const override;
    iHero* SpellCaster() const override { return nullptr; }
    iWideString Name() const override;
    iWideString Desc() const override { return iWideString(); }
    engine::SpriteFrame* Icon() const override { return nullptr; }

    iVisCnst* Construction() const { return m_construction; }

private:
    iVisCnst* m_construction;  // not owned
};

// The guards of an item lying on the map; beaten, they leave the item to the winner.
class iBattleMember_MapItem : public iBattleMember {
public:
    IMPLEMENT_TYPE_AWARE(iBattleMember_MapItem)

    explicit iBattleMember_MapItem(iMapItem* item);
    ~iBattleMember_MapItem() override;

    // The winner touches the item again, now unguarded; the side lets it go first, as
    // the item may leave the world.
    void OnLose(iBattleResult& result) override;
    bool IsValid() const override { return true; }
    const iArmy* Army() const override;
    iArmyOwner* ArmyOwner() const override;
    iBaseMapObject* BaseMapObject() const override;
    iHero* SpellCaster() const override { return nullptr; }
    iWideString Name() const override;
    iWideString Desc() const override { return iWideString(); }
    engine::SpriteFrame* Icon() const override { return nullptr; }

    iMapItem* Item() const { return m_item; }

private:
    iMapItem* m_item;  // not owned
};

// The guards of a map event. Their survivors are never written back: winning, they
// stay as they were; beaten, they are gone, unless the event is reusable.
class iBattleMember_MapEvent : public iBattleMember {
public:
    IMPLEMENT_TYPE_AWARE(iBattleMember_MapEvent)

    explicit iBattleMember_MapEvent(iMapEvent* event);
    ~iBattleMember_MapEvent() override;

    void OnLose(iBattleResult& result) override;
    bool IsValid() const override { return true; }
    const iArmy* Army() const override;
    iArmyOwner* ArmyOwner() const override;
    iBaseMapObject* BaseMapObject() const override;
    iHero* SpellCaster() const override { return nullptr; }
    iWideString Name() const override { return iWideString(); }
    iWideString Desc() const override { return iWideString(); }
    engine::SpriteFrame* Icon() const override { return nullptr; }

    iMapEvent* Event() const { return m_event; }

private:
    iMapEvent* m_event;  // not owned
};

// A wandering guard. Its creatures fight in an army of the side's own, split into
// stacks by the enemy's strength; winning, the guard keeps its survivors.
class iBattleMember_MapGuard : public iBattleMember, public iArmyOwner {
public:
    IMPLEMENT_TYPE_AWARE(iBattleMember_MapGuard)

    explicit iBattleMember_MapGuard(iMapGuard* guard);
    ~iBattleMember_MapGuard() override;

    void OnPrepare(iBattleMember* enemy) override;
    void OnWin(iBattleResult& result) override;
    void OnLose(iBattleResult& result) override;
    void OnStandstill() override;
    bool IsValid() const override { return true; }
    const iArmy* Army() const override;
    iArmyOwner* ArmyOwner() const override;
    iBaseMapObject* BaseMapObject() const override;
    iHero* SpellCaster() const override { return nullptr; }
    // The guard's creature in name form 2.
    iWideString Name() const override;
    iWideString Desc() const override { return iWideString(); }
    engine::SpriteFrame* Icon() const override { return nullptr; }
    bool CanBeEmpty() const override { return true; }

    iMapGuard* Guard() const { return m_guard; }

private:
    iMapGuard* m_guard;  // not owned
};

// A hero's name, the map's own or its template's; empty for no hero.
iWideString BattleHeroName(const iHero* hero);

// How a wandering guard fights: its stack, put in slot 0 of the side's own army, is
// split into 1 to 6 equal stacks, more the stronger it is than the enemy's army. The
// own army is emptied first; a guard of no creatures gets no stack.
void SplitGuardStack(iArmyOwner& own, const iArmy* enemy);
