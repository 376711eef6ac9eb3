// The whole game-data load, in the main job's own sequence: over the bundled data on
// each kind of device it reads every file without a single warning and fills every
// prototype table for the device's scale; over a small fixture set it reads what is
// there and goes on past missing and broken files. Both end with the item manager's
// clean-up and destruction, which must leave nothing allocated.
#include <gtest/gtest.h>

#include <array>
#include <cctype>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
// GCC defines __SANITIZE_ADDRESS__ in an AddressSanitizer build, and only then does EndTheRun ask
// LeakSanitizer for its verdict. In other builds that step drops out and only the prototype counts
// are checked.
#define VD_LEAK_CHECK 1
#endif

#include "GameData.h"
#include "catalogue/ArtifactsReader.h"
#include "catalogue/CastlesReader.h"
#include "catalogue/CombatObstaclesReader.h"
#include "catalogue/HeroSkillsReader.h"
#include "catalogue/HeroesReader.h"
#include "catalogue/ItemMgr.h"
#include "catalogue/MapItemsReader.h"
#include "catalogue/OwnerablesReader.h"
#include "catalogue/PathElementsReader.h"
#include "catalogue/VisitablesReader.h"
#include "core/AudioArray.h"
#include "core/EnumNames.h"
#include "core/HeroDesc.h"
#include "core/Settings.h"
#include "core/SoundDesc.h"
#include "core/TextMgr.h"
#include "core/TypeAware.h"
#include "game/GameState.h"
#include "game/LoadTask.h"
#include "objects/Castle.h"
#include "objects/CtlCnstKinds.h"
#include "platform/FakeHost.h"
#include "platform/FileUtils.h"
#include "platform/GlLimits.h"
#include "platform/KeyValueStore.h"
#include "platform/engine/Application.h"
#include "platform/engine/Director.h"
#include "platform/engine/SpriteFrameCache.h"
#include "platform/engine/TextureCache.h"
#include "resources/Avatars.h"
#include "resources/DeviceMgr.h"
#include "resources/MapAtlases.h"
#include "resources/SpriteMgr.h"
#include "support/FakeDevice.h"
#include "support/LogCapture.h"
#include "support/SeededRandom.h"
#include "support/TempDir.h"
#include "world/Army.h"
#include "world/Rewards.h"
#include "world/TreasureVariants.h"

namespace {

using testing_support::LogCapture;

// Turns the wide names into UTF-8 strings in the same order, so a sound list can be compared with
// a plain vector and a mismatch prints readably.
std::vector<std::string> Names(const AudioArray<iWideString>& list) {
    std::vector<std::string> out;
    for (const iWideString& name : list) out.push_back(name.toUTF().Std());
    return out;
}

// The state cleared here is shared by the whole process, so the fixtures call this both before and
// after each test. Without it, prototypes, sprite frames or resource roots from one test would
// reach the next and the exact counts below would depend on the test order. The key-value store
// goes too, since two of the tests install one of their own.
void ResetAll() {
    ResetGameState();
    gTextMgr.Reset();
    gDeviceMgr.Reset();
    engine::SpriteFrameCache::Instance().RemoveSpriteFrames();
    engine::TextureCache::Instance().RemoveAllTextures();
    engine::Director::Instance().Reset();
    engine::Application::Instance().Reset();
    platform::FileUtils::Instance().Reset();
    platform::KeyValueStore::SetInstance(nullptr);
}

// The warnings and errors of a load, but for the two that are no fault of the data: the
// sprite set offers the four variants of a surface tile under one name, so the catalogue
// keeps the first and reports the others, and a machine without a sound device plays
// through SDL's dummy driver.
std::vector<std::string> Problems(const LogCapture& log) {
    std::vector<std::string> out;
    for (const auto& r : log.Records()) {
        // Levels are numbered from the gravest up, so a number above LEVEL_WARN means a milder
        // record and is passed over.
        if (r.level > logkit::LEVEL_WARN) continue;
        // Group and message must both match, and find() == 0 asks for the text at the very start.
        // The same words from another group, or further into a message, still count as a problem.
        if (r.group == "sprites_manager" && r.message.find("Sprite 'common.surf_tiles_") == 0) continue;
        if (r.group == "engine_core" && r.message.find("audio: no sound device") == 0) continue;
        out.push_back(r.group + ": " + r.message);
    }
    return out;
}

// The prototypes of a run freed as the game object frees them at the end: after a game,
// the clean-up and then the destruction of the item manager. Nothing may be left over.
void EndTheRun() {
    {
        // The seeded generator covers just the start and end of the game. The inner braces end its
        // life before the clean-up and the leak check.
        testing_support::SeededRandom guard(7, 1);
        ItemMgr().OnGameStart();
        ItemMgr().OnGameEnd();
    }
    // The order matters: the clean-up empties the prototype tables but keeps the ultimate
    // artifact, which goes only with ResetGameState. A leak check placed before that call would
    // run while the item manager still holds memory.
    ItemMgr().Cleanup();
    EXPECT_EQ(ItemMgr().HeroesMgr().ProtoCount(), 0u);
    EXPECT_EQ(ItemMgr().ArtifactMgr().Count(), 0u);
    EXPECT_EQ(ItemMgr().CastleCount(), 0u);
    EXPECT_EQ(ItemMgr().PathElCount(), 0u);
    EXPECT_EQ(ItemMgr().OwnCnstCount(), 0u);
    EXPECT_EQ(ItemMgr().VisCnstCount(), 0u);
    EXPECT_NE(ItemMgr().ArtifactMgr().Ultimate(), nullptr) << "the ultimate artifact stays until the destruction";
    ResetGameState();
#ifdef VD_LEAK_CHECK
    // The recoverable form returns non-zero when it finds a leak and lets the process go on, so
    // the failure is tied to this test and the remaining tests still run.
    EXPECT_EQ(__lsan_do_recoverable_leak_check(), 0) << "LeakSanitizer found memory the load left behind";
#endif
}

// One row of the device table: width and textureSize are fed to the fake device, scale is what the
// device manager must choose from them, and name becomes the ending of the test's name.
struct Device {
    const char* name;
    int width;
    int textureSize;
    RESOLUTION_SCALE scale;
};

class BundledGameData : public ::testing::TestWithParam<Device> {
protected:
    // The steps build on each other. ResetAll has to come first, as it would also wipe the roots,
    // the scale and the atlases set up here. The roots come before anything is read, and the scale
    // is fixed before the atlases are loaded. A failed ASSERT here makes googletest skip the test
    // body, though TearDown still runs.
    void SetUp() override {
        ResetAll();
        const Device& d = GetParam();
        platform::FileUtils::Instance().SetResourceRoot(VD_BUNDLED_DATA_DIR);
        platform::FileUtils::Instance().AddResourceRoot(VD_GENERATED_DIR);
        testing_support::ProbeFakeDevice(d.width, d.textureSize);
        // With the smallest and the greatest scale equal, the device supports a single scale. The
        // checks that the other two scales hold no pictures rest on this.
        ASSERT_EQ(gDeviceMgr.MinScale(), d.scale);
        ASSERT_EQ(gDeviceMgr.MaxScale(), d.scale);
        LogCapture quiet;
        ASSERT_EQ(LoadMapAtlases(), 0) << quiet.Dump();
    }
    void TearDown() override { ResetAll(); }
    static RESOLUTION_SCALE Scale() { return GetParam().scale; }
    // True when a picture exists at the device's scale and at neither of the others. kNoSprite
    // marks a scale without a picture, so the caller passes the ids in a fixed order: its own
    // scale first, then Other(1) and Other(2).
    static bool OnlyAtTheDeviceScale(uint32_t at, uint32_t other1, uint32_t other2) {
        return at != iSpriteMgr::kNoSprite && other1 == iSpriteMgr::kNoSprite && other2 == iSpriteMgr::kNoSprite;
    }
    // Steps round the three scales, so k = 1 and k = 2 give the two that are not the device's.
    // From scale number 2, Other(1) is (2 + 1) % 3 = 0 and Other(2) is (2 + 2) % 3 = 1. A k of 0
    // or 3 would give back the device's own scale.
    static RESOLUTION_SCALE Other(int k) { return static_cast<RESOLUTION_SCALE>((Scale() + k) % 3); }
};

TEST_P(BundledGameData, EveryFileLoadsWithoutAProblem) {
    // The capture has to be in place before the load, because the checks below read the load's own
    // log lines from it.
    LogCapture log;
    const GameDataLoad result = LoadGameData();
    EXPECT_EQ(result.failed, 0);
    EXPECT_EQ(result.loaded, 21);
    EXPECT_EQ(Problems(log), std::vector<std::string>{});
    // The game's own list, the launch's file first, each with its line for the report.
    ASSERT_EQ(GameDataFiles().size(), 21u);
    EXPECT_EQ(GameDataFiles().front().name, "spells");
    for (const GameDataFile& file : GameDataFiles()) {
        EXPECT_NE(file.summary, nullptr) << file.name;
        // Exactly one line for a file shows both that it was not left out and that it was not read
        // twice.
        EXPECT_EQ(log.CountContaining(std::string("Loading xml file: xml/") + file.name + ".xml"), 1u) << file.name;
    }

    // The parts pin more than the totals: 16 + 16 + 16 + 13 makes 61 artifacts, and 2 + 1 + 1
    // makes 4 path elements. A record filed under the wrong level or kind changes its line even
    // though the total stays the same.
    EXPECT_EQ(ArtifactsSummary().toUTF().Std(), "artifacts: 61 (levels 1-4: 16, 16, 16, 13)");
    EXPECT_EQ(CastlesSummary().toUTF().Std(), "castles: 64 prototypes of 8 layouts");
    EXPECT_EQ(HeroSkillsSummary().toUTF().Std(),
              "hero skills: 7 hero types weighted, 30 ultimate bonuses, 14 army groups");
    EXPECT_EQ(HeroesSummary().toUTF().Std(), "heroes: 56 of 7 hero types");
    EXPECT_EQ(OwnerablesSummary().toUTF().Std(), "ownerables: 9");
    EXPECT_EQ(CombatObstaclesSummary().toUTF().Std(), "combat obstacles: 23 for 13 of 13 surfaces");
    EXPECT_EQ(PathElementsSummary().toUTF().Std(), "path elements: 4 (2 roads, 1 rivers, 1 walls)");
    EXPECT_EQ(MapItemsSummary().toUTF().Std(), "map items: 5 ambient and 14 pick-up sounds for 9 item types");
    EXPECT_EQ(VisitablesSummary().toUTF().Std(), "visitables: 90 of 19 kinds");
    // The summaries are what the report shows, after each file.
    EXPECT_EQ(log.CountContaining("artifacts: 61"), 1u);
    EXPECT_EQ(log.CountContaining("Game data: 21 files loaded, 0 failed"), 1u);
    // This comes last because it empties the tables that the summaries above are drawn from.
    EndTheRun();
}

TEST_P(BundledGameData, PicturesAreThoseOfTheDevicesScale) {
    {
        // The inner block ends the capture once the load is done. Its records are not looked at
        // here, as the test above already judges the load's log.
        LogCapture quiet;
        ASSERT_EQ(LoadGameData().failed, 0);
    }
    const iItemMgr& mgr = ItemMgr();
    const iArtifactMgr& arts = mgr.ArtifactMgr();
    for (uint16_t i = 0; i < arts.Count(); ++i)
        EXPECT_TRUE(
            OnlyAtTheDeviceScale(arts[i]->Sprite(Scale()), arts[i]->Sprite(Other(1)), arts[i]->Sprite(Other(2))))
            << arts[i]->Id().toUTF().Std();
    // The ultimate artifact needs its own check because the loop over Count() does not reach it:
    // EndTheRun finds Count() at 0 while Ultimate() is still there.
    const iArtT* ultimate = arts.Ultimate();
    ASSERT_NE(ultimate, nullptr);
    EXPECT_TRUE(
        OnlyAtTheDeviceScale(ultimate->Sprite(Scale()), ultimate->Sprite(Other(1)), ultimate->Sprite(Other(2))));
    // An id other than kNoSprite could still belong to the wrong picture. Looking the name up
    // again shows that the id leads to the ultimate artifact's picture with this scale's suffix.
    EXPECT_EQ(gSpriteMgr.getName(ultimate->Sprite(Scale())), L"Ultimate_Art_" + ResolutionManager::Suffix(Scale()));

    for (const iBatObstMgr::iItem& o : mgr.BatObstMgr().Items()) {
        EXPECT_TRUE(OnlyAtTheDeviceScale(o.sprites[Scale()], o.sprites[Other(1)], o.sprites[Other(2)]));
        EXPECT_TRUE(o.size == 1 || o.size == 2);
    }
    for (uint16_t i = 0; i < mgr.PathElCount(); ++i) {
        const iPathElT& p = *mgr.getPathElProto(i);
        // A path element has 18 pictures, numbered 0 to 17. The size is asserted first, and the
        // entries are then checked one by one, since a list of the right length could still hold
        // kNoSprite.
        ASSERT_EQ(p.Sprites(Scale()).size(), 18u);
        for (uint32_t sid : p.Sprites(Scale())) EXPECT_NE(sid, iSpriteMgr::kNoSprite);
        // The scales the device does not use have empty lists here, not 18 entries of kNoSprite,
        // so their size has to be checked before one of them is indexed.
        EXPECT_TRUE(p.Sprites(Other(1)).empty());
        EXPECT_TRUE(p.Sprites(Other(2)).empty());
    }
    // Every castle type but the random one shows its layout; every ownerable its picture.
    for (uint16_t i = 0; i < mgr.CastleCount(); ++i) {
        const iCastleT& c = *mgr.getCastleProto(i);
        EXPECT_EQ(c.Avatars().size(), c.Type() == CTLT_RANDOM ? 0u : 1u) << i;
        // The name is the type's name, an underscore and the entry id, as in necropolis_S0. The
        // lookup must lead back to the index it started from. If two prototypes shared a name, the
        // lookup could give only one of their indexes and the other would fail here.
        EXPECT_EQ(mgr.getCastleProtoId(iFormat(L"%s_%s", castlenames[c.Type()], c.EntryId())), i);
    }
    for (const wchar_t* id : {L"mine_gold", L"mine_ore", L"sawmill", L"alchemist_lab", L"mine_gems", L"mine_crystal",
                              L"mine_sulfur", L"lighthouse", L"watchtower"}) {
        const iOwnCnstT* own = mgr.getOwnCnstProto(id);
        ASSERT_NE(own, nullptr) << iWideString(id).toUTF().Std();
        EXPECT_EQ(own->AvatarsCount(), 1u);
        EXPECT_FALSE(own->CoverCells().empty());
        // An offset of (0, 0) is taken as a flag position that was never set, so an ownerable
        // whose flag really belonged at the origin would fail this check.
        EXPECT_NE(own->FlagOffset(Scale()), iPoint(0, 0));
    }
}

// Every visitable shows its own picture at the device's scale, plays a sound when entered
// and holds the values of its kind; a few rows are pinned.
TEST_P(BundledGameData, EveryVisitableHasItsPictureSoundsAndKindValues) {
    {
        LogCapture quiet;
        ASSERT_EQ(LoadGameData().failed, 0);
    }
    const iItemMgr& mgr = ItemMgr();
    // The loop fills both collections: kinds tallies the prototypes by type, and numbers gathers
    // their ids so that a repeated id shows as a smaller set.
    std::map<VIS_CNST_TYPE, int> kinds;
    std::set<uint16_t> numbers;
    for (const auto& [id, proto] : mgr.VisCnstProtos()) {
        const std::string name = id.toUTF().Std();
        ++kinds[proto->Type()];
        numbers.insert(proto->Id());
        ASSERT_EQ(proto->AvatarsCount(), 1u) << name;
        // The picture is found by naming convention, not by a field of the record: the visitable
        // crypt must show the avatar vis_crypt. Renaming one without the other breaks this.
        ASSERT_EQ(proto->Avatars()[0].aid, mgr.AvatarMgr().getId(L"vis_" + id)) << name;
        const iAvatar& avatar = mgr.AvatarMgr()[proto->Avatars()[0].aid];
        EXPECT_EQ(avatar.Sprites(Scale()).size(), 1u) << name;
        ASSERT_FALSE(proto->CoverCells().empty()) << name;
        // The extra parentheses keep the comma inside the braces from splitting the macro's
        // arguments.
        EXPECT_EQ(proto->CoverCells()[0], (iCoverHolder::iCoverEntry{0, 0})) << name << ": the entrance first";
        EXPECT_FALSE(proto->EnterSounds().empty()) << name;
        EXPECT_EQ(proto->NameKey(), gTextMgr.getOrigKey(avatar.Name())) << name << ": named as its picture";
        // The cast doubles as a filter: it gives null for a visitable of another kind, so the
        // checks inside apply to treasuries alone.
        if (const auto* treasury = DynamicCast<iVisCnstT_Treasury>(proto.get())) {
            uint32_t chances = 0;
            for (const iTrVarCtr::Item& v : treasury->Variants()) {
                chances += v.Chance();
                EXPECT_FALSE(v.Army().IsEmpty()) << name;
                EXPECT_FALSE(v.Rewards().IsEmpty()) << name;
            }
            EXPECT_EQ(chances, 100u) << name << ": every treasury takes a variant";
            EXPECT_NE(proto->BattleSurf(), SURF_NONE) << name;
        }
    }
    EXPECT_EQ(numbers.size(), mgr.VisCnstCount()) << "one number each";
    // Together with the check above this proves the numbering. As many distinct numbers as
    // prototypes, with the greatest one below the count, can only be 0 to count - 1; for the 90 of
    // the bundled data that is 0 to 89.
    EXPECT_EQ(*numbers.rbegin(), mgr.VisCnstCount() - 1) << "numbered without gaps";
    // The whole map is compared, so a kind that is missing, new or miscounted fails. The 19
    // entries add up to 90, the figures of the visitables summary, and adding a visitable to the
    // data means changing both.
    EXPECT_EQ(kinds, (std::map<VIS_CNST_TYPE, int>{
                         {VCNST_BASIC, 1},       {VCNST_STABLE, 1},     {VCNST_GAZEBO, 1},     {VCNST_MANASOURCE, 1},
                         {VCNST_MLMODIFIER, 4},  {VCNST_PSMODIFIER, 5}, {VCNST_OBELISK, 1},    {VCNST_SIGN, 1},
                         {VCNST_DWELLING, 53},   {VCNST_WITCHHUT, 1},   {VCNST_SHRINE, 4},     {VCNST_TREASURY, 4},
                         {VCNST_KEYMASTER, 6},   {VCNST_KNWLTREE, 1},   {VCNST_WINDMILL, 1},   {VCNST_WEEKLYMIN, 2},
                         {VCNST_NEWTELEPORT, 1}, {VCNST_HARBOR, 1},     {VCNST_WARACADEMY, 1},
                     }));

    // A map dwelling of every base and neutral creature, and a keymaster of every colour.
    for (int c = 0; c < CREAT_COUNT; ++c) {
        if (c >= 42 && c < 126) continue;  // the upgrades live in castles
        std::string lower = CREAT_ID[c].toUTF().Std();
        // The cast to unsigned char is needed because std::tolower is undefined for a negative
        // char. The lower-case form is what the visitables' ids use after "dwel_".
        for (char& ch : lower) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
        const auto* dwelling = DynamicCast<iVisCnstT_Dwelling>(mgr.getVisCnstProto(iWideString("dwel_" + lower)));
        ASSERT_NE(dwelling, nullptr) << lower;
        EXPECT_EQ(dwelling->CreatType(), c);
    }
    for (int p = 0; p < PID_COUNT; ++p) {
        const auto* keymaster =
            DynamicCast<iVisCnstT_Keymaster>(mgr.getVisCnstProto(iWideString(L"keymaster_") + colors[p]));
        ASSERT_NE(keymaster, nullptr) << p;
        // The id is built from the colour's name and the key is compared with the colour's number,
        // so two colours exchanged in the data are caught.
        EXPECT_EQ(keymaster->Key(), p);
    }
    // A set is enough to show that the four shrines cover the four levels, counted from 0: two
    // shrines of one level would leave it with three entries. It does not say which shrine has
    // which level.
    std::set<uint32_t> shrineLevels;
    for (const wchar_t* id : {L"shrine_1", L"shrine_2", L"shrine_3", L"shrine_4"})
        shrineLevels.insert(DynamicCast<iVisCnstT_Shrine>(mgr.getVisCnstProto(id))->SpellLevel());
    EXPECT_EQ(shrineLevels, (std::set<uint32_t>{0, 1, 2, 3}));

    EXPECT_EQ(DynamicCast<iVisCnstT_Stable>(mgr.getVisCnstProto(L"stables"))->ActPts(), 20);
    EXPECT_EQ(DynamicCast<iVisCnstT_ManaSource>(mgr.getVisCnstProto(L"magic_well"))->ManaPts(), 1);
    const auto* idol = DynamicCast<iVisCnstT_MLModifier>(mgr.getVisCnstProto(L"idol"));
    // The idol lowers morale and raises luck, so a lost minus sign or the two values swapped in
    // reading would show here.
    EXPECT_EQ(idol->MoraleModifier(), -1);
    EXPECT_EQ(idol->LuckModifier(), 2);
    EXPECT_EQ(DynamicCast<iVisCnstT_PSModifier>(mgr.getVisCnstProto(L"arena"))->PSModifier(),
              (std::array<int32_t, PRSKILL_COUNT>{1, 1, 0, 0}));
    EXPECT_EQ(DynamicCast<iVisCnstT_WeeklyMin>(mgr.getVisCnstProto(L"water_mill"))->Minerals()[MINERAL_GOLD], 1000);
    const iTrVarCtr& crypt = DynamicCast<iVisCnstT_Treasury>(mgr.getVisCnstProto(L"crypt"))->Variants();
    // The count is asserted first because the lines below index up to crypt[3], the last of the
    // four variants.
    ASSERT_EQ(crypt.Count(), 4u);
    EXPECT_EQ(crypt[0].Army()[0], iCreatGroup(CREAT_SKELETON, 30));
    EXPECT_EQ(crypt[3].Rewards()[1], iRewardItem(RIT_ARTIFACT, RANDOM_ARTIFACT + 2, 0));
    EXPECT_EQ(mgr.getVisCnstProto(L"dragon_lair")->BattleSurf(), SURF_LAVA);
    // A visitable may go without a battle surface. Only treasuries are required to have one by the
    // loop above.
    EXPECT_EQ(mgr.getVisCnstProto(L"ruins")->BattleSurf(), SURF_NONE);
    EXPECT_EQ(Names(mgr.getVisCnstProto(L"fountain")->EnterSounds()),
              (std::vector<std::string>{"visit_fortune", "visit_splash"}));
}

// Every name key the prototypes carry has a text in the language files.
TEST_P(BundledGameData, EveryTextKeyOfThePrototypesResolves) {
    {
        LogCapture quiet;
        ASSERT_EQ(LoadGameData().failed, 0);
        // The game data gives keys, not texts, so the language files are loaded separately before
        // the keys can be looked up.
        ASSERT_TRUE(gTextMgr.LoadTranslations(false)) << quiet.Dump();
    }
    // The keys are gathered first and checked in one loop at the end, so their number can be
    // tested before the lookups start.
    std::vector<iWideString> keys;
    const iItemMgr& mgr = ItemMgr();
    for (uint16_t i = 0; i < mgr.ArtifactMgr().Count(); ++i) {
        keys.push_back(mgr.ArtifactMgr()[i]->NameKey());
        keys.push_back(mgr.ArtifactMgr()[i]->DescKey());
    }
    for (size_t i = 0; i < mgr.HeroesMgr().ProtoCount(); ++i) keys.push_back(mgr.HeroesMgr().ProtoAt(i)->NameKey());
    for (uint16_t i = 0; i < mgr.CastleCount(); ++i) keys.push_back(mgr.getCastleProto(i)->NameKey());
    for (uint16_t i = 0; i < mgr.PathElCount(); ++i) keys.push_back(mgr.getPathElProto(i)->NameKey());
    for (const wchar_t* id : {L"mine_gold", L"sawmill", L"lighthouse", L"watchtower"}) {
        keys.push_back(mgr.getOwnCnstProto(id)->NameKey());
        keys.push_back(mgr.getOwnCnstProto(id)->MessageKey());
    }
    for (const auto& [id, proto] : mgr.VisCnstProtos()) {
        keys.push_back(proto->NameKey());
        keys.push_back(proto->MessageKey());
        keys.push_back(proto->VisMessageKey());
    }
    for (int c = 0; c < CTLT_COUNT; ++c)
        for (const iWideString& key : mgr.CastleRepos().Names(static_cast<CTL_TYPE>(c))) keys.push_back(key);
    // Guards against passing with little or nothing checked. The 61 artifacts give 122 keys, the
    // heroes 56, the castles 64, the path elements 4, the four ownerables 8 and the 90 visitables
    // 270. That makes 524 before the castle names are added.
    ASSERT_GT(keys.size(), 500u);
    // EXPECT rather than ASSERT, so one run lists every missing key.
    for (const iWideString& key : keys) EXPECT_TRUE(gTextMgr.HasKey(key)) << key.toUTF().Std();
}

// Every avatar's name, which the map shows for what a cell holds, reads in English
// without the lookup reporting a missing key or falling back to the placeholder.
TEST_P(BundledGameData, EveryAvatarNameResolvesInEnglish) {
    {
        LogCapture quiet;
        ASSERT_EQ(LoadGameData().failed, 0);
        ASSERT_TRUE(gTextMgr.LoadTranslations(false)) << quiet.Dump();
    }
    // The store is put in place before the language is chosen. It lives in memory and ResetAll
    // drops it in TearDown, so it does not outlast the test.
    platform::KeyValueStore::SetInstance(std::make_unique<platform::MemoryKeyValueStore>());
    gSettings.SetLanguageCode(L"EN");
    const iAvatarMgr& avatars = ItemMgr().AvatarMgr();
    ASSERT_GT(avatars.Count(), 200u);
    // Opened only after the load and the translations, so the final count of problems covers the
    // name lookups and nothing earlier.
    LogCapture log;
    for (uint16_t i = 0; i < avatars.Count(); ++i) {
        const iAvatar& avatar = avatars[i];
        const iWideString key = gTextMgr.getOrigKey(avatar.Name());
        const iWideString text = avatar.NameText();
        const std::string shown = text.toUTF().Std();
        // Each of the four checks catches a different failure: a key without an entry, the
        // placeholder shown in its place, a text that is empty or has no letters, and a key shown
        // as if it were the name.
        EXPECT_TRUE(gTextMgr.HasKey(key)) << "avatar " << i << ": " << key.toUTF().Std();
        EXPECT_NE(shown, dummy.toUTF().Std()) << key.toUTF().Std();
        EXPECT_TRUE(contains_letters(text)) << key.toUTF().Std();
        EXPECT_NE(shown, key.toUTF().Std()) << "the key itself is no name";
    }
    EXPECT_EQ(log.Problems(), 0u) << log.Dump();
}

// Every castle prototype of the bundled data makes a town whose constructions can all be
// built (no prerequisite the town cannot have) and are named and described in English.
TEST_P(BundledGameData, EveryBundledTownStandsWholeAndNamesItsConstructions) {
    {
        LogCapture quiet;
        ASSERT_EQ(LoadGameData().failed, 0);
        ASSERT_TRUE(gTextMgr.LoadTranslations(false)) << quiet.Dump();
    }
    platform::KeyValueStore::SetInstance(std::make_unique<platform::MemoryKeyValueStore>());
    gSettings.SetLanguageCode(L"EN");
    const iItemMgr& mgr = ItemMgr();
    ASSERT_GT(mgr.CastleCount(), 0u);
    LogCapture log;
    std::set<int> types;
    for (uint16_t i = 0; i < mgr.CastleCount(); ++i) {
        iCastleT* proto = mgr.getCastleProto(i);
        // The random castle stands for no particular town, so none is built from it. The summary's
        // 8 layouts less this one give the 7 types expected at the end.
        if (proto->Type() == CTLT_RANDOM) continue;
        types.insert(proto->Type());
        // A fresh town is built for each prototype and destroyed at the end of the pass, so
        // nothing built in one town affects the next.
        const iCastle castle(proto, iPoint(0, 0), L"CASTLE_NAME_01", iWideString(), false);
        EXPECT_GE(castle.Cnsts().Count(), 15u) << proto->EntryId().toUTF().Std();
        EXPECT_NE(castle.GetTavern(false), nullptr);
        for (const auto& cnst : castle.Cnsts().Items()) {
            const std::string name = cnst->Name().toUTF().Std();
            EXPECT_NE(name, dummy.toUTF().Std()) << CTL_CONSTR_ID[cnst->Id()].toUTF().Std();
            EXPECT_NE(cnst->Desc().toUTF().Std(), dummy.toUTF().Std()) << CTL_CONSTR_ID[cnst->Id()].toUTF().Std();
            std::vector<uint16_t> missing;
            castle.Cnsts().DependsList(cnst.get(), missing);
            // DependsList names the constructions still needed before this one. Each must be found
            // among the town's own constructions; a null would mean a prerequisite the town can
            // never meet. An empty list passes at once.
            for (uint16_t id : missing) EXPECT_NE(castle.Cnsts().GetCnst(static_cast<CTL_CONSTR>(id)), nullptr);
        }
    }
    EXPECT_EQ(types.size(), 7u);
    EXPECT_EQ(log.Problems(), 0u) << log.Dump();
}

// The portrait every hero names is a picture of the portraits' atlas, which the first game
// loads with the other shared textures.
TEST_P(BundledGameData, EveryHeroHasItsPortrait) {
    LogCapture log;
    LoadTask_Texture portraits(L"sprites/hero_portraits", true, false);
    // The task is run directly on the test's thread, so its result can be read on the next line.
    portraits.execute();
    ASSERT_TRUE(portraits.Succeeded()) << log.Dump();
    // Reads the heroes' file alone, without the whole load. The table starts empty after ResetAll,
    // so the count must be the same 56 that the heroes summary gives.
    ASSERT_TRUE(xmlHeroesLoadFromFile(L"xml/heroes.xml"));
    const iHeroesMgr& heroes = ItemMgr().HeroesMgr();
    ASSERT_EQ(heroes.ProtoCount(), 56u);
    for (size_t i = 0; i < heroes.ProtoCount(); ++i) {
        const std::string portrait = heroes.ProtoAt(i)->Portrait().toUTF().Std();
        EXPECT_NE(engine::SpriteFrameCache::Instance().SpriteFrameByName(portrait), nullptr) << portrait;
    }
    EXPECT_EQ(log.Problems(), 0u) << log.Dump();
}

// Runs each BundledGameData test three times, once for a device. The lambda supplies the ending of
// the test's name, such as phone1x, and googletest needs these endings to be unique and made of
// letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Devices, BundledGameData,
                         ::testing::Values(Device{"phone1x", 480, 4096, RESOLUTION_1X},
                                           Device{"phone2x", 800, 4096, RESOLUTION_2X},
                                           Device{"tablet4x", 1920, 8192, RESOLUTION_4X}),
                         [](const ::testing::TestParamInfo<Device>& info) { return std::string(info.param.name); });

// The small fixture set under tests/data/world: a few records of every file the world
// prototypes need, read at 2x from its own atlas.
class FixtureGameData : public ::testing::Test {
protected:
    // The scale is set outright instead of being probed from a device. The fixture folder is the
    // only resource root, so a file missing there stays missing and is not found in the bundled
    // data. The atlas is in place before the load, as the records refer to its pictures.
    void SetUp() override {
        ResetAll();
        platform::FileUtils::Instance().SetResourceRoot(testing_support::FixturePath("world"));
        gDeviceMgr.setSupportedScale(RESOLUTION_2X);
        ASSERT_TRUE(engine::SpriteFrameCache::Instance().AddSpriteFramesWithFile(
            testing_support::FixturePath("world/atlas_2x.plist")));
    }
    void TearDown() override { ResetAll(); }
};

TEST_F(FixtureGameData, TheLoadReadsWhatIsThereAndGoesOnPastTheRest) {
    LogCapture log;
    const GameDataLoad result = LoadGameData();
    // 18 loaded and 3 failed make up the 21 files of the full list, so the load went through the
    // whole list and did not stop at the first failure.
    EXPECT_EQ(result.loaded, 18);
    EXPECT_EQ(result.failed, 3) << "initial_resources is broken; ships and soundmap are missing";
    EXPECT_EQ(log.Count(logkit::LEVEL_CRITICAL), 3u) << log.Dump();
    EXPECT_EQ(log.Count(logkit::LEVEL_WARN, "artifacts_loading") + log.Count(logkit::LEVEL_WARN, "resources_manager"),
              1u)
        << "the repeated sword, and nothing else";
    // Each failure says which file and why, in the file's group.
    std::vector<std::pair<std::string, std::string>> errors;
    // The pairs are compared in the order they were logged, so this pins the sequence of the
    // failing files as well as their exact texts.
    for (const auto& r : log.Find(logkit::LEVEL_ERROR)) errors.emplace_back(r.group, r.message);
    EXPECT_EQ(errors, (std::vector<std::pair<std::string, std::string>>{
                          {"intitial_resources_loading",
                           "Cannot load xml/initial_resources.xml: Start-end tags mismatch at line 3, column 44"},
                          {"ships_loading", "Cannot load xml/ships.xml: the file cannot be read"},
                          {"soundmap_loading", "Cannot load xml/soundmap.xml: the file cannot be read"}}))
        << log.Dump();

    const iItemMgr& mgr = ItemMgr();
    EXPECT_EQ(mgr.ArtifactMgr().Count(), 2u);
    // The fixture holds two records named sword. The level tells them apart and shows that the
    // later one did not overwrite the first.
    EXPECT_EQ(mgr.ArtifactMgr()[mgr.ArtifactMgr().getId(L"sword")]->Level(), 1u) << "the first sword stays";
    EXPECT_EQ(mgr.CastleCount(), 8u);
    EXPECT_EQ(mgr.getCastleProto(L"necropolis_S0")->Avatars().size(), 1u);
    EXPECT_EQ(mgr.BatObstMgr().Count(), 2u);
    EXPECT_EQ(mgr.HeroesMgr().ProtoCount(), 2u);
    EXPECT_EQ(mgr.HeroesMgr().GetProto(uint16_t{1})->m_spells, (std::vector<uint16_t>{MSP_HASTE}));
    EXPECT_EQ(mgr.OwnCnstCount(), 1u);
    EXPECT_EQ(mgr.getOwnCnstProto(L"mine")->FlagOffset(RESOLUTION_2X), iPoint(-10, -20));
    EXPECT_EQ(mgr.PathElCount(), 1u);
    // 17 is the last index of a path element's 18 pictures, so a list that came out short or
    // shifted would show here.
    EXPECT_EQ(mgr.getPathElProto(L"road")->SpriteConfig(17, RESOLUTION_2X),
              gSpriteMgr.getId(L"path_elements.road_WE2_2x"));
    // These tables are globals outside the item manager, filled by their own readers, so the
    // prototype counts above say nothing about them.
    EXPECT_EQ(ULTART_STDMODIF[HERO_TYPE_KNIGHT][0].amount, 3);
    EXPECT_EQ(INITIAL_HERO_ARMY[HERO_TYPE_KNIGHT][1].type, CREAT_ARCHER);
    EXPECT_EQ(MINERAL_PICKUP[MINERAL_GOLD].size(), 1u);
    EXPECT_EQ(MAP_ITEMS_PICKUP[MAPITEM_CHEST].size(), 1u);
    EXPECT_NE(mgr.ArtifactMgr().Ultimate()->Sprite(RESOLUTION_2X), iSpriteMgr::kNoSprite);
    EXPECT_EQ(mgr.VisCnstCount(), 2u);
    const auto* vault = DynamicCast<iVisCnstT_Treasury>(mgr.getVisCnstProto(L"vault"));
    ASSERT_NE(vault, nullptr);
    ASSERT_EQ(vault->Variants().Count(), 1u);
    EXPECT_EQ(vault->Variants()[0].Rewards()[0], iRewardItem(RIT_ARTIFACT, mgr.ArtifactMgr().getId(L"orb"), 0))
        << "the artifacts are read before the visitables";
    EXPECT_EQ(mgr.getVisCnstProto(L"well")->Avatars().size(), 1u);
    EXPECT_EQ(log.CountContaining("Game data: 18 files loaded, 3 failed"), 1u);
    EndTheRun();
}

TEST_F(FixtureGameData, AGameBuildsItsHeroPoolFromTheLoadedPrototypes) {
    {
        LogCapture quiet;
        // The result is not checked here, because this fixture set is known to have three failing
        // files.
        LoadGameData();
    }
    // The generator is seeded before the game starts, so that whatever is drawn while the hero
    // pool is built and used comes out the same on each run.
    testing_support::SeededRandom guard(99, 1);
    iItemMgr& mgr = ItemMgr();
    mgr.OnGameStart();
    ASSERT_EQ(mgr.HeroesMgr().PoolCount(), 2u);
    // The argument is a bit mask with one bit for a hero type, so this asks for a wizard and
    // nothing else.
    EXPECT_EQ(mgr.HeroesMgr().Select(1u << HERO_TYPE_WIZARD), 1);
    mgr.OnGameEnd();
    // The end of a game empties the pool but leaves the prototypes, so EndTheRun can start and end
    // a second game on the same data.
    EXPECT_EQ(mgr.HeroesMgr().PoolCount(), 0u);
    EndTheRun();
}

}  // namespace
