// Where the renderer puts things: a node's transform from its position, anchor, scale
// and rotation (scenes placed by their bottom left), a sprite frame's quad (trimmed,
// offset, rotated in the atlas, mirrored) read back from the vertex buffer of the
// recording GL table, the matrix stack, and colour arithmetic.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "platform/engine/Director.h"
#include "platform/engine/Layer.h"
#include "platform/engine/Node.h"
#include "platform/engine/Scene.h"
#include "platform/engine/Sprite.h"
#include "platform/gl/RecordingGl.h"
#include "platform/render/MatrixStack.h"
#include "platform/render/NodeLook.h"
#include "platform/render/QuadBatch.h"
#include "platform/render/Renderer.h"
#include "support/LogCapture.h"
#include "support/RenderScenes.h"
#include "support/TempDir.h"

namespace {

using engine::Node;
using engine::Point;
using engine::RefPtr;
using engine::Sprite;
using render::Affine;
using render::Mat4;
using render::MatrixStack;
using render::NodeGeometry;

// Both checks are non-fatal, so a wrong x does not hide a wrong y. A failure is reported at these
// lines and not at the caller's, which is why the table tests set a SCOPED_TRACE first.
void ExpectPoint(const Point& p, float x, float y) {
    EXPECT_NEAR(p.x, x, 1e-4f);
    EXPECT_NEAR(p.y, y, 1e-4f);
}

TEST(NodeTransform, PlacesTheContentByPositionAnchorScaleAndRotation) {
    struct Case {
        const char* what;
        NodeGeometry geometry;
        Point local;
        Point expected;
    };
    NodeGeometry base;
    base.contentSize = {40, 20};
    base.position = {100, 50};
    // Works on a copy of base, so a case states just what it changes and no change leaks into the
    // next. What it leaves alone keeps base's size and position, a scale of 1 and an anchor in the
    // middle.
    auto with = [&base](const std::function<void(NodeGeometry&)>& change) {
        NodeGeometry g = base;
        change(g);
        return g;
    };
    // The expected points come from one sum: take the local point's offset from the anchor, scale
    // it, turn it, then add the place of the anchor. For the quarter turn, (40, 10) is (20, 0) off
    // the anchor at (20, 10); clockwise that becomes (0, -20), so it lands at (100, 30).
    const std::vector<Case> cases = {
        {"the anchor sits on the position", base, {20, 10}, {100, 50}},
        {"the bottom left, half the size off", base, {0, 0}, {80, 40}},
        {"an anchor at the bottom left",
         with([](NodeGeometry& g) {
             g.anchor = {0, 0};
         }),
         {0, 0},
         {100, 50}},
        {"the scale pivots on the anchor", with([](NodeGeometry& g) { g.scaleX = g.scaleY = 2; }), {40, 20}, {140, 70}},
        {"scales apart", with([](NodeGeometry& g) { g.scaleX = 3, g.scaleY = 0.5f; }), {0, 0}, {40, 45}},
        {"placed by its bottom left, the anchor still the pivot",
         with([](NodeGeometry& g) {
             // The position now names the unscaled bottom left, so the anchor stands at (100 + 20,
             // 50 + 10) = (120, 60). The scale of 2 still works from there: the corner goes to
             // (120 - 40, 60 - 20) = (80, 40), not to the position itself.
             g.ignoreAnchorForPosition = true;
             g.scaleX = g.scaleY = 2;
         }),
         {0, 0},
         {80, 40}},
        {"a quarter turn clockwise about the anchor",
         with([](NodeGeometry& g) { g.rotation = 90; }),
         {40, 10},
         {100, 30}},
        {"a half turn", with([](NodeGeometry& g) { g.rotation = 180; }), {0, 0}, {120, 60}},
        {"no size, no anchor offset", with([](NodeGeometry& g) { g.contentSize = {}; }), {5, 5}, {105, 55}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ExpectPoint(render::LocalTransform(c.geometry).Apply(c.local), c.expected.x, c.expected.y);
    }
}

TEST(NodeTransform, ReadsTheNodeAndComposesParentsFirst) {
    engine::Director::Instance().Reset();
    engine::Director::Instance().SetDesignSize({200, 100});
    RefPtr<engine::Scene> scene = engine::Scene::Create();
    const NodeGeometry sceneGeometry = render::ReadGeometry(*scene);
    EXPECT_TRUE(sceneGeometry.ignoreAnchorForPosition);
    // A scene's own corner must map to the origin. If the anchor counted for its position, a scene
    // with a size would be drawn shifted down and left by half of it.
    ExpectPoint(render::LocalTransform(sceneGeometry).Apply({0, 0}), 0, 0);

    RefPtr<Node> node = Node::Create();
    node->SetPosition({10, 20});
    node->SetScale(0.5f);
    node->SetContentSize({8, 4});
    // An anchor off the middle and different on the two axes, so that swapped axes or a default
    // anchor would show. On a size of 8 x 4 it lies at (2, 4) in the node's own space.
    node->SetAnchorPoint({0.25f, 1});
    const NodeGeometry g = render::ReadGeometry(*node);
    EXPECT_FALSE(g.ignoreAnchorForPosition);
    EXPECT_EQ(g.scaleX, 0.5f);
    EXPECT_EQ(g.scaleY, 0.5f);
    EXPECT_EQ(g.anchor, (Point{0.25f, 1}));
    EXPECT_EQ(g.contentSize, (engine::Size{8, 4}));

    const Affine parent = render::LocalTransform(g);
    const Affine child = Affine::Translation(4, 4);
    // In parent * child the right-hand transform applies first: a point goes from the child's
    // space to the parent's and then outward. The check after this one repeats it in plain
    // numbers, (4, 4) being 2 right of the anchor and level with it, which gives (11, 20).
    ExpectPoint((parent * child).Apply({0, 0}), parent.Apply(child.Apply({0, 0})).x,
                parent.Apply(child.Apply({0, 0})).y);
    ExpectPoint((parent * child).Apply({0, 0}), 10 + (4 - 2) * 0.5f, 20 + (4 - 4) * 0.5f);

    // Any node may be placed by its bottom left (layers are); the scale still pivots on
    // the anchor, as the node's own conversions have it.
    node->SetIgnoreAnchorPointForPosition(true);
    const NodeGeometry byCorner = render::ReadGeometry(*node);
    EXPECT_TRUE(byCorner.ignoreAnchorForPosition);
    // The three points are not on one line, so two affine transforms that agree on them agree
    // everywhere. The anchor now stands at (10 + 2, 20 + 4) = (12, 24), and at half scale the
    // corner (0, 0) goes to (11, 22).
    for (const Point& p : {Point{0, 0}, Point{8, 4}, Point{3, 1}}) {
        const Point drawn = render::LocalTransform(byCorner).Apply(p);
        const Point converted = node->ConvertToParentSpace(p);
        ExpectPoint(drawn, converted.x, converted.y);
    }
    EXPECT_TRUE(render::ReadGeometry(*engine::Layer::Create()).ignoreAnchorForPosition);
    // The Director is one instance for the whole process, so the design size set above would
    // otherwise still hold in the tests that run after this one.
    engine::Director::Instance().Reset();
}

TEST(MatrixStack, PushesPopsAndMultipliesPerMode) {
    MatrixStack stack;
    stack.SetMode(MatrixStack::Mode::kProjection);
    stack.Load(Mat4::Ortho(0, 200, 0, 100, -1, 1));
    stack.SetMode(MatrixStack::Mode::kModelView);
    stack.Push();
    // Each call multiplies on the right, so the one made last acts first on a point: (45, 15) is
    // doubled to (90, 30) and then moved to (100, 50). In the other order it would come to (110,
    // 70) and miss the middle of the 200 x 100 projection.
    stack.Translate(10, 20, 0);
    stack.Scale(2, 2, 1);
    float x = 0, y = 0;
    stack.ModelViewProjection().Apply(45, 15, x, y);  // (100, 50): the middle
    EXPECT_NEAR(x, 0, 1e-5f);
    EXPECT_NEAR(y, 0, 1e-5f);
    // A positive angle turns the other way here than in a node's geometry, where 90 is a quarter
    // turn clockwise. Code that goes from one to the other has to change the sign.
    Mat4::RotationZ(90).Apply(1, 0, x, y);
    EXPECT_NEAR(x, 0, 1e-6f);
    EXPECT_NEAR(y, 1, 1e-6f) << "counter-clockwise, y up";
    EXPECT_EQ(Mat4::FromAffine(Affine::Translation(3, 4)), Mat4::Translation(3, 4, 0));

    // A pop changes the top just as a multiplication does, so it must change the revision too;
    // otherwise whoever compares revisions would keep using the popped matrix. The identity found
    // below also shows that Push copied the top and that the translation and scale touched the
    // copy alone.
    const uint64_t revision = stack.Revision();
    stack.Pop();
    EXPECT_NE(stack.Revision(), revision);
    EXPECT_EQ(stack.Top(), Mat4::Identity());
    EXPECT_EQ(stack.Depth(MatrixStack::Mode::kModelView), 1u);

    // Popping the last entry is refused; the top stays.
    testing_support::LogCapture log;
    // Moves the last entry away from the identity first, so that a pop which reset it, and did not
    // leave it alone, would be noticed.
    stack.Translate(1, 0, 0);
    stack.Pop();
    EXPECT_EQ(stack.Top(), Mat4::Translation(1, 0, 0));
    EXPECT_EQ(log.CountContaining("a pop with nothing pushed"), 1u);
    // Two stacks never share a revision.
    MatrixStack other;
    EXPECT_NE(other.Revision(), stack.Revision());
}

TEST(Colours, ModulateAndPremultiplyRoundToTheNearest) {
    using render::Rgba;
    EXPECT_EQ(render::Modulate({200, 100, 50, 255}, render::kOpaqueWhite), (Rgba{200, 100, 50, 255}));
    EXPECT_EQ(render::Modulate({255, 255, 255, 255}, {255, 0, 0, 128}), (Rgba{255, 0, 0, 128}));
    // Each channel is a x b / 255, rounded. The blue tells rounding from cutting off: 51 x 128 /
    // 255 = 25.6 gives 26, where truncation would give 25. The alpha, 128 x 128 / 255 = 64.25,
    // gives 64.
    EXPECT_EQ(render::Modulate({200, 100, 51, 128}, {128, 128, 128, 128}), (Rgba{100, 50, 26, 64}));
    EXPECT_EQ(render::Premultiplied({255, 100, 0, 128}), (Rgba{128, 50, 0, 128}));
}

// The quads of single sprites, read back from the buffer the fake keeps.
class SpriteQuads : public ::testing::Test {
protected:
    // The white block at (62, 30) is clear of the frames the tests cut from this 64 x 32 atlas,
    // which reach 48 across and 12 down at most. A failed ASSERT here keeps the test body from
    // running, so the tests may use texture and renderer unchecked.
    void SetUp() override {
        engine::Director::Instance().Reset();
        testing_support::TestAtlas atlas(64, 32);
        atlas.PaintWhiteBlock(62, 30);
        texture = atlas.Save(dir.File("atlas.png"));
        ASSERT_NE(texture, nullptr);
        renderer = std::make_unique<render::Renderer>(fake);
        ASSERT_TRUE(renderer->Init());
    }
    void TearDown() override {
        renderer.reset();
        engine::Director::Instance().Reset();
    }
    // bl, br, tl, tr of the one quad drawn.
    std::vector<render::QuadVertex> Draw(Node& root) {
        fake.ClearRecord();
        renderer->BeginFrame(640, 480, std::nullopt);
        renderer->DrawTree(root);
        renderer->EndFrame();
        // Anything but one draw gives an empty list. The callers assert a size of 4 before they
        // index, so a sprite that was not drawn, or was split, fails there and is not read out of
        // range.
        if (fake.Draws().size() != 1) return {};
        auto vertices = fake.Records<render::QuadVertex>(fake.Draws()[0].arrayBuffer);
        // Keeps the first quad alone, whatever else the buffer holds.
        vertices.resize(4);
        return vertices;
    }

    // Declared before the renderer that is built on it, so that it is destroyed after it.
    gl::RecordingGl fake;
    testing_support::TempDir dir;
    std::shared_ptr<engine::Texture2D> texture;
    std::unique_ptr<render::Renderer> renderer;
};

TEST_F(SpriteQuads, FramesLandWhereTheirGeometrySaysAndReadTheirPlaceInTheAtlas) {
    struct Corner {
        float x, y, u, v;
    };
    struct Case {
        const char* what;
        engine::Rect rect;
        bool rotated;
        Point offset;
        engine::Size untrimmed;
        float contentScale;
        std::function<void(Sprite&, Node& parent)> place;
        Corner bl, br, tl, tr;
    };
    // Puts the sprite's bottom left on the given point, so that at (0, 0) the expected corners
    // read directly as offsets within the sprite's box.
    auto at = [](float x, float y) {
        return [x, y](Sprite& s, Node&) {
            s.SetAnchorPoint({0, 0});
            s.SetPosition({x, y});
        };
    };
    // Screen y goes up while v goes down from the atlas's top row, so the bottom corners carry the
    // larger v in an unrotated frame. Texture coordinates are pixels over 64 and 32. The trimmed
    // frame starts at ((16 - 8) / 2 + 2, (16 - 12) / 2 - 1) = (6, 1). The rotated one fills 16 x 8
    // atlas pixels, so going right on screen raises v and going up raises u.
    const std::vector<Case> cases = {
        {"a plain frame centred on its position",
         {{0, 0}, {16, 8}},
         false,
         {},
         {},
         1,
         [](Sprite& s, Node&) {
             s.SetPosition({100, 50});
         },
         {92, 46, 0, 0.25f},
         {108, 46, 0.25f, 0.25f},
         {92, 54, 0, 0},
         {108, 54, 0.25f, 0}},
        {"scaled about its anchor",
         {{0, 0}, {16, 8}},
         false,
         {},
         {},
         1,
         [](Sprite& s, Node&) {
             s.SetPosition({100, 50});
             s.SetScale(2);
         },
         {84, 42, 0, 0.25f},
         {116, 42, 0.25f, 0.25f},
         {84, 58, 0, 0},
         {116, 58, 0.25f, 0}},
        {"trimmed: the kept rectangle centred in the untrimmed box, then offset",
         {{16, 0}, {8, 12}},
         false,
         {2, -1},
         {16, 16},
         1,
         at(0, 0),
         {6, 1, 0.25f, 0.375f},
         {14, 1, 0.375f, 0.375f},
         {6, 13, 0.25f, 0},
         {14, 13, 0.375f, 0}},
        {"stored a quarter turn clockwise in the atlas",
         {{32, 0}, {8, 16}},
         true,
         {},
         {},
         1,
         at(0, 0),
         {0, 0, 0.5f, 0},
         {8, 0, 0.5f, 0.25f},
         {0, 16, 0.75f, 0},
         {8, 16, 0.75f, 0.25f}},
        {"mirrored: a negative width reads right to left",
         {{16, 0}, {-16, 8}},
         false,
         {},
         {16, 8},
         1,
         at(0, 0),
         {0, 0, 0.25f, 0.25f},
         {16, 0, 0, 0.25f},
         {0, 8, 0.25f, 0},
         {16, 8, 0, 0}},
        {"in a scaled parent",
         {{0, 0}, {16, 8}},
         false,
         {},
         {},
         1,
         [](Sprite& s, Node& parent) {
             // The parent has no size, so its anchor shifts nothing and its origin is at (10, 20).
             // Half scale makes the 16 x 8 sprite 8 x 4, which puts its far corner at (18, 24).
             parent.SetPosition({10, 20});
             parent.SetScale(0.5f);
             s.SetAnchorPoint({0, 0});
         },
         {10, 20, 0, 0.25f},
         {18, 20, 0.25f, 0.25f},
         {10, 24, 0, 0},
         {18, 24, 0.25f, 0}},
        {"at a content scale of 2 a pixel is half a point",
         {{0, 0}, {16, 8}},
         false,
         {},
         {},
         2,
         at(0, 0),
         {0, 0, 0, 0.25f},
         {8, 0, 0.25f, 0.25f},
         {0, 4, 0, 0},
         {8, 4, 0.25f, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Set for every case, also where it is 1, so that the order of the table does not matter.
        engine::Director::Instance().SetContentScaleFactor(c.contentScale);
        auto frame = testing_support::FrameOf(texture, c.rect, c.rotated, c.offset, c.untrimmed);
        RefPtr<Node> parent = Node::Create();
        RefPtr<Sprite> sprite = Sprite::CreateWithSpriteFrame(frame.get());
        parent->AddChild(sprite.Get());
        c.place(*sprite, *parent);
        const std::vector<render::QuadVertex> quad = Draw(*parent);
        ASSERT_EQ(quad.size(), 4u);
        // The same order as the vertices in the buffer: bottom left, bottom right, top left, top
        // right. A change in the vertex layout has to be followed here and in the names below.
        const Corner* expected[] = {&c.bl, &c.br, &c.tl, &c.tr};
        const char* names[] = {"bottom left", "bottom right", "top left", "top right"};
        for (size_t i = 0; i < 4; ++i) {
            SCOPED_TRACE(names[i]);
            EXPECT_NEAR(quad[i].x, expected[i]->x, 1e-4f);
            EXPECT_NEAR(quad[i].y, expected[i]->y, 1e-4f);
            EXPECT_NEAR(quad[i].u, expected[i]->u, 1e-6f);
            EXPECT_NEAR(quad[i].v, expected[i]->v, 1e-6f);
            EXPECT_EQ(quad[i].a, 255);
        }
    }
}

TEST_F(SpriteQuads, TheProjectionCoversTheTargetInPoints) {
    engine::Director::Instance().SetContentScaleFactor(2);
    RefPtr<Node> root = Node::Create();
    RefPtr<Sprite> sprite = Sprite::CreateWithSpriteFrame(testing_support::FrameOf(texture, {{0, 0}, {4, 4}}).get());
    root->AddChild(sprite.Get());
    ASSERT_EQ(Draw(*root).size(), 4u);
    const int mvp = renderer->SpriteProgram().MvpLocation();
    // GL gives -1 for a uniform the linked program does not have, and no matrix could be read back
    // for it.
    ASSERT_NE(mvp, -1);
    const std::vector<float>& matrix = fake.UniformMatrix(mvp);
    ASSERT_EQ(matrix.size(), 16u);
    // 640 x 480 pixels at 2 pixels a point: 320 x 240 points from -1 to 1.
    Mat4 sent;
    std::copy(matrix.begin(), matrix.end(), sent.m.begin());
    float x = 0, y = 0;
    sent.Apply(320, 240, x, y);
    EXPECT_NEAR(x, 1, 1e-6f);
    EXPECT_NEAR(y, 1, 1e-6f);
    sent.Apply(0, 0, x, y);
    EXPECT_NEAR(x, -1, 1e-6f);
    EXPECT_NEAR(y, -1, 1e-6f);
    // An unchanged projection is not sent again.
    Draw(*root);
    // Draw clears the record before it begins, so this counts the second frame alone.
    EXPECT_EQ(fake.Count(gl::RecordingGl::kUniformMatrix4fv), 0u);
}

}  // namespace
