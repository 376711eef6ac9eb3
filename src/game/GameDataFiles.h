// The game-data files the game reads, each with its reader: the spells at launch, the
// rest before the first game, in the order they depend on each other. The one list the
// loading tasks, the headless start and its report are made from.
#pragma once

#include <span>

#include "game/LoadTask.h"

struct GameDataReader {
    const wchar_t* path;  // a packaged resource: "xml/creatures.xml"
    XmlLoadFunction load;
};

// What the launch reads, before any game.
const GameDataReader& LaunchGameData();
// What every game needs beyond it.
std::span<const GameDataReader> GameDataOfAGame();
