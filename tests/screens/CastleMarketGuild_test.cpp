// The castle screen's marketplace (its rates, the trade control and the trade) and
// mage guild (the spells of the built levels on unrolled scrolls, rolled ones for the
// other slots).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CastleScreenBed.h"
#include "battle/Spell.h"
#include "catalogue/SpellMgr.h"
#include "objects/CtlCnstKinds.h"
#include "resources/SpriteFrameMgr.h"
#include "screens/CastleMarket.h"

namespace {

using castle_testbed::CastleScreenTest;

// A rate reads as what is given over what is got: "1 / 12" hands over one ore for 12 gold, while
// "5000 / 1" hands over 5000 gold for one ore. The table covers both forms at several market
// indices.
TEST(MineralExchRate, GivesWhatTheMarketIndexAndTheMineralsWorthAllow) {
    const struct {
        int from, to;
        // Market index as the player's GetMarketIdx() reports it; 0 is the value without a built
        // market.
        int32_t idx;
        const wchar_t* text;
    } cases[] = {
        {MINERAL_ORE, MINERAL_GOLD, 0, L"1 / 12"},    {MINERAL_GOLD, MINERAL_ORE, 0, L"5000 / 1"},
        {MINERAL_ORE, MINERAL_CRYSTAL, 0, L"40 / 1"}, {MINERAL_ORE, MINERAL_WOOD, 0, L"20 / 1"},
        {MINERAL_ORE, MINERAL_WOOD, 19, L"2 / 1"},    {MINERAL_GEMS, MINERAL_GOLD, 1, L"1 / 50"},
        {MINERAL_ORE, MINERAL_GOLD, 9, L"1 / 125"},   {MINERAL_GOLD, MINERAL_SULFUR, 4, L"2000 / 1"},
        {MINERAL_MERCURY, MINERAL_ORE, 9, L"1 / 1"},  {MINERAL_CRYSTAL, MINERAL_ORE, 9, L"1 / 1"},
        {MINERAL_CRYSTAL, MINERAL_WOOD, 7, L"2 / 1"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(MineralRateText(MineralExchRate(c.from, c.to, c.idx)).ToStd(), c.text)
            << c.from << " for " << c.to << " at " << c.idx;
    // Past nine markets the rate stops improving.
    for (int from = 0; from < MINERAL_COUNT; ++from)
        for (int to = 0; to < MINERAL_COUNT; ++to) {
            // Nine is compared with twelve for every pair, a mineral with itself included, and
            // both halves of the rate must agree, since a change in either alone would alter the
            // price.
            const MineralRate nine = MineralExchRate(from, to, 9);
            const MineralRate twelve = MineralExchRate(from, to, 12);
            EXPECT_EQ(nine.give, twelve.give);
            EXPECT_EQ(nine.get, twelve.get);
        }
}

// The tests set the minerals first, then open the market, choose a pair and drive the arrows and
// the trade through the screen's handlers. The red player's minerals show what was really traded.
class CastleMarketTest : public CastleScreenTest {
protected:
    // Set the minerals before calling this, so the panels open with them. ASSERT macros cannot be
    // used in a function that returns a value, so failures are recorded with EXPECT and a null
    // screen is passed back; callers have to assert on the result.
    CastleScreenUIController* OpenMarket() {
        castle = PlaceCastle({5, 5});
        // The castle is opened straight on the marketplace with no market built in it, so rates
        // start at index 0 unless a test builds one elsewhere.
        CastleScreenUIController* screen = Open(*castle, CSS_MARKET);
        EXPECT_NE(screen, nullptr);
        if (!screen) return nullptr;
        EXPECT_NE(screen->MarketLeft(), nullptr);
        EXPECT_NE(screen->MarketRight(), nullptr);
        return screen;
    }
    // Clears both sides first, because pressing a button that is already selected clears it.
    // Choosing ore for crystal and then ore for ore would otherwise switch the offered ore off.
    static void Choose(CastleScreenUIController& screen, int give, int get) {
        screen.MarketLeft()->UnselectAll();
        screen.MarketRight()->UnselectAll();
        Press(screen.MarketLeft()->Button(give));
        Press(screen.MarketRight()->Button(get));
    }
    // Rates are shown only on the wanted side, one per mineral; "-" stands for no rate.
    static std::string RateShown(CastleScreenUIController& screen, int mineral) {
        return screen.MarketRight()->Label(mineral)->GetString();
    }
    // Null until OpenMarket() has placed the castle.
    iCastle* castle = nullptr;
};

// With nothing selected there is no pair to price, so the hint takes the place of the trade
// control and no rate is shown.
TEST_F(CastleMarketTest, OpensWithTheOwnersMineralsAndNoTrade) {
    SetMinerals({{MINERAL_GOLD, 700}, {MINERAL_ORE, 3}});
    CastleScreenUIController* screen = OpenMarket();
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(screen->MarketLeft()->Label(MINERAL_GOLD)->GetString(), "700");
    EXPECT_EQ(screen->MarketLeft()->Label(MINERAL_GEMS)->GetString(), "0");
    for (int m = 0; m < MINERAL_COUNT; ++m) EXPECT_EQ(RateShown(*screen, m), "-") << "nothing offered yet";
    ASSERT_NE(screen->MarketControl(), nullptr);
    EXPECT_FALSE(screen->MarketControl()->IsVisible());
    ASSERT_NE(screen->MarketHint(), nullptr);
    EXPECT_TRUE(screen->MarketHint()->IsVisible());
    // Both panels have to report to the same screen, because the rate, the maximum and the control
    // depend on the two selections together.
    EXPECT_EQ(screen->MarketLeft()->GetDelegate(), screen);
    EXPECT_EQ(screen->MarketRight()->GetDelegate(), screen);
}

TEST_F(CastleMarketTest, TheRatesOfTheOfferedMineralShowOnTheWantedSide) {
    SetMinerals({{MINERAL_ORE, 100}});
    CastleScreenUIController* screen = OpenMarket();
    ASSERT_NE(screen, nullptr);
    // Offering a mineral is enough to fill the rates; nothing has to be chosen on the wanted side
    // yet.
    Press(screen->MarketLeft()->Button(MINERAL_ORE));
    EXPECT_EQ(RateShown(*screen, MINERAL_GOLD), "1 / 12");
    EXPECT_EQ(RateShown(*screen, MINERAL_CRYSTAL), "40 / 1");
    EXPECT_EQ(RateShown(*screen, MINERAL_ORE), "-") << "not for itself";
    // After the change of offer the dash has to move from ore to gold, which shows that all the
    // rates are worked out afresh and none is left from the ore.
    Choose(*screen, MINERAL_GOLD, MINERAL_ORE);
    EXPECT_EQ(RateShown(*screen, MINERAL_GOLD), "-");
    EXPECT_EQ(RateShown(*screen, MINERAL_ORE), "5000 / 1");
    EXPECT_EQ(RateShown(*screen, MINERAL_WOOD), "5000 / 1");
}

// At "40 / 1" the amount counts crystals, the side of which one unit changes hands. 100 ore buys
// 100 / 40 = 2 crystals for 80 ore, and the remaining 20 ore is too little for a third.
TEST_F(CastleMarketTest, BuyingCrystalWithOreCountsTheCrystalBoughtAndPaysForIt) {
    SetMinerals({{MINERAL_ORE, 100}});
    CastleScreenUIController* screen = OpenMarket();
    ASSERT_NE(screen, nullptr);
    Choose(*screen, MINERAL_ORE, MINERAL_CRYSTAL);
    EXPECT_TRUE(screen->MarketControl()->IsVisible());
    EXPECT_FALSE(screen->MarketHint()->IsVisible());
    EXPECT_EQ(screen->MarketMax(), 2);
    // The first argument picks the side, true for the offered one, and the second the direction,
    // true for up. Only the side being counted shows its arrows.
    EXPECT_FALSE(screen->MarketArrow(true, true)->IsVisible()) << "the amount is the crystal's";
    EXPECT_TRUE(screen->MarketArrow(false, true)->IsVisible());
    // Steps down from 0 and then up three times against a maximum of 2, so both ends of the range
    // are tried.
    screen->onMarketDown(nullptr);
    EXPECT_EQ(screen->MarketAmount(), 0) << "not below nothing";
    for (int i = 0; i < 3; ++i) screen->onMarketUp(nullptr);
    EXPECT_EQ(screen->MarketAmount(), 2) << "not above the maximum";
    EXPECT_EQ(screen->MarketRightLabel()->GetString(), "2");
    EXPECT_EQ(screen->MarketLeftLabel()->GetString(), "80");
    screen->onMarketChange(nullptr);
    EXPECT_EQ(red->Minerals()[MINERAL_ORE], 20);
    EXPECT_EQ(red->Minerals()[MINERAL_CRYSTAL], 2);
    EXPECT_EQ(screen->MarketLeft()->Label(MINERAL_ORE)->GetString(), "20");
    // A finished trade clears both selections, which hides the control again; the next trade
    // starts from a new choice.
    EXPECT_EQ(screen->MarketLeft()->Selected(), -1);
    EXPECT_EQ(screen->MarketRight()->Selected(), -1);
    EXPECT_FALSE(screen->MarketControl()->IsVisible());
    // The player's own resource display has to follow the trade as well, not just the market's
    // panels.
    EXPECT_EQ(screen->PlayerResources()->Label(MINERAL_CRYSTAL)->GetString(), "2");
}

// At "1 / 12" the amount counts the ore given, so the maximum is the whole stock of 10. Seven ore
// bring 7 * 12 = 84 gold, which is added to the 6 already there.
TEST_F(CastleMarketTest, SellingOreForGoldCountsTheOreSold) {
    SetMinerals({{MINERAL_ORE, 10}, {MINERAL_GOLD, 6}});
    CastleScreenUIController* screen = OpenMarket();
    ASSERT_NE(screen, nullptr);
    Choose(*screen, MINERAL_ORE, MINERAL_GOLD);
    EXPECT_EQ(screen->MarketMax(), 10);
    EXPECT_TRUE(screen->MarketArrow(true, false)->IsVisible()) << "the amount is the ore's";
    EXPECT_FALSE(screen->MarketArrow(false, false)->IsVisible());
    for (int i = 0; i < 7; ++i) screen->onMarketUp(nullptr);
    EXPECT_EQ(screen->MarketLeftLabel()->GetString(), "7");
    EXPECT_EQ(screen->MarketRightLabel()->GetString(), "84");
    screen->onMarketChange(nullptr);
    EXPECT_EQ(red->Minerals()[MINERAL_ORE], 3);
    EXPECT_EQ(red->Minerals()[MINERAL_GOLD], 6 + 84);
}

// The maximum is rounded down: 12000 / 5000 allows 2 ore. Buying just one shows that the trade
// uses the chosen amount and not the maximum, and leaves 7000 gold.
TEST_F(CastleMarketTest, BuyingOreWithGoldPaysFiveThousandAPiece) {
    SetMinerals({{MINERAL_GOLD, 12000}});
    CastleScreenUIController* screen = OpenMarket();
    ASSERT_NE(screen, nullptr);
    Choose(*screen, MINERAL_GOLD, MINERAL_ORE);
    EXPECT_EQ(screen->MarketMax(), 2);
    screen->onMarketUp(nullptr);
    EXPECT_EQ(screen->MarketLeftLabel()->GetString(), "5000");
    screen->onMarketChange(nullptr);
    EXPECT_EQ(red->Minerals()[MINERAL_GOLD], 7000);
    EXPECT_EQ(red->Minerals()[MINERAL_ORE], 1);
}

// An amount is first set on a valid pair, so that the test can tell a real reset from a value that
// was 0 all along.
TEST_F(CastleMarketTest, TheSameMineralOnBothSidesHidesTheTradeAndAllowsNothing) {
    SetMinerals({{MINERAL_ORE, 100}});
    CastleScreenUIController* screen = OpenMarket();
    ASSERT_NE(screen, nullptr);
    Choose(*screen, MINERAL_ORE, MINERAL_CRYSTAL);
    screen->onMarketMax(nullptr);
    ASSERT_EQ(screen->MarketAmount(), 2);
    // Moving to ore for ore has to bring both the maximum and the amount of 2 down to 0, or the
    // next trade could use an amount chosen for another pair.
    Choose(*screen, MINERAL_ORE, MINERAL_ORE);
    EXPECT_FALSE(screen->MarketControl()->IsVisible());
    EXPECT_TRUE(screen->MarketHint()->IsVisible());
    EXPECT_EQ(screen->MarketMax(), 0);
    EXPECT_EQ(screen->MarketAmount(), 0);
    // Called directly although the control is hidden, so the handler itself must leave the
    // minerals alone when there is no valid trade.
    screen->onMarketChange(nullptr);
    EXPECT_EQ(red->Minerals()[MINERAL_ORE], 100) << "nothing traded";
    // Clearing one side leaves no trade either.
    Choose(*screen, MINERAL_ORE, MINERAL_GOLD);
    // A second press on the selected gold clears it, leaving ore offered and nothing wanted.
    Press(screen->MarketRight()->Button(MINERAL_GOLD));
    EXPECT_FALSE(screen->MarketControl()->IsVisible());
    EXPECT_EQ(screen->MarketMax(), 0);
}

// The index belongs to the player and not to the castle on show: a market in the castle at (9, 9)
// improves the rate seen from the one at (5, 5), from 12 to 25 gold an ore.
TEST_F(CastleMarketTest, MoreMarketsGiveBetterRates) {
    SetMinerals({{MINERAL_ORE, 100}});
    iCastle* other = PlaceCastle({9, 9});
    // Built before the market opens, so the rates are worked out with index 1.
    Build(*other, CTLCNST_COMMON_MARKET);
    ASSERT_EQ(red->GetMarketIdx(), 1);
    CastleScreenUIController* screen = OpenMarket();
    ASSERT_NE(screen, nullptr);
    Press(screen->MarketLeft()->Button(MINERAL_ORE));
    EXPECT_EQ(RateShown(*screen, MINERAL_GOLD), "1 / 25");
}

class CastleGuildTest : public CastleScreenTest {};

// Level L has 6 - L slots, 15 in all. With levels 1 and 2 built, their 5 + 4 slots carry spells
// and the 3 + 2 + 1 slots of levels 3 to 5 stay rolled. Taps on one scroll of each kind then check
// what opens.
TEST_F(CastleGuildTest, BuiltLevelsShowTheirSpellsAndTheOtherSlotsRolledScrolls) {
    iCastle* castle = PlaceCastle({5, 5});
    Build(*castle, CTLCNST_COMMON_MGUILD1);
    Build(*castle, CTLCNST_COMMON_MGUILD2);
    // The castle hands out the general construction type, and the spell list is on the guild type.
    // A failed cast gives null and is caught below.
    const auto* first = dynamic_cast<iMGuildCtlCnst*>(castle->Cnsts().GetCnst(CTLCNST_COMMON_MGUILD1));
    const auto* second = dynamic_cast<iMGuildCtlCnst*>(castle->Cnsts().GetCnst(CTLCNST_COMMON_MGUILD2));
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    // The sizes match the slots of the two levels exactly, so the loop can index the lists by slot
    // without a check and expects no rolled scroll on a built level.
    ASSERT_EQ(first->Spells().size(), 5u);
    ASSERT_EQ(second->Spells().size(), 4u);
    CastleScreenUIController* screen = Open(*castle, CSS_MGUILD);
    ASSERT_NE(screen, nullptr);
    engine::SpriteFrame* unrolled =
        engine::SpriteFrameCache::Instance().SpriteFrameByName("spellbook/spscroll_unrolled.png");
    engine::SpriteFrame* rolled =
        engine::SpriteFrameCache::Instance().SpriteFrameByName("spellbook/spscroll_rolled.png");
    ASSERT_NE(unrolled, nullptr);
    ASSERT_NE(rolled, nullptr);
    int spells = 0, empty = 0;
    for (int level = 1; level <= 5; ++level)
        for (int slot = 1; slot <= 6 - level; ++slot) {
            engine::MenuItemImage* scroll = screen->Scroll(level, slot);
            ASSERT_NE(scroll, nullptr) << level << slot;
            ASSERT_NE(screen->SpellIcon(level, slot), nullptr);
            ASSERT_NE(screen->SpellLabel(level, slot), nullptr);
            const auto* look = dynamic_cast<engine::Sprite*>(scroll->NormalImage());
            ASSERT_NE(look, nullptr);
            // Null for levels 3 to 5, which are not built; this decides which of the two looks the
            // slot must have.
            const iMGuildCtlCnst* guild = level == 1 ? first : level == 2 ? second : nullptr;
            if (guild) {
                ++spells;
                // The scroll carries its spell as untyped user data, and this is the link a tap
                // needs. Rolled scrolls carry null there.
                auto* spell = static_cast<iBaseSpell*>(scroll->GetUserData());
                ASSERT_NE(spell, nullptr);
                // Slots count from 1 and the guild's list from 0, hence the subtraction.
                EXPECT_EQ(spell->Id(), guild->Spells()[static_cast<size_t>(slot - 1)]);
                EXPECT_EQ(look->GetSpriteFrame(), unrolled);
                EXPECT_TRUE(screen->SpellIcon(level, slot)->IsVisible());
                EXPECT_EQ(screen->SpellLabel(level, slot)->GetString(), spell->Name().toUTF().Std());
            } else {
                ++empty;
                EXPECT_EQ(scroll->GetUserData(), nullptr);
                EXPECT_EQ(look->GetSpriteFrame(), rolled);
                EXPECT_FALSE(screen->SpellIcon(level, slot)->IsVisible());
                EXPECT_EQ(screen->SpellLabel(level, slot)->GetString(), "");
            }
        }
    // Confirms that the loop went through both branches as often as the level sizes call for: 9
    // with a spell and 6 without.
    EXPECT_EQ(spells, 5 + 4);
    EXPECT_EQ(empty, 3 + 2 + 1);

    // The rolled scroll is tapped first, while the castle screen is still on top, so any dialog it
    // opened would show up as a different top.
    Tap(screen->Scroll(3, 1));
    EXPECT_EQ(Shown<CastleScreenUIController>(), screen) << "a rolled scroll opens nothing";
    Tap(screen->Scroll(1, 2));
    auto* glyph = DynamicCast<DialogController_Glyph>(static_cast<TypeAware*>(gDialogMgr.Top()));
    ASSERT_NE(glyph, nullptr) << "an unrolled scroll shows its spell";
    // Slot 2 of level 1 is index 1 in the guild's list. The dialog's title, text and large icon
    // all have to belong to that spell.
    iBaseSpell* spell = ItemMgr().SpellMgr().Spell(first->Spells()[1]);
    EXPECT_EQ(glyph->Title(), spell->Name());
    EXPECT_EQ(glyph->Text(), spell->Desc(MSL_NONE));
    EXPECT_EQ(glyph->Icon(), SpriteFrameMgr::SpellIconName(spell->Id(), SpriteFrameMgr::SIT_LARGE));
}

// Needs no screen, as the function works only on the list and the level. It keeps the first 6 -
// level spells in their order: seven offered at level 2 leave 1 to 4, and at level 5 just the
// first. A shorter or empty list comes back unchanged.
TEST(CastleGuildSlots, ALevelShowsNoMoreSpellsThanItHasSlots) {
    const std::vector<uint16_t> many = {1, 2, 3, 4, 5, 6, 7};
    const struct {
        int level;
        std::vector<uint16_t> offered;
        std::vector<uint16_t> shown;
    } cases[] = {
        {1, many, {1, 2, 3, 4, 5}}, {2, many, {1, 2, 3, 4}}, {5, many, {1}}, {1, {9, 8}, {9, 8}}, {3, {}, {}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CastleScreenUIController::GuildSpellsShown(c.offered, c.level), c.shown) << "level " << c.level;
}

}  // namespace
