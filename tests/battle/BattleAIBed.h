// The common ground of the battle AI tests: a battle begun in the engine, then its
// groups put where a picture draws them and the current unit's reach rebuilt, so the AI
// decides on exactly the field the test shows; the queued acts as text with the groups
// named by their letters.
//
// In a picture (the rows of BattleFieldText.h, '.' a free cell) A, B, C and D are side
// A's groups in army order and P, Q, R and S side B's; the small letter is the tail of
// a two-cell group.
#pragma once

#include <gtest/gtest.h>

#include <cctype>
#include <memory>
#include <string>
#include <vector>

#include "battle/BattleAct.h"
#include "battle/BattleEngine.h"
#include "battle/BattleEngineBed.h"
#include "battle/BattleFieldText.h"
#include "battle/BattleGroup.h"
#include "battle/BattleInfo.h"
#include "battle/BattleUnit.h"
#include "battle/Spell.h"
#include "battle/SpellTestBed.h"
#include "catalogue/HeroProtos.h"
#include "core/TextMgr.h"
#include "support/BattleDoubles.h"
#include "world/Army.h"
#include "world/ArmyOwner.h"
#include "world/Hero.h"

namespace testing_support {

class BattleAIBed : public SpellTestBed {
protected:
    void SetUp() override {
        SpellTestBed::SetUp();
        ASSERT_TRUE(gTextMgr.LoadLangFile(L"RU", FixturePath("battle/engine_texts.txt"), true, false));
        ASSERT_TRUE(gTextMgr.LoadLangFile(L"RU", FixturePath("battle/ai_texts.txt"), true, false));
        sideA.SetCaster(&named);
    }
    void TearDown() override {
        battle.reset();
        SpellTestBed::TearDown();
    }

    // Begins a battle of the two armies in a driver of its own (automatic, the AI
    // playing every unit), puts the groups as drawn and rebuilds the reach of the unit
    // whose turn it is. Each call starts a new battle.
    ::testing::AssertionResult Begin(const std::vector<Stack>& a, const std::vector<Stack>& b,
                                     const battle_text::Picture& picture) {
        Fill(sideA.Owned(), a);
        Fill(sideB.Owned(), b);
        battle = std::make_unique<RecordingBattleWrapper>(true, SURF_GRASS, 0);
        battle->hostIsEngine = true;
        battle->BeginBattle(iBattleInfo(&sideA, &sideB));
        for (iBattleArmy* army : {&Engine().AssaulterArmy(), &Engine().DefenderArmy()})
            for (size_t i = 0; i < army->Count(); ++i) army->At(i)->SetMoraleRoll(iBattleGroup::MLM_NONE);
        const ::testing::AssertionResult arranged = Arrange(picture);
        battle->Clear();
        return arranged;
    }

    iBattleEngine& Engine() { return battle->Engine(); }
    iBattleGroup& A(size_t idx) { return *Engine().AssaulterArmy().At(idx); }
    iBattleGroup& B(size_t idx) { return *Engine().DefenderArmy().At(idx); }

    // Puts every group where the picture draws it and rebuilds the current unit's reach.
    ::testing::AssertionResult Arrange(const battle_text::Picture& picture) {
        const std::vector<std::string> rows = battle_text::PictureCells(picture);
        if (rows.empty()) return ::testing::AssertionFailure() << "the picture is not 9 rows of 11 cells";
        for (iBattleArmy* army : {&Engine().AssaulterArmy(), &Engine().DefenderArmy()}) {
            for (size_t i = 0; i < army->Count(); ++i) {
                iBattleGroup* group = army->At(i);
                const char letter = LetterOf(group);
                iPoint head = cInvalidPoint, tail = cInvalidPoint;
                for (int32_t y = 0; y < BATTLE_FIELD_H; ++y) {
                    for (int32_t x = 0; x < BATTLE_FIELD_W; ++x) {
                        const char c = rows[size_t(y)][size_t(x)];
                        if (c == letter) head = {x, y};
                        if (c == char(std::tolower(static_cast<unsigned char>(letter)))) tail = {x, y};
                    }
                }
                if (head == cInvalidPoint) return ::testing::AssertionFailure() << "no " << letter << " drawn";
                if (group->Size() == 2) {
                    if (tail.y != head.y || (tail.x != head.x - 1 && tail.x != head.x + 1))
                        return ::testing::AssertionFailure() << "the tail of " << letter << " is not beside its head";
                    group->SetFacing(tail.x < head.x ? 0 : 1);
                }
                group->Place(head);
            }
        }
        Engine().PrepareDistMap();
        return ::testing::AssertionSuccess();
    }

    char LetterOf(const iBattleGroup* group) {
        if (!group || !group->Member()) return '?';
        const bool a = group->Member()->GetSide() == iBattleMember::ASSAULTER;
        const iBattleArmy& army = a ? Engine().GetAssaulterArmy() : Engine().GetDefenderArmy();
        for (size_t i = 0; i < army.Count(); ++i)
            if (army.At(i) == group) return char((a ? 'A' : 'P') + i);
        return '?';
    }

    iBattleGroup* Current() {
        const auto* unit = DynamicCast<iBattleUnit_CreatGroup>(Engine().CurUnit());
        return unit ? unit->GetCreatGroup() : nullptr;
    }

    // "Begin, Move 3,4, End, Strike A>P luck+, Retaliate P>A", the current act first.
    std::string ActsText() {
        std::string out;
        for (const auto& act : Engine().GetActs()) out += (out.empty() ? "" : ", ") + ActText(act.get());
        return out;
    }

    std::string Letters(const iBattleActTargets& targets) {
        std::string out;
        for (const iBattleActTarget& t : targets) out += LetterOf(t.group);
        return out;
    }
    std::string Letters(const std::vector<iBattleGroup*>& groups) {
        std::string out;
        for (const iBattleGroup* g : groups) out += LetterOf(g);
        return out;
    }
    static std::string Luck(iBattleGroup::MORLUCK_MOD luck) {
        return luck == iBattleGroup::MLM_POSITIVE ? " luck+" : luck == iBattleGroup::MLM_NEGATIVE ? " luck-" : "";
    }

    std::string ActText(const iBattleAct* act) {
        if (const auto* a = DynamicCast<iBattleAct_Attack>(act)) {
            return std::string(a->retaliation ? "Retaliate " : "Strike ") + LetterOf(a->attacker) + ">" +
                   Letters(a->targets) + Luck(a->luck);
        }
        if (const auto* a = DynamicCast<iBattleAct_Shoot>(act)) {
            return std::string("Shoot ") + LetterOf(a->shooter) + ">" + Letters(a->targets) +
                   (a->penalty != 1 ? " /" + std::to_string(a->penalty) : "") + Luck(a->luck);
        }
        if (const auto* a = DynamicCast<iBattleAct_CastSpell>(act)) {
            std::string out = "Cast " + SpellText(a->spell);
            if (a->cell != cInvalidPoint) out += " @" + std::to_string(a->cell.x) + "," + std::to_string(a->cell.y);
            out += " >" + Letters(a->targets);
            if (!a->resisted.empty()) out += " resisted " + Letters(a->resisted);
            return out;
        }
        if (DynamicCast<iBattleAct_GoodLuck>(act)) return "GoodLuck";
        if (DynamicCast<iBattleAct_BadLuck>(act)) return "BadLuck";
        if (const auto* a = DynamicCast<iBattleAct_Turret>(act)) return std::string("Turret>") + LetterOf(a->group);
        return EngineActText(act);
    }

    static void Fill(iArmyOwner& owner, const std::vector<Stack>& stacks) {
        owner.ResetArmy();
        int slot = 0;
        for (const Stack& s : stacks) owner.SetArmyGroup(slot++, iCreatGroup(s.type, s.count));
    }

    iHeroT namedProto{0, L"aldric", L"HERO_NAME_A", HERO_TYPE_KNIGHT, L""};
    iHero named{&namedProto, 0, true};
    std::unique_ptr<RecordingBattleWrapper> battle;

private:
    static std::string SpellText(const iCombatSpell* spell) {
        return spell ? std::to_string(static_cast<int>(spell->Id())) : "none";
    }
};

}  // namespace testing_support
