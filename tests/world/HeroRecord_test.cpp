// A hero's record in maps and saved games: made from its element, read element by
// element, finished, and written back as it was read.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "catalogue/ArtifactMgr.h"
#include "catalogue/HeroProtos.h"
#include "catalogue/ItemMgr.h"
#include "core/HeroDesc.h"
#include "support/LogCapture.h"
#include "support/RecordingXmlBuilder.h"
#include "world/HeroTestBed.h"
#include "world/MapHeader.h"

namespace {

using testing_support::AddTestArtifact;
using testing_support::ArtifactRow;
using testing_support::CreatureRow;
using testing_support::LogCapture;
using testing_support::OneSkill;
using testing_support::RecordingXmlBuilder;
using testing_support::SetCreature;

using Children = std::vector<std::pair<std::wstring, Attributes>>;

// Takes a hero through its record: Read makes it from attributes, puts it into the world, hands
// over the child elements in order and finishes it, while Write records what the hero puts out and
// ReadBack feeds that to Read again. The tests share one template, the knight, and a hero in play
// takes it out of the pool. A test that reads a second knight must therefore first remove the hero
// or put it back. A bare parent element such as "SecSkills" empties its list, so it has to come
// before its entries.
class HeroRecordTest : public testing_support::HeroTestBed {
protected:
    void SetUp() override {
        HeroTestBed::SetUp();
        SetCreature(CREAT_PEASANT, CreatureRow{.speed = 4});
        SetCreature(CREAT_ARCHER, CreatureRow{.speed = 7});
        // These amounts are what the further skills are checked against: luck gives 1 at basic and
        // 2 at advanced level, estates gives 100 gold.
        SEKSKILL_DESC[SECSK_LUCK].levels[SSLVL_BASIC] = {FSK_LUCK, 1};
        SEKSKILL_DESC[SECSK_LUCK].levels[SSLVL_ADVANCED] = {FSK_LUCK, 2};
        SEKSKILL_DESC[SECSK_ESTATES].levels[SSLVL_BASIC] = {FSK_MIN_GOLD, 100};
        // The ten peasants in slot 0 are what a new game's hero without troops of its own must
        // show.
        INITIAL_HERO_ARMY[HERO_TYPE_KNIGHT][0] = {CREAT_PEASANT, 10, 10};
        INITIAL_HERO_ARMY[HERO_TYPE_KNIGHT][1] = {CREAT_ARCHER, 0, 0};
        helm = AddTestArtifact(L"helm", ArtifactRow{.assign = AAT_HEAD, .skills = OneSkill(FSK_ATTACK, 2)});
        ring = AddTestArtifact(L"ring", ArtifactRow{.assign = AAT_FINGERS});
        orb = AddTestArtifact(L"orb", ArtifactRow{.assign = AAT_MISC});
        iHeroesMgr& heroes = ItemMgr().HeroesMgr();
        // The id is the number of templates before this one is added, so it is the next free
        // index.
        auto knight = std::make_unique<iHeroT>(static_cast<uint16_t>(heroes.ProtoCount()), L"knight", L"HERO_NAME",
                                               HERO_TYPE_KNIGHT, L"portrait");
        // One skill and one spell of the template's own let the tests tell what was kept from what
        // the record replaced.
        knight->m_secSkills = {{SECSK_ESTATES, SSLVL_BASIC}};
        knight->m_spells = {MSP_SLOW};
        heroes.AddProto(std::move(knight));
        // Comes after the template is added, so that the pool from which createFromXML takes its
        // hero holds the knight.
        heroes.InitObjects();
    }

    static Attributes HeroAttrs(const wchar_t* owner = L"Red") {
        return {{L"ProtoId", L"knight"}, {L"OwnerId", owner}, {L"x", L"3"}, {L"y", L"4"}, {L"Angle", L"5"}};
    }

    // What the map reader does with a "Hero" element: the hero made, placed for its
    // owner, every element below it handed over, then finished.
    iHero* Read(const Attributes& attributes, const Children& children, bool newGame) {
        iPoint pos(0, 0);
        std::unique_ptr<iHero> made = iHero::createFromXML(attributes, newGame, header, pos);
        if (!made) return nullptr;
        // Owner and facing are read out before the call below, because the hero is moved into it
        // and the pointer is empty afterwards.
        iPlayer* owner = made->Owner();
        const int8_t angle = made->Angle();
        iHero* hero = game.World().AddHero(std::move(made), owner, pos, angle, !newGame, false);
        if (!hero) return nullptr;
        // The order is kept as given, since a parent element clears what stood in its list before.
        for (const auto& [path, attrs] : children) hero->LoadFromXML(iWideString(path.c_str()), attrs, newGame);
        // Comes last, when everything the elements give is in place; for a new game it also has to
        // leave the hero with full move points.
        hero->FinishLoading(newGame);
        return hero;
    }
    // The record read back from what WriteToXML wrote.
    iHero* ReadBack(const RecordingXmlBuilder& xml, bool newGame) {
        const auto written = xml.Elements();
        // The first element must be the hero itself, as its attributes make the hero and the rest
        // are its children.
        if (written.empty() || written[0].path != "Hero") return nullptr;
        Children children;
        for (size_t i = 1; i < written.size(); ++i) {
            // LoadFromXML takes paths relative to the hero: "Hero.SecSkills.SecSkill" loses 5
            // characters and becomes "SecSkills.SecSkill".
            const std::string rest = written[i].path.substr(5);  // after "Hero."
            children.emplace_back(iWideString(rest.c_str()).ToStd(), written[i].attributes);
        }
        return Read(written[0].attributes, children, newGame);
    }
    // WriteToXML adds attributes and children to an element that is already open, so the caller
    // has to open "Hero" before it and close it after.
    static RecordingXmlBuilder Write(const iHero& hero) {
        RecordingXmlBuilder xml;
        xml.StartElement(L"Hero");
        hero.WriteToXML(xml);
        xml.EndElement();
        return xml;
    }

    iMapHeader header;
    uint16_t helm = 0;
    uint16_t ring = 0;
    uint16_t orb = 0;
};

TEST_F(HeroRecordTest, ASavedHeroReadsBackAsItWasAndWritesTheSameRecord) {
    iHero* hero = Read(HeroAttrs(), {}, false);
    ASSERT_NE(hero, nullptr);
    hero->SecSkills().Set(SECSK_LUCK, SSLVL_BASIC);
    hero->Artifacts().PushToBackPack(ring);
    hero->Artifacts().PushToBackPack(orb);
    // The helm is a head artifact but is worn in the left hand here, so the record has to carry
    // the cell and not just the kind of artifact.
    hero->Artifacts().PushDressed(helm, HAC_LHAND);
    hero->AddConstFurtSkill(FSK_DEFENCE, 3);
    hero->Enchantments().Add({7, FSK_MORALE, ENDUR_NEXTWEEK, 2});
    hero->AddGroupToArmy(CREAT_PEASANT, 12);
    hero->SetArmyGroup(3, iCreatGroup(CREAT_ARCHER, 5));
    hero->SpellBook().Add(MSP_HASTE);
    hero->SetManaPts(9);
    hero->SetMoves(7);
    hero->SetCanDig(false);
    hero->SetNoExperience(true);
    hero->SetLevel(4);
    hero->SetExperience(3100);
    hero->SetCustomName(L"HERO_NAME_1");
    // Copies, taken while the hero is still in play; they are compared after it has been removed,
    // when the pointer must no longer be used.
    const iFurtSkills constSkills = hero->ConstFurtSkills();
    const iFurtSkills varSkills = hero->VarFurtSkills();
    const iArmy army = hero->Army();
    const RecordingXmlBuilder saved = Write(*hero);
    // Frees the knight for the next read: a template already in play is refused, and ReadBack
    // would return null.
    game.World().RemoveHero(hero, true, false);

    iHero* back = ReadBack(saved, false);
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->Owner(), human);
    EXPECT_EQ(back->Pos(), iPoint(3, 4));
    EXPECT_EQ(back->Angle(), 5);
    EXPECT_EQ(back->ManaPts(), 9);
    EXPECT_EQ(back->Moves(), 7) << "the points left survive the save";
    EXPECT_FALSE(back->CanDig());
    EXPECT_TRUE(back->NoExperience());
    EXPECT_EQ(back->Level(), 4u);
    EXPECT_EQ(back->Experience(), 3100);
    EXPECT_EQ(back->CustomName(), iWideString(L"HERO_NAME_1"));
    EXPECT_EQ(back->SecSkills().Entries(),
              (std::vector<iSecSkillEntry>{{SECSK_ESTATES, SSLVL_BASIC}, {SECSK_LUCK, SSLVL_BASIC}}));
    EXPECT_EQ(back->Artifacts().BackPack(), (std::vector<uint16_t>{ring, orb}));
    EXPECT_EQ(back->Artifacts().DressedItem(HAC_LHAND).artId, helm);
    EXPECT_EQ(back->Artifacts().TotalCount(), 3u);
    EXPECT_EQ(back->ConstFurtSkills(), constSkills);
    // The saved amounts already include their sources. The helm's 2 attack must stay 2 when the
    // helm is read back, not become 4, and the same holds for the 2 morale of the enchantment.
    EXPECT_EQ(back->VarFurtSkills(), varSkills) << "skills, artifact and enchantment counted once";
    EXPECT_EQ(back->Enchantments().Items(), (std::vector<iEnchItem>{{7, FSK_MORALE, ENDUR_NEXTWEEK, 2}}));
    for (uint32_t i = 0; i < iArmy::SLOTS; ++i) EXPECT_EQ(back->Army()[i], army[i]) << "slot " << i;
    EXPECT_EQ(back->SpellBook().Spells(), (std::vector<uint16_t>{MSP_SLOW, MSP_HASTE}));
    // Writing again must give the same text to the letter, which covers the order of elements and
    // attributes as well as the values.
    EXPECT_EQ(Write(*back).Text(), saved.Text());

    // What was read takes away exactly what it gives.
    back->Artifacts().Pop(true, HAC_LHAND);
    back->Enchantments().RemoveAll(ENDUR_NEXTWEEK);
    // The helm takes back its 2 and leaves 0; had reading counted it twice, 4 - 2 = 2 would
    // remain.
    EXPECT_EQ(back->VarFurtSkills()[FSK_ATTACK], 0);
    EXPECT_EQ(back->VarFurtSkills()[FSK_MORALE], 0);
}

TEST_F(HeroRecordTest, TheRecordHoldsItsAttributesAndChildrenInOrder) {
    // The record has no further skills, so their amounts come from the sources read: 2 attack from
    // the helm and 2 luck from the advanced skill. The empty "SecSkills" drops the template's
    // estates, so its gold does not show up in the text.
    iHero* hero = Read({{L"ProtoId", L"knight"},
                        {L"OwnerId", L"Blue"},
                        {L"x", L"2"},
                        {L"y", L"1"},
                        {L"Angle", L"6"},
                        {L"ManaPts", L"4"},
                        {L"Moves", L"15"},
                        {L"InitialX", L"2"},
                        {L"InitialY", L"1"},
                        {L"CustomMessage", L"MSG_1"},
                        {L"Level", L"2"},
                        {L"Experience", L"250"}},
                       {{L"SecSkills", {}},
                        {L"SecSkills.SecSkill", {{L"Skill", L"LUCK"}, {L"Level", L"ADVANCED"}}},
                        {L"Artifacts.Artifact", {{L"Id", L"ring"}}},
                        {L"Artifacts.Artifact", {{L"Id", L"helm"}, {L"Assign", L"HEAD"}}},
                        {L"Army", {}},
                        {L"Army.Creature", {{L"Slot", L"0"}, {L"Type", L"PEASANT"}, {L"Count", L"3"}}},
                        {L"Spells", {}},
                        {L"Spells.Spell", {{L"Type", L"HASTE"}}}},
                       false);
    ASSERT_NE(hero, nullptr);
    // Added in play, an enchantment changes the amount at once: 2 luck from the skill - 1 = the
    // VarValue 1 expected below. The provider may be negative and is written as it is.
    hero->Enchantments().Add({-5, FSK_LUCK, ENDUR_NEXTBATTLE, -1});
    // CanDig and NoExp were not in the record that was read, so the text also shows their
    // defaults, 1 and 0. Further skills with both values at 0 are left out.
    EXPECT_EQ(Write(*hero).Text(),
              "<Hero ProtoId=\"knight\" OwnerId=\"Blue\" x=\"2\" y=\"1\" Angle=\"6\" ManaPts=\"4\" Moves=\"15\" "
              "CanDig=\"1\" InitialX=\"2\" InitialY=\"1\" CustomMessage=\"MSG_1\" Level=\"2\" Experience=\"250\" "
              "NoExp=\"0\">"
              "<SecSkills><SecSkill Skill=\"LUCK\" Level=\"ADVANCED\"/></SecSkills>"
              "<Artifacts><Artifact Id=\"ring\"/><Artifact Id=\"helm\" Assign=\"HEAD\"/></Artifacts>"
              "<FurtSkills><FurtSkill Skill=\"ATTACK\" Value=\"0\" VarValue=\"2\"/>"
              "<FurtSkill Skill=\"LUCK\" Value=\"0\" VarValue=\"1\"/></FurtSkills>"
              "<Enchs><Ench Duration=\"NEXTBATTLE\" Skill=\"LUCK\" Mod=\"-1\" Provider=\"-5\"/></Enchs>"
              "<Army><Creature Slot=\"0\" Type=\"PEASANT\" Count=\"3\"/></Army>"
              "<Spells><Spell Type=\"HASTE\"/></Spells></Hero>");

    // A hero with nothing to list still writes every child, and no empty custom texts.
    iHero* bare = Read({{L"ProtoId", L"knight"}, {L"OwnerId", L"Blue"}, {L"Angle", L"0"}}, {}, false);
    ASSERT_EQ(bare, nullptr) << "the knight is in play already";
    bare = PlacedHero(computer, iPoint(5, 5));
    // Takes away whatever skills and spells the placed hero came with, so that these lists are
    // empty too.
    bare->SecSkills().Reset();
    bare->SpellBook().Reset();
    const std::string text = Write(*bare).Text();
    // Compared from the first closing bracket on, which skips the attributes of the hero element.
    EXPECT_EQ(text.substr(text.find('>')), "><SecSkills/><Artifacts/><FurtSkills/><Enchs/><Army/><Spells/></Hero>");
    EXPECT_EQ(text.find("Custom"), std::string::npos);
}

TEST_F(HeroRecordTest, MakingTheHeroChecksItsTemplateOwnerAndFacing) {
    struct Case {
        const char* name;
        Attributes attributes;
        bool made;
        std::vector<std::string> warnings;
        int angle;  // -1: a drawn facing
    };
    // A missing facing gives 3, while 255 asks for a drawn one and is no error. 9 is also replaced
    // by a drawn facing but logs a warning. The owner "9" logs twice: once when the name is turned
    // into a number, and once when no such player is found.
    const Case cases[] = {
        {"no facing", {{L"ProtoId", L"knight"}, {L"OwnerId", L"Red"}}, true, {}, 3},
        {"a facing", {{L"ProtoId", L"knight"}, {L"OwnerId", L"Blue"}, {L"Angle", L"7"}}, true, {}, 7},
        {"255 draws one", {{L"ProtoId", L"knight"}, {L"OwnerId", L"Red"}, {L"Angle", L"255"}}, true, {}, -1},
        {"past the facings",
         {{L"ProtoId", L"knight"}, {L"OwnerId", L"Red"}, {L"Angle", L"9"}},
         true,
         {"hero knight: facing 9 out of 0 to 7, a random facing taken"},
         -1},
        {"an unknown template",
         {{L"ProtoId", L"nobody"}, {L"OwnerId", L"Red"}},
         false,
         {"hero nobody: no such hero in the pool (unknown or placed already), refused"},
         0},
        {"an owner not in the game",
         {{L"ProtoId", L"knight"}, {L"OwnerId", L"Green"}},
         false,
         {"hero knight: owner Green is not in the game, refused"},
         0},
        {"an owner that is no colour",
         {{L"ProtoId", L"knight"}, {L"OwnerId", L"9"}},
         false,
         {"invalid array value: 9, assigning int value", "hero knight: owner 9 is not in the game, refused"},
         0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Taken before the call, so that a refusal can be shown to leave the pool's count
        // unchanged.
        const size_t pooled = ItemMgr().HeroesMgr().PoolCount();
        LogCapture log;
        // Starts at a value of its own because createFromXML hands the position back through this
        // argument.
        iPoint pos(-1, -1);
        std::unique_ptr<iHero> hero = iHero::createFromXML(c.attributes, false, header, pos);
        std::vector<std::string> warnings;
        for (const auto& r : log.Find(40)) {
            EXPECT_EQ(r.group, "vd");
            warnings.push_back(r.message);
        }
        EXPECT_EQ(warnings, c.warnings);
        ASSERT_EQ(hero != nullptr, c.made);
        if (!hero) {
            EXPECT_EQ(ItemMgr().HeroesMgr().PoolCount(), pooled) << "a refused hero stays in the pool";
            continue;
        }
        // None of the rows gives x or y, so this compares with what PointFromXY makes of their
        // absence.
        EXPECT_EQ(pos, PointFromXY(c.attributes));
        if (c.angle >= 0) {
            EXPECT_EQ(hero->Angle(), c.angle);
        } else {
            // A drawn facing differs from run to run, so it can be checked for its range alone, 0
            // to 7.
            EXPECT_GE(hero->Angle(), 0);
            EXPECT_LT(hero->Angle(), 8);
        }
        // Gives the knight back for the next row. Put has to return null here, which shows that
        // the pool took the hero.
        std::unique_ptr<iHero> refused = ItemMgr().HeroesMgr().Put(std::move(hero));
        EXPECT_EQ(refused, nullptr);
    }
}

TEST_F(HeroRecordTest, ANewGameGivesStartingTroopsAndFullMovesASavedGameKeepsWhatItHad) {
    // The 3 move points and 2 mana points are the same in all rows: a new game replaces the moves
    // with the full amount but keeps the mana, a saved game keeps both.
    const Attributes attrs = {{L"ProtoId", L"knight"}, {L"OwnerId", L"Red"}, {L"Moves", L"3"}, {L"ManaPts", L"2"}};
    const Children archers = {{L"Army", {}},
                              {L"Army.Creature", {{L"Slot", L"2"}, {L"Type", L"ARCHER"}, {L"Count", L"4"}}}};
    struct Case {
        const char* name;
        bool newGame;
        Children children;
        iCreatGroup slot0;
        iCreatGroup slot2;
        bool fullMoves;
    };
    // The peasants of slot 0 appear in the first row alone. Troops in the record keep them out of
    // a new game, and a saved hero without troops stays without, as it may have lost them.
    const Case cases[] = {
        {"a map hero without troops", true, {}, iCreatGroup(CREAT_PEASANT, 10), iCreatGroup(), true},
        {"a map hero with its own troops", true, archers, iCreatGroup(), iCreatGroup(CREAT_ARCHER, 4), true},
        {"a saved hero without troops", false, {}, iCreatGroup(), iCreatGroup(), false},
        {"a saved hero with troops", false, archers, iCreatGroup(), iCreatGroup(CREAT_ARCHER, 4), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        iHero* hero = Read(attrs, c.children, c.newGame);
        ASSERT_NE(hero, nullptr);
        EXPECT_EQ(hero->Army()[0], c.slot0);
        EXPECT_EQ(hero->Army()[2], c.slot2);
        EXPECT_EQ(hero->Moves(), c.fullMoves ? hero->TotalMoves() : 3);
        // Makes sure the full amount is not 3 by chance, in which case the check above could not
        // tell the two games apart.
        EXPECT_NE(hero->TotalMoves(), 3);
        EXPECT_EQ(hero->ManaPts(), 2);
        // Each row reads the same knight, so it must be out of play before the next one.
        game.World().RemoveHero(hero, true, false);
    }
}

TEST_F(HeroRecordTest, ElementsReplaceWhatTheTemplateGave) {
    // With no elements for skills or spells, the template's own stay, and its estates skill counts
    // for 100 gold.
    iHero* kept = Read(HeroAttrs(), {}, true);
    ASSERT_NE(kept, nullptr);
    EXPECT_EQ(kept->SecSkills().Entries(), (std::vector<iSecSkillEntry>{{SECSK_ESTATES, SSLVL_BASIC}}));
    EXPECT_EQ(kept->VarFurtSkills()[FSK_MIN_GOLD], 100);
    EXPECT_EQ(kept->SpellBook().Spells(), std::vector<uint16_t>{MSP_SLOW});
    game.World().RemoveHero(kept, true, false);

    // The empty "SecSkills" removes estates together with its 100 gold before luck is added.
    // "Spells" has no entries after it, so the spell book ends up empty, without the template's
    // slow.
    iHero* hero = Read(
        HeroAttrs(),
        {{L"SecSkills", {}}, {L"SecSkills.SecSkill", {{L"Skill", L"LUCK"}, {L"Level", L"ADVANCED"}}}, {L"Spells", {}}},
        true);
    ASSERT_NE(hero, nullptr);
    EXPECT_EQ(hero->SecSkills().Entries(), (std::vector<iSecSkillEntry>{{SECSK_LUCK, SSLVL_ADVANCED}}));
    EXPECT_EQ(hero->VarFurtSkills()[FSK_MIN_GOLD], 0) << "the template's skill left with its amount";
    EXPECT_EQ(hero->VarFurtSkills()[FSK_LUCK], 2);
    EXPECT_TRUE(hero->SpellBook().Spells().empty());
}

TEST_F(HeroRecordTest, ArtifactsGoWhereTheirAssignmentSays) {
    struct Case {
        const wchar_t* id;
        const wchar_t* assign;  // null: no "Assign"
        int cell;               // -1: the backpack, -2: nowhere
        std::vector<std::string> warnings;
    };
    // The cell's name is the normal form, and it need not fit the artifact's kind: the helm goes
    // to a MISC cell. Numbers are accepted with a warning: -1 means the backpack, 3 the left hand
    // and 15 the head. 14 is no cell, so a second warning follows and the helm is kept in the
    // backpack. An unknown artifact is dropped, but the hero is still read.
    const Case cases[] = {
        {L"helm", nullptr, -1, {}},
        {L"helm", L"MISC2", HAC_MISC2, {}},
        {L"helm", L"-1", -1, {"invalid array value: -1, assigning int value"}},
        {L"helm", L"3", HAC_LHAND, {"invalid array value: 3, assigning int value"}},
        {L"helm", L"15", HAC_HEAD, {"invalid array value: 15, assigning int value"}},
        {L"helm",
         L"14",
         -1,
         {"invalid array value: 14, assigning int value",
          "hero knight: artifact helm assigned to cell 14, which is none; it goes to the backpack"}},
        {L"sword", L"HEAD", -2, {"hero knight: artifact sword names no artifact, refused"}},
        {L"UltimateArt", L"HEAD", HAC_HEAD, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(iWideString(c.id).toUTF().Std() + " " + (c.assign ? iWideString(c.assign).toUTF().Std() : "-"));
        Attributes artifact{{L"Id", c.id}};
        // The attribute is left out altogether for null, which differs from giving it an empty
        // value.
        if (c.assign) artifact.emplace(L"Assign", c.assign);
        LogCapture log;
        iHero* hero = Read(HeroAttrs(), {{L"Artifacts", {}}, {L"Artifacts.Artifact", artifact}}, false);
        ASSERT_NE(hero, nullptr);
        std::vector<std::string> warnings;
        for (const auto& r : log.Find(40)) warnings.push_back(r.message);
        EXPECT_EQ(warnings, c.warnings);
        const iArtCtr& arts = hero->Artifacts();
        // The ultimate artifact has a fixed id and is not one of those added in SetUp. The "sword"
        // row gets the helm's id here, but its branch does not use it.
        const uint16_t id = iWideString(c.id) == iWideString(L"UltimateArt") ? iArtifactMgr::kUltimateId : helm;
        if (c.cell == -2) {
            EXPECT_EQ(arts.TotalCount(), 0u);
        } else if (c.cell == -1) {
            EXPECT_EQ(arts.BackPack(), std::vector<uint16_t>{id});
            // The total shows that the artifact is in one place and not both worn and carried.
            EXPECT_EQ(arts.TotalCount(), 1u);
        } else {
            EXPECT_EQ(arts.DressedItem(static_cast<HERO_ART_CELL>(c.cell)).artId, id);
            EXPECT_EQ(arts.TotalCount(), 1u);
        }
        // The ultimate artifact must also be written by its own name, or a saved game could not be
        // read back with it.
        if (c.cell >= 0 && id == iArtifactMgr::kUltimateId) {
            const std::string text = Write(*hero).Text();
            EXPECT_NE(text.find("<Artifact Id=\"UltimateArt\" Assign=\"HEAD\"/>"), std::string::npos) << text;
        }
        game.World().RemoveHero(hero, true, false);
    }
}

TEST_F(HeroRecordTest, SkillsSpellsAndEnchantmentsOutsideTheirTablesAreRefused) {
    struct Case {
        const wchar_t* path;
        Attributes attributes;
        std::string warning;  // the last one logged
    };
    // Where an element has two values that can be out of range, one row spoils one of them and
    // keeps the other valid, so the checks are tested apart.
    const Case cases[] = {
        {L"SecSkills.SecSkill",
         {{L"Skill", L"42"}, {L"Level", L"BASIC"}},
         "hero knight: secondary skill 42 at level BASIC refused"},
        {L"SecSkills.SecSkill",
         {{L"Skill", L"LUCK"}, {L"Level", L"5"}},
         "hero knight: secondary skill LUCK at level 5 refused"},
        {L"FurtSkills.FurtSkill", {{L"Skill", L"99"}, {L"Value", L"1"}}, "hero knight: further skill 99 refused"},
        {L"Spells.Spell", {{L"Type", L"700"}}, "hero knight: spell 700 refused"},
        {L"Enchs.Ench",
         {{L"Skill", L"-1"}, {L"Duration", L"NEXTDAY"}, {L"Mod", L"3"}},
         "hero knight: enchantment of skill -1 lasting NEXTDAY refused"},
        {L"Enchs.Ench",
         {{L"Skill", L"LUCK"}, {L"Duration", L"4"}, {L"Mod", L"3"}},
         "hero knight: enchantment of skill LUCK lasting 4 refused"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(iWideString(c.path).toUTF().Std());
        iHero* hero = Read(HeroAttrs(), {}, false);
        ASSERT_NE(hero, nullptr);
        // The whole record is taken as text before and after, so a change in any written part of
        // the hero would show.
        const std::string before = Write(*hero).Text();
        // Started after the hero is read, so it holds what the single element below logs.
        LogCapture log;
        hero->LoadFromXML(c.path, c.attributes, false);
        const auto warnings = log.Find(40, "vd");
        ASSERT_FALSE(warnings.empty());
        // The last message is compared because turning a number into a name's value can log a
        // warning of its own first.
        EXPECT_EQ(warnings.back().message, c.warning);
        EXPECT_EQ(Write(*hero).Text(), before) << "nothing changed";
        game.World().RemoveHero(hero, true, false);
    }
}

TEST_F(HeroRecordTest, ReadValuesAreTakenAsSaved) {
    iHero* hero =
        Read({{L"ProtoId", L"knight"}, {L"OwnerId", L"Red"}, {L"NoExp", L"2"}, {L"CanDig", L"0"}},
             {{L"FurtSkills.FurtSkill", {{L"Skill", L"LUCK"}, {L"Value", L"-2"}, {L"VarValue", L"5"}}},
              {L"Enchs.Ench", {{L"Skill", L"LUCK"}, {L"Duration", L"NEXTDAY"}, {L"Mod", L"3"}, {L"Provider", L"9"}}},
              {L"Artifacts", {}},
              {L"Unknown.Thing", {{L"x", L"1"}}}},
             false);
    // The record also has an element of an unknown path, which must not keep the rest from being
    // read.
    ASSERT_NE(hero, nullptr);
    EXPECT_TRUE(hero->NoExperience()) << "any number but 0 sets it";
    EXPECT_FALSE(hero->CanDig());
    EXPECT_EQ(hero->ConstFurtSkills()[FSK_LUCK], -2);
    // Reading an enchantment does not add its modifier again: the saved 5 already holds the 3, so
    // 8 would be wrong.
    EXPECT_EQ(hero->VarFurtSkills()[FSK_LUCK], 5) << "the enchantment's modifier is in the saved value";
    // The new day ends the enchantment, which takes its modifier along: 5 - 3 = 2.
    hero->NewDay();
    EXPECT_EQ(hero->VarFurtSkills()[FSK_LUCK], 2);
    EXPECT_TRUE(hero->Enchantments().Items().empty());
}

TEST_F(HeroRecordTest, AnEnchantmentOfNoSkillIsNotWritten) {
    iHero* hero = Read(HeroAttrs(), {}, false);
    ASSERT_NE(hero, nullptr);
    // The list in memory accepts an enchantment of no skill, but reading a record refuses skill
    // -1, so the writer leaves it out.
    hero->Enchantments().Add({1, FSK_INVALID, ENDUR_NEXTDAY, 4});
    LogCapture log;
    const std::string text = Write(*hero).Text();
    // The parent element is still written, empty, just as for a hero without enchantments.
    EXPECT_NE(text.find("<Enchs/>"), std::string::npos) << text;
    EXPECT_EQ(log.CountContaining("enchantment of no skill (-1) not written"), 1u) << log.Dump();
}

}  // namespace
