// A player: one colour of the game with its nation, minerals, heroes, castles and
// ownerable constructions. iPlayer itself is the human player; the computer player
// (ai/AI_Player.h) derives from it. The player holds its heroes while they are in play
// and its castles and ownerables while it owns them; the world frees the constructions
// and hands the heroes back to the pool when the game ends.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <list>
#include <memory>
#include <string_view>

#include "core/Enums.h"
#include "core/Geometry.h"
#include "core/MapT.h"
#include "core/MineralSet.h"
#include "core/SortArray.h"
#include "core/TypeAware.h"
#include "core/WideString.h"
#include "core/XmlSavable.h"
#include "world/FogCircle.h"
#include "world/FogMap.h"
#include "world/FurtSkills.h"

class XmlBuilder;
class iBaseMapObject;
class iCastle;
class iHero;
class iMapHeader;
class iOwnCnst;
struct iWeekDesc;

class iPlayer : public TypeAware {
public:
    IMPLEMENT_TYPE_AWARE(iPlayer)

    iPlayer(PLAYER_TYPE_MASK typeMask, PLAYER_ID id, NATION_TYPE nation, const iSize& mapSize);
    // Takes the other player over (a player handed to the computer, say): its type
    // mask, colour, nation, keys, obelisks, minerals, player-wide skills, tavern visitor
    // and current hero or castle, and every hero, castle and ownerable it holds, which
    // then belong to this player. The fog map starts empty and is refreshed at once.
    explicit iPlayer(iPlayer& other);
    iPlayer(const iPlayer&) = delete;
    iPlayer& operator=(const iPlayer&) = delete;
    ~iPlayer() override;

    // One step of the player's turn for each frame: a human player's turn advances
    // through input, so nothing happens here.
    virtual void Process(float dt);
    virtual PLAYER_TYPE PlayerType() const { return PT_HUMAN; }
    // A castle taken by one of the player's heroes; the computer player plans on it.
    virtual void OnCaptureCastle(iCastle* castle) { (void)castle; }

    PLAYER_ID PlayerId() const { return m_playerId; }
    PLAYER_TYPE_MASK TypeMask() const { return m_typeMask; }
    NATION_TYPE Nation() const { return m_nation; }
    const iSize& MapSize() const { return m_mapSize; }
    const iMineralSet& Minerals() const { return m_minerals; }

    // ---- Heroes, newest first.
    const std::list<std::unique_ptr<iHero>>& Heroes() const { return m_heroes; }
    // Puts the hero at the front; with no current hero it becomes current (nothing
    // selected). updateFog: the player's sight follows first. Tells the game.
    iHero* AddHero(std::unique_ptr<iHero> hero, bool updateFog);
    // Takes the hero out of the list and gives it back; null, with a warning, when the
    // player does not hold it. A current hero is followed by the first remaining hero,
    // else the first castle. The sight follows (all of it redrawn), the game is told,
    // then the player is tested for victory or defeat when checkWinLose is set.
    std::unique_ptr<iHero> RemoveHero(iHero* hero, bool checkWinLose);
    bool HasHero(const iHero* hero) const;
    // Every hero at once, with no notices and nobody current (the world, when the game
    // ends).
    std::list<std::unique_ptr<iHero>> TakeAllHeroes();

    // ---- Castles, newest first.
    const std::list<std::unique_ptr<iCastle>>& Castles() const { return m_castles; }
    // Puts the castle at the front (the sight following when updateFog is set) and tells
    // the game; result takes the answer of the victory and lose test.
    iCastle* AddCastle(std::unique_ptr<iCastle> castle, bool& result, bool updateFog);
    // Null, with a warning, when the player does not own the castle. A current castle
    // is followed by the first remaining castle, else the first hero. The sight
    // follows.
    std::unique_ptr<iCastle> RemoveCastle(iCastle* castle, bool checkWinLose);

    // ---- Ownerable constructions, newest first.
    const std::list<std::unique_ptr<iOwnCnst>>& Ownerables() const { return m_cnsts; }
    iOwnCnst* AddCnst(std::unique_ptr<iOwnCnst> cnst, bool updateFog);
    // Null, with a warning, when the player does not own the construction.
    std::unique_ptr<iOwnCnst> RemoveCnst(iOwnCnst* cnst);
    // Frees the castles, then the ownerables (the world, when the game ends).
    void ClearConstructions();

    // ---- Minerals and player-wide further skills.
    int32_t GetMineral(MINERAL_TYPE mineral) const;
    // The amount changes and stays at 0 or above; the game is told, then the player is
    // tested for victory or defeat. 0 when that test acted, else the new amount. A
    // mineral outside the set is refused with a warning (0). The bool is not used.
    int32_t AddMineral(MINERAL_TYPE mineral, int32_t amount, bool flag);
    // Every amount added, each result kept at 0 or above; the game is told, with no
    // victory test.
    void AddMineralSet(const iMineralSet& set);
    // Bonuses for all the player's heroes; MIN_GOLD .. MIN_SULFUR are its daily income
    // of the seven minerals. Castles and constructions add to them while it owns them.
    iFurtSkills& FurtSkills() { return m_furtSkills; }
    const iFurtSkills& FurtSkills() const { return m_furtSkills; }

    // ---- Heroes in play and the tavern.
    // The hero limit of the map size (3, 4, 6 or 8) is reached.
    bool ReachedMaxHeroes() const;
    // The hero the player may hire in its castles' taverns; null when none.
    iHero* TavernVisitor() const { return m_pTavernVisitor.get(); }
    // The present visitor goes back to the pool. A given hero becomes the visitor; with
    // null one is drawn from the pool among the hero types of the player's castles, else
    // among the first six types; a player without castles gets none.
    void UpdateTavernVisitor(std::unique_ptr<iHero> hero);
    // Hires the visitor at the castle: pays its price, puts it on the castle's cell,
    // draws the next visitor and makes the hired hero current. Null, changing nothing,
    // without a visitor or a castle.
    iHero* RecruitTavernVisitor(iCastle* castle);

    // ---- Sight and the pass map.
    // Map objects keyed by their address, which is unique for as long as they live: two
    // sets compare by one merge. A set may name an object that has gone since it was
    // filled; such entries are compared, never followed.
    using VisItems = iSortArray<iBaseMapObject*, uintptr_t>;

    // What the player has discovered and sees now.
    iFogMap& FogMap() { return m_fogMap; }
    const iFogMap& FogMap() const { return m_fogMap; }
    // The fog falls back where nothing sees any more, then the heroes, the owned
    // ownerables and the castles uncover their scouting discs; the visible objects
    // follow and the game is told the changed circles (all: the view redraws all).
    void UpdateFogMap(bool all);
    // Every object the player sees now, with those newly seen and those lost since
    // the last time. Returns 0.
    int32_t UpdateVisItems();
    void ResetVistItemChanges();
    const VisItems& VisItemsNow() const { return m_visItems; }
    const VisItems& NewVisItems() const { return m_newVisItems; }
    const VisItems& LostVisItems() const { return m_lostVisItems; }
    // Objects came into view or went out of it since the changes were last reset.
    virtual bool NeedStopHero() const;
    // A hero came into view.
    virtual bool EncounteredHero() const;
    // Uncovers the whole map.
    void DiscoverFullMap();

    // The world pass map as the player knows it: -1 where it never looked, -2 on the
    // cell of every object standing there, rough land cheaper for the current hero's
    // pathfinding. Planning writes single cells for the length of one search.
    iMapT<signed char>& PassMap() { return m_passMap; }
    const iMapT<signed char>& PassMap() const { return m_passMap; }
    bool PassMapDirty() const { return m_bPassMapDirty; }
    void SetPassMapDirty() { m_bPassMapDirty = true; }
    // Rebuilds the pass map when it is dirty, or built for another pathfinding bonus
    // than the current hero's, and tells the game.
    void UpdatePassMap();
    // The pass map brought up to date as if the hero were current (planning for a hero
    // that is not).
    void UpdatePassMapFor(iHero* hero);
    // A shore cell next to a ship the hero may land from costs as much as sand.
    void UpdatePassMapLocNearShip(const iPoint& cell);

    // ---- The current hero or castle. At most one of the two is current.
    iHero* CurHero() const { return m_pCurHero; }
    iCastle* CurCastle() const { return m_pCurCastle; }
    // A hero on the map is selected; without one the screens learn that nobody is
    // current. The acted flag is cleared.
    void SetCurHero(iHero* hero);
    // The castle, when there is one, is selected. The acted flag is cleared.
    void SetCurCastle(iCastle* castle);
    // The first hero of the prototype becomes current without being selected (a saved
    // game's current hero); nothing when none matches.
    void PrvSetCurHero(uint16_t protoId);
    // Positions in the lists from 0; the list's length when none is current.
    size_t CurHeroIdx() const;
    size_t CurCastleIdx() const;
    // One step through the list, wrapping round; the first when none is current. Null,
    // changing nothing, for an empty list. The new current one is returned.
    iHero* PrevHero();
    iHero* NextHero();
    iCastle* PrevCastle();
    iCastle* NextCastle();
    // The next-object command over the heroes and then the castles as one cycle: heroes
    // that acted come to the front, and heroes that cannot move today are passed over.
    // Whether a hero can move today is the caller's test (the hero's path planning).
    void NextHeroCastle(const std::function<bool(const iHero&)>& exhausted);
    // The previous-object command over the same cycle, backwards, with no such test.
    void PrevHeroCastle();
    // The current hero acted since it became current.
    bool Acted() const { return m_bActed; }
    void SetActed(bool acted) { m_bActed = acted; }

    // ---- Turns, days and weeks.
    // The start of the player's turn: the new-week sound, the date message, the sight,
    // a current hero or castle selected (the first of its kind when none is), then the
    // victory test.
    virtual void OnSelect(bool newWeek, bool flag);
    // Every hero's, owned ownerable's and castle's new day, the daily income of the
    // seven minerals, the sight.
    void NewDay();
    // A new tavern visitor, then every hero's, owned ownerable's and castle's week.
    void NewWeek(const iWeekDesc& week);
    // Replaces the minerals and tests the player for victory or defeat; when that did
    // not act, the game is told.
    void SetMinerals(const iMineralSet& minerals);
    // Marked by the world when the player loses; a defeated player stays in the list,
    // takes no more turns and is no longer tested.
    bool IsDefeated() const { return m_bDefeated; }
    void SetDefeated() { m_bDefeated = true; }
    // The victory kind the player has met, or -1; never for a defeated player.
    int32_t MeetsVictoryCondition() const;
    // The LOSE_REASON of a player who has lost, or -1; never for a defeated player.
    int32_t MeetsLoseCondition() const;

    // ---- Keys, obelisks and markets.
    // Bit c for each key colour c (0 .. 5) held.
    uint8_t Keys() const { return m_keys; }
    bool HasKey(uint8_t color) const { return color < 8 && (m_keys & (1u << color)) != 0; }
    // A colour outside 0 .. 7 is refused with a warning.
    void AddKey(uint8_t color);
    void OpenObelisk() { ++m_openedObelisks; }
    // At most the map's obelisks; 0 on a map without any.
    uint16_t OpenedObelisks() const;
    void SetOpenedObelisks(uint16_t count) { m_openedObelisks = count; }
    // One for each built market and each built merchant in the player's castles.
    int32_t GetMarketIdx() const;

    // ---- The record in maps and saved games (one "Player" element).
    // The player of "Id", "TypeMask", "Type" and "Nation"; a map that leaves out the type
    // or the nation takes them from the header's slot of that id (a random start castle
    // draws the nation). Null, with a warning, for an id or mask outside its table and
    // for a type other than human or computer; a nation outside its table is neutral,
    // with a warning. The bool is not used.
    static std::unique_ptr<iPlayer> createFromXML(const Attributes& attributes, bool flag, const iMapHeader& header);
    // One element inside the player's element, by its path relative to it: the opened
    // obelisks, a key, the minerals. Other paths are ignored; the bool is not used.
    void LoadFromXML(const iWideString& path, const Attributes& attributes, bool flag);
    // The four attributes, then "Obelisks", "Keys", "FogMap" and "Minerals".
    void WriteToXML(XmlBuilder& builder) const;
    // The "FogMap" character data as the file holds it (UTF-8): the second digit of each
    // pair is one cell's fog value, copied into the cells in order. Digits past the grid
    // are ignored, and a value that is no fog value leaves its cell undiscovered, each
    // with a warning.
    void LoadFogMap(std::string_view digits);

private:
    std::list<std::unique_ptr<iOwnCnst>> m_cnsts;
    iFurtSkills m_furtSkills;
    std::unique_ptr<iHero> m_pTavernVisitor;
    iFogMap m_fogMap;
    // The nodes of the last fog refresh's list, for the next one.
    std::list<FogCircle> m_spareFogCircles;
    VisItems m_visItems;
    VisItems m_newVisItems;
    VisItems m_lostVisItems;
    iMapT<signed char> m_passMap;
    bool m_bPassMapDirty = true;
    int32_t m_passMapBonus = 0;  // the pathfinding bonus the pass map was built with
    PLAYER_TYPE_MASK m_typeMask;
    std::list<std::unique_ptr<iHero>> m_heroes;
    iHero* m_pCurHero = nullptr;
    std::list<std::unique_ptr<iCastle>> m_castles;
    iCastle* m_pCurCastle = nullptr;
    iMineralSet m_minerals;
    PLAYER_ID m_playerId;
    NATION_TYPE m_nation;
    iSize m_mapSize;
    uint8_t m_keys = 0;
    uint16_t m_openedObelisks = 0;
    bool m_bActed = false;
    bool m_bDefeated = false;
};
