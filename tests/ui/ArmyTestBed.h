// The army widgets' test bed: the bundled interface of an idiom (BundledUiTest) with
// the bundled creature table, every creature's standing frame at the device's largest
// scale in the sprite catalogue (the creature atlas of that scale, as the sprite set
// registers it) and the heroes' portraits, a recording game with a 12 x 12 world, a human player at the screen
// and its hero, a running scene whose screen sits under the dialogs, and the dialog
// presenter with the message, army, creature-screen and recruit-screen views.
//
// Taps go through a button's menu-item path (pressed, released, activated) on the
// manual clock, a second apart so that two taps are never one double tap:
//
//   Tap(strip->Cell(0)->Button());
//   DoubleTap(strip->Cell(2)->Button());
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <optional>
#include <string>

#include "UiTestBed.h"
#include "catalogue/CreaturesReader.h"
#include "catalogue/HeroProtos.h"
#include "catalogue/ItemMgr.h"
#include "core/CreatureDesc.h"
#include "game/GameState.h"
#include "objects/Castle.h"
#include "platform/engine/SpriteFrameCache.h"
#include "platform/render/Image.h"
#include "platform/render/OffscreenRenderer.h"
#include "resources/ResolutionManager.h"
#include "resources/SpriteMgr.h"
#include "resources/UnitCache.h"
#include "screens/CreatInfoScreenUI.h"
#include "screens/RecruitScreenUI.h"
#include "support/RecordingGame.h"
#include "support/TempDir.h"
#include "support/WorldBuilder.h"
#include "support/WorldFixtures.h"
#include "ui/ArmyroomDialog.h"
#include "ui/MessageDialogs.h"
#include "ui/ResourceNaming.h"
#include "ui/UICommon.h"
#include "world/ArmyOwner.h"
#include "world/GameWorld.h"
#include "world/Hero.h"
#include "world/Player.h"

namespace army_testbed {

using engine::MakeRef;
using engine::RefPtr;

// An army owner of no one: its changes tell nobody.
class PlainArmy : public iArmyOwner {
public:
    PlainArmy(std::initializer_list<iCreatGroup> groups = {}) {
        uint32_t slot = 0;
        for (const iCreatGroup& group : groups) m_Army[slot++] = group;
    }
};

class ArmyUiTest : public ui_testbed::BundledUiTest {
protected:
    void SetUp() override {
        ResetGameState();
        BundledUiTest::SetUp();
        ASSERT_TRUE(xmlCreaturesLoadFromFile(iWideString(testing_support::BundledPath("xml/creatures.xml").c_str())));
        ASSERT_NO_FATAL_FAILURE(UseArmyIdiom(DeviceMgr::kIdiomLargeScreen));
        ASSERT_TRUE(testing_support::WorldBuilder::Uniform(12, 12, 'g').Build(game.World()));
        red =
            game.World().AddPlayer(game.World().CreatePlayer(PTM_HUMAN_OR_COMPUTER, PID_RED, NATION_HIGHMEN, PT_HUMAN));
        game.World().SetActor(red);
        hero = PlaceHero(L"brakka", L"portraits/barbarian_brakka.png", {1, 1});
        AddMessageDialogViews(views);
        AddArmyDialogViews(views);
        AddCreatInfoScreenView(views);
        AddRecruitingDialogViews(views);
        scene = MakeRef<SceneWithSubviews>();
        screen = MakeRef<ui_testbed::TestView>("screen", engine::Size{800, 600});
        RefPtr<engine::Layer> layer = screen->ReloadNode();
        scene->PushSubview(layer.Get(), screen.Get());
        Run(scene.Get());
        game.ClearCalls();
    }
    void TearDown() override {
        gDialogMgr.CloseAll();
        ResetGameState();
        BundledUiTest::TearDown();
    }

    // The idiom's device and atlas, and the creatures' standing frames at its largest scale.
    void UseArmyIdiom(int idiom) {
        UseIdiom(idiom);
        UnitCache::Reset();
        gSpriteMgr.Reset();
        const RESOLUTION_SCALE scale = gDeviceMgr.MaxScale();
        const iWideString suffix = ResolutionManager::Suffix(scale);
        const std::string atlas =
            scale == RESOLUTION_4X ? "sprites/4x/4096/4096_creatures_4x.plist"
                                   : iFormat(L"sprites/%s/2048/2048_creatures_%s.plist", suffix, suffix).toUTF().Std();
        ASSERT_TRUE(engine::SpriteFrameCache::Instance().AddSpriteFramesWithFile(atlas)) << atlas;
        ASSERT_TRUE(engine::SpriteFrameCache::Instance().AddSpriteFramesWithFile("sprites/hero_portraits.plist"));
        const iPoint anchor = ResolutionManager::calcAnchor(iPoint(-14, -8), RESOLUTION_2X, scale);
        for (int c = 0; c < CREAT_COUNT; ++c) {
            if (CREAT_DESC[c].sprite.Empty()) continue;
            const iWideString frame = iFormat(L"%s_stay_%s", CREAT_DESC[c].sprite, suffix);
            engine::SpriteFrame* picture = engine::SpriteFrameCache::Instance().SpriteFrameByName(frame.toUTF().Std());
            ASSERT_NE(picture, nullptr) << frame.toUTF().Std();
            gSpriteMgr.add(picture, iWideString(L"creatures.") + frame, true, iPoint(), anchor);
        }
        UnitCache::init();
    }

    iHero* PlaceHero(const wchar_t* sid, const wchar_t* portrait, const iPoint& pos) {
        iHeroesMgr& heroes = ItemMgr().HeroesMgr();
        iHeroT* proto = heroes.AddProto(std::make_unique<iHeroT>(static_cast<uint16_t>(heroes.ProtoCount()), sid,
                                                                 L"HERO_NAME_BRAKKA", HERO_TYPE_BARBARIAN, portrait));
        auto made = std::make_unique<iHero>(proto, 0, true);
        made->Init(red, pos, 0, true);
        return game.World().AddHero(std::move(made), red, pos, 0, false, false);
    }

    iCastle* PlaceCastle(const iPoint& pos) {
        const uint16_t avatar = testing_support::AddTestAvatar(L"castle");
        iCastleT* proto = testing_support::AddTestCastleProto(L"citadel", {{avatar, 0, 0}});
        auto castle = std::make_unique<iCastle>(proto, pos, L"CASTLE_NAME_01", iWideString(), false);
        castle->SetOwner(PID_RED);
        return game.World().AddCastle(std::move(castle), false);
    }

    static void SetArmy(iArmyOwner* owner, std::initializer_list<iCreatGroup> groups) {
        iArmy army;
        uint32_t slot = 0;
        for (const iCreatGroup& group : groups) army[slot++] = group;
        owner->SetArmy(army);
    }

    // A layout file of the bundled interface for the idiom, loaded with an owner.
    template <class Widget>
    RefPtr<Widget> LoadWidget(const wchar_t* base, engine::Object* owner = nullptr) {
        RefPtr<engine::Node> root =
            LoadNodeFromLayout(constructLayoutName(iWideString(base), true, false, true), owner);
        auto* widget = dynamic_cast<Widget*>(root.Get());
        EXPECT_NE(widget, nullptr) << "the root of " << iWideString(base).toUTF().Std();
        return RefPtr<Widget>(widget);
    }
    // The widget on the running scene's screen, so it takes input as a shown one does.
    void Show(engine::Node* widget) { screen->Layer()->AddChild(widget); }

    // A tap: pressed, released and activated as a menu does, then a second passes.
    void Tap(engine::MenuItem* item) {
        ASSERT_NE(item, nullptr) << "no button to tap";
        Press(item);
        clock.Advance(1.0);
    }
    // Two taps within the double-press interval.
    void DoubleTap(engine::MenuItem* item) {
        ASSERT_NE(item, nullptr) << "no button to tap";
        Press(item);
        clock.Advance(0.1);
        Press(item);
        clock.Advance(1.0);
    }
    static void Press(engine::MenuItem* item) {
        RefPtr<engine::MenuItem> held(item);
        item->selected();
        item->unselected();
        item->activate();
    }

    // The running scene drawn off-screen and left as
    // <build>/test-output/dialogs/<name>.png; none without an off-screen display.
    std::optional<render::Image> PictureOf(const std::string& name) {
        std::string why;
        std::unique_ptr<render::OffscreenRenderer> offscreen = render::OffscreenRenderer::Create(&why);
        if (!offscreen) return std::nullopt;
        const engine::Size size = engine::Director::Instance().DesignSize();
        std::optional<render::Image> image = offscreen->Render(
            *scene, static_cast<int>(size.width), static_cast<int>(size.height), render::Rgba{0x40, 0x60, 0x40, 0xff});
        EXPECT_TRUE(image.has_value());
        if (image) {
            EXPECT_TRUE(render::WritePng(std::string(VD_TEST_OUTPUT_DIR) + "/dialogs/" + name + ".png", *image));
        }
        return image;
    }
    // Whether the picture's pixel at a window point is within a little of the colour.
    static bool PixelNear(const render::Image& image, const engine::Point& at, uint8_t r, uint8_t g, uint8_t b) {
        const uint8_t* p = image.At(static_cast<int>(at.x), image.height - 1 - static_cast<int>(at.y));
        return std::abs(p[0] - r) + std::abs(p[1] - g) + std::abs(p[2] - b) <= 24;
    }

    template <class View>
    View* Shown() const {
        return gDialogMgr.Top() ? dynamic_cast<View*>(views.ViewOf(*gDialogMgr.Top())) : nullptr;
    }

    testing_support::RecordingGame game;
    iPlayer* red = nullptr;
    iHero* hero = nullptr;
    RefPtr<SceneWithSubviews> scene;
    RefPtr<ui_testbed::TestView> screen;
};

}  // namespace army_testbed
