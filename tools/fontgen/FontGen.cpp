// Bakes the game's bitmap fonts from DejaVu with FreeType, at build time.
//
//   vd_fontgen <DejaVu folder> <language folder> <output folder>
//
// Each font of kFonts is rendered at the three art scales (1x, 2x and 4x: the em size
// times 1, 2 and 4 pixels) into <output folder>/fonts/<name>_<s>x.png, one page of
// white glyphs whose alpha is the coverage, beside <name>_<s>x.fnt, its metrics in the
// text form of the common "BMFont" format (info, common, page, chars, char, kernings,
// kerning lines). The glyphs are fixed ranges (Basic Latin, Latin-1, Latin Extended-A,
// Cyrillic, common punctuation) plus every character the UTF-16 language files use, so
// a new translation cannot ask for a glyph that was not baked: a language character the
// face lacks fails the run. Files left in the fonts folder by an earlier table are
// removed, and <output folder>/fonts/index.txt lists what was written. Output is
// deterministic.
#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "common/PngWriter.h"

namespace {

namespace fs = std::filesystem;

struct FontSpec {
    const char* name;  // the resource name under fonts/
    const char* file;  // in the DejaVu folder
    int emPixels;      // at 1x
};

// Sans rather than a pixel face: the labels must read at every scale, and the two
// small interface sizes keep the names the layouts know them by.
constexpr FontSpec kFonts[] = {
    {"scumm-8", "DejaVuSans.ttf", 8},
    {"scumm-10", "DejaVuSans.ttf", 10},
    {"font-14", "DejaVuSans.ttf", 14},
};
constexpr int kScales[] = {1, 2, 4};

// Ranges every font carries whether or not a language file uses them yet.
constexpr char32_t kRanges[][2] = {
    {0x0020, 0x007E},  // Basic Latin
    {0x00A0, 0x00FF},  // Latin-1 Supplement
    {0x0100, 0x017F},  // Latin Extended-A
    {0x0400, 0x045F},  // Cyrillic
    {0x2013, 0x2014},  // dashes
    {0x2018, 0x201E},  // quotation marks
    {0x2022, 0x2022},  // bullet
    {0x2026, 0x2026},  // ellipsis
    {0x20AC, 0x20AC},  // euro
    {0x2116, 0x2116},  // numero
    {0xFFFD, 0xFFFD},  // replacement character
};

// Between glyphs on the page, so that linear sampling of one never reaches another.
constexpr int kSpacing = 2;
constexpr int kMaxPage = 2048;

[[noreturn]] void Fail(const std::string& message) {
    std::fprintf(stderr, "vd_fontgen: %s\n", message.c_str());
    std::exit(1);
}

std::string Hex(char32_t c) {
    char text[16];
    std::snprintf(text, sizeof text, "U+%04X", static_cast<unsigned>(c));
    return text;
}

// ---- The characters ----------------------------------------------------------------------------

// Every character of a UTF-16LE language file, surrogate pairs joined; control
// characters and byte-order marks are no glyphs.
void ScanLanguageFile(const fs::path& path, std::set<char32_t>& out) {
    std::ifstream in(path, std::ios::binary);
    if (!in) Fail("cannot read " + path.string());
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    char32_t high = 0;
    for (size_t i = 0; i + 1 < bytes.size(); i += 2) {
        const char32_t unit = static_cast<unsigned char>(bytes[i]) | (static_cast<unsigned char>(bytes[i + 1]) << 8);
        char32_t c = unit;
        if (unit >= 0xD800 && unit < 0xDC00) {
            high = unit;
            continue;
        }
        if (unit >= 0xDC00 && unit < 0xE000) {
            if (!high) continue;
            c = 0x10000 + ((high - 0xD800) << 10) + (unit - 0xDC00);
        }
        high = 0;
        if (c < 0x20 || (c >= 0x7F && c < 0xA0) || c == 0xFEFF || c == 0xFFFE) continue;
        out.insert(c);
    }
}

// ---- Rendering ---------------------------------------------------------------------------------

struct BakedGlyph {
    char32_t id = 0;
    FT_UInt index = 0;
    int width = 0, height = 0;
    int xoffset = 0, yoffset = 0, xadvance = 0;
    std::vector<uint8_t> coverage;  // width x height
    int x = 0, y = 0;               // on the page
};

struct BakedFont {
    std::string face;
    int size = 0;
    int lineHeight = 0, base = 0;
    int pageW = 0, pageH = 0;
    std::vector<BakedGlyph> glyphs;  // by id
    std::vector<uint32_t> page;
    struct Kerning {
        char32_t first, second;
        int amount;
    };
    std::vector<Kerning> kernings;
};

int Round26_6(FT_Pos v) {
    return static_cast<int>((v + 32) >> 6);
}

BakedFont Render(FT_Face face, const FontSpec& spec, int scale, const std::set<char32_t>& wanted,
                 const std::set<char32_t>& required) {
    BakedFont font;
    font.face =
        std::string(face->family_name ? face->family_name : "?") + " " + (face->style_name ? face->style_name : "");
    font.size = spec.emPixels * scale;
    if (FT_Set_Pixel_Sizes(face, 0, static_cast<FT_UInt>(font.size)))
        Fail(std::string(spec.file) + ": no size " + std::to_string(font.size));
    font.base = Round26_6(face->size->metrics.ascender);
    font.lineHeight = Round26_6(face->size->metrics.height);
    for (const char32_t c : wanted) {
        const FT_UInt index = FT_Get_Char_Index(face, c);
        if (index == 0) {
            if (required.count(c)) Fail(std::string(spec.file) + " lacks " + Hex(c) + ", which a language file uses");
            continue;
        }
        // Light hinting keeps the shapes and snaps them to the pixel rows, which is
        // what small interface text needs to stay crisp.
        if (FT_Load_Glyph(face, index, FT_LOAD_RENDER | FT_LOAD_TARGET_LIGHT))
            Fail(std::string(spec.file) + ": cannot render " + Hex(c));
        const FT_GlyphSlot slot = face->glyph;
        const FT_Bitmap& bitmap = slot->bitmap;
        if (bitmap.pixel_mode != FT_PIXEL_MODE_GRAY && bitmap.rows > 0)
            Fail(std::string(spec.file) + ": " + Hex(c) + " is not a grey bitmap");
        BakedGlyph g;
        g.id = c;
        g.index = index;
        g.width = static_cast<int>(bitmap.width);
        g.height = static_cast<int>(bitmap.rows);
        g.xoffset = slot->bitmap_left;
        g.yoffset = font.base - slot->bitmap_top;
        g.xadvance = Round26_6(slot->advance.x);
        g.coverage.resize(static_cast<size_t>(g.width) * g.height);
        for (int y = 0; y < g.height; ++y)
            std::copy_n(bitmap.buffer + static_cast<ptrdiff_t>(y) * bitmap.pitch, g.width,
                        g.coverage.begin() + static_cast<ptrdiff_t>(y) * g.width);
        font.glyphs.push_back(std::move(g));
    }
    if (FT_HAS_KERNING(face)) {
        for (const BakedGlyph& a : font.glyphs)
            for (const BakedGlyph& b : font.glyphs) {
                FT_Vector delta{};
                if (FT_Get_Kerning(face, a.index, b.index, FT_KERNING_DEFAULT, &delta)) continue;
                const int amount = Round26_6(delta.x);
                if (amount != 0) font.kernings.push_back({a.id, b.id, amount});
            }
    }
    return font;
}

// ---- Packing -----------------------------------------------------------------------------------

// Shelves, tallest glyphs first, across a page of the given width; the height used, or
// -1 when a glyph is wider than the page.
int Shelve(std::vector<BakedGlyph*>& order, int width) {
    int x = kSpacing, y = kSpacing, shelf = 0;
    for (BakedGlyph* g : order) {
        if (g->width + 2 * kSpacing > width) return -1;
        if (x + g->width + kSpacing > width) {
            x = kSpacing;
            y += shelf + kSpacing;
            shelf = 0;
        }
        g->x = x;
        g->y = y;
        x += g->width + kSpacing;
        shelf = std::max(shelf, g->height);
    }
    return y + shelf + kSpacing;
}

int NextPowerOfTwo(int v) {
    int p = 1;
    while (p < v) p <<= 1;
    return p;
}

void Pack(BakedFont& font, const std::string& what) {
    std::vector<BakedGlyph*> order;
    for (BakedGlyph& g : font.glyphs) order.push_back(&g);
    std::stable_sort(order.begin(), order.end(), [](const BakedGlyph* a, const BakedGlyph* b) {
        if (a->height != b->height) return a->height > b->height;
        return a->width > b->width;
    });
    // The smallest power-of-two page that holds them, the squarer of two equal areas.
    int bestW = 0, bestH = 0;
    for (int w = 64; w <= kMaxPage; w <<= 1) {
        const int used = Shelve(order, w);
        if (used < 0 || used > kMaxPage) continue;
        const int h = NextPowerOfTwo(used);
        const long area = static_cast<long>(w) * h, best = static_cast<long>(bestW) * bestH;
        if (bestW == 0 || area < best || (area == best && std::max(w, h) < std::max(bestW, bestH))) {
            bestW = w;
            bestH = h;
        }
    }
    if (bestW == 0) Fail(what + ": the glyphs do not fit a page of " + std::to_string(kMaxPage));
    Shelve(order, bestW);
    font.pageW = bestW;
    font.pageH = bestH;
    font.page.assign(static_cast<size_t>(bestW) * bestH, 0x00FFFFFFu);  // transparent white
    for (const BakedGlyph& g : font.glyphs)
        for (int y = 0; y < g.height; ++y)
            for (int x = 0; x < g.width; ++x) {
                const uint32_t alpha = g.coverage[static_cast<size_t>(y) * g.width + x];
                font.page[static_cast<size_t>(g.y + y) * bestW + g.x + x] = 0x00FFFFFFu | (alpha << 24);
            }
}

// ---- Output ------------------------------------------------------------------------------------

std::string Metrics(const BakedFont& font, const std::string& pageFile) {
    std::ostringstream o;
    o << "info face=\"" << font.face << "\" size=" << font.size
      << " bold=0 italic=0 charset=\"\" unicode=1 stretchH=100 smooth=1 aa=1 padding=0,0,0,0 spacing=" << kSpacing
      << "," << kSpacing << "\n"
      << "common lineHeight=" << font.lineHeight << " base=" << font.base << " scaleW=" << font.pageW
      << " scaleH=" << font.pageH << " pages=1 packed=0\n"
      << "page id=0 file=\"" << pageFile << "\"\n"
      << "chars count=" << font.glyphs.size() << "\n";
    for (const BakedGlyph& g : font.glyphs)
        o << "char id=" << static_cast<unsigned>(g.id) << " x=" << g.x << " y=" << g.y << " width=" << g.width
          << " height=" << g.height << " xoffset=" << g.xoffset << " yoffset=" << g.yoffset
          << " xadvance=" << g.xadvance << " page=0 chnl=15\n";
    o << "kernings count=" << font.kernings.size() << "\n";
    for (const BakedFont::Kerning& k : font.kernings)
        o << "kerning first=" << static_cast<unsigned>(k.first) << " second=" << static_cast<unsigned>(k.second)
          << " amount=" << k.amount << "\n";
    return o.str();
}

void WriteText(const fs::path& path, const std::string& text) {
    std::ofstream out(path, std::ios::binary);
    out << text;
    if (!out) Fail("cannot write " + path.string());
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 4) {
        std::fprintf(stderr, "usage: vd_fontgen <DejaVu folder> <language folder> <output folder>\n");
        return 2;
    }
    const fs::path faces = argv[1], languages = argv[2], outDir = fs::path(argv[3]) / "fonts";

    std::set<char32_t> required;
    std::error_code ec;
    std::vector<fs::path> files;
    for (const fs::directory_entry& e : fs::directory_iterator(languages, ec))
        if (e.is_regular_file() && e.path().extension() == ".txt") files.push_back(e.path());
    if (ec) Fail("cannot list " + languages.string());
    std::sort(files.begin(), files.end());
    for (const fs::path& f : files) ScanLanguageFile(f, required);
    std::set<char32_t> wanted = required;
    for (const auto& range : kRanges)
        for (char32_t c = range[0]; c <= range[1]; ++c) wanted.insert(c);

    fs::create_directories(outDir, ec);
    if (ec) Fail("cannot make " + outDir.string());
    FT_Library library = nullptr;
    if (FT_Init_FreeType(&library)) Fail("FreeType does not start");
    std::set<std::string> written;
    std::ostringstream index;
    for (const FontSpec& spec : kFonts) {
        FT_Face face = nullptr;
        const fs::path facePath = faces / spec.file;
        if (FT_New_Face(library, facePath.c_str(), 0, &face)) Fail("cannot open " + facePath.string());
        for (const int scale : kScales) {
            const std::string base = std::string(spec.name) + "_" + std::to_string(scale) + "x";
            BakedFont font = Render(face, spec, scale, wanted, required);
            Pack(font, base);
            std::string error;
            if (!tools::WriteRgbaPng((outDir / (base + ".png")).string(), font.pageW, font.pageH, font.page, &error))
                Fail(error);
            WriteText(outDir / (base + ".fnt"), Metrics(font, base + ".png"));
            written.insert(base + ".png");
            written.insert(base + ".fnt");
            index << "fonts/" << base << ".fnt: " << font.size << " px, line " << font.lineHeight << ", "
                  << font.glyphs.size() << " glyphs, " << font.kernings.size() << " kerning pairs, page " << font.pageW
                  << "x" << font.pageH << "\n";
        }
        FT_Done_Face(face);
    }
    FT_Done_FreeType(library);

    // A font dropped from the table does not linger beside the others.
    for (const fs::directory_entry& e : fs::directory_iterator(outDir, ec)) {
        const std::string name = e.path().filename().string();
        const std::string ext = e.path().extension().string();
        if ((ext == ".fnt" || ext == ".png") && !written.count(name)) fs::remove(e.path(), ec);
    }
    WriteText(outDir / "index.txt", index.str());
    std::fputs(index.str().c_str(), stdout);
    return 0;
}
