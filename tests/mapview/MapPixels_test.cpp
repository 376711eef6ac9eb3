// The prerendered buffers drawn by a real GLES2 driver (Mesa, off-screen): a small map
// with water, a coast, grass, a hero with its flag, a chest and a patch of fog, drawn
// layer by layer with a plain test program into a framebuffer of the picture's size,
// and then by the engine renderer through the view's own programs of the bundled
// shaders; zoomed out, the bird-view picture in the buffers' place; the bird view and
// puzzle pictures themselves. Sampled pixels show that the quads land where the cells
// are and in the right order; the pictures are written as PNGs to be looked at.
#include <GLES2/gl2.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "mapview/MapViewBed.h"
#include "objects/MapItemKinds.h"
#include "platform/OffscreenContext.h"
#include "platform/gl/Gles2Api.h"
#include "platform/render/Image.h"
#include "platform/render/RenderTexture.h"
#include "platform/render/Renderer.h"
#include "resources/SpriteFrameMgr.h"
#include "support/FakeDevice.h"
#include "world/FogMap.h"

namespace {

using mapview_test::MapViewBed;
using mapview_test::WorldBuilder;

// One size serves the framebuffer, the design size, the clip-space conversion and the PNGs, so a
// view unit lands on one pixel and a projected point can be used directly as a pixel index.
constexpr int kWidth = 640;
constexpr int kHeight = 400;

// Ints rather than bytes, because Near subtracts channels and At returns -1 in each of them for a
// point outside the picture.
struct Rgb {
    int r, g, b;
};
// Any two of these colours, and the black of the fog, differ by more than Near's tolerance of 18
// in at least one channel. A new colour has to keep that distance, or a sample could pass for the
// wrong layer.
constexpr Rgb kClear{30, 30, 30};
constexpr Rgb kWater{40, 60, 200};
constexpr Rgb kGrass{40, 160, 40};
constexpr Rgb kShore{200, 180, 100};
constexpr Rgb kHero{220, 30, 30};
constexpr Rgb kFlag{250, 230, 20};
constexpr Rgb kChest{200, 40, 200};
constexpr Rgb kBorder{90, 60, 30};
constexpr Rgb kCross{250, 250, 250};

// The colour a frame of the made-up atlas is painted in, and whether as a diamond
// (tiles) or a full rectangle (sprites); no colour leaves it clear.
bool Paint(const std::string& name, Rgb& colour, bool& diamond) {
    // Searching backwards from position 0 can match only at the very start, which makes rfind a
    // prefix test.
    const auto starts = [&name](const char* prefix) { return name.rfind(prefix, 0) == 0; };
    diamond = true;
    if (starts("tile ")) {
        // Tile numbers are surface * 4 + variant, so the division drops the variant: "tile 9" is
        // surface 2, variant 1. A surface other than water or grass takes the shore colour.
        const int surface = std::stoi(name.substr(5)) / 4;
        colour = surface == SURF_WATER ? kWater : surface == SURF_GRASS ? kGrass : kShore;
    } else if (starts("shore ")) {
        colour = kShore;
    } else if (starts("fog ")) {
        colour = Rgb{0, 0, 0};
    } else if (starts("border ")) {
        colour = kBorder;
    } else if (starts("hero ")) {
        colour = kHero;
        diamond = false;
    } else if (starts("flag ")) {
        colour = kFlag;
        diamond = false;
    } else if (starts("resources.chest")) {
        colour = kChest;
        diamond = false;
    } else if (starts("common.cross")) {
        colour = kCross;
        diamond = false;
    } else {
        // Names such as "mask 5" or "grid" end here and their place in the atlas stays
        // transparent, so with the plain program such a quad leaves the tile below it visible.
        return false;
    }
    return true;
}

// A failed compile is recorded as a test failure but the shader name is still returned, so the
// caller carries on to the link check. The null length makes GL read the source up to its
// terminating zero.
GLuint Compile(GLenum kind, const char* source) {
    const GLuint shader = glCreateShader(kind);
    glShaderSource(shader, 1, &source, nullptr);
    glCompileShader(shader);
    GLint ok = 0;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    EXPECT_EQ(ok, GL_TRUE);
    return shader;
}

// GL rows run bottom up; the picture's top first.
bool WriteGlPixels(const std::string& path, const std::vector<uint8_t>& rgba) {
    render::Image image(kWidth, kHeight);
    const size_t row = static_cast<size_t>(kWidth) * 4;
    // With 400 rows, picture row 0 is copied from GL row 399 and picture row 399 from GL row 0.
    for (int y = 0; y < kHeight; ++y)
        std::copy_n(&rgba[static_cast<size_t>(kHeight - 1 - y) * row], row, image.At(0, y));
    return render::WritePng(path, image);
}

// A test loads the map and paints the atlas before it calls Draw, which uses both the view's
// buffers and the texture. The GL objects made here belong to the fixture and are deleted in
// TearDown while the context still exists.
class MapPixels : public MapViewBed {
protected:
    // The base class builds a view and sprites first; both are then replaced, since this view must
    // issue its GL calls to the real driver and its tiles must have the painted size. Without a
    // display the skip leaves this method early, and TearDown still runs with a null context.
    void SetUp() override {
        MapViewBed::SetUp();
        std::string reason;
        context = platform::OffscreenContext::Create(&reason);
        if (!context) GTEST_SKIP() << "no off-screen EGL display on this machine: " << reason;
        // Tiles of the cell's size, and the view drawing through the driver.
        screens.reset();
        // Released in the reverse order of dependence: the screens were made from the view, and
        // the view draws from the sprites.
        view.Reset();
        sprites.reset();
        testing_support::SpriteShape tile;
        // Equal trimmed and untrimmed sizes mean no trimming offset, so a tile's quad covers the
        // full 96 x 48 diamond of its cell.
        tile.rect = tile.untrimmed = engine::Size{96, 48};
        sprites = std::make_unique<testing_support::MapSpriteSet>(RESOLUTION_2X, tile);
        // Frames have to be added before UploadAtlas runs, because it paints the places known at
        // that moment.
        sprites->Add("resources.chest_2x");
        engine::Director::Instance().SetDesignSize(engine::Size{kWidth, kHeight});
        view = engine::MakeRef<iWorldNode>(game.World(), gl::RealApi());
        ASSERT_TRUE(view->init());
        screens = std::make_unique<mapview_test::ViewScreens>(view.Get());
    }
    // Names that were not generated are still 0, which the glDelete calls ignore, so a test that
    // stops early needs no special case. The context goes last, after the base class has released
    // its own objects.
    void TearDown() override {
        if (context) {
            glDeleteTextures(1, &texture);
            glDeleteFramebuffers(1, &framebuffer);
            glDeleteRenderbuffers(1, &colour);
            glDeleteProgram(program);
        }
        MapViewBed::TearDown();
        context.reset();
    }

    void UploadAtlas() {
        constexpr int w = testing_support::MapSpriteSet::kAtlasWidth;
        constexpr int h = testing_support::MapSpriteSet::kAtlasHeight;
        // Zero-filled, so whatever is not painted has alpha 0 and vanishes in blending.
        std::vector<uint8_t> pixels(static_cast<size_t>(w) * h * 4, 0);
        for (const auto& [rect, name] : sprites->Places()) {
            Rgb c{};
            bool diamond = false;
            if (!Paint(name, c, diamond)) continue;
            const int x0 = static_cast<int>(rect.origin.x), y0 = static_cast<int>(rect.origin.y);
            const int rw = static_cast<int>(rect.size.width), rh = static_cast<int>(rect.size.height);
            for (int y = 0; y < rh; ++y)
                for (int x = 0; x < rw; ++x) {
                    // Distances of the pixel's centre from the frame's centre, as fractions of the
                    // half size; a diamond is where they add up to at most 1. In a 96 x 48 tile,
                    // pixel (0, 0) gives 0.99 + 0.98 and stays clear, while (48, 24) gives 0.01 +
                    // 0.02 and is painted.
                    const float dx = std::fabs(x + 0.5f - rw / 2.0f) / (rw / 2.0f);
                    const float dy = std::fabs(y + 0.5f - rh / 2.0f) / (rh / 2.0f);
                    if (diamond && dx + dy > 1.0f) continue;
                    uint8_t* p = &pixels[(static_cast<size_t>(y0 + y) * w + static_cast<size_t>(x0 + x)) * 4];
                    p[0] = static_cast<uint8_t>(c.r);
                    p[1] = static_cast<uint8_t>(c.g);
                    p[2] = static_cast<uint8_t>(c.b);
                    p[3] = 255;
                }
        }
        glGenTextures(1, &texture);
        glBindTexture(GL_TEXTURE_2D, texture);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
        // The texture has no mipmaps, and the default minifying filter would leave it incomplete.
        // Nearest sampling also keeps a frame's colour from mixing with its neighbours or with the
        // clear corners of a diamond.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
        // GLES2 requires clamping for textures whose sides are not powers of two, and it stops
        // sampling from wrapping around at the atlas's edge.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    }

    // The buffers of every layer, terrain to fog, with the view's position and scale.
    std::vector<uint8_t> Draw() {
        // Scale and offset take a position in view units straight to clip space; depth is
        // constant, so the order of drawing alone decides what lies on top.
        static const char* kVertex =
            "attribute vec2 a_position; attribute vec4 a_color; attribute vec2 a_texCoord;\n"
            "uniform vec2 u_scale; uniform vec2 u_offset;\n"
            "varying vec4 v_color; varying vec2 v_tex;\n"
            "void main() { gl_Position = vec4(a_position * u_scale + u_offset, 0.0, 1.0);\n"
            "  v_color = a_color; v_tex = a_texCoord; }\n";
        // The vertex colour multiplies the texel, alpha included, which is how a half-opaque fog
        // tile or a tinted cell reaches the picture.
        static const char* kFragment =
            "precision mediump float; uniform sampler2D u_texture;\n"
            "varying vec4 v_color; varying vec2 v_tex;\n"
            "void main() { gl_FragColor = texture2D(u_texture, v_tex) * v_color; }\n";
        program = glCreateProgram();
        glAttachShader(program, Compile(GL_VERTEX_SHADER, kVertex));
        glAttachShader(program, Compile(GL_FRAGMENT_SHADER, kFragment));
        // Locations take effect at the next link, so they are bound before it. The numbers 0, 1
        // and 2 are the ones the attribute pointers below use.
        glBindAttribLocation(program, 0, "a_position");
        glBindAttribLocation(program, 1, "a_color");
        glBindAttribLocation(program, 2, "a_texCoord");
        glLinkProgram(program);
        GLint linked = 0;
        glGetProgramiv(program, GL_LINK_STATUS, &linked);
        EXPECT_EQ(linked, GL_TRUE);

        glGenRenderbuffers(1, &colour);
        glBindRenderbuffer(GL_RENDERBUFFER, colour);
        // RGBA4 is a format every GLES2 driver can render to. Its 16 levels are 17 apart, so a red
        // of 40 is read back as about 34, and the samples are compared with a tolerance.
        glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA4, kWidth, kHeight);
        glGenFramebuffers(1, &framebuffer);
        glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, colour);
        EXPECT_EQ(glCheckFramebufferStatus(GL_FRAMEBUFFER), static_cast<GLenum>(GL_FRAMEBUFFER_COMPLETE));
        glViewport(0, 0, kWidth, kHeight);
        glClearColor(kClear.r / 255.0f, kClear.g / 255.0f, kClear.b / 255.0f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT);
        glEnable(GL_BLEND);
        // Ordinary alpha blending in drawing order: transparent texels keep what is beneath them,
        // opaque ones replace it.
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        glUseProgram(program);
        const float scale = view->GetScale();
        // Clip space spans 2 units over the picture. At scale 1 and position 0, x = 320 becomes
        // 320 * 2 / 640 - 1 = 0, the middle.
        glUniform2f(glGetUniformLocation(program, "u_scale"), scale * 2.0f / kWidth, scale * 2.0f / kHeight);
        glUniform2f(glGetUniformLocation(program, "u_offset"), view->GetPosition().x * 2.0f / kWidth - 1.0f,
                    view->GetPosition().y * 2.0f / kHeight - 1.0f);
        glUniform1i(glGetUniformLocation(program, "u_texture"), 0);
        glActiveTexture(GL_TEXTURE0);
        glBindTexture(GL_TEXTURE_2D, texture);
        for (GLuint a : {0u, 1u, 2u}) glEnableVertexAttribArray(a);
        // Terrain, shadows, objects, then fog. With no depth buffer this order is what puts the
        // hero over the grass and the fog over everything. Index 0 picks the buffers of the first
        // level of detail.
        for (const auto* cascade :
             {&view->TerrainCascade(), &view->ShadowCascade(), &view->ObjectCascade(), &view->FogCascade()}) {
            for (const iWorldNode::single_vbo& buffer : (*cascade)[0]) {
                // A block without quads, such as fog over a discovered part of the map, has
                // nothing to draw.
                if (buffer.indexCount == 0) continue;
                glBindBuffer(GL_ARRAY_BUFFER, buffer.vertexBuffer);
                // A vertex takes 32 bytes: two shorts of position at 0, two floats of texture
                // coordinates at 4, four floats of colour at 12. Positions are not normalised, so
                // they arrive as whole view units. Any change to the vertex layout must be
                // repeated here.
                glVertexAttribPointer(0, 2, GL_SHORT, GL_FALSE, 32, reinterpret_cast<const void*>(0));
                glVertexAttribPointer(1, 4, GL_FLOAT, GL_FALSE, 32, reinterpret_cast<const void*>(12));
                glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, 32, reinterpret_cast<const void*>(4));
                glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, buffer.indexBuffer);
                glDrawElements(GL_TRIANGLES, buffer.indexCount, GL_UNSIGNED_SHORT, nullptr);
            }
        }
        // GL keeps an error until it is asked for, so this one query also covers the calls before
        // it.
        EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
        std::vector<uint8_t> rgba(static_cast<size_t>(kWidth) * kHeight * 4);
        // Read while the framebuffer is still bound. A row is 2560 bytes, a multiple of the
        // default 4-byte pack alignment, so rows follow one another without padding.
        glReadPixels(0, 0, kWidth, kHeight, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        return rgba;
    }

    // The picture's colour at a screen point (y up, as the view's).
    static Rgb At(const std::vector<uint8_t>& rgba, const engine::Point& p) {
        // The rows in the array start at the bottom, as do the view's coordinates, so y needs no
        // flip.
        const int x = static_cast<int>(p.x), y = static_cast<int>(p.y);
        if (x < 0 || y < 0 || x >= kWidth || y >= kHeight) return Rgb{-1, -1, -1};
        const uint8_t* px = &rgba[(static_cast<size_t>(y) * kWidth + static_cast<size_t>(x)) * 4];
        return Rgb{px[0], px[1], px[2]};
    }
    // The view's point for a cell lies half a cell width left of its centre and level with it.
    // Half the width is in unscaled units, so 48 at scale 0.5 moves the point by 24 pixels.
    engine::Point CellCentre(const iPoint& cell) const {
        const engine::Point at = view->getScreenPointByCell(cell);
        return engine::Point{at.x + view->HalfCellWidth() * view->GetScale(), at.y};
    }
    // The screen centre of the quad an item's sprite gets in its cell.
    engine::Point SpriteCentre(const iPoint& cell, iWorldNode::RenderItemType type) {
        // A missing item or a negative sprite index gives (-1, -1), which At treats as outside the
        // picture. The check also has to come before the index is cast to unsigned.
        const iWorldNode::RenderItem* item = view->findRI(cell, type);
        if (!item || item->sprite < 0) return engine::Point{-1, -1};
        VertexList vertices;
        IndexList indices;
        // The quad is built again by the view's own code with the item's anchor offset, so the
        // sample follows the sprite's placement instead of repeating numbers here.
        view->verticizeSpriteId(iWorldNode::SHADER_OVERLAND, static_cast<uint32_t>(item->sprite), vertices, indices,
                                view->anchorOffset(cell, item, false), kWhite, 0);
        // Vertices 0 and 2 are opposite corners, so their midpoint is the quad's centre.
        const float nx = (vertices[0].x + vertices[2].x) / 2.0f, ny = (vertices[0].y + vertices[2].y) / 2.0f;
        // The same scale and position as Draw's uniforms, but left in pixels.
        return engine::Point{view->GetPosition().x + nx * view->GetScale(),
                             view->GetPosition().y + ny * view->GetScale()};
    }

    std::unique_ptr<platform::OffscreenContext> context;
    // Zero means not created yet.
    GLuint texture = 0, framebuffer = 0, colour = 0, program = 0;
};

// Within the 4-bit channels of the framebuffer.
MATCHER_P(Near, expected, "") {
    // One step of a 4-bit channel is 17, so 18 accepts a value that is a whole step off.
    return std::abs(arg.r - expected.r) <= 18 && std::abs(arg.g - expected.g) <= 18 &&
           std::abs(arg.b - expected.b) <= 18;
}
// Googletest finds this by argument-dependent lookup, so it has to stay in Rgb's namespace;
// without it a failure would print raw bytes.
void PrintTo(const Rgb& c, std::ostream* os) {
    *os << "(" << c.r << ", " << c.g << ", " << c.b << ")";
}

// The letters are cell corners, so 7 rows of 9 make 8 x 6 cells. Corners 0 to 2 are water and 3
// onwards grass, which leaves cell column 2 with water on its left and grass on its right: the
// coast.
TEST_F(MapPixels, TheBuffersDrawTheMapCellByCellWithObjectsOverTerrainAndFogOverAll) {
    // Cells x 0..1 water, x 2 the coast, grass beyond; a hero at (5, 3), a chest at
    // (6, 1); the fog hides the cells around (7, 5).
    Build(WorldBuilder(std::vector<std::string>(7, "wwwgggggg")));
    world().AddMapItem(std::make_unique<iMapItem_Chest>(iPoint(6, 1), 500));
    // The flag flies above the hero's head.
    SpriteFrameMgr::sm_heroFlagOffset[RESOLUTION_2X][0] = engine::Point{4, 12};
    AddHero(red, iPoint(5, 3));
    // Comes after the hero is added, whose own sight would otherwise uncover these cells, and
    // before Load, which builds the fog buffers from this state.
    red->FogMap().DiscoverMap(7, 5, 0, true);
    Load();
    view->CenterView(iPoint(4, 3), false, engine::Point{});
    UploadAtlas();
    const std::vector<uint8_t> rgba = Draw();
    // Written before the samples are checked, so a failing sample leaves a picture to look at.
    ASSERT_TRUE(WriteGlPixels(std::string(VD_TEST_OUTPUT_DIR) + "/mapview/buffers.png", rgba));

    EXPECT_THAT(At(rgba, CellCentre(iPoint(0, 3))), Near(kWater));
    EXPECT_THAT(At(rgba, CellCentre(iPoint(1, 1))), Near(kWater));
    EXPECT_THAT(At(rgba, CellCentre(iPoint(2, 3))), Near(kShore)) << "the coast's shore tile";
    EXPECT_THAT(At(rgba, CellCentre(iPoint(4, 2))), Near(kGrass));
    EXPECT_THAT(At(rgba, CellCentre(iPoint(7, 1))), Near(kGrass));
    EXPECT_THAT(At(rgba, CellCentre(iPoint(7, 5))), Near((Rgb{0, 0, 0}))) << "fogged";
    // Object samples go through SpriteCentre, since a sprite is placed by its anchor and need not
    // cover the middle of its cell.
    EXPECT_THAT(At(rgba, SpriteCentre(iPoint(5, 3), iWorldNode::RIT_HERO)), Near(kHero));
    EXPECT_THAT(At(rgba, SpriteCentre(iPoint(5, 3), iWorldNode::RIT_HERO_FLAG)), Near(kFlag));
    EXPECT_THAT(At(rgba, SpriteCentre(iPoint(6, 1), iWorldNode::RIT_MAP_OBJECT)), Near(kChest));
    // Beyond the border the picture is clear.
    EXPECT_THAT(At(rgba, engine::Point{2, 2}), Near(kClear));
    EXPECT_THAT(At(rgba, engine::Point{kWidth - 3, kHeight - 3}), Near(kClear));
}

// The same map drawn by the engine renderer: the view's drawer and its own programs.
class MapRendererPixels : public MapPixels {
protected:
    // A skip in the base method returns only from that method, so it is checked again here before
    // anything uses the view or the driver.
    void SetUp() override {
        MapPixels::SetUp();
        if (IsSkipped()) return;
        // A 2x device: the default map scale is 2, the pictures 1024 pixels a side.
        testing_support::ProbeFakeDevice(1024, 768, 2048);
        gDeviceMgr.setSupportedScale(RESOLUTION_2X);
        renderer = std::make_unique<render::Renderer>(gl::RealApi());
        ASSERT_TRUE(renderer->Init());
        iWorldNode::RegisterDrawer(renderer->Drawers());
        view->SetRenderer(renderer.get());
        // Added before BuildMap uploads the atlas, so the cross is painted along with the other
        // frames.
        sprites->Add("common.cross_2x");
    }
    // The view, the scene and the target are let go while the context is current, and the target
    // before the renderer it was created from. The scene is null if BuildMap did not run.
    void TearDown() override {
        if (context) {
            context->MakeCurrent();
            screens.reset();
            if (scene) scene->RemoveAllChildren();
            scene.Reset();
            view.Reset();
            target.reset();
        }
        MapPixels::TearDown();
        renderer.reset();
    }
    // The map of the first test, its atlas uploaded and the view's programs made.
    void BuildMap() {
        Build(WorldBuilder(std::vector<std::string>(7, "wwwgggggg")));
        world().AddMapItem(std::make_unique<iMapItem_Chest>(iPoint(6, 1), 500));
        // The artifact's cell is where the bird view and the puzzle draw their cross.
        world().setUltimateArtifact(iPoint(3, 3), 0);
        SpriteFrameMgr::sm_heroFlagOffset[RESOLUTION_2X][0] = engine::Point{4, 12};
        AddHero(red, iPoint(5, 3));
        red->FogMap().DiscoverMap(7, 5, 0, true);
        UploadAtlas();
        // Ties the sprites' texture to the GL texture just painted, so the engine renderer samples
        // the same atlas as the plain program. It needs the name that UploadAtlas generates.
        renderer->Textures().Adopt(sprites->Texture(), texture, testing_support::MapSpriteSet::kAtlasWidth,
                                   testing_support::MapSpriteSet::kAtlasHeight);
        // The programs have to exist before their textures are set and before the loop below asks
        // whether they are linked.
        view->prewarmShaders();
        for (int s = 0; s < iWorldNode::SHADER_COUNT; ++s)
            view->SetShaderTextures(static_cast<iWorldNode::SHADER_TYPE>(s), {texture});
        for (int s = 0; s < iWorldNode::SHADER_COUNT; ++s)
            ASSERT_TRUE(view->Shader(static_cast<iWorldNode::SHADER_TYPE>(s)).program->IsLinked());
        scene = engine::Scene::Create();
        scene->AddChild(view.Get());
    }
    // A frame of the window, rows bottom first as At reads them.
    std::vector<uint8_t> Frame() {
        // The target is made on first use and kept for later frames. If it cannot be made, the
        // failure is recorded and an empty vector returned.
        if (!target) target = render::RenderTexture::Create(*renderer, kWidth, kHeight);
        EXPECT_NE(target, nullptr);
        if (!target) return {};
        renderer->BeginFrame(0, 0, std::nullopt);
        // Clearing to kClear lets the samples beyond the border expect the same colour as with the
        // plain program.
        target->Render(*scene, render::Rgba{static_cast<uint8_t>(kClear.r), static_cast<uint8_t>(kClear.g),
                                            static_cast<uint8_t>(kClear.b), 255});
        renderer->EndFrame();
        return Read(*target);
    }
    static std::vector<uint8_t> Read(render::RenderTexture& picture) {
        render::Image image;
        EXPECT_TRUE(picture.ReadPixels(image));
        std::vector<uint8_t> rgba(image.pixels.size());
        const size_t stride = static_cast<size_t>(image.width) * 4;
        // An image has its top row first, so the rows are reversed here: row 0 of the result is
        // the image's last row.
        for (int y = 0; y < image.height; ++y)
            std::copy_n(image.At(0, image.height - 1 - y), stride, &rgba[static_cast<size_t>(y) * stride]);
        return rgba;
    }
    static std::string Output(const std::string& name) { return std::string(VD_TEST_OUTPUT_DIR) + "/mapview/" + name; }
    // One matching pixel is enough. The tolerance is Near's, and alpha must be above 128 so that
    // colour left in a mostly transparent pixel does not count.
    static bool Contains(const render::Image& image, const Rgb& colour) {
        for (int y = 0; y < image.height; ++y)
            for (int x = 0; x < image.width; ++x) {
                const uint8_t* p = image.At(x, y);
                if (std::abs(p[0] - colour.r) <= 18 && std::abs(p[1] - colour.g) <= 18 &&
                    std::abs(p[2] - colour.b) <= 18 && p[3] > 128)
                    return true;
            }
        return false;
    }

    std::unique_ptr<render::Renderer> renderer;
    std::unique_ptr<render::RenderTexture> target;
};

TEST_F(MapRendererPixels, TheViewsProgramsDrawTheMapWhereTheProjectionPutsIt) {
    BuildMap();
    Load();
    // The scale is set before centring, because the position that brings a cell to the middle
    // depends on it.
    view->SetScale(1.0f);
    view->CenterView(iPoint(4, 3), false, engine::Point{});
    const std::vector<uint8_t> rgba = Frame();
    // An empty or short frame has to stop the test here, since the copying below indexes the full
    // size.
    ASSERT_EQ(rgba.size(), static_cast<size_t>(kWidth) * kHeight * 4);
    render::Image png(kWidth, kHeight);
    for (int y = 0; y < kHeight; ++y)
        std::copy_n(&rgba[static_cast<size_t>(kHeight - 1 - y) * kWidth * 4], kWidth * 4, png.At(0, y));
    ASSERT_TRUE(render::WritePng(Output("map-drawn.png"), png));

    // The cells and colours of the plain program's test, so a difference between the two points to
    // the view's programs or the renderer rather than to the buffers.
    EXPECT_THAT(At(rgba, CellCentre(iPoint(0, 3))), Near(kWater));
    EXPECT_THAT(At(rgba, CellCentre(iPoint(2, 3))), Near(kShore));
    EXPECT_THAT(At(rgba, CellCentre(iPoint(4, 2))), Near(kGrass));
    EXPECT_THAT(At(rgba, CellCentre(iPoint(7, 1))), Near(kGrass));
    EXPECT_THAT(At(rgba, CellCentre(iPoint(7, 5))), Near((Rgb{0, 0, 0}))) << "fogged";
    EXPECT_THAT(At(rgba, SpriteCentre(iPoint(5, 3), iWorldNode::RIT_HERO)), Near(kHero));
    EXPECT_THAT(At(rgba, SpriteCentre(iPoint(5, 3), iWorldNode::RIT_HERO_FLAG)), Near(kFlag));
    EXPECT_THAT(At(rgba, SpriteCentre(iPoint(6, 1), iWorldNode::RIT_MAP_OBJECT)), Near(kChest));
    EXPECT_THAT(At(rgba, engine::Point{2, 2}), Near(kClear));
    EXPECT_THAT(At(rgba, engine::Point{kWidth - 3, kHeight - 3}), Near(kClear));
}

TEST_F(MapRendererPixels, ZoomedOutTheBirdViewCoversTheMapAsTheBuffersDrawIt) {
    BuildMap();
    view->onMapLoaded();
    view->renderPuzzleMap();
    view->renderBirdView();
    // The hero's sight, taken again once the pictures are drawn, reaches (7, 5): it goes
    // back under the fog as the first test has it.
    red->FogMap().DiscoverMap(7, 5, 0, true);
    // The fog buffers still show the earlier sight, so they are built again after the cells were
    // hidden.
    view->fullPrerender();
    ASSERT_TRUE(view->BirdViewRendered());
    ASSERT_TRUE(view->PuzzleRendered());

    // The pictures themselves: the whole map and the puzzle's part, with neither the
    // hero nor the fog; the cross on the artifact's cell.
    render::Image bird, puzzle;
    ASSERT_TRUE(view->BirdViewTexture()->ReadPixels(bird));
    ASSERT_TRUE(view->PuzzleTexture()->ReadPixels(puzzle));
    ASSERT_TRUE(render::WritePng(Output("birdview.png"), bird));
    ASSERT_TRUE(render::WritePng(Output("puzzle.png"), puzzle));
    for (const render::Image* picture : {&bird, &puzzle}) {
        // Nothing else in the atlas is painted this red, so a single such pixel would mean the
        // hero was drawn.
        EXPECT_FALSE(Contains(*picture, kHero)) << "no hero";
        EXPECT_TRUE(Contains(*picture, kCross)) << "the cross";
        EXPECT_TRUE(Contains(*picture, kChest));
        EXPECT_TRUE(Contains(*picture, kWater));
    }
    // The puzzle's centre is the cell (1, 1), water: (3, 3) shifted by (-2, -2).
    ASSERT_EQ(view->PuzzleCentre(), iPoint(1, 1));
    // The picture is 1024 pixels a side, so 512 is its middle; rows count downwards, and 24, half
    // a tile's height, moves the sample up from there.
    const uint8_t* centre = puzzle.At(512, 512 - 24);
    EXPECT_THAT((Rgb{centre[0], centre[1], centre[2]}), Near(kWater));

    // Zoomed out to the bird view: the picture in the buffers' place, under the fog.
    view->SetScale(0.5f);
    // Confirms that 0.5 is small enough to switch to the second level of detail; otherwise the
    // samples below would test the ordinary buffers again.
    ASSERT_EQ(view->currentLOD(), 1);
    view->CenterView(iPoint(4, 3), false, engine::Point{});
    const std::vector<uint8_t> rgba = Frame();
    ASSERT_TRUE(view->BirdViewSprite()->IsVisible());
    render::Image png(kWidth, kHeight);
    for (int y = 0; y < kHeight; ++y)
        std::copy_n(&rgba[static_cast<size_t>(kHeight - 1 - y) * kWidth * 4], kWidth * 4, png.At(0, y));
    ASSERT_TRUE(render::WritePng(Output("map-zoomed-out.png"), png));
    // Water is sampled in columns 0 and 1 and grass from column 3 on, the first with four grass
    // corners; the coast between them is left out here.
    for (const iPoint& cell : {iPoint(0, 3), iPoint(1, 1), iPoint(0, 5)})
        EXPECT_THAT(At(rgba, CellCentre(cell)), Near(kWater)) << cell.x << "," << cell.y;
    for (const iPoint& cell : {iPoint(4, 2), iPoint(7, 1), iPoint(5, 1), iPoint(3, 5)})
        EXPECT_THAT(At(rgba, CellCentre(cell)), Near(kGrass)) << cell.x << "," << cell.y;
    EXPECT_THAT(At(rgba, CellCentre(iPoint(7, 5))), Near((Rgb{0, 0, 0}))) << "the level-1 fog over the picture";
    // The chest is now part of the bird-view picture, yet it is expected where its quad in the
    // buffers would be, which shows that picture and projection line up.
    EXPECT_THAT(At(rgba, SpriteCentre(iPoint(6, 1), iWorldNode::RIT_MAP_OBJECT)), Near(kChest));
    EXPECT_THAT(At(rgba, engine::Point{2, 2}), Near(kClear));
}

}  // namespace
