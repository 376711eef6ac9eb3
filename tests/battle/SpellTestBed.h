// The common ground of the spell tests: the battle test bed with a casting hero on each
// side, their caster units, spell rows written per test, a snapshot of everything a
// spell may change on a group, and a spell host that stands for the running battle.
#pragma once

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <ostream>
#include <tuple>
#include <vector>

#include "battle/BattleGroup.h"
#include "battle/BattleSpellHost.h"
#include "battle/BattleTestBed.h"
#include "battle/BattleUnit.h"
#include "battle/CastleFort.h"
#include "battle/Spell.h"
#include "core/SpellDesc.h"
#include "world/Army.h"
#include "world/Hero.h"

namespace testing_support {

// One spell row. The four entries are NONE, BASIC, ADVANCED and EXPERT.
struct SpellRow {
    SPELL_CLASS cls = SPC_DAMAGE;
    MAGIC_SCHOOL school = MSCH_FIRE;
    int level = 0;  // 0-based
    int cost = 5;
    SPELL_DISPOS dispos = SPD_NEUTRAL;
    SPELL_TYPE type = SPT_COMBAT;
    uint32_t target = 0x7F;  // every group
    SPELL_TARGET_MODE mode = STM_CREAT_GROUP;
    std::array<int, MSL_COUNT> p1{};
    std::array<int, MSL_COUNT> p2{};
};

inline void SetSpell(MAGIC_SPELL spell, const SpellRow& r) {
    SPELL_DESCRIPTOR& row = SPELL_DESCRIPTORS[spell];
    row.type = r.type;
    row.level = r.level;
    row.school = r.school;
    row.spellClass = r.cls;
    row.cost = r.cost;
    row.disposition = r.dispos;
    for (int l = 0; l < MSL_COUNT; ++l) {
        row.levels[l].targetType = r.target;
        row.levels[l].targetMode = r.mode;
        row.levels[l].param1 = static_cast<int16_t>(r.p1[l]);
        row.levels[l].param2 = static_cast<int16_t>(r.p2[l]);
    }
}

// Gives a hero exactly the value of one further skill.
inline void SetSkill(iHero& hero, FURTHER_SKILLS skill, int value) {
    hero.AddConstFurtSkill(skill, value - hero.FurtSkill(skill));
}

// Everything a spell's effect or its removal may change on a group.
struct GroupState {
    int attack = 0;
    int defence = 0;
    int speed = 0;
    int resist = 0;
    int damageMode = 0;
    bool blinded = false;
    int blindRetaliation = 1;
    int antimagic = 0;
    int count = 0;
    int top = 0;
    std::vector<std::tuple<int, int, int>> spells;  // spell, rounds, value

    static GroupState Of(const iBattleGroup& g) {
        GroupState s;
        s.attack = g.FurtSkills()[FSK_ATTACK];
        s.defence = g.FurtSkills()[FSK_DEFENCE];
        s.speed = g.FurtSkills()[FSK_SPEED];
        s.resist = g.FurtSkills()[FSK_RESIST];
        s.damageMode = g.DamageMode();
        s.blinded = g.IsBlinded();
        s.blindRetaliation = g.BlindRetaliation();
        s.antimagic = g.AntimagicMask();
        s.count = g.Count();
        s.top = g.TopHitPoints();
        for (const iBattleGroup::iSpellEntry& e : g.Spells())
            s.spells.emplace_back(e.spell ? e.spell->Id() : -1, e.duration, e.param);
        return s;
    }
    bool operator==(const GroupState&) const = default;
};

inline std::ostream& operator<<(std::ostream& os, const GroupState& s) {
    os << "{atk " << s.attack << ", def " << s.defence << ", spd " << s.speed << ", res " << s.resist << ", dmgmode "
       << s.damageMode << ", blind " << s.blinded << "/" << s.blindRetaliation << ", antimagic " << s.antimagic
       << ", count " << s.count << ", top " << s.top << ", spells [";
    for (const auto& [spell, rounds, value] : s.spells) os << " (" << spell << ", " << rounds << ", " << value << ")";
    return os << " ]}";
}

// The running battle as far as a spell asks: a pass map the test fills, the summons it
// was asked for, and an optional fortification.
class FakeSpellHost : public iBattleSpellHost {
public:
    struct SummonCall {
        iBattleMember::Side side;
        CREATURE_TYPE type;
        int count;
        iPoint cell;
    };

    FakeSpellHost() {
        passMap.Init(11, 9);
        passMap.FillMem(2);
    }

    void MakePassMap(iMapT<uint8_t>& out) override {
        ++passMapsMade;
        out.Init(passMap);
    }
    void Summon(iBattleMember::Side side, const iCreatGroup& creatures, const iPoint& cell) override {
        summons.push_back({side, creatures.Type(), creatures.Count(), cell});
    }
    const iCastleFort* CastleFort() const override { return fort; }

    iMapT<uint8_t> passMap;
    int passMapsMade = 0;
    std::vector<SummonCall> summons;
    const iCastleFort* fort = nullptr;  // not owned
};

class SpellTestBed : public BattleTestBed {
protected:
    void SetUp() override {
        BattleTestBed::SetUp();
        sideA.SetCaster(&heroA);
        sideB.SetCaster(&heroB);
        driver.host = &host;
        SPELL_DESCRIPTORS[MSP_STONESKIN].disposition = SPD_POSITIVE;
        SPELL_DESCRIPTORS[MSP_SORROW].disposition = SPD_NEGATIVE;
    }
    void TearDown() override {
        driver.host = nullptr;
        BattleTestBed::TearDown();
    }

    // A hero's skills for a cast: POWER, SORCERY and the level in every school.
    static void Skills(iHero& hero, int power, int level, int sorcery = 0) {
        SetSkill(hero, FSK_POWER, power);
        SetSkill(hero, FSK_SORCERY, sorcery);
        for (int school = 0; school < MSCH_COUNT; ++school)
            SetSkill(hero, static_cast<FURTHER_SKILLS>(FSK_MAG_AIR + school), level);
    }

    iHero heroA{nullptr, 0, true};
    iHero heroB{nullptr, 0, true};
    iBattleUnit_Hero casterA{&sideA};
    iBattleUnit_Hero casterB{&sideB};
    FakeSpellHost host;
    // A helpful and a harmful spell that only record their removals.
    RecordingSpell helpful{MSP_STONESKIN};
    RecordingSpell harmful{MSP_SORROW};
};

}  // namespace testing_support
