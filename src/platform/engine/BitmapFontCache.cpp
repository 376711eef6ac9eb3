/*
 * Finds bitmap fonts by name and shares them through two maps. A request works out the wanted bake
 * from the director's content scale and the text scale, walks the candidate files in order and
 * loads the first that resolves. The name map answers repeated requests and also remembers
 * failures as null, while the path map holds usable fonts alone, so two names that resolve to one
 * file at the same pixels per point share one object. Neither map is guarded by a lock.
 */
#include "platform/engine/BitmapFontCache.h"

#include <algorithm>
#include <string_view>

#include "platform/FileUtils.h"
#include "platform/Log.h"
#include "platform/engine/Director.h"

namespace engine {

namespace {

constexpr std::string_view kExtension = ".fnt";

// The size test must come first: with a text shorter than the tail the unsigned subtraction would
// wrap and substr would throw.
bool EndsWith(std::string_view text, std::string_view tail) {
    return text.size() >= tail.size() && text.substr(text.size() - tail.size()) == tail;
}

// Pixels per point of a file named as the scales are baked ("..._2x.fnt"); 1 otherwise.
int ScaleOfFile(std::string_view path) {
    for (const int scale : {1, 2, 4})
        if (EndsWith(path, "_" + std::to_string(scale) + "x" + std::string(kExtension))) return scale;
    return 1;
}

}  // namespace

BitmapFontCache& BitmapFontCache::Instance() {
    static BitmapFontCache instance;
    return instance;
}

int BitmapFontCache::ScaleForFactor(float factor) {
    if (!(factor > 1.0f)) return 1;  // also a factor that is not a number
    // 1.5 and 2.0 both give 2, while 2.1 already gives 4.
    return factor > 2.0f ? 4 : 2;
}

std::vector<std::pair<std::string, int>> BitmapFontCache::Candidates(const std::string& name, int preferredScale) {
    // For "a" and a preferred scale of 2 the result is a.fnt, a_2x.fnt, a_4x.fnt, a_1x.fnt, and
    // the caller takes the first that exists.
    std::vector<std::pair<std::string, int>> out;
    const bool hasExtension = EndsWith(name, kExtension);
    const std::string asGiven = hasExtension ? name : name + std::string(kExtension);
    out.emplace_back(asGiven, ScaleOfFile(asGiven));
    const std::string stem = asGiven.substr(0, asGiven.size() - kExtension.size());
    // Sharper art shrinks better than coarser art grows.
    std::vector<int> order{preferredScale};
    // Ascending here and descending in the next loop, so on both sides the scale nearest the
    // preferred one comes first.
    for (const int s : {1, 2, 4})
        if (s > preferredScale) order.push_back(s);
    for (const int s : {4, 2, 1})
        if (s < preferredScale) order.push_back(s);
    for (const int s : order) {
        std::string file = stem + "_" + std::to_string(s) + "x" + std::string(kExtension);
        if (file != asGiven) out.emplace_back(std::move(file), s);
    }
    return out;
}

void BitmapFontCache::SetTextScale(int scale) {
    if (scale != 1 && scale != 2 && scale != 4) {
        ENGINE_LOG(logkit::LEVEL_WARN, "bitmap fonts: text scale %d refused, keeping %d", scale, m_textScale);
        return;
    }
    // Nothing needs clearing, because the text scale is part of the name key and fonts found under
    // another scale are not matched.
    m_textScale = scale;
}

std::shared_ptr<const BitmapFont> BitmapFontCache::FontForName(const std::string& name) {
    // Content scale 1 with text scale 2 asks for the 2x bake.
    const int preferred = ScaleForFactor(Director::Instance().ContentScaleFactor() * static_cast<float>(m_textScale));
    const auto key = std::make_tuple(name, preferred, m_textScale);
    // A hit may hold null, a remembered failure, so the iterator is tested and not the font.
    if (const auto known = m_byName.find(key); known != m_byName.end()) return known->second;

    const platform::FileUtils& files = platform::FileUtils::Instance();
    std::shared_ptr<const BitmapFont> font;
    bool found = false;
    for (const auto& [candidate, scale] : Candidates(name, preferred)) {
        const std::string full = files.FindResourceFile(candidate);
        if (full.empty()) continue;
        found = true;
        // Shown larger, a bake's pixels count fewer to a point; one coarser than the
        // text scale shows smaller than it should, as its own pixels.
        if (scale < m_textScale)
            ENGINE_LOG(logkit::LEVEL_WARN, "bitmap font %s has no bake of %d pixels a point; %s shows small",
                       name.c_str(), preferred, candidate.c_str());
        // A 4x bake at text scale 2 has 2 pixels to a point. A 1x bake there divides to 0 as
        // integers and is raised to 1.
        font = Load(name, full, std::max(1, scale / m_textScale));
        // The first file that exists settles the request; if Load rejects it, the remaining
        // candidates are not tried.
        break;
    }
    // Load has already logged a file it rejected, so this error is kept for names that matched no
    // file.
    if (!found) ENGINE_LOG(logkit::LEVEL_ERROR, "bitmap font %s not found", name.c_str());
    m_byName.emplace(key, font);
    return font;
}

std::shared_ptr<const BitmapFont> BitmapFontCache::Load(const std::string& name, const std::string& fullPath,
                                                        int scale) {
    // The scale belongs to the key because it is parsed into the font: one file used at two text
    // scales can give two fonts.
    if (const auto known = m_byPath.find({fullPath, scale}); known != m_byPath.end()) return known->second;
    std::vector<char> bytes;
    // Failures from here on are not stored by path; FontForName remembers the null under the name.
    if (!platform::FileUtils::Instance().ReadWholeFile(fullPath, bytes)) {
        ENGINE_LOG(logkit::LEVEL_ERROR, "bitmap font %s: %s cannot be read", name.c_str(), fullPath.c_str());
        return nullptr;
    }
    const size_t slash = fullPath.rfind('/');
    const std::string folder = slash == std::string::npos ? std::string() : fullPath.substr(0, slash);
    std::string problem;
    std::shared_ptr<BitmapFont> font =
        BitmapFont::Parse(std::string_view(bytes.data(), bytes.size()), folder, scale, &problem);
    if (!font) {
        ENGINE_LOG(logkit::LEVEL_ERROR, "bitmap font %s: %s: %s", name.c_str(), fullPath.c_str(), problem.c_str());
        return nullptr;
    }
    // A missing page image fails the whole font at load, so a font that gets into the cache had
    // its page files at that time.
    for (const std::string& page : font->Pages()) {
        if (!platform::FileUtils::Instance().IsFileExist(page)) {
            ENGINE_LOG(logkit::LEVEL_ERROR, "bitmap font %s: %s: page %s is missing", name.c_str(), fullPath.c_str(),
                       page.c_str());
            return nullptr;
        }
    }
    m_byPath.emplace(std::make_pair(fullPath, scale), font);
    return font;
}

void BitmapFontCache::RemoveAllFonts() {
    // Labels that hold a font keep it alive through their shared pointer; a later request reads
    // the file again and gives a different object.
    m_byPath.clear();
    m_byName.clear();
}

}  // namespace engine
