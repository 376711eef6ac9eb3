/*
 * Loads decoration XML fixtures and compares what ends up in the item manager: the avatar entries
 * of a decoration and the map cells they cover. Entries refer to avatars by index, so the fixture
 * registers three avatars before a test runs the reader. The result is read back by string id from
 * global state, which is reset before and after each test. A broken document and an unknown avatar
 * name cover the failure paths.
 */
#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <vector>

#include "ReaderTestSupport.h"
#include "catalogue/DecorationsReader.h"
#include "catalogue/ItemMgr.h"
#include "core/TextMgr.h"
#include "game/GameState.h"
#include "resources/Avatars.h"

namespace {

using reader_tests::RunOn;
using testing_support::FixturePath;
using testing_support::LogCapture;

constexpr const char* kGroup = "decorations_loading";

using Entry = reader_tests::AvatarEntry;
using reader_tests::Entries;
using Cell = std::pair<int, int>;

std::vector<Cell> Cover(const iAvatarsHolder& h) {
    std::vector<Cell> out;
    for (const auto& c : h.CoverCells()) out.emplace_back(c.ox, c.oy);
    return out;
}

class DecorationsReaderTest : public ::testing::Test {
protected:
    void SetUp() override {
        ResetAll();
        // The order of these calls decides the indices that the entries hold, so it must agree
        // with kRock, kHill and kFlower below. The pass modifiers decide the covered cells: one
        // for the rock, two side by side for the hill, none for the flower.
        iAvatarMgr& avatars = ItemMgr().AvatarMgr();
        avatars.AddAvatar(L"rock", L"OBJ_ROCK")->AddPassMod(0, 0, -3);
        iAvatar* hill = avatars.AddAvatar(L"hill", L"OBJ_HILL");
        hill->AddPassMod(0, 0, -3);
        hill->AddPassMod(1, 0, -3);
        avatars.AddAvatar(L"flower", L"OBJ_FLOWER");
    }
    void TearDown() override { ResetAll(); }
    static void ResetAll() {
        ResetGameState();
        gTextMgr.Reset();
    }
    // An unknown id records a non-fatal failure and yields a static empty holder, so the caller's
    // comparisons go on without dereferencing null.
    static const iAvatarsHolder& Decor(const wchar_t* id) {
        const iAvatarsHolder* holder = ItemMgr().getDecorProto(iWideString(id));
        static const iAvatarsHolder none;
        EXPECT_NE(holder, nullptr) << iWideString(id).toUTF().Std();
        return holder ? *holder : none;
    }

    static constexpr int kRock = 0, kHill = 1, kFlower = 2;
};

TEST_F(DecorationsReaderTest, ItemsHoldTheirAvatarsAndTheCellsTheyCover) {
    LogCapture log;
    ASSERT_TRUE(RunOn<xmlDecorationsReader>("decorations/decorations.xml"));
    EXPECT_EQ(ItemMgr().DecorCount(), 4u) << "pair, twice, empty, missing";

    EXPECT_EQ(Entries(Decor(L"pair")), (std::vector<Entry>{{kRock, 0, 0}, {kRock, 1, 0}}));
    EXPECT_EQ(Cover(Decor(L"pair")), (std::vector<Cell>{{0, 0}, {1, 0}}));

    // The position wraps as 70000 - 65536 = 4464, while -1 stays negative because the stored value
    // is signed.
    EXPECT_EQ(Entries(Decor(L"twice")), (std::vector<Entry>{{kHill, 2, 3}, {kFlower, 4464, -1}}))
        << "the second item continues the first; 70000 cut to 16 bits";
    // A covered cell is the entry's position plus the avatar's modifier offset: the hill at (2, 3)
    // with offsets (0, 0) and (1, 0) gives (2, 3) and (3, 3).
    EXPECT_EQ(Cover(Decor(L"twice")), (std::vector<Cell>{{2, 3}, {3, 3}})) << "the flower covers nothing";

    EXPECT_TRUE(Decor(L"empty").Avatars().empty());
    EXPECT_TRUE(Decor(L"empty").CoverCells().empty());

    EXPECT_EQ(ItemMgr().getDecorProto(L"outside"), nullptr) << "an item outside a group is not read";
    EXPECT_EQ(ItemMgr().getDecorProto(L"ignored"), nullptr);
}

TEST_F(DecorationsReaderTest, AnAvatarTheAvatarsFileLacksIsSkippedWithAnError) {
    LogCapture log;
    ASSERT_TRUE(RunOn<xmlDecorationsReader>("decorations/decorations.xml"));
    // Only the unknown entry is dropped; the rock of the same decoration is kept at its negative
    // position.
    EXPECT_EQ(Entries(Decor(L"missing")), (std::vector<Entry>{{kRock, -1, -1}})) << "no 0xFFFF entry";
    EXPECT_EQ(Cover(Decor(L"missing")), (std::vector<Cell>{{-1, -1}}));
    const auto errors = log.Find(logkit::LEVEL_ERROR, kGroup);
    ASSERT_EQ(errors.size(), 1u) << log.Dump();
    EXPECT_EQ(errors[0].message, "Avatar 'nosuch' not found; entry at (4, 4) skipped");
    // The error found above is already one problem, so a total of one rules out further complaints
    // in other groups.
    EXPECT_EQ(log.Problems(), 1u) << log.Dump();
}

TEST_F(DecorationsReaderTest, LoadFunctionReportsInItsGroup) {
    {
        LogCapture log;
        const std::string path = FixturePath("decorations/broken.xml");
        EXPECT_FALSE(xmlDecorationsLoadFromFile(iWideString(path)));
        reader_tests::ExpectLoadFailure(log, kGroup, path, "Start-end tags mismatch at line 5, column 5");
        // A failed load must leave no half-read decoration behind.
        EXPECT_EQ(ItemMgr().DecorCount(), 0u);
    }
    LogCapture log;
    EXPECT_TRUE(xmlDecorationsLoadFromFile(iWideString(FixturePath("decorations/decorations.xml"))));
    EXPECT_EQ(log.Records().back().message, "...loading done");
    EXPECT_EQ(DecorationsSummary().toUTF().Std(), "decorations: 4");
}

}  // namespace
