// The map view's per-frame draw on the recording GL table: which buffers a frame draws,
// in which order and with which program; the programs built from the shader files with
// their bindings; the attribute pointers, textures and matrix of each draw; an empty
// buffer, the fog display switched off, and a GL error on the way.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "mapview/MapDrawBed.h"
#include "objects/MapItemKinds.h"
#include "world/Path.h"

namespace {

using mapview_test::MapDrawBed;
using mapview_test::WorldBuilder;
using Draw = gl::RecordingGl::Draw;
using SHADER = iWorldNode::SHADER_TYPE;

// BuildLargeMap makes a scene in which each layer of a frame has something to draw, and the tests
// compare the draws recorded by DrawFrame with the view's own buffers. BlocksOnScreen, AddBlocks
// and ElementBuffers turn both sides into lists of index buffer names, so one comparison checks
// which buffers were drawn and in what order. The tests that look at programs, pointers, matrices
// and errors use the same scene, or a small map where one buffer is enough.
class MapDraw : public MapDrawBed {
protected:
    // A 48 x 48 map of 16 blocks with a chest on every seventh cell; red's hero at
    // (24, 24) with a path of six steps east; red has seen only a disc around (12, 24).
    void BuildLargeMap() {
        sprites->Add("resources.chest_2x");
        Build(WorldBuilder::Uniform(48, 48, 'g'), false);
        // Seven rows by seven columns give 49 chests, which spreads shadows and objects over many
        // blocks. The rows are 1, 8, 15, 22, 29, 36 and 43, so none stands in the hero's way along
        // row 24.
        for (int y = 1; y < 48; y += 7)
            for (int x = 2; x < 48; x += 7) world().AddMapItem(std::make_unique<iMapItem_Chest>(iPoint(x, y), 500));
        hero = AddHero(red, iPoint(24, 24));
        red->SetCurHero(hero);
        // The disc reaches to about x = 32 on row 24, so the hero and its path up to x = 30 lie in
        // seen land while the far side of the map keeps its fog.
        red->FogMap().DiscoverMap(12, 24, 20, false);
        Load();
        iPath path(hero->Pos());
        for (int x = 25; x <= 30; ++x) path.AppendStep({x, 24, 10, PATH_ACT_MOVE});
        hero->SetPath(path);
        // The path must be on the hero before these calls, as the path marks and the target mark
        // drawn later come from it.
        view->prerenderHeroPath(false);
        view->prerenderHeroPath(true);
        // The scale comes before the centring, because the position that centres a cell depends on
        // it. At 1.0, half the default of 2.0, the level of detail is still floor(2 / (1 x 2)) - 1
        // = 0, so the tests can read level 0 of each cascade, the fog's too.
        view->SetScale(1.0f);
        view->CenterView(iPoint(20, 24), false, engine::Point{});
    }
    // The blocks whose rectangle, as the window shows it, overlaps the window.
    std::vector<size_t> BlocksOnScreen() const {
        std::vector<size_t> out;
        const engine::Point p = view->GetPosition();
        const float s = view->GetScale();
        for (size_t i = 0; i < view->BlockRects().size(); ++i) {
            const engine::Rect& r = view->BlockRects()[i];
            // Block rectangles are in node points, so they are scaled and then moved by the view's
            // position. The comparisons below are strict: a block whose left edge falls exactly on
            // x = 1024 only touches the window and is left out.
            const float x0 = p.x + r.origin.x * s, x1 = x0 + r.size.width * s;
            const float y0 = p.y + r.origin.y * s, y1 = y0 + r.size.height * s;
            if (x0 < 1024 && x1 > 0 && y0 < 768 && y1 > 0) out.push_back(i);
        }
        return out;
    }
    // The index buffers the blocks of a layer draw, in block order.
    static void AddBlocks(std::vector<uint32_t>& out, const iWorldNode::vbo_grid& grid,
                          const std::vector<size_t>& blocks) {
        // A block with nothing in this layer makes no draw, so listing it would shift every later
        // entry.
        for (size_t b : blocks)
            if (grid[b].indexCount > 0) out.push_back(grid[b].indexBuffer);
    }
    static std::vector<uint32_t> ElementBuffers(const std::vector<Draw>& draws) {
        std::vector<uint32_t> out;
        for (const Draw& draw : draws) out.push_back(draw.elementBuffer);
        return out;
    }

    iHero* hero = nullptr;
};

// The expected list is put together layer by layer, and the sizes noted on the way serve as the
// borders between layers when the programs are checked. With 6 terrain, 4 shadow and 4 object
// blocks, terrain is 6 and shadows 10; the path marks are draw 10, the objects 11 to 14, the
// target mark is draw 15 (objects), and the fog starts at 16.
TEST_F(MapDraw, AFrameDrawsTerrainShadowsMarksObjectsTargetAndFogOfTheBlocksInTheWindow) {
    BuildLargeMap();
    const std::vector<size_t> shown = BlocksOnScreen();
    ASSERT_EQ(view->RenderGridCount(), 16);
    ASSERT_GT(shown.size(), 1u);
    // Were all 16 blocks in the window, a view that drew everything would pass as well.
    ASSERT_LT(shown.size(), 16u) << "some blocks lie outside the window";

    std::vector<uint32_t> expected;
    AddBlocks(expected, view->TerrainCascade()[0], shown);
    const size_t terrain = expected.size();
    AddBlocks(expected, view->ShadowCascade()[0], shown);
    const size_t shadows = expected.size();
    ASSERT_GT(view->PathMarksBuffer().indexCount, 0);
    expected.push_back(view->PathMarksBuffer().indexBuffer);
    AddBlocks(expected, view->ObjectCascade()[0], shown);
    const size_t objects = expected.size();
    expected.push_back(view->TargetMarkBuffer().indexBuffer);
    AddBlocks(expected, view->FogCascade()[0], shown);
    // These three make sure that shadows, objects and fog each add at least one draw; the 1 added
    // to a border steps over the single path or target mark buffer there.
    ASSERT_GT(shadows, terrain);
    ASSERT_GT(objects, shadows + 1);
    ASSERT_GT(expected.size(), objects + 1) << "the fog beyond the disc is in the window";

    DrawFrame();
    const std::vector<Draw> draws = ViewDraws();
    EXPECT_EQ(ElementBuffers(draws), expected);
    ASSERT_EQ(draws.size(), expected.size());
    for (size_t i = 0; i < draws.size(); ++i) {
        // The fog is tested first because it is the open-ended tail. What is neither fog nor
        // shadow (terrain, path marks, objects and target mark) shares the overland program.
        const SHADER shader = i >= objects + 1              ? iWorldNode::SHADER_OVERLAND_FOG
                              : i >= terrain && i < shadows ? iWorldNode::SHADER_OVERLAND_SHADOW
                                                            : iWorldNode::SHADER_OVERLAND;
        EXPECT_EQ(draws[i].program, ProgramOf(shader)) << "draw " << i;
        EXPECT_EQ(draws[i].mode, gl::kTriangles);
        EXPECT_EQ(draws[i].indexType, gl::kUnsignedShort);
        EXPECT_TRUE(draws[i].blend) << "fog edges and shadows blend over the map";
    }
    EXPECT_EQ(fake.ActiveUnit(), gl::kTexture0);
    int64_t quads = 0;
    // A quad is two triangles, so six indices: a draw of 24 indices counts as 4 quads.
    for (const Draw& draw : draws) quads += draw.count / 6;
    EXPECT_EQ(view->LastDrawStats().drawCalls, static_cast<int>(draws.size()));
    EXPECT_EQ(view->LastDrawStats().quads, quads);

    // With the fog display off no fog is drawn.
    view->SetFogShown(false);
    DrawFrame();
    // The range ends just after the target mark, so the draws before the fog must stay the same
    // and in the same order.
    EXPECT_EQ(ElementBuffers(ViewDraws()), std::vector<uint32_t>(expected.begin(), expected.begin() + objects + 1));
}

TEST_F(MapDraw, AnEmptyBufferMakesNoCall) {
    Build(WorldBuilder::Uniform(4, 4, 'g'));
    Load();
    // This is a copy of a filled buffer with its count set to zero: its buffer names are real, so
    // only the count can stop the draw. The default-made one below covers a buffer that was never
    // filled.
    iWorldNode::single_vbo empty = view->TerrainCascade()[0][0];
    empty.indexCount = 0;
    fake.ClearRecord();
    view->renderVBOMT(empty, renderer->Matrices());
    view->renderVBOMT(iWorldNode::single_vbo{}, renderer->Matrices());
    // No call at all is allowed, not even a bind or a change of program.
    EXPECT_EQ(fake.TotalCalls(), 0u);
}

TEST_F(MapDraw, TheProgramsAreBuiltFromTheShaderFilesWithTheirAttributeBindings) {
    struct Case {
        SHADER shader;
        const char* vertex;
        const char* fragment;
        int flags;
        std::map<std::string, uint32_t> bindings;
    };
    // The flags hold one bit for each attribute location in use: locations 0 and 2 give 1 + 4 = 5,
    // and the fog's colour at location 1 adds 2 to make 7.
    const Case cases[] = {
        {iWorldNode::SHADER_OVERLAND, "overland.vert", "overland.frag", 5, {{"a_position", 0}, {"a_texCoord", 2}}},
        {iWorldNode::SHADER_OVERLAND_SHADOW,
         "overland_shadow.vert",
         "overland_shadow.frag",
         5,
         {{"a_position", 0}, {"a_texCoord", 2}}},
        {iWorldNode::SHADER_OVERLAND_FOG,
         "overland_fog.vert",
         "overland_fog.frag",
         7,
         {{"a_position", 0}, {"a_texCoord", 2}, {"a_color", 1}}},
    };
    for (const Case& c : cases) {
        const iWorldNode::ShaderRecord& record = view->Shader(c.shader);
        ASSERT_NE(record.program, nullptr);
        EXPECT_EQ(record.attribFlags, c.flags) << c.vertex;
        const gl::RecordingGl::ProgramObject* program = fake.FindProgram(record.program->Name());
        ASSERT_NE(program, nullptr);
        EXPECT_TRUE(program->linked) << c.vertex;
        EXPECT_EQ(program->attribLocations, c.bindings) << c.vertex;
        // GL reports -1 for a uniform the linked program does not have.
        EXPECT_NE(record.program->MvpLocation(), -1);
        EXPECT_EQ(record.textureLocation, fake.GetUniformLocation(record.program->Name(), "u_texture"));
        EXPECT_EQ(record.texturesLocation, fake.GetUniformLocation(record.program->Name(), "u_textures"));
    }
    // The texture list of every program is the overland atlas of the current scale.
    for (int s = 0; s < iWorldNode::SHADER_COUNT; ++s)
        EXPECT_EQ(view->getTextureUnit(atlas, static_cast<SHADER>(s)), 0);

    // Warming up again replaces the programs, deleting the old ones. The sources are
    // the files': a text only the shadow's fragment shader holds fails its compile,
    // which the program object reports, and the other programs are built as before.
    const uint32_t old = ProgramOf(iWorldNode::SHADER_OVERLAND);
    testing_support::LogCapture log;
    // The failure has to be set before the warm-up, which is when the sources are compiled.
    fake.FailCompilingSourcesWith("kShadowAlpha", "no such constant");
    view->prewarmShaders();
    EXPECT_EQ(fake.FindProgram(old), nullptr);
    EXPECT_NE(ProgramOf(iWorldNode::SHADER_OVERLAND), old);
    // The record keeps a program object even when the build fails, so a non-null pointer does not
    // mean the program can be used; IsLinked tells.
    EXPECT_FALSE(view->Shader(iWorldNode::SHADER_OVERLAND_SHADOW).program->IsLinked());
    EXPECT_TRUE(view->Shader(iWorldNode::SHADER_OVERLAND).program->IsLinked());
    EXPECT_TRUE(view->Shader(iWorldNode::SHADER_OVERLAND_FOG).program->IsLinked());
    EXPECT_EQ(log.CountContaining("overland_shadow: the fragment shader does not compile: no such constant"), 1u);
    EXPECT_EQ(mapview_test::Messages(log, logkit::LEVEL_INFO, "world_render"),
              (std::vector<std::string>{"Prewarming shaders"}));
}

TEST_F(MapDraw, EachDrawSetsThePointersOfItsProgramsAttributesAndBindsItsTextures) {
    BuildLargeMap();
    DrawFrame();
    struct Pointer {
        bool enabled;
        int components;
        gl::Enum type;
        size_t offset;
    };
    // The offsets describe one vertex of 32 bytes: two shorts of position at 0 to 3, two floats of
    // texture coordinates at 4 to 11, four floats of colour at 12 to 27.
    const Pointer kOff{false, 0, 0, 0};
    const Pointer kPosition{true, 2, gl::kShort, 0};
    const Pointer kColour{true, 4, gl::kFloat, 12};
    const Pointer kTexture{true, 2, gl::kFloat, 4};
    // Without these flags the loop would also pass on a frame that had no fog or no overland draw.
    bool sawFog = false, sawOverland = false;
    for (const Draw& draw : ViewDraws()) {
        const bool fog = draw.program == ProgramOf(iWorldNode::SHADER_OVERLAND_FOG);
        sawFog |= fog;
        sawOverland |= draw.program == ProgramOf(iWorldNode::SHADER_OVERLAND);
        // The index is the attribute location: 0 position, 1 colour, 2 texture coordinates.
        // Programs other than the fog's must find location 1 disabled.
        const Pointer expected[3] = {kPosition, fog ? kColour : kOff, kTexture};
        for (int a = 0; a < 3; ++a) {
            const auto& got = draw.attribs[static_cast<size_t>(a)];
            EXPECT_EQ(got.enabled, expected[a].enabled) << "attribute " << a;
            if (!expected[a].enabled) continue;
            EXPECT_EQ(got.components, expected[a].components) << "attribute " << a;
            EXPECT_EQ(got.type, expected[a].type) << "attribute " << a;
            EXPECT_FALSE(got.normalized);
            EXPECT_EQ(got.stride, 32);
            EXPECT_EQ(got.offset, expected[a].offset) << "attribute " << a;
            EXPECT_EQ(got.buffer, draw.arrayBuffer) << "the pointer reads the buffer drawn";
        }
        // One atlas: bound to the active unit, unit 0.
        EXPECT_EQ(draw.activeUnit, gl::kTexture0);
        EXPECT_EQ(draw.textures[0], atlas);
    }
    EXPECT_TRUE(sawFog);
    EXPECT_TRUE(sawOverland);
    EXPECT_EQ(fake.Bound(gl::kArrayBuffer), 0u) << "unbound after drawing";
    EXPECT_EQ(fake.Bound(gl::kElementArrayBuffer), 0u);

    // Several atlases: each on its unit, and the sampler array told which.
    view->SetShaderTextures(iWorldNode::SHADER_OVERLAND, {41, 42, 43});
    DrawFrame();
    const std::vector<Draw> draws = ViewDraws();
    ASSERT_FALSE(draws.empty());
    // The first draw is terrain, so it uses the program whose textures were just changed.
    ASSERT_EQ(draws.front().program, ProgramOf(iWorldNode::SHADER_OVERLAND));
    EXPECT_EQ(draws.front().textures[0], 41u);
    EXPECT_EQ(draws.front().textures[1], 42u);
    EXPECT_EQ(draws.front().textures[2], 43u);
    // A uniform location has meaning only within its program, so that program is made current
    // before the value is read back.
    fake.UseProgram(ProgramOf(iWorldNode::SHADER_OVERLAND));
    EXPECT_EQ(fake.UniformInts(view->Shader(iWorldNode::SHADER_OVERLAND).texturesLocation),
              (std::vector<int>{0, 1, 2}));
    EXPECT_EQ(fake.ActiveUnit(), gl::kTexture0) << "unit 0 is the active one again";
}

TEST_F(MapDraw, TheMatrixOfEachProgramPlacesNodePointsWhereTheViewShowsThem) {
    BuildLargeMap();
    DrawFrame();
    for (int s = 0; s < iWorldNode::SHADER_COUNT; ++s) {
        const iWorldNode::ShaderRecord& record = view->Shader(static_cast<SHADER>(s));
        fake.UseProgram(record.program->Name());
        // One frame is enough for all three programs, since the scene shows terrain, shadows and
        // fog. Each program holds its own copy of the matrix, so one that was not updated would
        // show here.
        const std::vector<float>& m = fake.UniformMatrix(record.program->MvpLocation());
        ASSERT_EQ(m.size(), 16u) << "program " << s;
        // A node point through the view's place and scale, then the window's projection.
        for (const engine::Point node : {engine::Point{0, 0}, engine::Point{480, -720}}) {
            const engine::Point screen{view->GetPosition().x + node.x * view->GetScale(),
                                       view->GetPosition().y + node.y * view->GetScale()};
            // The matrix is stored by columns, so m[12] and m[13] are the translation. The point
            // (0, 0) checks that part alone; at scale 1, (480, -720) moves the result by 480 / 512
            // = 0.9375 and -720 / 384 = -1.875.
            const float cx = m[0] * node.x + m[4] * node.y + m[12];
            const float cy = m[1] * node.x + m[5] * node.y + m[13];
            EXPECT_NEAR(cx, screen.x / 512.0f - 1.0f, 1e-4) << "program " << s;
            EXPECT_NEAR(cy, screen.y / 384.0f - 1.0f, 1e-4) << "program " << s;
        }
    }
}

TEST_F(MapDraw, AGlErrorIsLoggedWithItsOperationAndDrawingGoesOn) {
    BuildLargeMap();
    DrawFrame();
    // The count from a frame without an error is what the disturbed frame must match.
    const size_t draws = ViewDraws().size();
    testing_support::LogCapture log;
    fake.InjectError(gl::kInvalidOperation);
    DrawFrame();
    EXPECT_EQ(ViewDraws().size(), draws);
    const std::vector<std::string> errors = mapview_test::Messages(log, logkit::LEVEL_ERROR, "world_render");
    // One injected error gives one message, though the frame goes on to make many more draws.
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_THAT(errors[0],
                ::testing::MatchesRegex("OpenGL error 0x0502 in .*WorldNodeDraw\\.cpp switchToProgram [0-9]+\n"));
}

}  // namespace
