// The battle screen: the scene with its background by surface, the pan-and-zoom layer
// (drags, pinches, taps to the field), and the controls (buttons by the unit, the
// spell book, spells without targets or mana, the battle keys and the log).
#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "BattleFieldBed.h"
#include "catalogue/ItemMgr.h"
#include "catalogue/SpellMgr.h"
#include "core/Settings.h"
#include "game/Dialogs.h"
#include "platform/engine/SpriteFrameCache.h"
#include "screens/BattleScene.h"
#include "world/Hero.h"

namespace {

using battle_text::Picture;
using testing_support::SetCreature;
using testing_support::SetSpell;

// Nine rows of eleven cells, the even rows indented by half a hex. A is side A's one stack, P and
// Q are side B's two, in the order Show passes them. Cell (4, 6) has to stay empty, since the tap
// and click tests send A there: four steps from (1, 4), within its speed of 6.
const Picture kField = {
    " . . . . . . . . . . .", ". . . . . . . . . . .",  " . . . . . . . . . . .",
    ". . . . . . . . P . .",  " . A . . . . . . Q . .", ". . . . . . . . . . .",
    " . . . . . . . . . . .", ". . . . . . . . . . .",  " . . . . . . . . . . .",
};

// The same value for four entries. The build breaks if MSL_COUNT drops below four; a larger count
// would leave the extra entries at zero.
std::array<int, MSL_COUNT> All(int v) {
    return {v, v, v, v};
}

// Joins the battle logic of the base bed to the real scene. A test calls Show first, then drives
// the controls, the field or the pan layer directly and reads the outcome from the widgets or from
// the recorded acts.
class BattleScreenTest : public testing_support::BattleAIBed {
protected:
    // An ASSERT that fails here skips the test body, but gtest still runs TearDown, which
    // therefore has to cope with a half-built fixture.
    void SetUp() override {
        BattleAIBed::SetUp();
        stage.Up();
        gDialogMgr.CloseAll();
        ASSERT_TRUE(gTextMgr.LoadLangFile(L"RU", testing_support::FixturePath("screens/field_texts.txt"), true, false));
        engine::SpriteFrameCache& frames = engine::SpriteFrameCache::Instance();
        ASSERT_TRUE(frames.AddSpriteFramesWithFile("sprites/ipad.plist"));
        ASSERT_TRUE(frames.AddSpriteFramesWithFile("sprites/battle.plist"));
        // The pikemen outrun the peasants, 6 against 2, so side A's stack has the first turn in
        // each test.
        SetCreature(CREAT_PIKEMAN, {.speed = 6, .hp = 10});
        SetCreature(CREAT_PEASANT, {.speed = 2, .hp = 10});
        SetSpell(MSP_MAGICARROW, {.cls = SPC_DAMAGE, .cost = 5, .mode = STM_CREAT_GROUP, .p1 = All(10)});
        // A single-group spell that may take no group at all.
        SetSpell(MSP_CURSE, {.cls = SPC_BLESS, .cost = 5, .target = 0, .mode = STM_CREAT_GROUP});
        // Runs after both SetSpell calls, so that the spells are initialised with the costs and
        // modes given above.
        ItemMgr().SpellMgr().Cleanup();
        ItemMgr().SpellMgr().InitSpells();
        // Enough for either spell at a cost of 5. The mana indicator is expected to read exactly
        // this number, and the refusal test lowers it to 2.
        named.SetManaPts(20);
        // The battle keys as the settings bind them by default.
        for (const auto& [binding, code] :
             {std::pair{KB_BATTLE_WAIT, int(engine::KEY_SPACE)}, std::pair{KB_BATTLE_DEFEND, int('D')},
              std::pair{KB_BATTLE_SPELLS, int('C')}}) {
            engine::KeyEvent key;
            key.keyCode = code;
            gSettings.BindKeyEvent(binding, key, KBG_BATTLE);
        }
        // The scene is shared and not owned by the fixture; purge in TearDown lets it go.
        scene = BattleScene::scene();
        ASSERT_NE(scene, nullptr);
    }
    void TearDown() override {
        // Null when SetUp stopped early. Otherwise the controls and the field must let go of the
        // battle before the base bed tears it down.
        if (scene) {
            scene->Controller().EndBattle();
            scene->RealField().EndBattle();
        }
        gDialogMgr.CloseAll();
        // The scene goes while the stage is still up, and the base bed goes last: the reverse of
        // SetUp.
        BattleScene::purge();
        gSettings.Reset();
        stage.Down();
        BattleAIBed::TearDown();
    }

    // The battle on the scene as the driver shows it; the current unit a human one.
    ::testing::AssertionResult Show(SURF_TYPE surface = SURF_GRASS, int variant = 0) {
        ::testing::AssertionResult begun =
            Begin({{CREAT_PIKEMAN, 5}}, {{CREAT_PEASANT, 9}, {CREAT_PEASANT, 4}}, kField);
        // Hands back the bed's own failure, so ASSERT_TRUE(Show()) prints why the battle did not
        // begin.
        if (!begun) return begun;
        // Makes the driver answer that the current unit is not an AI one; with true, all three
        // command buttons go dark.
        battle->aiAnswer = false;
        // The scene gets its background and is running before the battle is announced to it, to
        // the controls and to the field. The stacks follow, and the group change comes last, when
        // there is something for it to show.
        scene->setup(battle.get(), surface, variant);
        engine::Director::Instance().RunWithScene(scene);
        stage.Frame();
        scene->BeginBattle(battle.get());
        Controls().BeginBattle(battle.get());
        scene->RealField().BeginBattle(battle.get());
        for (const iBattleArmy* army : {&Engine().GetAssaulterArmy(), &Engine().GetDefenderArmy()})
            for (size_t i = 0; i < army->Count(); ++i) scene->RealField().addBattleGroup(army->At(i));
        GroupChanged();
        return ::testing::AssertionSuccess();
    }
    // Tests that alter the driver or a side directly call this afterwards, because the buttons and
    // the turn strip are refreshed on a group change.
    void GroupChanged() {
        Controls().OnGroupChanged();
        scene->RealField().OnGroupChanged();
    }
    BattleUIController& Controls() { return scene->Controller(); }
    // A missing button counts as disabled, so it shows up as a wrong state and not as a crash.
    static bool Enabled(const engine::MenuItem* item) { return item && item->IsEnabled(); }
    // Wait, defend, spells.
    std::string ButtonStates() {
        // One sign for each button in that order: "++-" means wait and defend are enabled and
        // spells is not.
        std::string out;
        for (const engine::MenuItem* item :
             {Controls().WaitButton(), Controls().DefendButton(), Controls().SpellsButton()})
            out += Enabled(item) ? '+' : '-';
        return out;
    }
    // Goes straight to the controls' handler, past any dispatcher, so the code must equal one
    // bound in SetUp: a space, 'D' or 'C'.
    void Key(int code) {
        engine::KeyEvent event;
        event.keyCode = code;
        Controls().ccKeyDown(event);
    }
    std::string TopText() const {
        // A top dialog of another kind gives the placeholder, so a comparison fails with readable
        // text.
        const auto* text = DynamicCast<DialogController_Text>(gDialogMgr.Top());
        return text ? text->Text().toUTF().Std() : std::string("(no text dialog)");
    }

    // Touches on the pan-and-zoom layer, at window points.
    engine::RefPtr<engine::Touch> Touch(int id, float x, float y) {
        // Callers count y upwards, as world points do, while a touch counts it downwards. On a
        // screen 768 high, y = 400 would become 368.
        const float height = engine::Director::Instance().DesignSize().height;
        return engine::MakeRef<engine::Touch>(id, engine::Point{x, height - y});
    }
    static void MoveTo(engine::Touch* touch, float x, float y) {
        // The same flip as in Touch; without it a sideways drag would also jump vertically. The
        // layer learns of the move only from the ccTouchMoved that follows.
        const float height = engine::Director::Instance().DesignSize().height;
        touch->MoveTo(engine::Point{x, height - y});
    }

    testing_support::ScreenStage stage;
    BattleScene* scene = nullptr;
};

// Dirt has two pictures, so variant 3 wraps to 3 mod 2 = 1, the second. Water and mud share the
// swamp, pavement gives dirt1 even for variant 1, and no surface at all falls back to grass.
TEST(BattleBackgrounds, EachSurfaceHasItsBackgroundAndVariantsWrapAround) {
    const struct {
        SURF_TYPE surface;
        int variant;
        const char* name;
    } cases[] = {
        {SURF_DIRT, 0, "battle/battle-bg-dirt1"},
        {SURF_DIRT, 1, "battle/battle-bg-dirt2"},
        {SURF_DIRT, 3, "battle/battle-bg-dirt2"},
        {SURF_WATER, 0, "battle/battle-bg-swamp1"},
        {SURF_MUD, 4, "battle/battle-bg-swamp1"},
        {SURF_PAVEMENT, 1, "battle/battle-bg-dirt1"},
        {SURF_NWASTELAND, 1, "battle/battle-bg-nwasteland2"},
        {SURF_GRASS, 7, "battle/battle-bg-grass1"},
        {SURF_NONE, 0, "battle/battle-bg-grass1"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(BattleScene::BackgroundName(c.surface, c.variant).toUTF().Std(), c.name)
            << c.surface << " " << c.variant;
}

TEST_F(BattleScreenTest, SetupLoadsTheBackgroundAndRaisesItsHorizonToTheFieldsTop) {
    ASSERT_TRUE(Show(SURF_DIRT, 3));
    ASSERT_NE(scene->Background(), nullptr);
    ASSERT_NE(scene->Horizon(), nullptr);
    EXPECT_EQ(scene->Background()->Parent(), &scene->PanZoom());
    EXPECT_EQ(scene->RealField().Parent(), &scene->PanZoom());
    const BattleField& field = scene->RealField();
    const float fieldTop = field.BoundingBox().origin.y + field.BoundingBox().size.height;
    const float horizon = scene->Horizon()->ConvertToWorldSpace(engine::Point{}).y;
    EXPECT_GE(horizon + 0.01f, fieldTop) << "the ground reaches behind the top row";
    // A second battle on another surface takes the other background's place.
    engine::RefPtr<engine::Node> first(scene->Background());
    // The reference taken above keeps the old background alive after its removal, so its parent
    // can still be read and its address cannot be reused by the new one.
    scene->setup(battle.get(), SURF_SNOW, 0);
    EXPECT_EQ(first->Parent(), nullptr);
    EXPECT_NE(scene->Background(), first.Get());
    // The sides' buttons show the sides: side A's hero, and side B has no picture.
    scene->BeginBattle(battle.get());
    ASSERT_NE(scene->SideButton(iBattleMember::DEFENDER), nullptr);
    EXPECT_FALSE(scene->SideButton(iBattleMember::DEFENDER)->IsVisible());
    EXPECT_LT(scene->SideButton(iBattleMember::DEFENDER)->GetScaleX(), 0.0f) << "mirrored";
}

TEST_F(BattleScreenTest, APinchZoomsBetweenOneAndTwoTimes) {
    ASSERT_TRUE(Show());
    ScrollZoomLayer& layer = scene->PanZoom();
    const struct {
        float spread;  // of the fingers' distance
        float scale;
    } cases[] = {{2.5f, 2.0f}, {1.5f, 1.5f}, {0.5f, 1.0f}};
    // The fingers start 200 apart and only the second moves. At 2.5 they end 500 apart and the
    // scale stops at 2; at 1.5 they end 300 apart and it is exactly 1.5; at 0.5 they end 100 apart
    // and it stops at 1.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.spread);
        // Each case needs the layer back at scale 1, or the previous zoom would multiply into this
        // one.
        layer.Reset();
        auto first = Touch(0, 400, 400);
        auto second = Touch(1, 600, 400);
        layer.ccTouchBegan(first.Get());
        layer.ccTouchBegan(second.Get());
        MoveTo(second.Get(), 400 + 200 * c.spread, 400);
        layer.ccTouchMoved(second.Get());
        EXPECT_NEAR(layer.GetScale(), c.scale, 1e-4);
        EXPECT_TRUE(layer.Pinched());
        layer.ccTouchEnded(second.Get());
        layer.ccTouchEnded(first.Get());
    }
}

TEST_F(BattleScreenTest, AShortDragIsATapOnTheFieldALongerOneMovesTheLayer) {
    ASSERT_TRUE(Show());
    ScrollZoomLayer& layer = scene->PanZoom();
    BattleField& field = scene->RealField();
    const iPoint cell{4, 6};
    const engine::Point at = field.ConvertToWorldSpace(BattleField::Map2Screen(cell));
    // The longer drag first: a tap queues a move that stays.
    const struct {
        float drag;
        bool tap;
    } cases[] = {{5.0f, false}, {3.0f, true}};
    // The layer moves with the finger in both cases; only the release tells them apart. Three
    // points still count as a tap, five no longer do.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.drag);
        layer.Reset();
        const engine::Point before = layer.GetPosition();
        auto finger = Touch(0, at.x, at.y);
        layer.ccTouchBegan(finger.Get());
        MoveTo(finger.Get(), at.x + c.drag, at.y);
        layer.ccTouchMoved(finger.Get());
        EXPECT_NEAR(layer.GetPosition().x, before.x + c.drag, 1e-3) << "the layer follows the finger";
        layer.ccTouchEnded(finger.Get());
        // A drag must leave the act list empty, which is also why the case that fills it runs
        // last.
        EXPECT_EQ(!ActsText().empty(), c.tap) << ActsText();
        if (c.tap) {
            EXPECT_NE(ActsText().find("Move"), std::string::npos) << ActsText();
        }
    }
}

TEST_F(BattleScreenTest, AfterAPinchOneFingerDoesNotPanUntilANewGesture) {
    ASSERT_TRUE(Show());
    ScrollZoomLayer& layer = scene->PanZoom();
    auto first = Touch(0, 400, 400);
    auto second = Touch(1, 500, 400);
    layer.ccTouchBegan(first.Get());
    layer.ccTouchBegan(second.Get());
    // From 100 apart to 150: the layer is now at 1.5 times.
    MoveTo(second.Get(), 550, 400);
    layer.ccTouchMoved(second.Get());
    layer.ccTouchEnded(second.Get());
    // Taken after the pinch, since zooming may itself have shifted the layer.
    const engine::Point zoomed = layer.GetPosition();
    // The finger left over moves 50 points, far beyond a tap's tolerance, and still must not pan:
    // the gesture stays a pinch until both fingers are up.
    MoveTo(first.Get(), 450, 400);
    layer.ccTouchMoved(first.Get());
    EXPECT_EQ(layer.GetPosition(), zoomed);
    layer.ccTouchEnded(first.Get());
    EXPECT_TRUE(ActsText().empty()) << "a pinch is no tap";
    // A new single touch drags again.
    auto again = Touch(0, 400, 400);
    layer.ccTouchBegan(again.Get());
    MoveTo(again.Get(), 420, 400);
    layer.ccTouchMoved(again.Get());
    // The layer moves by the finger's 20 points as they are, not multiplied by the zoom.
    EXPECT_NEAR(layer.GetPosition().x, zoomed.x + 20, 1e-3);
    layer.ccTouchEnded(again.Get());
}

TEST_F(BattleScreenTest, ALayerDraggedFarSpringsBackWhenLetGo) {
    ASSERT_TRUE(Show());
    ScrollZoomLayer& layer = scene->PanZoom();
    const engine::Point centre = layer.GetPosition();
    // Within the strict limit but beyond the lenient one.
    const engine::Point far{centre.x + 1024 * 0.4f, centre.y};
    // The flag chooses between two limits. With true, a shift of 0.4 of the 1024 width (409.6) is
    // allowed and 0.6 (614.4) is not; with false, 0.4 is already too far.
    EXPECT_FALSE(layer.beyondLimit(far, true));
    EXPECT_TRUE(layer.beyondLimit(far, false));
    EXPECT_TRUE(layer.beyondLimit(engine::Point{centre.x + 1024 * 0.6f, centre.y}, true));
    // Placed directly, with no finger down, so nothing holds the layer there. The 120 frames of
    // 1/30 s give it four seconds to return.
    layer.SetPosition(far);
    for (int i = 0; i < 120; ++i) stage.Frame(1.0 / 30.0);
    // It has to come back inside the narrower limit, not necessarily to the centre.
    EXPECT_FALSE(layer.beyondLimit(layer.GetPosition(), false));
    EXPECT_LT(layer.GetPosition().x, far.x);
}

TEST_F(BattleScreenTest, TheTurnStripFollowsTheBattleAndLetsItGo) {
    ASSERT_TRUE(Show());
    TurnSequenceUILayer* strip = Controls().TurnStrip();
    ASSERT_NE(strip, nullptr);
    EXPECT_EQ(strip->Owner(), &Engine().GetTurnSeq());
    // The cast compares the field as the delegate base, whose address may differ from that of the
    // whole object.
    EXPECT_EQ(strip->GetDelegate(), static_cast<TurnSequenceDelegate*>(&scene->RealField()));
    ASSERT_NE(strip->Cell(0), nullptr);
    EXPECT_EQ(strip->Cell(0)->Creature(), CREAT_PIKEMAN) << "the acting stack first";
    // The handlers ignore who sent them here, so tests pass null instead of a button.
    Controls().onWait(nullptr);
    GroupChanged();
    EXPECT_EQ(strip->Cell(0)->Creature(), Current()->Type()) << "refilled on the group change";
    // TearDown calls this again, so ending a battle twice has to be harmless.
    Controls().EndBattle();
    EXPECT_EQ(strip->Owner(), nullptr) << "no link to a battle that is gone";
}

TEST_F(BattleScreenTest, ButtonsFollowTheUnitTheActListAndTheSidesSpell) {
    ASSERT_TRUE(Show());
    EXPECT_EQ(ButtonStates(), "+++") << "a human stack with a caster";
    EXPECT_EQ(Controls().ManaIndicator()->GetString(), "20");

    battle->aiAnswer = true;
    GroupChanged();
    EXPECT_EQ(ButtonStates(), "---") << "an AI unit";
    battle->aiAnswer = false;

    // Between start and end of an act list both ways of giving orders are shut: the buttons and
    // their keys.
    Controls().OnStartActList();
    EXPECT_EQ(ButtonStates(), "---") << "while acts play";
    Key(' ');
    Key('D');
    EXPECT_TRUE(ActsText().empty()) << "no keys while acts play";
    Controls().OnEndActList();
    EXPECT_EQ(ButtonStates(), "+++");

    sideA.SetSpellCast(true);
    GroupChanged();
    EXPECT_EQ(ButtonStates(), "++-") << "the side has cast this round";
    Key('C');
    EXPECT_FALSE(Controls().SpellbookLayer()->IsVisible()) << "the key follows the button";
    // Cleared before the next case, or the spells button would stay off for this reason and prove
    // nothing about the caster.
    sideA.SetSpellCast(false);

    sideA.SetCaster(nullptr);
    GroupChanged();
    EXPECT_EQ(ButtonStates(), "++-") << "no caster";
    // Without a caster the indicator is empty, which is different from a hero with "0" left.
    EXPECT_EQ(Controls().ManaIndicator()->GetString(), "");
    sideA.SetCaster(&named);

    battle->SetAutobattle(true);
    GroupChanged();
    EXPECT_FALSE(Controls().AutobattleButton()->IsOn()) << "the recording driver never plays itself";
}

TEST_F(BattleScreenTest, TheBattleKeysActAsTheirButtons) {
    ASSERT_TRUE(Show());
    Key('C');
    EXPECT_TRUE(Controls().SpellbookLayer()->IsVisible());
    EXPECT_TRUE(scene->RealField().IsBlocked()) << "the field takes no input under the book";
    // The same handler opens and closes the book, and the field's block must follow it both ways.
    Controls().onSpells(nullptr);
    EXPECT_FALSE(Controls().SpellbookLayer()->IsVisible()) << "pressed again, it closes";
    EXPECT_FALSE(scene->RealField().IsBlocked());
    iBattleGroup* first = Current();
    // Side A has no other stack, so the turn passes to one of the peasants.
    Key(' ');
    EXPECT_NE(Current(), first) << "SPACE waits: the next stack's turn";
}

TEST_F(BattleScreenTest, CastingHidesTheOtherButtonsUntilItEnds) {
    ASSERT_TRUE(Show());
    Controls().onSpells(nullptr);
    // Choosing a spell closes the book and starts targeting in two places, the controls and the
    // field, which must agree on it.
    Controls().onSpellbookSpellSelected(Controls().Spellbook(), MSP_MAGICARROW);
    EXPECT_FALSE(Controls().SpellbookLayer()->IsVisible());
    ASSERT_TRUE(Controls().IsCasting());
    EXPECT_EQ(scene->RealField().CastingSpell(), MSP_MAGICARROW);
    for (const engine::MenuItem* item : {Controls().WaitButton(), Controls().DefendButton(),
                                         Controls().AutobattleButton(), Controls().SettingsButton()})
        EXPECT_FALSE(item->IsVisible());
    EXPECT_TRUE(Controls().SpellsButton()->IsVisible());
    // A tap on a target casts it and ends targeting on the controls too.
    scene->RealField().HandleTap(scene->RealField().ConvertToWorldSpace(BattleField::Map2Screen(B(0).Pos())), 1);
    // The tap went to the field alone, so the field has to tell the controls that targeting is
    // over.
    EXPECT_FALSE(Controls().IsCasting());
    EXPECT_EQ(scene->RealField().CastingSpell(), MSP_INVALID);
    EXPECT_TRUE(Controls().WaitButton()->IsVisible());
    EXPECT_NE(ActsText().find("Cast"), std::string::npos) << ActsText();
}

TEST_F(BattleScreenTest, ASpellWithNoTargetOrNoManaIsRefusedWithADialog) {
    ASSERT_TRUE(Show());
    // The hero's 20 mana covers the cost of 5, so the refusal can come only from the lack of a
    // group to aim at.
    Controls().onSpellbookSpellSelected(Controls().Spellbook(), MSP_CURSE);
    EXPECT_FALSE(Controls().IsCasting());
    EXPECT_EQ(scene->RealField().CastingSpell(), MSP_INVALID);
    EXPECT_EQ(TopText(), gTextMgr[L"MSG_SPELL_AFFECT_NO_ONE"].toUTF().Std());
    // Otherwise the next check could read this dialog's text.
    gDialogMgr.CloseAll();

    // Below the cost of 5, while the arrow does have targets: this time mana alone is the reason.
    named.SetManaPts(2);
    Controls().onSpellbookSpellSelected(Controls().Spellbook(), MSP_MAGICARROW);
    EXPECT_FALSE(Controls().IsCasting());
    EXPECT_EQ(TopText(), gTextMgr[L"MSG_SPELL_NOT_ENOUGH_MANA"].toUTF().Std());
}

TEST_F(BattleScreenTest, TheLogShowsItsLastTwoLinesPagesUpAndCarriesIntoTheNextBattle) {
    ASSERT_TRUE(Show());
    for (const wchar_t* line : {L"one", L"two", L"three"}) Controls().AddLogEvent(line);
    EXPECT_EQ(Controls().LogLine(0)->GetString(), "two");
    EXPECT_EQ(Controls().LogLine(1)->GetString(), "three");
    // Each press moves the two-line window by one line, from "two, three" to "one, two".
    Controls().onLogUp(nullptr);
    EXPECT_EQ(Controls().LogLine(0)->GetString(), "one");
    EXPECT_EQ(Controls().LogLine(1)->GetString(), "two");
    Controls().onLogUp(nullptr);
    EXPECT_EQ(Controls().LogLine(0)->GetString(), "one") << "the oldest line stops it";
    // Two presses bring the last line to the top with an empty one under it; the other two show
    // that it stops there.
    for (int i = 0; i < 4; ++i) Controls().onLogDown(nullptr);
    EXPECT_EQ(Controls().LogLine(0)->GetString(), "three");
    EXPECT_EQ(Controls().LogLine(1)->GetString(), "");

    // A hint hides the two lines while it shows.
    Controls().AddTemporaryLogMsg(L"Aim");
    EXPECT_TRUE(Controls().TempLine()->IsVisible());
    EXPECT_FALSE(Controls().LogLine(0)->IsVisible());
    // An empty text ends the hint and brings the log lines back.
    Controls().AddTemporaryLogMsg(iWideString());
    EXPECT_FALSE(Controls().TempLine()->IsVisible());
    EXPECT_TRUE(Controls().LogLine(0)->IsVisible());

    // The next battle goes on below the last one's lines.
    Controls().EndBattle();
    scene->RealField().EndBattle();
    ASSERT_TRUE(Show());
    Controls().AddLogEvent(L"four");
    // The new line also brings the view back to the end, though it had been scrolled past it.
    EXPECT_EQ(Controls().LogLine(0)->GetString(), "three");
    EXPECT_EQ(Controls().LogLine(1)->GetString(), "four");
    // Two steps up from "three" reach "one", so the whole of the first battle's log is still
    // there.
    Controls().onLogUp(nullptr);
    Controls().onLogUp(nullptr);
    EXPECT_EQ(Controls().LogLine(0)->GetString(), "one");
}

}  // namespace

namespace {

TEST_F(BattleScreenTest, AMouseClickOnACellCommandsOnceThroughFieldAndPanLayer) {
    ASSERT_TRUE(Show());
    const engine::Point at = scene->RealField().ConvertToWorldSpace(BattleField::Map2Screen(iPoint(4, 6)));
    engine::MouseEvent click;
    // Mouse positions count y from the top of the view, so the world point is flipped.
    click.locationInView = engine::Point{at.x, engine::Director::Instance().DesignSize().height - at.y};
    engine::MouseDispatcher& mouse = engine::Director::Instance().GetMouseDispatcher();
    // Pressed and released at one point, so the pan layer sees no drag. The click goes through the
    // dispatcher because both the field and the layer may hear it.
    mouse.mouseEventMouseDown(click);
    mouse.mouseEventMouseUp(click);
    const std::string acts = ActsText();
    const size_t first = acts.find("Move");
    ASSERT_NE(first, std::string::npos) << acts;
    // Looks for a second "Begin" after the first one; finding it would mean that both listeners
    // had given the order.
    EXPECT_EQ(acts.find("Begin", acts.find("Begin") + 1), std::string::npos) << "one command: " << acts;
}

}  // namespace
