/*
 * Tests the registry that numbers artifacts and draws random ones, and the artifact prototypes it
 * holds. The registry tests fill a manager of their own through add, then compare its random
 * choices with a second generator started from the same state, which pins both the artifact chosen
 * and the number of draws spent. The prototype tests build artifacts directly, without a manager.
 * The tests of the ultimate artifact share a fixture, because its bonuses, texts and sprites come
 * from global tables and managers.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "catalogue/ArtifactMgr.h"
#include "core/HeroDesc.h"
#include "core/Random.h"
#include "core/Settings.h"
#include "core/TextMgr.h"
#include "game/GameState.h"
#include "platform/KeyValueStore.h"
#include "resources/DeviceMgr.h"
#include "resources/SpriteMgr.h"
#include "support/LogCapture.h"
#include "support/SeededRandom.h"
#include "support/TempDir.h"

namespace {

// The two properties that the registry tests vary; Make gives all the others fixed values.
struct Art {
    const wchar_t* id;
    uint32_t level;
};

// Any kind would do here, as the registry tests look only at the id and the level. The caller owns
// the result until it is moved into add.
std::unique_ptr<iArtT> Make(const Art& art) {
    return std::make_unique<iArtT_NegSphere>(art.id, L"NAME", L"DESC", art.level, AAT_HEAD, 0, SECSK_NONE);
}

// Adds in list order, so in an empty manager the position in the list is the numeric id. A failed
// ASSERT_TRUE leaves only this helper: the calling test is marked as failed but runs on.
void Fill(iArtifactMgr& mgr, const std::vector<Art>& arts) {
    for (const Art& art : arts) ASSERT_TRUE(mgr.add(Make(art), art.id).taken);
}

TEST(ArtifactManager, NumbersArtifactsInOrderAndFreesARefusedDuplicate) {
    iArtifactMgr mgr;
    testing_support::LogCapture log;
    const auto first = mgr.add(Make({L"sword", 1}), L"sword");
    const auto second = mgr.add(Make({L"shield", 2}), L"shield");
    EXPECT_TRUE(first.taken);
    EXPECT_EQ(first.id, 0);
    EXPECT_TRUE(second.taken);
    EXPECT_EQ(second.id, 1);
    EXPECT_EQ(log.Problems(), 0u);

    // Kept to show that the refused second sword neither replaces nor alters the first: the
    // pointer stays the same and the level stays 1, not 3.
    const iArtT* stored = mgr[0];
    const auto again = mgr.add(Make({L"sword", 3}), L"sword");
    EXPECT_FALSE(again.taken);
    // A duplicate is answered with the id of the artifact that already has the name. A refusal
    // because the ids have run out gives kNoArtifact instead, so the id tells the two apart.
    EXPECT_EQ(again.id, 0);
    EXPECT_EQ(mgr.Count(), 2u);
    EXPECT_EQ(mgr[0], stored);
    EXPECT_EQ(mgr[0]->Level(), 1u);
    ASSERT_EQ(log.Records().size(), 1u);
    EXPECT_EQ(log.Records()[0].level, logkit::LEVEL_WARN);
    EXPECT_EQ(log.Records()[0].group, "resources_manager");
    EXPECT_EQ(log.Records()[0].message, "Artifact 'sword' already loaded");

    EXPECT_EQ(mgr.getId(L"shield"), 1);
    EXPECT_EQ(mgr.getId(L"axe"), iArtifactMgr::kNoArtifact);
}

TEST(ArtifactManager, IdsThatNameNoArtifactGiveNothing) {
    iArtifactMgr mgr;
    Fill(mgr, {{L"a", 1}});
    EXPECT_NE(mgr[0], nullptr);
    EXPECT_EQ(mgr[1], nullptr);
    EXPECT_EQ(mgr[iArtifactMgr::kNoArtifact], nullptr);
    // The ultimate artifact comes with Init only.
    EXPECT_EQ(mgr[iArtifactMgr::kUltimateId], nullptr);

    // Cleanup has to empty the numbered list and the lookup by name together; a name left behind
    // would make the add below a duplicate.
    mgr.Cleanup();
    EXPECT_EQ(mgr.Count(), 0u);
    EXPECT_EQ(mgr[0], nullptr);
    EXPECT_EQ(mgr.getId(L"a"), iArtifactMgr::kNoArtifact);
    // Names are free again after a clean-up.
    EXPECT_TRUE(mgr.add(Make({L"a", 2}), L"a").taken);
}

TEST(ArtifactManager, RandomArtifactOfAnyLevelIsTheDrawModuloTheCount) {
    iArtifactMgr mgr;
    Fill(mgr, {{L"a", 1}, {L"b", 2}, {L"c", 2}});
    // Puts the game's generator, from which the manager draws, in the same state as the expected
    // one, so the two run in step.
    testing_support::SeededRandom seed(4242);
    iRandomGen expected(4242);
    for (int i = 0; i < 20; ++i) {
        const uint32_t v = expected.Rand();
        // Level 0 stands for any level, and the remainder is the id itself: a draw of 7 gives 7 %
        // 3 = 1, the artifact b.
        ASSERT_EQ(mgr.SelectRandomArtifact(0), v % 3) << i;
    }
    // Equal states after 20 choices mean that each choice took exactly one draw.
    EXPECT_EQ(GameRand().State(), expected.State());
}

TEST(ArtifactManager, RandomArtifactOfALevelDependsOnStringIdsNotOnReadingOrder) {
    const std::vector<Art> arts = {{L"dagger", 2}, {L"amulet", 2}, {L"crown", 3}, {L"boots", 2}, {L"ring", 1}};
    // Reversing the list changes the numeric ids: amulet, boots and dagger are 1, 3 and 0 in the
    // first manager but 3, 1 and 4 in the second. The results are therefore compared by string id,
    // not by number.
    std::vector<Art> reversed(arts.rbegin(), arts.rend());
    iArtifactMgr forward, backward;
    Fill(forward, arts);
    Fill(backward, reversed);

    // Level 2 in string-id order: amulet, boots, dagger.
    const std::vector<std::wstring> level2 = {L"amulet", L"boots", L"dagger"};
    for (uint32_t state : {1u, 2u, 77u, 31337u, 0xDEADBEEFu}) {
        iRandomGen expected(state);
        // The remainder picks from the sorted matches, not from the ids: a draw of 7 gives 7 % 3 =
        // 1, which is boots.
        const std::wstring want = level2[expected.Rand() % 3];
        testing_support::SeededRandom seed(state);
        const uint16_t a = forward.SelectRandomArtifact(2);
        EXPECT_EQ(GameRand().State(), expected.State());
        // The first choice has moved the generator on; without setting it back the second manager
        // would get another draw.
        GameRand().SetState(state);
        const uint16_t b = backward.SelectRandomArtifact(2);
        ASSERT_NE(forward[a], nullptr);
        ASSERT_NE(backward[b], nullptr);
        EXPECT_EQ(forward[a]->Id().ToStd(), want) << state;
        EXPECT_EQ(backward[b]->Id().ToStd(), want) << state;
    }
}

TEST(ArtifactManager, ASingleMatchIsChosenAndStillCostsOneDraw) {
    iArtifactMgr mgr;
    Fill(mgr, {{L"a", 1}, {L"b", 3}, {L"c", 1}});
    testing_support::SeededRandom seed(10);
    iRandomGen expected(10);
    // The value is of no use, as any draw modulo one match is 0. Only the step of the state
    // matters: leaving out the draw for a single match would shift every later random result.
    expected.Rand();
    EXPECT_EQ(mgr.SelectRandomArtifact(3), 1);
    EXPECT_EQ(GameRand().State(), expected.State());
}

TEST(ArtifactManager, NoQualifyingArtifactIsNoneWithoutADraw) {
    testing_support::SeededRandom seed(3);
    iArtifactMgr empty;
    EXPECT_EQ(empty.SelectRandomArtifact(0), iArtifactMgr::kNoArtifact);
    EXPECT_EQ(empty.SelectRandomArtifact(1), iArtifactMgr::kNoArtifact);
    iArtifactMgr mgr;
    Fill(mgr, {{L"a", 1}, {L"b", 2}});
    EXPECT_EQ(mgr.SelectRandomArtifact(4), iArtifactMgr::kNoArtifact);
    EXPECT_EQ(mgr.SelectRandomArtifact(5), iArtifactMgr::kNoArtifact);
    // The state is still the seed, so none of the four failed choices has drawn.
    EXPECT_EQ(GameRand().State(), 3u);
}

TEST(ArtifactManager, NumericIdsStopBelowTheUltimateArtifact) {
    iArtifactMgr mgr;
    // Takes each id from 0 to kUltimateId - 1. The names must differ, or add would refuse them as
    // duplicates before the ids run out. The next number belongs to the ultimate artifact, so one
    // more artifact has to be refused.
    for (int i = 0; i < iArtifactMgr::kUltimateId; ++i) {
        const iWideString id = iFormat(L"art%d", i);
        ASSERT_TRUE(mgr.add(std::make_unique<iArtT_Arrow>(id, L"N", L"D", 1, AAT_MISC, 0, SECSK_NONE), id).taken);
    }
    testing_support::LogCapture log;
    const auto refused = mgr.add(Make({L"one_too_many", 1}), L"one_too_many");
    EXPECT_FALSE(refused.taken);
    EXPECT_EQ(refused.id, iArtifactMgr::kNoArtifact);
    // Running out of ids is logged as an error, while a duplicate name is only a warning.
    EXPECT_EQ(log.Count(logkit::LEVEL_ERROR, "resources_manager"), 1u);
    EXPECT_EQ(mgr.getId(L"one_too_many"), iArtifactMgr::kNoArtifact);
}

TEST(ArtifactPrototype, KeepsItsFieldsAndStartsWithoutSprites) {
    iArtT_MagicSphere sphere(L"sphere", L"SPHERE_NAME", L"SPHERE_DESC", 4, AAT_NECK, 6, SECSK_WISDOM, 2);
    EXPECT_EQ(sphere.Id(), L"sphere");
    EXPECT_EQ(sphere.NameKey(), L"SPHERE_NAME");
    EXPECT_EQ(sphere.DescKey(), L"SPHERE_DESC");
    EXPECT_EQ(sphere.Type(), ARTT_MAGICSPHERE);
    EXPECT_EQ(sphere.Level(), 4u);
    EXPECT_EQ(sphere.Assign(), AAT_NECK);
    EXPECT_EQ(sphere.ReqLevel(), 6);
    EXPECT_EQ(sphere.ReqSecSkill(), SECSK_WISDOM);
    EXPECT_EQ(sphere.School(), 2u);
    EXPECT_EQ(sphere.CreatureBonus(), nullptr);

    for (auto scale : {RESOLUTION_1X, RESOLUTION_2X, RESOLUTION_4X})
        EXPECT_EQ(sphere.Sprite(scale), iSpriteMgr::kNoSprite);
    sphere.SetSprite(RESOLUTION_2X, 17);
    // Scale 5 is none of the three scales checked above. Setting it must be ignored: it is not
    // stored, and the sprite 17 set for 2x stays as it was.
    sphere.SetSprite(static_cast<RESOLUTION_SCALE>(5), 18);
    EXPECT_EQ(sphere.Sprite(RESOLUTION_2X), 17u);
    EXPECT_EQ(sphere.Sprite(static_cast<RESOLUTION_SCALE>(5)), iSpriteMgr::kNoSprite);
}

TEST(ArtifactPrototype, EveryMarkerKindCarriesItsOwnType) {
    struct Case {
        // The unique_ptr makes Case movable but not copyable. A plain array can be built from
        // temporaries, while a vector's initializer list would need copies.
        std::unique_ptr<iArtT> art;
        ART_TYPE type;
    };
    Case cases[] = {
        {std::make_unique<iArtT_NegSphere>(L"x", L"", L"", 1, AAT_HEAD, 0, SECSK_NONE), ARTT_NEGSPHERE},
        {std::make_unique<iArtT_ShOfWar>(L"x", L"", L"", 1, AAT_HEAD, 0, SECSK_NONE), ARTT_SHOFWAR},
        {std::make_unique<iArtT_CurSword>(L"x", L"", L"", 1, AAT_HEAD, 0, SECSK_NONE), ARTT_CURSWORD},
        {std::make_unique<iArtT_IceAmulet>(L"x", L"", L"", 1, AAT_HEAD, 0, SECSK_NONE), ARTT_ICEAMULET},
        {std::make_unique<iArtT_Arrow>(L"x", L"", L"", 1, AAT_HEAD, 0, SECSK_NONE), ARTT_ARROWS},
        {std::make_unique<iArtT_FastCrossbow>(L"x", L"", L"", 1, AAT_HEAD, 0, SECSK_NONE), ARTT_FASTCROSSBOW},
        {std::make_unique<iArtT_MagicSphere>(L"x", L"", L"", 1, AAT_HEAD, 0, SECSK_NONE, 4), ARTT_MAGICSPHERE},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.art->Type(), c.type);
        EXPECT_EQ(c.art->CreatureBonus(), nullptr);
    }
}

TEST(ArtifactPrototype, CanBeWornFromItsRequiredLevelWithItsRequiredSkill) {
    struct Case {
        uint16_t reqLevel;
        SECONDARY_SKILLS reqSkill;
        uint32_t heroLevel;
        int skillLevel;  // the hero's level in the required skill, -1 lacking it
        bool wearable;
    };
    // Both conditions must hold. The level limit is inclusive: 6 is enough for 6, and 5 is not. A
    // required skill counts from basic upwards, and lacking it (-1) fails even at hero level 30.
    // With SECSK_NONE the -1 does not matter.
    const Case cases[] = {
        {6, SECSK_NONE, 5, -1, false},
        {6, SECSK_NONE, 6, -1, true},
        {0, SECSK_NONE, 0, -1, true},
        {0, SECSK_WISDOM, 30, -1, false},
        {0, SECSK_WISDOM, 1, SSLVL_BASIC, true},
        {0, SECSK_WISDOM, 1, SSLVL_EXPERT, true},
        {3, SECSK_ARCHERY, 2, SSLVL_EXPERT, false},
        {3, SECSK_ARCHERY, 3, -1, false},
        {3, SECSK_ARCHERY, 3, SSLVL_ADVANCED, true},
    };
    for (const Case& c : cases) {
        const iArtT_Arrow art(L"a", L"", L"", 1, AAT_MISC, c.reqLevel, c.reqSkill);
        EXPECT_EQ(art.CanAttach(c.heroLevel, c.skillLevel), c.wearable)
            << c.reqLevel << " " << c.reqSkill << " " << c.heroLevel << " " << c.skillLevel;
    }
}

TEST(ArtifactPrototype, AFurtherSkillArtifactGivesItsSetToAnyWearerAndMarkersGiveNothing) {
    iFurtSkills skills;
    skills[FSK_ATTACK] = 2;
    skills[FSK_KNOWLEDGE] = 1;
    const iCreatBonus bonus{CREAT_PEASANT, 1, 3};
    const iArtT_FurtSkill art(L"helm", L"", L"", 2, AAT_HEAD, 0, SECSK_NONE, skills, bonus);
    EXPECT_EQ(art.Type(), ARTT_FURTSKILL);
    // The set is the artifact's own and the hero type passed in is ignored, unlike with the
    // ultimate artifact, which looks its bonuses up by type.
    for (int type = 0; type < HERO_TYPE_COUNT; ++type)
        EXPECT_EQ(art.WearerFurtSkills(static_cast<HERO_TYPE>(type)), skills);
    ASSERT_NE(art.CreatureBonus(), nullptr);
    EXPECT_EQ(*art.CreatureBonus(), bonus);
    // What comes off is exactly what went on.
    iFurtSkills worn = art.WearerFurtSkills(HERO_TYPE_KNIGHT);
    worn += -art.WearerFurtSkills(HERO_TYPE_KNIGHT);
    EXPECT_TRUE(worn.IsZero());

    const iArtT_ShOfWar marker(L"shield", L"", L"", 2, AAT_HANDS, 0, SECSK_NONE);
    EXPECT_TRUE(marker.WearerFurtSkills(HERO_TYPE_KNIGHT).IsZero());
}

// Resets global state on both sides of a test, so that neither leftovers of an earlier test nor
// changes made here affect another. The text manager and the key-value store are reset only
// afterwards; the test that needs them sets them up itself.
class UltimateArtifact : public ::testing::Test {
protected:
    void SetUp() override {
        ResetGameState();
        gDeviceMgr.Reset();
    }
    void TearDown() override {
        ResetGameState();
        gDeviceMgr.Reset();
        gTextMgr.Reset();
        platform::KeyValueStore::SetInstance(nullptr);
    }
};

TEST_F(UltimateArtifact, InitMakesItOnceAndItStaysThroughACleanup) {
    iArtifactMgr mgr;
    mgr.Init();
    const iArtT* ultimate = mgr[iArtifactMgr::kUltimateId];
    ASSERT_NE(ultimate, nullptr);
    EXPECT_EQ(ultimate, mgr.Ultimate());
    EXPECT_EQ(ultimate->Id(), L"UltimateArt");
    EXPECT_EQ(ultimate->NameKey(), L"ART_ULTIMATE");
    EXPECT_EQ(ultimate->DescKey(), L"ART_ULTIMATE_DESC");
    EXPECT_EQ(static_cast<int>(ultimate->Type()), 0xF00);
    EXPECT_EQ(ultimate->Level(), 5u);
    EXPECT_EQ(ultimate->Assign(), 0);
    EXPECT_EQ(ultimate->ReqLevel(), 0);
    EXPECT_EQ(ultimate->ReqSecSkill(), SECSK_NONE);
    EXPECT_EQ(ultimate->CreatureBonus(), nullptr);
    // Not among the registered artifacts: no random choice gives it.
    EXPECT_EQ(mgr.Count(), 0u);
    // The lookup by name covers registered artifacts only, so the ultimate artifact is reached
    // through kUltimateId or Ultimate() and its name is not found here.
    EXPECT_EQ(mgr.getId(L"UltimateArt"), iArtifactMgr::kNoArtifact);

    testing_support::LogCapture log;
    // A second Init warns and keeps the existing object, so pointers to the ultimate artifact
    // taken earlier stay valid.
    mgr.Init();
    EXPECT_EQ(mgr.Ultimate(), ultimate);
    EXPECT_EQ(log.Count(logkit::LEVEL_WARN), 1u);

    mgr.add(Make({L"a", 5}), L"a");
    mgr.Cleanup();
    EXPECT_EQ(mgr[iArtifactMgr::kUltimateId], ultimate);
}

TEST_F(UltimateArtifact, GivesTheSevenBonusesOfItsWearersHeroType) {
    // Each hero type has a row of seven pairs of skill and amount, which are added up: power gets
    // 3 + 1 = 4.
    ULTART_STDMODIF[HERO_TYPE_WARLOCK][0] = {FSK_POWER, 3};
    ULTART_STDMODIF[HERO_TYPE_WARLOCK][1] = {FSK_KNOWLEDGE, 2};
    ULTART_STDMODIF[HERO_TYPE_WARLOCK][2] = {FSK_POWER, 1};  // the same skill twice adds up
    // The last place in the row shows that the sum runs to its end, and the negative amount that
    // bonuses may also lower a skill.
    ULTART_STDMODIF[HERO_TYPE_WARLOCK][6] = {FSK_SEAFARING, -4};
    ULTART_STDMODIF[HERO_TYPE_KNIGHT][0] = {FSK_ATTACK, 9};
    iArtifactMgr mgr;
    mgr.Init();
    const iArtT* ultimate = mgr.Ultimate();

    iFurtSkills warlock;
    warlock[FSK_POWER] = 4;
    warlock[FSK_KNOWLEDGE] = 2;
    warlock[FSK_SEAFARING] = -4;
    EXPECT_EQ(ultimate->WearerFurtSkills(HERO_TYPE_WARLOCK), warlock);
    // Rows 3 to 5 of the warlock are (0, 0): attack + 0.
    iFurtSkills knight;
    knight[FSK_ATTACK] = 9;
    EXPECT_EQ(ultimate->WearerFurtSkills(HERO_TYPE_KNIGHT), knight);
    EXPECT_TRUE(ultimate->WearerFurtSkills(HERO_TYPE_VARIAG).IsZero());

    testing_support::LogCapture log;
    // Types just below, just past and far past the table must give an empty set and one warning
    // each, instead of reading outside it.
    for (int type : {-1, static_cast<int>(HERO_TYPE_COUNT), 200})
        EXPECT_TRUE(ultimate->WearerFurtSkills(static_cast<HERO_TYPE>(type)).IsZero()) << type;
    EXPECT_EQ(log.Count(logkit::LEVEL_WARN, "resources_manager"), 3u);

    log.Clear();
    // FSK_COUNT is one past the last skill. Such an entry is skipped with a warning, and the luck
    // entry after it still counts.
    ULTART_STDMODIF[HERO_TYPE_WIZARD][0] = {FSK_COUNT, 5};
    ULTART_STDMODIF[HERO_TYPE_WIZARD][1] = {FSK_LUCK, 1};
    iFurtSkills wizard;
    wizard[FSK_LUCK] = 1;
    EXPECT_EQ(ultimate->WearerFurtSkills(HERO_TYPE_WIZARD), wizard);
    EXPECT_EQ(log.Count(logkit::LEVEL_WARN, "resources_manager"), 1u);
}

TEST_F(UltimateArtifact, DescribesItselfForAHeroType) {
    platform::KeyValueStore::SetInstance(std::make_unique<platform::MemoryKeyValueStore>());
    gTextMgr.Reset();
    ASSERT_TRUE(gTextMgr.LoadLangFile(L"RU", testing_support::FixturePath("protos/texts.txt"), true, false));
    iArtifactMgr mgr;
    mgr.Init();
    const auto* ultimate = static_cast<const iArtT_Ultimate*>(mgr.Ultimate());
    EXPECT_EQ(ultimate->Desc(), L"The ultimate artifact.");
    EXPECT_EQ(ultimate->Desc(HERO_TYPE_WARLOCK), L"Ultimate of a warlock.");

    // This artifact is never added to a manager: its name and description keys are looked up in
    // the global text manager, so they work for any prototype.
    const iArtT_NegSphere named(L"blade", L"ART_NAME", L"ART_DESC", 1, AAT_HANDS, 0, SECSK_NONE);
    EXPECT_EQ(named.Name(), L"Blade");
    EXPECT_EQ(named.Desc(), L"A sharp blade.");
}

TEST_F(UltimateArtifact, TakesItsSpritesAtTheSupportedScalesOnceTheSpriteSetIsRead) {
    iArtifactMgr mgr;
    testing_support::LogCapture log;
    // Before Init there is no ultimate artifact to take the sprites, so the call only logs an
    // error.
    mgr.ResolveUltimateSprites();
    EXPECT_EQ(log.Count(logkit::LEVEL_ERROR, "resources_manager"), 1u);

    gDeviceMgr.setSupportedScaleRange(RESOLUTION_2X, RESOLUTION_4X);
    // Each scale covers one case: 1x has a sprite but lies below the supported range, 2x is in
    // range and found, and 4x is in range but has no sprite, which is logged.
    gSpriteMgr.add(nullptr, L"Ultimate_Art_1x", false, {}, {});
    const uint32_t at2x = gSpriteMgr.add(nullptr, L"Ultimate_Art_2x", false, {}, {});
    mgr.Init();
    // Has to follow both Init and the adding of the sprites, since it looks them up by name at the
    // time of the call.
    mgr.ResolveUltimateSprites();
    const iArtT* ultimate = mgr.Ultimate();
    EXPECT_EQ(ultimate->Sprite(RESOLUTION_1X), iSpriteMgr::kNoSprite);
    EXPECT_EQ(ultimate->Sprite(RESOLUTION_2X), at2x);
    EXPECT_EQ(ultimate->Sprite(RESOLUTION_4X), iSpriteMgr::kNoSprite);
    EXPECT_EQ(log.CountContaining("Sprite Ultimate_Art_4x not found"), 1u);
}

}  // namespace
