// A hero on the adventure map: a map object with a six-slot army, an owner, further
// skills, experience, mana and move points. There is one hero object per hero
// template; heroes not in play wait in the hero manager's pool.
#pragma once

#include <cstdint>
#include <vector>

#include "battle/SpellBook.h"
#include "core/Enums.h"
#include "core/Geometry.h"
#include "core/WideString.h"
#include "objects/MapObject.h"
#include "world/ArmyOwner.h"
#include "world/FurtSkills.h"
#include "world/SecSkills.h"

class iHeroT;
class iPlayer;
class iShip;

class iHero : public iBaseMapObject, public iArmyOwner {
public:
    IMPLEMENT_TYPE_AWARE(iHero)

    // An overland spell effect that lasts until the hero's next day.
    struct Charm {
        MAGIC_SPELL spell;
        int32_t value;
    };

    // A pooled hero of the template: no owner, no position, a random facing. The int is
    // not used; keepArmyEmpty leaves the army without the hero type's starting troops.
    iHero(iHeroT* proto, int unused, bool keepArmyEmpty);
    ~iHero() override;

    // Puts the hero into play for an owner at a cell, facing angle (0..7, or a random
    // facing when negative), with the template's starting values.
    void Init(iPlayer* owner, const iPoint& pos, int8_t angle, bool keepArmyEmpty);

    iHero* GetArmyOwnerHero() override { return this; }
    iPlayer* GetArmyOwnerPlayer() override { return m_pOwner; }
    // A hero always keeps at least one stack.
    bool CanBeEmpty() const override { return false; }

    iHeroT* Proto() const { return m_pProto; }
    iPlayer* Owner() const { return m_pOwner; }
    uint32_t Level() const { return m_level; }
    int32_t Experience() const { return m_experience; }
    int32_t ManaPts() const { return m_manaPts; }
    void SetManaPts(int32_t mana) { m_manaPts = mana; }
    int32_t Moves() const { return m_moves; }
    int8_t Angle() const { return m_angle; }
    // Keys of map texts with the hero's name and message; empty when the map gives none.
    const iWideString& CustomName() const { return m_customName; }
    const iWideString& CustomMessage() const { return m_customMsg; }
    // The permanent and the added parts of each further skill.
    const iFurtSkills& ConstFurtSkills() const { return m_constFurtSkills; }
    const iFurtSkills& VarFurtSkills() const { return m_varFurtSkills; }
    // The constant and variable parts together. The owner's player-wide values join
    // this sum when players exist.
    int32_t FurtSkill(FURTHER_SKILLS skill) const;
    iFurtSkills GetFullFurtSkills() const;
    // Each of these tells the game that the hero changed. A skill outside the table is
    // refused with a warning.
    void AddConstFurtSkill(FURTHER_SKILLS skill, int32_t amount);
    void AddVarFurtSkill(FURTHER_SKILLS skill, int32_t amount);
    void AddConstFurtSkills(const iFurtSkills& skills);
    void AddVarFurtSkills(const iFurtSkills& skills);
    // The known secondary skills; they add to the variable further skills.
    iSecSkillsCtr& SecSkills() { return m_secSkills; }
    const iSecSkillsCtr& SecSkills() const { return m_secSkills; }
    const std::vector<Charm>& Charms() const { return m_charms; }
    // Records an overland spell's effect; it ends at the hero's next day.
    void AddCharm(MAGIC_SPELL spell, int32_t value) { m_charms.push_back({spell, value}); }
    iSpellBook& SpellBook() { return m_spellBook; }
    const iSpellBook& SpellBook() const { return m_spellBook; }
    const iPoint& NextStepTarget() const { return m_nextStepTarget; }
    bool CanDig() const { return m_bCanDig; }
    bool IsMoving() const { return m_bMoving; }
    bool IsRemoved() const { return m_bRemoved; }
    bool NoExperience() const { return m_bNoExp; }
    iShip* Ship() const { return m_pShip; }
    // Only the hero's end of the link; iShip keeps both ends in step.
    void SetShip(iShip* ship) { m_pShip = ship; }
    // The construction or castle whose cell the hero stands on.
    iMapCnst* Location() const { return m_pLocation; }
    void SetLocation(iMapCnst* location) { m_pLocation = location; }

    // Takes the hero out of play before it goes back to the pool: marked removed (a
    // step in progress sees it), no owner, no position, no location. resetArmy asks
    // for the hero type's starting army, which arrives with the hero's set-up; the
    // army is left as it is until then.
    void Deinit(bool resetArmy);
    // The map's "InitialX" and "InitialY", kept for writing back.
    uint32_t InitialX() const { return m_initialX; }
    uint32_t InitialY() const { return m_initialY; }

private:
    iHeroT* m_pProto;  // not owned
    iFurtSkills m_constFurtSkills;
    iFurtSkills m_varFurtSkills;
    iSecSkillsCtr m_secSkills{m_varFurtSkills};
    iSpellBook m_spellBook;
    iPlayer* m_pOwner = nullptr;
    uint32_t m_level = 1;
    int32_t m_experience = 0;
    int32_t m_manaPts = 0;
    iWideString m_customName;
    iWideString m_customMsg;
    int8_t m_angle = 0;
    int32_t m_moves = 0;
    iPoint m_nextStepTarget = cInvalidPoint;
    std::vector<Charm> m_charms;
    bool m_bCanDig = true;
    bool m_bMoving = false;
    iShip* m_pShip = nullptr;
    iMapCnst* m_pLocation = nullptr;
    bool m_bRemoved = false;
    uint32_t m_initialX = 0;
    uint32_t m_initialY = 0;
    bool m_bNoExp = false;
};
