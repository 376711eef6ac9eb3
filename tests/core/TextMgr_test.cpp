/*
 * Checks how language files become texts: bytes are cut into lines, lines into key, English and
 * translation, and these into a table that lookups read by the current language code. The primary
 * file must be loaded first, because it alone creates keys; the other files only add texts to keys
 * that exist. Many tests judge the text manager by what it logs, so they clear the captured log
 * between steps to count one step's messages. The last group runs the same lookups on the bundled
 * files, to catch a key that the code builds but a file lacks.
 */
#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "core/EnumNames.h"
#include "core/Settings.h"
#include "core/TextMgr.h"
#include "platform/FileUtils.h"
#include "platform/KeyValueStore.h"
#include "platform/engine/BitmapFontCache.h"
#include "platform/engine/LabelBMFont.h"
#include "support/LogCapture.h"
#include "support/TempDir.h"

namespace {

using testing_support::BundledPath;
using testing_support::FixturePath;
using testing_support::LogCapture;

// Gives each test an empty text manager and a store held in memory. The tests change process-wide
// state, such as the resource root and the font cache, so TearDown puts that back too; otherwise
// one test's root would decide which files the next one finds.
class TextMgrTest : public testing::Test {
protected:
    void SetUp() override {
        platform::KeyValueStore::SetInstance(std::make_unique<platform::MemoryKeyValueStore>());
        gTextMgr.Reset();
    }
    void TearDown() override {
        gTextMgr.Reset();
        engine::BitmapFontCache::Instance().RemoveAllFonts();
        platform::FileUtils::Instance().Reset();
        // The store is removed last, so it is still in place while the other globals are reset.
        platform::KeyValueStore::SetInstance(nullptr);
    }

    // The fixture folder as the resource root, so that "lng/..." resolves there.
    void UseFixtureLanguages() { platform::FileUtils::Instance().SetResourceRoot(FixturePath("lang")); }

    LogCapture log;
};

// ---- Lines and entries

std::vector<uint8_t> Utf16(const std::u16string& text) {
    std::vector<uint8_t> bytes;
    for (char16_t u : text) {
        // Low byte first, as language files are stored. No byte-order mark is added; a test that
        // wants one puts U+FEFF in its text.
        bytes.push_back(static_cast<uint8_t>(u & 0xFF));
        bytes.push_back(static_cast<uint8_t>(u >> 8));
    }
    return bytes;
}

// Runs the line reader over a whole buffer. GetNextLine moves the cursor and lowers the remaining
// byte count on each call, and returns false once there is no line left. The buffer is taken by
// value, so the cursor points into memory that lives until the function returns.
std::vector<std::wstring> Lines(std::vector<uint8_t> bytes) {
    std::vector<std::wstring> lines;
    const uint8_t* cursor = bytes.data();
    size_t remaining = bytes.size();
    iWideString line;
    while (GetNextLine(cursor, remaining, line)) {
        lines.push_back(line.ToStd());
        if (lines.size() > 100) break;  // a cursor that does not advance
    }
    // Each caller thus also checks that the reader used up its input, including an odd byte at the
    // end, and that cursor and count agree.
    EXPECT_EQ(remaining, 0u);
    EXPECT_EQ(cursor, bytes.data() + bytes.size());
    return lines;
}

TEST(LangFileLines, SplitAtLineFeedsAndNulUnits) {
    using L = std::vector<std::wstring>;
    EXPECT_EQ(Lines(Utf16(u"")), L{});
    EXPECT_EQ(Lines(Utf16(u"abc")), L{L"abc"});
    // The final line feed ends b and does not open an empty third line.
    EXPECT_EQ(Lines(Utf16(u"a\nb\n")), (L{L"a", L"b"}));
    // Runs of line feeds vanish; a carriage return stays in its line.
    EXPECT_EQ(Lines(Utf16(u"a\n\n\n\nb")), (L{L"a", L"b"}));
    // The carriage return is harmless later on, since the entry parser ignores what follows the
    // third group.
    EXPECT_EQ(Lines(Utf16(u"a\r\nb\r\n")), (L{L"a\r", L"b\r"}));
    EXPECT_EQ(Lines(Utf16(u"\r\n")), (L{L"\r"}));
    // Leading line feeds end an empty first line.
    EXPECT_EQ(Lines(Utf16(u"\n\nabc")), (L{L"", L"abc"}));
    // A NUL ends one line and starts the next.
    EXPECT_EQ(Lines(Utf16(std::u16string(u"ab\0cd\n", 6))), (L{L"ab", std::wstring(L"\0cd", 3)}));
    // The first NUL ends a and opens the second line, the second NUL ends that line and opens the
    // third, so the middle line is a lone NUL. The explicit length 4 is needed because a string
    // built from the bare literal would stop at the first NUL.
    EXPECT_EQ(Lines(Utf16(std::u16string(u"a\0\0b", 4))), (L{L"a", std::wstring(L"\0", 1), std::wstring(L"\0b", 2)}));
    // The byte-order mark is an ordinary character.
    EXPECT_EQ(Lines(Utf16(u"\xFEFF{k}")), (L{L"\xFEFF{k}"}));
}

TEST(LangFileLines, AFinalOddByteIsIgnored) {
    std::vector<uint8_t> bytes = Utf16(u"ab");
    // Five bytes make two units and leave one byte over, which must neither become a character nor
    // keep the loop running.
    bytes.push_back(0x41);
    EXPECT_EQ(Lines(bytes), (std::vector<std::wstring>{L"ab"}));
    EXPECT_EQ(Lines({0x41}), std::vector<std::wstring>{});
}

TEST(LangFileLines, TextsPassAsSixteenBitUnits) {
    // These units catch narrow or signed handling: a sign-extended low byte would turn 0x00E9 into
    // 0xFFE9, and 0xFFFF must not be taken for an end marker.
    const std::vector<std::wstring> lines = Lines(Utf16(u"\u0416\u00e9\uffff"));
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0], L"\u0416\u00e9\uffff");
}

TEST(LangFileEntries, ParseBraceGroups) {
    struct Case {
        const wchar_t* line;
        bool ok;
        const wchar_t* key;
        const wchar_t* english;
        const wchar_t* translated;
    };
    // A group runs from its opening brace to the first closing one, so an opening brace inside it
    // is plain text: the group "{a {b}" gives "a {b". Text between groups or after the third is
    // skipped, but the line must begin with a brace. "{K}E}{T}" fails because it has just two
    // opening braces and so cannot hold three groups.
    const Case cases[] = {
        {L"{K}{English}{Перевод}", true, L"K", L"English", L"Перевод"},
        {L"{K}{English}{Trans}\r", true, L"K", L"English", L"Trans"},
        {L"{K}{}{}", true, L"K", L"", L""},
        {L"{}{e}{t}", true, L"", L"e", L"t"},
        {L"{K} gap {E} gap {T} tail {X}", true, L"K", L"E", L"T"},
        {L"{K}{a {b}{c}", true, L"K", L"a {b", L"c"},
        {L"{K{}{e}{t}", true, L"K{", L"e", L"t"},
        {L"{K}{%d of %s}{%s: %d}", true, L"K", L"%d of %s", L"%s: %d"},
        {L"\xFEFF{K}{E}{T}", false, nullptr, nullptr, nullptr},
        {L" {K}{E}{T}", false, nullptr, nullptr, nullptr},
        {L"K}{E}{T}", false, nullptr, nullptr, nullptr},
        {L"{K}{E}", false, nullptr, nullptr, nullptr},
        {L"{K}{E}{T", false, nullptr, nullptr, nullptr},
        {L"{K", false, nullptr, nullptr, nullptr},
        {L"{K}E}{T}", false, nullptr, nullptr, nullptr},
        {L"", false, nullptr, nullptr, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(std::wstring(c.line)));
        iGlobalTextMgr::iLangFileEntry entry;
        ASSERT_EQ(iGlobalTextMgr::ParseLangLine(c.line, entry), c.ok);
        // Rejected lines have null expectations, which must not reach the comparisons below.
        if (!c.ok) continue;
        EXPECT_EQ(entry.key, c.key);
        EXPECT_EQ(entry.english, c.english);
        EXPECT_EQ(entry.translated, c.translated);
    }
    iGlobalTextMgr::iLangFileEntry entry;
    // The length 10 counts the leading NUL, which the bare literal would lose. A line that starts
    // with a NUL is rejected like one that starts with a space, so an entry right after a NUL in a
    // file is lost.
    EXPECT_FALSE(iGlobalTextMgr::ParseLangLine(iWideString(std::wstring(L"\0{K}{E}{T}", 10)), entry));
}

TEST(LangFileEntries, LettersAreCodesAbove64) {
    EXPECT_FALSE(contains_letters(L""));
    // The at sign has code 64 and sits just below the limit; A, with 65, is the first code that
    // counts.
    EXPECT_FALSE(contains_letters(L"12 + 3 = 15!?@"));
    EXPECT_TRUE(contains_letters(L"1A"));
    EXPECT_TRUE(contains_letters(L"z"));
    EXPECT_TRUE(contains_letters(L"[_]"));  // punctuation above '@' counts too
    EXPECT_TRUE(contains_letters(L"\u0416"));
}

// ---- Loading and lookups

TEST_F(TextMgrTest, ThePrimaryFileDefinesKeysWithEnglishAndItsLanguage) {
    // Lines that are no entry do not make the load fail and are not logged, even though the file
    // holds some.
    EXPECT_TRUE(gTextMgr.LoadLangFile(L"RU", FixturePath("lang/lng/russian.txt"), true, false));
    EXPECT_EQ(log.Problems(), 0u) << log.Dump();

    // The byte-order mark spoils the first line; the line after a NUL starts with it.
    EXPECT_FALSE(gTextMgr.HasKey(L"FIRST"));
    EXPECT_FALSE(gTextMgr.HasKey(L"NUL_B"));
    EXPECT_FALSE(gTextMgr.HasKey(L"NOPE"));
    EXPECT_FALSE(gTextMgr.HasKey(L"BROKEN"));
    EXPECT_EQ(gTextMgr.KeyCount(), 9u);

    gSettings.SetLanguageCode(L"RU");
    EXPECT_EQ(gTextMgr[L"HELLO"], L"Привет");
    EXPECT_EQ(gTextMgr[L"TWICE"], L"Новый");
    EXPECT_EQ(gTextMgr[L"NUL_A"], L"До NUL");
    EXPECT_EQ(gTextMgr[L"BRACE"], L"c");
    EXPECT_EQ(gTextMgr[L"GAPS"], L"Gap Russian");
    EXPECT_EQ(gTextMgr[L"LAST"], L"Последний");
    // Empty groups give empty texts, not the placeholder.
    EXPECT_EQ(gTextMgr[L"EMPTY"], L"");

    const LocalizedString* twice = gTextMgr.Find(L"TWICE");
    ASSERT_NE(twice, nullptr);
    // One primary line fills two languages: the English group goes under EN and the translation
    // under the code passed to the load, here RU.
    EXPECT_EQ(twice->texts.size(), 2u);
    EXPECT_EQ(twice->texts.at(L"EN"), L"New");
    EXPECT_EQ(gTextMgr.Find(L"BRACE")->texts.at(L"EN"), L"a {b");
}

TEST_F(TextMgrTest, LookupsFallBackToEnglishThenThePlaceholder) {
    UseFixtureLanguages();
    // The result is not checked because slovak.txt is absent from this root, which makes the call
    // return false although the other files load.
    gTextMgr.LoadTranslations(false);

    // Nothing stored: "en" is no language code, so English shows.
    EXPECT_EQ(gTextMgr[L"HELLO"], L"Hello");
    gSettings.SetLanguageCode(L"RU");
    EXPECT_EQ(gTextMgr[L"HELLO"], L"Привет");
    gSettings.SetLanguageCode(L"DE");
    EXPECT_EQ(gTextMgr[L"TWICE"], L"Neu");
    // The German file's first line carries its byte-order mark, so HELLO has no German text.
    EXPECT_EQ(gTextMgr[L"HELLO"], L"Hello");
    EXPECT_EQ(gTextMgr[L"ONLY_EN"], L"English only");
    gSettings.SetLanguageCode(L"ES");
    EXPECT_EQ(gTextMgr[L"LAST"], L"Último");
    gSettings.SetLanguageCode(L"PL");
    EXPECT_EQ(gTextMgr[L"HELLO"], L"Cześć");
    // Falling back to English is silent. Only a key that is not in the table is logged, so a
    // missing translation cannot be found from the log of lookups.
    EXPECT_EQ(log.Count(-1, "trans"), 0u) << log.Dump();

    EXPECT_EQ(gTextMgr[L"NO_SUCH_KEY"], L"nullstr");
    EXPECT_EQ(gTextMgr[iWideString(L"UNKNOWN")], dummy);  // a secondary file's own key is dropped
    // One error for each of the two unknown keys above. The count has to come before the lookup of
    // "hello" below, which fails as well.
    EXPECT_EQ(log.Count(logkit::LEVEL_ERROR, "trans"), 2u);
    EXPECT_EQ(log.CountContaining("key NO_SUCH_KEY not found in current translation"), 1u);

    // Keys are case-sensitive.
    EXPECT_EQ(gTextMgr[L"hello"], L"nullstr");

    // A key with no text at all, not even English.
    LocalizedString none;
    // The placeholder comes from the empty entry itself; no key lookup is involved.
    EXPECT_EQ(none.localized(), L"nullstr");
}

TEST_F(TextMgrTest, AFileThatCannotBeReadIsReportedAndTheOthersStillLoad) {
    UseFixtureLanguages();
    EXPECT_FALSE(gTextMgr.LoadTranslations(false));
    // slovak.txt is missing from the fixtures.
    EXPECT_EQ(log.Count(logkit::LEVEL_ERROR, "vd"), 1u) << log.Dump();
    EXPECT_EQ(log.CountContaining("slovak.txt"), 1u);
    // The file after it was read all the same.
    gSettings.SetLanguageCode(L"ES");
    EXPECT_EQ(gTextMgr[L"HELLO"], L"Hola");
    // EN has no file of its own and comes from the primary file's English groups. SK is absent
    // because its file could not be read.
    EXPECT_EQ(gTextMgr.LanguageCodes(),
              (std::set<iWideString>{L"CZ", L"DE", L"EN", L"ES", L"FR", L"IT", L"PL", L"RU"}));

    gTextMgr.Reset();
    // Without this the error about slovak.txt would still be counted, and the check for one error
    // below would see two.
    log.Clear();
    EXPECT_FALSE(gTextMgr.LoadLangFile(L"RU", L"lng/no_such_file.txt", true, false));
    EXPECT_EQ(gTextMgr.KeyCount(), 0u);
    EXPECT_EQ(log.Count(logkit::LEVEL_ERROR, "vd"), 1u);
}

TEST_F(TextMgrTest, WithoutThePrimaryFileNothingIsLoaded) {
    testing_support::TempDir root;
    // Eighteen bytes: the entry {H}{H}{H} as nine units with a zero high byte each. The length
    // must be given, or the string would end at the first zero.
    root.Write("lng/german.txt", std::string("{\0H\0}\0{\0H\0}\0{\0H\0}\0", 18));
    platform::FileUtils::Instance().SetResourceRoot(root.Path().string());
    EXPECT_FALSE(gTextMgr.LoadTranslations(false));
    EXPECT_EQ(gTextMgr.KeyCount(), 0u);
    // Seven files are missing; the German one has no key to add to.
    EXPECT_EQ(log.Count(logkit::LEVEL_ERROR, "vd"), 7u) << log.Dump();
}

// UTF-16LE bytes of a language file, one line per entry.
std::string LangFile(const std::u16string& text) {
    // Without a byte-order mark the first line is an entry like the others, so {A} in the files
    // below is not lost.
    const std::vector<uint8_t> bytes = Utf16(text);
    return std::string(bytes.begin(), bytes.end());
}

TEST_F(TextMgrTest, TranslationsFindTheirKeysInAnyOrder) {
    testing_support::TempDir root;
    const std::string primary = root.Write("lng/primary.txt", LangFile(u"{A}{a}{ra}\n{B}{b}{rb}\n{C}{c}{rc}\n"));
    // The primary file's order for the first key, then shifted, swapped, an unknown key
    // and a key twice (the later text wins).
    const std::string other =
        root.Write("lng/other.txt",
                   LangFile(u"{A}{a}{xa}\n{C}{c}{xc}\n{Z}{z}{xz}\n{B}{b}{xb}\n{C}{c}{xc2}\nno entry\n{A}{a}{xa2}\n"));
    ASSERT_TRUE(gTextMgr.LoadLangFile(L"RU", iWideString(primary), true, false));
    // The unknown key Z and the line "no entry" are passed over, and the load still succeeds
    // because the check mode is off.
    ASSERT_TRUE(gTextMgr.LoadLangFile(L"CZ", iWideString(other), false, false));
    EXPECT_EQ(gTextMgr.KeyCount(), 3u);
    EXPECT_FALSE(gTextMgr.HasKey(L"Z"));
    // A occurs first with xa and again at the end with xa2, after keys in a different order from
    // the primary file. The second text replaces the first, so finding a key must not depend on
    // its position.
    EXPECT_EQ(gTextMgr.Find(L"A")->texts.at(L"CZ"), L"xa2");
    EXPECT_EQ(gTextMgr.Find(L"B")->texts.at(L"CZ"), L"xb");
    EXPECT_EQ(gTextMgr.Find(L"C")->texts.at(L"CZ"), L"xc2");
    EXPECT_EQ(gTextMgr.Find(L"B")->texts.at(L"RU"), L"rb");

    // A primary file read again starts its order afresh; its keys stay.
    const std::string again = root.Write("lng/again.txt", LangFile(u"{C}{c}{rc}\n{D}{d}{rd}\n"));
    ASSERT_TRUE(gTextMgr.LoadLangFile(L"RU", iWideString(again), true, false));
    ASSERT_TRUE(gTextMgr.LoadLangFile(
        L"DE", iWideString(root.Write("lng/de.txt", LangFile(u"{C}{c}{dc}\n{D}{d}{dd}\n"))), false, false));
    // A and B remain from the first primary file, C was there already and D is new, which makes
    // four.
    EXPECT_EQ(gTextMgr.KeyCount(), 4u);
    EXPECT_EQ(gTextMgr.Find(L"D")->texts.at(L"DE"), L"dd");
    EXPECT_EQ(gTextMgr.Find(L"C")->texts.at(L"DE"), L"dc");
    // A has no line in the German file, so it gets no German entry at all, not an empty one; a
    // lookup would then show English.
    EXPECT_EQ(gTextMgr.Find(L"A")->texts.count(L"DE"), 0u);
    EXPECT_EQ(log.Problems(), 0u) << log.Dump();
}

TEST_F(TextMgrTest, CheckModeReportsEachKindOfMismatch) {
    ASSERT_TRUE(gTextMgr.LoadLangFile(L"RU", FixturePath("lang/check/primary.txt"), true, true));
    // The last argument turns on the check. Its mismatches make the call return false, yet the
    // file is still read to the end and its usable texts are stored.
    EXPECT_FALSE(gTextMgr.LoadLangFile(L"DE", FixturePath("lang/check/secondary.txt"), false, true));

    const auto warnings = log.Find(logkit::LEVEL_WARN, "trans");
    // This has to be an ASSERT, since the lines below index the first three warnings.
    ASSERT_EQ(warnings.size(), 3u) << log.Dump();
    const std::string file = FixturePath("lang/check/secondary.txt");
    EXPECT_EQ(warnings[0].message,
              "english entry mismatch, file: " + file + ", key: HELLO, primary english: Hello, trans english: Hullo");
    EXPECT_EQ(warnings[1].message, "untranslated entry, file: " + file + ", key: SAME");
    EXPECT_EQ(warnings[2].message, "inexisting key, file: " + file + ", key: STRANGER");

    // Mismatched entries are still taken; the stranger is not.
    gSettings.SetLanguageCode(L"DE");
    EXPECT_EQ(gTextMgr[L"HELLO"], L"Hallo");
    EXPECT_EQ(gTextMgr[L"FINE"], L"Gut");
    EXPECT_FALSE(gTextMgr.HasKey(L"STRANGER"));
    // The differing English text "Hullo" is only reported; the primary file's English stays in the
    // table.
    EXPECT_EQ(gTextMgr.Find(L"HELLO")->texts.at(L"EN"), L"Hello");

    // Without the check the same file loads silently.
    gTextMgr.Reset();
    log.Clear();
    gTextMgr.LoadLangFile(L"RU", FixturePath("lang/check/primary.txt"), true, false);
    EXPECT_TRUE(gTextMgr.LoadLangFile(L"DE", FixturePath("lang/check/secondary.txt"), false, false));
    EXPECT_EQ(log.Problems(), 0u);
}

TEST_F(TextMgrTest, CheckTranslationsReportsEmptyTextsButNotVoid) {
    UseFixtureLanguages();
    gTextMgr.LoadTranslations(false);
    // Loading logged an error for the missing Slovak file; clearing it leaves only what the check
    // itself reports.
    log.Clear();
    EXPECT_FALSE(gTextMgr.CheckTranslations());
    // EMPTY is empty in Russian and German; VOID is exempt.
    EXPECT_EQ(log.Count(logkit::LEVEL_WARN, "trans"), 2u) << log.Dump();
    EXPECT_EQ(log.CountContaining("missing entry, key: EMPTY, lang: RU"), 1u);
    EXPECT_EQ(log.CountContaining("missing entry, key: EMPTY, lang: DE"), 1u);
    EXPECT_EQ(log.CountContaining("VOID"), 0u);

    gTextMgr.Reset();
    gTextMgr.LoadLangFile(L"RU", FixturePath("lang/check/primary.txt"), true, false);
    log.Clear();
    EXPECT_TRUE(gTextMgr.CheckTranslations());
    EXPECT_EQ(log.Problems(), 0u);
}

TEST_F(TextMgrTest, RegisteredIdsAreOrderedPositions) {
    gTextMgr.LoadLangFile(L"RU", FixturePath("lang/lng/russian.txt"), true, false);
    // Each call registers the key anew and returns its position in the list, even for a key seen
    // before: HELLO gets 0 and later 2. Both ids lead to the same text, so ids must not be
    // compared to tell whether two keys are equal.
    const unsigned short hello = gTextMgr.getId(L"HELLO");
    const unsigned short last = gTextMgr.getId(L"LAST");
    const unsigned short again = gTextMgr.getId(L"HELLO");
    EXPECT_EQ(hello, 0);
    EXPECT_EQ(last, 1);
    EXPECT_EQ(again, 2);
    EXPECT_EQ(gTextMgr.getOrigKey(last), L"LAST");
    EXPECT_EQ(gTextMgr[last], L"Last");
    EXPECT_EQ(gTextMgr[again], L"Hello");

    // An id never handed out.
    const unsigned short unknown = 7;
    EXPECT_EQ(gTextMgr[unknown], L"nullstr");
    EXPECT_EQ(gTextMgr.getOrigKey(unknown), L"");
    // The text lookup and the key lookup with the unknown id log two errors between them, although
    // the second returns an empty string and not the placeholder.
    EXPECT_EQ(log.Count(logkit::LEVEL_ERROR, "trans"), 2u);
}

TEST_F(TextMgrTest, KeyBuildersFormTheirKeys) {
    struct Case {
        iWideString text;
        const char* key;
    };
    // No file is loaded, so each lookup fails and its error message shows the key that was built.
    // Levels start differently: spell level 0 is NON, while skill level 0 is BAS. A level past the
    // end still forms a key, without its level part: spell level 4 gives "SPDESC_HASTE_" and skill
    // level 3 gives "HSKILL_ARMORER_DESC".
    const Case cases[] = {
        {gTextMgr.GetSpellName(MSP_MAGICARROW), "SPNAME_MAGICARROW"},
        {gTextMgr.GetSpellDesc(MSP_HASTE, 0), "SPDESC_HASTE_NON"},
        {gTextMgr.GetSpellDesc(MSP_HASTE, 1), "SPDESC_HASTE_BAS"},
        {gTextMgr.GetSpellDesc(MSP_HASTE, 2), "SPDESC_HASTE_ADV"},
        {gTextMgr.GetSpellDesc(MSP_SUMMONSPRITES, 3), "SPDESC_SUMMONSPRITES_EXP"},
        {gTextMgr.GetSpellDesc(MSP_HASTE, 4), "SPDESC_HASTE_"},
        {gTextMgr.GetSurfName(SURF_MUD), "SURF_MUD"},
        {gTextMgr.GetSecondarySkillName(SECSK_ESTATES), "HSKILL_ESTATES"},
        {gTextMgr.GetSecondarySkillDesc(SECSK_ESTATES, 0), "HSKILL_ESTATES_BAS_DESC"},
        {gTextMgr.GetSecondarySkillDesc(SECSK_ESTATES, 1), "HSKILL_ESTATES_ADV_DESC"},
        {gTextMgr.GetSecondarySkillDesc(SECSK_ARMORER, 2), "HSKILL_ARMORER_EXP_DESC"},
        {gTextMgr.GetSecondarySkillDesc(SECSK_ARMORER, 3), "HSKILL_ARMORER_DESC"},
        {gTextMgr.GetSecondarySkillLevel(0), "HSKILL_LEVEL_BASIC"},
        {gTextMgr.GetSecondarySkillLevel(2), "HSKILL_LEVEL_EXPERT"},
        {gTextMgr.GetMineralName(MINERAL_SULFUR), "MINERAL_SULFUR"},
        {gTextMgr.GetCreatureName(CREAT_PEASANT, 1), "CREATURE_PEASANT_F1"},
        {gTextMgr.GetCreatureName(CREAT_GORYNYCH, 3), "CREATURE_GORYNYCH_F3"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        EXPECT_EQ(c.text, L"nullstr");
        // The array made all its lookups before the loop began, so the log already holds every
        // message. Matching up to " not found" keeps "SPDESC_HASTE_" from also matching the longer
        // "SPDESC_HASTE_NON".
        EXPECT_EQ(log.CountContaining(std::string("key ") + c.key + " not found"), 1u) << log.Dump();
    }
}

TEST_F(TextMgrTest, TheThirdSkillLevelLooksUpTheEmptyKey) {
    EXPECT_EQ(gTextMgr.GetSecondarySkillLevel(3), L"nullstr");
    // The two blanks in the message enclose the empty key.
    EXPECT_EQ(log.CountContaining("key  not found in current translation"), 1u) << log.Dump();
}

TEST_F(TextMgrTest, OutOfRangeIdsGiveThePlaceholderWithAWarning) {
    // The casts form ids just past the end, below zero and far above the range. These are caught
    // before any key lookup: they log a warning under "vd", not the "trans" error of an unknown
    // key.
    EXPECT_EQ(gTextMgr.GetSpellName(static_cast<MAGIC_SPELL>(MSP_COUNT)), L"nullstr");
    EXPECT_EQ(gTextMgr.GetCreatureName(static_cast<CREATURE_TYPE>(-1), 1), L"nullstr");
    EXPECT_EQ(gTextMgr.GetMineralName(static_cast<MINERAL_TYPE>(99)), L"nullstr");
    EXPECT_EQ(log.Count(logkit::LEVEL_WARN, "vd"), 3u) << log.Dump();
}

// The glyph test: the label reports the characters its font lacks from then on; the
// texts stay as they were.
TEST_F(TextMgrTest, TestAllGlyphsWithLabelSetsTheLabelsFlag) {
    platform::FileUtils::Instance().SetResourceRoot(FixturePath(""));
    const auto label = engine::LabelBMFont::Create("A", "fonts/tiny");
    ASSERT_NE(label->Font(), nullptr) << log.Dump();
    EXPECT_FALSE(label->IsTestAllGlyphs());
    EXPECT_TRUE(gTextMgr.TestAllGlyphsWithLabel(label.Get()));
    EXPECT_TRUE(label->IsTestAllGlyphs());
    // The call works with no texts loaded and adds none.
    EXPECT_EQ(gTextMgr.KeyCount(), 0u);
    // Cleared so that the warning found below comes from SetString, after the flag was set.
    log.Clear();
    label->SetString(L"A\u0429");
    EXPECT_TRUE(log.Logged(logkit::LEVEL_WARN, "engine_core", "bitmap font fonts/tiny has no glyph for U+0429"))
        << log.Dump();
    EXPECT_FALSE(gTextMgr.TestAllGlyphsWithLabel(nullptr));
}

// ---- The bundled language files

class BundledTexts : public TextMgrTest {
protected:
    void SetUp() override {
        // The base class prepares the store and the text manager, and its TearDown also resets the
        // resource root set here.
        TextMgrTest::SetUp();
        platform::FileUtils::Instance().SetResourceRoot(BundledPath(""));
    }

    // Every key that the code builds from the enum-name tables.
    static std::vector<iWideString> KeysTheCodeBuilds() {
        // The list mirrors how the code composes its keys, so a change to a format or count there
        // has to be repeated here; otherwise the tests go on checking the old keys.
        std::vector<iWideString> keys;
        for (const iWideString& month : MONTH_ID) keys.push_back(month);
        for (const iWideString& quantity : QUANT_ID) keys.push_back(quantity);
        for (const iWideString& school : MAGIC_SCHOOL_SKILL_ID) keys.push_back(school);
        for (const iWideString& type : CASTLE_TYPE_ID) keys.push_back(iFormat(L"CASTLE_TYPE_%s", type));
        // The width 2 is a minimum: 1 gives CASTLE_NAME_01 and 128 gives CASTLE_NAME_128.
        for (int n = 1; n <= 128; ++n) keys.push_back(iFormat(L"CASTLE_NAME_%02d", n));
        keys.push_back(L"ART_ULTIMATE");
        keys.push_back(L"ART_ULTIMATE_DESC");
        for (int t = 0; t < HERO_TYPE_COUNT; ++t) keys.push_back(iFormat(L"ART_ULTIMATE_DESC_%02d", t));
        for (const wchar_t* level : {L"HSKILL_LEVEL_BASIC", L"HSKILL_LEVEL_ADVANCED", L"HSKILL_LEVEL_EXPERT"})
            keys.push_back(level);
        return keys;
    }

    // Every text the key builders give, for the current language.
    static std::vector<iWideString> BuiltTexts() {
        std::vector<iWideString> texts;
        for (const iWideString& key : KeysTheCodeBuilds()) texts.push_back(gTextMgr[key]);
        for (int s = 0; s < MSP_COUNT; ++s) {
            texts.push_back(gTextMgr.GetSpellName(static_cast<MAGIC_SPELL>(s)));
            // Spells have four levels, NON to EXP, while the skills below have three, BAS to EXP.
            // A fourth skill level would build a key without a level part.
            for (int level = 0; level < 4; ++level)
                texts.push_back(gTextMgr.GetSpellDesc(static_cast<MAGIC_SPELL>(s), level));
        }
        for (int s = 0; s < SECSK_COUNT; ++s) {
            texts.push_back(gTextMgr.GetSecondarySkillName(static_cast<SECONDARY_SKILLS>(s)));
            for (int level = 0; level < 3; ++level)
                texts.push_back(gTextMgr.GetSecondarySkillDesc(static_cast<SECONDARY_SKILLS>(s), level));
        }
        for (int level = 0; level < 3; ++level) texts.push_back(gTextMgr.GetSecondarySkillLevel(level));
        for (int s = 0; s < SURF_COUNT; ++s) texts.push_back(gTextMgr.GetSurfName(static_cast<SURF_TYPE>(s)));
        for (int m = 0; m < MINERAL_COUNT; ++m) texts.push_back(gTextMgr.GetMineralName(static_cast<MINERAL_TYPE>(m)));
        for (int c = 0; c < CREAT_COUNT; ++c)
            for (int form = 1; form <= 3; ++form)
                texts.push_back(gTextMgr.GetCreatureName(static_cast<CREATURE_TYPE>(c), form));
        return texts;
    }
};

TEST_F(BundledTexts, EveryFileLoadsAndAgreesWithThePrimaryOne) {
    // Check mode also reports untranslated entries, but neither they nor the return value are
    // tested here. Errors, differing English texts and unknown keys do fail the test.
    gTextMgr.LoadTranslations(true);
    EXPECT_EQ(log.Count(logkit::LEVEL_ERROR), 0u) << log.Dump();
    EXPECT_EQ(log.CountContaining("english entry mismatch"), 0u);
    EXPECT_EQ(log.CountContaining("inexisting key"), 0u);
    EXPECT_EQ(gTextMgr.LanguageCodes(),
              (std::set<iWideString>{L"CZ", L"DE", L"EN", L"ES", L"FR", L"IT", L"PL", L"RU", L"SK"}));
    EXPECT_GT(gTextMgr.KeyCount(), 900u);

    log.Clear();
    EXPECT_TRUE(gTextMgr.CheckTranslations()) << log.Dump();
}

TEST_F(BundledTexts, EveryKeyTheCodeBuildsHasATextInEveryLanguage) {
    // The primary file has to come first to create the keys, so the loop below starts at 1 and
    // skips its entry. The check is off throughout, which keeps its warnings out of the "trans"
    // count further down.
    ASSERT_TRUE(gTextMgr.LoadLangFile(L"RU", L"lng/russian.txt", true, false));
    for (int i = 1; i < iGlobalTextMgr::kLangFileCount; ++i)
        ASSERT_TRUE(gTextMgr.LoadLangFile(iGlobalTextMgr::LANG_FILES[i].code, iGlobalTextMgr::LANG_FILES[i].path, false,
                                          false));
    // Lowercase en matches no stored code and reaches English through the fallback, while EN
    // matches directly.
    for (const wchar_t* code : {L"en", L"EN", L"RU", L"CZ", L"FR", L"DE", L"IT", L"PL", L"SK", L"ES"}) {
        SCOPED_TRACE(testing::PrintToString(std::wstring(code)));
        gSettings.SetLanguageCode(code);
        for (const iWideString& key : KeysTheCodeBuilds()) {
            const LocalizedString* texts = gTextMgr.Find(key);
            ASSERT_NE(texts, nullptr) << key.toUTF().Std();
            // Nine texts are the eight files' languages plus English. This count is what finds a
            // missing translation, because a lookup would quietly show English instead.
            EXPECT_EQ(texts->texts.size(), 9u) << key.toUTF().Std();
        }
        for (const iWideString& text : BuiltTexts()) EXPECT_FALSE(text.Empty());
        // The placeholder is not empty, so the check above would accept it; an unknown key shows
        // up only here, through its logged error.
        EXPECT_EQ(log.Count(-1, "trans"), 0u) << log.Dump();
    }
    // A few texts by language, as the screens show them.
    gSettings.SetLanguageCode(L"RU");
    EXPECT_EQ(gTextMgr.GetCreatureName(CREAT_PEASANT, 3), L"Крестьян");
    EXPECT_EQ(gTextMgr[MONTH_ID[MONTH_COUNT - 1]], L"Декабрь");
    gSettings.SetLanguageCode(L"DE");
    EXPECT_EQ(gTextMgr.GetMineralName(MINERAL_WOOD), L"Holz");
    gSettings.SetLanguageCode(L"en");
    EXPECT_EQ(gTextMgr.GetCreatureName(CREAT_GENIE, 2), L"Genies");
    EXPECT_EQ(gTextMgr.GetSecondarySkillLevel(1), L"Advanced");
}

}  // namespace
