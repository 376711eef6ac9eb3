/*
 * Turns a text and a bitmap font into positioned glyph quads. The setters store their value and
 * run Layout, which rebuilds the quads, the line count and the content size from scratch and
 * raises the revision. Layout first has BreakLines cut the text into measured ranges, then has
 * AddQuads place the glyphs of each range. Both walk the text with a Meter and skip the same
 * characters, so a measured width matches what is drawn. Positions stay in whole font pixels until
 * the last step, which divides by the font's scale.
 */
#include "platform/engine/LabelBMFont.h"

#include <algorithm>
#include <cmath>

#include "platform/Log.h"
#include "platform/Utf8.h"
#include "platform/engine/BitmapFontCache.h"
#include "platform/engine/TextureCache.h"

namespace engine {

namespace {

// GetString and the wide SetString convert element by element, which is right only while one wide
// character is one code point.
static_assert(sizeof(wchar_t) == sizeof(char32_t), "wide strings hold whole code points");

constexpr size_t kNone = static_cast<size_t>(-1);

// Control characters other than the line feed take no room and need no glyph (a
// language file's lines may end in a carriage return).
bool TakesNoRoom(char32_t c) {
    return c < 0x20 || c == 0x7F;
}

// A line's pen and the right edge of everything on it so far, in font pixels.
class Meter {
public:
    explicit Meter(const BitmapFont& font) : m_font(&font) {}

    // Moves the pen over the glyph; returns the pen position the glyph is drawn at.
    int Add(char32_t c, const BitmapFont::Glyph& g) {
        // Kerning belongs to the pair, so it moves this glyph before its position is taken; a
        // line's first glyph has none.
        if (m_hasPrevious) m_pen += m_font->Kerning(m_previous, c);
        const int at = m_pen;
        // A picture may reach past its own advance: drawn at 10 with offset 2 and width 9 it ends
        // at 21, though an advance of 8 leaves the pen at 18.
        if (g.width > 0) m_extent = std::max(m_extent, at + g.xoffset + g.width);
        m_pen += g.xadvance;
        m_extent = std::max(m_extent, m_pen);
        m_previous = c;
        m_hasPrevious = true;
        return at;
    }
    int Extent() const { return m_extent; }

private:
    const BitmapFont* m_font;
    int m_pen = 0;
    int m_extent = 0;
    char32_t m_previous = 0;
    bool m_hasPrevious = false;
};

}  // namespace

RefPtr<LabelBMFont> LabelBMFont::Create(std::string_view utf8, const std::string& fontName, float width,
                                        TextAlignment alignment) {
    RefPtr<LabelBMFont> label = Create();
    // The fields are set directly, so the text is laid out once, by SetFntFile, and not once per
    // setter.
    label->m_width = width > 0.0f ? width : 0.0f;
    label->m_alignment = alignment;
    platform::utf8::DecodeCodePoints(utf8, label->m_text);
    label->SetFntFile(fontName);  // lays out
    return label;
}

void LabelBMFont::SetFntFile(const std::string& fontName) {
    m_fontName = fontName;
    std::shared_ptr<const BitmapFont> font =
        fontName.empty() ? nullptr : BitmapFontCache::Instance().FontForName(fontName);
    // The page textures are fetched again only when the cache hands out another font object;
    // changing to no font drops them.
    if (font != m_font) {
        m_pages.clear();
        if (font)
            for (const std::string& page : font->Pages()) m_pages.push_back(TextureCache::Instance().AddImage(page));
    }
    m_font = std::move(font);
    Layout();
}

void LabelBMFont::SetString(std::string_view text) {
    platform::utf8::DecodeCodePoints(text, m_text);
    Layout();
}

void LabelBMFont::SetString(std::u32string_view text) {
    m_text.assign(text);
    Layout();
}

void LabelBMFont::SetString(std::wstring_view text) {
    m_text.clear();
    m_text.reserve(text.size());
    for (const wchar_t wc : text) {
        const auto c = static_cast<char32_t>(wc);
        // Surrogates (0xD800 to 0xDFFF) and values past 0x10FFFF are no characters. A negative
        // wchar_t becomes a huge value in the cast and is replaced too.
        m_text.push_back(c > 0x10FFFF || (c >= 0xD800 && c < 0xE000) ? U'\uFFFD' : c);
    }
    Layout();
}

std::string LabelBMFont::GetString() const {
    const std::wstring wide(m_text.begin(), m_text.end());
    std::string out;
    platform::utf8::Encode(wide, out);
    return out;
}

void LabelBMFont::SetWidth(float width) {
    m_width = width > 0.0f ? width : 0.0f;
    Layout();
}

void LabelBMFont::SetAlignment(TextAlignment alignment) {
    m_alignment = alignment;
    Layout();
}

void LabelBMFont::SetTestAllGlyphs(bool on) {
    m_testAllGlyphs = on;
    // Switching the mode off changes nothing that is drawn, so it needs no new layout.
    if (on) Layout();
}

// Gives at least one line, and a line feed at the very end opens an empty last one: "a\n" gives
// the ranges 0-1 and 2-2.
std::vector<LabelBMFont::Line> LabelBMFont::BreakLines(int wrap, std::vector<char32_t>& missing) const {
    const BitmapFont& font = *m_font;
    const size_t n = m_text.size();
    // Measures a finished range afresh, because the scanning meter may already have run over a
    // word that moves to the next line.
    auto measure = [&](size_t begin, size_t end) {
        Meter meter(font);
        for (size_t k = begin; k < end; ++k)
            if (const BitmapFont::Glyph* g = TakesNoRoom(m_text[k]) ? nullptr : font.GlyphFor(m_text[k]))
                meter.Add(m_text[k], *g);
        return meter.Extent();
    };
    std::vector<Line> lines;
    size_t start = 0;
    for (;;) {
        Meter meter(font);
        size_t lastSpace = kNone;  // the first space after the line's last word
        bool hasWord = false, afterSpace = false;
        size_t end = n, next = kNone;
        for (size_t k = start; k < n; ++k) {
            const char32_t c = m_text[k];
            if (c == U'\n') {
                end = k;
                next = k + 1;
                break;
            }
            if (TakesNoRoom(c)) continue;
            const BitmapFont::Glyph* g = font.GlyphFor(c);
            if (!g) {
                // A word moved to the next line is scanned again, so a character can be listed
                // more than once; Layout removes the repeats.
                missing.push_back(c);
                continue;
            }
            if (c == U' ') {
                // Spaces that lead a line are no place to break, and of a run of spaces only the
                // first is kept.
                if (hasWord && !afterSpace) lastSpace = k;
                afterSpace = true;
                meter.Add(c, *g);
                continue;
            }
            // The first glyph after any leading spaces is accepted whatever its width. Otherwise a
            // glyph wider than the line would break at its own position for ever.
            if (wrap > 0 && hasWord) {
                Meter trial = meter;
                trial.Add(c, *g);
                // With glyphs and spaces 10 wide and wrap 50, "aaa bbb" overflows at the second b
                // (60): the line is 0-3, 30 wide, and the next starts at 4.
                if (trial.Extent() > wrap) {
                    // Back to the last space, whose run the break swallows; a word
                    // wider than the line breaks where it overflows.
                    end = lastSpace != kNone ? lastSpace : k;
                    next = end;
                    while (lastSpace != kNone && next < n && m_text[next] == U' ') ++next;
                    break;
                }
            }
            meter.Add(c, *g);
            hasWord = true;
            afterSpace = false;
        }
        lines.push_back({start, end, measure(start, end)});
        if (next == kNone) break;
        start = next;
    }
    return lines;
}

void LabelBMFont::AddQuads(const Line& line, int top, int shift, int height) {
    const BitmapFont& font = *m_font;
    const auto scale = static_cast<float>(font.Scale());
    Meter meter(font);
    for (size_t k = line.begin; k < line.end; ++k) {
        const char32_t c = m_text[k];
        const BitmapFont::Glyph* g = TakesNoRoom(c) ? nullptr : font.GlyphFor(c);
        if (!g) continue;
        const int pen = meter.Add(c, *g);
        // Checked after the meter has moved, so a space still pushes the glyphs behind it along.
        if (g->width <= 0 || g->height <= 0) continue;
        GlyphQuad q;
        q.character = c;
        q.page = g->page;
        q.source = Rect{{static_cast<float>(g->x), static_cast<float>(g->y)},
                        {static_cast<float>(g->width), static_cast<float>(g->height)}};
        const int left = shift + pen + g->xoffset;
        // Font rows count down and label space counts up: height 40, top 20, offset 3 and glyph
        // height 10 give a bottom of 7.
        const int bottom = height - (top + g->yoffset + g->height);
        q.destination = Rect{{static_cast<float>(left) / scale, static_cast<float>(bottom) / scale},
                             {static_cast<float>(g->width) / scale, static_cast<float>(g->height) / scale}};
        m_quads.push_back(q);
    }
}

void LabelBMFont::Layout() {
    ++m_revision;
    m_quads.clear();
    m_lineCount = 0;
    // Without a font or text the size is zero even when a width is set.
    if (!m_font || m_text.empty()) {
        SetContentSize(Size{});
        return;
    }
    const BitmapFont& font = *m_font;
    const int scale = font.Scale();
    // A width a rounding error short of whole pixels still holds them.
    const int wrap = m_width > 0.0f ? std::max(1, static_cast<int>(std::floor(m_width * scale + 1e-3f))) : 0;
    std::vector<char32_t> missing;
    const std::vector<Line> lines = BreakLines(wrap, missing);
    if (m_testAllGlyphs) {
        std::sort(missing.begin(), missing.end());
        missing.erase(std::unique(missing.begin(), missing.end()), missing.end());
        for (const char32_t c : missing)
            ENGINE_LOG(logkit::LEVEL_WARN, "bitmap font %s has no glyph for U+%04X", m_fontName.c_str(),
                       static_cast<unsigned>(c));
    }
    int widest = 0;
    for (const Line& line : lines) widest = std::max(widest, line.width);
    const int boxWidth = wrap > 0 ? wrap : widest;
    const int height = static_cast<int>(lines.size()) * font.LineHeight();
    for (size_t i = 0; i < lines.size(); ++i) {
        const int room = boxWidth - lines[i].width;
        // Whole pixels, so that centred text stays sharp.
        int shift = 0;
        // Room is negative when a lone glyph is wider than the box; rounding down then gives -2
        // for -3, and 2 for 5.
        if (m_alignment == TextAlignment::kCenter) shift = static_cast<int>(std::floor(room / 2.0));
        if (m_alignment == TextAlignment::kRight) shift = room;
        AddQuads(lines[i], static_cast<int>(i) * font.LineHeight(), shift, height);
    }
    m_lineCount = lines.size();
    // Reports the width as it was given, not the wrap width rounded to pixels.
    SetContentSize(Size{wrap > 0 ? m_width : static_cast<float>(widest) / static_cast<float>(scale),
                        static_cast<float>(height) / static_cast<float>(scale)});
}

}  // namespace engine
