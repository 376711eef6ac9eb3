// The world's turn cycle: a loaded map or saved game becomes a running game, the turn
// passes from player to player with new days and weeks, the player at the screen
// follows the game mode, players are defeated, and the game is scored.
#include <algorithm>
#include <iterator>
#include <utility>

#include "catalogue/HeroProtos.h"
#include "catalogue/ItemMgr.h"
#include "core/Log.h"
#include "core/MineralSet.h"
#include "core/Random.h"
#include "core/Settings.h"
#include "core/TickCount.h"
#include "game/Game.h"
#include "game/MapReader.h"
#include "objects/OwnCnst.h"
#include "objects/VisCnst.h"
#include "world/GameWorld.h"
#include "world/Hero.h"
#include "world/MapEnum.h"
#include "world/Player.h"

namespace {

// A static inside a function is built on first use, so a reader can be installed at any time, even
// during start-up. The returned reference lets SetMapReader write to it.
iGameWorld::MapReader& InstalledMapReader() {
    static iGameWorld::MapReader reader;
    return reader;
}

}  // namespace

// The reader serves all later loads, in every world, until it is replaced; an empty one brings
// back xmlMapRead.
void iGameWorld::SetMapReader(MapReader reader) {
    InstalledMapReader() = std::move(reader);
}

// ---- Starting a game -------------------------------------------------------------------------

bool iGameWorld::LoadFromXML(const iMapHeader& header, bool drawVisitors, bool isSavedGame) {
    // The seed is set before anything is read or drawn, so a header with a nonzero seed starts the
    // same random sequence on each load. A seed of 0 takes the tick count instead.
    GameRand().SetState(header.m_randomSeed != 0 ? header.m_randomSeed : GetTickCount());
    // Tests may stand in for the file reader.
    const MapReader& reader = InstalledMapReader();
    const bool read = reader ? reader(*this, header, !isSavedGame) : xmlMapRead(*this, header, !isSavedGame);
    if (!read) {
        LOG_ERROR("vd", "failed loading gameworld");
        return false;
    }
    for (const iMapHeader::iPlayerInfo& info : header.m_players) {
        // The reader adds one player per record, in record order; a record whose
        // player was refused has none.
        iPlayer* player = FindPlayer(info.m_id);
        if (!player) {
            LOG_WARN("vd", "map header names player %d, who is not in the game", static_cast<int>(info.m_id));
            continue;
        }
        // A visitor named in the header is placed whatever drawVisitors says. The flag matters
        // only when none is named or the pool does not have the one named.
        if (info.m_tavernVisitorId != iMapHeader::iPlayerInfo::kNoHero) {
            std::unique_ptr<iHero> visitor = ItemMgr().HeroesMgr().Get(info.m_tavernVisitorId);
            if (visitor) {
                player->UpdateTavernVisitor(std::move(visitor));
            } else {
                LOG_WARN("vd", "tavern visitor %d of player %d is not in the hero pool",
                         static_cast<int>(info.m_tavernVisitorId), static_cast<int>(info.m_id));
                if (drawVisitors) player->UpdateTavernVisitor(nullptr);
            }
        } else if (drawVisitors) {
            player->UpdateTavernVisitor(nullptr);
        }
        if (player->PlayerType() == PT_HUMAN && info.m_curHeroId != iMapHeader::iPlayerInfo::kNoHero)
            player->PrvSetCurHero(info.m_curHeroId);
        // Starting minerals are for new games only; in a saved game they would overwrite what the
        // reader restored. Row 0 is for humans and row 1 for all other types, so a human on
        // difficulty 2 gets INITIAL_RESOURCES[0][2].
        if (!isSavedGame) {
            const int kind = player->PlayerType() == PT_HUMAN ? 0 : 1;
            const int32_t difficulty = header.m_difficulty;
            if (difficulty < 0 || difficulty >= DIFF_COUNT) {
                LOG_WARN("vd", "map header difficulty %d is out of range; no starting minerals", difficulty);
            } else {
                player->SetMinerals(INITIAL_RESOURCES[kind][difficulty]);
            }
        }
    }
    m_curWeek = iWeekDesc{false, iWeekDesc::NORMAL, CREAT_UNKNOWN, 0};
    // Has to follow the reader, since it walks the cells, constructions and players' castles, and
    // precede InitUltimateArt, whose CanDig test reads the pass map.
    InitPassMap();
    // Only now is it known which cells can be dug. A saved game names the cell chosen
    // when its game began, with radius 0, so it stays there.
    InitUltimateArt();
    if (isSavedGame) {
        SetupVictoryHeroOwner();
    } else {
        SetupVC();
    }
    return true;
}

void iGameWorld::PrepareGame(PLAYER_ID first, bool isSavedGame) {
    if (!isSavedGame) gMapEnum.MarkMapStarted(m_mapKey);
    if (m_players.empty()) {
        LOG_WARN("vd", "game without players: nobody takes a turn");
        return;
    }
    // PID_NEUTRAL stands for the first player in the list. An id that is not in the game falls
    // back to the same player below.
    m_pCurPlayer = first == PID_NEUTRAL ? m_players.front().get() : FindPlayer(first);
    if (!m_pCurPlayer) {
        LOG_WARN("vd", "current player %d is not in the game; the first player begins", static_cast<int>(first));
        m_pCurPlayer = m_players.front().get();
    }
    const bool human = m_pCurPlayer->PlayerType() == PT_HUMAN;
    switch (m_gameMode) {
        case GMODE_SPLAYER:
            // Set directly because SetNewActor returns at once outside hotseat mode.
            m_pActPlayer = human ? m_pCurPlayer : nullptr;
            break;
        case GMODE_HOTSEAT:
            SetNewActor(human ? m_pCurPlayer : nullptr, false);
            break;
        case GMODE_NETWORK:
            // Changes nothing in this mode: such a game has no player at the screen.
            SetNewActor(FirstHuman(nullptr), false);
            break;
        default:
            break;
    }
    Game().OnPlayerChanged(m_pCurPlayer, true);
    m_pCurPlayer->OnSelect(false, isSavedGame);
}

void iGameWorld::StartGame(bool isSavedGame) {
    // The opening player's first turn does not come through PassTurn, which runs the time events
    // of later turns, so they are run here. PrepareGame must have chosen the current player
    // before. A saved game skips them.
    if (!isSavedGame && m_pCurPlayer) ProcessTimeEvents(m_pCurPlayer);
}

void iGameWorld::Process(float dt) {
    if (m_pCurPlayer) m_pCurPlayer->Process(dt);
}

// ---- The player at the screen ----------------------------------------------------------------

void iGameWorld::SetNewActor(iPlayer* player, bool flag) {
    if (m_gameMode != GMODE_HOTSEAT) return;
    // An observer at the screen stays there, whoever's turn it is.
    if (m_pActPlayer && m_pActPlayer->PlayerType() == PT_OBSERVER) return;
    const bool changed = m_pActPlayer != player;
    m_pActPlayer = player;
    // Game is told only of a real change to an actual player; clearing the actor to null passes
    // silently.
    if (changed && player) Game().OnActorChanged(player, flag);
}

// Defeated humans are counted too, unlike in FirstHuman and PlayersInGame.
int32_t iGameWorld::HumanPlayers() const {
    return static_cast<int32_t>(
        std::count_if(m_players.begin(), m_players.end(), [](const auto& p) { return p->PlayerType() == PT_HUMAN; }));
}

int32_t iGameWorld::PlayersInGame() const {
    return static_cast<int32_t>(
        std::count_if(m_players.begin(), m_players.end(), [](const auto& p) { return !p->IsDefeated(); }));
}

bool iGameWorld::IsFirstPlayer(const iPlayer* player) const {
    (void)player;
    return m_players.empty() || m_players.front().get() == m_pCurPlayer;
}

iPlayer* iGameWorld::FirstHuman(const iPlayer* except) const {
    for (const auto& p : m_players)
        if (p.get() != except && !p->IsDefeated() && p->PlayerType() == PT_HUMAN) return p.get();
    return nullptr;
}

// ---- Passing the turn ------------------------------------------------------------------------

iPlayer* iGameWorld::NextPlayer() {
    // A defeat met while the turn passes (a new day, a player's turn start) leaves the
    // passing to this loop: a defeated player takes no turn.
    if (m_bPassingTurn) return m_pCurPlayer;
    m_bPassingTurn = true;
    // PassTurn can succeed with a player who is defeated at the start of the turn, so it is
    // repeated until someone can play. The limit of one more pass than there are players, 4 for 3
    // players, keeps the loop finite.
    for (size_t tries = 0; tries <= m_players.size(); ++tries) {
        if (!PassTurn() || !m_pCurPlayer->IsDefeated()) break;
    }
    m_bPassingTurn = false;
    return m_pCurPlayer;
}

bool iGameWorld::PassTurn() {
    if (!m_pCurPlayer || PlayersInGame() == 0) {
        LOG_WARN("vd", "turn passing: %s", m_pCurPlayer ? "every player is defeated" : "no current player");
        return false;
    }
    iPlayer* const ending = m_pCurPlayer;
    const auto at =
        std::find_if(m_players.begin(), m_players.end(), [ending](const auto& p) { return p.get() == ending; });
    // The next player who still plays; none after the ending one ends the day.
    iPlayer* next = nullptr;
    if (at != m_players.end()) {
        const auto found = std::find_if(std::next(at), m_players.end(), [](const auto& p) { return !p->IsDefeated(); });
        if (found != m_players.end()) next = found->get();
    }
    // With players A, B and C, where C is defeated, the day ends after B. An ending player who is
    // not in the list never ends a day.
    const bool lastOfDay = at != m_players.end() && !next;

    // Saving happens before the day advances, so the save still holds the ending player's turn.
    // Without any human in the list, the game saves once a day whatever the setting says.
    if (ending->PlayerType() == PT_HUMAN && gSettings.GetEntryValue(CET_AUTOSAVE) > 0) {
        Game().Autosave();
    } else if (HumanPlayers() == 0 && lastOfDay) {
        Game().Autosave();
    }
    if (lastOfDay) {
        NewDay();
        // NewDay has already raised m_day, so going from 6 to 7 starts a new week.
        if (m_day % 7 == 0) NewWeek();
    }
    if (!next) {
        // After the new day, in case it defeated someone.
        const auto first =
            std::find_if(m_players.begin(), m_players.end(), [](const auto& p) { return !p->IsDefeated(); });
        if (first == m_players.end()) return false;
        next = first->get();
    }
    // The current player is set before OnSelect, so a defeat during it concerns the player whose
    // turn is starting. RemovePlayer's call to NextPlayer then returns at once, and the loop there
    // moves on.
    m_pCurPlayer = next;
    if (next->PlayerType() == PT_HUMAN) SetNewActor(next, false);
    next->OnSelect(m_day % 7 == 0, false);
    // Still counts as a passed turn: the caller's loop sees the defeat and passes again, without
    // time events or a notice for this player.
    if (next->IsDefeated()) return true;
    ProcessTimeEvents(next);
    Game().OnPlayerChanged(next, next == m_pActPlayer);
    return true;
}

void iGameWorld::NewDay() {
    for (const auto& player : m_players) player->NewDay();
    for (const auto& cnst : m_visCnsts) cnst->NewDay();
    for (const auto& cnst : m_ownCnsts) cnst->NewDay();
    // Raised last, so the NewDay calls above run while m_day still holds the old day.
    ++m_day;
}

void iGameWorld::UpdateTavernVisitors() {
    for (const auto& player : m_players) player->UpdateTavernVisitor(nullptr);
}

// ---- Defeat and score ------------------------------------------------------------------------

void iGameWorld::RemovePlayer(iPlayer* player, LOSE_REASON reason) {
    const bool inGame =
        std::any_of(m_players.begin(), m_players.end(), [player](const auto& p) { return p.get() == player; });
    // A null player, one not in this game or one already defeated is ignored, so reporting a
    // defeat twice has no further effect.
    if (!player || !inGame || player->IsDefeated()) return;
    player->SetDefeated();
    iPlayer* newActor = nullptr;
    if (player == m_pActPlayer) {
        newActor = FirstHuman(player);
        // No other human is left to take the screen, so the game is lost and the turn is not
        // passed.
        if (!newActor) {
            Game().OnDefeat(reason, true);
            return;
        }
        Game().OnDefeat(reason, false);
    }
    // A rival's defeat can fulfil the victory condition of the player at the screen, so it is
    // checked here. A result of -1 means not yet; a victory returns without passing the turn.
    if (m_pActPlayer && m_pActPlayer != player) {
        const int32_t won = m_pActPlayer->MeetsVictoryCondition();
        if (won != -1) {
            Game().OnVictory(static_cast<VICTORY_CONDITION_TYPE>(won));
            return;
        }
    }
    if (player == m_pCurPlayer) NextPlayer();
    // Passing the turn may already have put another human at the screen. The replacement is seated
    // only if the defeated player is still there.
    if (newActor && m_pActPlayer == player) SetNewActor(newActor, false);
}

// The score falls as days pass, more slowly for higher map sizes, and is scaled by difficulty.
// Size 1, difficulty 2 on day 50: 100 * 50 / 100 = 50, then (200 - 50) * 120 / 100 = 180.
uint32_t iGameWorld::CalcGameScore() const {
    static constexpr uint32_t kSizeFactor[] = {120, 100, 80, 60};
    static constexpr int32_t kDifficultyFactor[DIFF_COUNT] = {70, 100, 120, 140, 160};
    if (m_mapSize < 0 || m_mapSize >= static_cast<int32_t>(std::size(kSizeFactor)) || m_difficulty < 0 ||
        m_difficulty >= DIFF_COUNT) {
        LOG_WARN("vd", "game score: map size %d or difficulty %d out of range; score 0", m_mapSize, m_difficulty);
        return 0;
    }
    // The product is taken in 64 bits so that a very high day count cannot wrap round to a good
    // score.
    const uint64_t a = uint64_t{kSizeFactor[m_mapSize]} * m_day / 100;
    // Must come before the subtraction, whose negative result would turn into a huge unsigned
    // score. At size 3, day 333 gives 199 and still scores; day 334 gives 200 and scores 0.
    if (a >= 200) return 0;
    return static_cast<uint32_t>((200 - static_cast<int32_t>(a)) * kDifficultyFactor[m_difficulty] / 100);
}
