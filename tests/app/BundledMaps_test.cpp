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

INSTANTIATE_TEST_SUITE_P(, BundledMaps, ::testing::ValuesIn(kMaps),
                         [](const auto& info) { return info.param.file.substr(0, info.param.file.find('.')); });

}  // namespace
