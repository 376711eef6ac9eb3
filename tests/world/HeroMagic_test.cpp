// A hero's overland casting, digging for the ultimate artifact, the dead it raises
// after a battle and the artifacts it captures.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "catalogue/ArtifactMgr.h"
#include "core/CreatureDesc.h"
#include "core/MapDesc.h"
#include "core/SpellDesc.h"
#include "game/Dialogs.h"
#include "support/ScriptedDialogs.h"
#include "support/WorldBuilder.h"
#include "world/HeroTestBed.h"

namespace {

using testing_support::ScriptedDialogs;
using testing_support::WorldBuilder;

// Calls a hero's digging, skeleton raising and artifact capture directly and checks the result,
// the move points left and the traces each leaves in dialogs or recorded game calls. Dialogs pile
// up in the shared scripted dialogs, so a human's failed dig is followed by CloseText, which reads
// and answers the top one before the next dig. A computer's digs must leave that record empty. The
// world is set up before a hero is placed, and the ultimate artifact before the first dig.
class HeroMagicTest : public testing_support::HeroTestBed {
protected:
    void SetUp() override {
        HeroTestBed::SetUp();
        for (int s = 0; s < SURF_COUNT; ++s) SURF_MOVE_COST[s] = 10;
    }
    // The text of the top dialog, which must be a text dialog; it is then closed.
    std::string CloseText() {
        auto* text = dialogs.TopAs<DialogController_Text>();
        // A marker instead of a null access: the caller's comparison then fails with a readable
        // text.
        if (!text) return "no text dialog";
        // Copied before the answer, since the dialog may be gone once it is closed.
        const std::string shown = text->Text().toUTF().Std();
        dialogs.Answer(DialogController::RESULT_YES);
        return shown;
    }
    static std::string Key(const wchar_t* key) { return gTextMgr[key].toUTF().Std(); }

    ScriptedDialogs dialogs;
};

TEST_F(HeroMagicTest, AHumanDigsOnceADayOnClearLandAndIsToldWhatCameOfIt) {
    UseWorld(WorldBuilder::Uniform(12, 12, 'g'));
    game.World().setUltimateArtifact(iPoint(6, 6), 0);
    ASSERT_TRUE(game.World().InitUltimateArt());
    iHero* hero = PlacedHero(human, iPoint(3, 3));

    // The two refusals, for the flag and for the occupied cell, cost no move points; a dig that
    // really takes place uses them all up, found or not.
    hero->SetCanDig(false);
    EXPECT_FALSE(hero->Dig());
    EXPECT_EQ(CloseText(), Key(L"MSG_DIG_TRY_TOMORROW"));
    EXPECT_GT(hero->Moves(), 0);

    hero->SetCanDig(true);
    game.World().GetAt(3, 3).avatar = 5;
    EXPECT_FALSE(hero->Dig());
    EXPECT_EQ(CloseText(), Key(L"MSG_DIG_TRY_ON_CLEAR_LAND"));
    EXPECT_GT(hero->Moves(), 0);

    // The cell is clear now, but the artifact lies at (6, 6), so the dig at (3, 3) happens and
    // fails.
    game.World().GetAt(3, 3).avatar = iCell::kNoAvatar;
    EXPECT_FALSE(hero->Dig());
    EXPECT_EQ(CloseText(), Key(L"MSG_DIG_NOTHING"));
    EXPECT_EQ(hero->Moves(), 0);
    // Digging does not take the flag away.
    EXPECT_TRUE(hero->CanDig());

    // The map's cell and the hero's own position are set separately and must agree. The points are
    // refilled because the failed dig left none, and the later check for 0 would otherwise prove
    // nothing.
    game.World().MoveHero(iPoint(3, 3), iPoint(6, 6));
    hero->SetPos(iPoint(6, 6));
    hero->SetMoves(50);
    EXPECT_TRUE(hero->Dig());
    EXPECT_EQ(dialogs.Top(), nullptr);
    EXPECT_TRUE(hero->Artifacts().HasArtifact(iArtifactMgr::kUltimateId));
    EXPECT_EQ(hero->Moves(), 0);
    EXPECT_EQ(game.World().UltimateArtPos(), cInvalidPoint);
}

TEST_F(HeroMagicTest, AComputerDigsWithoutDialogs) {
    UseWorld(WorldBuilder::Uniform(12, 12, 'g'));
    game.World().setUltimateArtifact(iPoint(6, 6), 0);
    ASSERT_TRUE(game.World().InitUltimateArt());
    iHero* hero = PlacedHero(computer, iPoint(6, 6));
    hero->SetCanDig(false);
    EXPECT_FALSE(hero->Dig());
    EXPECT_GT(hero->Moves(), 0);
    hero->SetCanDig(true);
    EXPECT_TRUE(hero->Dig());
    EXPECT_TRUE(hero->Artifacts().HasArtifact(iArtifactMgr::kUltimateId));
    EXPECT_EQ(hero->Moves(), 0);

    iHero* other = PlacedHero(computer, iPoint(2, 2));
    // A known amount above 0, so that 0 afterwards shows the failed dig spent it.
    other->SetMoves(40);
    EXPECT_FALSE(other->Dig());
    EXPECT_EQ(other->Moves(), 0);
    EXPECT_TRUE(dialogs.Opened().empty());
}

TEST_F(HeroMagicTest, NecromancyRaisesItsShareOfTheLostHitPoints) {
    // The creature table outlives the test, so the old value is put back at the end. The EXPECT
    // checks below do not leave the test, so that line is reached after a failed row too.
    const int16_t savedHp = CREAT_DESC[CREAT_SKELETON].hp;
    CREAT_DESC[CREAT_SKELETON].hp = 6;
    const struct {
        int32_t necromancy;
        bool skill;
        int32_t killed, hitPoints, raised;
    } cases[] = {
        {20, true, 10, 300, 10},                                                  // 300 x 20 / 600
        {1, true, 10, 300, 1},                                                    // never below one
        {90, true, 4, 300, 4},                                                    // never above the killed
        {20, true, 0, 300, 0},   {0, true, 10, 300, 0}, {20, false, 10, 300, 0},  // the skill itself is needed
    };
    for (const auto& c : cases) {
        iHero* hero = LooseHero(human, HERO_TYPE_NECROMANCER);
        // Clears skills the hero came with, so the row alone decides. The amount is set apart from
        // the skill: the last row has 20 percent but no skill and raises nothing.
        hero->SecSkills().Reset();
        if (c.skill) hero->SecSkills().Set(SECSK_NECROMANCY, SSLVL_BASIC);
        SetSkill(hero, FSK_NECROMANCY, c.necromancy);
        hero->ResetHeroArmy(true);
        EXPECT_EQ(hero->RiseSkeletons(c.killed, c.hitPoints), c.raised) << c.necromancy << " " << c.killed;
        // Counts all skeletons in the army, so none may stand there before the call.
        EXPECT_EQ(hero->Army().CreatureCount(CREAT_SKELETON), c.raised);
    }
    CREAT_DESC[CREAT_SKELETON].hp = savedHp;
}

TEST_F(HeroMagicTest, CapturedArtifactsAreWornOrCarriedAndAHumansAreCheckedForVictoryOnceMore) {
    const uint16_t sword = testing_support::AddTestArtifact(L"sword", {AAT_HANDS, 1});
    const uint16_t ring = testing_support::AddTestArtifact(L"ring", {AAT_FINGERS, 1});
    // Every artifact given checks its bearer's player; a human's capture checks once more.
    const struct {
        bool human;
        size_t checks;
    } cases[] = {{true, 3}, {false, 2}};
    for (const auto& c : cases) {
        iHero* hero = LooseHero(c.human ? human : computer);
        // Drops calls recorded while the hero was made; two artifacts then give 2 checks, and a
        // human's capture 2 + 1 = 3.
        game.ClearCalls();
        hero->CaptureArtifacts({sword, ring});
        EXPECT_TRUE(hero->Artifacts().HasArtifact(sword));
        EXPECT_TRUE(hero->Artifacts().HasArtifact(ring));
        const std::string check = c.human ? "CheckPlayerWinAndLose player:0" : "CheckPlayerWinAndLose player:2";
        EXPECT_EQ(game.CallsOf("CheckPlayerWinAndLose"), std::vector<std::string>(c.checks, check)) << c.human;
    }
}

}  // namespace
