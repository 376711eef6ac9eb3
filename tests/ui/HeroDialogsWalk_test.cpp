// A hero's walk through the reward dialogs on the real views, answered by taps: it
// takes a chest's experience, rises levels and picks the first skill each time, then
// receives a treasure's rewards; it ends where the same walk answered by the scripted
// dialog manager ends (the same seed, so the same skills on offer).
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "ArmyTestBed.h"
#include "core/HeroDesc.h"
#include "core/Random.h"
#include "objects/MapItemKinds.h"
#include "support/LogCapture.h"
#include "support/ScriptedDialogs.h"
#include "ui/NewLevelDialog.h"
#include "ui/RewardDialogs.h"

namespace {

using engine::MakeMenuHandler;

struct Outcome {
    uint32_t level = 0;
    int32_t experience = 0;
    int32_t gold = 0;
    std::vector<iSecSkillEntry> skills;
    std::vector<std::string> dialogs;
    bool operator==(const Outcome&) const = default;
};

class HeroDialogsWalk : public army_testbed::ArmyUiTest {
protected:
    void SetUp() override {
        ArmyUiTest::SetUp();
        AddRewardDialogViews(views);
        AddNewLevelDialogView(views);
        // The barbarian's levels raise attack and offer these skills.
        HERO_PRIM_SKILL[HERO_TYPE_BARBARIAN][PRSKILL_ATTACK] = 5;
        for (const auto& [skill, weight] : {std::pair{SECSK_WISDOM, 3}, {SECSK_LOGISTICS, 2}, {SECSK_ARCHERY, 1}})
            HERO_SEC_SKILL[HERO_TYPE_BARBARIAN][skill] = static_cast<uint8_t>(weight);
        log.Clear();
    }
    void TearDown() override {
        ResetHeroDescriptors();
        ArmyUiTest::TearDown();
    }

    // Answers the top dialog as a player would: the chest's experience, the first
    // skill, OK. False when nothing is open.
    bool TapAnswer(Outcome& out) {
        DialogController* top = gDialogMgr.Top();
        if (!top) return false;
        out.dialogs.push_back(top->Describe().toUTF().Std());
        DialogViewController* view = views.ViewOf(*top);
        if (auto* chest = dynamic_cast<DialogView_Chest*>(view)) {
            Tap(ui_testbed::ItemWithHandler(chest->Panel(), MakeMenuHandler(&DialogView_Chest::onExp)));
        } else if (auto* level = dynamic_cast<DialogView_NewLevel*>(view)) {
            Tap(ui_testbed::ItemWithHandler(level->Panel(), MakeMenuHandler(&DialogView_NewLevel::onSecSk1)));
        } else if (auto* rewards = dynamic_cast<DialogView_Rewards*>(view)) {
            Tap(ui_testbed::ItemWithHandler(rewards->Panel(), MakeMenuHandler(&DialogViewController::onOk)));
        } else {
            ADD_FAILURE() << "no view for " << out.dialogs.back();
            gDialogMgr.CloseAll();
        }
        return true;
    }
    // The same answers through the scripted dialogs.
    static bool ScriptAnswer(testing_support::ScriptedDialogs& script, Outcome& out) {
        DialogController* top = script.Top();
        if (!top) return false;
        out.dialogs.push_back(top->Describe().toUTF().Std());
        if (script.TopAs<DialogController_Chest>())
            script.Answer(DialogController::RESULT_EXPERIENCE);
        else if (script.TopAs<DialogController_NewLevel>())
            script.Answer(DialogController::RESULT_YES, 0);
        else
            script.Answer(DialogController::RESULT_YES);
        return true;
    }

    Outcome Walk(bool byTaps) {
        hero->SetLevel(1);
        hero->SetExperience(0);
        hero->SecSkills().Reset();
        GameRand().SetState(12345);
        const int32_t gold = red->Minerals()[MINERAL_GOLD];
        std::unique_ptr<testing_support::ScriptedDialogs> script;
        if (!byTaps) script = std::make_unique<testing_support::ScriptedDialogs>();
        Outcome out;
        auto answerAll = [&] {
            for (int guard = 0; guard < 20; ++guard)
                if (!(byTaps ? TapAnswer(out) : ScriptAnswer(*script, out))) break;
        };
        auto* chest =
            static_cast<iMapItem_Chest*>(game.World().AddMapItem(std::make_unique<iMapItem_Chest>(iPoint(2, 2), 2400)));
        chest->Activate(hero, true, true);
        answerAll();
        iRewardsCtr treasure, realised;
        treasure.Add(iRewardItem(RIT_MINERAL, MINERAL_GOLD, 300));
        treasure.Add(iRewardItem(RIT_EXPERIENCE, 0, 1500));
        hero->ReceiveRewards(treasure, realised, true, L"Treasure", L"You find a buried hoard.", nullptr);
        answerAll();
        out.level = hero->Level();
        out.experience = hero->Experience();
        out.gold = red->Minerals()[MINERAL_GOLD] - gold;
        out.skills = hero->SecSkills().Entries();
        return out;
    }

    testing_support::LogCapture log;
};

TEST_F(HeroDialogsWalk, TapsEndWhereTheScriptedAnswersEnd) {
    const Outcome tapped = Walk(true);
    EXPECT_TRUE(gDialogMgr.IsEmpty());
    const Outcome scripted = Walk(false);
    EXPECT_EQ(tapped.dialogs, scripted.dialogs);
    EXPECT_EQ(tapped.level, scripted.level);
    EXPECT_EQ(tapped.experience, scripted.experience);
    EXPECT_EQ(tapped.gold, scripted.gold);
    EXPECT_EQ(tapped.skills, scripted.skills);
    EXPECT_GE(tapped.level, 3u) << "the walk rises at least two levels";
    EXPECT_EQ(tapped.gold, 300) << "the chest gave experience, the treasure gold";
    size_t levelDialogs = 0;
    for (const std::string& d : tapped.dialogs) levelDialogs += d.find("evel") != std::string::npos ? 1 : 0;
    EXPECT_GE(levelDialogs, 2u);
    // Each level learned a skill or raised one: a step per level.
    int steps = 0;
    for (const iSecSkillEntry& entry : tapped.skills) steps += static_cast<int>(entry.m_level) + 1;
    EXPECT_EQ(steps, static_cast<int>(tapped.level) - 1);
}

}  // namespace
