// A bitmap font: the metrics of one text file in the common "BMFont" format of
// bitmap-font tools (info, common, page, chars, char, kernings and kerning lines of
// key=value pairs) and the page images its glyphs are cut from. Every number is in the
// font's own pixels; Scale() says how many of them make one point, so that a font baked
// for another density still lays out at the same size. The font holds no texture: a
// renderer takes its pages from the texture cache by their paths.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace engine {

class BitmapFont {
public:
    struct Glyph {
        // The picture on its page, from the page's top-left corner.
        int x = 0, y = 0, width = 0, height = 0;
        // Where the picture sits from the pen: right of it, and down from the top of
        // the line.
        int xoffset = 0, yoffset = 0;
        // How far the pen moves on.
        int xadvance = 0;
        int page = 0;
    };

    // Reads a metrics file's text; pages are named relative to folder (their full
    // paths are folder/file). Null, with the first problem and its line in *error, for
    // text that is no usable font: a bad or out-of-range number, a char or kerning line
    // without its numbers, no common line or no glyph, a page without a file or given
    // twice, a glyph outside its page. Unknown lines and keys are skipped, as tools add
    // their own; a character given twice keeps its first glyph.
    static std::shared_ptr<BitmapFont> Parse(std::string_view text, const std::string& folder, int scale,
                                             std::string* error);

    // The face and size the tool baked ("DejaVu Sans Book", 14).
    const std::string& Face() const { return m_face; }
    int Size() const { return m_size; }
    // Distance between two lines, and from a line's top to its baseline.
    int LineHeight() const { return m_lineHeight; }
    int Base() const { return m_base; }
    int PageWidth() const { return m_pageWidth; }
    int PageHeight() const { return m_pageHeight; }
    // Pixels per point: 1, 2 or 4 for the baked scales.
    int Scale() const { return m_scale; }
    // The full path of each page's image, by page id.
    const std::vector<std::string>& Pages() const { return m_pages; }

    // Null when the font has no glyph for the character.
    const Glyph* GlyphFor(char32_t c) const;
    size_t GlyphCount() const { return m_glyphs.size(); }
    // The pen's extra move between the two characters (0 for most pairs).
    int Kerning(char32_t first, char32_t second) const;
    size_t KerningCount() const { return m_kernings.size(); }

private:
    static uint64_t PairKey(char32_t first, char32_t second) { return (uint64_t{first} << 32) | second; }
    friend class BitmapFontParser;

    std::string m_face;
    int m_size = 0;
    int m_lineHeight = 0;
    int m_base = 0;
    int m_pageWidth = 0;
    int m_pageHeight = 0;
    int m_scale = 1;
    std::vector<std::string> m_pages;
    std::unordered_map<char32_t, Glyph> m_glyphs;
    std::unordered_map<uint64_t, int> m_kernings;
};

}  // namespace engine
