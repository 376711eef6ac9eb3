/*
 * Runs the artifact reader over fixture XML files and checks what reaches the artifact manager and
 * the log. The fixture class resets the global state, narrows the device to two scales and
 * registers a chosen set of sprites before a test body runs. A test then loads a file, either
 * through RunOn or through the load function, and reads the result back with Arts and Art. The
 * manager and the sprite catalogue are globals, so the sprites must be registered before the load
 * and a reset must follow each test. Log records are compared as text, so a change to a message's
 * wording shows up here.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "ReaderTestSupport.h"
#include "catalogue/ArtifactMgr.h"
#include "catalogue/ArtifactsReader.h"
#include "catalogue/ItemMgr.h"
#include "core/TypeAware.h"
#include "game/GameState.h"
#include "resources/DeviceMgr.h"
#include "resources/SpriteMgr.h"

namespace {

using reader_tests::NotANameWarning;
using reader_tests::RunOn;
using reader_tests::Warnings;
using testing_support::FixturePath;
using testing_support::LogCapture;

// Log group that the reader's own records are filtered by, so records from other groups stay out
// of the exact comparisons.
constexpr const char* kGroup = "artifacts_loading";

class ArtifactsReaderTest : public ::testing::Test {
protected:
    void SetUp() override {
        ResetAll();
        // A device that draws at 2x and 4x; the orb has only its 2x picture.
        gDeviceMgr.setSupportedScaleRange(RESOLUTION_2X, RESOLUTION_4X);
        // The gaps matter as much as the names: sword has a 1x picture the device must not use,
        // orb lacks its 4x one, and nothing is registered for artifacts.missing. Adding one of the
        // absent names would change the errors expected by the icon test.
        for (const wchar_t* name :
             {L"artifacts.sword_1x", L"artifacts.sword_2x", L"artifacts.sword_4x", L"artifacts.fork_2x",
              L"artifacts.fork_4x", L"artifacts.orb_2x", L"artifacts.sphere_2x", L"artifacts.sphere_4x",
              L"Ultimate_Art_2x", L"Ultimate_Art_4x"})
            gSpriteMgr.add(nullptr, iWideString(name), false, {}, {});
    }
    // Resetting on both sides of a test keeps its artifacts and device scales from leaking into
    // the next one, even when an ASSERT leaves the body early.
    void TearDown() override { ResetAll(); }
    static void ResetAll() {
        ResetGameState();
        gDeviceMgr.Reset();
    }
    static const iArtifactMgr& Arts() { return ItemMgr().ArtifactMgr(); }
    // Looks up by id rather than by number, so that most checks do not depend on the file order.
    // An id that was not loaded is reported by its name.
    static const iArtT& Art(const wchar_t* id) {
        const uint16_t n = Arts().getId(id);
        EXPECT_NE(n, iArtifactMgr::kNoArtifact) << iWideString(id).toUTF().Std();
        return *Arts()[n];
    }
    // Asks the catalogue by name, so the expected ids do not depend on the order of registration
    // in SetUp.
    static uint32_t Sid(const wchar_t* name) {
        LogCapture quiet;
        return gSpriteMgr.getId(name);
    }
};

TEST_F(ArtifactsReaderTest, ArtifactsAreNumberedInFileOrderByTheManager) {
    LogCapture log;
    ASSERT_TRUE(RunOn<xmlArtifactsReader>("artifacts/artifacts.xml"));
    // Position in this list is the expected number: sword is 0, crossbow 9 and gloves 11.
    const std::vector<std::wstring> order = {L"sword", L"fork",   L"orb",    L"blank_orb", L"sphere", L"chains",
                                             L"blade", L"amulet", L"quiver", L"crossbow",  L"wand",   L"gloves"};
    // Must be an ASSERT, because the loop below dereferences an artifact for each of the twelve
    // positions.
    ASSERT_EQ(Arts().Count(), order.size());
    for (size_t i = 0; i < order.size(); ++i) {
        EXPECT_EQ(Arts().getId(order[i].c_str()), i) << "the tenth accepted item is 9; skipped ones take no number";
        EXPECT_EQ(Arts()[static_cast<uint16_t>(i)]->Id(), order[i].c_str());
    }
    // The four refused items leave no id behind. They also take no number, or the indexes checked
    // above would have gaps.
    EXPECT_EQ(Arts().getId(L"plain"), iArtifactMgr::kNoArtifact);
    EXPECT_EQ(Arts().getId(L"stat"), iArtifactMgr::kNoArtifact);
    EXPECT_EQ(Arts().getId(L"odd"), iArtifactMgr::kNoArtifact);
    EXPECT_EQ(Arts().getId(L"elbow"), iArtifactMgr::kNoArtifact);
    // The repeated id keeps its first artifact.
    EXPECT_EQ(Art(L"sword").NameKey(), L"ART_SWORD");
    EXPECT_EQ(log.CountContaining("Artifact 'sword' already loaded"), 1u);
}

// Checks the type value and the C++ class separately, since an artifact could report the right
// type and still be built as the wrong class.
TEST_F(ArtifactsReaderTest, EachKindBuildsItsOwnClass) {
    LogCapture log;
    ASSERT_TRUE(RunOn<xmlArtifactsReader>("artifacts/artifacts.xml"));
    struct Case {
        const wchar_t* id;
        ART_TYPE type;
        bool isFurtSkill;
    };
    for (const Case& c : {Case{L"sword", ARTT_FURTSKILL, true}, Case{L"orb", ARTT_MAGICSPHERE, false},
                          Case{L"sphere", ARTT_NEGSPHERE, false}, Case{L"chains", ARTT_SHOFWAR, false},
                          Case{L"blade", ARTT_CURSWORD, false}, Case{L"amulet", ARTT_ICEAMULET, false},
                          Case{L"quiver", ARTT_ARROWS, false}, Case{L"crossbow", ARTT_FASTCROSSBOW, false}}) {
        const iArtT& art = Art(c.id);
        EXPECT_EQ(art.Type(), c.type) << iWideString(c.id).toUTF().Std();
        // A pointer dynamic_cast gives null on a mismatch, so one comparison covers both the
        // sword, which must match, and the other seven, which must not.
        EXPECT_EQ(dynamic_cast<const iArtT_FurtSkill*>(&art) != nullptr, c.isFurtSkill);
        EXPECT_EQ(art.CreatureBonus() != nullptr, c.isFurtSkill);
    }
    EXPECT_NE(dynamic_cast<const iArtT_NegSphere*>(&Art(L"sphere")), nullptr);
    EXPECT_NE(dynamic_cast<const iArtT_FastCrossbow*>(&Art(L"crossbow")), nullptr);
}

TEST_F(ArtifactsReaderTest, FurtherSkillsAreThoseNamedAndTheFirstBonusWins) {
    LogCapture log;
    ASSERT_TRUE(RunOn<xmlArtifactsReader>("artifacts/artifacts.xml"));
    // A reference dynamic_cast throws std::bad_cast if the class is wrong, which fails the test
    // before anything is read through it.
    const auto& sword = dynamic_cast<const iArtT_FurtSkill&>(Art(L"sword"));
    iFurtSkills expected;
    expected[FSK_ATTACK] = 2;
    expected[FSK_KNOWLEDGE] = 1;
    // Whole sets are compared, not just the two named skills, so that a bonus on some other skill
    // would be noticed too.
    EXPECT_EQ(sword.FurtSkills(), expected);
    // The three fields are creature, kind of bonus and amount; -1 in the first stands for no
    // creature.
    EXPECT_EQ(*sword.CreatureBonus(), (iCreatBonus{-1, 0, 0})) << "no creatures, no bonus";
    EXPECT_EQ(sword.Level(), 2u);
    EXPECT_EQ(sword.Assign(), AAT_HANDS);
    EXPECT_EQ(sword.ReqLevel(), 6);
    EXPECT_EQ(sword.ReqSecSkill(), SECSK_NONE) << "no reqss attribute";
    EXPECT_EQ(sword.DescKey(), L"ART_SWORD_DESC");

    const auto& fork = dynamic_cast<const iArtT_FurtSkill&>(Art(L"fork"));
    // An artifact of this class may name no further skill at all and still carry a creature bonus.
    EXPECT_TRUE(fork.FurtSkills().IsZero());
    EXPECT_EQ(*fork.CreatureBonus(), (iCreatBonus{CREAT_PEASANT, CREAT_DEFENCE, 3}))
        << "defence is looked for before speed";
}

TEST_F(ArtifactsReaderTest, AMagicSphereServesTheLastSchoolNamed) {
    LogCapture log;
    ASSERT_TRUE(RunOn<xmlArtifactsReader>("artifacts/artifacts.xml"));
    EXPECT_EQ(dynamic_cast<const iArtT_MagicSphere&>(Art(L"orb")).School(), static_cast<uint32_t>(MSCH_WATER))
        << "EARTH and WATER are present; their values are not read";
    EXPECT_EQ(dynamic_cast<const iArtT_MagicSphere&>(Art(L"blank_orb")).School(), 4u);
}

TEST_F(ArtifactsReaderTest, RequirementsAndBonusesOutsideTheirTablesAreDropped) {
    LogCapture log;
    ASSERT_TRUE(RunOn<xmlArtifactsReader>("artifacts/artifacts.xml"));
    EXPECT_EQ(Art(L"sphere").ReqSecSkill(), SECSK_WISDOM);
    EXPECT_EQ(Art(L"crossbow").ReqSecSkill(), SECSK_ESTATES) << "an empty reqss warns and reads 0";

    const auto& wand = dynamic_cast<const iArtT_FurtSkill&>(Art(L"wand"));
    EXPECT_EQ(wand.Assign(), AAT_FEET) << "a number in place of a name";
    EXPECT_EQ(wand.ReqSecSkill(), SECSK_NONE) << "skill 40 does not exist: nothing is required";
    // Refusing the creature clears only that field: the kind, attack, and the amount, 2, are still
    // read.
    EXPECT_EQ(*wand.CreatureBonus(), (iCreatBonus{-1, CREAT_ATTACK, 2})) << "creature 999 gets no bonus";
    EXPECT_EQ(Art(L"gloves").Assign(), AAT_HEAD) << "a missing body place warns and reads 0";

    const std::vector<std::string> warnings = Warnings(log, kGroup);
    // Looks for each message anywhere among the warnings, so neither their order nor additional
    // warnings matter here. The bounds in the texts are inclusive: 0..8 admits nine values and
    // refuses 12.
    for (const std::string& expected : std::vector<std::string>{
             NotANameWarning("12"), "Artifact 'odd' skipped", "value out of range: 12 (12 not in 0..8), skipped",
             "Artifact 'elbow' skipped", "value out of range: 40 (40 not in 0..21), skipped",
             "value out of range: 999 (999 not in 0..136), skipped", NotANameWarning(""),
             "Artifact 'plain' of type BASIC: no artifact of that kind exists, skipped",
             "Artifact 'stat' of type MONSTERSTAT: no artifact of that kind exists, skipped"})
        EXPECT_NE(std::find(warnings.begin(), warnings.end(), expected), warnings.end()) << expected << "\n"
                                                                                         << log.Dump();
}

TEST_F(ArtifactsReaderTest, IconsAreLookedUpAtTheSupportedScalesOnly) {
    LogCapture log;
    ASSERT_TRUE(RunOn<xmlArtifactsReader>("artifacts/artifacts.xml"));
    const iArtT& sword = Art(L"sword");
    // The 1x sprite is registered in SetUp, so an empty result can only mean that the scale was
    // passed over, not that the picture was missing.
    EXPECT_EQ(sword.Sprite(RESOLUTION_1X), iSpriteMgr::kNoSprite) << "a 1x sprite exists but 1x is not supported";
    EXPECT_EQ(sword.Sprite(RESOLUTION_2X), Sid(L"artifacts.sword_2x"));
    EXPECT_EQ(sword.Sprite(RESOLUTION_4X), Sid(L"artifacts.sword_4x"));
    EXPECT_EQ(Art(L"orb").Sprite(RESOLUTION_2X), Sid(L"artifacts.orb_2x"));
    EXPECT_EQ(Art(L"orb").Sprite(RESOLUTION_4X), iSpriteMgr::kNoSprite);
    EXPECT_EQ(Art(L"chains").Sprite(RESOLUTION_2X), iSpriteMgr::kNoSprite);

    std::vector<std::string> errors;
    for (const auto& r : log.Find(logkit::LEVEL_ERROR, kGroup)) errors.push_back(r.message);
    // Exact in order and number. An item asks for 2x before 4x, and a missing picture is reported
    // again for each item that wants it, hence orb_4x twice. The missing icon fails at both scales
    // and gives one error for each.
    EXPECT_EQ(errors, (std::vector<std::string>{"Artifacts.Item icon artifacts.orb_4x not found",
                                                "Artifacts.Item icon artifacts.orb_4x not found",
                                                "Artifacts.Item icon artifacts.missing_2x not found",
                                                "Artifacts.Item icon artifacts.missing_4x not found"}))
        << "the orb's picture serves two artifacts";
    EXPECT_EQ(log.CountContaining("_1x"), 0u);
}

TEST_F(ArtifactsReaderTest, TheLoadFunctionGivesTheUltimateArtifactItsPictures) {
    // Creates the ultimate artifact, which the file does not do; the load function can only give
    // pictures to one that already exists.
    ItemMgr().ArtifactMgr().Init();
    ASSERT_NE(Arts().Ultimate(), nullptr);
    EXPECT_EQ(Arts().Ultimate()->Sprite(RESOLUTION_2X), iSpriteMgr::kNoSprite) << "not before the file";
    {
        LogCapture log;
        EXPECT_TRUE(xmlArtifactsLoadFromFile(iWideString(FixturePath("artifacts/artifacts.xml"))));
        EXPECT_EQ(log.Records().front().message, "Loading from " + FixturePath("artifacts/artifacts.xml"));
        // A successful load writes just two info records in this group, the first being the
        // "Loading from" line above.
        EXPECT_EQ(log.Count(logkit::LEVEL_INFO, kGroup), 2u);
    }
    EXPECT_EQ(Arts().Ultimate()->Sprite(RESOLUTION_2X), Sid(L"Ultimate_Art_2x"));
    EXPECT_EQ(Arts().Ultimate()->Sprite(RESOLUTION_4X), Sid(L"Ultimate_Art_4x"));
    EXPECT_EQ(Arts()[iArtifactMgr::kUltimateId], Arts().Ultimate());
    // The levels add up to the total, 3 + 3 + 5 + 1 = 12. The ultimate artifact exists by now but
    // is not counted.
    EXPECT_EQ(ArtifactsSummary().toUTF().Std(), "artifacts: 12 (levels 1-4: 3, 3, 5, 1)");
}

TEST_F(ArtifactsReaderTest, ABrokenFileMakesNoArtifact) {
    LogCapture log;
    const std::string path = FixturePath("artifacts/broken.xml");
    EXPECT_FALSE(xmlArtifactsLoadFromFile(iWideString(path)));
    EXPECT_EQ(Arts().Count(), 0u);
    reader_tests::ExpectLoadFailure(log, "artifacts_loading", path, "Start-end tags mismatch at line 1, column 27");
    // Init is not called in this test, so there is no ultimate artifact whose picture lookups
    // could add problems of their own.
    EXPECT_EQ(log.Problems(), 2u) << "without an ultimate artifact nothing else is tried";
}

}  // namespace
