// Experience and levels: the level bounds, the offers of a new level, and the level-up
// chain, in dialogs for the player at the screen and drawn for everyone else.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/HeroDesc.h"
#include "core/Random.h"
#include "game/Callback.h"
#include "game/DialogManager.h"
#include "game/Dialogs.h"
#include "platform/AudioRecordingBackend.h"
#include "support/LogCapture.h"
#include "support/ScriptedDialogs.h"
#include "world/HeroTestBed.h"

namespace {

using testing_support::HeroTestBed;
using Skills = std::vector<iSecSkillEntry>;

// A follow-up that counts how often, and with which dialog, it fired.
struct Counter {
    int fired = 0;
    // Holds what the last call brought; an earlier call's value is overwritten.
    bool withDialog = false;
    // The callback keeps a pointer to this counter, so the counter must outlive it and must not be
    // moved. Ownership of the callback goes to the caller.
    std::unique_ptr<Callback> Make() {
        return std::make_unique<Callback>([this](DialogController* dialog) {
            ++fired;
            withDialog = dialog != nullptr;
        });
    }
};

// The hero belongs to a computer player, so its level-ups are drawn without dialogs. Tests that
// want dialogs run Init again with the human player and make that player the actor.
class HeroLevelsTest : public HeroTestBed {
protected:
    void SetUp() override {
        HeroTestBed::SetUp();
        hero = LooseHero(computer);
        hero->SetExperience(0);
        // Every level raises power; only the skills given weights here are offered.
        SetPrimaryWeights({0, 0, 5, 0});
    }
    // Overwrites the knight's row of a global table. Index 2 is PRSKILL_POWER, so a weight there
    // alone makes the primary draw certain.
    static void SetPrimaryWeights(std::array<uint8_t, PRSKILL_COUNT> w) {
        std::copy(w.begin(), w.end(), HERO_PRIM_SKILL[HERO_TYPE_KNIGHT]);
    }
    // The row is zeroed first, so a skill not named here is not offered as a new one. A skill the
    // hero already knows can still be offered for its next level.
    static void SetSecondaryWeights(std::initializer_list<std::pair<SECONDARY_SKILLS, uint8_t>> weights) {
        std::fill(std::begin(HERO_SEC_SKILL[HERO_TYPE_KNIGHT]), std::end(HERO_SEC_SKILL[HERO_TYPE_KNIGHT]), 0);
        for (const auto& [skill, weight] : weights) HERO_SEC_SKILL[HERO_TYPE_KNIGHT][skill] = weight;
    }
    // Sets the skills directly, without experience, draws or a level-up.
    void Learn(std::initializer_list<std::pair<SECONDARY_SKILLS, SECSKILL_LEVEL>> skills) {
        for (const auto& [skill, level] : skills) hero->SecSkills().Set(skill, level);
    }

    iHero* hero = nullptr;
};

TEST_F(HeroLevelsTest, LevelBoundsFollowTheTableThenGrowByAFifth) {
    // From level 13 on, each step is the last one times 1.2, cut to a whole number. The step to 13
    // is 3720, so the next is 4464 and 28784 follows. Then 5356.8 is cut to 5356, and 6427 is
    // taken from the cut value, which gives 40567.
    const std::pair<uint32_t, uint32_t> bounds[] = {{0, 0},      {1, 0},      {2, 1000},   {3, 2000},   {7, 8000},
                                                    {12, 20600}, {13, 24320}, {14, 28784}, {15, 34140}, {16, 40567}};
    for (const auto& [level, bound] : bounds) EXPECT_EQ(iHero::LevelBound(level), bound) << level;
    // Experience is a signed 32-bit number, so the last level is the highest one whose bound still
    // fits into it.
    EXPECT_LE(iHero::LevelBound(iHero::kMaxLevel), static_cast<uint32_t>(INT32_MAX));
    EXPECT_GT(iHero::LevelBound(iHero::kMaxLevel + 1), static_cast<uint32_t>(INT32_MAX));
    EXPECT_EQ(iHero::LevelBound(UINT32_MAX), UINT32_MAX) << "a huge level ends the loop at once";
    EXPECT_GT(iHero::kMaxLevel, 16u);
}

TEST_F(HeroLevelsTest, TheLevelCapAndTheBoundDecideTheNextLevel) {
    struct Case {
        uint32_t level;
        int32_t experience;
        uint8_t cap;
        bool reaches;
    };
    // A cap of 0 means no cap. With a cap of 5 the step from 4 to 5 is still allowed, while from 5
    // or 6 no experience helps. Experience equal to the bound is enough. The -5 must be compared
    // as a signed number, or it would pass as a huge one.
    const Case cases[] = {
        {1, 999, 0, false},   {1, 1000, 0, true},   {4, 6200, 0, true},    {4, 6200, 5, true},
        {5, 99999, 5, false}, {6, 99999, 5, false}, {12, 24320, 13, true}, {1, -5, 0, false},
    };
    for (const Case& c : cases) {
        hero->SetLevel(c.level);
        hero->SetExperience(c.experience);
        game.World().SetLevelCap(c.cap);
        EXPECT_EQ(hero->ReachNextLevel(), c.reaches) << c.level << " " << c.experience << " cap " << int(c.cap);
    }
}

TEST_F(HeroLevelsTest, ProgressToTheNextLevelIsAPercentageWithinBounds) {
    // Level 1 runs from 0 to 1000, so 500 is 50 percent. 999 gives 99 because the fraction is cut,
    // and values outside the range are held at 0 or 100.
    const std::pair<int32_t, int32_t> level1[] = {{500, 50}, {2500, 100}, {0, 0}, {-40, 0}, {999, 99}};
    for (const auto& [experience, perc] : level1) {
        hero->SetExperience(experience);
        EXPECT_EQ(hero->TNLPerc(), perc) << experience;
    }
    hero->SetLevel(3);
    // Progress counts from the level's own bound: level 3 starts at 2000 and level 4 at 3200, so
    // 600 of 1200 points is 50 percent.
    hero->SetExperience(2600);
    EXPECT_EQ(hero->TNLPerc(), 50);
}

// The effects started, without their volume settings.
std::vector<std::string> Effects(const platform::AudioRecordingBackend& audio) {
    std::vector<std::string> out;
    // A search backwards from position 0 can match at the start of the line alone, so this is a
    // prefix test.
    for (const std::string& line : audio.Calls())
        if (line.rfind("PlayEffect", 0) == 0) out.push_back(line);
    return out;
}

// Draws like CalcRandValue from the test's own generator.
int32_t Pick(iRandomGen& gen, const std::vector<std::pair<int32_t, uint32_t>>& weights) {
    uint32_t sum = 0;
    for (const auto& w : weights) sum += w.second;
    // One draw below the sum. With weights 3 and 5, values 0 to 2 take the first entry and 3 to 7
    // the second, so the order of the list matters as much as its weights.
    const uint32_t r = gen.Rand(sum);
    uint32_t running = 0;
    for (const auto& [index, weight] : weights) {
        running += weight;
        if (running > r) return index;
    }
    // Reached when there is no weight to hit, as with an empty list.
    return -1;
}

TEST_F(HeroLevelsTest, OffersUpgradeKnownSkillsAndAddNewOnesWhileThereIsRoom) {
    SetSecondaryWeights({{SECSK_LUCK, 3}, {SECSK_WISDOM, 0}, {SECSK_ARCHERY, 5}});
    Learn({{SECSK_WISDOM, SSLVL_BASIC}, {SECSK_ESTATES, SSLVL_EXPERT}});
    // A copy of the game's generator, taken before the call. Replaying the draws on it predicts
    // the offers without disturbing the real one.
    iRandomGen expected(GameRand().State());
    expected.Rand();  // the primary skill
    // WISDOM has weight 0 but may still be upgraded: it counts 1. EXPERT ESTATES is out.
    const int32_t first = Pick(expected, {{SECSK_WISDOM, 1}});
    // The first offer is an upgrade and the second a skill the hero does not know yet: luck comes
    // up in 3 of 8 cases and archery in 5.
    const int32_t second = Pick(expected, {{SECSK_LUCK, 3}, {SECSK_ARCHERY, 5}});
    const iNewLevelInfo info = hero->NextLevelInfo();
    EXPECT_EQ(info.primary, PRSKILL_POWER);
    EXPECT_EQ(info.first, first);
    EXPECT_EQ(info.second, second);
    // Equal states mean that the hero made exactly three draws: the primary skill and two offers.
    // An extra draw would shift the random results that follow.
    EXPECT_EQ(GameRand().State(), expected.State());
}

TEST_F(HeroLevelsTest, AHeroWithNoRoomIsOfferedUpgradesOnly) {
    SetSecondaryWeights({{SECSK_LUCK, 3}, {SECSK_PATHFINDING, 4}});
    struct Case {
        const char* what;
        std::vector<SECSKILL_LEVEL> levels;  // of eight skills, 0 .. 7
        // Whether a second offer is expected. With eight skills known it can come from another
        // upgrade but not from a new skill.
        bool two;
    };
    const Case cases[] = {
        {"all expert: nothing",
         {SSLVL_EXPERT, SSLVL_EXPERT, SSLVL_EXPERT, SSLVL_EXPERT, SSLVL_EXPERT, SSLVL_EXPERT, SSLVL_EXPERT,
          SSLVL_EXPERT},
         false},
        {"one below expert: that one",
         {SSLVL_EXPERT, SSLVL_EXPERT, SSLVL_EXPERT, SSLVL_EXPERT, SSLVL_ADVANCED, SSLVL_EXPERT, SSLVL_EXPERT,
          SSLVL_EXPERT},
         false},
        {"two below expert: both",
         {SSLVL_BASIC, SSLVL_EXPERT, SSLVL_EXPERT, SSLVL_EXPERT, SSLVL_EXPERT, SSLVL_EXPERT, SSLVL_EXPERT,
          SSLVL_ADVANCED},
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The same hero serves all the cases, so the levels of the last one must go first.
        hero->SecSkills().Reset();
        // Collects the skills that can still rise. The offers must come from this list, whichever
        // of them is drawn.
        std::vector<int32_t> below;
        for (size_t i = 0; i < c.levels.size(); ++i) {
            hero->SecSkills().Set(static_cast<SECONDARY_SKILLS>(i), c.levels[i]);
            if (c.levels[i] != SSLVL_EXPERT) below.push_back(static_cast<int32_t>(i));
        }
        const uint32_t before = GameRand().State();
        const iNewLevelInfo info = hero->NextLevelInfo();
        EXPECT_EQ(info.primary, PRSKILL_POWER) << "the primary skill rises anyway";
        if (below.empty()) {
            EXPECT_EQ(info.first, -1);
        } else {
            EXPECT_NE(std::find(below.begin(), below.end(), info.first), below.end());
        }
        if (c.two) {
            EXPECT_NE(info.second, info.first);
            EXPECT_NE(std::find(below.begin(), below.end(), info.second), below.end());
        } else {
            EXPECT_EQ(info.second, -1) << "no new skill past eight";
        }
        iRandomGen expected(before);
        // One draw without upgrades, two with one and three with two. The replay can leave out the
        // bounds, as a draw moves the state by one step whatever its range.
        for (size_t n = 0; n < 1 + std::min<size_t>(below.size(), 2); ++n) expected.Rand();
        EXPECT_EQ(GameRand().State(), expected.State()) << "one draw for the primary skill, one per offer";
    }
}

TEST_F(HeroLevelsTest, ANewHeroIsOfferedTwoDifferentNewSkills) {
    SetSecondaryWeights({{SECSK_LUCK, 1}, {SECSK_ARCHERY, 1}});
    // Several seeds, because with a single one two equal offers might just not happen to come up.
    for (uint32_t s : {1u, 2u, 3u, 4u}) {
        GameRand().SetState(s);
        const iNewLevelInfo info = hero->NextLevelInfo();
        EXPECT_TRUE(info.first == SECSK_LUCK || info.first == SECSK_ARCHERY);
        EXPECT_TRUE(info.second == SECSK_LUCK || info.second == SECSK_ARCHERY);
        EXPECT_NE(info.first, info.second) << s;
    }
    SetSecondaryWeights({});
    SetPrimaryWeights({0, 0, 0, 0});
    const uint32_t before = GameRand().State();
    // With both tables at zero each part of the answer is -1, the value for no offer.
    EXPECT_EQ(hero->NextLevelInfo(), (iNewLevelInfo{-1, -1, -1}));
    EXPECT_EQ(GameRand().State(), before) << "nothing to pick, nothing drawn";
}

TEST_F(HeroLevelsTest, AHeroNotAtTheScreenTakesEveryLevelAtOnceWithDrawnSkills) {
    SetSecondaryWeights({{SECSK_LUCK, 5}});
    Counter next;
    iRandomGen expected(GameRand().State());
    for (int draw = 0; draw < 6; ++draw) expected.Rand();  // per level: primary, one offer
    testing_support::ScriptedDialogs dialogs;
    // 3200 is the bound of level 4, so the levels at 1000, 2000 and 3200 are all taken in this one
    // call.
    hero->ReceiveExperience(3200, next.Make());
    EXPECT_EQ(hero->Experience(), 3200);
    EXPECT_EQ(hero->Level(), 4u);
    EXPECT_EQ(hero->ConstFurtSkills()[FSK_POWER], hero->Proto()->m_furtSkills[FSK_POWER] + 3);
    // Luck is the one skill with a weight, so it is new at the first level and an upgrade at the
    // next two. A lone offer is taken without a draw to choose, which keeps the count at 3 x 2 =
    // 6.
    EXPECT_EQ(hero->SecSkills().Entries(), (Skills{{SECSK_LUCK, SSLVL_EXPERT}})) << "learned, then raised twice";
    EXPECT_EQ(GameRand().State(), expected.State());
    // The follow-up runs once at the end of the chain and not once per level.
    EXPECT_EQ(next.fired, 1);
    EXPECT_FALSE(next.withDialog);
    EXPECT_TRUE(dialogs.Opened().empty());
}

TEST_F(HeroLevelsTest, OfTwoOffersTheDrawsLowestBitChooses) {
    SetSecondaryWeights({{SECSK_LUCK, 1}, {SECSK_ARCHERY, 1}});
    for (uint32_t s : {5u, 6u, 7u, 8u, 9u}) {
        // Init puts the hero back to its first level without skills, so each seed starts from the
        // same point.
        hero->Init(computer, iPoint(1, 1), 0, true);
        hero->SetExperience(0);
        GameRand().SetState(s);
        iRandomGen expected(s);
        expected.Rand();
        const int32_t first = Pick(expected, {{SECSK_LUCK, 1}, {SECSK_ARCHERY, 1}});
        const int32_t second = first == SECSK_LUCK ? SECSK_ARCHERY : SECSK_LUCK;
        // The second offer has one candidate left, so its result is known, but the draw still
        // happens and must be replayed.
        expected.Rand();
        // The fourth draw chooses: an odd number takes the second offer and an even one the first.
        const int32_t chosen = (expected.Rand() & 1) ? second : first;
        hero->ReceiveExperience(1000, nullptr);
        EXPECT_EQ(hero->SecSkills().Entries(), (Skills{{static_cast<SECONDARY_SKILLS>(chosen), SSLVL_BASIC}})) << s;
        EXPECT_EQ(GameRand().State(), expected.State());
    }
}

TEST_F(HeroLevelsTest, ThePlayerAtTheScreenChoosesEachLevelInItsOwnDialog) {
    platform::ScopedAudioRecorder audio;
    SetSecondaryWeights({{SECSK_LUCK, 1}, {SECSK_ARCHERY, 1}});
    hero->Init(human, iPoint(1, 1), 0, true);
    hero->SetExperience(0);
    // Being human is not enough: the owner must also be the world's actor for the dialogs to open.
    game.World().SetActor(human);
    testing_support::ScriptedDialogs dialogs;
    Counter next;
    // 2000 points are enough for level 3, so two levels are due. The call returns with the first
    // dialog open and the rest of the chain waiting for its answer.
    hero->ReceiveExperience(2000, next.Make());
    EXPECT_EQ(Effects(*audio), (std::vector<std::string>{"PlayEffect sounds/exp.mp3 once -> 1"}));
    EXPECT_EQ(hero->Level(), 2u) << "one level at a time";
    auto* first = dialogs.TopAs<DialogController_NewLevel>();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->Hero(), hero);
    EXPECT_EQ(first->Primary(), PRSKILL_POWER);
    EXPECT_EQ(first->OfferCount(), 2);
    EXPECT_EQ(first->Value(), -1) << "no choice until answered";
    // Read before the answer, which closes this dialog and opens the one for the next level.
    const int32_t secondOffer = first->SecondOffer();
    EXPECT_EQ(next.fired, 0);

    // The value 1 takes the second offer, as offers are numbered from 0. The answer also carries
    // the chain on to level 3.
    ASSERT_TRUE(dialogs.Answer(1, 1));
    EXPECT_EQ(hero->SecSkills().Entries(), (Skills{{static_cast<SECONDARY_SKILLS>(secondOffer), SSLVL_BASIC}}));
    EXPECT_EQ(hero->Level(), 3u);
    auto* again = dialogs.TopAs<DialogController_NewLevel>();
    ASSERT_NE(again, nullptr) << "the next level's dialog";
    EXPECT_EQ(next.fired, 0);

    ASSERT_TRUE(dialogs.Answer(1, -1));
    EXPECT_EQ(hero->SecSkills().Count(), 1u) << "no choice, no skill";
    EXPECT_EQ(dialogs.OpenCount(), 0u);
    EXPECT_EQ(next.fired, 1);
    EXPECT_FALSE(next.withDialog);
    // The primary skill rose at both levels, although the second answer took no secondary skill.
    EXPECT_EQ(hero->ConstFurtSkills()[FSK_POWER], hero->Proto()->m_furtSkills[FSK_POWER] + 2);
    EXPECT_EQ(dialogs.Opened().size(), 2u);
}

TEST_F(HeroLevelsTest, ThePlayerAtTheScreenHearsExperienceThatBringsNoLevel) {
    platform::ScopedAudioRecorder audio;
    hero->Init(human, iPoint(1, 1), 0, true);
    hero->SetExperience(0);
    game.World().SetActor(human);
    testing_support::ScriptedDialogs dialogs;
    Counter next;
    // 10 points are far below the 1000 of level 2, so no dialog opens and the follow-up runs at
    // once. The sound belongs to the experience and not to the level.
    hero->ReceiveExperience(10, next.Make());
    EXPECT_EQ(Effects(*audio), (std::vector<std::string>{"PlayEffect sounds/exp.mp3 once -> 1"}));
    EXPECT_EQ(next.fired, 1);
    EXPECT_EQ(dialogs.OpenCount(), 0u);

    // Now both the actor and the hero's owner are null. Comparing the two alone would take them
    // for the same player and play the sound.
    game.World().SetActor(nullptr);
    LooseHero(nullptr)->ReceiveExperience(10, nullptr);
    EXPECT_EQ(Effects(*audio).size(), 1u) << "an ownerless hero is nobody's at the screen";
}

TEST_F(HeroLevelsTest, AHeroWithoutExperienceKeepsItsPointsButTheChainGoesOn) {
    // The hero refuses the points, but whoever waits on the follow-up must still be called, or the
    // events behind it would stop.
    hero->SetNoExperience(true);
    Counter next;
    hero->ReceiveExperience(5000, next.Make());
    EXPECT_EQ(hero->Experience(), 0);
    EXPECT_EQ(hero->Level(), 1u);
    EXPECT_EQ(next.fired, 1);
    hero->ReceiveExperience(5000, nullptr);  // no follow-up is fine
}

TEST_F(HeroLevelsTest, LevelsAndExperienceFromOutsideStayInBounds) {
    testing_support::LogCapture log;
    // Levels below 1 or above the last are moved to the nearest allowed one, and each correction
    // is logged.
    hero->SetLevel(0);
    EXPECT_EQ(hero->Level(), 1u);
    hero->SetLevel(UINT32_MAX);
    EXPECT_EQ(hero->Level(), iHero::kMaxLevel);
    ASSERT_EQ(log.Count(40, "vd"), 2u);
    EXPECT_EQ(log.Find(40)[1].message, "hero level 4294967295 out of 1 to " + std::to_string(iHero::kMaxLevel) + ": " +
                                           std::to_string(iHero::kMaxLevel) + " taken");

    hero->SetExperience(INT32_MAX - 5);
    Counter next;
    // The plain sum would pass the 32-bit limit and turn negative, so the addition has to stop at
    // INT32_MAX.
    hero->ReceiveExperience(INT32_MAX, next.Make());
    EXPECT_EQ(hero->Experience(), INT32_MAX) << "held, not wrapped";
    EXPECT_EQ(hero->Level(), iHero::kMaxLevel) << "no level past the last";
    EXPECT_FALSE(hero->ReachNextLevel());
    EXPECT_EQ(hero->TNLPerc(), 100) << "nothing left to reach";
    EXPECT_EQ(next.fired, 1);

    hero->SetLevel(1);
    hero->SetExperience(0);
    // Starts from level 1 this time, so the chain itself has to find its end. The last level's
    // bound still fits into the experience, and the one after it does not.
    hero->ReceiveExperience(INT32_MAX, nullptr);
    EXPECT_EQ(hero->Level(), iHero::kMaxLevel) << "every level up to the last, then it stops";
}

TEST_F(HeroLevelsTest, ALevelUpAnswerOutsideTheOffersChoosesNothing) {
    SetSecondaryWeights({{SECSK_LUCK, 1}});
    // A single offer: luck is number 0, and the -1 marks the second place as empty.
    const iNewLevelInfo info{PRSKILL_POWER, SECSK_LUCK, -1};
    testing_support::LogCapture log;
    DialogController_NewLevel dialog(hero, info.primary, info.first, info.second);
    dialog.SetValue(2);
    Counter next;
    // The callbacks are fired directly, without an open dialog, because a real dialog would hardly
    // give such answers. The value 2 lies past both offer places.
    Fire(gCallbackMgr.HeroNewLevelDlgCallback(hero, info, next.Make()), &dialog);
    // Without a dialog there is no value to read, and the answer counts as -2. The follow-up is
    // null here, so the single call counted below comes from the line before.
    Fire(gCallbackMgr.HeroNewLevelDlgCallback(hero, info, nullptr), nullptr);
    ASSERT_EQ(log.Count(40, "vd"), 2u);
    EXPECT_EQ(log.Find(40)[0].message, "level-up answer 2 names no offer: no skill chosen");
    EXPECT_EQ(log.Find(40)[1].message, "level-up answer -2 without its dialog: no skill chosen");
    EXPECT_EQ(hero->SecSkills().Count(), 0u);
    EXPECT_EQ(next.fired, 1) << "the chain goes on";

    // The same dialog with a valid answer: 0 takes the first offer, which shows that the refusals
    // above were due to the values.
    dialog.SetValue(0);
    Fire(gCallbackMgr.HeroNewLevelDlgCallback(hero, info, nullptr), &dialog);
    EXPECT_EQ(hero->SecSkills().Entries(), (Skills{{SECSK_LUCK, SSLVL_BASIC}}));
    EXPECT_EQ(dialog.Describe().toUTF().Std(), "NewLevel: primary 2, offers 2 and -1");
}

}  // namespace
