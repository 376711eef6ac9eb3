// The object prerender: what each kind of map object puts into the render lists and
// where, the quads and shadows of a cell's items in its block's buffers, the fog's say
// over items, the puzzle picture's cross, the hero's path marks, rebuilding blocks in
// place (and emptied ones), and blanking a vanished object.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "catalogue/ItemMgr.h"
#include "mapview/MapViewBed.h"
#include "objects/Castle.h"
#include "objects/MapItemKinds.h"
#include "objects/OwnCnst.h"
#include "objects/Ship.h"
#include "objects/VisCnst.h"
#include "resources/Avatars.h"
#include "resources/SpriteFrameMgr.h"
#include "world/FogMap.h"
#include "world/Path.h"

namespace {

using mapview_test::MapViewBed;
using mapview_test::Quad;
using mapview_test::WorldBuilder;
using Names = std::vector<std::string>;
using RenderItem = iWorldNode::RenderItem;

class MapViewObjects : public MapViewBed {
protected:
    // An avatar of one sprite, named like it, drawn with an offset of (sx, sy) cells.
    uint16_t Avatar(const std::string& name, const iPoint& spriteOffset = iPoint()) {
        const uint32_t sid = sprites->Add(name);
        const uint16_t aid = testing_support::AddTestAvatar(iWideString(name.c_str()).ToStd().c_str());
        ItemMgr().AvatarMgr()[aid].AddSprite(sid, RESOLUTION_2X, SPL_OBJECT, spriteOffset);
        return aid;
    }
    // The cell's items as "type:sprite", in list order.
    Names Items(const iPoint& cell) const {
        Names out;
        if (const std::vector<RenderItem>* list = view->RenderList(cell))
            for (const RenderItem& item : *list)
                out.push_back(std::to_string(item.type) + ":" + mapview_test::SpriteNameOf(item.sprite));
        return out;
    }
    // Chests and campfires find their pictures by name when they are made.
    iMapItem* Chest(const iPoint& cell) {
        if (gSpriteMgr.getId(iWideString(L"resources.chest_2x")) == iSpriteMgr::kNoSprite)
            sprites->Add("resources.chest_2x");
        return world().AddMapItem(std::make_unique<iMapItem_Chest>(cell, 500));
    }
    iMapItem* Campfire(const iPoint& cell) {
        sprites->Add("resources.campfire_2x");
        return world().AddMapItem(std::make_unique<iMapItem_CampFire>(cell, 400, MINERAL_WOOD, 5));
    }
};

TEST_F(MapViewObjects, EveryKindPutsItsItemsInTheCellsItsPictureCovers) {
    iVisCnstT* visProto = testing_support::AddTestVisProto(L"vis", {{Avatar("vis", iPoint(0, 1)), 1, 0}});
    iOwnCnstT* ownProto = testing_support::AddTestOwnProto(L"own", {{Avatar("own", iPoint(0, 1)), 1, 0}});
    ownProto->SetFlagOffset(RESOLUTION_2X, iPoint(6, -4));
    iCastleT* castleProto = testing_support::AddTestCastleProto(L"castle", {{Avatar("castle", iPoint(1, 0)), 0, 1}});
    const uint16_t tree = Avatar("tree");
    Build(WorldBuilder::Uniform(8, 8, 'g').Avatar(6, 6, tree).Avatar(7, 7, 0xFFFF));
    world().AddVisCnst(visProto->CreateObject(iPoint(1, 1)));
    iOwnCnst* own = world().AddOwnCnst(ownProto->CreateObject(iPoint(4, 1)), false);
    world().AddCastle(std::make_unique<iCastle>(castleProto, iPoint(1, 4), L"CASTLE_NAME_01", iWideString(), false),
                      false);
    Chest(iPoint(5, 5));
    iShip* ship = world().AddShip(std::make_unique<iShip>(iPoint(6, 2), SHIP_SINGLE));
    ship->SetAngle(3);
    iHero* hero = AddHero(red, iPoint(3, 6), L"knight", 6);
    Load();

    const Names empty = {"0:-", "1:-"};
    struct Case {
        iPoint cell;
        Names items;
    };
    for (const Case& c : std::vector<Case>{
             {{2, 2}, {"2:vis", "0:-", "1:-"}},     // visitable: avatar (1, 0) plus sprite (0, 1)
             {{1, 1}, empty},                       // nothing at its own cell
             {{5, 1}, {"2:own", "0:-", "1:-"}},     // ownerable: avatar (1, 0), sprite offset left out
             {{4, 1}, {"3:-", "0:-", "1:-"}},       // its flag, unowned
             {{2, 5}, {"2:castle", "0:-", "1:-"}},  // castle: avatar (0, 1) plus sprite (1, 0)
             {{5, 5}, {"2:resources.chest_2x", "0:-", "1:-"}},
             {{6, 2}, {"2:ship 0 18", "0:-", "1:-"}},  // the still frame of angle 3
             {{6, 6}, {"2:tree", "0:-", "1:-"}},
             {{7, 7}, empty},  // 0xFFFF names no decoration
             {{3, 6}, {"0:" + mapview_test::SpriteNameOf(iWorldNode::HeroSpriteId(*hero, 0)), "1:flag 3"}}}) {
        EXPECT_EQ(Items(c.cell), c.items) << "cell " << c.cell.x << "," << c.cell.y;
    }
    // Every cell keeps one hero slot and one flag slot.
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x) {
            int heroes = 0, flags = 0;
            for (const RenderItem& item : *view->RenderList(iPoint(x, y))) {
                heroes += item.type == iWorldNode::RIT_HERO;
                flags += item.type == iWorldNode::RIT_HERO_FLAG;
            }
            EXPECT_EQ(heroes, 1);
            EXPECT_EQ(flags, 1);
        }
    const RenderItem* flag = view->findRI(iPoint(4, 1), iWorldNode::RIT_OWNER_FLAG);
    ASSERT_NE(flag, nullptr);
    EXPECT_EQ(flag->offset, (engine::Point{6, -4}));
    EXPECT_EQ(flag->object, own);
    EXPECT_TRUE(view->findRI(iPoint(5, 5), iWorldNode::RIT_MAP_OBJECT)->hiddenInFog);
    EXPECT_FALSE(view->findRI(iPoint(6, 2), iWorldNode::RIT_MAP_OBJECT)->hiddenInFog) << "a free ship";
    EXPECT_TRUE(view->findRI(iPoint(3, 6), iWorldNode::RIT_HERO)->hiddenInFog);
    EXPECT_EQ(view->findRI(iPoint(9, 9), iWorldNode::RIT_HERO), nullptr);
}

TEST_F(MapViewObjects, AnItemOutOfSightIsNotDrawnTheDecorationUnderItIs) {
    const uint16_t flowers = Avatar("flowers");
    Build(WorldBuilder::Uniform(6, 6, 'g').Avatar(4, 4, flowers), false);
    red->FogMap().DiscoverMap(0, 0, 2, false);
    Chest(iPoint(4, 4));
    Campfire(iPoint(1, 1));
    Load();
    EXPECT_EQ(AllNames(view->ObjectCascade()), (Names{"resources.campfire_2x", "flowers"}));
    EXPECT_EQ(AllNames(view->ShadowCascade()), (Names{"resources.campfire_2x", "flowers"}));

    // Seen, the chest's blocks are rebuilt with it.
    red->FogMap().DiscoverMap(4, 4, 1, false);
    view->OnFogMapUpdated(std::list<FogCircle>{FogCircle{4, 4, 1}});
    EXPECT_EQ(AllNames(view->ObjectCascade()), (Names{"resources.campfire_2x", "flowers", "resources.chest_2x"}));
}

TEST_F(MapViewObjects, ACellsItemsAreQuadsAtTheirAnchorsWithShadowsFirst) {
    SpriteFrameMgr::sm_heroFlagOffset[RESOLUTION_2X][0] = engine::Point{5, 9};
    Build(WorldBuilder::Uniform(4, 4, 'g'));
    iHero* hero = AddHero(red, iPoint(2, 1));
    Load();
    const std::string heroName = mapview_test::SpriteNameOf(iWorldNode::HeroSpriteId(*hero, 0));
    const iWorldNode::single_vbo& objects = ObjectBlockOf(iPoint(2, 1));
    EXPECT_EQ(NamesOf(objects), (Names{heroName, "flag 0"}));
    EXPECT_EQ(NamesOf(view->ShadowCascade()[0][0]), (Names{heroName, "flag 0"}));
    EXPECT_EQ(objects.shader, iWorldNode::SHADER_OVERLAND);
    EXPECT_EQ(view->ShadowCascade()[0][0].shader, iWorldNode::SHADER_OVERLAND_SHADOW);
    EXPECT_EQ(objects.usage, gl::kDynamicDraw);

    // Built again by hand from the item, the hero's quad matches the buffer's.
    const RenderItem* item = view->findRI(iPoint(2, 1), iWorldNode::RIT_HERO);
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->objectFirstVertex[0], 0);
    EXPECT_EQ(item->objectBlock[0], view->getRenderGridIndex(iPoint(2, 1)));
    VertexList expected;
    IndexList indices;
    ASSERT_TRUE(view->verticizeSpriteId(iWorldNode::SHADER_OVERLAND, static_cast<uint32_t>(item->sprite), expected,
                                        indices, view->anchorOffset(iPoint(2, 1), item, false), kWhite, 0));
    const std::vector<Quad> quads = Quads(objects);
    for (int k = 0; k < 4; ++k) {
        EXPECT_EQ(quads[0].v[k].x, expected[static_cast<size_t>(k)].x);
        EXPECT_EQ(quads[0].v[k].y, expected[static_cast<size_t>(k)].y);
    }
    // The flag sits at the hero's anchor plus its offset.
    EXPECT_EQ(quads[1].v[0].x - quads[0].v[0].x, 5);
    EXPECT_EQ(quads[1].v[0].y - quads[0].v[0].y, 9);
    EXPECT_EQ(Indices(objects), (std::vector<uint16_t>{0, 1, 3, 3, 1, 2, 4, 5, 7, 7, 5, 6}));
    SpriteFrameMgr::ResetHeroFlagOffsets();
}

TEST_F(MapViewObjects, ThePuzzlePictureLeavesHeroesOutAndMarksTheUltimateArtifact) {
    sprites->Add("common.cross_2x");
    const uint16_t tree = Avatar("tree");
    Build(WorldBuilder::Uniform(4, 4, 'g').Avatar(0, 0, tree));
    world().setUltimateArtifact(iPoint(3, 2), 0);
    AddHero(red, iPoint(1, 1));
    Load(false);
    view->prerenderObjects(world().getFullRect(), true);
    EXPECT_EQ(AllNames(view->ObjectCascade()), (Names{"tree", "common.cross_2x"}));
    view->prerenderObjects(world().getFullRect(), false);
    EXPECT_EQ(AllNames(view->ObjectCascade()).size(), 3u) << "tree, hero, flag";
}

TEST_F(MapViewObjects, TheHeroPathShowsItsFirstTwentyFiveMarksAndItsTarget) {
    Build(WorldBuilder::Uniform(40, 3, 'g'));
    iHero* hero = AddHero(red, iPoint(0, 1));
    red->SetCurHero(hero);
    Load();
    iPath path(iPoint(0, 1));
    for (int x = 1; x <= 30; ++x) path.AppendStep({x, 1, 10, x == 3 ? PATH_ACT_LEAVE_SHIP : PATH_ACT_MOVE});
    path.Last().action = PATH_ACT_TOUCH;
    hero->SetPath(path);
    view->prerenderHeroPath(false);
    view->prerenderHeroPath(true);
    Names marks(25, "path 0");
    marks[2] = "path 6";  // the boat step
    EXPECT_EQ(NamesOf(view->PathMarksBuffer()), marks);
    EXPECT_EQ(view->PathMarksBuffer().indexCount, 150);
    EXPECT_EQ(NamesOf(view->TargetMarkBuffer()), (Names{"path 3"}));
    // A mark sits at its cell's base point: (1, 1) has (0, 0), so its 12 x 10 frame's
    // bottom left is at (0, -10 - 24).
    const Quad first = Quads(view->PathMarksBuffer())[0];
    EXPECT_EQ(first.v[0].x, 0);
    EXPECT_EQ(first.v[0].y, -34);

    // Someone else's turn: the marks stay as they are.
    world().SetCurPlayer(blue);
    hero->ResetPath();
    view->prerenderHeroPath(false);
    EXPECT_EQ(view->PathMarksBuffer().indexCount, 150);
    // The path walked: no mark is left.
    world().SetCurPlayer(red);
    view->prerenderHeroPath(false);
    view->prerenderHeroPath(true);
    EXPECT_EQ(view->PathMarksBuffer().indexCount, 0);
    EXPECT_EQ(view->TargetMarkBuffer().indexCount, 0);
}

TEST_F(MapViewObjects, ABlockRebuildWritesInPlaceAndABlockLeftEmptyDrawsNothing) {
    Build(WorldBuilder::Uniform(72, 72, 'g'));
    iHero* hero = AddHero(red, iPoint(10, 10));
    Load();
    const int from = view->getRenderGridIndex(iPoint(10, 10));
    const int to = view->getRenderGridIndex(iPoint(60, 60));
    ASSERT_NE(from, to);
    const iWorldNode::single_vbo& old = view->ObjectCascade()[0][static_cast<size_t>(from)];
    EXPECT_EQ(old.indexCount, 12);
    const uint64_t dataCalls = fake.Count(gl::RecordingGl::kBufferData);

    // Moved out of sight to another block: its old block has nothing left to draw.
    view->OnHeroHiddenlyMoved(hero, iPoint(10, 10), iPoint(60, 60));
    EXPECT_EQ(old.indexCount, 0);
    EXPECT_EQ(NamesOf(old), Names{});
    const iWorldNode::single_vbo& now = view->ObjectCascade()[0][static_cast<size_t>(to)];
    EXPECT_EQ(NamesOf(now).size(), 2u);
    EXPECT_EQ(fake.Count(gl::RecordingGl::kBufferData) - dataCalls, 4u) << "the new block's pairs were made";

    // Back again: the first block's buffers still fit, so they are written in place.
    const uint64_t subData = fake.Count(gl::RecordingGl::kBufferSubData);
    view->OnHeroHiddenlyMoved(hero, iPoint(60, 60), iPoint(10, 10));
    EXPECT_EQ(fake.Count(gl::RecordingGl::kBufferData) - dataCalls, 4u);
    EXPECT_EQ(fake.Count(gl::RecordingGl::kBufferSubData) - subData, 4u) << "objects and shadows, two each";
    EXPECT_EQ(old.indexCount, 12);
    EXPECT_EQ(now.indexCount, 0);
}

TEST_F(MapViewObjects, AVanishedObjectIsBlankedAndTheDecorationInItsCellStays) {
    const uint16_t flowers = Avatar("flowers");
    iOwnCnstT* ownProto = testing_support::AddTestOwnProto(L"own", {{Avatar("mine"), 0, 0}, {Avatar("shed"), 1, 0}});
    Build(WorldBuilder::Uniform(6, 6, 'g').Avatar(2, 2, flowers));
    iMapItem* chest = Chest(iPoint(2, 2));
    std::unique_ptr<iOwnCnst> owned = ownProto->CreateObject(iPoint(4, 4));
    owned->SetOwner(PID_RED);
    iOwnCnst* mine = world().AddOwnCnst(std::move(owned), false);
    Load();
    EXPECT_EQ(AllNames(view->ObjectCascade()), (Names{"flowers", "resources.chest_2x", "mine", "flag 0", "shed"}));

    view->destroyFrame(chest, chest->Pos(), false);
    EXPECT_EQ(AllNames(view->ObjectCascade()), (Names{"flowers", "blank", "mine", "flag 0", "shed"}));
    EXPECT_EQ(AllNames(view->ShadowCascade()), (Names{"flowers", "blank", "mine", "flag 0", "shed"}));
    EXPECT_EQ(Items(iPoint(2, 2)), (Names{"2:flowers", "2:-", "0:-", "1:-"}));

    // A construction goes with every part of its picture and its flag, whose loop stops.
    view->destroyFrame(mine, mine->Pos(), false);
    EXPECT_EQ(AllNames(view->ObjectCascade()), (Names{"flowers", "blank", "blank", "blank", "blank"}));
    for (int i = 0; i < 5; ++i) view->Update(0.1f);
    EXPECT_EQ(view->Animations().size(), 0u) << "the flag's loop is gone";
}

TEST_F(MapViewObjects, ACapturedConstructionShowsItsFlagAtOnceAndALostOneDropsIt) {
    iOwnCnstT* ownProto = testing_support::AddTestOwnProto(L"own", {{Avatar("mine"), 0, 0}});
    Build(WorldBuilder::Uniform(6, 6, 'g'));
    iOwnCnst* mine = world().AddOwnCnst(ownProto->CreateObject(iPoint(3, 3)), false);
    Load();
    EXPECT_EQ(AllNames(view->ObjectCascade()), (Names{"mine"}));
    mine->SetOwner(PID_BLUE);
    const auto blueFlag = [](int frame) { return "flag " + std::to_string(PID_BLUE * 6 + frame); };
    EXPECT_EQ(AllNames(view->ObjectCascade()), (Names{"mine", blueFlag(0)}));
    // The flag waves: frames 0, 1, 2 of blue's colour every 0.1 s.
    Names frames;
    for (int tick = 0; tick < 4; ++tick) {
        view->Update(0.1f);
        frames.push_back(AllNames(view->ObjectCascade())[1]);
    }
    EXPECT_EQ(frames, (Names{blueFlag(1), blueFlag(2), blueFlag(0), blueFlag(1)}));
    mine->SetOwner(PID_NEUTRAL);
    EXPECT_EQ(AllNames(view->ObjectCascade()), (Names{"mine"}));
}

}  // namespace

namespace {

TEST_F(MapViewObjects, CellsNamingNoDecorationOrPathElementDrawNothingAndAreReportedOnce) {
    const uint16_t tree = Avatar("tree");
    Build(WorldBuilder::Uniform(4, 4, 'g')
              .Avatar(0, 0, tree)
              .Avatar(1, 0, 0)                                 // none
              .Avatar(2, 0, 0xFFFF)                            // none as well
              .Avatar(3, 0, static_cast<uint16_t>(tree + 40))  // an avatar the catalogue lacks
              .Avatar(0, 1, 0xFF00 + 7)                        // a path element it lacks
              .Avatar(1, 1, 0xFF00 + 9));
    testing_support::LogCapture log;
    Load();
    EXPECT_EQ(AllNames(view->ObjectCascade()), (Names{"tree"}));
    EXPECT_EQ(mapview_test::Messages(log, logkit::LEVEL_WARN, "world_render"),
              (Names{"3 cells show a decoration or path element that does not exist; left undrawn"}));
}

}  // namespace
