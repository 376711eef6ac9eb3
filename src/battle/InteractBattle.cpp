/*
 * Links one battle's rules to its presentation: reports from the engine go out to the screen's
 * controls and field, and turns the player does not take go to the battle AI. OnPrepare takes the
 * screen pointer and OnBeginBattle pushes the scene; after that, m_screen tells the methods
 * whether there is anything to draw on. OnGroupChanged and SetAutobattle are the two ways into
 * PerformAITurn. Both endings, with or without a result dialog, meet in CloseAndCleanup.
 */
#include "battle/InteractBattle.h"

#include "battle/BattleAI.h"
#include "battle/BattleEnd.h"
#include "battle/BattleEngine.h"
#include "battle/BattleMember.h"
#include "battle/BattleScreen.h"
#include "battle/BattleUnit.h"
#include "battle/TurnSeq.h"
#include "core/Log.h"
#include "game/Callback.h"
#include "game/Game.h"
#include "game/Tutorial.h"
#include "world/GameWorld.h"
#include "world/Player.h"

namespace {

constexpr const char* kLogGroup = "vd";

}  // namespace

iInteractBattle::iInteractBattle(SURF_TYPE surface, int32_t backgroundSeed)
    : iBattleWrapper(false, surface, backgroundSeed) {}

iInteractBattle::~iInteractBattle() = default;

void iInteractBattle::OnPrepare() {
    m_screen = BattleScreen();
    if (!m_screen) {
        LOG_WARN(kLogGroup, "no battle screen: the battle AI plays every unit");
        return;
    }
    m_screen->setup(this, Surface(), BackgroundSeed());
}

void iInteractBattle::OnBeginBattle() {
    // Sits before the screen check, so the tutorial hears of a battle without a screen too.
    gTutorial.Trigger(TUT_BATTLE_BEGINS);
    if (!m_screen) return;
    m_screen->PushScene();
    // Records that the push took place, so that CloseAndCleanup never pops a scene for a battle
    // that was prepared but not begun.
    m_shown = true;
    m_screen->BeginBattle(this);
    m_screen->Controls().BeginBattle(this);
    m_screen->Field().BeginBattle(this);
}

void iInteractBattle::OnEndBattle() {
    if (!HasOutcome(Result()) || m_resultShown) {
        CloseAndCleanup();
        return;
    }
    // Set before the dialog opens: a second call while it is up takes the branch above and closes
    // at once, and the dialog's callback then finds its token expired, so cleanup does not run
    // twice.
    m_resultShown = true;
    PlayBattleResultSound(Result());
    // The callback must hold the weak pointer. A shared copy would keep the flag alive by itself,
    // and the test would pass even after the driver was destroyed.
    std::weak_ptr<bool> alive = m_alive;
    auto onClosed = std::make_unique<Callback>([this, alive](DialogController* dialog) {
        if (!alive.expired()) onBattleResultClosed(dialog);
    });
    // The screen stays up under the dialog; nothing is queued, so nothing plays.
    ShowBattleResult(Result(), Engine(), std::move(onClosed));
}

void iInteractBattle::onBattleResultClosed(DialogController* dialog) {
    (void)dialog;
    CloseAndCleanup();
}

void iInteractBattle::CloseAndCleanup() {
    // Expires the token before anything is torn down, so a dialog closing from here on does
    // nothing.
    m_alive.reset();
    if (m_screen && m_shown) {
        m_screen->Controls().EndBattle();
        m_screen->Field().EndBattle();
        m_screen->PopScene();
    }
    m_shown = false;
    // Cleared before CleanupBattle, so a report arriving during the cleanup is dropped by the null
    // checks instead of reaching a closed screen.
    m_screen = nullptr;
    CleanupBattle();
}

void iInteractBattle::AddLogEvent(const iWideString& text) {
    if (m_screen) m_screen->Controls().AddLogEvent(text);
}

void iInteractBattle::AddCellEvent(const iWideString& text, const iPoint& cell) {
    if (m_screen) m_screen->Controls().AddCellEvent(text, cell);
}

void iInteractBattle::AddTemporaryLogMsg(const iWideString& text) {
    if (m_screen) m_screen->Controls().AddTemporaryLogMsg(text);
}

void iInteractBattle::OnGroupChanged() {
    // For a player's unit the first test fails and the AI is not asked. The screen is checked only
    // after the AI's turn, because that turn may end the battle.
    if (isCurUnitAI() && !PerformAITurn()) return;
    if (!m_screen) return;
    m_screen->Controls().OnGroupChanged();
    m_screen->Field().OnGroupChanged();
}

bool iInteractBattle::idle() const {
    // Without a screen there is no animation to wait for, so the engine is not held up.
    return !m_screen || m_screen->Field().isIdle();
}

bool iInteractBattle::isCurrentUnitHuman() const {
    const iBattleUnit* unit = Engine().GetTurnSeq().CurUnit();
    const iBattleMember* side = unit ? unit->Owner() : nullptr;
    if (!side || side->Owner() == PID_NEUTRAL) return false;
    const iPlayer* player = Game().World().FindPlayer(side->Owner());
    return player && player->PlayerType() == PT_HUMAN;
}

bool iInteractBattle::isCurUnitAI() const {
    if (!m_screen) return true;
    return !isCurrentUnitHuman() || IsAutoBattle();
}

bool iInteractBattle::PerformAITurn() {
    // Whose turn it was, before the turn passes on. A human side is never led off the
    // field by the AI while a player can decide whether to flee; without a screen
    // nobody can, and the AI plays the unit in full.
    const bool human = isCurrentUnitHuman();
    bool fleeWanted = false;
    // The last argument is false only for a human unit with a screen present; the AI then reports
    // the wish to flee through fleeWanted.
    if (!ProcessGroupChangeBattleAI(Engine(), fleeWanted, !human || !m_screen)) return false;
    if (human && IsAutoBattle() && fleeWanted) SetAutobattle(false);
    return true;
}

void iInteractBattle::SetAutobattle(bool on) {
    // Stored before the turn below, since PerformAITurn reads it to decide whether to hand control
    // back. If no turn can start now, the next group change picks the flag up through isCurUnitAI.
    m_autobattle = on;
    if (!on) return;
    // A unit waits for the player only while no act is queued; a second command would
    // empty the list under the act being played.
    if (idle() && Engine().GetActs().IsEmpty() && !Engine().IsOver()) PerformAITurn();
}

void iInteractBattle::OnStartActList() {
    if (!m_screen) return;
    m_screen->Controls().OnStartActList();
    m_screen->Field().OnStartActList();
}

void iInteractBattle::OnEndActList() {
    if (!m_screen) return;
    m_screen->Controls().OnEndActList();
    m_screen->Field().OnEndActList();
}

void iInteractBattle::OnBattleGroupAdded(iBattleGroup* group) {
    if (m_screen) m_screen->Field().addBattleGroup(group);
}

// Every act goes to the field's handler of the same name.
#define VD_FORWARD_ACT(Name, Act)                  \
    void iInteractBattle::Name(Act* act) {         \
        if (m_screen) m_screen->Field().Name(act); \
    }
// A new act type needs a line here, a declaration in the class and a field handler of the same
// name.
VD_FORWARD_ACT(OnMove, iBattleAct_Move)
VD_FORWARD_ACT(OnBeginMoving, iBattleAct_BeginMoving)
VD_FORWARD_ACT(OnEndMoving, iBattleAct_EndMoving)
VD_FORWARD_ACT(OnRotate, iBattleAct_Rotate)
VD_FORWARD_ACT(OnAttack, iBattleAct_Attack)
VD_FORWARD_ACT(OnShoot, iBattleAct_Shoot)
VD_FORWARD_ACT(OnDelay, iBattleAct_Delay)
VD_FORWARD_ACT(OnGoodMorale, iBattleAct_GoodMorale)
VD_FORWARD_ACT(OnBadMorale, iBattleAct_BadMorale)
VD_FORWARD_ACT(OnGoodLuck, iBattleAct_GoodLuck)
VD_FORWARD_ACT(OnBadLuck, iBattleAct_BadLuck)
VD_FORWARD_ACT(OnCastSpell, iBattleAct_CastSpell)
VD_FORWARD_ACT(OnFortDmg, iBattleAct_FortDmg)
VD_FORWARD_ACT(OnCatapult, iBattleAct_Catapult)
VD_FORWARD_ACT(OnTurret, iBattleAct_Turret)
VD_FORWARD_ACT(OnGate, iBattleAct_Gate)
VD_FORWARD_ACT(OnMoatDmg, iBattleAct_MoatDmg)
#undef VD_FORWARD_ACT
