// The bitmap fonts baked into the build tree: each start-up font is found at every
// scale the screens may ask for, is baked at the size its name and scale give, and has
// a glyph for every character of every bundled language file, so no text of the game
// shows a hole.
#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "platform/FileUtils.h"
#include "platform/engine/BitmapFontCache.h"
#include "platform/engine/Director.h"
#include "platform/engine/LabelBMFont.h"
#include "support/Files.h"
#include "support/LogCapture.h"

namespace {

// Every character of the UTF-16LE language files, once each, byte-order marks left out
// (they are no text).
std::wstring LanguageCharacters(const std::vector<std::string>& paths) {
    std::set<wchar_t> seen;
    for (const std::string& path : paths) {
        const std::string bytes = testing_support::ReadFile(path);
        for (size_t i = 0; i + 1 < bytes.size(); i += 2) {
            const auto unit = static_cast<wchar_t>(static_cast<unsigned char>(bytes[i]) |
                                                   (static_cast<unsigned char>(bytes[i + 1]) << 8));
            if (unit != 0xFEFF) seen.insert(unit);
        }
    }
    return std::wstring(seen.begin(), seen.end());
}

class BundledFonts : public ::testing::Test {
protected:
    void SetUp() override {
        ResetAll();
        platform::FileUtils::Instance().SetResourceRoot(VD_BUNDLED_DATA_DIR);
        platform::FileUtils::Instance().AddResourceRoot(VD_GENERATED_DIR);
    }
    void TearDown() override { ResetAll(); }
    static void ResetAll() {
        engine::BitmapFontCache::Instance().RemoveAllFonts();
        engine::Director::Instance().Reset();
        platform::FileUtils::Instance().Reset();
    }
};

TEST_F(BundledFonts, EveryStartUpFontCoversEveryLanguageAtEveryScale) {
    std::vector<std::string> languages;
    for (const auto& entry : std::filesystem::directory_iterator(std::string(VD_BUNDLED_DATA_DIR) + "/lng"))
        if (entry.path().extension() == ".txt") languages.push_back(entry.path().string());
    ASSERT_EQ(languages.size(), 8u);
    const std::wstring characters = LanguageCharacters(languages);
    ASSERT_GT(characters.size(), 150u);

    struct Font {
        const char* name;
        int em;
    };
    for (const Font& f : {Font{"fonts/scumm-8", 8}, Font{"fonts/scumm-10", 10}, Font{"fonts/font-14", 14}}) {
        for (const int scale : {1, 2, 4}) {
            SCOPED_TRACE(std::string(f.name) + " at " + std::to_string(scale) + "x");
            engine::Director::Instance().SetContentScaleFactor(static_cast<float>(scale));
            testing_support::LogCapture log;
            const auto label = engine::LabelBMFont::Create("", f.name);
            label->SetTestAllGlyphs(true);
            const engine::BitmapFont* font = label->Font();
            ASSERT_NE(font, nullptr) << log.Dump();
            EXPECT_EQ(font->Scale(), scale);
            EXPECT_EQ(font->Size(), f.em * scale);
            EXPECT_GT(font->LineHeight(), font->Size());
            EXPECT_LT(font->LineHeight(), 2 * font->Size());
            EXPECT_GT(font->KerningCount(), 0u);
            label->SetString(characters);
            EXPECT_GT(label->Quads().size(), 150u);
            EXPECT_EQ(log.Problems(), 0u) << log.Dump();
            // A line is the font's line height in its pixels, over its pixels a point.
            label->SetString("Vendaria");
            EXPECT_EQ(label->GetContentSize().height * static_cast<float>(scale),
                      static_cast<float>(font->LineHeight()));
        }
    }
}

}  // namespace
