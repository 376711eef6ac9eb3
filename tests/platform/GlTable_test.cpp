// The GL function table: the recording fake keeps buffers, bindings, draws and uniforms
// as a driver would and raises the driver's errors for misused buffers, answering
// injected codes first; the installed table is the one in use; the real table reaches
// Mesa's driver (when an off-screen context can be made).
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "platform/OffscreenContext.h"
#include "platform/gl/GlApi.h"
#include "platform/gl/Gles2Api.h"
#include "platform/gl/RecordingGl.h"

namespace {

using gl::RecordingGl;

// Each int is narrowed to one byte, so a literal list can be compared directly with a vector of
// buffer contents. Values are meant to lie in 0 to 255; 256 would wrap to 0.
std::vector<uint8_t> Bytes(std::initializer_list<int> values) {
    std::vector<uint8_t> out;
    for (int v : values) out.push_back(static_cast<uint8_t>(v));
    return out;
}

// Walks two buffers through their whole life. Names are handed out from 1 upwards, which leaves 0
// free to mean no binding.
TEST(RecordingGl, KeepsEachBuffersBytesWithSubDataApplied) {
    RecordingGl fake;
    uint32_t names[2] = {};
    fake.GenBuffers(2, names);
    EXPECT_EQ(names[0], 1u);
    EXPECT_EQ(names[1], 2u);
    fake.BindBuffer(gl::kArrayBuffer, names[0]);
    const std::vector<uint8_t> data = Bytes({1, 2, 3, 4, 5, 6});
    fake.BufferData(gl::kArrayBuffer, 6, data.data(), gl::kDynamicDraw);
    const std::vector<uint8_t> patch = Bytes({9, 8});
    // Offset 3 and length 2 replace the bytes at indexes 3 and 4, so 4 and 5 become 9 and 8 while
    // the final 6 stays.
    fake.BufferSubData(gl::kArrayBuffer, 3, 2, patch.data());
    ASSERT_NE(fake.FindBuffer(names[0]), nullptr);
    EXPECT_EQ(fake.FindBuffer(names[0])->bytes, Bytes({1, 2, 3, 9, 8, 6}));
    EXPECT_EQ(fake.FindBuffer(names[0])->usage, gl::kDynamicDraw);
    // Full uploads and partial ones are counted apart, so a caller's test can tell whether a
    // buffer was remade or only patched.
    EXPECT_EQ(fake.FindBuffer(names[0])->dataCalls, 1);
    EXPECT_EQ(fake.FindBuffer(names[0])->subDataCalls, 1);
    // A buffer made without data is zeros of its size.
    fake.BindBuffer(gl::kElementArrayBuffer, names[1]);
    fake.BufferData(gl::kElementArrayBuffer, 4, nullptr, gl::kStreamDraw);
    EXPECT_EQ(fake.FindBuffer(names[1])->bytes, Bytes({0, 0, 0, 0}));
    // Records views the same bytes as elements of the given type: six bytes make three two-byte
    // values.
    EXPECT_EQ(fake.Records<uint16_t>(names[0]).size(), 3u);
    EXPECT_EQ(fake.GetError(), gl::kNoError);

    // The first buffer is still bound to the array target when it is deleted. Only that binding
    // falls back to 0; the element binding holds the other name and must survive.
    fake.DeleteBuffers(1, &names[0]);
    EXPECT_EQ(fake.FindBuffer(names[0]), nullptr);
    EXPECT_EQ(fake.Bound(gl::kArrayBuffer), 0u) << "deleting a bound buffer unbinds it";
    EXPECT_EQ(fake.Bound(gl::kElementArrayBuffer), names[1]);
    EXPECT_EQ(fake.LiveBuffers(), 1u);
}

// All cases share one fake, so every pass first rebuilds the same state, then makes one bad call
// and checks three things: the error raised, that no second error follows it, and that the stored
// bytes are as before.
TEST(RecordingGl, RaisesTheDriversErrorsForMisusedBuffersAndChangesNothing) {
    RecordingGl fake;
    uint32_t name = 0;
    fake.GenBuffers(1, &name);
    const std::vector<uint8_t> data = Bytes({1, 2, 3, 4});
    // The lambdas capture nothing, which lets them convert to plain function pointers. The fake
    // and the data are therefore passed in as arguments.
    struct Case {
        const char* what;
        void (*call)(RecordingGl&, const uint8_t*);
        gl::Enum error;
    };
    // The cases lean on the state set at the top of the loop: a four-byte buffer on the element
    // target and nothing on the array target. The sub-data case writes 4 bytes at offset 2, which
    // ends at 6 and so passes the size of 4.
    for (const Case& c : std::vector<Case>{
             {"data with no buffer bound",
              [](RecordingGl&f, const uint8_t*d) { f.BufferData(gl::kArrayBuffer, 4, d, gl::kStaticDraw); },
              gl::kInvalidOperation},
             {"sub-data past the end",
              [](RecordingGl&f, const uint8_t*d) { f.BufferSubData(gl::kElementArrayBuffer, 2, 4, d); },
              gl::kInvalidValue},
             {"a negative offset",
              [](RecordingGl&f, const uint8_t*d) { f.BufferSubData(gl::kElementArrayBuffer, -1, 1, d); },
              gl::kInvalidValue},
             {"an unknown usage",
              [](RecordingGl&f, const uint8_t*d) { f.BufferData(gl::kElementArrayBuffer, 4, d, 0x1234); },
              gl::kInvalidEnum},
             {"an unknown target", [](RecordingGl&f, const uint8_t*d) { f.BufferSubData(0x1234, 0, 1, d); },
              gl::kInvalidEnum}}) {
        SCOPED_TRACE(c.what);
        fake.BindBuffer(gl::kElementArrayBuffer, name);
        fake.BufferData(gl::kElementArrayBuffer, 4, data.data(), gl::kStaticDraw);
        // Clearing the array target is what makes the first case fail; the other cases use the
        // element target or an unknown one.
        fake.BindBuffer(gl::kArrayBuffer, 0);
        c.call(fake, data.data());
        EXPECT_EQ(fake.GetError(), c.error);
        EXPECT_EQ(fake.GetError(), gl::kNoError) << "one flag per misuse";
        EXPECT_EQ(fake.FindBuffer(name)->bytes, data);
    }
}

// Injected codes and codes raised by misuse share one queue and come out in the order they went
// in, as the raised code placed between two injected ones shows.
TEST(RecordingGl, AnswersInjectedErrorsOldestFirst) {
    RecordingGl fake;
    fake.InjectError(gl::kOutOfMemory);
    // Binding 0 leaves the target without a buffer, so the upload that follows has to fail.
    fake.BindBuffer(gl::kArrayBuffer, 0);
    fake.BufferData(gl::kArrayBuffer, 1, nullptr, gl::kStaticDraw);  // raises INVALID_OPERATION
    fake.InjectError(gl::kInvalidEnum);
    EXPECT_EQ(fake.PendingErrors(), 3u);
    EXPECT_EQ(fake.GetError(), gl::kOutOfMemory);
    EXPECT_EQ(fake.GetError(), gl::kInvalidOperation);
    EXPECT_EQ(fake.GetError(), gl::kInvalidEnum);
    EXPECT_EQ(fake.GetError(), gl::kNoError);
    // The call that found the queue empty counts as well: three codes and one kNoError make four.
    EXPECT_EQ(fake.Count(RecordingGl::kGetError), 4u);
}

// Sets up programs, textures, attributes and blending, draws twice with one change in between, and
// checks that each draw holds its own copy of the state.
TEST(RecordingGl, RecordsEachDrawWithTheStateItWasMadeIn) {
    RecordingGl fake;
    uint32_t names[2] = {};
    fake.GenBuffers(2, names);
    fake.UseProgram(7);
    const int location = fake.GetUniformLocation(7, "u_textures");
    // Names are matched whole and given consecutive places on first use, so a name that is a
    // prefix of a known one still gets a new location.
    EXPECT_EQ(fake.GetUniformLocation(7, "u_texture"), location + 1);
    EXPECT_EQ(fake.GetUniformLocation(7, "u_textures"), location) << "the same name, the same place";
    const int units[3] = {0, 1, 2};
    fake.Uniform1iv(location, 3, units);
    EXPECT_EQ(fake.UniformInts(location), (std::vector<int>{0, 1, 2}));
    // Unit 1 is filled before unit 0 on purpose: a draw's textures are indexed by unit, not by the
    // order of binding, so 31 is expected at 0 and 33 at 1.
    fake.ActiveTexture(gl::kTexture0 + 1);
    fake.BindTexture(gl::kTexture2D, 33);
    fake.ActiveTexture(gl::kTexture0);
    fake.BindTexture(gl::kTexture2D, 31);
    // The array buffer has to be bound before the pointers are set, because each pointer remembers
    // the buffer bound at that moment.
    fake.BindBuffer(gl::kArrayBuffer, names[0]);
    fake.EnableVertexAttribArray(0);
    fake.VertexAttribPointer(0, 2, gl::kShort, false, 32, 0);
    // Attribute 2 gets a pointer but is never enabled. The record must keep its offset and still
    // report it as disabled.
    fake.VertexAttribPointer(2, 2, gl::kFloat, false, 32, 4);
    fake.BindBuffer(gl::kElementArrayBuffer, names[1]);
    fake.Enable(gl::kBlend);
    fake.DrawElements(gl::kTriangles, 12, gl::kUnsignedShort, 0);
    fake.Disable(gl::kBlend);
    // The last argument is an offset in bytes, not in indices: 12 bytes of unsigned shorts skip
    // six indices.
    fake.DrawElements(gl::kTriangles, 6, gl::kUnsignedShort, 12);

    ASSERT_EQ(fake.Draws().size(), 2u);
    // The reads through this reference all come before ClearRecord empties the list of draws.
    const RecordingGl::Draw& draw = fake.Draws()[0];
    EXPECT_EQ(draw.mode, gl::kTriangles);
    EXPECT_EQ(draw.count, 12);
    EXPECT_EQ(draw.arrayBuffer, names[0]);
    EXPECT_EQ(draw.elementBuffer, names[1]);
    EXPECT_EQ(draw.program, 7u);
    EXPECT_TRUE(draw.attribs[0].enabled);
    EXPECT_EQ(draw.attribs[0].type, gl::kShort);
    EXPECT_EQ(draw.attribs[0].buffer, names[0]);
    EXPECT_FALSE(draw.attribs[2].enabled) << "a pointer without its array enabled";
    EXPECT_EQ(draw.attribs[2].offset, 4u);
    EXPECT_EQ(draw.textures[0], 31u);
    EXPECT_EQ(draw.textures[1], 33u);
    EXPECT_TRUE(draw.blend);
    // Blending was switched off between the draws. Had the record pointed at live state, the first
    // draw would now report false too.
    EXPECT_FALSE(fake.Draws()[1].blend);
    EXPECT_EQ(fake.Draws()[1].offset, 12u);

    // Clearing drops the draws and the call counts but not the GL state, so a test can discard its
    // setup calls and carry on with the same program in use.
    fake.ClearRecord();
    EXPECT_TRUE(fake.Draws().empty());
    EXPECT_EQ(fake.TotalCalls(), 0u);
    EXPECT_EQ(fake.Program(), 7u) << "state stays";
}

// Follows texture images from an upload with no target through a good one, a refused one and one
// without pixels, then deletes the texture.
TEST(RecordingGl, KeepsTexturesWithTheirPixelsAndParameters) {
    RecordingGl fake;
    uint32_t names[2] = {};
    fake.GenTextures(2, names);
    EXPECT_EQ(fake.LiveTextures(), 2u);
    // Nothing bound: the image has nowhere to go.
    const std::vector<uint8_t> pixels = Bytes({1, 2, 3, 4, 5, 6, 7, 8});
    fake.TexImage2D(gl::kTexture2D, 0, gl::kRgba, 2, 1, gl::kRgba, gl::kUnsignedByte, pixels.data());
    EXPECT_EQ(fake.GetError(), gl::kInvalidOperation);
    // Using unit 1 rather than the default shows that uploads and parameters go to the texture of
    // the active unit, and lets the deletion check look at that unit's binding.
    fake.ActiveTexture(gl::kTexture0 + 1);
    fake.BindTexture(gl::kTexture2D, names[1]);
    fake.TexImage2D(gl::kTexture2D, 0, gl::kRgba, 2, 1, gl::kRgba, gl::kUnsignedByte, pixels.data());
    fake.TexParameteri(gl::kTexture2D, gl::kTextureMinFilter, 0x2600);
    ASSERT_NE(fake.FindTexture(names[1]), nullptr);
    // Two by one pixels at four bytes each are exactly the eight bytes supplied.
    EXPECT_EQ(fake.FindTexture(names[1])->pixels, pixels);
    EXPECT_EQ(fake.FindTexture(names[1])->width, 2);
    EXPECT_EQ(fake.FindTexture(names[1])->imageCalls, 1);
    EXPECT_EQ(fake.FindTexture(names[1])->parameters.at(gl::kTextureMinFilter), 0x2600);
    // GLES2 converts no format.
    fake.TexImage2D(gl::kTexture2D, 0, gl::kRgba, 2, 1, 0x1907, gl::kUnsignedByte, pixels.data());
    EXPECT_EQ(fake.GetError(), gl::kInvalidOperation);
    // The refused upload is not counted and leaves the earlier image in place.
    EXPECT_EQ(fake.FindTexture(names[1])->imageCalls, 1);
    // A size without pixels makes an image of undefined contents.
    fake.TexImage2D(gl::kTexture2D, 0, gl::kRgba, 8, 8, gl::kRgba, gl::kUnsignedByte, nullptr);
    // The stored pixels are empty although the size is 8 by 8, so code that indexes them has to
    // check for emptiness first.
    EXPECT_TRUE(fake.FindTexture(names[1])->pixels.empty());
    EXPECT_EQ(fake.FindTexture(names[1])->height, 8);

    fake.DeleteTextures(1, &names[1]);
    EXPECT_EQ(fake.FindTexture(names[1]), nullptr);
    EXPECT_EQ(fake.BoundTexture(1), 0u) << "deleting a bound texture unbinds it";
    EXPECT_EQ(fake.GetError(), gl::kNoError);
}

// Compiling is decided by a search for a marker text and linking by which kinds of compiled shader
// are attached; no shader language is parsed.
TEST(RecordingGl, CompilesUnlessTheSourceHoldsTheMarkerAndLinksWithBothKinds) {
    RecordingGl fake;
    fake.FailCompilingSourcesWith("#error", "0:1: #error here");
    // Returns the shader's name whether or not it compiled, so the caller has to ask for the
    // compile status.
    auto make = [&fake](gl::Enum kind, const char* source) {
        const uint32_t shader = fake.CreateShader(kind);
        fake.ShaderSource(shader, source);
        fake.CompileShader(shader);
        return shader;
    };
    const uint32_t vertex = make(gl::kVertexShader, "void main() {}");
    const uint32_t broken = make(gl::kFragmentShader, "#error\nvoid main() {}");
    const uint32_t fragment = make(gl::kFragmentShader, "void main() {}");
    // Starting at -1 shows that the query really wrote its answer, since the answers are 0 and 1.
    int status = -1;
    fake.GetShaderiv(broken, gl::kCompileStatus, &status);
    EXPECT_EQ(status, 0);
    EXPECT_EQ(fake.GetShaderInfoLog(broken), "0:1: #error here");
    fake.GetShaderiv(vertex, gl::kCompileStatus, &status);
    EXPECT_EQ(status, 1);
    EXPECT_EQ(fake.GetShaderInfoLog(vertex), "");

    const uint32_t program = fake.CreateProgram();
    EXPECT_NE(program, vertex) << "shaders and programs share their names";
    fake.AttachShader(program, vertex);
    // The broken shader is attached as the only fragment shader, so the first link has a compiled
    // shader of just one kind.
    fake.AttachShader(program, broken);
    fake.BindAttribLocation(program, 2, "a_texCoord");
    fake.LinkProgram(program);
    fake.GetProgramiv(program, gl::kLinkStatus, &status);
    EXPECT_EQ(status, 0) << "no fragment shader compiled";
    EXPECT_FALSE(fake.GetProgramInfoLog(program).empty());
    // The broken shader stays attached. The second link passes because a compiled shader of each
    // kind is now present.
    fake.AttachShader(program, fragment);
    fake.LinkProgram(program);
    fake.GetProgramiv(program, gl::kLinkStatus, &status);
    EXPECT_EQ(status, 1);
    EXPECT_EQ(fake.FindProgram(program)->attribLocations.at("a_texCoord"), 2u);
    // Failed links count too, hence two.
    EXPECT_EQ(fake.FindProgram(program)->linkCalls, 2);
    // Attribute indexes run from 0 to kAttribs - 1, so kAttribs itself is the first one refused.
    fake.BindAttribLocation(program, RecordingGl::kAttribs, "a_far");
    EXPECT_EQ(fake.GetError(), gl::kInvalidValue);

    fake.UseProgram(program);
    // The program is deleted while in use, and the fake then reports 0 as the current program.
    fake.DeleteProgram(program);
    EXPECT_EQ(fake.Program(), 0u);
    EXPECT_EQ(fake.LivePrograms(), 0u);
    EXPECT_EQ(fake.GetError(), gl::kNoError);
}

// Takes one framebuffer through its states: nothing attached, a texture without a size attached,
// and complete once that texture has an image.
TEST(RecordingGl, FramebuffersAreCompleteWithATextureOfSomeSizeAndDrawsNameTheirs) {
    RecordingGl fake;
    uint32_t framebuffer = 0, texture = 0;
    fake.GenFramebuffers(1, &framebuffer);
    fake.GenTextures(1, &texture);
    EXPECT_EQ(fake.CheckFramebufferStatus(gl::kFramebuffer), gl::kFramebufferComplete) << "the context's own";
    fake.BindFramebuffer(gl::kFramebuffer, framebuffer);
    EXPECT_EQ(fake.CheckFramebufferStatus(gl::kFramebuffer), gl::kFramebufferIncompleteMissingAttachment);
    // The texture has a name but no image yet, so the status moves from a missing attachment to an
    // incomplete one.
    fake.FramebufferTexture2D(gl::kFramebuffer, gl::kColorAttachment0, gl::kTexture2D, texture, 0);
    EXPECT_EQ(fake.CheckFramebufferStatus(gl::kFramebuffer), gl::kFramebufferIncompleteAttachment);
    // Attaching a texture does not bind it, so it must be bound before TexImage2D can give it a
    // size. The framebuffer needs no second attachment afterwards, as its status follows the
    // texture.
    fake.BindTexture(gl::kTexture2D, texture);
    fake.TexImage2D(gl::kTexture2D, 0, gl::kRgba, 4, 2, gl::kRgba, gl::kUnsignedByte, nullptr);
    EXPECT_EQ(fake.CheckFramebufferStatus(gl::kFramebuffer), gl::kFramebufferComplete);
    fake.BlendFuncSeparate(gl::kOne, gl::kOneMinusSrcAlpha, gl::kOne, gl::kZero);
    fake.DrawArrays(gl::kTriangles, 0, 3);
    // Going back to framebuffer 0 between the draws makes the two records differ in their
    // framebuffer.
    fake.BindFramebuffer(gl::kFramebuffer, 0);
    fake.DrawArrays(gl::kTriangles, 0, 3);
    ASSERT_EQ(fake.Draws().size(), 2u);
    EXPECT_EQ(fake.Draws()[0].framebuffer, framebuffer);
    EXPECT_EQ(fake.Draws()[1].framebuffer, 0u);
    EXPECT_EQ(fake.Draws()[0].blendFactors,
              (RecordingGl::BlendFactors{gl::kOne, gl::kOneMinusSrcAlpha, gl::kOne, gl::kZero}));

    // Four by two pixels at four bytes each make 32 bytes. The 0xAB filling proves that the zeros
    // were written by ReadPixels.
    std::vector<uint8_t> read(4 * 2 * 4, 0xAB);
    fake.ReadPixels(0, 0, 4, 2, gl::kRgba, gl::kUnsignedByte, read.data());
    EXPECT_EQ(read, std::vector<uint8_t>(32, 0)) << "nothing is drawn";
    fake.ReadPixels(0, 0, 4, 2, 0x1907, gl::kUnsignedByte, read.data());
    EXPECT_EQ(fake.GetError(), gl::kInvalidOperation);
    fake.DeleteFramebuffers(1, &framebuffer);
    EXPECT_EQ(fake.LiveFramebuffers(), 0u);
}

// Nested guards restore the table that was in use before them, not simply the real one. Each fake
// is declared before its guard, so the guard is destroyed first and no destroyed table stays
// installed.
TEST(GlApi, TheInstalledTableIsTheOneInUse) {
    EXPECT_EQ(&gl::Api(), &gl::RealApi());
    RecordingGl fake;
    {
        gl::ScopedApi installed(fake);
        EXPECT_EQ(&gl::Api(), &fake);
        RecordingGl inner;
        {
            gl::ScopedApi again(inner);
            EXPECT_EQ(&gl::Api(), &inner);
        }
        EXPECT_EQ(&gl::Api(), &fake);
    }
    EXPECT_EQ(&gl::Api(), &gl::RealApi());
}

// Runs against a real driver, and is skipped where no context can be made. The context object is
// held to the end of the test because the calls act on the current context.
TEST(Gles2Api, ReachesTheDriverOfTheCurrentContext) {
    std::string reason;
    auto context = platform::OffscreenContext::Create(&reason);
    if (!context) GTEST_SKIP() << "no off-screen EGL display on this machine: " << reason;
    gl::GlApi& api = gl::RealApi();
    // Drains errors raised before this point, so the checks below see only those of this test.
    while (api.GetError() != gl::kNoError) {
    }
    uint32_t name = 0;
    api.GenBuffers(1, &name);
    EXPECT_NE(name, 0u);
    api.BindBuffer(gl::kArrayBuffer, name);
    const std::vector<uint8_t> data = Bytes({1, 2, 3, 4});
    api.BufferData(gl::kArrayBuffer, 4, data.data(), gl::kStaticDraw);
    EXPECT_EQ(api.GetError(), gl::kNoError);
    // The driver refuses a write past the end as the fake does.
    api.BufferSubData(gl::kArrayBuffer, 2, 4, data.data());
    EXPECT_EQ(api.GetError(), gl::kInvalidValue);
    api.BindBuffer(gl::kArrayBuffer, 0);
    api.DeleteBuffers(1, &name);
    EXPECT_EQ(api.GetError(), gl::kNoError);

    // What the context is: the version string names the GLES kind, the limit is the
    // context's own, an unknown name is refused and leaves the value as it was.
    EXPECT_EQ(api.GetString(gl::kVersion).rfind("OpenGL ES", 0), 0u) << api.GetString(gl::kVersion);
    EXPECT_EQ(api.GetString(gl::kRenderer), context->Renderer());
    int size = -1;
    api.GetIntegerv(gl::kMaxTextureSize, &size);
    // The limit differs between drivers, so it is compared with the context's own answer instead
    // of a fixed number.
    EXPECT_EQ(size, context->MaxTextureSize());
    // An unlikely start value shows that the refused query wrote nothing.
    int untouched = -7;
    api.GetIntegerv(0x1234, &untouched);
    EXPECT_EQ(untouched, -7);
    EXPECT_EQ(api.GetError(), gl::kInvalidEnum);
}

// Integers and strings treat unknown names differently: an integer query raises an error and
// leaves the output alone, while a string query answers an empty text.
TEST(RecordingGl, AnswersTheContextsIntegersAndStringsAsSet) {
    RecordingGl fake;
    int value = -1;
    fake.GetIntegerv(gl::kMaxTextureSize, &value);
    // This is the fake's default, in force until SetInteger replaces it.
    EXPECT_EQ(value, 4096);
    fake.SetInteger(gl::kMaxTextureSize, 2048);
    fake.GetIntegerv(gl::kMaxTextureSize, &value);
    EXPECT_EQ(value, 2048);
    EXPECT_EQ(fake.GetError(), gl::kNoError);
    fake.GetIntegerv(0x1234, &value);
    EXPECT_EQ(value, 2048) << "a name never set leaves the value";
    EXPECT_EQ(fake.GetError(), gl::kInvalidEnum);
    EXPECT_EQ(fake.GetString(gl::kRenderer), "recording GL");
    fake.SetString(gl::kRenderer, "");
    EXPECT_EQ(fake.GetString(gl::kRenderer), "") << "as with no context current";
    EXPECT_EQ(fake.GetString(0x1234), "");
}

// Checks failure reports first, then renders a clear into a texture and reads it back, which shows
// that the real table passes arguments and results through unchanged.
TEST(Gles2Api, BuildsProgramsAndFramebuffersAndReadsPixelsBack) {
    std::string reason;
    auto context = platform::OffscreenContext::Create(&reason);
    if (!context) GTEST_SKIP() << "no off-screen EGL display on this machine: " << reason;
    gl::GlApi& api = gl::RealApi();
    while (api.GetError() != gl::kNoError) {
    }
    const uint32_t shader = api.CreateShader(gl::kFragmentShader);
    // The undeclared name makes compilation fail. The log's wording belongs to the driver, so only
    // that name is looked for in it.
    api.ShaderSource(shader, "void main() { gl_FragColor = undeclared; }");
    api.CompileShader(shader);
    int status = -1;
    api.GetShaderiv(shader, gl::kCompileStatus, &status);
    EXPECT_EQ(status, 0);
    EXPECT_NE(api.GetShaderInfoLog(shader).find("undeclared"), std::string::npos) << api.GetShaderInfoLog(shader);
    api.DeleteShader(shader);
    const uint32_t program = api.CreateProgram();
    api.LinkProgram(program);
    api.GetProgramiv(program, gl::kLinkStatus, &status);
    EXPECT_EQ(status, 0) << "a program of no shaders";
    EXPECT_FALSE(api.GetProgramInfoLog(program).empty());
    api.DeleteProgram(program);

    uint32_t texture = 0, framebuffer = 0;
    api.GenTextures(1, &texture);
    api.BindTexture(gl::kTexture2D, texture);
    // The null pointer still allocates storage of 4 by 2, without which the framebuffer would not
    // be complete.
    api.TexImage2D(gl::kTexture2D, 0, gl::kRgba, 4, 2, gl::kRgba, gl::kUnsignedByte, nullptr);
    api.GenFramebuffers(1, &framebuffer);
    api.BindFramebuffer(gl::kFramebuffer, framebuffer);
    api.FramebufferTexture2D(gl::kFramebuffer, gl::kColorAttachment0, gl::kTexture2D, texture, 0);
    EXPECT_EQ(api.CheckFramebufferStatus(gl::kFramebuffer), gl::kFramebufferComplete);
    api.ClearColor(1.0f, 0.0f, 0.0f, 1.0f);
    api.Clear(gl::kColorBufferBit);
    api.Finish();
    std::vector<uint8_t> read(4 * 2 * 4, 0);
    // With an alignment of 1, rows are packed without padding, so the 32-byte buffer fits whatever
    // the row length.
    api.PixelStorei(gl::kPackAlignment, 1);
    api.ReadPixels(0, 0, 4, 2, gl::kRgba, gl::kUnsignedByte, read.data());
    EXPECT_EQ(read[0], 255);
    EXPECT_EQ(read[1], 0);
    // Byte 31 is the alpha of the last pixel, 7 * 4 + 3, so the clear reached the far corner as
    // well as the first pixel.
    EXPECT_EQ(read[31], 255);
    EXPECT_EQ(api.GetError(), gl::kNoError);
    api.BindFramebuffer(gl::kFramebuffer, 0);
    api.DeleteFramebuffers(1, &framebuffer);
    api.DeleteTextures(1, &texture);
}

}  // namespace
