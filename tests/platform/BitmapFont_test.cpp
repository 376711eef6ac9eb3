// Bitmap fonts: the BMFont text metrics as the parser reads them (and the broken files
// it refuses), and the cache that finds a font by its resource name at the right scale,
// bundled data first, reads each file once and reports a font it cannot use once.
#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "platform/FileUtils.h"
#include "platform/engine/BitmapFont.h"
#include "platform/engine/BitmapFontCache.h"
#include "platform/engine/Director.h"
#include "support/Files.h"
#include "support/LogCapture.h"
#include "support/TempDir.h"

namespace {

using engine::BitmapFont;
using engine::BitmapFontCache;
using testing_support::FixturePath;
using testing_support::LogCapture;
using testing_support::TempDir;

// The fixture font's text with its face changed, so that a test sees which copy it got.
std::string TinyFont(const std::string& face) {
    // Reads the fixture anew and swaps only the face. The fixture must hold exactly this face
    // text: if it did not, find would give npos and replace would throw std::out_of_range.
    std::string text = testing_support::ReadFile(FixturePath("fonts/tiny.fnt"));
    const std::string from = "face=\"Fixture Sans\"";
    text.replace(text.find(from), from.size(), "face=\"" + face + "\"");
    return text;
}

TEST(BitmapFontParse, ReadsTheMetricsOfEveryLine) {
    const std::string text = testing_support::ReadFile(FixturePath("fonts/tiny.fnt"));
    ASSERT_FALSE(text.empty());
    std::string error;
    // The directory is only joined in front of the page names and need not exist, because parsing
    // works on the text alone. The scale is the caller's and is stored as given.
    const auto font = BitmapFont::Parse(text, "/fonts/here", 2, &error);
    ASSERT_NE(font, nullptr) << error;
    EXPECT_EQ(font->Face(), "Fixture Sans");
    EXPECT_EQ(font->Size(), 10);  // written negative: matched by cell height
    EXPECT_EQ(font->LineHeight(), 10);
    EXPECT_EQ(font->Base(), 8);
    EXPECT_EQ(font->PageWidth(), 64);
    EXPECT_EQ(font->PageHeight(), 32);
    EXPECT_EQ(font->Scale(), 2);
    EXPECT_EQ(font->Pages(), std::vector<std::string>{"/fonts/here/tiny.png"});
    EXPECT_EQ(font->GlyphCount(), 7u);

    const BitmapFont::Glyph* g = font->GlyphFor(U'g');
    ASSERT_NE(g, nullptr);
    // The eight fields are gathered into one vector so that a single failure shows them together,
    // in the order x, y, width, height, offsets, advance, page.
    EXPECT_EQ((std::vector<int>{g->x, g->y, g->width, g->height, g->xoffset, g->yoffset, g->xadvance, g->page}),
              (std::vector<int>{24, 0, 5, 7, 0, 3, 6, 0}));
    // A character given twice keeps its first glyph; code points beyond 16 bits are kept whole.
    ASSERT_NE(font->GlyphFor(U'A'), nullptr);
    EXPECT_EQ(font->GlyphFor(U'A')->xadvance, 7);
    ASSERT_NE(font->GlyphFor(U'\U0001F600'), nullptr);
    // U+F600 is what U+1F600 would become if cut to 16 bits, so finding a glyph here would mean
    // that the upper bits were lost.
    EXPECT_EQ(font->GlyphFor(U'\uF600'), nullptr);
    EXPECT_EQ(font->GlyphFor(U'?'), nullptr);

    EXPECT_EQ(font->Kerning(U'A', U'B'), -2);
    // Kerning depends on the order of the pair: A then B is pulled in by 2, while B then A has no
    // entry and gives 0.
    EXPECT_EQ(font->Kerning(U'B', U'A'), 0);
    EXPECT_EQ(font->Kerning(U'\u0416', U'A'), 1);
    EXPECT_EQ(font->KerningCount(), 2u);
}

TEST(BitmapFontParse, TakesOtherToolsLinesAndLineEndsAndOptionalKeys) {
    // Carriage returns, blanks and tabs, unknown lines and keys, a bare word, no info
    // line, offsets and page left out, and a page file in a subfolder.
    const std::string text =
        "common lineHeight=12 scaleW=16 scaleH=16 alphaChnl=0\r\n"
        "\tpage  id=0   file=\"sub/a b.png\"\r\n"
        "metadata tool=\"other\" flags\r\n"
        "char id=49 x=1 y=2 width=3 height=4 xadvance=5 extra=7\r\n";
    std::string error;
    const auto font = BitmapFont::Parse(text, "/f", 1, &error);
    ASSERT_NE(font, nullptr) << error;
    // Quotes keep the blank inside the file name, and the subfolder stays part of the path.
    EXPECT_EQ(font->Pages(), std::vector<std::string>{"/f/sub/a b.png"});
    // A missing base reads as 0 and a missing info line leaves the face empty; neither makes the
    // font unusable.
    EXPECT_EQ(font->Base(), 0);
    EXPECT_EQ(font->Face(), "");
    // The character '1' is code 49, the id on the char line. Its two offsets and its page were
    // left out and read as 0.
    const BitmapFont::Glyph* g = font->GlyphFor(U'1');
    ASSERT_NE(g, nullptr);
    EXPECT_EQ((std::vector<int>{g->x, g->y, g->width, g->height, g->xoffset, g->yoffset, g->xadvance, g->page}),
              (std::vector<int>{1, 2, 3, 4, 0, 0, 5, 0}));
}

// One text that the parser must refuse. The short name in what labels the case in test names and
// output, and error is the complete message expected.
struct BrokenCase {
    const char* what;
    std::string text;
    const char* error;
};

const std::string kCommon = "common lineHeight=10 base=8 scaleW=64 scaleH=64 pages=1\npage id=0 file=\"p.png\"\n";
// A valid glyph for page 0 of kCommon: 6 by 8 pixels at the origin, well inside the 64 by 64 page.
const std::string kChar = "char id=65 x=0 y=0 width=6 height=8 xoffset=0 yoffset=0 xadvance=7 page=0\n";

// GoogleTest finds this function by the argument's type and prints the case name instead of the
// raw bytes of the struct.
void PrintTo(const BrokenCase& c, std::ostream* os) {
    *os << c.what;
}

class BitmapFontBroken : public ::testing::TestWithParam<BrokenCase> {};

TEST_P(BitmapFontBroken, IsRefusedWithItsFirstProblem) {
    const BrokenCase& c = GetParam();
    std::string error;
    EXPECT_EQ(BitmapFont::Parse(c.text, "/f", 1, &error), nullptr);
    // The whole message is compared, so the position and the wording both count. Where a text has
    // several problems, this fixes which one is reported.
    EXPECT_EQ(error, c.error);
}

// Cases at the edge of a range: a glyph at x=60 with width 6 ends at 66, past the 64-pixel page;
// id 1114112 is 0x110000, one beyond the last Unicode code point; page 1 is out of range when
// there is one page, counted from 0. Problems tied to one line carry its number, while those that
// need the font as a whole, such as a page left without a file, do not.
INSTANTIATE_TEST_SUITE_P(
    Cases, BitmapFontBroken,
    ::testing::Values(
        BrokenCase{"empty", "", "no common line"}, BrokenCase{"no common", "info face=x\n" + kChar, "no common line"},
        BrokenCase{"no char", kCommon + "kernings count=0\n", "no char line"},
        BrokenCase{"no line height", "common base=8 scaleW=64 scaleH=64\n", "line 1: no lineHeight="},
        BrokenCase{"zero line height", "common lineHeight=0 scaleW=64 scaleH=64\n",
                   "line 1: lineHeight=0 is out of range"},
        BrokenCase{"no page size", "common lineHeight=10 scaleW=64\n", "line 1: no scaleH="},
        BrokenCase{"page first", "page id=0 file=\"p.png\"\n" + kCommon, "line 1: page line before the common line"},
        BrokenCase{"page outside", kCommon + "page id=1 file=\"q.png\"\n", "line 3: id=1 is out of range"},
        BrokenCase{"page twice", kCommon + "page id=0 file=\"q.png\"\n", "line 3: page 0 twice"},
        BrokenCase{"page without file", "common lineHeight=10 scaleW=64 scaleH=64\npage id=0\n",
                   "line 2: page 0 has no file"},
        BrokenCase{"page left out",
                   "common lineHeight=10 scaleW=64 scaleH=64 pages=2\npage id=0 file=\"p.png\"\n" + kChar,
                   "page 1 has no file"},
        BrokenCase{"letters", kCommon + "char id=65 x=a y=0 width=6 height=8 xadvance=7\n", "line 3: bad number x=a"},
        BrokenCase{"trailing junk", kCommon + "char id=65 x=0 y=0 width=6px height=8 xadvance=7\n",
                   "line 3: bad number width=6px"},
        BrokenCase{"empty number", kCommon + "char id= x=0 y=0 width=6 height=8 xadvance=7\n",
                   "line 3: bad number id="},
        BrokenCase{"negative place", kCommon + "char id=65 x=-1 y=0 width=6 height=8 xadvance=7\n",
                   "line 3: x=-1 is out of range"},
        BrokenCase{"huge number", kCommon + "char id=65 x=0 y=0 width=99999999999999999999 height=8 xadvance=7\n",
                   "line 3: bad number width=99999999999999999999"},
        BrokenCase{"no advance", kCommon + "char id=65 x=0 y=0 width=6 height=8\n", "line 3: no xadvance="},
        BrokenCase{"beyond Unicode", kCommon + "char id=1114112 x=0 y=0 width=6 height=8 xadvance=7\n",
                   "line 3: id=1114112 is out of range"},
        BrokenCase{"outside the page", kCommon + "char id=65 x=60 y=0 width=6 height=8 xadvance=7\n",
                   "char 65 lies outside its page"},
        BrokenCase{"on a missing page", kCommon + "char id=65 x=0 y=0 width=6 height=8 xadvance=7 page=1\n",
                   "char 65 is on page 1, of 1"},
        BrokenCase{"kerning without amount", kCommon + kChar + "kerning first=65 second=66\n", "line 4: no amount="},
        BrokenCase{"open quote", "info face=\"Fixture\n" + kCommon + kChar, "line 1: unterminated quote after face="}),
    [](const ::testing::TestParamInfo<BrokenCase>& info) {
        // GoogleTest accepts only letters, digits and underscores in these names, so blanks are
        // dropped: "no page size" becomes "nopagesize". The results must stay unique among the
        // cases. The cast to unsigned char is needed because isalnum is undefined for negative
        // values.
        std::string name;
        for (const char* p = info.param.what; *p; ++p)
            if (std::isalnum(static_cast<unsigned char>(*p))) name += *p;
        return name;
    });

// ---- The cache ------------------------------------------------------------------------------

class BitmapFontCacheTest : public ::testing::Test {
protected:
    // The reset has to come first, because it also clears the resource roots. The order of the two
    // roots then matters: bundled is searched before generated.
    void SetUp() override {
        ResetAll();
        platform::FileUtils::Instance().SetResourceRoot(bundled.Path().string());
        platform::FileUtils::Instance().AddResourceRoot(generated.Path().string());
    }
    void TearDown() override { ResetAll(); }
    // The cache, the director and the file lookup are singletons that outlive a test. Without
    // this, a font, text scale or screen factor from one test would change what the next one
    // finds.
    static void ResetAll() {
        BitmapFontCache::Instance().RemoveAllFonts();
        BitmapFontCache::Instance().SetTextScale(1);
        engine::Director::Instance().Reset();
        platform::FileUtils::Instance().Reset();
    }
    // A copy of the fixture font, marked by its face, with its page beside it.
    static std::string Plant(const TempDir& root, const std::string& file, const std::string& face) {
        std::string text = TinyFont(face);
        // Cuts the four characters of ".fnt", so the file name must end in them. "fonts/f_1x.fnt"
        // gives the stem "fonts/f_1x" and the page name "f_1x.png".
        const std::string stem = file.substr(0, file.size() - 4);
        const std::string page = stem.substr(stem.rfind('/') + 1) + ".png";
        // The 8 is the length of "tiny.png". The font must name its own page, since a page that is
        // not beside it makes the cache refuse the font.
        text.replace(text.find("tiny.png"), 8, page);
        root.Write(stem + ".png", testing_support::ReadFile(FixturePath("fonts/tiny.png")));
        return root.Write(file, text);
    }
    // Sums up a lookup in one string: "two@1" means the file marked "two", read at one pixel to a
    // point, and "none" means that no font was given.
    static std::string FaceOf(const std::string& name) {
        const auto font = BitmapFontCache::Instance().FontForName(name);
        return font ? font->Face() + "@" + std::to_string(font->Scale()) : "none";
    }
    TempDir bundled, generated;
};

TEST_F(BitmapFontCacheTest, NamesAreTriedAsGivenThenAtTheNearestScaleThenSharperThenCoarser) {
    using List = std::vector<std::pair<std::string, int>>;
    // The name without a suffix comes first and counts as scale 1 whatever scale is wanted. After
    // it come the wanted scale, larger bakes and then smaller ones: for 2 the order is 2, 4, 1,
    // and for 4 it is 4, 2, 1.
    EXPECT_EQ(BitmapFontCache::Candidates("fonts/a", 1),
              (List{{"fonts/a.fnt", 1}, {"fonts/a_1x.fnt", 1}, {"fonts/a_2x.fnt", 2}, {"fonts/a_4x.fnt", 4}}));
    EXPECT_EQ(BitmapFontCache::Candidates("fonts/a.fnt", 2),
              (List{{"fonts/a.fnt", 1}, {"fonts/a_2x.fnt", 2}, {"fonts/a_4x.fnt", 4}, {"fonts/a_1x.fnt", 1}}));
    EXPECT_EQ(BitmapFontCache::Candidates("fonts/a", 4),
              (List{{"fonts/a.fnt", 1}, {"fonts/a_4x.fnt", 4}, {"fonts/a_2x.fnt", 2}, {"fonts/a_1x.fnt", 1}}));
    // A name that is already a scaled file keeps its scale and is not tried twice.
    EXPECT_EQ(
        BitmapFontCache::Candidates("fonts/a_4x.fnt", 1),
        (List{{"fonts/a_4x.fnt", 4}, {"fonts/a_4x_1x.fnt", 1}, {"fonts/a_4x_2x.fnt", 2}, {"fonts/a_4x_4x.fnt", 4}}));

    // A factor between two bakes goes up to the sharper one: 1.5 takes 2 and 3 takes 4. A factor
    // below 1 still takes 1.
    const std::pair<float, int> factors[] = {{0.5f, 1}, {1.0f, 1}, {1.5f, 2}, {2.0f, 2}, {3.0f, 4}, {4.0f, 4}};
    for (const auto& [factor, scale] : factors) EXPECT_EQ(BitmapFontCache::ScaleForFactor(factor), scale) << factor;
}

TEST_F(BitmapFontCacheTest, TheContentScaleFactorPicksTheBakedScale) {
    Plant(generated, "fonts/f_1x.fnt", "one");
    Plant(generated, "fonts/f_4x.fnt", "four");
    struct Case {
        float factor;
        const char* expected;
    };
    // No 2x: a 2x screen takes the sharper 4x font, whose points are the same size.
    const Case cases[] = {{1.0f, "one@1"}, {2.0f, "four@4"}, {4.0f, "four@4"}};
    for (const Case& c : cases) {
        engine::Director::Instance().SetContentScaleFactor(c.factor);
        EXPECT_EQ(FaceOf("fonts/f"), c.expected) << c.factor;
    }
    // Three lookups leave two fonts, because factors 2 and 4 both end at the same 4x file read at
    // the same scale.
    EXPECT_EQ(BitmapFontCache::Instance().Count(), 2u);
}

// Text shown at a scale takes the bake of that many more pixels, its pixels counting
// that many fewer to a point: the same file at another text scale is another font.
TEST_F(BitmapFontCacheTest, ATextScaleTakesTheLargerBakeAndCountsItsPixelsAsPoints) {
    Plant(generated, "fonts/f_1x.fnt", "one");
    Plant(generated, "fonts/f_2x.fnt", "two");
    Plant(generated, "fonts/f_4x.fnt", "four");
    struct Case {
        float factor;
        int textScale;
        const char* expected;
    };
    // The bake wanted is the factor times the text scale, and the font's scale is that bake
    // divided by the text scale. Factor 2 with text scale 2 takes the 4x file and reads it as 4 /
    // 2 = 2 pixels a point.
    const Case cases[] = {
        {1.0f, 1, "one@1"}, {1.0f, 2, "two@1"}, {2.0f, 2, "four@2"}, {1.0f, 4, "four@1"}, {2.0f, 1, "two@2"}};
    for (const Case& c : cases) {
        engine::Director::Instance().SetContentScaleFactor(c.factor);
        BitmapFontCache::Instance().SetTextScale(c.textScale);
        EXPECT_EQ(FaceOf("fonts/f"), c.expected) << c.factor << " " << c.textScale;
    }
    // The five are one@1, two@1, two@2, four@1 and four@2. The cache therefore has to tell fonts
    // apart by file and scale together; by file alone, a change of text scale would return glyphs
    // of the wrong size.
    EXPECT_EQ(BitmapFontCache::Instance().Count(), 5u) << "the 2x and 4x bakes each read at two pixel counts";

    LogCapture log;
    // The last case left the text scale at 1, so that is the value kept when 3, which has no bake,
    // is refused.
    BitmapFontCache::Instance().SetTextScale(3);
    EXPECT_EQ(BitmapFontCache::Instance().TextScale(), 1);
    EXPECT_EQ(log.CountContaining("text scale 3 refused, keeping 1"), 1u) << log.Dump();
}

TEST_F(BitmapFontCacheTest, AFontWithNoBakeLargeEnoughShowsSmallAndSaysSo) {
    Plant(generated, "fonts/f_1x.fnt", "one");
    BitmapFontCache::Instance().SetTextScale(2);
    LogCapture log;
    // Text scale 2 at factor 1 wants a 2x bake, but only 1x exists. The font is still given, and
    // its scale stays at 1 instead of falling to half a pixel a point.
    EXPECT_EQ(FaceOf("fonts/f"), "one@1");
    EXPECT_EQ(log.CountContaining("bitmap font fonts/f has no bake of 2 pixels a point; fonts/f_1x.fnt shows small"),
              1u)
        << log.Dump();
}

TEST_F(BitmapFontCacheTest, TheBundledDataComesBeforeTheGeneratedFonts) {
    Plant(generated, "fonts/f_1x.fnt", "generated");
    EXPECT_EQ(FaceOf("fonts/f"), "generated@1");
    // The cache has to be emptied before the second lookup, or the generated font already held for
    // this name would be returned and the bundled copy never looked for.
    BitmapFontCache::Instance().RemoveAllFonts();
    Plant(bundled, "fonts/f_1x.fnt", "bundled");
    EXPECT_EQ(FaceOf("fonts/f"), "bundled@1");
    // A bundled font without scales stands in for every scale.
    BitmapFontCache::Instance().RemoveAllFonts();
    // The bundled f_1x file is still there, but the plain name is tried before any suffix, so this
    // font wins at factor 2 too and keeps its scale of 1.
    Plant(bundled, "fonts/f.fnt", "plain");
    engine::Director::Instance().SetContentScaleFactor(2.0f);
    EXPECT_EQ(FaceOf("fonts/f.fnt"), "plain@1");
}

TEST_F(BitmapFontCacheTest, EachFileIsReadOnceAndSharedByEveryName) {
    const std::string path = Plant(generated, "fonts/f_1x.fnt", "first");
    LogCapture log;
    // This first lookup is the only one that reads the file; the later ones are compared by
    // pointer, so an equal copy would not pass.
    const auto a = BitmapFontCache::Instance().FontForName("fonts/f");
    ASSERT_NE(a, nullptr) << log.Dump();
    // Page names come back as full paths under the root in which the font was found.
    EXPECT_EQ(a->Pages(), std::vector<std::string>{generated.File("fonts/f_1x.png")});
    // Rewritten on disk: the font read stays, for its name and for another name of it.
    Plant(generated, "fonts/f_1x.fnt", "second");
    EXPECT_EQ(BitmapFontCache::Instance().FontForName("fonts/f").get(), a.get());
    EXPECT_EQ(BitmapFontCache::Instance().FontForName("fonts/f_1x.fnt").get(), a.get());
    // The full path is a third way to name the same file. It must lead to the font already held,
    // so the count stays at 1.
    EXPECT_EQ(BitmapFontCache::Instance().FontForName(path).get(), a.get());
    EXPECT_EQ(BitmapFontCache::Instance().Count(), 1u);
    EXPECT_EQ(log.Problems(), 0u) << log.Dump();
    BitmapFontCache::Instance().RemoveAllFonts();
    EXPECT_EQ(BitmapFontCache::Instance().Count(), 0u);
    // Only after the cache is cleared is the rewritten file read, which also proves that the
    // rewrite above did reach the disk.
    EXPECT_EQ(FaceOf("fonts/f"), "second@1");
}

// One way a lookup can fail. The file and its content decide what is planted, and the expected
// message is the fixed start "bitmap font fonts/f" followed by error.
struct UnusableCase {
    const char* what;
    const char* file;     // planted under the generated root, "" for none
    const char* content;  // "" for the fixture font
    bool withPage;
    std::string error;  // after "bitmap font fonts/f"
};

TEST_F(BitmapFontCacheTest, AFontThatCannotBeUsedIsReportedOnceAndGivesNothing) {
    // The messages hold full paths, so the expected texts are built from the temporary root at run
    // time.
    const std::string g = generated.Path().string();
    const UnusableCase cases[] = {
        {"missing", "", "", false, " not found"},
        {"corrupt", "fonts/f_1x.fnt", "common lineHeight=10 scaleW=64 scaleH=64\nchar id=A\n", false,
         ": " + g + "/fonts/f_1x.fnt: line 2: bad number id=A"},
        {"page missing", "fonts/f_1x.fnt", "", false,
         ": " + g + "/fonts/f_1x.fnt: page " + g + "/fonts/tiny.png is missing"},
        // The first file found is the font: a broken one is not passed over for another scale.
        {"broken before a good one", "fonts/f.fnt", "nothing\n", false, ": " + g + "/fonts/f.fnt: no common line"},
    };
    for (const UnusableCase& c : cases) {
        SCOPED_TRACE(c.what);
        // The cases share one directory and one font name, so files of the case before must go, or
        // they would be found in its place.
        std::filesystem::remove_all(generated.File("fonts"));
        // This must also make the cache forget failed names: the cases look up the same name, and
        // each one expects a fresh report.
        BitmapFontCache::Instance().RemoveAllFonts();
        if (*c.file) {
            if (std::string(c.content).empty()) {
                // Only the .fnt is written. Its text still names tiny.png, which is not there, so
                // the font parses but its page is missing.
                generated.Write(c.file, TinyFont("x"));
            } else {
                generated.Write(c.file, c.content);
                // A good 2x font lies beside the broken file. The lookup must still fail, because
                // it settles on the first file that exists and does not go on to the next
                // candidate.
                Plant(generated, "fonts/f_2x.fnt", "good");
            }
        }
        LogCapture log;
        EXPECT_EQ(BitmapFontCache::Instance().FontForName("fonts/f"), nullptr);
        // The repeated lookup must give null again without a second log record, so the failure
        // itself has to be remembered.
        EXPECT_EQ(BitmapFontCache::Instance().FontForName("fonts/f"), nullptr);
        // This check stops the test when there is no record, since the lines below index the first
        // one.
        ASSERT_EQ(log.Records().size(), 1u) << log.Dump();
        EXPECT_EQ(log.Records()[0].level, logkit::LEVEL_ERROR);
        EXPECT_EQ(log.Records()[0].group, "engine_core");
        EXPECT_EQ(log.Records()[0].message, "bitmap font fonts/f" + c.error);
        // A remembered failure does not count as a font.
        EXPECT_EQ(BitmapFontCache::Instance().Count(), 0u);
    }
}

}  // namespace
