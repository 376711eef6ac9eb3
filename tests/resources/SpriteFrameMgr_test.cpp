// Interface picture names, the frames the builders fetch, the battle side's picture
// and the check of every interface picture.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/CastleDesc.h"
#include "core/CreatureDesc.h"
#include "platform/engine/Action.h"
#include "platform/engine/ActionManager.h"
#include "platform/engine/Director.h"
#include "platform/engine/Scheduler.h"
#include "platform/engine/Sprite.h"
#include "platform/engine/SpriteFrameCache.h"
#include "resources/DeviceMgr.h"
#include "resources/SpriteFrameMgr.h"
#include "resources/SpriteMgr.h"
#include "support/LogCapture.h"

namespace {

using M = SpriteFrameMgr;

// The managers, caches and descriptor tables these tests fill are globals of the whole process, so
// whatever one test puts in would still be there for the next. The fixture clears them on both
// sides of each test and offers AddFrame to place pictures in the frame cache.
class InterfaceFrames : public ::testing::Test {
protected:
    void SetUp() override { ResetAll(); }
    void TearDown() override { ResetAll(); }
    // Runs before as well as after a test, so a test neither inherits state nor leaves any. A new
    // global that a test changes has to be added here: the flag offsets and the two descriptor
    // resets are in the list because tests below write to those tables directly.
    static void ResetAll() {
        engine::ActionManager::Instance().Reset();
        engine::Scheduler::Instance().Reset();
        engine::SpriteFrameCache::Instance().RemoveSpriteFrames();
        engine::Director::Instance().Reset();
        gSpriteMgr.Reset();
        gDeviceMgr.Reset();
        SpriteFrameMgr::ResetHeroFlagOffsets();
        ResetCreatureDescriptors();
        ResetCastleDescriptors();
    }
    // The frame covers its whole untrimmed size with a zero offset, so w and h are also the size
    // the picture reports. The local shared_ptr ends with the call and the cache is what keeps the
    // frame, so the returned pointer serves for comparison only until RemoveSpriteFrames.
    static engine::SpriteFrame* AddFrame(const iWideString& name, float w = 8, float h = 8) {
        auto texture = std::make_shared<engine::Texture2D>("ui.png", 512, 512);
        auto frame = std::make_shared<engine::SpriteFrame>(texture, engine::Rect{{0, 0}, {w, h}}, false,
                                                           engine::Point{}, engine::Size{w, h});
        engine::SpriteFrameCache::Instance().AddSpriteFrame(frame, name.toUTF().Std());
        return frame.get();
    }
};

// Each row pairs one call of a builder with the exact name it must give. The rows need no frames
// in the cache, since the builders only put text together.
TEST_F(InterfaceFrames, NamesAreBuiltFromTheGameValues) {
    // The card name takes its last part from sprite, the background name from nation: in the rows
    // below NATION_HIGHMEN gives "cit" and NATION_NEUTRAL gives "neu". The two creatures thus
    // differ in both fields.
    CREAT_DESC[CREAT_PEASANT].sprite = L"peasant";
    CREAT_DESC[CREAT_PEASANT].nation = NATION_HIGHMEN;
    CREAT_DESC[CREAT_GORYNYCH].sprite = L"gorynych";
    CREAT_DESC[CREAT_GORYNYCH].nation = NATION_NEUTRAL;
    CTL_CONST_SPRITES[CTLT_TOWER][CTLCNST_DWEL_CITD_L2] = L"tow_dwelling2";

    // The call is kept as a function and not as a finished string, so that it runs inside the
    // loop, after the log capture has begun.
    struct Case {
        std::function<iWideString()> build;
        const wchar_t* expected;
    };
    // Several rows fix details that are easy to break. The luck value is written with its sign, so
    // -2 gives "icon-luck-2-press" and 3 gives "icon-luck3". The language is put in lower case,
    // "RU" becoming "ru". Levels count from 1, basic being lvl1 and expert lvl3. Large spell icons
    // lie under "spellbook/" while the extra large ones have no folder.
    const Case cases[] = {
        {[] { return M::BattleHexName(M::BHT_GRID); }, L"hex-grid.png"},
        {[] { return M::BattleHexName(M::BHT_AVAILABLE); }, L"hex-avail.png"},
        {[] { return M::MonsterCardName(CREAT_PEASANT, true); }, L"monstercards-big/peasant.png"},
        {[] { return M::MonsterCardName(CREAT_GORYNYCH, false); }, L"monstercards-small/gorynych.png"},
        {[] { return M::MonsterStatBgName(CREAT_PEASANT, true); }, L"monstercards-big/statsbg-cit.png"},
        {[] { return M::MonsterStatBgName(CREAT_GORYNYCH, false); }, L"monstercards-small/statsbg-neu.png"},
        {[] { return M::CastleIconName(CTLT_CITADEL); }, L"garrison/castle-cit.png"},
        {[] { return M::CastleIconName(CTLT_RANDOM); }, L"garrison/castle-ran.png"},
        {[] { return M::BuildingThumbName(CTLT_TOWER, CTLCNST_DWEL_CITD_L2); }, L"thumbs/tow_dwelling2.png"},
        {[] { return M::ExpIconName(); }, L"prskills/icon-exp.png"},
        {[] { return M::ManaIconName(); }, L"prskills/icon-mana.png"},
        {[] { return M::TravelPtsIconName(); }, L"prskills/icon-travelpoints.png"},
        {[] { return M::PrskillIconName(PRSKILL_ATTACK); }, L"prskills/icon-attack.png"},
        {[] { return M::PrskillIconName(PRSKILL_POWER); }, L"prskills/icon-spellpower.png"},
        {[] { return M::FurtSkillIconName(FSK_DEFENCE); }, L"prskills/icon-defence.png"},
        {[] { return M::FurtSkillIconName(FSK_KNOWLEDGE); }, L"prskills/icon-knowledge.png"},
        {[] { return M::SecSkillIconName(SECSK_ESTATES); }, L"sskills/sskills-estates.png"},
        {[] { return M::SecSkillIconName(SECSK_ARMORER); }, L"sskills/sskills-armorer.png"},
        {[] { return M::SecSkillLevelIconName(SSLVL_BASIC); }, L"sskills/sskills-lvl1.png"},
        {[] { return M::SecSkillLevelIconName(SSLVL_EXPERT); }, L"sskills/sskills-lvl3.png"},
        {[] { return M::SpellIconName(MSP_MAGICARROW, M::SIT_LARGE); }, L"spellbook/spell-L-MAGICARROW.png"},
        {[] { return M::SpellIconName(MSP_SUMMONSPRITES, M::SIT_EXTRA_LARGE); }, L"spell-XL-SUMMONSPRITES.png"},
        {[] { return M::LuckIconName(-2, true); }, L"prskills/icon-luck-2-press.png"},
        {[] { return M::LuckIconName(3, false); }, L"prskills/icon-luck3.png"},
        {[] { return M::MoraleIconName(0, true); }, L"prskills/icon-morale0-press.png"},
        {[] { return M::MoraleIconName(-3, false); }, L"prskills/icon-morale-3.png"},
        {[] { return M::FlagName(L"en"); }, L"dialogs/settings-en.png"},
        {[] { return M::FlagName(L"RU"); }, L"dialogs/settings-ru.png"},
        {[] { return M::KeyguardGemName(0); }, L"keyguards/keyguard-gem-red.png"},
        {[] { return M::KeyguardGemName(4); }, L"keyguards/keyguard-gem-purple.png"},
        {[] { return M::MineralName(MINERAL_GOLD, false); }, L"resources/res-gold.png"},
        {[] { return M::MineralName(MINERAL_SULFUR, true); }, L"resources/res-sulfur-L.png"},
    };
    testing_support::LogCapture log;
    for (const Case& c : cases) EXPECT_EQ(c.build().ToStd(), c.expected);
    // A right name is not enough: a value inside its table must also be answered without a warning
    // or an error.
    EXPECT_EQ(log.Problems(), 0u) << log.Dump();
}

// Covers both ends of the tables, -1 and the COUNT values, together with the enumerators that
// stand for nothing, such as SECSK_NONE. The answer has to be an empty name, not a read outside
// the table.
TEST_F(InterfaceFrames, ValuesOutsideTheirTablesGiveNoNameWithAWarning) {
    CREAT_DESC[CREAT_PEASANT].sprite = L"peasant";
    // The creature itself is valid here and only its nation is not. MonsterStatBgName therefore
    // has to check the value it reads from the descriptor as well as the creature it is given.
    CREAT_DESC[CREAT_PEASANT].nation = 9;
    const std::function<iWideString()> cases[] = {
        [] { return M::MonsterCardName(CREAT_UNKNOWN, true); },
        [] { return M::MonsterCardName(static_cast<CREATURE_TYPE>(CREAT_COUNT), false); },
        [] { return M::MonsterStatBgName(CREAT_PEASANT, true); },
        [] { return M::CastleIconName(static_cast<CTL_TYPE>(CTLT_COUNT)); },
        [] { return M::BuildingThumbName(CTLT_CITADEL, static_cast<CTL_CONSTR>(CTLCNST_COUNT)); },
        [] { return M::BuildingThumbName(static_cast<CTL_TYPE>(-1), CTLCNST_DWEL_CITD_L1); },
        [] { return M::PrskillIconName(static_cast<PRSKILL_TYPE>(PRSKILL_COUNT)); },
        [] { return M::SecSkillIconName(SECSK_NONE); },
        [] { return M::SecSkillLevelIconName(static_cast<SECSKILL_LEVEL>(SSLVL_COUNT)); },
        [] { return M::SpellIconName(static_cast<MAGIC_SPELL>(MSP_COUNT), M::SIT_LARGE); },
        [] { return M::KeyguardGemName(PID_COUNT); },
        [] { return M::MineralName(MINERAL_UNKNOWN, true); },
    };
    for (const auto& build : cases) {
        // A new capture for each call, so the count of exactly one warning belongs to that builder
        // alone and a silent one cannot be made up for by another that warns twice.
        testing_support::LogCapture log;
        EXPECT_TRUE(build().Empty());
        EXPECT_EQ(log.Count(logkit::LEVEL_WARN, "vd"), 1u) << log.Dump();
    }
    // Values the builders know to have no picture: no name, no warning.
    testing_support::LogCapture log;
    EXPECT_TRUE(M::FurtSkillIconName(FSK_ACTPTS).Empty());
    EXPECT_TRUE(M::FurtSkillIconName(FSK_INVALID).Empty());
    EXPECT_TRUE(M::BattleHexName(static_cast<M::BattleHexType>(2)).Empty());
    EXPECT_TRUE(M::SpellIconName(MSP_HASTE, static_cast<M::SpellIconType>(2)).Empty());
    // Stricter than the check on Problems used elsewhere: no record of any level may be written.
    EXPECT_EQ(log.Records().size(), 0u) << log.Dump();
}

// The getters join two steps, building the name and looking it up in the frame cache. Comparing
// pointers shows that the very frame stored under the expected name comes back, and null is the
// answer when the cache lacks it.
TEST_F(InterfaceFrames, BuildersFetchTheFramesOfTheirNames) {
    CREAT_DESC[CREAT_GRIFFIN].sprite = L"griffin";
    CREAT_DESC[CREAT_GRIFFIN].nation = NATION_BEASTMEN;
    CTL_CONST_SPRITES[CTLT_DUNGEON][CTLCNST_DWEL_CITD_L1] = L"dun_d1";
    // Only the small card is stored, so asking for the big one must give null and not fall back to
    // the other size. The spell and the luck icon below are stored in one variant for the same
    // reason.
    engine::SpriteFrame* card = AddFrame(L"monstercards-small/griffin.png");
    engine::SpriteFrame* bg = AddFrame(L"monstercards-big/statsbg-dun.png");
    engine::SpriteFrame* thumb = AddFrame(L"thumbs/dun_d1.png");
    engine::SpriteFrame* hex = AddFrame(L"hex-avail.png");
    engine::SpriteFrame* spell = AddFrame(L"spell-XL-HASTE.png");
    engine::SpriteFrame* luck = AddFrame(L"prskills/icon-luck-2-press.png");
    engine::SpriteFrame* knowledge = AddFrame(L"prskills/icon-knowledge.png");
    engine::SpriteFrame* gem = AddFrame(L"keyguards/keyguard-gem-cyan.png");
    engine::SpriteFrame* mineral = AddFrame(L"resources/res-wood-L.png");
    engine::SpriteFrame* flag = AddFrame(L"dialogs/settings-ru.png");
    engine::SpriteFrame* hero = AddFrame(L"heroes/icon-knight.png");
    AddFrame(L"");  // a frame of no name is never asked for

    EXPECT_EQ(gSpriteFrameMgr.getMonsterCard(CREAT_GRIFFIN, false), card);
    EXPECT_EQ(gSpriteFrameMgr.getMonsterCard(CREAT_GRIFFIN, true), nullptr);
    EXPECT_EQ(gSpriteFrameMgr.getMonsterStatBg(CREAT_GRIFFIN, true), bg);
    // The flag of the thumb changes nothing.
    EXPECT_EQ(gSpriteFrameMgr.getBuildingThumb(CTLT_DUNGEON, CTLCNST_DWEL_CITD_L1, false), thumb);
    EXPECT_EQ(gSpriteFrameMgr.getBuildingThumb(CTLT_DUNGEON, CTLCNST_DWEL_CITD_L1, true), thumb);
    EXPECT_EQ(gSpriteFrameMgr.getBattleHex(M::BHT_AVAILABLE), hex);
    // A type of 2 builds no name, as the test before shows, and the getter has to pass that on as
    // null. The same goes for the spell type 2 and FSK_ACTPTS below.
    EXPECT_EQ(gSpriteFrameMgr.getBattleHex(static_cast<M::BattleHexType>(2)), nullptr);
    EXPECT_EQ(gSpriteFrameMgr.getSpellIcon(MSP_HASTE, M::SIT_EXTRA_LARGE), spell);
    EXPECT_EQ(gSpriteFrameMgr.getSpellIcon(MSP_HASTE, M::SIT_LARGE), nullptr);
    EXPECT_EQ(gSpriteFrameMgr.getSpellIcon(MSP_HASTE, static_cast<M::SpellIconType>(2)), nullptr);
    EXPECT_EQ(gSpriteFrameMgr.getLuckIcon(-2, true), luck);
    EXPECT_EQ(gSpriteFrameMgr.getLuckIcon(-2, false), nullptr);
    // Both skill enumerations have a knowledge entry, and the two getters must arrive at the same
    // stored picture.
    EXPECT_EQ(gSpriteFrameMgr.getFurtSkillIcon(FSK_KNOWLEDGE), knowledge);
    EXPECT_EQ(gSpriteFrameMgr.getPrskillIcon(PRSKILL_KNOWLEDGE), knowledge);
    EXPECT_EQ(gSpriteFrameMgr.getFurtSkillIcon(FSK_ACTPTS), nullptr);
    EXPECT_EQ(gSpriteFrameMgr.getKeyguardGem(PID_CYAN), gem);
    EXPECT_EQ(gSpriteFrameMgr.getMineral(MINERAL_WOOD, true), mineral);
    EXPECT_EQ(gSpriteFrameMgr.getFlag(L"ru"), flag);
    // Unlike the other getters called here, this one is given the full frame name and builds
    // nothing.
    EXPECT_EQ(gSpriteFrameMgr.getHeroIcon(L"heroes/icon-knight.png"), hero);
    EXPECT_EQ(gSpriteFrameMgr.getHeroIcon(L""), nullptr);
    EXPECT_EQ(gSpriteFrameMgr.getExpIcon(), nullptr);
    gSpriteFrameMgr.setCursor(M::CURSOR_ATTACK, 255, 0, 0);  // no cursor on any platform
}

// Follows one battle side from its sprite names to the running animation: the root node is the
// hero's sprite, and the flag is its only child with a repeating action on it.
TEST_F(InterfaceFrames, AHeroSideShowsTheHeroWithItsOwnersFlagWaving) {
    // Lower and upper bound are the same, which leaves 2x as the only scale. That is why all the
    // names registered below end in "_2x".
    gDeviceMgr.setSupportedScaleRange(RESOLUTION_2X, RESOLUTION_2X);
    engine::SpriteFrame* hero = AddFrame(L"heroes.Sorceress_SE_00_2x", 40, 60);
    // The frame goes into the sprite catalogue as well as the cache, because a battle side finds
    // its pictures by catalogue name.
    gSpriteMgr.add(hero, L"heroes.Sorceress_SE_00_2x", true, iPoint(), iPoint());
    std::vector<engine::SpriteFrame*> flags;
    // For n = 12 the name is "common.flags_0012_2x". The flags of other colours are registered
    // too, so a wrong index would show a different frame and fail the comparison instead of
    // finding nothing.
    for (int n = 0; n < 36; ++n) {
        const iWideString name = iFormat(L"common.flags_%04d_2x", n);
        flags.push_back(AddFrame(name, 8, 12));
        gSpriteMgr.add(flags.back(), name, true, iPoint(), iPoint());
    }
    // The two scales get clearly different offsets to prove which row is read. The 2x row puts the
    // flag at (23, 44); the 1x row would put it at (120, 148).
    SpriteFrameMgr::sm_heroFlagOffset[RESOLUTION_2X][0] = engine::Point{3, -4};
    SpriteFrameMgr::sm_heroFlagOffset[RESOLUTION_1X][0] = engine::Point{100, 100};

    testing_support::LogCapture log;
    engine::RefPtr<engine::Node> side =
        gSpriteFrameMgr.getBattleMember({M::kBattleMemberHero, HERO_TYPE_SORCERESS, PID_BLUE});
    ASSERT_TRUE(side);
    EXPECT_EQ(log.Problems(), 0u) << log.Dump();
    auto* heroSprite = dynamic_cast<engine::Sprite*>(side.Get());
    ASSERT_NE(heroSprite, nullptr);
    EXPECT_EQ(heroSprite->GetSpriteFrame(), hero);
    ASSERT_EQ(side->ChildrenCount(), 1u);
    auto* flag = dynamic_cast<engine::Sprite*>(side->Children()[0]);
    ASSERT_NE(flag, nullptr);
    // Before the first frame it shows the last of its three frames.
    EXPECT_EQ(flag->GetSpriteFrame(), flags[14]);
    // Offset + half the hero's width, offset + hero height - flag height.
    EXPECT_EQ(flag->GetPosition(), (engine::Point{3 + 20, -4 + 60 - 12}));

    // The third colour waves the flags 12, 13 and 14, a tenth of a second each, for ever.
    ASSERT_EQ(flag->NumberOfRunningActions(), 1u);
    std::vector<engine::SpriteFrame*> shown;
    // A step of no length is enough to start the animation and moves the flag from frame 14 to
    // frame 12. Without it the list would not begin with the first frame.
    engine::Scheduler::Instance().Update(0.0f);
    shown.push_back(flag->GetSpriteFrame());
    for (int i = 0; i < 2; ++i) {
        engine::Scheduler::Instance().Update(0.1f);
        shown.push_back(flag->GetSpriteFrame());
    }
    EXPECT_EQ(shown, (std::vector<engine::SpriteFrame*>{flags[12], flags[13], flags[14]}));
    // The flag stands at 0.2 s of a round of 0.3 s. Another 0.25 s makes 0.45 s, which is 0.15 s
    // into the second round, and so the middle frame, 13. One long step must carry the remainder
    // over the end of the round.
    engine::Scheduler::Instance().Update(0.25f);
    EXPECT_EQ(flag->GetSpriteFrame(), flags[13]);
    EXPECT_EQ(flag->NumberOfRunningActions(), 1u);

    // Letting the picture go stops the waving.
    side.Reset();
    // The side held the whole picture, so heroSprite and flag must not be used from here on. A
    // count of zero shows that no action is left running on a node that is gone.
    EXPECT_EQ(engine::ActionManager::Instance().NumberOfRunningActions(), 0u);
}

TEST_F(InterfaceFrames, OnlyHeroSidesHaveAPicture) {
    gDeviceMgr.setSupportedScaleRange(RESOLUTION_2X, RESOLUTION_2X);
    // Kinds other than the hero give a null node. This differs from the neutral hero below, who
    // gets a node even though nothing can be drawn on it.
    EXPECT_FALSE(gSpriteFrameMgr.getBattleMember({M::kBattleMemberCastle, HERO_TYPE_KNIGHT, PID_RED}));
    EXPECT_FALSE(gSpriteFrameMgr.getBattleMember({0, HERO_TYPE_KNIGHT, PID_RED}));

    // A hero of no colour, whose frames are missing too: an empty picture without a flag.
    testing_support::LogCapture log;
    engine::RefPtr<engine::Node> side =
        gSpriteFrameMgr.getBattleMember({M::kBattleMemberHero, HERO_TYPE_KNIGHT, PID_NEUTRAL});
    ASSERT_TRUE(side);
    EXPECT_EQ(side->ChildrenCount(), 0u);
    // The name is put together from the hero type and the one supported scale. The missing picture
    // and the missing colour are reported separately, once each, so neither problem hides the
    // other.
    EXPECT_EQ(log.CountContaining("Sprite heroes.Knight_SE_00_2x not found"), 1u) << log.Dump();
    EXPECT_EQ(log.CountContaining("has no flag colour"), 1u) << log.Dump();
}

// Runs the check twice, first with an empty cache and then with a frame for each name it reported.
// The second run proves that the reported names are the ones the check looks up.
TEST_F(InterfaceFrames, TheCheckLooksUpEveryPictureAndNamesTheMissingOnes) {
    // After the reset these two entries are the only ones the test names. They account for the
    // last 3 pictures of the count: a big and a small card, and one thumb.
    CREAT_DESC[CREAT_PEASANT].sprite = L"peasant";
    CTL_CONST_SPRITES[CTLT_CITADEL][CTLCNST_DWEL_CITD_L1] = L"cit_d1";
    SpriteFrameMgr::FrameCheck check;
    {
        testing_support::LogCapture log;
        check = gSpriteFrameMgr.CheckInterfaceFrames();
        // 2 hexes, 2 x 8 stat backgrounds, 8 castles, 7 skill icons, 22 + 3 secondary skill
        // icons, 2 x 46 spells, 2 x 2 x 7 luck and morale, 9 flags, 6 gems, 2 x 7 minerals;
        // two cards of the one named creature and its castle's one named thumb.
        EXPECT_EQ(check.checked, 207 + 2 + 1);
        // With nothing in the cache, all 210 names must be reported: 2 + 16 + 8 + 7 + 25 + 92 + 28
        // + 9 + 6 + 14 = 207, and the 3 of the named creature and castle. A new kind of interface
        // picture changes this sum.
        EXPECT_EQ(static_cast<int>(check.missing.size()), check.checked);
        EXPECT_EQ(log.CountContaining("interface frame monstercards-big/peasant.png not found"), 1u);
        // One warning for each missing picture and none besides, so the log and the returned list
        // tell the same story.
        EXPECT_EQ(log.Count(logkit::LEVEL_WARN, "vd"), check.missing.size());
    }
    for (const iWideString& name : check.missing) AddFrame(name);
    testing_support::LogCapture log;
    const SpriteFrameMgr::FrameCheck again = gSpriteFrameMgr.CheckInterfaceFrames();
    // The number of lookups must not depend on what is found; only the list of missing names
    // shrinks.
    EXPECT_EQ(again.checked, check.checked);
    EXPECT_TRUE(again.missing.empty());
    EXPECT_EQ(log.Problems(), 0u) << log.Dump();
}

}  // namespace
