/*
 * Runs xmlVisitablesReader over fixture XML files and checks the visitable prototypes it leaves in
 * ItemMgr(), together with the log it writes. kinds.xml holds one or two items of each type
 * without faults; faults.xml mixes usable items with bad ones to show what is dropped, what is
 * kept and under which number. The fixture registers two avatars before parsing, because items
 * refer to avatars by name. Tests fetch a prototype by id through Vis, or through As when they
 * need the values of a particular class. The last tests cover the load function's reporting and
 * the release of the prototypes by Cleanup.
 */
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <typeindex>
#include <typeinfo>
#include <vector>

#include "ReaderTestSupport.h"
#include "catalogue/CnstProtos.h"
#include "catalogue/ItemMgr.h"
#include "catalogue/VisitablesReader.h"
#include "core/TypeAware.h"
#include "game/GameState.h"
#include "world/Rewards.h"
#include "world/TreasureVariants.h"

namespace {

using reader_tests::Entries;
using reader_tests::Names;
using reader_tests::NotANameWarning;
using reader_tests::RunOn;
using reader_tests::Warnings;
using testing_support::FixturePath;
using testing_support::LogCapture;

using Entry = reader_tests::AvatarEntry;
using Cover = iCoverHolder::iCoverEntry;

// The log group that the reader and its load function write to; filtering by it separates their
// messages from others.
constexpr const char* kGroup = "visitables_loading";

// The lookups are static and go to ItemMgr() each time, so they reflect the latest run of the
// reader and need no state in the fixture.
class VisitablesReaderTest : public reader_tests::GlobalTablesTest {
protected:
    void SetUp() override {
        // The base class has to prepare the global tables before avatars are added to them. An
        // avatar name not registered here, such as nosuch in faults.xml, makes the reader drop
        // that entry with an error.
        GlobalTablesTest::SetUp();
        iAvatarMgr& avatars = ItemMgr().AvatarMgr();
        // The first two arguments are a cell offset from the avatar's position; the cover cell
        // checks below depend on them.
        avatars.AddAvatar(L"pic_one", L"OBJ_ONE")->AddPassMod(0, 0, -2);
        // Covers two cells, (0, 0) and (-1, 0), so a test can tell whether an item's offset moves
        // the whole shape.
        iAvatar* wide = avatars.AddAvatar(L"pic_wide", L"OBJ_WIDE");
        wide->AddPassMod(0, 0, -2);
        wide->AddPassMod(-1, 0, -3);
    }
    // Gives null for an id that is not registered. The prototype belongs to ItemMgr(), so the
    // pointer must not be used after Cleanup.
    static const iVisCnstT* Vis(const wchar_t* id) { return ItemMgr().getVisCnstProto(id); }
    template <class Kind>
    static const Kind& As(const wchar_t* id) {
        const Kind* kind = DynamicCast<Kind>(Vis(id));
        EXPECT_NE(kind, nullptr) << iWideString(id).toUTF().Std();
        // Returned by reference, so it has to outlive the call; there is one such object per Kind.
        // A failed cast is reported above, and the caller's checks then go on against neutral
        // values instead of a null pointer.
        static const Kind none = Make<Kind>();
        return kind ? *kind : none;
    }
    template <class Kind>
    static Kind Make() {
        // The constructors differ in their last arguments. if constexpr discards the branches that
        // do not apply, so just the matching call has to compile. A class with other constructor
        // arguments needs a branch here before As can be used with it.
        if constexpr (std::is_same_v<Kind, iVisCnstT_Stable> || std::is_same_v<Kind, iVisCnstT_ManaSource>)
            return Kind(L"", 0, L"", L"", false, SURF_NONE, 0);
        else if constexpr (std::is_same_v<Kind, iVisCnstT_MLModifier>)
            return Kind(L"", 0, L"", L"", false, SURF_NONE, 0, 0);
        else if constexpr (std::is_same_v<Kind, iVisCnstT_PSModifier>)
            return Kind(L"", 0, L"", L"", false, SURF_NONE, {});
        else if constexpr (std::is_same_v<Kind, iVisCnstT_Dwelling>)
            return Kind(L"", 0, L"", L"", false, SURF_NONE, CREAT_UNKNOWN);
        else if constexpr (std::is_same_v<Kind, iVisCnstT_Shrine> || std::is_same_v<Kind, iVisCnstT_Keymaster>)
            return Kind(L"", 0, L"", L"", false, SURF_NONE, 0);
        else
            return Kind(L"", 0, L"", L"", false, SURF_NONE);
    }
};

// ---- Every kind, from a file without a fault

struct KindRow {
    const wchar_t* id;
    // The item's position in the file, counted from 0.
    uint16_t number;
    VIS_CNST_TYPE type;
    // std::type_info cannot be copied, so the table holds a type_index instead.
    std::type_index cls;
};

TEST_F(VisitablesReaderTest, EachTypeBuildsItsKindNumberedInFileOrder) {
    LogCapture log;
    ASSERT_TRUE(RunOn<xmlVisitablesReader>("visitables/kinds.xml"));
    EXPECT_EQ(log.Problems(), 0u) << log.Dump();
    const KindRow rows[] = {
        {L"ruins", 0, VCNST_BASIC, typeid(iVisCnstT)},
        {L"stables", 1, VCNST_STABLE, typeid(iVisCnstT_Stable)},
        {L"gazebo", 2, VCNST_GAZEBO, typeid(iVisCnstT_Gazebo)},
        {L"magic_well", 3, VCNST_MANASOURCE, typeid(iVisCnstT_ManaSource)},
        {L"fountain", 4, VCNST_MLMODIFIER, typeid(iVisCnstT_MLModifier)},
        {L"idol", 5, VCNST_MLMODIFIER, typeid(iVisCnstT_MLModifier)},
        {L"mage_stone", 6, VCNST_PSMODIFIER, typeid(iVisCnstT_PSModifier)},
        {L"arena", 7, VCNST_PSMODIFIER, typeid(iVisCnstT_PSModifier)},
        {L"obelisk", 8, VCNST_OBELISK, typeid(iVisCnstT_Obelisk)},
        {L"sign", 9, VCNST_SIGN, typeid(iVisCnstT_Sign)},
        {L"dwel_goblin", 10, VCNST_DWELLING, typeid(iVisCnstT_Dwelling)},
        {L"witch_hut", 11, VCNST_WITCHHUT, typeid(iVisCnstT_WitchHut)},
        {L"shrine_3", 12, VCNST_SHRINE, typeid(iVisCnstT_Shrine)},
        {L"crypt", 13, VCNST_TREASURY, typeid(iVisCnstT_Treasury)},
        {L"keymaster_cyan", 14, VCNST_KEYMASTER, typeid(iVisCnstT_Keymaster)},
        {L"tree_of_knowledge", 15, VCNST_KNWLTREE, typeid(iVisCnstT_TreeOfKnowledge)},
        {L"windmill", 16, VCNST_WINDMILL, typeid(iVisCnstT_Windmill)},
        {L"water_mill", 17, VCNST_WEEKLYMIN, typeid(iVisCnstT_WeeklyMin)},
        {L"teleport", 18, VCNST_NEWTELEPORT, typeid(iVisCnstT_NewTeleport)},
        {L"harbor", 19, VCNST_HARBOR, typeid(iVisCnstT_Harbor)},
        {L"war_academy", 20, VCNST_WARACADEMY, typeid(iVisCnstT_WarAcademy)},
    };
    // Checked apart from the loop, which would not notice items beyond the listed ones.
    EXPECT_EQ(ItemMgr().VisCnstCount(), std::size(rows));
    for (const KindRow& row : rows) {
        const std::string id = iWideString(row.id).toUTF().Std();
        const iVisCnstT* proto = Vis(row.id);
        // Fatal, because typeid on a dereferenced null pointer throws std::bad_typeid.
        ASSERT_NE(proto, nullptr) << id;
        // typeid sees the dynamic type, so a subclass does not pass for its base: ruins has to be
        // exactly an iVisCnstT, which a dynamic cast would not show.
        EXPECT_EQ(std::type_index(typeid(*proto)), row.cls) << id;
        EXPECT_EQ(proto->Type(), row.type) << id;
        EXPECT_EQ(proto->Id(), row.number) << id;
        EXPECT_FALSE(proto->Flag()) << id << ": the reader gives every kind a clear flag";
        // Checks the way back as well, from the prototype to its id.
        EXPECT_EQ(ItemMgr().getVisCnstProtoName(proto), iWideString(row.id));
    }
    // There are 21 items but 19 distinct types, as MLMODIFIER and PSMODIFIER occur twice each.
    EXPECT_EQ(VisitablesSummary().toUTF().Std(), "visitables: 21 of 19 kinds");
}

TEST_F(VisitablesReaderTest, TextsSurfacesPicturesAndSoundsGoToTheirOwnItem) {
    LogCapture log;
    ASSERT_TRUE(RunOn<xmlVisitablesReader>("visitables/kinds.xml"));
    const iVisCnstT& ruins = *Vis(L"ruins");
    EXPECT_EQ(ruins.NameKey(), L"OBJ_RUINS");
    EXPECT_EQ(ruins.MessageKey(), L"OBJ_RUINS_MSG");
    EXPECT_EQ(ruins.VisMessageKey(), L"OBJ_RUINS_VMSG");
    EXPECT_EQ(ruins.BattleSurf(), SURF_NONE) << "no battleSurf";
    EXPECT_EQ(Vis(L"stables")->BattleSurf(), SURF_GRASS);
    EXPECT_EQ(Vis(L"crypt")->BattleSurf(), SURF_WASTELAND);

    // Asked for by name, so the expected entries do not depend on the numbers handed out in SetUp.
    const uint16_t one = ItemMgr().AvatarMgr().getId(L"pic_one");
    const uint16_t wide = ItemMgr().AvatarMgr().getId(L"pic_wide");
    EXPECT_EQ(Entries(ruins), (std::vector<Entry>{{wide, 0, 0}}));
    EXPECT_EQ(ruins.CoverCells(), (std::vector<Cover>{{0, 0}, {-1, 0}}));
    const iVisCnstT& stables = *Vis(L"stables");
    EXPECT_EQ(Entries(stables), (std::vector<Entry>{{wide, 1, -1}, {one, -2, 0}}));
    // pic_wide at (1, -1) turns its cells (0, 0) and (-1, 0) into (1, -1) and (0, -1); pic_one at
    // (-2, 0) adds (-2, 0). The cells follow the order of the avatar entries.
    EXPECT_EQ(stables.CoverCells(), (std::vector<Cover>{{1, -1}, {0, -1}, {-2, 0}})) << "moved by their offsets";
    // The gazebo comes right after the stables in the file, so an empty list also shows that
    // nothing carries over from the item before.
    EXPECT_TRUE(Vis(L"gazebo")->Avatars().empty());

    EXPECT_EQ(Names(stables.EnterSounds()), (std::vector<std::string>{"neigh", "visit/hooves", "neigh"}))
        << "unchanged, repeats kept";
    EXPECT_TRUE(ruins.EnterSounds().empty());
}

TEST_F(VisitablesReaderTest, KindValuesComeFromTheItemElement) {
    LogCapture log;
    ASSERT_TRUE(RunOn<xmlVisitablesReader>("visitables/kinds.xml"));
    EXPECT_EQ(As<iVisCnstT_Stable>(L"stables").ActPts(), 20);
    EXPECT_EQ(As<iVisCnstT_ManaSource>(L"magic_well").ManaPts(), 2);
    EXPECT_EQ(As<iVisCnstT_MLModifier>(L"fountain").MoraleModifier(), 0);
    EXPECT_EQ(As<iVisCnstT_MLModifier>(L"fountain").LuckModifier(), 1);
    // Negative modifiers are valid and keep their sign, here as in the arena's third skill.
    EXPECT_EQ(As<iVisCnstT_MLModifier>(L"idol").MoraleModifier(), -1);
    EXPECT_EQ(As<iVisCnstT_MLModifier>(L"idol").LuckModifier(), 2);
    using Skills = std::array<int32_t, PRSKILL_COUNT>;
    EXPECT_EQ(As<iVisCnstT_PSModifier>(L"mage_stone").PSModifier(), (Skills{0, 0, 2, 0})) << "absent skills are 0";
    EXPECT_EQ(As<iVisCnstT_PSModifier>(L"arena").PSModifier(), (Skills{1, 1, -1, 3}));
    EXPECT_EQ(As<iVisCnstT_Dwelling>(L"dwel_goblin").CreatType(), CREAT_GOBLIN);
    // The stored level counts from 0; the test of bad input shows 0 to 4 as the accepted range.
    EXPECT_EQ(As<iVisCnstT_Shrine>(L"shrine_3").SpellLevel(), 2u);
    EXPECT_EQ(As<iVisCnstT_Keymaster>(L"keymaster_cyan").Key(), PID_CYAN);

    // Whole sets are compared, so minerals not set here have to match as well. The item gives gold
    // twice, and the amounts are not added up.
    iMineralSet weekly;
    weekly[MINERAL_GOLD] = 700;
    weekly[MINERAL_GEMS] = 2;
    EXPECT_EQ(As<iVisCnstT_WeeklyMin>(L"water_mill").Minerals(), weekly) << "the later gold amount replaces the first";
    EXPECT_TRUE(As<iVisCnstT_WeeklyMin>(L"water_mill").Minerals()[MINERAL_ORE] == 0);
}

// A guard or reward joins the latest variant opened before it, so the order of elements in the
// file decides where it goes.
TEST_F(VisitablesReaderTest, TreasuryVariantsGetTheGuardsAndRewardsThatFollowThem) {
    LogCapture log;
    ASSERT_TRUE(RunOn<xmlVisitablesReader>("visitables/kinds.xml"));
    const iTrVarCtr& variants = As<iVisCnstT_Treasury>(L"crypt").Variants();
    // Fatal, because the indexing below needs both variants.
    ASSERT_EQ(variants.Count(), 2u);
    EXPECT_EQ(variants[0].Chance(), 30u);
    EXPECT_EQ(variants[1].Chance(), 70u);

    const iArmy& first = variants[0].Army();
    // The skeletons name no slot and land in slot 0; the zombies name slot 4, and the slots
    // between stay empty.
    EXPECT_EQ(first[0], iCreatGroup(CREAT_SKELETON, 20)) << "the first empty slot";
    EXPECT_EQ(first[4], iCreatGroup(CREAT_ZOMBIE, 10)) << "its slot";
    for (uint32_t slot : {1u, 2u, 3u, 5u}) EXPECT_FALSE(first[slot].IsValid()) << slot;
    EXPECT_EQ(variants[1].Army()[0], iCreatGroup(CREAT_LICH, 5));
    // This would be 20 if both variants shared one army.
    EXPECT_EQ(variants[1].Army().CreatureCount(CREAT_SKELETON), 0) << "the second variant's guard is its own";

    ASSERT_EQ(variants[0].Rewards().Count(), 1u);
    EXPECT_EQ(variants[0].Rewards()[0], iRewardItem(RIT_MINERAL, MINERAL_GOLD, 1500));
    ASSERT_EQ(variants[1].Rewards().Count(), 2u);
    EXPECT_EQ(variants[1].Rewards()[0], iRewardItem(RIT_MINERAL, MINERAL_GOLD, 3000));
    EXPECT_EQ(variants[1].Rewards()[1], iRewardItem(RIT_ARTIFACT, RANDOM_ARTIFACT + 2, 0))
        << "a placeholder, resolved when a treasury is first placed";
}

// ---- Bad input

TEST_F(VisitablesReaderTest, BadInputIsReportedAndSkipped) {
    LogCapture log;
    ASSERT_TRUE(RunOn<xmlVisitablesReader>("visitables/faults.xml"));
    // The whole list is compared, so the order of the messages and the absence of further ones are
    // checked too. A number in place of a name gives one warning and is then tried as an index:
    // surface 7 is accepted, while surface 99 gets a second warning and is dropped. A child of a
    // skipped item finds no visitable to join, hence the Avatar message after the repeated
    // stables.
    EXPECT_EQ(Warnings(log, kGroup), (std::vector<std::string>{
                                         "Visitables.Item.Avatar without a visitable, skipped",
                                         "Visitables.Item.EnterSound without a visitable, skipped",
                                         NotANameWarning("7"),
                                         "actpts=40000 does not fit 16 bits, kept as -25536",
                                         NotANameWarning("99"),
                                         "value out of range: 99 (99 not in 0..12), skipped",
                                         "morale=200 does not fit 8 bits, kept as -56",
                                         "luck=-129 does not fit 8 bits, kept as 127",
                                         "Visitable 'stables' given before, skipped with its children",
                                         "Visitables.Item.Avatar without a visitable, skipped",
                                         "Visitable of type GAZEBO without an id, skipped with its children",
                                         NotANameWarning("137"),
                                         "value out of range: 137 (137 not in 0..136), skipped",
                                         "Visitable 'dwel_none' skipped with its children",
                                         "value out of range: 5 (5 not in 0..4), skipped",
                                         "Visitable 'shrine_6' skipped with its children",
                                         NotANameWarning("6"),
                                         "value out of range: 6 (6 not in 0..5), skipped",
                                         "Visitable 'keymaster_white' skipped with its children",
                                         NotANameWarning("2"),
                                         NotANameWarning("7"),
                                         "value out of range: 7 (7 not in 0..6), skipped",
                                         "Visitables.Item.Mineral Amount=3000000000 out of range, skipped",
                                         "Visitables.Item.TrVariant of a visitable that is no treasury, skipped",
                                         "Visitables.Item.Mineral of a visitable that is no weekly mineral "
                                         "source, skipped",
                                         "Visitables.Item.EnterSound without a file, skipped",
                                         "Visitables.Item.TrVariant.Guard before the treasury's first variant, "
                                         "skipped",
                                         "Visitables.Item.TrVariant.Reward before the treasury's first variant, "
                                         "skipped",
                                     }))
        << log.Dump();
    std::vector<std::string> errors;
    // An unknown type or avatar is logged as an error, a bad value or a misplaced child as a
    // warning, so the two are compared separately.
    for (const auto& r : log.Find(logkit::LEVEL_ERROR, kGroup)) errors.push_back(r.message);
    EXPECT_EQ(errors, (std::vector<std::string>{
                          "unknown visitable type: STABLE", "unknown visitable type: TELEPORT",
                          "unknown visitable type: ", "Avatar 'nosuch' not found; entry at (0, 0) skipped"}));
    EXPECT_EQ(log.Problems(), Warnings(log, kGroup).size() + errors.size()) << "nothing in other groups";
}

TEST_F(VisitablesReaderTest, WhatSurvivesBadInputKeepsItsNumber) {
    LogCapture log;
    ASSERT_TRUE(RunOn<xmlVisitablesReader>("visitables/faults.xml"));
    struct Row {
        const wchar_t* id;
        uint16_t number;
    };
    // Every item uses up a number, also one of an unknown type, a repeat or a fault.
    const Row kept[] = {{L"stables", 3}, {L"altar", 4},  {L"keymaster_blue", 10}, {L"mill", 11},
                        {L"gazebo", 12}, {L"vault", 13}, {L"tower", 14}};
    // The gaps trace the rejected items: three of unknown type take 0 to 2, and the repeated
    // stables, the gazebo without an id, dwel_none, shrine_6 and keymaster_white take 5 to 9. Id()
    // is therefore a position in the file and no index among the kept prototypes: seven are kept,
    // yet the last number is 14.
    EXPECT_EQ(ItemMgr().VisCnstCount(), std::size(kept));
    for (const Row& row : kept) {
        ASSERT_NE(Vis(row.id), nullptr) << iWideString(row.id).toUTF().Std();
        EXPECT_EQ(Vis(row.id)->Id(), row.number) << iWideString(row.id).toUTF().Std();
    }
    // A skipped item must not be registered even in part, so a lookup by its id finds nothing.
    for (const wchar_t* id : {L"stable", L"old_teleport", L"blank", L"", L"dwel_none", L"shrine_6", L"keymaster_white"})
        EXPECT_EQ(Vis(id), nullptr) << iWideString(id).toUTF().Std();

    const auto& stables = As<iVisCnstT_Stable>(L"stables");
    // Cut to 16 bits: 40000 - 65536 = -25536.
    EXPECT_EQ(stables.ActPts(), -25536);
    EXPECT_EQ(stables.BattleSurf(), SURF_DESERT) << "surface 7 by its number";
    EXPECT_EQ(stables.NameKey(), L"OBJ_STABLES") << "the repeat did not replace it";
    EXPECT_TRUE(stables.Avatars().empty()) << "nor did its children reach the first";
    const auto& altar = As<iVisCnstT_MLModifier>(L"altar");
    // Cut to 8 bits: 200 - 256 = -56, and for the luck below -129 + 256 = 127. Such a value can
    // change its sign, and the warning is the one sign of it.
    EXPECT_EQ(altar.MoraleModifier(), -56);
    EXPECT_EQ(altar.LuckModifier(), 127);
    // A number too wide for its field is wrapped and kept, but an index outside a table is dropped
    // and the default stays.
    EXPECT_EQ(altar.BattleSurf(), SURF_NONE) << "a surface outside the table is dropped";
    EXPECT_EQ(As<iVisCnstT_Keymaster>(L"keymaster_blue").Key(), PID_BLUE);
    EXPECT_EQ(As<iVisCnstT_PSModifier>(L"tower").PSModifier(), (std::array<int32_t, PRSKILL_COUNT>{0, 0, 2, 0}));

    // Wood is what remains: mineral 7 is outside the table, and the amount 3000000000, more than a
    // signed 32-bit number holds, is skipped and not wrapped as actpts is.
    iMineralSet wood;
    wood[MINERAL_WOOD] = 5;
    EXPECT_EQ(As<iVisCnstT_WeeklyMin>(L"mill").Minerals(), wood);
    // A rejected child costs the item just that child; the gazebo itself stays registered.
    EXPECT_TRUE(Vis(L"gazebo")->EnterSounds().empty());
    EXPECT_TRUE(Vis(L"gazebo")->Avatars().empty());
    const iTrVarCtr& vault = As<iVisCnstT_Treasury>(L"vault").Variants();
    // The guard and the reward that precede the first variant are dropped, not held back until a
    // variant opens.
    ASSERT_EQ(vault.Count(), 1u);
    EXPECT_EQ(vault[0].Army()[0], iCreatGroup(CREAT_DWARF, 10)) << "only the stack inside the variant";
    // Counts over the whole army, so an early guard that slipped into another slot would raise the
    // number above 10.
    EXPECT_EQ(vault[0].Army().CreatureCount(CREAT_DWARF), 10);
    EXPECT_TRUE(vault[0].Rewards().IsEmpty());
}

// ---- The load function

TEST_F(VisitablesReaderTest, LoadFunctionReportsInItsGroup) {
    {
        // Captured in its own scope, so the records of the failed load do not mix with those
        // counted below.
        LogCapture log;
        EXPECT_FALSE(xmlVisitablesLoadFromFile(iWideString(FixturePath("visitables/broken.xml"))));
        EXPECT_EQ(ItemMgr().VisCnstCount(), 0u) << "no element reaches the reader";
        // Fatal, because back() on an empty vector is undefined.
        ASSERT_FALSE(log.Records().empty());
        // Looked for at the end, because other records may precede the final verdict.
        EXPECT_EQ(log.Records().back().message, "...failed");
        EXPECT_EQ(log.Records().back().level, logkit::LEVEL_CRITICAL);
        EXPECT_EQ(log.Records().back().group, kGroup);
    }
    LogCapture log;
    const iWideString path(FixturePath("visitables/kinds.xml"));
    EXPECT_TRUE(xmlVisitablesLoadFromFile(path));
    ASSERT_FALSE(log.Records().empty());
    const auto infos = log.Find(logkit::LEVEL_INFO, kGroup);
    // Exactly two info records, at the start and the end; the progress through the elements goes
    // to the debug level.
    ASSERT_EQ(infos.size(), 2u);
    EXPECT_EQ(infos[0].message, "Loading from " + path.toUTF().Std());
    EXPECT_EQ(infos[1].message, "...loading done");
    // Each element is announced with its path, the root and the ignored ones included.
    const auto debug = log.Find(logkit::LEVEL_DEBUG, kGroup);
    ASSERT_FALSE(debug.empty());
    EXPECT_EQ(debug.front().message, "Parsing Visitables");
    // Two guards in the crypt's first variant and one in its second.
    EXPECT_EQ(log.CountContaining("Parsing Visitables.Item.TrVariant.Guard"), 3u);
    // The failed load before this one left nothing behind that would change the number.
    EXPECT_EQ(ItemMgr().VisCnstCount(), 21u);
}

TEST_F(VisitablesReaderTest, CleanupFreesTheVisitablePrototypes) {
    {
        // The capture ends with this block and so does not extend over Cleanup.
        LogCapture log;
        ASSERT_TRUE(RunOn<xmlVisitablesReader>("visitables/kinds.xml"));
    }
    // Fatal, because a count of zero after Cleanup says nothing unless there were prototypes
    // before it.
    ASSERT_EQ(ItemMgr().VisCnstCount(), 21u);
    ItemMgr().Cleanup();
    EXPECT_EQ(ItemMgr().VisCnstCount(), 0u);
    // The lookup by id has to be emptied along with the storage, or crypt would lead to a freed
    // prototype.
    EXPECT_EQ(ItemMgr().getVisCnstProto(L"crypt"), nullptr);
}

}  // namespace
