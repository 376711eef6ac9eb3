// Key-binding texts of the settings turned into keyboard events. A binding text is
// split at "-" by its caller; the pieces are modifier names first, the key name last
// ("CMD-SHIFT-S" gives CMD, SHIFT, S). Names are matched without regard to case.
//
// The desktop backend knows the keys of a PC keyboard. The phone backend has no
// keyboard: every text gives key code -1 and every modifier 0, so nothing is ever
// bound; tests select it to run that path.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/KeyEvent.h"

namespace platform {

enum class KeyboardBackend { Desktop, Phone };

// Desktop unless a test selected another.
KeyboardBackend GetKeyboardBackend();
void SetKeyboardBackend(KeyboardBackend backend);

// An unknown key or modifier name gives an event with key code -1 and modifiers 0,
// with a warning.
engine::KeyEvent createKeyboardEventFromString(const std::vector<std::string>& parts);
// The bits of one modifier name ("CMD", "CTRL", "ALT", "SHIFT", ...); 0 for an
// unknown name, with a warning.
int getKeyboardModifier(const std::string& name);

// "CMD" is the key that commands use on this desktop: Command on a Mac, Ctrl elsewhere.
int CommandModifier();

// Name tables of the desktop keyboard, independent of the selected backend.
// KeyCodeFromName gives -1 and ModifierFromName 0 for names they do not know.
int KeyCodeFromName(std::string_view name);
int ModifierFromName(std::string_view name);
// The canonical name of a key code ("" for a code without a name).
std::string KeyName(int keyCode);

}  // namespace platform
