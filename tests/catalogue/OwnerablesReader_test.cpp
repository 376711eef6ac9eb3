/*
 * Checks how a file of ownerable constructions becomes prototypes in the item manager, with their
 * kind, skills, scouting, message picture, avatars and flag anchors. The sprites and the avatar
 * that the file refers to must be registered before the reader runs, which the fixture does.
 * Refused items and children without an item are followed through the warnings. The supported
 * device scales decide which flag anchors are kept, so the same file is read under two scale
 * settings.
 */
#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <vector>

#include "ReaderTestSupport.h"
#include "catalogue/CnstProtos.h"
#include "catalogue/ItemMgr.h"
#include "catalogue/OwnerablesReader.h"
#include "core/TypeAware.h"
#include "game/GameState.h"
#include "resources/DeviceMgr.h"
#include "resources/SpriteMgr.h"

namespace {

using reader_tests::NotANameWarning;
using reader_tests::RunOn;
using reader_tests::Warnings;
using testing_support::FixturePath;
using testing_support::LogCapture;

constexpr const char* kGroup = "ownerables_loading";

using Entry = reader_tests::AvatarEntry;
using reader_tests::Entries;

class OwnerablesReaderTest : public ::testing::Test {
protected:
    void SetUp() override {
        ResetAll();
        // Takes sprite number 0, so that icons.mine gets 1 and its number cannot be confused with
        // the 0 that stands for an empty picture name.
        gSpriteMgr.add(nullptr, L"cnst.other_2x", false, {}, {});
        gSpriteMgr.add(nullptr, L"icons.mine", false, {}, {});
        // The avatar changes the pass value of its own anchor cell, which makes that cell appear
        // among the cover cells of a construction using it.
        ItemMgr().AvatarMgr().AddAvatar(L"mine_pic", L"OBJ_MINE")->AddPassMod(0, 0, -2);
    }
    void TearDown() override { ResetAll(); }
    static void ResetAll() {
        ResetGameState();
        gDeviceMgr.Reset();
    }
    // Looks a prototype up for a chained check. An unknown id records a failure and yields an
    // empty fallback instead of a null reference, so the remaining checks still run. The fallback
    // is static because a reference to it is returned.
    static const iOwnCnstT& Own(const wchar_t* id) {
        const iOwnCnstT* p = ItemMgr().getOwnCnstProto(id);
        EXPECT_NE(p, nullptr) << iWideString(id).toUTF().Std();
        static const iOwnCnstT_FurtSkill none(L"", 0, L"", 0, 0, iFurtSkills());
        return p ? *p : none;
    }
};

TEST_F(OwnerablesReaderTest, ItemsBuildTheirKindNumberedInFileOrder) {
    LogCapture log;
    ASSERT_TRUE(RunOn<xmlOwnerablesReader>("ownerables/ownerables.xml"));
    // Four prototypes are stored, yet their numbers are 0, 1, 2 and 4, so the count must not be
    // taken as the next free number.
    EXPECT_EQ(ItemMgr().OwnCnstCount(), 4u) << "mine, tower, lab, post";
    const iOwnCnstT& mine = Own(L"mine");
    EXPECT_EQ(mine.Id(), 0);
    EXPECT_EQ(mine.Type(), OCNST_FURTSKILL);
    EXPECT_EQ(mine.NameKey(), L"OWN_MINE") << "the repeat is dropped; the first stays";
    EXPECT_EQ(mine.MessageKey(), L"OWN_MINE_MSG");
    ASSERT_NE(DynamicCast<iOwnCnstT_FurtSkill>(&mine), nullptr);
    // Starts from all zeros and sets one value; comparing the whole set also proves that no other
    // skill was given an amount.
    iFurtSkills gold;
    gold[FSK_MIN_GOLD] = 1000;
    EXPECT_EQ(DynamicCast<iOwnCnstT_FurtSkill>(&mine)->FurtSkills(), gold) << "one amount and 47 zeros";

    EXPECT_EQ(Own(L"tower").Id(), 1);
    EXPECT_EQ(Own(L"tower").Type(), OCNST_BASIC);
    // A basic construction is not of the skill class, so the cast gives null. Code that wants
    // skills has to test for that.
    EXPECT_EQ(DynamicCast<iOwnCnstT_FurtSkill>(&Own(L"tower")), nullptr);
    const auto* lab = DynamicCast<iOwnCnstT_FurtSkill>(&Own(L"lab"));
    ASSERT_NE(lab, nullptr) << "a number in place of a name";
    EXPECT_EQ(lab->Id(), 2);
    EXPECT_EQ(lab->FurtSkills()[FSK_ATTACK], 2);
    EXPECT_EQ(lab->FurtSkills()[FSK_SEAFARING], -5);
    EXPECT_EQ(Own(L"post").Id(), 4) << "the dropped repeat built a prototype and used up number 3";
    // Its type 2 lies outside 0..1, so no prototype was made for it.
    EXPECT_EQ(ItemMgr().getOwnCnstProto(L"shrine"), nullptr);
    EXPECT_EQ(ItemMgr().getOwnCnstProtoName(&Own(L"lab")), L"lab");
}

// The replacement comes after the value is cut to eight bits: 256 becomes 0 and then 4, while 3 is
// kept.
TEST_F(OwnerablesReaderTest, ScoutingOfZeroBecomesFour) {
    LogCapture log;
    ASSERT_TRUE(RunOn<xmlOwnerablesReader>("ownerables/ownerables.xml"));
    EXPECT_EQ(Own(L"mine").Scouting(), 4) << "0";
    EXPECT_EQ(Own(L"tower").Scouting(), 4) << "256 keeps its low 8 bits, 0";
    EXPECT_EQ(Own(L"lab").Scouting(), 4) << "absent";
    EXPECT_EQ(Own(L"post").Scouting(), 3);
}

TEST_F(OwnerablesReaderTest, MessagePicturesAreLookedUpByTheirWholeName) {
    LogCapture log;
    ASSERT_TRUE(RunOn<xmlOwnerablesReader>("ownerables/ownerables.xml"));
    EXPECT_EQ(Own(L"mine").MessageIcon(), 1u);
    EXPECT_EQ(Own(L"tower").MessageIcon(), 0u) << "empty: no picture";
    // A picture that is named but not registered gives kNoSprite, which differs from the 0 of an
    // empty name.
    EXPECT_EQ(Own(L"lab").MessageIcon(), iSpriteMgr::kNoSprite);
    EXPECT_EQ(log.CountContaining("icons.missing"), 1u) << "the catalogue reports it";
}

TEST_F(OwnerablesReaderTest, PicturesAndFlagsGoToTheirOwnItemOnly) {
    // Set before the reader runs; with the default range the same file gives other anchors, as the
    // single-scale test shows.
    gDeviceMgr.setSupportedScaleRange(RESOLUTION_2X, RESOLUTION_4X);
    LogCapture log;
    ASSERT_TRUE(RunOn<xmlOwnerablesReader>("ownerables/ownerables.xml"));
    const uint16_t pic = ItemMgr().AvatarMgr().getId(L"mine_pic");
    // An entry is the avatar's number and its cell. The avatar affects its anchor (0, 0), so
    // placed at (1, -1) it covers (1, -1).
    EXPECT_EQ(Entries(Own(L"mine")), (std::vector<Entry>{{pic, 1, -1}})) << "nosuch is refused";
    EXPECT_EQ(Own(L"mine").CoverCells(), (std::vector<iCoverHolder::iCoverEntry>{{1, -1}}));
    EXPECT_EQ(Own(L"mine").FlagOffset(RESOLUTION_1X), iPoint(0, 0)) << "1x is not supported";
    EXPECT_EQ(Own(L"mine").FlagOffset(RESOLUTION_2X), iPoint(-12, -22));
    EXPECT_EQ(Own(L"mine").FlagOffset(RESOLUTION_4X), iPoint(-24, -44));
    EXPECT_EQ(Own(L"tower").FlagOffset(RESOLUTION_2X), iPoint(3, 4));
    EXPECT_EQ(Own(L"tower").FlagOffset(RESOLUTION_4X), iPoint(0, 0)) << "absent";
    EXPECT_TRUE(Own(L"post").Avatars().empty());

    // After a refused item there is no current ownerable. The two avatars and the flag anchor
    // inside the shrine are therefore reported one by one and do not fall to the item before it.
    EXPECT_EQ(Warnings(log, kGroup), (std::vector<std::string>{
                                         "Ownerables.Item.FlagOffset without an ownerable, skipped",
                                         NotANameWarning("1"),
                                         NotANameWarning("2"),
                                         "value out of range: 2 (2 not in 0..1), skipped",
                                         "Ownerable 'shrine' skipped with its children",
                                         "Ownerables.Item.Avatar without an ownerable, skipped",
                                         "Ownerables.Item.Avatar without an ownerable, skipped",
                                         "Ownerables.Item.FlagOffset without an ownerable, skipped",
                                     }))
        << log.Dump();
    // An unknown avatar name is logged as an error, not a warning, and costs just that entry: the
    // mine keeps its other avatar.
    std::vector<std::string> errors;
    for (const auto& r : log.Find(logkit::LEVEL_ERROR, kGroup)) errors.push_back(r.message);
    EXPECT_EQ(errors, (std::vector<std::string>{"Avatar 'nosuch' not found; entry at (0, 0) skipped"}));
}

TEST_F(OwnerablesReaderTest, OnASingleScaleDeviceTheOtherAnchorsAreIgnored) {
    LogCapture log;
    ASSERT_TRUE(RunOn<xmlOwnerablesReader>("ownerables/ownerables.xml"));
    // After the reset the device supports 1x alone, so the result is the reverse of the two-scale
    // test: the 1x anchor is kept and the others stay at (0, 0).
    EXPECT_EQ(Own(L"mine").FlagOffset(RESOLUTION_1X), iPoint(-5, -9));
    EXPECT_EQ(Own(L"mine").FlagOffset(RESOLUTION_2X), iPoint(0, 0));
    EXPECT_EQ(Own(L"mine").FlagOffset(RESOLUTION_4X), iPoint(0, 0));
}

TEST_F(OwnerablesReaderTest, LoadFunctionReportsInItsGroup) {
    {
        LogCapture log;
        EXPECT_FALSE(xmlOwnerablesLoadFromFile(iWideString(FixturePath("ownerables/broken.xml"))));
        // Nothing may be left from the broken file, or the summary of the second load would count
        // it.
        EXPECT_EQ(ItemMgr().OwnCnstCount(), 0u);
        EXPECT_EQ(log.Records().back().message, "...failed");
        EXPECT_EQ(log.Records().back().group, kGroup);
    }
    LogCapture log;
    EXPECT_TRUE(xmlOwnerablesLoadFromFile(iWideString(FixturePath("ownerables/ownerables.xml"))));
    EXPECT_EQ(log.Records().back().message, "...loading done");
    EXPECT_EQ(OwnerablesSummary().toUTF().Std(), "ownerables: 4");
}

}  // namespace
