#include "GameData.h"

#include "xml/AvatarsReader.h"
#include "xml/CastleCnstsReader.h"
#include "xml/CastleCnstsSpritesReader.h"
#include "xml/CreaturesReader.h"
#include "xml/DecorationsReader.h"
#include "xml/InitResReader.h"
#include "xml/MoveCostReader.h"
#include "xml/SecSkillsReader.h"
#include "xml/ShipsReader.h"
#include "xml/SndMapReader.h"
#include "xml/SpellsReader.h"
#include "xml/SpritesReader.h"

const std::vector<GameDataFile>& GameDataFiles() {
    // The spells file is read at launch; the rest before the first game.
    static const std::vector<GameDataFile> files = {
        {"spells", xmlSpellsLoadFromFile, SpellsSummary},
        {"castle_constructions", xmlCastleCnstsLoadFromFile, CastleCnstsSummary},
        {"castle_constructions_sprites", xmlCastleCnstsSpritesLoadFromFile, CastleCnstsSpritesSummary},
        {"creatures", xmlCreaturesLoadFromFile, CreaturesSummary},
        {"hero_skills", nullptr},
        {"initial_resources", xmlInitResLoadFromFile, InitResSummary},
        {"move_cost", xmlMoveCostLoadFromFile, MoveCostSummary},
        {"secskills", xmlSecSkillsLoadFromFile, SecSkillsSummary},
        {"spriteset", xmlSpritesLoadFromFile, SpritesSummary},
        {"avatars", xmlAvatarsLoadFromFile, AvatarsSummary},
        {"artifacts", nullptr},
        {"castles", nullptr},
        {"combat_obstacles", nullptr},
        {"decorations", xmlDecorationsLoadFromFile, DecorationsSummary},
        {"heroes", nullptr},
        {"ownerables", nullptr},
        {"path_elements", nullptr},
        {"ships", xmlShipsLoadFromFile, ShipsSummary},
        {"visitables", nullptr},
        {"soundmap", xmlSndMapLoadFromFile, SndMapSummary},
        {"mapitems", nullptr},
    };
    return files;
}
