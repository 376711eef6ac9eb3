// The bird view and the puzzle map on the recording GL table: the puzzle's centre drawn
// from the ultimate artifact's cell (a table of pinned draws, the ranges of a 1024
// picture at scale 1, the same centre on every load), what a picture draws, the
// bird-view sprite's place, scale and level of detail, and a frame zoomed out to it.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "mapview/MapDrawBed.h"
#include "objects/MapItemKinds.h"
#include "world/FogMap.h"
#include "world/Path.h"

namespace {

using mapview_test::MapDrawBed;
using mapview_test::WorldBuilder;
using Draw = gl::RecordingGl::Draw;
using Names = std::vector<std::string>;

struct ShiftCase {
    iPoint ultimate;
    int columns, rows;
    iPoint shift;
};

// Pinned: the generator is seeded with x * y, the x draw first (none for fewer than
// two columns), then the y draw.
const ShiftCase kShifts[] = {
    {{7, 5}, 21, 42, {2, 8}},     {{20, 30}, 21, 42, {7, 18}}, {{0, 9}, 21, 42, {8, 12}}, {{3, 3}, 21, 42, {-2, -2}},
    {{40, 40}, 21, 42, {-7, 16}}, {{7, 5}, 1, 42, {0, 5}},     {{7, 5}, 21, 1, {2, 0}},   {{7, 5}, 0, 0, {0, 0}},
};

TEST(PuzzleCentre, TheShiftIsDrawnFromTheArtifactsCell) {
    for (const ShiftCase& c : kShifts) {
        const iPoint shift = iWorldNode::PuzzleCentreShift(c.ultimate, c.columns, c.rows);
        EXPECT_EQ(shift, c.shift) << c.ultimate.x << "," << c.ultimate.y << " in " << c.columns << "x" << c.rows;
    }
    // A 1024-point picture at scale 1 of 48 x 24 half cells: 21 columns, 42 rows.
    std::set<int> xs, ys;
    for (int x = 0; x < 64; ++x)
        for (int y = 0; y < 64; ++y) {
            const iPoint shift = iWorldNode::PuzzleCentreShift(iPoint(x, y), 21, 42);
            ASSERT_GE(shift.x, -10);
            ASSERT_LE(shift.x, 9);
            ASSERT_GE(shift.y, -21);
            ASSERT_LE(shift.y, 20);
            xs.insert(shift.x);
            ys.insert(shift.y);
        }
    EXPECT_EQ(xs.size(), 20u) << "every column is taken by some cell";
    EXPECT_EQ(ys.size(), 42u);
}

class MapPictures : public MapDrawBed {
protected:
    // A 40 x 40 map with a chest at (25, 25), the ultimate artifact at (30, 12), red's hero at
    // (10, 10) with a path east; red sees a disc around its hero only.
    void BuildMap() {
        sprites->Add("resources.chest_2x");
        sprites->Add("common.cross_2x");
        Build(WorldBuilder::Uniform(40, 40, 'g'), false);
        world().AddMapItem(std::make_unique<iMapItem_Chest>(iPoint(25, 25), 500));
        world().setUltimateArtifact(ultimate, 0);
        hero = AddHero(red, iPoint(10, 10));
        red->SetCurHero(hero);
        red->FogMap().DiscoverMap(10, 10, 6, false);
        view->onMapLoaded();
        iPath path(hero->Pos());
        for (int x = 11; x <= 14; ++x) path.AppendStep({x, 10, 10, PATH_ACT_MOVE});
        hero->SetPath(path);
        view->prerenderHeroPath(false);
        view->prerenderHeroPath(true);
        view->SetPosition(engine::Point{100, 700});
    }
    // The draws into a picture: the only ones into a framebuffer of its own.
    std::vector<Draw> PictureDraws() const {
        std::vector<Draw> out;
        for (const Draw& draw : ViewDraws())
            if (draw.framebuffer != 0) out.push_back(draw);
        return out;
    }
    // Every block of the three layers a picture draws, in order.
    std::vector<uint32_t> EveryBlock() const {
        std::vector<uint32_t> out;
        for (const auto* cascade : {&view->TerrainCascade(), &view->ShadowCascade(), &view->ObjectCascade()})
            for (const auto& buffer : (*cascade)[0])
                if (buffer.indexCount > 0) out.push_back(buffer.indexBuffer);
        return out;
    }
    static std::vector<uint32_t> ElementBuffers(const std::vector<Draw>& draws) {
        std::vector<uint32_t> out;
        for (const Draw& draw : draws) out.push_back(draw.elementBuffer);
        return out;
    }
    bool HasHeroQuad() const {
        for (const std::string& name : AllNames(view->ObjectCascade()))
            if (name.rfind("hero", 0) == 0) return true;
        return false;
    }

    const iPoint ultimate{30, 12};
    iHero* hero = nullptr;
};

TEST_F(MapPictures, ThePuzzleIsDrawnAtHalfTheDefaultScaleAroundItsCentreWithoutHeroesOrFog) {
    BuildMap();
    fake.ClearRecord();
    view->renderPuzzleMap();
    ASSERT_TRUE(view->PuzzleRendered());
    EXPECT_EQ(view->PuzzleColumns(), 21);
    EXPECT_EQ(view->PuzzleRows(), 42);
    const iPoint shift = iWorldNode::PuzzleCentreShift(ultimate, 21, 42);
    EXPECT_EQ(view->PuzzleCentre(), iPoint(ultimate.x + shift.x, ultimate.y + shift.y));
    // The artifact's cell from the centre at scale 1: one cell along x is (48, -24).
    const float du = static_cast<float>(-shift.x), dv = static_cast<float>(-shift.y);
    EXPECT_EQ(view->PuzzleOffset().x, (du - dv) * 48.0f);
    EXPECT_EQ(view->PuzzleOffset().y, -(du + dv) * 24.0f);

    // Every block, no marks and no fog, in the picture's framebuffer.
    EXPECT_EQ(ElementBuffers(PictureDraws()), EveryBlock());
    EXPECT_EQ(ElementBuffers(PictureDraws()).size(), ViewDraws().size()) << "nothing drawn elsewhere";
    EXPECT_FALSE(HasHeroQuad()) << "the picture shows no hero";
    Names objects = AllNames(view->ObjectCascade());
    EXPECT_EQ(std::count(objects.begin(), objects.end(), "common.cross_2x"), 1) << "the cross marks the artifact";
    EXPECT_EQ(std::count(objects.begin(), objects.end(), "resources.chest_2x"), 1)
        << "the chest, in the fog of the player at the screen, shows";

    // The view is as it was, and so is the fog.
    EXPECT_EQ(view->GetScale(), 2.0f);
    EXPECT_EQ(view->GetPosition().x, 100.0f);
    EXPECT_EQ(view->GetPosition().y, 700.0f);
    EXPECT_TRUE(view->FogShown());
    EXPECT_FALSE(red->FogMap().RevealAll());
    EXPECT_TRUE(red->FogMap().IsHidden(iPoint(30, 30)));
    const engine::RefPtr<engine::Sprite> sprite = view->getPuzzleMapSprite();
    ASSERT_NE(sprite, nullptr);
    EXPECT_EQ(sprite->GetContentSize().width, 1024.0f);

    // Drawn once per map; a new load draws it again, around the same centre.
    fake.ClearRecord();
    view->renderPuzzleMap();
    EXPECT_TRUE(fake.Draws().empty());
    view->onMapLoaded();
    EXPECT_FALSE(view->PuzzleRendered());
    EXPECT_EQ(view->getPuzzleMapSprite(), nullptr);
    view->renderPuzzleMap();
    EXPECT_EQ(view->PuzzleCentre(), iPoint(ultimate.x + shift.x, ultimate.y + shift.y));
}

TEST_F(MapPictures, TheBirdViewSpriteSitsUnderTheMapAtOneOverTheFitAndShowsFromTheBirdViewLevel) {
    BuildMap();
    fake.ClearRecord();
    view->renderBirdView();
    ASSERT_TRUE(view->BirdViewRendered());
    EXPECT_EQ(ElementBuffers(PictureDraws()), EveryBlock()) << "every block, no marks, no fog";
    EXPECT_FALSE(HasHeroQuad());

    engine::Sprite* sprite = view->BirdViewSprite();
    ASSERT_NE(sprite, nullptr);
    EXPECT_EQ(sprite->Parent(), view.Get());
    EXPECT_EQ(sprite->GetZOrder(), -1);
    EXPECT_FALSE(sprite->IsIgnoreAnchorPointForPosition());
    const float extent =
        std::max(view->PictureRight().x - view->PictureLeft().x, view->PictureTop().y - view->PictureBottom().y);
    const float fit = 1024.0f / extent;
    EXPECT_FLOAT_EQ(sprite->GetScale(), 1.0f / fit);
    // The picture's top corner is the map's: the sprite covers the map as the buffers
    // draw it, whatever the view's scale.
    EXPECT_EQ(sprite->GetPosition().x, view->PictureTop().x);
    EXPECT_EQ(sprite->GetPosition().y, view->PictureTop().y);
    // A square map, centred in the square picture, fills its width: its top corner
    // lies near the picture's middle column, a quarter from its top.
    EXPECT_NEAR(sprite->GetAnchorPoint().x, 0.5f, 0.05f);
    EXPECT_NEAR(sprite->GetAnchorPoint().y, 0.75f, 0.05f);
    EXPECT_EQ(view->GetScale(), 2.0f);
    EXPECT_EQ(view->GetPosition().x, 100.0f);
    EXPECT_FALSE(sprite->IsVisible()) << "at the default scale the buffers show";

    // Once per map.
    view->renderBirdView();
    EXPECT_EQ(view->BirdViewSprite(), sprite);

    // From level of detail 1 (scale 0.5 of the default 2) the sprite shows.
    view->SetScale(0.5f);
    ASSERT_EQ(view->currentLOD(), 1);
    DrawFrame();
    EXPECT_TRUE(sprite->IsVisible());
    view->SetScale(1.0f);
    DrawFrame();
    EXPECT_FALSE(sprite->IsVisible());

    // A new map lets the old picture go with its sprite.
    view->onMapLoaded();
    EXPECT_EQ(view->BirdViewSprite(), nullptr);
    EXPECT_TRUE(view->Children().empty());
}

TEST_F(MapPictures, ZoomedOutOnlyTheBirdViewSpriteAndTheLevelOneFogAreDrawn) {
    BuildMap();
    view->renderPuzzleMap();
    view->renderBirdView();
    view->fullPrerender();
    view->SetScale(0.5f);
    view->CenterView(iPoint(20, 20), false, engine::Point{});
    DrawFrame();
    const std::vector<Draw> sprites = SpriteDraws();
    ASSERT_EQ(sprites.size(), 1u);
    EXPECT_EQ(sprites[0].textures[0], view->BirdViewTexture()->Texture()->Name());
    std::set<uint32_t> levelOne;
    for (const auto& buffer : view->FogCascade()[1]) levelOne.insert(buffer.indexBuffer);
    const std::vector<Draw> draws = ViewDraws();
    ASSERT_FALSE(draws.empty()) << "the fog hides most of the map";
    for (const Draw& draw : draws) {
        EXPECT_EQ(draw.program, ProgramOf(iWorldNode::SHADER_OVERLAND_FOG));
        EXPECT_EQ(levelOne.count(draw.elementBuffer), 1u);
    }
    // The sprite (z -1) comes before the view's own draw.
    ASSERT_FALSE(fake.Draws().empty());
    EXPECT_EQ(fake.Draws().front().program, renderer->SpriteProgram().Name());

    // At the default scale the buffers are drawn and the sprite is not.
    view->SetScale(2.0f);
    DrawFrame();
    EXPECT_TRUE(SpriteDraws().empty());
    EXPECT_EQ(ViewDraws().front().program, ProgramOf(iWorldNode::SHADER_OVERLAND));
}

TEST_F(MapPictures, WithoutARendererNoPictureIsMadeAndThatIsLogged) {
    view->SetRenderer(nullptr);
    BuildMap();
    testing_support::LogCapture log;
    view->renderPuzzleMap();
    view->renderBirdView();
    EXPECT_FALSE(view->PuzzleRendered());
    EXPECT_FALSE(view->BirdViewRendered());
    EXPECT_EQ(view->BirdViewSprite(), nullptr);
    EXPECT_EQ(mapview_test::Messages(log, logkit::LEVEL_ERROR, "world_render"),
              (Names{"no render texture for the puzzle map: the puzzle shows no picture",
                     "no render texture for the bird view: zoomed out, the map shows only its fog"}));
}

}  // namespace
