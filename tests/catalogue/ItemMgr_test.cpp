/*
 * Drives the catalogue manager that ItemMgr() returns: registering prototypes, finding them by
 * number or name, and clearing them. Ids are handed out in order of registration, so the numbers
 * expected below hold just because the fixture resets the game state, device and text managers
 * around each test. Names are a second index over the same prototypes, and a repeated name leads
 * to the first one registered. The closing tests cover what outlives Cleanup and what a reset of
 * the game state discards.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "catalogue/ItemMgr.h"
#include "core/TextMgr.h"
#include "game/GameState.h"
#include "resources/DeviceMgr.h"
#include "support/LogCapture.h"

namespace {

class ItemManager : public ::testing::Test {
protected:
    // Resetting before the test as well as after it makes the first id 0 even when something
    // outside this fixture left prototypes behind.
    void SetUp() override {
        ResetGameState();
        gDeviceMgr.Reset();
        gTextMgr.Reset();
    }
    void TearDown() override {
        ResetGameState();
        gDeviceMgr.Reset();
        gTextMgr.Reset();
    }

    // The elements differ just in their pass value, which is how a test tells which of several
    // prototypes a look-up returned.
    static std::unique_ptr<iPathElT> PathEl(int32_t pass = 0) {
        return std::make_unique<iPathElT>(L"PATH", PET_ROAD, L"common.path", SPL_GROUND, pass);
    }
    // Type and group are the two values AlterCtlNation matches on, so they are the ones a test can
    // choose.
    static std::unique_ptr<iCastleT> Castle(CTL_TYPE type, uint16_t group = 0) {
        return std::make_unique<iCastleT>(1, type, CTLSZ_M, 0, group, L"entry");
    }
};

TEST_F(ItemManager, PathElementsAndCastlesAreNumberedAndANameKeepsItsFirst) {
    iItemMgr& mgr = ItemMgr();
    testing_support::LogCapture log;
    EXPECT_EQ(mgr.addPathElProto(PathEl(1), L"road"), 0);
    EXPECT_EQ(mgr.addPathElProto(PathEl(2), L"river"), 1);
    // Clearing here limits the warning count below to the third add, the one that repeats a name.
    log.Clear();
    // The repeat still gets the next number, 2, while the name stays with number 0: by name the
    // pass is 1, by number 2 it is 3.
    EXPECT_EQ(mgr.addPathElProto(PathEl(3), L"road"), 2);
    EXPECT_EQ(log.Count(logkit::LEVEL_WARN, "resources_manager"), 1u);
    EXPECT_EQ(mgr.PathElCount(), 3u);
    EXPECT_EQ(mgr.getPathElProtoId(L"road"), 0);
    EXPECT_EQ(mgr.getPathElProto(L"road")->Pass(), 1);
    EXPECT_EQ(mgr.getPathElProto(2)->Pass(), 3);
    EXPECT_EQ(mgr.getPathElProtoId(L"wall"), iItemMgr::kNoId);
    EXPECT_EQ(mgr.getPathElProto(L"wall"), nullptr);

    // Castles have their own numbering, starting at 0 although three path elements are already
    // registered.
    EXPECT_EQ(mgr.addCastleProto(Castle(CTLT_TOWER), L"Tower_a"), 0);
    EXPECT_EQ(mgr.addCastleProto(Castle(CTLT_DUNGEON), L"Tower_a"), 1);
    EXPECT_EQ(mgr.CastleCount(), 2u);
    EXPECT_EQ(mgr.getCastleProtoId(L"Tower_a"), 0);
    EXPECT_EQ(mgr.getCastleProto(L"Tower_a")->Type(), CTLT_TOWER);
    EXPECT_EQ(mgr.getCastleProto(1)->Type(), CTLT_DUNGEON);
    EXPECT_EQ(mgr.getCastleProto(L"Tower_b"), nullptr);
    EXPECT_EQ(mgr.getCastleProtoId(L"Tower_b"), iItemMgr::kNoId);
}

TEST_F(ItemManager, PathElementsStopWhereACellCanNoLongerTellThemApart) {
    iItemMgr& mgr = ItemMgr();
    {
        testing_support::LogCapture quiet;  // every path sprite is missing here
        for (int i = 0; i < 256; ++i) ASSERT_EQ(mgr.addPathElProto(PathEl(), iFormat(L"p%d", i)), i);
    }
    // A fresh capture, opened after the quiet one has closed, so the single error belongs to the
    // refused element alone.
    testing_support::LogCapture log;
    // Numbers 0 to 255 are taken; the next would be 256, the first that does not fit in eight
    // bits. The refusal also leaves the name unregistered.
    EXPECT_EQ(mgr.addPathElProto(PathEl(), L"p256"), iItemMgr::kNoId);
    EXPECT_EQ(log.Count(logkit::LEVEL_ERROR, "resources_manager"), 1u);
    EXPECT_EQ(mgr.PathElCount(), 256u);
    EXPECT_EQ(mgr.getPathElProtoId(L"p256"), iItemMgr::kNoId);
}

TEST_F(ItemManager, AlterCtlNationFindsTheFirstPrototypeOfTheGroupAndType) {
    iItemMgr& mgr = ItemMgr();
    // Group 0 holds 0, 2 and 3, group 1 holds 1 and 4. A search that ignored the group would
    // answer 1 for every tower look-up.
    mgr.addCastleProto(Castle(CTLT_CITADEL, 0), L"c0");     // 0
    mgr.addCastleProto(Castle(CTLT_TOWER, 1), L"c1");       // 1
    mgr.addCastleProto(Castle(CTLT_TOWER, 0), L"c2");       // 2
    mgr.addCastleProto(Castle(CTLT_TOWER, 0), L"c3");       // 3
    mgr.addCastleProto(Castle(CTLT_NECROPOLIS, 1), L"c4");  // 4

    EXPECT_EQ(mgr.AlterCtlNation(0, CTLT_TOWER), 2);
    // Castle 3 is itself a tower of group 0, yet the answer is 2: the search starts from the
    // lowest number and does not prefer the id given.
    EXPECT_EQ(mgr.AlterCtlNation(3, CTLT_TOWER), 2);
    EXPECT_EQ(mgr.AlterCtlNation(4, CTLT_TOWER), 1);
    EXPECT_EQ(mgr.AlterCtlNation(1, CTLT_NECROPOLIS), 4);
    // No prototype of the group has the type: the id given.
    EXPECT_EQ(mgr.AlterCtlNation(0, CTLT_NECROPOLIS), 0);
    EXPECT_EQ(mgr.AlterCtlNation(4, CTLT_KREMLIN), 4);
    // An id that names no prototype comes back unchanged.
    EXPECT_EQ(mgr.AlterCtlNation(9, CTLT_TOWER), 9);
}

TEST_F(ItemManager, ARepeatedDecorationIdContinuesTheFirstHolder) {
    iItemMgr& mgr = ItemMgr();
    // The avatar covers its own anchor cell, so each placement in the holder adds one cover cell
    // at the place where it is put: (0, 0) and then (1, 0).
    mgr.AvatarMgr().AddAvatar(L"stone", L"STONE")->AddPassMod(0, 0, 1);
    iAvatarsHolder* first = mgr.addDecorProto(L"stones");
    first->AddAvatar(0, 0, 0);
    iAvatarsHolder* again = mgr.addDecorProto(L"stones");
    EXPECT_EQ(again, first);
    again->AddAvatar(0, 1, 0);
    // A holder without avatars still counts as a decoration and can be found, unlike an id that
    // was never added.
    mgr.addDecorProto(L"empty");

    EXPECT_EQ(mgr.DecorCount(), 2u);
    ASSERT_NE(mgr.getDecorProto(L"stones"), nullptr);
    EXPECT_EQ(mgr.getDecorProto(L"stones")->AvatarsCount(), 2u);
    EXPECT_EQ(mgr.getDecorProto(L"stones")->CoverCells(), (std::vector<iCoverHolder::iCoverEntry>{{0, 0}, {1, 0}}));
    EXPECT_EQ(mgr.getDecorProto(L"empty")->AvatarsCount(), 0u);
    EXPECT_EQ(mgr.getDecorProto(L"none"), nullptr);
}

TEST_F(ItemManager, UnknownConstructionsAnswerNothingQuietly) {
    iItemMgr& mgr = ItemMgr();
    testing_support::LogCapture log;
    EXPECT_EQ(mgr.getVisCnstProto(L"mill"), nullptr);
    EXPECT_EQ(mgr.getOwnCnstProto(L"mine"), nullptr);
    EXPECT_EQ(mgr.getVisCnstProtoName(nullptr), L"");
    EXPECT_EQ(mgr.getOwnCnstProtoName(nullptr), L"");
    EXPECT_EQ(mgr.VisCnstCount(), 0u);
    // Counts records of every level and group, so even a debug line for a failed look-up would
    // fail the test.
    EXPECT_EQ(log.Records().size(), 0u);
}

TEST_F(ItemManager, GameEndWithoutAGameStartDoesNothing) {
    iItemMgr& mgr = ItemMgr();
    // The hero prototype is there to be lost: an OnGameEnd that cleaned up without a matching
    // start would bring the count to 0.
    mgr.HeroesMgr().AddProto(std::make_unique<iHeroT>(0, L"h", L"H", HERO_TYPE_KNIGHT, L"p"));
    EXPECT_FALSE(mgr.HeroObjectsCreated());
    mgr.OnGameEnd();
    EXPECT_FALSE(mgr.HeroObjectsCreated());
    EXPECT_EQ(mgr.HeroesMgr().ProtoCount(), 1u);
}

TEST_F(ItemManager, CleanupFreesPrototypesButKeepsDecorationsAvatarsAndCastleNames) {
    iItemMgr& mgr = ItemMgr();
    mgr.addPathElProto(PathEl(), L"road");
    mgr.addCastleProto(Castle(CTLT_TOWER), L"t");
    mgr.ArtifactMgr().add(std::make_unique<iArtT_Arrow>(L"a", L"", L"", 1, AAT_MISC, 0, SECSK_NONE), L"a");
    mgr.HeroesMgr().AddProto(std::make_unique<iHeroT>(0, L"h", L"H", HERO_TYPE_KNIGHT, L"p"));
    mgr.AvatarMgr().AddAvatar(L"av", L"AV");
    mgr.addDecorProto(L"d");
    // Drawing a name changes the tower list before Cleanup, so the 15 names left at the end show
    // that the list was not refilled.
    mgr.CastleRepos().GetCastleName(CTLT_TOWER);

    mgr.Cleanup();
    EXPECT_EQ(mgr.PathElCount(), 0u);
    // The name index has to be emptied along with the prototypes, or an old name would lead to a
    // number that no longer exists.
    EXPECT_EQ(mgr.getPathElProtoId(L"road"), iItemMgr::kNoId);
    EXPECT_EQ(mgr.CastleCount(), 0u);
    EXPECT_EQ(mgr.getCastleProto(L"t"), nullptr);
    EXPECT_EQ(mgr.ArtifactMgr().Count(), 0u);
    EXPECT_EQ(mgr.HeroesMgr().ProtoCount(), 0u);
    EXPECT_EQ(mgr.AvatarMgr().Count(), 1u);
    EXPECT_EQ(mgr.DecorCount(), 1u);
    EXPECT_EQ(mgr.CastleRepos().Names(CTLT_TOWER).size(), 15u);
}

TEST_F(ItemManager, TheAccessorGivesOneInstanceUntilTheGameStateIsReset) {
    iItemMgr* first = &ItemMgr();
    EXPECT_EQ(&ItemMgr(), first);
    ItemMgr().addDecorProto(L"kept");
    EXPECT_EQ(ItemMgr().DecorCount(), 1u);

    ResetGameState();
    // The new instance is recognised by its contents, not its address, because a new object may be
    // placed where the old one was. The pointer taken above is not used after the reset.
    EXPECT_EQ(ItemMgr().DecorCount(), 0u);
    EXPECT_EQ(ItemMgr().CastleRepos().Names(CTLT_CITADEL).size(), 16u);
}

}  // namespace
