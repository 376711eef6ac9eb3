// The players and the object elements of the map reader.
#include <cstdint>
#include <iterator>
#include <memory>
#include <string_view>
#include <utility>

#include "catalogue/CnstProtos.h"
#include "catalogue/HeroProtos.h"
#include "catalogue/ItemMgr.h"
#include "core/EnumNames.h"
#include "core/Helpers.h"
#include "core/Log.h"
#include "game/MapReader.h"
#include "game/MapReaderDetail.h"
#include "objects/Castle.h"
#include "objects/MapEvent.h"
#include "objects/MapGuard.h"
#include "objects/MapItem.h"
#include "objects/MapMarker.h"
#include "objects/OwnCnst.h"
#include "objects/Ship.h"
#include "objects/VisCnst.h"
#include "world/GameWorld.h"
#include "world/Hero.h"
#include "world/MapHeader.h"
#include "world/Player.h"

using mapreader::Below;
using mapreader::kRecordGroup;
using mapreader::SectionLetter;

namespace {

// The colour an element gives, read as the factories read it but without their
// warning; -1 .. any number for text that names no colour.
int PlayerColour(const iWideString& text) {
    // A colour word is tried first, and only text that is no such word is read as a decimal, so
    // "3" gives 3. The number is not checked here: the caller must test its range before it
    // indexes an array with it.
    const int id = FindStr(PLAYER_WORD_COLORS, static_cast<unsigned>(std::size(PLAYER_WORD_COLORS)), text);
    return id != -1 ? id : text.GetInt(10);
}

// id is a checked PLAYER_ID.
const iWideString& ColourName(int id) {
    // There is no bounds check, so call this only after testing that id is at least 0 and below
    // PID_COUNT, as ReadPlayer and CommitPlayers do.
    return PLAYER_WORD_COLORS[id];
}

}  // namespace

// Heroes are still held here when reading ended after ReadHero took them but before CommitHeroes
// handed them to the world and cleared the list.
iMapReader::~iMapReader() {
    // A hero taken from the pool and never placed would be lost to later games.
    for (HeldHero& held : m_heroes) {
        if (!held.hero) continue;
        held.hero->Deinit(false);
        // Put may hand a hero back instead of keeping it; holding the result in a local destroys
        // that hero at the end of the pass.
        std::unique_ptr<iHero> kept = ItemMgr().HeroesMgr().Put(std::move(held.hero));
        (void)kept;  // a hero of the same template is pooled already: this one goes
    }
}

// Creates the object for a list element and routes the elements inside it to the object created
// last. True means the path belongs to a section handled here, even when the object was refused:
// its m_p... pointer is then null and its content is passed over. False means the path is not one
// of these.
bool iMapReader::EnterObject(const iWideString& path, const Attributes& attributes) {
    using namespace std::string_view_literals;
    const std::wstring_view p = path.View();
    // One buffer serves all elements, so the path in rest holds only until the next call. For
    // "Map.Heroes.Hero.A.B" the hero is given "A.B".
    iWideString& rest = m_below;
    // One letter narrows the choice before whole paths are compared. It proves nothing by itself:
    // three lists share 'M', and other paths can start with the same letters, so each case still
    // compares the full name.
    switch (SectionLetter(p)) {
        case L'P':
            if (p == L"Map.Players.Player"sv) {
                ReadPlayer(attributes);
            } else if (Below(path, L"Map.Players.Player"sv, rest)) {
                // After a refused player the pointer is null, and the elements inside it are taken
                // without effect rather than loaded into the player before.
                if (m_pPlayer) m_pPlayer->LoadFromXML(rest, attributes, m_newGame);
            } else {
                return false;
            }
            return true;
        case L'H':
            if (p == L"Map.Heroes.Hero"sv) {
                ReadHero(attributes);
            } else if (Below(path, L"Map.Heroes.Hero"sv, rest)) {
                if (m_pHero) m_pHero->LoadFromXML(rest, attributes, m_newGame);
            } else {
                return false;
            }
            return true;
        case L'S':
            // A ship's element has nothing inside.
            if (p != L"Map.Ships.Ship"sv) return Below(path, L"Map.Ships.Ship"sv, rest);
            // The cell is tested before the factory runs, so a ship that may not stand there is
            // never created. Stand is called only once the factory has given a ship.
            if (!MayStand(Stander::kShip, PointFromXY(attributes), PID_NEUTRAL, iWideString(L"ship"))) return true;
            if (std::unique_ptr<iShip> ship = iShip::createFromXML(attributes, m_newGame)) {
                Stand(Stander::kShip, ship->Pos(), PID_NEUTRAL);
                m_ships.push_back(std::move(ship));
            }
            return true;
        case L'G':
            if (p == L"Map.Guards.Guard"sv) {
                // Looked at before the factory, which places the guard over whatever stands there.
                m_pGuard = nullptr;
                if (!MayStand(Stander::kGuard, PointFromXY(attributes), PID_NEUTRAL, iWideString(L"guard")))
                    return true;
                // The factory places the guard itself; it is taken back to keep the list's order.
                m_pGuard = iMapGuard::createFromXML(attributes, m_newGame);
                // The factory returns a plain pointer to a guard the world already owns.
                // TakeMapGuard moves the ownership to m_guards but not the guard itself, so
                // m_pGuard stays valid for the elements inside.
                if (m_pGuard) {
                    Stand(Stander::kGuard, m_pGuard->Pos(), PID_NEUTRAL);
                    std::unique_ptr<iMapGuard> guard = m_world.TakeMapGuard(m_pGuard);
                    if (guard) {
                        m_guards.push_back(std::move(guard));
                    } else {
                        // The reader does not hold this guard, so the elements inside must not be
                        // loaded through the pointer.
                        m_pGuard = nullptr;
                    }
                }
            } else if (Below(path, L"Map.Guards.Guard"sv, rest)) {
                if (m_pGuard) m_pGuard->LoadFromXML(rest, attributes, m_newGame);
            } else {
                return false;
            }
            return true;
        case L'M':
            if (p == L"Map.MapItems.MapItem"sv) {
                // Cleared before the test of the cell: on the early return below, the refused
                // item's inner elements would otherwise be loaded into the item before it.
                m_pMapItem = nullptr;
                if (!MayStand(Stander::kMapItem, PointFromXY(attributes), PID_NEUTRAL, iWideString(L"map item")))
                    return true;
                std::unique_ptr<iMapItem> item = iMapItem::createFromXML(attributes, m_newGame);
                // Taken before the move empties item; it is null when the factory gave nothing.
                // The object stays where it is when the list grows, so the pointer holds until the
                // list is committed.
                m_pMapItem = item.get();
                if (item) {
                    Stand(Stander::kMapItem, item->Pos(), PID_NEUTRAL);
                    m_mapItems.push_back(std::move(item));
                }
            } else if (Below(path, L"Map.MapItems.MapItem"sv, rest)) {
                if (m_pMapItem) m_pMapItem->LoadFromXML(rest, attributes, m_newGame);
            } else if (p == L"Map.MapEvents.MapEvent"sv) {
                // Events are not put to MayStand or Stand here, unlike ships, guards, map items
                // and heroes.
                std::unique_ptr<iMapEvent> event = iMapEvent::createFromXML(attributes, m_newGame);
                m_pMapEvent = event.get();
                if (event) m_mapEvents.push_back(std::move(event));
            } else if (Below(path, L"Map.MapEvents.MapEvent"sv, rest)) {
                if (m_pMapEvent) m_pMapEvent->LoadFromXML(rest, attributes, m_newGame);
            } else if (p == L"Map.MapMarkers.MapMarker"sv) {
                // A marker is complete after this one element, so no pointer to the current marker
                // is kept.
                auto marker = std::make_unique<iMapMarker>(PointFromXY(attributes));
                marker->LoadFromXML(iWideString(), attributes, m_newGame);
                m_mapMarkers.push_back(std::move(marker));
            } else {
                // A marker's element has nothing inside.
                return Below(path, L"Map.MapMarkers.MapMarker"sv, rest);
            }
            return true;
        case L'V':
            if (p == L"Map.Visitables.Visitable"sv) {
                std::unique_ptr<iVisCnst> cnst = iVisCnst::createFromXML(attributes, m_newGame);
                m_pVisCnst = cnst.get();
                if (cnst) m_visCnsts.push_back(std::move(cnst));
            } else if (Below(path, L"Map.Visitables.Visitable"sv, rest)) {
                if (m_pVisCnst) m_pVisCnst->LoadFromXML(rest, attributes, m_newGame);
            } else {
                return false;
            }
            return true;
        case L'O':
            if (p == L"Map.Ownerables.Ownerable"sv) {
                std::unique_ptr<iOwnCnst> cnst = iOwnCnst::createFromXML(attributes, m_newGame);
                m_pOwnCnst = cnst.get();
                if (cnst) m_ownCnsts.push_back(std::move(cnst));
            } else if (Below(path, L"Map.Ownerables.Ownerable"sv, rest)) {
                if (m_pOwnCnst) m_pOwnCnst->LoadFromXML(rest, attributes, m_newGame);
            } else {
                return false;
            }
            return true;
        case L'C':
            if (p == L"Map.Castles.Castle"sv) {
                std::unique_ptr<iCastle> castle = iCastle::createFromXML(attributes, m_newGame);
                // MayBuild judges the finished castle, so the castle is created first. Resetting
                // it before the pointer is taken leaves m_pCastle null, and the refused castle's
                // content is skipped.
                if (castle && !MayBuild(*castle)) castle.reset();
                m_pCastle = castle.get();
                if (castle) m_castles.push_back(std::move(castle));
            } else if (Below(path, L"Map.Castles.Castle"sv, rest)) {
                if (m_pCastle) m_pCastle->LoadFromXML(rest, attributes, m_newGame);
            } else {
                return false;
            }
            return true;
        default:
            return false;
    }
}

// Only the list elements and a hero's element have work when they end; their paths
// are short, and deeper ones are passed over at once.
void iMapReader::LeaveObject(const iWideString& path) {
    using namespace std::string_view_literals;
    const std::wstring_view p = path.View();
    // The limit is 15 characters, the length of "Map.Heroes.Hero"; the longest list paths below,
    // such as "Map.Ownerables", have 14. A longer path added to this chain would never be reached
    // unless the limit grows with it.
    if (p.size() > L"Map.Heroes.Hero"sv.size()) return;
    if (p == L"Map.Players"sv) {
        CommitPlayers();
    } else if (p == L"Map.Heroes.Hero"sv) {
        // Runs once the hero's inner elements are read and before CommitHeroes hands the hero to
        // the world. A refused hero left the pointer null.
        if (m_pHero) m_pHero->FinishLoading(m_newGame);
        m_pHero = nullptr;
    } else if (p == L"Map.Heroes"sv) {
        CommitHeroes();
    } else if (p == L"Map.Ships"sv) {
        CommitHeld(m_ships, [this](std::unique_ptr<iShip> ship) { m_world.AddShip(std::move(ship)); });
    } else if (p == L"Map.MapItems"sv) {
        // The items leave the reader in the next step, so the pointer goes first and no later
        // element can reach an item through it. The other lists with such a pointer do the same.
        m_pMapItem = nullptr;
        CommitHeld(m_mapItems, [this](std::unique_ptr<iMapItem> item) { m_world.AddMapItem(std::move(item)); });
    } else if (p == L"Map.Guards"sv) {
        m_pGuard = nullptr;
        CommitHeld(m_guards, [this](std::unique_ptr<iMapGuard> guard) { m_world.AddMapGuard(std::move(guard)); });
    } else if (p == L"Map.MapEvents"sv) {
        m_pMapEvent = nullptr;
        CommitHeld(m_mapEvents, [this](std::unique_ptr<iMapEvent> event) { m_world.AddMapEvent(std::move(event)); });
    } else if (p == L"Map.MapMarkers"sv) {
        CommitHeld(m_mapMarkers,
                   [this](std::unique_ptr<iMapMarker> marker) { m_world.AddMapMarker(std::move(marker)); });
    } else if (p == L"Map.Visitables"sv) {
        m_pVisCnst = nullptr;
        CommitHeld(m_visCnsts, [this](std::unique_ptr<iVisCnst> cnst) {
            // Read before the move, after which cnst is null. The obelisk is counted only if
            // AddVisCnst reports success.
            const bool obelisk = cnst->Proto() && cnst->Proto()->Type() == VCNST_OBELISK;
            if (m_world.AddVisCnst(std::move(cnst)) && obelisk)
                m_world.SetObeliskCount(static_cast<uint16_t>(m_world.ObeliskCount() + 1));
        });
    } else if (p == L"Map.Ownerables"sv) {
        m_pOwnCnst = nullptr;
        CommitHeld(m_ownCnsts, [this](std::unique_ptr<iOwnCnst> cnst) { m_world.AddOwnCnst(std::move(cnst), false); });
    } else if (p == L"Map.Castles"sv) {
        m_pCastle = nullptr;
        CommitHeld(m_castles, [this](std::unique_ptr<iCastle> castle) { m_world.AddCastle(std::move(castle), false); });
    } else if (p == L"Map"sv) {
        // A file without a player list still owes the header's players.
        if (!m_playersDone) CommitPlayers();
    }
}

// Hands the held objects over from last to first: read as A, B, C, they are added as C, B, A. The
// list is cleared because the moves leave empty pointers behind, and a section that came again
// would otherwise add those too.
template <class T, class AddFn>
void iMapReader::CommitHeld(Held<T>& held, AddFn add) {
    for (auto it = held.rbegin(); it != held.rend(); ++it) add(std::move(*it));
    held.clear();
}

// ---- Players ---------------------------------------------------------------------------------

void iMapReader::ReadPlayer(const Attributes& attributes) {
    // Cleared before any test, so that whichever way this element fails, its content does not go
    // to the player read before it.
    m_pPlayer = nullptr;
    if (m_playersDone) {
        LOG_WARN(kRecordGroup, "player %s after the player list ended, ignored", attributes[L"Id"]);
        return;
    }
    const int id = PlayerColour(attributes[L"Id"]);
    // The bounds protect m_playerSeen and m_players, both indexed by id below.
    if (id < 0 || id >= PID_COUNT) {
        LOG_ERROR(kRecordGroup, "player '%s' names no player colour; the file is refused", attributes[L"Id"]);
        Refuse();
        return;
    }
    if (m_playerSeen[id]) {
        LOG_ERROR(kRecordGroup, "player %s is given twice; the file is refused", ColourName(id));
        Refuse();
        return;
    }
    // Marked before the factory runs, so a colour whose player the factory refused still counts as
    // given, and a second element for it refuses the file.
    m_playerSeen[id] = true;
    std::unique_ptr<iPlayer> player = iPlayer::createFromXML(attributes, m_newGame, m_header);
    // A refused player is missed below when the header names it.
    if (!player) return;
    m_pPlayer = player.get();
    m_players[id] = std::move(player);
}

// The turn order is the header's, which the caller may have changed; every player the
// header names must be in the file once.
void iMapReader::CommitPlayers() {
    // Set first, for two readers of the flag: ReadPlayer ignores players that come later, and the
    // end of "Map" does not commit again. A second run would find the slots emptied by the moves
    // below and refuse the file for missing players.
    m_playersDone = true;
    m_pPlayer = nullptr;
    std::array<bool, PID_COUNT> listed{};
    for (const iMapHeader::iPlayerInfo& info : m_header.m_players) {
        const int id = info.m_id;
        if (id < 0 || id >= PID_COUNT) {
            LOG_ERROR(kRecordGroup, "the map header names player %d, no player colour; the file is refused", id);
            Refuse();
            return;
        }
        // Tested before the slot: the first entry has already moved the player out, so a repeated
        // one would be reported as missing instead of as given twice.
        if (listed[id]) {
            LOG_ERROR(kRecordGroup, "the map header names player %s twice; the file is refused", ColourName(id));
            Refuse();
            return;
        }
        listed[id] = true;
        if (!m_players[id]) {
            LOG_ERROR(kRecordGroup, "player %s of the map header is missing from the file; the file is refused",
                      ColourName(id));
            Refuse();
            return;
        }
        m_world.AddPlayer(std::move(m_players[id]));
    }
    // What is still in a slot was not named by the header. If the header names 0 and 2 and the
    // file gives 0, 2 and 5, player 5 is dropped with a warning and the file is still accepted.
    for (int id = 0; id < PID_COUNT; ++id) {
        if (!m_players[id]) continue;
        LOG_WARN(kRecordGroup, "player %s is not in the map header, left out", ColourName(id));
        m_players[id].reset();
    }
}

// ---- Heroes ----------------------------------------------------------------------------------

void iMapReader::ReadHero(const Attributes& attributes) {
    m_pHero = nullptr;
    const iWideString sid = attributes[L"ProtoId"];
    // An unknown template refuses the whole file, whereas a hero the factory does not give, or one
    // whose cell is refused, is only left out.
    if (!ItemMgr().HeroesMgr().GetProto(sid)) {
        LOG_ERROR(kRecordGroup, "hero '%s' names no hero template; the file is refused", sid);
        Refuse();
        return;
    }
    iPoint pos(0, 0);
    std::unique_ptr<iHero> hero = iHero::createFromXML(attributes, m_newGame, m_header, pos);
    if (!hero) return;
    // The owner is known only once the hero exists, so the cell is tested after the factory, and a
    // refused hero has to be given back to the pool.
    const int owner = hero->Owner() ? hero->Owner()->PlayerId() : PID_NEUTRAL;
    if (!MayStand(Stander::kHero, pos, owner, iFormat(L"hero %s", sid))) {
        hero->Deinit(false);
        std::unique_ptr<iHero> kept = ItemMgr().HeroesMgr().Put(std::move(hero));
        (void)kept;  // it came from the pool, which takes it back
        return;
    }
    Stand(Stander::kHero, pos, owner, hero.get());
    m_pHero = hero.get();
    // The cell is kept beside the hero because CommitHeroes needs it when it places the hero.
    m_heroes.push_back({std::move(hero), pos});
}

// Does the work of CommitHeld, also from last to first, in a loop of its own because AddHero needs
// the owner, the cell and the angle as well.
void iMapReader::CommitHeroes() {
    m_pHero = nullptr;
    for (auto it = m_heroes.rbegin(); it != m_heroes.rend(); ++it) {
        // Owner and angle are read through the plain pointer before the hero is moved into
        // AddHero. The last two arguments are opposites: true, false for a save and false, true
        // for a new game.
        iHero* hero = it->hero.get();
        iPlayer* owner = hero->Owner();
        const int8_t angle = hero->Angle();
        // A save's fog map is the player's sight as it was, castles and constructions
        // included, which are not read yet: a new look from the hero alone would fog them.
        m_world.AddHero(std::move(it->hero), owner, it->pos, angle, !m_newGame, m_newGame);
    }
    // Leaves nothing for the destructor to return to the pool.
    m_heroes.clear();
}
