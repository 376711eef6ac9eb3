// The common ground of the battle rules tests: a clean game state, the fixture texts,
// settings on a memory store, creature rows set per test, the three spells the groups
// use themselves, a recording driver and two sides.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "battle/BattleGroup.h"
#include "battle/Spell.h"
#include "catalogue/ItemMgr.h"
#include "core/CreatureDesc.h"
#include "core/Settings.h"
#include "core/SpellDesc.h"
#include "core/TextMgr.h"
#include "game/GameState.h"
#include "platform/KeyValueStore.h"
#include "support/BattleDoubles.h"
#include "support/TempDir.h"
#include "world/Army.h"

namespace testing_support {

// An aggregate, so a test can name just the values it cares about, as in {.size = 2}, and leave
// the rest at these defaults. Designators have to follow the order of the fields.
struct CreatureStats {
    int attack = 5;
    int defence = 5;
    int speed = 5;
    int size = 1;
    int shots = 0;
    int hp = 10;
    int minDamage = 2;
    int maxDamage = 2;
    uint32_t perks = 0;
    int gold = 10;
    int power = 100;
    int nation = 0;
};

// Writes the columns below on each call, so values of an earlier call do not linger in them. The
// casts narrow without a check: an attack of 200 would be stored as -56 and 256 shots as 0. Of the
// price only the gold is written.
inline void SetCreature(CREATURE_TYPE type, const CreatureStats& s) {
    CREAT_DESCRIPTOR& row = CREAT_DESC[type];
    row.attack = static_cast<int8_t>(s.attack);
    row.defence = static_cast<int8_t>(s.defence);
    row.speed = static_cast<int8_t>(s.speed);
    row.size = static_cast<int8_t>(s.size);
    row.shots = static_cast<uint8_t>(s.shots);
    row.hp = static_cast<int16_t>(s.hp);
    row.mindamage = static_cast<int16_t>(s.minDamage);
    row.maxdamage = static_cast<int16_t>(s.maxDamage);
    row.perks = s.perks;
    row.buycost[MINERAL_GOLD] = s.gold;
    row.powerindex = static_cast<uint16_t>(s.power);
    row.nation = static_cast<int8_t>(s.nation);
    row.level = 1;
}

// A combat spell that records every removal of its entries.
class RecordingSpell : public iCombatSpell {
public:
    using iCombatSpell::iCombatSpell;
    void OnRemove(iBattleGroup* group, int32_t value) const override { removed.emplace_back(group, value); }
    // Mutable because OnRemove is const. The group pointers are kept for comparison and own
    // nothing.
    mutable std::vector<std::pair<iBattleGroup*, int32_t>> removed;
};

// A seed whose first draw gives value modulo mod.
inline uint32_t SeedForDraw(uint32_t value, uint32_t mod) {
    // Tries the seeds from 0 upwards, each with a new generator so that only its first draw
    // counts. The value must be below mod, otherwise no remainder can match and the search does
    // not end.
    for (uint32_t seed = 0;; ++seed) {
        iRandomGen probe(seed);
        if (probe.Rand() % mod == value) return seed;
    }
}

class BattleTestBed : public testing::Test {
protected:
    // The state is global and would pass from one test to the next, so it is reset here and again
    // in TearDown. If the texts fail to load, the assertion leaves this function before the spells
    // are set up, and the test body does not run.
    void SetUp() override {
        ResetGameState();
        platform::KeyValueStore::SetInstance(std::make_unique<platform::MemoryKeyValueStore>());
        gSettings.Reset();
        gTextMgr.Reset();
        ASSERT_TRUE(gTextMgr.LoadLangFile(L"RU", FixturePath("battle/texts.txt"), true, false));
        SetUpSpells();
    }
    void TearDown() override {
        ResetGameState();
        gTextMgr.Reset();
        gSettings.Reset();
        platform::KeyValueStore::SetInstance(nullptr);
    }

    // Blind and Curse take any enemy at the expert level; Bloodlust adds its expert
    // amount of 3 to ATTACK.
    static void SetUpSpells() {
        for (MAGIC_SPELL spell : {MSP_BLIND, MSP_CURSE, MSP_BLOODLUST}) {
            SPELL_DESCRIPTOR& row = SPELL_DESCRIPTORS[spell];
            row.type = SPT_COMBAT;
            row.level = 2;
            row.school = MSCH_EARTH;
            // The same target mask goes to all levels, so the choice of level does not change who
            // can be targeted.
            for (SPELL_LEVEL_DESC& level : row.levels) level.targetType = 0x7E;
        }
        SPELL_DESCRIPTORS[MSP_BLIND].spellClass = SPC_BLIND;
        SPELL_DESCRIPTORS[MSP_BLIND].disposition = SPD_NEGATIVE;
        SPELL_DESCRIPTORS[MSP_CURSE].spellClass = SPC_BLESS;
        SPELL_DESCRIPTORS[MSP_CURSE].disposition = SPD_NEGATIVE;
        SPELL_DESCRIPTORS[MSP_BLOODLUST].spellClass = SPC_FURTSKILL;
        SPELL_DESCRIPTORS[MSP_BLOODLUST].disposition = SPD_POSITIVE;
        // Bloodlust keeps the skill it raises in the entry for MSL_NONE and the amount in the
        // entry of the level cast.
        SPELL_DESCRIPTORS[MSP_BLOODLUST].levels[MSL_NONE].param1 = FSK_ATTACK;
        SPELL_DESCRIPTORS[MSP_BLOODLUST].levels[MSL_EXPERT].param2 = 3;
        // Called once the three rows are complete.
        ItemMgr().SpellMgr().InitSpells();
    }

    // Without a side the group joins sideA. It keeps plain pointers to the side and to the driver,
    // so it must not outlive the fixture.
    std::unique_ptr<iBattleGroup> Make(CREATURE_TYPE type, int count, iBattleMember* side = nullptr,
                                       int moraleBonus = 0, int slot = 0) {
        return std::make_unique<iBattleGroup>(iCreatGroup(type, count), slot, side ? side : &sideA, &driver,
                                              moraleBonus);
    }

    RecordingBattleWrapper driver;
    TestBattleMember sideA{iBattleMember::ASSAULTER};
    TestBattleMember sideB{iBattleMember::DEFENDER};
};

}  // namespace testing_support
