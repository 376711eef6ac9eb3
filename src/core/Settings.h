// The persistent configuration: 23 numeric entries with limits, the language code,
// the keyboard bindings and the modifier used for zooming. Values live in the
// platform key-value store and are read from it on every use, so a value written
// is seen at once by every reader; every write is flushed at once.
#pragma once

#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

#include "core/WideString.h"
#include "platform/engine/KeyEvent.h"

enum ConfigEntryType : int32_t {
    CET_SFXVOLUME = 0,
    CET_MUSICVOLUME,
    CET_MAPSCROLLSPEED,  // the settings screen's 0..4 choice of the map scroll speed
    CET_HEROSPEED,
    CET_COMBATSPEED,
    CET_QUICKCOMBAT,
    CET_ENDTURNCONFIRMATION,
    CET_OVERLANDGRID,
    CET_COMBATGRID,
    CET_TRAVELPTSMODE,
    CET_AUTOSAVE,
    CET_AUTOZOOM,
    CET_SCROLLZOOMED,
    CET_ADVANCEDCOMBAT,
    CET_STICKYPATH,
    CET_FOGOFWAR,
    CET_SHOWENEMYTURN,
    CET_FULLSCREEN,
    CET_LAUNCHCOUNT,
    CET_FINGERSHOWN,
    CET_ONEHANDEDMODE,
    CET_MAPSCROLLPIXELS,  // the same stored value as the map view's speed, 5..500 points a second
    CET_IPODMUSIC,
    CET_COUNT
};

struct ConfigEntryDesc {
    iWideString key;
    int minVal;
    int maxVal;  // -1: no upper bound
    int defVal;
};

extern const ConfigEntryDesc CONFIG_ENTRY_DESC[CET_COUNT];

enum KeyBinding : int32_t {
    KB_NONE = -1,
    KB_SCROLL_UP = 0,
    KB_SCROLL_RIGHT,
    KB_SCROLL_DOWN,
    KB_SCROLL_LEFT,
    KB_SCALE_1X,
    KB_SCALE_2X,
    KB_SCALE_4X,
    KB_ZOOM_OUT,
    KB_ZOOM_IN,
    KB_TOGGLE_GRID,
    KB_TOGGLE_PASSMAP,
    KB_TOGGLE_FOG,
    KB_TOGGLE_REFOG,
    KB_ADD_MOVE_POINTS,
    KB_UNASSIGNED,  // has no default key
    KB_SAVE_DIALOG,
    KB_LOAD_DIALOG,
    KB_QUICKSAVE,
    KB_QUICKLOAD,
    KB_HERO_MOVE,
    KB_HERO_DIG,
    KB_NUMPAD_UP,
    KB_NUMPAD_LEFT,
    KB_NUMPAD_RIGHT,
    KB_NUMPAD_DOWN,
    KB_OPEN_OBELISK,
    KB_BATTLE_WAIT,
    KB_BATTLE_DEFEND,
    KB_BATTLE_SPELLS,
    KB_ESCAPE,
    KB_PREVIOUS,
    KB_NEXT,
    KB_COUNT
};

enum KeyBindingGroup : int32_t {
    KBG_ANY = 0,     // every context
    KBG_ADVMAP = 1,  // the map view and the map screen
    KBG_BATTLE = 2,  // the battle field and the battle screen
    KBG_MISC = 3,
};

enum KeyboardModifierPurpose : int32_t {
    KMP_NONE = -1,
    KMP_ZOOM = 0,  // held with the mouse wheel, the map view zooms instead of scrolling
    KMP_COUNT
};

struct KeyBindingEntry {
    engine::KeyEvent event;
    KeyBindingGroup group = KBG_ANY;
};

// One default binding text; the table ends with an empty text and binding KB_NONE.
struct KeyBindingDefault {
    iWideString text;
    KeyBinding binding;
    KeyBindingGroup group;
};
inline constexpr int KEY_BINDING_DEFAULT_ROWS = 32;
extern const KeyBindingDefault KEY_BINDING_DEFAULTS[KEY_BINDING_DEFAULT_ROWS];

// One default modifier name; the table ends with an empty name and purpose KMP_NONE.
struct KeyboardModifierDefault {
    iWideString name;
    KeyboardModifierPurpose purpose;
};
inline constexpr int KEYBOARD_MODIFIER_DEFAULT_ROWS = 2;
extern const KeyboardModifierDefault KEYBOARD_MODIFIER_DEFAULTS[KEYBOARD_MODIFIER_DEFAULT_ROWS];

// The binding table and the modifier bits per purpose: empty (key code -1, bits 0)
// until iSettings::Init parses the defaults.
extern KeyBindingEntry KEY_BINDINGS[KB_COUNT];
extern int KEYBOARD_MODIFIERS[KMP_COUNT];

// Appends the pieces of text between occurrences of separator, empty pieces included;
// a text without the separator gives one piece.
void split(std::vector<iWideString>& parts, const iWideString& text, const iWideString& separator);

class iSettings {
public:
    // Every read is clamped to the entry's own limits. The two entries that share
    // "mapscrollspeed" read it on their own scales: entry 21 turns a stored choice of
    // entry 2 (0..4) into a speed evenly over 5..500 (5, 129, 253, 376, 500) and keeps a
    // stored speed; entry 2 shows a stored speed as the choice of the nearest speed.
    int GetEntryValue(ConfigEntryType entry) const;
    // Clamps to the entry's limits, stores, and (unless noFlush) writes the store out.
    // Entry 7 asks for a full map prerender on every write; entries 0 and 1 re-level
    // the sound.
    void SetEntryValue(ConfigEntryType entry, int value, bool noFlush = false);
    int GetMinVal(ConfigEntryType entry) const;
    int GetMaxVal(ConfigEntryType entry) const;
    // Applies the stored volume of entry 0 (effects) or 1 (music); other entries do nothing.
    void updateVolume(ConfigEntryType entry) const;

    // Once, at the end of the start-up loading: counts the launch, applies both
    // volumes and parses the default key bindings and modifiers.
    void Init();

    iWideString GetCurrentLanguage() const;
    void SetLanguageCode(const iWideString& code);

    KeyBinding GetKeyEventBinding(const engine::KeyEvent& event, KeyBindingGroup group) const;
    std::vector<KeyBinding> GetKeyEventBindingsIgnoringModifiers(const engine::KeyEvent& event,
                                                                 KeyBindingGroup group) const;
    void BindKeyEvent(KeyBinding binding, const engine::KeyEvent& event, KeyBindingGroup group);
    int GetKeyboardModifier(KeyboardModifierPurpose purpose) const;

    // What a write of the overland-grid entry asks for: the whole map prerendered
    // again in a loading dialog. The map view installs it; until then nothing runs.
    using FullPrerenderRequest = std::function<void()>;
    void SetFullPrerenderRequest(FullPrerenderRequest request) { m_fullPrerender = std::move(request); }

    // Back to the state at program load (tests): empty bindings and modifiers, no
    // prerender request. The store itself is the platform's.
    void Reset();

private:
    FullPrerenderRequest m_fullPrerender;
};

extern iSettings gSettings;
