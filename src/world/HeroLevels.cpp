// A hero's experience, level bounds and level-ups.
#include <algorithm>
#include <array>
#include <cstdint>
#include <memory>
#include <utility>

#include "core/Helpers.h"
#include "core/HeroDesc.h"
#include "core/Log.h"
#include "core/Random.h"
#include "core/RecordFile.h"
#include "game/Callback.h"
#include "game/DialogManager.h"
#include "game/Dialogs.h"
#include "game/Game.h"
#include "resources/SfxMgr.h"
#include "world/Hero.h"

namespace {

// Turns experience into levels: a table and a growing step give the experience each level needs,
// and the rest compares m_experience with those bounds. ReceiveExperience is the entry. For the
// acting player's hero it hands over to OnNewLevelCallback, which shows one dialog per level; for
// other heroes it loops and picks the skills itself. Both ways go through RiseLevel, which raises
// the level before NextLevelInfo draws the skills on offer. The chosen secondary skill has to be
// in m_secSkills before the next RiseLevel, since the next offer is drawn from it.
constexpr std::array<uint32_t, 11> kBoundsTo12 = {1000,  2000,  3200,  4600,  6200, 8000,
                                                  10000, 12200, 14700, 17500, 20600};
// Marks a bound above INT32_MAX, which the signed 32-bit experience cannot hold.
constexpr uint32_t kUnreachable = UINT32_MAX;

// Levels 0 and 1 need nothing, level 2 is the first table entry (1000) and level 12 the last
// (20600).
constexpr uint32_t Bound(uint32_t level) {
    if (level < 2) return 0;
    if (level <= 12) return kBoundsTo12[level - 2];
    // Each step is a fifth longer than the one before; the loop stops as soon as the
    // bound passes what the experience can hold, so any level ends it quickly.
    uint64_t step = 3100;
    uint64_t total = 20600;
    for (uint32_t l = 13; l <= level; ++l) {
        // The division rounds down: level 13 adds 3100 + 620 = 3720, giving 24320, and level 15
        // adds 4464 + 892 = 5356, giving 34140.
        step += step / 5;
        total += step;
        if (total > static_cast<uint64_t>(INT32_MAX)) return kUnreachable;
    }
    return static_cast<uint32_t>(total);
}

// The table's levels all have reachable bounds, so the count starts at 12 and stops before the
// first unreachable one.
constexpr uint32_t HighestLevel() {
    uint32_t level = 12;
    while (Bound(level + 1) != kUnreachable) ++level;
    return level;
}

static_assert(Bound(13) == 24320 && Bound(14) == 28784 && Bound(15) == 34140 && Bound(16) == 40567);

}  // namespace

const uint32_t iHero::kMaxLevel = HighestLevel();

uint32_t iHero::LevelBound(uint32_t level) {
    return Bound(level);
}

// The top level is ruled out first because no real bound follows it. Both sides are widened to
// signed 64 bits so that negative experience does not compare as a huge unsigned number. A world
// cap of 0 means no cap.
bool iHero::ReachNextLevel() const {
    if (m_level >= kMaxLevel) return false;
    const uint32_t cap = Game().World().LevelCap();
    return static_cast<int64_t>(m_experience) >= static_cast<int64_t>(LevelBound(m_level + 1)) &&
           (cap == 0 || m_level < cap);
}

int32_t iHero::TNLPerc() const {
    // At the last level there is nothing left to reach.
    if (m_level >= kMaxLevel) return 100;
    const int64_t low = LevelBound(m_level);
    const int64_t high = LevelBound(m_level + 1);
    // At level 2 with 1500 experience this is (1500 - 1000) * 100 / (2000 - 1000) = 50. The level
    // has to be at least 1, as levels 0 and 1 share the bound 0 and would make the divisor zero.
    const int64_t perc = (static_cast<int64_t>(m_experience) - low) * 100 / (high - low);
    // A hero held back by the level cap can have more than the next bound, and negative experience
    // falls below the lower one.
    return static_cast<int32_t>(std::clamp<int64_t>(perc, 0, 100));
}

iNewLevelInfo iHero::NextLevelInfo() {
    iNewLevelInfo info;
    const HERO_TYPE type = Type();
    if (!IsHeroType(type)) {
        LOG_WARN("vd", "hero of type %d has no skill weights: its level brings nothing", static_cast<int>(type));
        return info;
    }
    info.primary = CalcRandValue(HERO_PRIM_SKILL[type], PRSKILL_COUNT);

    // A working copy of the weights, so that known skills can be struck out without touching the
    // shared table.
    std::array<uint8_t, SECSK_COUNT> fresh;
    std::copy(std::begin(HERO_SEC_SKILL[type]), std::end(HERO_SEC_SKILL[type]), fresh.begin());
    std::array<uint8_t, SECSK_COUNT> up{};
    const size_t known = m_secSkills.Count();
    // More known skills than the limit (a bad record) leaves no room either.
    const bool room = known < iSecSkillsCtr::kMaxSkills;
    int32_t upgradable = 0;
    for (const iSecSkillEntry& e : m_secSkills.Entries()) {
        if (e.m_level == SSLVL_BASIC || e.m_level == SSLVL_ADVANCED) {
            // A known skill that the hero's type would not learn by itself has weight 0; it gets 1
            // so that it can still be raised.
            up[e.m_skill] = fresh[e.m_skill] != 0 ? fresh[e.m_skill] : 1;
            ++upgradable;
        }
        fresh[e.m_skill] = 0;
    }

    if (upgradable > 0) {
        info.first = CalcRandValue(up.data(), SECSK_COUNT);
        // Struck out so that a second draw from the same weights cannot offer the same skill
        // again.
        up[info.first] = 0;
        if (room) {
            info.second = CalcRandValue(fresh.data(), SECSK_COUNT);
        } else if (upgradable > 1) {
            info.second = CalcRandValue(up.data(), SECSK_COUNT);
        }
    } else if (room) {
        info.first = CalcRandValue(fresh.data(), SECSK_COUNT);
        if (info.first != -1) fresh[info.first] = 0;
        info.second = CalcRandValue(fresh.data(), SECSK_COUNT);
    }
    return info;
}

iNewLevelInfo iHero::RiseLevel() {
    ++m_level;
    const iNewLevelInfo info = NextLevelInfo();
    // The primary skill is applied at once, while the secondary choice is left to the caller. The
    // sum needs the further skills from FSK_ATTACK on to follow the order of the primary skills.
    if (info.primary != -1) AddConstFurtSkill(static_cast<FURTHER_SKILLS>(FSK_ATTACK + info.primary), 1);
    return info;
}

bool iHero::IsActor() const {
    // Without the owner test, an ownerless hero would match a world that has no acting player.
    return m_pOwner && m_pOwner == Game().World().Actor();
}

void iHero::ReceiveExperience(int32_t points, std::unique_ptr<Callback> next) {
    if (m_bNoExp) {
        // The points are dropped, but the continuation still has to run or whatever waits on it
        // would stall.
        Fire(std::move(next), nullptr);
        return;
    }
    // Added in 64 bits and clamped, so a large gain stops at the limit instead of overflowing.
    m_experience =
        static_cast<int32_t>(std::clamp<int64_t>(static_cast<int64_t>(m_experience) + points, INT32_MIN, INT32_MAX));
    if (IsActor()) {
        gSfxMgr.playSound(L"exp", false);
        OnNewLevelCallback(SECSK_NONE, std::move(next));
        return;
    }
    while (ReachNextLevel()) {
        const iNewLevelInfo info = RiseLevel();
        int32_t chosen = info.first != -1 ? info.first : info.second;
        if (info.first != -1 && info.second != -1) {
            // A random number is drawn only when there are two skills to choose between.
            const uint32_t draw = GameRand().Rand();
            chosen = (draw & 1) ? info.second : info.first;
        }
        if (chosen != -1) m_secSkills.Inc(static_cast<SECONDARY_SKILLS>(chosen));
    }
    Fire(std::move(next), nullptr);
}

// Handles one level per call: SECSK_NONE means there is no choice to apply yet. The continuation
// travels with the dialog's callback and is fired here once no further level is within reach.
void iHero::OnNewLevelCallback(SECONDARY_SKILLS chosen, std::unique_ptr<Callback> next) {
    if (chosen != SECSK_NONE) m_secSkills.Inc(chosen);
    if (!ReachNextLevel()) {
        Fire(std::move(next), nullptr);
        return;
    }
    const iNewLevelInfo info = RiseLevel();
    gDialogMgr.DoModal(std::make_unique<DialogController_NewLevel>(this, info.primary, info.first, info.second),
                       gCallbackMgr.HeroNewLevelDlgCallback(this, info, std::move(next)));
}

// Sets the level alone; experience and skills stay as they are.
void iHero::SetLevel(uint32_t level) {
    const uint32_t bounded = std::clamp<uint32_t>(level, 1, kMaxLevel);
    if (bounded != level) LOG_RECORD_WARN("hero level %u out of 1 to %u: %u taken", level, kMaxLevel, bounded);
    m_level = bounded;
}
