// The bundled town-construction, avatar and decoration files against the bundled sprite
// set and the atlases generated into the build tree, on each kind of device: they load
// without a single warning, every avatar the later files and the map rely on is there,
// and a few rows are pinned.
#include <gtest/gtest.h>

#include <cctype>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "catalogue/AvatarsHolder.h"
#include "catalogue/AvatarsReader.h"
#include "catalogue/CastleCnstsReader.h"
#include "catalogue/CastleCnstsSpritesReader.h"
#include "catalogue/CreaturesReader.h"
#include "catalogue/DecorationsReader.h"
#include "catalogue/ItemMgr.h"
#include "catalogue/SpritesReader.h"
#include "catalogue/VisitablesReader.h"
#include "core/CastleDesc.h"
#include "core/EnumNames.h"
#include "core/TextMgr.h"
#include "game/GameState.h"
#include "platform/FakeHost.h"
#include "platform/FileUtils.h"
#include "platform/GlLimits.h"
#include "platform/engine/Application.h"
#include "platform/engine/Director.h"
#include "platform/engine/SpriteFrameCache.h"
#include "platform/engine/TextureCache.h"
#include "resources/DeviceMgr.h"
#include "resources/MapAtlases.h"
#include "resources/SpriteMgr.h"
#include "support/FakeDevice.h"
#include "support/LogCapture.h"

namespace {

// One run of the whole suite: the screen width and largest texture size given to the fake device,
// and the sprite scale expected from them.
struct Device {
    // Becomes the suffix of the test's name, which googletest limits to letters, digits and
    // underscores.
    const char* name;
    int width;
    int textureSize;
    // When set, it replaces the scale the probe arrived at; nullopt keeps the probed one.
    std::optional<RESOLUTION_SCALE> forced;
    RESOLUTION_SCALE scale;
};

class BundledCatalogue : public ::testing::TestWithParam<Device> {
protected:
    void SetUp() override {
        // The managers are process-wide singletons, so they are emptied before the test as well as
        // after it; otherwise sprites, texts or a scale from another test would leak in.
        ResetAll();
        const Device& d = GetParam();
        platform::FileUtils::Instance().SetResourceRoot(VD_BUNDLED_DATA_DIR);
        platform::FileUtils::Instance().AddResourceRoot(VD_GENERATED_DIR);
        testing_support::ProbeFakeDevice(d.width, d.textureSize);
        if (d.forced) gDeviceMgr.setSupportedScale(*d.forced);
        // Equal minimum and maximum mean a single scale is in use, which lets the tests ask for
        // pictures and sprite names at GetParam().scale alone.
        ASSERT_EQ(gDeviceMgr.MinScale(), d.scale);
        ASSERT_EQ(gDeviceMgr.MaxScale(), d.scale);
        // Takes up the messages of the set-up, so that the tests' own captures count just what
        // they load themselves.
        testing_support::LogCapture quiet;
        // The creatures, atlases and sprite set are in place before a test reads the catalogue. A
        // fatal failure here makes googletest skip the test body.
        ASSERT_TRUE(xmlCreaturesLoadFromFile(L"xml/creatures.xml"));
        ASSERT_EQ(LoadMapAtlases(), 0) << quiet.Dump();
        ASSERT_TRUE(xmlSpritesLoadFromFile(L"xml/spriteset.xml"));
    }
    void TearDown() override { ResetAll(); }
    static void ResetAll() {
        ResetGameState();
        gTextMgr.Reset();
        gDeviceMgr.Reset();
        engine::SpriteFrameCache::Instance().RemoveSpriteFrames();
        engine::TextureCache::Instance().RemoveAllTextures();
        engine::Director::Instance().Reset();
        engine::Application::Instance().Reset();
        platform::FileUtils::Instance().Reset();
    }
    // The files in the order of the loading queue.
    static void LoadCatalogue() {
        // An ASSERT in this helper returns from the helper with the failure recorded; the calling
        // test still goes on to its own checks.
        ASSERT_TRUE(xmlCastleCnstsLoadFromFile(L"xml/castle_constructions.xml"));
        ASSERT_TRUE(xmlCastleCnstsSpritesLoadFromFile(L"xml/castle_constructions_sprites.xml"));
        ASSERT_TRUE(xmlAvatarsLoadFromFile(L"xml/avatars.xml"));
        ASSERT_TRUE(xmlDecorationsLoadFromFile(L"xml/decorations.xml"));
    }
    static const iAvatarMgr& Avatars() { return ItemMgr().AvatarMgr(); }
    // An unknown id gives kNoAvatar, which is no valid index, so tests check for it before they
    // use the result with Avatars()[...] where a miss is possible.
    static uint16_t Id(const iWideString& id) { return Avatars().getId(id); }
};

TEST_P(BundledCatalogue, LoadsWithoutAWarningAndFillsEverything) {
    // Opened before the load, so that a warning from any of the four files is counted.
    testing_support::LogCapture log;
    LoadCatalogue();
    // The summaries that follow catch rows lost without a message. The 1000 names are 125
    // constructions times 8 castle types, RANDOM included, and the 56 castle avatars are 7 types
    // times 8 layouts.
    EXPECT_EQ(log.Problems(), 0u) << log.Dump();
    EXPECT_EQ(CastleCnstsSummary().toUTF().Std(), "castle constructions: 125 of 125 rows");
    // Each construction in every castle type that may have it, and the RANDOM type's 20 common ones.
    EXPECT_EQ(CastleCnstsSpritesSummary().toUTF().Std(), "castle construction sprites: 247 of 1000 names");
    // 56 castles, 90 visitables, 9 ownerables, 62 decorations, 18 palisades, 5 holes.
    EXPECT_EQ(AvatarsSummary().toUTF().Std(), "avatars: 240");
    EXPECT_EQ(DecorationsSummary().toUTF().Std(), "decorations: 88");

    // Every avatar shows its pictures at the device's scale.
    const RESOLUTION_SCALE s = GetParam().scale;
    // Avatar ids run from 0 to Count() - 1 and serve as indices, so this visits the whole
    // catalogue.
    for (uint16_t i = 0; i < Avatars().Count(); ++i) EXPECT_FALSE(Avatars()[i].Sprites(s).empty()) << i;
}

TEST_P(BundledCatalogue, TheAvatarsLaterFilesAndTheMapNameAreThere) {
    LoadCatalogue();
    const RESOLUTION_SCALE s = GetParam().scale;
    // The castles file attaches "<castle name>_<layout>" for the seven real castle types.
    EXPECT_EQ(Id(L"citadel_S0"), 0) << "avatar 0 is never a decoration";
    // The real castle types have the values below CTLT_RANDOM, so the loop stops short of it; its
    // missing avatar is checked after the loop.
    for (int t = 0; t < CTLT_RANDOM; ++t) {
        // The letter is the castle size and the digit the orientation.
        for (const wchar_t* layout : {L"S0", L"S1", L"M0", L"M1", L"L0", L"L1", L"G0", L"G1"}) {
            const iWideString id = iFormat(L"%s_%s", castlenames[t], iWideString(layout));
            // Fatal, because the id is used as an index on the next line.
            ASSERT_NE(Id(id), iAvatarMgr::kNoAvatar) << id.toUTF().Std();
            const iAvatar& castle = Avatars()[Id(id)];
            ASSERT_EQ(castle.Sprites(s).size(), 1u);
            // The sprite name takes the layout's letter without its digit, so citadel_S0 and
            // citadel_S1 share one picture, "castles.citadel_S_" plus the scale's suffix. Going
            // from the sprite id back to the name shows that the right picture was attached.
            EXPECT_EQ(gSpriteMgr.getName(castle.Sprites(s)[0].sid),
                      iFormat(L"castles.%s_%s_%s", castlenames[t], iWideString(layout).Left(1),
                              ResolutionManager::Suffix(s)));
            // The entrance has to come first in the list and lie at the avatar's origin, offset
            // (0, 0).
            ASSERT_FALSE(castle.PassMods().empty());
            EXPECT_EQ(castle.PassMods()[0].ox, 0);
            EXPECT_EQ(castle.PassMods()[0].oy, 0);
            EXPECT_EQ(castle.PassMods()[0].mod, -2) << "the entrance";
        }
    }
    EXPECT_EQ(Id(L"randctl_S0"), iAvatarMgr::kNoAvatar) << "the RANDOM type gets no avatar";
    // 12 cells are the 4 x 3 block. In orientation 1 its four cells run along y, with offsets 0 to
    // -3, so the last entry, index 11, has oy -3.
    EXPECT_EQ(Avatars()[Id(L"stronghold_G0")].PassMods().size(), 12u);
    EXPECT_EQ(Avatars()[Id(L"stronghold_G1")].PassMods()[11].oy, -3) << "orientation 1 turns the 4 x 3 block";

    // A map dwelling of every base and neutral creature.
    for (int c = 0; c < CREAT_COUNT; ++c) {
        // Ids 0 to 41 and those from 126 up are checked; the 84 ids between them are passed over.
        if (c >= 42 && c < 126) continue;  // the upgrades live in castles
        std::string lower = CREAT_ID[c].toUTF().Std();
        // The avatar ids are in lower case. The cast to unsigned char is needed because tolower is
        // undefined for a negative char.
        for (char& ch : lower) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
        EXPECT_NE(Id(iWideString("vis_dwel_" + lower)), iAvatarMgr::kNoAvatar) << lower;
    }
    for (const wchar_t* id : {L"vis_stables", L"vis_harbor", L"vis_teleport", L"vis_keymaster_purple", L"own_mine_gold",
                              L"own_sawmill", L"own_lighthouse", L"dec_grass_oak", L"dec_water_reef", L"palisade_NESW"})
        EXPECT_NE(Id(id), iAvatarMgr::kNoAvatar) << iWideString(id).toUTF().Std();
    const iAvatar& windmill = Avatars()[Id(L"vis_windmill")];
    ASSERT_EQ(windmill.AmbientSounds().size(), 1u);
    EXPECT_EQ(*windmill.AmbientSounds().begin(), L"amb_windmill");
    // The harbour leaves its docks at (-3, 0) and (-3, -3) free.
    for (const auto& p : Avatars()[Id(L"vis_harbor")].PassMods()) EXPECT_NE(p.ox, -3);

    // Digging finds the hole avatar of each hole sprite.
    for (int k = 0; k < iSpriteMgr::kHoleKinds; ++k) {
        // The picture number is padded to four digits: k = 2 asks for "common.holes_0002_" plus
        // the suffix and must lead to the avatar hole_2.
        const uint32_t sid = gSpriteMgr.getId(iFormat(L"common.holes_%04d_%s", k, ResolutionManager::Suffix(s)));
        EXPECT_EQ(Avatars().FindAvatarBySprite(sid), Id(iFormat(L"hole_%d", k))) << k;
    }
}

// The visitables file, read after the avatars, gives every visitable avatar to exactly one
// prototype, which covers the avatar's cells.
TEST_P(BundledCatalogue, EveryVisitableAvatarHasItsPrototype) {
    LoadCatalogue();
    // Opened after the catalogue is loaded, so the count covers the visitables file alone.
    testing_support::LogCapture log;
    ASSERT_TRUE(xmlVisitablesLoadFromFile(L"xml/visitables.xml"));
    EXPECT_EQ(log.Problems(), 0u) << log.Dump();
    // Counts, for each avatar id, the prototypes that show it; operator[] starts a new entry at 0.
    std::map<uint16_t, int> users;
    for (const auto& [id, proto] : ItemMgr().VisCnstProtos()) {
        ASSERT_EQ(proto->AvatarsCount(), 1u) << id.toUTF().Std();
        for (const auto& entry : proto->Avatars()) {
            // The ids are tied by name: the prototype "windmill" must show the avatar
            // "vis_windmill".
            EXPECT_EQ(entry.aid, Id(L"vis_" + id)) << id.toUTF().Std();
            ++users[entry.aid];
            const iAvatar& avatar = Avatars()[entry.aid];
            // Fatal, since the loop below indexes both lists with the same i.
            ASSERT_EQ(proto->CoverCells().size(), avatar.PassMods().size()) << id.toUTF().Std();
            for (size_t i = 0; i < avatar.PassMods().size(); ++i) {
                // A covered cell is the avatar's cell moved by the avatar's place in the
                // prototype: a cell at -1 in an avatar placed at 2 is covered at 1. The order of
                // the cells must match too.
                EXPECT_EQ(proto->CoverCells()[i].ox, avatar.PassMods()[i].ox + entry.ox);
                EXPECT_EQ(proto->CoverCells()[i].oy, avatar.PassMods()[i].oy + entry.oy);
            }
        }
    }
    // 90 different avatars, together with a count of 1 for each below, rule out both a forgotten
    // avatar and a shared one.
    EXPECT_EQ(users.size(), 90u) << "the 90 visitable avatars";
    for (const auto& [aid, count] : users) EXPECT_EQ(count, 1) << "avatar " << aid << " shown by " << count;
}

TEST_P(BundledCatalogue, PinnedRows) {
    LoadCatalogue();
    // The table is indexed by the construction's constant. What param1 and param2 hold depends on
    // the type: here param1 is the creature that lives in the dwelling.
    const CTLCNST_DESCRIPTOR& peasants = CTLCNSTS_DESC[CTLCNST_DWEL_CITD_L1];
    EXPECT_EQ(peasants.type, CCNST_DWELLING);
    EXPECT_EQ(peasants.param1, CREAT_PEASANT);
    EXPECT_EQ(peasants.cost[MINERAL_GOLD], 300);
    EXPECT_EQ(peasants.cost[MINERAL_WOOD], 5);
    // A mask with one bit per castle size; 0xF sets the four lowest bits.
    EXPECT_EQ(peasants.sizes, 0xF);
    EXPECT_EQ(peasants.castles, 1 << CTLT_CITADEL);
    // The list of required constructions ends at -1, so -1 in the first place means that nothing
    // has to be built before.
    EXPECT_EQ(peasants.depends[0].onconstruction, -1);

    const CTLCNST_DESCRIPTOR& guild4 = CTLCNSTS_DESC[CTLCNST_COMMON_MGUILD4];
    EXPECT_EQ(guild4.type, CCNST_MAGEGUILD);
    EXPECT_EQ(guild4.param1, 4);
    // 0x7C is binary 1111100: bits 2 to 6 are set, while bits 0 and 1, the citadel and the
    // stronghold, are clear.
    EXPECT_EQ(guild4.castles, 0x7C) << "no guild above level 3 in citadels and strongholds";
    EXPECT_EQ(guild4.sizes, (1 << CTLSZ_L) | (1 << CTLSZ_G));
    EXPECT_EQ(guild4.depends[0].onconstruction, CTLCNST_COMMON_MGUILD3);
    // A requirement carries its own mask of castle types; here it equals the mask of the guild
    // itself.
    EXPECT_EQ(guild4.depends[0].forcastle, 0x7Cu);

    const CTLCNST_DESCRIPTOR& cityhall = CTLCNSTS_DESC[CTLCNST_COMMON_CITYHALL];
    EXPECT_EQ(cityhall.type, CCNST_MINE);
    // For a mine, param1 is the mineral and param2 the amount.
    EXPECT_EQ(cityhall.param1, MINERAL_GOLD);
    EXPECT_EQ(cityhall.param2, 1000);
    // Index 2 is the third requirement and the -1 at index 3 ends the list, so the row has exactly
    // three.
    EXPECT_EQ(cityhall.depends[2].onconstruction, CTLCNST_COMMON_MGUILD1);
    EXPECT_EQ(cityhall.depends[3].onconstruction, -1);

    const CTLCNST_DESCRIPTOR& upgrade = CTLCNSTS_DESC[CTLCNST_DWEL_KREM_L6_UPG];
    EXPECT_EQ(upgrade.type, CCNST_DWEL_UPG);
    // For an upgrade, param1 is the dwelling construction it improves, not a creature.
    EXPECT_EQ(upgrade.param1, CTLCNST_DWEL_KREM_L6);
    EXPECT_EQ(upgrade.depends[1].onconstruction, CTLCNST_COMMON_CITYHALL);
    // One bit alone: this requirement is tied to the kremlin.
    EXPECT_EQ(upgrade.depends[1].forcastle, 1u << CTLT_KREMLIN);

    const CTLCNST_DESCRIPTOR& valhalla = CTLCNSTS_DESC[CTLCNST_HALLOFVALHALLA];
    EXPECT_EQ(valhalla.type, CCNST_PERM_FSK_MOD);
    EXPECT_EQ(valhalla.param1, FSK_ATTACK);
    EXPECT_EQ(valhalla.param2, 1);
    EXPECT_EQ(valhalla.castles, 1 << CTLT_STRONGHOLD);

    // The first index is the castle type and the second the construction, so a common construction
    // has a name of its own in each castle type that has it.
    EXPECT_EQ(CTL_CONST_SPRITES[CTLT_TOWER][CTLCNST_DWEL_TOWR_L1].toUTF().Std(), "tow_dwel_l1");
    EXPECT_EQ(CTL_CONST_SPRITES[CTLT_NECROPOLIS][CTLCNST_COMMON_MGUILD5].toUTF().Std(), "nec_mguild5");
    EXPECT_EQ(CTL_CONST_SPRITES[CTLT_RANDOM][CTLCNST_COMMON_TAVERN].toUTF().Std(), "ran_tavern");
    EXPECT_TRUE(CTL_CONST_SPRITES[CTLT_CITADEL][CTLCNST_DWEL_STRH_L1].Empty()) << "not a construction of citadels";

    const iAvatarsHolder* grove = ItemMgr().getDecorProto(L"grass_grove");
    // getDecorProto returns a pointer, so a missing prototype has to end the test before it is
    // dereferenced.
    ASSERT_NE(grove, nullptr);
    ASSERT_EQ(grove->AvatarsCount(), 4u);
    EXPECT_EQ(grove->Avatars()[1].aid, Id(L"dec_grass_pine"));
    // The prototype places its avatars by offset, and the second one stands one cell to the side
    // of the origin.
    EXPECT_EQ(grove->Avatars()[1].ox, -1);
    EXPECT_EQ(grove->CoverCells().size(), 4u);
    const iAvatarsHolder* range = ItemMgr().getDecorProto(L"dirt_range");
    ASSERT_NE(range, nullptr);
    EXPECT_EQ(range->CoverCells().size(), 18u) << "three mountains of six cells";
    const iAvatarsHolder* flowers = ItemMgr().getDecorProto(L"grass_flowers");
    ASSERT_NE(flowers, nullptr);
    EXPECT_TRUE(flowers->CoverCells().empty()) << "flowers block nothing";
}

// The first three devices reach 1x, 2x and 4x from the probe alone. The last is as wide as the 4x
// tablet but has textures of 2048 at most, and its 4x is forced.
INSTANTIATE_TEST_SUITE_P(Devices, BundledCatalogue,
                         ::testing::Values(Device{"phone1x", 480, 4096, std::nullopt, RESOLUTION_1X},
                                           Device{"phone2x", 800, 4096, std::nullopt, RESOLUTION_2X},
                                           Device{"tablet4x", 1920, 8192, std::nullopt, RESOLUTION_4X},
                                           Device{"small4x", 1920, 2048, RESOLUTION_4X, RESOLUTION_4X}),
                         [](const ::testing::TestParamInfo<Device>& info) { return std::string(info.param.name); });

}  // namespace
