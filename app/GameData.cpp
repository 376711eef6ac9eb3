#include "GameData.h"

#include <string>

#include "catalogue/ArtifactsReader.h"
#include "catalogue/AvatarsReader.h"
#include "catalogue/CastleCnstsReader.h"
#include "catalogue/CastleCnstsSpritesReader.h"
#include "catalogue/CastlesReader.h"
#include "catalogue/CombatObstaclesReader.h"
#include "catalogue/CreaturesReader.h"
#include "catalogue/DecorationsReader.h"
#include "catalogue/HeroSkillsReader.h"
#include "catalogue/HeroesReader.h"
#include "catalogue/InitResReader.h"
#include "catalogue/ItemMgr.h"
#include "catalogue/MapItemsReader.h"
#include "catalogue/MoveCostReader.h"
#include "catalogue/OwnerablesReader.h"
#include "catalogue/PathElementsReader.h"
#include "catalogue/SecSkillsReader.h"
#include "catalogue/ShipsReader.h"
#include "catalogue/SndMapReader.h"
#include "catalogue/SpellsReader.h"
#include "catalogue/SpritesReader.h"
#include "catalogue/VisitablesReader.h"
#include "catalogue/XmlParser.h"
#include "core/Log.h"
#include "platform/FileUtils.h"

const std::vector<GameDataFile>& GameDataFiles() {
    // The spells file is read at launch; the rest before the first game.
    static const std::vector<GameDataFile> files = {
        {"spells", xmlSpellsLoadFromFile, SpellsSummary},
        {"castle_constructions", xmlCastleCnstsLoadFromFile, CastleCnstsSummary},
        {"castle_constructions_sprites", xmlCastleCnstsSpritesLoadFromFile, CastleCnstsSpritesSummary},
        {"creatures", xmlCreaturesLoadFromFile, CreaturesSummary},
        {"hero_skills", xmlHeroSkillsLoadFromFile, HeroSkillsSummary},
        {"initial_resources", xmlInitResLoadFromFile, InitResSummary},
        {"move_cost", xmlMoveCostLoadFromFile, MoveCostSummary},
        {"secskills", xmlSecSkillsLoadFromFile, SecSkillsSummary},
        {"spriteset", xmlSpritesLoadFromFile, SpritesSummary},
        {"avatars", xmlAvatarsLoadFromFile, AvatarsSummary},
        {"artifacts", xmlArtifactsLoadFromFile, ArtifactsSummary},
        {"castles", xmlCastlesLoadFromFile, CastlesSummary},
        {"combat_obstacles", xmlCombatObstaclesLoadFromFile, CombatObstaclesSummary},
        {"decorations", xmlDecorationsLoadFromFile, DecorationsSummary},
        {"heroes", xmlHeroesLoadFromFile, HeroesSummary},
        {"ownerables", xmlOwnerablesLoadFromFile, OwnerablesSummary},
        {"path_elements", xmlPathElementsLoadFromFile, PathElementsSummary},
        {"ships", xmlShipsLoadFromFile, ShipsSummary},
        {"visitables", xmlVisitablesLoadFromFile, VisitablesSummary},
        {"soundmap", xmlSndMapLoadFromFile, SndMapSummary},
        {"mapitems", xmlMapItemsLoadFromFile, MapItemsSummary},
    };
    return files;
}

namespace {

// Counts the elements of a file that no reader takes yet, so that a broken file
// still shows.
class ElementCounter : public iXMLParser {
public:
    bool OnEnterElement(const iWideString&, const Attributes&) override {
        ++count;
        return true;
    }
    int count = 0;
};

}  // namespace

GameDataLoad LoadGameData(size_t firstFile, GameDataLoad before) {
    // The game object's initialisation makes the ultimate artifact before the first
    // game's files; the artifacts file then gives it its pictures.
    if (!ItemMgr().ArtifactMgr().Ultimate()) ItemMgr().ArtifactMgr().Init();
    GameDataLoad result = before;
    for (size_t i = firstFile; i < GameDataFiles().size(); ++i) {
        const GameDataFile& file = GameDataFiles()[i];
        const iWideString path = iFormat("xml/%s.xml", file.name);
        if (file.load) {
            LoadTask_XML task(path, file.load);
            task.execute();
            if (task.Succeeded())
                ++result.loaded;
            else
                ++result.failed;
            if (file.summary) LOG_INFO("vd", "%s", file.summary());
            continue;
        }
        const std::string full = platform::FileUtils::Instance().FullPathForFilename(path.toUTF().Std());
        if (!platform::FileUtils::Instance().IsFileExist(full)) continue;
        ElementCounter counter;
        if (counter.run(path)) {
            LOG_INFO("vd", "%s: well-formed, %d elements, no reader yet", path, counter.count);
        } else {
            LOG_ERROR("vd", "%s: cannot be parsed", path);
            ++result.failed;
        }
    }
    LOG_INFO("vd", "Game data: %d files loaded, %d failed", result.loaded, result.failed);
    return result;
}
