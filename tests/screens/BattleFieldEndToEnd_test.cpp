// Whole battles on the real battle field with the real engine and interactive driver and
// no window: a player's taps on cells fight a battle to its result dialog, and the AI
// playing both sides through the field, its animations run on the manual clock, fights
// the automatic driver's battle act for act.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <memory>
#include <string>
#include <vector>

#include "FieldBattleScreen.h"
#include "ScreenStage.h"
#include "battle/AutoBattle.h"
#include "battle/BattleEndToEndBed.h"
#include "battle/BattleUnit.h"
#include "battle/InteractBattle.h"
#include "core/Settings.h"
#include "game/DialogManager.h"
#include "support/SeededRandom.h"

namespace {

using testing_support::FieldBattleScreen;
using testing_support::Lines;
using testing_support::SameBattle;
using testing_support::SeededRandom;
using testing_support::Traced;
using testing_support::TrackedSide;

class FieldEndToEnd : public testing_support::BattleEndToEndBed {
protected:
    void SetUp() override {
        BattleEndToEndBed::SetUp();
        stage.Up();
        // The map's scene, which the battle's goes over.
        map = engine::Scene::Create();
        engine::Director::Instance().RunWithScene(map.Get());
        stage.Frame();
        screen = std::make_unique<FieldBattleScreen>();
        // The fastest acts: the battle is the same at any speed.
        gSettings.SetEntryValue(CET_COMBATSPEED, gSettings.GetMaxVal(CET_COMBATSPEED));
    }
    void TearDown() override {
        screen->RealField().EndBattle();
        BattleEndToEndBed::TearDown();
        screen.reset();
        stage.Down();
        map.Reset();
    }
    // A frame of the game (the driver plays at most one act) and of the engine (the
    // animations move on).
    void Frame() {
        game.Frame();
        stage.Frame();
    }
    BattleField& Field() { return screen->RealField(); }

    testing_support::ScreenStage stage;
    engine::RefPtr<engine::Scene> map;
    std::unique_ptr<FieldBattleScreen> screen;
};

TEST_F(FieldEndToEnd, TheAiOnBothSidesThroughTheFieldFightsTheAutomaticDriversBattle) {
    for (uint32_t seed = 1; seed <= 6; ++seed) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        const bool walls = seed % 3 == 0;
        Lines automatic;
        Lines autoSides;
        {
            sides.clear();
            SeededRandom seeded(seed);
            auto made = std::make_unique<Traced<iAutoBattle>>(true, SURF_GRASS, 0);
            made->trace = &automatic;
            game.Begin(std::move(made), Armies(seed, walls));
            game.RunWhileDriver(20000);
            ASSERT_EQ(game.driver, nullptr);
            autoSides = sides;
        }
        Lines interactive;
        int waited = 0;  // frames in which an animation held the next act back
        size_t mostAvatars = 0;
        {
            sides.clear();
            SeededRandom seeded(seed);
            auto made = std::make_unique<Traced<iInteractBattle>>(SURF_GRASS, 0);
            made->trace = &interactive;
            game.Begin(std::move(made), Armies(seed, walls));
            ASSERT_EQ(screen->pushed, 1);
            for (int frame = 0; frame < 200000 && dialogs.OpenCount() == 0; ++frame) {
                if (!Field().isIdle()) ++waited;
                mostAvatars = std::max(mostAvatars, Field().Avatars().size());
                Frame();
            }
            ASSERT_EQ(dialogs.OpenCount(), 1u)
                << "the result is shown; " << interactive.size() << " acts of " << automatic.size() << " were played";
            EXPECT_TRUE(dialogs.Answer(DialogController::RESULT_YES));
            ASSERT_EQ(game.driver, nullptr);
        }
        ASSERT_FALSE(automatic.empty());
        EXPECT_TRUE(SameBattle(automatic, interactive));
        EXPECT_EQ(sides, autoSides);
        EXPECT_GT(waited, static_cast<int>(automatic.size())) << "the acts were animated";
        EXPECT_GE(mostAvatars, 12u) << "every stack had its avatar";
        EXPECT_EQ(screen->pushed, 0) << "the scene is popped";
        EXPECT_TRUE(Field().Avatars().empty());
        EXPECT_EQ(Field().Wrapper(), nullptr);
    }
}

class TappedBattle : public FieldEndToEnd {
protected:
    // The player's turn, with nothing playing.
    bool PlayerWaits() {
        if (!game.driver || dialogs.OpenCount() != 0) return false;
        iBattleEngine& engine = game.driver->Engine();
        return !engine.IsOver() && engine.GetActs().IsEmpty() && Field().isIdle() && !Field().PlaysActs() &&
               !game.driver->isCurUnitAI();
    }
    // The cell the player taps: a stack it can strike or shoot, else the cell in reach
    // nearest to an enemy; (-1, -1) when there is none.
    iPoint Choose() {
        const std::vector<iPoint>& targets = Field().Highlight(BattleField::HEX_TARGET);
        if (!targets.empty()) return targets.front();
        iBattleEngine& engine = game.driver->Engine();
        const auto* unit = DynamicCast<iBattleUnit_CreatGroup>(engine.GetTurnSeq().CurUnit());
        const iBattleArmy& enemies = unit->GetCreatGroup()->Member()->GetSide() == iBattleMember::ASSAULTER
                                         ? engine.GetDefenderArmy()
                                         : engine.GetAssaulterArmy();
        iPoint best(-1, -1);
        int bestDistance = INT_MAX;
        for (const iPoint& cell : Field().Highlight(BattleField::HEX_REACHABLE)) {
            if (unit->GetCreatGroup()->IsGroupCell(cell)) continue;
            for (size_t i = 0; i < enemies.Count(); ++i) {
                const iBattleGroup* enemy = enemies.At(i);
                if (!enemy->IsAlive()) continue;
                const int distance = std::abs(enemy->Pos().x - cell.x) + std::abs(enemy->Pos().y - cell.y);
                if (distance < bestDistance) {
                    bestDistance = distance;
                    best = cell;
                }
            }
        }
        return best;
    }
};

TEST_F(TappedBattle, APlayersTapsOnCellsFightTheBattleToItsResult) {
    auto* a = new TrackedSide(iBattleMember::ASSAULTER, PID_RED, sides);
    auto* b = new TrackedSide(iBattleMember::DEFENDER, PID_NEUTRAL, sides);
    a->Owned().SetArmyGroup(0, iCreatGroup(CREAT_PIKEMAN, 30));
    a->Owned().SetArmyGroup(1, iCreatGroup(CREAT_ARCHER, 20));
    for (int slot = 0; slot < 3; ++slot) b->Owned().SetArmyGroup(slot, iCreatGroup(CREAT_PEASANT, 6));
    SeededRandom seeded(7);
    game.Begin(std::make_unique<iInteractBattle>(SURF_GRASS, 0), iBattleInfo(a, b));
    int taps = 0, moves = 0, blows = 0;
    for (int frame = 0; frame < 100000 && dialogs.OpenCount() == 0; ++frame) {
        if (PlayerWaits()) {
            const uint32_t turn = game.driver->Engine().TurnSerial();
            const bool aimed = !Field().Highlight(BattleField::HEX_TARGET).empty();
            const iPoint cell = Choose();
            ASSERT_TRUE(BattleField::isCellValid(cell)) << "nothing to tap on";
            Field().HandleTap(Field().ConvertToWorldSpace(BattleField::Map2Screen(cell)), 1);
            ++taps;
            (aimed ? blows : moves) += 1;
            // Each tap commands the stack: acts are queued or the turn has passed on.
            ASSERT_TRUE(!game.driver || !game.driver->Engine().GetActs().IsEmpty() ||
                        game.driver->Engine().TurnSerial() != turn)
                << "the tap on " << cell.x << "," << cell.y << " did nothing";
        }
        Frame();
    }
    ASSERT_EQ(dialogs.OpenCount(), 1u) << "the result dialog opens";
    EXPECT_GT(moves, 0);
    EXPECT_GT(blows, 0);
    EXPECT_GE(taps, 3);
    EXPECT_TRUE(dialogs.Answer(DialogController::RESULT_YES));
    EXPECT_EQ(game.driver, nullptr);
    ASSERT_EQ(sides.size(), 4u);
    EXPECT_EQ(sides[0], "A wins");
    EXPECT_EQ(sides[1], "B loses");
    EXPECT_EQ(screen->pushed, 0);
}

}  // namespace
