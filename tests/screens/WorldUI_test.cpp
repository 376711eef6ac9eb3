// The adventure map's display: the day label, the fall-down panels and their toggles,
// info mode, the move and end-turn commands kept to the player at the screen, the
// town portal's castle choice, and the scene's entries (the game started once, what
// was left open closed, nothing opened since).
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "ScreensTestBed.h"
#include "catalogue/ItemMgr.h"
#include "catalogue/SpellMgr.h"
#include "core/SpellDesc.h"
#include "mapview/WorldNode.h"
#include "objects/Castle.h"
#include "platform/engine/Director.h"
#include "platform/engine/SpriteFrameCache.h"
#include "platform/render/Image.h"
#include "platform/render/OffscreenRenderer.h"
#include "screens/WorldUI.h"
#include "support/WorldBuilder.h"
#include "support/WorldFixtures.h"
#include "ui/HeroCastleSelectUI.h"
#include "world/GameWorld.h"
#include "world/Hero.h"
#include "world/Player.h"

namespace {

// A uniform 20 by 20 world with a human red player, who is the actor, and a computer blue one,
// under the real world screen. The scene and its controller are borrowed pointers, valid until
// TearDown purges the scene.
class WorldScreenTest : public screens_testbed::ScreensTest {
protected:
    void SetUp() override {
        ScreensTest::SetUp();
        engine::Director::Instance().SetDesignSize(engine::Size{1024, 768});
        // The screens are installed and the world is filled before the scene is first asked for,
        // because the scene is built on that first use.
        previousScreens = InstallScreens(&screens);
        iGameWorld& world = Game().World();
        ASSERT_TRUE(testing_support::WorldBuilder::Uniform(20, 20, 'g').Build(world));
        red = world.AddPlayer(world.CreatePlayer(PTM_HUMAN_ONLY, PID_RED, NATION_HIGHMEN, PT_HUMAN));
        blue = world.AddPlayer(world.CreatePlayer(PTM_COMPUTER_ONLY, PID_BLUE, NATION_HIGHMEN, PT_COMPUTER));
        world.SetActor(red);
        scene = WorldScene::scene();
        ASSERT_NE(scene, nullptr);
        ui = scene->Controller();
        ASSERT_NE(ui, nullptr);
        ASSERT_NE(ui->HorseButton(), nullptr);
        // The last request is static and would otherwise carry over from an earlier test.
        WorldUIController::LastScreenRequest().clear();
    }
    // Dialogs close while their scene still exists, then the scene is purged, and only then do the
    // former screens come back.
    void TearDown() override {
        gDialogMgr.CloseAll();
        WorldScene::purge();
        InstallScreens(previousScreens);
        ScreensTest::TearDown();
    }
    // The counter gives each hero of a test its own name: h0, h1 and so on. The world takes the
    // hero over, and the returned pointer is only borrowed.
    iHero* PlaceHero(iPlayer* owner, const iPoint& pos) {
        std::unique_ptr<iHero> hero = testing_support::MakeTestHero(L"h" + std::to_wstring(heroes++));
        hero->Init(owner, pos, 0, true);
        return Game().World().AddHero(std::move(hero), owner, pos, 0, false, false);
    }
    // Registers an avatar and a prototype for each castle, then hands the castle to the world. The
    // owner is set before the castle is added.
    iCastle* PlaceCastle(const iPoint& pos, PLAYER_ID owner) {
        const uint16_t avatar = testing_support::AddTestAvatar(L"castle");
        iCastleT* proto = testing_support::AddTestCastleProto(L"town", {{avatar, 0, 0}});
        auto castle = std::make_unique<iCastle>(proto, pos, L"CASTLE_NAME_01", iWideString(), false);
        castle->SetOwner(owner);
        return Game().World().AddCastle(std::move(castle), false);
    }
    // Whose turn it is and who sits at the screen are separate: SetUp makes red the actor, while
    // this changes only the current player.
    void SetTurn(iPlayer* player) { Game().World().SetCurPlayer(player); }

    ViewScreens screens;
    GameScreens* previousScreens = nullptr;
    WorldScene* scene = nullptr;
    WorldUIController* ui = nullptr;
    iPlayer* red = nullptr;
    iPlayer* blue = nullptr;
    int heroes = 0;
};

TEST_F(WorldScreenTest, TheDayLabelShowsTheDayOfTheWeek) {
    // The label shows (day - 1) % 7 + 1: day 7 gives 7, day 8 starts again at 1, and day 29 gives
    // 28 % 7 + 1 = 1.
    const std::pair<uint32_t, const char*> days[] = {{1, "1"}, {7, "7"}, {8, "1"}, {14, "7"}, {29, "1"}};
    for (const auto& [day, shown] : days) {
        Game().World().SetDay(day);
        // A changed day reaches the label through the player change, here even when the player
        // passed is not the one at the screen.
        ui->OnPlayerChanged(blue, false);
        EXPECT_EQ(ui->DayLabel()->GetString(), shown) << day;
    }
}

TEST_F(WorldScreenTest, TheToggleOpensAndClosesItsPanelAndTheOtherToggleSwitchesIt) {
    engine::AnimationManager* animations = ui->Animations();
    ASSERT_NE(animations, nullptr);
    ui->MenuButton()->activate();
    EXPECT_TRUE(ui->IsPanelOut());
    EXPECT_TRUE(ui->MenuPanel()->IsVisible());
    EXPECT_EQ(animations->RunningSequenceName(), WorldUIController::kAppear);
    // An open panel blocks the move and end-turn buttons; closing it below must give both back.
    EXPECT_FALSE(ui->HorseButton()->IsEnabled());
    EXPECT_FALSE(ui->EndTurnButton()->IsEnabled());

    Frame();
    // With one panel out, the other toggle swaps the panels rather than closing, so the first
    // toggle has to go off by itself.
    ui->RpgButton()->activate();
    EXPECT_TRUE(ui->HeroPanel()->IsVisible());
    EXPECT_FALSE(ui->MenuPanel()->IsVisible());
    EXPECT_FALSE(ui->MenuButton()->IsOn()) << "the menu toggle went off";
    EXPECT_TRUE(ui->RpgButton()->IsOn());

    // Pressing the toggle of the panel that is already out closes it.
    ui->RpgButton()->activate();
    EXPECT_FALSE(ui->IsPanelOut());
    EXPECT_EQ(animations->RunningSequenceName(), WorldUIController::kDisappear);
    EXPECT_TRUE(ui->HorseButton()->IsEnabled());
    EXPECT_TRUE(ui->EndTurnButton()->IsEnabled());
}

TEST_F(WorldScreenTest, InfoModeClosesThePanelAsksForAnObjectAndDisablesTheCommands) {
    // A panel is opened first so that info mode has something to close.
    ui->MenuButton()->activate();
    ui->InfoButton()->activate();
    EXPECT_TRUE(ui->IsInfoMode());
    EXPECT_FALSE(ui->IsPanelOut());
    EXPECT_FALSE(ui->MenuButton()->IsOn());
    // Mode 5 is the prompt for an object, 0 is the bar outside info mode, and 4, used further
    // down, describes a cell.
    EXPECT_EQ(ui->InfoBarMode(), 5);
    EXPECT_TRUE(ui->InfoOverlay()->IsVisible());
    EXPECT_FALSE(ui->HorseButton()->IsEnabled());
    EXPECT_FALSE(ui->EndTurnButton()->IsEnabled());
    ui->InfoButton()->activate();
    EXPECT_EQ(ui->InfoBarMode(), 0);
    EXPECT_FALSE(ui->InfoOverlay()->IsVisible());
    EXPECT_TRUE(ui->HorseButton()->IsEnabled());
}

TEST_F(WorldScreenTest, EndTurnAndTheMoveKeyActOnlyForThePlayerAtTheScreenInItsTurn) {
    iHero* hero = PlaceHero(red, iPoint(3, 3));
    // Plenty of moves, so that the walk is not held back by a lack of them.
    hero->SetMoves(1000);
    red->SetCurHero(hero);
    SetTurn(blue);
    // Red is still the actor here, but the turn is blue's, so the command must leave the current
    // player alone.
    ui->onEndTurn(nullptr);
    EXPECT_EQ(Game().World().CurPlayer(), blue) << "a computer player's turn is not the screen's to end";

    SetTurn(red);
    // The path search needs charted cells and an up-to-date pass map, so the map is discovered,
    // marked dirty and rebuilt before MakePath.
    red->DiscoverFullMap();
    red->SetPassMapDirty();
    Game().World().InitPassMap();
    iPath path;
    ASSERT_TRUE(hero->MakePath(path, 8, 3));
    hero->SetPath(path);
    // The key bindings come from the settings; the assertion below confirms that space is bound to
    // the hero's move.
    gSettings.Init();
    engine::KeyEvent space{engine::KEY_SPACE, engine::MOD_NONE};
    // Info mode disables the move button. The key has to respect that state too, although it does
    // not go through the button.
    ui->InfoButton()->activate();
    ui->ccKeyDown(space);
    EXPECT_FALSE(hero->IsMoving()) << "the move key waits while the move button is disabled";
    ui->InfoButton()->activate();
    ASSERT_EQ(gSettings.GetKeyEventBinding(space, KBG_ADVMAP), KB_HERO_MOVE);
    ui->ccKeyDown(space);
    EXPECT_TRUE(hero->IsMoving());

    ui->onEndTurn(nullptr);
    EXPECT_FALSE(hero->IsMoving()) << "the walking hero stops first";
    // Only the turn leaving red is checked, not whose turn it has become.
    EXPECT_NE(Game().World().CurPlayer(), red);
}

TEST_F(WorldScreenTest, TheTownPortalsCastleTakesTheHeroAndBringsTheMainToolsBack) {
    // The descriptor is filled in before InitSpells, and the spell is looked up only afterwards,
    // so that the cast to an overland spell can succeed.
    SPELL_DESCRIPTORS[MSP_TOWNPORTAL].spellClass = SPC_TOWNPORTAL;
    SPELL_DESCRIPTORS[MSP_TOWNPORTAL].type = SPT_OVERLAND;
    SPELL_DESCRIPTORS[MSP_TOWNPORTAL].cost = 16;
    ItemMgr().SpellMgr().InitSpells();
    iHero* hero = PlaceHero(red, iPoint(2, 2));
    hero->SetManaPts(30);
    red->SetCurHero(hero);
    iCastle* castle = PlaceCastle(iPoint(10, 12), PID_RED);
    SetTurn(red);

    auto* portal = dynamic_cast<iOverlandSpell*>(ItemMgr().SpellMgr().Spell(MSP_TOWNPORTAL));
    ASSERT_NE(portal, nullptr);
    // Cast reports false because the spell is not finished: it only switches the screen to the
    // castle choice, and the mana is charged once a castle is picked.
    EXPECT_FALSE(portal->Cast(hero));
    ASSERT_EQ(scene->Controller()->State(), WorldUIController::STATE_TOWNPORTAL);
    EXPECT_EQ(scene->Subviews()[0].layer->Parent(), scene) << "the new layout is in the scene";
    // The hero's name label belongs to the portal layout, so it is checked only after the state
    // has changed.
    ASSERT_NE(ui->PortalHeroName(), nullptr);
    EXPECT_EQ(ui->PortalHeroName()->GetString(), hero->Name().toUTF().Std());
    EXPECT_EQ(hero->ManaPts(), 30) << "nothing charged before the castle is chosen";

    // The same callback serves two states. In the portal state it moves the hero, charges 16 of
    // the 30 mana and returns to the main state.
    ui->onCastleSelected(castle);
    EXPECT_EQ(hero->Pos(), iPoint(10, 12));
    EXPECT_EQ(hero->ManaPts(), 30 - 16);
    EXPECT_EQ(ui->State(), WorldUIController::STATE_MAIN);
    // The second call arrives in the main state, where it only makes the castle current; the mana
    // stays at 14.
    ui->onCastleSelected(castle);
    EXPECT_EQ(hero->ManaPts(), 30 - 16) << "charged once";
    EXPECT_EQ(red->CurCastle(), castle) << "in the main state a castle becomes current";
}

TEST_F(WorldScreenTest, ScreensWithoutAFactoryAreAskedForAndLogged) {
    iHero* hero = PlaceHero(red, iPoint(2, 2));
    // With no factory set, the request is recorded as the word hero and the hero's name.
    ui->onHeroInfoHeroEntered(hero);
    EXPECT_EQ(WorldUIController::LastScreenRequest(), "hero " + hero->Name().toUTF().Std());
    iHero* other = nullptr;
    // The factory returns no dialog, as only the hero it is asked for matters here.
    WorldUIController::Factories().heroScreen = [&](iHero* asked) {
        other = asked;
        return std::unique_ptr<DialogController>();
    };
    ui->onHeroInfoHeroEntered(hero);
    EXPECT_EQ(other, hero);
    // The factories are static and the lambda refers to a local variable, so they are cleared
    // before that variable goes away.
    WorldUIController::Factories() = {};
}

TEST_F(WorldScreenTest, EntriesStartTheGameOnceAndCloseOnlyWhatWasLeftOpen) {
    Run(scene);
    Frame();
    const bool loaded = Game().GameLoaded();
    // The scene counts as started exactly when the game reports itself loaded after the first
    // frame, whichever way that turned out.
    EXPECT_EQ(scene->Started(), loaded);
    gDialogMgr.DoModal(std::make_unique<DialogController_Text>(iWideString(), iWideString(L"left open")));
    // The display's own layout and the open dialog make two subviews.
    ASSERT_EQ(scene->SubviewCount(), 2u);
    // Another scene takes over, so that running the map again is a second entry.
    Run(&Host());
    // Opened for the map while another scene runs: it stays when the map comes back.
    Run(scene);
    Frame();
    // Only the display's layout remains, so the dialog's view has gone along with the dialog.
    EXPECT_EQ(scene->SubviewCount(), 1u);
    EXPECT_TRUE(gDialogMgr.IsEmpty()) << "the dialog left open closed without its callbacks";
    EXPECT_TRUE(scene->MapView()->IsVisible());
}

// Red, green and blue of one pixel, without alpha. Rows count from the top of the picture, so
// callers turn screen heights over first.
std::vector<int> PixelAt(const render::Image& picture, int x, int y) {
    const uint8_t* p = picture.At(x, y);
    return {p[0], p[1], p[2]};
}

// Touches of one gesture, reported as the host reports them.
struct Gesture {
    // These references keep the touches alive, while the set passed to the view holds plain
    // pointers. The same objects serve for began, moved and ended, so the view sees one continuing
    // gesture.
    std::vector<engine::RefPtr<engine::Touch>> touches;
    engine::TouchSet Set() const {
        engine::TouchSet set;
        for (const auto& t : touches) set.push_back(t.Get());
        return set;
    }
};

// Adds a hero at (5, 5) with a charted, passable map around it and the view centred there at scale
// 1, so that presses near the hero land on predictable cells.
class MapInputTest : public WorldScreenTest {
protected:
    void SetUp() override {
        WorldScreenTest::SetUp();
        view = scene->MapView();
        hero = PlaceHero(red, iPoint(5, 5));
        hero->SetMoves(1000);
        red->SetCurHero(hero);
        red->DiscoverFullMap();
        red->SetPassMapDirty();
        // The pass map is rebuilt after the hero is placed and the map is charted, or a tap could
        // not plan a path over them.
        Game().World().InitPassMap();
        SetTurn(red);
        view->SetScale(1.0f);
        view->CenterView(iPoint(5, 5), false, engine::Point{0, 0});
    }
    // A one-finger press moved by the shift and lifted, at the screen point of the
    // cell; the cell under the press.
    iPoint Press(const iPoint& cell, float shift) {
        const engine::Point at = view->getScreenPointByCell(cell);
        // The cell is read before the gesture, since a drag moves the map and the same point would
        // then lie over another cell.
        const iPoint pressed = view->getCellByScreenPoint(at);
        const float h = engine::Director::Instance().DesignSize().height;
        // Touches measure height from the opposite edge to the view's screen points, hence the
        // subtraction from the design height.
        Gesture g{{engine::MakeRef<engine::Touch>(0, engine::Point{at.x, h - at.y})}};
        view->ccTouchesBegan(g.Set());
        g.touches[0]->MoveTo(engine::Point{at.x + shift, h - at.y});
        view->ccTouchesMoved(g.Set());
        view->ccTouchesEnded(g.Set());
        return pressed;
    }

    iWorldNode* view = nullptr;
    iHero* hero = nullptr;
};

TEST_F(MapInputTest, ThreePointsAreATapFivePointsADrag) {
    const engine::Point before = view->GetPosition();
    // Five points are past the drag threshold and three, below, are within it; where exactly it
    // lies between them is not pinned down.
    Press(iPoint(9, 5), 5.0f);
    EXPECT_TRUE(view->Dragged());
    EXPECT_TRUE(hero->Path().IsEmpty()) << "a drag plans nothing";
    EXPECT_FLOAT_EQ(view->GetPosition().x, before.x + 5.0f) << "the map follows the finger";
    // Press works out the cell's screen point anew, so the map's shift by the drag does not spoil
    // this tap.
    const iPoint target = Press(iPoint(9, 5), 3.0f);
    ASSERT_NE(target, hero->Pos());
    EXPECT_FALSE(view->Dragged());
    ASSERT_FALSE(hero->Path().IsEmpty()) << "a tap plans the path";
    EXPECT_EQ(hero->Path().Steps().back().Pos(), target);
    EXPECT_FALSE(hero->IsMoving());
    // The tap lands on the end of the planned path, which is what turns planning into walking.
    Press(iPoint(9, 5), 0.0f);
    EXPECT_TRUE(hero->IsMoving()) << "a second tap on the path's end starts the walk";
}

TEST_F(MapInputTest, APinchZoomsByItsSpreadAndKeepsTheMidpointsCell) {
    const float h = engine::Director::Instance().DesignSize().height;
    // The fingers start 100 points apart with their midpoint at (450, 300).
    Gesture g{{engine::MakeRef<engine::Touch>(0, engine::Point{400, h - 300}),
               engine::MakeRef<engine::Touch>(1, engine::Point{500, h - 300})}};
    view->ccTouchesBegan(g.Set());
    const iPoint cell = view->CursorCell();
    const engine::Point before = view->getScreenPointByCell(cell);
    // Both fingers move 25 points outwards: the spread grows from 100 to 150, giving a scale of
    // 1.5, and the midpoint stays put. Any shift of the cell would therefore come from the zoom
    // itself.
    g.touches[0]->MoveTo(engine::Point{375, h - 300});
    g.touches[1]->MoveTo(engine::Point{525, h - 300});
    view->ccTouchesMoved(g.Set());
    EXPECT_FLOAT_EQ(view->GetScale(), 1.5f);
    const engine::Point after = view->getScreenPointByCell(cell);
    EXPECT_NEAR(after.x, before.x, 0.01f);
    EXPECT_NEAR(after.y, before.y, 0.01f);
    EXPECT_TRUE(view->Dragged());
}

TEST_F(MapInputTest, TouchIdsOutsideTheFiveSlotsAreIgnored) {
    const engine::Point before = view->GetPosition();
    // Id 7 lies outside slots 0 to 4. The move of 80 points would clearly be a drag if it were
    // accepted, and lifting the finger must not count as a tap either.
    Gesture g{{engine::MakeRef<engine::Touch>(7, engine::Point{300, 300})}};
    view->ccTouchesBegan(g.Set());
    g.touches[0]->MoveTo(engine::Point{380, 300});
    view->ccTouchesMoved(g.Set());
    view->ccTouchesEnded(g.Set());
    EXPECT_FLOAT_EQ(view->GetPosition().x, before.x);
    EXPECT_TRUE(hero->Path().IsEmpty());
}

TEST_F(MapInputTest, HeldLeftScrollsAtTheDefaultSpeedAndTheLaterArrowWins) {
    // The arrow bindings and the scroll speed are taken from the default settings.
    gSettings.Init();
    const engine::Point before = view->GetPosition();
    view->ccKeyDown(engine::KeyEvent{engine::KEY_LEFT, engine::MOD_NONE});
    // One second at 500 points a second. Scrolling left moves the map to the right, so x grows.
    view->Update(1.0f);
    EXPECT_FLOAT_EQ(view->GetPosition().x, before.x + 500.0f);
    view->ccKeyUp(engine::KeyEvent{engine::KEY_LEFT, engine::MOD_NONE});
    view->ccKeyDown(engine::KeyEvent{engine::KEY_UP, engine::MOD_NONE});
    // Up is still held when down is pressed; the newer key replaces the opposite one instead of
    // cancelling it out.
    view->ccKeyDown(engine::KeyEvent{engine::KEY_DOWN, engine::MOD_NONE});
    EXPECT_FALSE(view->Scrolling(KB_SCROLL_UP));
    EXPECT_TRUE(view->Scrolling(KB_SCROLL_DOWN));
    view->Update(1.0f);
    // The horizontal position has not changed since the first update, so releasing left ended that
    // direction while the vertical scroll went on.
    EXPECT_FLOAT_EQ(view->GetPosition().x, before.x + 500.0f) << "left was let go";
}

TEST_F(MapInputTest, InInfoModeATapAsksTheInfoBarAboutTheCell) {
    ui->InfoButton()->activate();
    Press(iPoint(6, 6), 0.0f);
    EXPECT_EQ(ui->InfoBarMode(), 4) << "a charted cell is described";
    EXPECT_TRUE(hero->Path().IsEmpty()) << "no path in info mode";
    // The cell is far outside the 20 by 20 map, so the bar falls back from the description to the
    // prompt.
    Press(iPoint(-30, 40), 0.0f);
    EXPECT_EQ(ui->InfoBarMode(), 5) << "off the map: the prompt";
}

// A fixed selector with every slot's button and mark, made in code.
engine::RefPtr<StaticHeroCastleSelectUILayer> FullSelector() {
    // The layout members are handed over by name, as a layout loader would do, so the strip can be
    // tested without a layout file.
    auto strip = StaticHeroCastleSelectUILayer::create();
    for (int n = 1; n <= StaticHeroCastleSelectUILayer::kSlots; ++n) {
        // Names in the layout count from 1, while CastleButton and its fellows count from 0:
        // switcher-castle1 is CastleButton(0).
        const std::string k = std::to_string(n);
        auto castle = engine::MenuItemImage::Create(nullptr, nullptr);
        auto mark = engine::Sprite::Create();
        auto hero = engine::MenuItemImage::Create(nullptr, nullptr);
        auto travel = ProgressBarUILayer::create();
        for (engine::Node* node :
             std::initializer_list<engine::Node*>{castle.Get(), mark.Get(), hero.Get(), travel.Get()})
            strip->AddChild(node);
        // A false result would mean that the strip does not know the name.
        EXPECT_TRUE(strip->onAssignLayoutMember("switcher-castle" + k, castle.Get()));
        EXPECT_TRUE(strip->onAssignLayoutMember("switcher-castle-status" + k, mark.Get()));
        EXPECT_TRUE(strip->onAssignLayoutMember("switcher-heroes" + k, hero.Get()));
        EXPECT_TRUE(strip->onAssignLayoutMember("switcher-hero-travelpts" + k, travel.Get()));
    }
    return strip;
}

TEST_F(WorldScreenTest, TheFixedSelectorSelectsThenEntersAndFillsAtMostItsSlots) {
    std::vector<iCastle*> castles;
    // Eleven castles and ten heroes, each in its own column, so that every slot has something to
    // show and the surplus must not overrun the strip.
    for (int i = 0; i < 11; ++i) castles.push_back(PlaceCastle(iPoint(1 + i, 15), PID_RED));
    for (int i = 0; i < 10; ++i) PlaceHero(red, iPoint(1 + i, 1));
    SetTurn(red);
    auto strip = FullSelector();
    strip->SetPlayer(red);
    strip->SetDelegate(ui);
    // The buttons are filled here, so the player has to be set first. Taps are passed on to the
    // world screen's controller as the delegate.
    strip->update();
    for (int i = 0; i < StaticHeroCastleSelectUILayer::kSlots; ++i) {
        SCOPED_TRACE(i);
        ASSERT_TRUE(strip->CastleButton(i)->IsVisible());
        EXPECT_NE(strip->CastleButton(i)->GetUserData(), nullptr);
        EXPECT_TRUE(strip->HeroButton(i)->IsVisible());
        EXPECT_TRUE(strip->CastleMark(i)->IsVisible()) << "a castle with nothing to build";
        EXPECT_EQ(strip->CastleMark(i)->GetSpriteFrame(), engine::SpriteFrameCache::Instance().SpriteFrameByName(
                                                              StaticHeroCastleSelectUILayer::kEverythingBuilt));
    }
    // The button carries its castle as user data, so the test does not depend on the order in
    // which castles are listed.
    iCastle* first = static_cast<iCastle*>(strip->CastleButton(0)->GetUserData());
    strip->onSwitcherCastle(strip->CastleButton(0));
    EXPECT_EQ(red->CurCastle(), first) << "a first tap selects";
    EXPECT_TRUE(WorldUIController::LastScreenRequest().empty());
    strip->onSwitcherCastle(strip->CastleButton(0));
    EXPECT_EQ(WorldUIController::LastScreenRequest(), "castle " + first->Name().toUTF().Std() + " 0")
        << "a second tap opens its castle screen at home";
    // The castle is still red's current one, yet the next tap only selects. The strip's own memory
    // of the last tap decides whether to open the screen, and an update clears it.
    strip->update();
    WorldUIController::LastScreenRequest().clear();
    strip->onSwitcherCastle(strip->CastleButton(0));
    EXPECT_TRUE(WorldUIController::LastScreenRequest().empty()) << "after an update the first tap selects again";
}

// The colour drawn at the centre of a node's screen rectangle.
std::vector<int> ColourAt(const render::Image& picture, const engine::Node& node) {
    // Screen rectangles measure up from the bottom and picture rows down from the top: in a
    // picture 768 high, a centre at height 20 is read from row 747.
    const engine::Rect r = node.ScreenRect();
    const int x = static_cast<int>(r.origin.x + r.size.width * 0.5f);
    const int y = picture.height - 1 - static_cast<int>(r.origin.y + r.size.height * 0.5f);
    return PixelAt(picture, x, y);
}

TEST_F(WorldScreenTest, TheDisplayDrawsItsBarAndTheMenuPanelWhenItIsOut) {
    std::string why;
    auto offscreen = render::OffscreenRenderer::Create(&why);
    // Without an off-screen display nothing can be drawn, so the test is skipped rather than
    // failed.
    if (!offscreen) GTEST_SKIP() << "no off-screen EGL display on this machine: " << why;
    iHero* hero = PlaceHero(red, iPoint(4, 4));
    red->SetCurHero(hero);
    Game().World().SetDay(10);
    ui->OnPlayerChanged(red, true);
    Run(scene);
    const render::Rgba background{0, 0, 0, 255};
    // The closed picture is taken first and serves as the reference: the same points are compared
    // once the panel is out.
    const auto closed = offscreen->Render(*scene, 1024, 768, background);
    ASSERT_TRUE(closed);
    EXPECT_TRUE(render::WritePng(std::string(VD_TEST_OUTPUT_DIR) + "/screens/world-main-pc.png", *closed));
    ui->MenuButton()->activate();
    for (int i = 0; i < 30; ++i) Frame();  // the panel has slid in
    const auto open = offscreen->Render(*scene, 1024, 768, background);
    ASSERT_TRUE(open);
    EXPECT_TRUE(render::WritePng(std::string(VD_TEST_OUTPUT_DIR) + "/screens/world-menu-pc.png", *open));

    // The bar's colour under the day label's left, the pressed menu toggle brighter.
    const engine::Rect bar = ui->DayLabel()->Parent()->ScreenRect();
    // The bar must sit on the bottom edge, because the next check reads a pixel close to it: row
    // 760 of 768.
    EXPECT_FLOAT_EQ(bar.origin.y, 0.0f);
    EXPECT_EQ(PixelAt(*closed, 300, closed->height - 8), (std::vector<int>{0x20, 0x28, 0x3a}));
    EXPECT_NE(ColourAt(*open, *ui->MenuButton()), ColourAt(*closed, *ui->MenuButton())) << "the toggle shows it is on";
    const engine::Rect panel = ui->MenuPanel()->ScreenRect();
    // A point 12 units inside the panel's lower left corner, turned into a picture row.
    const int px = static_cast<int>(panel.origin.x + 12), py = open->height - 1 - static_cast<int>(panel.origin.y + 12);
    // A panel that had not slid in far enough would give a negative column, which must not be read
    // from the picture.
    ASSERT_GE(px, 0);
    EXPECT_NE(PixelAt(*open, px, py), PixelAt(*closed, px, py)) << "the menu panel is drawn where it stands";
}

}  // namespace
