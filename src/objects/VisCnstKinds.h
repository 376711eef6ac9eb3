// The 18 kinds of visitable construction, one per visitable prototype kind. Each is
// built by its prototype's CreateObject with the prototype, the cell and the kind's
// own-dialogs flag; values left open here (the witch hut's skill, the shrine's spell,
// the windmill's mineral, the dwelling's first stock, the treasury's contents) are
// chosen when a new game first places the object (InitFirstTime).
//
// Every kind keeps the visit of iVisCnst and adds its effect (OnActivate), what counts
// as visited, its weekly refresh and its part of the record. Apart from the dwelling's
// creature and growth, a kind reads its prototype's values when they are used, not
// when it is made.
//
// The kinds that boost, teach and guide heroes are VisCnstHeroKinds.cpp; those with
// stock, trade, treasure and teleport VisCnstStockKinds.cpp.
#pragma once

#include <cstdint>
#include <set>
#include <vector>

#include "core/Enums.h"
#include "objects/MapObject.h"
#include "objects/VisCnst.h"
#include "world/Rewards.h"

class iVisCnstT_Dwelling;
class iVisCnstT_Keymaster;
class iVisCnstT_ManaSource;
class iVisCnstT_MLModifier;
class iVisCnstT_PSModifier;
class iVisCnstT_Shrine;
class iVisCnstT_Stable;
class iVisCnstT_Treasury;
class iVisCnstT_WeeklyMin;
struct iWeekDesc;

// ---- Kinds that boost, teach and guide heroes ------------------------------------------------

// Move points until the next week; a hero carrying its mark has visited every stable.
class iVisCnst_Stable : public iVisCnst {
public:
    // The mark's provider: one for all stables.
    static constexpr int32_t kProvider = VCNST_STABLE;

    using iVisCnst::iVisCnst;

    void NewWeek(const iWeekDesc& week) override;
    // A hero that has visited a stable this week gets nothing.
    void OnActivate(iHero* hero, bool interactive) override;
    bool Visited(const iHero* hero) const override;

private:
    const iVisCnstT_Stable* KindProto() const;
};

// Mana up to a multiple of the hero's maximum, once a week per prototype.
class iVisCnst_ManaSource : public iVisCnst {
public:
    using iVisCnst::iVisCnst;

    // The prototype's factor of the hero's maximum mana.
    int32_t ManaPts() const;
    void NewWeek(const iWeekDesc& week) override;
    // A hero that has visited a source of this prototype this week gets nothing.
    void OnActivate(iHero* hero, bool interactive) override;
    bool Visited(const iHero* hero) const override;

private:
    const iVisCnstT_ManaSource* KindProto() const;
};

// Morale and luck until the hero's next battle, once per battle per prototype.
class iVisCnst_MLModifier : public iVisCnst {
public:
    using iVisCnst::iVisCnst;

    void NewWeek(const iWeekDesc& week) override;
    void OnActivate(iHero* hero, bool interactive) override;
    bool Visited(const iHero* hero) const override;

private:
    const iVisCnstT_MLModifier* KindProto() const;
};

// Primary skills for good, once per hero template.
class iVisCnst_PSModifier : public iVisCnst {
public:
    using iVisCnst::iVisCnst;

    void OnActivate(iHero* hero, bool interactive) override;

private:
    const iVisCnstT_PSModifier* KindProto() const;
};

// 1000 experience and the hero's learning share of it, once per hero template.
class iVisCnst_Gazebo : public iVisCnst {
public:
    using iVisCnst::iVisCnst;

    void OnActivate(iHero* hero, bool interactive) override;
};

// The experience missing to the hero's next level, once per hero template.
class iVisCnst_TreeOfKnowledge : public iVisCnst {
public:
    using iVisCnst::iVisCnst;

    void OnActivate(iHero* hero, bool interactive) override;
};

// Teaches one secondary skill at the basic level. The record keeps the skill
// ("SecondarySkill") and the players who visited ("PlayerVisitors").
class iVisCnst_WitchHut : public iVisCnst {
public:
    using iVisCnst::iVisCnst;

    // SECSK_NONE until chosen.
    SECONDARY_SKILLS Skill() const { return m_skill; }
    void SetSkill(SECONDARY_SKILLS skill) { m_skill = skill; }
    // Every visit appends its player again.
    const std::vector<PLAYER_ID>& VisitingPlayers() const { return m_visitors; }

    void OnActivate(iHero* hero, bool interactive) override;
    // Any skill but leadership and necromancy.
    void InitFirstTime() override;
    void LoadFromXML(const iWideString& path, const Attributes& attributes, bool flag) override;
    void WriteToXML(XmlBuilder& builder) const override;
    // The skill's name, for a hero of a player that visited.
    bool CustomPopupText(const iHero* hero, iWideString& text) const override;

private:
    bool Knows(PLAYER_ID player) const;

    SECONDARY_SKILLS m_skill = SECSK_NONE;
    std::vector<PLAYER_ID> m_visitors;
};

// Teaches one spell of its prototype's level to a hero wise enough. The record keeps
// the spell ("Spell") and the players who visited ("PlayerVisitors").
class iVisCnst_Shrine : public iVisCnst {
public:
    using iVisCnst::iVisCnst;

    // MSP_INVALID until chosen.
    MAGIC_SPELL Spell() const { return m_spell; }
    void SetSpell(MAGIC_SPELL spell) { m_spell = spell; }
    const std::set<PLAYER_ID>& VisitingPlayers() const { return m_visitors; }

    void OnActivate(iHero* hero, bool interactive) override;
    // One spell of the level, of every type and school, drawn with the game generator.
    void InitFirstTime() override;
    void LoadFromXML(const iWideString& path, const Attributes& attributes, bool flag) override;
    void WriteToXML(XmlBuilder& builder) const override;
    // The spell's name, for a hero of a player that visited.
    bool CustomPopupText(const iHero* hero, iWideString& text) const override;

private:
    const iVisCnstT_Shrine* KindProto() const;

    MAGIC_SPELL m_spell = MSP_INVALID;
    std::set<PLAYER_ID> m_visitors;
};

// Gives the visitor's player the key of its colour, at every visit.
class iVisCnst_Keymaster : public iVisCnst {
public:
    using iVisCnst::iVisCnst;

    void OnActivate(iHero* hero, bool interactive) override;
    // The hero's player holds the key.
    bool Visited(const iHero* hero) const override;

private:
    const iVisCnstT_Keymaster* KindProto() const;
};

// Opens one piece of the puzzle map for each player once. The record keeps the
// players who opened it ("PlayerVisitors").
class iVisCnst_Obelisk : public iVisCnst {
public:
    using iVisCnst::iVisCnst;

    // The players who opened it.
    const std::set<PLAYER_ID>& VisitingPlayers() const { return m_visitors; }

    void Unvisit(const iHero* hero) override;
    // A player that opened it already gets nothing more.
    void OnActivate(iHero* hero, bool interactive) override;
    // The hero's player opened it (always for a hero of no player).
    bool Visited(const iHero* hero) const override;
    void LoadFromXML(const iWideString& path, const Attributes& attributes, bool flag) override;
    void WriteToXML(XmlBuilder& builder) const override;

private:
    std::set<PLAYER_ID> m_visitors;
};

// Shows only the texts every visitable has.
class iVisCnst_Sign : public iVisCnst {
public:
    using iVisCnst::iVisCnst;
};

// ---- Kinds with stock, trade, treasure and teleport ------------------------------------------

// Creatures to hire or to take, refilled each week. The record keeps the stock
// ("CreatCount").
class iVisCnst_Dwelling : public iVisCnst {
public:
    // creature: the prototype's; growth: that creature's weekly growth (CREAT_DESC).
    // The stock starts empty.
    iVisCnst_Dwelling(iVisCnstT* proto, const iPoint& pos, bool ownDialogs, CREATURE_TYPE creature, int32_t growth)
        : iVisCnst(proto, pos, ownDialogs), m_growth(growth), m_creature(creature) {}

    int32_t Growth() const { return m_growth; }
    CREATURE_TYPE Creature() const { return m_creature; }
    // Creatures on offer.
    int32_t Stock() const { return m_stock; }
    void SetStock(int32_t stock) { m_stock = stock < 0 ? 0 : stock; }

    // By the week's kind: growth, a halving in a plague, and the bonus of the week's
    // creature.
    void NewWeek(const iWeekDesc& week) override;
    // The recruit screen's and the join question's answers; every other dialog goes on
    // with the visit.
    void Callback(iHero* hero, bool interactive, bool carried, DialogController* dialog) override;
    // Creatures below level 3 are asked to join for free, the others are recruited.
    void OnActivate(iHero* hero, bool interactive) override;
    // Nothing is left, whoever asks.
    bool Visited(const iHero* hero) const override;
    void InitFirstTime() override { m_stock = m_growth; }
    void LoadFromXML(const iWideString& path, const Attributes& attributes, bool flag) override;
    void WriteToXML(XmlBuilder& builder) const override;

private:
    // The creature's first still frame and its anchor, shown by the join dialogs.
    struct Picture {
        iWideString frame;
        iPoint anchor;
        float scale = 1.0f;
    };
    Picture CreaturePicture() const;
    bool ValidCreature() const;

    int32_t m_growth;
    CREATURE_TYPE m_creature;
    int32_t m_stock = 0;
};

// The prototype's minerals once a week. The record keeps the week's flag ("Visited").
class iVisCnst_WeeklyMin : public iVisCnst {
public:
    using iVisCnst::iVisCnst;

    bool VisitedThisWeek() const { return m_bVisited; }

    void NewWeek(const iWeekDesc& week) override;
    void OnActivate(iHero* hero, bool interactive) override;
    bool Visited(const iHero* hero) const override;
    void InitFirstTime() override { m_bVisited = false; }
    void LoadFromXML(const iWideString& path, const Attributes& attributes, bool flag) override;
    void WriteToXML(XmlBuilder& builder) const override;

private:
    const iVisCnstT_WeeklyMin* KindProto() const;

    bool m_bVisited = false;
};

// 3 to 6 of one mineral (never gold) drawn each week, given once that week. The record
// keeps the flag ("Visited") and the week's mineral ("Mineral", "MineralCount").
class iVisCnst_Windmill : public iVisCnst {
public:
    using iVisCnst::iVisCnst;

    // MINERAL_UNKNOWN until drawn.
    MINERAL_TYPE Mineral() const { return m_mineral; }
    int32_t Amount() const { return m_amount; }
    bool VisitedThisWeek() const { return m_bVisited; }

    // A fresh week's mineral, drawn with the game generator.
    void NewWeek(const iWeekDesc& week) override;
    void OnActivate(iHero* hero, bool interactive) override;
    bool Visited(const iHero* hero) const override;
    void InitFirstTime() override;
    void LoadFromXML(const iWideString& path, const Attributes& attributes, bool flag) override;
    void WriteToXML(XmlBuilder& builder) const override;

private:
    void Refill();

    MINERAL_TYPE m_mineral = MINERAL_UNKNOWN;
    int32_t m_amount = 0;
    bool m_bVisited = false;
};

// A guarded treasure handed out once: one of its prototype's variants. The record
// keeps the flag ("Visited") and the treasure ("Rewards").
class iVisCnst_Treasury : public iVisCnst {
public:
    using iVisCnst::iVisCnst;

    bool IsVisited() const { return m_bVisited; }
    // The copy of the chosen variant's rewards.
    const iRewardsCtr& Treasure() const { return m_treasure; }

    // The first hero takes the treasure; every item is finished as the visit's reward
    // step finishes them.
    void OnActivate(iHero* hero, bool interactive) override;
    bool Visited(const iHero* hero) const override;
    // A variant drawn: its guard and a copy of its rewards, their randoms resolved.
    void InitFirstTime() override;
    void LoadFromXML(const iWideString& path, const Attributes& attributes, bool flag) override;
    void WriteToXML(XmlBuilder& builder) const override;

private:
    const iVisCnstT_Treasury* KindProto() const;

    bool m_bVisited = false;
    iRewardsCtr m_treasure;
};

// Sells ships at two docks west of it, one a week at each; a buyer boards at once. The
// record keeps what each dock may still sell this week ("Dock0Ships", "Dock1Ships").
class iVisCnst_Harbor : public iVisCnst, public IHarbor {
public:
    static constexpr uint32_t DOCKS = 2;

    using iVisCnst::iVisCnst;

    // Ships the dock may still sell this week; dock below DOCKS.
    int32_t DockShips(uint32_t dock) const { return m_ships[dock]; }
    // The week: each dock has one ship to sell again.
    void NewWeek(const iWeekDesc& week) override;
    // Selling is done by the buyers; the visit itself does nothing.
    void OnActivate(iHero* hero, bool interactive) override;
    void Unvisit(const iHero* hero) override { (void)hero; }
    // Neither dock has a ship left.
    bool Visited(const iHero* hero) const override;
    void LoadFromXML(const iWideString& path, const Attributes& attributes, bool flag) override;
    void WriteToXML(XmlBuilder& builder) const override;

    // A dock outside 0 .. DOCKS - 1 sells nothing and holds nothing.
    void ShipBought(uint8_t dock) override;
    uint8_t ShipsAvailable(uint8_t dock) override;
    // The ship on the dock's cell, also one a hero sails there.
    iShip* GetShip(uint8_t dock) override;
    // Dock 0 three cells west, dock 1 three west and three north; cInvalidPoint when
    // that lies outside the map.
    iPoint GetShipPos(uint8_t dock) override;
    bool IsShipBuildSupported() override { return true; }
    uint32_t NumOfDocks() override { return DOCKS; }
    iPlayer* GetOwner() override { return nullptr; }
    bool IsBoardable() override { return true; }

private:
    int32_t m_ships[DOCKS] = {0, 0};
};

// Upgrades a hero's army: the war-academy screen for the player at the screen, the
// computer's choice for its heroes. Its visitors are forgotten each week.
class iVisCnst_WarAcademy : public iVisCnst {
public:
    using iVisCnst::iVisCnst;

    void NewDay() override {}
    void NewWeek(const iWeekDesc& week) override;
    void Unvisit(const iHero* hero) override { (void)hero; }
    void OnActivate(iHero* hero, bool interactive) override;

    // What the war-academy screen asks: every upgrade is on offer, and buying one
    // leaves the academy as it was.
    void UpgradeBought(uint32_t idx) { (void)idx; }
    bool IsUpgradeAvailable(uint32_t idx) const {
        (void)idx;
        return true;
    }
};

// Sends the hero to an exit of its target channel: a map marker or another teleport
// of that exit channel. The record keeps both channels ("InIndex", "OutIndex").
class iVisCnst_NewTeleport : public iVisCnst {
public:
    static constexpr uint8_t NO_CHANNEL = 255;

    using iVisCnst::iVisCnst;

    // The channel this teleport is an exit of ("InIndex") and the one it sends heroes
    // to ("OutIndex").
    uint8_t ExitChannel() const { return m_exitChannel; }
    uint8_t TargetChannel() const { return m_targetChannel; }
    void SetChannels(uint8_t exitChannel, uint8_t targetChannel) {
        m_exitChannel = exitChannel;
        m_targetChannel = targetChannel;
    }

    // The jump, or the meeting with a hero standing on the exit.
    void OnActivate(iHero* hero, bool interactive) override;
    void LoadFromXML(const iWideString& path, const Attributes& attributes, bool flag) override;
    void WriteToXML(XmlBuilder& builder) const override;
    // "One-way exit", for every hero.
    bool CustomPopupText(const iHero* hero, iWideString& text) const override;
    bool ShowVisitedLabel() const override { return false; }

private:
    uint8_t m_exitChannel = NO_CHANNEL;
    uint8_t m_targetChannel = NO_CHANNEL;
};
