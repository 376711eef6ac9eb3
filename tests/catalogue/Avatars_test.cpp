/*
 * Exercises the avatar manager, its avatars and the holder that places them on cells, without any
 * XML. Avatars are created through the global manager, which numbers them in order of creation,
 * and are then filled through the returned pointer. A holder stores avatar indexes with offsets
 * and gathers the covered cells from the avatars' pass modifiers. An avatar must therefore have
 * its modifiers before it is added to a holder in these tests. Refusals are checked by the return
 * value, the log and the unchanged contents.
 */
#include <gtest/gtest.h>

#include <vector>

#include "catalogue/AvatarsHolder.h"
#include "catalogue/ItemMgr.h"
#include "core/TextMgr.h"
#include "game/GameState.h"
#include "resources/Avatars.h"
#include "resources/DeviceMgr.h"
#include "support/LogCapture.h"

namespace {

using Cover = iCoverHolder::iCoverEntry;
using Entry = iAvatarsHolder::iAvatarEntry;

class Avatars : public ::testing::Test {
protected:
    // The device is reset too, because the search by sprite depends on which scales it supports.
    void SetUp() override {
        ResetGameState();
        gTextMgr.Reset();
        gDeviceMgr.Reset();
    }
    void TearDown() override {
        ResetGameState();
        gTextMgr.Reset();
        gDeviceMgr.Reset();
    }

    iAvatarMgr& Mgr() { return ItemMgr().AvatarMgr(); }

    // An avatar with pass modifiers at the given cells.
    uint16_t AvatarWithPassMods(const wchar_t* id, std::vector<iPoint> cells) {
        iAvatar* avatar = Mgr().AddAvatar(id, L"AVATAR_NAME");
        for (const iPoint& c : cells) avatar->AddPassMod(static_cast<int16_t>(c.x), static_cast<int16_t>(c.y), 1);
        // The lookup returns the first avatar with this id, so a test must use a new id for each
        // call to get the index of the one just made.
        return Mgr().getId(id);
    }
};

TEST_F(Avatars, IndexesFollowCreationAndARepeatedIdKeepsItsFirst) {
    iAvatar* first = Mgr().AddAvatar(L"tree", L"TREE_NAME");
    iAvatar* second = Mgr().AddAvatar(L"rock", L"ROCK_NAME");
    iAvatar* again = Mgr().AddAvatar(L"tree", L"OTHER_NAME");
    ASSERT_NE(first, nullptr);
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(Mgr().Count(), 3u);
    EXPECT_EQ(Mgr().getId(L"tree"), 0);
    EXPECT_EQ(Mgr().getId(L"rock"), 1);
    // Comparing addresses after two more adds shows that pointers returned by AddAvatar stay valid
    // as the manager grows; callers keep filling avatars through them.
    EXPECT_EQ(&Mgr()[0], first);
    EXPECT_EQ(&Mgr()[1], second);
    EXPECT_EQ(&Mgr()[2], again);
    EXPECT_EQ(Mgr().getId(L"bush"), iAvatarMgr::kNoAvatar);
    // With three avatars the valid indexes are 0 to 2, so 3 is the first one past the end. Find
    // answers null there instead of failing.
    EXPECT_EQ(Mgr().Find(3), nullptr);
    EXPECT_EQ(Mgr().Find(iAvatarMgr::kNoAvatar), nullptr);

    // The name is the text id of the key.
    EXPECT_EQ(gTextMgr.getOrigKey(first->Name()), L"TREE_NAME");
    EXPECT_EQ(gTextMgr.getOrigKey(again->Name()), L"OTHER_NAME");
}

TEST_F(Avatars, SpritesKeepTheirScaleLayerAndOffsetCutTo16Bits) {
    iAvatar* avatar = Mgr().AddAvatar(L"a", L"A");
    // The x offset wraps to 16 bits, 70000 - 65536 = 4464, while -2 fits and keeps its sign.
    avatar->AddSprite(7, RESOLUTION_2X, SPL_OBJECT, iPoint(70000, -2));
    avatar->AddSprite(8, RESOLUTION_2X, SPL_GROUND, iPoint(1, 0));
    avatar->AddSprite(9, RESOLUTION_4X, SPL_PLANTS, iPoint(0, 0));

    const auto& at2x = avatar->Sprites(RESOLUTION_2X);
    ASSERT_EQ(at2x.size(), 2u);
    EXPECT_EQ(at2x[0].sid, 7u);
    EXPECT_EQ(at2x[0].ox, 4464);
    EXPECT_EQ(at2x[0].oy, -2);
    EXPECT_EQ(at2x[0].level, SPL_OBJECT);
    EXPECT_EQ(at2x[1].sid, 8u);
    EXPECT_EQ(avatar->Sprites(RESOLUTION_4X).size(), 1u);
    EXPECT_TRUE(avatar->Sprites(RESOLUTION_1X).empty());

    testing_support::LogCapture log;
    // 3 lies outside the scales in use. Adding with it logs an error and stores nothing, and
    // reading with it, or with -1, gives an empty list.
    avatar->AddSprite(10, static_cast<RESOLUTION_SCALE>(3), SPL_OBJECT, iPoint());
    EXPECT_EQ(log.Count(logkit::LEVEL_ERROR), 1u);
    EXPECT_TRUE(avatar->Sprites(static_cast<RESOLUTION_SCALE>(3)).empty());
    EXPECT_TRUE(avatar->Sprites(static_cast<RESOLUTION_SCALE>(-1)).empty());
}

TEST_F(Avatars, PassModsFlagsAndSoundsKeepTheirOrder) {
    iAvatar* avatar = Mgr().AddAvatar(L"a", L"A");
    avatar->AddPassMod(1, -1, -1);
    // The cast happens here, before the call: 300 - 256 = 44 is what the avatar receives.
    avatar->AddPassMod(0, 2, static_cast<int8_t>(300));
    avatar->AddFlag(3, 4);
    avatar->AddAmbientSoundId(L"wind");
    avatar->AddAmbientSoundId(L"birds");

    ASSERT_EQ(avatar->PassMods().size(), 2u);
    EXPECT_EQ(avatar->PassMods()[0].ox, 1);
    EXPECT_EQ(avatar->PassMods()[0].oy, -1);
    EXPECT_EQ(avatar->PassMods()[0].mod, -1);
    EXPECT_EQ(avatar->PassMods()[1].mod, 44);
    ASSERT_EQ(avatar->Flags().size(), 1u);
    EXPECT_EQ(avatar->Flags()[0].x, 3);
    EXPECT_EQ(avatar->Flags()[0].y, 4);
    ASSERT_EQ(avatar->AmbientSounds().size(), 2u);
    EXPECT_EQ(avatar->AmbientSounds()[0], L"wind");
    EXPECT_EQ(avatar->AmbientSounds()[1], L"birds");
}

TEST_F(Avatars, FindBySpriteTakesOnlySingleSpriteAvatarsAtSupportedScales) {
    gDeviceMgr.setSupportedScaleRange(RESOLUTION_2X, RESOLUTION_4X);
    // Comes first so that it would win the search for sprite 100 if the number of sprites per
    // scale were not checked.
    iAvatar* pair = Mgr().AddAvatar(L"pair", L"P");  // 0: two sprites at every scale
    for (auto scale : {RESOLUTION_1X, RESOLUTION_2X, RESOLUTION_4X}) {
        pair->AddSprite(100, scale, SPL_GROUND, iPoint());
        pair->AddSprite(101, scale, SPL_GROUND, iPoint());
    }
    Mgr().AddAvatar(L"low", L"L")->AddSprite(100, RESOLUTION_1X, SPL_GROUND, iPoint());    // 1: unsupported scale
    Mgr().AddAvatar(L"hole", L"H")->AddSprite(100, RESOLUTION_4X, SPL_GROUND, iPoint());   // 2
    Mgr().AddAvatar(L"hole2", L"H")->AddSprite(100, RESOLUTION_2X, SPL_GROUND, iPoint());  // 3: a later match
    Mgr().AddAvatar(L"zero", L"Z")->AddSprite(0, RESOLUTION_2X, SPL_GROUND, iPoint());     // 4

    // Index 0 has two sprites per scale and index 1 matches only at the unsupported 1x, which
    // leaves 2. The search goes by avatar before scale: otherwise the 2x sprite of index 3 could
    // beat the 4x one of index 2.
    EXPECT_EQ(Mgr().FindAvatarBySprite(100), 2);
    // Sprite id 0 is an ordinary id, not a mark for a missing sprite.
    EXPECT_EQ(Mgr().FindAvatarBySprite(0), 4);
    // Nothing found is told apart from avatar 0.
    EXPECT_EQ(Mgr().FindAvatarBySprite(101), iAvatarMgr::kNoAvatar);
    EXPECT_EQ(Mgr().FindAvatarBySprite(555), iAvatarMgr::kNoAvatar);
    iAvatarMgr empty;
    EXPECT_EQ(empty.FindAvatarBySprite(100), iAvatarMgr::kNoAvatar);
}

TEST_F(Avatars, AHolderCoversThePassModCellsOfItsAvatarsMovedByTheirOffsets) {
    const uint16_t wide = AvatarWithPassMods(L"wide", {{0, 0}, {1, 0}});
    const uint16_t bare = AvatarWithPassMods(L"bare", {});

    iAvatarsHolder holder;
    EXPECT_TRUE(holder.AddAvatar(wide, 2, 3));
    // Each modifier cell is moved by the holder's offset: (0, 0) and (1, 0) at offset (2, 3)
    // become (2, 3) and (3, 3).
    EXPECT_EQ(holder.CoverCells(), (std::vector<Cover>{{2, 3}, {3, 3}}));
    EXPECT_TRUE(holder.AddAvatar(wide, 2, 3));
    // Overlapping cells are not merged, so an avatar added twice is listed twice. Code that counts
    // cover cells has to expect repeats.
    EXPECT_EQ(holder.CoverCells(), (std::vector<Cover>{{2, 3}, {3, 3}, {2, 3}, {3, 3}}));
    EXPECT_TRUE(holder.AddAvatar(bare, -1, 0));
    // An avatar without pass modifiers is recorded as an entry but covers nothing, so the count
    // stays at 4.
    EXPECT_EQ(holder.CoverCells().size(), 4u);
    EXPECT_EQ(holder.Avatars(), (std::vector<Entry>{{wide, 2, 3}, {wide, 2, 3}, {bare, -1, 0}}));

    // A plain value: a copy does not follow the original.
    iAvatarsHolder copy = holder;
    holder.AddAvatar(wide, 0, 0);
    EXPECT_EQ(copy.AvatarsCount(), 3u);
    EXPECT_EQ(copy.CoverCells().size(), 4u);
    EXPECT_EQ(holder.AvatarsCount(), 4u);
}

TEST_F(Avatars, AHolderRefusesIndexesThatNameNoAvatarInTheCallersGroup) {
    AvatarWithPassMods(L"one", {{0, 0}});
    iAvatarsHolder holder;
    testing_support::LogCapture log;

    EXPECT_FALSE(holder.AddAvatar(iAvatarMgr::kNoAvatar, 1, 1, "decorations_loading"));
    // Only index 0 exists here, so 1 is the nearest index that names no avatar.
    EXPECT_FALSE(holder.AddAvatar(1, 0, 0, "decorations_loading"));
    // Errors go to the group given by the caller, so that a bad index is reported under the loader
    // that supplied it.
    EXPECT_EQ(log.Count(logkit::LEVEL_ERROR, "decorations_loading"), 2u) << log.Dump();

    EXPECT_FALSE(holder.AddAvatarById(L"missing", 0, 0, "ownerables_loading"));
    EXPECT_EQ(log.Count(logkit::LEVEL_ERROR, "ownerables_loading"), 1u);
    EXPECT_EQ(log.CountContaining("Avatar 'missing' not found"), 1u);
    // A refused add leaves neither an entry nor cells, and the same holder still accepts a valid
    // avatar afterwards.
    EXPECT_EQ(holder.AvatarsCount(), 0u);
    EXPECT_TRUE(holder.CoverCells().empty());

    EXPECT_TRUE(holder.AddAvatarById(L"one", 4, 5, "ownerables_loading"));
    EXPECT_EQ(holder.Avatars(), (std::vector<Entry>{{0, 4, 5}}));
    EXPECT_EQ(holder.CoverCells(), (std::vector<Cover>{{4, 5}}));
}

TEST_F(Avatars, IndexesStopBelowThePathElementMarksOfACellWord) {
    // Ids may repeat, so one id is enough to reach the limit. Each add up to kMaxAvatars must
    // succeed.
    for (size_t i = 0; i < iAvatarMgr::kMaxAvatars; ++i) ASSERT_NE(Mgr().AddAvatar(L"same", L"N"), nullptr);
    testing_support::LogCapture log;
    EXPECT_EQ(Mgr().AddAvatar(L"last", L"N"), nullptr);
    EXPECT_EQ(log.Count(logkit::LEVEL_ERROR), 1u);
    // The refused add changes nothing: the count stays at the limit and the new id cannot be
    // found.
    EXPECT_EQ(Mgr().Count(), iAvatarMgr::kMaxAvatars);
    EXPECT_EQ(Mgr().getId(L"last"), iAvatarMgr::kNoAvatar);
}

}  // namespace
