// The map and save reader: fills a world from a whole map file or saved game. A new
// game from a map and a loaded save go through the same reader; the header reader has
// already filled the header from the same file, and the caller may have reordered its
// player records, which then give the turn order.
//
// The world lists its objects newest first and the writer writes each list in that
// order, so the reader holds the objects of a list until the list element ends and
// then adds them last first: a world read back lists them as the one written did.
// Everything the file names (ids, coordinates, dump lengths) is checked before use;
// a file whose players do not match its header, or whose hero names no template, is
// refused as a whole, and nothing after the refusal is applied.
#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "catalogue/XmlParser.h"
#include "core/Enums.h"
#include "core/Geometry.h"
#include "core/WideString.h"
#include "core/XmlSavable.h"

class iCastle;
class iGameWorld;
class iHero;
class iMapEvent;
class iMapGuard;
class iMapHeader;
class iMapItem;
class iMapMarker;
class iOwnCnst;
class iPlayer;
class iShip;
class iVisCnst;

class iMapReader : public iXMLParser {
public:
    iMapReader(iGameWorld& world, const iMapHeader& header, bool newGame);
    // Heroes still held (a file cut short) go back to the hero pool.
    ~iMapReader() override;
    iMapReader(const iMapReader&) = delete;
    iMapReader& operator=(const iMapReader&) = delete;

    bool OnEnterElement(const iWideString& path, const Attributes& attributes) override;
    bool OnLeaveElement(const iWideString& path) override;
    bool OnTextBlock(const iWideString& path, const iWideString& text) override;
    // The terrain dumps and the fog maps are decoded straight from the document's bytes.
    bool OnCDataRun(const iWideString& path, std::string_view utf8) override;

    // The cell dump the writer produces: four bytes a cell, two hexadecimal digits a
    // byte. Data past the grid is dropped and a short dump leaves the rest of the grid
    // as it was, each with a warning; without a grid the dump is ignored.
    bool LoadMapPrepared(std::string_view digits);
    // The editor's corner grid of an N x N map: (N + 1)^2 groups of four characters,
    // the first two of each a corner's surface. Only the surface words change.
    bool LoadMap(std::string_view digits);

    // True once an element has refused the file; every handler then does nothing.
    bool Refused() const { return m_refused; }

private:
    template <class T>
    using Held = std::vector<std::unique_ptr<T>>;
    struct HeldHero {
        std::unique_ptr<iHero> hero;
        iPoint pos;
    };

    void Refuse() { m_refused = true; }
    // ---- Sections of the world as a whole (MapReader.cpp).
    void ReadHeader(const Attributes& attributes);
    void ReadProperties(const Attributes& attributes);
    void ReadVictory(const Attributes& attributes);
    void ReadLose(const Attributes& attributes);
    void ReadTimeEvent(const Attributes& attributes);
    // ---- Players and objects (MapReaderObjects.cpp).
    // True when the path was an object's element or lay inside one.
    bool EnterObject(const iWideString& path, const Attributes& attributes);
    void LeaveObject(const iWideString& path);
    void ReadPlayer(const Attributes& attributes);
    void CommitPlayers();
    void ReadHero(const Attributes& attributes);
    void ReadVisitable(const Attributes& attributes);
    // Adds what a list element held, last first.
    void CommitHeroes();
    template <class T, class AddFn>
    static void CommitHeld(Held<T>& held, AddFn add);
    // ---- Cell dumps and the legacy avatars (MapReaderDumps.cpp).
    void ReadLegacyAvatar(const Attributes& attributes, bool pathElement);
    // ---- Who stands on which cell (MapReaderCells.cpp). Heroes, ships, map items,
    // guards and castles take their cells as they are read; the second of two that
    // cannot share a cell is refused with a warning, and so is a hero in a castle of
    // another owner. A hero may stand on a free ship (it sails it) and in its owner's
    // castle.
    enum class Stander : uint8_t { kHero, kShip, kMapItem, kGuard };
    // False, refusing the file with an error, while the map has no size: an object
    // before the header that sizes it has no cell, nor has any after a file without one.
    bool Sized();
    // Whether the object may stand at pos beside what the file put there so far;
    // false, with the warning, when it may not. owner: a hero's PLAYER_ID.
    bool MayStand(Stander kind, const iPoint& pos, int owner, const iWideString& what);
    // The object read stands at pos; a hero is kept for a castle read after it.
    void Stand(Stander kind, const iPoint& pos, int owner, iHero* hero = nullptr);
    // Whether the castle may take its cells: none of them may hold a castle already.
    // A hero of another owner standing on one is refused and taken off the map.
    bool MayBuild(const iCastle& castle);

    iGameWorld& m_world;
    const iMapHeader& m_header;
    // The path below the object element being read, one buffer for every element.
    iWideString m_below;
    bool m_newGame;
    bool m_refused = false;

    // The text entry being read, committed when its element ends.
    iWideString m_language;
    iWideString m_key;
    TextEntryType m_textType = TET_DEFAULT;
    std::map<iWideString, iWideString> m_texts;

    // The objects of the element being read; their sub-elements go to them. Null while
    // the element made none, and its sub-elements are then ignored.
    iPlayer* m_pPlayer = nullptr;
    iHero* m_pHero = nullptr;
    iMapItem* m_pMapItem = nullptr;
    iMapGuard* m_pGuard = nullptr;
    iMapEvent* m_pMapEvent = nullptr;
    iVisCnst* m_pVisCnst = nullptr;
    iOwnCnst* m_pOwnCnst = nullptr;
    iCastle* m_pCastle = nullptr;

    // Players by PLAYER_ID until "Players" ends; seen marks ids given already, also by
    // elements whose player was refused.
    std::array<std::unique_ptr<iPlayer>, PID_COUNT> m_players;
    std::array<bool, PID_COUNT> m_playerSeen{};
    bool m_playersDone = false;

    // What the file put on each cell so far, by CellKey.
    struct CellUse {
        iHero* hero = nullptr;
        int heroOwner = PID_NEUTRAL;
        bool ship = false;
        // "a map item" or "a guard": nothing else may stand there.
        const wchar_t* blocker = nullptr;
        bool castle = false;
        int castleOwner = PID_NEUTRAL;
        iPoint castlePos;
    };
    static uint64_t CellKey(const iPoint& pos) {
        return (uint64_t{static_cast<uint32_t>(pos.x)} << 32) | static_cast<uint32_t>(pos.y);
    }
    std::unordered_map<uint64_t, CellUse> m_cells;

    // The objects of the list being read, in file order.
    std::vector<HeldHero> m_heroes;
    Held<iShip> m_ships;
    Held<iMapItem> m_mapItems;
    Held<iMapGuard> m_guards;
    Held<iMapEvent> m_mapEvents;
    Held<iMapMarker> m_mapMarkers;
    Held<iVisCnst> m_visCnsts;
    Held<iOwnCnst> m_ownCnsts;
    Held<iCastle> m_castles;
};

// Reads the file the header names into the world. False when the file cannot be read
// or parsed, or an element refused it.
bool xmlMapRead(iGameWorld& world, const iMapHeader& header, bool newGame);
