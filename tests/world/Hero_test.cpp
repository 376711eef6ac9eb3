/*
 * Pins down how a hero is built, put into play by Init, taken out by Deinit and given an army, and
 * how many random draws those steps take. The first group works on a bare template without a game;
 * the second starts from a hero that SetUp has already put into play. Both share the global
 * generator GameRand(): a test of draws sets its state, replays the draws on a private iRandomGen
 * and compares values and final states, so an extra, missing or reordered draw shows up. Templates
 * and tables are changed before the Init that reads them.
 */
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "catalogue/ArtifactMgr.h"
#include "catalogue/HeroProtos.h"
#include "core/CreatureDesc.h"
#include "core/HeroDesc.h"
#include "core/Random.h"
#include "game/Callback.h"
#include "game/DialogManager.h"
#include "game/Dialogs.h"
#include "objects/Ship.h"
#include "objects/VisCnst.h"
#include "support/LogCapture.h"
#include "support/ScriptedDialogs.h"
#include "support/SeededRandom.h"
#include "world/Hero.h"
#include "world/HeroTestBed.h"

namespace {

using testing_support::SeededRandom;

// The template is a fixture member because a hero keeps a pointer to it: Proto() must return this
// very address, so the template has to outlive the heroes made in the tests.
class HeroTest : public ::testing::Test {
protected:
    HeroTest() : proto(9, L"wizard_9", L"HERO_NAME_9", HERO_TYPE_WIZARD, L"hero_9") {
        proto.m_furtSkills[FSK_ATTACK] = 1;
        proto.m_furtSkills[FSK_KNOWLEDGE] = 3;
        // A negative value shows that template skills are taken over as they are, without being
        // clamped at zero.
        proto.m_furtSkills[FSK_SEAFARING] = -2;
    }
    iHeroT proto;
};

TEST_F(HeroTest, APooledHeroHasItsTemplatesSkillsAndNoOwnerOrPosition) {
    SeededRandom seed(4321);
    const iHero hero(&proto, 0, false);
    EXPECT_EQ(hero.Proto(), &proto);
    EXPECT_EQ(hero.Owner(), nullptr);
    EXPECT_EQ(hero.Pos(), cInvalidPoint);
    EXPECT_TRUE(hero.OccupiesCell());
    EXPECT_EQ(hero.Location(), nullptr);
    EXPECT_EQ(hero.Ship(), nullptr);
    EXPECT_EQ(hero.Level(), 1u);
    // The bounds follow from 50 + draw % 100: a remainder of 0 gives 50 and one of 99 gives 149.
    EXPECT_GE(hero.Experience(), 50);
    EXPECT_LE(hero.Experience(), 149);
    EXPECT_EQ(hero.ConstFurtSkills(), proto.m_furtSkills);
    // The constant skills come from the template, while the variable part sums what artifacts,
    // enchantments and secondary skills add. This template brings none of those, so the sum is
    // zero.
    EXPECT_TRUE(hero.VarFurtSkills().IsZero());
    EXPECT_TRUE(hero.CanDig());
    EXPECT_FALSE(hero.IsMoving());
    EXPECT_FALSE(hero.IsRemoved());
    EXPECT_FALSE(hero.NoExperience());
    EXPECT_TRUE(hero.Charms().empty());
    EXPECT_TRUE(hero.CustomName().Empty());
    EXPECT_TRUE(hero.CustomMessage().Empty());
    EXPECT_GE(hero.Angle(), 0);
    EXPECT_LT(hero.Angle(), 8);
}

TEST_F(HeroTest, TheStartingExperienceAndTheFacingAreDrawnInThatOrder) {
    for (uint32_t s : {1u, 77u, 123456u}) {
        // Starting from the same seed, the private generator predicts what the constructor will
        // draw. Draws of 250 and 13, for instance, would mean 50 + 50 = 100 experience and a
        // facing of 13 % 8 = 5.
        iRandomGen expected(s);
        const uint32_t expDraw = expected.Rand();
        const uint32_t angleDraw = expected.Rand();
        SeededRandom seed(s);
        const iHero hero(&proto, 0, true);
        EXPECT_EQ(hero.Experience(), static_cast<int32_t>(50 + expDraw % 100)) << s;
        EXPECT_EQ(hero.Angle(), static_cast<int8_t>(angleDraw % 8)) << s;
        // The values alone would not reveal a third draw at the end; equal final states do.
        EXPECT_EQ(GameRand().State(), expected.State()) << s;
    }
}

TEST_F(HeroTest, InitWithAFacingDrawsOnlyTheExperience) {
    SeededRandom seed(55);
    iHero hero(&proto, 0, true);
    const iPoint cell{10, 20};
    // Construction has already used up draws, so the copy is taken from the state as it is now.
    // The single Rand() after it stands for the experience; a facing passed in must not cost a
    // draw, or whatever is drawn next would shift.
    iRandomGen expected(GameRand().State());
    expected.Rand();
    hero.Init(nullptr, cell, 5, true);
    EXPECT_EQ(hero.Angle(), 5);
    EXPECT_EQ(hero.Pos(), cell);
    EXPECT_EQ(GameRand().State(), expected.State());
}

TEST_F(HeroTest, AHeroIsItsOwnArmysHeroAndMayNotBeLeftEmpty) {
    SeededRandom seed(2);
    std::unique_ptr<iArmyOwner> owner(new iHero(&proto, 0, true));  // freed through its army base
    // The cast leads from the army base back to the whole hero, so the comparison holds even if
    // the base does not lie at the start of the object.
    EXPECT_EQ(owner->GetArmyOwnerHero(), static_cast<iHero*>(owner.get()));
    EXPECT_EQ(owner->GetArmyOwnerPlayer(), nullptr);
    EXPECT_EQ(owner->GetArmyOwnerCastle(), nullptr);
    EXPECT_FALSE(owner->CanBeEmpty());
}

}  // namespace

// ---- Putting a hero into play and taking it out again ---------------------------------------

namespace {

using testing_support::AddTestArtifact;
using testing_support::OneSkill;

// A visitable whose visit record a test can fill.
class MarkedVisCnst : public iVisCnst {
public:
    using iVisCnst::iVisCnst;
    // Visits are recorded by template id, not by hero pointer, and in a set, so marking the same
    // id twice leaves one entry.
    void MarkVisited(uint16_t protoId) { m_visitedBy.insert(protoId); }
};

// Supplies a knight whose bonuses and starting army are known numbers, already in play at (1, 1)
// with no troops, so that a test can add stacks and find them from slot 0 on.
class HeroLifeTest : public testing_support::HeroTestBed {
protected:
    void SetUp() override {
        HeroTestBed::SetUp();
        // ESTATES gives MIN_GOLD, LUCK gives LUCK; a knight starts with ESTATES.
        SEKSKILL_DESC[SECSK_ESTATES].levels[0] = {FSK_MIN_GOLD, 100};
        // Entry 0 serves the basic level and entry 1 the advanced one, so raising LUCK to advanced
        // has a bonus of its own to leave behind.
        SEKSKILL_DESC[SECSK_LUCK].levels[0] = {FSK_LUCK, 1};
        SEKSKILL_DESC[SECSK_LUCK].levels[1] = {FSK_LUCK, 2};
        testing_support::SetCreature(CREAT_PEASANT, {.speed = 5});
        testing_support::SetCreature(CREAT_ARCHER, {.speed = 7});
        // The two numbers are the minimum and maximum count. 10 and 20 give 10 to 19 peasants, as
        // the maximum itself is not reached; 2 and 2 give exactly 2 archers without a draw.
        INITIAL_HERO_ARMY[HERO_TYPE_KNIGHT][0] = {CREAT_PEASANT, 10, 20};
        INITIAL_HERO_ARMY[HERO_TYPE_KNIGHT][1] = {CREAT_ARCHER, 2, 2};
        hero = LooseHero(human);
        // These changes reach the hero through the Init below, which reads the template again;
        // without that call the skills set here would not be in effect.
        hero->Proto()->m_secSkills = {{SECSK_ESTATES, SSLVL_BASIC}};
        hero->Proto()->m_furtSkills[FSK_KNOWLEDGE] = 2;
        hero->Proto()->m_furtSkills[FSK_ATTACK] = 1;
        hero->Init(human, iPoint(1, 1), 0, true);
    }

    iHero* hero = nullptr;
};

TEST_F(HeroLifeTest, PutIntoPlayAgainAHeroKeepsNoBonusOfItsFormerLife) {
    const uint16_t sword = AddTestArtifact(L"sword", {.assign = AAT_HANDS, .skills = OneSkill(FSK_ATTACK, 3)});
    const uint16_t cloak = AddTestArtifact(L"cloak", {.assign = AAT_SHOULDERS, .skills = OneSkill(FSK_DEFENCE, 2)});
    // Taken right after SetUp's Init, this is the yardstick for a clean start: the 100 gold of
    // basic ESTATES and nothing from items or enchantments.
    const iFurtSkills fresh = hero->VarFurtSkills();
    ASSERT_EQ(fresh[FSK_MIN_GOLD], 100);
    // From here on each source of bonuses is filled once: a worn artifact, two enchantments of
    // different duration, a learned skill and a raised constant skill. A source that Init forgot
    // to clear would make one of the comparisons below fail.
    hero->Artifacts().Push(sword);
    hero->Artifacts().PushToBackPack(cloak);
    ASSERT_TRUE(hero->Enchantments().Add({1, FSK_MORALE, ENDUR_NEXTWEEK, 2}));
    ASSERT_TRUE(hero->Enchantments().Add({1, FSK_LUCK, ENDUR_NEXTBATTLE, 1}));
    hero->SecSkills().Set(SECSK_LUCK, SSLVL_ADVANCED);
    hero->AddConstFurtSkill(FSK_ATTACK, 4);
    hero->SetLevel(9);
    ASSERT_NE(hero->VarFurtSkills(), fresh);

    hero->Init(computer, iPoint(2, 3), 4, true);
    EXPECT_EQ(hero->VarFurtSkills(), fresh) << "only the template's secondary skill adds";
    EXPECT_EQ(hero->ConstFurtSkills(), hero->Proto()->m_furtSkills);
    EXPECT_TRUE(hero->Artifacts().DressedItem(HAC_LHAND).IsEmpty());
    // The cloak survives in the backpack, yet its 2 points of defence are missing from the
    // variable skills compared above: an artifact counts while worn, not while carried.
    EXPECT_EQ(hero->Artifacts().BackPack(), std::vector<uint16_t>{cloak}) << "the backpack stays";
    EXPECT_EQ(hero->Enchantments().Count(), 0u);
    EXPECT_EQ(hero->SecSkills().Entries(), (std::vector<iSecSkillEntry>{{SECSK_ESTATES, SSLVL_BASIC}}));
    EXPECT_EQ(hero->Level(), 1u);
    EXPECT_EQ(hero->Owner(), computer);
    EXPECT_EQ(hero->Pos(), iPoint(2, 3));
    EXPECT_EQ(hero->Angle(), 4);
    EXPECT_EQ(hero->ManaPts(), 20);
    EXPECT_EQ(hero->Moves(), hero->TotalMoves());
}

TEST_F(HeroLifeTest, AHeroHiredAgainKnowsItsTemplatesSpellsOnce) {
    hero->Proto()->m_spells = {MSP_HASTE, MSP_VISIONS};
    // This is the second Init for this hero, and Deinit and a third Init follow. The list must be
    // rebuilt from the template rather than extended, or HASTE and VISIONS would appear twice.
    hero->Init(human, iPoint(1, 1), 0, true);
    EXPECT_EQ(hero->SpellBook().Spells(), (std::vector<uint16_t>{MSP_HASTE, MSP_VISIONS}));
    hero->SpellBook().Add(MSP_BLESS);
    hero->SpellBook().AddFavorite(MSP_HASTE);
    hero->Deinit(false);
    // BLESS was learned in play and is already gone after Deinit, before the hero is hired again.
    EXPECT_EQ(hero->SpellBook().Spells(), (std::vector<uint16_t>{MSP_HASTE, MSP_VISIONS}));
    hero->Init(computer, iPoint(2, 2), 0, true);
    EXPECT_EQ(hero->SpellBook().Spells(), (std::vector<uint16_t>{MSP_HASTE, MSP_VISIONS}));
    EXPECT_TRUE(hero->SpellBook().Favorites().empty());
}

TEST_F(HeroLifeTest, TakenOutOfPlayAHeroLosesItsOwnerPlaceAndPath) {
    const uint16_t sword = AddTestArtifact(L"sword", {.assign = AAT_HANDS, .skills = OneSkill(FSK_ATTACK, 3)});
    hero->Artifacts().Push(sword);
    ASSERT_TRUE(hero->Enchantments().Add({1, FSK_MORALE, ENDUR_NEXTDAY, 2}));
    hero->Path().AppendStep({2, 2, 100, PATH_ACT_MOVE});
    iShip ship(iPoint(1, 1), SHIP_SINGLE);
    hero->AddGroupToArmy(CREAT_ARCHER, 3);

    hero->Deinit(false);
    EXPECT_TRUE(hero->IsRemoved());
    EXPECT_EQ(hero->Owner(), nullptr);
    EXPECT_EQ(hero->Pos(), cInvalidPoint);
    EXPECT_EQ(hero->Location(), nullptr);
    EXPECT_TRUE(hero->Path().IsEmpty());
    EXPECT_EQ(hero->Path().Start(), cInvalidPoint);
    EXPECT_EQ(hero->VarFurtSkills()[FSK_ATTACK], 0);
    EXPECT_EQ(hero->VarFurtSkills()[FSK_MORALE], 0);
    // Leaving play removes what the sword and the enchantment added, but the template's ESTATES
    // bonus is back in place, so a hero waiting to be hired already has his basic values.
    EXPECT_EQ(hero->VarFurtSkills()[FSK_MIN_GOLD], 100);
    EXPECT_EQ(hero->Army()[0], iCreatGroup(CREAT_ARCHER, 3)) << "the army stays without resetArmy";

    hero->Init(human, iPoint(4, 4), 1, true);
    EXPECT_FALSE(hero->IsRemoved());
    EXPECT_EQ(hero->Path().Start(), cInvalidPoint) << "Init plans from nowhere";
    hero->SetShip(&ship);
    hero->SetPos(iPoint(5, 6));
    EXPECT_EQ(ship.Pos(), iPoint(5, 6)) << "the ship moves with its hero";
    // The ship is a local variable of this test and the hero is not, so the link is cut before the
    // ship is destroyed and the hero is left with a dangling pointer.
    hero->SetShip(nullptr);
}

TEST_F(HeroLifeTest, TheStartingArmyIsDrawnBetweenTheExperienceAndTheFacing) {
    for (uint32_t s : {3u, 400u, 98765u}) {
        iRandomGen expected(s);
        const uint32_t expDraw = expected.Rand();
        const uint32_t countDraw = expected.Rand();
        const uint32_t angleDraw = expected.Rand();
        GameRand().SetState(s);
        // A facing of -1 asks for a drawn one, and false as the last argument asks for the
        // starting army. That makes three draws: experience, peasant count, facing. Swapping any
        // two would change the outcome of a given seed.
        hero->Init(human, iPoint(1, 1), -1, false);
        EXPECT_EQ(hero->Experience(), static_cast<int32_t>(50 + expDraw % 100)) << s;
        EXPECT_EQ(hero->Army()[0], iCreatGroup(CREAT_PEASANT, static_cast<int32_t>(10 + countDraw % 10))) << s;
        EXPECT_EQ(hero->Army()[1], iCreatGroup(CREAT_ARCHER, 2)) << "equal bounds draw nothing";
        EXPECT_EQ(hero->Angle(), static_cast<int8_t>(angleDraw % 8)) << s;
        EXPECT_EQ(GameRand().State(), expected.State()) << s;
        EXPECT_EQ(hero->Moves(), 70) << "the day's move points count the new army";
    }
}

TEST_F(HeroLifeTest, StartingArmyBoundsDecideTheDrawAndTheSecondStack) {
    struct Case {
        const char* what;
        INITIAL_ARMY_GROUP first, second;
        std::optional<int32_t> draws;  // the first count is min + draw % this; none: no draw
        int32_t firstMin;
        bool secondAdded;
    };
    // Each row isolates one branch. With 10 and 20 a draw of 37 gives 10 + 37 % 10 = 17. A
    // difference of 32767 skips the modulo, which matters for a draw of 32767 itself: the
    // remainder would be 0. With 7 and 3 the count is 7 and the generator stays untouched.
    const Case cases[] = {
        {"a range of 10", {CREAT_PEASANT, 10, 20}, {CREAT_ARCHER, 0, 0}, 10, 10, false},
        {"a difference of 32767 takes the draw itself",
         {CREAT_PEASANT, 0, 32767},
         {CREAT_ARCHER, 1, 1},
         32767,
         0,
         true},
        {"a second stack of none is left out", {CREAT_PEASANT, 5, 5}, {CREAT_ARCHER, 0, 0}, std::nullopt, 5, false},
        {"a maximum below the minimum takes the minimum",
         {CREAT_PEASANT, 7, 3},
         {CREAT_ARCHER, 2, 2},
         std::nullopt,
         7,
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        INITIAL_HERO_ARMY[HERO_TYPE_KNIGHT][0] = c.first;
        INITIAL_HERO_ARMY[HERO_TYPE_KNIGHT][1] = c.second;
        GameRand().SetState(11);
        iRandomGen expected(11);
        int32_t count = c.firstMin;
        if (c.draws) {
            const uint32_t v = expected.Rand();
            count += *c.draws == 32767 ? static_cast<int32_t>(v) : static_cast<int32_t>(v % *c.draws);
        }
        testing_support::LogCapture log;
        // The rows run on the same hero, so the reset must also throw out the army before it: the
        // second row leaves an archer in slot 1, and the third expects that slot to be empty.
        hero->ResetHeroArmy(false);
        EXPECT_EQ(GameRand().State(), expected.State());
        EXPECT_EQ(hero->Army()[0], iCreatGroup(CREAT_PEASANT, count));
        EXPECT_EQ(hero->Army()[1].IsValid(), c.secondAdded);
        // Reversed bounds are the one case that is reported, with a single record; equal bounds
        // are legitimate and stay silent.
        EXPECT_EQ(log.Count(40, "vd"), c.first.max < c.first.min ? 1u : 0u);
    }
    hero->ResetHeroArmy(true);
    EXPECT_TRUE(hero->Army().IsEmpty());
}

TEST_F(HeroLifeTest, ResettingTheArmyOnTheWayOutGivesTheStartingArmy) {
    hero->AddGroupToArmy(CREAT_ARCHER, 40);
    hero->Deinit(true);
    // The peasant count is drawn, so the type alone is checked. The empty third slot shows that
    // the 40 archers were replaced, not joined by the starting stacks.
    EXPECT_EQ(hero->Army()[0].Type(), CREAT_PEASANT);
    EXPECT_EQ(hero->Army()[1], iCreatGroup(CREAT_ARCHER, 2));
    EXPECT_EQ(hero->Army()[2].IsValid(), false);
}

TEST_F(HeroLifeTest, VisitablesForgetAHeroPutIntoPlay) {
    auto* proto = testing_support::AddTestVisProto(L"well", {});
    // The world takes over the well and hands back a pointer to it. The downcast is valid because
    // the object was created as a MarkedVisCnst in the same expression. It has to stand in the
    // world, since Init is given no reference to it.
    auto* well = static_cast<MarkedVisCnst*>(
        game.World().AddVisCnst(std::make_unique<MarkedVisCnst>(proto, iPoint(5, 5), false)));
    well->MarkVisited(hero->Proto()->Id());
    well->MarkVisited(500);
    // Init strikes out this hero's id, so that in his new life he can visit the well afresh, and
    // leaves the other id alone.
    hero->Init(human, iPoint(1, 1), 0, true);
    EXPECT_EQ(well->VisitedBy(), (std::set<uint16_t>{500}));
    well->Unvisit(nullptr);  // harmless
    EXPECT_EQ(well->VisitedBy(), (std::set<uint16_t>{500}));
}

TEST_F(HeroLifeTest, TheArmyRoomAnswerPlacesTheNewcomerOrGivesItUp) {
    hero->AddGroupToArmy(CREAT_ARCHER, 4);
    const iCreatGroup newcomer(CREAT_PEASANT, 9);
    // This answer names the newcomer as the stack to give up, so the army must stay as it was.
    hero->OnArmyroomCallback(DialogController_Armyroom::kNewcomer, newcomer);
    EXPECT_EQ(hero->Army()[0], iCreatGroup(CREAT_ARCHER, 4));

    testing_support::ScriptedDialogs dialogs;
    // The newcomer goes to both the dialog, which offers the choice, and the callback, which
    // places the stack once the answer arrives.
    gDialogMgr.DoModal(std::make_unique<DialogController_Armyroom>(hero, newcomer),
                       gCallbackMgr.HeroArmyroomDlgCallback(hero, newcomer));
    ASSERT_TRUE(dialogs.Answer(1, 0));
    EXPECT_EQ(hero->Army()[0], newcomer) << "slot 0 given up for the newcomer";

    testing_support::LogCapture log;
    hero->OnArmyroomCallback(9, iCreatGroup(CREAT_ARCHER, 1));
    EXPECT_EQ(log.Count(40, "vd"), 1u);
    // A null dialog leaves no answer to read. The newcomer is dropped with a second record, as the
    // capture still holds the one from the invalid slot 9.
    Fire(gCallbackMgr.HeroArmyroomDlgCallback(hero, iCreatGroup(CREAT_ARCHER, 1)), nullptr);
    ASSERT_EQ(log.Count(40, "vd"), 2u);
    EXPECT_EQ(log.Find(40)[1].message, "army-room answer without its dialog: the newcomer is given up");
    EXPECT_EQ(hero->Army()[0], newcomer);
}

}  // namespace
