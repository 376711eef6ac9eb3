// The floor of the start-up benchmark: a process that links what vendaria links and
// only parses the game-data files the headless start reads, with pugixml and nothing
// else. What the start takes beyond this is ours to make faster.
//
//   vd_startup_baseline <data folder>
#include <cstdio>
#include <filesystem>
#include <string>

#include <pugixml.hpp>

#include "GameData.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: vd_startup_baseline <data folder>\n");
        return 2;
    }
    int parsed = 0;
    for (const GameDataFile& file : GameDataFiles()) {
        const std::string path = std::string(argv[1]) + "/xml/" + file.name + ".xml";
        std::error_code ec;
        if (!std::filesystem::is_regular_file(path, ec)) continue;
        pugi::xml_document doc;
        const pugi::xml_parse_result result = doc.load_file(path.c_str());
        if (!result) {
            std::fprintf(stderr, "vd_startup_baseline: %s: %s\n", path.c_str(), result.description());
            return 1;
        }
        ++parsed;
    }
    std::printf("%d files parsed\n", parsed);
    return 0;
}
