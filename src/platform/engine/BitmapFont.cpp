/*
 * Reads the text description of a bitmap font line by line into a BitmapFont. Parse cuts the text
 * into lines, SplitLine breaks each into a tag and key=value pairs, and the parser's method for
 * that tag checks the values and stores them. The views made on the way point into the caller's
 * text; what the font keeps is copied. The first problem ends the reading, and its message travels
 * back through one shared string. Checks that need the whole font, such as glyphs against page
 * sizes, wait for Finish.
 */
#include "platform/engine/BitmapFont.h"

#include <charconv>
#include <optional>
#include <utility>

namespace engine {

namespace {

// Far beyond any real font, so that sums of a few of them stay well inside an int.
constexpr int kMaxCoordinate = 65535;
constexpr int kMaxOffset = 32767;
constexpr int kMaxPages = 64;
constexpr long kMaxCodePoint = 0x10FFFF;

// The carriage return counts as a blank, so lines ending in CR LF read like the others.
bool IsBlank(char c) {
    return c == ' ' || c == '\t' || c == '\r';
}

// One line's key=value pairs; values may be quoted, and quoted ones keep their blanks.
struct Pairs {
    std::vector<std::pair<std::string_view, std::string_view>> items;

    // With a key given twice, the first value counts.
    std::optional<std::string_view> Get(std::string_view key) const {
        for (const auto& [k, v] : items)
            if (k == key) return v;
        return std::nullopt;
    }
};

// The tag and pairs of a line; false with *error on an unterminated quote.
bool SplitLine(std::string_view line, std::string_view& tag, Pairs& pairs, std::string* error) {
    // The line page id=0 file="a b.png" gives the tag page, the value 0 for id and the value a
    // b.png for file.
    size_t pos = 0;
    while (pos < line.size() && IsBlank(line[pos])) ++pos;
    const size_t tagStart = pos;
    while (pos < line.size() && !IsBlank(line[pos])) ++pos;
    tag = line.substr(tagStart, pos - tagStart);
    while (pos < line.size()) {
        while (pos < line.size() && IsBlank(line[pos])) ++pos;
        if (pos >= line.size()) break;
        const size_t keyStart = pos;
        while (pos < line.size() && !IsBlank(line[pos]) && line[pos] != '=') ++pos;
        const std::string_view key = line.substr(keyStart, pos - keyStart);
        // pos has moved past the word or reached the end, so the loop still goes forward.
        if (pos >= line.size() || line[pos] != '=') continue;  // a bare word: nothing to read
        ++pos;
        std::string_view value;
        if (pos < line.size() && line[pos] == '"') {
            // There is no escape: the next quote ends the value, whatever stands before it.
            const size_t close = line.find('"', pos + 1);
            if (close == std::string_view::npos) {
                *error = "unterminated quote after " + std::string(key) + "=";
                return false;
            }
            value = line.substr(pos + 1, close - pos - 1);
            pos = close + 1;
        } else {
            const size_t valueStart = pos;
            while (pos < line.size() && !IsBlank(line[pos])) ++pos;
            value = line.substr(valueStart, pos - valueStart);
        }
        pairs.items.emplace_back(key, value);
    }
    return true;
}

}  // namespace

// Reads the lines into a font, stopping at the first problem.
class BitmapFontParser {
public:
    BitmapFontParser(BitmapFont& font, std::string* error) : m_font(font), m_error(error) {}

    bool Line(std::string_view line) {
        std::string_view tag;
        Pairs pairs;
        if (!SplitLine(line, tag, pairs, m_error)) return false;
        m_pairs = &pairs;
        if (tag == "info") return Info();
        if (tag == "common") return Common();
        if (tag == "page") return Page();
        if (tag == "char") return Char();
        if (tag == "kerning") return Kerning();
        return true;  // "chars", "kernings" and the lines of other tools: counts we do not need
    }

    // What a complete font must have once every line is read.
    bool Finish(const std::string& folder) {
        if (!m_common) return Fail("no common line");
        if (m_font.m_glyphs.empty()) return Fail("no char line");
        // File names are joined to the folder unless they begin with a slash: folder fonts and
        // file a.png give fonts/a.png.
        for (size_t id = 0; id < m_pageFiles.size(); ++id) {
            if (m_pageFiles[id].empty()) return Fail("page " + std::to_string(id) + " has no file");
            m_font.m_pages.push_back(folder.empty() || m_pageFiles[id].front() == '/'
                                         ? m_pageFiles[id]
                                         : folder + (folder.back() == '/' ? "" : "/") + m_pageFiles[id]);
        }
        // Done last, as char lines may stand before the common line that gives the page count and
        // size. A glyph may touch the edge: x 250 with width 6 fits a page 256 wide, width 7 does
        // not.
        for (const auto& [id, g] : m_font.m_glyphs) {
            if (g.page >= static_cast<int>(m_pageFiles.size()))
                return Fail("char " + std::to_string(id) + " is on page " + std::to_string(g.page) + ", of " +
                            std::to_string(m_pageFiles.size()));
            if (g.x + g.width > m_font.m_pageWidth || g.y + g.height > m_font.m_pageHeight)
                return Fail("char " + std::to_string(id) + " lies outside its page");
        }
        return true;
    }

private:
    bool Fail(std::string message) {
        *m_error = std::move(message);
        return false;
    }

    // A whole-number value of the key within [low, high]; a missing optional key gives
    // its fallback.
    bool Number(std::string_view key, long low, long high, long& out, std::optional<long> fallback = std::nullopt) {
        const std::optional<std::string_view> text = m_pairs->Get(key);
        if (!text) {
            if (fallback) {
                out = *fallback;
                return true;
            }
            return Fail("no " + std::string(key) + "=");
        }
        long value = 0;
        const char* end = text->data() + text->size();
        // The whole value must be digits with an optional minus: 12px stops before its end and an
        // empty value has nothing to read, so both are bad numbers. A number too big for a long is
        // refused here too.
        const auto [ptr, ec] = std::from_chars(text->data(), end, value);
        if (ec != std::errc() || ptr != end) return Fail("bad number " + std::string(key) + "=" + std::string(*text));
        if (value < low || value > high) return Fail(std::string(key) + "=" + std::string(*text) + " is out of range");
        out = value;
        return true;
    }
    bool Int(std::string_view key, long low, long high, int& out, std::optional<long> fallback = std::nullopt) {
        long value = 0;
        if (!Number(key, low, high, value, fallback)) return false;
        // The bounds the callers pass all fit an int, so the cast loses nothing.
        out = static_cast<int>(value);
        return true;
    }

    bool Info() {
        if (const auto face = m_pairs->Get("face")) m_font.m_face = std::string(*face);
        // Tools write a negative size for a font matched by cell height.
        long size = 0;
        // A size of -32 is kept as 32, and a missing one as 0.
        if (!Number("size", -kMaxCoordinate, kMaxCoordinate, size, 0)) return false;
        m_font.m_size = static_cast<int>(size < 0 ? -size : size);
        return true;
    }

    bool Common() {
        int pages = 0;
        // The chain stops at the first bad value, so the message left is about that one. The line
        // height and page sizes must be given; base falls back to 0 and pages to 1.
        if (!Int("lineHeight", 1, kMaxCoordinate, m_font.m_lineHeight) ||
            !Int("base", 0, kMaxCoordinate, m_font.m_base, 0) ||
            !Int("scaleW", 1, kMaxCoordinate, m_font.m_pageWidth) ||
            !Int("scaleH", 1, kMaxCoordinate, m_font.m_pageHeight) || !Int("pages", 1, kMaxPages, pages, 1))
            return false;
        m_common = true;
        // One empty name per page; a name still empty in Finish is a page that had no page line.
        m_pageFiles.resize(static_cast<size_t>(pages));
        return true;
    }

    bool Page() {
        if (!m_common) return Fail("page line before the common line");
        int id = 0;
        // The highest id is one below the page count, so a font of 1 page takes only id 0.
        if (!Int("id", 0, static_cast<long>(m_pageFiles.size()) - 1, id)) return false;
        const std::optional<std::string_view> file = m_pairs->Get("file");
        if (!file || file->empty()) return Fail("page " + std::to_string(id) + " has no file");
        if (!m_pageFiles[static_cast<size_t>(id)].empty()) return Fail("page " + std::to_string(id) + " twice");
        m_pageFiles[static_cast<size_t>(id)] = std::string(*file);
        return true;
    }

    bool Char() {
        long id = 0;
        BitmapFont::Glyph g;
        if (!Number("id", 0, kMaxCodePoint, id) || !Int("x", 0, kMaxCoordinate, g.x) ||
            !Int("y", 0, kMaxCoordinate, g.y) || !Int("width", 0, kMaxCoordinate, g.width) ||
            !Int("height", 0, kMaxCoordinate, g.height) || !Int("xoffset", -kMaxOffset, kMaxOffset, g.xoffset, 0) ||
            !Int("yoffset", -kMaxOffset, kMaxOffset, g.yoffset, 0) ||
            !Int("xadvance", -kMaxOffset, kMaxOffset, g.xadvance) || !Int("page", 0, kMaxPages - 1, g.page, 0))
            return false;
        // emplace leaves an existing entry alone, so a code point given twice keeps its first
        // glyph.
        m_font.m_glyphs.emplace(static_cast<char32_t>(id), g);
        return true;
    }

    bool Kerning() {
        long first = 0, second = 0;
        int amount = 0;
        if (!Number("first", 0, kMaxCodePoint, first) || !Number("second", 0, kMaxCodePoint, second) ||
            !Int("amount", -kMaxOffset, kMaxOffset, amount))
            return false;
        // Here the last line for a pair wins, unlike for glyphs.
        m_font.m_kernings[BitmapFont::PairKey(static_cast<char32_t>(first), static_cast<char32_t>(second))] = amount;
        return true;
    }

    BitmapFont& m_font;
    std::string* m_error;
    const Pairs* m_pairs = nullptr;
    bool m_common = false;
    std::vector<std::string> m_pageFiles;
};

std::shared_ptr<BitmapFont> BitmapFont::Parse(std::string_view text, const std::string& folder, int scale,
                                              std::string* error) {
    // A local string, so the parser can write its message even when the caller passes no error.
    std::string problem;
    auto font = std::make_shared<BitmapFont>();
    font->m_scale = scale > 0 ? scale : 1;
    BitmapFontParser parser(*font, &problem);
    int lineNo = 0;
    size_t pos = 0;
    bool ok = true;
    while (ok && pos < text.size()) {
        ++lineNo;
        size_t end = text.find('\n', pos);
        // The last line may lack a newline.
        if (end == std::string_view::npos) end = text.size();
        ok = parser.Line(text.substr(pos, end - pos));
        pos = end + 1;
    }
    if (ok && !parser.Finish(folder)) {
        ok = false;
        lineNo = 0;
    }
    if (ok) return font;
    if (error) *error = lineNo > 0 ? "line " + std::to_string(lineNo) + ": " + problem : problem;
    return nullptr;
}

const BitmapFont::Glyph* BitmapFont::GlyphFor(char32_t c) const {
    const auto found = m_glyphs.find(c);
    return found == m_glyphs.end() ? nullptr : &found->second;
}

int BitmapFont::Kerning(char32_t first, char32_t second) const {
    // A font without kernings skips making and looking up a key for each pair.
    if (m_kernings.empty()) return 0;
    const auto found = m_kernings.find(PairKey(first, second));
    return found == m_kernings.end() ? 0 : found->second;
}

}  // namespace engine
