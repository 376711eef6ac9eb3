// The engine's keyboard event: a key code and the modifier bits held with it. The
// window backend translates its own key symbols into these codes, and the key
// bindings of the settings are parsed into the same values, so the two compare
// directly.
#pragma once

namespace engine {

// Printable keys carry their ASCII code (letters in upper case); the others are
// numbered from 256.
enum KeyCode : int {
    KEY_NONE = -1,

    KEY_SPACE = ' ',
    KEY_APOSTROPHE = '\'',
    KEY_COMMA = ',',
    KEY_MINUS = '-',
    KEY_PERIOD = '.',
    KEY_SLASH = '/',
    KEY_0 = '0',
    KEY_9 = '9',
    KEY_SEMICOLON = ';',
    KEY_EQUAL = '=',
    KEY_A = 'A',
    KEY_Z = 'Z',
    KEY_LEFT_BRACKET = '[',
    KEY_BACKSLASH = '\\',
    KEY_RIGHT_BRACKET = ']',
    KEY_GRAVE = '`',

    KEY_ESCAPE = 256,
    KEY_ENTER,
    KEY_TAB,
    KEY_BACKSPACE,
    KEY_INSERT,
    KEY_DELETE,
    KEY_RIGHT,
    KEY_LEFT,
    KEY_DOWN,
    KEY_UP,
    KEY_PAGE_UP,
    KEY_PAGE_DOWN,
    KEY_HOME,
    KEY_END,

    KEY_F1 = 290,  // KEY_F1 + n - 1 is Fn, up to F12
    KEY_F12 = KEY_F1 + 11,

    KEY_KP_0 = 320,  // KEY_KP_0 + n is the keypad digit n
    KEY_KP_9 = KEY_KP_0 + 9,
    KEY_KP_DECIMAL,
    KEY_KP_DIVIDE,
    KEY_KP_MULTIPLY,
    KEY_KP_SUBTRACT,
    KEY_KP_ADD,
    KEY_KP_ENTER,
};

enum KeyModifier : int {
    MOD_NONE = 0,
    MOD_SHIFT = 1 << 0,
    MOD_CTRL = 1 << 1,
    MOD_ALT = 1 << 2,
    MOD_META = 1 << 3,  // the Command key of a Mac, the Super or Windows key elsewhere
};

struct KeyEvent {
    int keyCode = KEY_NONE;
    int modifiers = MOD_NONE;

    int getKeyCode() const { return keyCode; }
    int getModifiers() const { return modifiers; }
    friend bool operator==(const KeyEvent&, const KeyEvent&) = default;
};

}  // namespace engine
