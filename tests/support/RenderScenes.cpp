/*
 * Writes pictures as PNG files into the render output folder, small ones with an enlarged copy
 * beside them, and writes the text description of a bitmap font whose page image the caller
 * supplies.
 */
#include "support/RenderScenes.h"

#include <algorithm>
#include <fstream>

namespace testing_support {

std::string RenderPicturePath(const std::string& name) {
    return std::string(VD_TEST_OUTPUT_DIR) + "/render/" + name + ".png";
}

bool SaveRenderPicture(const render::Image& picture, const std::string& name) {
    if (!render::WritePng(RenderPicturePath(name), picture)) return false;
    // A small picture also goes enlarged, its pixels kept square, for a person to read.
    const int longest = std::max(picture.width, picture.height);
    // An empty picture stops here, which also keeps the division below from dividing by zero.
    if (longest <= 0 || longest >= 256) return true;
    // Rounded up, so the longer side reaches at least 256: 64 x 32 gets factor 4 and becomes 256 x
    // 128, and a longer side of 100 gets 3 and becomes 300.
    const int factor = (256 + longest - 1) / longest;
    render::Image large(picture.width * factor, picture.height * factor);
    for (int y = 0; y < large.height; ++y)
        for (int x = 0; x < large.width; ++x)
            std::copy(picture.At(x / factor, y / factor), picture.At(x / factor, y / factor) + 4, large.At(x, y));
    return render::WritePng(RenderPicturePath(name + "-large"), large);
}

bool WriteTestFont(const std::string& fontPath, const std::string& pageFile, int pageWidth, int pageHeight,
                   int lineHeight, const std::vector<TestGlyph>& glyphs) {
    std::ofstream out(fontPath);
    out << "common lineHeight=" << lineHeight << " base=" << lineHeight << " scaleW=" << pageWidth
        << " scaleH=" << pageHeight << " pages=1\n"
        << "page id=0 file=\"" << pageFile << "\"\n";
    for (const TestGlyph& g : glyphs)
        out << "char id=" << static_cast<unsigned>(g.character) << " x=" << g.rect.origin.x << " y=" << g.rect.origin.y
            << " width=" << g.rect.size.width << " height=" << g.rect.size.height
            << " xoffset=0 yoffset=0 xadvance=" << g.advance << " page=0\n";
    // A failed open or write leaves the stream in a failed state, so this one check after flushing
    // covers them all.
    return static_cast<bool>(out.flush());
}

}  // namespace testing_support
