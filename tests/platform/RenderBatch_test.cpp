// The engine renderer on the recording GL table: how many draw calls fixed scenes take
// (one per atlas and blend state wherever the order allows, colour layers joining the
// atlas's batch through its white block, a full buffer drawn and begun anew, nothing
// for what is hidden), and what a frame sends: textures once, vertices only where they
// changed.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/engine/Director.h"
#include "platform/engine/Node.h"
#include "platform/engine/Sprite.h"
#include "platform/gl/RecordingGl.h"
#include "platform/render/QuadBatch.h"
#include "platform/render/Renderer.h"
#include "support/LogCapture.h"
#include "support/RenderScenes.h"
#include "support/TempDir.h"

namespace {

using engine::MakeRef;
using engine::Node;
using engine::RefPtr;
using engine::Sprite;
using gl::RecordingGl;
using render::Rgba;
using testing_support::ColourLayer;
using testing_support::FrameOf;
using testing_support::TestAtlas;

constexpr int kWidth = 320;
constexpr int kHeight = 240;
// Differs from the sprites' usual blending in its destination factors, so a quad drawn with it
// cannot share a draw call with an ordinary sprite.
constexpr render::BlendFactors kAdditive{gl::kSrcAlpha, gl::kOne, gl::kOne, gl::kOne};

// Sprites drawn with other blending, and with another program.
class AdditiveSprite : public Sprite {};
// Neither class adds anything to Sprite. The type alone selects the drawer that MakeRenderer
// registers for it.
class OtherProgramSprite : public Sprite {};

// Three atlases: A and B with a white block, N without one.
struct Atlases {
    std::shared_ptr<engine::Texture2D> a, b, n;
    std::shared_ptr<engine::SpriteFrame> a1, a2, b1, n1, missing;

    explicit Atlases(const testing_support::TempDir& dir) {
        // The sizes matter to DrawnTextures, which knows the plain white texture by its 2 by 2
        // pixels; no atlas may be that small.
        TestAtlas atlasA(64, 64), atlasB(64, 64), atlasN(32, 32);
        const engine::Rect left{{0, 0}, {16, 16}}, right{{16, 0}, {16, 16}};
        atlasA.Paint(left, {255, 0, 0, 255});
        atlasA.Paint(right, {0, 255, 0, 255});
        atlasA.PaintWhiteBlock(60, 60);
        atlasB.Paint(left, {0, 0, 255, 255});
        atlasB.PaintWhiteBlock(40, 50);
        // Without a white block here, a colour layer between sprites of N has nothing in the atlas
        // to sample.
        atlasN.Paint(left, {255, 0, 255, 255});
        a = atlasA.Save(dir.File("a.png"));
        b = atlasB.Save(dir.File("b.png"));
        n = atlasN.Save(dir.File("n.png"));
        a1 = FrameOf(a, left);
        a2 = FrameOf(a, right);
        b1 = FrameOf(b, left);
        n1 = FrameOf(n, left);
        // A texture whose file went after it was read.
        const std::string gone = dir.File("gone.png");
        // The picture is the same as N's, so the removed file is the only reason this texture
        // fails. The renderer meets the loss when it comes to draw the frame.
        auto lost = atlasN.Save(gone);
        std::filesystem::remove(gone);
        missing = FrameOf(lost, left);
    }
};

// The members' order counts: the fake GL table is declared before the renderer and the program
// that refer to it, so it is destroyed after them. TearDown drops the renderer first, while the
// program that its drawers use is still there.
class RenderOnFake : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Director::Instance().Reset();
        atlases = std::make_unique<Atlases>(dir);
        // A picture that could not be saved ends the setup here, before any test looks at its
        // frames.
        ASSERT_TRUE(atlases->a && atlases->b && atlases->n);
        MakeRenderer(render::QuadBatch::kDefaultCapacity);
    }
    void TearDown() override {
        renderer.reset();
        engine::Director::Instance().Reset();
    }

    void MakeRenderer(int capacity) {
        // Resetting first destroys the old renderer before the new one is built on the same fake
        // table. Plain assignment would build the new one while the old one was still alive.
        renderer.reset();
        renderer = std::make_unique<render::Renderer>(fake, capacity);
        ASSERT_TRUE(renderer->Init());
        renderer->Drawers().Register<AdditiveSprite>([](AdditiveSprite& s, render::DrawContext& c) {
            // The state is set before the quad is added, since it decides which batch the quad may
            // join.
            c.SetBlend(kAdditive);
            c.DrawFrame(*s.GetSpriteFrame(), s.GetContentSize(), c.NodeColour());
        });
        otherProgram = std::make_unique<render::ShaderProgram>(fake, "other");
        otherProgram->InitWithSources("void main() {}", "void main() {}");
        // The order is fixed by GL: sources are compiled, then linked, and only a linked program
        // has uniforms to look up.
        otherProgram->Link();
        otherProgram->UpdateUniforms();
        // Captures the fixture and not the program, so the drawer takes whichever program is
        // current when it runs.
        renderer->Drawers().Register<OtherProgramSprite>([this](OtherProgramSprite& s, render::DrawContext& c) {
            c.SetProgram(otherProgram.get());
            c.DrawFrame(*s.GetSpriteFrame(), s.GetContentSize(), c.NodeColour());
        });
    }

    void Frame(Node& root) {
        // Clearing first makes the counts and draws read afterwards belong to this one frame,
        // without the setup or earlier frames.
        fake.ClearRecord();
        renderer->BeginFrame(kWidth, kHeight, std::nullopt);
        renderer->DrawTree(root);
        renderer->EndFrame();
    }
    int QuadsDrawn() const {
        int indices = 0;
        for (const RecordingGl::Draw& draw : fake.Draws()) indices += draw.count;
        // A quad is two triangles, six indices, so a single draw of 60 indices counts as ten
        // quads.
        return indices / 6;
    }
    // "A", "B", "N" or "white" for each draw's texture, space-separated.
    std::string DrawnTextures() const {
        std::string out;
        for (const RecordingGl::Draw& draw : fake.Draws()) {
            const uint32_t name = draw.textures[0];
            // A texture that matches nothing known stays "?", so an unexpected one fails the
            // comparison and is not passed over.
            std::string label = "?";
            if (name == atlases->a->Name()) label = "A";
            if (name == atlases->b->Name()) label = "B";
            if (name == atlases->n->Name()) label = "N";
            // The test holds no name for the white texture, so its size identifies it.
            const RecordingGl::Texture* texture = fake.FindTexture(name);
            if (texture && texture->width == 2 && texture->height == 2) label = "white";
            out += (out.empty() ? "" : " ") + label;
        }
        return out;
    }

    RecordingGl fake;
    testing_support::TempDir dir;
    std::unique_ptr<Atlases> atlases;
    std::unique_ptr<render::Renderer> renderer;
    std::unique_ptr<render::ShaderProgram> otherProgram;
};

// Builds a scene's nodes under the root, left to right.
struct Kit {
    // Only a reference is kept, so the root must outlive the kit.
    Node& root;
    const Atlases& atlases;
    float x = 0;

    Node* Add(RefPtr<Node> node, int z = 0, Node* parent = nullptr) {
        // Each node stands 20 to the right of the one before, so the positions run 0, 20, 40.
        // Children take their step from the same counter.
        node->SetPosition({x, 20});
        x += 20;
        (parent ? parent : &root)->AddChild(node.Get(), z);
        // The plain pointer is good only as long as the tree holds the node.
        return node.Get();
    }
    Node* SpriteOf(const std::shared_ptr<engine::SpriteFrame>& frame, int z = 0, Node* parent = nullptr) {
        return Add(Sprite::CreateWithSpriteFrame(frame.get()), z, parent);
    }
    template <class T>
    Node* KindOf(const std::shared_ptr<engine::SpriteFrame>& frame) {
        // Built as T itself, because CreateWithSpriteFrame would give a plain Sprite and so the
        // ordinary drawer.
        auto sprite = MakeRef<T>();
        sprite->SetSpriteFrame(frame.get());
        return Add(sprite);
    }
    // The colour is read back from the vertices in the test of the white block, which expects a
    // red of 10 and an alpha of 255.
    Node* Colour() { return Add(ColourLayer({10, 20, 30, 255}, {12, 12})); }
    Node* Hidden(Node* node) {
        // Hides this node only. Its children keep their own visible flag and must be skipped
        // because of their parent.
        node->SetVisible(false);
        return node;
    }
};

// What a scene holds and what it must cost. A capacity of 0 stands for the default one, and the
// textures are spelled as DrawnTextures gives them, one label per draw.
struct SceneCase {
    const char* what;
    int capacity;
    std::function<void(Kit&)> build;
    int draws;
    int quads;
    const char* textures;
};

TEST_F(RenderOnFake, FixedScenesTakeTheirExactDrawCalls) {
    const std::vector<SceneCase> cases = {
        {"nothing to draw", 0, [](Kit&) {}, 0, 0, ""},
        {"ten sprites of one atlas", 0,
         [](Kit& k) {
             // The two frames alternate but lie in one texture, and it is the texture that decides
             // the batch.
             for (int i = 0; i < 10; ++i) k.SpriteOf(i % 2 ? k.atlases.a1 : k.atlases.a2);
         },
         1, 10, "A"},
        {"sprite, colour layer, sprite of one atlas", 0,
         [](Kit& k) {
             k.SpriteOf(k.atlases.a1);
             k.Colour();
             k.SpriteOf(k.atlases.a2);
         },
         1, 3, "A"},
        {"a colour layer under sprites of one atlas", 0,
         [](Kit& k) {
             // The colour quads come before any atlas is known, yet they must end up in the batch
             // of the sprites that follow them.
             k.Colour();
             k.Colour();
             k.SpriteOf(k.atlases.a1);
             k.SpriteOf(k.atlases.a1);
         },
         1, 4, "A"},
        {"two atlases interleaved", 0,
         [](Kit& k) {
             // The two sprites of A may not be joined: that would draw the last one beneath B and
             // break the order of the scene.
             k.SpriteOf(k.atlases.a1);
             k.SpriteOf(k.atlases.b1);
             k.SpriteOf(k.atlases.a1);
         },
         3, 3, "A B A"},
        {"two atlases one after the other", 0,
         [](Kit& k) {
             k.SpriteOf(k.atlases.a1);
             k.SpriteOf(k.atlases.a2);
             k.SpriteOf(k.atlases.b1);
             k.SpriteOf(k.atlases.b1);
         },
         2, 4, "A B"},
        {"z order groups what the adding order interleaves", 0,
         [](Kit& k) {
             // Sorting by z gives A, A, B, B. In the order of adding it would be A, B, A, B and
             // take four draws.
             k.SpriteOf(k.atlases.a1, 0);
             k.SpriteOf(k.atlases.b1, 1);
             k.SpriteOf(k.atlases.a1, 0);
             k.SpriteOf(k.atlases.b1, 1);
         },
         2, 4, "A B"},
        {"children below zero draw before their parent", 0,
         [](Kit& k) {
             // The child at -1 goes before the parent and the child at 1 after it, so the atlas
             // changes twice.
             Node* parent = k.SpriteOf(k.atlases.b1);
             k.SpriteOf(k.atlases.a1, -1, parent);
             k.SpriteOf(k.atlases.a1, 1, parent);
         },
         3, 3, "A B A"},
        {"a colour layer between sprites of an atlas without white", 0,
         [](Kit& k) {
             // N has no white pixels to offer, so the layer needs the separate white texture and
             // splits the sprites into two draws.
             k.SpriteOf(k.atlases.n1);
             k.Colour();
             k.SpriteOf(k.atlases.n1);
         },
         3, 3, "N white N"},
        {"colour layers alone", 0,
         [](Kit& k) {
             k.Colour();
             k.Colour();
             k.Colour();
         },
         1, 3, "white"},
        {"hidden nodes and hidden subtrees between sprites of one atlas", 0,
         [](Kit& k) {
             // Drawn are the first sprite, the colour layer and the last sprite, all from A. If
             // either hidden sprite of B took part, it would split the batch.
             k.SpriteOf(k.atlases.a1);
             k.Hidden(k.SpriteOf(k.atlases.b1));
             Node* hidden = k.Hidden(k.Add(Node::Create()));
             k.SpriteOf(k.atlases.b1, 0, hidden);
             k.Colour();
             k.SpriteOf(k.atlases.a1);
         },
         1, 3, "A"},
        {"other blending breaks the batch", 0,
         [](Kit& k) {
             // One texture throughout: the second sprite breaks the batch by its blending, and the
             // third breaks it again by going back.
             k.SpriteOf(k.atlases.a1);
             k.KindOf<AdditiveSprite>(k.atlases.a1);
             k.SpriteOf(k.atlases.a1);
         },
         3, 3, "A A A"},
        {"another program breaks the batch", 0,
         [](Kit& k) {
             k.SpriteOf(k.atlases.a1);
             k.KindOf<OtherProgramSprite>(k.atlases.a1);
             k.SpriteOf(k.atlases.a1);
         },
         3, 3, "A A A"},
        {"a full buffer is drawn and begun anew, nothing dropped", 4,
         [](Kit& k) {
             // Ten quads through a buffer of four go as 4, 4 and 2.
             for (int i = 0; i < 10; ++i) k.SpriteOf(k.atlases.a1);
         },
         3, 10, "A A A"},
        {"a full buffer of colour quads", 4,
         [](Kit& k) {
             for (int i = 0; i < 6; ++i) k.Colour();
         },
         2, 6, "white white"},
        {"a buffer of one quad", 1,
         [](Kit& k) {
             // The buffer is full after each quad, so the layer starts an empty batch with no
             // atlas to join and falls back on the white texture.
             k.SpriteOf(k.atlases.a1);
             k.Colour();
             k.SpriteOf(k.atlases.a1);
         },
         3, 3, "A white A"},
        {"a sprite whose texture cannot be read draws nothing", 0,
         [](Kit& k) {
             k.SpriteOf(k.atlases.missing);
             k.SpriteOf(k.atlases.a1);
         },
         1, 1, "A"},
    };
    for (const SceneCase& c : cases) {
        SCOPED_TRACE(c.what);
        // A new renderer for each scene sets its capacity and keeps batches and textures of the
        // scene before out of the counts.
        MakeRenderer(c.capacity > 0 ? c.capacity : render::QuadBatch::kDefaultCapacity);
        RefPtr<Node> root = Node::Create();
        Kit kit{*root, *atlases};
        c.build(kit);
        testing_support::LogCapture log;
        Frame(*root);
        EXPECT_EQ(static_cast<int>(fake.Draws().size()), c.draws);
        EXPECT_EQ(QuadsDrawn(), c.quads);
        EXPECT_EQ(DrawnTextures(), c.textures);
        // The renderer's own statistics have to agree with what the GL table really received.
        EXPECT_EQ(renderer->Stats().drawCalls, c.draws);
        EXPECT_EQ(renderer->Stats().quads, c.quads);
        for (const RecordingGl::Draw& draw : fake.Draws()) {
            EXPECT_EQ(draw.indexType, gl::kUnsignedShort);
            // The offset is in bytes and an index takes two, so half of it is the first index.
            // With a capacity of 4 the buffer holds 24 indices, and a draw of 12 that starts at
            // byte 24 ends exactly there.
            EXPECT_LE(draw.offset / 2 + static_cast<size_t>(draw.count),
                      static_cast<size_t>(renderer->Batch().Capacity()) * 6)
                << "inside the index buffer";
        }
        // A second frame draws the same.
        Frame(*root);
        EXPECT_EQ(static_cast<int>(fake.Draws().size()), c.draws);
        EXPECT_EQ(fake.PendingErrors(), 0u);
    }
}

TEST_F(RenderOnFake, DrawsCarryTheirBlendingAndProgram) {
    RefPtr<Node> root = Node::Create();
    Kit kit{*root, *atlases};
    kit.SpriteOf(atlases->a1);
    kit.KindOf<AdditiveSprite>(atlases->a1);
    kit.KindOf<OtherProgramSprite>(atlases->a1);
    Frame(*root);
    // Must hold before the draws are indexed below.
    ASSERT_EQ(fake.Draws().size(), 3u);
    const auto& draws = fake.Draws();
    EXPECT_TRUE(draws[0].blend);
    EXPECT_EQ(draws[0].blendFactors,
              (RecordingGl::BlendFactors{gl::kSrcAlpha, gl::kOneMinusSrcAlpha, gl::kOne, gl::kOneMinusSrcAlpha}));
    EXPECT_EQ(draws[1].blendFactors, (RecordingGl::BlendFactors{gl::kSrcAlpha, gl::kOne, gl::kOne, gl::kOne}));
    EXPECT_EQ(draws[0].program, renderer->SpriteProgram().Name());
    // The additive sprite keeps the ordinary program, so its blending alone separates it from the
    // first draw.
    EXPECT_EQ(draws[1].program, renderer->SpriteProgram().Name());
    EXPECT_EQ(draws[2].program, otherProgram->Name());
    for (const RecordingGl::Draw& draw : draws) {
        // Position, colour, texture coordinates of the 20-byte vertex.
        EXPECT_TRUE(draw.attribs[0].enabled && draw.attribs[1].enabled && draw.attribs[2].enabled);
        // Position starts at 0, texture coordinates at 8 and the four colour bytes at 16, which
        // ends the vertex at 20. The attribute numbers do not follow that order: colour is 1 and
        // coordinates are 2.
        EXPECT_EQ(draw.attribs[0].offset, 0u);
        EXPECT_EQ(draw.attribs[1].type, gl::kUnsignedByte);
        // Normalised, so a byte of 255 reaches the shader as 1.0.
        EXPECT_TRUE(draw.attribs[1].normalized);
        EXPECT_EQ(draw.attribs[1].offset, 16u);
        EXPECT_EQ(draw.attribs[2].offset, 8u);
        EXPECT_EQ(draw.attribs[2].stride, 20);
        EXPECT_EQ(draw.activeUnit, gl::kTexture0);
    }
}

TEST_F(RenderOnFake, AnUnchangedFrameSendsNothingAndAMovedSpriteOnlyItsQuad) {
    RefPtr<Node> root = Node::Create();
    Kit kit{*root, *atlases};
    Node* first = kit.SpriteOf(atlases->a1);
    kit.Colour();
    Node* moved = kit.SpriteOf(atlases->b1);
    kit.SpriteOf(atlases->b1);
    Frame(*root);
    // Only A and B are sent. The colour layer uses A's white block and needs no texture of its
    // own, and N is not in the scene.
    EXPECT_EQ(fake.Count(RecordingGl::kTexImage2D), 2u) << "each atlas once";
    EXPECT_GT(fake.Count(RecordingGl::kBufferSubData), 0u);
    const uint64_t uploads = renderer->Textures().Uploads();

    Frame(*root);
    EXPECT_EQ(fake.Count(RecordingGl::kTexImage2D), 0u);
    EXPECT_EQ(fake.Count(RecordingGl::kTexParameteri), 0u);
    EXPECT_EQ(fake.Count(RecordingGl::kBufferSubData), 0u);
    EXPECT_EQ(fake.Count(RecordingGl::kBufferData), 0u);
    EXPECT_EQ(renderer->Stats().bytesSent, 0u);
    EXPECT_EQ(renderer->Textures().Uploads(), uploads);
    // Nothing is sent, but the frame is still drawn in full, with one draw for A and one for B.
    EXPECT_EQ(fake.Draws().size(), 2u);

    // The third quad of the frame moves: its 80 bytes go, at its place, and nothing else.
    moved->SetPosition({moved->GetPosition().x + 3, moved->GetPosition().y});
    Frame(*root);
    ASSERT_EQ(fake.Count(RecordingGl::kBufferSubData), 1u);
    EXPECT_EQ(renderer->Stats().bytesSent, sizeof(render::Quad));
    const auto vertices = fake.Records<render::QuadVertex>(fake.Draws()[1].arrayBuffer);
    // Three quads of four corners, enough to read the third.
    ASSERT_GE(vertices.size(), 12u);
    // Vertex 8 is the first corner of the third quad. The sprite is 16 wide and centred on its
    // position: it moved from 40 to 43, so its left edge is at 35.
    EXPECT_FLOAT_EQ(vertices[8].x, moved->GetPosition().x - 8) << "bottom left of the moved quad";

    // A sprite whose frame changes resends its quad too; one that goes away shifts the rest.
    static_cast<Sprite*>(first)->SetSpriteFrame(atlases->a2.get());
    Frame(*root);
    // The new frame lies in the same atlas, so the batches stay as they were and only the first
    // quad's vertices differ.
    EXPECT_EQ(fake.Count(RecordingGl::kBufferSubData), 1u);
    EXPECT_EQ(renderer->Stats().bytesSent, sizeof(render::Quad));
}

TEST_F(RenderOnFake, HiddenNodesMakeNoGlCall) {
    RefPtr<Node> root = Node::Create();
    Kit kit{*root, *atlases};
    kit.SpriteOf(atlases->a1);
    Frame(*root);
    // The first frame uploads the texture and the vertices, so the second one, with nothing left
    // to send, gives the count to compare with.
    Frame(*root);
    const uint64_t plain = fake.TotalCalls();

    // Hidden: a sprite of another atlas, a colour layer, and a subtree of both.
    kit.Hidden(kit.SpriteOf(atlases->b1));
    kit.Hidden(kit.Colour());
    Node* subtree = kit.Hidden(kit.Add(Node::Create()));
    kit.SpriteOf(atlases->n1, 0, subtree);
    // If this one were visited, the renderer would try to read its missing file.
    kit.SpriteOf(atlases->missing, 0, subtree);
    Frame(*root);
    // An equal total also rules out changes of state, such as a bind for a sprite that is then not
    // drawn.
    EXPECT_EQ(fake.TotalCalls(), plain);
    EXPECT_EQ(fake.Count(RecordingGl::kTexImage2D), 0u) << "nothing hidden is uploaded";

    // A hidden root: drawing the tree makes no call at all.
    root->SetVisible(false);
    renderer->BeginFrame(kWidth, kHeight, std::nullopt);
    // Cleared after BeginFrame, so that calls made while starting the frame do not count against
    // the tree.
    fake.ClearRecord();
    renderer->DrawTree(*root);
    // Quads wait in the batch until it is flushed; without this, one that was wrongly added would
    // go unnoticed.
    renderer->Batch().Flush();
    EXPECT_EQ(fake.TotalCalls(), 0u);
}

TEST_F(RenderOnFake, ColourQuadsSampleTheWhiteBlockOfTheirAtlas) {
    RefPtr<Node> root = Node::Create();
    Kit kit{*root, *atlases};
    // One layer before the sprite and one after it, to cover a colour quad that waits for its
    // atlas as well as one that joins a batch already begun.
    kit.Colour();
    kit.SpriteOf(atlases->b1);
    kit.Colour();
    Frame(*root);
    ASSERT_EQ(fake.Draws().size(), 1u);
    const RecordingGl::Texture* b = fake.FindTexture(atlases->b->Name());
    ASSERT_NE(b, nullptr);
    // Four bytes for each of the 64 by 64 pixels; the lookups below rely on this size.
    ASSERT_EQ(b->pixels.size(), 64u * 64u * 4u) << "the atlas's own pixels went up";
    const auto vertices = fake.Records<render::QuadVertex>(fake.Draws()[0].arrayBuffer);
    // Quads 0 and 2 are the colour layers; quad 1 is the sprite, which samples its own picture.
    for (size_t quad : {0u, 2u}) {
        for (size_t corner = 0; corner < 4; ++corner) {
            const render::QuadVertex& v = vertices[quad * 4 + corner];
            // The point lies where four white pixels meet.
            const int px = static_cast<int>(v.u * 64.0f + 0.5f), py = static_cast<int>(v.v * 64.0f + 0.5f);
            // Linear filtering mixes the four pixels around a point, so all of them must be white
            // or the layer would be tinted by its neighbours. A point at 41, 51 is checked against
            // columns 40 and 41 and rows 50 and 51.
            for (int dy = -1; dy <= 0; ++dy)
                for (int dx = -1; dx <= 0; ++dx) {
                    const uint8_t* p = &b->pixels[(static_cast<size_t>(py + dy) * 64 + (px + dx)) * 4];
                    // The bitwise and of the four bytes is 255 only when each of them is.
                    EXPECT_EQ(p[0] & p[1] & p[2] & p[3], 255) << "quad " << quad << " at " << px + dx << "," << py + dy;
                }
            // The white sample leaves the vertex colour as it is, so the layer's own colour has to
            // be there.
            EXPECT_EQ(v.r, 10);
            EXPECT_EQ(v.a, 255);
        }
    }
}

TEST_F(RenderOnFake, TexturesFollowTheirEngineTextures) {
    RefPtr<Node> root = Node::Create();
    Kit kit{*root, *atlases};
    kit.SpriteOf(atlases->a1);
    Frame(*root);
    const uint32_t name = atlases->a->Name();
    // The name is 0 until the texture has been uploaded, which the first frame does.
    ASSERT_NE(name, 0u);
    const RecordingGl::Texture* texture = fake.FindTexture(name);
    ASSERT_NE(texture, nullptr);
    EXPECT_EQ(texture->width, 64);
    EXPECT_EQ(texture->parameters.at(gl::kTextureMinFilter), static_cast<int>(engine::Texture2D::kLinear));
    EXPECT_EQ(texture->parameters.at(gl::kTextureWrapS), static_cast<int>(engine::Texture2D::kClampToEdge));

    // New sampling parameters are applied once, at the next draw.
    engine::Texture2D::TexParams nearest;
    nearest.minFilter = nearest.magFilter = engine::Texture2D::kNearest;
    ASSERT_TRUE(atlases->a->SetTexParameters(nearest));
    Frame(*root);
    // Two filters and two wrap modes are set again; the pixels are not part of the change.
    EXPECT_EQ(fake.Count(RecordingGl::kTexParameteri), 4u);
    EXPECT_EQ(fake.FindTexture(name)->parameters.at(gl::kTextureMagFilter),
              static_cast<int>(engine::Texture2D::kNearest));
    Frame(*root);
    EXPECT_EQ(fake.Count(RecordingGl::kTexParameteri), 0u);

    // Once nobody holds the engine texture, its GL texture goes at the end of a frame.
    const size_t live = fake.LiveTextures();
    // The sprites and frames go first while the test still holds the texture itself, so the next
    // frame must keep its GL texture. Only after the last holder is gone may the count drop by
    // one.
    root->RemoveAllChildren();
    atlases->a1.reset();
    atlases->a2.reset();
    Frame(*root);
    EXPECT_EQ(fake.LiveTextures(), live) << "still held by the test";
    atlases->a.reset();
    Frame(*root);
    EXPECT_EQ(fake.LiveTextures(), live - 1);
    EXPECT_EQ(fake.FindTexture(name), nullptr);
}

TEST_F(RenderOnFake, AnUnreadableTextureIsReportedOnce) {
    RefPtr<Node> root = Node::Create();
    Kit kit{*root, *atlases};
    kit.SpriteOf(atlases->missing);
    testing_support::LogCapture log;
    Frame(*root);
    // The failure has to be remembered from the first frame, or the report would come again with
    // every frame drawn.
    Frame(*root);
    EXPECT_EQ(log.CountContaining("cannot be read; it draws as nothing"), 1u) << log.Dump();
    EXPECT_EQ(fake.Draws().size(), 0u);
}

TEST_F(RenderOnFake, ATextureRefusedByGlIsReportedAndDrawsNothing) {
    RefPtr<Node> root = Node::Create();
    Kit kit{*root, *atlases};
    kit.SpriteOf(atlases->a1);
    kit.SpriteOf(atlases->b1);
    testing_support::LogCapture log;
    // The error is in place before the first upload, which is that of A. B is uploaded after the
    // error has been taken up and draws as usual.
    fake.InjectError(gl::kOutOfMemory);
    Frame(*root);
    EXPECT_EQ(log.CountContaining("refused with GL error 0x0505"), 1u) << log.Dump();
    EXPECT_EQ(DrawnTextures(), "B");
    // A refused texture keeps the name 0, so nothing can mistake it for an uploaded one.
    EXPECT_EQ(atlases->a->Name(), 0u);
}

TEST_F(RenderOnFake, GlCallsMadeBetweenFramesDoNotLeakIntoTheNext) {
    RefPtr<Node> root = Node::Create();
    Kit kit{*root, *atlases};
    kit.SpriteOf(atlases->a1);
    // Gives the renderer a remembered state: its program, A's texture and blending switched on.
    Frame(*root);
    // Another program is built (and used) between frames, and a texture bound.
    render::ShaderProgram later(fake, "later");
    later.InitWithSources("void main() {}", "void main() {}");
    later.Link();
    later.UpdateUniforms();
    // This call and the next go straight to the GL table, past the renderer's record of its state.
    // A frame that relied on that record would skip the calls it needs and draw with the wrong
    // texture and without blending.
    fake.BindTexture(gl::kTexture2D, 999);
    fake.Disable(gl::kBlend);
    Frame(*root);
    ASSERT_EQ(fake.Draws().size(), 1u);
    EXPECT_EQ(fake.Draws()[0].program, renderer->SpriteProgram().Name());
    EXPECT_EQ(fake.Draws()[0].textures[0], atlases->a->Name());
    EXPECT_TRUE(fake.Draws()[0].blend);
}

TEST(GlState, SkipsCallsThatChangeNothing) {
    RecordingGl fake;
    render::GlState state(fake);
    state.BindTextureToUnit(2, 7);
    state.BindTextureToUnit(2, 7);
    state.BindTexture(5);
    state.BindTexture(5);
    // One change to unit 2 and one back to unit 0; each repeated call adds neither a unit change
    // nor a bind.
    EXPECT_EQ(fake.Count(RecordingGl::kActiveTexture), 2u);
    EXPECT_EQ(fake.Count(RecordingGl::kBindTexture), 2u);
    EXPECT_EQ(fake.BoundTexture(2), 7u);
    EXPECT_EQ(fake.BoundTexture(0), 5u);
    // BindTexture works on unit 0 and leaves it active, even after another unit was used.
    EXPECT_EQ(fake.ActiveUnit(), gl::kTexture0);
    // GL may give the name of a deleted texture to a new one, so a remembered binding of 7 can no
    // longer be taken as proof that the right texture is bound.
    state.TextureDeleted(7);
    state.BindTextureToUnit(2, 7);
    EXPECT_EQ(fake.Count(RecordingGl::kBindTexture), 3u) << "a deleted texture is bound again";
    state.Blend(render::kStraightAlphaBlend);
    state.Blend(render::kStraightAlphaBlend);
    EXPECT_EQ(fake.Count(RecordingGl::kEnable), 1u);
    EXPECT_EQ(fake.Count(RecordingGl::kBlendFuncSeparate), 1u);
    // After this nothing is assumed to be set, so the same texture and blending are sent again:
    // binds go from 3 to 4 and blend functions from 1 to 2.
    state.Invalidate();
    state.BindTexture(5);
    state.Blend(render::kStraightAlphaBlend);
    EXPECT_EQ(fake.Count(RecordingGl::kBindTexture), 4u);
    EXPECT_EQ(fake.Count(RecordingGl::kBlendFuncSeparate), 2u);
}

}  // namespace
