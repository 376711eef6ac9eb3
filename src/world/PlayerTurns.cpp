// A player's turn start, its days and weeks, the stepping through its heroes and
// castles, its keys and obelisks, and a player taking another one over.
#include <algorithm>
#include <iterator>

#include "catalogue/HeroProtos.h"
#include "core/Log.h"
#include "core/TextMgr.h"
#include "game/Game.h"
#include "game/Tutorial.h"
#include "objects/Castle.h"
#include "objects/CtlCnsts.h"
#include "objects/OwnCnst.h"
#include "resources/SfxMgr.h"
#include "world/GameWorld.h"
#include "world/Hero.h"
#include "world/Player.h"
#include "world/WeekDesc.h"

namespace {

template <class T>
using List = std::list<std::unique_ptr<T>>;

// Compares addresses and does not follow the pointer searched for. An object that is not in the
// list gives end(), which the callers take to mean "no current one".
template <class T>
typename List<T>::const_iterator Find(const List<T>& list, const T* object) {
    return std::find_if(list.begin(), list.end(), [object](const auto& p) { return p.get() == object; });
}

// The entry after (before) the current one, wrapping round; the first for none.
template <class T>
T* Neighbour(const List<T>& list, const T* current, bool forward) {
    if (list.empty()) return nullptr;
    auto it = Find(list, current);
    if (it == list.end()) return list.front().get();
    if (forward) {
        ++it;
        if (it == list.end()) it = list.begin();
    } else {
        // Stepping back from the first entry goes by way of end(), so the decrement lands on the
        // last one. The empty list was ruled out above, so there is an entry to land on.
        if (it == list.begin()) it = list.end();
        --it;
    }
    return it->get();
}

// An object not in the list gives the list's size, one past the last valid index.
template <class T>
size_t IndexOf(const List<T>& list, const T* object) {
    return static_cast<size_t>(std::distance(list.begin(), Find(list, object)));
}

}  // namespace

// Takes over another player: plain values are copied, while the tavern visitor, constructions,
// castles and heroes are moved out of it. That is why the argument is not const; the other player
// is left without them.
iPlayer::iPlayer(iPlayer& other)
    : m_furtSkills(other.m_furtSkills),
      m_pTavernVisitor(std::move(other.m_pTavernVisitor)),
      m_typeMask(other.m_typeMask),
      m_pCurHero(other.m_pCurHero),
      m_pCurCastle(other.m_pCurCastle),
      m_minerals(other.m_minerals),
      m_playerId(other.m_playerId),
      m_nation(other.m_nation),
      m_mapSize(other.m_mapSize),
      m_keys(other.m_keys),
      m_openedObelisks(other.m_openedObelisks) {
    // The fog grid is made anew with the other's refog mode, and what the other had discovered is
    // not copied. A negative size is raised to 0 first, because the unsigned cast would make -1
    // into 4294967295.
    m_fogMap.InitFogMap(static_cast<uint32_t>(std::max(m_mapSize.w, 0)),
                        static_cast<uint32_t>(std::max(m_mapSize.h, 0)), other.m_fogMap.RefogMode());
    // Same colour: the constructions keep their owner id and nothing moves between
    // players' bonuses.
    m_cnsts.splice(m_cnsts.end(), other.m_cnsts);
    // Splicing moves the list nodes and leaves the objects where they are, so the current hero and
    // castle pointers copied above stay valid.
    m_castles.splice(m_castles.end(), other.m_castles);
    m_heroes.splice(m_heroes.end(), other.m_heroes);
    // A hero points to its player, and without this it would go on naming the one it was taken
    // from.
    for (const auto& hero : m_heroes) hero->SetOwner(this);
    // The other player no longer owns these objects and must not keep pointers to them.
    other.m_pCurHero = nullptr;
    other.m_pCurCastle = nullptr;
    // Must come after the splices: sight is worked out from this player's own lists, which were
    // empty until then.
    UpdateFogMap(false);
}

// ---- The current hero or castle --------------------------------------------------------------

void iPlayer::PrvSetCurHero(uint16_t protoId) {
    // The first hero of the template wins; if none matches, the selection stays as it was. The
    // members are set directly, without going through SetCurHero.
    for (const auto& hero : m_heroes) {
        if (hero->Proto() && hero->Proto()->Id() == protoId) {
            // A current hero and a current castle exclude each other.
            m_pCurCastle = nullptr;
            m_pCurHero = hero.get();
            return;
        }
    }
}

// Gives the number of heroes when none is current, so the result must be checked before it is used
// as an index.
size_t iPlayer::CurHeroIdx() const {
    return IndexOf(m_heroes, m_pCurHero);
}

size_t iPlayer::CurCastleIdx() const {
    return IndexOf(m_castles, m_pCurCastle);
}

// Wraps round: with heroes A, B, C the one before A is C. With no current hero the first is
// chosen, and null comes back when there are no heroes.
iHero* iPlayer::PrevHero() {
    if (m_heroes.empty()) return nullptr;
    SetCurHero(Neighbour(m_heroes, m_pCurHero, false));
    return m_pCurHero;
}

iHero* iPlayer::NextHero() {
    if (m_heroes.empty()) return nullptr;
    SetCurHero(Neighbour(m_heroes, m_pCurHero, true));
    return m_pCurHero;
}

// Steps as PrevHero does, over the castles. While a hero is selected and no castle is current,
// this starts at the first castle.
iCastle* iPlayer::PrevCastle() {
    if (m_castles.empty()) return nullptr;
    SetCurCastle(Neighbour(m_castles, m_pCurCastle, false));
    return m_pCurCastle;
}

iCastle* iPlayer::NextCastle() {
    if (m_castles.empty()) return nullptr;
    SetCurCastle(Neighbour(m_castles, m_pCurCastle, true));
    return m_pCurCastle;
}

// Goes through the heroes that are not exhausted, then the castles, then round again. With fresh
// heroes A and B that have not acted and a castle X, the order is A, B, X, A. The caller decides
// what exhausted means.
void iPlayer::NextHeroCastle(const std::function<bool(const iHero&)>& exhausted) {
    // Searches a half-open range and gives null when every hero in it is exhausted.
    const auto firstFresh = [&](List<iHero>::const_iterator from, List<iHero>::const_iterator to) -> iHero* {
        const auto it = std::find_if(from, to, [&](const auto& hero) { return !exhausted(*hero); });
        return it == to ? nullptr : it->get();
    };
    // With no hero to go to: the first castle, else the first hero.
    const auto toCastleOrFirstHero = [&]() {
        if (!m_castles.empty()) {
            SetCurCastle(m_castles.front().get());
        } else {
            // Used only while a hero of the list is current, so the list has a front.
            SetCurHero(m_heroes.front().get());
        }
    };

    if (iHero* const hero = m_pCurHero) {
        const bool acted = m_bActed;
        const bool tired = exhausted(*hero);
        auto at = Find(m_heroes, static_cast<const iHero*>(hero));
        // A current hero that is not in the list leaves the selection alone.
        if (at == m_heroes.end()) return;
        if (acted) {
            // A hero that acted goes to the front of the list.
            m_heroes.splice(m_heroes.begin(), m_heroes, at);
            // The moved hero is now first, so the search after it covers the whole rest of the
            // list and the one before it covers nothing.
            at = m_heroes.begin();
            if (tired) m_bActed = false;
        }
        if (tired) {
            // Looks behind the tired hero first, then from the start up to it, which makes a full
            // round without coming back to the hero itself.
            iHero* next = firstFresh(std::next(at), m_heroes.end());
            if (!next) next = firstFresh(m_heroes.begin(), at);
            if (next) {
                SetCurHero(next);
            } else {
                toCastleOrFirstHero();
            }
        } else if (acted) {
            // The hero that acted was just put in front and is not tired, so this search finds
            // that same hero and it stays current.
            SetCurHero(firstFresh(m_heroes.begin(), m_heroes.end()));
        } else if (iHero* next = firstFresh(std::next(at), m_heroes.end())) {
            SetCurHero(next);
        } else if (!m_castles.empty()) {
            SetCurCastle(m_castles.front().get());
        } else {
            // The current hero is not exhausted, so the search finds at least that one and does
            // not return null.
            SetCurHero(firstFresh(m_heroes.begin(), m_heroes.end()));
        }
        return;
    }

    // Only the last castle leads on to the heroes; from an earlier one the next castle follows.
    const bool atLastCastle = m_pCurCastle && !m_castles.empty() && m_castles.back().get() == m_pCurCastle;
    if (!m_castles.empty() && !atLastCastle) {
        // With neither a hero nor a castle selected, the round starts at the first castle.
        SetCurCastle(m_pCurCastle ? Neighbour(m_castles, m_pCurCastle, true) : m_castles.front().get());
    } else if (!m_heroes.empty()) {
        iHero* fresh = firstFresh(m_heroes.begin(), m_heroes.end());
        // When every hero is exhausted the first one is taken anyway, so that the step still leads
        // somewhere.
        SetCurHero(fresh ? fresh : m_heroes.front().get());
    } else if (!m_castles.empty()) {
        SetCurCastle(m_castles.front().get());
    }
}

void iPlayer::PrevHeroCastle() {
    // Walks the same ring backwards, but exhausted heroes are not skipped. With heroes A, B and
    // castles X, Y the steps from A are Y, X, B, A. If nothing is selected, nothing happens.
    if (m_pCurHero) {
        if (m_heroes.front().get() != m_pCurHero) {
            SetCurHero(Neighbour(m_heroes, m_pCurHero, false));
        } else if (!m_castles.empty()) {
            SetCurCastle(m_castles.back().get());
        } else {
            SetCurHero(m_heroes.back().get());
        }
    } else if (m_pCurCastle) {
        if (m_castles.front().get() != m_pCurCastle) {
            SetCurCastle(Neighbour(m_castles, m_pCurCastle, false));
        } else if (!m_heroes.empty()) {
            SetCurHero(m_heroes.back().get());
        } else {
            SetCurCastle(m_castles.back().get());
        }
    }
}

// ---- Turns, days and weeks -------------------------------------------------------------------

void iPlayer::OnSelect(bool newWeek, bool flag) {
    if (newWeek) gSfxMgr.playSound(L"new_week", false);
    // Days count from 1, so one is taken off before dividing into months of 28 days and weeks of
    // 7. Day 38 gives d = 37: month 37 / 28 + 1 = 2, week 9 / 7 + 1 = 2, day 37 % 7 + 1 = 3.
    const uint32_t d = Game().World().Day() - 1;
    Game().AddMsg(iFormat(L"%s: %d  %s: %d  %s: %d", gTextMgr[L"MONTH"], static_cast<int>(d / 28 + 1),
                          gTextMgr[L"WEEK"], static_cast<int>((d % 28) / 7 + 1), gTextMgr[L"DAY"],
                          static_cast<int>(d % 7 + 1)));
    UpdateFogMap(false);
    if (m_pCurHero) {
        // Heroes go before castles: with no current hero, the first hero is selected even if a
        // castle was current.
        m_pCurHero->OnSelect(flag);
    } else if (!m_heroes.empty()) {
        SetCurHero(m_heroes.front().get());
        m_pCurHero->OnSelect(flag);
    } else if (m_pCurCastle) {
        m_pCurCastle->OnSelect();
    } else if (!m_castles.empty()) {
        SetCurCastle(m_castles.front().get());
        m_pCurCastle->OnSelect();
    }
    // The check for winning and losing runs at every turn start; the tutorial follows only on the
    // first day and only if the check returns false.
    if (!Game().CheckPlayerWinAndLose(this) && Game().World().Day() == 1) {
        gTutorial.Trigger(TUT_TURN_BEGINS);
        gTutorial.Trigger(TUT_PLAYER_SELECTED);
    }
}

void iPlayer::NewDay() {
    for (const auto& hero : m_heroes) hero->NewDay();
    for (const auto& cnst : m_cnsts) cnst->NewDay();
    for (const auto& castle : m_castles) castle->NewDay();
    // Relies on the further skills listing the minerals' income from FSK_MIN_GOLD on in the same
    // order as MINERAL_TYPE. A change to one enumeration must be made in the other.
    for (int m = 0; m < MINERAL_COUNT; ++m)
        AddMineral(static_cast<MINERAL_TYPE>(m), m_furtSkills.Value(static_cast<FURTHER_SKILLS>(FSK_MIN_GOLD + m)),
                   false);
    // Comes after the heroes, constructions and castles have had their new day, so the fog follows
    // the scouting they have now.
    UpdateFogMap(false);
    if (PlayerType() == PT_HUMAN) {
        static constexpr TUT_MSG kDayMessages[] = {TUT_FIRST_DAY, TUT_SECOND_DAY, TUT_THIRD_DAY, TUT_FOURTH_DAY};
        const uint32_t day = Game().World().Day();
        // The range test keeps the index inside the four messages: day 1 reads entry 0, day 4
        // entry 3, and later days trigger nothing.
        if (day >= 1 && day <= 4) gTutorial.Trigger(kDayMessages[day - 1]);
    }
}

void iPlayer::NewWeek(const iWeekDesc& week) {
    UpdateTavernVisitor(nullptr);
    for (const auto& hero : m_heroes) hero->NewWeek(week);
    for (const auto& cnst : m_cnsts) cnst->NewWeek(week);
    for (const auto& castle : m_castles) castle->NewWeek(week);
}

void iPlayer::SetMinerals(const iMineralSet& minerals) {
    m_minerals = minerals;
    // The new amounts are stored before the check, so it judges them. The change is announced only
    // when the check returns false.
    if (!Game().CheckPlayerWinAndLose(this)) Game().OnPlayerMineralsChanged(this, minerals, minerals);
}

// ---- Keys, obelisks and markets --------------------------------------------------------------

void iPlayer::AddKey(uint8_t color) {
    // A colour is used as a bit number, so one out of range is refused before the shift.
    if (color >= PID_COUNT) {
        LOG_WARN("vd", "player %d: key colour %d refused", static_cast<int>(m_playerId), static_cast<int>(color));
        return;
    }
    // Colour 2 sets bit value 4, so a set of 1 becomes 5. Adding a key already held changes
    // nothing.
    m_keys = static_cast<uint8_t>(m_keys | (1u << color));
}

uint16_t iPlayer::OpenedObelisks() const {
    const uint16_t onMap = Game().World().ObeliskCount();
    if (onMap == 0) return 0;
    return std::min(static_cast<uint8_t>(m_openedObelisks), static_cast<uint8_t>(onMap));
}

int32_t iPlayer::GetMarketIdx() const {
    int32_t markets = 0;
    for (const auto& castle : m_castles) {
        // A castle counts once for each of the two constructions: one with both and another with
        // only the market give 3. A construction that is absent or not yet built adds nothing.
        for (const CTL_CONSTR id : {CTLCNST_COMMON_MARKET, CTLCNST_MERCHANT}) {
            const iCtlCnst* cnst = castle->Cnsts().GetCnst(id);
            if (cnst && cnst->IsBuilt()) ++markets;
        }
    }
    return markets;
}
