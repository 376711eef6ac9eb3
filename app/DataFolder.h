// The data folder of the run: given with --data, or $VENDARIA_DATA, or the source
// tree's data/.
#pragma once

#include <string>

// Makes the folder absolute, so that reads, listings and the language files do not
// depend on the working folder, and checks that it holds the game data's xml/ folder.
// On success it becomes the resource root; otherwise error holds one line saying what
// is wrong, and nothing changes.
bool SelectDataFolder(const std::string& folder, std::string& error);
