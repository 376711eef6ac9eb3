/*
 * Checks how the split parts of a key binding become a key code with modifier bits, and how codes
 * turn back into names. The parsing depends on a backend chosen for the whole process: the desktop
 * one knows keys and warns about bad texts, while the phone one answers with no key and stays
 * silent. The tests therefore read the returned event together with the captured log, because an
 * empty event alone does not tell these two apart.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/Keyboard.h"
#include "support/LogCapture.h"

namespace {

using namespace engine;
using platform::KeyboardBackend;
using testing_support::LogCapture;

// The backend is set again on both sides of each test, since the phone test switches it and a
// later test would otherwise parse nothing. GoogleTest builds a new fixture object per test, so
// the log starts fresh each time.
class KeyboardTest : public testing::Test {
protected:
    void SetUp() override { platform::SetKeyboardBackend(KeyboardBackend::Desktop); }
    void TearDown() override { platform::SetKeyboardBackend(KeyboardBackend::Desktop); }
    LogCapture log;
};

// The last part is the key and those before it are modifiers, in either order.
struct Parsed {
    std::vector<std::string> parts;
    int key;
    int modifiers;
};

TEST_F(KeyboardTest, BindingTextsGiveKeyCodesAndModifierBits) {
    // Asked for at run time, so the table holds whichever bit the platform uses for CMD.
    const int cmd = platform::CommandModifier();
    // Names match in either case: "g" and "G" both give 'G'. The expected sums rely on consecutive
    // codes, so "F4" is KEY_F1 + 3 and "NUM8" is KEY_KP_0 + 8.
    const Parsed cases[] = {
        {{"UP"}, KEY_UP, 0},
        {{"RIGHT"}, KEY_RIGHT, 0},
        {{"G"}, 'G', 0},
        {{"g"}, 'G', 0},
        {{"7"}, '7', 0},
        {{"SPACE"}, KEY_SPACE, 0},
        {{"ESC"}, KEY_ESCAPE, 0},
        {{"Escape"}, KEY_ESCAPE, 0},
        {{"ENTER"}, KEY_ENTER, 0},
        {{"TAB"}, KEY_TAB, 0},
        {{"F1"}, KEY_F1, 0},
        {{"F12"}, KEY_F12, 0},
        {{"NUM8"}, KEY_KP_0 + 8, 0},
        {{"NUM0"}, KEY_KP_0, 0},
        {{"CMD", "1"}, '1', cmd},
        {{"CMD", "MINUS"}, KEY_MINUS, cmd},
        {{"CMD", "="}, KEY_EQUAL, cmd},
        {{"CMD", "S"}, 'S', cmd},
        {{"CMD", "SHIFT", "S"}, 'S', cmd | MOD_SHIFT},
        {{"SHIFT", "CMD", "S"}, 'S', cmd | MOD_SHIFT},
        {{"CTRL", "ALT", "DELETE"}, KEY_DELETE, MOD_CTRL | MOD_ALT},
        {{"alt", "F4"}, KEY_F1 + 3, MOD_ALT},
        {{"META", "Q"}, 'Q', MOD_META},
    };
    for (const Parsed& c : cases) {
        // back() needs at least one part, which each row here has.
        SCOPED_TRACE(c.parts.back());
        const KeyEvent event = platform::createKeyboardEventFromString(c.parts);
        EXPECT_EQ(event.getKeyCode(), c.key);
        EXPECT_EQ(event.getModifiers(), c.modifiers);
    }
    EXPECT_EQ(log.Problems(), 0u) << log.Dump();
}

TEST_F(KeyboardTest, ABadTextGivesNoKeyAndAWarning) {
    // One bad part spoils the whole binding: "HYPER", "S" gives neither 'S' nor a modifier, and
    // "CMD", "S", "EXTRA" does not keep the CMD bit.
    const std::vector<std::vector<std::string>> cases = {
        {},
        {""},
        {"CMD", ""},            // "CMD-" split at the separator
        {"BANANA"},             // no such key
        {"HYPER", "S"},         // no such modifier
        {"S", "CMD"},           // the key must come last
        {"CMD", "SHIFT"},       // modifiers only
        {"CMD", "S", "EXTRA"},  // a key in the modifiers' place
        {"F13"},
    };
    for (const auto& parts : cases) {
        // Without this the count would add up over the rows, and the second row would already see
        // two warnings.
        log.Clear();
        const KeyEvent event = platform::createKeyboardEventFromString(parts);
        EXPECT_EQ(event.getKeyCode(), KEY_NONE);
        EXPECT_EQ(event.getModifiers(), 0);
        EXPECT_EQ(log.Count(logkit::LEVEL_WARN, "vd"), 1u) << log.Dump();
    }
}

TEST_F(KeyboardTest, ModifierNames) {
    EXPECT_EQ(platform::getKeyboardModifier("CMD"), platform::CommandModifier());
    EXPECT_EQ(platform::getKeyboardModifier("CTRL"), MOD_CTRL);
    EXPECT_EQ(platform::getKeyboardModifier("Control"), MOD_CTRL);
    EXPECT_EQ(platform::getKeyboardModifier("ALT"), MOD_ALT);
    EXPECT_EQ(platform::getKeyboardModifier("SHIFT"), MOD_SHIFT);
    EXPECT_EQ(platform::getKeyboardModifier("SUPER"), MOD_META);
    // Checked before the unknown name is tried, so the single warning below can only come from
    // "CAPS". Its result of 0 means no bits.
    EXPECT_EQ(log.Problems(), 0u);
    EXPECT_EQ(platform::getKeyboardModifier("CAPS"), 0);
    EXPECT_EQ(log.Count(logkit::LEVEL_WARN, "vd"), 1u);
    // Each modifier has a bit of its own.
    EXPECT_EQ(MOD_SHIFT & MOD_CTRL, 0);
    EXPECT_EQ((MOD_SHIFT | MOD_CTRL) & (MOD_ALT | MOD_META), 0);
}

TEST_F(KeyboardTest, ThePhoneHasNoKeyboard) {
    platform::SetKeyboardBackend(KeyboardBackend::Phone);
    // Two good bindings, an unknown key and an empty list must give the same answer. The last two
    // would each log a warning on the desktop backend.
    for (const std::vector<std::string>& parts :
         std::vector<std::vector<std::string>>{{"SPACE"}, {"CMD", "S"}, {"BANANA"}, {}}) {
        const KeyEvent event = platform::createKeyboardEventFromString(parts);
        EXPECT_EQ(event.getKeyCode(), KEY_NONE);
        EXPECT_EQ(event.getModifiers(), 0);
    }
    EXPECT_EQ(platform::getKeyboardModifier("CMD"), 0);
    EXPECT_EQ(platform::getKeyboardModifier("SHIFT"), 0);
    // The phone knows nothing, so it has nothing to warn about.
    EXPECT_EQ(log.Problems(), 0u) << log.Dump();
}

// Each code is turned into a name and back. Two codes sharing a name would fail, because the name
// can lead back to only one of them.
TEST_F(KeyboardTest, EveryNamedKeyHasOneCanonicalName) {
    std::vector<int> codes;
    for (int c = 'A'; c <= 'Z'; ++c) codes.push_back(c);
    for (int c = '0'; c <= '9'; ++c) codes.push_back(c);
    for (int c = KEY_F1; c <= KEY_F12; ++c) codes.push_back(c);
    for (int c = KEY_KP_0; c <= KEY_KP_ENTER; ++c) codes.push_back(c);
    // This and the loops above walk whole runs of codes, so a key added inside a run must get a
    // name as well.
    for (int c = KEY_ESCAPE; c <= KEY_END; ++c) codes.push_back(c);
    for (int c : {KEY_SPACE, KEY_MINUS, KEY_EQUAL, KEY_COMMA, KEY_PERIOD, KEY_SLASH, KEY_SEMICOLON, KEY_APOSTROPHE,
                  KEY_LEFT_BRACKET, KEY_RIGHT_BRACKET, KEY_BACKSLASH, KEY_GRAVE})
        codes.push_back(c);
    for (int code : codes) {
        const std::string name = platform::KeyName(code);
        SCOPED_TRACE(code);
        ASSERT_FALSE(name.empty());
        EXPECT_EQ(platform::KeyCodeFromName(name), code) << name;
    }
    EXPECT_EQ(platform::KeyName(KEY_NONE), "");
    EXPECT_EQ(platform::KeyName(12345), "");
    EXPECT_EQ(platform::KeyName(KEY_MINUS), "MINUS");
    // "Escape" is also accepted when parsing, but only "ESC" is given back.
    EXPECT_EQ(platform::KeyName(KEY_ESCAPE), "ESC");
}

}  // namespace
