/*
 * Checks gSettings from the stored value to its effects: defaults, clamping, flushing, key
 * bindings and sound volumes. The fixture installs an in-memory store and an audio recorder, so a
 * test can write through the settings and look at the raw value, or plant a raw value and read it
 * through the settings. The settings, KEY_BINDINGS, the store and the keyboard backend are
 * process-wide, so the fixture resets them around each test. Init sets up the default bindings,
 * counts the launch and applies the stored volumes. The split test needs none of this and runs
 * without the fixture.
 */
#include <gtest/gtest.h>

#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "core/Settings.h"
#include "platform/AudioRecordingBackend.h"
#include "platform/FileUtils.h"
#include "platform/KeyValueStore.h"
#include "platform/Keyboard.h"
#include "support/LogCapture.h"
#include "support/TempDir.h"

namespace {

using engine::KeyEvent;
using platform::KeyboardBackend;
using platform::MemoryKeyValueStore;

class SettingsTest : public testing::Test {
protected:
    void SetUp() override {
        auto owned = std::make_unique<MemoryKeyValueStore>();
        // Ownership passes to KeyValueStore on the next line. This plain pointer may be used only
        // while that instance stays installed.
        store = owned.get();
        platform::KeyValueStore::SetInstance(std::move(owned));
        platform::SetKeyboardBackend(KeyboardBackend::Desktop);
        gSettings.Reset();
    }
    // The settings are reset first, while the store is still in place, and the backend goes back
    // to Desktop for tests that never set it.
    void TearDown() override {
        gSettings.Reset();
        platform::SetKeyboardBackend(KeyboardBackend::Desktop);
        platform::KeyValueStore::SetInstance(nullptr);
    }

    float MusicVolume() const { return audio->GetBackgroundMusicVolume(); }

    MemoryKeyValueStore* store = nullptr;
    // A member rather than part of SetUp, so the recorder is in place before SetUp runs and stays
    // until after TearDown.
    platform::ScopedAudioRecorder audio;
    testing_support::LogCapture log;
};

// Expected key, limits and default of one entry. A max of -1, below the min of 0, means that there
// is no upper limit.
struct EntryRow {
    ConfigEntryType entry;
    const char* key;
    int min, max, def;
};

// What the settings screen, the map view, the battle and the game object rely on.
const EntryRow kEntries[] = {
    {CET_SFXVOLUME, "sfxvolume", 0, 5, 5},
    {CET_MUSICVOLUME, "musicvolume", 0, 5, 2},
    {CET_MAPSCROLLSPEED, "mapscrollspeed", 0, 4, 2},
    {CET_HEROSPEED, "herospeed", 0, 5, 3},
    {CET_COMBATSPEED, "combatspeed", 0, 5, 3},
    {CET_QUICKCOMBAT, "quickcombat", 0, 1, 0},
    {CET_ENDTURNCONFIRMATION, "endturnconfirmation", 0, 1, 1},
    {CET_OVERLANDGRID, "overlandgrid", 0, 1, 0},
    {CET_COMBATGRID, "combatgrid", 0, 1, 1},
    {CET_TRAVELPTSMODE, "travelptsmode", 0, 1, 1},
    {CET_AUTOSAVE, "autosave", 0, 1, 1},
    {CET_AUTOZOOM, "autozoom", 0, 1, 1},
    {CET_SCROLLZOOMED, "scrollzoomed", 0, 1, 1},
    {CET_ADVANCEDCOMBAT, "advancedcombat", 0, 1, 0},
    {CET_STICKYPATH, "stickypath", 0, 1, 0},
    {CET_FOGOFWAR, "fogofwar", 0, 1, 1},
    {CET_SHOWENEMYTURN, "showenemyturn", 0, 1, 1},
    {CET_FULLSCREEN, "fullscreen", 0, 1, 0},
    {CET_LAUNCHCOUNT, "launchcount", 0, -1, 0},
    {CET_FINGERSHOWN, "fingershown", 0, -1, 0},
    {CET_ONEHANDEDMODE, "onehandedmode", 0, 1, 0},
    {CET_MAPSCROLLPIXELS, "mapscrollspeed", 5, 500, 500},
    {CET_IPODMUSIC, "ipodmusic", 0, 1, 1},
};
// A new entry stops the build until it has a row here, since several tests loop over this table to
// cover the entries.
static_assert(std::size(kEntries) == CET_COUNT);

TEST_F(SettingsTest, AFreshInstallationReadsEveryDefaultUnderItsKey) {
    for (const EntryRow& row : kEntries) {
        SCOPED_TRACE(row.key);
        EXPECT_EQ(CONFIG_ENTRY_DESC[row.entry].key, iWideString(row.key));
        EXPECT_EQ(gSettings.GetMinVal(row.entry), row.min);
        EXPECT_EQ(gSettings.GetMaxVal(row.entry), row.max);
        EXPECT_EQ(gSettings.GetEntryValue(row.entry), row.def);
    }
    // Reading a default must not write it to the store.
    EXPECT_TRUE(store->Values().empty());
    EXPECT_EQ(store->FlushCount(), 0);
}

TEST_F(SettingsTest, EveryEntryRoundTripsUnderItsOwnKey) {
    for (const EntryRow& row : kEntries) {
        // These two share one key and convert its value, so a plain round trip does not hold for
        // them; they have tests of their own.
        if (row.entry == CET_MAPSCROLLSPEED || row.entry == CET_MAPSCROLLPIXELS) continue;
        SCOPED_TRACE(row.key);
        // Picks a value that differs from the default, or a read that ignored the store would pass
        // too: 5 with a min of 0 gives 0, and 0 with a min of 0 gives 1.
        const int value = row.def == row.min ? row.min + 1 : row.min;
        gSettings.SetEntryValue(row.entry, value, false);
        // The fallback of -100 is outside the range of every entry, so a missing key cannot look
        // like a match.
        EXPECT_EQ(store->GetIntegerForKey(row.key, -100), value);
        EXPECT_EQ(gSettings.GetEntryValue(row.entry), value);
    }
}

TEST_F(SettingsTest, WritesAreClampedToTheEntrysLimits) {
    struct Case {
        ConfigEntryType entry;
        int written;
        int stored;
    };
    // Values past a limit are moved to it. The launch count has a floor of 0 but no ceiling, so -5
    // becomes 0 and 1000000 stays.
    const Case cases[] = {
        {CET_SFXVOLUME, 7, 5},
        {CET_SFXVOLUME, -2, 0},
        {CET_SFXVOLUME, 3, 3},
        {CET_LAUNCHCOUNT, -5, 0},
        {CET_LAUNCHCOUNT, 1000000, 1000000},
        {CET_MAPSCROLLPIXELS, 3, 5},
        {CET_MAPSCROLLPIXELS, 1000, 500},
        {CET_MAPSCROLLSPEED, 9, 4},
        {CET_QUICKCOMBAT, 2, 1},
        {CET_FINGERSHOWN, 2147483647, 2147483647},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "entry " << c.entry << " <- " << c.written);
        gSettings.SetEntryValue(c.entry, c.written, false);
        // The raw value is checked as well, because reads clamp too and would hide an unclamped
        // write.
        EXPECT_EQ(store->GetIntegerForKey(CONFIG_ENTRY_DESC[c.entry].key.toUTF().Std(), -100), c.stored);
        EXPECT_EQ(gSettings.GetEntryValue(c.entry), c.stored);
    }
}

TEST_F(SettingsTest, TheTwoScrollSpeedEntriesReadTheOneStoredValueOnTheirOwnScales) {
    // Nothing stored: each entry has its own default.
    EXPECT_EQ(gSettings.GetEntryValue(CET_MAPSCROLLSPEED), 2);
    EXPECT_EQ(gSettings.GetEntryValue(CET_MAPSCROLLPIXELS), 500);

    struct Case {
        int stored;
        int choice;  // what the settings screen shows (entry 2)
        int speed;   // what the map view scrolls at (entry 21)
    };
    // Stored values 0 to 4 are choices, 5 and above are speeds. A choice becomes 5 + choice * 495
    // / 4, rounded: choice 1 gives 128.75, so 129. The other way, the nearest of 5, 129, 253, 376
    // and 500 decides: 67 is 62 away from both 5 and 129 and shows as 0, while 68 shows as 1.
    const Case cases[] = {
        // A choice of the settings screen becomes a speed over the whole range.
        {0, 0, 5},
        {1, 1, 129},
        {2, 2, 253},
        {3, 3, 376},
        {4, 4, 500},
        // A speed stays; the screen shows the nearest choice (halfway: the slower one).
        {5, 0, 5},
        {66, 0, 66},
        {67, 0, 67},
        {68, 1, 68},
        {100, 1, 100},
        {190, 1, 190},
        {192, 2, 192},
        {253, 2, 253},
        {438, 3, 438},
        {439, 4, 439},
        {500, 4, 500},
        // An edited store file: out of both ranges.
        {-3, 0, 5},
        {900, 4, 500},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "stored " << c.stored);
        store->SetIntegerForKey("mapscrollspeed", c.stored);
        EXPECT_EQ(gSettings.GetEntryValue(CET_MAPSCROLLSPEED), c.choice);
        EXPECT_EQ(gSettings.GetEntryValue(CET_MAPSCROLLPIXELS), c.speed);
    }

    // A value that is no number reads as nothing stored.
    store->SetStringForKey("mapscrollspeed", "fast");
    EXPECT_EQ(gSettings.GetEntryValue(CET_MAPSCROLLSPEED), 2);
    EXPECT_EQ(gSettings.GetEntryValue(CET_MAPSCROLLPIXELS), 500);
}

TEST_F(SettingsTest, EachScrollSpeedEntryWritesTheOneKeyOnItsOwnScale) {
    // The settings screen writes 3 on its 0..4 scale: the map view scrolls at 376.
    gSettings.SetEntryValue(CET_MAPSCROLLSPEED, 3, false);
    EXPECT_EQ(store->GetIntegerForKey("mapscrollspeed", 0), 3);
    EXPECT_EQ(gSettings.GetEntryValue(CET_MAPSCROLLPIXELS), 376);

    // A speed written by entry 21 is kept as it is and shown as its nearest choice.
    gSettings.SetEntryValue(CET_MAPSCROLLPIXELS, 100, false);
    EXPECT_EQ(store->GetIntegerForKey("mapscrollspeed", 0), 100);
    EXPECT_EQ(gSettings.GetEntryValue(CET_MAPSCROLLPIXELS), 100);
    EXPECT_EQ(gSettings.GetEntryValue(CET_MAPSCROLLSPEED), 1);

    // Writing back the choice shown gives that choice's speed.
    gSettings.SetEntryValue(CET_MAPSCROLLSPEED, gSettings.GetEntryValue(CET_MAPSCROLLSPEED), false);
    // The key now holds 1 instead of 100, so showing a speed and saving it back moves it to the
    // nearest step.
    EXPECT_EQ(gSettings.GetEntryValue(CET_MAPSCROLLPIXELS), 129);

    // Entry 21 never stores a value that reads as a choice.
    gSettings.SetEntryValue(CET_MAPSCROLLPIXELS, 2, false);
    EXPECT_EQ(store->GetIntegerForKey("mapscrollspeed", 0), 5);
    EXPECT_EQ(gSettings.GetEntryValue(CET_MAPSCROLLPIXELS), 5);
    EXPECT_EQ(gSettings.GetEntryValue(CET_MAPSCROLLSPEED), 0);
}

TEST_F(SettingsTest, ValuesStoredOutOfRangeAreClampedOnRead) {
    // An old or edited store file can hold anything.
    store->SetIntegerForKey("herospeed", 99);
    store->SetIntegerForKey("musicvolume", -4);
    store->SetIntegerForKey("launchcount", -1);
    store->SetStringForKey("combatspeed", "fast");
    EXPECT_EQ(gSettings.GetEntryValue(CET_HEROSPEED), 5);
    EXPECT_EQ(gSettings.GetEntryValue(CET_MUSICVOLUME), 0);
    EXPECT_EQ(gSettings.GetEntryValue(CET_LAUNCHCOUNT), 0);
    // Text that is no number gives the default 3, not 0.
    EXPECT_EQ(gSettings.GetEntryValue(CET_COMBATSPEED), 3);
}

TEST_F(SettingsTest, EveryWriteIsFlushedAtOnceUnlessAskedNotTo) {
    gSettings.SetEntryValue(CET_AUTOSAVE, 0, false);
    EXPECT_EQ(store->FlushCount(), 1);
    // Writing the same value again still flushes; no comparison with the old value saves the call.
    gSettings.SetEntryValue(CET_AUTOSAVE, 0, false);
    EXPECT_EQ(store->FlushCount(), 2);
    // With true as the last argument the value is stored and readable, but the flush is left to a
    // later write.
    gSettings.SetEntryValue(CET_HEROSPEED, 1, true);
    EXPECT_EQ(store->FlushCount(), 2);
    EXPECT_EQ(gSettings.GetEntryValue(CET_HEROSPEED), 1);
    gSettings.SetLanguageCode(L"RU");
    EXPECT_EQ(store->FlushCount(), 3);
}

TEST_F(SettingsTest, ReadsAreNeverCached) {
    EXPECT_EQ(gSettings.GetEntryValue(CET_AUTOSAVE), 1);
    // Changes the store behind the back of the settings; a cached value would still read 1.
    store->SetIntegerForKey("autosave", 0);
    EXPECT_EQ(gSettings.GetEntryValue(CET_AUTOSAVE), 0);
    store->SetStringForKey("lang", "PL");
    EXPECT_EQ(gSettings.GetCurrentLanguage(), L"PL");
}

TEST_F(SettingsTest, EveryWriteOfTheOverlandGridAsksForAFullPrerender) {
    std::vector<int> seen;
    gSettings.SetFullPrerenderRequest([&] {
        // The prerender reads the grid entry, so the new value must already be stored.
        seen.push_back(gSettings.GetEntryValue(CET_OVERLANDGRID));
    });
    gSettings.SetEntryValue(CET_OVERLANDGRID, 1, false);
    gSettings.SetEntryValue(CET_OVERLANDGRID, 1, false);
    // The 5 is stored as 1, and skipping the flush does not skip the request.
    gSettings.SetEntryValue(CET_OVERLANDGRID, 5, true);
    gSettings.SetEntryValue(CET_OVERLANDGRID, 0, false);
    EXPECT_EQ(seen, (std::vector<int>{1, 1, 1, 0}));

    // No other entry may ask for a prerender, so the count has to stay at four.
    for (const EntryRow& row : kEntries)
        if (row.entry != CET_OVERLANDGRID) gSettings.SetEntryValue(row.entry, row.def, false);
    EXPECT_EQ(seen.size(), 4u);

    // Without a map view a write just stores the value.
    gSettings.Reset();
    gSettings.SetEntryValue(CET_OVERLANDGRID, 1, false);
    EXPECT_EQ(gSettings.GetEntryValue(CET_OVERLANDGRID), 1);
    EXPECT_EQ(seen.size(), 4u);
}

TEST_F(SettingsTest, LanguageCodeDefaultsToLowerCaseEnglish) {
    // Nothing is stored yet, so this is the default; a code that was set comes back in the case it
    // was given.
    EXPECT_EQ(gSettings.GetCurrentLanguage(), L"en");
    gSettings.SetLanguageCode(L"RU");
    EXPECT_EQ(store->GetStringForKey("lang", ""), "RU");
    EXPECT_EQ(gSettings.GetCurrentLanguage(), L"RU");
    EXPECT_EQ(store->FlushCount(), 1);
}

TEST_F(SettingsTest, AnInvalidEntryIsReportedAndIgnored) {
    // CET_COUNT is one past the last entry, and -1 below covers the other end.
    const auto bad = static_cast<ConfigEntryType>(CET_COUNT);
    EXPECT_EQ(gSettings.GetEntryValue(bad), 0);
    gSettings.SetEntryValue(bad, 3, false);
    gSettings.SetEntryValue(static_cast<ConfigEntryType>(-1), 3, false);
    EXPECT_EQ(gSettings.GetMaxVal(bad), 0);
    EXPECT_TRUE(store->Values().empty());
    EXPECT_EQ(store->FlushCount(), 0);
    // One error for each of the four calls: a read, two writes and a limit query.
    EXPECT_EQ(log.Count(logkit::LEVEL_ERROR, "vd"), 4u) << log.Dump();
}

TEST_F(SettingsTest, InitCountsTheLaunch) {
    gSettings.Init();
    EXPECT_EQ(gSettings.GetEntryValue(CET_LAUNCHCOUNT), 1);
    EXPECT_GE(store->FlushCount(), 1);
    // Init is not idempotent: each call counts as one more launch.
    gSettings.Init();
    EXPECT_EQ(gSettings.GetEntryValue(CET_LAUNCHCOUNT), 2);
    EXPECT_EQ(store->GetIntegerForKey("launchcount", 0), 2);
}

TEST_F(SettingsTest, SettingsSurviveARestartThroughTheStoreFile) {
    testing_support::TempDir root;
    const std::string path = root.File("settings.xml");
    // Replaces the fixture's store, so the member pointer store must not be used from here on.
    platform::KeyValueStore::SetInstance(std::make_unique<platform::XmlKeyValueStore>(path));
    gSettings.SetEntryValue(CET_HEROSPEED, 1, false);
    gSettings.SetLanguageCode(L"DE");
    gSettings.Init();

    // A new run reads the file again.
    platform::KeyValueStore::SetInstance(std::make_unique<platform::XmlKeyValueStore>(path));
    EXPECT_EQ(gSettings.GetEntryValue(CET_HEROSPEED), 1);
    // Init ran once; building a new store and reading from it does not count a launch.
    EXPECT_EQ(gSettings.GetEntryValue(CET_LAUNCHCOUNT), 1);
    EXPECT_EQ(gSettings.GetCurrentLanguage(), L"DE");
    EXPECT_EQ(log.Problems(), 0u) << log.Dump();
}

TEST(SettingsSplit, PiecesBetweenSeparatorsEmptyOnesIncluded) {
    struct Case {
        const wchar_t* text;
        std::vector<std::wstring> pieces;
    };
    // n separators give n + 1 pieces, so a separator at either end or next to another yields empty
    // pieces, and an empty text yields one.
    const Case cases[] = {
        {L"CMD-SHIFT-S", {L"CMD", L"SHIFT", L"S"}},
        {L"SPACE", {L"SPACE"}},
        {L"CMD--", {L"CMD", L"", L""}},
        {L"-", {L"", L""}},
        {L"", {L""}},
        {L"A--B", {L"A", L"", L"B"}},
    };
    for (const Case& c : cases) {
        // Starts with an element, to show that split appends and does not clear the vector.
        std::vector<iWideString> parts{L"kept"};
        split(parts, c.text, L"-");
        ASSERT_EQ(parts.size(), c.pieces.size() + 1) << testing::PrintToString(std::wstring(c.text));
        EXPECT_EQ(parts[0], L"kept");
        for (size_t i = 0; i < c.pieces.size(); ++i) EXPECT_EQ(parts[i + 1].ToStd(), c.pieces[i]);
    }
    std::vector<iWideString> parts;
    // The separator counts as a whole: cutting at each colon would give three pieces.
    split(parts, L"a::b", L"::");
    ASSERT_EQ(parts.size(), 2u);
    EXPECT_EQ(parts[1], L"b");
}

// ---- Key bindings

KeyEvent Key(int code, int modifiers = 0) {
    return KeyEvent{code, modifiers};
}

TEST_F(SettingsTest, BeforeInitNothingIsBound) {
    // KEY_BINDINGS is a global table, so leftovers of an earlier test would show here if Reset
    // missed them.
    for (int b = 0; b < KB_COUNT; ++b) EXPECT_EQ(KEY_BINDINGS[b].event.keyCode, engine::KEY_NONE);
    EXPECT_EQ(gSettings.GetKeyEventBinding(Key(engine::KEY_SPACE), KBG_ADVMAP), KB_NONE);
    EXPECT_EQ(gSettings.GetKeyboardModifier(KMP_ZOOM), 0);
}

TEST_F(SettingsTest, DesktopBindingsMatchKeyEvents) {
    gSettings.Init();
    // Asked from the platform, so the table below holds whichever modifier serves as the command
    // key.
    const int cmd = platform::CommandModifier();
    struct Case {
        KeyEvent event;
        KeyBindingGroup group;
        KeyBinding expected;
    };
    // A match needs the key, the exact modifiers and the group. D means dig on the map and defend
    // in battle; S opens the save dialog with the command modifier, quicksaves with shift added,
    // and does nothing alone or with shift only.
    const Case cases[] = {
        {Key(engine::KEY_SPACE), KBG_ADVMAP, KB_HERO_MOVE},
        {Key(engine::KEY_SPACE), KBG_BATTLE, KB_BATTLE_WAIT},
        {Key(engine::KEY_SPACE), KBG_MISC, KB_NONE},
        {Key(engine::KEY_UP), KBG_ADVMAP, KB_SCROLL_UP},
        {Key(engine::KEY_LEFT), KBG_ADVMAP, KB_SCROLL_LEFT},
        {Key(engine::KEY_LEFT), KBG_MISC, KB_PREVIOUS},
        {Key(engine::KEY_RIGHT), KBG_MISC, KB_NEXT},
        {Key(engine::KEY_ESCAPE), KBG_MISC, KB_ESCAPE},
        {Key(engine::KEY_ESCAPE), KBG_ADVMAP, KB_NONE},
        {Key('D'), KBG_ADVMAP, KB_HERO_DIG},
        {Key('D'), KBG_BATTLE, KB_BATTLE_DEFEND},
        {Key('C'), KBG_BATTLE, KB_BATTLE_SPELLS},
        {Key('C'), KBG_ADVMAP, KB_NONE},
        {Key('G'), KBG_ADVMAP, KB_TOGGLE_GRID},
        {Key('O'), KBG_ADVMAP, KB_OPEN_OBELISK},
        {Key('1', cmd), KBG_ADVMAP, KB_SCALE_1X},
        {Key('3', cmd), KBG_ADVMAP, KB_SCALE_4X},
        {Key('1'), KBG_ADVMAP, KB_NONE},
        {Key(engine::KEY_MINUS, cmd), KBG_ADVMAP, KB_ZOOM_OUT},
        {Key(engine::KEY_EQUAL, cmd), KBG_ADVMAP, KB_ZOOM_IN},
        {Key('S', cmd), KBG_ADVMAP, KB_SAVE_DIALOG},
        {Key('L', cmd), KBG_ADVMAP, KB_LOAD_DIALOG},
        {Key('S', cmd | engine::MOD_SHIFT), KBG_ADVMAP, KB_QUICKSAVE},
        {Key('L', cmd | engine::MOD_SHIFT), KBG_ADVMAP, KB_QUICKLOAD},
        {Key('S'), KBG_ADVMAP, KB_NONE},
        {Key('S', engine::MOD_SHIFT), KBG_ADVMAP, KB_NONE},
        {Key('G', engine::MOD_ALT), KBG_ADVMAP, KB_NONE},
        // Group 0 answers in every context.
        {Key(engine::KEY_KP_0 + 8), KBG_ADVMAP, KB_NUMPAD_UP},
        {Key(engine::KEY_KP_0 + 8), KBG_BATTLE, KB_NUMPAD_UP},
        {Key(engine::KEY_KP_0 + 2), KBG_MISC, KB_NUMPAD_DOWN},
        {Key(engine::KEY_KP_0 + 4), KBG_ANY, KB_NUMPAD_LEFT},
        {Key(engine::KEY_KP_0 + 6), KBG_ADVMAP, KB_NUMPAD_RIGHT},
        // No key never matches, not even the binding that has no default.
        {Key(engine::KEY_NONE), KBG_ADVMAP, KB_NONE},
        {Key(engine::KEY_NONE), KBG_ANY, KB_NONE},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "key " << c.event.keyCode << " mods " << c.event.modifiers << " group "
                                        << c.group);
        EXPECT_EQ(gSettings.GetKeyEventBinding(c.event, c.group), c.expected);
    }
    EXPECT_EQ(KEY_BINDINGS[KB_UNASSIGNED].event.keyCode, engine::KEY_NONE);
    EXPECT_EQ(gSettings.GetKeyboardModifier(KMP_ZOOM), cmd);
    EXPECT_EQ(log.Count(logkit::LEVEL_WARN), 0u) << log.Dump();
}

TEST_F(SettingsTest, BindingsIgnoringModifiersKeepToTheirGroup) {
    gSettings.Init();
    using V = std::vector<KeyBinding>;
    // Key up of a scroll key with any modifiers still finds it.
    EXPECT_EQ(gSettings.GetKeyEventBindingsIgnoringModifiers(Key(engine::KEY_UP, engine::MOD_SHIFT), KBG_ADVMAP),
              V{KB_SCROLL_UP});
    // The result is a list because bindings that differ only in modifiers share a key; they come
    // in binding order.
    EXPECT_EQ(gSettings.GetKeyEventBindingsIgnoringModifiers(Key('S'), KBG_ADVMAP), (V{KB_SAVE_DIALOG, KB_QUICKSAVE}));
    EXPECT_EQ(gSettings.GetKeyEventBindingsIgnoringModifiers(Key(engine::KEY_LEFT), KBG_MISC), V{KB_PREVIOUS});
    EXPECT_EQ(gSettings.GetKeyEventBindingsIgnoringModifiers(Key(engine::KEY_SPACE), KBG_BATTLE), V{KB_BATTLE_WAIT});
    // Group 0 bindings only answer a request for group 0.
    EXPECT_EQ(gSettings.GetKeyEventBindingsIgnoringModifiers(Key(engine::KEY_KP_0 + 8), KBG_ADVMAP), V{});
    EXPECT_EQ(gSettings.GetKeyEventBindingsIgnoringModifiers(Key(engine::KEY_KP_0 + 8), KBG_ANY), V{KB_NUMPAD_UP});
    EXPECT_EQ(gSettings.GetKeyEventBindingsIgnoringModifiers(Key(engine::KEY_NONE), KBG_ANY), V{});
}

TEST_F(SettingsTest, RebindingMovesAKeyAndTheFirstMatchWins) {
    gSettings.Init();
    // G now belongs to two bindings in one group, and the scan returns the lower one.
    gSettings.BindKeyEvent(KB_UNASSIGNED, Key('G'), KBG_ADVMAP);
    // Binding 9 comes first in the scan.
    EXPECT_EQ(gSettings.GetKeyEventBinding(Key('G'), KBG_ADVMAP), KB_TOGGLE_GRID);
    // Moving the first binding to another key uncovers the second one for G.
    gSettings.BindKeyEvent(KB_TOGGLE_GRID, Key(engine::KEY_F1 + 6), KBG_ADVMAP);
    EXPECT_EQ(gSettings.GetKeyEventBinding(Key('G'), KBG_ADVMAP), KB_UNASSIGNED);
    EXPECT_EQ(gSettings.GetKeyEventBinding(Key(engine::KEY_F1 + 6), KBG_ADVMAP), KB_TOGGLE_GRID);
    EXPECT_EQ(gSettings.GetKeyEventBinding(Key(engine::KEY_F1 + 6), KBG_BATTLE), KB_NONE);

    // An index past the end is reported once and binds nothing, so X stays unknown.
    gSettings.BindKeyEvent(static_cast<KeyBinding>(KB_COUNT), Key('X'), KBG_ADVMAP);
    EXPECT_EQ(log.Count(logkit::LEVEL_ERROR, "vd"), 1u);
    EXPECT_EQ(gSettings.GetKeyEventBinding(Key('X'), KBG_ADVMAP), KB_NONE);
}

TEST_F(SettingsTest, OnThePhoneNoKeyEverMatches) {
    // The backend must be chosen before Init, since Init fills in the bindings for the backend it
    // finds.
    platform::SetKeyboardBackend(KeyboardBackend::Phone);
    gSettings.Init();
    for (int b = 0; b < KB_COUNT; ++b) EXPECT_EQ(KEY_BINDINGS[b].event.keyCode, engine::KEY_NONE);
    // The groups are set all the same.
    EXPECT_EQ(KEY_BINDINGS[KB_BATTLE_WAIT].group, KBG_BATTLE);
    EXPECT_EQ(KEY_BINDINGS[KB_NUMPAD_UP].group, KBG_ANY);
    EXPECT_EQ(gSettings.GetKeyEventBinding(Key(engine::KEY_SPACE), KBG_ADVMAP), KB_NONE);
    EXPECT_EQ(gSettings.GetKeyEventBinding(Key(engine::KEY_NONE), KBG_ADVMAP), KB_NONE);
    // All bindings hold KEY_NONE here, so a plain comparison with a KEY_NONE event would match
    // them; the lookup has to rule that key out.
    EXPECT_EQ(gSettings.GetKeyEventBindingsIgnoringModifiers(Key(engine::KEY_NONE), KBG_ANY).size(), 0u);
    EXPECT_EQ(gSettings.GetKeyboardModifier(KMP_ZOOM), 0);
    // The launch is counted on every platform.
    EXPECT_EQ(gSettings.GetEntryValue(CET_LAUNCHCOUNT), 1);
}

TEST_F(SettingsTest, ResetEmptiesTheBindings) {
    gSettings.Init();
    // Makes sure that there is a binding to lose, or the checks after Reset would prove nothing.
    ASSERT_NE(gSettings.GetKeyEventBinding(Key(engine::KEY_SPACE), KBG_ADVMAP), KB_NONE);
    gSettings.Reset();
    EXPECT_EQ(gSettings.GetKeyEventBinding(Key(engine::KEY_SPACE), KBG_ADVMAP), KB_NONE);
    EXPECT_EQ(gSettings.GetKeyboardModifier(KMP_ZOOM), 0);
}

// ---- Volumes

TEST_F(SettingsTest, TheVolumeEntriesSetTheSoundVolumesAsAShareOfTheirRange) {
    struct Case {
        ConfigEntryType entry;
        int written;
        float volume;
    };
    // The volume is the clamped value divided by the maximum of 5: 3 gives 0.6, and 7 is held at 5
    // and gives 1.0.
    const Case cases[] = {
        {CET_SFXVOLUME, 7, 1.0f},   {CET_SFXVOLUME, -2, 0.0f},  {CET_SFXVOLUME, 3, 0.6f},   {CET_SFXVOLUME, 5, 1.0f},
        {CET_MUSICVOLUME, 2, 0.4f}, {CET_MUSICVOLUME, 0, 0.0f}, {CET_MUSICVOLUME, 9, 1.0f}, {CET_MUSICVOLUME, 1, 0.2f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "entry " << c.entry << " <- " << c.written);
        gSettings.SetEntryValue(c.entry, c.written, false);
        EXPECT_FLOAT_EQ(c.entry == CET_SFXVOLUME ? audio->GetEffectsVolume() : MusicVolume(), c.volume);
    }
    // Each entry drives its own service only.
    EXPECT_FLOAT_EQ(audio->GetEffectsVolume(), 1.0f);
    EXPECT_FLOAT_EQ(MusicVolume(), 0.2f);
}

TEST_F(SettingsTest, AVolumeChangeAppliesEvenWithoutAFlush) {
    // The true puts off only the flush; the sound changes at once, to 1 of 5.
    gSettings.SetEntryValue(CET_SFXVOLUME, 1, true);
    EXPECT_FLOAT_EQ(audio->GetEffectsVolume(), 0.2f);
    EXPECT_EQ(store->FlushCount(), 0);
}

TEST_F(SettingsTest, OtherEntriesLeaveTheVolumesAlone) {
    // 0.5 is not a multiple of 1/5, so no volume entry could set it, and a stray update would
    // show.
    audio->SetEffectsVolume(0.5f);
    // Clears the call just made, so the empty list at the end speaks for the settings alone.
    audio->ClearCalls();
    for (const EntryRow& row : kEntries) {
        if (row.entry == CET_SFXVOLUME || row.entry == CET_MUSICVOLUME) continue;
        gSettings.SetEntryValue(row.entry, row.max, false);
        // Also called directly, since for these entries it must do nothing even when asked.
        gSettings.updateVolume(row.entry);
    }
    EXPECT_FLOAT_EQ(audio->GetEffectsVolume(), 0.5f);
    EXPECT_TRUE(audio->Calls().empty());
}

TEST_F(SettingsTest, InitAppliesTheStoredVolumes) {
    // A value that Init has to overwrite, whatever volume the recorder starts with.
    audio->SetEffectsVolume(0.5f);
    gSettings.Init();
    // Nothing stored: the defaults 5 of 5 and 2 of 5.
    EXPECT_FLOAT_EQ(audio->GetEffectsVolume(), 1.0f);
    EXPECT_FLOAT_EQ(MusicVolume(), 0.4f);

    store->SetIntegerForKey("sfxvolume", 1);
    store->SetIntegerForKey("musicvolume", 40);  // out of range: read as 5
    // A second Init reads the store again, so the planted values replace the defaults applied
    // before: 1 of 5, and 40 held at 5 of 5.
    gSettings.Init();
    EXPECT_FLOAT_EQ(audio->GetEffectsVolume(), 0.2f);
    EXPECT_FLOAT_EQ(MusicVolume(), 1.0f);
}

}  // namespace
