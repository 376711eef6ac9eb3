// The bitmap-font label drawn: the glyph quads of a label in each baked font, drawn
// from the font's pages by a tiny GLES2 painter on the real off-screen context, must be
// exactly the picture the quads describe (each glyph's page pixels copied to its place,
// composited in order), so a quad that cuts the wrong part of the page, flips it or
// stands in the wrong place shows. The pictures are left under
// <build>/test-output/labels/ (with an enlarged copy) for a person to read.
#include <gtest/gtest.h>

#include <GLES2/gl2.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "platform/FileUtils.h"
#include "platform/OffscreenContext.h"
#include "platform/engine/BitmapFontCache.h"
#include "platform/engine/Director.h"
#include "platform/engine/LabelBMFont.h"
#include "platform/engine/TextureCache.h"
#include "support/LogCapture.h"
#include "support/Png.h"

namespace {

using engine::LabelBMFont;
using testing_support::RgbaImage;

struct Colour {
    uint8_t r, g, b;
};
constexpr Colour kBackground{28, 32, 46};
constexpr Colour kInk{250, 236, 200};

const char* const kVertexShader = R"(
attribute vec2 a_position;
attribute vec2 a_texCoord;
uniform vec2 u_viewSize;
varying vec2 v_texCoord;
void main() {
    gl_Position = vec4(a_position / u_viewSize * 2.0 - 1.0, 0.0, 1.0);
    v_texCoord = a_texCoord;
}
)";
const char* const kFragmentShader = R"(
#ifdef GL_FRAGMENT_PRECISION_HIGH
precision highp float;
#else
precision mediump float;
#endif
uniform sampler2D u_page;
uniform vec3 u_ink;
varying vec2 v_texCoord;
void main() {
    gl_FragColor = vec4(u_ink, texture2D(u_page, v_texCoord).a);
}
)";

GLuint Compile(GLenum kind, const char* source, std::string& why) {
    const GLuint shader = glCreateShader(kind);
    glShaderSource(shader, 1, &source, nullptr);
    glCompileShader(shader);
    GLint ok = 0;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char log[512] = {};
        glGetShaderInfoLog(shader, sizeof log, nullptr, log);
        why = std::string("shader: ") + log;
    }
    return shader;
}

// Draws the label's quads, one point being pixelsPerPoint pixels, into a picture of
// the label's size; false with why when GL refuses a step.
bool Paint(const LabelBMFont& label, float pixelsPerPoint, RgbaImage& out, std::string& why) {
    const int w = static_cast<int>(std::ceil(label.GetContentSize().width * pixelsPerPoint));
    const int h = static_cast<int>(std::ceil(label.GetContentSize().height * pixelsPerPoint));
    if (w <= 0 || h <= 0) return (why = "the label has no size"), false;

    std::vector<GLuint> pages;
    for (const std::string& page : label.Font()->Pages()) {
        const auto texture = engine::TextureCache::Instance().AddImage(page);
        if (!texture || !texture->UploadToGL()) return (why = "page " + page + " does not upload"), false;
        pages.push_back(texture->Name());
    }

    GLuint target = 0, fbo = 0;
    glGenTextures(1, &target);
    glBindTexture(GL_TEXTURE_2D, target);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    glGenFramebuffers(1, &fbo);
    glBindFramebuffer(GL_FRAMEBUFFER, fbo);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, target, 0);
    const bool complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;

    const GLuint vs = Compile(GL_VERTEX_SHADER, kVertexShader, why);
    const GLuint fs = Compile(GL_FRAGMENT_SHADER, kFragmentShader, why);
    const GLuint program = glCreateProgram();
    glAttachShader(program, vs);
    glAttachShader(program, fs);
    glBindAttribLocation(program, 0, "a_position");
    glBindAttribLocation(program, 1, "a_texCoord");
    glLinkProgram(program);
    GLint linked = 0;
    glGetProgramiv(program, GL_LINK_STATUS, &linked);

    if (complete && linked) {
        glViewport(0, 0, w, h);
        glClearColor(kBackground.r / 255.0f, kBackground.g / 255.0f, kBackground.b / 255.0f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT);
        glEnable(GL_BLEND);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        glUseProgram(program);
        glUniform2f(glGetUniformLocation(program, "u_viewSize"), static_cast<float>(w), static_cast<float>(h));
        glUniform3f(glGetUniformLocation(program, "u_ink"), kInk.r / 255.0f, kInk.g / 255.0f, kInk.b / 255.0f);
        glUniform1i(glGetUniformLocation(program, "u_page"), 0);
        glActiveTexture(GL_TEXTURE0);
        const auto pw = static_cast<float>(label.Font()->PageWidth());
        const auto ph = static_cast<float>(label.Font()->PageHeight());
        // In label order, so overlapping glyphs blend as the quads are listed.
        for (const engine::GlyphQuad& q : label.Quads()) {
            const engine::Rect& d = q.destination;
            const engine::Rect& s = q.source;
            const float x0 = d.origin.x * pixelsPerPoint, y0 = d.origin.y * pixelsPerPoint;
            const float x1 = x0 + d.size.width * pixelsPerPoint, y1 = y0 + d.size.height * pixelsPerPoint;
            // The page's rows run down from its top, the label's y up from its bottom.
            const float u0 = s.origin.x / pw, u1 = (s.origin.x + s.size.width) / pw;
            const float vTop = s.origin.y / ph, vBottom = (s.origin.y + s.size.height) / ph;
            const float vertices[] = {x0, y0, u0, vBottom, x1, y0, u1, vBottom, x1, y1, u1, vTop,
                                      x0, y0, u0, vBottom, x1, y1, u1, vTop,    x0, y1, u0, vTop};
            glBindTexture(GL_TEXTURE_2D, pages[static_cast<size_t>(q.page)]);
            glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 4 * sizeof(float), vertices);
            glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, 4 * sizeof(float), vertices + 2);
            glEnableVertexAttribArray(0);
            glEnableVertexAttribArray(1);
            glDrawArrays(GL_TRIANGLES, 0, 6);
        }
        out.width = w;
        out.height = h;
        out.pixels.assign(static_cast<size_t>(w) * h * 4, 0);
        std::vector<uint8_t> rows(out.pixels.size());
        glReadPixels(0, 0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, rows.data());
        for (int y = 0; y < h; ++y)  // GL's first row is the bottom one
            std::copy_n(&rows[static_cast<size_t>(h - 1 - y) * w * 4], w * 4, out.At(0, y));
    } else if (why.empty()) {
        why = complete ? "the program does not link" : "the framebuffer is incomplete";
    }
    const GLenum error = glGetError();
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glDeleteFramebuffers(1, &fbo);
    glDeleteTextures(1, &target);
    glDeleteProgram(program);
    glDeleteShader(vs);
    glDeleteShader(fs);
    if (error != GL_NO_ERROR && why.empty()) why = "GL error " + std::to_string(error);
    return complete && linked && error == GL_NO_ERROR;
}

// What the quads describe: each glyph's page pixels, one page pixel a picture pixel,
// composited over the background in the label's order.
RgbaImage Reference(const LabelBMFont& label, const RgbaImage& page, float pixelsPerPoint) {
    RgbaImage out;
    out.width = static_cast<int>(std::ceil(label.GetContentSize().width * pixelsPerPoint));
    out.height = static_cast<int>(std::ceil(label.GetContentSize().height * pixelsPerPoint));
    out.pixels.resize(static_cast<size_t>(out.width) * out.height * 4);
    for (int y = 0; y < out.height; ++y)
        for (int x = 0; x < out.width; ++x) {
            uint8_t* p = out.At(x, y);
            p[0] = kBackground.r, p[1] = kBackground.g, p[2] = kBackground.b, p[3] = 255;
        }
    for (const engine::GlyphQuad& q : label.Quads()) {
        const int left = static_cast<int>(std::lround(q.destination.origin.x * pixelsPerPoint));
        const int top =
            out.height -
            static_cast<int>(std::lround((q.destination.origin.y + q.destination.size.height) * pixelsPerPoint));
        for (int j = 0; j < static_cast<int>(q.source.size.height); ++j)
            for (int i = 0; i < static_cast<int>(q.source.size.width); ++i) {
                const int x = left + i, y = top + j;
                if (x < 0 || y < 0 || x >= out.width || y >= out.height) continue;
                const float a =
                    page.At(static_cast<int>(q.source.origin.x) + i, static_cast<int>(q.source.origin.y) + j)[3] /
                    255.0f;
                uint8_t* p = out.At(x, y);
                p[0] = static_cast<uint8_t>(std::lround(kInk.r * a + p[0] * (1 - a)));
                p[1] = static_cast<uint8_t>(std::lround(kInk.g * a + p[1] * (1 - a)));
                p[2] = static_cast<uint8_t>(std::lround(kInk.b * a + p[2] * (1 - a)));
            }
    }
    return out;
}

RgbaImage Enlarged(const RgbaImage& image, int times) {
    RgbaImage out;
    out.width = image.width * times;
    out.height = image.height * times;
    out.pixels.resize(static_cast<size_t>(out.width) * out.height * 4);
    for (int y = 0; y < out.height; ++y)
        for (int x = 0; x < out.width; ++x) std::copy_n(image.At(x / times, y / times), 4, out.At(x, y));
    return out;
}

struct RenderCase {
    const char* picture;
    const char* font;
    float contentScale;
    float width;
    engine::TextAlignment alignment;
};

void PrintTo(const RenderCase& c, std::ostream* os) {
    *os << c.picture;
}

class LabelRender : public ::testing::TestWithParam<RenderCase> {
protected:
    void SetUp() override {
        ResetAll();
        platform::FileUtils::Instance().AddResourceRoot(VD_GENERATED_DIR);
    }
    void TearDown() override { ResetAll(); }
    static void ResetAll() {
        engine::BitmapFontCache::Instance().RemoveAllFonts();
        engine::TextureCache::Instance().RemoveAllTextures();
        engine::Director::Instance().Reset();
        platform::FileUtils::Instance().Reset();
    }
};

// Latin, Latin-1, Latin Extended-A and Cyrillic, as the language files use them.
constexpr const char* kText =
    "Vendaria \xE2\x80\x94 Zakl\xC3\xADna\xC4\x8D, \xC5\x81\xC3\xB3"
    "d\xC5\xBA, Stra\xC3\x9F"
    "e\n"
    "\xD0\xA9\xD0\xB8\xD1\x82 \xD0\xB8 \xD0\xBC\xD0\xB5\xD1\x87: 1234 AVATAR Wolf";

TEST_P(LabelRender, TheDrawnQuadsAreThePictureTheyDescribe) {
    const RenderCase& c = GetParam();
    std::string reason;
    auto context = platform::OffscreenContext::Create(&reason);
    if (!context) GTEST_SKIP() << "no off-screen EGL display on this machine: " << reason;

    engine::Director::Instance().SetContentScaleFactor(c.contentScale);
    testing_support::LogCapture log;
    const auto label = LabelBMFont::Create(kText, c.font, c.width, c.alignment);
    label->SetTestAllGlyphs(true);
    ASSERT_NE(label->Font(), nullptr) << log.Dump();
    EXPECT_EQ(log.Problems(), 0u) << log.Dump();
    ASSERT_EQ(static_cast<float>(label->Font()->Scale()), c.contentScale);
    ASSERT_EQ(label->Font()->Pages().size(), 1u);

    RgbaImage drawn;
    ASSERT_TRUE(Paint(*label, c.contentScale, drawn, reason)) << reason;
    RgbaImage page;
    ASSERT_TRUE(testing_support::ReadPng(label->Font()->Pages()[0], page));
    const RgbaImage expected = Reference(*label, page, c.contentScale);
    ASSERT_EQ(drawn.width, expected.width);
    ASSERT_EQ(drawn.height, expected.height);

    const std::string out = std::string(VD_TEST_OUTPUT_DIR) + "/labels/" + c.picture;
    EXPECT_TRUE(testing_support::WritePng(out + ".png", drawn));
    EXPECT_TRUE(testing_support::WritePng(out + "-x3.png", Enlarged(drawn, 3)));

    size_t inked = 0, wrong = 0;
    for (int y = 0; y < drawn.height; ++y)
        for (int x = 0; x < drawn.width; ++x) {
            const uint8_t* a = drawn.At(x, y);
            const uint8_t* b = expected.At(x, y);
            if (b[0] != kBackground.r) ++inked;
            for (int k = 0; k < 3; ++k)
                if (std::abs(a[k] - b[k]) > 2) {
                    if (++wrong <= 5) ADD_FAILURE() << "pixel " << x << "," << y << " differs in channel " << k;
                    break;
                }
        }
    EXPECT_EQ(wrong, 0u) << out << ".png";

    // Letters and digits with flat feet stand on their line's baseline, as the font's
    // metrics place it: the ink of each ends on the row above it.
    const int lineHeight = label->Font()->LineHeight(), base = label->Font()->Base();
    const std::u32string flat = U"ZATR124";
    size_t standing = 0;
    for (const engine::GlyphQuad& q : label->Quads()) {
        if (flat.find(q.character) == std::u32string::npos) continue;
        const int left = static_cast<int>(std::lround(q.destination.origin.x * c.contentScale));
        const int top =
            drawn.height -
            static_cast<int>(std::lround((q.destination.origin.y + q.destination.size.height) * c.contentScale));
        const int line = top / lineHeight;
        int lowest = -1;
        for (int y = line * lineHeight; y < std::min(drawn.height, (line + 1) * lineHeight); ++y)
            for (int x = left; x < left + static_cast<int>(q.source.size.width); ++x)
                if (drawn.At(x, y)[0] > (kBackground.r + kInk.r) / 2) lowest = y;
        EXPECT_EQ(lowest, line * lineHeight + base - 1) << "U+" << std::hex << static_cast<unsigned>(q.character);
        ++standing;
    }
    EXPECT_GE(standing, 7u);
    // A good part of the picture is text: the quads drew something real.
    EXPECT_GT(inked * 20, static_cast<size_t>(drawn.width) * drawn.height) << out << ".png";
}

INSTANTIATE_TEST_SUITE_P(
    Fonts, LabelRender,
    ::testing::Values(RenderCase{"scumm-8_1x", "fonts/scumm-8", 1.0f, 0.0f, engine::TextAlignment::kLeft},
                      RenderCase{"scumm-10_1x", "fonts/scumm-10", 1.0f, 0.0f, engine::TextAlignment::kLeft},
                      RenderCase{"font-14_1x_wrapped", "fonts/font-14.fnt", 1.0f, 150.0f,
                                 engine::TextAlignment::kCenter},
                      RenderCase{"font-14_2x", "fonts/font-14", 2.0f, 0.0f, engine::TextAlignment::kRight}),
    [](const ::testing::TestParamInfo<RenderCase>& info) {
        std::string name;
        for (const char* p = info.param.picture; *p; ++p)
            if (std::isalnum(static_cast<unsigned char>(*p))) name += *p;
        return name;
    });

}  // namespace
