// The window's events as the dispatchers receive them: keys with their modifier bits,
// Escape as the back key, the buttons, drags by held button, the wheel, fingers, the
// cursor entering and leaving, and closing the window.
#include <gtest/gtest.h>

#include <SDL.h>

#include <string>
#include <vector>

#include "platform/SdlInput.h"
#include "platform/engine/Director.h"
#include "platform/engine/KeyboardDispatcher.h"
#include "platform/engine/KeypadDispatcher.h"
#include "platform/engine/MouseDispatcher.h"
#include "platform/engine/TouchDispatcher.h"
#include "support/EngineReset.h"

namespace {

using engine::MouseEvent;
using platform::HandleSdlEvent;
using platform::SdlEventOutcome;
using Journal = std::vector<std::string>;

// The cast drops fractions, which loses nothing here because the whole window coordinates are
// doubled on their way to the design resolution.
std::string At(const MouseEvent& e) {
    return std::to_string(static_cast<int>(e.getLocationInView().x)) + "," +
           std::to_string(static_cast<int>(e.getLocationInView().y));
}

// Hears everything and writes it down.
class Everything : public engine::KeyboardDelegate,
                   public engine::KeypadDelegate,
                   public engine::MouseDelegate,
                   public engine::TouchDelegate {
public:
    // Keys, mouse and touches share one list, so comparing it with an expected journal checks the
    // order across devices and also that nothing extra arrived.
    Journal journal;

    void ccKeyDown(const engine::KeyEvent& e) override { Key("down", e); }
    void ccKeyUp(const engine::KeyEvent& e) override { Key("up", e); }
    void keyBackClicked() override { journal.push_back("back"); }
    bool getsAllMouseEvents() override { return true; }
    bool ccMouseDown(const MouseEvent& e) override { return Note("down " + At(e)); }
    bool ccMouseMoved(const MouseEvent& e) override { return Note("moved " + At(e)); }
    bool ccMouseDragged(const MouseEvent& e) override { return Note("dragged " + At(e)); }
    bool ccMouseUp(const MouseEvent& e) override { return Note("up " + At(e)); }
    bool ccRightMouseDown(const MouseEvent& e) override { return Note("rdown " + At(e)); }
    bool ccRightMouseDragged(const MouseEvent& e) override { return Note("rdragged " + At(e)); }
    bool ccRightMouseUp(const MouseEvent& e) override { return Note("rup " + At(e)); }
    bool ccOtherMouseDown(const MouseEvent& e) override { return Note("odown " + At(e)); }
    bool ccOtherMouseUp(const MouseEvent& e) override { return Note("oup " + At(e)); }
    // The deltas are cut to integers after the engine has scaled them: half a notch is written as
    // 5, not 0.
    bool ccScrollWheel(const MouseEvent& e) override {
        return Note("wheel " + At(e) + " " + std::to_string(static_cast<int>(e.getWheelDeltaX())) + " " +
                    std::to_string(static_cast<int>(e.getWheelDeltaY())));
    }
    bool ccMouseEntered(const MouseEvent&) override { return Note("entered"); }
    bool ccMouseExited(const MouseEvent&) override { return Note("exited"); }
    // Only the start and end of touches are written down; a moving finger would leave no entry.
    void ccTouchesBegan(const engine::TouchSet& t) override { Touch("began", t); }
    void ccTouchesEnded(const engine::TouchSet& t) override { Touch("ended", t); }

private:
    // Code and modifier bits are written in decimal, so the S key with two modifiers reads "down
    // key 83 mods 3".
    void Key(const char* what, const engine::KeyEvent& e) {
        journal.push_back(std::string(what) + " key " + std::to_string(e.getKeyCode()) + " mods " +
                          std::to_string(e.getModifiers()));
    }
    // Returns true so that a mouse handler can record the event and claim it in one expression.
    bool Note(const std::string& what) {
        journal.push_back(what);
        return true;
    }
    // Writes only the first touch of the set, which must not be empty. A test with several fingers
    // at once would need a loop here.
    void Touch(const char* what, const engine::TouchSet& t) {
        const engine::Point p = t.front()->getLocationInView();
        journal.push_back(std::string("touch ") + what + " " + std::to_string(t.front()->getID()) + " " +
                          std::to_string(static_cast<int>(p.x)) + "," + std::to_string(static_cast<int>(p.y)));
    }
};

// Builds a key event as SDL would deliver it. SDL carries the modifier state inside the event, so
// mod has to describe the keys held at that moment, including the key itself when it is a modifier
// going down. The engine's type of the same name is always written engine::KeyEvent here.
SDL_Event KeyEvent(Uint32 type, SDL_Keycode key, Uint16 mod = KMOD_NONE, Uint8 repeat = 0) {
    SDL_Event e{};
    e.type = type;
    e.key.type = type;
    e.key.keysym.sym = key;
    e.key.keysym.mod = mod;
    e.key.repeat = repeat;
    return e;
}

// The button is an index such as SDL_BUTTON_LEFT, unlike the mask in MotionEvent. The which
// argument names the source device; SDL_TOUCH_MOUSEID marks mouse events that SDL makes up from
// touches.
SDL_Event ButtonEvent(Uint32 type, Uint8 button, int x, int y, Uint32 which = 0) {
    SDL_Event e{};
    e.type = type;
    e.button.type = type;
    e.button.button = button;
    e.button.x = x;
    e.button.y = y;
    e.button.which = which;
    return e;
}

// The state is a mask of the buttons held during the move, such as SDL_BUTTON_LMASK. It decides
// between a plain move (0) and a drag.
SDL_Event MotionEvent(int x, int y, Uint32 state) {
    SDL_Event e{};
    e.type = SDL_MOUSEMOTION;
    e.motion.x = x;
    e.motion.y = y;
    e.motion.state = state;
    return e;
}

// The two data values matter only for some window events; for a size change they are the new width
// and height.
SDL_Event WindowEvent(Uint8 what, int data1 = 0, int data2 = 0) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = what;
    e.window.data1 = data1;
    e.window.data2 = data2;
    return e;
}

class SdlInput : public ::testing::Test {
protected:
    // The dispatchers are given the address of a fixture member, so TearDown has to reset the
    // engine before that member is destroyed. The same object is added to all four dispatchers,
    // since each of them delivers only its own kind of input.
    void SetUp() override {
        testing_support::ResetEngine();
        engine::Director& director = engine::Director::Instance();
        // The window is half the design resolution in each direction.
        director.SetDesignSize(engine::Size{800, 600});
        director.GetKeyboardDispatcher().addDelegate(&everything);
        director.GetKeypadDispatcher().addDelegate(&everything);
        director.GetMouseDispatcher().addDelegate(&everything, 0);
        director.GetTouchDispatcher().addStandardDelegate(&everything, 0);
    }
    void TearDown() override { testing_support::ResetEngine(); }

    // Passes the window size, 400 x 300, against a design of 800 x 600, so mouse positions come
    // out doubled.
    static SdlEventOutcome Send(const SDL_Event& e) { return HandleSdlEvent(e, 400, 300); }

    Everything everything;
};

// Three kinds of input are folded together here. The repeated press adds no entry, Caps Lock adds
// none because it has no engine code, and left and right modifiers set the same bits: Ctrl with
// Shift gives 3, the GUI key with Alt gives 12. SDL's code for S is the lower-case letter, the
// engine's is 'S', 83.
TEST_F(SdlInput, KeysCarryTheEnginesCodesAndModifierBits) {
    Send(KeyEvent(SDL_KEYDOWN, SDLK_s, KMOD_LCTRL | KMOD_LSHIFT));
    Send(KeyEvent(SDL_KEYDOWN, SDLK_s, KMOD_LCTRL | KMOD_LSHIFT, 1));  // a held key repeats
    Send(KeyEvent(SDL_KEYUP, SDLK_s, KMOD_LCTRL | KMOD_LSHIFT));
    Send(KeyEvent(SDL_KEYDOWN, SDLK_UP, KMOD_RGUI | KMOD_LALT));
    Send(KeyEvent(SDL_KEYDOWN, SDLK_CAPSLOCK));  // no engine code
    EXPECT_EQ(everything.journal, (Journal{"down key 83 mods 3", "up key 83 mods 3",
                                           "down key " + std::to_string(engine::KEY_UP) + " mods 12"}));

    struct Case {
        SDL_Keycode sdl;
        int engine;
    };
    // Letters change to upper case, while digits, space and the punctuation listed keep their
    // character codes. Keys without a character use the engine's constants, and -1 stands for a
    // key the engine does not know.
    const Case keys[] = {{SDLK_a, 'A'},
                         {SDLK_z, 'Z'},
                         {SDLK_0, '0'},
                         {SDLK_9, '9'},
                         {SDLK_SPACE, ' '},
                         {SDLK_MINUS, '-'},
                         {SDLK_EQUALS, '='},
                         {SDLK_F1, engine::KEY_F1},
                         {SDLK_F12, engine::KEY_F12},
                         {SDLK_KP_0, engine::KEY_KP_0},
                         {SDLK_KP_9, engine::KEY_KP_9},
                         {SDLK_KP_ENTER, engine::KEY_KP_ENTER},
                         {SDLK_RETURN, engine::KEY_ENTER},
                         {SDLK_PAGEDOWN, engine::KEY_PAGE_DOWN},
                         {SDLK_CAPSLOCK, -1}};
    // The key's name is added to the message because the loop would otherwise not tell which row
    // failed.
    for (const Case& c : keys) EXPECT_EQ(platform::EngineKeyCode(c.sdl), c.engine) << SDL_GetKeyName(c.sdl);
}

// The bits are replaced by those of each event, not added up: after Shift is released the event
// carries only Ctrl, and only Ctrl remains. A modifier key by itself never reaches the delegates
// as a key.
TEST_F(SdlInput, AModifierKeyReportsTheNewModifierBitsOnly) {
    Send(KeyEvent(SDL_KEYDOWN, SDLK_LSHIFT, KMOD_LSHIFT));
    EXPECT_EQ(engine::Director::Instance().GetKeyboardDispatcher().currentModifiers(), engine::MOD_SHIFT);
    Send(KeyEvent(SDL_KEYDOWN, SDLK_RCTRL, KMOD_LSHIFT | KMOD_RCTRL));
    EXPECT_EQ(engine::Director::Instance().GetKeyboardDispatcher().currentModifiers(),
              engine::MOD_SHIFT | engine::MOD_CTRL);
    Send(KeyEvent(SDL_KEYUP, SDLK_LSHIFT, KMOD_RCTRL));
    EXPECT_EQ(engine::Director::Instance().GetKeyboardDispatcher().currentModifiers(), engine::MOD_CTRL);
    EXPECT_TRUE(everything.journal.empty());
}

// A press, its repeat and the release together give one "back" and no keyboard entry, and none of
// them asks the caller to close.
TEST_F(SdlInput, EscapeIsTheBackKeyAndOnlyTheCloseButtonEndsTheRun) {
    EXPECT_EQ(Send(KeyEvent(SDL_KEYDOWN, SDLK_ESCAPE)), SdlEventOutcome::kNone);
    EXPECT_EQ(Send(KeyEvent(SDL_KEYDOWN, SDLK_ESCAPE, KMOD_NONE, 1)), SdlEventOutcome::kNone);
    EXPECT_EQ(Send(KeyEvent(SDL_KEYUP, SDLK_ESCAPE)), SdlEventOutcome::kNone);
    EXPECT_EQ(everything.journal, (Journal{"back"}));

    // SDL can announce the end in two ways, as a quit of the program or as the closing of a
    // window; both must give the same outcome.
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    EXPECT_EQ(Send(quit), SdlEventOutcome::kClose);
    EXPECT_EQ(Send(WindowEvent(SDL_WINDOWEVENT_CLOSE)), SdlEventOutcome::kClose);
    EXPECT_EQ(Send(WindowEvent(SDL_WINDOWEVENT_SIZE_CHANGED, 640, 480)), SdlEventOutcome::kResized);
}

// Follows each button through the journal: (100, 50) in the window is (200, 100) in the design.
// Middle and extra buttons share the "other" handlers, so a middle press and an X1 release appear
// as "odown" and "oup".
TEST_F(SdlInput, ButtonsAndMovesReachTheMouseInTheDesignResolution) {
    Send(ButtonEvent(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 100, 50));
    Send(MotionEvent(110, 60, SDL_BUTTON_LMASK));
    Send(ButtonEvent(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, 110, 60));
    Send(ButtonEvent(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_RIGHT, 1, 2));
    Send(MotionEvent(3, 4, SDL_BUTTON_RMASK));
    Send(ButtonEvent(SDL_MOUSEBUTTONUP, SDL_BUTTON_RIGHT, 3, 4));
    Send(ButtonEvent(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_MIDDLE, 5, 5));
    Send(ButtonEvent(SDL_MOUSEBUTTONUP, SDL_BUTTON_X1, 5, 5));
    Send(MotionEvent(200, 150, 0));
    // SDL's copies of touches are not the mouse.
    Send(ButtonEvent(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 9, 9, SDL_TOUCH_MOUSEID));
    EXPECT_EQ(everything.journal, (Journal{"down 200,100", "dragged 220,120", "up 220,120", "rdown 2,4", "rdragged 6,8",
                                           "rup 6,8", "odown 10,10", "oup 10,10", "moved 400,300"}));
    // The cursor stays where the last real move put it, 200 * 2 by 150 * 2; the touch's copy at
    // (9, 9) neither adds an entry nor moves it.
    EXPECT_EQ(engine::Director::Instance().CursorLocation(), (engine::Point{400, 300}));
}

TEST_F(SdlInput, TheWheelTurnsAtTheCursorAndTheCursorEntersAndLeaves) {
    // The wheel event below is given no position, so the move comes first: the turn is reported
    // where the cursor was last seen, (100, 50).
    Send(MotionEvent(50, 25, 0));
    SDL_Event wheel{};
    wheel.type = SDL_MOUSEWHEEL;
    // Each notch counts ten, so 0.5 and 2 arrive as 5 and 20.
    wheel.wheel.preciseX = 0.5f;
    wheel.wheel.preciseY = 2.0f;
    Send(wheel);
    // A flipped wheel reports its values the other way round, and the handler turns the sign of
    // both axes: -5 and -20.
    wheel.wheel.direction = SDL_MOUSEWHEEL_FLIPPED;
    Send(wheel);
    Send(WindowEvent(SDL_WINDOWEVENT_LEAVE));
    EXPECT_FALSE(engine::Director::Instance().IsCursorInWindow());
    Send(WindowEvent(SDL_WINDOWEVENT_ENTER));
    EXPECT_TRUE(engine::Director::Instance().IsCursorInWindow());
    EXPECT_EQ(everything.journal,
              (Journal{"moved 100,50", "wheel 100,50 5 20", "wheel 100,50 -5 -20", "exited", "entered"}));
}

TEST_F(SdlInput, FingersReachTheTouchDispatcher) {
    SDL_Event finger{};
    finger.type = SDL_FINGERDOWN;
    finger.tfinger.type = SDL_FINGERDOWN;
    finger.tfinger.fingerId = 42;
    finger.tfinger.x = 0.25f;
    finger.tfinger.y = 0.5f;
    Send(finger);
    // The finger id must stay the same as in the press, since it is what links the release to the
    // touch already begun.
    finger.type = finger.tfinger.type = SDL_FINGERUP;
    Send(finger);
    EXPECT_EQ(everything.journal, (Journal{"touch began 0 200,300", "touch ended 0 200,300"}));
}

}  // namespace
