/*
 * Reads the language files into one table and answers text lookups from it. LoadTranslations runs
 * LoadLangFile on the primary file first, which creates the keys with their English texts, then on
 * the others, which only attach translations to those keys. NextLine cuts the bytes into lines and
 * SplitLangLine cuts a line into its fields. The key builders compose a key and end in operator[],
 * which picks the language at the moment of the call, so a language change needs no reload.
 */
#include "core/TextMgr.h"

#include <algorithm>
#include <string>

#include "core/EnumNames.h"
#include "core/Log.h"
#include "core/Settings.h"
#include "platform/FileUtils.h"
#include "platform/engine/LabelBMFont.h"

namespace {

const iWideString kEnglish(L"EN");
const iWideString kVoidKey(L"VOID");
constexpr const char* kGroup = "trans";

constexpr wchar_t kLineFeed = 0x000A;

// Puts the low byte first whatever the host's byte order, and needs no alignment: bytes 41 04 give
// 0x0441.
unsigned Unit(const uint8_t* at) {
    return static_cast<unsigned>(at[0]) | (static_cast<unsigned>(at[1]) << 8);
}

// The name of an enum value, or "" with a warning for a value outside its table.
iWideString NameOf(const iWideString* table, int count, int value, const char* what) {
    // A bad value leaves the key without its name part, such as "SURF_", and the caller still
    // looks that key up.
    if (value >= 0 && value < count) return table[value];
    LOG_WARN("vd", "%s out of range for a text key: %d", what, value);
    return iWideString();
}

}  // namespace

iGlobalTextMgr gTextMgr;

// Entry 0 must stay the primary file, as LoadTranslations loads it in that role. English has no
// file of its own: its texts are the middle field of the primary file's lines.
const iGlobalTextMgr::LangFile iGlobalTextMgr::LANG_FILES[kLangFileCount] = {
    {L"RU", L"lng/russian.txt"}, {L"CZ", L"lng/czech.txt"},  {L"FR", L"lng/french.txt"}, {L"DE", L"lng/german.txt"},
    {L"IT", L"lng/italian.txt"}, {L"PL", L"lng/polish.txt"}, {L"SK", L"lng/slovak.txt"}, {L"ES", L"lng/spanish.txt"},
};

// ---- LocalizedString

iWideString LocalizedString::localized() const {
    auto it = texts.find(gSettings.GetCurrentLanguage());
    // An empty text still counts as found, so it is returned as it is and English does not replace
    // it.
    if (it != texts.end()) return it->second;
    it = texts.find(kEnglish);
    if (it != texts.end()) return it->second;
    return dummy;
}

// ---- Language-file reading

namespace {

// GetNextLine's reading into a buffer that keeps its room from line to line.
bool NextLine(const uint8_t*& cursor, size_t& remaining, std::wstring& text) {
    text.clear();
    if (remaining < 2) {
        cursor += remaining;  // a final odd byte is no character
        remaining = 0;
        return false;
    }
    const size_t units = remaining / 2;
    size_t i = 0;
    // A NUL that ended the previous line is where this one begins.
    if (Unit(cursor) == 0) {
        text.push_back(L'\0');
        // Counting the NUL as consumed makes the cursor move on even when nothing follows it.
        // SplitLangLine refuses such a line, since it does not begin with a brace.
        i = 1;
    }
    const size_t start = i;
    while (i < units) {
        const unsigned u = Unit(cursor + 2 * i);
        if (u == kLineFeed || u == 0) break;
        ++i;
    }
    const size_t before = text.size();
    // Each 16-bit unit becomes one wchar_t, so a surrogate pair stays two characters.
    text.resize(before + (i - start));
    for (size_t k = start; k < i; ++k) text[before + k - start] = static_cast<wchar_t>(Unit(cursor + 2 * k));
    while (i < units && Unit(cursor + 2 * i) == kLineFeed) ++i;
    // i now counts the line and the line feeds after it. For "ab", two line feeds and "cd", it is
    // 4: the cursor moves 8 bytes and the next line is "cd", with no blank line between.
    cursor += 2 * i;
    remaining -= 2 * i;
    if (remaining == 1) {
        ++cursor;
        remaining = 0;
    }
    // The line just read counts even if it used up the data; the next call gives false.
    return true;
}

// The three braced fields of a line, as views into it.
struct LangLineFields {
    // The views point into the caller's line buffer and die when NextLine refills it, so whatever
    // is kept must be copied first.
    std::wstring_view key, english, translated;
};

// Cuts {KEY} {Sword} {Schwert} into KEY, Sword and Schwert. Text between and after the fields is
// ignored, a carriage return at the end included. There is no escape: the first closing brace ends
// a field. A field may be empty, and out is untouched when the result is false.
bool SplitLangLine(std::wstring_view s, LangLineFields& out) {
    if (s.empty() || s[0] != L'{') return false;
    const size_t keyEnd = s.find(L'}', 1);
    if (keyEnd == std::wstring_view::npos) return false;
    const size_t enOpen = s.find(L'{', keyEnd + 1);
    if (enOpen == std::wstring_view::npos) return false;
    const size_t enClose = s.find(L'}', enOpen + 1);
    if (enClose == std::wstring_view::npos) return false;
    const size_t trOpen = s.find(L'{', enClose + 1);
    if (trOpen == std::wstring_view::npos) return false;
    const size_t trClose = s.find(L'}', trOpen + 1);
    if (trClose == std::wstring_view::npos) return false;
    out.key = s.substr(1, keyEnd - 1);
    out.english = s.substr(enOpen + 1, enClose - enOpen - 1);
    out.translated = s.substr(trOpen + 1, trClose - trOpen - 1);
    return true;
}

}  // namespace

bool GetNextLine(const uint8_t*& cursor, size_t& remaining, iWideString& line) {
    std::wstring text;
    const bool more = NextLine(cursor, remaining, text);
    line = more ? iWideString(text) : iWideString();
    return more;
}

bool contains_letters(const iWideString& text) {
    for (wchar_t c : text.View()) {
        // Code 64 is '@', so digits and signs such as '%' do not count: "100%" gives false, "x2"
        // true. Some signs above it, such as '[', do count.
        if (static_cast<uint32_t>(c) > 64) return true;
    }
    return false;
}

bool iGlobalTextMgr::ParseLangLine(const iWideString& line, iLangFileEntry& entry) {
    LangLineFields fields;
    if (!SplitLangLine(line.View(), fields)) return false;
    entry.key = iWideString(fields.key);
    entry.english = iWideString(fields.english);
    entry.translated = iWideString(fields.translated);
    return true;
}

// With check off, only an unreadable file gives false. Lines that do not split are skipped without
// a report in either case.
bool iGlobalTextMgr::LoadLangFile(const iWideString& code, const iWideString& path, bool primary, bool check) {
    platform::FileUtils& files = platform::FileUtils::Instance();
    const std::string full = files.FullPathForFilename(path.toUTF().Std());
    std::vector<char> data;
    if (!files.ReadWholeFile(full, data)) {
        LOG_ERROR("vd", "cannot read language file: %s", full);
        return false;
    }

    bool result = true;
    const uint8_t* cursor = reinterpret_cast<const uint8_t*>(data.data());
    size_t remaining = data.size();
    std::wstring line;
    LangLineFields fields;
    if (primary) m_primaryOrder.clear();
    // Only lines that split are counted, in the primary file and the others alike, so that equal
    // positions can name the same key.
    for (size_t entries = 0; NextLine(cursor, remaining, line);) {
        if (!SplitLangLine(line, fields)) continue;
        const size_t entry = entries++;

        if (primary) {
            // Starts from an empty set of texts, so loading the primary file again drops the other
            // languages of its keys, and they must be loaded after it.
            LocalizedString texts;
            texts.texts[kEnglish] = iWideString(fields.english);
            texts.texts[code] = iWideString(fields.translated);
            // Map iterators survive later insertions, so they can be kept while the table grows. A
            // key listed twice keeps its last texts, and both positions lead to the same entry.
            m_primaryOrder.push_back(m_table.insert_or_assign(iWideString(fields.key), std::move(texts)).first);
            continue;
        }

        // The other files only add to keys that exist. They mostly list the keys in
        // the primary file's order, so the key of the same entry there is tried first.
        auto found = m_table.end();
        // The position is only a hint, confirmed by comparing keys. With A, B, C in the primary
        // file and A, C here, entry 1 meets B instead of C and the lookup by key takes over.
        if (entry < m_primaryOrder.size() && m_primaryOrder[entry]->first.View() == fields.key)
            found = m_primaryOrder[entry];
        else
            found = m_table.find(fields.key);
        if (found == m_table.end()) {
            if (check) {
                LOG_WARN(kGroup, "inexisting key, file: %s, key: %s", path, iWideString(fields.key));
                result = false;
            }
            continue;
        }
        LocalizedString& texts = found->second;
        const iWideString translated(fields.translated);
        if (check) {
            const iWideString key(fields.key);
            const iWideString english(fields.english);
            // The primary file stored an English text for every key, so this operator[] inserts
            // nothing.
            const iWideString storedEnglish = texts.texts[kEnglish];
            if (english != storedEnglish) {
                LOG_WARN(kGroup, "english entry mismatch, file: %s, key: %s, primary english: %s, trans english: %s",
                         path, key, storedEnglish, english);
                result = false;
            }
            // Texts without letters, such as plain numbers, may rightly be equal in both
            // languages. Both English versions are compared because they may differ.
            if (contains_letters(english) && (translated == english || translated == storedEnglish)) {
                LOG_WARN(kGroup, "untranslated entry, file: %s, key: %s", path, key);
                result = false;
            }
        }
        // A failed check changes only the result; the translation is stored all the same.
        texts.texts[code] = translated;
    }
    return result;
}

bool iGlobalTextMgr::LoadTranslations(bool check) {
    const bool primary = LoadLangFile(LANG_FILES[0].code, LANG_FILES[0].path, true, check);
    bool others = true;
    for (int i = 1; i < kLangFileCount; ++i) {
        // Loading goes on after a failure, so one run reports the problems of all the files.
        if (!LoadLangFile(LANG_FILES[i].code, LANG_FILES[i].path, false, check)) others = false;
    }
    return primary && others;
}

// ---- Lookups

iWideString iGlobalTextMgr::operator[](const wchar_t* key) const {
    return (*this)[iWideString(key)];
}

iWideString iGlobalTextMgr::operator[](const iWideString& key) const {
    const auto it = m_table.find(key);
    if (it == m_table.end()) {
        LOG_ERROR(kGroup, "key %s not found in current translation", key);
        return dummy;
    }
    return it->second.localized();
}

iWideString iGlobalTextMgr::operator[](unsigned short id) const {
    if (id >= m_registered.size()) {
        LOG_ERROR(kGroup, "text id %d was never registered", static_cast<int>(id));
        return dummy;
    }
    // The id leads to a key, not to a text, so ids stay good when the language changes.
    return (*this)[m_registered[id]];
}

// The key is not looked up here; one missing from the table shows only when its id is used.
unsigned short iGlobalTextMgr::getId(const iWideString& key) {
    // 0xFFFF stays free as the "none" value of 16-bit ids.
    if (m_registered.size() >= 0xFFFF) {
        LOG_ERROR("vd", "too many text ids, key %s not registered", key);
        return 0xFFFF;
    }
    m_registered.push_back(key);
    return static_cast<unsigned short>(m_registered.size() - 1);
}

iWideString iGlobalTextMgr::getOrigKey(unsigned short id) const {
    if (id >= m_registered.size()) {
        LOG_ERROR(kGroup, "text id %d was never registered", static_cast<int>(id));
        return iWideString();
    }
    return m_registered[id];
}

// Logs nothing for a missing key, unlike operator[]. The pointer holds until Reset empties the
// table.
const LocalizedString* iGlobalTextMgr::Find(const iWideString& key) const {
    const auto it = m_table.find(key);
    return it == m_table.end() ? nullptr : &it->second;
}

std::set<iWideString> iGlobalTextMgr::LanguageCodes() const {
    std::set<iWideString> codes;
    // The keys of one file share its code's characters: a code found where a code seen
    // before lies is that code, and needs no comparing.
    constexpr size_t kRemembered = 64;
    std::vector<const wchar_t*> seen;
    for (const auto& [key, texts] : m_table) {
        for (const auto& [code, text] : texts.texts) {
            const wchar_t* at = code.CStr();
            // Comparing addresses is sound because the table keeps the strings alive throughout
            // the loop.
            if (std::find(seen.begin(), seen.end(), at) != seen.end()) continue;
            // Past the limit a code is still inserted, and the set drops the duplicates; only the
            // shortcut is lost.
            if (seen.size() < kRemembered) seen.push_back(at);
            codes.insert(code);
        }
    }
    return codes;
}

bool iGlobalTextMgr::CheckTranslations() const {
    bool result = true;
    for (const auto& [key, texts] : m_table) {
        if (key == kVoidKey) continue;
        for (const auto& [code, text] : texts.texts) {
            // Only texts present but empty are reported. A language that has no entry at all for
            // the key is not visited.
            if (code == kEnglish || !text.Empty()) continue;
            LOG_WARN(kGroup, "missing entry, key: %s, lang: %s", key, code);
            result = false;
        }
    }
    return result;
}

bool iGlobalTextMgr::TestAllGlyphsWithLabel(engine::LabelBMFont* label) const {
    if (!label) return false;
    label->SetTestAllGlyphs(true);
    return true;
}

void iGlobalTextMgr::Reset() {
    m_table.clear();
    // These iterators point into m_table, so the two must be emptied together. Ids given out
    // earlier become invalid as well.
    m_primaryOrder.clear();
    m_registered.clear();
}

// ---- Key builders

iWideString iGlobalTextMgr::GetSpellName(MAGIC_SPELL spell) const {
    return (*this)[iFormat(L"SPNAME_%s", NameOf(MAGIC_SPELL_ID, MSP_COUNT, spell, "spell"))];
}

iWideString iGlobalTextMgr::GetSpellDesc(MAGIC_SPELL spell, int level) const {
    static const wchar_t* const kLevelWords[] = {L"NON", L"BAS", L"ADV", L"EXP"};
    // Spell levels start at "NON", so 1 is "BAS"; the skill functions below start at basic with 0.
    const wchar_t* word = level >= 0 && level < 4 ? kLevelWords[level] : L"";
    return (*this)[iFormat(L"SPDESC_%s_%s", NameOf(MAGIC_SPELL_ID, MSP_COUNT, spell, "spell"), word)];
}

iWideString iGlobalTextMgr::GetSurfName(SURF_TYPE surface) const {
    return (*this)[iFormat(L"SURF_%s", NameOf(SURF_TYPE_ID, SURF_COUNT, surface, "surface"))];
}

iWideString iGlobalTextMgr::GetSecondarySkillName(SECONDARY_SKILLS skill) const {
    return (*this)[iFormat(L"HSKILL_%s", NameOf(SECSKILL_ID, SECSK_COUNT, skill, "secondary skill"))];
}

iWideString iGlobalTextMgr::GetSecondarySkillDesc(SECONDARY_SKILLS skill, int level) const {
    static const wchar_t* const kSuffixes[] = {L"_BAS", L"_ADV", L"_EXP"};
    iWideString key(L"HSKILL_");
    key += NameOf(SECSKILL_ID, SECSK_COUNT, skill, "secondary skill");
    // Any other level leaves this part out, giving a key of the form HSKILL_name_DESC.
    if (level >= 0 && level < 3) key += kSuffixes[level];
    key += L"_DESC";
    return (*this)[key];
}

iWideString iGlobalTextMgr::GetSecondarySkillLevel(int level) const {
    static const wchar_t* const kKeys[] = {L"HSKILL_LEVEL_BASIC", L"HSKILL_LEVEL_ADVANCED", L"HSKILL_LEVEL_EXPERT"};
    return (*this)[iWideString(level >= 0 && level < 3 ? kKeys[level] : L"")];
}

iWideString iGlobalTextMgr::GetMineralName(MINERAL_TYPE mineral) const {
    return (*this)[iFormat(L"MINERAL_%s", NameOf(MINERAL_ID, MINERAL_COUNT, mineral, "mineral"))];
}

iWideString iGlobalTextMgr::GetCreatureName(CREATURE_TYPE creature, int form) const {
    // The form goes into the key unchecked: 3 gives the ending "_F3".
    return (*this)[iFormat(L"CREATURE_%s_F%d", NameOf(CREAT_ID, CREAT_COUNT, creature, "creature"), form)];
}
