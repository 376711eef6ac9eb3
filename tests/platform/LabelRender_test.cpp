// The bitmap-font label drawn: a label in each baked font, drawn from the font's pages
// by the engine renderer on the real off-screen context, must be exactly the picture
// its glyph quads describe (each glyph's page pixels copied to its place,
// composited in order), so a quad that cuts the wrong part of the page, flips it or
// stands in the wrong place shows. The pictures are left under
// <build>/test-output/labels/ (with an enlarged copy) for a person to read.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "platform/FileUtils.h"
#include "platform/engine/BitmapFontCache.h"
#include "platform/engine/Director.h"
#include "platform/engine/LabelBMFont.h"
#include "platform/engine/TextureCache.h"
#include "platform/render/Image.h"
#include "platform/render/OffscreenRenderer.h"
#include "support/LogCapture.h"

namespace {

using engine::LabelBMFont;
using render::Image;

struct Colour {
    uint8_t r, g, b;
};
constexpr Colour kBackground{28, 32, 46};
constexpr Colour kInk{250, 236, 200};

// Draws the label with the engine renderer, its ink the label's colour, one point
// being pixelsPerPoint pixels, into a picture of the label's size; false with why when
// that fails.
bool Paint(render::OffscreenRenderer& offscreen, LabelBMFont& label, float pixelsPerPoint, Image& out,
           std::string& why) {
    const int w = static_cast<int>(std::ceil(label.GetContentSize().width * pixelsPerPoint));
    const int h = static_cast<int>(std::ceil(label.GetContentSize().height * pixelsPerPoint));
    if (w <= 0 || h <= 0) return (why = "the label has no size"), false;
    label.SetColor(engine::Color3B{kInk.r, kInk.g, kInk.b});
    label.SetAnchorPoint(engine::Point{0, 0});
    label.SetPosition(engine::Point{0, 0});
    std::optional<Image> picture =
        offscreen.Render(label, w, h, render::Rgba{kBackground.r, kBackground.g, kBackground.b, 255});
    if (!picture) return (why = "the renderer drew no picture"), false;
    out = std::move(*picture);
    return true;
}

// What the quads describe: each glyph's page pixels, one page pixel a picture pixel,
// composited over the background in the label's order.
Image Reference(const LabelBMFont& label, const Image& page, float pixelsPerPoint) {
    Image out;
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

Image Enlarged(const Image& image, int times) {
    Image out;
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
    auto offscreen = render::OffscreenRenderer::Create(&reason);
    if (!offscreen) GTEST_SKIP() << "no off-screen EGL display on this machine: " << reason;

    engine::Director::Instance().SetContentScaleFactor(c.contentScale);
    testing_support::LogCapture log;
    const auto label = LabelBMFont::Create(kText, c.font, c.width, c.alignment);
    label->SetTestAllGlyphs(true);
    ASSERT_NE(label->Font(), nullptr) << log.Dump();
    EXPECT_EQ(log.Problems(), 0u) << log.Dump();
    ASSERT_EQ(static_cast<float>(label->Font()->Scale()), c.contentScale);
    ASSERT_EQ(label->Font()->Pages().size(), 1u);

    Image drawn;
    ASSERT_TRUE(Paint(*offscreen, *label, c.contentScale, drawn, reason)) << reason;
    Image page;
    ASSERT_TRUE(render::ReadPng(label->Font()->Pages()[0], page));
    const Image expected = Reference(*label, page, c.contentScale);
    ASSERT_EQ(drawn.width, expected.width);
    ASSERT_EQ(drawn.height, expected.height);

    const std::string out = std::string(VD_TEST_OUTPUT_DIR) + "/labels/" + c.picture;
    EXPECT_TRUE(render::WritePng(out + ".png", drawn));
    EXPECT_TRUE(render::WritePng(out + "-x3.png", Enlarged(drawn, 3)));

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
