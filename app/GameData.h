// The game-data files the headless start reads, in the order the game reads them.
#pragma once

#include <vector>

#include "mgr/LoadTask.h"

struct GameDataFile {
    const char* name;      // "creatures" for "xml/creatures.xml"
    XmlLoadFunction load;  // null while no reader exists for the file
    // One line on what the file's tables hold after loading, for the report; may be null.
    iWideString (*summary)() = nullptr;
};

const std::vector<GameDataFile>& GameDataFiles();
