#include "game/Game.h"

#include "battle/BattleInfo.h"
#include "catalogue/ItemMgr.h"
#include "world/Player.h"

namespace {

std::unique_ptr<iGame>& OwnGame() {
    // The item manager takes the world's heroes back when the game ends, so it must
    // outlive the game: made first, it is destroyed last.
    static const bool itemMgrFirst = (ItemMgr(), true);
    (void)itemMgrFirst;
    static std::unique_ptr<iGame> game;
    return game;
}

iGame*& InstalledGame() {
    static iGame* game = nullptr;
    return game;
}

}  // namespace

iGame::iGame() : m_pWorld(std::make_unique<iGameWorld>()) {}

iGame::~iGame() = default;

void iGame::ResetState() {
    // The old world empties itself first, while Game() may still answer this object
    // for the notices that cleaning up raises.
    m_pWorld->CleanupGameWorld();
    m_pWorld = std::make_unique<iGameWorld>();
    m_bStarted = false;
    m_bEndTurnRequest = false;
}

void iGame::OnDisapObject(iBaseMapObject* object) {
    World().RemoveMapObject(object);
}

bool iGame::CheckPlayerWinAndLose(iPlayer* player) {
    // A defeated player is out of the game: it neither wins nor loses again.
    if (!m_bStarted || !player || player->IsDefeated()) return false;
    const int32_t won = player->MeetsVictoryCondition();
    if (won != -1) {
        if (player == World().Actor()) {
            OnVictory(static_cast<VICTORY_CONDITION_TYPE>(won));
        } else {
            OnDefeat(LR_OTHER_WON, true);
        }
        return true;
    }
    const int32_t lost = player->MeetsLoseCondition();
    if (lost == -1) return false;
    World().RemovePlayer(player, static_cast<LOSE_REASON>(lost));
    return true;
}

void iGame::BeginBattle(const iBattleInfo& info, SURF_TYPE surface, int variant, bool automatic) {
    (void)surface;
    (void)variant;
    (void)automatic;
    iBattleInfo sides = info;
    sides.Cleanup();
}

iGame& Game() {
    if (InstalledGame()) return *InstalledGame();
    if (!OwnGame()) OwnGame() = std::make_unique<iGame>();
    return *OwnGame();
}

iGame* InstallGame(iGame* game) {
    iGame* previous = InstalledGame();
    InstalledGame() = game;
    return previous;
}

void ResetGame() {
    if (InstalledGame()) InstalledGame()->ResetState();
    if (OwnGame()) {
        OwnGame()->ResetState();
        OwnGame().reset();
    }
}
