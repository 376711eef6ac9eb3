// The seventeen kinds of town construction: dwellings and their enhancements and
// upgrades, mage guilds, the tavern, mines and the other buildings that give the owner
// player-wide bonuses, the one-time skill buildings, the library, mana vortex,
// treasury, mystic pound, cover of darkness, lodge and merchant. A kind acts only
// through the hooks of iCtlCnst, which the castle's list calls for built constructions
// only; each takes its parameters from its CTLCNSTS_DESC row when the castle makes it.
//
// Dialogs open only when shown to a human: a player is at the screen and the hero's
// owner is a human player.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "core/Enums.h"
#include "core/Helpers.h"
#include "core/WideString.h"
#include "objects/CtlCnsts.h"

class iMGuildCtlCnst;
class iDwellUpgCtlCnst;

// Whether a dialog about the hero is shown: a player is at the screen and the hero
// belongs to a human player.
bool ShownToHuman(const iHero* hero);

// The template ids of the heroes a construction has served.
class iCtlCnstVisitors {
public:
    bool Has(const iHero* hero) const;
    void Add(const iHero* hero);
    void Clear() { m_ids.clear(); }
    const std::vector<uint16_t>& Ids() const { return m_ids; }

private:
    std::vector<uint16_t> m_ids;
};

class iDwellCtlCnst : public iCtlCnst {
public:
    IMPLEMENT_TYPE_AWARE(iDwellCtlCnst)
    // Offers one week's growth of the creature from the start.
    iDwellCtlCnst(iCastle* castle, CTL_CONSTR id, CREATURE_TYPE creature);

    using iCtlCnst::Name;
    // The text of the construction's bare name ("DWEL_CITD_L1").
    iWideString Name() const override;
    iWideString Desc() const override;
    void OnBuild() override;
    void NewWeek(const iWeekDesc& week) override;

    CREATURE_TYPE CreatType() const { return m_creatType; }
    // Creatures available to recruit.
    int32_t CreatCount() const { return m_creatCount; }
    void SetCreatCount(int32_t count) { m_creatCount = count; }
    // The creature's weekly growth with the bonuses of the built enhancements.
    int32_t Growth() const;
    // The castle's upgrade of this dwelling, built or not; null when it has none.
    iDwellUpgCtlCnst* GetUpgradedDwelling() const;
    bool IsUpgraded() const;

private:
    CREATURE_TYPE m_creatType;
    int32_t m_creatCount;
};

class iMGuildCtlCnst : public iCtlCnst {
public:
    IMPLEMENT_TYPE_AWARE(iMGuildCtlCnst)
    // level: 1 to 5.
    iMGuildCtlCnst(iCastle* castle, CTL_CONSTR id, uint8_t level);

    iWideString Desc() const override;
    void OnInit() override { InitSpells(); }
    void NewDay() override;
    // Teaches the offered spells the hero is wise enough for and lacks.
    void OnVisitorEnter(iHero* hero) override;
    bool Visited(const iHero* hero) const override { return m_visitors.Has(hero); }

    // Draws the offered spells anew for the castle type and the level.
    void InitSpells();
    // InitSpells, forgets the visitors, and a hero in the castle enters again.
    void RefreshSpells();

    uint8_t Level() const { return m_level; }
    const std::vector<uint16_t>& Spells() const { return m_spells; }
    const iCtlCnstVisitors& Visitors() const { return m_visitors; }

private:
    iCtlCnstVisitors m_visitors;
    std::vector<uint16_t> m_spells;
    uint8_t m_level;
};

class iTavernCtlCnst : public iCtlCnst {
public:
    IMPLEMENT_TYPE_AWARE(iTavernCtlCnst)
    iTavernCtlCnst(iCastle* castle, CTL_CONSTR id) : iCtlCnst(castle, id) {}

    void NewWeek(const iWeekDesc& week) override;
    // The visiting hero's morale rises by one while it stays.
    void OnVisitorEnter(iHero* hero) override;
    void OnVisitorLeave(iHero* hero) override;

    // The owner's tavern visitor; null after this week's hire.
    iHero* Visitor() const;
    // A visitor, no hire this week, nobody in the castle, the owner can pay and has
    // room for another hero.
    bool CanRecruit() const;
    // Hires the visitor through the owner; null, changing nothing, without an owner.
    iHero* RecruitVisitor();
    bool RecruitedThisWeek() const { return m_bRecruited; }

private:
    bool m_bRecruited = false;
};

// The magic node, mine, observation post and necromancy amplifier give the owner a
// player-wide bonus: on building, to the owner of that moment, and a change of owner
// moves it from the old owner to the new one.
class iMagicNodeCtlCnst : public iCtlCnst {
public:
    IMPLEMENT_TYPE_AWARE(iMagicNodeCtlCnst)
    iMagicNodeCtlCnst(iCastle* castle, CTL_CONSTR id) : iCtlCnst(castle, id) {}

    void OnBuild() override;
    void OnOwnerChanged(PLAYER_ID newOwner, PLAYER_ID oldOwner) override;
};

class iMineCtlCnst : public iCtlCnst {
public:
    IMPLEMENT_TYPE_AWARE(iMineCtlCnst)
    iMineCtlCnst(iCastle* castle, CTL_CONSTR id, MINERAL_TYPE mineral, int32_t amount)
        : iCtlCnst(castle, id), m_mineral(mineral), m_amount(amount) {}

    void OnBuild() override;
    void OnOwnerChanged(PLAYER_ID newOwner, PLAYER_ID oldOwner) override;

    MINERAL_TYPE Mineral() const { return m_mineral; }
    int32_t Amount() const { return m_amount; }

private:
    MINERAL_TYPE m_mineral;
    int32_t m_amount;
};

class iObsPostCtlCnst : public iCtlCnst {
public:
    IMPLEMENT_TYPE_AWARE(iObsPostCtlCnst)
    iObsPostCtlCnst(iCastle* castle, CTL_CONSTR id) : iCtlCnst(castle, id) {}

    // Also widens the castle's scouting, whoever owns it, and refreshes the owner's sight.
    void OnBuild() override;
    void OnOwnerChanged(PLAYER_ID newOwner, PLAYER_ID oldOwner) override;
};

class iNecrAmpCtlCnst : public iCtlCnst {
public:
    IMPLEMENT_TYPE_AWARE(iNecrAmpCtlCnst)
    iNecrAmpCtlCnst(iCastle* castle, CTL_CONSTR id) : iCtlCnst(castle, id) {}

    void OnBuild() override;
    void OnOwnerChanged(PLAYER_ID newOwner, PLAYER_ID oldOwner) override;
};

// Raises one constant further skill of every hero who enters, once per hero.
class iPermFSKModCtlCnst : public iCtlCnst {
public:
    IMPLEMENT_TYPE_AWARE(iPermFSKModCtlCnst)
    iPermFSKModCtlCnst(iCastle* castle, CTL_CONSTR id, FURTHER_SKILLS skill, int32_t modifier)
        : iCtlCnst(castle, id), m_skill(skill), m_modifier(modifier) {}

    void OnVisitorEnter(iHero* hero) override;
    bool Visited(const iHero* hero) const override { return m_visitors.Has(hero); }

    FURTHER_SKILLS Skill() const { return m_skill; }
    int32_t Modifier() const { return m_modifier; }

private:
    FURTHER_SKILLS m_skill;
    int32_t m_modifier;
    iCtlCnstVisitors m_visitors;
};

// While built, adds its bonus to the growth of the dwelling it serves.
class iDwellEncCtlCnst : public iCtlCnst {
public:
    IMPLEMENT_TYPE_AWARE(iDwellEncCtlCnst)
    iDwellEncCtlCnst(iCastle* castle, CTL_CONSTR id, CTL_CONSTR dwelling, int32_t bonus)
        : iCtlCnst(castle, id), m_dwelling(dwelling), m_bonus(bonus) {}

    iWideString Desc() const override;

    CTL_CONSTR Dwelling() const { return m_dwelling; }
    int32_t Bonus() const { return m_bonus; }

private:
    CTL_CONSTR m_dwelling;
    int32_t m_bonus;
};

// While built, its base dwelling counts as upgraded.
class iDwellUpgCtlCnst : public iCtlCnst {
public:
    IMPLEMENT_TYPE_AWARE(iDwellUpgCtlCnst)
    iDwellUpgCtlCnst(iCastle* castle, CTL_CONSTR id, CTL_CONSTR base) : iCtlCnst(castle, id), m_base(base) {}

    using iCtlCnst::Name;
    iWideString Name() const override;
    iWideString Desc() const override;

    CTL_CONSTR BaseDwelling() const { return m_base; }

private:
    CTL_CONSTR m_base;
};

// At the start of a month, the castle's built mage guilds draw new spells.
class iLibraryCtlCnst : public iCtlCnst {
public:
    IMPLEMENT_TYPE_AWARE(iLibraryCtlCnst)
    iLibraryCtlCnst(iCastle* castle, CTL_CONSTR id) : iCtlCnst(castle, id) {}

    void NewWeek(const iWeekDesc& week) override;
};

// Doubles a visiting hero's mana once a week per hero.
class iManaVtxCtlCnst : public iCtlCnst {
public:
    IMPLEMENT_TYPE_AWARE(iManaVtxCtlCnst)
    iManaVtxCtlCnst(iCastle* castle, CTL_CONSTR id) : iCtlCnst(castle, id) {}

    void NewWeek(const iWeekDesc& week) override;
    void OnVisitorEnter(iHero* hero) override;
    bool Visited(const iHero* hero) const override { return m_visitors.Has(hero); }

    // Mana below twice the hero's maximum becomes twice the maximum.
    void DoubleManaPoints(iHero* hero);

private:
    iCtlCnstVisitors m_visitors;
};

// 1000 gold to the owner every week.
class iTreasuryCtlCnst : public iCtlCnst {
public:
    IMPLEMENT_TYPE_AWARE(iTreasuryCtlCnst)
    iTreasuryCtlCnst(iCastle* castle, CTL_CONSTR id) : iCtlCnst(castle, id) {}

    void NewWeek(const iWeekDesc& week) override;
};

// A few of one of the rare minerals to the owner every week, drawn at random.
class iMystPoundCtlCnst : public iCtlCnst {
public:
    IMPLEMENT_TYPE_AWARE(iMystPoundCtlCnst)
    iMystPoundCtlCnst(iCastle* castle, CTL_CONSTR id) : iCtlCnst(castle, id) {}

    void NewWeek(const iWeekDesc& week) override;
    bool GetActivityText(iWideString& text) const override;

    // "<amount> <mineral name>".
    static iWideString Mineral2Text(MINERAL_TYPE mineral, int32_t amount);

    // MINERAL_UNKNOWN until the first production.
    MINERAL_TYPE LastMineral() const { return m_mineral; }
    int32_t LastAmount() const { return m_amount; }

private:
    MINERAL_TYPE m_mineral = MINERAL_UNKNOWN;
    int32_t m_amount = 0;
};

// Hides the castle's surroundings from every other player again, when built and each day.
class iCovOfDarkCtlCnst : public iCtlCnst {
public:
    IMPLEMENT_TYPE_AWARE(iCovOfDarkCtlCnst)
    iCovOfDarkCtlCnst(iCastle* castle, CTL_CONSTR id) : iCtlCnst(castle, id) {}

    void OnBuild() override { CoverCastle(); }
    void NewDay() override { CoverCastle(); }

private:
    void CoverCastle();
};

// No effect of their own: the market index counts a built merchant, and the data
// decides what a lodge is.
class iLodgeCtlCnst : public iCtlCnst {
public:
    IMPLEMENT_TYPE_AWARE(iLodgeCtlCnst)
    iLodgeCtlCnst(iCastle* castle, CTL_CONSTR id) : iCtlCnst(castle, id) {}
};

class iMerchantCtlCnst : public iCtlCnst {
public:
    IMPLEMENT_TYPE_AWARE(iMerchantCtlCnst)
    iMerchantCtlCnst(iCastle* castle, CTL_CONSTR id) : iCtlCnst(castle, id) {}
};

// The construction of a row's kind with the row's parameters; null, with a warning,
// for a kind outside the table or a parameter that names nothing of its kind.
std::unique_ptr<iCtlCnst> CreateCtlCnst(iCastle* castle, CTL_CONSTR id);

// The mage guild's spell choices, by castle type x 5 + level - 1.
extern const iSpellFilter CTL_MAGE_GUILD_FILTER[CTLT_COUNT * 5];
extern const uint8_t CTL_MAGE_GUILD_SPELLS[CTLT_COUNT * 5];
