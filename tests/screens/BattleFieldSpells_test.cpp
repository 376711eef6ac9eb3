// Spell targeting on the battle field and the animations of the acts: the targets a
// spell shows, what a tap while casting does, the cover of an area spell, the act
// durations by the combat speed, and the spell animations of each kind.
#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "BattleFieldBed.h"
#include "battle/BattleAct.h"
#include "catalogue/ItemMgr.h"
#include "catalogue/SpellMgr.h"
#include "core/Settings.h"
#include "core/SpellDesc.h"
#include "game/Dialogs.h"
#include "platform/AudioRecordingBackend.h"
#include "platform/engine/Scene.h"

namespace {

using battle_text::Picture;
using testing_support::SetCreature;
using testing_support::SetSpell;

// Nine rows of eleven cells, the rows with a leading blank shifted by half a hex. The pikemen
// stand at (1,4) and the two peasant stacks at (8,3) and (8,4), next to each other, so a ball
// aimed at one also takes in the other. The tests tap (5,7), (4,7) and (3,5) as empty cells, so a
// change to this picture has to keep those free.
const Picture kField = {
    " . . . . . . . . . . .", ". . . . . . . . . . .",  " . . . . . . . . . . .",
    ". . . . . . . . P . .",  " . A . . . . . . Q . .", ". . . . . . . . . . .",
    " . . . . . . . . . . .", ". . . . . . . . . . .",  " . . . . . . . . . . .",
};

// Gives a spell the same strength in all four entries, so no result depends on which one is read.
// A larger MSL_COUNT would still compile and leave the added entries at zero.
std::array<int, MSL_COUNT> All(int v) {
    return {v, v, v, v};
}

// Fixture with a battle already begun, the pikemen to act and no spell being aimed. Tests either
// go through the pointer (ccMouseMoved, Tap) or call the field's own methods with a cell or an
// act. They change the global spell and creature tables freely, each from the state that SetUp
// lays down.
class BattleFieldSpells : public testing_support::BattleFieldBed {
protected:
    // The order matters: the creature and spell descriptions are written first, then the spell
    // manager is emptied and filled again, and the battle is shown last. A fatal failure here
    // makes gtest skip the test body, so the bodies can rely on field and battle being there.
    void SetUp() override {
        BattleFieldBed::SetUp();
        SetCreature(CREAT_PIKEMAN, {.speed = 6, .hp = 10});
        SetCreature(CREAT_PEASANT, {.speed = 2, .hp = 10});
        // One group of any side; a ball around a cell; a blessing of friends only.
        SetSpell(MSP_MAGICARROW, {.cls = SPC_DAMAGE, .cost = 5, .mode = STM_CREAT_GROUP, .p1 = All(10)});
        SetSpell(MSP_FIREBALL, {.cls = SPC_DAMAGE, .cost = 10, .mode = STM_BALL_SET, .p1 = All(15)});
        SetSpell(MSP_BLESS, {.cls = SPC_BLESS, .cost = 5, .dispos = SPD_POSITIVE, .target = 0x7D, .p1 = All(1)});
        // A single-group spell that may take no group at all.
        SetSpell(MSP_CURSE, {.cls = SPC_BLESS, .cost = 5, .target = 0, .mode = STM_CREAT_GROUP});
        ItemMgr().SpellMgr().Cleanup();
        ItemMgr().SpellMgr().InitSpells();
        ASSERT_TRUE(Show({{CREAT_PIKEMAN, 5}}, {{CREAT_PEASANT, 9}, {CREAT_PEASANT, 4}}, kField));
        // Speed 6 against 2 puts the pikemen first. Every test here takes A(0) for the acting
        // stack, and so side A for the friends and side B for the enemies.
        ASSERT_EQ(Current(), &A(0));
        // Drops what the start of the battle recorded, so that a test expecting an empty
        // ActsText() sees only what its own taps caused.
        battle->Clear();
    }
    void TearDown() override {
        // Some tests change the combat speed, which lives in the global settings. Without the
        // reset the act durations of later tests would depend on the order in which the tests run.
        gSettings.Reset();
        BattleFieldBed::TearDown();
    }
    // Looks the spell up on each call instead of keeping a pointer, so a call made after the
    // manager has been emptied and filled again gets the present object.
    const iCombatSpell* Spell(MAGIC_SPELL spell) {
        return DynamicCast<iCombatSpell>(ItemMgr().SpellMgr().Spell(spell));
    }
};

TEST_F(BattleFieldSpells, ASingleGroupSpellShowsItsTargetsAndATapOnOneCastsIt) {
    ASSERT_TRUE(field->SetCasting(MSP_MAGICARROW));
    EXPECT_EQ(field->CastingSpell(), MSP_MAGICARROW);
    // Every stack may take it: the own one and both enemies.
    EXPECT_EQ(field->Highlight(BattleField::HEX_TARGET).size(), 3u);
    EXPECT_TRUE(field->Cell(B(0).Pos()).target->IsVisible());
    EXPECT_TRUE(field->Highlight(BattleField::HEX_REACHABLE).empty()) << "no moves while aiming";

    // The pointer over a target asks for the spell's cursor and names both.
    field->ccMouseMoved(MouseAt(At(B(0).Pos())));
    EXPECT_EQ(field->LastCursor(), BattleField::CURSOR_SPELL);
    EXPECT_EQ(battle->temporary.back(), "Cast Magic Arrow on peasants");
    EXPECT_TRUE(field->InHighlight(BattleField::HEX_ACTIVE, B(0).Pos()));

    // A cell that is no target does nothing, and targeting goes on.
    Tap(iPoint(5, 7));
    EXPECT_EQ(ActsText(), "");
    EXPECT_EQ(field->CastingSpell(), MSP_MAGICARROW);

    // A tap on a target casts the spell instead of moving or striking.
    Tap(B(0).Pos());
    const std::string cast = ActsText();
    // Finding the prefix at position 0 with rfind is a starts-with test. The cell after the @ is
    // left open, while the next check looks for the letter of the first peasants as the target.
    EXPECT_EQ(cast.rfind("Cast " + std::to_string(MSP_MAGICARROW) + " @", 0), 0u) << cast;
    EXPECT_NE(cast.find(" >P"), std::string::npos) << cast;
    // Comparing the whole list also shows that the earlier tap beside the targets reported nothing
    // to the owner.
    EXPECT_EQ(owner.calls, std::vector<std::string>{"finished casting"});
    EXPECT_EQ(field->CastingSpell(), MSP_INVALID);
}

TEST_F(BattleFieldSpells, ASpellWithoutTargetsIsNotTargetedAndTheStacksOwnHighlightsReturn) {
    // With a target mask of 0 no stack qualifies, so SetCasting refuses and leaves the field as it
    // was before aiming: the acting stack's cell and its reachable cells are marked, and a tap on
    // a free cell is a move again.
    EXPECT_FALSE(field->SetCasting(MSP_CURSE));
    EXPECT_EQ(field->CastingSpell(), MSP_INVALID);
    EXPECT_EQ(field->Highlight(BattleField::HEX_CURRENT), std::vector<iPoint>{A(0).Pos()});
    EXPECT_FALSE(field->Highlight(BattleField::HEX_REACHABLE).empty());
    // A tap now moves again.
    Tap(iPoint(3, 5));
    EXPECT_NE(ActsText().find("Move"), std::string::npos) << ActsText();
}

TEST_F(BattleFieldSpells, AnAreaSpellShowsWhatItWouldCoverUnderThePointer) {
    ASSERT_TRUE(field->SetCasting(MSP_FIREBALL));
    EXPECT_EQ(battle->temporary.back(), "Aim Fireball");
    const iPoint centre = B(0).Pos();
    field->ccMouseMoved(MouseAt(At(centre)));
    EXPECT_EQ(field->LastCursor(), BattleField::CURSOR_SPELL);
    std::vector<iPoint> covered;
    // The engine's own cover is the yardstick, so the test holds whatever shape the ball has. Each
    // covered cell must fall into exactly one of two sets, by whether a stack stands on it.
    Engine().GetSpellCovers(Spell(MSP_FIREBALL), MSL_NONE, centre, covered);
    // Only two peasant stacks stand here, so three or more covered cells mean that the loop also
    // meets a cell without one of them.
    ASSERT_GT(covered.size(), 2u);
    for (const iPoint& cell : covered) {
        const bool stack = Engine().FindGroup(cell, false) != nullptr;
        EXPECT_EQ(field->InHighlight(BattleField::HEX_ACTIVE, cell), stack) << cell.x << "," << cell.y;
        EXPECT_EQ(field->InHighlight(BattleField::HEX_COVER_EMPTY, cell), !stack) << cell.x << "," << cell.y;
        // Both sets are drawn with the cell's move sprite, so it has to be visible whether or not
        // a stack stands there.
        EXPECT_TRUE(field->Cell(cell).move->IsVisible());
    }
    EXPECT_TRUE(field->InHighlight(BattleField::HEX_ACTIVE, B(1).Pos())) << "both peasants are in the ball";
    EXPECT_TRUE(field->Highlight(BattleField::HEX_COVER_BLOCKED).empty());

    // A ball where nobody stands affects no one: the player is told, aiming goes on.
    Tap(iPoint(4, 7));
    EXPECT_EQ(ActsText(), "");
    ASSERT_EQ(gDialogMgr.OpenCount(), 1u);
    const auto* told = DynamicCast<DialogController_Text>(gDialogMgr.Top());
    ASSERT_NE(told, nullptr);
    EXPECT_EQ(told->Text().toUTF().Std(), "Nobody");
    EXPECT_EQ(field->CastingSpell(), MSP_FIREBALL);
    // The dialog manager is global, so the message is closed before the next tap and does not stay
    // open for later tests.
    gDialogMgr.CloseAll();

    Tap(centre);
    EXPECT_EQ(ActsText().rfind("Cast " + std::to_string(MSP_FIREBALL) + " @", 0), 0u) << ActsText();
    EXPECT_EQ(field->CastingSpell(), MSP_INVALID);
}

TEST_F(BattleFieldSpells, CoveredStacksTheSpellCannotTouchAreMarkedRed) {
    // Bless only takes friends; aimed as an area it shows the enemies blocked.
    SetSpell(MSP_BLESS, {.cls = SPC_BLESS, .cost = 5, .dispos = SPD_POSITIVE, .target = 0x7D, .mode = STM_BALL_SET});
    ASSERT_TRUE(field->SetCasting(MSP_BLESS));
    // Hands the cell over directly, without the conversion from a screen point that ccMouseMoved
    // needs. The second call, over the pikemen, moves the cover along with the pointer.
    field->spellCursorMoved(B(0).Pos());
    EXPECT_TRUE(field->InHighlight(BattleField::HEX_COVER_BLOCKED, B(0).Pos()));
    EXPECT_TRUE(field->Cell(B(0).Pos()).blocked->IsVisible());
    field->spellCursorMoved(A(0).Pos());
    EXPECT_TRUE(field->InHighlight(BattleField::HEX_ACTIVE, A(0).Pos()));
}

TEST_F(BattleFieldSpells, ASpellsTargetOnACellIsTheOneStackOfTheSideItMayTake) {
    struct Case {
        const char* name;
        uint32_t targetType;
        bool friendHit, enemyHit;
    };
    // The masks differ in their two lowest bits alone: 0x7D has bit 0 and takes friends, 0x7E has
    // bit 1 and takes enemies, 0x7F has both. The pikemen are the acting side, so A(0) is the
    // friend.
    const Case cases[] = {
        {"any side", 0x7F, true, true},
        {"friends only", 0x7D, true, false},
        {"enemies only", 0x7E, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetSpell(MSP_MAGICARROW, {.cls = SPC_DAMAGE, .target = c.targetType, .mode = STM_CREAT_GROUP});
        ASSERT_TRUE(field->SetCasting(MSP_MAGICARROW));
        EXPECT_EQ(field->GetSpellTarget(A(0).Pos()), c.friendHit ? &A(0) : nullptr);
        EXPECT_EQ(field->GetSpellTarget(B(0).Pos()), c.enemyHit ? &B(0) : nullptr);
        EXPECT_EQ(field->GetSpellTarget(iPoint(5, 7)), nullptr) << "nobody there";
        // Ends the aim, so the next case starts from an idle field and its SetCasting gathers
        // targets under the new mask.
        field->SetCasting(MSP_INVALID);
    }
}

TEST_F(BattleFieldSpells, EveryActLastsAsTheCombatSpeedSays) {
    const int slowest = gSettings.GetMinVal(CET_COMBATSPEED), fastest = gSettings.GetMaxVal(CET_COMBATSPEED);
    ASSERT_LT(slowest, fastest);
    gSettings.SetEntryValue(CET_COMBATSPEED, slowest);
    EXPECT_FLOAT_EQ(BattleField::BattleActDuration(iBattleAct::MOVE), 0.5f);
    gSettings.SetEntryValue(CET_COMBATSPEED, fastest);
    EXPECT_FLOAT_EQ(BattleField::BattleActDuration(iBattleAct::ATTACK), 0.1f);
    // The middle speed is a whole number only if the range is even, and then the duration is
    // halfway: (0.5 + 0.1) / 2 = 0.3. For a range of 5, 5 / 2 gives 2 and 2 * 2 is not 5, so the
    // check is passed over.
    if (fastest - slowest == 2 * ((fastest - slowest) / 2)) {
        gSettings.SetEntryValue(CET_COMBATSPEED, (slowest + fastest) / 2);
        EXPECT_FLOAT_EQ(BattleField::BattleActDuration(iBattleAct::SHOOT), 0.3f);
    }
}

TEST_F(BattleFieldSpells, ActDurationsFollowTheCombatSpeedLinearly) {
    ASSERT_EQ(gSettings.GetMinVal(CET_COMBATSPEED), 0);
    ASSERT_EQ(gSettings.GetMaxVal(CET_COMBATSPEED), 5);
    // From 0.5 s at speed 0 to 0.1 s at speed 5 each step takes off 0.4 / 5 = 0.08 s, so speed 3
    // gives 0.5 - 0.24 = 0.26 s.
    const struct {
        int speed;
        float seconds;
    } cases[] = {{0, 0.5f}, {3, 0.26f}, {5, 0.1f}};
    for (const auto& c : cases) {
        gSettings.SetEntryValue(CET_COMBATSPEED, c.speed);
        EXPECT_NEAR(BattleField::BattleActDuration(iBattleAct::MOVE), c.seconds, 1e-6) << c.speed;
    }
}

// Adds a hero's spell act that is handed straight to the field, without the engine carrying it
// out, so only the animation is under test. The fixture owns the caster and the act, which both
// have to live while the field animates them.
class SpellAnimations : public BattleFieldSpells {
protected:
    // The act of a spell of the class and animation cast on the first peasants.
    void Cast(SPELL_CLASS cls, SPELL_ANIMATION_TYPE animation, bool sound = true) {
        SPELL_DESCRIPTORS[MSP_MAGICARROW].spellClass = cls;
        SPELL_DESCRIPTORS[MSP_MAGICARROW].animType = animation;
        SPELL_DESCRIPTORS[MSP_MAGICARROW].sounds.clear();
        if (sound) SPELL_DESCRIPTORS[MSP_MAGICARROW].sounds.push(iWideString(L"spell_arrow"));
        caster = std::make_unique<iBattleUnit_Hero>(&sideA);
        act = std::make_unique<iBattleAct_CastSpell>(caster.get(), Spell(MSP_MAGICARROW), B(0).Pos());
        // The target has to be in the list before the field sees the act: an aimed animation with
        // an empty list is skipped altogether.
        act->targets.push_back(&B(0));
        field->OnCastSpell(act.get());
    }
    // The act holds a plain pointer to the caster and the caster one to sideA, so they go in that
    // order and before the bed is torn down. The sounds are cleared because the descriptor table
    // is global.
    void TearDown() override {
        act.reset();
        caster.reset();
        SPELL_DESCRIPTORS[MSP_MAGICARROW].sounds.clear();
        BattleFieldSpells::TearDown();
    }
    bool Effect(const std::string& name) const {
        for (const std::string& call : audio->Calls())
            if (call.rfind("PlayEffect", 0) == 0 && call.find(name) != std::string::npos) return true;
        return false;
    }
    float D() const { return BattleField::BattleActDuration(iBattleAct::CAST_SPELL); }

    platform::ScopedAudioRecorder audio;
    std::unique_ptr<iBattleUnit_Hero> caster;
    std::unique_ptr<iBattleAct_CastSpell> act;
};

TEST_F(SpellAnimations, AThrownSpellFliesFromItsSidesButtonToTheTargetWhichSuffersWhenItArrives) {
    Cast(SPC_DAMAGE, SAT_HERO_THROWS);
    EXPECT_TRUE(Effect("spell_arrow"));
    // Held: the field lets go of its picture when the flight ends.
    const engine::RefPtr<engine::Sprite> picture(field->SpellSprite());
    ASSERT_NE(picture, nullptr);
    EXPECT_EQ(picture->GetZOrder(), 1000);
    const engine::Point start = field->ConvertToNodeSpace(owner.getSideBtnPos(iBattleMember::ASSAULTER));
    EXPECT_NEAR(picture->GetPosition().x, start.x, 0.01f);
    BattleAvatar* victim = field->findAvatar(&B(0));
    // The victim counts as animated from the start, although the blow comes only after the flight.
    // Flight and blow take one act duration each, so the whole lasts 2 * D().
    EXPECT_TRUE(victim->isAnimated());
    EXPECT_FALSE(field->isIdle());
    // The extra 0.05 s carries the clock past the end of the flight but not of the blow, as D() is
    // at least 0.1 s. At that speed the flight ends at 0.1, this stops near 0.15 and the blow runs
    // on to 0.2.
    Advance(D() + 0.05f);
    EXPECT_EQ(field->SpellSprite(), nullptr);
    EXPECT_EQ(picture->Parent(), nullptr);
    EXPECT_TRUE(victim->isAnimated()) << "hit after the flight";
    Advance(D() + 0.05f);
    EXPECT_TRUE(field->isIdle());
}

TEST_F(SpellAnimations, AnyOtherClassOfSpellShowsItsPictureButNoSuffering) {
    Cast(SPC_BLESS, SAT_CELL_ANIMATION);
    ASSERT_NE(field->SpellSprite(), nullptr);
    EXPECT_FLOAT_EQ(field->SpellSprite()->GetPosition().x, BattleField::Map2Screen(B(0).Pos()).x) << "on the cell";
    EXPECT_FALSE(field->findAvatar(&B(0))->isAnimated());
    EXPECT_FALSE(field->isIdle()) << "the picture shows for the act's duration";
    Advance(D() + 0.05f);
    EXPECT_TRUE(field->isIdle());
}

TEST_F(SpellAnimations, ASpellWithoutAnimationShowsNothingNotEvenItsSuffering) {
    Cast(SPC_DAMAGE, SAT_NONE);
    EXPECT_EQ(field->SpellSprite(), nullptr);
    EXPECT_FALSE(field->findAvatar(&B(0))->isAnimated());
    EXPECT_TRUE(field->isIdle());
    EXPECT_TRUE(Effect("spell_arrow")) << "its sound plays all the same";
}

TEST_F(SpellAnimations, ARayShowsAsAWhiteBandFromTheSideToTheTarget) {
    Cast(SPC_DAMAGE, SAT_RAY);
    ASSERT_NE(field->RayNode(), nullptr);
    EXPECT_EQ(field->RayNode()->GetZOrder(), -1) << "under the hexes and the stacks";
    const engine::Point end = BattleField::Map2Screen(B(0).Pos());
    EXPECT_FLOAT_EQ(field->RayEnd().x, end.x);
    // The band's corners are the two ends and ten points above them.
    const engine::Point farEnd = field->RayNode()->ConvertToParentSpace(
        engine::Point{field->RayNode()->GetContentSize().width, field->RayNode()->GetContentSize().height});
    // The far corner is the band's right one, which belongs to whichever end has the larger x. If
    // the target lies to the right of the start, the corner is at the target's x, ten points above
    // its y.
    EXPECT_NEAR(farEnd.x, std::max(end.x, field->RayStart().x), 0.01f);
    EXPECT_NEAR(farEnd.y, (end.x > field->RayStart().x ? end.y : field->RayStart().y) + 10, 0.01f);
    Advance(D() + 0.05f);
    EXPECT_EQ(field->RayNode(), nullptr);
    EXPECT_EQ(field->RayStart().x, 0.0f);
}

// The act names a cell, but no stack is put into its target list. The field must stay idle, since
// an animation that never began would never end and the battle would wait for it.
TEST_F(SpellAnimations, AnAimedAnimationWithoutATargetIsSkippedAndTheActEnds) {
    for (const SPELL_ANIMATION_TYPE animation : {SAT_HERO_THROWS, SAT_CELL_ANIMATION, SAT_RAY}) {
        SCOPED_TRACE(static_cast<int>(animation));
        SPELL_DESCRIPTORS[MSP_MAGICARROW].spellClass = SPC_DAMAGE;
        SPELL_DESCRIPTORS[MSP_MAGICARROW].animType = animation;
        caster = std::make_unique<iBattleUnit_Hero>(&sideA);
        act = std::make_unique<iBattleAct_CastSpell>(caster.get(), Spell(MSP_MAGICARROW), B(0).Pos());
        field->OnCastSpell(act.get());
        EXPECT_EQ(field->SpellSprite(), nullptr);
        EXPECT_EQ(field->RayNode(), nullptr);
        EXPECT_TRUE(field->isIdle()) << "nothing holds the engine";
    }
}

TEST_F(SpellAnimations, AnEarthquakeIsTenMovesOfThreePointsLeftFirst) {
    engine::RefPtr<engine::Scene> scene = engine::Scene::Create();
    engine::Director::Instance().RunWithScene(scene.Get());
    // The scene has to be running before the cast, because the shake is applied to the scene that
    // runs at that moment.
    engine::Director::Instance().StepFrame();
    Cast(SPC_DAMAGE, SAT_EARTHQUAKE);
    // At the end of each move the scene stands 3 points left of its place, then back.
    const float move = D() / 10;
    // The first frame starts the action; time counts from the next.
    Advance(move / 8, move / 8);
    for (int i = 0; i < 10; ++i) {
        SCOPED_TRACE(i);
        // Eight frames of an eighth of a move bring the clock to the end of move i: 3 points left
        // for i = 0, back in place for i = 1. At an even pace one frame is 3 / 8 = 0.375 points,
        // so the tolerance of 0.2 still catches a slip of one frame.
        Advance(move, move / 8);
        EXPECT_NEAR(scene->GetPosition().x, i % 2 == 0 ? -3.0f : 0.0f, 0.2f);
    }
}

TEST_F(SpellAnimations, AnEarthquakeShakesTheRunningSceneAndLeavesItWhereItWas) {
    engine::RefPtr<engine::Scene> scene = engine::Scene::Create();
    engine::Director::Instance().RunWithScene(scene.Get());
    engine::Director::Instance().StepFrame();
    Cast(SPC_DAMAGE, SAT_EARTHQUAKE);
    EXPECT_FALSE(field->isIdle()) << "the scene moves";
    // Two frames of a tenth of the first move: the second one moves.
    Advance(D() / 50, D() / 100);
    EXPECT_LT(scene->GetPosition().x, 0.0f) << "left first";
    Advance(D());
    EXPECT_NEAR(scene->GetPosition().x, 0.0f, 1e-3);
    EXPECT_TRUE(field->findAvatar(&B(0))->isAnimated()) << "the blow lands after the shake";
}

TEST_F(BattleFieldSpells, BlowsAndShotsAnimateTheirStacks) {
    const float d = BattleField::BattleActDuration(iBattleAct::ATTACK);
    iBattleAct_Attack strike(&A(0), B(0).Pos(), &B(0), 1, 0, false, iBattleGroup::MLM_NONE);
    field->OnAttack(&strike);
    EXPECT_TRUE(field->findAvatar(&A(0))->isAnimated());
    EXPECT_TRUE(field->findAvatar(&B(0))->isAnimated());
    Advance(d + 0.05f);
    EXPECT_TRUE(field->isIdle());

    // A thrown missile's target is hit when it arrives, a burst's at once.
    for (const AMMO_TYPE ammo : {AMMO_THROW, AMMO_INPLACE}) {
        SCOPED_TRACE(ammo);
        CREAT_DESC[CREAT_PIKEMAN].ammo.type = ammo;
        // Ending the battle discards the avatars, and beginning it again on the same battle makes
        // new ones after the ammo type has changed. Avatar pointers from before this are dead,
        // which is why findAvatar is asked again below.
        field->EndBattle();
        field->BeginBattle(battle.get());
        iBattleAct_Shoot shot(&A(0), B(0).Pos(), &B(0), 1, iBattleGroup::MLM_NONE);
        field->OnShoot(&shot);
        Advance(d + 0.05f);
        EXPECT_FALSE(field->findAvatar(&A(0))->isAnimated());
        // After a little more than one duration a thrown missile has just arrived and its target
        // suffers until 2 * d. A burst hits at once, so by now its target is finished.
        EXPECT_EQ(field->findAvatar(&B(0))->isAnimated(), ammo == AMMO_THROW);
        Advance(d + 0.05f);
        EXPECT_TRUE(field->isIdle());
    }
}

}  // namespace

namespace {

TEST_F(BattleFieldSpells, TwoStacksOnACellGiveASpellNoTarget) {
    // A spell that raises the dead aims at fallen stacks, which may lie on one cell.
    SetSpell(MSP_RESURRECT, {.cls = SPC_RESURRECT, .cost = 5, .target = 0x7F, .mode = STM_CREAT_GROUP});
    ItemMgr().SpellMgr().Cleanup();
    ItemMgr().SpellMgr().InitSpells();
    for (size_t i = 0; i < 2; ++i) {
        // A fresh variable for each stack, so both get the full 1000 even if the call changes it.
        // The stacks have 9 * 10 = 90 and 4 * 10 = 40 hit points at most, so both fall.
        int32_t damage = 1000;
        B(i).ReceiveDamage(damage);
        ASSERT_FALSE(B(i).IsAlive());
    }
    field->SetCasting(MSP_RESURRECT);
    ASSERT_EQ(field->CastingSpell(), MSP_RESURRECT) << "the fallen are its targets";
    EXPECT_EQ(field->GetSpellTarget(B(0).Pos()), &B(0)) << "one fallen stack on its cell";
    // SetCasting is not called again, yet the answer changes, so the target is worked out from
    // where the stacks lie at the time of the question.
    B(1).Place(B(0).Pos());
    EXPECT_EQ(field->GetSpellTarget(B(0).Pos()), nullptr) << "two on the cell: neither";
    field->SetCasting(MSP_INVALID);
}

}  // namespace
