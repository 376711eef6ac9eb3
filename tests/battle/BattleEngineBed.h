// The common ground of the battle engine tests: the spell test bed with the engine of
// its recording driver answering the spells, the engine's own texts, a named hero for
// side A, armies given slot by slot, obstacles put in the catalogue, the acts of the
// engine's list as text and a turn loop that plays the list out.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

#include "battle/BattleAct.h"
#include "battle/BattleEngine.h"
#include "battle/BattleGroup.h"
#include "battle/BattleInfo.h"
#include "battle/BattleUnit.h"
#include "battle/SpellTestBed.h"
#include "catalogue/BatObstMgr.h"
#include "catalogue/HeroProtos.h"
#include "catalogue/ItemMgr.h"
#include "core/TextMgr.h"
#include "support/TempDir.h"
#include "world/Army.h"

namespace testing_support {

struct Stack {
    CREATURE_TYPE type;
    int count;
};

inline void FillArmy(iArmyOwner& owner, std::initializer_list<Stack> stacks) {
    owner.ResetArmy();
    int slot = 0;
    for (const Stack& s : stacks) owner.SetArmyGroup(slot++, iCreatGroup(s.type, s.count));
}

// An obstacle of the size allowed on the surfaces; its catalogue index.
inline uint16_t AddObstacle(int size, std::initializer_list<SURF_TYPE> surfaces) {
    iBatObstMgr::iItem item;
    item.size = static_cast<uint8_t>(size);
    for (SURF_TYPE s : surfaces) item.surfaces = static_cast<uint16_t>(item.surfaces | (1u << s));
    ItemMgr().BatObstMgr().Add(item);
    return static_cast<uint16_t>(ItemMgr().BatObstMgr().Count() - 1);
}

// One act as text: its kind and the letter-free essentials the engine tests compare.
inline std::string EngineActText(const iBattleAct* act) {
    if (!act) return "none";
    switch (act->GetType()) {
        case iBattleAct::MOVE: {
            const auto* move = DynamicCast<iBattleAct_Move>(act);
            return "Move " + std::to_string(move->cell.x) + "," + std::to_string(move->cell.y);
        }
        case iBattleAct::ATTACK:
            return DynamicCast<iBattleAct_Attack>(act)->retaliation ? "Retaliate" : "Strike";
        case iBattleAct::SHOOT:
            return "Shoot";
        case iBattleAct::DELAY:
            return "Delay";
        case iBattleAct::ROTATE:
            return "Rotate";
        case iBattleAct::BAD_MORALE:
            return "BadMorale";
        case iBattleAct::GOOD_MORALE:
            return "GoodMorale";
        case iBattleAct::CAST_SPELL:
            return "Cast";
        case iBattleAct::GATE:
            return DynamicCast<iBattleAct_Gate>(act)->enter ? "GateIn" : "GateOut";
        case iBattleAct::BEGIN_MOVING:
            return "Begin";
        case iBattleAct::END_MOVING:
            return "End";
        default:
            return "kind " + std::to_string(act->GetType());
    }
}

inline std::string EngineActsText(const iBattleActList& acts) {
    std::string out;
    for (const auto& act : acts) out += (out.empty() ? "" : ", ") + EngineActText(act.get());
    return out;
}

class BattleEngineBed : public SpellTestBed {
protected:
    void SetUp() override {
        SpellTestBed::SetUp();
        ASSERT_TRUE(gTextMgr.LoadLangFile(L"RU", FixturePath("battle/engine_texts.txt"), true, false));
        driver.host = nullptr;
        driver.hostIsEngine = true;
        sideA.SetCaster(&named);
        SetCreature(CREAT_PEASANT, {.speed = 4, .hp = 10, .minDamage = 1, .maxDamage = 1});
        SetCreature(CREAT_ARCHER, {.speed = 6, .shots = 10, .hp = 10});
        SetCreature(CREAT_CAVALRY, {.speed = 8, .size = 2, .hp = 40});
        SetCreature(CREAT_ORC, {.speed = 5, .hp = 15});
    }

    iBattleEngine& Engine() { return driver.Engine(); }
    // The two fixture sides; they outlive the engine, so no clean-up may delete them.
    iBattleInfo Sides() { return iBattleInfo(&sideA, &sideB); }

    // The engine's groups by side and army order.
    iBattleGroup& A(size_t idx) { return *Engine().AssaulterArmy().At(idx); }
    iBattleGroup& B(size_t idx) { return *Engine().DefenderArmy().At(idx); }

    // Plays the act list out, one act per update, at most limit updates.
    int PlayOut(int limit = 100) {
        int updates = 0;
        while (!Engine().GetActs().IsEmpty() && updates < limit) {
            Engine().update(0.f);
            ++updates;
        }
        return updates;
    }

    iHeroT namedProto{0, L"aldric", L"HERO_NAME_A", HERO_TYPE_KNIGHT, L""};
    iHero named{&namedProto, 0, true};
};

}  // namespace testing_support
