// The common ground of the battle field's tests: a battle begun in the real engine with
// its groups put where a picture draws them (the battle AI's test bed), a field given
// that battle with an avatar per group, on the screens' stage (ScreenStage.h), and an
// owner of the field that writes down what the field asks of the battle screen.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ScreenStage.h"
#include "battle/BattleAIBed.h"
#include "battle/BattleEngine.h"
#include "battle/BattleGroup.h"
#include "core/TextMgr.h"
#include "game/DialogManager.h"
#include "platform/engine/Director.h"
#include "platform/engine/Scheduler.h"
#include "screens/BattleField.h"
#include "support/TempDir.h"

namespace testing_support {

// Writes down the battle screen's part: "info peasant 12 at 300,200", "hide info",
// "finished casting".
class RecordingFieldOwner : public BattleFieldOwner {
public:
    explicit RecordingFieldOwner(BattleField*& field) : m_field(field) {}

    void showCreatGroupInfo(const iBattleGroup* group, const engine::Point& point) override {
        calls.push_back("info " + std::to_string(group->Count()) + " at " + std::to_string(int(point.x)) + "," +
                        std::to_string(int(point.y)));
    }
    void hideCreatGroupInfo() override { calls.push_back("hide info"); }
    // As the battle screen does: targeting ends on the field too.
    void onFinishedCasting() override {
        calls.push_back("finished casting");
        if (m_field) m_field->SetCasting(MSP_INVALID);
    }
    engine::Point getSideBtnPos(iBattleMember::Side side) const override {
        return side == iBattleMember::ASSAULTER ? engine::Point{20, 300} : engine::Point{1000, 300};
    }

    std::vector<std::string> calls;

private:
    BattleField*& m_field;
};

class BattleFieldBed : public BattleAIBed {
protected:
    void SetUp() override {
        BattleAIBed::SetUp();
        stage.Up();
        gDialogMgr.CloseAll();
        ASSERT_TRUE(gTextMgr.LoadLangFile(L"RU", FixturePath("screens/field_texts.txt"), true, false));
    }
    void TearDown() override {
        if (field) field->EndBattle();
        fieldRef.Reset();
        field = nullptr;
        gDialogMgr.CloseAll();
        stage.Down();
        BattleAIBed::TearDown();
    }

    // The battle as drawn, then a field that shows it, the current unit a human one.
    ::testing::AssertionResult Show(const std::vector<Stack>& a, const std::vector<Stack>& b,
                                    const battle_text::Picture& picture) {
        ::testing::AssertionResult begun = Begin(a, b, picture);
        if (!begun) return begun;
        battle->aiAnswer = false;
        fieldRef = BattleField::create();
        field = fieldRef.Get();
        field->SetOwner(&owner);
        field->BeginBattle(battle.get());
        for (const iBattleArmy* army : {&Engine().GetAssaulterArmy(), &Engine().GetDefenderArmy()})
            for (size_t i = 0; i < army->Count(); ++i) field->addBattleGroup(army->At(i));
        field->OnGroupChanged();
        return ::testing::AssertionSuccess();
    }

    // A cell's centre on the screen.
    engine::Point At(const iPoint& cell) const { return field->ConvertToWorldSpace(BattleField::Map2Screen(cell)); }
    void Tap(const iPoint& cell) { field->HandleTap(At(cell), 1); }
    static engine::MouseEvent MouseAt(const engine::Point& onScreen) {
        engine::MouseEvent event;
        const float height = engine::Director::Instance().DesignSize().height;
        event.locationInView = engine::Point{onScreen.x, height - onScreen.y};
        return event;
    }
    // Time passes for the engine's actions.
    void Advance(float seconds, float step = 1.0f / 60.0f) {
        for (float t = 0; t < seconds - 1e-6f; t += step) engine::Scheduler::Instance().Update(step);
    }

    ScreenStage stage;
    engine::RefPtr<BattleField> fieldRef;
    BattleField* field = nullptr;
    RecordingFieldOwner owner{field};
};

}  // namespace testing_support
