// What a headless run does once the start-up has reached the main menu: it loads what
// the first game of the run would load (the map atlases, the shared textures, the
// other twenty game-data files), builds the renderer's tables from them and reports
// each, so that a run on a data folder tells whether the game can be played from it.
#pragma once

class HeadlessLoadingScene;

// True when everything loaded: the preload's files (as the loading scene counted
// them), the atlases, textures, data files and interface frames, all 46 spell objects
// and every language.
bool RunHeadlessReport(const HeadlessLoadingScene& preload);
