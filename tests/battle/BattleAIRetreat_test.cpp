// The battle AI's retreat: when a hero's side is weak enough to flee, where it flees
// to for a human and a computer owner, what keeps it on the field, and the turn of an
// AI unit around it.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "ai/AI_Player.h"
#include "battle/BattleAI.h"
#include "battle/BattleAIBed.h"
#include "battle/BattleEngine.h"
#include "battle/BattleInfo.h"
#include "battle/BattleMember.h"
#include "battle/BattleResult.h"
#include "battle/InteractBattle.h"
#include "catalogue/ArtifactMgr.h"
#include "catalogue/ItemMgr.h"
#include "core/CreatureDesc.h"
#include "core/MapDesc.h"
#include "objects/Castle.h"
#include "objects/MapItemKinds.h"
#include "objects/Ship.h"
#include "support/BattleDoubles.h"
#include "support/RecordingBattleScreen.h"
#include "support/RecordingGame.h"
#include "support/SeededRandom.h"
#include "support/WorldFixtures.h"
#include "world/ArtCtr.h"
#include "world/GameMap.h"
#include "world/GameWorld.h"
#include "world/Hero.h"
#include "world/Player.h"

namespace {

using testing_support::RecordingBattleScreen;
using testing_support::RecordingBattleWrapper;
using testing_support::RecordingGame;
using testing_support::SeededRandom;
using testing_support::SetCreature;

// Heroes of a human and a computer player on a small map, each with castles of its own.
class BattleAIRetreat : public testing_support::BattleTestBed {
protected:
    // The test's own artifact is registered before the first world is made, so a hero of any later
    // world can put it on. Since each creature counts for one power point, the two counts given to
    // Begin are also the strengths of the sides: Begin(hero, 20, 100) sets 20 against 100.
    void SetUp() override {
        BattleTestBed::SetUp();
        ItemMgr().ArtifactMgr().Init();
        // The id is assigned when the artifact is added, so it is kept here for the test that
        // dresses a hero in it.
        chains =
            ItemMgr()
                .ArtifactMgr()
                .add(std::make_unique<iArtT_ShOfWar>(L"chains", L"ART_NAME", L"ART_DESC", 1, AAT_NECK, 0, SECSK_NONE),
                     L"chains")
                .id;
        // One power point per creature; side A's creatures are the fastest.
        SetCreature(CREAT_PIKEMAN, {.speed = 9, .hp = 10, .power = 1});
        // Speed 4 against the pikemen's 9 gives the hero's stack the first turn. The retreat is
        // judged for the side on turn, so a faster peasant would put the wrong side to the
        // question.
        SetCreature(CREAT_PEASANT, {.speed = 4, .hp = 10, .power = 1});
        FreshWorld();
    }
    // An empty map with the two players and the enemy hero.
    void FreshWorld() {
        // The battle is dropped first because its members point at heroes of the world that is
        // reset next. The player and hero pointers of the fixture are then set anew, so a test
        // that loops over cases must make its own heroes and castles again after each call.
        battle.reset();
        game.ResetState();
        ASSERT_TRUE(game.World().InitMap(16, 16));
        human = game.World().AddPlayer(game.World().CreatePlayer(PTM_HUMAN_ONLY, PID_RED, NATION_HIGHMEN, PT_HUMAN));
        computer =
            game.World().AddPlayer(game.World().CreatePlayer(PTM_COMPUTER_ONLY, PID_BLUE, NATION_HIGHMEN, PT_COMPUTER));
        // The enemy stands in the last corner of the 16 by 16 map, away from the castles and
        // chests the tests put down.
        enemy = Hero(computer, L"enemy", {15, 15});
    }
    void TearDown() override {
        battle.reset();
        BattleTestBed::TearDown();
    }

    // The world takes ownership of the hero, and the pointer returned is good until the next
    // FreshWorld.
    iHero* Hero(iPlayer* owner, const wchar_t* sid, const iPoint& pos) {
        std::unique_ptr<iHero> hero = testing_support::MakeTestHero(sid);
        hero->Init(owner, pos, 0, true);
        return game.World().AddHero(std::move(hero), owner, pos, 0, false, false);
    }
    // A castle of the player, first in its list; with a visitor when asked.
    iCastle* Castle(iPlayer* owner, const iPoint& pos, bool visited) {
        bool result = false;
        iCastle* castle = owner->AddCastle(
            std::make_unique<iCastle>(nullptr, pos, L"CASTLE_NAME_01", iWideString(), false), result, false);
        // The visitor stands on the castle's own cell, which is what makes the castle visited. Its
        // name is built from the column, so visited castles on one map need different columns to
        // get different names.
        if (visited) Hero(owner, (L"visitor" + std::to_wstring(pos.x)).c_str(), pos);
        return castle;
    }

    // A battle of the hero's count of pikemen against the enemy's count of peasants;
    // the hero's stack has the turn.
    void Begin(iHero* hero, int own, int theirs) {
        // Both armies are emptied first because a test may begin several battles with the same
        // hero. Without this, stacks of an earlier case could add to the strength.
        hero->ResetArmy();
        hero->SetArmyGroup(0, iCreatGroup(CREAT_PIKEMAN, own));
        enemy->ResetArmy();
        enemy->SetArmyGroup(0, iCreatGroup(CREAT_PEASANT, theirs));
        // The battle is given plain pointers to these two members, so they are kept in the fixture
        // and not in local variables.
        mine = std::make_unique<iBattleMember_Hero>(hero, iBattleMember::ASSAULTER);
        theirsSide = std::make_unique<iBattleMember_Hero>(enemy, iBattleMember::DEFENDER);
        battle = std::make_unique<RecordingBattleWrapper>(true, SURF_GRASS, 0);
        battle->hostIsEngine = true;
        battle->BeginBattle(iBattleInfo(mine.get(), theirsSide.get()));
        // What was recorded while the battle started is thrown away, so a test sees just what its
        // own call causes.
        battle->Clear();
    }
    iBattleEngine& Engine() { return battle->Engine(); }

    RecordingGame game;
    iPlayer* human = nullptr;
    iPlayer* computer = nullptr;
    iHero* enemy = nullptr;
    uint16_t chains = 0;
    std::unique_ptr<iBattleMember_Hero> mine;
    std::unique_ptr<iBattleMember_Hero> theirsSide;
    // Declared after the members and the game, so it is destroyed before them if a test leaves it
    // standing.
    std::unique_ptr<RecordingBattleWrapper> battle;
};

// The limit is a ratio of five. In whole numbers 100 / 20 and 104 / 20 are both 5 and the side
// flees, while 100 / 21 is 4 and it stays.
TEST_F(BattleAIRetreat, AHeroSideAtMostAFifthAsStrongFleesToTheFirstCastleNoHeroVisits) {
    // The castle list is newest first: c3, c2, c1.
    iCastle* c1 = Castle(human, {2, 2}, false);
    iCastle* c2 = Castle(human, {4, 2}, false);
    Castle(human, {6, 2}, true);
    iHero* hero = Hero(human, L"hero", {8, 8});
    struct Case {
        const char* name;
        int own;
        int theirs;
        bool flees;
    };
    const Case cases[] = {
        {"a fifth exactly", 20, 100, true},
        {"a fifth by integer division", 20, 104, true},
        {"one point more", 21, 100, false},
        {"far weaker", 1, 100, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Begin(hero, c.own, c.theirs);
        // The flag starts as the opposite of what is expected, so the check below fails if the
        // call leaves it untouched.
        bool fleeWanted = !c.flees;
        // The answer tells whether the battle goes on: false once the side has fled, true while it
        // still has a turn to play.
        EXPECT_EQ(CheckBattleStateAI(Engine(), true, fleeWanted), !c.flees);
        EXPECT_EQ(fleeWanted, c.flees);
        if (!c.flees) {
            EXPECT_TRUE(battle->ended.empty());
            continue;
        }
        // An ASSERT, because the first result is read right after it and an empty list would be
        // read out of bounds.
        ASSERT_EQ(battle->ended.size(), 1u);
        EXPECT_TRUE(Engine().IsOver());
        const iBattleResult& result = battle->ended[0];
        EXPECT_EQ(result.winnerSide, 2);
        EXPECT_EQ(result.resultKind, iBattleResult::RETREATED);
        EXPECT_EQ(result.castle, c2) << "the visited castle first in the list is passed over";
        // c1 is free too but stands later in the list, so this shows that a human's hero takes the
        // first free castle and not just some free one.
        EXPECT_NE(result.castle, c1);
    }
}

// Each case asks the computer player directly for its castle. The cases with a single chest then
// go through a real retreat as well, to show that the battle uses the same choice.
TEST_F(BattleAIRetreat, AComputerHeroFleesToTheFreeCastleWithTheRichestSurroundings) {
    // Chests by castles on grass dear enough (100 a step) that the 300 a castle looks
    // around covers its own neighbourhood only. The castle list is newest first: (8,8)
    // with a visitor, (13,13), (7,12), (2,2).
    struct Case {
        const char* name;
        std::vector<iPoint> chests;
        iPoint expected;
    };
    // A chest counts for a castle within three steps of 100. The one at (3,2) is a step from
    // (2,2). With chests at (8,12) and (6,12) the castle at (7,12) has two and beats it; with
    // (8,12) alone they have one each, and (7,12) wins because it comes earlier in the list.
    const std::vector<Case> cases = {
        {"nothing around: the first free castle of the list", {}, {13, 13}},
        {"a chest by the last castle", {{3, 2}}, {2, 2}},
        {"two chests by one castle beat one by another", {{3, 2}, {8, 12}, {6, 12}}, {7, 12}},
        {"a tie keeps the earlier castle", {{3, 2}, {8, 12}}, {7, 12}},
        {"a chest by the visited castle does not count", {{9, 7}}, {13, 13}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FreshWorld();
        // Grass everywhere: the new map is water.
        SURF_MOVE_COST[SURF_GRASS] = 100;
        iGameWorld& world = game.World();
        for (int32_t y = 0; y < world.GetHeight(); ++y)
            for (int32_t x = 0; x < world.GetWidth(); ++x)
                world.GetAt(x, y).surf = iCell::MakeSurf(SURF_GRASS, SURF_GRASS, SURF_GRASS, SURF_GRASS);
        // The list puts the newest castle first, so they are added in the reverse of the order
        // wanted. The one at (8,8) goes last and heads the list, but its visitor rules it out.
        for (const iPoint& at : std::vector<iPoint>{{2, 2}, {7, 12}, {13, 13}, {8, 8}})
            Castle(computer, at, at == iPoint(8, 8))->SetOwner(PID_BLUE);
        for (const iPoint& at : c.chests) game.World().AddMapItem(std::make_unique<iMapItem_Chest>(at, 500));
        // The pass map is built after the surface, the castles and the chests are in place, as it
        // has to reflect them.
        game.World().InitPassMap();
        computer->DiscoverFullMap();
        // The hero stands one cell from the visited castle at (8,8). Nearness does not help a
        // castle: in the second case the hero goes as far as (2,2).
        iHero* hero = Hero(computer, L"hero", {8, 9});
        const iCastle* chosen = DynamicCast<iAI_Player>(computer)->SelectBestCastleForEscape(hero);
        ASSERT_NE(chosen, nullptr);
        EXPECT_EQ(chosen->Pos(), c.expected);
        // Two cases go on from here, with (2,2) and (13,13) as the answers. The first is the last
        // castle of the list, so taking the first free one, as a human's hero does, would fail
        // there.
        if (c.chests.size() != 1) continue;
        Begin(hero, 1, 100);
        bool fleeWanted = false;
        EXPECT_FALSE(CheckBattleStateAI(Engine(), true, fleeWanted));
        EXPECT_TRUE(fleeWanted);
        ASSERT_EQ(battle->ended.size(), 1u);
        EXPECT_EQ(battle->ended[0].castle, chosen);
    }
}

// Every case has the hero at 1 against 100, weak enough to flee, and then one thing that forbids
// it. The answer must therefore come from that one thing and not from the strength.
TEST_F(BattleAIRetreat, SomeHeroesNeverFlee) {
    enum Why { IN_CASTLE, ON_SHIP, OWN_CHAINS, ENEMY_CHAINS, ALL_CASTLES_VISITED, NO_CASTLE };
    struct Case {
        const char* name;
        Why why;
    };
    const Case cases[] = {
        {"a hero standing in a castle", IN_CASTLE},
        {"a hero aboard a ship", ON_SHIP},
        {"a hero in shackles of war", OWN_CHAINS},
        {"an enemy hero in shackles of war", ENEMY_CHAINS},
        {"every castle of the owner has a visitor", ALL_CASTLES_VISITED},
        {"an owner without castles", NO_CASTLE},
    };
    iShip ship({12, 12}, SHIP_SINGLE);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FreshWorld();
        iCastle* free = c.why == NO_CASTLE ? nullptr : Castle(human, {2, 2}, c.why == ALL_CASTLES_VISITED);
        iHero* hero = Hero(human, L"hero", {8, 8});
        // The hero's cell stays (8,8); what counts is the castle set as its location. The castle
        // itself is free, so it would otherwise be a place to flee to.
        if (c.why == IN_CASTLE) hero->SetLocation(free);
        if (c.why == ON_SHIP) hero->SetShip(&ship);
        if (c.why == OWN_CHAINS) {
            ASSERT_TRUE(hero->Artifacts().PushDressed(chains, HAC_NECK));
        }
        if (c.why == ENEMY_CHAINS) {
            // The shackles work from either side: worn by the enemy, they hold this hero on the
            // field as well.
            ASSERT_TRUE(enemy->Artifacts().PushDressed(chains, HAC_NECK));
        }
        Begin(hero, 1, 100);
        bool fleeWanted = true;
        EXPECT_TRUE(CheckBattleStateAI(Engine(), true, fleeWanted));
        EXPECT_FALSE(fleeWanted) << "the strength is not even measured";
        EXPECT_TRUE(battle->ended.empty());
        // The ship is a local of this test while the hero belongs to the world, so the pointer is
        // taken back before either of them goes.
        hero->SetShip(nullptr);
    }
}

// The strengths are 1 against 100 and the guard's player has a free castle, so the missing hero is
// the one thing that stops the retreat.
TEST_F(BattleAIRetreat, ASideLedByAnythingButAHeroNeverFlees) {
    Castle(human, {2, 2}, false);
    testing_support::TestBattleMember guard(iBattleMember::ASSAULTER, iFurtSkills(), PID_RED);
    guard.Owned().SetArmyGroup(0, iCreatGroup(CREAT_PIKEMAN, 1));
    enemy->ResetArmy();
    enemy->SetArmyGroup(0, iCreatGroup(CREAT_PEASANT, 100));
    theirsSide = std::make_unique<iBattleMember_Hero>(enemy, iBattleMember::DEFENDER);
    battle = std::make_unique<RecordingBattleWrapper>(true, SURF_GRASS, 0);
    battle->BeginBattle(iBattleInfo(&guard, theirsSide.get()));
    bool fleeWanted = true;
    EXPECT_TRUE(CheckBattleStateAI(Engine(), true, fleeWanted));
    EXPECT_FALSE(fleeWanted);
    // The guard is a local variable and the battle holds its address, so the battle must end here
    // and not in TearDown, when the guard is already gone.
    battle.reset();
}

TEST_F(BattleAIRetreat, AnAIUnitCastsThenFleesOrFightsOn) {
    testing_support::SetSpell(MSP_MAGICARROW,
                              {.cls = SPC_DAMAGE, .cost = 5, .mode = STM_CREAT_GROUP, .p1 = {10, 10, 10, 10}});
    // The spell manager is emptied and filled again so that it takes up the spell described just
    // above.
    ItemMgr().SpellMgr().Cleanup();
    ItemMgr().SpellMgr().InitSpells();
    struct Case {
        const char* name;
        bool castle;
        bool spell;
        int own;
        bool answer;
        bool fleeWanted;
        const char* acts;  // the front of the act list
        bool retreated;
    };
    const Case cases[] = {
        {"a weak side flees at once", true, false, 1, false, true, "", true},
        // While the spell plays the hero has the turn, so the retreat test waits for the
        // stack's turn after it.
        {"a weak side that casts stays while its spell plays", true, true, 1, true, false, "Cast", false},
        {"a weak side with nowhere to go fights on", false, false, 1, true, false, "Begin", false},
        {"a strong side fights on", true, false, 50, true, false, "Begin", false},
        {"a strong side casts and its stack waits for the next turn", true, true, 50, true, false, "Cast", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FreshWorld();
        if (c.castle) Castle(human, {2, 2}, false);
        iHero* hero = Hero(human, L"hero", {8, 8});
        // Every case has mana for the spell, which costs 5. Whether the hero casts depends on the
        // spell book alone, and the drop below 100 checked later is the proof of a cast.
        hero->SetManaPts(100);
        if (c.spell) {
            testing_support::SetSkill(*hero, FSK_POWER, 1);
            hero->SpellBook().Add(MSP_MAGICARROW);
        }
        Begin(hero, c.own, 100);
        // Seeded after the battle has begun, so the AI's turn starts from the same random state in
        // each case, whatever the start has drawn.
        SeededRandom seeded(7);
        bool fleeWanted = !c.fleeWanted;
        EXPECT_EQ(ProcessGroupChangeBattleAI(Engine(), fleeWanted), c.answer);
        EXPECT_EQ(fleeWanted, c.fleeWanted);
        // A side that has fled leaves no acts, and Front on an empty list is avoided by taking the
        // empty text.
        const std::string front =
            Engine().GetActs().IsEmpty() ? "" : testing_support::EngineActText(Engine().GetActs().Front());
        EXPECT_EQ(front, c.acts);
        EXPECT_EQ(hero->ManaPts() < 100, c.spell);
        ASSERT_EQ(battle->ended.size(), c.retreated ? 1u : 0u);
        if (c.retreated) {
            EXPECT_EQ(battle->ended[0].resultKind, iBattleResult::RETREATED);
        }
    }
}

TEST_F(BattleAIRetreat, WithoutLeaveToRetreatTheAIOnlyJudges) {
    Castle(human, {2, 2}, false);
    iHero* hero = Hero(human, L"hero", {8, 8});
    Begin(hero, 1, 100);
    bool fleeWanted = false;
    // With the second argument false the two answers part: the battle goes on (true), yet the wish
    // to flee is still reported, and nothing is ended.
    EXPECT_TRUE(CheckBattleStateAI(Engine(), false, fleeWanted));
    EXPECT_TRUE(fleeWanted);
    EXPECT_TRUE(battle->ended.empty());

    // Its turn is left for the player: no command, the stack still has the turn.
    const iBattleUnit* unit = Engine().CurUnit();
    EXPECT_TRUE(ProcessGroupChangeBattleAI(Engine(), fleeWanted, false));
    EXPECT_TRUE(fleeWanted);
    EXPECT_TRUE(battle->ended.empty());
    EXPECT_TRUE(Engine().GetActs().IsEmpty());
    EXPECT_EQ(Engine().CurUnit(), unit);
}

// This one runs the interactive driver and not the recording wrapper, so it builds its members and
// armies itself instead of calling Begin.
TEST_F(BattleAIRetreat, AnAutobattledHumanSideThatShouldFleeIsHandedBackToThePlayer) {
    Castle(human, {2, 2}, false);
    iHero* hero = Hero(human, L"hero", {8, 8});
    hero->ResetArmy();
    hero->SetArmyGroup(0, iCreatGroup(CREAT_PIKEMAN, 1));
    enemy->ResetArmy();
    enemy->SetArmyGroup(0, iCreatGroup(CREAT_PEASANT, 100));
    // Declared before the driver, so the screen is still there when the driver is destroyed.
    RecordingBattleScreen screen;
    // The human is made the acting player before the battle begins; the check that the current
    // unit is a human's comes before autobattle is touched.
    game.World().SetActor(human);
    mine = std::make_unique<iBattleMember_Hero>(hero, iBattleMember::ASSAULTER);
    theirsSide = std::make_unique<iBattleMember_Hero>(enemy, iBattleMember::DEFENDER);
    iInteractBattle driver(SURF_GRASS, 0);
    driver.BeginBattle(iBattleInfo(mine.get(), theirsSide.get()));
    ASSERT_TRUE(driver.isCurrentUnitHuman());
    const iBattleUnit* unit = driver.Engine().CurUnit();
    screen.calls.clear();

    // The AI takes the unit within this call, judges 1 against 100 and gives the turn back.
    // Nothing else runs between here and the checks.
    driver.SetAutobattle(true);
    EXPECT_FALSE(driver.IsAutoBattle()) << "autobattle switched itself off";
    EXPECT_FALSE(driver.Engine().IsOver()) << "the AI did not lead the player's side off the field";
    EXPECT_TRUE(driver.Engine().GetActs().IsEmpty());
    EXPECT_EQ(driver.Engine().CurUnit(), unit) << "the player has the unit";
    EXPECT_TRUE(screen.calls.empty());
    EXPECT_FALSE(driver.isCurUnitAI());
}

}  // namespace
