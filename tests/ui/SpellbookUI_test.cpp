// The spell book widget on its bundled layout: spreads and page numbers, the school
// bookmarks, the kinds of spell listed, what a slot shows and what a tap on it reports;
// and layouts that bind fewer slots than they should.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "UiTestBed.h"
#include "battle/Spell.h"
#include "catalogue/HeroProtos.h"
#include "catalogue/ItemMgr.h"
#include "catalogue/SpellMgr.h"
#include "core/SpellDesc.h"
#include "core/TextMgr.h"
#include "platform/engine/SpriteFrameCache.h"
#include "resources/SpriteFrameMgr.h"
#include "support/LogCapture.h"
#include "ui/ResourceNaming.h"
#include "ui/SpellbookUI.h"
#include "ui/UICommon.h"
#include "world/Hero.h"

namespace {

using engine::RefPtr;

// Checks how a hero's spell list becomes spreads, slots and page labels, and how activating a slot
// becomes a delegate call. One fixture loads the bundled layout over a made-up spell table, so
// kind, school and cost follow from a spell's number; the other binds the widget's parts by hand
// to vary the number of slots. Both fill the hero's book, hand the hero to the widget and call
// updateSpells before slots and pages are read. The spell table and the spell manager are global,
// so both fixtures clean them up afterwards.
class Chosen : public SpellbookDelegate {
public:
    void onSpellbookSpellSelected(SpellbookUILayer*, MAGIC_SPELL spell) override { spells.push_back(spell); }
    std::vector<MAGIC_SPELL> spells;
};

class SpellbookWidget : public ui_testbed::BundledUiTest {
protected:
    void SetUp() override {
        BundledUiTest::SetUp();
        // Spell k: combat unless k is a multiple of 5, of school k % 4, costing k + 1.
        for (int k = 0; k < MSP_COUNT; ++k) {
            // Spell 16 is therefore a combat spell of school 0 costing 17, and spell 10 an
            // overland one of school 2 costing 11.
            SPELL_DESCRIPTOR& row = SPELL_DESCRIPTORS[k];
            row.type = k % 5 == 0 ? SPT_OVERLAND : SPT_COMBAT;
            row.school = k % 4;
            row.cost = k + 1;
        }
        ItemMgr().SpellMgr().Cleanup();
        ItemMgr().SpellMgr().InitSpells();
        hero.SetManaPts(37);
        // Has to follow the base SetUp, whose UseIdiom removes the loaded sprite frames before it
        // adds the idiom's atlas.
        LoadSpellIcons();
    }
    // The spell icons' own sheet, beside the idiom's.
    static void LoadSpellIcons() {
        ASSERT_TRUE(engine::SpriteFrameCache::Instance().AddSpriteFramesWithFile("spellbook.plist"));
    }
    void TearDown() override {
        ItemMgr().SpellMgr().Cleanup();
        // The descriptor rows are a global table: left rewritten, they would reach tests that run
        // later in the same process.
        ResetSpellDescriptors();
        BundledUiTest::TearDown();
    }
    // The bundled book showing the hero's spells of the kinds.
    void Open(const std::vector<int>& spells, int kinds = SpellbookUILayer::kBothKinds) {
        // Emptied first because a test may open the book several times with the same hero;
        // otherwise the second list would be added to the first.
        hero.SpellBook().Reset();
        for (int spell : spells) hero.SpellBook().Add(static_cast<uint16_t>(spell));
        RefPtr<engine::Node> root = LoadNodeFromLayout(
            constructLayoutName(iWideString(L"dialog/dialog-spellbook"), true, false, true), nullptr);
        book = RefPtr<SpellbookUILayer>(dynamic_cast<SpellbookUILayer*>(root.Get()));
        ASSERT_NE(book, nullptr);
        book->SetDelegate(&chosen);
        book->SetHero(&hero);
        book->SetSpellKindMask(kinds);
        book->updateSpells();
    }
    std::string Pages() const { return book->PageNumber(1)->GetString() + " " + book->PageNumber(2)->GetString(); }
    // Counts slots by their visible icon, and checks on the way that name and cost are shown or
    // hidden together with it.
    int Shown() const {
        int shown = 0;
        for (int slot = 0; slot < book->SlotCount(); ++slot) {
            const bool icon = book->SlotIcon(slot)->IsVisible();
            EXPECT_EQ(book->SlotName(slot)->IsVisible(), icon) << slot;
            EXPECT_EQ(book->SlotCost(slot)->IsVisible(), icon) << slot;
            shown += icon ? 1 : 0;
        }
        return shown;
    }
    // Walks up from 1 and skips the multiples of 5, which SetUp made overland: Combat(12) is 1 to
    // 14 without 5 and 10, and Combat(13) adds 16.
    static std::vector<int> Combat(int count) {
        std::vector<int> spells;
        for (int k = 1; static_cast<int>(spells.size()) < count; ++k)
            if (k % 5 != 0) spells.push_back(k);
        return spells;
    }

    iHeroT proto{0, L"reader", L"HERO_NAME_A", HERO_TYPE_WIZARD, L""};
    iHero hero{&proto, 0, true};
    RefPtr<SpellbookUILayer> book;
    Chosen chosen;
};

TEST_F(SpellbookWidget, AHeroWithoutSpellsSeesOneEmptySpread) {
    Open({});
    // An empty list still counts as one spread of two pages, so the page total does not fall to 0.
    EXPECT_EQ(Pages(), "1/2 2/2");
    EXPECT_EQ(Shown(), 0);
    EXPECT_EQ(book->ManaLabel()->GetString(), "37");
    book->onNextPage(nullptr);
    EXPECT_EQ(book->Page(), 0);
}

TEST_F(SpellbookWidget, TwelveSpellsFillOneSpreadAndAThirteenthOpensASecond) {
    Open(Combat(12));
    EXPECT_EQ(Pages(), "1/2 2/2");
    EXPECT_EQ(Shown(), 12);
    book->onNextPage(nullptr);
    EXPECT_EQ(book->Page(), 0) << "no second spread";

    // 13 spells over 12 slots make two spreads, hence four pages, and the second spread holds 13 -
    // 12 = 1 spell.
    Open(Combat(13));
    EXPECT_EQ(Pages(), "1/4 2/4");
    book->onNextPage(nullptr);
    EXPECT_EQ(Pages(), "3/4 4/4");
    EXPECT_EQ(Shown(), 1);
    EXPECT_TRUE(book->SlotIcon(0)->IsVisible()) << "the first slot holds the thirteenth spell";
    book->onNextPage(nullptr);
    EXPECT_EQ(book->Page(), 1) << "there is no third";
    book->onPrevPage(nullptr);
    EXPECT_EQ(Pages(), "1/4 2/4");
    book->onPrevPage(nullptr);
    EXPECT_EQ(book->Page(), 0);
}

TEST_F(SpellbookWidget, ASlotShowsItsSpellsIconNameAndCostAndATapReportsTheSpell) {
    const std::vector<int> spells = Combat(13);
    Open(spells);
    book->onNextPage(nullptr);
    // Element 12 of the list is spell 16. The second spread starts at place 1 * 12 = 12, so its
    // slot 0 must hold that spell, and the tap below must report 16 rather than 0 or 12.
    const MAGIC_SPELL thirteenth = static_cast<MAGIC_SPELL>(spells[12]);
    const iBaseSpell* spell = ItemMgr().SpellMgr().Spell(thirteenth);
    ASSERT_NE(spell, nullptr);
    EXPECT_EQ(book->SlotName(0)->GetString(), spell->Name().toUTF().Std());
    const std::string cost =
        std::to_string(iBaseSpell::GetSpellCost(thirteenth, &hero)) + " " + gTextMgr[L"MANA"].toUTF().Std();
    EXPECT_EQ(book->SlotCost(0)->GetString(), cost);
    auto* picture = dynamic_cast<engine::Sprite*>(book->SlotIcon(0)->NormalImage());
    ASSERT_NE(picture, nullptr);
    ASSERT_NE(picture->GetSpriteFrame(), nullptr);
    // Frames are compared by address: the slot must use the very frame the manager gives for this
    // spell and size.
    EXPECT_EQ(picture->GetSpriteFrame(), gSpriteFrameMgr.getSpellIcon(thirteenth, SpriteFrameMgr::SIT_EXTRA_LARGE))
        << "the large screen's extra-large icon";
    book->SlotIcon(0)->activate();
    EXPECT_EQ(chosen.spells, std::vector<MAGIC_SPELL>{thirteenth}) << "the spell itself, not its place";
}

TEST_F(SpellbookWidget, ThePhonesBookShowsTheLargeIcons) {
    UseIdiom(DeviceMgr::kIdiomPhone);
    // UseIdiom has just removed the frames, the spell icons among them, so their sheet is loaded
    // again.
    LoadSpellIcons();
    Open({3});
    auto* picture = dynamic_cast<engine::Sprite*>(book->SlotIcon(0)->NormalImage());
    ASSERT_NE(picture, nullptr);
    ASSERT_NE(picture->GetSpriteFrame(), nullptr);
    EXPECT_EQ(picture->GetSpriteFrame(), gSpriteFrameMgr.getSpellIcon(MAGIC_SPELL(3), SpriteFrameMgr::SIT_LARGE));
}

TEST_F(SpellbookWidget, EachBookmarkSetsItsSchoolAndKeepsTheSpread) {
    Open(Combat(20));
    // Turned before the bookmarks are pressed, so that a bookmark which went back to the first
    // spread would be noticed.
    book->onNextPage(nullptr);
    struct Case {
        void (SpellbookUILayer::*bookmark)(engine::Object*);
        // Bit 1 << school is set for a school that is let through: fire's 4 is school 2, and 15
        // takes in all four.
        int mask;
    };
    const Case cases[] = {
        {&SpellbookUILayer::onBookmarkFire, 4},  {&SpellbookUILayer::onBookmarkAir, 1},
        {&SpellbookUILayer::onBookmarkWater, 8}, {&SpellbookUILayer::onBookmarkEarth, 2},
        {&SpellbookUILayer::onBookmarkAll, 15},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mask);
        (book.Get()->*c.bookmark)(nullptr);
        EXPECT_EQ(book->SchoolMask(), c.mask);
        EXPECT_EQ(book->Page(), 1) << "the spread stays";
        for (int mask : {1, 2, 4, 8, 15}) {
            EXPECT_EQ(book->Bookmark(mask, true)->IsVisible(), mask == c.mask) << mask;
            EXPECT_EQ(book->Bookmark(mask, false)->IsVisible(), mask != c.mask) << mask;
        }
        for (uint16_t spell : book->Listed()) EXPECT_NE(c.mask & (1 << SPELL_DESCRIPTORS[spell].school), 0);
        // Combat(20) is 1 to 24 without 5, 10, 15 and 20, which leaves five spells per school;
        // fire has 2, 6, 14, 18 and 22. Under mask 15 all 20 are listed, and the second spread
        // shows 20 - 12 = 8.
        EXPECT_EQ(book->Listed().size(), c.mask == 15 ? 20u : 5u);
        // Five spells of a school fit the first spread: the second shows none of them.
        EXPECT_EQ(Shown(), c.mask == 15 ? 8 : 0);
    }
}

TEST_F(SpellbookWidget, TheBattlesBookListsNoOverlandSpellAndTheMapsNoCombatOne) {
    const std::vector<int> spells = {0, 1, 2, 5, 6, 10};  // 0, 5 and 10 are overland
    Open(spells, SpellbookUILayer::kCombat);
    EXPECT_EQ(book->Listed(), (std::vector<uint16_t>{1, 2, 6}));
    Open(spells, SpellbookUILayer::kOverland);
    EXPECT_EQ(book->Listed(), (std::vector<uint16_t>{0, 5, 10}));
    Open(spells, SpellbookUILayer::kBothKinds);
    EXPECT_EQ(book->Listed().size(), spells.size()) << "in the book's order";
}

TEST_F(SpellbookWidget, WithoutAHeroNothingIsDrawn) {
    Open({1, 2});
    book->SetHero(nullptr);
    // With a hero this bookmark would narrow the list to spell 2, since spell 1 is of school 1;
    // two entries left show that the list was not rebuilt.
    book->onBookmarkFire(nullptr);
    EXPECT_EQ(book->Listed().size(), 2u) << "the list of the last hero stays";
}

class SpellbookSlots : public ui_testbed::UiTest {
protected:
    void TearDown() override {
        ItemMgr().SpellMgr().Cleanup();
        ResetSpellDescriptors();
        UiTest::TearDown();
    }
    // n icons, names and costs bound in that order.
    void Bind(int icons, int names, int costs) {
        book = SpellbookUILayer::create();
        // Layout names count from 1 while the slot accessors count from 0, so "spell1icn" ends up
        // as SlotIcon(0).
        for (int i = 1; i <= icons; ++i)
            EXPECT_TRUE(
                book->onAssignLayoutMember("spell" + std::to_string(i) + "icn", engine::MenuItemImage::Create().Get()));
        for (int i = 1; i <= names; ++i)
            EXPECT_TRUE(
                book->onAssignLayoutMember("spell" + std::to_string(i) + "lbl", engine::LabelBMFont::Create().Get()));
        for (int i = 1; i <= costs; ++i)
            EXPECT_TRUE(
                book->onAssignLayoutMember("spell" + std::to_string(i) + "cost", engine::LabelBMFont::Create().Get()));
        ItemMgr().SpellMgr().Cleanup();
        ItemMgr().SpellMgr().InitSpells();
        for (uint16_t spell = 0; spell < 7; ++spell) hero.SpellBook().Add(spell);
        book->SetHero(&hero);
    }

    iHeroT proto{0, L"reader", L"HERO_NAME_A", HERO_TYPE_WIZARD, L""};
    iHero hero{&proto, 0, true};
    RefPtr<SpellbookUILayer> book;
};

// Zero slots is the edge case of the spread count: seven listed spells have nowhere to go, yet
// there is still one spread and paging stays on it.
TEST_F(SpellbookSlots, ALayoutWithoutSlotsHasASingleSpreadAndPagesNowhere) {
    Bind(0, 0, 0);
    book->updateSpells();
    EXPECT_EQ(book->SlotCount(), 0);
    EXPECT_EQ(book->Listed().size(), 7u);
    book->onNextPage(nullptr);
    EXPECT_EQ(book->Page(), 0);
}

TEST_F(SpellbookSlots, ListsOfUnequalLengthGiveAsManySlotsAsTheShortest) {
    Bind(3, 2, 3);
    book->updateSpells();
    EXPECT_EQ(book->SlotCount(), 2);
    // Seven spells over two slots: four spreads.
    for (int i = 0; i < 5; ++i) book->onNextPage(nullptr);
    EXPECT_EQ(book->Page(), 3);
    EXPECT_TRUE(book->SlotIcon(0)->IsVisible());
    EXPECT_FALSE(book->SlotIcon(1)->IsVisible());
    EXPECT_FALSE(book->SlotIcon(2)->IsVisible()) << "the third icon has no name to go with: it stays hidden";
}

// The return value says whether the name belongs to the widget, not whether the binding worked:
// false for numbers just outside 1 to 12 and for a foreign name, true for its own name even when
// the node is of the wrong kind and the member stays null.
TEST_F(SpellbookSlots, OnlyItsOwnNamesAreTakenAndAWrongKindIsReported) {
    book = SpellbookUILayer::create();
    EXPECT_FALSE(book->onAssignLayoutMember("spell13icn", engine::MenuItemImage::Create().Get()));
    EXPECT_FALSE(book->onAssignLayoutMember("spell0lbl", engine::LabelBMFont::Create().Get()));
    EXPECT_FALSE(book->onAssignLayoutMember("title", engine::LabelBMFont::Create().Get()));
    // Started here so that it counts the two wrong kinds below and nothing from the refused names
    // above.
    testing_support::LogCapture log;
    EXPECT_TRUE(book->onAssignLayoutMember("spell1icn", engine::LabelBMFont::Create().Get()));
    EXPECT_TRUE(book->onAssignLayoutMember("pagenumber1", engine::Sprite::Create().Get()));
    EXPECT_EQ(log.CountContaining("Assert error"), 2u) << log.Dump();
    EXPECT_EQ(book->SlotIcon(0), nullptr);
    EXPECT_EQ(book->PageNumber(1), nullptr);
}

}  // namespace
