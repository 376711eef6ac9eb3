/*
 * Turns numeric settings, the language and key bindings into calls on the platform key-value store
 * and two global tables. A numeric read goes from the store through a clamp or, for the two scroll
 * entries, a conversion between scales; a write is clamped, stored and then followed by its side
 * effects, which read the value back. Init must run before key lookups can find anything, since it
 * parses the default rows into KEY_BINDINGS and KEYBOARD_MODIFIERS. Those tables are global, so
 * every iSettings object shares them.
 */
#include "core/Settings.h"

#include <cstdlib>
#include <limits>
#include <string>

#include "core/Log.h"
#include "platform/Audio.h"
#include "platform/KeyValueStore.h"
#include "platform/Keyboard.h"

// clang-format off
const ConfigEntryDesc CONFIG_ENTRY_DESC[CET_COUNT] = {
    {L"sfxvolume",           0,  5,   5},
    {L"musicvolume",         0,  5,   2},
    {L"mapscrollspeed",      0,  4,   2},
    {L"herospeed",           0,  5,   3},
    {L"combatspeed",         0,  5,   3},
    {L"quickcombat",         0,  1,   0},
    {L"endturnconfirmation", 0,  1,   1},
    {L"overlandgrid",        0,  1,   0},
    {L"combatgrid",          0,  1,   1},
    {L"travelptsmode",       0,  1,   1},
    {L"autosave",            0,  1,   1},
    {L"autozoom",            0,  1,   1},
    {L"scrollzoomed",        0,  1,   1},
    {L"advancedcombat",      0,  1,   0},
    {L"stickypath",          0,  1,   0},
    {L"fogofwar",            0,  1,   1},
    {L"showenemyturn",       0,  1,   1},
    {L"fullscreen",          0,  1,   0},
    {L"launchcount",         0, -1,   0},
    {L"fingershown",         0, -1,   0},
    {L"onehandedmode",       0,  1,   0},
    {L"mapscrollspeed",      5, 500, 500},
    {L"ipodmusic",           0,  1,   1},
};

// Init walks the rows until the one with KB_NONE, so that row must stay last. A key may appear
// once per group, as LEFT does for the map and for KBG_MISC. Texts are split at "-", which is why
// the minus key is spelled MINUS.
const KeyBindingDefault KEY_BINDING_DEFAULTS[KEY_BINDING_DEFAULT_ROWS] = {
    {L"UP",          KB_SCROLL_UP,       KBG_ADVMAP},
    {L"RIGHT",       KB_SCROLL_RIGHT,    KBG_ADVMAP},
    {L"DOWN",        KB_SCROLL_DOWN,     KBG_ADVMAP},
    {L"LEFT",        KB_SCROLL_LEFT,     KBG_ADVMAP},
    {L"CMD-1",       KB_SCALE_1X,        KBG_ADVMAP},
    {L"CMD-2",       KB_SCALE_2X,        KBG_ADVMAP},
    {L"CMD-3",       KB_SCALE_4X,        KBG_ADVMAP},
    {L"CMD-MINUS",   KB_ZOOM_OUT,        KBG_ADVMAP},
    {L"CMD-=",       KB_ZOOM_IN,         KBG_ADVMAP},
    {L"G",           KB_TOGGLE_GRID,     KBG_ADVMAP},
    {L"P",           KB_TOGGLE_PASSMAP,  KBG_ADVMAP},
    {L"F",           KB_TOGGLE_FOG,      KBG_ADVMAP},
    {L"W",           KB_TOGGLE_REFOG,    KBG_ADVMAP},
    {L"A",           KB_ADD_MOVE_POINTS, KBG_ADVMAP},
    {L"CMD-S",       KB_SAVE_DIALOG,     KBG_ADVMAP},
    {L"CMD-L",       KB_LOAD_DIALOG,     KBG_ADVMAP},
    {L"NUM8",        KB_NUMPAD_UP,       KBG_ANY},
    {L"NUM4",        KB_NUMPAD_LEFT,     KBG_ANY},
    {L"NUM6",        KB_NUMPAD_RIGHT,    KBG_ANY},
    {L"NUM2",        KB_NUMPAD_DOWN,     KBG_ANY},
    {L"D",           KB_HERO_DIG,        KBG_ADVMAP},
    {L"O",           KB_OPEN_OBELISK,    KBG_ADVMAP},
    {L"CMD-SHIFT-S", KB_QUICKSAVE,       KBG_ADVMAP},
    {L"CMD-SHIFT-L", KB_QUICKLOAD,       KBG_ADVMAP},
    {L"SPACE",       KB_HERO_MOVE,       KBG_ADVMAP},
    {L"SPACE",       KB_BATTLE_WAIT,     KBG_BATTLE},
    {L"D",           KB_BATTLE_DEFEND,   KBG_BATTLE},
    {L"C",           KB_BATTLE_SPELLS,   KBG_BATTLE},
    {L"ESC",         KB_ESCAPE,          KBG_MISC},
    {L"LEFT",        KB_PREVIOUS,        KBG_MISC},
    {L"RIGHT",       KB_NEXT,            KBG_MISC},
    {L"",            KB_NONE,            KBG_ANY},
};

const KeyboardModifierDefault KEYBOARD_MODIFIER_DEFAULTS[KEYBOARD_MODIFIER_DEFAULT_ROWS] = {
    {L"CMD", KMP_ZOOM},
    {L"",    KMP_NONE},
};
// clang-format on

KeyBindingEntry KEY_BINDINGS[KB_COUNT];
int KEYBOARD_MODIFIERS[KMP_COUNT];

iSettings gSettings;

namespace {

const iWideString kLanguageKey(L"lang");
const iWideString kDefaultLanguage(L"en");

platform::KeyValueStore& Store() {
    return platform::KeyValueStore::Instance();
}

// Entries 2 and 21 yield the same key here, so they read and write one stored value.
std::string StoreKey(ConfigEntryType entry) {
    return CONFIG_ENTRY_DESC[entry].key.toUTF().Std();
}

bool ValidEntry(ConfigEntryType entry) {
    if (entry >= 0 && entry < CET_COUNT) return true;
    LOG_ERROR("vd", "invalid settings entry: %d", static_cast<int>(entry));
    return false;
}

int Clamp(ConfigEntryType entry, int value) {
    const ConfigEntryDesc& desc = CONFIG_ENTRY_DESC[entry];
    if (value < desc.minVal) return desc.minVal;
    // A maximum of -1 stands for no limit; without this test such an entry would clamp every value
    // from 0 up to -1.
    if (desc.maxVal != -1 && value > desc.maxVal) return desc.maxVal;
    return value;
}

// The settings screen's scroll-speed choice (entry 2, 0..4) as a speed of entry 21,
// spread evenly over that entry's range and rounded: 5, 129, 253, 376, 500.
int ScrollSpeedOfChoice(int choice) {
    const ConfigEntryDesc& speed = CONFIG_ENTRY_DESC[CET_MAPSCROLLPIXELS];
    const int steps = CONFIG_ENTRY_DESC[CET_MAPSCROLLSPEED].maxVal;
    // Doubling the product and adding steps before dividing by 2 * steps rounds to the nearest
    // whole number: choice 1 gives (495 * 2 + 4) / 8 = 124, plus 5 is 129.
    return speed.minVal + ((speed.maxVal - speed.minVal) * choice * 2 + steps) / (2 * steps);
}

// The choice whose speed is nearest; a speed halfway between two takes the slower.
int ScrollChoiceOfSpeed(int speed) {
    const ConfigEntryDesc& choices = CONFIG_ENTRY_DESC[CET_MAPSCROLLSPEED];
    int best = choices.minVal;
    // The strict comparison keeps the lower choice on a tie: speed 67 is 62 away from both 5 and
    // 129, so choice 0 stays.
    for (int choice = choices.minVal + 1; choice <= choices.maxVal; ++choice)
        if (std::abs(ScrollSpeedOfChoice(choice) - speed) < std::abs(ScrollSpeedOfChoice(best) - speed)) best = choice;
    return best;
}

// Entries 2 and 21 share "mapscrollspeed": a stored value below 5 is a choice of the
// settings screen, one of 5 or more a speed written by entry 21. Each entry reads the
// value on its own scale, so both stay meaningful whichever wrote last.
int ScrollValue(ConfigEntryType entry, int stored) {
    // A stored 3 reads as choice 3 for entry 2 and as speed 376 for entry 21. A stored 300 reads
    // as choice 2, since 253 is nearer than 376, and as speed 300. A negative value counts as a
    // choice and is clamped to 0.
    const int lowestSpeed = CONFIG_ENTRY_DESC[CET_MAPSCROLLPIXELS].minVal;
    const bool isChoice = stored < lowestSpeed;
    if (entry == CET_MAPSCROLLSPEED)
        return isChoice ? Clamp(entry, stored) : ScrollChoiceOfSpeed(Clamp(CET_MAPSCROLLPIXELS, stored));
    return isChoice ? ScrollSpeedOfChoice(Clamp(CET_MAPSCROLLSPEED, stored)) : Clamp(entry, stored);
}

}  // namespace

void split(std::vector<iWideString>& parts, const iWideString& text, const iWideString& separator) {
    const std::wstring_view all = text.View();
    const std::wstring_view sep = separator.View();
    // An empty separator is found at every position without moving start forward, so the loop
    // below would never end; the whole text becomes the single piece instead.
    if (sep.empty()) {
        parts.emplace_back(all);
        return;
    }
    size_t start = 0;
    for (size_t found = all.find(sep); found != std::wstring_view::npos; found = all.find(sep, start)) {
        parts.emplace_back(all.substr(start, found - start));
        start = found + sep.size();
    }
    // The rest after the last separator is added even when empty, so "A-" gives "A" and an empty
    // piece.
    parts.emplace_back(all.substr(start));
}

int iSettings::GetEntryValue(ConfigEntryType entry) const {
    if (!ValidEntry(entry)) return 0;
    const ConfigEntryDesc& desc = CONFIG_ENTRY_DESC[entry];
    // These two skip the plain clamp at the end, which would turn a stored choice of 3 into speed
    // 5 for entry 21.
    if (entry == CET_MAPSCROLLSPEED || entry == CET_MAPSCROLLPIXELS) {
        // Nothing usable stored: each entry has its own default.
        constexpr int kNothing = std::numeric_limits<int>::min();
        const int stored = Store().GetIntegerForKey(StoreKey(entry), kNothing);
        // The default is returned unconverted: with nothing stored entry 2 gives 2 and entry 21
        // gives 500, although choice 2 converts to 253.
        return stored == kNothing ? desc.defVal : ScrollValue(entry, stored);
    }
    return Clamp(entry, Store().GetIntegerForKey(StoreKey(entry), desc.defVal));
}

void iSettings::SetEntryValue(ConfigEntryType entry, int value, bool noFlush) {
    if (!ValidEntry(entry)) return;
    // The clamp also keeps the shared scroll value readable: entry 2 can store at most 4 and entry
    // 21 at least 5, which is how ScrollValue tells them apart. Changing either range so that they
    // overlap would break that.
    Store().SetIntegerForKey(StoreKey(entry), Clamp(entry, value));

    // The prerender reads the grid entry back, so it runs after the store holds the value.
    if (entry == CET_OVERLANDGRID) {
        if (m_fullPrerender)
            m_fullPrerender();
        else
            LOG_DEBUG("vd", "overland grid changed with no map view to prerender");
    }
    if (!noFlush) Store().Flush();
    // Comes after the store has the value, because updateVolume reads it back rather than taking
    // it as an argument.
    if (entry == CET_SFXVOLUME || entry == CET_MUSICVOLUME) updateVolume(entry);
}

int iSettings::GetMinVal(ConfigEntryType entry) const {
    return ValidEntry(entry) ? CONFIG_ENTRY_DESC[entry].minVal : 0;
}

// An entry without an upper bound returns its raw -1, so callers must not use the result as a
// limit unchecked; an invalid entry logs an error and returns 0.
int iSettings::GetMaxVal(ConfigEntryType entry) const {
    return ValidEntry(entry) ? CONFIG_ENTRY_DESC[entry].maxVal : 0;
}

void iSettings::updateVolume(ConfigEntryType entry) const {
    // The division below needs a real range; an entry such as the launch count, with a maximum of
    // -1, has none.
    if (entry != CET_SFXVOLUME && entry != CET_MUSICVOLUME) return;
    const ConfigEntryDesc& desc = CONFIG_ENTRY_DESC[entry];
    // Maps the entry's range onto 0 to 1: level 2 of 0..5 becomes 0.4.
    const float volume =
        static_cast<float>(GetEntryValue(entry) - desc.minVal) / static_cast<float>(desc.maxVal - desc.minVal);
    // The volumes are the audio service's: the effects manager plays at its effects
    // volume, and the music manager's volume is the background-music volume.
    if (entry == CET_SFXVOLUME)
        platform::GetAudio().SetEffectsVolume(volume);
    else
        platform::GetAudio().SetBackgroundMusicVolume(volume);
}

// Each call adds a launch, so it is not a harmless way to reload the bindings. The volumes are
// applied explicitly because reading a stored value does not touch the audio service.
void iSettings::Init() {
    SetEntryValue(CET_LAUNCHCOUNT, GetEntryValue(CET_LAUNCHCOUNT) + 1, false);
    updateVolume(CET_MUSICVOLUME);
    updateVolume(CET_SFXVOLUME);

    int bound = 0;
    for (const KeyBindingDefault* row = KEY_BINDING_DEFAULTS; row->binding != KB_NONE; ++row) {
        std::vector<iWideString> pieces;
        // "CMD-SHIFT-S" becomes the three parts CMD, SHIFT and S, which the platform parser
        // receives as UTF-8.
        split(pieces, row->text, L"-");
        std::vector<std::string> parts;
        parts.reserve(pieces.size());
        for (const iWideString& piece : pieces) parts.push_back(piece.toUTF().Std());
        const engine::KeyEvent event = platform::createKeyboardEventFromString(parts);
        // Bound even when the text gave no key: the entry then holds KEY_NONE, which both lookups
        // refuse to match, and it is left out of the logged count.
        BindKeyEvent(row->binding, event, row->group);
        if (event.keyCode != engine::KEY_NONE) ++bound;
    }
    // The purpose is used as an index without a check, so each row before the KMP_NONE row needs
    // one below KMP_COUNT.
    for (const KeyboardModifierDefault* row = KEYBOARD_MODIFIER_DEFAULTS; row->purpose != KMP_NONE; ++row)
        KEYBOARD_MODIFIERS[row->purpose] = platform::getKeyboardModifier(row->name.toUTF().Std());

    LOG_INFO("vd", "Settings: launch %d, %d key bindings", GetEntryValue(CET_LAUNCHCOUNT), bound);
}

iWideString iSettings::GetCurrentLanguage() const {
    return iWideString(Store().GetStringForKey(kLanguageKey.toUTF().Std(), kDefaultLanguage.toUTF().Std()));
}

void iSettings::SetLanguageCode(const iWideString& code) {
    Store().SetStringForKey(kLanguageKey.toUTF().Std(), code.toUTF().Std());
    Store().Flush();
}

// Needs the same key and exactly the same modifiers. LEFT gives KB_SCROLL_LEFT for KBG_ADVMAP but
// KB_PREVIOUS for KBG_MISC; if several entries match, the lowest KeyBinding value wins, so the
// order of that enum matters.
KeyBinding iSettings::GetKeyEventBinding(const engine::KeyEvent& event, KeyBindingGroup group) const {
    // Entries can hold KEY_NONE themselves, so without this return an event with no key could
    // match one of them.
    if (event.keyCode == engine::KEY_NONE) return KB_NONE;
    for (int b = 0; b < KB_COUNT; ++b) {
        const KeyBindingEntry& entry = KEY_BINDINGS[b];
        if (entry.event.keyCode == event.keyCode && entry.event.modifiers == event.modifiers &&
            (entry.group == group || entry.group == KBG_ANY))
            return static_cast<KeyBinding>(b);
    }
    return KB_NONE;
}

// Returns matches in KeyBinding order. The group must be equal here: KBG_ANY entries such as the
// numpad ones are found only when KBG_ANY itself is asked for, unlike in GetKeyEventBinding.
std::vector<KeyBinding> iSettings::GetKeyEventBindingsIgnoringModifiers(const engine::KeyEvent& event,
                                                                        KeyBindingGroup group) const {
    std::vector<KeyBinding> found;
    if (event.keyCode == engine::KEY_NONE) return found;
    for (int b = 0; b < KB_COUNT; ++b) {
        if (KEY_BINDINGS[b].event.keyCode == event.keyCode && KEY_BINDINGS[b].group == group)
            found.push_back(static_cast<KeyBinding>(b));
    }
    return found;
}

// A binding has one slot, so a new event replaces its former key and group. Other bindings on the
// same key are neither looked for nor cleared.
void iSettings::BindKeyEvent(KeyBinding binding, const engine::KeyEvent& event, KeyBindingGroup group) {
    // KB_NONE is -1, so this check also keeps it from indexing in front of the table.
    if (binding < 0 || binding >= KB_COUNT) {
        LOG_ERROR("vd", "invalid key binding: %d", static_cast<int>(binding));
        return;
    }
    KEY_BINDINGS[binding].event = event;
    KEY_BINDINGS[binding].group = group;
}

// Returns 0, meaning no modifier bits, for an invalid purpose and also until Init has filled the
// table.
int iSettings::GetKeyboardModifier(KeyboardModifierPurpose purpose) const {
    if (purpose < 0 || purpose >= KMP_COUNT) {
        LOG_ERROR("vd", "invalid keyboard modifier purpose: %d", static_cast<int>(purpose));
        return 0;
    }
    return KEYBOARD_MODIFIERS[purpose];
}

// Key lookups find nothing afterwards until bindings are made again; stored values and the audio
// volumes stay as they are.
void iSettings::Reset() {
    for (KeyBindingEntry& entry : KEY_BINDINGS) entry = KeyBindingEntry{};
    for (int& bits : KEYBOARD_MODIFIERS) bits = 0;
    m_fullPrerender = nullptr;
}
