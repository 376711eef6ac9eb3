// The engine's bitmap-font cache: each font file is read once and shared by every
// label that shows it. A font is asked for by its resource name ("fonts/scumm-8", with
// or without ".fnt"). The name is looked for as given, then as the art scales are
// baked ("fonts/scumm-8_2x.fnt"): first the scale of the director's content scale
// factor (1, 2 or 4 pixels a point), then the sharper ones, then the coarser ones.
// Each candidate resolves by the resource rule of the file utilities, so the bundled
// data comes before the generated fonts. A name that finds no usable font logs one
// error and yields null, also for every later request of it, until the cache is
// emptied.
//
// A text scale shows text that many times its size in points: a dense screen whose
// layouts and pictures are in its own pixels (content scale 1, "-hd" art) shows its
// text at 2, from the bake of twice the pixels, each of its pixels a point.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "platform/engine/BitmapFont.h"

namespace engine {

class BitmapFontCache {
public:
    static BitmapFontCache& Instance();

    // The font of a resource name or an absolute path; null when there is none or
    // its file is no usable font (the first time with an error in the engine group).
    std::shared_ptr<const BitmapFont> FontForName(const std::string& name);

    // The files a name is looked for as, in order, each with its pixels per point.
    static std::vector<std::pair<std::string, int>> Candidates(const std::string& name, int preferredScale);
    // The baked scale nearest a content scale factor: 1 up to 1, 2 up to 2, else 4.
    static int ScaleForFactor(float contentScaleFactor);

    // 1 (the default), 2 or 4; another value is refused with a warning. Fonts already
    // given out keep their size.
    void SetTextScale(int scale);
    int TextScale() const { return m_textScale; }

    // Fonts read so far (a failed name counts for nothing).
    size_t Count() const { return m_byPath.size(); }
    // Forgets every font and every failed name.
    void RemoveAllFonts();

private:
    BitmapFontCache() = default;
    // Reads and checks a file found for a name; null after logging why.
    std::shared_ptr<const BitmapFont> Load(const std::string& name, const std::string& fullPath, int scale);

    // By full path and pixels per point.
    std::map<std::pair<std::string, int>, std::shared_ptr<const BitmapFont>> m_byPath;
    // By name, preferred bake and text scale; null for a name that found nothing usable.
    std::map<std::tuple<std::string, int, int>, std::shared_ptr<const BitmapFont>> m_byName;
    int m_textScale = 1;
};

}  // namespace engine
