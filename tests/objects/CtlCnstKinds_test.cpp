// What each kind of town construction gives its castle, its owner and its visitor.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "core/Random.h"
#include "core/SpellDesc.h"
#include "game/Tutorial.h"
#include "objects/TownTestBed.h"
#include "support/ScriptedDialogs.h"
#include "world/WeekDesc.h"

namespace {

using testing_support::CnstRow;
using testing_support::Minerals;
using testing_support::ScriptedDialogs;
using testing_support::SetCnstRow;
using testing_support::SetCreature;

// The defaults describe a week with no creature that does not open a month. The kind is a plain
// integer, so a test can also pass a value outside the named kinds, such as 7.
iWeekDesc Week(int32_t kind, CREATURE_TYPE creature = CREAT_UNKNOWN, bool newMonth = false) {
    iWeekDesc week;
    week.wkType = kind;
    week.crType = creature;
    week.bNewMonth = newMonth;
    return week;
}

// Writes into the global spell table and changes only these three fields. Levels count from 0
// here, while guild rows count from 1.
void SetSpell(MAGIC_SPELL spell, SPELL_TYPE type, int level, MAGIC_SCHOOL school) {
    SPELL_DESCRIPTORS[spell].type = type;
    SPELL_DESCRIPTORS[spell].level = level;
    SPELL_DESCRIPTORS[spell].school = school;
}

// Gives the tests two players and one current castle. The helpers work on whatever castle points
// to, so a test must place one before calling Visit, Enter or Offered, and placing a second one
// redirects them to it.
class TownKindsTest : public testing_support::TownTest {
protected:
    void SetUp() override {
        TownTest::SetUp();
        red = AddPlayer(PID_RED);
        blue = AddPlayer(PID_BLUE);
    }
    // A castle of red whose one construction of the row is built; a hero of red inside
    // when asked.
    template <class Kind>
    Kind* Built(CTL_CONSTR id, const CnstRow& row, CTL_TYPE type = CTLT_CITADEL) {
        // The row is written before the castle is placed, so that the castle gets its
        // constructions from it. If the castle has no construction of this kind under the id,
        // nothing is built and null comes back, which callers check before using the result.
        SetCnstRow(id, row);
        castle = PlaceCastle({3, 3}, PID_RED, type);
        Kind* cnst = Cnst<Kind>(castle, id);
        if (cnst) castle->Build(cnst);
        return cnst;
    }
    // Puts the hero on the castle's cell at once. Tests that need the visit handled then call
    // OnVisitorEnter themselves; a hero who must be prepared first starts with Outside and walks
    // in with Enter.
    iHero* Visit(const std::wstring& sid = L"visitor") { return PlaceHero(sid, red, castle->Pos()); }
    // A hero of red away from the castle, to be readied before it walks in.
    iHero* Outside(const std::wstring& sid = L"visitor") { return PlaceHero(sid, red, {0, 0}); }
    // The hero steps into the castle, which hears of its visitor, or out of it again.
    void Enter(iHero* hero) { MoveTo(hero, castle->Pos()); }
    void Leave(iHero* hero) { MoveTo(hero, {0, 0}); }
    void MoveTo(iHero* hero, const iPoint& cell) {
        // The world is told first, while hero->Pos() still holds the old cell. With the two steps
        // swapped, both arguments would name the new cell and the hero would not be moved from
        // where it stood.
        World().MoveHero(hero->Pos(), cell);
        hero->SetPos(cell);
    }

    iPlayer* red = nullptr;
    iPlayer* blue = nullptr;
    // Stays null until a test places a castle. Nothing in this fixture deletes it or the players.
    iCastle* castle = nullptr;
};

// ---- Dwellings -------------------------------------------------------------------------------

TEST_F(TownKindsTest, ADwellingOffersItsGrowthAndGrowsByTheWeeksKind) {
    SetCreature(CREAT_PEASANT, {.growth = 6});
    SetCreature(CREAT_ARCHER, {.growth = 3});
    struct Case {
        iWeekDesc week;
        int32_t before;
        int32_t after;
    };
    // With a growth of 6, a normal week takes 4 to 10. A plague adds nothing and halves with
    // rounding down, so 7 becomes 3. The plus week adds 5 more for its own creature, 4 + 6 + 5 =
    // 15, and the doubling week doubles after growing, (4 + 6) * 2 = 20. For another creature both
    // act as a normal week. The unknown kind 7 leaves the stock alone.
    const Case cases[] = {
        {Week(iWeekDesc::NORMAL), 4, 10},
        {Week(iWeekDesc::NORMAL, CREAT_PEASANT), 4, 10},
        {Week(iWeekDesc::PLAGUE), 7, 3},
        {Week(iWeekDesc::PLAGUE, CREAT_PEASANT), 0, 0},
        {Week(iWeekDesc::CREATURE_PLUS, CREAT_PEASANT), 4, 15},
        {Week(iWeekDesc::CREATURE_PLUS, CREAT_ARCHER), 4, 10},
        {Week(iWeekDesc::CREATURE_DOUBLES, CREAT_PEASANT), 4, 20},
        {Week(iWeekDesc::CREATURE_DOUBLES, CREAT_ARCHER), 4, 10},
        {Week(7, CREAT_PEASANT), 4, 4},
    };
    auto* dwelling = Built<iDwellCtlCnst>(CTLCNST_DWEL_CITD_L1, {.kind = CCNST_DWELLING, .param1 = CREAT_PEASANT});
    ASSERT_NE(dwelling, nullptr);
    // Building already stocks one week's growth, before any new week has begun.
    EXPECT_EQ(dwelling->CreatCount(), 6);
    EXPECT_EQ(dwelling->Growth(), 6);
    for (const Case& c : cases) {
        // Sets the stock anew for each case, so no result depends on the week before it.
        dwelling->SetCreatCount(c.before);
        dwelling->NewWeek(c.week);
        EXPECT_EQ(dwelling->CreatCount(), c.after) << c.week.wkType << " " << c.week.crType << " from " << c.before;
    }
}

TEST_F(TownKindsTest, BuiltEnhancementsOfADwellingAddToItsGrowth) {
    SetCreature(CREAT_PEASANT, {.growth = 6});
    SetCnstRow(CTLCNST_DWEL_CITD_L1, {.kind = CCNST_DWELLING, .param1 = CREAT_PEASANT});
    // param1 names the dwelling that is served and param2 the growth it gains. The row for the
    // other dwelling carries 100, so counting it by mistake would be hard to miss.
    SetCnstRow(CTLCNST_CAVERN, {.kind = CCNST_DWEL_ENC, .param1 = CTLCNST_DWEL_CITD_L1, .param2 = 3});
    SetCnstRow(CTLCNST_WATERFALL, {.kind = CCNST_DWEL_ENC, .param1 = CTLCNST_DWEL_CITD_L1, .param2 = 2});
    SetCnstRow(CTLCNST_MINERSGUILD, {.kind = CCNST_DWEL_ENC, .param1 = CTLCNST_DWEL_CITD_L2, .param2 = 100});
    castle = PlaceCastle({3, 3}, PID_RED);
    auto* dwelling = Cnst<iDwellCtlCnst>(castle, CTLCNST_DWEL_CITD_L1);
    ASSERT_NE(dwelling, nullptr);

    // The dwelling itself is not built yet, but its growth already counts the enhancement: 6 + 3 =
    // 9. The waterfall then makes it 11.
    castle->Build(Cnst(castle, CTLCNST_CAVERN));
    EXPECT_EQ(dwelling->Growth(), 9);
    castle->Build(Cnst(castle, CTLCNST_WATERFALL));
    castle->Build(Cnst(castle, CTLCNST_MINERSGUILD));  // serves another dwelling
    EXPECT_EQ(dwelling->Growth(), 11);
    // The first stock is taken from the growth at the moment of building, so it is 11 and not the
    // creature's bare 6.
    castle->Build(dwelling);
    EXPECT_EQ(dwelling->CreatCount(), 11);
    EXPECT_EQ(Cnst<iDwellEncCtlCnst>(castle, CTLCNST_CAVERN)->Desc(), L"Cavern: peasants grow by 3");
}

TEST_F(TownKindsTest, ADwellingIsUpgradedWhileItsUpgradeStands) {
    SetCnstRow(CTLCNST_DWEL_CITD_L1, {.kind = CCNST_DWELLING, .param1 = CREAT_PEASANT});
    SetCnstRow(CTLCNST_DWEL_CITD_L2, {.kind = CCNST_DWELLING, .param1 = CREAT_ARCHER});
    SetCnstRow(CTLCNST_DWEL_CITD_L1_UPG, {.kind = CCNST_DWEL_UPG, .param1 = CTLCNST_DWEL_CITD_L1});
    castle = PlaceCastle({3, 3}, PID_RED);
    auto* peasants = Cnst<iDwellCtlCnst>(castle, CTLCNST_DWEL_CITD_L1);
    auto* archers = Cnst<iDwellCtlCnst>(castle, CTLCNST_DWEL_CITD_L2);
    auto* upgrade = Cnst<iDwellUpgCtlCnst>(castle, CTLCNST_DWEL_CITD_L1_UPG);
    ASSERT_TRUE(peasants && archers && upgrade);

    // The link to the upgrade comes from the rows and exists before anything is built; IsUpgraded
    // turns true only once the upgrade stands. A dwelling that no upgrade row names gets null.
    EXPECT_EQ(peasants->GetUpgradedDwelling(), upgrade);
    EXPECT_FALSE(peasants->IsUpgraded());
    EXPECT_EQ(archers->GetUpgradedDwelling(), nullptr);
    castle->Build(upgrade);
    EXPECT_TRUE(peasants->IsUpgraded());
    EXPECT_FALSE(archers->IsUpgraded());

    // These texts are read with the upgrade already built, so the dwelling keeps its plain name
    // and the upgraded wording belongs to the upgrade alone.
    EXPECT_EQ(peasants->Name(), L"Peasant Hut");
    EXPECT_EQ(peasants->Desc(), L"Peasant Hut: home of peasants");
    EXPECT_EQ(upgrade->Name(), L"Upgraded Peasant Hut");
    EXPECT_EQ(upgrade->Desc(), L"Upgraded Peasant Hut: better peasants");
}

TEST_F(TownKindsTest, TheCastleFindsItsFirstBuiltDwellingOfACreature) {
    SetCnstRow(CTLCNST_DWEL_CITD_L1, {.kind = CCNST_DWELLING, .param1 = CREAT_PEASANT});
    SetCnstRow(CTLCNST_DWEL_CITD_L2, {.kind = CCNST_DWELLING, .param1 = CREAT_PEASANT});
    castle = PlaceCastle({3, 3}, PID_RED);
    EXPECT_EQ(castle->GetDwelling(CREAT_PEASANT), nullptr);
    // The second dwelling is built first on purpose. It is found while it stands alone, but the
    // first one takes over once built, so the search follows the order of the constructions and
    // not the order of building. Unbuilt dwellings are passed over.
    castle->Build(Cnst(castle, CTLCNST_DWEL_CITD_L2));
    EXPECT_EQ(castle->GetDwelling(CREAT_PEASANT), Cnst(castle, CTLCNST_DWEL_CITD_L2));
    castle->Build(Cnst(castle, CTLCNST_DWEL_CITD_L1));
    EXPECT_EQ(castle->GetDwelling(CREAT_PEASANT), Cnst(castle, CTLCNST_DWEL_CITD_L1));
    EXPECT_EQ(castle->GetDwelling(CREAT_ARCHER), nullptr);
}

// ---- Mage guilds -----------------------------------------------------------------------------

class MageGuildTest : public TownKindsTest {
protected:
    void SetUp() override {
        TownKindsTest::SetUp();
        // Level-1 spells of air, earth and water, one of fire, and two of higher levels.
        SetSpell(MSP_MAGICARROW, SPT_COMBAT, 0, MSCH_AIR);
        SetSpell(MSP_HASTE, SPT_COMBAT, 0, MSCH_EARTH);
        SetSpell(MSP_SHIELD, SPT_OVERLAND, 0, MSCH_WATER);
        SetSpell(MSP_FIREBALL, SPT_COMBAT, 0, MSCH_FIRE);
        SetSpell(MSP_SLOW, SPT_COMBAT, 1, MSCH_EARTH);
        SetSpell(MSP_BLIND, SPT_COMBAT, 2, MSCH_WATER);
        // Every other spell of the table sits at a level no guild below 5 offers.
        for (int s = 0; s < MSP_COUNT; ++s) {
            const auto spell = static_cast<MAGIC_SPELL>(s);
            if (spell != MSP_MAGICARROW && spell != MSP_HASTE && spell != MSP_SHIELD && spell != MSP_FIREBALL &&
                spell != MSP_SLOW && spell != MSP_BLIND)
                SetSpell(spell, SPT_COMBAT, 4, MSCH_FIRE);
        }
        // param1 is the guild's level counted from 1. Guild 1 offers table level 0, guild 2 level
        // 1 and guild 3 level 2.
        SetCnstRow(CTLCNST_COMMON_MGUILD1, {.kind = CCNST_MAGEGUILD, .param1 = 1});
        SetCnstRow(CTLCNST_COMMON_MGUILD2, {.kind = CCNST_MAGEGUILD, .param1 = 2});
        SetCnstRow(CTLCNST_COMMON_MGUILD3, {.kind = CCNST_MAGEGUILD, .param1 = 3});
    }
    // Compares as a set because the order of the drawn spells does not matter. A guild that is not
    // found gives an empty set, so the test fails on the comparison instead of reading through
    // null.
    std::set<uint16_t> Offered(CTL_CONSTR id) const {
        const auto* guild = Cnst<iMGuildCtlCnst>(castle, id);
        return guild ? std::set<uint16_t>(guild->Spells().begin(), guild->Spells().end()) : std::set<uint16_t>();
    }
};

TEST_F(MageGuildTest, AGuildOffersTheSpellsOfItsLevelAndTheCastlesSchools) {
    castle = PlaceCastle({3, 3}, PID_RED, CTLT_TOWER);
    for (CTL_CONSTR id : {CTLCNST_COMMON_MGUILD1, CTLCNST_COMMON_MGUILD2, CTLCNST_COMMON_MGUILD3})
        castle->Build(Cnst(castle, id));
    // A tower teaches air, earth and water, so the fire spell of the same level is left out.
    EXPECT_EQ(Offered(CTLCNST_COMMON_MGUILD1), (std::set<uint16_t>{MSP_MAGICARROW, MSP_HASTE, MSP_SHIELD}));
    EXPECT_EQ(Offered(CTLCNST_COMMON_MGUILD2), (std::set<uint16_t>{MSP_SLOW}));
    EXPECT_EQ(Offered(CTLCNST_COMMON_MGUILD3), (std::set<uint16_t>{MSP_BLIND}));

    // A dungeon's schools are air, earth and fire.
    castle = PlaceCastle({7, 7}, PID_RED, CTLT_DUNGEON);
    // castle now points to the dungeon, and Offered reads from there. Fire takes the place of
    // water, so the fireball comes in and the shield drops out.
    castle->Build(Cnst(castle, CTLCNST_COMMON_MGUILD1));
    EXPECT_EQ(Offered(CTLCNST_COMMON_MGUILD1), (std::set<uint16_t>{MSP_MAGICARROW, MSP_HASTE, MSP_FIREBALL}));
}

TEST_F(MageGuildTest, TheSecondGuildOfANecropolisOrAFortressAlwaysTeachesItsOwnSpell) {
    castle = PlaceCastle({3, 3}, PID_RED, CTLT_NECROPOLIS);
    castle->Build(Cnst(castle, CTLCNST_COMMON_MGUILD2));
    // The fixture put this second spell at level 4 in the fire school, out of reach for a guild of
    // level 2. It can therefore only come from the castle's type, and the same holds for the
    // fortress below.
    EXPECT_EQ(Offered(CTLCNST_COMMON_MGUILD2), (std::set<uint16_t>{MSP_SLOW, MSP_DEATHRIPPLE}));
    castle = PlaceCastle({7, 7}, PID_RED, CTLT_FORTRESS);
    castle->Build(Cnst(castle, CTLCNST_COMMON_MGUILD2));
    EXPECT_EQ(Offered(CTLCNST_COMMON_MGUILD2), (std::set<uint16_t>{MSP_SLOW, MSP_SUMMONSPRITES}));
}

TEST_F(MageGuildTest, AHeroLearnsTheOfferedSpellsItIsWiseEnoughFor) {
    castle = PlaceCastle({3, 3}, PID_RED, CTLT_TOWER);
    for (CTL_CONSTR id : {CTLCNST_COMMON_MGUILD1, CTLCNST_COMMON_MGUILD2, CTLCNST_COMMON_MGUILD3})
        castle->Build(Cnst(castle, id));
    // Without an acting player the spells would still be learned, but no dialog would open.
    World().SetActor(red);
    ScriptedDialogs dialogs;
    iHero* hero = Outside();
    // Known before the visit, so the first guild has only two of its three spells left to teach.
    // That is the "2 items" in the first dialog.
    hero->SpellBook().Add(MSP_HASTE);
    Enter(hero);
    // Wisdom 0 reaches the first two levels (counted from 0: 0 and 1).
    std::set<uint16_t> known(hero->SpellBook().Spells().begin(), hero->SpellBook().Spells().end());
    EXPECT_EQ(known, (std::set<uint16_t>{MSP_MAGICARROW, MSP_HASTE, MSP_SHIELD, MSP_SLOW}));
    EXPECT_EQ(hero->SpellBook().SpellsCount(), 4u) << "no spell learned twice";
    // One rewards dialog per guild that taught something.
    EXPECT_EQ(dialogs.Opened(),
              (std::vector<std::string>{"Rewards:  / You learn (2 items)", "Rewards:  / You learn (1 items)"}));
    // The dialog on top is the one opened last, from the second guild. The third guild taught
    // nothing and opened none.
    auto* rewards = dialogs.TopAs<DialogController_Rewards>();
    ASSERT_NE(rewards, nullptr);
    EXPECT_EQ(rewards->Rewards()[0], iRewardItem(RIT_MAGICSPELL, MSP_SLOW, 0));
    // The third guild counts as visited too, although its spell was beyond the hero.
    for (CTL_CONSTR id : {CTLCNST_COMMON_MGUILD1, CTLCNST_COMMON_MGUILD2, CTLCNST_COMMON_MGUILD3})
        EXPECT_TRUE(Cnst(castle, id)->Visited(hero)) << CTL_CONSTR_ID[id].toUTF().Std();

    // Knowing them all: no dialog, still a visitor. Wiser, it learns the third level.
    const size_t opened = dialogs.Opened().size();
    castle->OnVisitorEnter(hero);
    EXPECT_EQ(dialogs.Opened().size(), opened);
    // One point of wisdom reaches table level 2, where the blinding spell sits.
    hero->AddConstFurtSkill(FSK_WISDOM, 1);
    castle->OnVisitorEnter(hero);
    EXPECT_TRUE(hero->SpellBook().HasSpell(MSP_BLIND));
}

TEST_F(MageGuildTest, OnlyAHumansHeroWithAPlayerAtTheScreenSeesTheLesson) {
    castle = PlaceCastle({3, 3}, PID_RED, CTLT_TOWER);
    castle->Build(Cnst(castle, CTLCNST_COMMON_MGUILD1));
    ScriptedDialogs dialogs;
    iHero* hero = Visit();
    // Learning does not depend on showing: all three spells arrive although no dialog opens.
    castle->OnVisitorEnter(hero);  // nobody at the screen
    EXPECT_EQ(hero->SpellBook().SpellsCount(), 3u);
    EXPECT_TRUE(dialogs.Opened().empty());
}

TEST_F(MageGuildTest, AVisitingHerosManaIsFilledEachDay) {
    castle = PlaceCastle({3, 3}, PID_RED, CTLT_TOWER);
    castle->Build(Cnst(castle, CTLCNST_COMMON_MGUILD1));
    iHero* hero = Visit();
    // Each point of knowledge is worth 10 mana, so the ceiling is 20. The new day raises 3 to 20
    // but never lowers what is already above.
    hero->AddConstFurtSkill(FSK_KNOWLEDGE, 2);
    hero->SetManaPts(3);
    castle->NewDay();
    EXPECT_EQ(hero->ManaPts(), 20);
    hero->SetManaPts(25);  // above the ceiling stays
    castle->NewDay();
    EXPECT_EQ(hero->ManaPts(), 25);
}

TEST_F(MageGuildTest, ALibraryRedrawsTheGuildsSpellsAtTheStartOfAMonth) {
    SetCnstRow(CTLCNST_LIBRARY, {.kind = CCNST_LIBRARY});
    castle = PlaceCastle({3, 3}, PID_RED, CTLT_TOWER);
    castle->Build(Cnst(castle, CTLCNST_COMMON_MGUILD1));
    castle->Build(Cnst(castle, CTLCNST_LIBRARY));
    auto* guild = Cnst<iMGuildCtlCnst>(castle, CTLCNST_COMMON_MGUILD1);
    iHero* hero = Visit();
    castle->OnVisitorEnter(hero);
    ASSERT_TRUE(guild->Visited(hero));
    // A copy, because the guild's own list is drawn again below.
    const std::vector<uint16_t> before = guild->Spells();

    // Comparing the generator's state reveals any draw, even one that would yield the same spells.
    const uint32_t state = GameRand().State();
    castle->NewWeek(Week(iWeekDesc::NORMAL));
    EXPECT_EQ(GameRand().State(), state) << "no draw outside a new month";

    // The hero standing inside enters the refreshed guild again.
    castle->NewWeek(Week(iWeekDesc::NORMAL, CREAT_UNKNOWN, true));
    EXPECT_NE(GameRand().State(), state);
    EXPECT_TRUE(guild->Visited(hero));
    // The tower has just three candidates at this level, so a new draw may reorder them but
    // returns the same set. Only the changed generator state proves that a draw took place.
    EXPECT_EQ(std::set<uint16_t>(guild->Spells().begin(), guild->Spells().end()),
              std::set<uint16_t>(before.begin(), before.end()));
}

// ---- Tavern ----------------------------------------------------------------------------------

class TavernTest : public TownKindsTest {
protected:
    void SetUp() override {
        TownKindsTest::SetUp();
        // More than one hero is needed, since a hire takes one away and a new visitor must still
        // be found. The running prototype count gives each its own number.
        for (const wchar_t* sid : {L"knight_a", L"knight_b", L"knight_c"}) {
            auto proto = std::make_unique<iHeroT>(static_cast<uint16_t>(ItemMgr().HeroesMgr().ProtoCount()), sid,
                                                  L"HERO_NAME", HERO_TYPE_KNIGHT, L"portrait");
            proto->m_cost = Minerals({{MINERAL_GOLD, 2500}});
            ItemMgr().HeroesMgr().AddProto(std::move(proto));
        }
        // Runs after the prototypes are added, so that the heroes made from them are there when
        // the first visitor is drawn.
        ItemMgr().HeroesMgr().InitObjects();
        tavern = Built<iTavernCtlCnst>(CTLCNST_COMMON_TAVERN, {.kind = CCNST_TAVERN});
        ASSERT_NE(tavern, nullptr);
        red->UpdateTavernVisitor(nullptr);
        // Enough for one hire at 2500, with 500 left over.
        red->AddMineralSet(Minerals({{MINERAL_GOLD, 3000}}));
    }
    iTavernCtlCnst* tavern = nullptr;
};

TEST_F(TavernTest, TheOwnersVisitorIsHiredOnceAWeekAndStandsInTheCastle) {
    iHero* visitor = red->TavernVisitor();
    ASSERT_NE(visitor, nullptr);
    EXPECT_EQ(tavern->Visitor(), visitor);
    ASSERT_TRUE(tavern->CanRecruit());

    iHero* hired = tavern->RecruitVisitor();
    EXPECT_EQ(hired, visitor);
    EXPECT_EQ(hired->Owner(), red);
    EXPECT_EQ(hired->Pos(), castle->Pos());
    EXPECT_EQ(castle->Visitor(), hired);
    EXPECT_EQ(red->CurHero(), hired);
    EXPECT_EQ(red->Minerals()[MINERAL_GOLD], 500);
    ASSERT_NE(red->TavernVisitor(), nullptr) << "a new visitor is drawn";
    EXPECT_NE(red->TavernVisitor(), hired);
    EXPECT_TRUE(tavern->RecruitedThisWeek());
    // Red already has a new visitor, but the tavern shows none until the next week. This is what
    // limits it to one hire a week.
    EXPECT_EQ(tavern->Visitor(), nullptr);
    EXPECT_EQ(gTutorial.Raised(TUT_TAVERN_HIRE), 1u);

    tavern->NewWeek(Week(iWeekDesc::NORMAL));
    EXPECT_FALSE(tavern->RecruitedThisWeek());
    EXPECT_EQ(tavern->Visitor(), red->TavernVisitor());
}

TEST_F(TavernTest, NoHireWithAHeroInsideWithoutTheGoldOrAtTheHeroLimit) {
    EXPECT_TRUE(tavern->CanRecruit());
    iHero* guest = Visit(L"guest");
    EXPECT_FALSE(tavern->CanRecruit()) << "a hero stands in the castle";
    World().RemoveHero(guest, true, false);
    EXPECT_TRUE(tavern->CanRecruit());

    red->AddMineral(MINERAL_GOLD, -600, false);
    EXPECT_FALSE(tavern->CanRecruit()) << "2400 gold";
    // Brings red to exactly 2500, the price of the visitor, which is enough.
    red->AddMineral(MINERAL_GOLD, 100, false);
    EXPECT_TRUE(tavern->CanRecruit());

    // A small map allows three heroes.
    PlaceHero(L"h1", red, {0, 0});
    // The earlier guest was removed and no longer counts, so this is the second hero and a hire is
    // still allowed. All three stand away from the castle, which leaves the limit as the only
    // reason for the refusal.
    PlaceHero(L"h2", red, {1, 0});
    EXPECT_TRUE(tavern->CanRecruit());
    PlaceHero(L"h3", red, {2, 0});
    EXPECT_FALSE(tavern->CanRecruit()) << "three heroes";
}

TEST_F(TavernTest, AHeroInTheCastleIsCheeredByTheTavern) {
    iHero* hero = Outside();
    EXPECT_EQ(hero->VarFurtSkills()[FSK_MORALE], 0);
    Enter(hero);
    // The bonus is in the variable skills and lasts only while the hero is inside; leaving takes
    // it back to 0.
    EXPECT_EQ(hero->VarFurtSkills()[FSK_MORALE], 1);
    Leave(hero);
    EXPECT_EQ(hero->VarFurtSkills()[FSK_MORALE], 0);
}

// ---- Player-wide bonuses ---------------------------------------------------------------------

TEST_F(TownKindsTest, BonusesOfBuiltConstructionsFollowTheCastlesOwner) {
    SetCnstRow(CTLCNST_COMMON_MNODE, {.kind = CCNST_MAGICNODE});
    SetCnstRow(CTLCNST_COMMON_OREMINE, {.kind = CCNST_MINE, .param1 = MINERAL_ORE, .param2 = 2});
    SetCnstRow(CTLCNST_OBSERVPOST, {.kind = CCNST_OBSERVPOST});
    SetCnstRow(CTLCNST_NECRAMPLIFIER, {.kind = CCNST_NECRAMPLIFIER});
    castle = PlaceCastle({3, 3}, PID_RED);
    for (CTL_CONSTR id : {CTLCNST_COMMON_MNODE, CTLCNST_COMMON_OREMINE, CTLCNST_OBSERVPOST, CTLCNST_NECRAMPLIFIER})
        castle->Build(Cnst(castle, id));
    struct Bonus {
        FURTHER_SKILLS skill;
        int32_t amount;
    };
    // The gold is the castle's own income and needs none of the four constructions. The ore amount
    // is the mine's param2.
    const Bonus bonuses[] = {
        {FSK_MIN_GOLD, iCastle::CTL_INCOME}, {FSK_MANAPTS, 1}, {FSK_MIN_ORE, 2}, {FSK_ACTPTS, 5}, {FSK_NECROMANCY, 10}};
    // Checks both players each time, so a bonus that was copied to the new owner without being
    // taken from the old one would fail.
    auto expect = [&](const iPlayer* holder, const iPlayer* other, const char* when) {
        for (const Bonus& b : bonuses) {
            EXPECT_EQ(holder->FurtSkills()[b.skill], b.amount) << FURTSKILL_ID[b.skill].toUTF().Std() << " " << when;
            EXPECT_EQ(other->FurtSkills()[b.skill], 0) << FURTSKILL_ID[b.skill].toUTF().Std() << " " << when;
        }
    };
    expect(red, blue, "built");
    EXPECT_EQ(castle->ScoutingBonus(), 4);

    castle->SetOwner(PID_BLUE);
    expect(blue, red, "captured");
    EXPECT_EQ(castle->ScoutingBonus(), 4) << "the scouting stays with the castle";
    for (const auto& cnst : castle->Cnsts().Items()) EXPECT_TRUE(cnst->IsBuilt());

    castle->SetOwner(PID_NEUTRAL);
    for (const Bonus& b : bonuses) EXPECT_EQ(blue->FurtSkills()[b.skill], 0);
    // No player loses anything here, and red must get each bonus once, not on top of what it held
    // before the capture.
    castle->SetOwner(PID_RED);
    expect(red, blue, "taken from nobody");
}

TEST_F(TownKindsTest, ANeutralCastlesConstructionsGiveNothingWhenBuilt) {
    SetCnstRow(CTLCNST_COMMON_OREMINE, {.kind = CCNST_MINE, .param1 = MINERAL_ORE, .param2 = 2});
    SetCnstRow(CTLCNST_OBSERVPOST, {.kind = CCNST_OBSERVPOST});
    castle = PlaceCastle({3, 3});
    castle->Build(Cnst(castle, CTLCNST_COMMON_OREMINE));
    castle->Build(Cnst(castle, CTLCNST_OBSERVPOST));
    // Scouting belongs to the castle, so it counts even without an owner. The player bonuses wait
    // until somebody takes the castle, and then arrive for what is already built.
    EXPECT_EQ(castle->ScoutingBonus(), 4);
    castle->SetOwner(PID_BLUE);
    EXPECT_EQ(blue->FurtSkills()[FSK_MIN_ORE], 2);
    EXPECT_EQ(blue->FurtSkills()[FSK_ACTPTS], 5);
    EXPECT_EQ(red->FurtSkills()[FSK_MIN_ORE], 0);
}

// ---- Visitors' gains -------------------------------------------------------------------------

TEST_F(TownKindsTest, ASkillBuildingRaisesEachHeroOnceWhateverHappensToTheCastle) {
    auto* hall = Built<iPermFSKModCtlCnst>(CTLCNST_HALLOFVALHALLA,
                                           {.kind = CCNST_PERM_FSK_MOD, .param1 = FSK_ATTACK, .param2 = 2});
    ASSERT_NE(hall, nullptr);
    World().SetActor(red);
    ScriptedDialogs dialogs;
    iHero* hero = Visit();
    castle->OnVisitorEnter(hero);
    // The gain goes into the constant skills, so it stays with the hero after leaving, unlike the
    // tavern's morale.
    EXPECT_EQ(hero->ConstFurtSkills()[FSK_ATTACK], 2);
    EXPECT_TRUE(hall->Visited(hero));
    EXPECT_EQ(dialogs.Opened(), (std::vector<std::string>{"Rewards: Valhalla /  (1 items)"}));
    auto* rewards = dialogs.TopAs<DialogController_Rewards>();
    ASSERT_NE(rewards, nullptr);
    EXPECT_EQ(rewards->Rewards()[0], iRewardItem(RIT_FURTSKILL, FSK_ATTACK, 2));

    // Neither a second visit, nor a new owner, nor a new week clears the record of who has been
    // here. A mana vortex, by contrast, forgets its visitors each week.
    castle->OnVisitorEnter(hero);
    castle->SetOwner(PID_BLUE);
    castle->NewWeek(Week(iWeekDesc::NORMAL));
    castle->OnVisitorEnter(hero);
    EXPECT_EQ(hero->ConstFurtSkills()[FSK_ATTACK], 2);
    EXPECT_EQ(dialogs.Opened().size(), 1u);
}

TEST_F(TownKindsTest, AManaVortexDoublesManaOnceAWeekPerHero) {
    auto* vortex = Built<iManaVtxCtlCnst>(CTLCNST_MANAVORTEX, {.kind = CCNST_MANAVORTEX});
    ASSERT_NE(vortex, nullptr);
    World().SetActor(red);
    ScriptedDialogs dialogs;
    iHero* hero = Outside();
    hero->AddConstFurtSkill(FSK_KNOWLEDGE, 1);  // a ceiling of 10
    hero->SetManaPts(4);
    Enter(hero);
    // The ceiling is doubled, not the current mana: 4 becomes 20 and not 8.
    EXPECT_EQ(hero->ManaPts(), 20);
    EXPECT_EQ(dialogs.Opened(), (std::vector<std::string>{"Glyph prskills/icon-mana.png:  / Mana doubled"}));
    EXPECT_FLOAT_EQ(dialogs.TopAs<DialogController_Glyph>()->IconScale(), -1.0f);

    hero->SetManaPts(0);
    castle->OnVisitorEnter(hero);
    EXPECT_EQ(hero->ManaPts(), 0) << "once a week";

    // The new week lets the hero standing inside use it again.
    castle->NewWeek(Week(iWeekDesc::NORMAL));
    EXPECT_EQ(hero->ManaPts(), 20);

    // Mana above twice the ceiling stays, and the visit counts.
    hero->SetManaPts(30);
    castle->NewWeek(Week(iWeekDesc::NORMAL));
    EXPECT_EQ(hero->ManaPts(), 30);
    EXPECT_TRUE(vortex->Visited(hero));
    // One dialog for the first entry and one for the first new week. The last visit left the mana
    // at 30 and showed nothing.
    EXPECT_EQ(dialogs.Opened().size(), 2u);
}

// ---- Weekly production -----------------------------------------------------------------------

TEST_F(TownKindsTest, ATreasuryPaysItsOwnerEveryWeek) {
    Built<iTreasuryCtlCnst>(CTLCNST_TREASURY, {.kind = CCNST_TREASURY});
    castle->NewWeek(Week(iWeekDesc::NORMAL));
    EXPECT_EQ(red->Minerals()[MINERAL_GOLD], 1000);
    // Without an owner the weekly gold goes to nobody, so red stays at 1000.
    castle->SetOwner(PID_NEUTRAL);
    castle->NewWeek(Week(iWeekDesc::NORMAL));
    EXPECT_EQ(red->Minerals()[MINERAL_GOLD], 1000);
}

TEST_F(TownKindsTest, AMysticPoundGivesTwoToFiveOfARareMineralEachOwnedWeek) {
    auto* pound = Built<iMystPoundCtlCnst>(CTLCNST_MYSTICPOUND, {.kind = CCNST_MYSTICPOUND});
    ASSERT_NE(pound, nullptr);
    iWideString text;
    EXPECT_TRUE(pound->GetActivityText(text));
    EXPECT_EQ(text, L"Nothing yet");

    testing_support::SeededRandom seed(77);
    iRandomGen expected(77);
    for (int week = 0; week < 4; ++week) {
        // The mineral is drawn first and the amount second, in separate statements that fix the
        // order. Both use the remainder by 4, giving minerals 3 to 6 and amounts 2 to 5. Draws of
        // 6 and 9, for instance, would mean mineral 5 and amount 3.
        const uint32_t mineralDraw = expected.Rand();
        const uint32_t amountDraw = expected.Rand();
        const auto mineral = static_cast<MINERAL_TYPE>(3 + mineralDraw % 4);
        const int32_t amount = 2 + static_cast<int32_t>(amountDraw % 4);
        // Read anew each week, because the same mineral can come up more than once.
        const int32_t before = red->Minerals()[mineral];
        pound->NewWeek(Week(iWeekDesc::NORMAL));
        EXPECT_EQ(pound->LastMineral(), mineral) << week;
        EXPECT_EQ(pound->LastAmount(), amount) << week;
        EXPECT_EQ(red->Minerals()[mineral], before + amount) << week;
    }
    // Equal states show that each week took exactly these two draws.
    EXPECT_EQ(GameRand().State(), expected.State());
    EXPECT_TRUE(pound->GetActivityText(text));
    EXPECT_EQ(text, iFormat(L"Made %s", iMystPoundCtlCnst::Mineral2Text(pound->LastMineral(), pound->LastAmount())));
    EXPECT_EQ(iMystPoundCtlCnst::Mineral2Text(MINERAL_GEMS, 3), L"3 gems");

    // Unowned, nothing is drawn and the last production stays.
    castle->SetOwner(PID_NEUTRAL);
    const MINERAL_TYPE last = pound->LastMineral();
    pound->NewWeek(Week(iWeekDesc::NORMAL));
    EXPECT_EQ(GameRand().State(), expected.State());
    EXPECT_EQ(pound->LastMineral(), last);
}

// ---- Cover of darkness -----------------------------------------------------------------------

TEST_F(TownKindsTest, ACoverOfDarknessHidesTheCastleFromEveryOtherPlayerOnBuildingAndEachDay) {
    SetCnstRow(CTLCNST_COVEROFDARKNESS, {.kind = CCNST_COVEROFDARKNESS});
    castle = PlaceCastle({5, 5}, PID_RED, CTLT_CITADEL, CTLSZ_S);  // scouting 5
    // Both players see the whole map first, so a cell hidden later can only be the work of the
    // cover.
    for (iPlayer* player : {red, blue}) player->FogMap().DiscoverMap(0, 0, 512, false);
    castle->Build(Cnst(castle, CTLCNST_COVEROFDARKNESS));
    EXPECT_TRUE(blue->FogMap().IsInvisible({5, 5}));
    // Five cells from the castle and still within its scouting radius of 5; the next check, six
    // cells away, is outside.
    EXPECT_TRUE(blue->FogMap().IsInvisible({5, 10}));
    EXPECT_FALSE(blue->FogMap().IsHidden({5, 11})) << "beyond the radius";
    EXPECT_FALSE(red->FogMap().IsHidden({5, 5})) << "the owner keeps its sight";

    // Uncovers everything again, so the check after NewDay cannot pass on what the building hid.
    blue->FogMap().DiscoverMap(0, 0, 512, false);
    castle->NewDay();
    EXPECT_TRUE(blue->FogMap().IsInvisible({5, 5}));
    EXPECT_TRUE(game.CallsOf("OnPlayerFogMapUpdated").empty());
}

}  // namespace
