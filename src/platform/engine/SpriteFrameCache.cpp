/*
 * Turns an XML property list into named sprite frames that share one texture, and keeps them in a
 * map for lookup by name. A load resolves the path, parses the document, checks its whole shape
 * once, picks the format and texture, reads each frame into plain geometry, and only then creates
 * the frames. The shape check has to come before the dict lookups, because these step over keys
 * and values in pairs without testing for a missing value. The map and the set of loaded paths are
 * the shared state, and a load changes them only after all its frames have been read and found to
 * fit the texture.
 */
#include "platform/engine/SpriteFrameCache.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/FileUtils.h"
#include "platform/Log.h"
#include "platform/engine/PropertyList.h"
#include "platform/engine/TextureCache.h"

namespace engine {

namespace {

// An element of the list being read; false for none.
class Node {
public:
    // A default node has no document, so it may only be tested or copied; name, text, first and
    // next would go through a null pointer.
    Node() = default;
    Node(const PropertyListDocument& doc, int index) : m_doc(&doc), m_index(index) {}
    explicit operator bool() const { return m_index != PropertyListDocument::kNone; }
    std::string_view name() const { return m_doc->At(m_index).name; }
    std::string_view text() const { return m_doc->At(m_index).text; }
    // At the end of a chain the result holds kNone and tests false, which is what stops the loops
    // below.
    Node first() const { return Node(*m_doc, m_doc->At(m_index).firstChild); }
    Node next() const { return Node(*m_doc, m_doc->At(m_index).nextSibling); }

private:
    // Borrowed, not owned: a node must not be used after its document is gone.
    const PropertyListDocument* m_doc = nullptr;
    int m_index = PropertyListDocument::kNone;
};

// The value kinds of a property list, as far as atlases use them. Dates and data
// never describe frames; they count as plain text.
enum class Kind { Dict, Array, String, Number, Bool };

// Goes by the element name alone, and a name it does not know counts as String. A key element is a
// String too, which is why dicts are checked with IsKey as well. The node must not be empty.
Kind KindOf(const Node& node) {
    const std::string_view name = node.name();
    if (name == "dict") return Kind::Dict;
    if (name == "array") return Kind::Array;
    if (name == "integer" || name == "real") return Kind::Number;
    if (name == "true" || name == "false") return Kind::Bool;
    return Kind::String;
}

bool IsKey(const Node& node) {
    return node.name() == "key";
}

// Deeper lists are not atlases; the limit keeps a hostile file off the stack.
constexpr int kMaxDepth = 32;

// Every dict below holds keys each followed by one value, and nothing is nested
// deeper than the limit. The lookups below rely on it.
bool IsPropertyList(const Node& node, int depth) {
    // The root counts as depth 0, so a value at depth 32 passes and one at depth 33 fails, even a
    // plain string.
    if (depth > kMaxDepth) return false;
    const Kind kind = KindOf(node);
    if (kind == Kind::Array) {
        for (Node item = node.first(); item; item = item.next())
            if (!IsPropertyList(item, depth + 1)) return false;
        return true;
    }
    // A plain value passes whatever its text; numbers are parsed only when a frame or the format
    // asks for them.
    if (kind != Kind::Dict) return true;
    for (Node key = node.first(); key; key = key.next()) {
        if (!IsKey(key)) return false;
        // The loop variable moves twice a round, here onto the value and in the loop header onto
        // the next key. A last key without a value fails on the empty node, and two keys in a row
        // fail on IsKey.
        key = key.next();
        if (!key || IsKey(key) || !IsPropertyList(key, depth + 1)) return false;
    }
    return true;
}

// Calls visit(key text, value) for each entry of a checked dict, in file order.
template <class Visit>
void ForEachEntry(const Node& dict, Visit visit) {
    for (Node key = dict.first(); key; key = key.next()) {
        // Relies on IsPropertyList having passed: with a key left without a value, the step in the
        // loop header would start from an empty node.
        const Node value = key.next();
        visit(key.text(), value);
        key = value;
    }
}

// The value of a dict's first entry with the key, when it is of the kind.
Node FindOfKind(const Node& dict, std::string_view key, Kind kind) {
    for (Node entry = dict.first(); entry; entry = entry.next()) {
        const Node value = entry.next();
        // The first entry with the key decides. If "frames" appears first as an array and again as
        // a dict, the result is an empty node, not the dict.
        if (entry.text() == key) return KindOf(value) == kind ? value : Node();
        entry = value;
    }
    return Node();
}

// The values of a dict's first entries with the keys asked for, found in one pass.
template <size_t N>
class Entries {
public:
    // The position of a key in the array is the index for Has and OfKind, so the enums in
    // ReadFrame must list their names in the same order as kKeys.
    Entries(const Node& dict, const std::string_view (&keys)[N]) {
        ForEachEntry(dict, [&](std::string_view key, const Node& value) {
            for (size_t i = 0; i < N; ++i) {
                if (key != keys[i]) continue;
                // A repeated key keeps its first value, as FindOfKind does.
                if (!m_values[i]) m_values[i] = value;
                break;
            }
        });
    }
    // True for a value of another kind as well, so a caller can tell a field that is absent from
    // one that is present but unusable.
    bool Has(size_t i) const { return static_cast<bool>(m_values[i]); }
    // The value of key i when it is of the kind.
    Node OfKind(size_t i, Kind kind) const { return m_values[i] && KindOf(m_values[i]) == kind ? m_values[i] : Node(); }

private:
    Node m_values[N];
};

bool IsBlank(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

bool IsBlankOrBrace(char c) {
    return IsBlank(c) || c == '{' || c == '}';
}

// strtof's reading of the whole text, blanks after the number allowed.
std::optional<float> ParseNumberWithStrtof(const std::string& text) {
    const char* begin = text.c_str();
    char* end = nullptr;
    const float value = std::strtof(begin, &end);
    // The first test catches text without a number, the second "inf", "nan" and numbers too large
    // for a float, which strtof turns into infinity.
    if (end == begin || !std::isfinite(value)) return std::nullopt;
    while (IsBlank(*end)) ++end;
    if (*end != '\0') return std::nullopt;
    return value;
}

// The number in [begin, end) with only the skipped characters after it. from_chars
// rounds as strtof does and reads most numbers of a list; what it leaves (a plus
// sign, hexadecimal, leading form feeds) goes to strtof, so both read alike.
template <class Skipped>
std::optional<float> ParseNumber(const char* begin, const char* end, Skipped skipped) {
    float value = 0;
    const auto [stop, error] = std::from_chars(begin, end, value);
    // For the piece "50}}" from_chars stops at the first brace and the rest is skipped, giving 50.
    // A number such as 1e99 is out of range here, goes on to strtof, becomes infinite there and is
    // refused.
    if (error == std::errc() && std::isfinite(value) && std::all_of(stop, end, skipped)) return value;
    std::string text(begin, end);
    // The strtof helper allows only blanks after the number, so other skipped characters become
    // blanks: "+12}}" turns into "+12  " and reads as 12. A text such as "1}2" still fails,
    // because the 2 is left over.
    for (char& c : text)
        if (!IsBlank(c) && skipped(c)) c = ' ';
    return ParseNumberWithStrtof(text);
}

std::optional<float> ParseNumber(std::string_view text) {
    return ParseNumber(text.data(), text.data() + text.size(), IsBlank);
}

// "{{x,y},{w,h}}", "{x,y}" and "{w,h}": the numbers in order, braces and blanks
// ignored; anything else in the text is a fault.
bool ParseNumberList(std::string_view text, size_t count, float* out) {
    size_t found = 0;
    const char* const last = text.data() + text.size();
    // Each round takes the text up to the next comma. "{{2,3},{40,50}}" splits into "{{2", "3}",
    // "{40" and "50}}", which gives 2, 3, 40 and 50.
    for (const char* piece = text.data();;) {
        const char* comma = static_cast<const char*>(std::memchr(piece, ',', static_cast<size_t>(last - piece)));
        const char* end = comma ? comma : last;
        while (piece < end && IsBlankOrBrace(*piece)) ++piece;
        // An empty piece, as in "1,,2" or after a trailing comma, is a fault. The second test
        // refuses a surplus number before it could be written past the end of out.
        if (piece == end || found == count) return false;
        const auto value = ParseNumber(piece, end, IsBlankOrBrace);
        if (!value) return false;
        out[found++] = *value;
        if (!comma) break;
        piece = comma + 1;
    }
    return found == count;
}

// What the list says about one frame, held until all frames have passed. The size in rect is that
// of the upright picture, also when rotated is set; the bounds check swaps the sides itself. Only
// format 3 fills aliases.
struct FrameGeometry {
    Rect rect;
    bool rotated = false;
    Point offset;
    Size sourceSize;
    std::vector<std::string> aliases;
};

bool ReadRect(const Node& text, Rect& out) {
    // ParseNumberList may fill part of its output before it fails, so the numbers go to a local
    // array and the caller's value changes only on success.
    float n[4];
    if (!text || !ParseNumberList(text.text(), 4, n)) return false;
    out = Rect{{n[0], n[1]}, {n[2], n[3]}};
    return true;
}

bool ReadPair(const Node& text, float& a, float& b) {
    float n[2];
    if (!text || !ParseNumberList(text.text(), 2, n)) return false;
    a = n[0];
    b = n[1];
    return true;
}

// An empty node or unreadable text leaves out as it was, so a caller may set a default beforehand
// and ignore the result.
bool ReadNumber(const Node& number, float& out) {
    if (!number) return false;
    const auto n = ParseNumber(number.text());
    if (!n) return false;
    out = *n;
    return true;
}

bool ReadFlag(const Node& flag) {
    return flag && flag.name() == "true";
}

// One frame's entry in the layout of the list's format.
bool ReadFrame(const Node& dict, int format, FrameGeometry& g) {
    switch (format) {
        case 0: {
            enum { kX, kY, kWidth, kHeight, kOffsetX, kOffsetY, kOriginalWidth, kOriginalHeight };
            static constexpr std::string_view kKeys[] = {"x",       "y",       "width",         "height",
                                                         "offsetX", "offsetY", "originalWidth", "originalHeight"};
            const Entries e(dict, kKeys);
            float w = 0, h = 0, ow = 0, oh = 0;
            // Position and size are required and must be number elements; the same digits in a
            // string element fail the frame.
            if (!ReadNumber(e.OfKind(kX, Kind::Number), g.rect.origin.x) ||
                !ReadNumber(e.OfKind(kY, Kind::Number), g.rect.origin.y) ||
                !ReadNumber(e.OfKind(kWidth, Kind::Number), w) || !ReadNumber(e.OfKind(kHeight, Kind::Number), h))
                return false;
            g.rect.size = Size{w, h};
            // The results are ignored on purpose: a missing or unreadable offset keeps its default
            // and does not fail the frame.
            ReadNumber(e.OfKind(kOffsetX, Kind::Number), g.offset.x);
            ReadNumber(e.OfKind(kOffsetY, Kind::Number), g.offset.y);
            if (!ReadNumber(e.OfKind(kOriginalWidth, Kind::Number), ow)) ow = w;
            if (!ReadNumber(e.OfKind(kOriginalHeight, Kind::Number), oh)) oh = h;
            // The original size may carry a minus sign, so -64 by 32 becomes 64 by 32. The frame's
            // own size keeps its sign and is refused by the bounds check when negative.
            g.sourceSize = Size{std::fabs(ow), std::fabs(oh)};
            return true;
        }
        case 1:
        case 2: {
            enum { kFrame, kOffset, kSourceSize, kRotated };
            static constexpr std::string_view kKeys[] = {"frame", "offset", "sourceSize", "rotated"};
            const Entries e(dict, kKeys);
            if (!ReadRect(e.OfKind(kFrame, Kind::String), g.rect)) return false;
            // An absent offset is fine, but one that is present and unreadable fails the frame,
            // unlike in format 0.
            if (e.Has(kOffset) && !ReadPair(e.OfKind(kOffset, Kind::String), g.offset.x, g.offset.y)) return false;
            if (!ReadPair(e.OfKind(kSourceSize, Kind::String), g.sourceSize.width, g.sourceSize.height))
                g.sourceSize = g.rect.size;
            // Format 1 shares this layout but has no rotation; a "rotated" entry in such a list is
            // ignored.
            g.rotated = format == 2 && ReadFlag(e.OfKind(kRotated, Kind::Bool));
            return true;
        }
        case 3: {
            enum { kTextureRect, kSpriteSize, kSpriteOffset, kSpriteSourceSize, kTextureRotated, kAliases };
            static constexpr std::string_view kKeys[] = {"textureRect",      "spriteSize",     "spriteOffset",
                                                         "spriteSourceSize", "textureRotated", "aliases"};
            const Entries e(dict, kKeys);
            if (!ReadRect(e.OfKind(kTextureRect, Kind::String), g.rect)) return false;
            float w = 0, h = 0;
            // A readable sprite size replaces the size from the texture rectangle, whose origin
            // stays. With "{40,50}" and the rotated flag set, the frame covers 50 by 40 pixels of
            // the texture.
            if (ReadPair(e.OfKind(kSpriteSize, Kind::String), w, h)) g.rect.size = Size{w, h};
            if (e.Has(kSpriteOffset) && !ReadPair(e.OfKind(kSpriteOffset, Kind::String), g.offset.x, g.offset.y))
                return false;
            if (!ReadPair(e.OfKind(kSpriteSourceSize, Kind::String), g.sourceSize.width, g.sourceSize.height))
                g.sourceSize = g.rect.size;
            g.rotated = ReadFlag(e.OfKind(kTextureRotated, Kind::Bool));
            if (const Node aliases = e.OfKind(kAliases, Kind::Array)) {
                for (Node a = aliases.first(); a; a = a.next())
                    if (KindOf(a) == Kind::String && !a.text().empty()) g.aliases.emplace_back(a.text());
            }
            return true;
        }
        default:
            return false;
    }
}

// Keeps the slash, so a file name can be appended directly: "sprites/battle.plist" gives
// "sprites/", and a path without a slash gives an empty string.
std::string FolderOf(const std::string& path) {
    const size_t slash = path.rfind('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

// Only the last extension is replaced: "sprites/battle.plist" gives "battle.png" and "a.b.plist"
// gives "a.b.png".
std::string DefaultTextureName(const std::string& plistPath) {
    const size_t slash = plistPath.rfind('/');
    const std::string base = slash == std::string::npos ? plistPath : plistPath.substr(slash + 1);
    const size_t dot = base.rfind('.');
    return (dot == std::string::npos ? base : base.substr(0, dot)) + ".png";
}

}  // namespace

SpriteFrameCache& SpriteFrameCache::Instance() {
    static SpriteFrameCache instance;
    return instance;
}

bool SpriteFrameCache::AddSpriteFramesWithFile(const std::string& plistPath) {
    // The resolved path is the key of the loaded set, so two spellings that resolve to the same
    // file count as one atlas.
    const std::string full = platform::FileUtils::Instance().FullPathForFilename(plistPath);
    if (m_loadedAtlases.count(full)) return true;
    if (!platform::FileUtils::Instance().IsFileExist(full)) {
        ENGINE_LOG(logkit::LEVEL_ERROR, "atlas %s not found", plistPath.c_str());
        return false;
    }
    // Must live until the frames have been read, since root, frames, metadata and the entries all
    // point into it.
    PropertyListDocument doc;
    std::string fault;
    long offset = 0;
    if (!doc.Load(full, fault, offset)) {
        ENGINE_LOG(logkit::LEVEL_ERROR, "atlas %s cannot be parsed: %s at offset %ld", plistPath.c_str(), fault.c_str(),
                   offset);
        return false;
    }
    const int plist = doc.Child(PropertyListDocument::kDocument, "plist");
    // Without a plist element its kNone is passed on instead of being searched, so root tests
    // false below.
    const Node root(doc, plist == PropertyListDocument::kNone ? plist : doc.Child(plist, "dict"));
    if (!root || !IsPropertyList(root, 0)) {
        ENGINE_LOG(logkit::LEVEL_ERROR, "atlas %s is not a property list of frames", plistPath.c_str());
        return false;
    }
    const Node frames = FindOfKind(root, "frames", Kind::Dict);
    if (!frames) {
        ENGINE_LOG(logkit::LEVEL_ERROR, "atlas %s has no frames", plistPath.c_str());
        return false;
    }
    // Optional: without metadata, or with an entry that is not a dict, the list is read as format
    // 0 with the default texture name.
    const Node metadata = FindOfKind(root, "metadata", Kind::Dict);
    int format = 0;
    std::string textureName;
    if (metadata) {
        if (const Node f = FindOfKind(metadata, "format", Kind::Number)) {
            const auto n = ParseNumber(f.text());
            // An unreadable number becomes -1, which the range check below refuses. A real such as
            // 2.0 is cut to 2.
            format = n ? static_cast<int>(*n) : -1;
        }
        if (const Node t = FindOfKind(metadata, "textureFileName", Kind::String)) textureName = t.text();
    }
    if (format < 0 || format > 3) {
        ENGINE_LOG(logkit::LEVEL_ERROR, "atlas %s: format %d is not supported", plistPath.c_str(), format);
        return false;
    }
    if (textureName.empty()) textureName = DefaultTextureName(full);
    const std::string texturePath = textureName.front() == '/' ? textureName : FolderOf(full) + textureName;
    // Loaded before the frames are read, because the bounds check needs its size. All frames of
    // the atlas share this one texture.
    std::shared_ptr<Texture2D> texture = TextureCache::Instance().AddImage(texturePath);
    if (!texture) {
        ENGINE_LOG(logkit::LEVEL_ERROR, "atlas %s: texture %s cannot be read", plistPath.c_str(), texturePath.c_str());
        return false;
    }

    // Read everything first, so a broken list adds nothing.
    std::vector<std::pair<std::string, FrameGeometry>> read;
    bool readable = true;
    ForEachEntry(frames, [&](std::string_view key, const Node& entry) {
        const std::string name(key);
        // ForEachEntry cannot be stopped early, so after the first fault the remaining entries are
        // passed over and only that fault is logged.
        if (!readable) return;
        FrameGeometry g;
        if (KindOf(entry) != Kind::Dict || !ReadFrame(entry, format, g)) {
            ENGINE_LOG(logkit::LEVEL_ERROR, "atlas %s: frame %s is malformed", plistPath.c_str(), name.c_str());
            readable = false;
            return;
        }
        // A rotated frame lies a quarter turn round in the texture.
        const float spanW = g.rotated ? g.rect.size.height : g.rect.size.width;
        // An upright 40 by 50 frame at the origin fits a 48 by 64 texture; rotated it spans 50 by
        // 40 and is refused, since 50 exceeds 48. Touching the edge is allowed.
        const float spanH = g.rotated ? g.rect.size.width : g.rect.size.height;
        if (g.rect.origin.x < 0 || g.rect.origin.y < 0 || spanW < 0 || spanH < 0 ||
            g.rect.origin.x + spanW > static_cast<float>(texture->PixelsWide()) ||
            g.rect.origin.y + spanH > static_cast<float>(texture->PixelsHigh())) {
            ENGINE_LOG(logkit::LEVEL_ERROR, "atlas %s: frame %s lies outside its %dx%d texture", plistPath.c_str(),
                       name.c_str(), texture->PixelsWide(), texture->PixelsHigh());
            readable = false;
            return;
        }
        read.emplace_back(name, std::move(g));
    });
    if (!readable) return false;

    size_t added = 0;
    m_frames.reserve(m_frames.size() + read.size());
    for (auto& [name, g] : read) {
        auto frame = std::make_shared<SpriteFrame>(texture, g.rect, g.rotated, g.offset, g.sourceSize);
        // emplace leaves an existing entry alone, which is how the first frame of a name wins.
        if (m_frames.emplace(name, frame).second)
            ++added;
        else
            ENGINE_LOG(logkit::LEVEL_DEBUG, "atlas %s: frame %s already cached, first one kept", plistPath.c_str(),
                       name.c_str());
        // Aliases point to the same frame object, never replace a name and are not counted in
        // added. They are entered even when the frame's own name was taken, and an alias may take
        // the name of a frame that comes later in the list.
        for (const std::string& alias : g.aliases) m_frames.emplace(alias, frame);
    }
    // Marked only at the end, so an atlas that failed can be tried again.
    m_loadedAtlases.insert(full);
    ENGINE_LOG(logkit::LEVEL_DEBUG, "atlas %s: %zu frames added from %s (%dx%d)", plistPath.c_str(), added,
               texturePath.c_str(), texture->PixelsWide(), texture->PixelsHigh());
    return true;
}

void SpriteFrameCache::AddSpriteFrame(std::shared_ptr<SpriteFrame> frame, const std::string& name) {
    if (!frame) return;
    // Replacing releases the cache's share of the old frame, so a plain pointer to it stays valid
    // only while someone else owns the frame.
    m_frames[name] = std::move(frame);
}

SpriteFrame* SpriteFrameCache::SpriteFrameByName(const std::string& name) const {
    const auto found = m_frames.find(name);
    return found == m_frames.end() ? nullptr : found->second.get();
}

// The caller becomes an owner too, so this frame survives RemoveSpriteFrames or a replacement.
std::shared_ptr<SpriteFrame> SpriteFrameCache::SpriteFrameRefByName(const std::string& name) const {
    const auto found = m_frames.find(name);
    return found == m_frames.end() ? nullptr : found->second;
}

// Resolves the path in the same way as the load, so the same argument finds the same entry.
bool SpriteFrameCache::IsAtlasLoaded(const std::string& plistPath) const {
    return m_loadedAtlases.count(platform::FileUtils::Instance().FullPathForFilename(plistPath)) != 0;
}

void SpriteFrameCache::RemoveSpriteFrames() {
    // Both must be cleared together: with the paths left in place, loading an atlas again would
    // return true without bringing its frames back.
    m_frames.clear();
    m_loadedAtlases.clear();
}

}  // namespace engine
