// The loading tasks that work on a game and on the adventure-map view: loading the
// map or saved game into the world, the data check, and the map view's renderer
// set-up and prerendered pictures. The view is the world screen's (built on first
// use); a run without one has nothing to render, and its tasks do nothing.
//
// A load that fails drops the tasks of its game still queued (the render list and the
// pictures), so nothing works on a world that is not there.
#pragma once

#include "game/LoadTask.h"
#include "world/MapHeader.h"

// Loads the game a header names. The player kinds are chosen first:
// a human-only slot is human, a computer-only one a computer, the first slot that may
// be either is human and every later one a computer; then the human slots go first and
// the difficulty is normal.
class LoadTask_LoadMap : public LoadTask {
public:
    LoadTask_LoadMap(const iMapHeader& header, bool newGame) : m_header(header), m_newGame(newGame) {}
    void execute() override;
    const iMapHeader& Header() const { return m_header; }
    bool NewGame() const { return m_newGame; }

    // The player kinds, the order and the difficulty the load gives a header.
    static void AssignPlayers(iMapHeader& header);

private:
    iMapHeader m_header;
    bool m_newGame;
};

// Logs every creature and spell without a sound.
class LoadTask_IntegrityCheck : public LoadTask {
public:
    void execute() override;
};

class LoadTask_InitRender : public LoadTask {
public:
    void execute() override;
};

class LoadTask_PrewarmShaders : public LoadTask {
public:
    void execute() override;
};

// The render list of the loaded map.
class LoadTask_PrepareRenderList : public LoadTask {
public:
    void execute() override;
    bool PartOfGame() const override { return true; }
};

class LoadTask_PuzzleRender : public LoadTask {
public:
    void execute() override;
    bool PartOfGame() const override { return true; }
};

class LoadTask_BirdviewRender : public LoadTask {
public:
    void execute() override;
    bool PartOfGame() const override { return true; }
};

class LoadTask_FullPrerender : public LoadTask {
public:
    void execute() override;
    bool PartOfGame() const override { return true; }
};
