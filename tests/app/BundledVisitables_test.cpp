// Every bundled visitable prototype on the bundled game data: it makes an object of its
// kind, a new game draws that object's contents from the data (a spell of the shrine's
// level, a skill, a week's mineral, a treasure), the record it writes reads back the
// same, and every text its kind's dialogs show exists in the bundled languages.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "GameData.h"
#include "catalogue/CnstProtos.h"
#include "catalogue/ItemMgr.h"
#include "core/SpellDesc.h"
#include "core/TextMgr.h"
#include "game/GameState.h"
#include "objects/VisCnst.h"
#include "objects/VisCnstKinds.h"
#include "platform/FileUtils.h"
#include "platform/engine/Director.h"
#include "platform/engine/SpriteFrameCache.h"
#include "platform/engine/TextureCache.h"
#include "resources/DeviceMgr.h"
#include "resources/MapAtlases.h"
#include "support/FakeDevice.h"
#include "support/LogCapture.h"
#include "support/RecordingGame.h"
#include "support/RecordingXmlBuilder.h"
#include "support/SeededRandom.h"

namespace {

using testing_support::LogCapture;
using testing_support::RecordingXmlBuilder;

void ResetAll() {
    // Clears the singletons that outlive a test. The sprite frames go before the textures they
    // refer to.
    ResetGameState();
    gTextMgr.Reset();
    gDeviceMgr.Reset();
    engine::SpriteFrameCache::Instance().RemoveSpriteFrames();
    engine::TextureCache::Instance().RemoveAllTextures();
    engine::Director::Instance().Reset();
    platform::FileUtils::Instance().Reset();
}

// Gives each test the whole bundled game: data, atlases and texts. The state is global, so it is
// reset before and after.
class BundledVisitables : public ::testing::Test {
protected:
    void SetUp() override {
        ResetAll();
        // The order matters: the roots come first because everything below reads files through
        // them, and the device is probed before the atlases because its scale decides which ones
        // are loaded. A failed ASSERT here keeps the test body from running.
        platform::FileUtils::Instance().SetResourceRoot(VD_BUNDLED_DATA_DIR);
        platform::FileUtils::Instance().AddResourceRoot(VD_GENERATED_DIR);
        testing_support::ProbeFakeDevice(800, 4096);
        LogCapture quiet;
        ASSERT_EQ(LoadMapAtlases(), 0) << quiet.Dump();
        ASSERT_EQ(LoadGameData().failed, 0) << quiet.Dump();
        ASSERT_TRUE(gTextMgr.LoadTranslations(false)) << quiet.Dump();
    }
    void TearDown() override { ResetAll(); }

    static std::string Record(const iVisCnst& cnst, std::vector<RecordingXmlBuilder::Written>* elements = nullptr) {
        RecordingXmlBuilder builder;
        // The object writes only its own attributes and children, so the enclosing element is
        // opened here. It is therefore the first entry in elements, and the paths of the children
        // begin with "Visitable.".
        builder.StartElement(L"Visitable");
        cnst.WriteToXML(builder);
        builder.EndElement();
        if (elements) *elements = builder.Elements();
        return builder.Text();
    }
};

TEST_F(BundledVisitables, EveryPrototypeMakesItsKindAndItsRecordReadsBack) {
    testing_support::RecordingGame game;
    // A fixed seed makes the drawn contents the same on every run, so a failure can be repeated.
    testing_support::SeededRandom seeded(11);
    LogCapture log;
    std::map<VIS_CNST_TYPE, int> kinds;
    for (const auto& [id, proto] : ItemMgr().VisCnstProtos()) {
        SCOPED_TRACE(id.toUTF().Std());
        const Attributes attrs{{L"ProtoId", id}, {L"x", L"4"}, {L"y", L"6"}};
        // The last argument is true for a new object, whose contents are then drawn, and false
        // further down, where a written record is read back.
        std::unique_ptr<iVisCnst> cnst = iVisCnst::createFromXML(attrs, true);
        ASSERT_NE(cnst, nullptr);
        ++kinds[proto->Type()];
        if (auto* shrine = dynamic_cast<iVisCnst_Shrine*>(cnst.get())) {
            // These bounds are fatal checks because the spell is used as an index into
            // SPELL_DESCRIPTORS right after.
            ASSERT_GE(shrine->Spell(), 0);
            ASSERT_LT(shrine->Spell(), MSP_COUNT);
            EXPECT_EQ(static_cast<uint32_t>(SPELL_DESCRIPTORS[shrine->Spell()].level),
                      dynamic_cast<iVisCnstT_Shrine*>(proto.get())->SpellLevel());
        }
        if (auto* hut = dynamic_cast<iVisCnst_WitchHut*>(cnst.get())) {
            EXPECT_NE(hut->Skill(), SECSK_NONE);
        }
        if (auto* mill = dynamic_cast<iVisCnst_Windmill*>(cnst.get())) {
            // Anything after gold in the enumeration, so a windmill must not give gold itself.
            EXPECT_GT(mill->Mineral(), MINERAL_GOLD);
            EXPECT_GE(mill->Amount(), 3);
        }
        if (auto* dwelling = dynamic_cast<iVisCnst_Dwelling*>(cnst.get())) {
            EXPECT_GT(dwelling->Stock(), 0);
        }
        if (auto* treasury = dynamic_cast<iVisCnst_Treasury*>(cnst.get())) {
            for (const iRewardItem& item : treasury->Treasure()) {
                // Placeholders are resolved once, when the game starts.
                if (item.m_type == RIT_ARTIFACT) {
                    EXPECT_LT(item.m_fParam, 0xFF00);
                }
                if (item.m_type == RIT_MAGICSPELL) {
                    EXPECT_LT(item.m_fParam, MSP_COUNT);
                }
            }
        }

        std::vector<RecordingXmlBuilder::Written> elements;
        const std::string record = Record(*cnst, &elements);
        ASSERT_FALSE(elements.empty());
        // The first element carries the object's own attributes, and the object is made from these
        // alone.
        std::unique_ptr<iVisCnst> again = iVisCnst::createFromXML(elements.front().attributes, false);
        ASSERT_NE(again, nullptr);
        // The remaining elements are fed in the order they were written, with the outer name cut
        // off: "Visitable.Item" is handed over as "Item".
        for (size_t i = 1; i < elements.size(); ++i)
            again->LoadFromXML(iWideString(elements[i].path.substr(std::string("Visitable.").size()).c_str()),
                               elements[i].attributes, false);
        // Comparing the second record with the first covers every written value at once, with no
        // need to know the fields of each kind.
        EXPECT_EQ(Record(*again), record);
    }
    // The map has one entry per type met, so several prototypes of one kind still count once.
    EXPECT_EQ(kinds.size(), 19u) << "every kind the file knows";
    EXPECT_EQ(log.Problems(), 0u) << log.Dump();
}

TEST_F(BundledVisitables, EveryTextTheKindsShowIsInTheLanguages) {
    // Uses only the texts that SetUp loaded. The key is converted to UTF-8 so that a failure names
    // the one that is absent.
    for (const wchar_t* key : {L"OBJ_DWELL_EMPTY", L"OBJ_DWELL_RECR_QUEST", L"OBJ_DWELL_RECR_MSG",
                               L"OBJ_TREASURY_DISCOVER", L"OBJ_TREASURY_VISITED", L"OBJ_TELEPORT_ONEWAY_EXT",
                               L"OBJ_WITCHHUT_MSG2", L"OBJ_WITCHHUT_MSG3", L"OBJ_SHRINE_NOWISDOM"})
        EXPECT_TRUE(gTextMgr.HasKey(key)) << iWideString(key).toUTF().Std();
}

}  // namespace
