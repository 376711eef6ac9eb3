// Draws the placeholder atlases that the sprite set names, at build time.
//
//   vd_atlasgen <manifest> <output folder>
//
// The manifest (written by tools/gen_spriteset.py) lists the atlases and, for each,
// the frames it holds: name, size, shape, colour, foot point and a short label. Every
// frame is drawn into its own picture, trimmed to what it covers, packed onto shelves
// and written as <atlas>.png beside <atlas>.plist (the property-list format of 2D
// atlas packers, format 2: frame, offset, rotated, source colour rect, source size).
// Frames that do not fit an atlas go to the atlas it names as its spill, or fail the
// run. Output is deterministic.
#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "common/PngWriter.h"

namespace {

// ---- Manifest ----------------------------------------------------------------------------------

struct FrameSpec {
    std::string name;
    int w = 0, h = 0;
    // One of the names that Draw compares against; the form corners:N carries a bit mask after the
    // colon.
    std::string shape;
    // Red is in the top byte and alpha in the lowest, the reverse of the order in Picture::px.
    uint32_t rgba = 0;
    // In pixels from the top left of the untrimmed picture.
    int footX = 0, footY = 0;
    std::string label;
};

struct AtlasSpec {
    // Serves as the key for frame and spill lines and as the output path below the output folder,
    // without an extension.
    std::string path;
    // The limit in pixels that frames are packed within, for width and for height.
    int side = 0;
    std::string spill;
    // Workers keep pointers to these elements, so the list must not change once ReadManifest has
    // returned.
    std::vector<FrameSpec> frames;
};

// exit ends the whole process, also when a worker thread calls it, so atlases still being built by
// other workers may be left unwritten.
[[noreturn]] void Fail(const std::string& message) {
    std::fprintf(stderr, "vd_atlasgen: %s\n", message.c_str());
    std::exit(1);
}

// Reads the manifest in one pass, so an atlas line must come before the frame lines that name it.
// An atlas's place in the returned vector is also its place in the build order. Spills point
// forward to atlases not yet read at that moment, so they are checked after the last line.
std::vector<AtlasSpec> ReadManifest(const std::string& path) {
    std::ifstream in(path);
    if (!in) Fail("cannot read " + path);
    std::vector<AtlasSpec> atlases;
    std::map<std::string, size_t> index;
    std::string line;
    int lineNo = 0;
    while (std::getline(in, line)) {
        ++lineNo;
        if (line.empty() || line[0] == '#') continue;
        std::istringstream words(line);
        std::string kind;
        words >> kind;
        const std::string where = path + ":" + std::to_string(lineNo);
        if (kind == "atlas") {
            AtlasSpec a;
            words >> a.path >> a.side >> a.spill;
            if (!words || a.side < 16) Fail(where + ": bad atlas line");
            // Fields are split at blanks and each one must be present, so a dash stands for no
            // spill.
            if (a.spill == "-") a.spill.clear();
            if (index.count(a.path)) Fail(where + ": atlas " + a.path + " twice");
            // Taken before the push, the size is the index the new atlas is about to get.
            index[a.path] = atlases.size();
            atlases.push_back(std::move(a));
        } else if (kind == "frame") {
            std::string atlas, colour;
            FrameSpec f;
            words >> atlas >> f.name >> f.w >> f.h >> f.shape >> colour >> f.footX >> f.footY >> f.label;
            if (!words || f.w <= 0 || f.h <= 0 || colour.size() != 8) Fail(where + ": bad frame line");
            if (f.label == "-") f.label.clear();
            // Eight hex digits fill the 32 bits exactly: ff8000ff is red 255, green 128, blue 0,
            // alpha 255.
            f.rgba = static_cast<uint32_t>(std::stoul(colour, nullptr, 16));
            const auto found = index.find(atlas);
            if (found == index.end()) Fail(where + ": unknown atlas " + atlas);
            atlases[found->second].frames.push_back(std::move(f));
        } else {
            Fail(where + ": unknown line");
        }
    }
    for (size_t i = 0; i < atlases.size(); ++i) {
        const std::string& spill = atlases[i].spill;
        if (spill.empty()) continue;
        const auto found = index.find(spill);
        // Demanding a later target rules out cycles and an atlas spilling into itself. It also
        // lets main build in manifest order, with the overflow queued before its target is
        // reached.
        if (found == index.end() || found->second <= i)
            Fail("atlas " + atlases[i].path + " spills into " + spill + ", which must follow it");
    }
    return atlases;
}

// ---- Drawing -----------------------------------------------------------------------------------

struct Picture {
    int w = 0, h = 0;
    std::vector<uint32_t> px;  // 0xAABBGGRR as the PNG bytes R, G, B, A in memory order
    Picture(int width, int height) : w(width), h(height), px(static_cast<size_t>(width) * height, 0) {}
    // Points outside the picture are dropped, so labels and foot marks near an edge need no
    // clipping of their own. A point inside replaces the old pixel without blending.
    void Set(int x, int y, uint32_t c) {
        if (x >= 0 && y >= 0 && x < w && y < h) px[static_cast<size_t>(y) * w + x] = c;
    }
};

// Clamps each part to 0..255 before shifting, so an out-of-range value cannot spill into its
// neighbour. Pack(20, 20, 24, 255) gives 0xff181414.
uint32_t Pack(int r, int g, int b, int a) {
    auto c = [](int v) { return static_cast<uint32_t>(std::clamp(v, 0, 255)); };
    return c(r) | (c(g) << 8) | (c(b) << 16) | (c(a) << 24);
}

struct Colour {
    int r, g, b, a;
    explicit Colour(uint32_t rrggbbaa)
        : r(static_cast<int>(rrggbbaa >> 24)),
          g(static_cast<int>((rrggbbaa >> 16) & 0xff)),
          b(static_cast<int>((rrggbbaa >> 8) & 0xff)),
          a(static_cast<int>(rrggbbaa & 0xff)) {}
    uint32_t Fill() const { return Pack(r, g, b, a); }
    // Three fifths of the fill's brightness, so 200 becomes 120. The alpha floor of 200 keeps the
    // rim visible around a faint fill.
    uint32_t Edge() const { return Pack(r * 3 / 5, g * 3 / 5, b * 3 / 5, std::max(a, 200)); }
    // Weighted brightness times 1000, so the limit is 140 on a scale of 255. Pure green reaches
    // 587 * 255 = 149685 and counts as light; pure red reaches 76245 and does not.
    bool Light() const { return r * 299 + g * 587 + b * 114 > 140000; }
};

// 5 x 7 glyphs, one row per byte, bit 4 on the left.
struct Glyph {
    char c;
    uint8_t rows[7];
};
// The question mark must stay the last entry, because GlyphOf falls back to that position. Letters
// are listed in upper case, matching the conversion done there.
constexpr Glyph kFont[] = {
    {'A', {0x0E, 0x11, 0x11, 0x1F, 0x11, 0x11, 0x11}}, {'B', {0x1E, 0x11, 0x11, 0x1E, 0x11, 0x11, 0x1E}},
    {'C', {0x0E, 0x11, 0x10, 0x10, 0x10, 0x11, 0x0E}}, {'D', {0x1E, 0x11, 0x11, 0x11, 0x11, 0x11, 0x1E}},
    {'E', {0x1F, 0x10, 0x10, 0x1E, 0x10, 0x10, 0x1F}}, {'F', {0x1F, 0x10, 0x10, 0x1E, 0x10, 0x10, 0x10}},
    {'G', {0x0E, 0x11, 0x10, 0x17, 0x11, 0x11, 0x0F}}, {'H', {0x11, 0x11, 0x11, 0x1F, 0x11, 0x11, 0x11}},
    {'I', {0x0E, 0x04, 0x04, 0x04, 0x04, 0x04, 0x0E}}, {'J', {0x07, 0x02, 0x02, 0x02, 0x02, 0x12, 0x0C}},
    {'K', {0x11, 0x12, 0x14, 0x18, 0x14, 0x12, 0x11}}, {'L', {0x10, 0x10, 0x10, 0x10, 0x10, 0x10, 0x1F}},
    {'M', {0x11, 0x1B, 0x15, 0x15, 0x11, 0x11, 0x11}}, {'N', {0x11, 0x11, 0x19, 0x15, 0x13, 0x11, 0x11}},
    {'O', {0x0E, 0x11, 0x11, 0x11, 0x11, 0x11, 0x0E}}, {'P', {0x1E, 0x11, 0x11, 0x1E, 0x10, 0x10, 0x10}},
    {'Q', {0x0E, 0x11, 0x11, 0x11, 0x15, 0x12, 0x0D}}, {'R', {0x1E, 0x11, 0x11, 0x1E, 0x14, 0x12, 0x11}},
    {'S', {0x0F, 0x10, 0x10, 0x0E, 0x01, 0x01, 0x1E}}, {'T', {0x1F, 0x04, 0x04, 0x04, 0x04, 0x04, 0x04}},
    {'U', {0x11, 0x11, 0x11, 0x11, 0x11, 0x11, 0x0E}}, {'V', {0x11, 0x11, 0x11, 0x11, 0x11, 0x0A, 0x04}},
    {'W', {0x11, 0x11, 0x11, 0x15, 0x15, 0x15, 0x0A}}, {'X', {0x11, 0x11, 0x0A, 0x04, 0x0A, 0x11, 0x11}},
    {'Y', {0x11, 0x11, 0x11, 0x0A, 0x04, 0x04, 0x04}}, {'Z', {0x1F, 0x01, 0x02, 0x04, 0x08, 0x10, 0x1F}},
    {'0', {0x0E, 0x11, 0x13, 0x15, 0x19, 0x11, 0x0E}}, {'1', {0x04, 0x0C, 0x04, 0x04, 0x04, 0x04, 0x0E}},
    {'2', {0x0E, 0x11, 0x01, 0x02, 0x04, 0x08, 0x1F}}, {'3', {0x1F, 0x02, 0x04, 0x02, 0x01, 0x11, 0x0E}},
    {'4', {0x02, 0x06, 0x0A, 0x12, 0x1F, 0x02, 0x02}}, {'5', {0x1F, 0x10, 0x1E, 0x01, 0x01, 0x11, 0x0E}},
    {'6', {0x06, 0x08, 0x10, 0x1E, 0x11, 0x11, 0x0E}}, {'7', {0x1F, 0x01, 0x02, 0x04, 0x08, 0x08, 0x08}},
    {'8', {0x0E, 0x11, 0x11, 0x0E, 0x11, 0x11, 0x0E}}, {'9', {0x0E, 0x11, 0x11, 0x0F, 0x01, 0x02, 0x0C}},
    {'_', {0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x1F}}, {'-', {0x00, 0x00, 0x00, 0x1F, 0x00, 0x00, 0x00}},
    {'.', {0x00, 0x00, 0x00, 0x00, 0x00, 0x0C, 0x0C}}, {'?', {0x0E, 0x11, 0x01, 0x02, 0x04, 0x00, 0x04}},
};

const Glyph& GlyphOf(char c) {
    // The cast to unsigned char matters: toupper is undefined for negative values other than EOF,
    // and char may be signed.
    const char up = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    for (const Glyph& g : kFont)
        if (g.c == up) return g;
    return kFont[std::size(kFont) - 1];  // '?'
}

// Centres as many leading characters as fit on one line and cuts the rest. Pictures lower than 9
// pixels stay unlabelled, as a 7-pixel glyph needs a pixel free above and below.
void DrawLabel(Picture& p, const std::string& label, uint32_t ink) {
    if (label.empty() || p.h < 9) return;
    // For a 64 x 64 picture the scale is 2 and the advance 12, so (64 - 2) / 12 = 5 characters
    // fit. They are 5 * 12 - 2 = 58 pixels wide and start at x 3, y 25.
    const int scale = (p.h >= 60 && p.w >= 48) ? 2 : 1;
    const int advance = 6 * scale;
    const int fit = (p.w - 2) / advance;
    if (fit <= 0) return;
    const std::string text = label.substr(0, static_cast<size_t>(fit));
    // The gap after the last glyph is left out, or the text would sit too far left.
    const int width = static_cast<int>(text.size()) * advance - scale;
    const int x0 = (p.w - width) / 2;
    const int y0 = (p.h - 7 * scale) / 2;
    for (size_t i = 0; i < text.size(); ++i) {
        // Shifting 0x10 right by col tests the columns from left to right, and each set bit
        // becomes a block of scale by scale pixels.
        const Glyph& g = GlyphOf(text[i]);
        for (int row = 0; row < 7; ++row)
            for (int col = 0; col < 5; ++col)
                if (g.rows[row] & (0x10 >> col))
                    for (int dy = 0; dy < scale; ++dy)
                        for (int dx = 0; dx < scale; ++dx)
                            p.Set(x0 + static_cast<int>(i) * advance + col * scale + dx, y0 + row * scale + dy, ink);
    }
}

// The diamond of a map cell: |u| + |v| <= 1 with u, v from -1 to 1 across the picture.
bool InDiamond(double u, double v) {
    return std::fabs(u) + std::fabs(v) <= 1.0;
}

// A battlefield hex: pointed at top and bottom, its upright sides the picture's
// edges, each point as high as the rows' overlap (about 15 % of the height).
bool InHex(double u, double v, double shrink = 0.0) {
    constexpr double kTip = 0.3;  // the points' height, in units of half the picture
    // Adding shrink to both distances moves every side inwards. A point that passes with shrink 0
    // but fails with a larger one lies on the rim, which is how Draw makes outline_hex. Without
    // shrink, the upright sides at |u| = 1 reach up to |v| = 0.7.
    const double au = std::fabs(u) + shrink, av = std::fabs(v) + shrink;
    return au <= 1.0 && av <= 1.0 - kTip * au;
}

// Which corner of the diamond a point lies nearest: 0 top, 1 right, 2 bottom, 3 left.
int CornerOf(double u, double v) {
    // v grows downwards, so a negative v is the top half. Ties on the diagonals go to top or
    // bottom: u = v = 0.5 gives 2.
    if (std::fabs(v) >= std::fabs(u)) return v < 0 ? 0 : 2;
    return u > 0 ? 1 : 3;
}

// Tests each pixel against the shape, then lays the label and the foot mark over it. Pixels
// outside the shape stay transparent for Trim to cut away, but label and foot pixels count as
// covered and so can widen the kept rectangle. The shape name is compared inside the pixel loop,
// so an unknown one ends the run at the first pixel.
Picture Draw(const FrameSpec& f) {
    Picture p(f.w, f.h);
    const Colour colour(f.rgba);
    const uint32_t fill = colour.Fill();
    const uint32_t edge = colour.Edge();
    const double hw = f.w / 2.0, hh = f.h / 2.0;
    auto uv = [&](int x, int y, double& u, double& v) {
        // Measures from pixel centres, hence the 0.5, which keeps shapes symmetrical: a picture 4
        // wide gives u = -0.75, -0.25, 0.25 and 0.75.
        u = (x + 0.5 - hw) / hw;
        v = (y + 0.5 - hh) / hh;
    };
    const std::string& shape = f.shape;
    const bool isCorners = shape.rfind("corners:", 0) == 0;
    // The mask starts after the 8 characters of the prefix, and its bit numbers are CornerOf's
    // results. For corners:5, bits 0 and 2 are set, so the top and bottom quarters are filled.
    const int cornerBits = isCorners ? std::atoi(shape.c_str() + 8) : 0;
    // Line width in pixels: 1 up to a height of 24, 2 at 48.
    const double line = std::max(1.0, f.h / 24.0);
    const int margin = std::max(1, std::min(f.w, f.h) / 10);
    for (int y = 0; y < f.h; ++y) {
        for (int x = 0; x < f.w; ++x) {
            double u, v;
            uv(x, y, u, v);
            if (shape == "diamond") {
                if (InDiamond(u, v)) p.Set(x, y, fill);
            } else if (isCorners) {
                if (InDiamond(u, v) && (cornerBits & (1 << CornerOf(u, v)))) p.Set(x, y, fill);
            } else if (shape == "outline") {
                const double d = std::fabs(u) + std::fabs(v);
                // Dividing by the smaller half size turns pixels into the units of d. At 48 x 48
                // the line is 2, so the rim covers d from 1 - 2 / 24, about 0.92, up to 1.
                if (d <= 1.0 && d >= 1.0 - line / std::min(hw, hh)) p.Set(x, y, fill);
            } else if (shape == "hex") {
                if (InHex(u, v)) p.Set(x, y, fill);
            } else if (shape == "outline_hex") {
                if (InHex(u, v) && !InHex(u, v, 1.5 * line / std::min(hw, hh))) p.Set(x, y, fill);
            } else if (shape == "ellipse" || shape == "outline_ellipse") {
                const double rx = hw - margin, ry = hh - margin;
                const double ex = (x + 0.5 - hw) / rx, ey = (y + 0.5 - hh) / ry;
                const double d = ex * ex + ey * ey;
                // d is a squared radius, which near the rim changes twice as fast as the radius
                // itself; the factor 2 makes the ring about line pixels wide.
                const double ring = 1.0 - 2.0 * line / std::min(rx, ry);
                if (d <= 1.0) p.Set(x, y, d >= ring ? edge : (shape == "ellipse" ? fill : 0u));
            } else if (shape == "box") {
                // margin is at least 1, so m comes out as 1 and the box leaves a one-pixel rim
                // free.
                const int m = std::min(margin, 1);
                if (x >= m && y >= m && x < f.w - m && y < f.h - m) {
                    const bool border = x == m || y == m || x == f.w - m - 1 || y == f.h - m - 1;
                    p.Set(x, y, border ? edge : fill);
                }
            } else if (shape == "frame") {
                // A rectangle's border only: a selection or button rim over a picture.
                const int width = std::max(2, static_cast<int>(line));
                if (x < width || y < width || x >= f.w - width || y >= f.h - width) p.Set(x, y, fill);
            } else {
                Fail("frame " + f.name + ": unknown shape " + shape);
            }
        }
    }
    const uint32_t ink = colour.Light() ? Pack(20, 20, 24, 255) : Pack(250, 250, 250, 255);
    DrawLabel(p, f.label, ink);
    // The foot: the point the frame's anchor stands on the map cell.
    if (f.w >= 7 && f.h >= 7)
        for (int d = -1; d <= 1; ++d) {
            // The mark is a cross of three by three pixels in the label's ink. Set clips it if the
            // foot lies at or beyond the edge.
            p.Set(f.footX + d, f.footY, ink);
            p.Set(f.footX, f.footY + d, ink);
        }
    return p;
}

// ---- Packing -----------------------------------------------------------------------------------

struct Placed {
    // Points into an AtlasSpec or at kWhiteBlock, and must not outlive it. Comparing this address
    // is how BuildAtlas recognises the white block.
    const FrameSpec* spec = nullptr;
    // Holds the trimmed pixels; packing goes by this size, not by the size in spec.
    Picture picture{0, 0};
    int left = 0, top = 0;  // of the kept rectangle inside the untrimmed picture
    int x = 0, y = 0;       // in the atlas
};

// Cuts the transparent border away, keeping at least one pixel.
Placed Trim(const FrameSpec& spec) {
    Picture full = Draw(spec);
    // The bounds start inside out, so x1 is still -1 after the scan if no pixel has any alpha.
    // Such a picture is cut to its pixel at (0, 0).
    int x0 = full.w, y0 = full.h, x1 = -1, y1 = -1;
    for (int y = 0; y < full.h; ++y)
        for (int x = 0; x < full.w; ++x)
            if (full.px[static_cast<size_t>(y) * full.w + x] >> 24) {
                x0 = std::min(x0, x);
                y0 = std::min(y0, y);
                x1 = std::max(x1, x);
                y1 = std::max(y1, y);
            }
    if (x1 < 0) x0 = y0 = x1 = y1 = 0;
    Placed out;
    // Keeps the address of the argument, so callers must pass a FrameSpec that lasts, not a
    // temporary.
    out.spec = &spec;
    out.left = x0;
    out.top = y0;
    out.picture = Picture(x1 - x0 + 1, y1 - y0 + 1);
    for (int y = 0; y < out.picture.h; ++y)
        std::copy_n(&full.px[static_cast<size_t>(y + y0) * full.w + x0], out.picture.w,
                    &out.picture.px[static_cast<size_t>(y) * out.picture.w]);
    return out;
}

// The gap in pixels between neighbouring frames and along the texture's edges.
constexpr int kPadding = 2;

// Shelves left to right, top to bottom, in the given order. Returns the height used,
// or -1 when some frame does not fit within side rows; fitted counts the frames that
// found a place before the first that did not.
int Shelve(std::vector<Placed>& frames, int width, int side, size_t* fitted) {
    // For width 64 and frames of 30 x 20 and 30 x 10, the first goes to (2, 2) and moves x to 34.
    // The second would need 34 + 30 + 2 = 66, so it opens a shelf at y = 2 + 20 + 2 = 24, and the
    // result is 24 + 10 + 2 = 36.
    int x = kPadding, y = kPadding, shelf = 0;
    for (size_t i = 0; i < frames.size(); ++i) {
        Placed& f = frames[i];
        // Such a frame is too wide even for an empty shelf, so opening a new one would not help.
        if (f.picture.w + 2 * kPadding > width) {
            if (fitted) *fitted = i;
            return -1;
        }
        if (x + f.picture.w + kPadding > width) {
            x = kPadding;
            y += shelf + kPadding;
            shelf = 0;
        }
        if (y + f.picture.h + kPadding > side) {
            // Stopping here instead of trying smaller frames keeps the placed ones a prefix of the
            // list, which lets BuildAtlas split off the overflow by index.
            if (fitted) *fitted = i;
            return -1;
        }
        f.x = x;
        f.y = y;
        x += f.picture.w + kPadding;
        shelf = std::max(shelf, f.picture.h);
    }
    if (fitted) *fitted = frames.size();
    return y + shelf + kPadding;
}

// Rounds up: 36 becomes 64, 64 stays 64, and anything below 2 gives 1.
int NextPowerOfTwo(int v) {
    int p = 1;
    while (p < v) p <<= 1;
    return p;
}

// ---- Output ------------------------------------------------------------------------------------

void WritePng(const std::filesystem::path& path, int w, int h, const std::vector<uint32_t>& px) {
    std::string error;
    if (!tools::WriteRgbaPng(path.string(), w, h, px, &error)) Fail(error);
}

// %g drops trailing zeros, so whole offsets print as 3 and half-pixel ones as 3.5.
std::string Num(double v) {
    char text[32];
    std::snprintf(text, sizeof text, "%g", v);
    return text;
}

// Covers the characters that matter in XML text. Quotes may stay as they are, because the results
// go between tags and not into attributes.
std::string Escaped(const std::string& text) {
    std::string out;
    for (char c : text) {
        switch (c) {
            case '&':
                out += "&amp;";
                break;
            case '<':
                out += "&lt;";
                break;
            case '>':
                out += "&gt;";
                break;
            default:
                out += c;
        }
    }
    return out;
}

// Takes the list by value, so sorting it by name for a steady output leaves the caller's packing
// order untouched.
void WritePlist(const std::filesystem::path& path, const std::string& textureName, int w, int h,
                std::vector<const Placed*> frames) {
    std::sort(frames.begin(), frames.end(),
              [](const Placed* a, const Placed* b) { return a->spec->name < b->spec->name; });
    std::ostringstream o;
    o << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
         "<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" \"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">\n"
         "<plist version=\"1.0\">\n<dict>\n  <key>frames</key>\n  <dict>\n";
    for (const Placed* f : frames) {
        const int tw = f->picture.w, th = f->picture.h, sw = f->spec->w, sh = f->spec->h;
        // The kept rectangle's centre from the picture's centre, y up.
        const double ox = f->left + tw / 2.0 - sw / 2.0;
        // For a source 40 high with its top 20 rows kept, oy = 20 - (0 + 10) = 10: a positive
        // offset means the kept part lies above the centre.
        const double oy = sh / 2.0 - (f->top + th / 2.0);
        o << "    <key>" << Escaped(f->spec->name) << "</key>\n    <dict>\n"
          << "      <key>frame</key>\n      <string>{{" << f->x << "," << f->y << "},{" << tw << "," << th
          << "}}</string>\n"
          << "      <key>offset</key>\n      <string>{" << Num(ox) << "," << Num(oy) << "}</string>\n"
          << "      <key>rotated</key>\n      <false/>\n"
          << "      <key>sourceColorRect</key>\n      <string>{{" << f->left << "," << f->top << "},{" << tw << ","
          << th << "}}</string>\n"
          << "      <key>sourceSize</key>\n      <string>{" << sw << "," << sh << "}</string>\n    </dict>\n";
    }
    o << "  </dict>\n  <key>metadata</key>\n  <dict>\n"
      << "    <key>format</key>\n    <integer>2</integer>\n"
      << "    <key>realTextureFileName</key>\n    <string>" << Escaped(textureName) << "</string>\n"
      << "    <key>size</key>\n    <string>{" << w << "," << h << "}</string>\n"
      << "    <key>textureFileName</key>\n    <string>" << Escaped(textureName) << "</string>\n"
      << "  </dict>\n</dict>\n</plist>\n";
    // Binary mode keeps the line ends as plain \n on every platform.
    std::ofstream out(path, std::ios::binary);
    out << o.str();
    // A file that could not be opened also leaves the stream failed, so this one check covers
    // opening and writing.
    if (!out) Fail("cannot write " + path.string());
}

// A 2 x 2 block of opaque white, packed like a frame (so padding keeps it apart from
// every frame) but listed nowhere: the renderer draws colour quads from it, in the same
// batch as the atlas's sprites. The smallest piece, it goes last and moves no frame.
const FrameSpec kWhiteBlock{"", 2, 2, "rect", 0xffffffffu, 0, 0, ""};

// Filled by hand instead of through Trim, because Draw knows no shape called rect and would end
// the run.
Placed WhiteBlock() {
    Placed out;
    out.spec = &kWhiteBlock;
    out.picture = Picture(2, 2);
    std::fill(out.picture.px.begin(), out.picture.px.end(), Pack(255, 255, 255, 255));
    return out;
}

// Draws and writes one atlas; the frames that do not fit are appended to overflow.
void BuildAtlas(const AtlasSpec& atlas, const std::vector<const FrameSpec*>& specs, const std::filesystem::path& outDir,
                std::vector<const FrameSpec*>& overflow, std::string& report) {
    std::vector<Placed> frames;
    frames.reserve(specs.size() + 1);
    for (const FrameSpec* s : specs) frames.push_back(Trim(*s));
    frames.push_back(WhiteBlock());
    // Similar heights end up side by side, which wastes less of each shelf. The stable sort keeps
    // frames of equal size in their incoming order, so repeated runs give the same atlas.
    std::stable_sort(frames.begin(), frames.end(), [](const Placed& a, const Placed& b) {
        if (a.picture.h != b.picture.h) return a.picture.h > b.picture.h;
        return a.picture.w > b.picture.w;
    });
    size_t fitted = 0;
    // This pass at full size finds out how many frames fit; the positions it sets are replaced
    // further down.
    Shelve(frames, atlas.side, atlas.side, &fitted);
    // Each atlas adds a white block of its own, so the block is not passed on with the overflow.
    for (size_t i = fitted; i < frames.size(); ++i)
        if (frames[i].spec != &kWhiteBlock) overflow.push_back(frames[i].spec);
    frames.resize(fitted);
    if (frames.empty() || (frames.size() == 1 && frames[0].spec == &kWhiteBlock))
        Fail("atlas " + atlas.path + " holds no frame");

    // The smallest power-of-two texture that holds them.
    int bestW = atlas.side, bestH = atlas.side;
    for (int w = 64; w <= atlas.side; w <<= 1) {
        const int used = Shelve(frames, w, atlas.side, nullptr);
        if (used < 0) continue;
        const int h = NextPowerOfTwo(used);
        // Prefers the smaller area and, at equal area, the shape closer to a square: 128 x 128
        // beats 64 x 256.
        if (static_cast<long>(w) * h < static_cast<long>(bestW) * bestH ||
            (static_cast<long>(w) * h == static_cast<long>(bestW) * bestH && std::max(w, h) < std::max(bestW, bestH))) {
            bestW = w;
            bestH = h;
        }
    }
    // Shelve stores positions in the frames themselves, and the trials above leave those of the
    // last width tried, so the chosen width has to be laid out again.
    Shelve(frames, bestW, atlas.side, nullptr);

    std::vector<uint32_t> px(static_cast<size_t>(bestW) * bestH, 0);
    for (const Placed& f : frames)
        for (int y = 0; y < f.picture.h; ++y)
            std::copy_n(&f.picture.px[static_cast<size_t>(y) * f.picture.w], f.picture.w,
                        &px[static_cast<size_t>(f.y + y) * bestW + f.x]);

    const std::filesystem::path base = outDir / atlas.path;
    std::filesystem::create_directories(base.parent_path());
    // The file name alone is enough in the plist, since the picture is written into the same
    // folder.
    const std::string textureName = base.filename().string() + ".png";
    // The ending is appended, not swapped in, so a dot within the atlas name survives.
    WritePng(base.string() + ".png", bestW, bestH, px);
    // These pointers refer to elements of frames, which must not be resized or sorted until
    // WritePlist returns.
    std::vector<const Placed*> list;
    for (const Placed& f : frames)
        if (f.spec != &kWhiteBlock) list.push_back(&f);
    WritePlist(base.string() + ".plist", textureName, bestW, bestH, list);
    report = atlas.path + ": " + std::to_string(list.size()) + " frames, " + std::to_string(bestW) + "x" +
             std::to_string(bestH);
}

}  // namespace

// Returns 2 for a wrong argument count and 1 if the final list cannot be written; other errors
// leave through Fail, also with 1.
int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: vd_atlasgen <manifest> <output folder>\n");
        return 2;
    }
    const std::vector<AtlasSpec> atlases = ReadManifest(argv[1]);
    const std::filesystem::path outDir = argv[2];

    // Atlases linked by spills are built in order on one thread; separate chains in
    // parallel.
    std::map<std::string, size_t> index;
    for (size_t i = 0; i < atlases.size(); ++i) index[atlases[i].path] = i;
    std::vector<size_t> chainOf(atlases.size());
    for (size_t i = 0; i < atlases.size(); ++i) chainOf[i] = i;
    for (size_t i = 0; i < atlases.size(); ++i)
        if (!atlases[i].spill.empty()) {
            const size_t target = index[atlases[i].spill];
            // Relabels the target's whole chain, so atlases that share a target end up together.
            // If 0 and 1 both spill into 2, the labels go from 0, 1, 2 to 0, 1, 0 and then to 1,
            // 1, 1.
            const size_t from = chainOf[target], to = chainOf[i];
            for (size_t& c : chainOf)
                if (c == from) c = to;
        }
    std::map<size_t, std::vector<size_t>> chains;
    // Indices are added in rising order, so within a chain each spill target comes after the
    // atlases that feed it.
    for (size_t i = 0; i < atlases.size(); ++i) chains[chainOf[i]].push_back(i);

    // Sized before the threads start, with one slot per atlas. Each worker writes only its own
    // members' slots, so no lock is needed, and the printed order is the manifest's whichever
    // worker finishes first.
    std::vector<std::string> reports(atlases.size());
    std::vector<std::thread> workers;
    for (const auto& [chain, members] : chains) {
        // Apart from members, the captures are references to locals of main, which stay alive
        // until the joins below.
        workers.emplace_back([&, members = members] {
            // Holds each atlas's own frames first; those spilled by earlier members are added
            // before its turn comes.
            std::map<size_t, std::vector<const FrameSpec*>> queue;
            for (size_t i : members)
                for (const FrameSpec& f : atlases[i].frames) queue[i].push_back(&f);
            for (size_t i : members) {
                std::vector<const FrameSpec*> overflow;
                BuildAtlas(atlases[i], queue[i], outDir, overflow, reports[i]);
                if (overflow.empty()) continue;
                if (atlases[i].spill.empty())
                    Fail("atlas " + atlases[i].path + ": " + std::to_string(overflow.size()) +
                         " frames do not fit and it has no spill atlas");
                reports[i] += ", " + std::to_string(overflow.size()) + " spilled into " + atlases[i].spill;
                // The target comes later in members, so its queue has not been used yet.
                auto& next = queue[index[atlases[i].spill]];
                next.insert(next.end(), overflow.begin(), overflow.end());
            }
        });
    }
    // The reports may be read only after these joins.
    for (std::thread& t : workers) t.join();

    // Opening this needs the sprites folder to exist, as ofstream creates no folders; a failure
    // shows in the exit code.
    std::ofstream stamp(outDir / "sprites" / "atlases.txt");
    for (const std::string& r : reports) {
        std::printf("%s\n", r.c_str());
        stamp << r << "\n";
    }
    return stamp ? 0 : 1;
}
