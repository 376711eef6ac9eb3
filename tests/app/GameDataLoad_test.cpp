// The whole game-data load, in the main job's own sequence: over the bundled data on
// each kind of device it reads every file without a single warning and fills every
// prototype table for the device's scale; over a small fixture set it reads what is
// there and goes on past missing and broken files. Both end with the item manager's
// clean-up and destruction, which must leave nothing allocated.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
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
#include "core/EnumNames.h"
#include "core/HeroDesc.h"
#include "core/Settings.h"
#include "core/SoundDesc.h"
#include "core/TextMgr.h"
#include "game/GameState.h"
#include "game/LoadTask.h"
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

namespace {

using testing_support::LogCapture;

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
        if (r.level > logkit::LEVEL_WARN) continue;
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
        testing_support::SeededRandom guard(7, 1);
        ItemMgr().OnGameStart();
        ItemMgr().OnGameEnd();
    }
    ItemMgr().Cleanup();
    EXPECT_EQ(ItemMgr().HeroesMgr().ProtoCount(), 0u);
    EXPECT_EQ(ItemMgr().ArtifactMgr().Count(), 0u);
    EXPECT_EQ(ItemMgr().CastleCount(), 0u);
    EXPECT_EQ(ItemMgr().PathElCount(), 0u);
    EXPECT_EQ(ItemMgr().OwnCnstCount(), 0u);
    EXPECT_NE(ItemMgr().ArtifactMgr().Ultimate(), nullptr) << "the ultimate artifact stays until the destruction";
    ResetGameState();
#ifdef VD_LEAK_CHECK
    EXPECT_EQ(__lsan_do_recoverable_leak_check(), 0) << "LeakSanitizer found memory the load left behind";
#endif
}

struct Device {
    const char* name;
    int width;
    int textureSize;
    RESOLUTION_SCALE scale;
};

class BundledGameData : public ::testing::TestWithParam<Device> {
protected:
    void SetUp() override {
        ResetAll();
        const Device& d = GetParam();
        platform::FileUtils::Instance().SetResourceRoot(VD_BUNDLED_DATA_DIR);
        platform::FileUtils::Instance().AddResourceRoot(VD_GENERATED_DIR);
        testing_support::ProbeFakeDevice(d.width, d.textureSize);
        ASSERT_EQ(gDeviceMgr.MinScale(), d.scale);
        ASSERT_EQ(gDeviceMgr.MaxScale(), d.scale);
        LogCapture quiet;
        ASSERT_EQ(LoadMapAtlases(), 0) << quiet.Dump();
    }
    void TearDown() override { ResetAll(); }
    static RESOLUTION_SCALE Scale() { return GetParam().scale; }
    static bool OnlyAtTheDeviceScale(uint32_t at, uint32_t other1, uint32_t other2) {
        return at != iSpriteMgr::kNoSprite && other1 == iSpriteMgr::kNoSprite && other2 == iSpriteMgr::kNoSprite;
    }
    static RESOLUTION_SCALE Other(int k) { return static_cast<RESOLUTION_SCALE>((Scale() + k) % 3); }
};

TEST_P(BundledGameData, EveryFileLoadsWithoutAProblem) {
    LogCapture log;
    const GameDataLoad result = LoadGameData();
    EXPECT_EQ(result.failed, 0);
    EXPECT_EQ(result.loaded, 20) << "every file but the visitables, which have no reader yet";
    EXPECT_EQ(Problems(log), std::vector<std::string>{});
    for (const GameDataFile& file : GameDataFiles()) {
        if (!file.load) continue;
        EXPECT_EQ(log.CountContaining(std::string("Loading xml file: xml/") + file.name + ".xml"), 1u) << file.name;
    }

    EXPECT_EQ(ArtifactsSummary().toUTF().Std(), "artifacts: 61 (levels 1-4: 16, 16, 16, 13)");
    EXPECT_EQ(CastlesSummary().toUTF().Std(), "castles: 64 prototypes of 8 layouts");
    EXPECT_EQ(HeroSkillsSummary().toUTF().Std(),
              "hero skills: 7 hero types weighted, 30 ultimate bonuses, 14 army groups");
    EXPECT_EQ(HeroesSummary().toUTF().Std(), "heroes: 56 of 7 hero types");
    EXPECT_EQ(OwnerablesSummary().toUTF().Std(), "ownerables: 9");
    EXPECT_EQ(CombatObstaclesSummary().toUTF().Std(), "combat obstacles: 23 for 13 of 13 surfaces");
    EXPECT_EQ(PathElementsSummary().toUTF().Std(), "path elements: 4 (2 roads, 1 rivers, 1 walls)");
    EXPECT_EQ(MapItemsSummary().toUTF().Std(), "map items: 5 ambient and 14 pick-up sounds for 9 item types");
    // The summaries are what the report shows, after each file.
    EXPECT_EQ(log.CountContaining("artifacts: 61"), 1u);
    EXPECT_EQ(log.CountContaining("Game data: 20 files loaded, 0 failed"), 1u);
    EndTheRun();
}

TEST_P(BundledGameData, PicturesAreThoseOfTheDevicesScale) {
    {
        LogCapture quiet;
        ASSERT_EQ(LoadGameData().failed, 0);
    }
    const iItemMgr& mgr = ItemMgr();
    const iArtifactMgr& arts = mgr.ArtifactMgr();
    for (uint16_t i = 0; i < arts.Count(); ++i)
        EXPECT_TRUE(
            OnlyAtTheDeviceScale(arts[i]->Sprite(Scale()), arts[i]->Sprite(Other(1)), arts[i]->Sprite(Other(2))))
            << arts[i]->Id().toUTF().Std();
    const iArtT* ultimate = arts.Ultimate();
    ASSERT_NE(ultimate, nullptr);
    EXPECT_TRUE(
        OnlyAtTheDeviceScale(ultimate->Sprite(Scale()), ultimate->Sprite(Other(1)), ultimate->Sprite(Other(2))));
    EXPECT_EQ(gSpriteMgr.getName(ultimate->Sprite(Scale())), L"Ultimate_Art_" + ResolutionManager::Suffix(Scale()));

    for (const iBatObstMgr::iItem& o : mgr.BatObstMgr().Items()) {
        EXPECT_TRUE(OnlyAtTheDeviceScale(o.sprites[Scale()], o.sprites[Other(1)], o.sprites[Other(2)]));
        EXPECT_TRUE(o.size == 1 || o.size == 2);
    }
    for (uint16_t i = 0; i < mgr.PathElCount(); ++i) {
        const iPathElT& p = *mgr.getPathElProto(i);
        ASSERT_EQ(p.Sprites(Scale()).size(), 18u);
        for (uint32_t sid : p.Sprites(Scale())) EXPECT_NE(sid, iSpriteMgr::kNoSprite);
        EXPECT_TRUE(p.Sprites(Other(1)).empty());
        EXPECT_TRUE(p.Sprites(Other(2)).empty());
    }
    // Every castle type but the random one shows its layout; every ownerable its picture.
    for (uint16_t i = 0; i < mgr.CastleCount(); ++i) {
        const iCastleT& c = *mgr.getCastleProto(i);
        EXPECT_EQ(c.Avatars().size(), c.Type() == CTLT_RANDOM ? 0u : 1u) << i;
        EXPECT_EQ(mgr.getCastleProtoId(iFormat(L"%s_%s", castlenames[c.Type()], c.EntryId())), i);
    }
    for (const wchar_t* id : {L"mine_gold", L"mine_ore", L"sawmill", L"alchemist_lab", L"mine_gems", L"mine_crystal",
                              L"mine_sulfur", L"lighthouse", L"watchtower"}) {
        const iOwnCnstT* own = mgr.getOwnCnstProto(id);
        ASSERT_NE(own, nullptr) << iWideString(id).toUTF().Std();
        EXPECT_EQ(own->AvatarsCount(), 1u);
        EXPECT_FALSE(own->CoverCells().empty());
        EXPECT_NE(own->FlagOffset(Scale()), iPoint(0, 0));
    }
}

// Every name key the prototypes carry has a text in the language files.
TEST_P(BundledGameData, EveryTextKeyOfThePrototypesResolves) {
    {
        LogCapture quiet;
        ASSERT_EQ(LoadGameData().failed, 0);
        ASSERT_TRUE(gTextMgr.LoadTranslations(false)) << quiet.Dump();
    }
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
    for (int c = 0; c < CTLT_COUNT; ++c)
        for (const iWideString& key : mgr.CastleRepos().Names(static_cast<CTL_TYPE>(c))) keys.push_back(key);
    ASSERT_GT(keys.size(), 300u);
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
    platform::KeyValueStore::SetInstance(std::make_unique<platform::MemoryKeyValueStore>());
    gSettings.SetLanguageCode(L"EN");
    const iAvatarMgr& avatars = ItemMgr().AvatarMgr();
    ASSERT_GT(avatars.Count(), 200u);
    LogCapture log;
    for (uint16_t i = 0; i < avatars.Count(); ++i) {
        const iAvatar& avatar = avatars[i];
        const iWideString key = gTextMgr.getOrigKey(avatar.Name());
        const iWideString text = avatar.NameText();
        const std::string shown = text.toUTF().Std();
        EXPECT_TRUE(gTextMgr.HasKey(key)) << "avatar " << i << ": " << key.toUTF().Std();
        EXPECT_NE(shown, dummy.toUTF().Std()) << key.toUTF().Std();
        EXPECT_TRUE(contains_letters(text)) << key.toUTF().Std();
        EXPECT_NE(shown, key.toUTF().Std()) << "the key itself is no name";
    }
    EXPECT_EQ(log.Problems(), 0u) << log.Dump();
}

// The portrait every hero names is a picture of the portraits' atlas, which the first game
// loads with the other shared textures.
TEST_P(BundledGameData, EveryHeroHasItsPortrait) {
    LogCapture log;
    LoadTask_Texture portraits(L"sprites/hero_portraits", true, false);
    portraits.execute();
    ASSERT_TRUE(portraits.Succeeded()) << log.Dump();
    ASSERT_TRUE(xmlHeroesLoadFromFile(L"xml/heroes.xml"));
    const iHeroesMgr& heroes = ItemMgr().HeroesMgr();
    ASSERT_EQ(heroes.ProtoCount(), 56u);
    for (size_t i = 0; i < heroes.ProtoCount(); ++i) {
        const std::string portrait = heroes.ProtoAt(i)->Portrait().toUTF().Std();
        EXPECT_NE(engine::SpriteFrameCache::Instance().SpriteFrameByName(portrait), nullptr) << portrait;
    }
    EXPECT_EQ(log.Problems(), 0u) << log.Dump();
}

INSTANTIATE_TEST_SUITE_P(Devices, BundledGameData,
                         ::testing::Values(Device{"phone1x", 480, 4096, RESOLUTION_1X},
                                           Device{"phone2x", 800, 4096, RESOLUTION_2X},
                                           Device{"tablet4x", 1920, 8192, RESOLUTION_4X}),
                         [](const ::testing::TestParamInfo<Device>& info) { return std::string(info.param.name); });

// The small fixture set under tests/data/world: a few records of every file the world
// prototypes need, read at 2x from its own atlas.
class FixtureGameData : public ::testing::Test {
protected:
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
    EXPECT_EQ(result.loaded, 17);
    EXPECT_EQ(result.failed, 3) << "initial_resources is broken; ships and soundmap are missing";
    EXPECT_EQ(log.Count(logkit::LEVEL_CRITICAL), 3u) << log.Dump();
    EXPECT_EQ(log.Count(logkit::LEVEL_WARN, "artifacts_loading") + log.Count(logkit::LEVEL_WARN, "resources_manager"),
              1u)
        << "the repeated sword, and nothing else";
    EXPECT_EQ(log.Count(logkit::LEVEL_ERROR), 0u) << log.Dump();

    const iItemMgr& mgr = ItemMgr();
    EXPECT_EQ(mgr.ArtifactMgr().Count(), 2u);
    EXPECT_EQ(mgr.ArtifactMgr()[mgr.ArtifactMgr().getId(L"sword")]->Level(), 1u) << "the first sword stays";
    EXPECT_EQ(mgr.CastleCount(), 8u);
    EXPECT_EQ(mgr.getCastleProto(L"necropolis_S0")->Avatars().size(), 1u);
    EXPECT_EQ(mgr.BatObstMgr().Count(), 2u);
    EXPECT_EQ(mgr.HeroesMgr().ProtoCount(), 2u);
    EXPECT_EQ(mgr.HeroesMgr().GetProto(uint16_t{1})->m_spells, (std::vector<uint16_t>{MSP_HASTE}));
    EXPECT_EQ(mgr.OwnCnstCount(), 1u);
    EXPECT_EQ(mgr.getOwnCnstProto(L"mine")->FlagOffset(RESOLUTION_2X), iPoint(-10, -20));
    EXPECT_EQ(mgr.PathElCount(), 1u);
    EXPECT_EQ(mgr.getPathElProto(L"road")->SpriteConfig(17, RESOLUTION_2X),
              gSpriteMgr.getId(L"path_elements.road_WE2_2x"));
    EXPECT_EQ(ULTART_STDMODIF[HERO_TYPE_KNIGHT][0].amount, 3);
    EXPECT_EQ(INITIAL_HERO_ARMY[HERO_TYPE_KNIGHT][1].type, CREAT_ARCHER);
    EXPECT_EQ(MINERAL_PICKUP[MINERAL_GOLD].size(), 1u);
    EXPECT_EQ(MAP_ITEMS_PICKUP[MAPITEM_CHEST].size(), 1u);
    EXPECT_NE(mgr.ArtifactMgr().Ultimate()->Sprite(RESOLUTION_2X), iSpriteMgr::kNoSprite);
    EXPECT_EQ(log.CountContaining("Game data: 17 files loaded, 3 failed"), 1u);
    EndTheRun();
}

TEST_F(FixtureGameData, AGameBuildsItsHeroPoolFromTheLoadedPrototypes) {
    {
        LogCapture quiet;
        LoadGameData();
    }
    testing_support::SeededRandom guard(99, 1);
    iItemMgr& mgr = ItemMgr();
    mgr.OnGameStart();
    ASSERT_EQ(mgr.HeroesMgr().PoolCount(), 2u);
    EXPECT_EQ(mgr.HeroesMgr().Select(1u << HERO_TYPE_WIZARD), 1);
    mgr.OnGameEnd();
    EXPECT_EQ(mgr.HeroesMgr().PoolCount(), 0u);
    EndTheRun();
}

}  // namespace
