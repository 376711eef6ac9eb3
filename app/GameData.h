// The game-data files the headless start reads, in the order the game reads them.
#pragma once

#include <vector>

#include "mgr/LoadTask.h"

struct GameDataFile {
    const char* name;      // "creatures" for "xml/creatures.xml"
    XmlLoadFunction load;  // null while no reader exists for the file
};

const std::vector<GameDataFile>& GameDataFiles();
