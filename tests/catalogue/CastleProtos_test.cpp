/*
 * Checks the pool from which castles draw their names, and the castle prototype. Each castle type
 * has its own list of sixteen keys, and GetCastleName removes one at random, falling back to a
 * fixed name when the list is empty or the type is unknown. The draws come from the global
 * generator, so the tests seed it first and compare its state afterwards to count the draws. This
 * matters because an extra draw would shift each later random result of the same game.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "catalogue/CastleProtos.h"
#include "core/Random.h"
#include "support/LogCapture.h"
#include "support/SeededRandom.h"

namespace {

// Both ends are included. Numbers are padded to at least two digits, so 1 gives CASTLE_NAME_01 and
// 128 gives CASTLE_NAME_128.
std::vector<iWideString> Keys(int from, int to) {
    std::vector<iWideString> keys;
    for (int n = from; n <= to; ++n) keys.push_back(iFormat(L"CASTLE_NAME_%02d", n));
    return keys;
}

TEST(CastleNames, EveryTypeStartsWithItsSixteenKeysInOrder) {
    iCastleRepos repos;
    // Type t owns the keys from 16 * t + 1 to 16 * t + 16: the citadel, type 0, has 1 to 16 and
    // the tower, type 2, has 33 to 48.
    EXPECT_EQ(repos.Names(CTLT_CITADEL), Keys(1, 16));
    EXPECT_EQ(repos.Names(CTLT_TOWER), Keys(33, 48));
    EXPECT_EQ(repos.Names(CTLT_RANDOM), Keys(113, 128));
    EXPECT_EQ(repos.Names(CTLT_CITADEL).front(), L"CASTLE_NAME_01");
    EXPECT_EQ(repos.Names(CTLT_RANDOM).back(), L"CASTLE_NAME_128");
}

TEST(CastleNames, EachDrawTakesTheKeyAtTheDrawModuloTheKeysLeft) {
    testing_support::SeededRandom seed(12345);
    iCastleRepos repos;
    std::vector<iWideString> left = Keys(17, 32);
    // A second generator with the same seed predicts the global one draw by draw.
    iRandomGen expected(12345);
    for (int i = 0; i < iCastleRepos::kNamesPerType; ++i) {
        const uint32_t v = expected.Rand();
        // With all 16 keys left, a drawn value of 35 would give index 35 % 16 = 3, which is
        // CASTLE_NAME_20. The key is copied before the erase below removes it from the list.
        const iWideString want = left[v % left.size()];
        left.erase(left.begin() + static_cast<long>(v % left.size()));
        ASSERT_EQ(repos.GetCastleName(CTLT_STRONGHOLD), want) << "draw " << i;
        EXPECT_EQ(repos.Names(CTLT_STRONGHOLD), left);
    }
    // Equal states at the end prove that each name cost exactly one draw.
    EXPECT_EQ(GameRand().State(), expected.State());
    // Other types are untouched.
    EXPECT_EQ(repos.Names(CTLT_TOWER), Keys(33, 48));
}

TEST(CastleNames, TheSeventeenthCastleOfATypeIsNomineWithoutADraw) {
    testing_support::SeededRandom seed(7);
    iCastleRepos repos;
    std::set<std::wstring> drawn;
    for (int i = 0; i < iCastleRepos::kNamesPerType; ++i) drawn.insert(repos.GetCastleName(CTLT_DUNGEON).ToStd());
    EXPECT_EQ(drawn.size(), 16u);  // no key twice
    // Taken once the list is empty; the two calls below must leave it as it is.
    const uint32_t state = GameRand().State();
    EXPECT_EQ(repos.GetCastleName(CTLT_DUNGEON), L"Nomine");
    EXPECT_EQ(repos.GetCastleName(CTLT_DUNGEON), L"Nomine");
    EXPECT_EQ(GameRand().State(), state);
    EXPECT_TRUE(repos.Names(CTLT_DUNGEON).empty());

    // A new game refills every list.
    repos.InitCastles();
    EXPECT_EQ(repos.Names(CTLT_DUNGEON), Keys(49, 64));
}

TEST(CastleNames, TwoPoolsWithOneGeneratorStateGiveTheSameSequence) {
    std::vector<iWideString> first, second;
    {
        testing_support::SeededRandom seed(99);
        iCastleRepos repos;
        for (int i = 0; i < 10; ++i) first.push_back(repos.GetCastleName(CTLT_NECROPOLIS));
    }
    {
        // Seeds the generator again with the same value, as the first block has moved it on by ten
        // draws.
        testing_support::SeededRandom seed(99);
        iCastleRepos repos;
        for (int i = 0; i < 10; ++i) second.push_back(repos.GetCastleName(CTLT_NECROPOLIS));
    }
    EXPECT_EQ(first, second);
}

TEST(CastleNames, ATypeOutsideTheListsIsNomineWithAnErrorAndNoDraw) {
    testing_support::SeededRandom seed(5);
    iCastleRepos repos;
    testing_support::LogCapture log;
    // 8 is the first value past the last castle type, so the set covers below, just above and far
    // above the valid range.
    for (int type : {-1, 8, 1000}) {
        EXPECT_EQ(repos.GetCastleName(static_cast<CTL_TYPE>(type)), L"Nomine") << type;
        EXPECT_TRUE(repos.Names(static_cast<CTL_TYPE>(type)).empty());
    }
    // One error for each of the three types, although both GetCastleName and Names are called with
    // it.
    EXPECT_EQ(log.Count(logkit::LEVEL_ERROR), 3u);
    EXPECT_EQ(GameRand().State(), 5u);
}

TEST(CastlePrototype, TakesItsNameKeyFromTheTypeAndAnswersOnlyItsOwnCookie) {
    iCastleT castle(3, CTLT_FORTRESS, CTLSZ_L, 2, 0, L"fort_entry");
    EXPECT_EQ(castle.NameKey(), L"CASTLE_TYPE_FORTRESS");
    EXPECT_EQ(castle.Id(), 3);
    EXPECT_EQ(castle.Number(), 3);
    EXPECT_EQ(castle.Type(), CTLT_FORTRESS);
    EXPECT_EQ(castle.Size(), CTLSZ_L);
    EXPECT_EQ(castle.Orient(), 2u);
    EXPECT_EQ(castle.Group(), 0);
    EXPECT_EQ(castle.EntryId(), L"fort_entry");

    // The cast is made through the base pointer, so the answer has to come from the object itself
    // and not from its static type.
    const TypeAware* object = &castle;
    EXPECT_EQ(DynamicCast<iCastleT>(object), &castle);
    EXPECT_EQ(DynamicCast<iCnstT>(object), nullptr);

    testing_support::LogCapture log;
    iCastleT bad(1, static_cast<CTL_TYPE>(9), CTLSZ_S, 0, 0, L"bad");
    EXPECT_EQ(bad.NameKey(), L"nullstr");
    EXPECT_EQ(log.Count(logkit::LEVEL_ERROR), 1u);
}

}  // namespace
