// The computer player's turn: its start, the step of each frame, the heroes one after
// another, hiring, the end of the turn and the commander.
#include "ai/AI_Player.h"

#include <algorithm>

#include "ai/TargetScanner.h"
#include "ai/VisibleObjects.h"
#include "core/EnumNames.h"
#include "core/Log.h"
#include "core/Random.h"
#include "core/TextMgr.h"
#include "game/Game.h"
#include "game/GameScreens.h"
#include "game/MapView.h"
#include "objects/Castle.h"
#include "objects/CtlCnstKinds.h"
#include "world/GameWorld.h"
#include "world/Hero.h"

namespace {

constexpr const char* kGroup = "ai_overland";

// The score uses the hero's own skill values. Attack 3, defence 2, power 1 and knowledge 1 give 30
// + 16 + 8 + 6 = 60.
uint32_t CommanderScore(const iHero& hero) {
    const iFurtSkills& skills = hero.ConstFurtSkills();
    const auto value = [&](FURTHER_SKILLS skill) { return static_cast<uint32_t>(skills.Value(skill)); };
    return 10 * value(FSK_ATTACK) + 8 * value(FSK_DEFENCE) + 8 * value(FSK_POWER) + 6 * value(FSK_KNOWLEDGE);
}

}  // namespace

iAI_Player::iAI_Player(PLAYER_TYPE_MASK typeMask, PLAYER_ID id, NATION_TYPE nation, const iSize& mapSize)
    : iPlayer(typeMask, id, nation, mapSize), m_dangerMap(id, mapSize) {
    // The draw is part of the game's sequence; its value is not used.
    GameRand().Rand();
}

// The base is built first, so the danger map takes its owner and size from the player just taken
// over. Unlike the other constructor, this one makes no random draw.
iAI_Player::iAI_Player(iPlayer& other) : iPlayer(other), m_dangerMap(PlayerId(), MapSize()) {}

iAI_Player::~iAI_Player() = default;

void iAI_Player::SelectHero(iHero* hero, bool flag) {
    hero->ResetPath();
    hero->OnSelect(flag);
}

void iAI_Player::OnSelect(bool newWeek, bool flag) {
    (void)newWeek;
    iGameWorld& world = Game().World();
    LOG_DEBUG(kGroup, "***************************");
    LOG_DEBUG(kGroup, "* %s player", PLAYER_WORD_COLORS[PlayerId()]);
    LOG_DEBUG(kGroup, "***************************");
    // Days count from 1, so the division works on a count from 0. Day 38 gives d = 37, which shows
    // as month 2, week 2, day 3.
    const uint32_t d = world.Day() - 1;
    Game().AddMsg(iFormat(L"%s: %d  %s: %d  %s: %d", gTextMgr[L"MONTH"], static_cast<int>(d / 28 + 1),
                          gTextMgr[L"WEEK"], static_cast<int>((d % 28) / 7 + 1), gTextMgr[L"DAY"],
                          static_cast<int>(d % 7 + 1)));
    // A cell that can still be dug is kept from turn to turn. Drawing anew each time would send
    // the heroes to a different cell every turn.
    if (m_ultSeekPoint == cInvalidPoint || !world.CanDig(m_ultSeekPoint)) UpdateUltSeekPoint();
    DefineCommander();
    if (Game().CheckPlayerWinAndLose(this)) return;

    m_castlePlans.clear();
    if (Heroes().empty()) {
        SetCurHero(nullptr);
    } else {
        iHero* first = Heroes().front().get();
        SetCurHero(first);
        SelectHero(first, flag);
    }
    // Sight and danger are refreshed before the first hero decides, because StepHero hands this
    // danger map to its scanner.
    UpdateFogMap(false);
    PrepareDangerMap();
    for (const auto& castle : Castles()) m_castlePlans.push_back(std::make_unique<iAI_Castle>(this, castle.get()));
}

void iAI_Player::OnCaptureCastle(iCastle* castle) {
    LOG_DEBUG(kGroup, "New castle captured! So, add it to list.");
    if (castle && castle->CanBuildToday()) m_castlePlans.push_back(std::make_unique<iAI_Castle>(this, castle));
}

bool iAI_Player::NeedStopHero() const {
    return !NewVisItems().IsEmpty();
}

uint32_t iAI_Player::OptimalHeroesCount() const {
    // With 3 castles and size class 1 the limit is min(4, 3) = 3 heroes. A negative size class
    // counts as 0.
    const int32_t sizeClass = std::max(Game().World().MapSize(), 0);
    return std::min(static_cast<uint32_t>(Castles().size()) + 1, static_cast<uint32_t>(sizeClass) + 2);
}

// The present commander's score is the one to beat, and only a strictly higher score replaces it,
// so equals do not make the role change hands. The test for a null best lets in a first hero that
// scores 0. Without heroes the commander becomes null.
void iAI_Player::DefineCommander() {
    iHero* best = nullptr;
    uint32_t bestScore = 0;
    // A commander that left play is not kept.
    if (m_pCommander && HasHero(m_pCommander)) {
        best = m_pCommander;
        bestScore = CommanderScore(*best);
    }
    for (const auto& hero : Heroes()) {
        const uint32_t score = CommanderScore(*hero);
        if (!best || score > bestScore) {
            best = hero.get();
            bestScore = score;
        }
    }
    m_pCommander = best;
}

int32_t iAI_Player::StepHero() {
    iHero* hero = CurHero();
    if (!hero) return 0;
    // Walking and blocking animations report the hero as busy, so Process neither asks for a new
    // decision nor moves on to the next hero meanwhile.
    if (hero->IsMoving()) return 1;
    if (const iMapView* view = Screens().MapView(); view && view->isPlayingBlockingAni()) return 1;
    iTargetScanner scanner(hero, m_dangerMap);
    return scanner.DefineTask(OrderedVisItems(*this));
}

// Each call goes through the same stages: the current hero's step, then the next hero, then
// hiring, then the end of the turn. A stage that finds work returns, and the next frame starts
// again from the top.
void iAI_Player::Process(float dt) {
    iGameWorld& world = Game().World();
    if (IsDefeated() || world.CurPlayer() != this) return;
    if (iHero* hero = CurHero()) {
        if (StepHero()) {
            hero->Process(dt);
            return;
        }
        // What the step did may have ended the game or this player's turn.
        if (world.CurPlayer() != this || IsDefeated()) return;
        iHero* next = NextHero();
        // Getting the first hero back means the round of heroes is complete, so control falls
        // through to hiring.
        if (next && next != Heroes().front().get()) {
            SelectHero(next, false);
            return;
        }
    }

    if (Heroes().size() < OptimalHeroesCount()) {
        LOG_DEBUG(kGroup, "-- We have not enough heroes, so, try to recruit:");
        iTavernCtlCnst* tavern = SelectBestTavernToRecruit();
        // A successful hire does not end the turn: the next frame begins with the current hero
        // again. No tavern, or a tavern that yields no hero, leads on to the end of the turn.
        if (iHero* hired = tavern ? tavern->RecruitVisitor() : nullptr) {
            LOG_DEBUG(kGroup, "\t\tRecruit new hero %s.", hired->Name());
            return;
        }
        LOG_DEBUG(kGroup, "\t\tNo heroes to recruit :(");
    }
    EndTurn();
}

void iAI_Player::EndTurn() {
    // Payments come before the plans are cleared, because a plan that goes away withdraws its
    // requests from the budget and would never be paid. Passing the turn on comes last, once this
    // player's work is finished.
    m_budget.ProcessSubscribers();
    m_admiral.Process();
    m_castlePlans.clear();
    Game().World().NextPlayer();
}
