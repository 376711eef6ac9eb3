// The eight kinds of map item and what each gives the hero who takes it: minerals,
// mana, a camp fire's gold and minerals, a chest's gold or experience, an artifact, a
// spell, genies to recruit, or the passage a key guard grants to the holders of its
// key. Values asked for at random (-1, or 0 for counts of minerals and mana) are drawn
// by the constructors, one draw each, in the order of their arguments.
#pragma once

#include <cstdint>

#include "core/Enums.h"
#include "core/Geometry.h"
#include "objects/MapItem.h"

// A pile of one mineral, for the hero's player.
class iMapItem_Mineral : public iMapItem {
public:
    IMPLEMENT_TYPE_AWARE(iMapItem_Mineral)
    // mineral -1: any of the seven; count 0: from the mineral's range (gold 500 to
    // 1000, ore and wood 5 to 10, the others 3 to 6). The mineral is drawn first.
    iMapItem_Mineral(const iPoint& pos, MINERAL_TYPE mineral, int32_t count);
    MINERAL_TYPE Mineral() const { return m_mineral; }
    int32_t Count() const { return m_count; }
    void Callback(iHero* hero, bool interactive, bool firstTouch, DialogController* dialog) override;
    iWideString Name() const override;

protected:
    void ReadOwnAttributes(const Attributes& attributes) override;
    void WriteOwnAttributes(XmlBuilder& builder) const override;

private:
    MINERAL_TYPE m_mineral;
    int32_t m_count;
};

// Mana points for the hero, with no upper bound.
class iMapItem_ManaCrystal : public iMapItem {
public:
    IMPLEMENT_TYPE_AWARE(iMapItem_ManaCrystal)
    // count 0: 5 to 24.
    iMapItem_ManaCrystal(const iPoint& pos, int32_t count);
    int32_t Count() const { return m_count; }
    void Callback(iHero* hero, bool interactive, bool firstTouch, DialogController* dialog) override;
    iWideString Name() const override;

protected:
    void ReadOwnAttributes(const Attributes& attributes) override;
    void WriteOwnAttributes(XmlBuilder& builder) const override;

private:
    int32_t m_count;
};

// Gold and some of one mineral other than gold, for the hero's player.
class iMapItem_CampFire : public iMapItem {
public:
    IMPLEMENT_TYPE_AWARE(iMapItem_CampFire)
    // Each -1 is drawn, in this order: gold 400, 500 or 600; a mineral from ore to
    // sulfur; a count of 4 to 6.
    iMapItem_CampFire(const iPoint& pos, int32_t gold, MINERAL_TYPE mineral, int32_t count);
    int32_t Gold() const { return m_gold; }
    MINERAL_TYPE Mineral() const { return m_mineral; }
    int32_t Count() const { return m_count; }
    void Callback(iHero* hero, bool interactive, bool firstTouch, DialogController* dialog) override;
    iWideString Name() const override;

protected:
    void ReadOwnAttributes(const Attributes& attributes) override;
    void WriteOwnAttributes(XmlBuilder& builder) const override;

private:
    MINERAL_TYPE m_mineral;
    int32_t m_count;
    int32_t m_gold;
};

// The player at the screen chooses between gold (value + value / 4) and experience
// (value plus LEARNING per cent); a computer player chooses by the hero's level; a hero
// at the map's level cap takes the experience without being asked.
class iMapItem_Chest : public iMapItem {
public:
    IMPLEMENT_TYPE_AWARE(iMapItem_Chest)
    // value -1: 500 to 1400 in steps of 100.
    iMapItem_Chest(const iPoint& pos, int32_t value);
    int32_t Value() const { return m_value; }
    // 0 before, 1 after the first entry of the kind's pick-up of this touch.
    int32_t ChoiceState() const { return m_choice; }
    int32_t GoldOffer() const { return m_value + m_value / 4; }
    int32_t ExperienceOffer(const iHero& hero) const;
    void Activate(iHero* hero, bool interactive, bool firstTouch) override;
    void Callback(iHero* hero, bool interactive, bool firstTouch, DialogController* dialog) override;
    iWideString Name() const override;

protected:
    void ReadOwnAttributes(const Attributes& attributes) override;
    void WriteOwnAttributes(XmlBuilder& builder) const override;

private:
    int32_t m_value;
    int32_t m_choice = 0;
};

// An artifact for the hero; the player at the screen sees it first.
class iMapItem_Artifact : public iMapItem {
public:
    IMPLEMENT_TYPE_AWARE(iMapItem_Artifact)
    // An id that names no artifact makes an item with no picture that gives nothing.
    iMapItem_Artifact(const iPoint& pos, uint16_t artifact);
    uint16_t Artifact() const { return m_artifact; }
    void Callback(iHero* hero, bool interactive, bool firstTouch, DialogController* dialog) override;
    iWideString Name() const override;

protected:
    void WriteOwnAttributes(XmlBuilder& builder) const override;

private:
    uint16_t m_artifact;
};

// A spell the hero learns; the player at the screen reads the scroll first.
class iMapItem_SpellScroll : public iMapItem {
public:
    IMPLEMENT_TYPE_AWARE(iMapItem_SpellScroll)
    iMapItem_SpellScroll(const iPoint& pos, uint16_t spell);
    uint16_t Spell() const { return m_spell; }
    void Callback(iHero* hero, bool interactive, bool firstTouch, DialogController* dialog) override;
    iWideString Name() const override;

protected:
    void ReadOwnAttributes(const Attributes& attributes) override;
    void WriteOwnAttributes(XmlBuilder& builder) const override;

private:
    uint16_t m_spell;
};

// Genies to recruit; the lamp stays while any are left.
class iMapItem_Lamp : public iMapItem {
public:
    IMPLEMENT_TYPE_AWARE(iMapItem_Lamp)
    // count -1: 2 to 5.
    iMapItem_Lamp(const iPoint& pos, int32_t count);
    int32_t Count() const { return m_count; }
    void Callback(iHero* hero, bool interactive, bool firstTouch, DialogController* dialog) override;
    iWideString Name() const override;

protected:
    void ReadOwnAttributes(const Attributes& attributes) override;
    void WriteOwnAttributes(XmlBuilder& builder) const override;

private:
    int32_t m_count;
};

// Lets pass the heroes whose player holds the key of its colour (0 to 5); it never
// shows the map's message before its own question.
class iMapItem_KeyGuard : public iMapItem {
public:
    IMPLEMENT_TYPE_AWARE(iMapItem_KeyGuard)
    // A colour above 5 makes a key guard no key opens.
    iMapItem_KeyGuard(const iPoint& pos, uint8_t colour);
    uint8_t KeyColour() const { return m_colour; }
    void Activate(iHero* hero, bool interactive, bool firstTouch) override;
    void Callback(iHero* hero, bool interactive, bool firstTouch, DialogController* dialog) override;
    iWideString Name() const override;

protected:
    void ReadOwnAttributes(const Attributes& attributes) override;
    void WriteOwnAttributes(XmlBuilder& builder) const override;

private:
    uint8_t m_colour;
};
