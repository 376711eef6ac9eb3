// The bitmap-font label: widths and heights from the font's metrics, glyph quads from
// advances, offsets and kerning, the same layout from UTF-8 and wide text, line breaks,
// wrapping at a width, alignment, characters the font lacks, and a label without a
// font. The fixture font (tests/data/fonts/tiny.fnt) has a line height of 10 and:
//   ' ' advance 3;  'A' 6 wide, advance 7;  'B' 5 wide at offset 1, advance 6;
//   'f' 4 wide, advance 3 (its ink overhangs);  'g' 5 x 7, 3 down, advance 6;
//   U+0416 8 wide, advance 9;  U+1F600 8 wide at offset 1, advance 10;
//   kerning A then B -2, U+0416 then A +1.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "platform/FileUtils.h"
#include "platform/Utf8.h"
#include "platform/engine/BitmapFontCache.h"
#include "platform/engine/Director.h"
#include "platform/engine/LabelBMFont.h"
#include "support/Files.h"
#include "support/LogCapture.h"
#include "support/TempDir.h"

namespace {

using engine::LabelBMFont;
using engine::TextAlignment;
using testing_support::LogCapture;

constexpr const char* kFont = "fonts/tiny";

class LabelTest : public ::testing::Test {
protected:
    void SetUp() override {
        ResetAll();
        platform::FileUtils::Instance().SetResourceRoot(testing_support::FixturePath(""));
    }
    void TearDown() override { ResetAll(); }
    static void ResetAll() {
        engine::BitmapFontCache::Instance().RemoveAllFonts();
        engine::Director::Instance().Reset();
        platform::FileUtils::Instance().Reset();
    }
};

std::string Utf8(char32_t c) {
    std::string out;
    platform::utf8::Encode(std::wstring(1, static_cast<wchar_t>(c)), out);
    return out;
}

// Each line's glyphs as "character@left" in points, lines found from where the quads
// stand below the label's top.
std::vector<std::string> Lines(const LabelBMFont& label) {
    std::vector<std::string> lines(label.LineCount());
    const float lineHeight = static_cast<float>(label.Font()->LineHeight()) / static_cast<float>(label.Font()->Scale());
    for (const engine::GlyphQuad& q : label.Quads()) {
        const float below = label.GetContentSize().height - (q.destination.origin.y + q.destination.size.height);
        const auto line = static_cast<size_t>(std::floor(below / lineHeight));
        if (line >= lines.size()) {
            ADD_FAILURE() << "a quad below the label";
            continue;
        }
        char left[32];
        std::snprintf(left, sizeof left, "%g", q.destination.origin.x);
        lines[line] += (lines[line].empty() ? "" : " ") + Utf8(q.character) + "@" + left;
    }
    return lines;
}

struct SizeCase {
    const char* text;
    float width, height;
};

TEST_F(LabelTest, TheSizeComesFromTheFontsMetrics) {
    const SizeCase cases[] = {
        {"A", 7, 10},      {"AB", 11, 10},  // kerned together by 2
        {"BA", 13, 10},    {"A B", 16, 10},
        {"f", 4, 10},  // the ink reaches past the advance
        {"fA", 10, 10},    {"\xD0\x96\xF0\x9F\x98\x80", 19, 10},
        {"A\nBB", 12, 20}, {"A\n", 7, 20},
        {"\n\n", 0, 30},   {"A\r", 7, 10},  // a carriage return takes no room
        {"", 0, 0},
    };
    for (const SizeCase& c : cases) {
        SCOPED_TRACE(testing::PrintToString(std::string(c.text)));
        LogCapture log;
        const auto label = LabelBMFont::Create(c.text, kFont);
        EXPECT_EQ(label->GetContentSize(), (engine::Size{c.width, c.height}));
        EXPECT_EQ(log.Problems(), 0u) << log.Dump();
    }
}

TEST_F(LabelTest, GlyphQuadsCutThePageAndStandOnTheirLines) {
    const auto label = LabelBMFont::Create("Ag\nB", kFont);
    ASSERT_EQ(label->Quads().size(), 3u);
    ASSERT_EQ(label->GetContentSize(), (engine::Size{13, 20}));
    const engine::GlyphQuad expected[] = {
        // y counts up from the label's bottom: the first line's tops are at 20.
        {U'A', 0, {{0, 0}, {6, 8}}, {{0, 12}, {6, 8}}},
        {U'g', 0, {{24, 0}, {5, 7}}, {{7, 10}, {5, 7}}},  // 3 below the line's top
        {U'B', 0, {{8, 0}, {5, 8}}, {{1, 2}, {5, 8}}},
    };
    for (size_t i = 0; i < 3; ++i) EXPECT_EQ(label->Quads()[i], expected[i]) << i;
    EXPECT_EQ(label->LineCount(), 2u);
    // Spaces have no picture and no quad, but move the pen.
    label->SetString("A B");
    EXPECT_EQ(Lines(*label), std::vector<std::string>{"A@0 B@11"});
}

TEST_F(LabelTest, Utf8AndWideTextGiveTheSameLayout) {
    struct Case {
        std::string utf8;
        std::u32string u32;
        std::wstring wide;
    };
    const Case cases[] = {
        {"AB", U"AB", L"AB"},
        {"\xD0\x96"
         "A\n\xF0\x9F\x98\x80"
         "f g",
         U"\u0416A\n\U0001F600f g", L"\u0416A\n\U0001F600f g"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.utf8);
        const auto fromUtf8 = LabelBMFont::Create(c.utf8, kFont, 30.0f, TextAlignment::kCenter);
        const auto fromU32 = LabelBMFont::Create("", kFont, 30.0f, TextAlignment::kCenter);
        fromU32->SetString(c.u32);
        const auto fromWide = LabelBMFont::Create("", kFont, 30.0f, TextAlignment::kCenter);
        fromWide->SetString(c.wide);
        ASSERT_FALSE(fromUtf8->Quads().empty());
        EXPECT_EQ(fromU32->Quads(), fromUtf8->Quads());
        EXPECT_EQ(fromWide->Quads(), fromUtf8->Quads());
        EXPECT_EQ(fromWide->GetContentSize(), fromUtf8->GetContentSize());
        EXPECT_EQ(fromWide->Text(), c.u32);
        EXPECT_EQ(fromWide->GetString(), c.utf8);
    }
    // The character beyond 16 bits is laid out whole, not as its low half.
    const auto label = LabelBMFont::Create("\xF0\x9F\x98\x80", kFont);
    ASSERT_EQ(label->Quads().size(), 1u);
    EXPECT_EQ(label->Quads()[0].character, U'\U0001F600');
    // Wide values that are no character show as U+FFFD, which this font lacks.
    label->SetString(std::wstring{L'A', static_cast<wchar_t>(0xD800), static_cast<wchar_t>(0x110000)});
    EXPECT_EQ(label->Text(), (std::u32string{U'A', U'\uFFFD', U'\uFFFD'}));
    EXPECT_EQ(label->GetContentSize().width, 7);
}

struct WrapCase {
    const char* what;
    float width;
    const char* text;
    std::vector<std::string> lines;
};

TEST_F(LabelTest, AWidthWrapsAtTheLastSpaceThatFitsAndInsideOnlyTooLongWords) {
    const WrapCase cases[] = {
        {"fits exactly", 17, "A A A", {"A@0 A@10", "A@0"}},
        {"one short", 16, "A A A", {"A@0", "A@0", "A@0"}},
        {"a run of spaces goes with the break", 9, "A   B", {"A@0", "B@1"}},
        {"a long word breaks where it overflows", 15, "AAAA", {"A@0 A@7", "A@0 A@7"}},
        {"a break keeps the word whole", 21, "A AAA", {"A@0", "A@0 A@7 A@14"}},
        {"line feeds still break", 100, "A\nA A", {"A@0", "A@0 A@10"}},
        {"a glyph wider than the width stands alone", 5, "\xD0\x96\xD0\x96", {"\xD0\x96@0", "\xD0\x96@0"}},
        {"overhanging ink counts", 10, "Af", {"A@0", "f@0"}},
        {"no width, no wrap", 0, "A A A A A A", {"A@0 A@10 A@20 A@30 A@40 A@50"}},
    };
    for (const WrapCase& c : cases) {
        SCOPED_TRACE(c.what);
        const auto label = LabelBMFont::Create(c.text, kFont, c.width);
        EXPECT_EQ(Lines(*label), c.lines);
        const float width = c.width > 0 ? c.width : label->GetContentSize().width;
        EXPECT_EQ(label->GetContentSize(), (engine::Size{width, 10.0f * static_cast<float>(c.lines.size())}));
    }
}

struct AlignCase {
    TextAlignment alignment;
    float width;
    std::vector<std::string> lines;
};

TEST_F(LabelTest, LinesAlignInTheLabelOnWholePixels) {
    // "A" is 7 wide, "AB" 11.
    const AlignCase cases[] = {
        {TextAlignment::kLeft, 0, {"A@0", "A@0 B@6"}},     {TextAlignment::kCenter, 0, {"A@2", "A@0 B@6"}},
        {TextAlignment::kRight, 0, {"A@4", "A@0 B@6"}},    {TextAlignment::kCenter, 20, {"A@6", "A@4 B@10"}},
        {TextAlignment::kRight, 20, {"A@13", "A@9 B@15"}},
    };
    for (const AlignCase& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.alignment));
        SCOPED_TRACE(c.width);
        const auto label = LabelBMFont::Create("A\nAB", kFont, c.width, c.alignment);
        EXPECT_EQ(Lines(*label), c.lines);
    }
    // Changing the alignment or the width lays the text out again.
    const auto label = LabelBMFont::Create("A\nAB", kFont);
    const unsigned before = label->Revision();
    label->SetAlignment(TextAlignment::kRight);
    EXPECT_EQ(Lines(*label), (std::vector<std::string>{"A@4", "A@0 B@6"}));
    label->SetWidth(20);
    EXPECT_EQ(Lines(*label), (std::vector<std::string>{"A@13", "A@9 B@15"}));
    EXPECT_EQ(label->GetContentSize().width, 20);
    EXPECT_GT(label->Revision(), before + 1);
}

TEST_F(LabelTest, LackingGlyphsAreLeftOutAndReportedOnlyInTheTestAllGlyphsMode) {
    LogCapture log;
    const auto label = LabelBMFont::Create("A?Z?B", kFont);
    // Left out as if not there: A and B stay kerned.
    EXPECT_EQ(Lines(*label), std::vector<std::string>{"A@0 B@6"});
    EXPECT_EQ(label->GetContentSize().width, 11);
    EXPECT_EQ(log.Records().size(), 0u) << log.Dump();

    label->SetTestAllGlyphs(true);  // reports the text there is at once
    ASSERT_TRUE(label->IsTestAllGlyphs());
    EXPECT_EQ(log.Records().size(), 2u) << log.Dump();
    EXPECT_TRUE(log.Logged(logkit::LEVEL_WARN, "engine_core", "bitmap font fonts/tiny has no glyph for U+003F"));
    EXPECT_TRUE(log.Logged(logkit::LEVEL_WARN, "engine_core", "bitmap font fonts/tiny has no glyph for U+005A"));

    log.Clear();
    label->SetString("\xE4\xB8\x80 AB \xFF\n\xE4\xB8\x80");  // also wrapped lines and a broken byte
    EXPECT_EQ(log.Records().size(), 2u) << log.Dump();
    EXPECT_TRUE(log.Logged(logkit::LEVEL_WARN, "engine_core", "bitmap font fonts/tiny has no glyph for U+4E00"));
    EXPECT_TRUE(log.Logged(logkit::LEVEL_WARN, "engine_core", "bitmap font fonts/tiny has no glyph for U+FFFD"));

    log.Clear();
    label->SetWidth(8);
    EXPECT_EQ(log.Records().size(), 2u) << log.Dump();
    label->SetTestAllGlyphs(false);
    log.Clear();
    label->SetString("?");
    EXPECT_EQ(log.Records().size(), 0u) << log.Dump();
}

TEST_F(LabelTest, WithoutItsFontALabelShowsNothingAndHasNoSize) {
    LogCapture log;
    const auto label = LabelBMFont::Create("AB", "fonts/none");
    EXPECT_EQ(label->Font(), nullptr);
    EXPECT_TRUE(label->Quads().empty());
    EXPECT_EQ(label->GetContentSize(), engine::Size{});
    EXPECT_EQ(label->LineCount(), 0u);
    ASSERT_EQ(log.Records().size(), 1u) << log.Dump();
    EXPECT_EQ(log.Records()[0].message, "bitmap font fonts/none not found");
    EXPECT_EQ(log.Records()[0].level, logkit::LEVEL_ERROR);

    // The text is kept, the font is not asked for again by a second label.
    label->SetString("ABAB");
    label->SetTestAllGlyphs(true);
    EXPECT_TRUE(label->Quads().empty());
    const auto other = LabelBMFont::Create("A", "fonts/none");
    EXPECT_EQ(other->GetContentSize(), engine::Size{});
    EXPECT_EQ(log.Records().size(), 1u) << log.Dump();

    // Given a font, the label shows its text.
    label->SetFntFile(kFont);
    EXPECT_EQ(label->GetContentSize(), (engine::Size{22, 10}));
    EXPECT_EQ(label->Quads().size(), 4u);
    label->SetFntFile("");
    EXPECT_EQ(label->GetContentSize(), engine::Size{});
    EXPECT_EQ(LabelBMFont::Create()->GetContentSize(), engine::Size{});
}

TEST_F(LabelTest, AFontOfAnotherScaleLaysOutAtTheSameSizeInPoints) {
    testing_support::TempDir root;
    root.Write("fonts/tiny_2x.fnt", testing_support::ReadFile(testing_support::FixturePath("fonts/tiny.fnt")));
    root.Write("fonts/tiny.png", testing_support::ReadFile(testing_support::FixturePath("fonts/tiny.png")));
    platform::FileUtils::Instance().SetResourceRoot(root.Path().string());
    engine::Director::Instance().SetContentScaleFactor(2.0f);
    // The fixture's pixels, as a 2x font: every point is two of them, and a width in
    // points wraps at twice its pixels.
    const auto label = LabelBMFont::Create("Ag A", kFont, 8.0f);
    ASSERT_NE(label->Font(), nullptr);
    EXPECT_EQ(label->Font()->Scale(), 2);
    EXPECT_EQ(label->GetContentSize(), (engine::Size{8, 10}));
    ASSERT_EQ(label->Quads().size(), 3u);
    EXPECT_EQ(label->Quads()[1].source, (engine::Rect{{24, 0}, {5, 7}}));
    EXPECT_EQ(label->Quads()[1].destination, (engine::Rect{{3.5f, 5}, {2.5f, 3.5f}}));
    EXPECT_EQ(Lines(*label), (std::vector<std::string>{"A@0 g@3.5", "A@0"}));
}

}  // namespace
