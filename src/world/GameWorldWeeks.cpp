// New weeks with their kinds and the wandering guards of new months, and the timed
// events that fire when a player's turn begins.
#include <memory>

#include "core/Log.h"
#include "core/Random.h"
#include "game/DialogManager.h"
#include "game/Dialogs.h"
#include "game/Game.h"
#include "objects/Castle.h"
#include "objects/MapEvent.h"
#include "objects/MapGuard.h"
#include "objects/OwnCnst.h"
#include "objects/VisCnst.h"
#include "world/GameWorld.h"
#include "world/Player.h"
#include "world/Rewards.h"

namespace {

// Global property bit 0: every week is a normal week.
constexpr uint32_t kNormalWeeksOnly = 1;
// Must stay 16 while GenerateGuards masks its draws with 15, since the mask makes each offset
// cover exactly one block.
constexpr int32_t kGuardBlock = 16;
// Tries made in a block, not retries: a block can receive as many guards as it has tries, or none.
constexpr int kGuardTries = 6;

}  // namespace

// Takes ownership of the week and replaces one still waiting; null withdraws it. NewWeek uses it
// up.
void iGameWorld::SetForcedWeek(std::unique_ptr<iWeekDesc> week) {
    m_pForcedWeek = std::move(week);
}

// A forced week goes before the normal-weeks property, and that before the random draw. The week
// must be settled before the loops at the end, which hand it to everything on the map.
void iGameWorld::NewWeek() {
    // Counts whole weeks and takes every fourth as a month's start: day 28 gives week 4 and true,
    // day 35 gives week 5 and false.
    const bool newMonth = (m_day / 7) % 4 == 0;
    // Drawn whatever decides the week.
    const uint32_t r0 = GameRand().Rand();
    if (m_pForcedWeek) {
        // Copied whole and then dropped, so a forced week serves once and the following week is
        // decided afresh.
        m_curWeek = *m_pForcedWeek;
        m_pForcedWeek.reset();
    } else if (m_globalProperties & kNormalWeeksOnly) {
        m_curWeek.bNewMonth = newMonth;
        m_curWeek.wkType = iWeekDesc::NORMAL;
        m_curWeek.crType = CREAT_UNKNOWN;
    } else {
        // One number from 0 to 99 picks both the kind and fparam. With 27, a new month gets fparam
        // 7 and a plague; any other week gets fparam 12 and CREATURE_PLUS.
        const uint32_t r = r0 % 100;
        m_curWeek.bNewMonth = newMonth;
        m_curWeek.crType = CREAT_UNKNOWN;
        if (newMonth) {
            m_curWeek.fparam = static_cast<int32_t>(r % 10);
            if (r < 20) {
                m_curWeek.wkType = iWeekDesc::CREATURE_DOUBLES;
                const uint32_t nation = GameRand().Rand() % 6;
                // Only the first three of a nation's six creatures can double, while the weekly
                // bonus below draws from all six.
                const uint32_t level = GameRand().Rand() % 3;
                // Relies on creature types standing in runs of six per nation: nation 4 and level
                // 2 give type 26.
                m_curWeek.crType = static_cast<CREATURE_TYPE>(6 * nation + level);
                GenerateGuards(m_curWeek.crType, 0);
            } else if (r < 40) {
                m_curWeek.wkType = iWeekDesc::PLAGUE;
            } else {
                m_curWeek.wkType = iWeekDesc::NORMAL;
            }
        } else {
            m_curWeek.fparam = static_cast<int32_t>(r % 15);
            if (r < 40) {
                m_curWeek.wkType = iWeekDesc::CREATURE_PLUS;
                const uint32_t nation = GameRand().Rand() % 6;
                const uint32_t level = GameRand().Rand() % 6;
                m_curWeek.crType = static_cast<CREATURE_TYPE>(6 * nation + level);
            } else {
                m_curWeek.wkType = iWeekDesc::NORMAL;
            }
        }
    }
    // Every receiver gets this one copy, so a handler that touches m_curWeek cannot change what
    // the later ones are told.
    const iWeekDesc week = m_curWeek;
    for (const auto& player : m_players) player->NewWeek(week);
    for (const auto& cnst : m_visCnsts) cnst->NewWeek(week);
    for (const auto& cnst : m_ownCnsts) cnst->NewWeek(week);
    for (const auto& guard : m_mapGuards) guard->NewWeek(week);
    for (const auto& castle : m_castles) castle->NewWeek(week);
}

// Scatters guards of one creature type block by block, which spreads them over the map. A 72 by 72
// map has 5 by 5 blocks and so 150 tries.
void iGameWorld::GenerateGuards(CREATURE_TYPE type, int unused) {
    (void)unused;
    const int32_t width = m_passMap.GetWidth();
    const int32_t height = m_passMap.GetHeight();
    iMapT<uint8_t> taken(width, height);
    for (const auto& event : m_mapEvents) {
        // Marks the cells of map events, so that no guard is set down on one.
        const iPoint& pos = event->Pos();
        if (taken.IsValidPos(pos.x, pos.y)) taken.GetAt(pos.x, pos.y) = 1;
    }
    // A map side that is no multiple of the block leaves a last, partial block; its
    // tries that fall off the map fail.
    for (int32_t top = 0; top < height; top += kGuardBlock) {
        for (int32_t left = 0; left < width; left += kGuardBlock) {
            for (int t = 0; t < kGuardTries; ++t) {
                // Both coordinates are drawn before any test, so a failed try still uses up two
                // random numbers and a successful one three.
                const uint32_t vx = GameRand().Rand();
                const uint32_t vy = GameRand().Rand();
                const int32_t x = left + static_cast<int32_t>(vx & 15);
                const int32_t y = top + static_cast<int32_t>(vy & 15);
                // The bounds tests must come first, because the next line reads the grids at this
                // cell.
                if (!taken.IsValidPos(x, y) || !m_cellObjects.IsValidPos(x, y)) continue;
                if (m_passMap.GetAt(x, y) < 0 || m_cellObjects.GetAt(x, y) || taken.GetAt(x, y)) continue;
                const uint32_t join = GameRand().Rand();
                AddMapGuard(std::make_unique<iMapGuard>(iPoint(x, y), type, 0, static_cast<int32_t>(join % 100),
                                                        GDISP_AGGRESSIVE, false, false));
            }
        }
    }
}

// Pays the minerals before any dialog opens; a week effect only waits in m_pForcedWeek until
// NewWeek takes it.
void iGameWorld::ProcessTimeEvents(iPlayer* player) {
    if (!player) return;
    const bool human = player->PlayerType() == PT_HUMAN;
    const bool computer = player->PlayerType() == PT_COMPUTER;
    // Runs from the last event to the first; testing before the decrement keeps the unsigned index
    // valid and lets an empty list pass. If two due events force a week, the one with the lower
    // index wins, as it is written last.
    for (size_t i = m_timeEvents.Count(); i-- > 0;) {
        // A copy: what the gifts set off may reach the events.
        const iTimeEvent event = m_timeEvents[i];
        const bool forPlayer = ((event.m_flags & iTimeEvent::FOR_HUMANS) && human) ||
                               ((event.m_flags & iTimeEvent::FOR_COMPUTERS) && computer);
        if (!forPlayer || !event.IsConform(player->PlayerId(), m_day)) continue;
        for (int m = 0; m < MINERAL_COUNT; ++m) {
            if (event.m_minerals[m] != 0) player->AddMineral(static_cast<MINERAL_TYPE>(m), event.m_minerals[m], false);
        }
        if (event.m_weekAffect != WEEK_NOAFFECT) {
            // The low byte holds the kind plus one, so 3 means kind 2. A low byte of zero gives -1
            // and ends in the warning.
            const int32_t kind = (event.m_weekAffect & 0xFF) - 1;
            if (kind < iWeekDesc::NORMAL || kind > iWeekDesc::CREATURE_DOUBLES) {
                LOG_WARN("vd", "time event %s names week affect %d; no week forced", event.m_name, event.m_weekAffect);
            } else {
                m_pForcedWeek = std::make_unique<iWeekDesc>(iWeekDesc{false, kind, event.m_crType, 0});
            }
        }
        if (human) {
            // The dialog's list repeats the amounts credited above. It opens even with no
            // minerals, to show the event's text.
            iRewardsCtr gifts;
            for (int m = 0; m < MINERAL_COUNT; ++m)
                if (event.m_minerals[m] != 0) gifts.Add(iRewardItem(RIT_MINERAL, m, event.m_minerals[m]));
            gDialogMgr.DoModal(
                std::make_unique<DialogController_Rewards>(iWideString(), m_textMgr.GetText(event.TextKey()), gifts));
        }
    }
}
