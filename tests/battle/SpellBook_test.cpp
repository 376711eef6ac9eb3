// A hero's spell book: known spells and favourites, their spell objects, and the
// overland spells among them.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "battle/SpellBook.h"
#include "battle/SpellTestBed.h"
#include "catalogue/ItemMgr.h"
#include "support/LogCapture.h"

namespace {

using testing_support::SetSpell;
using testing_support::SpellTestBed;

// Each case starts from four spell rows, two overland and two combat, and a spell manager rebuilt
// from them. The cases then drive an iSpellBook through single and bulk adds, lookups by index and
// the overland query, or reach the book through a hero. The book lists spells by id, while its
// index lookups must hand back the very objects the spell manager holds, so the tests compare
// pointers. Bad ids and indexes are checked through the captured warnings.
class SpellBookTest : public SpellTestBed {
protected:
    void SetUp() override {
        SpellTestBed::SetUp();
        SetSpell(MSP_VISIONS, {.cls = SPC_VISION, .type = SPT_OVERLAND});
        SetSpell(MSP_TOWNPORTAL, {.cls = SPC_TOWNPORTAL, .type = SPT_OVERLAND});
        SetSpell(MSP_PRAYER, {.cls = SPC_PRAYER, .type = SPT_COMBAT});
        SetSpell(MSP_FIREBALL, {.cls = SPC_DAMAGE, .type = SPT_COMBAT});
        // The rebuild has to follow the SetSpell calls, because the casts in the index test rely
        // on objects that match the types just written.
        ItemMgr().SpellMgr().Cleanup();
        ItemMgr().SpellMgr().InitSpells();
    }
};

TEST_F(SpellBookTest, ListsKeepTheirOrderAndDuplicates) {
    iSpellBook book;
    EXPECT_EQ(book.SpellsCount(), 0u);
    EXPECT_EQ(book.FavoritesCount(), 0u);
    book.Add(MSP_PRAYER);
    // A bulk add appends to what is there, so MSP_PRAYER ends up at positions 0 and 2.
    book.Add(std::vector<uint16_t>{MSP_FIREBALL, MSP_PRAYER, MSP_VISIONS});
    book.AddFavorite(MSP_FIREBALL);
    book.AddFavorite(MSP_FIREBALL);
    EXPECT_EQ(book.Spells(), (std::vector<uint16_t>{MSP_PRAYER, MSP_FIREBALL, MSP_PRAYER, MSP_VISIONS}));
    EXPECT_EQ(book.Favorites(), (std::vector<uint16_t>{MSP_FIREBALL, MSP_FIREBALL}));
    EXPECT_TRUE(book.HasSpell(MSP_VISIONS));
    EXPECT_FALSE(book.HasSpell(MSP_CURE));
    book.Reset();
    EXPECT_TRUE(book.Spells().empty());
    EXPECT_TRUE(book.Favorites().empty());
}

TEST_F(SpellBookTest, IndexesGiveTheSpellObjectsOfTheIds) {
    iSpellBook book;
    book.Add(std::vector<uint16_t>{MSP_VISIONS, MSP_PRAYER});
    book.AddFavorite(MSP_FIREBALL);
    // The index is a position in the book's own list, not a spell id: position 0 is MSP_VISIONS
    // because it was added first.
    EXPECT_EQ(book.SpellByIdx(0), ItemMgr().SpellMgr().Spell(MSP_VISIONS));
    EXPECT_EQ(book.SpellByIdx(1), ItemMgr().SpellMgr().Spell(MSP_PRAYER));
    EXPECT_NE(DynamicCast<iOverlandSpell>(book.SpellByIdx(0)), nullptr);
    EXPECT_NE(DynamicCast<iCombatSpell>(book.SpellByIdx(1)), nullptr);
    EXPECT_EQ(book.FavoriteByIdx(0), ItemMgr().SpellMgr().Spell(MSP_FIREBALL));
    // Both lists are now asked for the index equal to their size, the first one past the end. The
    // warning gives the index and then the size, hence "2 of 2" and "1 of 1".
    testing_support::LogCapture log;
    EXPECT_EQ(book.SpellByIdx(2), nullptr);
    EXPECT_EQ(book.FavoriteByIdx(1), nullptr);
    const auto warnings = log.Find(logkit::LEVEL_WARN, "vd");
    ASSERT_EQ(warnings.size(), 2u);
    EXPECT_EQ(warnings[0].message, "spell book: no known spell at 2 of 2");
    EXPECT_EQ(warnings[1].message, "spell book: no favourite at 1 of 1");
}

TEST_F(SpellBookTest, NumbersThatNameNoSpellAreRefused) {
    iSpellBook book;
    testing_support::LogCapture log;
    // MSP_COUNT is 46, the lowest number past the valid ids, so this checks the exact boundary.
    book.Add(MSP_COUNT);
    // A bad id in the middle costs only itself: MSP_CURE after 0xFFFF is still added.
    book.Add(std::vector<uint16_t>{MSP_PRAYER, 0xFFFF, MSP_CURE});
    book.AddFavorite(200);
    EXPECT_EQ(book.Spells(), (std::vector<uint16_t>{MSP_PRAYER, MSP_CURE}));
    EXPECT_TRUE(book.Favorites().empty());
    const auto warnings = log.Find(logkit::LEVEL_WARN, "vd");
    ASSERT_EQ(warnings.size(), 3u);
    EXPECT_EQ(warnings[0].message, "spell book: spell 46 refused for the known spells");
    EXPECT_EQ(warnings[1].message, "spell book: spell 65535 refused for the known spells");
    EXPECT_EQ(warnings[2].message, "spell book: spell 200 refused for the favourites");
}

TEST_F(SpellBookTest, OverlandSpellsTable) {
    // One overland spell among the known ones is enough, whatever stands beside it. The last row
    // has an overland spell as a favourite only, and that must give false.
    const struct {
        const char* name;
        std::vector<uint16_t> known;
        std::vector<uint16_t> favourites;
        bool overland;
    } cases[] = {
        {"empty", {}, {}, false},
        {"combat only", {MSP_PRAYER, MSP_FIREBALL}, {}, false},
        {"vision", {MSP_PRAYER, MSP_VISIONS}, {}, true},
        {"town portal", {MSP_TOWNPORTAL}, {}, true},
        {"favourites do not count", {MSP_PRAYER}, {MSP_VISIONS}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        iSpellBook book;
        book.Add(c.known);
        for (uint16_t spell : c.favourites) book.AddFavorite(spell);
        EXPECT_EQ(book.HasOverlandSpells(), c.overland);
    }
}

TEST_F(SpellBookTest, EveryHeroHasOne) {
    heroA.SpellBook().Add(MSP_PRAYER);
    // Reading back through a const reference shows that both accessors reach the same stored book,
    // and the empty book of heroB that the two heroes share none.
    const iHero& hero = heroA;
    EXPECT_EQ(hero.SpellBook().Spells(), (std::vector<uint16_t>{MSP_PRAYER}));
    EXPECT_TRUE(heroB.SpellBook().Spells().empty());
}

}  // namespace
