// The battle field's grid, obstacles, highlights and battle lifecycle, on a battle begun
// in the real engine.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "BattleFieldBed.h"
#include "catalogue/BatObstMgr.h"
#include "catalogue/ItemMgr.h"
#include "game/Game.h"
#include "platform/engine/IntervalActions.h"
#include "resources/SpriteMgr.h"
#include "support/LogCapture.h"
#include "world/GameWorld.h"
#include "world/Player.h"

namespace {

using battle_text::Picture;
using testing_support::LogCapture;
using testing_support::SetCreature;

// The pikemen stand at (1,4) and the peasants at (8,4), seven columns apart. At speed 3 the
// pikemen cannot come close enough to strike, so a battle from this picture starts without
// targets, and the middle is free for obstacles.
const Picture kFacing = {
    " . . . . . . . . . . .", ". . . . . . . . . . .",  " . . . . . . . . . . .",
    ". . . . . . . . . . .",  " . A . . . . . . P . .", ". . . . . . . . . . .",
    " . . . . . . . . . . .", ". . . . . . . . . . .",  " . . . . . . . . . . .",
};

// Fixture that leaves the start of the battle to each test, because obstacles, the device and
// owners must be set up before the field reads them. Obstacles go into the global manager through
// AddObstacle, and Show then lets the engine place them and the field draw them.
class BattleFieldTest : public testing_support::BattleFieldBed {
protected:
    // The obstacle and sprite managers are global. Emptying them here means that the engine can
    // place only what the test itself adds, and that the first obstacle added has type 0.
    void SetUp() override {
        BattleFieldBed::SetUp();
        SetCreature(CREAT_PIKEMAN, {.speed = 3, .hp = 10});
        SetCreature(CREAT_PEASANT, {.speed = 2, .hp = 10});
        ItemMgr().BatObstMgr().Clear();
        gSpriteMgr.Reset();
    }
    void TearDown() override {
        // The bed goes first, since its field may still show obstacles made from these managers'
        // items and sprites. The managers are emptied after it, while the frames they point to
        // still exist.
        BattleFieldBed::TearDown();
        ItemMgr().BatObstMgr().Clear();
        gSpriteMgr.Reset();
    }

    // An obstacle of the grass, with a picture at the device's scale unless told not.
    void AddObstacle(uint8_t size, SPRITE_LEVEL level, bool picture = true) {
        iBatObstMgr::iItem item;
        item.surfaces = static_cast<uint16_t>(1u << SURF_GRASS);
        item.size = size;
        item.level = static_cast<uint8_t>(level);
        item.offsets[RESOLUTION_4X] = iPoint(-40, -50);
        if (picture) {
            frames.push_back(std::make_shared<engine::SpriteFrame>(nullptr, engine::Rect{{0, 0}, {80, 60}}, false,
                                                                   engine::Point{}, engine::Size{80, 60}));
            // The manager is given a plain pointer, so the frame stays owned by the frames list.
            // The name takes its number from the list's size after the push, obstacles.o1 for the
            // first, which keeps the names of several obstacles apart.
            item.sprites[RESOLUTION_4X] =
                gSpriteMgr.add(frames.back().get(), iFormat(L"obstacles.o%d", static_cast<int>(frames.size())), false,
                               iPoint(), iPoint());
        }
        ASSERT_TRUE(ItemMgr().BatObstMgr().Add(item));
    }
    // The cells the engine put an obstacle's first cell on.
    std::vector<iPoint> ObstacleCells() {
        std::vector<iPoint> cells;
        const iMapT<uint8_t>& map = Engine().ObstacleMap();
        for (int32_t y = 0; y < map.GetHeight(); ++y)
            for (int32_t x = 0; x < map.GetWidth(); ++x)
                if (map.GetAt(x, y) != 0xFF) cells.push_back(iPoint(x, y));
        return cells;
    }
    bool AnyShown(const iPoint& cell) const {
        const BattleField::CellSprites& s = field->Cell(cell);
        return s.grid->IsVisible() || s.move->IsVisible() || s.active->IsVisible() || s.target->IsVisible() ||
               s.blocked->IsVisible();
    }

    // Owns the frames that gSpriteMgr points to. As a member it is destroyed after TearDown has
    // reset the manager, so no sprite there outlives its frame.
    std::vector<std::shared_ptr<engine::SpriteFrame>> frames;
};

TEST_F(BattleFieldTest, EachCellHasItsGridAndFourHiddenMarksInItsRowsOrder) {
    engine::RefPtr<BattleField> made = BattleField::create();
    EXPECT_FLOAT_EQ(made->GetContentSize().width, 385.0f);
    EXPECT_FLOAT_EQ(made->GetContentSize().height, 202.5f);
    // 9 rows of 11 cells make 99, each with a grid sprite and four marks, 495 children in all.
    // Other tests use the same number to tell that nothing of a battle is left behind.
    EXPECT_EQ(made->ChildrenCount(), 99u * 5u);
    for (int32_t y = 0; y < 9; ++y) {
        for (int32_t x = 0; x < 11; ++x) {
            const iPoint cell(x, y);
            const BattleField::CellSprites& s = made->Cell(cell);
            const engine::Point centre = BattleField::Map2Screen(cell);
            EXPECT_TRUE(s.grid->IsVisible());
            // Each row has six z values to itself, with the marks one below the grid: 1 and 2 in
            // row 0, 7 and 8 in row 1. A lower row is therefore drawn over all of the row above
            // it.
            EXPECT_EQ(s.grid->GetZOrder(), 6 * y + 2);
            for (engine::Sprite* mark : {s.move.Get(), s.active.Get(), s.target.Get(), s.blocked.Get()}) {
                EXPECT_FALSE(mark->IsVisible());
                EXPECT_EQ(mark->GetZOrder(), 6 * y + 1);
                EXPECT_EQ(mark->GetPosition().x, centre.x);
                EXPECT_EQ(mark->GetPosition().y, centre.y);
            }
            EXPECT_EQ(s.target->GetColor(), (engine::Color3B{0, 255, 0}));
            EXPECT_EQ(s.blocked->GetColor(), (engine::Color3B{255, 0, 0}));
            EXPECT_EQ(s.move->GetColor(), (engine::Color3B{255, 255, 255}));
        }
    }
}

TEST_F(BattleFieldTest, AnHdScreenHasTheLargeHexes) {
    // The device has to be set before the field is created, as the hex size follows from it. The
    // static Map2Screen follows the same device, so cells and field agree.
    testing_support::ProbeFakeDevice(2048, 1536, 4096, 320);
    ASSERT_TRUE(gDeviceMgr.IsRetina());
    engine::RefPtr<BattleField> made = BattleField::create();
    EXPECT_FLOAT_EQ(made->GetContentSize().width, 781.0f);
    EXPECT_FLOAT_EQ(made->GetContentSize().height, 405.0f);
    EXPECT_FLOAT_EQ(BattleField::Map2Screen({0, 0}).x, 54.0f);
}

TEST_F(BattleFieldTest, InstalledInALayerItFillsItCentredAndFindsTheCellUnderAScreenPoint) {
    engine::RefPtr<engine::Layer> area = engine::Layer::Create();
    area->SetContentSize(engine::Size{770, 300});
    area->SetPosition(engine::Point{100, 200});
    engine::RefPtr<BattleField> made = BattleField::create();
    made->installIntoLayer(area.Get());
    // The layer ignores its anchor: its centre is its corner plus half its size.
    EXPECT_FLOAT_EQ(made->GetPosition().x, 485.0f);
    EXPECT_FLOAT_EQ(made->GetPosition().y, 350.0f);
    // The field takes the smaller of the two ratios so that it fits whole: 770 / 385 = 2 across,
    // but 300 / 202.5 is about 1.48 down. Its centre is 100 + 770 / 2 = 485 and 200 + 300 / 2 =
    // 350.
    EXPECT_FLOAT_EQ(made->GetScale(), 300.0f / 202.5f);
    for (const iPoint cell : {iPoint(0, 0), iPoint(10, 8), iPoint(4, 5)}) {
        // A round trip through the scale and the position: the centre of a cell goes out to the
        // screen and must come back as the same cell. Two opposite corners and one inner cell are
        // tried.
        const engine::Point onScreen = made->ConvertToWorldSpace(BattleField::Map2Screen(cell));
        EXPECT_EQ(made->Screen2Map(onScreen), cell);
    }
    // The scaled field begins near x = 200 and at y = 200, so this point is outside it and gives
    // (-1,-1), the answer for no cell.
    EXPECT_EQ(made->Screen2Map(engine::Point{5, 5}), iPoint(-1, -1));
}

TEST_F(BattleFieldTest, ATwoCellObstacleHidesBothCellsAndStandsInItsRowWithItsShadow) {
    AddObstacle(2, SPL_OBJECT);
    ASSERT_TRUE(Show({{CREAT_PIKEMAN, 5}}, {{CREAT_PEASANT, 5}}, kFacing));
    const std::vector<iPoint> cells = ObstacleCells();
    ASSERT_EQ(cells.size(), 1u);
    const iPoint at = cells[0];
    ASSERT_EQ(field->Obstacles().size(), 1u);
    const BattleField::ObstacleType& obstacle = field->Obstacles()[0];
    EXPECT_EQ(obstacle.cell, at);
    EXPECT_EQ(obstacle.type, 0);
    // Held: the end of the battle lets go of it.
    const engine::RefPtr<engine::Node> node = obstacle.node;
    EXPECT_EQ(node->Parent(), field);
    EXPECT_EQ(node->GetZOrder(), BattleField::CellZOrder(at, true));
    // The node stands at the centre of the obstacle's first cell, even though the obstacle covers
    // two. The picture's offset below is measured from there.
    EXPECT_EQ(node->GetPosition().x, BattleField::Map2Screen(at).x);
    EXPECT_FLOAT_EQ(node->GetScale(), 0.5f) << "small hexes";
    ASSERT_EQ(node->ChildrenCount(), 2u) << "the picture and its shadow";
    const engine::Node* shadow = node->Children()[0];
    const engine::Node* picture = node->Children()[1];
    EXPECT_LT(shadow->GetZOrder(), picture->GetZOrder()) << "the shadow lies under the picture";
    // The offset is the picture's top left, y down.
    const engine::Point topLeft = picture->ConvertToParentSpace(engine::Point{0, picture->GetContentSize().height});
    EXPECT_FLOAT_EQ(topLeft.x, -40.0f);
    EXPECT_FLOAT_EQ(topLeft.y, 50.0f);
    // The shadow falls from the picture's foot, back and to the left.
    const engine::Point foot = picture->ConvertToParentSpace(engine::Point{0, 0});
    const engine::Point shadowFoot = shadow->ConvertToParentSpace(engine::Point{0, 0});
    EXPECT_FLOAT_EQ(shadowFoot.x, foot.x);
    EXPECT_FLOAT_EQ(shadowFoot.y, foot.y);
    // The shadow is the same picture, sheared and lowered about the foot. Its foot therefore
    // matches the picture's exactly, while its top is shifted left by the skew and brought down by
    // the scale of 0.75.
    const engine::Point shadowTop = shadow->ConvertToParentSpace(engine::Point{0, shadow->GetContentSize().height});
    EXPECT_LT(shadowTop.x, foot.x);
    EXPECT_LT(shadowTop.y, topLeft.y);
    EXPECT_EQ(shadow->GetColor(), (engine::Color3B{0, 0, 0}));
    EXPECT_EQ(shadow->GetOpacity(), 100);
    EXPECT_FLOAT_EQ(shadow->GetSkewX(), -45.0f);
    EXPECT_FLOAT_EQ(shadow->GetScaleY(), 0.75f);
    for (int32_t y = 0; y < 9; ++y)
        for (int32_t x = 0; x < 11; ++x) {
            const iPoint cell(x, y);
            // The engine's map names only the first cell; the second is the next one to the right
            // in the same row. On both, the grid is hidden along with the marks, while every other
            // cell keeps at least its grid.
            const bool covered = cell == at || cell == iPoint(at.x + 1, at.y);
            EXPECT_EQ(AnyShown(cell), !covered) << x << "," << y;
        }

    field->EndBattle();
    EXPECT_TRUE(field->Obstacles().empty());
    EXPECT_EQ(node->Parent(), nullptr);
    EXPECT_TRUE(field->Cell(at).grid->IsVisible()) << "the next battle's field starts whole";
}

TEST_F(BattleFieldTest, AtAnotherScaleTheObstacleStandsByItsFourTimesOffsetConverted) {
    testing_support::ProbeFakeDevice(800, 480, 4096);
    ASSERT_EQ(gDeviceMgr.MaxScale(), RESOLUTION_2X);
    iBatObstMgr::iItem item;
    item.surfaces = static_cast<uint16_t>(1u << SURF_GRASS);
    item.size = 1;
    item.offsets[RESOLUTION_4X] = iPoint(-40, -50);
    frames.push_back(std::make_shared<engine::SpriteFrame>(nullptr, engine::Rect{{0, 0}, {40, 30}}, false,
                                                           engine::Point{}, engine::Size{40, 30}));
    // The picture sits in the 2X slot while the only offset given is for 4X. The field has to
    // convert it by half: (-40, -50) becomes (-20, -25), which with y up is (-20, 25).
    item.sprites[RESOLUTION_2X] = gSpriteMgr.add(frames.back().get(), iWideString(L"obstacles.o_2x"), false, {}, {});
    ASSERT_TRUE(ItemMgr().BatObstMgr().Add(item));
    ASSERT_TRUE(Show({{CREAT_PIKEMAN, 5}}, {{CREAT_PEASANT, 5}}, kFacing));
    ASSERT_EQ(field->Obstacles().size(), 1u);
    // The picture is the last child whether or not a shadow lies before it, so the test does not
    // depend on the level the item has by default.
    const engine::Node* picture = field->Obstacles()[0].node->Children().back();
    const engine::Point topLeft = picture->ConvertToParentSpace(engine::Point{0, picture->GetContentSize().height});
    EXPECT_FLOAT_EQ(topLeft.x, -20.0f);
    EXPECT_FLOAT_EQ(topLeft.y, 25.0f);
}

TEST_F(BattleFieldTest, AGroundObstacleCastsNoShadow) {
    AddObstacle(1, SPL_GROUND);
    ASSERT_TRUE(Show({{CREAT_PIKEMAN, 5}}, {{CREAT_PEASANT, 5}}, kFacing));
    ASSERT_EQ(field->Obstacles().size(), 1u);
    EXPECT_EQ(field->Obstacles()[0].node->ChildrenCount(), 1u);
    const iPoint at = field->Obstacles()[0].cell;
    EXPECT_FALSE(AnyShown(at));
    EXPECT_TRUE(AnyShown(iPoint(at.x + 1, at.y))) << "one cell only";
}

TEST_F(BattleFieldTest, AnObstacleWithoutAPictureAtTheScaleIsLoggedAndLeavesItsGrid) {
    AddObstacle(2, SPL_OBJECT, false);
    // The capture has to be in place before Show, because the field reports the obstacle while the
    // battle begins.
    LogCapture log;
    ASSERT_TRUE(Show({{CREAT_PIKEMAN, 5}}, {{CREAT_PEASANT, 5}}, kFacing));
    // The engine still places the obstacle, since it needs no picture for that. Only the field
    // leaves it out, and it keeps the grid of both cells instead of showing a hole.
    const std::vector<iPoint> cells = ObstacleCells();
    ASSERT_EQ(cells.size(), 1u);
    EXPECT_TRUE(log.Logged(logkit::LEVEL_ERROR, BattleField::kLogGroup, "failed to add combat obstacle")) << log.Dump();
    EXPECT_TRUE(field->Obstacles().empty());
    EXPECT_TRUE(field->Cell(cells[0]).grid->IsVisible());
    EXPECT_TRUE(field->Cell(iPoint(cells[0].x + 1, cells[0].y)).grid->IsVisible());
}

TEST_F(BattleFieldTest, TheShowcaseSwitchLaysEveryObstacleOutInRows) {
    for (uint8_t size : {2, 2, 1, 2, 2, 2, 1}) AddObstacle(size, SPL_OBJECT);
    // Static: the field reads them until the bed ends the battle.
    static const DebugMgr showcase{{BattleField::kObstacleShowcaseSwitch, true}};
    // Begin is used here in place of Show, since the field reads the showcase switch when the
    // battle begins on it. The field is therefore made by hand, given its switches and only then
    // handed the battle.
    ASSERT_TRUE(Begin({{CREAT_PIKEMAN, 5}}, {{CREAT_PEASANT, 5}}, kFacing));
    fieldRef = BattleField::create();
    field = fieldRef.Get();
    field->SetDebugSwitches(showcase);
    field->BeginBattle(battle.get());
    std::vector<iPoint> placed;
    for (const BattleField::ObstacleType& obstacle : field->Obstacles()) placed.push_back(obstacle.cell);
    // Across by each one's size; a row full at ten cells, the next two rows down.
    const std::vector<iPoint> expected = {{0, 0}, {2, 0}, {4, 0}, {5, 0}, {7, 0}, {9, 0}, {0, 2}};
    EXPECT_EQ(placed, expected);
    // No highlights while it shows them.
    field->OnGroupChanged();
    EXPECT_TRUE(field->Highlight(BattleField::HEX_CURRENT).empty());
}

TEST_F(BattleFieldTest, AHumanUnitsCellsAreHighlightedAndItsStackOutlined) {
    ASSERT_TRUE(Show({{CREAT_PIKEMAN, 5}}, {{CREAT_PEASANT, 5}}, kFacing));
    iBattleGroup& mover = A(0);
    ASSERT_EQ(Current(), &mover);
    EXPECT_EQ(field->Highlight(BattleField::HEX_CURRENT), std::vector<iPoint>{mover.Pos()});
    // The engine's CanMove decides what is expected for each cell, and the highlight and the
    // sprite must both agree with it. The count then guards against a battle in which nothing is
    // reachable and the loop would prove little.
    size_t reachable = 0;
    for (int32_t y = 0; y < 9; ++y)
        for (int32_t x = 0; x < 11; ++x) {
            const bool can = mover.CanMove(x, y);
            reachable += can ? 1 : 0;
            EXPECT_EQ(field->InHighlight(BattleField::HEX_REACHABLE, {x, y}), can) << x << "," << y;
            EXPECT_EQ(field->Cell({x, y}).move->IsVisible(), can) << x << "," << y;
        }
    EXPECT_GT(reachable, 1u);
    // The enemy is out of reach: nothing to strike.
    EXPECT_TRUE(field->Highlight(BattleField::HEX_TARGET).empty());
    EXPECT_EQ(field->findAvatar(&mover)->Outlined(), BattleAvatar::OUTLINE_CURRENT);
    EXPECT_EQ(field->findAvatar(&B(0))->Outlined(), BattleAvatar::OUTLINE_NONE);
}

TEST_F(BattleFieldTest, AStackWithinReachIsATargetInGreen) {
    // Only one free cell lies between the stacks, at (1,4) and (3,4), so the pikemen can step up
    // and strike in one turn. The struck cell gets the target mark instead of the move mark, since
    // nobody can walk onto it.
    const Picture close = {
        " . . . . . . . . . . .", ". . . . . . . . . . .",  " . . . . . . . . . . .",
        ". . . . . . . . . . .",  " . A . P . . . . . . .", ". . . . . . . . . . .",
        " . . . . . . . . . . .", ". . . . . . . . . . .",  " . . . . . . . . . . .",
    };
    ASSERT_TRUE(Show({{CREAT_PIKEMAN, 5}}, {{CREAT_PEASANT, 5}}, close));
    const iPoint enemy = B(0).Pos();
    EXPECT_EQ(field->Highlight(BattleField::HEX_TARGET), std::vector<iPoint>{enemy});
    EXPECT_TRUE(field->Cell(enemy).target->IsVisible());
    EXPECT_FALSE(field->Cell(enemy).move->IsVisible());
}

TEST_F(BattleFieldTest, AnAiUnitGetsNoHighlightsAndTheDefaultCursor) {
    ASSERT_TRUE(Show({{CREAT_PIKEMAN, 5}}, {{CREAT_PEASANT, 5}}, kFacing));
    // Sets another cursor first, so that the default one found below must have been put back and
    // is not just the value the field started with.
    field->setMeleeCursor(MDIR_LEFT);
    battle->aiAnswer = true;
    field->OnGroupChanged();
    for (int type = 0; type < BattleField::HEX_TYPE_COUNT; ++type)
        EXPECT_TRUE(field->Highlight(BattleField::HexType(type)).empty()) << type;
    EXPECT_EQ(field->LastCursor(), BattleField::CURSOR_DEFAULT);
    EXPECT_EQ(field->findAvatar(&A(0))->Outlined(), BattleAvatar::OUTLINE_NONE);
}

TEST_F(BattleFieldTest, TheTurnStripsPointerOutlinesItsUnitsStack) {
    ASSERT_TRUE(Show({{CREAT_PIKEMAN, 5}}, {{CREAT_PEASANT, 5}}, kFacing));
    // A unit made here, not the engine's own for the same stack. The field therefore has to find
    // the avatar through the group the unit stands for, not by comparing units.
    iBattleUnit_CreatGroup enemy(&B(0));
    field->onTurnSequenceUnitSelected(&enemy);
    EXPECT_EQ(field->Highlight(BattleField::HEX_SEQ_SELECTED), std::vector<iPoint>{B(0).Pos()});
    EXPECT_EQ(field->findAvatar(&B(0))->Outlined(), BattleAvatar::OUTLINE_ACTIVE);
    field->onTurnSequenceUnitUnselected(&enemy);
    EXPECT_TRUE(field->Highlight(BattleField::HEX_SEQ_SELECTED).empty());
    EXPECT_EQ(field->findAvatar(&B(0))->Outlined(), BattleAvatar::OUTLINE_NONE);
    // The acting stack keeps its own outline throughout.
    EXPECT_EQ(field->findAvatar(&A(0))->Outlined(), BattleAvatar::OUTLINE_CURRENT);
}

TEST_F(BattleFieldTest, AGroupHasOneAvatarFacingItsWayAndTheEndOfTheBattleClearsTheField) {
    ASSERT_TRUE(Show({{CREAT_PIKEMAN, 5}}, {{CREAT_PEASANT, 5}}, kFacing));
    ASSERT_EQ(field->Avatars().size(), 2u);
    // Show has already made both avatars, so asking again must hand back the existing one and
    // leave the count at two.
    BattleAvatar* first = field->avatarFor(&A(0));
    EXPECT_EQ(field->avatarFor(&A(0)), first) << "no second avatar";
    EXPECT_EQ(field->Avatars().size(), 2u);
    EXPECT_EQ(field->findAvatar(&B(0))->Facing(), B(0).Facing() == 1);
    engine::Node* root = first->Root();
    EXPECT_EQ(root->Parent(), field);
    EXPECT_EQ(root->GetZOrder(), BattleField::CellZOrder(A(0).Pos(), true));

    field->EndBattle();
    EXPECT_EQ(field->Wrapper(), nullptr);
    EXPECT_TRUE(field->Avatars().empty());
    // The roots of the avatars were children of the field as well, so a count of 495 shows that
    // they are gone. The pointers taken above must not be used after this.
    EXPECT_EQ(field->ChildrenCount(), 99u * 5u) << "only the grid is left";
    for (int type = 0; type < BattleField::HEX_TYPE_COUNT; ++type)
        EXPECT_TRUE(field->Highlight(BattleField::HexType(type)).empty());
    EXPECT_TRUE(field->isIdle());
}

TEST_F(BattleFieldTest, TheDebugSwitchesOutlineTheReachAndCrossTheTappedCell) {
    // Static: the field reads them until the bed ends the battle.
    static const DebugMgr debug{{BattleField::kReachOutlineSwitch, true}, {BattleField::kTapCrossSwitch, true}};
    // The pikemen's side is a player's.
    iPlayer* human =
        Game().World().AddPlayer(Game().World().CreatePlayer(PTM_HUMAN_ONLY, PID_RED, NATION_HIGHMEN, PT_HUMAN));
    ASSERT_NE(human, nullptr);
    sideA.SetOwner(PID_RED);
    ASSERT_TRUE(Show({{CREAT_PIKEMAN, 5}}, {{CREAT_PEASANT, 5}}, kFacing));
    field->SetDebugSwitches(debug);
    const size_t before = field->ChildrenCount();
    field->Update(0);
    size_t reachable = 0;
    for (int32_t y = 0; y < 9; ++y)
        for (int32_t x = 0; x < 11; ++x) reachable += A(0).CanMove(x, y) ? 1 : 0;
    ASSERT_EQ(field->ChildrenCount(), before + 1) << "one node holds the drawing";
    // Children are kept in drawing order, so a node with a z below zero comes first, ahead of the
    // sprites of row 0, which begin at 1.
    const engine::Node* drawing = field->Children().front();
    EXPECT_LT(drawing->GetZOrder(), 0) << "under the hexes";
    EXPECT_EQ(drawing->ChildrenCount(), 6 * reachable) << "six edges a cell";
    // A tap on the stack's own cell commands nothing and gets its cross.
    Tap(A(0).Pos());
    field->Update(0);
    // The cross adds two lines. The edges are counted once, not twice, so each Update draws afresh
    // and does not add to the drawing before it.
    EXPECT_EQ(field->Children().front()->ChildrenCount(), 6 * reachable + 2);
    // Without the switches there is nothing.
    static const DebugMgr plain;
    field->SetDebugSwitches(plain);
    field->Update(0);
    EXPECT_EQ(field->ChildrenCount(), before);
}

TEST_F(BattleFieldTest, ItIsIdleOnlyWhileNothingAnimates) {
    ASSERT_TRUE(Show({{CREAT_PIKEMAN, 5}}, {{CREAT_PEASANT, 5}}, kFacing));
    EXPECT_TRUE(field->isIdle());
    // Idle takes in both the avatars and the field's own actions, so each kind is started alone
    // here. Both waits are longer than what they wait for: 0.5 s for an attack of 0.2, 0.4 s for a
    // delay of 0.3.
    field->findAvatar(&B(0))->doAttack(0.2f);
    EXPECT_FALSE(field->isIdle());
    Advance(0.5f);
    EXPECT_TRUE(field->isIdle());
    // An action of the field itself (a spell's picture on show) counts too.
    field->RunAction(engine::DelayTime::Create(0.3f).Get());
    EXPECT_FALSE(field->isIdle());
    Advance(0.4f);
    EXPECT_TRUE(field->isIdle());
}

}  // namespace
