// The battle's turn strip on its bundled layout, read from a battle begun in the real
// engine: the acting unit first in the big cell, the order after it, defenders facing
// left, the later rounds darkened, empty cells past the end, the sides' colours, and
// the pointer over a cell outlining its stack on the real field. Its picture is left
// under <build>/test-output/render/.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "BattleFieldBed.h"
#include "battle/BattleUnit.h"
#include "battle/TurnSeq.h"
#include "catalogue/CreaturesReader.h"
#include "core/EnumNames.h"
#include "core/TextHelpers.h"
#include "platform/engine/SpriteFrameCache.h"
#include "platform/engine/TextureCache.h"
#include "platform/render/OffscreenRenderer.h"
#include "support/LogCapture.h"
#include "support/RenderScenes.h"
#include "ui/ResourceNaming.h"
#include "ui/TurnSequenceUI.h"
#include "ui/UICommon.h"

namespace {

using battle_text::Picture;
using testing_support::SetCreature;

const Picture kTwoOnTwo = {
    " . . . . . . . . . . .", ". . . . . . . . . . .",  " . A . . . . . . P . .",
    ". . . . . . . . . . .",  " . B . . . . . . Q . .", ". . . . . . . . . . .",
    " . . . . . . . . . . .", ". . . . . . . . . . .",  " . . . . . . . . . . .",
};

// Writes down what the strip tells: "+pikeman 5", "-peasant 7".
class StripListener : public TurnSequenceDelegate {
public:
    void onTurnSequenceUnitSelected(iBattleUnit* unit) override { calls.push_back("+" + Describe(unit)); }
    void onTurnSequenceUnitUnselected(iBattleUnit* unit) override { calls.push_back("-" + Describe(unit)); }
    static std::string Describe(const iBattleUnit* unit) {
        const auto* group = DynamicCast<iBattleUnit_CreatGroup>(unit);
        if (!group) return "other";
        return std::to_string(group->GetCreatGroup()->Type()) + " " + std::to_string(group->GetCreatGroup()->Count());
    }
    std::vector<std::string> calls;
};

class TurnStrip : public testing_support::BattleFieldBed {
protected:
    void SetUp() override {
        BattleFieldBed::SetUp();
        platform::FileUtils::Instance().AddResourceRoot(VD_BUNDLED_DATA_DIR);
        engine::SpriteFrameCache& frames = engine::SpriteFrameCache::Instance();
        ASSERT_TRUE(frames.AddSpriteFramesWithFile("sprites/ipad.plist"));
        // The creatures' card names; the speeds below fix the order.
        ASSERT_TRUE(xmlCreaturesLoadFromFile(L"xml/creatures.xml"));
        sideA.SetOwner(PID_RED);
        SetCreature(CREAT_PIKEMAN, {.speed = 5, .hp = 10});
        SetCreature(CREAT_ARCHER, {.speed = 4, .hp = 10});
        SetCreature(CREAT_PEASANT, {.speed = 3, .hp = 10});
        SetCreature(CREAT_ORC, {.speed = 2, .hp = 10});
        ASSERT_TRUE(Show({{CREAT_PIKEMAN, 5}, {CREAT_ARCHER, 6}}, {{CREAT_PEASANT, 7}, {CREAT_ORC, 1234}}, kTwoOnTwo));
        engine::RefPtr<engine::Node> root =
            LoadNodeFromLayout(constructLayoutName(iWideString(L"widgets/turnseq"), true, false, true), nullptr);
        strip = engine::RefPtr<TurnSequenceUILayer>(dynamic_cast<TurnSequenceUILayer*>(root.Get()));
        ASSERT_NE(strip, nullptr);
        for (int i = 0; i < TurnSequenceUILayer::kCells; ++i) ASSERT_NE(strip->Cell(i), nullptr) << i;
        strip->SetDelegate(&listener);
    }
    void TearDown() override {
        strip.Reset();
        engine::SpriteFrameCache::Instance().RemoveSpriteFrames();
        engine::TextureCache::Instance().RemoveAllTextures();
        BattleFieldBed::TearDown();
    }

    const iTurnSeq& Order() { return Engine().GetTurnSeq(); }
    // The order of this round alone, as a driver without a strip keeps it.
    void OneRoundOnly() {
        battle->laterRounds = false;
        Engine().TurnSeq().RebuildSequence(3);
    }
    int UnitsShown() {
        int n = 0;
        bool later = false;
        while (n < TurnSequenceUILayer::kCells && Order().GetBattleUnitByIdx(n, later)) ++n;
        return n;
    }

    StripListener listener;
    engine::RefPtr<TurnSequenceUILayer> strip;
};

TEST_F(TurnStrip, WithoutAnOrderEveryCellIsEmpty) {
    strip->UpdateCells();
    for (int i = 0; i < TurnSequenceUILayer::kCells; ++i) {
        EXPECT_FALSE(strip->Cell(i)->HasCreature()) << i;
        EXPECT_FALSE(strip->Cell(i)->IsVisible()) << i;
        EXPECT_EQ(strip->Cell(i)->GetDelegate(), strip.Get()) << i;
    }
}

TEST_F(TurnStrip, TheActingUnitComesFirstThenTheOrderMirroredAndDarkenedAsItsSideAndRoundSay) {
    strip->SetOwner(&Order());
    // Speeds 5, 4, 3, 2: pikemen act now, then archers, peasants and orcs, then the
    // four later rounds of all four; the strip holds the first twenty.
    const int shown = UnitsShown();
    ASSERT_EQ(shown, TurnSequenceUILayer::kCells);
    struct Expected {
        int cell;
        CREATURE_TYPE type;
        const char* quantity;
        bool mirrored;
        bool darkened;
    };
    const Expected table[] = {
        {0, CREAT_PIKEMAN, "5", false, false}, {1, CREAT_ARCHER, "6", false, false},
        {2, CREAT_PEASANT, "7", true, false},  {3, CREAT_ORC, "1234", true, false},
        {4, CREAT_PIKEMAN, "5", false, true},  {7, CREAT_ORC, "1234", true, true},
        {19, CREAT_ORC, "1234", true, true},
    };
    for (const Expected& e : table) {
        GarrisonCellUILayer* cell = strip->Cell(e.cell);
        SCOPED_TRACE(e.cell);
        EXPECT_EQ(cell->Creature(), e.type);
        EXPECT_TRUE(cell->IsVisible());
        EXPECT_EQ(cell->QtyLabel()->GetString(), e.quantity);
        EXPECT_EQ(cell->CreatureIcon()->IsFlipX(), e.mirrored);
        if (e.cell > 0) {
            ASSERT_NE(cell->Darken(), nullptr);
        }
        EXPECT_EQ(cell->Darken() && cell->Darken()->IsVisible(), e.darkened);
        EXPECT_EQ(cell->IsBig(), e.cell == 0);
        EXPECT_TRUE(cell->Button()->IsEnabled());
    }
    // The sides' colours: the red player's band, the neutral grey.
    const engine::Color3B red{PLAYER_COLORS[PID_RED][0], PLAYER_COLORS[PID_RED][1], PLAYER_COLORS[PID_RED][2]};
    const engine::Color3B grey{PLAYER_NEUTRAL_COLOR[0], PLAYER_NEUTRAL_COLOR[1], PLAYER_NEUTRAL_COLOR[2]};
    const auto owner = [&](const iBattleMember& side) { return side.Owner(); };
    ASSERT_EQ(owner(*A(0).Member()), PID_RED);
    ASSERT_EQ(owner(*B(0).Member()), PID_NEUTRAL);
    EXPECT_EQ(static_cast<const engine::Node*>(strip->Cell(0)->ColorBand())->GetColor(), red);
    EXPECT_EQ(static_cast<const engine::Node*>(strip->Cell(2)->ColorBand())->GetColor(), grey);
}

TEST_F(TurnStrip, AShorterOrderLeavesTheRemainingCellsEmptyAndAnActRefillsThem) {
    OneRoundOnly();
    strip->SetOwner(&Order());
    const int shown = UnitsShown();
    ASSERT_LT(shown, TurnSequenceUILayer::kCells);
    for (int i = 0; i < TurnSequenceUILayer::kCells; ++i) EXPECT_EQ(strip->Cell(i)->HasCreature(), i < shown) << i;
    for (int i = shown; i < TurnSequenceUILayer::kCells; ++i) {
        EXPECT_FALSE(strip->Cell(i)->IsVisible()) << i;
        EXPECT_FALSE(strip->Cell(i)->ColorBand()->IsVisible()) << i;
    }
    // The pikemen defend: the archers act, and the strip shows them first once told.
    Engine().Defend();
    ASSERT_EQ(Current(), &A(1));
    strip->UpdateCells();
    EXPECT_EQ(strip->Cell(0)->Creature(), CREAT_ARCHER);
    EXPECT_EQ(strip->Cell(shown - 1)->Creature(), CREAT_UNKNOWN);
}

TEST_F(TurnStrip, ThePointerOverAFilledCellNamesItsUnitAndOverAnEmptyOneNothing) {
    OneRoundOnly();
    strip->SetOwner(&Order());
    const int shown = UnitsShown();
    strip->onGarrisonCellCellMouseEntered(strip->Cell(2));
    EXPECT_TRUE(strip->Cell(2)->selected());
    strip->onGarrisonCellCellMouseLeft(strip->Cell(2));
    EXPECT_FALSE(strip->Cell(2)->selected());
    strip->onGarrisonCellCellMouseEntered(strip->Cell(shown));
    strip->onGarrisonCellCellMouseLeft(strip->Cell(shown));
    EXPECT_EQ(listener.calls, (std::vector<std::string>{"+" + std::to_string(CREAT_PEASANT) + " 7",
                                                        "-" + std::to_string(CREAT_PEASANT) + " 7"}));
    // Taps and double taps do nothing to the order or the listener.
    strip->Cell(1)->onPress(nullptr);
    strip->Cell(1)->onDoublePress(nullptr);
    EXPECT_EQ(listener.calls.size(), 2u);
}

TEST_F(TurnStrip, OnTheFieldThePointerOverACellOutlinesItsStack) {
    strip->SetDelegate(field);
    strip->SetOwner(&Order());
    strip->onGarrisonCellCellMouseEntered(strip->Cell(3));
    EXPECT_EQ(field->findAvatar(&B(1))->Outlined(), BattleAvatar::OUTLINE_ACTIVE);
    EXPECT_EQ(field->Highlight(BattleField::HEX_SEQ_SELECTED), std::vector<iPoint>{B(1).Pos()});
    strip->onGarrisonCellCellMouseLeft(strip->Cell(3));
    EXPECT_EQ(field->findAvatar(&B(1))->Outlined(), BattleAvatar::OUTLINE_NONE);
}

TEST_F(TurnStrip, ThePictureShowsTheBigCardFirstAndTheLaterRoundsDarker) {
    std::string why;
    std::unique_ptr<render::OffscreenRenderer> offscreen = render::OffscreenRenderer::Create(&why);
    if (!offscreen) GTEST_SKIP() << "no off-screen EGL display on this machine: " << why;
    strip->SetOwner(&Order());
    constexpr int kWidth = 1024, kHeight = 120;
    engine::RefPtr<engine::Node> root = engine::Node::Create();
    strip->SetPosition(engine::Point{8, 8});
    root->AddChild(strip.Get());
    const auto picture = offscreen->Render(*root, kWidth, kHeight, render::Rgba{40, 40, 40, 255});
    ASSERT_TRUE(picture.has_value());
    EXPECT_TRUE(testing_support::SaveRenderPicture(*picture, "turn-strip"));
    // Low on a card, left of its name and above the count.
    const auto onCard = [&](const engine::Node* node) {
        const engine::Rect r = node->ScreenRect();
        return picture->At(static_cast<int>(r.origin.x + r.size.width * 0.2f),
                           kHeight - 1 - static_cast<int>(r.origin.y + r.size.height * 0.3f));
    };
    const auto brightness = [](const uint8_t* p) { return p[0] + p[1] + p[2]; };
    // The same pikemen's card, this round and the next: the later one under the veil.
    const uint8_t* now = onCard(strip->Cell(0)->CreatureIcon());
    const uint8_t* later = onCard(strip->Cell(4)->CreatureIcon());
    EXPECT_GT(brightness(now), brightness(later) + 60);
    // The big card is larger than a small one.
    EXPECT_GT(strip->Cell(0)->ScreenRect().size.width, strip->Cell(1)->ScreenRect().size.width * 1.5f);
    // The cells stand in a row, left to right, inside the strip.
    for (int i = 1; i < TurnSequenceUILayer::kCells; ++i)
        EXPECT_LT(strip->Cell(i - 1)->ScreenRect().origin.x, strip->Cell(i)->ScreenRect().origin.x) << i;
    EXPECT_LE(strip->Cell(19)->ScreenRect().origin.x + strip->Cell(19)->ScreenRect().size.width,
              strip->ScreenRect().origin.x + strip->ScreenRect().size.width);
}

}  // namespace
