// Pictures of the battle field and the spell book drawn by the engine renderer on Mesa's
// off-screen GLES2 from the bundled data and the generated art: the hexes, obstacles and
// stacks of a battle begun in the real engine with the acting stack's highlights, and a
// hero's spell book; checked by sampled pixels and left under
// <build>/test-output/render/ for a person to look at.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "BundledBattleData.h"
#include "ScreenStage.h"
#include "battle/BattleEngine.h"
#include "battle/BattleGroup.h"
#include "battle/BattleUnit.h"
#include "catalogue/CombatObstaclesReader.h"
#include "catalogue/CreaturesReader.h"
#include "catalogue/HeroProtos.h"
#include "catalogue/ItemMgr.h"
#include "catalogue/SpellsReader.h"
#include "catalogue/SpritesReader.h"
#include "core/EnumNames.h"
#include "core/Settings.h"
#include "core/TextMgr.h"
#include "game/GameState.h"
#include "platform/KeyValueStore.h"
#include "platform/engine/SpriteFrameCache.h"
#include "platform/engine/TextureCache.h"
#include "platform/render/OffscreenRenderer.h"
#include "resources/MapAtlases.h"
#include "screens/BattleField.h"
#include "screens/BattleScene.h"
#include "support/BattleDoubles.h"
#include "support/LogCapture.h"
#include "support/RenderScenes.h"
#include "support/TempDir.h"
#include "ui/ResourceNaming.h"
#include "ui/SpellbookUI.h"
#include "ui/UICommon.h"
#include "world/Hero.h"

namespace {

using testing_support::TestBattleMember;

// The sum of the three channels.
int Brightness(const uint8_t* p) {
    return p[0] + p[1] + p[2];
}

// How far a pixel's colour lies from another, channel by channel.
int Distance(const uint8_t* p, const render::Rgba& c) {
    return std::abs(p[0] - c.r) + std::abs(p[1] - c.g) + std::abs(p[2] - c.b);
}

class BattleFieldPicture : public ::testing::Test {
protected:
    void SetUp() override {
        ResetGameState();
        platform::KeyValueStore::SetInstance(std::make_unique<platform::MemoryKeyValueStore>());
        gSettings.Reset();
        stage.Up();
        ASSERT_NO_FATAL_FAILURE(testing_support::LoadBundledBattleData());
        offscreen = render::OffscreenRenderer::Create(&why);
    }
    void TearDown() override {
        if (field) field->EndBattle();
        field.Reset();
        driver.reset();
        engine::SpriteFrameCache::Instance().RemoveSpriteFrames();
        engine::TextureCache::Instance().RemoveAllTextures();
        gTextMgr.Reset();
        stage.Down();
        platform::FileUtils::Instance().Reset();
        ResetGameState();
        gSettings.Reset();
        platform::KeyValueStore::SetInstance(nullptr);
    }

    static constexpr int kWidth = 1024, kHeight = 768;
    testing_support::ScreenStage stage;
    std::string why;
    std::unique_ptr<render::OffscreenRenderer> offscreen;
    TestBattleMember red{iBattleMember::ASSAULTER, iFurtSkills(), PID_RED};
    TestBattleMember neutral{iBattleMember::DEFENDER};
    std::unique_ptr<testing_support::RecordingBattleWrapper> driver;
    engine::RefPtr<BattleField> field;
};

TEST_F(BattleFieldPicture, HexesObstaclesStacksAndTheActingStacksReachShow) {
    if (!offscreen) GTEST_SKIP() << "no off-screen EGL display on this machine: " << why;
    const CREATURE_TYPE ours[] = {CREAT_ARCHER, CREAT_PIKEMAN, CREAT_GRIFFIN, CREAT_MONK};
    const CREATURE_TYPE theirs[] = {CREAT_ORC, CREAT_TROLL, CREAT_PEASANT, CREAT_WHITE_WOLF};
    for (int i = 0; i < 4; ++i) {
        red.Owned().SetArmyGroup(i, iCreatGroup(ours[i], 10 + 7 * i));
        neutral.Owned().SetArmyGroup(i, iCreatGroup(theirs[i], 5 + 9 * i));
    }
    driver = std::make_unique<testing_support::RecordingBattleWrapper>(false, SURF_GRASS, 0);
    driver->hostIsEngine = true;
    driver->aiAnswer = false;
    testing_support::LogCapture log;
    driver->BeginBattle(iBattleInfo(&red, &neutral));
    iBattleEngine& engine = driver->Engine();

    engine::RefPtr<engine::Node> root = engine::Node::Create();
    engine::RefPtr<engine::Layer> area = engine::Layer::Create();
    area->SetContentSize(engine::Size{kWidth, kHeight - 128});
    area->SetPosition(engine::Point{0, 64});
    field = BattleField::create();
    field->installIntoLayer(area.Get());
    root->AddChild(field.Get());
    field->BeginBattle(driver.get());
    for (const iBattleArmy* army : {&engine.GetAssaulterArmy(), &engine.GetDefenderArmy()})
        for (size_t i = 0; i < army->Count(); ++i) field->addBattleGroup(army->At(i));
    field->OnGroupChanged();
    const auto* acting = DynamicCast<iBattleUnit_CreatGroup>(engine.GetTurnSeq().CurUnit());
    ASSERT_NE(acting, nullptr);
    // The pointer over the first cell in reach, as a player about to move there.
    const std::vector<iPoint>& reach = field->Highlight(BattleField::HEX_REACHABLE);
    ASSERT_FALSE(reach.empty());
    field->ccMouseMoved(engine::MouseEvent{engine::Point{0, 0}});
    for (auto& avatar : field->Avatars()) avatar->update(0);

    const render::Rgba ground{70, 110, 50, 255};
    const auto picture = offscreen->Render(*root, kWidth, kHeight, ground);
    ASSERT_TRUE(picture.has_value());
    EXPECT_TRUE(testing_support::SaveRenderPicture(*picture, "battle-field"));
    const auto pixel = [&](const engine::Point& at) {
        return picture->At(static_cast<int>(at.x), kHeight - 1 - static_cast<int>(at.y));
    };
    const auto onScreen = [&](const iPoint& cell, float dx = 0, float dy = 0) {
        const engine::Point centre = BattleField::Map2Screen(cell);
        return field->ConvertToWorldSpace(engine::Point{centre.x + dx, centre.y + dy});
    };
    // Whether anything but the hexes may cover a cell: a stack or an obstacle on it or
    // below it (pictures stand up to three rows tall) or right of it (shadows fall left).
    const auto clear = [&](const iPoint& cell) {
        for (int32_t dy = 0; dy <= 3; ++dy)
            for (int32_t dx = -1; dx <= 2; ++dx) {
                const iPoint near(cell.x + dx, cell.y + dy);
                if (!BattleField::isCellValid(near)) continue;
                if (engine.FindGroup(near, true) || engine.ObstacleMap().GetAt(near.x, near.y) != 0xFF) return false;
            }
        return true;
    };
    // An empty cell in reach is marked; one out of reach shows the ground, inside its
    // grid's outline.
    iPoint marked(-1, -1), bare(-1, -1);
    for (int32_t y = 0; y < 9; ++y)
        for (int32_t x = 0; x < 11; ++x) {
            const iPoint cell(x, y);
            if (!clear(cell)) continue;
            if (field->InHighlight(BattleField::HEX_REACHABLE, cell)) marked = cell;
            if (!field->InHighlight(BattleField::HEX_REACHABLE, cell)) bare = cell;
        }
    ASSERT_TRUE(BattleField::isCellValid(marked));
    ASSERT_TRUE(BattleField::isCellValid(bare));
    EXPECT_GT(Brightness(pixel(onScreen(marked))), Brightness(pixel(onScreen(bare))) + 60) << "the move mark";
    EXPECT_LT(Distance(pixel(onScreen(bare)), ground), 12)
        << "the ground at " << bare.x << "," << bare.y << ": " << int(pixel(onScreen(bare))[0]) << ","
        << int(pixel(onScreen(bare))[1]) << "," << int(pixel(onScreen(bare))[2]) << " at " << onScreen(bare).x << ","
        << onScreen(bare).y;
    // The grid's edge, left of a bare cell's centre.
    const float edge = BattleField::getHexWidth() / 2 - 0.8f;
    bool outlined = false;
    for (float dx = edge - 1.5f; dx <= edge + 0.5f; dx += 0.25f)
        outlined = outlined || Distance(pixel(onScreen(bare, -dx)), ground) > 90;
    EXPECT_TRUE(outlined) << "the grid's outline";
    // Every stack stands on its cell.
    for (const auto& avatar : field->Avatars()) {
        const iPoint& cell = avatar->Group().Pos();
        const engine::Point body = avatar->Root()->ConvertToWorldSpace(avatar->Anchor());
        EXPECT_GT(Distance(pixel(body), ground), 60) << "the stack on " << cell.x << "," << cell.y;
    }
    // Each stack's badge: its side's colour on the band beside its count, drawn in light text.
    for (const auto& avatar : field->Avatars()) {
        ASSERT_NE(avatar->ColorBand(), nullptr);
        ASSERT_NE(avatar->Quantity(), nullptr);
        const iBattleMember* side = avatar->Group().Member();
        const PLAYER_ID owner = side ? side->Owner() : PID_NEUTRAL;
        const uint8_t* rgb = owner >= 0 && owner < PID_COUNT ? PLAYER_COLORS[owner] : PLAYER_NEUTRAL_COLOR;
        const engine::Rect band = avatar->ColorBand()->ScreenRect();
        // Along the band's bottom row: a third of it at least, as the count and the hexes'
        // outline of the row below (drawn over the band) cross it.
        int samples = 0, matching = 0;
        for (float x = band.origin.x + 2; x < band.origin.x + band.size.width - 2; x += 2, ++samples)
            matching +=
                Distance(pixel(engine::Point{x, band.origin.y + 3}), render::Rgba{rgb[0], rgb[1], rgb[2], 255}) < 40;
        EXPECT_GE(matching * 3, samples) << "the band of " << avatar->Group().Pos().x << "," << avatar->Group().Pos().y;
        const engine::Rect text = avatar->Quantity()->ScreenRect();
        int lit = 0;
        for (float y = text.origin.y; y < text.origin.y + text.size.height; y += 1)
            for (float x = text.origin.x; x < text.origin.x + text.size.width; x += 1)
                lit += Brightness(pixel(engine::Point{x, y})) > 600;
        EXPECT_GE(lit, 3) << "the count of " << avatar->Group().Pos().x << "," << avatar->Group().Pos().y;
    }
    // An obstacle hides its grid and shows its picture.
    ASSERT_FALSE(field->Obstacles().empty());
    for (const BattleField::ObstacleType& obstacle : field->Obstacles()) {
        EXPECT_FALSE(field->Cell(obstacle.cell).grid->IsVisible());
        const engine::Point centre = BattleField::Map2Screen(obstacle.cell);
        const engine::Point body = field->ConvertToWorldSpace(engine::Point{centre.x, centre.y + 4});
        EXPECT_GT(Distance(pixel(body), ground), 30) << obstacle.cell.x << "," << obstacle.cell.y;
    }
    EXPECT_EQ(log.Problems(), 0u) << log.Dump();
}

TEST_F(BattleFieldPicture, AHerosSpellBookShowsItsFirstSpread) {
    if (!offscreen) GTEST_SKIP() << "no off-screen EGL display on this machine: " << why;
    testing_support::LogCapture log;
    iHeroT proto{0, L"reader", L"HERO_NAME_A", HERO_TYPE_WIZARD, L""};
    iHero hero(&proto, 0, true);
    for (int spell = 0; spell < 13; ++spell) hero.SpellBook().Add(static_cast<uint16_t>(spell));
    hero.SetManaPts(42);
    engine::RefPtr<engine::Node> loaded =
        LoadNodeFromLayout(constructLayoutName(iWideString(L"dialog/dialog-spellbook"), true, false, true), nullptr);
    auto* book = dynamic_cast<SpellbookUILayer*>(loaded.Get());
    ASSERT_NE(book, nullptr);
    book->SetHero(&hero);
    book->updateSpells();
    engine::RefPtr<engine::Node> root = engine::Node::Create();
    book->SetPosition(
        engine::Point{(kWidth - book->GetContentSize().width) / 2, (kHeight - book->GetContentSize().height) / 2});
    root->AddChild(book);
    const auto picture = offscreen->Render(*root, kWidth, kHeight, render::Rgba{20, 20, 30, 255});
    ASSERT_TRUE(picture.has_value());
    EXPECT_TRUE(testing_support::SaveRenderPicture(*picture, "spellbook"));
    const auto pixel = [&](const engine::Node* node) {
        const engine::Rect r = node->ScreenRect();
        return picture->At(static_cast<int>(r.origin.x + r.size.width / 2),
                           kHeight - 1 - static_cast<int>(r.origin.y + r.size.height / 2));
    };
    // The first slot shows its icon; both pages are lighter than the cover.
    const uint8_t* icon = pixel(book->SlotIcon(0));
    const uint8_t* page = picture->At(static_cast<int>(book->ScreenRect().origin.x + 40),
                                      kHeight - 1 - static_cast<int>(book->ScreenRect().origin.y + 60));
    EXPECT_GT(Brightness(page), 500) << "the page";
    EXPECT_LT(Brightness(icon), Brightness(page) - 100) << "a spell's icon on it";
    // Names, costs and page numbers are inked dark on the light page, so they read.
    const auto inked = [&](const engine::Node* label) {
        const engine::Rect r = label->ScreenRect();
        int dark = 0;
        for (int y = static_cast<int>(r.origin.y); y < static_cast<int>(r.origin.y + r.size.height); ++y)
            for (int x = static_cast<int>(r.origin.x); x < static_cast<int>(r.origin.x + r.size.width); ++x)
                dark += Brightness(picture->At(x, kHeight - 1 - y)) < Brightness(page) - 250;
        return dark;
    };
    for (const engine::Node* label :
         {static_cast<const engine::Node*>(book->SlotName(0)), static_cast<const engine::Node*>(book->SlotCost(7)),
          static_cast<const engine::Node*>(book->PageNumber(1))})
        EXPECT_GE(inked(label), 5) << "a label's text on the page";
    EXPECT_EQ(log.Problems(), 0u) << log.Dump();
}

}  // namespace

namespace {

// The battle screen as a player sees it: the grass background behind the field, the
// stacks on it and the bar of controls below, with the log's lines.
TEST_F(BattleFieldPicture, TheBattleScreenShowsItsBackgroundFieldAndControls) {
    if (!offscreen) GTEST_SKIP() << "no off-screen EGL display on this machine: " << why;
    engine::Director::Instance().SetDesignSize(engine::Size{kWidth, kHeight});
    for (int i = 0; i < 3; ++i) {
        red.Owned().SetArmyGroup(i, iCreatGroup(static_cast<CREATURE_TYPE>(CREAT_ARCHER + i), 10 + i));
        neutral.Owned().SetArmyGroup(i, iCreatGroup(CREAT_ORC, 6 + 3 * i));
    }
    driver = std::make_unique<testing_support::RecordingBattleWrapper>(false, SURF_GRASS, 0);
    driver->hostIsEngine = true;
    driver->aiAnswer = false;
    driver->BeginBattle(iBattleInfo(&red, &neutral));
    BattleScene* scene = BattleScene::scene();
    ASSERT_NE(scene, nullptr);
    scene->setup(driver.get(), SURF_GRASS, 0);
    engine::Director::Instance().RunWithScene(scene);
    stage.Frame();
    scene->BeginBattle(driver.get());
    BattleUIController& controls = scene->Controller();
    controls.BeginBattle(driver.get());
    BattleField& shown = scene->RealField();
    shown.BeginBattle(driver.get());
    iBattleEngine& engine = driver->Engine();
    for (const iBattleArmy* army : {&engine.GetAssaulterArmy(), &engine.GetDefenderArmy()})
        for (size_t i = 0; i < army->Count(); ++i) shown.addBattleGroup(army->At(i));
    controls.OnGroupChanged();
    shown.OnGroupChanged();
    controls.AddLogEvent(L"The battle begins.");
    controls.AddLogEvent(L"The archers take aim.");
    for (auto& avatar : shown.Avatars()) avatar->update(0);

    const auto picture = offscreen->Render(*scene, kWidth, kHeight, render::Rgba{0, 0, 0, 255});
    ASSERT_TRUE(picture.has_value());
    EXPECT_TRUE(testing_support::SaveRenderPicture(*picture, "battle-screen"));
    const auto pixel = [&](float x, float y) {
        return picture->At(static_cast<int>(x), kHeight - 1 - static_cast<int>(y));
    };
    // The painter's fills: the grass sky, the bar, the wait button enabled.
    EXPECT_LT(Distance(pixel(6, kHeight - 6), render::Rgba{0x88, 0xb8, 0xe8, 255}), 24) << "the sky";
    EXPECT_LT(Distance(pixel(kWidth / 2, 4), render::Rgba{0x1e, 0x1a, 0x14, 255}), 24) << "the bar";
    const engine::Rect wait = controls.WaitButton()->ScreenRect();
    EXPECT_LT(Distance(pixel(wait.origin.x + 3, wait.origin.y + 3), render::Rgba{0x5a, 0x4a, 0x30, 255}), 24);
    // The field lies above the bar, its stacks drawn.
    const engine::Rect field = shown.ScreenRect();
    EXPECT_GE(field.origin.y, controls.FieldArea()->ScreenRect().origin.y - 1);
    const BattleAvatar* archer = shown.findAvatar(engine.GetAssaulterArmy().At(0));
    ASSERT_NE(archer, nullptr);
    EXPECT_EQ(controls.LogLine(0)->GetString(), "The battle begins.");
    EXPECT_EQ(controls.LogLine(1)->GetString(), "The archers take aim.");
    EXPECT_GT(controls.LogLine(0)->Quads().size(), 0u);
    shown.EndBattle();
    controls.EndBattle();
    BattleScene::purge();
}

}  // namespace
