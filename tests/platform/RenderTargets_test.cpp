// The renderer's program objects, render textures and context rebuild on the recording
// GL table: programs built from files or text with their attributes bound and standard
// uniforms found, failures reported with the driver's log; drawing into a render
// texture's framebuffer and back; showing its picture the right way up; and a lost
// context rebuilt before "event_come_to_foreground" reaches anyone else.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>

#include "platform/engine/Director.h"
#include "platform/engine/Node.h"
#include "platform/engine/NotificationCenter.h"
#include "platform/engine/Sprite.h"
#include "platform/gl/RecordingGl.h"
#include "platform/render/QuadBatch.h"
#include "platform/render/RenderTexture.h"
#include "platform/render/Renderer.h"
#include "platform/render/ShaderProgram.h"
#include "support/LogCapture.h"
#include "support/RenderScenes.h"
#include "support/TempDir.h"

namespace {

using engine::Node;
using engine::RefPtr;
using engine::Sprite;
using gl::RecordingGl;
using render::ShaderProgram;
using testing_support::FixturePath;

// Runs the build in the order GL needs: compile, bind the attribute names, link, then look up
// uniforms. A binding takes effect only at the next link, and uniform locations exist only once
// the program is linked.
TEST(ShaderPrograms, AreBuiltFromFilesWithTheirAttributesBoundAndStandardUniformsFound) {
    RecordingGl fake;
    testing_support::LogCapture log;
    ShaderProgram program(fake, "plain");
    ASSERT_TRUE(program.InitWithFiles(FixturePath("shaders/plain.vert"), FixturePath("shaders/plain.frag")));
    program.BindAttribLocation(ShaderProgram::kAttributeNamePosition, ShaderProgram::kVertexAttribPosition);
    program.BindAttribLocation(ShaderProgram::kAttributeNameTexCoord, ShaderProgram::kVertexAttribTexCoords);
    ASSERT_TRUE(program.Link());
    program.UpdateUniforms();
    EXPECT_EQ(log.Problems(), 0u) << log.Dump();

    const RecordingGl::ProgramObject* made = fake.FindProgram(program.Name());
    ASSERT_NE(made, nullptr);
    EXPECT_TRUE(made->linked);
    // The slots the two constants stand for, 0 and 2, must be the ones in the linked program,
    // since vertex data is fed by slot number and not by name.
    EXPECT_EQ(made->attribLocations.at("a_position"), 0u);
    EXPECT_EQ(made->attribLocations.at("a_texCoord"), 2u);
    // The program's record still lists both shaders it was linked from, though neither object is
    // alive any more.
    ASSERT_EQ(made->shaders.size(), 2u);
    EXPECT_EQ(fake.LiveShaders(), 0u) << "linked, the shader objects go";
    EXPECT_NE(program.MvpLocation(), -1);
    EXPECT_NE(program.SamplerLocation(), -1);
    EXPECT_EQ(fake.UniformInts(program.SamplerLocation()), std::vector<int>{0}) << "the sampler reads unit 0";

    // The matrix goes once per change of the stack.
    render::MatrixStack matrices;
    // GL sets uniforms on the program in use, so Use comes before the matrix is sent.
    program.Use();
    program.SetUniformsForBuiltins(matrices);
    // Called again with the stack untouched, this must send nothing: the count below stays at 1,
    // and goes to 2 only after the Translate.
    program.SetUniformsForBuiltins(matrices);
    EXPECT_EQ(fake.Count(RecordingGl::kUniformMatrix4fv), 1u);
    matrices.Translate(5, 0, 0);
    program.SetUniformsForBuiltins(matrices);
    EXPECT_EQ(fake.Count(RecordingGl::kUniformMatrix4fv), 2u);
    // GL matrices are stored column by column, so the x shift is element 12, the first of the
    // fourth column.
    EXPECT_FLOAT_EQ(fake.UniformMatrix(program.MvpLocation())[12], 5.0f);

    // A second build releases the first program.
    const uint32_t first = program.Name();
    // The old name is noted first because this call gives the program object a new one. One live
    // program afterwards means the first was deleted and not just forgotten.
    ASSERT_TRUE(program.InitWithSources("void main() {}", "void main() {}"));
    EXPECT_EQ(fake.FindProgram(first), nullptr);
    EXPECT_EQ(fake.LivePrograms(), 1u);
}

// Each case fails in InitWithFiles and then goes on through Link and the drawing calls, which must
// cope with a program that was never built. The last part fails a rebuild after a good build.
TEST(ShaderPrograms, ReportFailuresWithTheDriversLogAndStayUsable) {
    struct Case {
        const char* what;
        const char* vertexFile;
        const char* fragmentFile;
        const char* logged;
        bool initialised;
    };
    const Case cases[] = {
        {"a missing file", "shaders/plain.vert", "shaders/none.frag", "shaders/none.frag cannot be read", false},
        {"a shader that does not compile", "shaders/plain.vert", "shaders/broken.frag",
         "shader program test: the fragment shader does not compile: 0:3: undeclared_colour undeclared", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        RecordingGl fake;
        // A source containing the first string fails to compile, with the second as the driver's
        // log; the expected message of the second case ends with that text. In the first case the
        // fragment file cannot be read at all, so its own message is expected instead.
        fake.FailCompilingSourcesWith("undeclared_colour", "0:3: undeclared_colour undeclared");
        testing_support::LogCapture log;
        ShaderProgram program(fake, "test");
        EXPECT_EQ(program.InitWithFiles(FixturePath(c.vertexFile), FixturePath(c.fragmentFile)), c.initialised);
        EXPECT_EQ(log.CountContaining(c.logged), 1u) << log.Dump();
        // Cleared so that the single error counted below is the one Link reports, not the one from
        // InitWithFiles.
        log.Clear();
        EXPECT_FALSE(program.Link());
        EXPECT_FALSE(program.IsLinked());
        EXPECT_EQ(log.Count(logkit::LEVEL_ERROR), 1u) << log.Dump();
        // Drawing on with it reaches GL without a crash.
        program.UpdateUniforms();
        program.Use();
        program.SetUniformMvp(render::Mat4::Identity());
        // GL's answer for a uniform that is not there is -1, and its uniform calls ignore that
        // location, so setting the matrix above has no effect.
        EXPECT_EQ(program.MvpLocation(), -1);
    }
    RecordingGl fake;
    testing_support::LogCapture log;
    ShaderProgram program(fake, "half");
    EXPECT_TRUE(program.InitWithSources("void main() {}", "void main() {}"));
    // Both sources contain "void", so the rebuild fails where the same text compiled a moment ago.
    // The earlier success must not carry over: Link has to fail too.
    fake.FailCompilingSourcesWith("void", "nothing compiles");
    EXPECT_FALSE(program.InitWithSources("void main() {}", "void main() {}"));
    EXPECT_FALSE(program.Link());
    EXPECT_EQ(log.CountContaining("shader program half does not link"), 1u) << log.Dump();
}

// A real renderer over the recording GL table, with one atlas page and a 16 x 16 frame cut from
// it. The renderer is built on a reference to the table, so the table is declared first and
// outlives it. Render textures are locals of the tests and are gone before TearDown drops the
// renderer.
class RenderTargets : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Director::Instance().Reset();
        engine::NotificationCenter::Instance().Reset();
        testing_support::TestAtlas atlas(32, 32);
        atlas.Paint({{0, 0}, {16, 16}}, {200, 10, 10, 255});
        // The white block lies outside the 16 x 16 sprite frame. It is what lets plain colour
        // quads be drawn from the same page as sprites.
        atlas.PaintWhiteBlock(30, 30);
        texture = atlas.Save(dir.File("atlas.png"));
        ASSERT_NE(texture, nullptr);
        frame = testing_support::FrameOf(texture, {{0, 0}, {16, 16}});
        renderer = std::make_unique<render::Renderer>(fake);
        ASSERT_TRUE(renderer->Init());
    }
    void TearDown() override {
        renderer.reset();
        engine::NotificationCenter::Instance().Reset();
        engine::Director::Instance().Reset();
    }

    RecordingGl fake;
    testing_support::TempDir dir;
    std::shared_ptr<engine::Texture2D> texture;
    std::shared_ptr<engine::SpriteFrame> frame;
    std::unique_ptr<render::Renderer> renderer;
};

// Renders a picture in the middle of a frame. The same screen tree is drawn before and after it,
// so any mixing of the two targets shows in the number, order or framebuffer of the draws.
TEST_F(RenderTargets, DrawingGoesIntoTheRenderTextureAndComesBack) {
    auto target = render::RenderTexture::Create(*renderer, 64, 32);
    ASSERT_NE(target, nullptr);
    RefPtr<Node> picture = Node::Create();
    RefPtr<Sprite> inside = Sprite::CreateWithSpriteFrame(frame.get());
    picture->AddChild(inside.Get());
    RefPtr<Node> screen = Node::Create();
    RefPtr<Sprite> outside = Sprite::CreateWithSpriteFrame(frame.get());
    screen->AddChild(outside.Get());

    // Forgets the GL calls made by SetUp and by creating the target, so the counts below belong to
    // this frame alone.
    fake.ClearRecord();
    renderer->BeginFrame(320, 240, std::nullopt);
    renderer->DrawTree(*screen);
    // Sprites already queued for the screen have to be drawn before the framebuffer changes. Left
    // in the queue, they would land in the picture or merge with the later ones, and there would
    // not be three draws.
    target->Render(*picture, render::Rgba{0, 0, 0, 0});
    renderer->DrawTree(*screen);
    renderer->EndFrame();
    // The sprite before the picture is drawn first; the one after, after it.
    ASSERT_EQ(fake.Draws().size(), 3u);
    EXPECT_EQ(fake.Draws()[0].framebuffer, 0u);
    EXPECT_NE(fake.Draws()[1].framebuffer, 0u);
    EXPECT_EQ(fake.Draws()[2].framebuffer, 0u);
    EXPECT_EQ(fake.BoundFramebuffer(), 0u);
    // The frame begins with no clear colour, so the one clear is the picture's, made with the
    // transparent colour passed to Render.
    EXPECT_EQ(fake.Count(RecordingGl::kClear), 1u);
    EXPECT_EQ(fake.Count(RecordingGl::kViewport), 3u) << "the frame's, the picture's, the frame's again";

    const RecordingGl::Texture* colour = fake.FindTexture(target->Texture()->Name());
    ASSERT_NE(colour, nullptr);
    EXPECT_EQ(colour->width, 64);
    EXPECT_EQ(colour->height, 32);
    render::Image read;
    ASSERT_TRUE(target->ReadPixels(read));
    EXPECT_EQ(read.width, 64);
    EXPECT_EQ(read.height, 32);
    // Reading binds the picture's framebuffer too, and must leave the screen's, 0, bound again.
    EXPECT_EQ(fake.BoundFramebuffer(), 0u);
}

TEST_F(RenderTargets, ItsPictureShowsTheRightWayUpWithItsAlphaInItsColours) {
    auto target = render::RenderTexture::Create(*renderer, 64, 32);
    ASSERT_NE(target, nullptr);
    auto pictureFrame = target->MakeSpriteFrame();
    auto shown = testing_support::TintedSprite(pictureFrame.get(), {255, 255, 255, 128});
    // With the anchor at the bottom left and no position set, the quad runs from (0, 0) to (64,
    // 32), which the corner checks below rely on.
    shown->SetAnchorPoint({0, 0});
    RefPtr<Node> screen = Node::Create();
    screen->AddChild(shown.Get());
    fake.ClearRecord();
    renderer->BeginFrame(320, 240, std::nullopt);
    renderer->DrawTree(*screen);
    renderer->EndFrame();
    ASSERT_EQ(fake.Draws().size(), 1u);
    const RecordingGl::Draw& draw = fake.Draws()[0];
    EXPECT_EQ(draw.textures[0], target->Texture()->Name());
    // The source factor is one because the colours already carry their alpha; multiplying by
    // source alpha here would apply it twice and darken the picture's edges.
    EXPECT_EQ(draw.blendFactors,
              (RecordingGl::BlendFactors{gl::kOne, gl::kOneMinusSrcAlpha, gl::kOne, gl::kOneMinusSrcAlpha}));
    // Corners 0 and 2 are a bottom and a top one, and 3 is the top right. The buffer may hold more
    // than this one quad, hence the check for at least four.
    const auto vertices = fake.Records<render::QuadVertex>(draw.arrayBuffer);
    ASSERT_GE(vertices.size(), 4u);
    // GL keeps the picture's rows bottom first: its top is at v = 1.
    EXPECT_FLOAT_EQ(vertices[0].v, 0.0f);
    EXPECT_FLOAT_EQ(vertices[2].v, 1.0f);
    EXPECT_FLOAT_EQ(vertices[3].x, 64.0f);
    EXPECT_FLOAT_EQ(vertices[3].y, 32.0f);
    // White at alpha 128 gives 255 * 128 / 255 = 128 in the colour as well as in the alpha.
    EXPECT_EQ(vertices[0].r, 128) << "a half-opaque white, premultiplied";
    EXPECT_EQ(vertices[0].a, 128);
    // A colour quad does not join it: no white block in a drawn picture.
    auto box = testing_support::ColourLayer({1, 2, 3, 255}, {4, 4});
    screen->AddChild(box.Get());
    fake.ClearRecord();
    renderer->BeginFrame(320, 240, std::nullopt);
    renderer->DrawTree(*screen);
    renderer->EndFrame();
    EXPECT_EQ(fake.Draws().size(), 2u);
}

// A zero width and a negative height are each turned down with one logged message, and no
// framebuffer is left behind.
TEST_F(RenderTargets, AreRefusedWithoutAPictureSize) {
    testing_support::LogCapture log;
    EXPECT_EQ(render::RenderTexture::Create(*renderer, 0, 32), nullptr);
    EXPECT_EQ(render::RenderTexture::Create(*renderer, 16, -1), nullptr);
    EXPECT_EQ(log.CountContaining("is no picture size"), 2u) << log.Dump();
    EXPECT_EQ(fake.LiveFramebuffers(), 0u);
}

TEST_F(RenderTargets, ALostContextIsRebuiltBeforeTheComeToForegroundNotification) {
    auto target = render::RenderTexture::Create(*renderer, 16, 16);
    ASSERT_NE(target, nullptr);
    RefPtr<Node> root = Node::Create();
    RefPtr<Sprite> sprite = Sprite::CreateWithSpriteFrame(frame.get());
    root->AddChild(sprite.Get());
    // Drawing a frame first puts the atlas on the GPU, so there is an upload to lose. The count of
    // 1 shows that the render texture's own storage is not counted as one.
    renderer->BeginFrame(320, 240, std::nullopt);
    renderer->DrawTree(*root);
    renderer->EndFrame();
    const uint32_t oldProgram = renderer->SpriteProgram().Name();
    const uint32_t oldPicture = target->Texture()->Name();
    EXPECT_EQ(renderer->Textures().Uploads(), 1u);

    bool sawRebuilt = false;
    int observed = 0;
    engine::NotificationCenter::Instance().AddObserver(
        &observed, engine::kNotificationComeToForeground, [&](engine::Object*) {
            ++observed;
            // Judged inside the callback, because only there does it show that the rebuild came
            // before the notification; after OnContextRecreated returns, either order would look
            // the same.
            sawRebuilt = renderer->SpriteProgram().IsLinked() && renderer->SpriteProgram().Name() != oldProgram;
        });
    testing_support::LogCapture log;
    EXPECT_TRUE(renderer->OnContextRecreated());
    EXPECT_EQ(observed, 1);
    EXPECT_TRUE(sawRebuilt);
    // The two kinds of texture come back differently: the atlas page has no name until a draw
    // needs it and uploads it again, while the render texture has its new one at once.
    EXPECT_EQ(texture->Name(), 0u) << "the old name died with its context";
    EXPECT_NE(target->Texture()->Name(), 0u);
    EXPECT_NE(target->Texture()->Name(), oldPicture) << "the render texture is made anew";
    EXPECT_EQ(log.Problems(), 0u) << log.Dump();

    fake.ClearRecord();
    renderer->BeginFrame(320, 240, std::nullopt);
    renderer->DrawTree(*root);
    renderer->EndFrame();
    EXPECT_EQ(fake.Count(RecordingGl::kTexImage2D), 1u) << "the atlas goes up again";
    // This count runs on from the first frame, unlike the record cleared above: one upload before
    // the loss and one after.
    EXPECT_EQ(renderer->Textures().Uploads(), 2u);
    ASSERT_EQ(fake.Draws().size(), 1u);
    EXPECT_EQ(fake.Draws()[0].program, renderer->SpriteProgram().Name());
    EXPECT_EQ(fake.Draws()[0].textures[0], texture->Name());
}

}  // namespace
