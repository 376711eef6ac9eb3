/*
 * Turns the pieces of a key-binding text into a key code and modifier bits, and key codes back
 * into names. One table of name and code pairs, built on first use, answers both directions, while
 * modifier names are matched by a chain of comparisons. The two entry points used for bindings
 * check the selected backend first and warn about names they cannot resolve; the plain lookups
 * beneath them ignore the backend and report a miss only through their return value.
 */
#include "platform/Keyboard.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <string>
#include <utility>

#include "platform/Log.h"

namespace platform {

namespace {

using namespace engine;

// Plain process-wide state without a lock. A test that selects Phone has to set Desktop again, or
// later bindings stay empty.
KeyboardBackend g_backend = KeyboardBackend::Desktop;

struct NamedKey {
    std::string name;
    int code;
};

// The first name given for a code is its canonical one.
const std::vector<NamedKey>& KeyNames() {
    // Order matters: KeyName returns the first entry with a matching code, so a new alias must go
    // after the existing name. ENTER stands before RETURN, so both texts give KEY_ENTER but that
    // code is always named ENTER.
    static const std::vector<NamedKey> names = [] {
        std::vector<NamedKey> v;
        // Letters and digits use their character value as key code, so "a" is upper-cased and
        // found as 'A', 65.
        for (char c = 'A'; c <= 'Z'; ++c) v.push_back({std::string(1, c), c});
        for (char c = '0'; c <= '9'; ++c) v.push_back({std::string(1, c), c});
        char name[8];
        for (int n = 1; n <= 12; ++n) {
            std::snprintf(name, sizeof name, "F%d", n);
            // Relies on the function key codes being consecutive: F12 becomes KEY_F1 + 11. The
            // keypad digits below rely on the same from KEY_KP_0.
            v.push_back({name, KEY_F1 + n - 1});
        }
        for (int n = 0; n <= 9; ++n) {
            std::snprintf(name, sizeof name, "NUM%d", n);
            v.push_back({name, KEY_KP_0 + n});
        }
        const std::pair<const char*, int> fixed[] = {
            {"UP", KEY_UP},
            {"DOWN", KEY_DOWN},
            {"LEFT", KEY_LEFT},
            {"RIGHT", KEY_RIGHT},
            {"SPACE", KEY_SPACE},
            {"ENTER", KEY_ENTER},
            {"RETURN", KEY_ENTER},
            {"ESC", KEY_ESCAPE},
            {"ESCAPE", KEY_ESCAPE},
            {"TAB", KEY_TAB},
            {"BACKSPACE", KEY_BACKSPACE},
            {"INSERT", KEY_INSERT},
            {"INS", KEY_INSERT},
            {"DELETE", KEY_DELETE},
            {"DEL", KEY_DELETE},
            {"HOME", KEY_HOME},
            {"END", KEY_END},
            {"PAGEUP", KEY_PAGE_UP},
            {"PGUP", KEY_PAGE_UP},
            {"PAGEDOWN", KEY_PAGE_DOWN},
            {"PGDN", KEY_PAGE_DOWN},
            // "-" separates the parts of a binding text, so the minus key has a name only.
            {"MINUS", KEY_MINUS},
            {"=", KEY_EQUAL},
            {"EQUAL", KEY_EQUAL},
            {"EQUALS", KEY_EQUAL},
            {",", KEY_COMMA},
            {"COMMA", KEY_COMMA},
            {".", KEY_PERIOD},
            {"PERIOD", KEY_PERIOD},
            {"/", KEY_SLASH},
            {"SLASH", KEY_SLASH},
            {";", KEY_SEMICOLON},
            {"SEMICOLON", KEY_SEMICOLON},
            {"'", KEY_APOSTROPHE},
            {"APOSTROPHE", KEY_APOSTROPHE},
            {"[", KEY_LEFT_BRACKET},
            {"LBRACKET", KEY_LEFT_BRACKET},
            {"]", KEY_RIGHT_BRACKET},
            {"RBRACKET", KEY_RIGHT_BRACKET},
            {"\\", KEY_BACKSLASH},
            {"BACKSLASH", KEY_BACKSLASH},
            {"`", KEY_GRAVE},
            {"GRAVE", KEY_GRAVE},
            {"NUMDOT", KEY_KP_DECIMAL},
            {"NUMSLASH", KEY_KP_DIVIDE},
            {"NUMSTAR", KEY_KP_MULTIPLY},
            {"NUMMINUS", KEY_KP_SUBTRACT},
            {"NUMPLUS", KEY_KP_ADD},
            {"NUMENTER", KEY_KP_ENTER},
        };
        for (const auto& [name, code] : fixed) v.push_back({name, code});
        return v;
    }();
    return names;
}

// Upper-cases byte by byte. The lambda takes unsigned char because toupper is undefined for
// negative values, which bytes of non-ASCII text would be where char is signed.
std::string Upper(std::string_view text) {
    std::string s(text);
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    return s;
}

// Puts back the "-" between the pieces, so a warning shows the whole binding as one text.
std::string Joined(const std::vector<std::string>& parts) {
    std::string text;
    for (size_t i = 0; i < parts.size(); ++i) {
        if (i) text += '-';
        text += parts[i];
    }
    return text;
}

// Takes the line from the caller, since __LINE__ written here would give every warning the same
// position.
void Warn(int line, const std::string& message) {
    logkit::Submit(__FILE__, line, logkit::LEVEL_WARN, "vd", message);
}

}  // namespace

KeyboardBackend GetKeyboardBackend() {
    return g_backend;
}
void SetKeyboardBackend(KeyboardBackend backend) {
    g_backend = backend;
}

int CommandModifier() {
#ifdef __APPLE__
    return MOD_META;
#else
    return MOD_CTRL;
#endif
}

int KeyCodeFromName(std::string_view name) {
    const std::string upper = Upper(name);
    for (const NamedKey& key : KeyNames()) {
        if (key.name == upper) return key.code;
    }
    return KEY_NONE;
}

// CMD is resolved per platform while META is not: off the Mac, CMD and CTRL give the same bit, and
// META or WIN a different one.
int ModifierFromName(std::string_view name) {
    const std::string upper = Upper(name);
    if (upper == "CMD" || upper == "COMMAND") return CommandModifier();
    if (upper == "CTRL" || upper == "CONTROL") return MOD_CTRL;
    if (upper == "ALT" || upper == "OPTION" || upper == "OPT") return MOD_ALT;
    if (upper == "SHIFT") return MOD_SHIFT;
    if (upper == "META" || upper == "SUPER" || upper == "WIN") return MOD_META;
    return MOD_NONE;
}

std::string KeyName(int keyCode) {
    for (const NamedKey& key : KeyNames()) {
        if (key.code == keyCode) return key.name;
    }
    return {};
}

// Everything before the last piece must be a modifier, and the last must be a key. Off the Mac,
// CMD, SHIFT, S gives MOD_CTRL | MOD_SHIFT with key code 'S'. The phone check comes first, so that
// backend returns the empty event without warnings, even for an empty list.
KeyEvent createKeyboardEventFromString(const std::vector<std::string>& parts) {
    if (g_backend == KeyboardBackend::Phone) return KeyEvent{};
    if (parts.empty()) {
        Warn(__LINE__, "key binding without a key");
        return KeyEvent{};
    }
    KeyEvent event;
    // Written as i + 1 < size rather than i < size - 1, which would wrap around for an unsigned
    // zero. A single piece skips the loop and is taken as the key.
    for (size_t i = 0; i + 1 < parts.size(); ++i) {
        const int bits = ModifierFromName(parts[i]);
        if (bits == MOD_NONE) {
            Warn(__LINE__, "unknown modifier \"" + parts[i] + "\" in key binding " + Joined(parts));
            return KeyEvent{};
        }
        // Bits are merged with OR, so a repeated modifier changes nothing.
        event.modifiers |= bits;
    }
    event.keyCode = KeyCodeFromName(parts.back());
    if (event.keyCode == KEY_NONE) {
        Warn(__LINE__, "unknown key \"" + parts.back() + "\" in key binding " + Joined(parts));
        // Returns a fresh event instead of the partly filled one, so modifiers already collected
        // do not leak out with a missing key.
        return KeyEvent{};
    }
    return event;
}

int getKeyboardModifier(const std::string& name) {
    if (g_backend == KeyboardBackend::Phone) return MOD_NONE;
    const int bits = ModifierFromName(name);
    if (bits == MOD_NONE) Warn(__LINE__, "unknown keyboard modifier \"" + name + "\"");
    return bits;
}

}  // namespace platform
