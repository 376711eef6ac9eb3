#include "GameData.h"

const std::vector<GameDataFile>& GameDataFiles() {
    // The spells file is read at launch; the rest before the first game.
    static const std::vector<GameDataFile> files = {
        {"spells", nullptr},
        {"castle_constructions", nullptr},
        {"castle_constructions_sprites", nullptr},
        {"creatures", nullptr},
        {"hero_skills", nullptr},
        {"initial_resources", nullptr},
        {"move_cost", nullptr},
        {"secskills", nullptr},
        {"spriteset", nullptr},
        {"avatars", nullptr},
        {"artifacts", nullptr},
        {"castles", nullptr},
        {"combat_obstacles", nullptr},
        {"decorations", nullptr},
        {"heroes", nullptr},
        {"ownerables", nullptr},
        {"path_elements", nullptr},
        {"ships", nullptr},
        {"visitables", nullptr},
        {"soundmap", nullptr},
        {"mapitems", nullptr},
    };
    return files;
}
