/*
 * Takes one battle through its engine in a fixed order: prepare, place, start, keep the result,
 * clean up. m_result carries the outcome from EndBattle to CleanupBattle, so EndBattle has to come
 * first.
 */
#include "battle/BattleWrapper.h"

#include "battle/AutoBattle.h"
#include "battle/InteractBattle.h"
#include "game/Game.h"

iBattleWrapper::iBattleWrapper(bool automatic, SURF_TYPE surface, int32_t backgroundSeed)
    : m_engine(this, automatic, surface), m_surface(surface), m_backgroundSeed(backgroundSeed) {}

iBattleWrapper::~iBattleWrapper() = default;

void iBattleWrapper::BeginBattle(iBattleInfo info) {
    OnPrepare();
    // A battle decided by the placement has been handed to EndBattle already; the
    // driver may be cleaned up by now.
    if (!m_engine.BeginBattle(info)) return;
    OnBeginBattle();
    m_engine.Start();
}

void iBattleWrapper::EndBattle(const iBattleResult& result) {
    m_result = result;
    OnEndBattle();
}

void iBattleWrapper::CleanupBattle() {
    // Copied before the engine ends the battle, so the sides can still be cleaned up whatever that
    // call does to the engine's own record. They go only after the outcome has been applied.
    iBattleInfo sides = m_engine.Info();
    m_engine.EndBattle(m_result);
    sides.Cleanup();
    Game().EndBattle();
}

void iBattleWrapper::update(float dt) {
    m_engine.update(dt);
}

std::unique_ptr<iBattleWrapper> NewBattleDriver(bool automatic, SURF_TYPE surface, int32_t backgroundSeed) {
    if (automatic) return std::make_unique<iAutoBattle>(true, surface, backgroundSeed);
    return std::make_unique<iInteractBattle>(surface, backgroundSeed);
}
