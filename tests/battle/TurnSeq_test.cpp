// The turn order: speed, alternation of the sides, waiting, morale, spells, blindness,
// summoned groups, the turn strip and the siege units.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "battle/BattleArmy.h"
#include "battle/BattleGroup.h"
#include "battle/BattleTestBed.h"
#include "battle/BattleUnit.h"
#include "battle/CastleFort.h"
#include "battle/TurnSeq.h"
#include "catalogue/ArtifactMgr.h"
#include "support/CaseDraws.h"
#include "support/LogCapture.h"

namespace {

using testing_support::BattleTestBed;
using testing_support::CaseDraws;
using testing_support::SetCreature;

class TurnSeqTest : public BattleTestBed {
protected:
    void SetUp() override {
        BattleTestBed::SetUp();
        // Speeds by creature; the morale of 0 keeps every roll at none.
        SetCreature(CREAT_PEASANT, {.speed = 6});
        SetCreature(CREAT_ARCHER, {.speed = 6});
        SetCreature(CREAT_PIKEMAN, {.speed = 8});
        SetCreature(CREAT_MONK, {.speed = 4});
        SetCreature(CREAT_GOBLIN, {.speed = 0});
        SetCreature(CREAT_ORC, {.speed = 1});
    }

    // Puts a side's stacks in its army, in slot order, standing on the given rows.
    void Field(iBattleArmy& army, testing_support::TestBattleMember& side,
               const std::vector<std::pair<CREATURE_TYPE, int>>& stacks) {
        iArmy world;
        for (size_t i = 0; i < stacks.size(); ++i) world.SetGroup(static_cast<uint32_t>(i), stacks[i].first, 5);
        army.Init(world, &side, 0);
        for (size_t i = 0; i < stacks.size(); ++i) {
            army.At(i)->PassMap().FillMem(2);
            army.At(i)->Place({side.GetSide() == iBattleMember::ASSAULTER ? 0 : 10, stacks[i].second});
            // The mix of nations gives some morale; no roll may add a turn here.
            army.At(i)->SetMoraleRoll(iBattleGroup::MLM_NONE);
        }
    }

    static iBattleGroup* GroupOf(iBattleUnit* unit) {
        auto* group = DynamicCast<iBattleUnit_CreatGroup>(unit);
        return group ? group->GetCreatGroup() : nullptr;
    }

    // The groups in the order they act this round, played out with NextGroup.
    std::vector<iBattleGroup*> PlayRound(iTurnSeq& seq) {
        std::vector<iBattleGroup*> order;
        for (iBattleUnit* unit = seq.CurUnit(); unit; unit = seq.NextGroup()) {
            order.push_back(GroupOf(unit));
            seq.UpdateSequence(3);
        }
        return order;
    }

    std::vector<iBattleGroup*> Round(const iTurnSeq& seq, int r) {
        std::vector<iBattleGroup*> order;
        for (size_t i = 0; i < seq.SequenceSize(r); ++i) order.push_back(GroupOf(seq.SequenceAt(r, i)));
        return order;
    }

    iBattleArmy a{&driver};
    iBattleArmy d{&driver};
    iTurnSeq seq{&driver};
};

TEST_F(TurnSeqTest, EqualSpeedsAlternateTheSidesAssaulterFirst) {
    Field(a, sideA, {{CREAT_PEASANT, 2}, {CREAT_PEASANT, 5}});
    Field(d, sideB, {{CREAT_ARCHER, 3}, {CREAT_ARCHER, 6}});
    seq.NewRoundSequence(a, d, nullptr);
    EXPECT_EQ(PlayRound(seq), (std::vector<iBattleGroup*>{a.At(0), d.At(0), a.At(1), d.At(1)}));
}

TEST_F(TurnSeqTest, FasterGoesFirstWhateverThePriority) {
    Field(a, sideA, {{CREAT_PEASANT, 2}});
    Field(d, sideB, {{CREAT_PIKEMAN, 3}, {CREAT_MONK, 4}});
    seq.NewRoundSequence(a, d, nullptr);
    EXPECT_EQ(PlayRound(seq), (std::vector<iBattleGroup*>{d.At(0), a.At(0), d.At(1)}));
}

TEST_F(TurnSeqTest, UpperRowFirstAndLowerRowFirstAmongTheWaiting) {
    Field(a, sideA, {{CREAT_PEASANT, 5}, {CREAT_PEASANT, 2}});
    Field(d, sideB, {});
    seq.NewRoundSequence(a, d, nullptr);
    EXPECT_EQ(GroupOf(seq.CurUnit()), a.At(1));
    a.At(1)->Wait();
    EXPECT_EQ(GroupOf(seq.Wait()), a.At(0));
    a.At(0)->Wait();
    EXPECT_EQ(GroupOf(seq.Wait()), a.At(0));
    EXPECT_EQ(GroupOf(seq.NextGroup()), a.At(1));
    EXPECT_EQ(seq.NextGroup(), nullptr);
    EXPECT_EQ(seq.CurUnit(), nullptr);
}

TEST_F(TurnSeqTest, WaitingGroupsActAtTheEndSlowestFirst) {
    Field(a, sideA, {{CREAT_PIKEMAN, 2}, {CREAT_MONK, 4}});
    Field(d, sideB, {{CREAT_PEASANT, 3}});
    seq.NewRoundSequence(a, d, nullptr);
    ASSERT_EQ(GroupOf(seq.CurUnit()), a.At(0));
    a.At(0)->Wait();
    EXPECT_FALSE(seq.CurUnit()->CanWait());
    iBattleUnit* next = seq.Wait();
    EXPECT_EQ(GroupOf(next), d.At(0));
    EXPECT_TRUE(next->CanWait());
    d.At(0)->Wait();
    EXPECT_EQ(GroupOf(seq.Wait()), a.At(1));
    // The waiting: the slower defender group before the faster assaulter one.
    EXPECT_EQ(Round(seq, 0), (std::vector<iBattleGroup*>{d.At(0), a.At(0)}));
    EXPECT_EQ(GroupOf(seq.NextGroup()), d.At(0));
    EXPECT_EQ(GroupOf(seq.NextGroup()), a.At(0));
    EXPECT_EQ(seq.NextGroup(), nullptr);
}

TEST_F(TurnSeqTest, SpeedOfZeroOrLessCountsAsOne) {
    Field(a, sideA, {{CREAT_GOBLIN, 1}});
    Field(d, sideB, {{CREAT_ORC, 1}});
    a.At(0)->FurtSkills()[FSK_SPEED] = -3;
    seq.NewRoundSequence(a, d, nullptr);
    // Equal at 1: the assaulter wins the first tie.
    EXPECT_EQ(PlayRound(seq), (std::vector<iBattleGroup*>{a.At(0), d.At(0)}));
}

TEST_F(TurnSeqTest, BlindedGroupIsMissingFromThePreviewUntilItSeesAgain) {
    Field(a, sideA, {{CREAT_PEASANT, 2}, {CREAT_PEASANT, 4}});
    Field(d, sideB, {{CREAT_ARCHER, 3}});
    const iCombatSpell* blind = DynamicCast<iCombatSpell>(ItemMgr().SpellMgr().Spell(MSP_BLIND));
    a.At(1)->AddSpell(blind, 2, 0);
    seq.NewRoundSequence(a, d, nullptr);
    bool later = false;
    EXPECT_EQ(GroupOf(seq.GetBattleUnitByIdx(0, later)), a.At(0));
    EXPECT_EQ(Round(seq, 0), (std::vector<iBattleGroup*>{d.At(0)}));
    EXPECT_EQ(Round(seq, 1), (std::vector<iBattleGroup*>{d.At(0), a.At(0)}));
    EXPECT_EQ(Round(seq, 2), (std::vector<iBattleGroup*>{d.At(0), a.At(0), a.At(1)}));
    // Seeing again mid-round brings it back with the re-admission bit.
    a.At(1)->RemoveSpell(MSP_BLIND);
    seq.UpdateSequence(1);
    EXPECT_EQ(Round(seq, 0), (std::vector<iBattleGroup*>{d.At(0)}));
    seq.UpdateSequence(2);
    EXPECT_EQ(Round(seq, 0), (std::vector<iBattleGroup*>{d.At(0), a.At(1)}));
}

TEST_F(TurnSeqTest, DeathTakesAGroupOutAtTheNextRebuild) {
    Field(a, sideA, {{CREAT_PEASANT, 2}});
    Field(d, sideB, {{CREAT_ARCHER, 3}, {CREAT_ARCHER, 6}});
    seq.NewRoundSequence(a, d, nullptr);
    d.At(0)->DestroyGroup();
    seq.UpdateSequence(3);
    EXPECT_EQ(Round(seq, 0), (std::vector<iBattleGroup*>{d.At(1)}));
    for (int r = 1; r < iTurnSeq::ROUNDS; ++r) EXPECT_EQ(Round(seq, r).size(), 2u);
    // Raised again, it is back in every round.
    d.At(0)->Resurrect(5);
    seq.UpdateSequence(3);
    EXPECT_EQ(Round(seq, 0), (std::vector<iBattleGroup*>{d.At(0), d.At(1)}));
    EXPECT_EQ(Round(seq, 1).size(), 3u);
}

TEST_F(TurnSeqTest, ResortFollowsSpeedChanges) {
    Field(a, sideA, {{CREAT_PEASANT, 2}, {CREAT_MONK, 4}});
    Field(d, sideB, {{CREAT_ARCHER, 3}});
    seq.NewRoundSequence(a, d, nullptr);
    a.At(1)->FurtSkills()[FSK_SPEED] = 10;
    seq.UpdateSequence(0);
    EXPECT_EQ(Round(seq, 1), (std::vector<iBattleGroup*>{d.At(0), a.At(0), a.At(1)}));
    seq.UpdateSequence(1);
    EXPECT_EQ(Round(seq, 1), (std::vector<iBattleGroup*>{a.At(1), d.At(0), a.At(0)}));
}

TEST_F(TurnSeqTest, AnUpdateLeavesTheOrderARebuildWouldMake) {
    // Two orders of the same stacks take the same turns and changes; one is updated,
    // which skips a rebuild while nothing it reads has changed, the other rebuilt every
    // time. Every change an update could miss comes up many times, with and without a
    // turn strip of later rounds.
    const iCombatSpell* blind = DynamicCast<iCombatSpell>(ItemMgr().SpellMgr().Spell(MSP_BLIND));
    ASSERT_NE(blind, nullptr);
    // Most stacks are as fast as some other of their side: their rows order them.
    Field(a, sideA, {{CREAT_PEASANT, 1}, {CREAT_PIKEMAN, 3}, {CREAT_PEASANT, 5}, {CREAT_ARCHER, 7}});
    Field(d, sideB, {{CREAT_ARCHER, 0}, {CREAT_PEASANT, 2}, {CREAT_MONK, 4}, {CREAT_ARCHER, 6}});
    std::vector<iBattleGroup*> all;
    for (iBattleArmy* army : {&a, &d})
        for (size_t i = 0; i < army->Count(); ++i) all.push_back(army->At(i));
    // A siege puts towers and the catapult among the groups.
    iCastleFort fort;
    fort.SetTurret(iCastleFort::ET_TOWER_TOP, true);
    fort.SetTurret(iCastleFort::ET_TOWER_MAIN, true);
    struct Case {
        bool laterRounds;
        const iCastleFort* siege;
    };
    for (const Case& c : {Case{false, nullptr}, Case{true, nullptr}, Case{false, &fort}, Case{true, &fort}}) {
        const bool laterRounds = c.laterRounds;
        const iCastleFort* siege = c.siege;
        SCOPED_TRACE(laterRounds ? "five rounds kept" : "the current round kept");
        SCOPED_TRACE(siege ? "a siege" : "a field battle");
        driver.laterRounds = laterRounds;
        iTurnSeq updated{&driver};
        iTurnSeq rebuilt{&driver};
        updated.NewRoundSequence(a, d, siege);
        rebuilt.NewRoundSequence(a, d, siege);
        CaseDraws draws{12345};
        for (int step = 0; step < 3000; ++step) {
            SCOPED_TRACE(step);
            iBattleGroup* group = all[draws.Next16(static_cast<uint32_t>(all.size()))];
            switch (draws.Next16(15)) {
                case 0:
                    group->FurtSkills()[FSK_SPEED] = static_cast<int32_t>(draws.Next16(3)) - 1;
                    break;
                case 1:
                    group->Place({group->Pos().x, static_cast<int32_t>(draws.Next16(BATTLE_FIELD_H))});
                    break;
                case 2:
                    if (group->IsAlive())
                        group->DestroyGroup();
                    else
                        group->Resurrect(5);
                    break;
                case 3:
                    if (group->CanAct(0))
                        group->AddSpell(blind, static_cast<int32_t>(draws.Next16(3)), 0);
                    else
                        group->RemoveSpell(MSP_BLIND);
                    break;
                case 4:
                    if (auto* unit = DynamicCast<iBattleUnit_CreatGroup>(updated.CurUnit())) {
                        unit->GetCreatGroup()->Wait();
                        updated.Wait();
                        rebuilt.Wait();
                    }
                    break;
                case 5: {
                    const bool more = updated.NextGroup() != nullptr;
                    EXPECT_EQ(rebuilt.NextGroup() != nullptr, more);
                    if (!more) {
                        for (iBattleGroup* g : all) g->NewRound();
                        updated.NewRoundSequence(a, d, siege);
                        rebuilt.NewRoundSequence(a, d, siege);
                    }
                    break;
                }
                case 6:  // waiting, unknown to the order
                    group->Wait();
                    break;
                case 7:  // the screen's state, which may tell death
                    group->SetState(group->IsAlive() ? iBattleGroup::ST_DEAD : iBattleGroup::ST_IDLE);
                    break;
                case 8:
                    if (group->IsAlive()) {
                        int32_t lost = 0;
                        group->Half(lost);
                    }
                    break;
                case 9:
                    group->SetBlinded(!group->IsBlinded());
                    break;
                case 10:  // a spell renewed in place
                    for (iBattleGroup::iSpellEntry& entry : group->Spells())
                        entry.duration = static_cast<int32_t>(draws.Next16(3));
                    break;
                case 11:
                    group->ApplyBonusList({{.m_creatType = -1,
                                            .m_kind = CREAT_SPEED,
                                            .m_amount = 1 - static_cast<int32_t>(draws.Next16(3))}});
                    break;
                default:  // nothing changes
                    break;
            }
            for (iBattleGroup* g : all) g->SetMoraleRoll(iBattleGroup::MLM_NONE);
            const uint32_t flags = draws.Next16(4);
            updated.UpdateSequence(flags);
            rebuilt.RebuildSequence(flags);
            ASSERT_EQ(GroupOf(updated.CurUnit()), GroupOf(rebuilt.CurUnit()));
            for (int r = 0; r < iTurnSeq::ROUNDS; ++r) ASSERT_EQ(Round(updated, r), Round(rebuilt, r)) << "round " << r;
        }
    }
}

TEST_F(TurnSeqTest, AGroupToldToWaitBehindTheOrdersBackIsStillWatchedOnceItsTurnCame) {
    // Its turn finds it in the list it stood in, where it stays: a change of it must
    // still be seen by an update.
    Field(a, sideA, {{CREAT_PIKEMAN, 3}, {CREAT_PEASANT, 1}, {CREAT_MONK, 5}});
    Field(d, sideB, {{CREAT_ARCHER, 0}, {CREAT_MONK, 4}});
    iBattleGroup* waiter = a.At(1);
    // Later rounds' lists would watch it as well.
    driver.laterRounds = false;
    iTurnSeq updated{&driver};
    iTurnSeq rebuilt{&driver};
    updated.NewRoundSequence(a, d, nullptr);
    rebuilt.NewRoundSequence(a, d, nullptr);
    auto same = [&] {
        ASSERT_EQ(GroupOf(updated.CurUnit()), GroupOf(rebuilt.CurUnit()));
        ASSERT_EQ(Round(updated, 0), Round(rebuilt, 0));
    };
    waiter->Wait();
    updated.UpdateSequence(3);
    rebuilt.RebuildSequence(3);
    same();
    while (GroupOf(updated.CurUnit()) != waiter) {
        ASSERT_NE(updated.NextGroup(), nullptr);
        ASSERT_NE(rebuilt.NextGroup(), nullptr);
        updated.UpdateSequence(3);
        rebuilt.RebuildSequence(3);
        same();
    }
    // Slower than the other stack left of its side: a re-sort puts it behind.
    waiter->FurtSkills()[FSK_SPEED] = -4;
    updated.UpdateSequence(3);
    rebuilt.RebuildSequence(3);

    same();
}

TEST_F(TurnSeqTest, OnlyAGroupStillToActMovesTheOrderEpoch) {
    // A group that has acted this round is out of every list: its moves must not force
    // rebuilds, while a change of any group still to act, waiting or unable to act must,
    // and of every group while the later rounds are kept. Over several rounds, so that
    // the watches the lists keep neither pile up nor run out.
    const iCombatSpell* blind = DynamicCast<iCombatSpell>(ItemMgr().SpellMgr().Spell(MSP_BLIND));
    ASSERT_NE(blind, nullptr);
    struct Change {
        const char* name;
        void (*apply)(iBattleGroup&, const iCombatSpell*);
    };
    const Change changes[] = {
        {"row",
         [](iBattleGroup& g, const iCombatSpell*) {
             g.Place({g.Pos().x, (g.Pos().y + 1) % BATTLE_FIELD_H});
         }},
        {"skills", [](iBattleGroup& g, const iCombatSpell*) { g.FurtSkills()[FSK_SPEED] += 0; }},
        {"spell", [](iBattleGroup& g, const iCombatSpell* spell) { g.AddSpell(spell, 0, 0); }},
        {"spell gone", [](iBattleGroup& g, const iCombatSpell*) { g.RemoveSpell(MSP_BLIND); }},
        {"blindness", [](iBattleGroup& g, const iCombatSpell*) { g.SetBlinded(g.IsBlinded()); }},
        {"death", [](iBattleGroup& g, const iCombatSpell*) { g.SetState(iBattleGroup::ST_DEAD); }},
        {"life", [](iBattleGroup& g, const iCombatSpell*) { g.SetState(iBattleGroup::ST_IDLE); }},
    };
    for (const bool laterRounds : {false, true}) {
        SCOPED_TRACE(laterRounds ? "five rounds kept" : "the current round kept");
        driver.laterRounds = laterRounds;
        // Armies of their own: the groups of one order only.
        iBattleArmy att{&driver};
        iBattleArmy def{&driver};
        Field(att, sideA, {{CREAT_PIKEMAN, 1}, {CREAT_PEASANT, 3}, {CREAT_MONK, 5}});
        Field(def, sideB, {{CREAT_ARCHER, 0}, {CREAT_MONK, 4}});
        std::vector<iBattleGroup*> all;
        for (iBattleArmy* army : {&att, &def})
            for (size_t i = 0; i < army->Count(); ++i) all.push_back(army->At(i));
        // The fastest group waits in every round and comes back at its end.
        iBattleGroup* waiter = att.At(0);
        iTurnSeq order{&driver};
        for (int round = 0; round < 4; ++round) {
            SCOPED_TRACE(round);
            for (iBattleGroup* g : all) {
                g->NewRound();
                g->SetMoraleRoll(iBattleGroup::MLM_NONE);
            }
            order.NewRoundSequence(att, def, nullptr);
            std::vector<iBattleGroup*> pending = all;
            size_t turns = 0;
            for (iBattleUnit* unit = order.CurUnit(); unit;) {
                ++turns;
                iBattleGroup* current = GroupOf(unit);
                std::erase(pending, current);
                for (iBattleGroup* g : all) {
                    const bool watched = laterRounds || std::find(pending.begin(), pending.end(), g) != pending.end();
                    for (const Change& change : changes) {
                        SCOPED_TRACE(change.name);
                        const uint32_t before = iBattleGroup::OrderEpoch();
                        change.apply(*g, blind);
                        EXPECT_EQ(iBattleGroup::OrderEpoch() != before, watched);
                    }
                    g->SetMoraleRoll(iBattleGroup::MLM_NONE);
                }
                order.UpdateSequence(3);
                if (current == waiter && !waiter->Waited()) {
                    waiter->Wait();
                    pending.push_back(waiter);
                    unit = order.Wait();
                } else {
                    unit = order.NextGroup();
                }
            }
            EXPECT_EQ(turns, all.size() + 1);
        }
    }
}

TEST_F(TurnSeqTest, GoodMoraleActsTwiceWithoutAStripEntry) {
    Field(a, sideA, {{CREAT_PEASANT, 2}});
    Field(d, sideB, {{CREAT_ARCHER, 3}});
    seq.NewRoundSequence(a, d, nullptr);
    a.At(0)->SetMoraleRoll(iBattleGroup::MLM_POSITIVE);
    EXPECT_EQ(seq.SequenceSize(0), 1u);
    EXPECT_EQ(GroupOf(seq.NextGroup()), a.At(0));
    EXPECT_EQ(a.At(0)->MoraleRoll(), iBattleGroup::MLM_NONE);
    EXPECT_EQ(GroupOf(seq.NextGroup()), d.At(0));
    // A dead group's good morale gives no second turn.
    d.At(0)->SetMoraleRoll(iBattleGroup::MLM_POSITIVE);
    d.At(0)->DestroyGroup();
    EXPECT_EQ(seq.NextGroup(), nullptr);
}

TEST_F(TurnSeqTest, AfterAHerosSpellTheSameGroupGoesOn) {
    Field(a, sideA, {{CREAT_PEASANT, 2}});
    Field(d, sideB, {{CREAT_ARCHER, 3}});
    seq.NewRoundSequence(a, d, nullptr);
    iBattleUnit* group = seq.CurUnit();
    auto caster = std::make_unique<iBattleUnit_Hero>(&sideA);
    iBattleUnit_Hero* hero = caster.get();
    seq.SetSpellCaster(std::move(caster));
    EXPECT_EQ(seq.CurUnit(), hero);
    EXPECT_EQ(seq.CurUnit()->Speed(), 255);
    EXPECT_EQ(seq.NextGroup(), group);
    EXPECT_EQ(seq.CurUnit(), group);
    // A spell that killed the caster's own group passes the turn on.
    seq.SetSpellCaster(std::make_unique<iBattleUnit_Hero>(&sideA));
    a.At(0)->DestroyGroup();
    EXPECT_EQ(GroupOf(seq.NextGroup()), d.At(0));
}

TEST_F(TurnSeqTest, DefendPassesTheTurn) {
    Field(a, sideA, {{CREAT_PEASANT, 2}});
    Field(d, sideB, {{CREAT_ARCHER, 3}});
    seq.NewRoundSequence(a, d, nullptr);
    EXPECT_EQ(GroupOf(seq.Defend()), d.At(0));
    EXPECT_EQ(seq.Defend(), nullptr);
}

TEST_F(TurnSeqTest, SummonedGroupJoinsEveryRound) {
    Field(a, sideA, {{CREAT_PEASANT, 2}});
    Field(d, sideB, {{CREAT_ARCHER, 3}});
    seq.NewRoundSequence(a, d, nullptr);
    iBattleGroup* summoned = a.Summon(iCreatGroup(CREAT_PIKEMAN, 4), {0, 7});
    seq.AddNewGroup(summoned);
    EXPECT_EQ(Round(seq, 0), (std::vector<iBattleGroup*>{summoned, d.At(0)}));
    for (int r = 1; r < iTurnSeq::ROUNDS; ++r) EXPECT_EQ(Round(seq, r).front(), summoned);
}

TEST_F(TurnSeqTest, TurnStripWalksTheRoundsAndEndsWithNull) {
    Field(a, sideA, {{CREAT_PEASANT, 2}});
    Field(d, sideB, {{CREAT_ARCHER, 3}});
    seq.NewRoundSequence(a, d, nullptr);
    bool later = true;
    EXPECT_EQ(seq.GetBattleUnitByIdx(0, later), seq.CurUnit());
    EXPECT_FALSE(later);
    EXPECT_EQ(GroupOf(seq.GetBattleUnitByIdx(1, later)), d.At(0));
    EXPECT_FALSE(later);
    // Later rounds: the defender wins the tie.
    EXPECT_EQ(GroupOf(seq.GetBattleUnitByIdx(2, later)), d.At(0));
    EXPECT_TRUE(later);
    EXPECT_EQ(GroupOf(seq.GetBattleUnitByIdx(3, later)), a.At(0));
    EXPECT_NE(seq.GetBattleUnitByIdx(9, later), nullptr);
    EXPECT_EQ(seq.GetBattleUnitByIdx(10, later), nullptr);
    EXPECT_EQ(seq.GetBattleUnitByIdx(-1, later), nullptr);
}

TEST_F(TurnSeqTest, SiegeTowersLeadAndTheCatapultPrecedesTheFirstAssaulter) {
    Field(a, sideA, {{CREAT_PEASANT, 2}});
    Field(d, sideB, {{CREAT_PIKEMAN, 3}});
    iCastleFort fort;
    fort.SetTurret(iCastleFort::ET_TOWER_TOP, true);
    fort.SetTurret(iCastleFort::ET_TOWER_MAIN, true);
    fort.SetTurret(iCastleFort::ET_TOWER_BOTTOM, true);
    fort.Element(iCastleFort::ET_TOWER_BOTTOM).elementState = iCastleFort::ES_DESTROYED;
    testing_support::LogCapture log;
    seq.NewRoundSequence(a, d, &fort);
    // The last listed tower stands first: main, then top; then the pikemen, the catapult.
    auto* first = DynamicCast<iBattleUnit_Turret>(seq.CurUnit());
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->Element(), iCastleFort::ET_TOWER_MAIN);
    EXPECT_EQ(first->Owner(), &sideB);
    ASSERT_EQ(seq.SequenceSize(0), 4u);
    EXPECT_EQ(DynamicCast<iBattleUnit_Turret>(seq.SequenceAt(0, 0))->Element(), iCastleFort::ET_TOWER_TOP);
    EXPECT_EQ(GroupOf(seq.SequenceAt(0, 1)), d.At(0));
    auto* catapult = DynamicCast<iBattleUnit_Catapult>(seq.SequenceAt(0, 2));
    ASSERT_NE(catapult, nullptr);
    EXPECT_EQ(catapult->Owner(), &sideA);
    EXPECT_EQ(GroupOf(seq.SequenceAt(0, 3)), a.At(0));
    // Every preview round gets the same siege units.
    EXPECT_EQ(seq.SequenceAt(1, 3), catapult);
    EXPECT_EQ(seq.SequenceSize(1), 5u);
    // Once the towers and the catapult have acted this round, they are gone from it.
    seq.NextGroup();
    seq.NextGroup();
    EXPECT_EQ(seq.NextGroup(), catapult);
    EXPECT_EQ(log.CountContaining("* Catapult at -1,-1"), 1u);
    EXPECT_EQ(log.CountContaining("* Turret at -1,-1"), 2u);
    // The towers and the catapult that acted are gone from the preview as well.
    seq.UpdateSequence(3);
    EXPECT_EQ(seq.SequenceSize(0), 1u);
    EXPECT_EQ(seq.SequenceSize(1), 2u);
    // A new round brings them back; a fort with nothing left gives no catapult.
    seq.NextGroup();
    seq.NewRoundSequence(a, d, &fort);
    EXPECT_EQ(seq.SequenceSize(0), 4u);
    for (iCastleFort::ElementType element :
         {iCastleFort::ET_WALL_1, iCastleFort::ET_WALL_3, iCastleFort::ET_WALL_8, iCastleFort::ET_WALL_10,
          iCastleFort::ET_GATE, iCastleFort::ET_TOWER_TOP, iCastleFort::ET_TOWER_MAIN})
        fort.Element(element).elementState = iCastleFort::ES_DESTROYED;
    EXPECT_FALSE(fort.HasTarget());
    seq.NewRoundSequence(a, d, &fort);
    EXPECT_EQ(GroupOf(seq.CurUnit()), d.At(0));
    EXPECT_EQ(seq.SequenceSize(0), 1u);
}

TEST_F(TurnSeqTest, FortificationStrikesCountForNoSide) {
    SetCreature(CREAT_MONK, {.hp = 30});
    auto group = Make(CREAT_MONK, 3, &sideA);
    group->Place({4, 4});
    driver.Clear();
    iBattleUnit_Moat moat(&sideB, &driver);
    moat.Attack(group.get());
    EXPECT_EQ(group->HitPointsLeft(), 40);
    iBattleUnit_Turret turret(&sideB, &driver, iCastleFort::ET_TOWER_MAIN);
    turret.Attack(group.get());
    EXPECT_FALSE(group->IsAlive());
    EXPECT_EQ(sideA.DamageDealt() + sideB.DamageDealt(), 0);
    EXPECT_EQ(driver.log, (std::vector<std::string>{"Lingering 50", "1 Monks perish", "Turret 50", "2 Monks perish"}));
    EXPECT_FALSE(moat.CanWait());
    EXPECT_TRUE(moat.IsAlive());
}

}  // namespace
