// New days and weeks of the world: the week's kind drawn or forced, wandering guards of
// a new month, every object's day and week, and the timed events of a turn.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "catalogue/CnstProtos.h"
#include "core/Random.h"
#include "objects/MapEvent.h"
#include "objects/MapGuard.h"
#include "objects/OwnCnst.h"
#include "objects/TownTestBed.h"
#include "objects/VisCnst.h"
#include "support/LogCapture.h"
#include "support/ScriptedDialogs.h"

namespace {

using testing_support::CreatureRow;
using testing_support::LogCapture;
using testing_support::ScriptedDialogs;
using testing_support::SetCreature;

// What days and weeks the constructions saw, in order, as "day vis@x" or "week own@x".
std::vector<std::string>& Journal() {
    // The list is a function static, so it outlives a test; the fixture's SetUp empties it before
    // each one.
    static std::vector<std::string> journal;
    return journal;
}

// An entry records only the kind of call and the x of the position, so a test has to give its
// constructions different x values to tell them apart.
class JournalVis : public iVisCnst {
public:
    JournalVis(const iPoint& pos) : iVisCnst(nullptr, pos, false) {}
    void NewDay() override { Journal().push_back("day vis@" + std::to_string(m_Pos.x)); }
    void NewWeek(const iWeekDesc&) override { Journal().push_back("week vis@" + std::to_string(m_Pos.x)); }
};

class JournalOwn : public iOwnCnst {
public:
    JournalOwn(const iPoint& pos) : iOwnCnst(nullptr, pos) {}
    void NewDay() override { Journal().push_back("day own@" + std::to_string(m_Pos.x)); }
    void NewWeek(const iWeekDesc&) override { Journal().push_back("week own@" + std::to_string(m_Pos.x)); }
};

// The tests seed the game's generator, run the world, and replay the same draws on a generator of
// their own. Equal weeks show that the rules agree; equal generator states show that the world
// took the same number of draws.
class WeeksTest : public testing_support::TownTest {
protected:
    void SetUp() override {
        TownTest::SetUp();
        Journal().clear();
    }

    // A world of width x height cells of grass with its pass map.
    void Map(int width, int height) {
        ASSERT_TRUE(testing_support::WorldBuilder::Uniform(width, height, 'g').Build(World()));
        World().InitPassMap();
    }

    // The week NewWeek gives from the seed by the rules, for a world whose guards do not
    // matter (no creature doubles) or are generated the same way.
    static iWeekDesc ExpectedWeek(uint32_t seed, bool newMonth, iWeekDesc previous) {
        // The replay depends on the order of the draws: first r, then, only in the weeks that name
        // a creature, a and b in separate statements so that a surely comes first. One r gives
        // both the kind and the number: r = 15 in a new month means doubles with number 5, and r =
        // 39 in a plain week means a plus week with number 39 % 15 = 9.
        iRandomGen gen(seed);
        const uint32_t r = gen.Rand() % 100;
        // Each field that Text compares is overwritten below, so nothing of the previous week
        // shows in the result.
        iWeekDesc week = previous;
        week.bNewMonth = newMonth;
        week.crType = CREAT_UNKNOWN;
        if (newMonth) {
            week.fparam = static_cast<int32_t>(r % 10);
            if (r < 20) {
                week.wkType = iWeekDesc::CREATURE_DOUBLES;
                const uint32_t a = gen.Rand() % 6;
                const uint32_t b = gen.Rand() % 3;
                // A month draws b from 0 to 2, so only the first three of each six creature ids
                // can double: a = 2 and b = 1 give 13, while 15 to 17 cannot come up. The plain
                // week below draws b from 0 to 5 and reaches all ids from 0 to 35.
                week.crType = static_cast<CREATURE_TYPE>(6 * a + b);
            } else {
                week.wkType = r < 40 ? iWeekDesc::PLAGUE : iWeekDesc::NORMAL;
            }
        } else {
            week.fparam = static_cast<int32_t>(r % 15);
            if (r < 40) {
                week.wkType = iWeekDesc::CREATURE_PLUS;
                const uint32_t a = gen.Rand() % 6;
                const uint32_t b = gen.Rand() % 6;
                week.crType = static_cast<CREATURE_TYPE>(6 * a + b);
            } else {
                week.wkType = iWeekDesc::NORMAL;
            }
        }
        return week;
    }
    // Finds the smallest seed, from 1 up, whose first draw gives r modulo 100, so that a test can
    // pick the branch it wants. r must be below 100, or no seed matches and the loop has no end.
    static uint32_t SeedFor(uint32_t r) {
        for (uint32_t seed = 1;; ++seed) {
            iRandomGen gen(seed);
            if (gen.Rand() % 100 == r) return seed;
        }
    }
    static std::string Text(const iWeekDesc& w) {
        return std::to_string(w.bNewMonth) + " kind " + std::to_string(w.wkType) + " creature " +
               std::to_string(w.crType) + " number " + std::to_string(w.fparam);
    }
};

// The rows sit on both sides of the limits: 39 and 40 for a plain week, 19 and 20, then 39 and 40,
// for a new month. Days 28 and 56 are multiples of 28 and open a month; 7 and 14 do not.
TEST_F(WeeksTest, TheWeeksKindIsDrawnByTheRulesOfMonthsAndWeeks) {
    Map(16, 16);
    const struct {
        uint32_t day;
        uint32_t r;
    } rows[] = {{7, 10},  {7, 39},  {7, 40},  {7, 99},  {14, 0}, {28, 15},
                {28, 19}, {28, 20}, {28, 39}, {28, 40}, {56, 77}};
    for (const auto& row : rows) {
        World().SetDay(row.day);
        const bool newMonth = row.day % 28 == 0;
        const uint32_t seed = SeedFor(row.r);
        // Worked out before NewWeek runs, because that call replaces the current week passed in
        // here.
        const iWeekDesc expected = ExpectedWeek(seed, newMonth, World().CurWeek());
        // Seeding again in each row keeps the draws that a doubles month spends on guards from
        // reaching the next row.
        GameRand().SetState(seed);
        World().NewWeek();
        EXPECT_EQ(Text(World().CurWeek()), Text(expected)) << "day " << row.day << " r " << row.r;
    }
}

// Day 28 with r = 5 would give a month of doubles with its guards, so an empty guard list and an
// unchanged forced week show that the drawn kind was dropped.
TEST_F(WeeksTest, AForcedWeekIsTakenWholeAndOnce) {
    Map(16, 16);
    World().SetDay(28);
    World().SetForcedWeek(std::make_unique<iWeekDesc>(iWeekDesc{false, iWeekDesc::CREATURE_PLUS, CREAT_ARCHER, 0}));
    GameRand().SetState(SeedFor(5));  // creature doubles and guards, if drawn
    World().NewWeek();
    EXPECT_EQ(Text(World().CurWeek()), Text(iWeekDesc{false, iWeekDesc::CREATURE_PLUS, CREAT_ARCHER, 0}))
        << "a month's week, still no new month";
    // The forced week is used up by the call, so the week after it is drawn again.
    EXPECT_EQ(World().ForcedWeek(), nullptr);
    EXPECT_TRUE(World().MapGuards().empty());
    // The first draw is made even when a week is forced, and nothing is drawn after it. The
    // generator must stand exactly one step past the seed.
    iRandomGen oneDraw(SeedFor(5));
    oneDraw.Rand();
    EXPECT_EQ(GameRand().State(), oneDraw.State());
}

TEST_F(WeeksTest, AMapOfNormalWeeksOnlyStillDraws) {
    Map(16, 16);
    World().SetGlobalProperties(1);
    World().SetDay(28);
    // The old week is given a number that the draw would not produce: r = 3 would give 3 % 10 = 3.
    // Seeing 6 afterwards shows that a normal-weeks map keeps the previous number, while the kind,
    // the creature and the month flag are set anew.
    World().SetCurWeek(iWeekDesc{false, iWeekDesc::PLAGUE, CREAT_PEASANT, 6});
    const uint32_t seed = SeedFor(3);
    GameRand().SetState(seed);
    World().NewWeek();
    EXPECT_EQ(Text(World().CurWeek()), Text(iWeekDesc{true, iWeekDesc::NORMAL, CREAT_UNKNOWN, 6}));
    EXPECT_TRUE(World().MapGuards().empty());
    iRandomGen oneDraw(seed);
    oneDraw.Rand();
    EXPECT_EQ(GameRand().State(), oneDraw.State());
}

TEST_F(WeeksTest, GuardsAreScatteredOverFreePassableCellsOfEachBlock) {
    // Water on the top-left block's left half, an event and an item in the second.
    std::vector<std::string> corners(33, std::string(33, 'g'));
    // The letters are corners, one more each way than the cells, so corners 0 to 8 by 0 to 16
    // enclose water cells 0 to 7 by 0 to 15.
    for (int y = 0; y <= 16; ++y)
        for (int x = 0; x <= 8; ++x) corners[y][x] = 'w';
    ASSERT_TRUE(testing_support::WorldBuilder(corners).Build(World()));
    World().InitPassMap();
    World().AddMapEvent(std::make_unique<iMapEvent>(iPoint(20, 3)));
    // With so high a power a guard comes out as a single creature, so the replay can throw the
    // count draw away and still know the group.
    SetCreature(CREAT_MONK, CreatureRow{.level = 1, .power = 25600});
    for (uint32_t seed : {1u, 77u, 4096u}) {
        // The world is built anew for each seed, as guards left from the seed before would occupy
        // cells that the replay takes for free.
        World().CleanupGameWorld();
        ASSERT_TRUE(testing_support::WorldBuilder(corners).Build(World()));
        World().InitPassMap();
        World().AddMapEvent(std::make_unique<iMapEvent>(iPoint(20, 3)));
        // The same tries by hand: two draws a try, a join draw and a count draw a guard.
        iRandomGen gen(seed);
        std::vector<std::string> expected;
        std::vector<std::vector<bool>> taken(32, std::vector<bool>(32, false));
        // The event's cell counts as occupied from the start. The table is indexed by row first,
        // so (20, 3) is taken[3][20].
        taken[3][20] = true;
        for (int top = 0; top < 32; top += 16) {
            for (int left = 0; left < 32; left += 16) {
                for (int t = 0; t < 6; ++t) {
                    // The low four bits give an offset of 0 to 15 inside the block: with left =
                    // 16, an offset of 4 gives x = 20. x is drawn before y.
                    const int x = left + static_cast<int>(gen.Rand() & 15);
                    const int y = top + static_cast<int>(gen.Rand() & 15);
                    // A try on an impassable or occupied cell is lost: it has cost its two draws,
                    // makes no join or count draw, and still counts among the block's six.
                    if (World().PassMap().GetAt(x, y) < 0 || taken[y][x]) continue;
                    taken[y][x] = true;
                    const uint32_t join = gen.Rand() % 100;
                    gen.Rand();  // the count
                    expected.push_back(std::to_string(x) + "," + std::to_string(y) + " join " + std::to_string(join));
                }
            }
        }
        GameRand().SetState(seed);
        World().GenerateGuards(CREAT_MONK, 0);
        // Equal states show that failed tries and placed guards cost the world as many draws as
        // the replay.
        EXPECT_EQ(GameRand().State(), gen.State()) << seed;
        std::vector<std::string> placed;
        // New guards go to the front of the world's list, so walking it backwards gives the order
        // of placing.
        for (auto it = World().MapGuards().rbegin(); it != World().MapGuards().rend(); ++it) {
            const iMapGuard& guard = **it;
            placed.push_back(std::to_string(guard.Pos().x) + "," + std::to_string(guard.Pos().y) + " join " +
                             std::to_string(guard.JoinValue()));
            EXPECT_EQ(guard.Creatures(), iCreatGroup(CREAT_MONK, 1));
            EXPECT_EQ(guard.Disposition(), GDISP_AGGRESSIVE);
            EXPECT_FALSE(guard.NoGrowth());
            EXPECT_EQ(World().CellObjects().GetAt(guard.Pos().x, guard.Pos().y), &guard);
        }
        EXPECT_EQ(placed, expected) << seed;
        // Four blocks with six tries each allow at most 24 guards.
        EXPECT_LE(placed.size(), 24u);
    }
}

TEST_F(WeeksTest, AMonthOfCreatureDoublesBringsGuardsThatGrowThatWeek) {
    Map(32, 32);
    // The week may name any id from 0 to 35, so all of them get a power that makes a generated
    // guard one creature strong.
    for (int id = 0; id < 36; ++id)
        SetCreature(static_cast<CREATURE_TYPE>(id), CreatureRow{.level = 1, .power = 25600});
    World().SetDay(28);
    const uint32_t seed = SeedFor(15);
    const iWeekDesc expected = ExpectedWeek(seed, true, World().CurWeek());
    ASSERT_EQ(expected.wkType, iWeekDesc::CREATURE_DOUBLES);
    GameRand().SetState(seed);
    World().NewWeek();
    EXPECT_EQ(Text(World().CurWeek()), Text(expected));
    // Without this check an empty list would let the loop below pass with nothing compared.
    ASSERT_FALSE(World().MapGuards().empty());
    for (const auto& guard : World().MapGuards()) {
        EXPECT_EQ(guard->Creatures().Type(), expected.crType);
        // A count of 2 also fixes the order inside NewWeek: the guards are placed first, and the
        // new week then reaches them and doubles the one creature.
        EXPECT_EQ(guard->Creatures().Count(), 2) << "one creature, grown by this week";
    }
}

TEST_F(WeeksTest, DaysAndWeeksReachEveryObjectInListOrder) {
    Map(16, 16);
    iPlayer* red = AddPlayer(PID_RED);
    // The skill is the only income set up here, so one NewDay has to leave red with exactly 250
    // gold.
    red->FurtSkills()[FSK_MIN_GOLD] = 250;
    World().AddVisCnst(std::make_unique<JournalVis>(iPoint(1, 1)));
    World().AddVisCnst(std::make_unique<JournalVis>(iPoint(2, 1)));
    World().AddOwnCnst(std::make_unique<JournalOwn>(iPoint(3, 1)), false);
    auto owned = std::make_unique<JournalOwn>(iPoint(4, 1));
    // The owner is set before the construction is added; the construction at x = 3 stays without
    // one, and the two are expected at opposite ends of the journal.
    owned->SetOwner(PID_RED);
    World().AddOwnCnst(std::move(owned), false);
    auto guard = std::make_unique<iMapGuard>(iPoint(6, 6), CREAT_PEASANT, 30, 0, GDISP_COMPLIANT, false, false);
    SetCreature(CREAT_PEASANT, CreatureRow{.growth = 2});
    World().AddMapGuard(std::move(guard));
    World().SetDay(5);
    World().NewDay();
    EXPECT_EQ(World().Day(), 6u);
    EXPECT_EQ(red->GetMineral(MINERAL_GOLD), 250);
    // The owned construction comes first, then the visitable ones with the latest added first,
    // then the one without an owner. The week below keeps the same order.
    EXPECT_EQ(Journal(), (std::vector<std::string>{"day own@4", "day vis@2", "day vis@1", "day own@3"}));
    Journal().clear();
    World().SetDay(7);
    World().NewWeek();
    EXPECT_EQ(Journal(), (std::vector<std::string>{"week own@4", "week vis@2", "week vis@1", "week own@3"}));
    // Guards write nothing to the journal, so their new week is seen by the count, which goes from
    // 30 to 34.
    EXPECT_EQ(World().MapGuards().front()->Creatures().Count(), 34);
}

// ---- Timed events ----------------------------------------------------------------------------

class TimeEventsTest : public WeeksTest {
protected:
    void SetUp() override {
        WeeksTest::SetUp();
        red = AddPlayer(PID_RED, PT_HUMAN);
        green = AddPlayer(PID_GREEN, PT_COMPUTER);
        LocalizedString text;
        text.texts[L"EN"] = L"A good harvest";
        // The key holds the event's name, harvest, which is how the dialog finds its text. The
        // name given in Add has to match it.
        World().TextMgr().Add(L"Time Event (harvest)", text, TET_TEVENT_TEXT);
    }
    // Adds an event worth 500 gold and 2 gems. The default mask 0x3F sets the six lowest bits, and
    // a player's bit is 1 shifted by its id. The reference returned is to the element stored in
    // the world, so a test can set further fields after adding.
    iTimeEvent& Add(uint32_t day, EVENT_FREQ repeat, uint32_t flags, uint32_t mask = 0x3F) {
        iTimeEvent event;
        event.m_name = L"harvest";
        event.m_fTime = day;
        event.m_repTime = repeat;
        event.m_flags = flags;
        event.m_playerMask = mask;
        event.m_minerals[MINERAL_GOLD] = 500;
        event.m_minerals[MINERAL_GEMS] = 2;
        World().TimeEvents().Add(event);
        return World().TimeEvents()[World().TimeEvents().Count() - 1];
    }

    iPlayer* red = nullptr;
    iPlayer* green = nullptr;
    ScriptedDialogs dialogs;
};

TEST_F(TimeEventsTest, AnEventGivesItsMineralsOnItsDaysAndShowsThemToHumans) {
    Add(3, EFREQ_2WEEKS, iTimeEvent::FOR_HUMANS | iTimeEvent::FOR_COMPUTERS);
    // From day 3 in steps of 14 the event falls on 3, 17 and 31, so the loop has to reach 31 for a
    // third time. That makes 3 * 500 gold and 3 * 2 gems for each player.
    for (uint32_t day = 1; day <= 31; ++day) {
        World().SetDay(day);
        World().ProcessTimeEvents(red);
        World().ProcessTimeEvents(green);
    }
    EXPECT_EQ(red->GetMineral(MINERAL_GOLD), 1500) << "days 3, 17 and 31";
    EXPECT_EQ(green->GetMineral(MINERAL_GEMS), 6);
    // Both players receive the minerals, but only red is human, so there are three dialogs and not
    // six.
    EXPECT_EQ(dialogs.Opened(), std::vector<std::string>(3, "Rewards:  / A good harvest (2 items)"));
    auto* shown = dialogs.TopAs<DialogController_Rewards>();
    ASSERT_NE(shown, nullptr);
    ASSERT_EQ(shown->Rewards().Count(), 2u);
    EXPECT_EQ(shown->Rewards()[0], iRewardItem(RIT_MINERAL, MINERAL_GOLD, 500));
    EXPECT_EQ(shown->Rewards()[1], iRewardItem(RIT_MINERAL, MINERAL_GEMS, 2));
}

TEST_F(TimeEventsTest, TheFlagsAndTheMaskChooseThePlayers) {
    // Of the three events only this one pays. The second has no flag and suits nobody; the third
    // asks for a human but its mask lets in only green, a computer, so both conditions must hold
    // together.
    Add(1, EFREQ_NEVER, iTimeEvent::FOR_COMPUTERS);
    Add(1, EFREQ_NEVER, 0);
    Add(1, EFREQ_NEVER, iTimeEvent::FOR_HUMANS, 1u << PID_GREEN);
    World().SetDay(1);
    World().ProcessTimeEvents(red);
    World().ProcessTimeEvents(green);
    // A null player is accepted and changes nothing.
    World().ProcessTimeEvents(nullptr);
    EXPECT_EQ(red->GetMineral(MINERAL_GOLD), 0);
    EXPECT_EQ(green->GetMineral(MINERAL_GOLD), 500) << "the computers' event only";
    EXPECT_TRUE(dialogs.Opened().empty()) << "no dialog for a computer";
}

TEST_F(TimeEventsTest, TheEarlierEventOfADayForcesTheWeekBecauseItRunsLast) {
    // Events run from the last added to the first, so the plus week is forced first and this
    // plague then replaces it.
    Add(2, EFREQ_NEVER, iTimeEvent::FOR_HUMANS).m_weekAffect = WEEK_PLAGUE;
    iTimeEvent& plus = Add(2, EFREQ_NEVER, iTimeEvent::FOR_HUMANS);
    plus.m_weekAffect = WEEK_CREATPLUS;
    plus.m_crType = CREAT_MONK;
    World().SetDay(2);
    World().ProcessTimeEvents(red);
    ASSERT_NE(World().ForcedWeek(), nullptr);
    EXPECT_EQ(Text(*World().ForcedWeek()), Text(iWeekDesc{false, iWeekDesc::PLAGUE, CREAT_UNKNOWN, 0}));
    // A week affect outside the table forces nothing.
    World().SetForcedWeek(nullptr);
    // Meant for computers, so green's call runs this event alone and the two human events above
    // cannot force a week again.
    iTimeEvent& odd = Add(2, EFREQ_NEVER, iTimeEvent::FOR_COMPUTERS);
    odd.m_weekAffect = 9;
    // The capture has to exist before the call whose message it counts.
    LogCapture log;
    World().ProcessTimeEvents(green);
    EXPECT_EQ(World().ForcedWeek(), nullptr);
    EXPECT_EQ(log.CountContaining("time event harvest names week affect 9; no week forced"), 1u) << log.Dump();
}

TEST_F(TimeEventsTest, ANewGameStartsWithTheFirstPlayersEventsAndEachTurnWithItsOwn) {
    PlaceCastle(iPoint(2, 2), PID_RED);
    PlaceCastle(iPoint(6, 2), PID_GREEN);
    Add(1, EFREQ_1DAY, iTimeEvent::FOR_HUMANS | iTimeEvent::FOR_COMPUTERS);
    World().SetGameMode(GMODE_SPLAYER);
    World().PrepareGame(PID_NEUTRAL, true);
    // The same world is started twice: first as a loaded game, which must give no events, then as
    // a new one, which gives them to the first player only. Green waits for its own turn.
    World().StartGame(true);
    EXPECT_EQ(red->GetMineral(MINERAL_GOLD), 0) << "a saved game had its events";
    World().StartGame(false);
    EXPECT_EQ(red->GetMineral(MINERAL_GOLD), 500);
    EXPECT_EQ(green->GetMineral(MINERAL_GOLD), 0);
    World().NextPlayer();
    EXPECT_EQ(green->GetMineral(MINERAL_GOLD), 500);
    // Answers the dialog that red's event opened on day 1 before the turn comes back to red.
    dialogs.Answer(1);
    World().NextPlayer();  // day 2: red's turn, its income and its event
    // Day 1's event, day 2's income and day 2's event bring 500 each. The two dialogs are red's
    // two events, as green's opened none.
    EXPECT_EQ(red->GetMineral(MINERAL_GOLD), 500 + 500 + 500);
    EXPECT_EQ(dialogs.Opened().size(), 2u);
}

}  // namespace
