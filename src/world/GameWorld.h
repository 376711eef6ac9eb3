// The adventure-map world of one game: the terrain, the players, every map object in
// nine lists, the cell-object grid that tells what stands on each cell, the world pass
// map and the map's properties. The game object holds it for the whole run; a game
// fills it from a map or a saved game and CleanupGameWorld empties it.
//
// Ownership: the world owns its players and the objects of its lists; the players own
// the castles and ownerables they hold and the heroes in play. Every Add takes the
// object and puts it at the front of its list (newest first); only the players keep
// the order in which they were added. A hero leaving the map goes back to the hero
// pool. An object placed outside the map is refused with a warning and freed (a hero
// goes back to the pool).
#pragma once

#include <cstdint>
#include <functional>
#include <list>
#include <memory>
#include <vector>

#include "core/Enums.h"
#include "core/Geometry.h"
#include "core/MapT.h"
#include "core/TextMgr.h"
#include "core/WideString.h"
#include "world/GameMap.h"
#include "world/MapHeader.h"
#include "world/MapTextMgr.h"
#include "world/TimeEvent.h"
#include "world/WeekDesc.h"

class iBaseMapObject;
class iCastle;
class iCnstT;
class iHero;
class iMapCnst;
class iMapEvent;
class iMapGuard;
class iMapItem;
class iMapMarker;
class iOwnCnst;
class iPlayer;
class iShip;
class iVisCnst;
class iVisCnst_NewTeleport;

class iGameWorld : public iGameMap {
public:
    template <class T>
    using List = std::list<std::unique_ptr<T>>;

    struct VictoryCondition {
        int32_t kind = 0;  // VICTORY_CONDITION_TYPE
        int32_t value1 = 0;
        int32_t value2 = 0;
        int32_t timeLimit = 0;
    };
    struct LoseCondition {
        int32_t kind = 0;  // LOSE_CONDITION_TYPE
        int32_t value1 = 0;
        int32_t value2 = 0;
        int32_t value3 = 0;
    };

    // Terrain 0 x 0, no players or objects, day 1, no ultimate artifact.
    iGameWorld();
    iGameWorld(const iGameWorld&) = delete;
    iGameWorld& operator=(const iGameWorld&) = delete;
    ~iGameWorld() override;

    // New terrain of width x height cells (both words 0), a cell-object grid of nulls
    // and a pass map of that size; false, with everything empty, for a size the grid
    // cannot hold.
    bool InitMap(int width, int height);

    // ---- Rectangles and cell helpers.
    iRect getFullRect() const { return iRect(0, 0, GetWidth(), GetHeight()); }
    // The map grown by one cell on each side.
    iRect getFullFogRect() const { return iRect(-1, -1, GetWidth() + 2, GetHeight() + 2); }
    static iRect getPointRect(const iPoint& pos) { return iRect(pos.x, pos.y, 1, 1); }
    // The square of side 2r + 1 around the point, pushed inside the map's left and top
    // edges and then back from its right and bottom ones.
    iRect getNearRect(const iPoint& pos, int radius) const;
    // Some land among the neighbours of the cell that lie inside the map.
    bool IsCellNearBeach(const iPoint& pos) const;
    // How many pixels an object's sprite sinks into the cell: the mean of its corners'
    // crops, rounded down. 0 outside the map.
    int PosCropsSprites(const iPoint& pos) const;

    // ---- Players, in the order they were added.
    // A human player for HUMAN, a computer player for COMPUTER, both for the map's
    // size; null for any other type. The player is not added.
    std::unique_ptr<iPlayer> CreatePlayer(PLAYER_TYPE_MASK mask, PLAYER_ID id, NATION_TYPE nation,
                                          PLAYER_TYPE type) const;
    // Appends the player (the map reader adds them in header order).
    iPlayer* AddPlayer(std::unique_ptr<iPlayer> player);
    // The new player takes the old one's place (and its turn, when the old one was
    // current); the old one is handed back. Null, changing nothing, when the old player
    // is not in the list.
    std::unique_ptr<iPlayer> ReplacePlayer(iPlayer* oldPlayer, std::unique_ptr<iPlayer> newPlayer);
    iPlayer* FindPlayer(PLAYER_ID id) const;
    const List<iPlayer>& Players() const { return m_players; }
    iPlayer* CurPlayer() const { return m_pCurPlayer; }
    void SetCurPlayer(iPlayer* player) { m_pCurPlayer = player; }
    // The player at the screen; null when none.
    iPlayer* Actor() const { return m_pActPlayer; }
    void SetActor(iPlayer* player) { m_pActPlayer = player; }
    // The current player's current hero or castle.
    iHero* CurHero() const;
    iCastle* CurCastle() const;

    // ---- Heroes.
    // The player takes the hero, then the hero takes its cell. A free ship lying on the
    // cell is linked to the hero (a game saved with a hero at sea). angle and flag are
    // not used here. Null when the hero is refused (no player, a cell outside the map).
    iHero* AddHero(std::unique_ptr<iHero> hero, iPlayer* player, const iPoint& pos, int8_t angle, bool flag,
                   bool updateFog);
    // The hero takes the cell. A construction or castle there becomes its location; an
    // empty cell clears the location; any other object leaves it as it was.
    void SetHeroPos(iHero* hero, const iPoint& pos);
    // The hero in cell from gives the cell back to its location and takes cell to.
    void MoveHero(const iPoint& from, const iPoint& to);
    // Takes a hero on the map off it: its cell goes back to its location, a ship it
    // sails is freed, its player lets it go, and it returns to the pool.
    void RemoveHero(iHero* hero, bool deinit, bool checkWinLose);

    // ---- Constructions. A construction occupies the cells of its prototype's cover
    // list that lie inside the map (also its own cell with debug switch 1). An ownerable
    // or castle refused for lying off the map takes back from its owner what its record
    // gave (income, bonuses) before it is freed.
    // A hero standing on a cover cell keeps it and takes the visitable as its location.
    iVisCnst* AddVisCnst(std::unique_ptr<iVisCnst> cnst);
    // Owned ones go to their player; one whose owner is not in the game is kept as a
    // neutral one, with a warning.
    iOwnCnst* AddOwnCnst(std::unique_ptr<iOwnCnst> cnst, bool updateFog);
    // The castle takes every cover cell; a hero standing on one keeps it and is the
    // castle's visitor already (SetLocationQuietly): no enter effects run again.
    iCastle* AddCastle(std::unique_ptr<iCastle> castle, bool updateFog);
    // Frees the visitable. Only the cover cells that hold it are emptied, and only the
    // heroes whose location it is lose their location.
    void RemoveVisCnst(iVisCnst* cnst);
    // The same for an ownerable, neutral or owned.
    void RemoveOwnCnst(iOwnCnst* cnst);
    // Hands a neutral castle back (a captured castle moves to its new owner); the grid
    // stays as it is.
    std::unique_ptr<iCastle> RemoveCastle(iCastle* castle);
    // The same for an unowned ownerable; null, with a warning, when it is not among them.
    std::unique_ptr<iOwnCnst> TakeOwnCnst(iOwnCnst* cnst);

    // ---- Ships, map items, guards, events and markers.
    // The ship takes its cell; when a hero without a ship stands there, the two are
    // linked instead and the hero keeps the cell.
    iShip* AddShip(std::unique_ptr<iShip> ship);
    // Frees the ship. Its cell is emptied when the ship holds it; a hero aboard is set
    // ashore in the links (its ship cleared).
    void RemoveShip(iShip* ship);
    void SetShipPos(iShip* ship, const iPoint& pos);
    // A ship taken aboard leaves the grid: its cell is emptied when it holds the ship.
    void ClearShipPos(iShip* ship);
    iMapItem* AddMapItem(std::unique_ptr<iMapItem> item);
    iMapGuard* AddMapGuard(std::unique_ptr<iMapGuard> guard);
    // Free the object; its cell is emptied when it holds the object.
    void RemoveMapItem(iMapItem* item);
    void RemoveMapGuard(iMapGuard* guard);
    // Hands the guard back, its cell emptied when it holds the guard; null, with a
    // warning, when the guard is not in the world.
    std::unique_ptr<iMapGuard> TakeMapGuard(iMapGuard* guard);
    iMapEvent* AddMapEvent(std::unique_ptr<iMapEvent> event);
    iMapMarker* AddMapMarker(std::unique_ptr<iMapMarker> marker);
    // A reusable event stays; any other is freed.
    void RemoveMapEvent(iMapEvent* event);
    // The first event at the position, when it is meant for the player (any player for
    // PID_NEUTRAL); null otherwise. Later events at the same position are not looked at.
    iMapEvent* FindMapEvent(const iPoint& pos, PLAYER_ID player) const;
    // Removes a map item, a guard, a visitable or an ownerable (kinds included); any
    // other object, and null, stays.
    void RemoveMapObject(iBaseMapObject* object);

    const List<iVisCnst>& VisCnsts() const { return m_visCnsts; }
    const List<iOwnCnst>& OwnCnsts() const { return m_ownCnsts; }
    const List<iCastle>& Castles() const { return m_castles; }
    const List<iShip>& Ships() const { return m_ships; }
    const List<iMapItem>& MapItems() const { return m_mapItems; }
    const List<iMapGuard>& MapGuards() const { return m_mapGuards; }
    const List<iMapEvent>& MapEvents() const { return m_mapEvents; }
    const List<iMapMarker>& MapMarkers() const { return m_mapMarkers; }

    // ---- Cells.
    // The first object in squares of growing half-side 0 .. radius around the
    // position, each walked column by column from the left, top to bottom.
    iBaseMapObject* GetCellObj(const iPoint& pos, int radius) const;
    // The object of the cell; without one, null and the cell's description in text.
    iBaseMapObject* GetCellObj(const iPoint& pos, iWideString& text) const;
    const iMapT<iBaseMapObject*>& CellObjects() const { return m_cellObjects; }
    // Which of the cell's four neighbours inside the map hold the same path element:
    // bit 0 (x, y - 1), bit 1 (x + 1, y), bit 2 (x, y + 1), bit 3 (x - 1, y). The path
    // element's sprite for the cell is chosen by it (iPathElT::SpriteConfig). 0 for a
    // cell off the map or without a path element.
    uint8_t PathElConfig(int x, int y) const;

    // ---- The world pass map.
    // Rebuilt from the surfaces, the decorations and path elements, then the neutral
    // constructions and the players' ones.
    void InitPassMap();
    const iMapT<signed char>& PassMap() const { return m_passMap; }

    // ---- Map properties.
    uint32_t Day() const { return m_day; }
    void SetDay(uint32_t day) { m_day = day; }
    // MAP_SIZ_SIZE index.
    int32_t MapSize() const { return m_mapSize; }
    void SetMapSize(int32_t size) { m_mapSize = size; }
    int32_t GameMode() const { return m_gameMode; }
    void SetGameMode(int32_t mode) { m_gameMode = mode; }
    int32_t Difficulty() const { return m_difficulty; }
    void SetDifficulty(int32_t difficulty) { m_difficulty = difficulty; }
    iWideString& MapKey() { return m_mapKey; }
    LocalizedString& MapName() { return m_mapName; }
    LocalizedString& MapDesc() { return m_mapDesc; }
    iWideString& Version() { return m_version; }
    iWideString& Author() { return m_author; }
    const iWideString& Version() const { return m_version; }
    const iWideString& Author() const { return m_author; }
    const iPoint& UltimateArtPos() const { return m_ultimatePos; }
    int32_t UltimateArtRadius() const { return m_ultimateRadius; }
    uint16_t ObeliskCount() const { return m_obelisksCount; }
    void SetObeliskCount(uint16_t count) { m_obelisksCount = count; }
    uint32_t GlobalProperties() const { return m_globalProperties; }
    void SetGlobalProperties(uint32_t properties) { m_globalProperties = properties; }
    uint8_t LevelCap() const { return m_levelCap; }
    void SetLevelCap(uint8_t cap) { m_levelCap = cap; }
    VictoryCondition& Victory() { return m_victory; }

    // ---- The ultimate artifact and digging.
    // Where the map hides the artifact: cInvalidPoint for none, (-1, -1) for anywhere;
    // above 0, the radius lets it lie that many cells around the position.
    void setUltimateArtifact(const iPoint& pos, uint8_t radius);
    // Places the artifact on a cell a hero can dig, drawing cells with the game
    // generator where the map leaves a choice. False for a map without one; a place
    // that cannot be dug is logged and kept.
    bool InitUltimateArt();
    // Dry land with no decoration, road or object (a hero standing on no construction
    // does not count). False outside the map.
    bool CanDig(const iPoint& cell) const;
    // Leaves a hole in the cell; true when the artifact lay there (it is then found for
    // good). A cell outside the map is refused with a warning.
    bool Dig(const iPoint& cell);

    // ---- Teleports: map markers and teleports are exits of their channel.
    // The teleport standing at the cell; null when none does.
    iVisCnst_NewTeleport* FindNewTeleport(int x, int y) const;
    // One exit of the channel other than from, drawn when there are several; null for
    // channel 0 or no exit.
    iBaseMapObject* FindTeleportDestination(const iVisCnst_NewTeleport* from, uint8_t channel) const;
    // Every exit of the channel other than from: the markers, then the teleports.
    std::vector<iBaseMapObject*> FindTeleportDestinations(const iVisCnst_NewTeleport* from, uint8_t channel) const;
    // Every teleport other than from that sends heroes to the channel.
    std::vector<iVisCnst_NewTeleport*> FindTeleportOrigins(const iVisCnst_NewTeleport* from, uint8_t channel) const;

    // ---- Map texts: the author's texts for the map and its objects.
    iMapTextMgr& TextMgr() { return m_textMgr; }
    const iMapTextMgr& TextMgr() const { return m_textMgr; }
    bool HasEntry(TextEntryType type, const iBaseMapObject* object) const { return m_textMgr.HasEntry(type, object); }
    iWideString GetText(TextEntryType type, const iBaseMapObject* object) const {
        return m_textMgr.GetText(type, object);
    }
    LoseCondition& Lose() { return m_lose; }
    const VictoryCondition& Victory() const { return m_victory; }
    const LoseCondition& Lose() const { return m_lose; }
    // A new game's conditions completed from the players: the owner of the hero whose
    // loss loses (or whose defeat wins) and the owner of the castle whose loss loses.
    void SetupVC();
    // For a victory by a hero's defeat: its owner, who may not win by losing it, or
    // PID_NEUTRAL when nobody holds it. Files keep no record of that owner, so a saved
    // game looks it up again when it is loaded.
    void SetupVictoryHeroOwner();

    // ---- Starting a game and passing turns.
    // A stand-in for the map and save reader, for tests; with none installed the file
    // reader is called. False when the file cannot be read.
    using MapReader = std::function<bool(iGameWorld& world, const iMapHeader& header, bool isNewGame)>;
    static void SetMapReader(MapReader reader);
    // Seeds the game generator from the header (from the clock when its seed is 0),
    // reads the file it names, then sets up the players' tavern visitors, current
    // heroes and (for a new game) starting minerals, the week, the pass map, the
    // ultimate artifact's cell and the conditions. False, logged, when the file cannot
    // be read.
    bool LoadFromXML(const iMapHeader& header, bool drawVisitors, bool isSavedGame);
    // The given player (the first for PID_NEUTRAL) becomes current, the player at the
    // screen follows the game mode, and the current player is selected. A new game
    // counts one more start of the map.
    void PrepareGame(PLAYER_ID first, bool isSavedGame);
    // A new game runs the current player's timed events.
    void StartGame(bool isSavedGame);
    // The current player's step of each frame.
    void Process(float dt);
    // Ends the current player's turn (autosaving as the settings and the players say),
    // runs the new day and week after the last player, and begins the next player's
    // turn. Defeated players are passed over. Returns the new current player.
    iPlayer* NextPlayer();
    // In a hot-seat game the player at the screen becomes the player (an observer
    // there keeps its place); in other modes nothing changes.
    void SetNewActor(iPlayer* player, bool flag);
    int32_t HumanPlayers() const;
    // Players not defeated.
    int32_t PlayersInGame() const;
    // The list is empty or its first player is current; the argument is not used.
    bool IsFirstPlayer(const iPlayer* player) const;
    // Every player's, visitable's and unowned ownerable's new day, then one day more.
    void NewDay();
    void UpdateTavernVisitors();
    // Marks the player defeated (once); the player at the screen sees its defeat and
    // may give its place to another human; the turn passes when the player was current.
    void RemovePlayer(iPlayer* player, LOSE_REASON reason);
    // Lower for a later day and higher for a harder game; 0 from day 200 / 120 x 100 on.
    uint32_t CalcGameScore() const;

    // ---- Weeks and timed events.
    const iWeekDesc& CurWeek() const { return m_curWeek; }
    void SetCurWeek(const iWeekDesc& week) { m_curWeek = week; }
    // The week a timed event forced for the next new week; null when none.
    const iWeekDesc* ForcedWeek() const { return m_pForcedWeek.get(); }
    void SetForcedWeek(std::unique_ptr<iWeekDesc> week);
    // One draw, then the forced week, a normal week (global property bit 0) or a drawn
    // one, with guards of the creature in a month of creature doubles; then every
    // player's, visitable's, unowned ownerable's, guard's and unowned castle's week.
    void NewWeek();
    // Up to six aggressive guards of the creature in each 16 x 16 block of the map, on
    // free passable cells without a map event. The int is not used.
    void GenerateGuards(CREATURE_TYPE type, int unused);
    iTimeEventMgr& TimeEvents() { return m_timeEvents; }
    const iTimeEventMgr& TimeEvents() const { return m_timeEvents; }
    // The player's due events, last first: their minerals, a forced week, and for a
    // human player a rewards dialog.
    void ProcessTimeEvents(iPlayer* player);

    // Frees the grids, then every object in the order visitables, ownerables, castles,
    // ships, map items, guards, events, markers, each player's castles and ownerables,
    // the players; the players' heroes go back to the pool; then the map texts. No player
    // is current.
    void CleanupGameWorld();

private:
    // The prototype whose cover cells and avatars a construction has; null for one
    // made without a prototype.
    static const iCnstT* ProtoOf(const iMapCnst& cnst);
    // The cover cells of a construction inside the map, in list order.
    template <class Fn>
    void ForEachCoverCell(const iMapCnst& cnst, Fn&& fn) const;
    // The visitable and ownerable rule: a hero standing there keeps the cell.
    void OccupyCoverCells(iMapCnst* cnst);
    void ReleaseCoverCells(iMapCnst* cnst);
    // Outside the map: a warning naming what was refused.
    bool CheckPlaced(const iPoint& pos, const char* what) const;
    void ApplyCnstPassMods(const iMapCnst& cnst);
    void ReturnHeroesToPool(iPlayer& player);
    // One pass of the turn to the next player who plays; false when nobody does.
    bool PassTurn();
    // The first human player still playing, other than the one given.
    iPlayer* FirstHuman(const iPlayer* except) const;

    List<iShip> m_ships;
    List<iPlayer> m_players;
    List<iVisCnst> m_visCnsts;
    List<iOwnCnst> m_ownCnsts;
    List<iCastle> m_castles;
    List<iMapItem> m_mapItems;
    List<iMapEvent> m_mapEvents;
    List<iMapMarker> m_mapMarkers;
    List<iMapGuard> m_mapGuards;
    uint32_t m_day = 1;
    iMapT<iBaseMapObject*> m_cellObjects;
    iMapT<signed char> m_passMap;
    iPlayer* m_pCurPlayer = nullptr;
    iPlayer* m_pActPlayer = nullptr;
    iWideString m_mapKey;
    LocalizedString m_mapName;
    LocalizedString m_mapDesc;
    iWideString m_version;
    iWideString m_author;
    int32_t m_mapSize = 0;
    int32_t m_gameMode = 0;
    int32_t m_difficulty = 0;
    iPoint m_ultimatePos = cInvalidPoint;
    int32_t m_ultimateRadius = -1;
    uint16_t m_obelisksCount = 0;
    uint32_t m_globalProperties = 0;
    uint8_t m_levelCap = 0;
    VictoryCondition m_victory;
    LoseCondition m_lose;
    iMapTextMgr m_textMgr;
    iTimeEventMgr m_timeEvents;
    iWeekDesc m_curWeek;
    std::unique_ptr<iWeekDesc> m_pForcedWeek;
    bool m_bPassingTurn = false;
};
