/*
 * Pairs each packaged XML path with the function that loads it, and hands the pairs out through
 * one accessor for the launch and one for a game. Nothing is read here: iGame::finishLoading walks
 * the span and queues one LoadTask_XML per entry, so array order becomes loading order. Both
 * tables are constants with static storage, so the returned reference and span stay valid for the
 * whole run and callers free nothing.
 */
#include "game/GameDataFiles.h"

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

namespace {

// Kept apart from kGame so that queueing the game's files does not read the spells again.
constexpr GameDataReader kLaunch{L"xml/spells.xml", xmlSpellsLoadFromFile};

// A new file needs a row here, placed after the files its reader depends on.
constexpr GameDataReader kGame[] = {
    {L"xml/castle_constructions.xml", xmlCastleCnstsLoadFromFile},
    {L"xml/castle_constructions_sprites.xml", xmlCastleCnstsSpritesLoadFromFile},
    {L"xml/creatures.xml", xmlCreaturesLoadFromFile},
    {L"xml/hero_skills.xml", xmlHeroSkillsLoadFromFile},
    {L"xml/initial_resources.xml", xmlInitResLoadFromFile},
    {L"xml/move_cost.xml", xmlMoveCostLoadFromFile},
    {L"xml/secskills.xml", xmlSecSkillsLoadFromFile},
    {L"xml/spriteset.xml", xmlSpritesLoadFromFile},
    {L"xml/avatars.xml", xmlAvatarsLoadFromFile},
    {L"xml/artifacts.xml", xmlArtifactsLoadFromFile},
    {L"xml/castles.xml", xmlCastlesLoadFromFile},
    {L"xml/combat_obstacles.xml", xmlCombatObstaclesLoadFromFile},
    {L"xml/decorations.xml", xmlDecorationsLoadFromFile},
    {L"xml/heroes.xml", xmlHeroesLoadFromFile},
    {L"xml/ownerables.xml", xmlOwnerablesLoadFromFile},
    {L"xml/path_elements.xml", xmlPathElementsLoadFromFile},
    {L"xml/ships.xml", xmlShipsLoadFromFile},
    {L"xml/visitables.xml", xmlVisitablesLoadFromFile},
    {L"xml/soundmap.xml", xmlSndMapLoadFromFile},
    {L"xml/mapitems.xml", xmlMapItemsLoadFromFile},
};

}  // namespace

const GameDataReader& LaunchGameData() {
    return kLaunch;
}

// The array converts to a span that carries its length, so a caller's loop follows the table as
// rows are added.
std::span<const GameDataReader> GameDataOfAGame() {
    return kGame;
}
