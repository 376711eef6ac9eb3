/*
 * Builds one ordered list of game-data files and loads it from a given index on, one loading task
 * per file. Each entry joins a reader from the game's own lists with the summary function that has
 * the same load function. The list is made on first use, with the launch file at index 0, so a
 * caller that has already loaded that file starts at 1 and passes its counts in. The summaries are
 * asked right after each load, for the log.
 */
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
#include "core/Log.h"
#include "game/GameDataFiles.h"

namespace {

// The report's line on what a file's tables hold, by the file's reader.
struct ReaderSummary {
    // The key that Described looks up; a reader whose function is not in the table gets no summary
    // line.
    XmlLoadFunction load;
    iWideString (*summary)();
};

constexpr ReaderSummary kSummaries[] = {
    {xmlSpellsLoadFromFile, SpellsSummary},
    {xmlCastleCnstsLoadFromFile, CastleCnstsSummary},
    {xmlCastleCnstsSpritesLoadFromFile, CastleCnstsSpritesSummary},
    {xmlCreaturesLoadFromFile, CreaturesSummary},
    {xmlHeroSkillsLoadFromFile, HeroSkillsSummary},
    {xmlInitResLoadFromFile, InitResSummary},
    {xmlMoveCostLoadFromFile, MoveCostSummary},
    {xmlSecSkillsLoadFromFile, SecSkillsSummary},
    {xmlSpritesLoadFromFile, SpritesSummary},
    {xmlAvatarsLoadFromFile, AvatarsSummary},
    {xmlArtifactsLoadFromFile, ArtifactsSummary},
    {xmlCastlesLoadFromFile, CastlesSummary},
    {xmlCombatObstaclesLoadFromFile, CombatObstaclesSummary},
    {xmlDecorationsLoadFromFile, DecorationsSummary},
    {xmlHeroesLoadFromFile, HeroesSummary},
    {xmlOwnerablesLoadFromFile, OwnerablesSummary},
    {xmlPathElementsLoadFromFile, PathElementsSummary},
    {xmlShipsLoadFromFile, ShipsSummary},
    {xmlVisitablesLoadFromFile, VisitablesSummary},
    {xmlSndMapLoadFromFile, SndMapSummary},
    {xmlMapItemsLoadFromFile, MapItemsSummary},
};

GameDataFile Described(const GameDataReader& reader) {
    GameDataFile file;
    file.path = reader.path;
    // "xml/creatures.xml" gives "creatures".
    std::string name = iWideString(reader.path).toUTF().Std();
    // The folder goes first, so that a dot in its name is not taken for the extension's: "a.b/c"
    // gives "c", not "a".
    if (const size_t slash = name.rfind('/'); slash != std::string::npos) name.erase(0, slash + 1);
    if (const size_t dot = name.rfind('.'); dot != std::string::npos) name.erase(dot);
    file.name = name;
    file.load = reader.load;
    // Without a match the summary stays null, which LoadGameData checks before it calls it.
    for (const ReaderSummary& s : kSummaries)
        if (s.load == reader.load) file.summary = s.summary;
    return file;
}

}  // namespace

const std::vector<GameDataFile>& GameDataFiles() {
    // The spells file is read at launch; the rest before the first game.
    static const std::vector<GameDataFile> files = [] {
        // The launch file must stay first: callers skip it by its index.
        std::vector<GameDataFile> list{Described(LaunchGameData())};
        for (const GameDataReader& reader : GameDataOfAGame()) list.push_back(Described(reader));
        return list;
    }();
    return files;
}

GameDataLoad LoadGameData(size_t firstFile, GameDataLoad before) {
    // The game object's initialisation makes the ultimate artifact before the first
    // game's files; the artifacts file then gives it its pictures.
    if (!ItemMgr().ArtifactMgr().Ultimate()) ItemMgr().ArtifactMgr().Init();
    // Counting goes on from the earlier numbers: 1 loaded before, then two files of which one
    // fails, gives 2 loaded and 1 failed.
    GameDataLoad result = before;
    for (size_t i = firstFile; i < GameDataFiles().size(); ++i) {
        const GameDataFile& file = GameDataFiles()[i];
        LoadTask_XML task(iWideString(file.path), file.load);
        task.execute();
        // A failure is only counted; the files after it are still tried.
        if (task.Succeeded())
            ++result.loaded;
        else
            ++result.failed;
        // Logged after a failed load too, and then it tells what the tables hold at that point.
        if (file.summary) LOG_INFO("vd", "%s", file.summary());
    }
    LOG_INFO("vd", "Game data: %d files loaded, %d failed", result.loaded, result.failed);
    return result;
}
