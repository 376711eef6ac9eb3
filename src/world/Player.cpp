/*
 * Keeps the heroes, castles and constructions of one player in lists that own them, together with
 * its minerals and the hero waiting in its taverns. Objects come in and go out as unique_ptr,
 * while the current hero and the current castle are plain pointers into those lists, so a removal
 * has to point them elsewhere before the object is freed. Adding or removing a castle, or removing
 * a hero, runs in a fixed order: the list, the sight, the notice to the game and last the victory
 * and lose test, because that test may end the player itself.
 */
#include "world/Player.h"

#include <algorithm>
#include <cstdint>
#include <iterator>
#include <utility>

#include "catalogue/CastleProtos.h"
#include "catalogue/CnstProtos.h"
#include "catalogue/HeroProtos.h"
#include "catalogue/ItemMgr.h"
#include "core/Log.h"
#include "game/Game.h"
#include "game/Tutorial.h"
#include "objects/Castle.h"
#include "objects/OwnCnst.h"
#include "world/Hero.h"

namespace {

// Takes the entry holding the object out of the list; null when none does.
template <class T>
std::unique_ptr<T> Unlink(std::list<std::unique_ptr<T>>& list, const T* object) {
    // Entries are matched by address, so an object held by another player is not found and this
    // list stays as it was.
    const auto it = std::find_if(list.begin(), list.end(), [object](const auto& p) { return p.get() == object; });
    if (it == list.end()) return nullptr;
    // Ownership moves out before the erase; erasing first would destroy the object along with its
    // list node.
    std::unique_ptr<T> taken = std::move(*it);
    list.erase(it);
    return taken;
}

}  // namespace

// A negative side counts as 0 in both grids; cast straight to uint32_t, -1 would ask for
// 4294967295 cells.
iPlayer::iPlayer(PLAYER_TYPE_MASK typeMask, PLAYER_ID id, NATION_TYPE nation, const iSize& mapSize)
    : m_typeMask(typeMask), m_playerId(id), m_nation(nation), m_mapSize(mapSize) {
    // Above the easiest difficulty, land out of sight falls back into fog.
    m_fogMap.InitFogMap(static_cast<uint32_t>(std::max(mapSize.w, 0)), static_cast<uint32_t>(std::max(mapSize.h, 0)),
                        Game().World().Difficulty() > DIFF_EASY);
    m_passMap.Init(std::max(mapSize.w, 0), std::max(mapSize.h, 0));
}

iPlayer::~iPlayer() {
    // The visitor goes back to the pool; no new one is drawn.
    if (m_pTavernVisitor) {
        // Whatever Put hands back belongs to the local and is freed at the end of this block.
        std::unique_ptr<iHero> refused = ItemMgr().HeroesMgr().Put(std::move(m_pTavernVisitor));
        (void)refused;
    }
}

void iPlayer::Process(float dt) {
    (void)dt;
}

int32_t iPlayer::AddMineral(MINERAL_TYPE mineral, int32_t amount, bool flag) {
    (void)flag;
    if (mineral < 0 || mineral >= MINERAL_COUNT) {
        LOG_WARN("vd", "player %d: mineral %d refused", static_cast<int>(m_playerId), static_cast<int>(mineral));
        return 0;
    }
    const iMineralSet oldSet = m_minerals;
    // The sum is taken in 64 bits and then clamped: 5 held and -8 added gives -3, stored as 0,
    // while INT32_MAX plus 1 stays at INT32_MAX.
    const int64_t sum = static_cast<int64_t>(m_minerals[mineral]) + amount;
    m_minerals[mineral] = static_cast<int32_t>(std::clamp<int64_t>(sum, 0, INT32_MAX));
    // Copied to a local now, because no member may be read after the test below.
    const int32_t result = m_minerals[mineral];
    Game().OnPlayerMineralsChanged(this, oldSet, m_minerals);
    // A player that lost may be gone once the test returns.
    return Game().CheckPlayerWinAndLose(this) ? 0 : result;
}

iHero* iPlayer::AddHero(std::unique_ptr<iHero> hero, bool updateFog) {
    if (!hero) return nullptr;
    // The plain pointer is taken first, since the unique_ptr is empty once it has moved into the
    // list.
    iHero* added = hero.get();
    m_heroes.push_front(std::move(hero));
    // A current castle gives way here too: whenever no hero is current, the newcomer takes over.
    if (!m_pCurHero) {
        m_pCurCastle = nullptr;
        m_pCurHero = added;
    }
    if (updateFog) UpdateFogMap(false);
    Game().OnAddHero(added);
    return added;
}

std::unique_ptr<iHero> iPlayer::RemoveHero(iHero* hero, bool checkWinLose) {
    std::unique_ptr<iHero> removed = Unlink(m_heroes, hero);
    if (!removed) {
        LOG_WARN("vd", "player %d does not hold the hero to remove", static_cast<int>(m_playerId));
        return nullptr;
    }
    // The hero has already left the list, so front() is a different one and the current pointer
    // cannot keep naming the removed hero.
    if (m_pCurHero == hero) {
        if (!m_heroes.empty()) {
            SetCurHero(m_heroes.front().get());
        } else if (!m_castles.empty()) {
            SetCurCastle(m_castles.front().get());
        } else {
            // The call with a null hero is what tells the screens that nobody is current;
            // SetCurCastle sends no notice for null.
            SetCurHero(nullptr);
            SetCurCastle(nullptr);
        }
    }
    // Runs after the unlinking, so the removed hero no longer uncovers its surroundings. The hero
    // itself lives on in the local, which lets OnDelHero still receive a valid pointer.
    UpdateFogMap(true);
    Game().OnDelHero(hero);
    if (checkWinLose) Game().CheckPlayerWinAndLose(this);
    return removed;
}

bool iPlayer::HasHero(const iHero* hero) const {
    return std::any_of(m_heroes.begin(), m_heroes.end(), [hero](const auto& p) { return p.get() == hero; });
}

std::list<std::unique_ptr<iHero>> iPlayer::TakeAllHeroes() {
    // Cleared because the caller owns the heroes from here on and may free them; a current castle
    // stays current.
    m_pCurHero = nullptr;
    return std::exchange(m_heroes, {});
}

iCastle* iPlayer::AddCastle(std::unique_ptr<iCastle> castle, bool& result, bool updateFog) {
    result = false;
    if (!castle) return nullptr;
    iCastle* added = castle.get();
    m_castles.push_front(std::move(castle));
    if (updateFog) UpdateFogMap(false);
    Game().OnAddCastle(added);
    // Only locals and the caller's reference are touched from here on, as the player may not
    // outlive the test.
    result = Game().CheckPlayerWinAndLose(this);
    return added;
}

std::unique_ptr<iCastle> iPlayer::RemoveCastle(iCastle* castle, bool checkWinLose) {
    std::unique_ptr<iCastle> removed = Unlink(m_castles, castle);
    if (!removed) {
        LOG_WARN("vd", "player %d does not own the castle to remove", static_cast<int>(m_playerId));
        return nullptr;
    }
    if (m_pCurCastle == castle) {
        // Set directly: the castle that follows is not selected.
        m_pCurCastle = m_castles.empty() ? nullptr : m_castles.front().get();
        // A hero is chosen only when no castle is left, and this goes through SetCurHero, so it is
        // announced.
        if (!m_pCurCastle && !m_heroes.empty()) SetCurHero(m_heroes.front().get());
    }
    UpdateFogMap(false);
    Game().OnDelCastle(castle);
    if (checkWinLose) Game().CheckPlayerWinAndLose(this);
    return removed;
}

iOwnCnst* iPlayer::AddCnst(std::unique_ptr<iOwnCnst> cnst, bool updateFog) {
    if (!cnst) return nullptr;
    iOwnCnst* added = cnst.get();
    m_cnsts.push_front(std::move(cnst));
    if (updateFog) UpdateFogMap(false);
    return added;
}

std::unique_ptr<iOwnCnst> iPlayer::RemoveCnst(iOwnCnst* cnst) {
    std::unique_ptr<iOwnCnst> removed = Unlink(m_cnsts, cnst);
    if (!removed) LOG_WARN("vd", "player %d does not own the construction to remove", static_cast<int>(m_playerId));
    return removed;
}

void iPlayer::ClearConstructions() {
    // Reset before the castles are freed, or it would point at a destroyed object. No notice, fog
    // update or victory test follows.
    m_pCurCastle = nullptr;
    m_castles.clear();
    m_cnsts.clear();
}

// ---- Minerals and further skills ------------------------------------------------------------

namespace {

bool CheckedMineral(MINERAL_TYPE mineral, const char* what) {
    if (mineral >= 0 && mineral < MINERAL_COUNT) return true;
    LOG_WARN("vd", "%s: mineral %d refused", what, static_cast<int>(mineral));
    return false;
}

}  // namespace

int32_t iPlayer::GetMineral(MINERAL_TYPE mineral) const {
    // The range check comes before the index, so a mineral outside the set reads as 0 after a
    // warning.
    return CheckedMineral(mineral, "mineral asked") ? m_minerals[mineral] : 0;
}

void iPlayer::AddMineralSet(const iMineralSet& set) {
    const iMineralSet old = m_minerals;
    for (int m = 0; m < MINERAL_COUNT; ++m) {
        const int64_t sum = int64_t{m_minerals[m]} + set[m];
        m_minerals[m] = static_cast<int32_t>(std::clamp<int64_t>(sum, 0, INT32_MAX));
    }
    // Sent once after the whole loop, so listeners compare two complete sets and not a
    // half-updated one.
    Game().OnPlayerMineralsChanged(this, old, m_minerals);
}

// ---- Heroes in play and the tavern ----------------------------------------------------------

namespace {

// The hero types a castle type's tavern offers (RANDOM none).
constexpr uint32_t CTL_HEROES[CTLT_COUNT] = {1, 2, 4, 8, 16, 32, 64, 0};
// The bits 1, 2, 4, 8, 16 and 32 together; the 64 of the seventh castle type is left out.
constexpr uint32_t kAnyFirstSixTypes = 63;
// The hero limit by MAP_SIZ_SIZE.
constexpr size_t kHeroLimit[] = {3, 4, 6, 8};

}  // namespace

bool iPlayer::ReachedMaxHeroes() const {
    const int32_t size = Game().World().MapSize();
    const size_t last = std::size(kHeroLimit) - 1;
    // Size 1 gives a limit of 4; a size outside the table, such as -1 or 7, takes the last entry,
    // 8.
    const size_t limit = kHeroLimit[size >= 0 && static_cast<size_t>(size) <= last ? size : last];
    return m_heroes.size() >= limit;
}

void iPlayer::UpdateTavernVisitor(std::unique_ptr<iHero> hero) {
    if (m_pTavernVisitor) {
        std::unique_ptr<iHero> refused = ItemMgr().HeroesMgr().Put(std::move(m_pTavernVisitor));
        (void)refused;
    }
    // A given hero is accepted even when the player has no castle; only the random draw below
    // needs one.
    if (hero) {
        m_pTavernVisitor = std::move(hero);
        return;
    }
    if (m_castles.empty()) return;
    uint32_t mask = 0;
    // Each castle adds the bit of its type: castles of types 0 and 2 give 1 | 4 = 5. A castle
    // without a prototype or with a type outside the table adds nothing.
    for (const auto& castle : m_castles) {
        const iCastleT* proto = castle->Proto();
        if (proto && proto->Type() >= 0 && proto->Type() < CTLT_COUNT) mask |= CTL_HEROES[proto->Type()];
    }
    iHeroesMgr& pool = ItemMgr().HeroesMgr();
    uint16_t id = pool.Select(mask);
    // Second try with the wider mask, for when the pool has no hero of the castles' own types.
    if (id == iHeroesMgr::kNoHero) id = pool.Select(kAnyFirstSixTypes);
    if (id != iHeroesMgr::kNoHero) m_pTavernVisitor = pool.Get(id);
}

iHero* iPlayer::RecruitTavernVisitor(iCastle* castle) {
    if (!castle || !m_pTavernVisitor) {
        LOG_WARN("vd", "player %d: tavern hire refused (%s)", static_cast<int>(m_playerId),
                 castle ? "no visitor" : "no castle");
        return nullptr;
    }
    // Taken out of the member first, so that the UpdateTavernVisitor call below draws a successor
    // and does not send the hired hero back to the pool.
    std::unique_ptr<iHero> hired = std::move(m_pTavernVisitor);
    // The price is added as a negative set. AddMineralSet stops at 0 and refuses nothing, so
    // whether the player can pay must be settled before this call.
    if (const iHeroT* proto = hired->Proto()) AddMineralSet(-proto->m_cost);
    const int8_t facing = castle->HeroFacing();
    const iPoint pos = castle->Pos();
    hired->Init(this, pos, facing, false);
    iHero* added = Game().World().AddHero(std::move(hired), this, pos, facing, false, true);
    UpdateTavernVisitor(nullptr);
    if (added) SetCurHero(added);
    gTutorial.Trigger(TUT_TAVERN_HIRE);
    return added;
}

void iPlayer::SetCurHero(iHero* hero) {
    m_pCurCastle = nullptr;
    m_pCurHero = hero;
    m_bActed = false;
    // The pathfinding of the new hero changes what rough land costs.
    m_bPassMapDirty = true;
    // A hero on the map announces itself when it is selected; without one the screens
    // learn that nobody is current.
    if (hero && hero->Pos() != cInvalidPoint) {
        hero->OnSelect(false);
    } else {
        Game().OnCurrentHeroChanged(this, nullptr);
    }
}

void iPlayer::SetCurCastle(iCastle* castle) {
    m_pCurHero = nullptr;
    m_pCurCastle = castle;
    m_bActed = false;
    // Unlike SetCurHero, this leaves the pass map as it is and stays silent for null.
    if (castle) castle->OnSelect();
}
