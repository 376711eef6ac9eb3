// A player's mineral sets, hero limit and tavern visitor.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "catalogue/CastleProtos.h"
#include "catalogue/HeroProtos.h"
#include "catalogue/ItemMgr.h"
#include "core/Random.h"
#include "game/GameState.h"
#include "objects/Castle.h"
#include "support/LogCapture.h"
#include "support/RecordingGame.h"
#include "support/SeededRandom.h"
#include "support/WorldFixtures.h"
#include "world/Hero.h"
#include "world/Player.h"

namespace {

using testing_support::LogCapture;
using testing_support::Minerals;

// Checks one player inside a small world: minerals that arrive as a set, the hero limit, and the
// tavern visitor from its draw to its hire or its return. SetUp clears the global state and builds
// a 10 by 10 map with one human player. The hero pool and the castles are state that the player
// reads when it draws, so a test fills the pool and places a castle before it expects a visitor.
class PlayerTavernTest : public ::testing::Test {
protected:
    void SetUp() override {
        ResetGameState();
        ASSERT_TRUE(game.World().InitMap(10, 10));
        // The world takes the player over and red only borrows it, so red must be set again after
        // a reset in the middle of a test.
        red = game.World().AddPlayer(game.World().CreatePlayer(PTM_HUMAN_ONLY, PID_RED, NATION_HIGHMEN, PT_HUMAN));
    }
    void TearDown() override { ResetGameState(); }

    // One pooled hero of each type given, with the cost.
    void Pool(std::initializer_list<HERO_TYPE> types) {
        iHeroesMgr& heroes = ItemMgr().HeroesMgr();
        for (HERO_TYPE type : types) {
            // The running count gives both number and name, so a type listed twice still makes two
            // separate heroes: in an empty catalogue two knights become pooled0 and pooled1.
            auto proto = std::make_unique<iHeroT>(static_cast<uint16_t>(heroes.ProtoCount()),
                                                  L"pooled" + std::to_wstring(heroes.ProtoCount()), L"HERO_NAME", type,
                                                  L"portrait");
            proto->m_cost = Minerals({{MINERAL_GOLD, 100}});
            heroes.AddProto(std::move(proto));
        }
        heroes.InitObjects();
    }
    iCastle* Castle(CTL_TYPE type, const iPoint& pos) {
        // The prototype is looked up by name and made on first use, so a second castle of the same
        // type shares it.
        iCastleT* proto = ItemMgr().getCastleProto(iFormat(L"%s_t", castlenames[type]));
        if (!proto) {
            const uint16_t number = static_cast<uint16_t>(ItemMgr().CastleCount());
            proto = ItemMgr().getCastleProto(ItemMgr().addCastleProto(
                std::make_unique<iCastleT>(number, type, CTLSZ_S, 1, 0, L"t"), iFormat(L"%s_t", castlenames[type])));
        }
        auto castle = std::make_unique<iCastle>(proto, pos, L"CASTLE_NAME_01", iWideString(), false);
        // The owner is set before the world takes the castle, because AddCastle is given no player
        // and the tavern draw depends on what red owns.
        castle->SetOwner(PID_RED);
        return game.World().AddCastle(std::move(castle), false);
    }

    testing_support::SeededRandom seeded{5};
    testing_support::RecordingGame game;
    iPlayer* red = nullptr;
};

TEST_F(PlayerTavernTest, AMineralSetIsAddedWholeAndNoAmountFallsBelowNothing) {
    red->AddMineralSet(Minerals({{MINERAL_GOLD, 500}, {MINERAL_ORE, 3}}));
    game.ClearCalls();
    // Gold would be 500 - 800 = -300 and is held at 0, ore becomes 3 + 2 = 5, and gems stay at 0
    // instead of -1.
    red->AddMineralSet(Minerals({{MINERAL_GOLD, -800}, {MINERAL_ORE, 2}, {MINERAL_GEMS, -1}}));
    EXPECT_EQ(red->Minerals(), Minerals({{MINERAL_ORE, 5}}));
    EXPECT_EQ(game.Calls(), std::vector<std::string>{"OnPlayerMineralsChanged player:0 [500,3,0,0,0,0,0] "
                                                     "[0,5,0,0,0,0,0]"})
        << "one notice and no victory test";
    EXPECT_EQ(red->GetMineral(MINERAL_ORE), 5);
    LogCapture log;
    // The seven minerals are numbered 0 to 6, so 7 is the first value out of range: it reads as 0
    // and leaves one log line.
    EXPECT_EQ(red->GetMineral(static_cast<MINERAL_TYPE>(7)), 0);
    EXPECT_EQ(log.CountContaining("mineral asked: mineral 7 refused"), 1u) << log.Dump();
}

TEST_F(PlayerTavernTest, TheHeroLimitFollowsTheMapSize) {
    const size_t limits[] = {3, 4, 6, 8};
    int x = 0;
    for (int size = 0; size < 4; ++size) {
        game.World().SetMapSize(size);
        // Heroes are kept from one size to the next, so the loop only fills up to one below the
        // limit. Size 0 starts with two heroes and reaches 3 with the next; size 1 adds none here,
        // since the 3 already held are one short of 4.
        while (red->Heroes().size() + 1 < limits[size]) {
            std::unique_ptr<iHero> hero = testing_support::MakeTestHero(L"h" + std::to_wstring(x));
            hero->Init(red, iPoint(x % 10, x / 10), 0, true);
            game.World().AddHero(std::move(hero), red, iPoint(x % 10, x / 10), 0, false, false);
            ++x;
        }
        EXPECT_FALSE(red->ReachedMaxHeroes()) << size;
        std::unique_ptr<iHero> hero = testing_support::MakeTestHero(L"h" + std::to_wstring(x));
        hero->Init(red, iPoint(x % 10, x / 10), 0, true);
        game.World().AddHero(std::move(hero), red, iPoint(x % 10, x / 10), 0, false, false);
        ++x;
        EXPECT_TRUE(red->ReachedMaxHeroes()) << size;
    }
}

TEST_F(PlayerTavernTest, TheVisitorIsOfTheCastlesHeroTypesElseOfAnyOfTheFirstSix) {
    Pool({HERO_TYPE_KNIGHT, HERO_TYPE_WIZARD});
    red->UpdateTavernVisitor(nullptr);
    EXPECT_EQ(red->TavernVisitor(), nullptr) << "no castle, no visitor";

    Castle(CTLT_TOWER, {2, 2});
    red->UpdateTavernVisitor(nullptr);
    ASSERT_NE(red->TavernVisitor(), nullptr);
    // Only the wizard suits the tower, so the knight is the one left in the pool.
    EXPECT_EQ(red->TavernVisitor()->Proto()->Type(), HERO_TYPE_WIZARD);
    EXPECT_EQ(ItemMgr().HeroesMgr().PoolCount(), 1u);

    // A stronghold asks for barbarians first; with none pooled, any of the six will do.
    ResetGameState();
    ASSERT_TRUE(game.World().InitMap(10, 10));
    // The reset also dropped the map and the player, so both are built anew before the pool is
    // filled.
    red = game.World().AddPlayer(game.World().CreatePlayer(PTM_HUMAN_ONLY, PID_RED, NATION_HIGHMEN, PT_HUMAN));
    Pool({HERO_TYPE_KNIGHT});
    Castle(CTLT_STRONGHOLD, {2, 2});
    red->UpdateTavernVisitor(nullptr);
    ASSERT_NE(red->TavernVisitor(), nullptr);
    EXPECT_EQ(red->TavernVisitor()->Proto()->Type(), HERO_TYPE_KNIGHT);

    // The old visitor goes back to the pool when a new one comes.
    iHero* before = red->TavernVisitor();
    // The pool is empty at this point, so the visitor has to be returned before the draw; drawing
    // first would find nobody.
    red->UpdateTavernVisitor(nullptr);
    EXPECT_EQ(red->TavernVisitor(), before) << "the only pooled hero comes back";
    EXPECT_EQ(ItemMgr().HeroesMgr().PoolCount(), 0u);
}

TEST_F(PlayerTavernTest, AHiredVisitorStandsOnTheCastleFacingByItsOrientationAndPaid) {
    // Two heroes are needed: the first is hired and the second can then follow as the next
    // visitor.
    Pool({HERO_TYPE_KNIGHT, HERO_TYPE_KNIGHT});
    iCastle* castle = Castle(CTLT_CITADEL, {4, 4});  // orientation 1
    red->UpdateTavernVisitor(nullptr);
    red->AddMineralSet(Minerals({{MINERAL_GOLD, 150}}));
    iHero* visitor = red->TavernVisitor();
    // The hire costs the pooled hero's 100 gold, which leaves 150 - 100 = 50. The visitor is
    // remembered beforehand because TavernVisitor() names another hero afterwards.
    EXPECT_EQ(red->RecruitTavernVisitor(castle), visitor);
    EXPECT_EQ(visitor->Pos(), iPoint(4, 4));
    EXPECT_EQ(visitor->Angle(), 7);
    EXPECT_EQ(visitor->Owner(), red);
    EXPECT_EQ(red->Minerals()[MINERAL_GOLD], 50);
    EXPECT_EQ(game.World().CellObjects().GetAt(4, 4), visitor);
    EXPECT_EQ(red->CurHero(), visitor);
    EXPECT_NE(red->TavernVisitor(), nullptr);

    LogCapture log;
    EXPECT_EQ(red->RecruitTavernVisitor(nullptr), nullptr);
    EXPECT_EQ(log.CountContaining("player 0: tavern hire refused (no castle)"), 1u) << log.Dump();
}

TEST_F(PlayerTavernTest, APlayerThatGoesReturnsItsVisitorWithoutDrawingAnother) {
    Pool({HERO_TYPE_KNIGHT, HERO_TYPE_KNIGHT});
    Castle(CTLT_CITADEL, {4, 4});
    {
        std::unique_ptr<iPlayer> leaving =
            game.World().CreatePlayer(PTM_HUMAN_ONLY, PID_GREEN, NATION_HIGHMEN, PT_HUMAN);
        // A hero passed in becomes the visitor directly, so this player needs no castle of its
        // own. Null, as in the other tests, asks for a draw.
        leaving->UpdateTavernVisitor(ItemMgr().HeroesMgr().Get(ItemMgr().HeroesMgr().PooledProto(0)->Id()));
        ASSERT_NE(leaving->TavernVisitor(), nullptr);
        ASSERT_EQ(ItemMgr().HeroesMgr().PoolCount(), 1u);
        // The random state is read just before the player is destroyed, so a draw made while the
        // visitor is handed back would show as a changed state.
        const uint32_t state = GameRand().State();
        leaving.reset();
        EXPECT_EQ(GameRand().State(), state);
    }
    EXPECT_EQ(ItemMgr().HeroesMgr().PoolCount(), 2u);
}

}  // namespace
