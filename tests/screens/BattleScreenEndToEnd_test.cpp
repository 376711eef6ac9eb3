// A battle on the real battle screen from the map and back, without a window: a hero
// meets a savage guard, the battle scene goes over the map screen, the player taps the
// auto-battle button, closes the result dialog with a tap, and the hero is back on the
// map with its losses and experience, its level-up dialog open on the map screen.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>

#include "BundledBattleData.h"
#include "ScreenStage.h"
#include "battle/InteractBattle.h"
#include "catalogue/CombatObstaclesReader.h"
#include "catalogue/CreaturesReader.h"
#include "catalogue/HeroProtos.h"
#include "catalogue/ItemMgr.h"
#include "catalogue/SpellMgr.h"
#include "catalogue/SpellsReader.h"
#include "catalogue/SpritesReader.h"
#include "core/Settings.h"
#include "core/TextMgr.h"
#include "game/GameState.h"
#include "objects/MapGuard.h"
#include "platform/KeyValueStore.h"
#include "platform/engine/SpriteFrameCache.h"
#include "platform/engine/TextureCache.h"
#include "resources/MapAtlases.h"
#include "screens/BattleScene.h"
#include "support/RecordingGame.h"
#include "support/WorldBuilder.h"
#include "ui/BattleResultView.h"
#include "ui/GuardDialogs.h"
#include "ui/MessageDialogs.h"
#include "ui/UiTestBed.h"
#include "world/GameWorld.h"
#include "world/Hero.h"
#include "world/Player.h"

namespace {

using engine::MakeMenuHandler;
using engine::MakeRef;
using engine::RefPtr;

// The game object with the real interactive driver for a human side's battles.
class ScreenBattleGame : public testing_support::RecordingGame {
public:
    std::unique_ptr<iBattleWrapper> MakeBattleDriver(bool automatic, SURF_TYPE surface, int variant) override {
        return iGame::MakeBattleDriver(automatic, surface, variant);
    }
};

// A level-up waiting for its answer, as its view would.
class LevelUpView : public DialogViewController {
public:
    explicit LevelUpView(DialogController_NewLevel& model) : DialogViewController(model) {}
};

class BattleScreenEndToEnd : public ::testing::Test {
protected:
    void SetUp() override {
        ResetGameState();
        platform::KeyValueStore::SetInstance(std::make_unique<platform::MemoryKeyValueStore>());
        gSettings.Reset();
        stage.Up();
        gDialogMgr.CloseAll();
        ASSERT_NO_FATAL_FAILURE(testing_support::LoadBundledBattleData());
        gSettings.SetEntryValue(CET_COMBATSPEED, gSettings.GetMaxVal(CET_COMBATSPEED));

        AddMessageDialogViews(views);
        AddGuardDialogViews(views);
        views.AddView<DialogController_NewLevel, LevelUpView>();
        views.Install();
        battleScene = BattleScene::scene();
        ASSERT_NE(battleScene, nullptr);
        previousScreen = InstallBattleScreen(battleScene);

        // The map screen: a scene with its modal stack, its own view at the bottom.
        map = MakeRef<SceneWithSubviews>();
        RefPtr<ui_testbed::TestView> screen =
            MakeRef<ui_testbed::TestView>("map", engine::Director::Instance().DesignSize());
        RefPtr<engine::Layer> layer = screen->ReloadNode();
        map->PushSubview(layer.Get(), screen.Get());
        engine::Director::Instance().RunWithScene(map.Get());
        stage.Frame();

        ASSERT_TRUE(testing_support::WorldBuilder::Uniform(12, 12, 'g').Build(game.World()));
        red = game.World().AddPlayer(game.World().CreatePlayer(PTM_HUMAN_ONLY, PID_RED, NATION_HIGHMEN, PT_HUMAN));
        game.World().SetActor(red);
        iHeroesMgr& heroes = ItemMgr().HeroesMgr();
        iHeroT* proto = heroes.AddProto(std::make_unique<iHeroT>(static_cast<uint16_t>(heroes.ProtoCount()), L"aldric",
                                                                 L"HERO_NAME_A", HERO_TYPE_KNIGHT, L""));
        auto made = std::make_unique<iHero>(proto, 0, true);
        made->Init(red, iPoint(3, 4), 0, true);
        hero = game.World().AddHero(std::move(made), red, iPoint(3, 4), 0, false, false);
        ASSERT_NE(hero, nullptr);
    }
    void TearDown() override {
        gDialogMgr.CloseAll();
        InstallBattleScreen(previousScreen);
        views.Uninstall();
        BattleScene::purge();
        map.Reset();
        engine::SpriteFrameCache::Instance().RemoveSpriteFrames();
        engine::TextureCache::Instance().RemoveAllTextures();
        gTextMgr.Reset();
        stage.Down();
        platform::FileUtils::Instance().Reset();
        ResetGameState();
        gSettings.Reset();
        platform::KeyValueStore::SetInstance(nullptr);
    }
    void Frame() {
        game.update(1.0f / 60.0f);
        stage.Frame();
    }

    testing_support::ScreenStage stage;
    DialogViews views;
    ScreenBattleGame game;
    BattleScene* battleScene = nullptr;
    iBattleScreen* previousScreen = nullptr;
    RefPtr<SceneWithSubviews> map;
    iPlayer* red = nullptr;
    iHero* hero = nullptr;
};

TEST_F(BattleScreenEndToEnd, AHeroFightsAGuardOnTheBattleScreenAndIsBackOnTheMapWithItsLevelUp) {
    hero->ResetArmy();
    hero->SetArmyGroup(0, iCreatGroup(CREAT_PIKEMAN, 40));
    hero->SetArmyGroup(1, iCreatGroup(CREAT_ARCHER, 30));
    // One point short of the next level: the battle's experience brings it.
    hero->SetExperience(static_cast<int32_t>(iHero::LevelBound(hero->Level() + 1)) - 1);
    const int32_t before = hero->Experience();
    iMapGuard* guard = game.World().AddMapGuard(
        std::make_unique<iMapGuard>(iPoint{4, 4}, CREAT_PEASANT, 6, 0, GDISP_SAVAGE, false, false));
    guard->Activate(hero, true, true);
    ASSERT_NE(game.Battle(), nullptr) << "the savage guard fights at once";

    // The battle scene goes over the map at the next frame step.
    Frame();
    ASSERT_EQ(engine::Director::Instance().RunningScene(), battleScene);
    BattleUIController& controls = battleScene->Controller();
    ASSERT_EQ(controls.Wrapper(), game.Battle());
    ASSERT_NE(controls.AutobattleButton(), nullptr);
    ui_testbed::TapOn(controls.AutobattleButton());
    EXPECT_TRUE(game.Battle()->IsAutoBattle()) << "the tap switched auto-battle on";

    auto* result = static_cast<DialogView_BattleResult*>(nullptr);
    for (int frame = 0; frame < 60000 && !result; ++frame) {
        Frame();
        if (gDialogMgr.Top()) result = dynamic_cast<DialogView_BattleResult*>(views.ViewOf(*gDialogMgr.Top()));
    }
    ASSERT_NE(result, nullptr) << "the result dialog opens";
    EXPECT_EQ(battleScene->TopController(), result) << "over the battle screen";
    EXPECT_EQ(result->TitleLabel()->GetString(), gTextMgr[L"MSG_BAT_VICTORY"].toUTF().Std());
    // The hero's losses as the dialog lists them, by creature.
    std::map<CREATURE_TYPE, int> shownLosses;
    for (int i = 0; i < SingleGarrisonUILayer::kCells; ++i) {
        const GarrisonCellUILayer* cell = result->Side(0).garrison->Cell(i);
        if (cell->Creature() != CREAT_UNKNOWN) shownLosses[cell->Creature()] = std::stoi(cell->QtyLabel()->GetString());
    }

    ui_testbed::TapOn(ui_testbed::ItemWithHandler(result->Panel(), MakeMenuHandler(&DialogViewController::onOk)));
    // The clean-up opened the level-up while the battle scene was leaving: it is on the map.
    ASSERT_NE(gDialogMgr.Top(), nullptr);
    auto* levelUp = DynamicCast<DialogController_NewLevel>(gDialogMgr.Top());
    ASSERT_NE(levelUp, nullptr) << gDialogMgr.Top()->Describe().toUTF().Std();
    EXPECT_EQ(map->TopController(), views.ViewOf(*levelUp));
    for (int i = 0; i < 3; ++i) Frame();
    EXPECT_EQ(engine::Director::Instance().RunningScene(), map.Get());
    EXPECT_EQ(gDialogMgr.Top(), levelUp) << "the map screen's re-entry keeps it open";
    EXPECT_EQ(map->TopController(), views.ViewOf(*levelUp));
    EXPECT_EQ(game.Battle(), nullptr);

    EXPECT_GT(hero->Experience(), before);
    // The losses shown are the losses applied to the hero's army.
    const struct {
        CREATURE_TYPE type;
        int32_t started;
    } stacks[] = {{CREAT_PIKEMAN, 40}, {CREAT_ARCHER, 30}};
    for (const auto& stack : stacks) {
        int32_t left = 0;
        for (uint32_t slot = 0; slot < iArmy::SLOTS; ++slot)
            if (hero->Army().At(slot).Type() == stack.type) left += hero->Army().At(slot).Count();
        EXPECT_EQ(stack.started - left, shownLosses.count(stack.type) ? shownLosses[stack.type] : 0) << stack.type;
    }
}

}  // namespace

namespace {

TEST_F(BattleScreenEndToEnd, ADialogOpenedAsTheBattleSceneComesInStaysOpenOnIt) {
    battleScene->PushScene();
    DialogController* notice = gDialogMgr.DoModal(std::make_unique<DialogController_Text>(L"", L"Battle!"));
    EXPECT_EQ(map->SubviewCount(), 1u) << "not on the map that is leaving";
    Frame();
    ASSERT_EQ(engine::Director::Instance().RunningScene(), battleScene);
    EXPECT_EQ(gDialogMgr.Top(), notice);
    EXPECT_EQ(battleScene->TopController(), views.ViewOf(*notice)) << "its view is kept on entry";
    gDialogMgr.CloseAll();
    battleScene->PopScene();
    Frame();
}

}  // namespace
