#include "platform/engine/SpriteFrameCache.h"

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <utility>
#include <vector>

#include <pugixml.hpp>

#include "platform/FileUtils.h"
#include "platform/Log.h"
#include "platform/engine/TextureCache.h"

namespace engine {

namespace {

// A property-list value, as far as atlases use them.
struct PlistValue {
    enum class Kind { Dict, Array, String, Number, Bool };
    Kind kind = Kind::String;
    std::string text;  // strings; numbers as written
    bool flag = false;
    // A dict's keys and values, in file order, side by side: a vector may hold the type
    // it is declared in, a pair may not.
    std::vector<std::string> keys;
    std::vector<PlistValue> values;
    std::vector<PlistValue> items;  // array

    const PlistValue* Find(const char* key) const {
        for (size_t i = 0; i < keys.size(); ++i)
            if (keys[i] == key) return &values[i];
        return nullptr;
    }
};

// Deeper lists are not atlases; the limit keeps a hostile file off the stack.
constexpr int kMaxDepth = 32;

bool ParseValue(const pugi::xml_node& node, PlistValue& out, int depth) {
    if (depth > kMaxDepth) return false;
    const char* name = node.name();
    if (std::strcmp(name, "dict") == 0) {
        out.kind = PlistValue::Kind::Dict;
        std::string key;
        bool haveKey = false;
        for (pugi::xml_node child = node.first_child(); child; child = child.next_sibling()) {
            if (child.type() != pugi::node_element) continue;
            if (std::strcmp(child.name(), "key") == 0) {
                if (haveKey) return false;
                key = child.text().get();
                haveKey = true;
                continue;
            }
            if (!haveKey) return false;
            PlistValue value;
            if (!ParseValue(child, value, depth + 1)) return false;
            out.keys.push_back(std::move(key));
            out.values.push_back(std::move(value));
            haveKey = false;
        }
        return !haveKey;
    }
    if (std::strcmp(name, "array") == 0) {
        out.kind = PlistValue::Kind::Array;
        for (pugi::xml_node child = node.first_child(); child; child = child.next_sibling()) {
            if (child.type() != pugi::node_element) continue;
            PlistValue value;
            if (!ParseValue(child, value, depth + 1)) return false;
            out.items.push_back(std::move(value));
        }
        return true;
    }
    if (std::strcmp(name, "string") == 0) {
        out.kind = PlistValue::Kind::String;
        out.text = node.text().get();
        return true;
    }
    if (std::strcmp(name, "integer") == 0 || std::strcmp(name, "real") == 0) {
        out.kind = PlistValue::Kind::Number;
        out.text = node.text().get();
        return true;
    }
    if (std::strcmp(name, "true") == 0 || std::strcmp(name, "false") == 0) {
        out.kind = PlistValue::Kind::Bool;
        out.flag = name[0] == 't';
        return true;
    }
    // Dates and data never describe frames; they are kept as plain text.
    out.kind = PlistValue::Kind::String;
    out.text = node.text().get();
    return true;
}

std::optional<float> ParseNumber(const std::string& text) {
    const char* begin = text.c_str();
    char* end = nullptr;
    const float value = std::strtof(begin, &end);
    if (end == begin || !std::isfinite(value)) return std::nullopt;
    while (*end == ' ' || *end == '\t' || *end == '\n' || *end == '\r') ++end;
    if (*end != '\0') return std::nullopt;
    return value;
}

// "{{x,y},{w,h}}", "{x,y}" and "{w,h}": the numbers in order, braces and blanks
// ignored; anything else in the text is a fault.
bool ParseNumberList(const std::string& text, size_t count, float* out) {
    std::string cleaned;
    cleaned.reserve(text.size());
    for (char c : text) cleaned.push_back(c == '{' || c == '}' ? ' ' : c);
    size_t found = 0;
    size_t start = 0;
    while (start <= cleaned.size()) {
        size_t comma = cleaned.find(',', start);
        if (comma == std::string::npos) comma = cleaned.size();
        std::string piece = cleaned.substr(start, comma - start);
        const size_t first = piece.find_first_not_of(" \t\r\n");
        if (first == std::string::npos) return false;
        piece.erase(0, first);
        const auto value = ParseNumber(piece);
        if (!value || found == count) return false;
        out[found++] = *value;
        start = comma + 1;
    }
    return found == count;
}

struct FrameGeometry {
    Rect rect;
    bool rotated = false;
    Point offset;
    Size sourceSize;
    std::vector<std::string> aliases;
};

const PlistValue* FindOfKind(const PlistValue& dict, const char* key, PlistValue::Kind kind) {
    const PlistValue* value = dict.Find(key);
    return value && value->kind == kind ? value : nullptr;
}

bool ReadRect(const PlistValue& dict, const char* key, Rect& out) {
    const PlistValue* v = FindOfKind(dict, key, PlistValue::Kind::String);
    float n[4];
    if (!v || !ParseNumberList(v->text, 4, n)) return false;
    out = Rect{{n[0], n[1]}, {n[2], n[3]}};
    return true;
}

bool ReadPair(const PlistValue& dict, const char* key, float& a, float& b) {
    const PlistValue* v = FindOfKind(dict, key, PlistValue::Kind::String);
    float n[2];
    if (!v || !ParseNumberList(v->text, 2, n)) return false;
    a = n[0];
    b = n[1];
    return true;
}

bool ReadNumber(const PlistValue& dict, const char* key, float& out) {
    const PlistValue* v = FindOfKind(dict, key, PlistValue::Kind::Number);
    if (!v) return false;
    const auto n = ParseNumber(v->text);
    if (!n) return false;
    out = *n;
    return true;
}

bool ReadFlag(const PlistValue& dict, const char* key) {
    const PlistValue* v = FindOfKind(dict, key, PlistValue::Kind::Bool);
    return v && v->flag;
}

// One frame's entry in the layout of the list's format.
bool ReadFrame(const PlistValue& dict, int format, FrameGeometry& g) {
    switch (format) {
        case 0: {
            float w = 0, h = 0, ow = 0, oh = 0;
            if (!ReadNumber(dict, "x", g.rect.origin.x) || !ReadNumber(dict, "y", g.rect.origin.y) ||
                !ReadNumber(dict, "width", w) || !ReadNumber(dict, "height", h))
                return false;
            g.rect.size = Size{w, h};
            ReadNumber(dict, "offsetX", g.offset.x);
            ReadNumber(dict, "offsetY", g.offset.y);
            if (!ReadNumber(dict, "originalWidth", ow)) ow = w;
            if (!ReadNumber(dict, "originalHeight", oh)) oh = h;
            g.sourceSize = Size{std::fabs(ow), std::fabs(oh)};
            return true;
        }
        case 1:
        case 2:
            if (!ReadRect(dict, "frame", g.rect)) return false;
            if (dict.Find("offset") && !ReadPair(dict, "offset", g.offset.x, g.offset.y)) return false;
            if (!ReadPair(dict, "sourceSize", g.sourceSize.width, g.sourceSize.height)) g.sourceSize = g.rect.size;
            g.rotated = format == 2 && ReadFlag(dict, "rotated");
            return true;
        case 3: {
            if (!ReadRect(dict, "textureRect", g.rect)) return false;
            float w = 0, h = 0;
            if (ReadPair(dict, "spriteSize", w, h)) g.rect.size = Size{w, h};
            if (dict.Find("spriteOffset") && !ReadPair(dict, "spriteOffset", g.offset.x, g.offset.y)) return false;
            if (!ReadPair(dict, "spriteSourceSize", g.sourceSize.width, g.sourceSize.height))
                g.sourceSize = g.rect.size;
            g.rotated = ReadFlag(dict, "textureRotated");
            if (const PlistValue* aliases = FindOfKind(dict, "aliases", PlistValue::Kind::Array)) {
                for (const PlistValue& a : aliases->items)
                    if (a.kind == PlistValue::Kind::String && !a.text.empty()) g.aliases.push_back(a.text);
            }
            return true;
        }
        default:
            return false;
    }
}

std::string FolderOf(const std::string& path) {
    const size_t slash = path.rfind('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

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
    const std::string full = platform::FileUtils::Instance().FullPathForFilename(plistPath);
    if (m_loadedAtlases.count(full)) return true;
    if (!platform::FileUtils::Instance().IsFileExist(full)) {
        ENGINE_LOG(logkit::LEVEL_ERROR, "atlas %s not found", plistPath.c_str());
        return false;
    }
    pugi::xml_document doc;
    const pugi::xml_parse_result parsed = doc.load_file(full.c_str());
    if (!parsed) {
        ENGINE_LOG(logkit::LEVEL_ERROR, "atlas %s cannot be parsed: %s at offset %ld", plistPath.c_str(),
                   parsed.description(), static_cast<long>(parsed.offset));
        return false;
    }
    const pugi::xml_node top = doc.child("plist").child("dict");
    PlistValue root;
    if (!top || !ParseValue(top, root, 0)) {
        ENGINE_LOG(logkit::LEVEL_ERROR, "atlas %s is not a property list of frames", plistPath.c_str());
        return false;
    }
    const PlistValue* frames = FindOfKind(root, "frames", PlistValue::Kind::Dict);
    if (!frames) {
        ENGINE_LOG(logkit::LEVEL_ERROR, "atlas %s has no frames", plistPath.c_str());
        return false;
    }
    const PlistValue* metadata = FindOfKind(root, "metadata", PlistValue::Kind::Dict);
    int format = 0;
    std::string textureName;
    if (metadata) {
        if (const PlistValue* f = FindOfKind(*metadata, "format", PlistValue::Kind::Number)) {
            const auto n = ParseNumber(f->text);
            format = n ? static_cast<int>(*n) : -1;
        }
        if (const PlistValue* t = FindOfKind(*metadata, "textureFileName", PlistValue::Kind::String))
            textureName = t->text;
    }
    if (format < 0 || format > 3) {
        ENGINE_LOG(logkit::LEVEL_ERROR, "atlas %s: format %d is not supported", plistPath.c_str(), format);
        return false;
    }
    if (textureName.empty()) textureName = DefaultTextureName(full);
    const std::string texturePath = textureName.front() == '/' ? textureName : FolderOf(full) + textureName;
    std::shared_ptr<Texture2D> texture = TextureCache::Instance().AddImage(texturePath);
    if (!texture) {
        ENGINE_LOG(logkit::LEVEL_ERROR, "atlas %s: texture %s cannot be read", plistPath.c_str(), texturePath.c_str());
        return false;
    }

    // Read everything first, so a broken list adds nothing.
    std::vector<std::pair<std::string, FrameGeometry>> read;
    read.reserve(frames->keys.size());
    for (size_t i = 0; i < frames->keys.size(); ++i) {
        const std::string& name = frames->keys[i];
        const PlistValue& entry = frames->values[i];
        FrameGeometry g;
        if (entry.kind != PlistValue::Kind::Dict || !ReadFrame(entry, format, g)) {
            ENGINE_LOG(logkit::LEVEL_ERROR, "atlas %s: frame %s is malformed", plistPath.c_str(), name.c_str());
            return false;
        }
        // A rotated frame lies a quarter turn round in the texture.
        const float spanW = g.rotated ? g.rect.size.height : g.rect.size.width;
        const float spanH = g.rotated ? g.rect.size.width : g.rect.size.height;
        if (g.rect.origin.x < 0 || g.rect.origin.y < 0 || spanW < 0 || spanH < 0 ||
            g.rect.origin.x + spanW > static_cast<float>(texture->PixelsWide()) ||
            g.rect.origin.y + spanH > static_cast<float>(texture->PixelsHigh())) {
            ENGINE_LOG(logkit::LEVEL_ERROR, "atlas %s: frame %s lies outside its %dx%d texture", plistPath.c_str(),
                       name.c_str(), texture->PixelsWide(), texture->PixelsHigh());
            return false;
        }
        read.emplace_back(name, std::move(g));
    }

    size_t added = 0;
    for (auto& [name, g] : read) {
        auto frame = std::make_shared<SpriteFrame>(texture, g.rect, g.rotated, g.offset, g.sourceSize);
        if (m_frames.emplace(name, frame).second)
            ++added;
        else
            ENGINE_LOG(logkit::LEVEL_DEBUG, "atlas %s: frame %s already cached, first one kept", plistPath.c_str(),
                       name.c_str());
        for (const std::string& alias : g.aliases) m_frames.emplace(alias, frame);
    }
    m_loadedAtlases.insert(full);
    ENGINE_LOG(logkit::LEVEL_DEBUG, "atlas %s: %zu frames added from %s (%dx%d)", plistPath.c_str(), added,
               texturePath.c_str(), texture->PixelsWide(), texture->PixelsHigh());
    return true;
}

void SpriteFrameCache::AddSpriteFrame(std::shared_ptr<SpriteFrame> frame, const std::string& name) {
    if (!frame) return;
    m_frames[name] = std::move(frame);
}

SpriteFrame* SpriteFrameCache::SpriteFrameByName(const std::string& name) const {
    const auto found = m_frames.find(name);
    return found == m_frames.end() ? nullptr : found->second.get();
}

std::shared_ptr<SpriteFrame> SpriteFrameCache::SpriteFrameRefByName(const std::string& name) const {
    const auto found = m_frames.find(name);
    return found == m_frames.end() ? nullptr : found->second;
}

bool SpriteFrameCache::IsAtlasLoaded(const std::string& plistPath) const {
    return m_loadedAtlases.count(platform::FileUtils::Instance().FullPathForFilename(plistPath)) != 0;
}

void SpriteFrameCache::RemoveSpriteFrames() {
    m_frames.clear();
    m_loadedAtlases.clear();
}

}  // namespace engine
