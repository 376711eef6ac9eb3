// The game-data files the headless start reads, in the order the game reads them.
#pragma once

#include <string>
#include <vector>

#include "game/LoadTask.h"

struct GameDataFile {
    const wchar_t* path = nullptr;  // "xml/creatures.xml"
    std::string name;               // "creatures"
    XmlLoadFunction load = nullptr;
    // One line on what the file's tables hold after loading, for the report; may be null.
    iWideString (*summary)() = nullptr;
};

const std::vector<GameDataFile>& GameDataFiles();

struct GameDataLoad {
    int loaded = 0;  // files read by their reader
    int failed = 0;  // files that could not be read, or not parsed
};

// Reads the game-data files from the first one given on, in the game's order, through
// their loading tasks and logs one line per file on what its tables hold. The closing
// line counts the files given as loaded before too.
GameDataLoad LoadGameData(size_t firstFile = 0, GameDataLoad before = {});
