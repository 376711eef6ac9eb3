// The acts one by one: what each changes when it begins and when it ends, which
// callback it makes, when the act loop drops it, and the act list that holds them.
#include <gtest/gtest.h>

#include <functional>
#include <iterator>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "BattleFieldText.h"
#include "BattleTestBed.h"
#include "battle/BattleAct.h"
#include "battle/BattleActList.h"
#include "battle/BattleUnit.h"
#include "battle/CastleFort.h"
#include "catalogue/HeroProtos.h"
#include "support/LogCapture.h"
#include "support/SeededRandom.h"
#include "world/Hero.h"

namespace {

// The walls in the order the catapult draws among them.
const iCastleFort::ElementType kWalls[] = {iCastleFort::ET_WALL_1, iCastleFort::ET_WALL_3, iCastleFort::ET_WALL_8,
                                           iCastleFort::ET_WALL_10};

using testing_support::CreatureStats;
using testing_support::LogCapture;
using testing_support::SeededRandom;
using testing_support::SetCreature;

// Builds on the shared test bed, which supplies the two sides and the driver that records
// callbacks and log lines. The tests drive an act by hand in two halves, BeginAct and then EndAct,
// and look at the groups between them, because much of what an act changes waits for the second
// half. Acts hold plain pointers to their groups, so a test keeps the groups alive for as long as
// its acts.
class BattleAct : public testing_support::BattleTestBed {
protected:
    void SetUp() override {
        BattleTestBed::SetUp();
        // Two points a creature, attack equal to defence: a strike of n creatures deals 2n.
        SetCreature(CREAT_PEASANT, CreatureStats{});
        // Two cells wide, so a cavalry group has a tail cell beside its head. Facing right with
        // the head on 5,4 the tail lies on 4,4, which the tests of moves and turns depend on.
        CreatureStats big;
        big.size = 2;
        SetCreature(CREAT_CAVALRY, big);
        // Three shots, so that one shot shows as a drop to 2.
        CreatureStats archer;
        archer.shots = 3;
        SetCreature(CREAT_ARCHER, archer);
    }

    // Makes the group and puts it on its cell before handing it over. The caller owns the result
    // and must hold on to it, since acts are given only the raw pointer.
    std::unique_ptr<iBattleGroup> At(CREATURE_TYPE type, int count, const iPoint& cell, iBattleMember* side) {
        std::unique_ptr<iBattleGroup> group = Make(type, count, side);
        group->Place(cell);
        return group;
    }

    // Plays the list as the act loop does, without its bookkeeping.
    void Play(iBattleActList& list) {
        // DropStaleFront clears acts that can no longer be played and answers false once nothing
        // is left, so Front and PopFront have an act to give inside the loop. It runs again before
        // each act because the one just played may have killed the subject or target of the next.
        while (list.DropStaleFront()) {
            // The act begins while it is still the front of the list and ends after it was taken
            // off. The pointer PopFront returns lives until the end of the statement, so the act
            // is destroyed right after EndAct.
            list.Front()->BeginAct(&driver);
            list.PopFront()->EndAct();
        }
    }
};

// The acts and the expected types are two parallel lists, compared by index; a new kind has to be
// put at the same place in both. All acts share the same two groups and are played in turn, so the
// damage adds up: the moat comes last and still needs a living target to count as valid.
TEST_F(BattleAct, EachKindCallsItsOwnCallbackAndNamesItsType) {
    auto group = At(CREAT_PEASANT, 10, {3, 4}, &sideA);
    auto other = At(CREAT_PEASANT, 10, {4, 4}, &sideB);
    iCastleFort fort;
    iBattleUnit_Catapult catapult(&sideA);
    iBattleUnit_Turret turret(&sideB, &driver, iCastleFort::ET_TOWER_TOP);
    std::vector<std::unique_ptr<iBattleAct>> acts;
    acts.push_back(std::make_unique<iBattleAct_Move>(group.get(), iPoint{3, 5}));
    acts.push_back(std::make_unique<iBattleAct_BeginMoving>(group.get()));
    acts.push_back(std::make_unique<iBattleAct_EndMoving>(group.get()));
    acts.push_back(std::make_unique<iBattleAct_Rotate>(group.get()));
    acts.push_back(std::make_unique<iBattleAct_Attack>(group.get(), other->Pos(), other.get(), 1, 0, false,
                                                       iBattleGroup::MLM_NONE));
    acts.push_back(
        std::make_unique<iBattleAct_Shoot>(group.get(), other->Pos(), other.get(), 1, iBattleGroup::MLM_NONE));
    acts.push_back(std::make_unique<iBattleAct_Delay>());
    acts.push_back(std::make_unique<iBattleAct_GoodMorale>(group.get()));
    acts.push_back(std::make_unique<iBattleAct_BadMorale>(group.get()));
    acts.push_back(std::make_unique<iBattleAct_GoodLuck>(group.get()));
    acts.push_back(std::make_unique<iBattleAct_BadLuck>(group.get()));
    acts.push_back(std::make_unique<iBattleAct_FortDmg>(&catapult, &fort, iCastleFort::ET_WALL_1));
    acts.push_back(std::make_unique<iBattleAct_Catapult>(&catapult, true));
    acts.push_back(std::make_unique<iBattleAct_Turret>(&turret, other.get()));
    acts.push_back(std::make_unique<iBattleAct_Gate>(group.get(), &fort.Gate(), true));
    acts.push_back(
        std::make_unique<iBattleAct_MoatDmg>(std::make_unique<iBattleUnit_Moat>(&sideB, &driver), other.get()));
    const std::vector<iBattleAct::Type> types = {
        iBattleAct::MOVE,       iBattleAct::BEGIN_MOVING, iBattleAct::END_MOVING, iBattleAct::ROTATE,
        iBattleAct::ATTACK,     iBattleAct::SHOOT,        iBattleAct::DELAY,      iBattleAct::GOOD_MORALE,
        iBattleAct::BAD_MORALE, iBattleAct::GOOD_LUCK,    iBattleAct::BAD_LUCK,   iBattleAct::FORT_DMG,
        iBattleAct::CATAPULT,   iBattleAct::TURRET,       iBattleAct::GATE,       iBattleAct::MOAT_DMG};
    ASSERT_EQ(acts.size(), types.size());
    for (size_t i = 0; i < acts.size(); ++i) {
        EXPECT_EQ(acts[i]->GetType(), types[i]) << i;
        EXPECT_TRUE(acts[i]->IsValid()) << i;
        // Cleared before each act, so the comparison below proves exactly one callback of the
        // act's own type and none left over from the act before.
        driver.began.clear();
        acts[i]->BeginAct(&driver);
        EXPECT_EQ(driver.began, std::vector<iBattleAct::Type>{types[i]}) << i;
        acts[i]->EndAct();
        // Each kind answers the exact-type test for itself only.
        EXPECT_EQ(DynamicCast<iBattleAct>(acts[i].get()), nullptr) << i;
    }
    // The numbers are the order of the driver's callbacks; 11 is the cast spell.
    EXPECT_EQ(int(iBattleAct::MOVE), 0);
    // Up to bad luck the numbers equal the index in the list above. From there they run one ahead,
    // as 11 belongs to the cast spell, which is not in the list: moat damage is at index 15 and
    // has number 16.
    EXPECT_EQ(int(iBattleAct::DELAY), 6);
    EXPECT_EQ(int(iBattleAct::CAST_SPELL), 11);
    EXPECT_EQ(int(iBattleAct::MOAT_DMG), 16);
}

// The act loop plays the common kinds from their kind rather than through the virtual
// calls: both ways must change the same things, make the same callbacks and drop the
// same acts, for every kind, a living or a dead subject and living or dead targets.
TEST_F(BattleAct, TheLoopsOwnCallsDoWhatTheVirtualOnesDo) {
    // Everything an act can touch, built afresh for each run so that no run sees what another
    // changed. The acts point into it, so it must outlive the act made from it.
    struct World {
        std::unique_ptr<iBattleGroup> a, b, c;
        iCastleFort fort;
        std::unique_ptr<iBattleUnit_Catapult> catapult;
        std::unique_ptr<iBattleUnit_Turret> turret;
    };
    using Factory = std::function<std::unique_ptr<iBattleAct>(World&)>;
    // Each entry makes its act from the world it is given, since the pointers inside an act are
    // good for one world only. The index in this array is the kind number shown in the trace of a
    // failure.
    const Factory kinds[] = {
        [](World& w) {
            return std::make_unique<iBattleAct_Move>(w.a.get(), iPoint{3, 5});
        },
        [](World& w) { return std::make_unique<iBattleAct_BeginMoving>(w.a.get()); },
        [](World& w) { return std::make_unique<iBattleAct_EndMoving>(w.a.get()); },
        [](World& w) { return std::make_unique<iBattleAct_Rotate>(w.a.get()); },
        [](World& w) {
            // The flag true makes this strike a retaliation, so the count of retaliations, which
            // goes up only when the act ends, takes part in the comparison too.
            auto act = std::make_unique<iBattleAct_Attack>(w.a.get(), w.b->Pos(), w.b.get(), 1, 10, true,
                                                           iBattleGroup::MLM_NONE);
            // With a second target a run can lose one target and still be played, which is what
            // separates ONE_TARGET from TARGETS below.
            act->AddTarget(w.c.get());
            return act;
        },
        [](World& w) {
            auto act = std::make_unique<iBattleAct_Shoot>(w.a.get(), w.b->Pos(), w.b.get(), 2, iBattleGroup::MLM_NONE);
            act->AddTarget(w.c.get());
            return act;
        },
        [](World&) { return std::make_unique<iBattleAct_Delay>(); },
        [](World& w) { return std::make_unique<iBattleAct_GoodMorale>(w.a.get()); },
        [](World& w) { return std::make_unique<iBattleAct_BadMorale>(w.a.get()); },
        [](World& w) { return std::make_unique<iBattleAct_GoodLuck>(w.a.get()); },
        [](World& w) { return std::make_unique<iBattleAct_BadLuck>(w.a.get()); },
        [](World& w) {
            // Without a given target the act draws a wall when it begins and the damage when it
            // ends, so any difference in the number or order of draws shows up in the digest.
            return std::make_unique<iBattleAct_FortDmg>(w.catapult.get(), &w.fort, iCastleFort::ET_INVALID);
        },
        [](World& w) { return std::make_unique<iBattleAct_Catapult>(w.catapult.get(), true); },
        [](World& w) { return std::make_unique<iBattleAct_Turret>(w.turret.get(), w.a.get()); },
        [](World& w) { return std::make_unique<iBattleAct_Gate>(w.a.get(), &w.fort.Gate(), true); },
        [this](World& w) {
            return std::make_unique<iBattleAct_MoatDmg>(std::make_unique<iBattleUnit_Moat>(&sideB, &driver), w.a.get());
        },
    };
    // Who is dead before the act is played: nobody, the first group, the second group, or the
    // second and third together. The turret and moat acts aim at the first group, so for them
    // SUBJECT means a dead target.
    enum Deaths { NONE, SUBJECT, ONE_TARGET, TARGETS };
    // Writes the whole state an act may change into one string, so a single comparison covers it
    // all and a failure prints both states side by side.
    auto digest = [this](World& w, bool played) {
        std::string out = played ? "played" : "dropped";
        for (const iBattleGroup* g : {w.a.get(), w.b.get(), w.c.get()})
            out += " | " + std::to_string(g->Pos().x) + "," + std::to_string(g->Pos().y) + " f" +
                   std::to_string(g->Facing()) + " s" + std::to_string(g->State()) + " n" + std::to_string(g->Count()) +
                   " hp" + std::to_string(g->TopHitPoints()) + " r" + std::to_string(g->Retaliations()) + " sh" +
                   std::to_string(g->Shots());
        // Walks all elements of the fort, not just the one aimed at, so a hit on the wrong wall is
        // noticed. The star marks an element still under fire, a mark that should be gone once the
        // act has ended.
        for (int e = 0; e < iCastleFort::ET_COUNT; ++e) {
            const iCastleFort::iElement& element = w.fort.Element(iCastleFort::ElementType(e));
            out += " e" + std::to_string(element.elementState) + "/" + std::to_string(element.hitPoints) +
                   (element.underFire ? "*" : "");
        }
        // The generator's state tells whether each way made the same number of draws, even where a
        // draw left no other trace.
        out += " " + std::to_string(w.catapult->IsFiring()) + " rand" + std::to_string(GameRand().State());
        for (iBattleAct::Type type : driver.began) out += " cb" + std::to_string(type);
        for (const std::string& line : driver.log) out += " [" + line + "]";
        return out;
    };
    for (size_t k = 0; k < std::size(kinds); ++k) {
        // Sixteen kinds with four sets of deaths, each played in three ways, make 192 runs.
        for (Deaths deaths : {NONE, SUBJECT, ONE_TARGET, TARGETS}) {
            SCOPED_TRACE(testing::Message() << "kind " << k << ", deaths " << deaths);
            std::string results[3];
            // Way 0 uses the virtual calls and is the yardstick. Way 1 checks and begins in one
            // call, then ends and destroys in one call. Way 2 checks, begins and ends in separate
            // calls, with the act held by the list's own kind of pointer.
            for (int way = 0; way < 3; ++way) {
                // The same seed for every way: the draws must be alike, or the digests would
                // differ through chance alone.
                SeededRandom seed(7);
                World w;
                w.a = At(CREAT_ARCHER, 10, {3, 4}, &sideA);
                w.b = At(CREAT_PEASANT, 10, {4, 4}, &sideB);
                w.c = At(CREAT_PEASANT, 10, {3, 3}, &sideB);
                w.catapult = std::make_unique<iBattleUnit_Catapult>(&sideA);
                w.turret = std::make_unique<iBattleUnit_Turret>(&sideB, &driver, iCastleFort::ET_TOWER_TOP);
                // Made while all groups are alive and only then followed by the deaths, just as a
                // queued act can lose its subject or targets to the acts played before it.
                std::unique_ptr<iBattleAct> act = kinds[k](w);
                if (deaths == SUBJECT) w.a->DestroyGroup();
                if (deaths != NONE && deaths != SUBJECT) w.b->DestroyGroup();
                if (deaths == TARGETS) w.c->DestroyGroup();
                // Drops whatever the setup and the deaths reported, so the digest holds only the
                // callbacks and log lines of the act itself.
                driver.Clear();
                bool played = false;
                if (way == 0) {
                    // Normalize is asked only of a valid act. It removes the dead targets and
                    // answers false when a blow has none left, so both answers together decide
                    // whether the act is played.
                    played = act->IsValid() && act->Normalize();
                    if (played) {
                        act->BeginAct(&driver);
                        act->EndAct();
                    }
                } else if (way == 1) {
                    // Check and begin in one step. The answer must be kept, because it decides
                    // whether the act still has to be ended before it is destroyed.
                    played = act->BeginIfPlayable(&driver);
                    // In both branches release gives up ownership first and the called function
                    // frees the act, so it is freed exactly once. A dropped act must not be ended,
                    // as that could change the groups.
                    if (played)
                        iBattleAct::EndAndDestroy(act.release());
                    else
                        iBattleAct::Destroy(act.release());
                } else {
                    played = act->Playable();
                    if (played) act->Begin(&driver);
                    // Takes over the act whether or not it was played, so a dropped one is
                    // destroyed at the end of this block as well.
                    iBattleActPtr owned(act.release());
                    if (played) owned->EndAct();
                }
                // Taken within the pass, because the world is gone when the pass ends.
                results[way] = digest(w, played);
            }
            EXPECT_EQ(results[1], results[0]);
            EXPECT_EQ(results[2], results[0]);
        }
    }
}

TEST_F(BattleAct, MovesAndTurnsChangeTheGroupWhenTheyEnd) {
    // The act starts with the head on 5,4. The move brings the head to 6,4 and the tail to 5,4;
    // the turn then swaps the two ends, so the head is back on 5,4 and the tail on 6,4.
    auto group = At(CREAT_CAVALRY, 10, {5, 4}, &sideA);  // faces right, tail on (4, 4)
    iBattleAct_Move move(group.get(), {6, 4});
    // Empties the driver's record, so that the group listed after the move comes from the move
    // alone.
    driver.Clear();
    move.BeginAct(&driver);
    EXPECT_EQ(group->State(), iBattleGroup::ST_MOVING);
    EXPECT_EQ(group->Pos(), iPoint(5, 4)) << "not before the act ends";
    move.EndAct();
    EXPECT_EQ(group->Pos(), iPoint(6, 4));
    EXPECT_EQ(group->State(), iBattleGroup::ST_IDLE);
    EXPECT_EQ(driver.added, std::vector<iBattleGroup*>{group.get()});

    iBattleAct_Rotate rotate(group.get());
    rotate.BeginAct(&driver);
    EXPECT_EQ(group->State(), iBattleGroup::ST_ROTATING);
    EXPECT_EQ(group->Facing(), 0);
    rotate.EndAct();
    EXPECT_EQ(group->Facing(), 1);
    EXPECT_EQ(group->Pos(), iPoint(5, 4)) << "the head moved onto the tail cell";
    EXPECT_EQ(group->TailPos(), iPoint(6, 4));
    EXPECT_EQ(group->State(), iBattleGroup::ST_IDLE);
}

TEST_F(BattleAct, AStepThatWouldLeaveTheFieldIsRefused) {
    auto group = At(CREAT_CAVALRY, 10, {1, 4}, &sideA);
    // The first and the last cell are off the field themselves. Cell 0,4 is on it, but the group
    // faces right, so its tail would fall on -1,4: both cells of a wide group have to fit.
    for (const iPoint& cell : {iPoint{11, 4}, iPoint{0, 4}, iPoint{3, -1}}) {
        iBattleAct_Move move(group.get(), cell);
        // A new capture for each cell, so the count of one below speaks for a single refused step.
        // That step is reported once, although both BeginAct and EndAct run.
        LogCapture log;
        move.BeginAct(&driver);
        move.EndAct();
        EXPECT_EQ(group->Pos(), iPoint(1, 4)) << cell.x << "," << cell.y;
        // A refused step still has to leave the moving state, or the group would seem to walk on
        // the spot.
        EXPECT_EQ(group->State(), iBattleGroup::ST_IDLE);
        ASSERT_EQ(log.Count(40, "battle_engine"), 1u) << log.Dump();
        EXPECT_EQ(log.Find(40)[0].message, "a step to " + std::to_string(cell.x) + "," + std::to_string(cell.y) +
                                               " would put the group off the field: it stays at 1,4");
    }
}

TEST_F(BattleAct, AStrikeHitsEveryTargetInOrderAndSettlesTheirStates) {
    auto attacker = At(CREAT_PEASANT, 10, {3, 4}, &sideA);
    auto weak = At(CREAT_PEASANT, 1, {4, 4}, &sideB);
    auto strong = At(CREAT_PEASANT, 10, {3, 3}, &sideB);
    // Ten creatures deal 20 points to each target. With 10 hit points a creature, the group of one
    // dies and the group of ten is left with eight.
    iBattleAct_Attack strike(attacker.get(), weak->Pos(), weak.get(), 1, 0, false, iBattleGroup::MLM_NONE);
    EXPECT_TRUE(strike.AddTarget(strong.get()));
    // AddTarget answers false both for a group already in the list and for null, and leaves the
    // list as it was; the size of 2 checked further down confirms it.
    EXPECT_FALSE(strike.AddTarget(weak.get())) << "no group is listed twice";
    EXPECT_FALSE(strike.AddTarget(nullptr));
    driver.Clear();
    strike.BeginAct(&driver);
    EXPECT_EQ(attacker->State(), iBattleGroup::ST_MELEE);
    EXPECT_EQ(weak->State(), iBattleGroup::ST_GETHIT) << "shown being hit although it died";
    EXPECT_EQ(strong->State(), iBattleGroup::ST_GETHIT);
    ASSERT_EQ(strike.targets.size(), 2u);
    // The strike notes each death with its target when it begins. The group itself goes on showing
    // the hit until EndAct settles it: dead for the one, idle for the other.
    EXPECT_TRUE(strike.targets[0].killed);
    EXPECT_FALSE(strike.targets[1].killed);
    EXPECT_EQ(strong->Count(), 8) << "20 points on 10 hit points each";
    // The log shows both blows in list order.
    ASSERT_GE(driver.log.size(), 2u);
    EXPECT_EQ(driver.log.front(), "Peasants do 20");
    strike.EndAct();
    EXPECT_EQ(weak->State(), iBattleGroup::ST_DEAD);
    EXPECT_EQ(strong->State(), iBattleGroup::ST_IDLE);
    EXPECT_EQ(attacker->State(), iBattleGroup::ST_IDLE);
    EXPECT_EQ(attacker->Retaliations(), 0) << "an attack is no retaliation";
}

TEST_F(BattleAct, TheLoopDropsStrikesWhoseStrikerOrTargetsDied) {
    auto attacker = At(CREAT_PEASANT, 10, {3, 4}, &sideA);
    auto weak = At(CREAT_PEASANT, 1, {4, 4}, &sideB);
    iBattleActList list;
    // Only this strike is played. It kills the single creature it hits, so the answer has no
    // living striker and the second strike no living target; the loop drops both and goes on to
    // the delay.
    list.PushBack(std::make_unique<iBattleAct_Attack>(attacker.get(), weak->Pos(), weak.get(), 1, 0, false,
                                                      iBattleGroup::MLM_NONE));
    // The answer and the second strike of a double attack, queued at the command.
    list.PushBack(std::make_unique<iBattleAct_Attack>(weak.get(), attacker->Pos(), attacker.get(), 1, 0, true,
                                                      iBattleGroup::MLM_NONE));
    list.PushBack(std::make_unique<iBattleAct_Attack>(attacker.get(), weak->Pos(), weak.get(), 1, 0, false,
                                                      iBattleGroup::MLM_NONE));
    list.PushBack(std::make_unique<iBattleAct_Delay>());
    driver.Clear();
    Play(list);
    EXPECT_EQ(driver.began, (std::vector<iBattleAct::Type>{iBattleAct::ATTACK, iBattleAct::DELAY}));
    EXPECT_EQ(attacker->Count(), 10) << "the dead answered nothing";
    EXPECT_EQ(weak->Retaliations(), 0) << "a dropped retaliation counts nothing";
    EXPECT_EQ(weak->Casualties(), 1);
}

TEST_F(BattleAct, ABlowTakesAsManyTargetsAsItCanReachAndKeepsTheirOrder) {
    auto attacker = At(CREAT_PEASANT, 10, {5, 4}, &sideA);
    std::vector<std::unique_ptr<iBattleGroup>> groups;
    // One group more than a blow can hold: nine for a limit of eight. Each has a different size
    // and a cell of its own in the top row.
    for (int i = 0; i < int(iBattleActTargets::MAX) + 1; ++i)
        groups.push_back(At(CREAT_PEASANT, 1 + i, {i, 0}, &sideB));
    iBattleAct_Attack strike(attacker.get(), groups[0]->Pos(), groups[0].get(), 1, 0, false, iBattleGroup::MLM_NONE);
    iBattleAct_Shoot shot(attacker.get(), groups[0]->Pos(), groups[0].get(), 1, iBattleGroup::MLM_NONE);
    LogCapture log;
    // Starts at 1 because the constructor already put the first group into both lists; seven more
    // fill them.
    for (size_t i = 1; i < iBattleActTargets::MAX; ++i) {
        EXPECT_TRUE(strike.AddTarget(groups[i].get())) << i;
        EXPECT_TRUE(shot.AddTarget(groups[i].get())) << i;
    }
    EXPECT_EQ(log.Count(40), 0u) << log.Dump();
    // The list is full here and the group is in it already. The refusal adds no message, since the
    // two counted below belong to the ninth group, so the search for a double comes before the
    // check for room.
    EXPECT_FALSE(strike.AddTarget(groups[1].get())) << "listed already";
    EXPECT_FALSE(strike.AddTarget(groups.back().get()));
    EXPECT_FALSE(shot.AddTarget(groups.back().get()));
    ASSERT_EQ(log.Count(40, "battle_engine"), 2u) << log.Dump();
    EXPECT_EQ(log.Find(40)[0].message, "a blow with 8 targets already: one more is not taken");
    EXPECT_FALSE(strike.HasTarget(groups.back().get()));
    ASSERT_EQ(strike.targets.size(), iBattleActTargets::MAX);
    for (size_t i = 0; i < iBattleActTargets::MAX; ++i) EXPECT_EQ(strike.targets[i].group, groups[i].get()) << i;
    // Dropping the dead keeps the order of the living, and room is made again.
    for (size_t i : {0u, 3u, 4u, 7u}) groups[i]->DestroyGroup();
    // Groups 0, 3, 4 and 7 are dead, so 1, 2, 5 and 6 move up into the first four places. The list
    // has room again and the next group lands at index 4.
    EXPECT_TRUE(strike.Normalize());
    std::vector<const iBattleGroup*> left;
    for (const iBattleActTarget& t : strike.targets) left.push_back(t.group);
    EXPECT_EQ(left,
              (std::vector<const iBattleGroup*>{groups[1].get(), groups[2].get(), groups[5].get(), groups[6].get()}));
    EXPECT_TRUE(strike.AddTarget(groups.back().get()));
    EXPECT_EQ(strike.targets.size(), 5u);
    EXPECT_EQ(strike.targets[4].group, groups.back().get());
    EXPECT_FALSE(strike.targets[4].killed);
}

TEST_F(BattleAct, ARetaliationCountsWhenItEnds) {
    auto target = At(CREAT_PEASANT, 10, {3, 4}, &sideA);
    auto answer = At(CREAT_PEASANT, 10, {4, 4}, &sideB);
    iBattleAct_Attack strike(answer.get(), target->Pos(), target.get(), 1, 0, true, iBattleGroup::MLM_NONE);
    strike.BeginAct(&driver);
    EXPECT_EQ(answer->Retaliations(), 0);
    // The damage is dealt when the act begins, 20 points or two creatures, while the count of
    // retaliations waits for the end. An answer that is dropped before it is played therefore uses
    // up nothing.
    EXPECT_EQ(target->Count(), 8);
    strike.EndAct();
    EXPECT_EQ(answer->Retaliations(), 1);
}

TEST_F(BattleAct, NormalizeKeepsTheLivingTargetsInOrder) {
    auto striker = At(CREAT_ARCHER, 10, {1, 4}, &sideA);
    auto first = At(CREAT_PEASANT, 10, {6, 4}, &sideB);
    auto second = At(CREAT_PEASANT, 10, {7, 4}, &sideB);
    auto third = At(CREAT_PEASANT, 10, {6, 3}, &sideB);
    iBattleAct_Shoot shot(striker.get(), first->Pos(), first.get(), 1, iBattleGroup::MLM_NONE);
    shot.AddTarget(second.get());
    shot.AddTarget(third.get());
    first->DestroyGroup();
    // True as long as one target lives. The constructor's own target gets no special treatment:
    // when it dies, the second moves into its place.
    EXPECT_TRUE(shot.Normalize());
    ASSERT_EQ(shot.targets.size(), 2u);
    EXPECT_EQ(shot.targets[0].group, second.get());
    EXPECT_EQ(shot.targets[1].group, third.get());
    second->DestroyGroup();
    third->DestroyGroup();
    EXPECT_FALSE(shot.Normalize());
    EXPECT_TRUE(shot.targets.empty());
    // Normalize looks after the targets; whether the striker itself lives is a matter for IsValid.
    // That is why the loop needs both answers.
    striker->DestroyGroup();
    EXPECT_FALSE(shot.IsValid());
}

TEST_F(BattleAct, AShotUsesAShotAndDividesItsDamage) {
    auto shooter = At(CREAT_ARCHER, 10, {1, 4}, &sideA);
    auto target = At(CREAT_PEASANT, 10, {8, 4}, &sideB);
    // The divisor 2 halves the 20 points of ten archers to 10, which is one creature of 10 hit
    // points: nine remain.
    iBattleAct_Shoot shot(shooter.get(), target->Pos(), target.get(), 2, iBattleGroup::MLM_NONE);
    shot.BeginAct(&driver);
    EXPECT_EQ(shooter->Shots(), 2);
    EXPECT_EQ(target->Count(), 9) << "20 points halved";
    EXPECT_EQ(target->State(), iBattleGroup::ST_GETHIT);
    EXPECT_EQ(shooter->State(), iBattleGroup::ST_IDLE) << "the shooter's state is not touched";
    shot.EndAct();
    EXPECT_EQ(target->State(), iBattleGroup::ST_IDLE);
}

TEST_F(BattleAct, LuckAndMoraleActsLogWhenTheyBegin) {
    auto group = At(CREAT_PEASANT, 10, {3, 4}, &sideA);
    iBattleAct_GoodLuck good(group.get());
    iBattleAct_BadLuck bad(group.get());
    iBattleAct_GoodMorale high(group.get());
    iBattleAct_BadMorale low(group.get());
    driver.Clear();
    // Only the first half is played, which is enough to show that the lines are written at the
    // beginning and in the order of play.
    for (iBattleAct* act : std::vector<iBattleAct*>{&good, &bad, &high, &low}) act->BeginAct(&driver);
    EXPECT_EQ(driver.log, (std::vector<std::string>{"Good luck: Peasants", "Bad luck: Peasants",
                                                    "Good morale: Peasants", "Bad morale: Peasants"}));
    // The acts were made for a living group and turn invalid with its death: IsValid looks at the
    // group at the moment it is asked.
    group->DestroyGroup();
    for (const iBattleAct* act : std::vector<const iBattleAct*>{&good, &bad, &high, &low}) EXPECT_FALSE(act->IsValid());
}

TEST_F(BattleAct, TowerAndMoatHurtWhenTheyEnd) {
    struct Case {
        const char* name;
        int count;
        iBattleGroup::STATE after;
    };
    // Tower and moat each cost five creatures here. Of ten, five are left and the group returns to
    // idle; a group of five is wiped out exactly and must end as dead, not idle.
    for (const Case& c : {Case{"survives", 10, iBattleGroup::ST_IDLE}, Case{"dies", 5, iBattleGroup::ST_DEAD}}) {
        auto group = At(CREAT_PEASANT, c.count, {3, 4}, &sideA);
        iBattleUnit_Turret turret(&sideB, &driver, iCastleFort::ET_TOWER_TOP);
        iBattleAct_Turret shot(&turret, group.get());
        shot.BeginAct(&driver);
        EXPECT_EQ(group->State(), iBattleGroup::ST_GETHIT) << c.name;
        shot.EndAct();
        EXPECT_EQ(group->Casualties(), 5) << c.name;
        EXPECT_EQ(group->State(), c.after) << c.name;

        auto wading = At(CREAT_PEASANT, c.count, {2, 4}, &sideA);
        // The act takes over the moat unit made here, so nobody else has to keep it alive. The
        // turret above is only pointed to and must outlive its act.
        iBattleAct_MoatDmg moat(std::make_unique<iBattleUnit_Moat>(&sideB, &driver), wading.get());
        moat.BeginAct(&driver);
        EXPECT_EQ(wading->State(), iBattleGroup::ST_GETHIT) << c.name;
        moat.EndAct();
        EXPECT_EQ(wading->Casualties(), 5) << c.name;
        EXPECT_EQ(wading->State(), c.after) << c.name;
        EXPECT_EQ(moat.IsValid(), c.after != iBattleGroup::ST_DEAD) << c.name;
    }
}

TEST_F(BattleAct, TheCatapultActSetsTheFiringPose) {
    iBattleUnit_Catapult catapult(&sideA);
    // The flag is the pose the catapult has once the act has ended: true to fire, false to rest.
    iBattleAct_Catapult fire(&catapult, true);
    iBattleAct_Catapult rest(&catapult, false);
    fire.BeginAct(&driver);
    EXPECT_FALSE(catapult.IsFiring()) << "only when the act ends";
    fire.EndAct();
    EXPECT_TRUE(catapult.IsFiring());
    rest.BeginAct(&driver);
    rest.EndAct();
    EXPECT_FALSE(catapult.IsFiring());
}

// Adds a fort and a catapult whose side is led by a hero, so that a test can choose the ballistics
// level the catapult fires with.
class BattleFortAct : public BattleAct {
protected:
    // The catapult of a side whose hero has the ballistics level.
    void Arm(int32_t level) {
        // The call adds to the skill instead of setting it, so it is given the difference. Going
        // from level 1 to 3 adds 2, and the level comes out right however often a test arms the
        // same hero.
        hero.AddConstFurtSkill(FSK_BALLISTICS, level - hero.FurtSkill(FSK_BALLISTICS));
        side.SetCaster(&hero);
    }

    // The order of these members matters: the hero points to its prototype and the catapult to its
    // side, so what is pointed to is built first and destroyed last.
    iHeroT proto{0, L"h", L"H", HERO_TYPE_KNIGHT, L"p"};
    iHero hero{&proto, 0, true};
    battle_text::FieldMember side{iBattleMember::ASSAULTER, false};
    iBattleUnit_Catapult catapult{&side};
    iCastleFort fort;
};

TEST_F(BattleFortAct, ACatapultHitDrawsItsDamageWhenItEnds) {
    struct Case {
        int32_t level;
        int32_t min;
        int32_t span;
    };
    // The damage is min plus a draw below span: 50 to 149 at level 0, 100 to 199 at level 1 and
    // 200 to 249 at level 3.
    for (const Case& c : {Case{0, 50, 100}, Case{1, 100, 100}, Case{3, 200, 50}}) {
        for (uint32_t seed : {1u, 2u, 3u, 99u}) {
            Arm(c.level);
            iCastleFort local;
            // Far more than one hit can take away, so the wall ends as damaged and never as
            // destroyed, whatever the draw.
            local.Element(iCastleFort::ET_WALL_8).hitPoints = 1000;
            iBattleAct_FortDmg hit(&catapult, &local, iCastleFort::ET_WALL_8);
            SeededRandom seeded(seed);
            // A second generator with the same seed, kept apart from the game's own. It foretells
            // the next draw without using it up.
            iRandomGen probe(seed);
            hit.BeginAct(&driver);
            EXPECT_TRUE(local.Element(iCastleFort::ET_WALL_8).underFire);
            // Until its first draw the generator's state is the seed itself, so being equal to it
            // proves that nothing was drawn yet.
            EXPECT_EQ(GameRand().State(), seed) << "no draw before the act ends";
            hit.EndAct();
            const int32_t damage = c.min + int32_t(probe.Rand() % uint32_t(c.span));
            EXPECT_GE(damage, c.min);
            EXPECT_LT(damage, c.min + c.span);
            EXPECT_EQ(local.Element(iCastleFort::ET_WALL_8).hitPoints, 1000 - damage) << "level " << c.level;
            EXPECT_EQ(local.Element(iCastleFort::ET_WALL_8).elementState, iCastleFort::ES_DAMAGED);
            EXPECT_FALSE(local.Element(iCastleFort::ET_WALL_8).underFire);
        }
    }
}

TEST_F(BattleFortAct, ACatapultHitWithoutATargetPicksOneWhenItBegins) {
    Arm(0);
    SeededRandom seeded(21);
    iRandomGen probe(21);
    // The probe has to draw in the order the act does: first the wall, when the act begins, then
    // the damage, when it ends. Swapping these two lines would foretell both wrongly.
    const auto chosen = kWalls[probe.Rand() % 4];
    const int32_t damage = 50 + int32_t(probe.Rand() % 100);
    iBattleAct_FortDmg hit(&catapult, &fort, iCastleFort::ET_INVALID);
    hit.BeginAct(&driver);
    // The choice is written back into the act, so that the end of the act hits the wall that was
    // shown under fire.
    EXPECT_EQ(hit.target, chosen);
    EXPECT_TRUE(fort.Element(chosen).underFire);
    hit.EndAct();
    // The wall starts with 100 hit points and they are not held at zero: a damage of 120 leaves
    // -20 and a destroyed wall, one of 60 leaves 40 and a damaged one.
    EXPECT_EQ(fort.Element(chosen).hitPoints, 100 - damage);
    EXPECT_EQ(fort.Element(chosen).elementState, damage >= 100 ? iCastleFort::ES_DESTROYED : iCastleFort::ES_DAMAGED);

    // Nothing left to hit: the shot is still shown, and nothing changes.
    for (int32_t i = 0; i < iCastleFort::ET_COUNT; ++i)
        fort.Element(iCastleFort::ElementType(i)).elementState = iCastleFort::ES_DESTROYED;
    iBattleAct_FortDmg wide(&catapult, &fort, iCastleFort::ET_INVALID);
    driver.began.clear();
    // Kept to show that the act makes no draw at all when every element is destroyed, neither for
    // a wall nor for damage.
    const uint32_t state = GameRand().State();
    wide.BeginAct(&driver);
    wide.EndAct();
    EXPECT_EQ(wide.target, iCastleFort::ET_INVALID);
    EXPECT_EQ(driver.began, std::vector<iBattleAct::Type>{iBattleAct::FORT_DMG});
    EXPECT_EQ(GameRand().State(), state);
}

TEST_F(BattleFortAct, ATargetPastTheElementsIsRefused) {
    Arm(0);
    iBattleAct_FortDmg hit(&catapult, &fort, static_cast<iCastleFort::ElementType>(40));
    // Opened after the act was made, so the one message counted comes from playing it. The bad
    // target becomes ET_INVALID and stays so: no wall is picked in its place.
    LogCapture log;
    hit.BeginAct(&driver);
    hit.EndAct();
    EXPECT_EQ(hit.target, iCastleFort::ET_INVALID);
    ASSERT_EQ(log.Count(40), 1u);
    EXPECT_EQ(log.Find(40)[0].message, "catapult target 40 names no fortification element");
}

TEST_F(BattleFortAct, CatapultLevelsPastTheTableAreBounded) {
    LogCapture log;
    EXPECT_EQ(CatapultProps(0).shots, 1);
    EXPECT_EQ(CatapultProps(2).shots, 2);
    EXPECT_EQ(CatapultProps(3).minDamage, 200);
    // Level 4 is still a row of the table, so it is answered with the values of level 3 and
    // without a message. Only levels outside the table, such as 7 and -2, are reported; they get
    // the values of the nearest end.
    EXPECT_EQ(CatapultProps(4).shots, 2) << "the last row gives no shot: it fires as level 3";
    EXPECT_EQ(CatapultProps(4).minDamage, 200);
    EXPECT_EQ(log.Count(40), 0u);
    EXPECT_EQ(CatapultProps(7).maxDamage, 250);
    EXPECT_EQ(CatapultProps(-2).minDamage, 50);
    ASSERT_EQ(log.Count(40), 2u);
    EXPECT_EQ(log.Find(40)[0].message, "ballistics level 7 lies outside the catapult's table");
    EXPECT_EQ(log.Find(40)[1].message, "ballistics level -2 lies outside the catapult's table");
    // No catapult at all counts as level 0.
    EXPECT_EQ(CatapultLevel(nullptr), 0);
    Arm(2);
    EXPECT_EQ(CatapultLevel(&catapult), 2);
}

TEST_F(BattleFortAct, GroupsOpenTheGateAndTheLastOneOutClosesIt) {
    auto first = At(CREAT_PEASANT, 10, {6, 5}, &sideB);
    auto second = At(CREAT_PEASANT, 10, {7, 5}, &sideB);
    iCastleFort::iElement_Bridge& gate = fort.Gate();
    // All four acts share one gate. It keeps a list of the groups standing in it: an act with true
    // adds its group when it ends, an act with false takes it out.
    iBattleAct_Gate in1(first.get(), &gate, true);
    iBattleAct_Gate in2(second.get(), &gate, true);
    iBattleAct_Gate out1(first.get(), &gate, false);
    iBattleAct_Gate out2(second.get(), &gate, false);
    in1.BeginAct(&driver);
    EXPECT_EQ(gate.elementState, iCastleFort::ES_INTACT) << "only when the act ends";
    in1.EndAct();
    // Ended without having begun, as the gate changes in EndAct only.
    in2.EndAct();
    EXPECT_EQ(gate.elementState, iCastleFort::ES_ACTIVE);
    EXPECT_EQ(gate.gateGroups, (std::vector<iBattleGroup*>{first.get(), second.get()}));
    EXPECT_TRUE(gate.Passable());
    // One group leaves, but the other is still in the gateway, so the gate has to stay open.
    out1.EndAct();
    EXPECT_EQ(gate.elementState, iCastleFort::ES_ACTIVE);
    out2.EndAct();
    EXPECT_EQ(gate.elementState, iCastleFort::ES_INTACT);
    EXPECT_TRUE(gate.gateGroups.empty());
    EXPECT_FALSE(gate.Passable());

    // A gate the catapult destroyed stays destroyed.
    in1.EndAct();
    // Strikes the gate while a group stands in it. From here neither the last group leaving nor a
    // new one entering may bring back the intact or the open state, and a destroyed gate can be
    // passed.
    gate.Attack(500);
    EXPECT_EQ(gate.elementState, iCastleFort::ES_DESTROYED);
    out1.EndAct();
    EXPECT_EQ(gate.elementState, iCastleFort::ES_DESTROYED);
    in2.EndAct();
    EXPECT_EQ(gate.elementState, iCastleFort::ES_DESTROYED);
    EXPECT_TRUE(gate.Passable());
}

TEST_F(BattleAct, EndDirPosFollowsTheGroupsOwnMovesAndTurns) {
    auto knight = At(CREAT_CAVALRY, 10, {5, 4}, &sideA);
    auto peasant = At(CREAT_PEASANT, 10, {2, 2}, &sideA);
    // The acts of the two groups are mixed on purpose of order: for each group EndDirPos has to
    // skip the other's moves and turns and follow its own from front to back.
    iBattleActList list;
    list.PushBack(std::make_unique<iBattleAct_Move>(knight.get(), iPoint{6, 4}));
    list.PushBack(std::make_unique<iBattleAct_Move>(peasant.get(), iPoint{3, 3}));
    list.PushBack(std::make_unique<iBattleAct_Rotate>(knight.get()));
    list.PushBack(std::make_unique<iBattleAct_Rotate>(peasant.get()));
    list.PushBack(std::make_unique<iBattleAct_Delay>());
    iPoint pos = knight->Pos();
    uint8_t facing = 0;
    // Position and facing go in as the starting values and come out as the final ones. The knight
    // steps to 6,4, which puts its tail on 5,4, and the turn makes that cell the head: the
    // position equals the start, yet both acts were counted.
    list.EndDirPos(knight.get(), pos, facing);
    EXPECT_EQ(pos, iPoint(5, 4));
    EXPECT_EQ(facing, 1);
    EXPECT_EQ(list.CountRotates(knight.get()), 1u);

    pos = peasant->Pos();
    facing = 0;
    list.EndDirPos(peasant.get(), pos, facing);
    EXPECT_EQ(pos, iPoint(3, 3));
    EXPECT_EQ(facing, 1) << "a one-cell group turns without moving";
    // Playing the list puts both where EndDirPos said.
    Play(list);
    EXPECT_EQ(knight->Pos(), iPoint(5, 4));
    EXPECT_EQ(knight->Facing(), 1);
    EXPECT_EQ(peasant->Pos(), iPoint(3, 3));
    EXPECT_EQ(peasant->Facing(), 1);
}

TEST_F(BattleAct, QueuedTurnsAreCountedForEachGroup) {
    auto knight = At(CREAT_CAVALRY, 10, {5, 4}, &sideA);
    auto peasant = At(CREAT_PEASANT, 10, {2, 2}, &sideB);
    auto other = At(CREAT_PEASANT, 10, {8, 2}, &sideB);
    iBattleGroup* k = knight.get();
    iBattleGroup* p = peasant.get();
    iBattleGroup* o = other.get();
    struct Case {
        std::vector<iBattleGroup*> turns;  // null queues a step of the knight
        size_t knightTurns;
        size_t peasantTurns;
    };
    // In the last case the knight turns three times and the peasants twice; the third group's turn
    // and the knight's step count for neither.
    const Case cases[] = {
        {{}, 0, 0}, {{nullptr}, 0, 0}, {{k}, 1, 0}, {{p, nullptr, p, o}, 0, 2}, {{k, p, o, k, nullptr, k, p}, 3, 2},
    };
    for (const Case& c : cases) {
        iBattleActList list;
        for (iBattleGroup* group : c.turns) {
            if (group)
                list.PushBack(std::make_unique<iBattleAct_Rotate>(group));
            else
                list.PushBack(std::make_unique<iBattleAct_Move>(k, iPoint{6, 4}));
        }
        // The delay keeps the list from being empty, also in the case without turns, and is itself
        // no turn.
        list.PushBack(std::make_unique<iBattleAct_Delay>());
        SCOPED_TRACE(testing::Message() << c.turns.size() << " acts");
        EXPECT_EQ(list.CountRotates(k), c.knightTurns);
        EXPECT_EQ(list.CountRotates(p), c.peasantTurns);
        // The acts already taken count no more.
        if (!list.IsEmpty() && list.Front()->GetType() == iBattleAct::ROTATE) {
            // The cast rests on the type checked just above. Whose turn it is must be noted before
            // PopFront, because the act is destroyed there along with the returned pointer.
            const auto* first = static_cast<const iBattleAct_Rotate*>(list.Front());
            const bool knightFirst = first->group == k;
            const bool peasantFirst = first->group == p;
            list.PopFront();
            // In the last case the front turn is the knight's, so its count falls from 3 to 2
            // while the peasants keep their 2.
            EXPECT_EQ(list.CountRotates(k), c.knightTurns - (knightFirst ? 1 : 0));
            EXPECT_EQ(list.CountRotates(p), c.peasantTurns - (peasantFirst ? 1 : 0));
        }
    }
}

TEST_F(BattleAct, TheListKeepsItsOrderAndOwnsItsActs) {
    auto group = At(CREAT_PEASANT, 10, {3, 4}, &sideA);
    auto dead = At(CREAT_PEASANT, 10, {5, 4}, &sideA);
    dead->DestroyGroup();
    iBattleActList list;
    EXPECT_EQ(list.Front(), nullptr);
    EXPECT_EQ(list.PopFront(), nullptr);
    EXPECT_FALSE(list.DropStaleFront());
    // A null act is ignored instead of taking a place, so the loop never meets an empty entry.
    list.PushBack(nullptr);
    EXPECT_TRUE(list.IsEmpty());

    list.PushBack(std::make_unique<iBattleAct_Move>(group.get(), iPoint{4, 4}));
    list.PushBack(std::make_unique<iBattleAct_EndMoving>(group.get()));
    list.PushFront(std::make_unique<iBattleAct_BeginMoving>(group.get()));
    // After the push to the front the order is begin moving, move, end moving, so this points at
    // the move and the moat damage goes in right behind it.
    const auto move = std::next(list.begin());
    list.InsertAfter(
        move, std::make_unique<iBattleAct_MoatDmg>(std::make_unique<iBattleUnit_Moat>(&sideB, &driver), group.get()));
    list.InsertBefore(list.begin(), std::make_unique<iBattleAct_Rotate>(dead.get()));
    iBattleActList tail;
    tail.PushBack(std::make_unique<iBattleAct_Delay>());
    // Append moves the acts over and leaves the other list empty, so each act keeps a single
    // owner.
    list.Append(tail);
    EXPECT_TRUE(tail.IsEmpty());
    // Inserting after the end is allowed and puts the act last.
    list.InsertAfter(list.end(), std::make_unique<iBattleAct_GoodMorale>(group.get()));
    std::vector<iBattleAct::Type> types;
    for (const auto& act : list) types.push_back(act->GetType());
    EXPECT_EQ(types, (std::vector<iBattleAct::Type>{iBattleAct::ROTATE, iBattleAct::BEGIN_MOVING, iBattleAct::MOVE,
                                                    iBattleAct::MOAT_DMG, iBattleAct::END_MOVING, iBattleAct::DELAY,
                                                    iBattleAct::GOOD_MORALE}));
    EXPECT_EQ(list.Count(), 7u);
    EXPECT_TRUE(list.DropStaleFront()) << "the dead group's turn goes";
    EXPECT_EQ(list.Front()->GetType(), iBattleAct::BEGIN_MOVING);
    EXPECT_EQ(list.Count(), 6u);
    // The front handed over is the caller's; the one dropped is gone.
    iBattleAct* released = list.ReleaseFront();
    ASSERT_NE(released, nullptr);
    EXPECT_EQ(released->GetType(), iBattleAct::BEGIN_MOVING);
    iBattleAct::Destroy(released);
    list.DropFront();
    EXPECT_EQ(list.Front()->GetType(), iBattleAct::MOAT_DMG);
    EXPECT_EQ(list.Count(), 4u);
    list.Clear();
    EXPECT_TRUE(list.IsEmpty());
    EXPECT_EQ(list.ReleaseFront(), nullptr);
    // Taking the last act empties the array, and a push after it starts it again.
    list.PushBack(std::make_unique<iBattleAct_Delay>());
    list.PushFront(std::make_unique<iBattleAct_Rotate>(group.get()));
    EXPECT_EQ(list.PopFront()->GetType(), iBattleAct::ROTATE);
    EXPECT_EQ(list.PopFront()->GetType(), iBattleAct::DELAY);
    EXPECT_TRUE(list.IsEmpty());
    // Pushing to the front of a list that was emptied by taking acts off must work like a push to
    // a new one, with begin and Front naming the same act.
    list.PushFront(std::make_unique<iBattleAct_Delay>());
    EXPECT_EQ(list.Count(), 1u);
    EXPECT_EQ(list.begin()->get(), list.Front());
}

}  // namespace
