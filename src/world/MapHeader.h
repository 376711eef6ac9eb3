// The summary of a map or saved game that can be read without loading the world: its
// name and description, size, player slots with their set-up, difficulty and seed. The
// header reader fills it from a file, the main menu shows it and sets the players'
// types in it, and the world loads the game it names. Headers are passed by value
// between the map list, the loading tasks and the game object.
#pragma once

#include <cstdint>
#include <vector>

#include "core/Enums.h"
#include "core/MineralSet.h"
#include "core/TextMgr.h"
#include "core/WideString.h"

class iMapHeader {
public:
    // One player slot of the map.
    struct iPlayerInfo {
        iMineralSet m_minerals;
        PLAYER_ID m_id = PID_NEUTRAL;
        PLAYER_TYPE_MASK m_typeMask = PTM_HUMAN_ONLY;
        // Set by the main menu.
        PLAYER_TYPE m_type = PT_UNDEFINED;
        // A CTL_TYPE; CTLT_RANDOM for a random one, kNoCastle for none.
        int32_t m_startCastleType = 0;
        // Hero prototype ids, kNoHero for none.
        uint16_t m_curHeroId = kNoHero;
        uint16_t m_secondHeroId = kNoHero;
        uint8_t m_reserved = 0;  // filled (0) and kept by the header reader
        uint16_t m_tavernVisitorId = kNoHero;
        // The map lets the player choose the start castle's type.
        bool m_freeStartCastle = false;

        static constexpr uint16_t kNoHero = 0xFFFF;
        static constexpr int32_t kNoCastle = 255;

        bool CanBeHuman() const { return m_typeMask == PTM_HUMAN_ONLY || m_typeMask == PTM_HUMAN_OR_COMPUTER; }
    };

    // The kinds of game a map is for (bits 2 to 4 of the type flags), and the tutorial.
    static constexpr uint32_t kKindFlags = 0x1C;
    static constexpr uint32_t kTutorialFlag = 0x20;

    // Empty texts, no player slots, no current player, every number 0.
    iMapHeader() = default;

    bool Supported() const { return true; }
    // None of the kind bits is set.
    bool NotOfAnyType() const { return (m_typeFlags & kKindFlags) == 0; }
    // The texts in the current language, else English, else the placeholder.
    iWideString MapName() const { return m_name.localized(); }
    iWideString MapDescription() const { return m_description.localized(); }
    // The slots that may be played by a human.
    int32_t HumanSlots() const;
    // The slot of the player id; null when the map has none.
    const iPlayerInfo* FindPlayer(PLAYER_ID id) const;

    // Before a new game, once the menu has set the types: the human slots move to the
    // front keeping their order, then the others in theirs; one human makes a
    // single-player game, any other number (none included) a hot-seat game.
    void ReorderPlayers();

    uint32_t m_saveTime = 0;
    int32_t m_gameMode = GMODE_UNDEFINED;  // GAME_MODE
    // The file the header was read from, and the one the game is loaded from.
    iWideString m_fileName;
    int32_t m_difficulty = DIFF_EASY;  // DIFFICULTY_LEVEL
    std::vector<iPlayerInfo> m_players;
    int32_t m_mapSize = 0;  // MAP_SIZ_SIZE index
    LocalizedString m_name;
    LocalizedString m_description;
    iWideString m_author;
    // Whose turn it was in a saved game; PID_NEUTRAL in a map.
    PLAYER_ID m_curPlayerId = PID_NEUTRAL;
    // The game generator's seed; 0 for none (the clock gives one).
    uint32_t m_randomSeed = 0;
    uint32_t m_typeFlags = 0;
};

// Orders of the map list: each is true when the first header goes before the second.
// Names compare character code by character code, a name before a longer one that
// starts with it; sizes smaller first; human players by the slots that can be human,
// fewer first. The reversed ones put the other header first.
bool compare_maps_name(const iMapHeader& a, const iMapHeader& b);
bool compare_maps_name_reverse(const iMapHeader& a, const iMapHeader& b);
bool compare_maps_size(const iMapHeader& a, const iMapHeader& b);
bool compare_maps_size_reverse(const iMapHeader& a, const iMapHeader& b);
bool compare_maps_humans(const iMapHeader& a, const iMapHeader& b);
bool compare_maps_humans_reverse(const iMapHeader& a, const iMapHeader& b);
