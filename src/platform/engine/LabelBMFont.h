// A node that shows a line or a block of text in a bitmap font. It takes UTF-8 or wide
// (4-byte) text, lays the glyphs out with the font's advances, offsets, kerning and line
// height, breaks lines at line feeds and, given a width, at the last space that keeps
// a line inside it (inside a word only when the word alone is wider), aligns each line
// left, centred or right, and reports its content size from the font's metrics. The
// layout is a list of glyph quads, each a rectangle of a font page and the rectangle in
// the label it covers, which a renderer draws; nothing here needs a GL context.
//
// A label whose font cannot be found shows nothing and has size 0 (the font cache has
// logged why). A character the font lacks is left out; in the test-all-glyphs mode each
// one is also reported, once per layout, as a warning in the engine group.
#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/BitmapFont.h"
#include "platform/engine/Node.h"
#include "platform/engine/Rect.h"
#include "platform/engine/RefPtr.h"
#include "platform/engine/Texture2D.h"

namespace engine {

enum class TextAlignment {
    kLeft,
    kCenter,
    kRight,
};

struct GlyphQuad {
    char32_t character = 0;
    int page = 0;
    // On the font's page, in its pixels, from the page's top-left corner.
    Rect source;
    // In the label's space, in points, from its bottom-left corner with y up.
    Rect destination;

    friend bool operator==(const GlyphQuad&, const GlyphQuad&) = default;
};

class LabelBMFont : public Node {
public:
    static RefPtr<LabelBMFont> Create() { return MakeRef<LabelBMFont>(); }
    // A label of the text in the font; width 0 never wraps.
    static RefPtr<LabelBMFont> Create(std::string_view utf8, const std::string& fontName, float width = 0.0f,
                                      TextAlignment alignment = TextAlignment::kLeft);

    // The font by its resource name (BitmapFontCache); "" for none.
    void SetFntFile(const std::string& fontName);
    const std::string& FntFile() const { return m_fontName; }
    const BitmapFont* Font() const { return m_font.get(); }
    // The textures of the font's pages by page id (from the texture cache, held while
    // the label shows the font); null for a page that cannot be read.
    const std::vector<std::shared_ptr<Texture2D>>& PageTextures() const { return m_pages; }

    // The text as UTF-8 (an ill-formed part shows as U+FFFD) or as code points; wide
    // strings are 4-byte code points too, so the game's wide texts go in unchanged.
    void SetString(std::string_view utf8);
    void SetString(std::u32string_view text);
    void SetString(std::wstring_view text);
    const std::u32string& Text() const { return m_text; }
    std::string GetString() const;

    // The width lines wrap at, in points; 0 (or less) for no wrapping. With a width
    // the label is that wide; without one, as wide as its longest line.
    void SetWidth(float width);
    float Width() const { return m_width; }
    void SetAlignment(TextAlignment alignment);
    TextAlignment Alignment() const { return m_alignment; }

    // Reports the characters the font lacks each time the text is laid out, and once
    // at once for the text there is.
    void SetTestAllGlyphs(bool on);
    bool IsTestAllGlyphs() const { return m_testAllGlyphs; }

    // The glyphs to draw, line by line, left to right; glyphs with no picture (spaces)
    // have none.
    const std::vector<GlyphQuad>& Quads() const { return m_quads; }
    size_t LineCount() const { return m_lineCount; }
    // Counts the layouts, so that a renderer rebuilds its vertices only after a change.
    unsigned Revision() const { return m_revision; }

private:
    struct Line {
        size_t begin = 0, end = 0;  // into the text
        int width = 0;              // in font pixels
    };
    void Layout();
    std::vector<Line> BreakLines(int wrapPixels, std::vector<char32_t>& missing) const;
    // The glyphs of a line whose top is top pixels below the label's top, moved right by
    // shift pixels, in a label height pixels tall.
    void AddQuads(const Line& line, int top, int shift, int height);

    std::string m_fontName;
    std::shared_ptr<const BitmapFont> m_font;
    std::vector<std::shared_ptr<Texture2D>> m_pages;
    std::u32string m_text;
    float m_width = 0.0f;
    TextAlignment m_alignment = TextAlignment::kLeft;
    bool m_testAllGlyphs = false;
    std::vector<GlyphQuad> m_quads;
    size_t m_lineCount = 0;
    unsigned m_revision = 0;
};

}  // namespace engine
