// The visitable kinds that boost, teach and guide heroes, visited by a hero at the
// screen (through scripted dialogs) and by a computer player's hero.
#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "core/SpellDesc.h"
#include "game/ScreenDialogs.h"
#include "objects/VisitTestBed.h"
#include "support/LogCapture.h"
#include "world/WeekDesc.h"

namespace {

using testing_support::LogCapture;

// Checks what a hero gains from each kind of place, how a repeat visit is treated and which
// dialogs appear. A typical test registers a prototype, places an object made from it and calls
// Activate, with true for a hero at the screen and false for the computer's hero. Dialogs opened
// at the screen have to be answered before the next step, while computer visits must leave the
// list of opened dialogs as it was. The mark of a visit may sit on the object, among the hero's
// enchantments or with the player, and several tests tell these apart.
class HeroKindsTest : public testing_support::VisitTest {
protected:
    // The visit of a hero at the screen, its dialogs answered until none is left.
    void VisitAndClose(iVisCnst* cnst, iHero* hero) {
        cnst->Activate(hero, true);
        // Ten answers at most: a dialog that keeps opening another one ends the loop instead of
        // hanging the test.
        for (int guard = 0; guard < 10 && dialogs.OpenCount() > 0; ++guard)
            dialogs.Answer(DialogController::RESULT_YES);
    }
    // Looks for a mark by its provider alone, whatever skill, duration or value the enchantment
    // carries.
    static bool HasEnchantment(const iHero* hero, int32_t provider) {
        for (const iEnchItem& e : hero->Enchantments().Items())
            if (e.provider == provider) return true;
        return false;
    }
};

// ---- Stable and mana source ------------------------------------------------------------------

TEST_F(HeroKindsTest, AStableGivesMovesUntilTheWeekEndsAndMarksEveryStable) {
    auto* proto = Proto<iVisCnstT_Stable>(L"stable", int16_t{300});
    iVisCnst* first = Place(proto, {5, 5});
    iVisCnst* second = Place(proto, {8, 8});
    knight->SetMoves(1000);
    const int32_t logistics = knight->VarFurtSkills()[FSK_LOGISTICS];
    // The boost waits for the answer: moves are still 1000 while the message is open and become
    // 1000 + 300 once it is closed.
    first->Activate(knight, true);
    EXPECT_EQ(knight->Moves(), 1000) << "the boost follows the message";
    dialogs.Answer(DialogController::RESULT_YES);
    EXPECT_EQ(knight->Moves(), 1300);
    EXPECT_EQ(knight->VarFurtSkills()[FSK_LOGISTICS], logistics + 300);
    ASSERT_EQ(knight->Enchantments().Count(), 1u);
    // The provider is the kind VCNST_STABLE and not this one object or its template, which is why
    // the second stable turns the knight away.
    EXPECT_EQ(knight->Enchantments().Items()[0], (iEnchItem{VCNST_STABLE, FSK_LOGISTICS, ENDUR_NEXTWEEK, 300}));

    second->Activate(knight, true);
    EXPECT_EQ(dialogs.Opened(), (Lines{"Text: Old Place / You look around", "Text: Old Place / You were here"}));
    dialogs.Answer(DialogController::RESULT_YES);
    EXPECT_EQ(knight->Moves(), 1300);

    // The week takes the mark away: the stable gives again.
    knight->Enchantments().RemoveAll(ENDUR_NEXTWEEK);
    second->NewWeek(iWeekDesc());
    EXPECT_FALSE(second->Visited(knight));
    VisitAndClose(second, knight);
    EXPECT_EQ(knight->Moves(), 1600);
}

TEST_F(HeroKindsTest, AComputerHeroTakesABoostOnlyWhileItHasNotVisited) {
    iVisCnst* stable = Place(Proto<iVisCnstT_Stable>(L"stable", int16_t{300}), {5, 5});
    iVisCnst* spring = Place(Proto<iVisCnstT_ManaSource>(L"spring", int16_t{2}), {8, 8});
    // Added knowledge makes sure the hero has a mana maximum above zero; otherwise twice the
    // maximum would still be 0 and the check would prove nothing.
    robot->AddConstFurtSkill(FSK_KNOWLEDGE, 2);
    ASSERT_GT(robot->MaxManaPts(), 0);
    robot->SetMoves(1000);
    robot->SetManaPts(0);
    stable->Activate(robot, false);
    spring->Activate(robot, false);
    EXPECT_EQ(robot->Moves(), 1300);
    EXPECT_EQ(robot->ManaPts(), robot->MaxManaPts() * 2);
    // Mana is emptied again so that a second gift would show; it has to stay at 0.
    robot->SetManaPts(0);
    stable->Activate(robot, false);
    spring->Activate(robot, false);
    EXPECT_EQ(robot->Moves(), 1300);
    EXPECT_EQ(robot->ManaPts(), 0);
    // One mark comes from the stable and one from the spring; the refused visits must not add
    // more.
    EXPECT_EQ(robot->Enchantments().Count(), 2u);
    EXPECT_TRUE(dialogs.Opened().empty());
}

TEST_F(HeroKindsTest, AManaSourceRaisesManaToItsFactorOncePerTemplateAWeek) {
    auto* spring = Proto<iVisCnstT_ManaSource>(L"spring", int16_t{2});
    auto* well = Proto<iVisCnstT_ManaSource>(L"well", int16_t{1});
    iVisCnst* a = Place(spring, {5, 5});
    iVisCnst* b = Place(spring, {6, 6});
    iVisCnst* c = Place(well, {7, 7});
    // Brings knowledge to exactly 3 whatever the knight started with, so that the maximum is the
    // 30 checked below.
    knight->AddConstFurtSkill(FSK_KNOWLEDGE, 3 - knight->FurtSkill(FSK_KNOWLEDGE));
    const int32_t max = knight->MaxManaPts();
    ASSERT_EQ(max, 30);
    knight->SetManaPts(12);
    VisitAndClose(a, knight);
    // The spring sets mana to factor times maximum, 2 * 30 = 60; it does not add that to the 12
    // the knight had, which would give 72.
    EXPECT_EQ(knight->ManaPts(), 60);
    // The mark's provider is the template id with the bit 0x8000 set, so it covers both springs
    // but not the well.
    EXPECT_TRUE(HasEnchantment(knight, spring->Id() | 0x8000));
    EXPECT_TRUE(b->Visited(knight)) << "the same template";
    EXPECT_FALSE(c->Visited(knight)) << "another template";

    // Mana above what the source gives is kept.
    knight->SetManaPts(max * 3);
    VisitAndClose(c, knight);
    EXPECT_EQ(knight->ManaPts(), max * 3);
    EXPECT_TRUE(c->Visited(knight));
    EXPECT_EQ(dialogs.Opened(), (Lines{"Text: Old Place / You look around", "Text: Old Place / You look around"}));
    // On the object, ManaPts is the factor from its prototype and not an amount of mana.
    EXPECT_EQ(dynamic_cast<iVisCnst_ManaSource*>(a)->ManaPts(), 2);
}

// ---- Morale and luck, primary skills ---------------------------------------------------------

TEST_F(HeroKindsTest, AMoraleAndLuckModifierMarksTheHeroUntilItsNextBattle) {
    // Only the second value, luck, is not zero, so there is a single reward and a single mark; the
    // zero for morale leaves neither.
    auto* proto = Proto<iVisCnstT_MLModifier>(L"idol", int8_t{0}, int8_t{1});
    iVisCnst* idol = Place(proto);
    const int32_t luck = knight->FurtSkill(FSK_LUCK);
    idol->Activate(knight, true);
    ASSERT_EQ(dialogs.Opened(), Lines{"Rewards: Old Place / You look around (1 items)"});
    // Unlike the stable's moves, the luck is already there while the dialog is still open.
    EXPECT_EQ(knight->FurtSkill(FSK_LUCK), luck + 1);
    ASSERT_EQ(knight->Enchantments().Count(), 1u);
    EXPECT_EQ(knight->Enchantments().Items()[0],
              (iEnchItem{static_cast<int32_t>(proto->Id() | 0x8000), FSK_LUCK, ENDUR_NEXTBATTLE, 1}));
    dialogs.Answer(DialogController::RESULT_YES);
    EXPECT_EQ(dialogs.OpenCount(), 0u);
    EXPECT_TRUE(idol->VisitedBy().empty()) << "the mark is the hero's";

    idol->Activate(knight, true);
    EXPECT_EQ(dialogs.Opened().back(), "Text: Old Place / You were here");
    // The refused visit must not stack a second enchantment on top of the first.
    EXPECT_EQ(knight->Enchantments().Count(), 1u);

    // A computer hero gets both marks and no dialog.
    auto* both = Proto<iVisCnstT_MLModifier>(L"altar", int8_t{2}, int8_t{-1});
    Place(both, {8, 8})->Activate(robot, false);
    EXPECT_EQ(robot->Enchantments().Count(), 2u);
    EXPECT_EQ(dialogs.Opened().size(), 2u);
}

TEST_F(HeroKindsTest, APrimarySkillModifierGivesItsSkillsOncePerHeroTemplate) {
    iVisCnst* arena = Place(Proto<iVisCnstT_PSModifier>(L"arena", std::array<int32_t, PRSKILL_COUNT>{2, 0, 0, 1}));
    // This is a copy by value, so it keeps the skills as they were before the arena changes them.
    const iFurtSkills before = knight->ConstFurtSkills();
    arena->Activate(knight, true);
    ASSERT_EQ(dialogs.Opened(), Lines{"Rewards: Old Place / You look around (2 items)"});
    const auto* shown = dialogs.TopAs<DialogController_Rewards>();
    ASSERT_NE(shown, nullptr);
    // Of the four values {2, 0, 0, 1} only the first and last become rewards, in the order of the
    // skills.
    EXPECT_EQ(shown->Rewards()[0].m_fParam, FSK_ATTACK);
    EXPECT_EQ(shown->Rewards()[1].m_fParam, FSK_KNOWLEDGE);
    EXPECT_EQ(knight->ConstFurtSkills()[FSK_ATTACK], before[FSK_ATTACK] + 2);
    EXPECT_EQ(knight->ConstFurtSkills()[FSK_KNOWLEDGE], before[FSK_KNOWLEDGE] + 1);
    dialogs.Answer(DialogController::RESULT_YES);

    arena->Activate(knight, true);
    EXPECT_EQ(dialogs.Opened().back(), "Text: Old Place / You were here");
    EXPECT_EQ(knight->ConstFurtSkills()[FSK_ATTACK], before[FSK_ATTACK] + 2);

    // Two visits in a row may raise attack by 2 in total, not by 4.
    const int32_t attack = robot->ConstFurtSkills()[FSK_ATTACK];
    arena->Activate(robot, false);
    arena->Activate(robot, false);
    EXPECT_EQ(robot->ConstFurtSkills()[FSK_ATTACK], attack + 2);
}

// ---- Experience ------------------------------------------------------------------------------

TEST_F(HeroKindsTest, AGazeboGivesAThousandAndTheHerosLearningShareOfIt) {
    struct Case {
        int32_t learning;
        bool noExperience;
        int32_t gained;
        int32_t shown;
    };
    // The learning skill is a percentage added on top: 15 gives 1000 + 150 = 1150. A hero barred
    // from experience is shown 0 and gains 0.
    const Case cases[] = {{0, false, 1000, 1000}, {10, false, 1100, 1100}, {15, false, 1150, 1150}, {0, true, 0, 0}};
    auto* proto = Proto<iVisCnstT_Gazebo>(L"gazebo");
    // The counter gives each case its own hero id and its own cells, from student2 at (2,8) with a
    // gazebo at (2,9) up to student5.
    int32_t x = 2;
    for (const Case& c : cases) {
        iHero* hero = PlaceHero(L"student" + std::to_wstring(x), red, {x, 8});
        hero->AddConstFurtSkill(FSK_LEARNING, c.learning);
        hero->SetNoExperience(c.noExperience);
        iVisCnst* gazebo = Place(proto, {x, 9});
        ++x;
        // The gain is measured against this value, so the check does not depend on what a new hero
        // starts with.
        const int32_t experience = hero->Experience();
        gazebo->Activate(hero, true);
        auto* shown = dialogs.TopAs<DialogController_Rewards>();
        ASSERT_NE(shown, nullptr) << c.learning;
        ASSERT_EQ(shown->Rewards().Count(), 1u);
        EXPECT_EQ(shown->Rewards()[0].m_type, RIT_EXPERIENCE);
        EXPECT_EQ(shown->Rewards()[0].m_sParam, c.shown) << c.learning;
        // The experience has already been added while the rewards dialog is open.
        EXPECT_EQ(hero->Experience(), experience + c.gained) << c.learning;
        while (dialogs.OpenCount() > 0) dialogs.Answer(DialogController::RESULT_YES);
        gazebo->Activate(hero, true);
        EXPECT_EQ(dialogs.Opened().back(), "Text: Old Place / You were here");
        // Closing the refusal lets the next case find its own rewards dialog on top.
        dialogs.Answer(DialogController::RESULT_YES);
    }
}

TEST_F(HeroKindsTest, ATreeOfKnowledgeGivesWhatIsMissingToTheNextLevel) {
    iVisCnst* tree = Place(Proto<iVisCnstT_TreeOfKnowledge>(L"tree"));
    // Some experience beforehand means the tree has to work out a remainder instead of handing
    // over a fixed sum.
    knight->ReceiveExperience(10, nullptr);
    const uint32_t level = knight->Level();
    const int32_t missing = static_cast<int32_t>(iHero::LevelBound(level + 1)) - knight->Experience();
    ASSERT_GT(missing, 0);
    tree->Activate(knight, true);
    auto* shown = dialogs.TopAs<DialogController_Rewards>();
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(shown->Rewards()[0].m_sParam, missing);
    // The total lands exactly on the bound of the next level, neither short of it nor past it.
    EXPECT_EQ(knight->Experience(), static_cast<int32_t>(iHero::LevelBound(level + 1)));
    while (dialogs.OpenCount() > 0) dialogs.Answer(DialogController::RESULT_YES);
    // The level is compared only after all dialogs are closed, because gaining one may open
    // further dialogs.
    EXPECT_EQ(knight->Level(), level + 1);
    const int32_t now = knight->Experience();
    tree->Activate(knight, true);
    EXPECT_EQ(dialogs.Opened().back(), "Text: Old Place / You were here");
    EXPECT_EQ(knight->Experience(), now);
}

// ---- Witch hut -------------------------------------------------------------------------------

TEST_F(HeroKindsTest, AWitchHutTeachesItsSkillToAHeroWithRoomForIt) {
    auto* proto = Proto<iVisCnstT_WitchHut>(L"witch");
    auto* hut = Place<iVisCnst_WitchHut>(proto);
    ASSERT_NE(hut, nullptr);
    // The skill is set by hand in place of the random draw, so the expected texts are fixed.
    hut->SetSkill(SECSK_LUCK);
    iWideString text;
    // Before a hero of the player has been here, the popup must not give the skill away.
    EXPECT_FALSE(hut->CustomPopupText(knight, text));

    hut->Activate(knight, true);
    ASSERT_EQ(dialogs.Opened().size(), 1u);
    // The search starts at the colon, so the kind of dialog printed before it is left open; the
    // next line checks that through the cast.
    EXPECT_NE(dialogs.Opened()[0].find(": Old Place / You learn Luck"), std::string::npos) << dialogs.Opened()[0];
    EXPECT_EQ(dialogs.TopAs<DialogController_Glyph>()->Text2(), iWideString(L"Luck"));
    EXPECT_EQ(knight->SecSkills().SkillLevel(SECSK_LUCK), SSLVL_BASIC);
    dialogs.Answer(DialogController::RESULT_YES);
    EXPECT_TRUE(hut->CustomPopupText(knight, text));
    EXPECT_EQ(text, iWideString(L"Luck"));

    hut->Activate(knight, true);
    // Having learned from the hut, the knight gets the same sentence as a plain text, not the
    // message that the skill cannot be learned.
    EXPECT_EQ(dialogs.Opened().back(), "Text: Old Place / You learn Luck");
    dialogs.Answer(DialogController::RESULT_YES);

    // A hero that has the skill, or eight skills, learns nothing.
    iHero* lucky = PlaceHero(L"lucky", red, {2, 2});
    lucky->SecSkills().Set(SECSK_LUCK, SSLVL_ADVANCED);
    // This hero lacks luck but has no free place: eight skills from SECSK_LEARNING on are set, and
    // luck is not among them, as the -1 below confirms.
    iHero* busy = PlaceHero(L"busy", red, {3, 3});
    for (int32_t s = SECSK_LEARNING; s < SECSK_LEARNING + 8; ++s)
        busy->SecSkills().Set(static_cast<SECONDARY_SKILLS>(s), SSLVL_BASIC);
    for (iHero* hero : {lucky, busy}) {
        hut->Activate(hero, true);
        EXPECT_EQ(dialogs.Opened().back(), "Text: Old Place / You cannot learn Luck");
        dialogs.Answer(DialogController::RESULT_YES);
    }
    // The hut teaches the basic level, so giving it to this hero would have lowered the advanced
    // skill.
    EXPECT_EQ(lucky->SecSkills().SkillLevel(SECSK_LUCK), SSLVL_ADVANCED);
    EXPECT_EQ(busy->SecSkills().SkillLevel(SECSK_LUCK), -1);
    EXPECT_EQ(busy->SecSkills().Count(), 8u);

    // A computer hero learns it without a word.
    hut->Activate(robot, false);
    EXPECT_EQ(robot->SecSkills().SkillLevel(SECSK_LUCK), SSLVL_BASIC);
    // Every visit leaves an entry, refused ones included: the knight twice, then lucky and busy,
    // all red, and last the computer's hero for blue.
    EXPECT_EQ(hut->VisitingPlayers(), (std::vector<PLAYER_ID>{PID_RED, PID_RED, PID_RED, PID_RED, PID_BLUE}));
}

TEST_F(HeroKindsTest, AWitchHutNeverDrawsLeadershipOrNecromancy) {
    auto* proto = Proto<iVisCnstT_WitchHut>(L"witch");
    std::vector<bool> drawn(SECSK_COUNT, false);
    for (uint32_t seed = 1; seed <= 400; ++seed) {
        // Seeding anew for each object makes the 400 draws the same on every run, so a failure can
        // be repeated.
        GameRand().SetState(seed);
        // The hut is not placed in the world and is destroyed at the end of each round; only its
        // skill is noted.
        std::unique_ptr<iVisCnst> cnst = proto->CreateObject({1, 1});
        cnst->InitFirstTime();
        const SECONDARY_SKILLS skill = dynamic_cast<iVisCnst_WitchHut*>(cnst.get())->Skill();
        // The range is checked first because the skill is used as an index into drawn.
        ASSERT_GE(skill, 0);
        ASSERT_LT(skill, SECSK_COUNT);
        drawn[static_cast<size_t>(skill)] = true;
    }
    EXPECT_FALSE(drawn[SECSK_LEADERSHIP]);
    EXPECT_FALSE(drawn[SECSK_NECROMANCY]);
    // Seeing these two skills drawn shows that the missing ones are left out on purpose and not
    // because the draw hardly varies.
    EXPECT_TRUE(drawn[SECSK_ESTATES]);
    EXPECT_TRUE(drawn[SECSK_ARMORER]);
}

// ---- Shrine ----------------------------------------------------------------------------------

TEST_F(HeroKindsTest, AShrineTeachesItsSpellToAHeroWiseEnough) {
    // All spells are moved to level 0 and Bless alone to level 2, so the shrine's draw has a
    // single candidate. Levels count from zero, hence 2 for the third.
    for (int s = 0; s < MSP_COUNT; ++s) SPELL_DESCRIPTORS[s].level = 0;
    SPELL_DESCRIPTORS[MSP_BLESS].level = 2;
    auto* proto = Proto<iVisCnstT_Shrine>(L"shrine", uint8_t{2});
    auto* shrine = Place<iVisCnst_Shrine>(proto);
    ASSERT_NE(shrine, nullptr);
    shrine->InitFirstTime();
    ASSERT_EQ(shrine->Spell(), MSP_BLESS) << "the only spell of the third level";

    // One point of wisdom is what separates the knight from the fool below, who gets the same text
    // with the refusal added.
    knight->AddConstFurtSkill(FSK_WISDOM, 1);
    shrine->Activate(knight, true);
    ASSERT_EQ(dialogs.Opened().size(), 1u);
    EXPECT_NE(dialogs.Opened()[0].find(": Old Place / You look around \"Bless\"."), std::string::npos)
        << dialogs.Opened()[0];
    EXPECT_TRUE(knight->SpellBook().HasSpell(MSP_BLESS));
    dialogs.Answer(DialogController::RESULT_YES);

    iHero* fool = PlaceHero(L"fool", red, {2, 2});
    shrine->Activate(fool, true);
    EXPECT_NE(dialogs.Opened().back().find(": Old Place / You look around \"Bless\". You lack wisdom."),
              std::string::npos)
        << dialogs.Opened().back();
    EXPECT_FALSE(fool->SpellBook().HasSpell(MSP_BLESS));
    dialogs.Answer(DialogController::RESULT_YES);

    // Every visit runs again, and the player's heroes see the spell's name on the map.
    shrine->Activate(knight, true);
    // Three dialogs for three visits: the knight gets one again although the spell is already in
    // the book.
    EXPECT_EQ(dialogs.Opened().size(), 3u);
    iWideString text;
    // The fool learned nothing but belongs to a player who has been here, so the name is shown.
    // Blue has not visited, and without a hero there is no player to ask.
    EXPECT_TRUE(shrine->CustomPopupText(fool, text));
    EXPECT_EQ(text, iWideString(L"Bless"));
    EXPECT_FALSE(shrine->CustomPopupText(robot, text));
    EXPECT_FALSE(shrine->CustomPopupText(nullptr, text));
}

// ---- Keymaster, obelisk, sign ----------------------------------------------------------------

TEST_F(HeroKindsTest, AKeymasterGivesItsKeyAtEveryVisit) {
    iVisCnst* keys = Place(Proto<iVisCnstT_Keymaster>(L"keys", uint8_t{PID_GREEN}));
    EXPECT_FALSE(keys->Visited(knight));
    for (int visit = 0; visit < 2; ++visit) {
        keys->Activate(knight, true);
        ASSERT_NE(dialogs.TopAs<DialogController_Glyph>(), nullptr);
        // Even the first visit shows this text, so it says nothing about whether the player had
        // the key before.
        EXPECT_EQ(dialogs.TopAs<DialogController_Glyph>()->Text(), iWideString(L"You were here"));
        dialogs.Answer(DialogController::RESULT_YES);
    }
    EXPECT_EQ(dialogs.Opened().size(), 2u);
    EXPECT_TRUE(red->HasKey(PID_GREEN));
    // Whether the place was visited depends on the player holding the key: the object's own list
    // stays empty, and blue, without the key, counts as not having been here.
    EXPECT_TRUE(keys->Visited(knight));
    EXPECT_FALSE(keys->Visited(robot));
    EXPECT_TRUE(keys->VisitedBy().empty());
    keys->Activate(robot, false);
    EXPECT_TRUE(blue->HasKey(PID_GREEN));
}

TEST_F(HeroKindsTest, AnObeliskOpensOnePieceOfThePuzzleForEachPlayerOnce) {
    // The world's number of obelisks is the total the puzzle dialog reports, so it is set before
    // the visit.
    World().SetObeliskCount(3);
    iVisCnst* obelisk = Place(Proto<iVisCnstT_Obelisk>(L"obelisk"));
    obelisk->Activate(knight, true);
    // Closing the message is what brings up the puzzle, now with 1 piece of 3 open.
    dialogs.Answer(DialogController::RESULT_YES);
    ASSERT_NE(dialogs.TopAs<DialogController_Puzzle>(), nullptr);
    EXPECT_EQ(dialogs.TopAs<DialogController_Puzzle>()->Opened(), 1u);
    EXPECT_EQ(dialogs.TopAs<DialogController_Puzzle>()->Total(), 3u);
    dialogs.Answer(DialogController::RESULT_YES);
    EXPECT_EQ(red->OpenedObelisks(), 1);

    // A second hero of the same player is turned away, since the obelisk counts per player and not
    // per hero.
    iHero* squire = PlaceHero(L"squire", red, {2, 2});
    obelisk->Activate(squire, true);
    EXPECT_EQ(dialogs.Opened().back(), "Text: Old Place / You were here");
    dialogs.Answer(DialogController::RESULT_YES);
    // Taking the visit back has no effect here; otherwise red could open another piece at the same
    // obelisk.
    obelisk->Unvisit(knight);
    EXPECT_TRUE(obelisk->Visited(knight));

    obelisk->Activate(robot, false);
    obelisk->Activate(robot, false);
    EXPECT_EQ(blue->OpenedObelisks(), 1) << "a computer player opens it once too";
    EXPECT_EQ(red->OpenedObelisks(), 1);
    // The three are the knight's message, the puzzle and the squire's refusal; the computer's
    // visits opened none.
    EXPECT_EQ(dialogs.Opened().size(), 3u);
}

TEST_F(HeroKindsTest, ASignpostShowsItsTextsAndNothingElse) {
    // The prototype has to be registered before the object is read, because the record names it by
    // ProtoId.
    Proto<iVisCnstT_Sign>(L"sign");
    iVisCnst* sign = PlaceRead({{L"ProtoId", L"sign"}, {L"x", L"5"}, {L"y", L"5"}, {L"CustomMessage", L"1"}});
    ASSERT_NE(sign, nullptr);
    // The text is tied to the object just made, so it can only be added after reading and must be
    // there before the visit.
    AddText(TET_VIS_INTROMSG, sign, L"North: the sea");
    sign->Activate(knight, true);
    dialogs.Answer(DialogController::RESULT_YES);
    EXPECT_EQ(dialogs.Opened(), Lines{"Text:  / North: the sea"});
    EXPECT_TRUE(sign->Visited(knight));
    sign->Activate(knight, true);
    EXPECT_EQ(dialogs.Opened().size(), 1u) << "read once, the sign has no more to say";
}

}  // namespace
