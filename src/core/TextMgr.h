// The localised texts: one table from text key to the key's texts per language,
// filled from the UTF-16 language files. A lookup answers in the language of the
// settings, else in English, else with the placeholder "nullstr".
#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <set>
#include <string_view>
#include <vector>

#include "core/Enums.h"
#include "core/WideString.h"

namespace engine {
class LabelBMFont;
}

// The texts of one key by language code ("EN", "RU", ...).
class LocalizedString {
public:
    std::map<iWideString, iWideString> texts;

    // The current language's text, else the English one, else the placeholder.
    iWideString localized() const;
};

// Takes the next line of UTF-16LE data. A line runs up to a line feed, a NUL unit
// or the end of the data; the line feeds after it are skipped, a NUL is not (it
// starts the next line). False, with the cursor at the end, when no whole 16-bit
// unit remains.
bool GetNextLine(const uint8_t*& cursor, size_t& remaining, iWideString& line);

// True when any character's code is above 64: every letter, Latin or not.
bool contains_letters(const iWideString& text);

class iGlobalTextMgr {
public:
    struct iLangFileEntry {
        iWideString key;
        iWideString english;
        iWideString translated;
    };

    // The language files in load order: the primary one defines the keys and the
    // English texts, the others add their translations to existing keys.
    struct LangFile {
        const wchar_t* code;
        const wchar_t* path;
    };
    static constexpr int kLangFileCount = 8;
    static const LangFile LANG_FILES[kLangFileCount];

    // Loads all eight files; true when every one loaded and passed the check.
    bool LoadTranslations(bool check);
    // A file that cannot be read is reported and gives false.
    bool LoadLangFile(const iWideString& code, const iWideString& path, bool primary, bool check);
    static bool ParseLangLine(const iWideString& line, iLangFileEntry& entry);

    // A missing key logs an error in group "trans" and gives the placeholder.
    iWideString operator[](const wchar_t* key) const;
    iWideString operator[](const iWideString& key) const;
    iWideString operator[](unsigned short id) const;

    // Registers a key and returns its position; the same key twice gets two ids.
    unsigned short getId(const iWideString& key);
    iWideString getOrigKey(unsigned short id) const;

    // Reports every empty translation of every key but "VOID".
    bool CheckTranslations() const;

    // Puts a bitmap-font label into its test-all-glyphs mode, in which it reports each
    // character its font lacks; the texts are not touched. False for no label.
    bool TestAllGlyphsWithLabel(engine::LabelBMFont* label) const;

    iWideString GetSpellName(MAGIC_SPELL spell) const;
    iWideString GetSpellDesc(MAGIC_SPELL spell, int level) const;
    iWideString GetSurfName(SURF_TYPE surface) const;
    iWideString GetSecondarySkillName(SECONDARY_SKILLS skill) const;
    iWideString GetSecondarySkillDesc(SECONDARY_SKILLS skill, int level) const;
    iWideString GetSecondarySkillLevel(int level) const;
    iWideString GetMineralName(MINERAL_TYPE mineral) const;
    iWideString GetCreatureName(CREATURE_TYPE creature, int form) const;

    // For reports and tests.
    size_t KeyCount() const { return m_table.size(); }
    bool HasKey(const iWideString& key) const { return m_table.count(key) != 0; }
    const LocalizedString* Find(const iWideString& key) const;
    // Every language code that some key has a text for.
    std::set<iWideString> LanguageCodes() const;
    // Back to the empty table of program load (tests).
    void Reset();

private:
    // Ordered as iWideString orders; also looked up by a view of a file's line.
    struct KeyOrder {
        using is_transparent = void;
        static std::wstring_view View(const iWideString& s) { return s.View(); }
        static std::wstring_view View(std::wstring_view s) { return s; }
        template <class A, class B>
        bool operator()(const A& a, const B& b) const {
            return View(a) < View(b);
        }
    };

    using Table = std::map<iWideString, LocalizedString, KeyOrder>;
    Table m_table;
    std::vector<Table::iterator> m_primaryOrder;  // the primary file's entries in file order
    std::vector<iWideString> m_registered;
};

using iTextMgr = iGlobalTextMgr;

extern iGlobalTextMgr gTextMgr;
