// Every bundled map on the bundled game data: its header names it and describes it in
// every bundled language, a new game from it loads with no warning in any log group,
// and the world it gives holds what a map is for: human and computer players with
// heroes and castles, every kind of visitable construction the catalogue has, the
// ownerables, every kind of map item, guards of each disposition, map events, markers,
// ships, roads, rivers, decorations, and the texts of its objects in every language.
#include <gtest/gtest.h>

#include <filesystem>
#include <ostream>
#include <set>
#include <string>
#include <vector>

#include "GameData.h"
#include "catalogue/CnstProtos.h"
#include "catalogue/ItemMgr.h"
#include "catalogue/PathElProtos.h"
#include "core/TextMgr.h"
#include "game/DialogManager.h"
#include "game/Game.h"
#include "game/GameLoadTasks.h"
#include "game/GameState.h"
#include "game/MapHeaderReader.h"
#include "objects/Castle.h"
#include "objects/MapEvent.h"
#include "objects/MapGuard.h"
#include "objects/MapItem.h"
#include "objects/OwnCnst.h"
#include "objects/Ship.h"
#include "objects/VisCnst.h"
#include "platform/FileUtils.h"
#include "platform/Log.h"
#include "platform/engine/Director.h"
#include "platform/engine/SpriteFrameCache.h"
#include "platform/engine/TextureCache.h"
#include "resources/DeviceMgr.h"
#include "resources/MapAtlases.h"
#include "support/FakeDevice.h"
#include "support/LogCapture.h"
#include "world/GameWorld.h"
#include "world/Hero.h"
#include "world/MapHeader.h"
#include "world/Player.h"

namespace {

using testing_support::LogCapture;

const std::vector<std::string> kLanguages = {"EN", "RU", "CZ", "FR", "DE", "IT", "PL", "SK", "ES"};

struct BundledMap {
    std::string file;
    int sizeClass;
};
void PrintTo(const BundledMap& map, std::ostream* out) {
    *out << map.file;
}
const std::vector<BundledMap> kMaps = {{"twin_isles.hmx", 0}, {"rb.hmx", 1}, {"great_realm.hmx", 3}};

void ResetAll() {
    gDialogMgr.CloseAll();
    ResetGameState();
    gTextMgr.Reset();
    gDeviceMgr.Reset();
    engine::SpriteFrameCache::Instance().RemoveSpriteFrames();
    engine::TextureCache::Instance().RemoveAllTextures();
    engine::Director::Instance().Reset();
    platform::FileUtils::Instance().Reset();
}

std::string MapPath(const std::string& file) {
    return (std::filesystem::path(VD_BUNDLED_DATA_DIR) / "maps" / file).string();
}

bool InEveryLanguage(const LocalizedString& text) {
    for (const std::string& lang : kLanguages) {
        const auto it = text.texts.find(iWideString(lang));
        if (it == text.texts.end() || it->second.Empty()) return false;
    }
    return true;
}

// Warnings and errors but those of the sprite catalogue: the map atlases are loaded,
// the interface atlas the map items' pictures come from is not, and what the pictures
// are is no matter of the map's.
size_t MapProblems(const LogCapture& log) {
    return log.Problems() - log.Count(logkit::LEVEL_WARN, "sprites_manager");
}

class BundledMaps : public ::testing::TestWithParam<BundledMap> {
protected:
    void SetUp() override {
        ResetAll();
        platform::FileUtils::Instance().SetResourceRoot(VD_BUNDLED_DATA_DIR);
        platform::FileUtils::Instance().AddResourceRoot(VD_GENERATED_DIR);
        testing_support::ProbeFakeDevice(800, 4096);
        LogCapture quiet;
        ASSERT_EQ(LoadMapAtlases(), 0) << quiet.Dump();
        ASSERT_EQ(LoadGameData().failed, 0) << quiet.Dump();
        ASSERT_TRUE(gTextMgr.LoadTranslations(false)) << quiet.Dump();
        ItemMgr().InitSpells();
    }
    void TearDown() override { ResetAll(); }

    // The header as a new game takes it, read under the capture.
    iMapHeader Header(LogCapture& log) {
        iMapHeader header;
        header.m_fileName = iWideString(MapPath(GetParam().file));
        EXPECT_TRUE(xmlMapReadHeader(header)) << log.Dump();
        header.m_randomSeed = 7;
        return header;
    }
};

TEST_P(BundledMaps, TheHeaderNamesAndDescribesTheMapInEveryLanguage) {
    LogCapture log;
    const iMapHeader header = Header(log);
    EXPECT_EQ(log.Problems(), 0u) << log.Dump();
    EXPECT_EQ(header.m_mapSize, GetParam().sizeClass);
    EXPECT_TRUE(InEveryLanguage(header.m_name));
    EXPECT_TRUE(InEveryLanguage(header.m_description));
    bool human = false, computer = false;
    for (const iMapHeader::iPlayerInfo& slot : header.m_players) {
        human = human || slot.m_typeMask == PTM_HUMAN_ONLY;
        computer = computer || slot.m_typeMask == PTM_COMPUTER_ONLY;
    }
    EXPECT_TRUE(human && computer) << "players: " << header.m_players.size();
}

TEST_P(BundledMaps, ANewGameLoadsWithNoWarningAndHoldsEveryKindOfObject) {
    LogCapture log;
    iMapHeader header = Header(log);
    LoadTask_LoadMap(header, true).execute();
    ASSERT_TRUE(Game().GameLoaded()) << log.Dump();
    EXPECT_EQ(MapProblems(log), 0u) << log.Dump();

    iGameWorld& world = Game().World();
    EXPECT_EQ(world.GetWidth(), 32 << GetParam().sizeClass);
    EXPECT_TRUE(InEveryLanguage(world.MapName()));

    int humans = 0, computers = 0, heroes = 0, castles = 0, owned = 0;
    for (const auto& player : world.Players()) {
        (player->PlayerType() == PT_HUMAN ? humans : computers) += 1;
        EXPECT_FALSE(player->Heroes().empty()) << "a player without heroes";
        EXPECT_FALSE(player->Castles().empty()) << "a player without a castle";
        heroes += static_cast<int>(player->Heroes().size());
        castles += static_cast<int>(player->Castles().size());
        owned += static_cast<int>(player->Ownerables().size());
    }
    EXPECT_GE(humans, 1);
    EXPECT_GE(computers, 1);
    EXPECT_GE(heroes, 2 * (humans + computers));
    EXPECT_GE(owned, 1) << "no player starts with a mine";

    std::set<int> catalogueKinds, mapKinds;
    for (const auto& [id, proto] : ItemMgr().VisCnstProtos()) catalogueKinds.insert(proto->Type());
    for (const auto& cnst : world.VisCnsts()) mapKinds.insert(cnst->Proto()->Type());
    EXPECT_EQ(mapKinds, catalogueKinds);
    // The largest map holds every prototype, not only every kind.
    if (GetParam().sizeClass == 3) {
        std::set<iWideString> protos;
        for (const auto& cnst : world.VisCnsts()) protos.insert(ItemMgr().getVisCnstProtoName(cnst->Proto()));
        EXPECT_EQ(protos.size(), ItemMgr().VisCnstCount());
    }

    std::set<int> itemKinds, dispositions;
    for (const auto& item : world.MapItems()) itemKinds.insert(item->Type());
    EXPECT_EQ(itemKinds.size(), 8u) << "every kind of map item but the ship";
    for (const auto& guard : world.MapGuards()) dispositions.insert(guard->Disposition());
    EXPECT_EQ(dispositions.size(), 3u);
    EXPECT_FALSE(world.OwnCnsts().empty());
    EXPECT_GE(world.MapEvents().size(), 2u);
    EXPECT_FALSE(world.MapMarkers().empty());
    EXPECT_GE(world.Ships().size(), 2u);
    EXPECT_GE(world.Castles().size() + static_cast<size_t>(castles), 2u);
    EXPECT_GE(world.TimeEvents().Count(), 1u);

    // Roads, rivers and decorations lie on the terrain.
    std::set<std::wstring> paths;
    int decorations = 0;
    for (int y = 0; y < world.GetHeight(); ++y) {
        for (int x = 0; x < world.GetWidth(); ++x) {
            const iCell& cell = world.GetAt(x, y);
            if (cell.HasDecoration()) ++decorations;
            if (cell.HasPathElement() && cell.PathElementIdx() < ItemMgr().PathElCount())
                paths.insert(ItemMgr().getPathElProto(cell.PathElementIdx())->Type() == PET_ROAD ? L"road" : L"river");
        }
    }
    EXPECT_EQ(paths, (std::set<std::wstring>{L"road", L"river"}));
    EXPECT_GT(decorations, 10);

    // The objects' texts, each in every language.
    std::set<int> textKinds;
    for (const auto& [key, entry] : world.TextMgr().Entries()) {
        EXPECT_TRUE(InEveryLanguage(entry.text)) << key.toUTF().Std();
        textKinds.insert(entry.type);
    }
    for (const TextEntryType kind :
         {TET_MAP_NAME, TET_MAP_DESC, TET_TEVENT_TEXT, TET_MAPITEM_MSG, TET_MAPGUARD_INTROMSG, TET_MEVENT_REWMSG,
          TET_MEVENT_ATTMSG, TET_VIS_INTROMSG, TET_OWN_INTROMSG, TET_HERO_CNAME})
        EXPECT_EQ(textKinds.count(kind), 1u) << "no text of kind " << kind;
    bool namedHero = false;
    for (const auto& player : world.Players())
        for (const auto& hero : player->Heroes()) namedHero = namedHero || hero->Name() == iWideString(L"Sir Ambrose");
    EXPECT_TRUE(namedHero) << "the hero's custom name is not read from the map's texts";
}

INSTANTIATE_TEST_SUITE_P(, BundledMaps, ::testing::ValuesIn(kMaps),
                         [](const auto& info) { return info.param.file.substr(0, info.param.file.find('.')); });

}  // namespace
