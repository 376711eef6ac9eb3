// What each side does with the outcome: a winning hero gains its experience; a beaten
// hero leaves the map or, fleeing or surrendering, keeps one creature or pays, and
// goes to the castle it fled to; a wandering guard keeps its survivors or vanishes; an event's
// guards come back when it is reusable; beaten guards let the winner's visit go on; a
// town loses its visiting hero. And which sides belong to a human player.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "battle/BattleEngineBed.h"
#include "battle/BattleInfo.h"
#include "battle/BattleMember.h"
#include "battle/BattleResult.h"
#include "catalogue/CastleProtos.h"
#include "core/HeroDesc.h"
#include "objects/Castle.h"
#include "objects/MapEvent.h"
#include "objects/MapGuard.h"
#include "objects/OwnCnst.h"
#include "objects/VisCnst.h"
#include "support/BattleDoubles.h"
#include "support/RecordingGame.h"
#include "support/WorldFixtures.h"
#include "world/Player.h"

namespace {

using testing_support::BattleEngineBed;
using testing_support::RecordingGame;
using testing_support::TestBattleMember;

// These tests call a side's OnWin or OnLose directly, with no battle fought, and then look at what
// changed in the world. They put heroes, guards, an event, constructions or castles in place, wrap
// them in battle sides, and let Won build the result that ties winner to loser. The test adds
// whatever else the outcome needs, such as a castle, a cost or experience, before the call. Two
// further tests only ask sides about themselves and about human players. The red player is human
// and the acting one; green is a computer player.
class BattleSidesOutcome : public BattleEngineBed {
protected:
    void SetUp() override {
        BattleEngineBed::SetUp();
        // The map must exist before heroes are placed on its cells. A failed assertion in SetUp
        // keeps the test body from running.
        ASSERT_TRUE(game.World().InitMap(6, 6));
        red = game.World().AddPlayer(game.World().CreatePlayer(PTM_HUMAN_ONLY, PID_RED, NATION_HIGHMEN, PT_HUMAN));
        green = game.World().AddPlayer(
            game.World().CreatePlayer(PTM_COMPUTER_ONLY, PID_GREEN, NATION_HIGHMEN, PT_COMPUTER));
        game.World().SetActor(red);
    }

    // A hero of the player on the cell, with a stack of peasants.
    iHero* PutHero(iPlayer* player, const iPoint& cell, int peasants = 5) {
        // Every hero made here shares the one prototype, so they all carry the same name and type;
        // tests tell them apart by pointer.
        auto hero = std::make_unique<iHero>(&namedProto, 0, true);
        hero->Init(player, cell, 0, true);
        // Ownership passes to the world here, and the returned pointer is only borrowed. Once a
        // defeat has removed the hero, the pointer serves for comparison and must not be followed.
        iHero* placed = game.World().AddHero(std::move(hero), player, cell, 0, false, false);
        placed->SetArmyGroup(0, iCreatGroup(CREAT_PEASANT, peasants));
        return placed;
    }
    // The winner's number comes from its own side, 1 for an assaulter and 2 for a defender, so it
    // cannot disagree with the winner pointer. The loser's side is not checked. Cost, castle and
    // experience are left for the caller to set.
    static iBattleResult Won(iBattleMember* winner, iBattleMember* loser, int kind = iBattleResult::DESTROYED) {
        iBattleResult result;
        result.winnerSide = winner->GetSide() == iBattleMember::ASSAULTER ? 1 : 2;
        result.resultKind = kind;
        result.winner = winner;
        result.loser = loser;
        return result;
    }

    RecordingGame game;
    iPlayer* red = nullptr;
    iPlayer* green = nullptr;
};

TEST_F(BattleSidesOutcome, AHeroSideShowsItsHeroAndBelongsToItsPlayer) {
    iHero* hero = PutHero(red, iPoint(1, 1));
    const iBattleMember_Hero side(hero, iBattleMember::DEFENDER);
    EXPECT_EQ(side.GetType(), iBattleMember::Hero);
    EXPECT_EQ(side.GetSide(), iBattleMember::DEFENDER);
    EXPECT_EQ(side.Owner(), PID_RED);
    EXPECT_TRUE(side.IsValid());
    // The addresses are compared, not the contents: the side works on the hero's own army, so a
    // change made through one is seen through the other.
    EXPECT_EQ(side.Army(), &hero->Army());
    EXPECT_EQ(side.ArmyOwner(), hero);
    EXPECT_EQ(side.SpellCaster(), hero);
    EXPECT_EQ(side.Name().toUTF().Std(), "Aldric");
    EXPECT_EQ(side.Desc().toUTF().Std(), "Level 1 Knight");

    // This hero has no prototype and is never given a player by Init, so its side must answer
    // questions about its owner without relying on either.
    iHero pooled{nullptr, 0, true};
    const iBattleMember_Hero free(&pooled, iBattleMember::ASSAULTER);
    EXPECT_EQ(free.Owner(), PID_NEUTRAL);
    EXPECT_FALSE(free.IsValid()) << "a hero of no player";
}

TEST_F(BattleSidesOutcome, AHeroBeatenToDestructionLeavesTheMapAndTheWinnersPlayerIsTested) {
    iHero* winnerHero = PutHero(green, iPoint(1, 1));
    iHero* loserHero = PutHero(red, iPoint(2, 1));
    iBattleMember_Hero winner(winnerHero, iBattleMember::ASSAULTER);
    iBattleMember_Hero loser(loserHero, iBattleMember::DEFENDER);
    iBattleResult result = Won(&winner, &loser);
    // Setting up the heroes may have recorded calls of its own; clearing them leaves only what the
    // defeat causes.
    game.ClearCalls();
    loser.OnLose(result);
    // The hero has to be gone from both places that knew it, its player's list and its map cell.
    EXPECT_FALSE(red->HasHero(loserHero));
    EXPECT_EQ(game.World().CellObjects().GetAt(2, 1), nullptr);
    // Both players are checked, once each and in this order; a missing, repeated or swapped call
    // fails the comparison.
    EXPECT_EQ(game.CallsOf("CheckPlayerWinAndLose"),
              (std::vector<std::string>{"CheckPlayerWinAndLose player:0", "CheckPlayerWinAndLose player:1"}));
    EXPECT_TRUE(green->HasHero(winnerHero));
}

// One artifact is worn and one lies in the backpack, so a capture that looked in only one of the
// two places would give 1 where 2 is expected.
TEST_F(BattleSidesOutcome, AWinnerTakesTheArtifactsOfAHeroItDestroyedDressedOnesFirst) {
    const uint16_t helm = testing_support::AddTestArtifact(L"helm", {.assign = AAT_HEAD});
    const uint16_t ring = testing_support::AddTestArtifact(L"ring", {});
    struct Case {
        const char* name;
        int32_t kind;
        size_t captured;
    };
    const Case cases[] = {
        {"destroyed", iBattleResult::DESTROYED, 2},
        {"retreated", iBattleResult::RETREATED, 0},
        {"surrendered", iBattleResult::SURRENDERED, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        iHero* winnerHero = PutHero(red, iPoint(1, 1));
        iHero* loserHero = PutHero(green, iPoint(2, 1));
        ASSERT_TRUE(loserHero->Artifacts().PushDressed(helm, HAC_HEAD));
        ASSERT_TRUE(loserHero->Artifacts().PushToBackPack(ring));
        iBattleMember_Hero winner(winnerHero, iBattleMember::ASSAULTER);
        iBattleMember_Hero loser(loserHero, iBattleMember::DEFENDER);
        iBattleResult result = Won(&winner, &loser, c.kind);
        game.ClearCalls();
        // Only the winner's half of the outcome is run. The loser's OnLose would take the
        // destroyed hero off the map, and its artifacts could no longer be counted below.
        winner.OnWin(result);
        EXPECT_EQ(winnerHero->Artifacts().TotalCount(), c.captured);
        // The two artifacts are moved, neither copied nor lost: 2 and 0 after destruction, 0 and 2
        // after a retreat or surrender.
        EXPECT_EQ(loserHero->Artifacts().TotalCount(), 2 - c.captured);
        if (c.captured != 0) {
            // Taken off in order, dressed ones first: the helm goes back on the head.
            EXPECT_EQ(winnerHero->Artifacts().DressedItem(HAC_HEAD).artId, helm);
            EXPECT_TRUE(winnerHero->Artifacts().HasArtifact(ring));
        }
        // Both heroes are taken away so that the next case can use the same two cells.
        game.World().RemoveHero(winnerHero, true, true);
        game.World().RemoveHero(loserHero, true, true);
    }
}

TEST_F(BattleSidesOutcome, AHeroThatFleesKeepsOneCreatureOfItsTypesFirstStartingStack) {
    iCastleT proto(0, CTLT_CITADEL, CTLSZ_S, 0, 0, L"citadel");
    iCastle refuge(&proto, iPoint(4, 4), L"CASTLE_NAME", iWideString(), false);
    // The table is global and is read by hero type. The second stack is filled in too, to show
    // that only the first one counts.
    INITIAL_HERO_ARMY[HERO_TYPE_KNIGHT][0].type = CREAT_PIKEMAN;
    INITIAL_HERO_ARMY[HERO_TYPE_KNIGHT][1].type = CREAT_ARCHER;
    iHero* winnerHero = PutHero(green, iPoint(1, 1));
    iHero* loserHero = PutHero(red, iPoint(2, 1));
    // A second stack, away from slot 0, shows that the whole old army is dropped and not just the
    // first slot.
    loserHero->SetArmyGroup(3, iCreatGroup(CREAT_ORC, 7));
    iBattleMember_Hero winner(winnerHero, iBattleMember::ASSAULTER);
    iBattleMember_Hero loser(loserHero, iBattleMember::DEFENDER);
    iBattleResult result = Won(&winner, &loser, iBattleResult::RETREATED);
    result.castle = &refuge;
    loser.OnLose(result);
    ASSERT_TRUE(red->HasHero(loserHero));
    // The 5 peasants and 7 orcs become a single pikeman. Its type comes from the starting table,
    // as the hero had no pikemen in the battle.
    EXPECT_EQ(loserHero->Army().At(0), iCreatGroup(CREAT_PIKEMAN, 1));
    EXPECT_EQ(loserHero->TotalCreatures(), 1) << loserHero->Army().At(3).Count();
    EXPECT_EQ(loserHero->Pos(), iPoint(4, 4));
    EXPECT_EQ(red->Minerals()[MINERAL_GOLD], 0) << "a retreat costs nothing";
}

// The facing depends on the castle prototype's orientation, not on how the battle was lost:
// orientation 1 gives 7 for a retreat and a surrender alike.
TEST_F(BattleSidesOutcome, AHeroThatLeavesTheFieldFacesTheWayTheCastleItGoesToSendsItsHeroes) {
    struct Case {
        uint32_t orient;
        int kind;
        int8_t facing;
    };
    const Case cases[] = {
        {0, iBattleResult::RETREATED, 1},
        {1, iBattleResult::RETREATED, 7},
        {1, iBattleResult::SURRENDERED, 7},
    };
    // Each case starts one column further on, because the heroes of earlier cases stay on the map.
    // The last loser is parked at (3, 5), still inside the 6 by 6 map.
    int x = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.orient) + " " + std::to_string(c.kind));
        iCastleT proto(0, CTLT_CITADEL, CTLSZ_S, c.orient, 0, L"citadel");
        iCastle refuge(&proto, iPoint(4, 4), L"CASTLE_NAME", iWideString(), false);
        iHero* winnerHero = PutHero(green, iPoint(x, 0));
        iHero* loserHero = PutHero(red, iPoint(x, 1));
        x += 1;
        // A new hero faces 0, which no case expects, so the facing checked later must have been
        // set by the defeat.
        ASSERT_EQ(loserHero->Angle(), 0);
        iBattleMember_Hero winner(winnerHero, iBattleMember::ASSAULTER);
        iBattleMember_Hero loser(loserHero, iBattleMember::DEFENDER);
        iBattleResult result = Won(&winner, &loser, c.kind);
        result.castle = &refuge;
        loser.OnLose(result);
        EXPECT_EQ(loserHero->Pos(), iPoint(4, 4));
        EXPECT_EQ(loserHero->Angle(), c.facing);
        // Out of the castle again for the next case.
        game.World().MoveHero(iPoint(4, 4), iPoint(x, 5));
        // The map and the hero are told the new position by separate calls, and both are made so
        // that they agree before the next hero comes to (4, 4).
        loserHero->SetPos(iPoint(x, 5));
    }
}

TEST_F(BattleSidesOutcome, AWinningHeroGainsItsExperienceAndItsBattleIsOver) {
    iHero* human = PutHero(red, iPoint(1, 1));
    iHero* computer = PutHero(green, iPoint(2, 1));
    // Placing a hero may already have made it current; with none current, the last check can only
    // pass through OnWin.
    red->SetCurHero(nullptr);
    iBattleMember_Hero humanSide(human, iBattleMember::ASSAULTER);
    iBattleMember_Hero computerSide(computer, iBattleMember::ASSAULTER);
    TestBattleMember guards(iBattleMember::DEFENDER);

    // The gain is measured against the starting value, so the test does not depend on what a new
    // hero begins with.
    const int before = computer->Experience();
    iBattleResult won = Won(&computerSide, &guards);
    won.experience = 300;
    computerSide.OnWin(won);
    EXPECT_EQ(computer->Experience(), before + 300);

    // No experience is set on this result: becoming the current hero does not depend on gaining
    // any.
    iBattleResult nothing = Won(&humanSide, &guards);
    humanSide.OnWin(nothing);
    EXPECT_EQ(red->CurHero(), human) << "a human player's winner becomes current";
}

// The ransom moves between the two players in full: 1000 - 250 leaves red 750, and 100 + 250 gives
// green 350.
TEST_F(BattleSidesOutcome, AHeroThatSurrendersPaysTheWinnersPlayerAndGoesToItsCastle) {
    iCastleT proto(0, CTLT_CITADEL, CTLSZ_S, 0, 0, L"citadel");
    iCastle refuge(&proto, iPoint(4, 4), L"CASTLE_NAME", iWideString(), false);
    iHero* winnerHero = PutHero(green, iPoint(1, 1));
    iHero* loserHero = PutHero(red, iPoint(2, 1));
    red->AddMineral(MINERAL_GOLD, 1000, false);
    green->AddMineral(MINERAL_GOLD, 100, false);
    iBattleMember_Hero winner(winnerHero, iBattleMember::ASSAULTER);
    iBattleMember_Hero loser(loserHero, iBattleMember::DEFENDER);
    iBattleResult result = Won(&winner, &loser, iBattleResult::SURRENDERED);
    result.cost = 250;
    result.castle = &refuge;
    loser.OnLose(result);
    EXPECT_EQ(red->Minerals()[MINERAL_GOLD], 750);
    EXPECT_EQ(green->Minerals()[MINERAL_GOLD], 350);
    EXPECT_EQ(loserHero->Pos(), iPoint(4, 4));
    // The map cells must follow the hero as well as its own position, or it would be found at the
    // old cell (2, 1).
    EXPECT_EQ(game.World().CellObjects().GetAt(4, 4), loserHero);
    EXPECT_EQ(game.World().CellObjects().GetAt(2, 1), nullptr);
    EXPECT_EQ(loserHero->Army().At(0), iCreatGroup(CREAT_PEASANT, 5)) << "a surrender keeps the army";
    // A path planned from the old cell would be wrong after the jump, so it is emptied and starts
    // anew at the castle.
    EXPECT_TRUE(loserHero->Path().IsEmpty());
    EXPECT_EQ(loserHero->Path().Start(), iPoint(4, 4));
}

TEST_F(BattleSidesOutcome, AWanderingGuardSplitsKeepsItsSurvivorsOrVanishes) {
    iMapGuard* guard = game.World().AddMapGuard(std::make_unique<iMapGuard>(iPoint(3, 3), iCreatGroup(CREAT_ORC, 40)));
    // The guard's 40 orcs at power 100 make 4000 against the hero's 5000, the strengths at which
    // the guard below stands in three stacks. The stats are set before the battle info is built
    // from the two map objects.
    testing_support::SetCreature(CREAT_ORC, {.speed = 5, .hp = 15, .power = 100});
    testing_support::SetCreature(CREAT_PEASANT, {.speed = 4, .hp = 10, .power = 50});
    iHero* hero = PutHero(red, iPoint(1, 1), 100);  // power 5000
    // Given map objects instead of sides, the info makes the matching sides itself, which the two
    // casts below confirm.
    iBattleInfo info(hero, guard);
    auto* side = DynamicCast<iBattleMember_MapGuard>(info.defender);
    ASSERT_NE(side, nullptr);
    ASSERT_NE(DynamicCast<iBattleMember_Hero>(info.assaulter), nullptr);
    // 40 orcs over three stacks is 13 each with one left over, and the first stack takes it: 14 +
    // 13 + 13.
    EXPECT_EQ(side->Army()->At(0), iCreatGroup(CREAT_ORC, 14));
    EXPECT_EQ(side->Army()->At(1), iCreatGroup(CREAT_ORC, 13));
    EXPECT_EQ(side->Army()->At(2), iCreatGroup(CREAT_ORC, 13));
    EXPECT_EQ(side->Name().toUTF().Std(), "Orcs2");
    EXPECT_TRUE(side->CanBeEmpty());
    EXPECT_EQ(side->Owner(), PID_NEUTRAL);

    // The survivors written back to the side's own army become the guard's count.
    side->SetArmyGroupCount(0, 2);
    // One stack is emptied completely, so the sum has to cope with a gap: 2 + 0 + 5 gives the
    // guard 7 orcs.
    side->SetArmyGroupCount(1, 0);
    side->SetArmyGroupCount(2, 5);
    iBattleResult guardWon = Won(side, info.assaulter);
    side->OnWin(guardWon);
    EXPECT_EQ(guard->Creatures(), iCreatGroup(CREAT_ORC, 7));

    game.ClearCalls();
    // The same side now loses, after its win was written back, so one setup covers both outcomes.
    iBattleResult guardLost = Won(info.assaulter, side);
    side->OnLose(guardLost);
    EXPECT_EQ(game.CallsOf("OnDisapObject").size(), 1u);
    // The world owned the guard, so the guard pointer must not be followed from here on; only the
    // side is asked about it.
    EXPECT_TRUE(game.World().MapGuards().empty());
    EXPECT_EQ(side->BaseMapObject(), nullptr) << "the side forgets the guard that left";
    // The side pointer came from this info, so cleaning up waits until its last use.
    info.Cleanup();
}

// Slot 1 is left empty between the two stacks. A reusable event keeps all 6 + 3 = 9 creatures in
// their own slots, and a used-up one is left with 0.
TEST_F(BattleSidesOutcome, ABeatenEventsGuardsAreGoneUnlessTheEventIsReusable) {
    for (bool reusable : {false, true}) {
        SCOPED_TRACE(reusable);
        iMapEvent event(iPoint(2, 2));
        event.SetFlags(reusable ? iMapEvent::kReusableFlag : 0);
        event.SetArmyGroup(0, iCreatGroup(CREAT_ORC, 6));
        event.SetArmyGroup(2, iCreatGroup(CREAT_PEASANT, 3));
        iBattleMember_MapEvent side(&event);
        TestBattleMember hero(iBattleMember::ASSAULTER);
        iBattleResult result = Won(&hero, &side);
        side.OnLose(result);
        EXPECT_EQ(event.TotalCreatures(), reusable ? 9 : 0);
        if (reusable) {
            EXPECT_EQ(event.Army().At(2), iCreatGroup(CREAT_PEASANT, 3));
        }
    }
}

TEST_F(BattleSidesOutcome, BeatenGuardsOfAConstructionLetTheWinnersVisitGoOn) {
    struct Visit {
        iHero* hero;
        bool byActiveHuman;
        // The comparison operator lets the whole list of visits be compared at once, hero and flag
        // together.
        bool operator==(const Visit&) const = default;
    };
    std::vector<Visit> visits;
    struct Visitable : iVisCnst {
        Visitable(iVisCnstT* proto, std::vector<Visit>& visits) : iVisCnst(proto, iPoint(4, 4), false), m(visits) {}
        // Activate only records its arguments, so the test sees that a visit was started, by whom
        // and with which flag, without any effect of a real construction.
        void Activate(iHero* hero, bool byActiveHuman) override { m.push_back({hero, byActiveHuman}); }
        std::vector<Visit>& m;
    };
    struct Ownerable : iOwnCnst {
        Ownerable(iOwnCnstT* proto, std::vector<Visit>& visits) : iOwnCnst(proto, iPoint(4, 3)), m(visits) {}
        void Activate(iHero* hero, bool byActiveHuman) override { m.push_back({hero, byActiveHuman}); }
        std::vector<Visit>& m;
    };
    Visitable visitable(testing_support::AddTestVisProto(L"shrine", {}), visits);
    Ownerable ownerable(testing_support::AddTestOwnProto(L"mine", {}), visits);
    iHero* human = PutHero(red, iPoint(1, 1));
    iHero* computer = PutHero(green, iPoint(2, 1));
    iBattleMember_Hero humanSide(human, iBattleMember::ASSAULTER);
    iBattleMember_Hero computerSide(computer, iBattleMember::ASSAULTER);
    iBattleMember_VisCnst visSide(&visitable);
    iBattleMember_OwnCnst ownSide(&ownerable);

    iBattleResult r1 = Won(&humanSide, &visSide);
    // The guards' defeat itself starts the visit, taking the hero from the result's winner; the
    // test never calls Activate.
    visSide.OnLose(r1);
    iBattleResult r2 = Won(&computerSide, &ownSide);
    ownSide.OnLose(r2);
    // Here the guards win. The list must still hold just the two earlier visits, so a hero that
    // lost gets none.
    iBattleResult lost = Won(&ownSide, &humanSide);
    ownSide.OnWin(lost);
    // The flag follows the winner's player: true for the human who is acting, false for the
    // computer.
    EXPECT_EQ(visits, (std::vector<Visit>{{human, true}, {computer, false}}));
}

TEST_F(BattleSidesOutcome, ABeatenTownLosesItsVisitingHeroAndItsGarrison) {
    iCastleT proto(0, CTLT_CITADEL, CTLSZ_M, 0, 0, L"citadel");
    iCastle castle(&proto, iPoint(3, 2), L"CASTLE_NAME", iWideString(), false);
    castle.SetArmyGroup(0, iCreatGroup(CREAT_ORC, 5));
    iHero* attacker = PutHero(red, iPoint(1, 1));
    iBattleMember_Hero winner(attacker, iBattleMember::ASSAULTER);

    {
        // This side is made while no hero stands at the castle, so it fights with the garrison's
        // army and has no spell caster.
        iBattleMember_Castle empty(&castle);
        EXPECT_EQ(empty.SpellCaster(), nullptr);
        EXPECT_EQ(empty.Army(), &castle.Army());
        iBattleResult result = Won(&winner, &empty);
        empty.OnLose(result);
        // Losing does not by itself empty a garrison; the 5 orcs still there are left alone.
        EXPECT_EQ(castle.TotalCreatures(), 5) << "the garrison's survivors stay";
    }

    // The visitor is placed on the castle's own cell before the next side is made, and that is
    // what makes the side take the hero's army and spells.
    iHero* visitor = PutHero(green, iPoint(3, 2), 4);
    iBattleMember_Castle town(&castle);
    EXPECT_EQ(town.SpellCaster(), visitor);
    EXPECT_EQ(town.Army(), &visitor->Army());
    EXPECT_EQ(town.ArmyOwner(), visitor);
    iBattleResult result = Won(&winner, &town);
    town.OnLose(result);
    EXPECT_FALSE(green->HasHero(visitor));
    // The same 5 orcs that outlived the first defeat are gone after this one: with a visiting
    // hero, the town loses hero and garrison together.
    EXPECT_EQ(castle.TotalCreatures(), 0);
}

TEST_F(BattleSidesOutcome, TheSidesOfHumanPlayersAreTheInteractors) {
    struct Case {
        const char* name;
        PLAYER_ID assaulter;
        PLAYER_ID defender;
        bool interactor;
        int side;
    };
    // The side is 0 only when the assaulter is human and 1 otherwise, so 1 is also the answer when
    // no human takes part; HasInteractor has to be asked first. Blue was never added to the world,
    // so it counts as no human.
    const Case cases[] = {
        {"two computer players", PID_GREEN, PID_GREEN, false, 1},
        {"a human against a neutral guard", PID_RED, PID_NEUTRAL, true, 0},
        {"a computer against a human", PID_GREEN, PID_RED, true, 1},
        {"a human against a computer", PID_RED, PID_GREEN, true, 0},
        {"a player not in the game", PID_BLUE, PID_NEUTRAL, false, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TestBattleMember a(iBattleMember::ASSAULTER, iFurtSkills(), c.assaulter);
        TestBattleMember b(iBattleMember::DEFENDER, iFurtSkills(), c.defender);
        iBattleInfo info(&a, &b);
        EXPECT_EQ(info.HasInteractor(), c.interactor);
        EXPECT_EQ(info.InteractorSide(), c.side);
    }
    // An info without any sides must still answer, and it answers no.
    const iBattleInfo none;
    EXPECT_FALSE(none.HasInteractor());
}

}  // namespace
