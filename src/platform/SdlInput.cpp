/*
 * Turns SDL events into calls on the engine's dispatchers, all reached through the Director.
 * HandleSdlEvent is the entry: it picks a helper by event type, and the helper builds an engine
 * event and dispatches it before returning. Mouse button, motion and finger positions pass through
 * ToView, which scales window coordinates to the design resolution, while wheel and enter or leave
 * events take the Director's cursor location. Close and resize requests are not dispatched; they
 * go back to the caller as the outcome. Nothing is stored here between events.
 */
#include "platform/SdlInput.h"

#include "platform/engine/Director.h"
#include "platform/engine/KeyEvent.h"
#include "platform/engine/KeyboardDispatcher.h"
#include "platform/engine/KeypadDispatcher.h"
#include "platform/engine/MouseDispatcher.h"
#include "platform/engine/TouchDispatcher.h"

namespace platform {

namespace {

// Scales SDL's wheel notches to the engine's deltas: a precise value of 1.5 becomes 15.
constexpr float kWheelPointsPerNotch = 10.0f;

// A point of the window in the design resolution.
engine::Point ToView(float x, float y, int windowWidth, int windowHeight) {
    const engine::Size& design = engine::Director::Instance().DesignSize();
    // With a size of zero or less there is no ratio to scale by, so the point comes back unscaled
    // and no division by zero happens.
    if (windowWidth <= 0 || windowHeight <= 0 || design.width <= 0 || design.height <= 0) return engine::Point{x, y};
    // Each axis has its own ratio, so a window of another shape than the design stretches. With a
    // 480x320 design in a 960x640 window, (300, 200) becomes (150, 100). The y axis keeps SDL's
    // direction, growing downwards.
    return engine::Point{x * design.width / static_cast<float>(windowWidth),
                         y * design.height / static_cast<float>(windowHeight)};
}

bool IsModifierKey(SDL_Keycode key) {
    switch (key) {
        case SDLK_LSHIFT:
        case SDLK_RSHIFT:
        case SDLK_LCTRL:
        case SDLK_RCTRL:
        case SDLK_LALT:
        case SDLK_RALT:
        case SDLK_LGUI:
        case SDLK_RGUI:
            return true;
        default:
            return false;
    }
}

void Button(const SDL_MouseButtonEvent& button, bool down, int windowWidth, int windowHeight) {
    engine::MouseDispatcher& mouse = engine::Director::Instance().GetMouseDispatcher();
    engine::MouseEvent event;
    event.locationInView =
        ToView(static_cast<float>(button.x), static_cast<float>(button.y), windowWidth, windowHeight);
    switch (button.button) {
        case SDL_BUTTON_LEFT:
            down ? mouse.mouseEventMouseDown(event) : mouse.mouseEventMouseUp(event);
            break;
        case SDL_BUTTON_RIGHT:
            down ? mouse.mouseEventRightMouseDown(event) : mouse.mouseEventRightMouseUp(event);
            break;
        // The middle and the extra buttons share one pair of handlers, and the event does not say
        // which of them it was.
        default:
            down ? mouse.mouseEventOtherMouseDown(event) : mouse.mouseEventOtherMouseUp(event);
            break;
    }
}

void Motion(const SDL_MouseMotionEvent& motion, int windowWidth, int windowHeight) {
    engine::MouseDispatcher& mouse = engine::Director::Instance().GetMouseDispatcher();
    engine::MouseEvent event;
    event.locationInView =
        ToView(static_cast<float>(motion.x), static_cast<float>(motion.y), windowWidth, windowHeight);
    const Uint32 others = SDL_BUTTON_MMASK | SDL_BUTTON_X1MASK | SDL_BUTTON_X2MASK;
    // The tests are independent, not a chain: moving with left and right both held sends two drag
    // events, one for each. A plain move is sent when none of the five buttons is held.
    if (motion.state & SDL_BUTTON_LMASK) mouse.mouseEventMouseDragged(event);
    if (motion.state & SDL_BUTTON_RMASK) mouse.mouseEventRightMouseDragged(event);
    if (motion.state & others) mouse.mouseEventOtherMouseDragged(event);
    if (!(motion.state & (SDL_BUTTON_LMASK | SDL_BUTTON_RMASK | others))) mouse.mouseEventMouseMoved(event);
}

void Wheel(const SDL_MouseWheelEvent& wheel) {
    engine::Director& director = engine::Director::Instance();
    // A flipped wheel reports its deltas with the opposite sign, so they are negated back: 2
    // flipped notches give -20.
    const float flip = wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -1.0f : 1.0f;
    engine::MouseEvent event;
    event.locationInView = director.CursorLocation();
    event.wheelDeltaX = wheel.preciseX * kWheelPointsPerNotch * flip;
    event.wheelDeltaY = wheel.preciseY * kWheelPointsPerNotch * flip;
    director.GetMouseDispatcher().mouseEventScrollWheel(event);
}

void Finger(const SDL_TouchFingerEvent& finger, int windowWidth, int windowHeight) {
    // Fingers come in parts of the window's size.
    const std::vector<engine::TouchDispatcher::HostTouch> touches{engine::TouchDispatcher::HostTouch{
        static_cast<int64_t>(finger.fingerId),
        ToView(finger.x * static_cast<float>(windowWidth), finger.y * static_cast<float>(windowHeight), windowWidth,
               windowHeight)}};
    // Each SDL event carries one finger, so the list holds a single touch, and the finger's id
    // ties its begin, moves and end together. ToView divides by the window size that was just
    // multiplied in: x 0.5 in a 960 wide window is 480, then 240 in a 480 wide design.
    engine::TouchDispatcher& dispatcher = engine::Director::Instance().GetTouchDispatcher();
    if (finger.type == SDL_FINGERDOWN)
        dispatcher.handleTouchesBegin(touches);
    else if (finger.type == SDL_FINGERMOTION)
        dispatcher.handleTouchesMove(touches);
    else
        dispatcher.handleTouchesEnd(touches);
}

void CursorWindow(const SDL_WindowEvent& window) {
    engine::Director& director = engine::Director::Instance();
    engine::MouseEvent event;
    event.locationInView = director.CursorLocation();
    // Other window events reach this point too and match neither test, so they send nothing.
    if (window.event == SDL_WINDOWEVENT_ENTER) director.GetMouseDispatcher().mouseEventMouseEntered(event);
    if (window.event == SDL_WINDOWEVENT_LEAVE) director.GetMouseDispatcher().mouseEventMouseExited(event);
}

}  // namespace

int EngineModifiers(Uint16 mod) {
    // SDL's masks cover the left and right key of each kind, so either one sets the same engine
    // bit, and keys held together add up.
    int bits = engine::MOD_NONE;
    if (mod & KMOD_SHIFT) bits |= engine::MOD_SHIFT;
    if (mod & KMOD_CTRL) bits |= engine::MOD_CTRL;
    if (mod & KMOD_ALT) bits |= engine::MOD_ALT;
    if (mod & KMOD_GUI) bits |= engine::MOD_META;
    return bits;
}

// Letters, digits, F1 to F12 and keypad 1 to 9 are mapped by their distance from the first of the
// run, which needs both SDL and the engine to number them consecutively. A key without a mapping,
// modifiers included, gives KEY_NONE.
int EngineKeyCode(SDL_Keycode key) {
    if (key >= SDLK_a && key <= SDLK_z) return engine::KEY_A + (key - SDLK_a);
    if (key >= SDLK_0 && key <= SDLK_9) return engine::KEY_0 + (key - SDLK_0);
    if (key >= SDLK_F1 && key <= SDLK_F12) return engine::KEY_F1 + (key - SDLK_F1);
    // SDL numbers keypad 0 after keypad 9, so it cannot join this range and has its own case
    // below. Keypad 3 gives KEY_KP_0 + 1 + 2.
    if (key >= SDLK_KP_1 && key <= SDLK_KP_9) return engine::KEY_KP_0 + 1 + (key - SDLK_KP_1);
    switch (key) {
        case SDLK_SPACE:
            return engine::KEY_SPACE;
        case SDLK_QUOTE:
            return engine::KEY_APOSTROPHE;
        case SDLK_COMMA:
            return engine::KEY_COMMA;
        case SDLK_MINUS:
            return engine::KEY_MINUS;
        case SDLK_PERIOD:
            return engine::KEY_PERIOD;
        case SDLK_SLASH:
            return engine::KEY_SLASH;
        case SDLK_SEMICOLON:
            return engine::KEY_SEMICOLON;
        case SDLK_EQUALS:
            return engine::KEY_EQUAL;
        case SDLK_LEFTBRACKET:
            return engine::KEY_LEFT_BRACKET;
        case SDLK_BACKSLASH:
            return engine::KEY_BACKSLASH;
        case SDLK_RIGHTBRACKET:
            return engine::KEY_RIGHT_BRACKET;
        case SDLK_BACKQUOTE:
            return engine::KEY_GRAVE;
        case SDLK_ESCAPE:
            return engine::KEY_ESCAPE;
        case SDLK_RETURN:
            return engine::KEY_ENTER;
        case SDLK_TAB:
            return engine::KEY_TAB;
        case SDLK_BACKSPACE:
            return engine::KEY_BACKSPACE;
        case SDLK_INSERT:
            return engine::KEY_INSERT;
        case SDLK_DELETE:
            return engine::KEY_DELETE;
        case SDLK_RIGHT:
            return engine::KEY_RIGHT;
        case SDLK_LEFT:
            return engine::KEY_LEFT;
        case SDLK_DOWN:
            return engine::KEY_DOWN;
        case SDLK_UP:
            return engine::KEY_UP;
        case SDLK_PAGEUP:
            return engine::KEY_PAGE_UP;
        case SDLK_PAGEDOWN:
            return engine::KEY_PAGE_DOWN;
        case SDLK_HOME:
            return engine::KEY_HOME;
        case SDLK_END:
            return engine::KEY_END;
        case SDLK_KP_0:
            return engine::KEY_KP_0;
        case SDLK_KP_PERIOD:
            return engine::KEY_KP_DECIMAL;
        case SDLK_KP_DIVIDE:
            return engine::KEY_KP_DIVIDE;
        case SDLK_KP_MULTIPLY:
            return engine::KEY_KP_MULTIPLY;
        case SDLK_KP_MINUS:
            return engine::KEY_KP_SUBTRACT;
        case SDLK_KP_PLUS:
            return engine::KEY_KP_ADD;
        case SDLK_KP_ENTER:
            return engine::KEY_KP_ENTER;
        default:
            return engine::KEY_NONE;
    }
}

namespace {

void Key(const SDL_KeyboardEvent& key) {
    engine::Director& director = engine::Director::Instance();
    const bool down = key.type == SDL_KEYDOWN;
    const SDL_Keycode sym = key.keysym.sym;
    engine::KeyEvent event{EngineKeyCode(sym), EngineModifiers(key.keysym.mod)};
    // Modifiers have no engine key code, so they must be handled before the KEY_NONE test or they
    // would be dropped. Press and release make the same call; the receiver tells them apart by the
    // modifier bits.
    if (IsModifierKey(sym)) {
        director.GetKeyboardDispatcher().keyboardEventModifierChanged(event);
        return;
    }
    if (key.repeat) return;
    // Escape goes to the keypad dispatcher as a back click, on the press; its release is
    // swallowed, and the keyboard dispatcher sees neither.
    if (sym == SDLK_ESCAPE) {
        if (down) director.GetKeypadDispatcher().dispatchBackClicked();
        return;
    }
    if (event.keyCode == engine::KEY_NONE) return;
    if (down)
        director.GetKeyboardDispatcher().keyboardEventKeyDown(event);
    else
        director.GetKeyboardDispatcher().keyboardEventKeyUp(event);
}

}  // namespace

// The window size must be in the same units as SDL's mouse coordinates, since ToView divides one
// by the other.
SdlEventOutcome HandleSdlEvent(const SDL_Event& event, int windowWidth, int windowHeight) {
    switch (event.type) {
        case SDL_QUIT:
            return SdlEventOutcome::kClose;
        case SDL_WINDOWEVENT:
            if (event.window.event == SDL_WINDOWEVENT_CLOSE) return SdlEventOutcome::kClose;
            if (event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) return SdlEventOutcome::kResized;
            CursorWindow(event.window);
            return SdlEventOutcome::kNone;
        case SDL_KEYDOWN:
        case SDL_KEYUP:
            Key(event.key);
            return SdlEventOutcome::kNone;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            // SDL can also report a touch as mouse events, marked with this id. The finger events
            // below already deliver it, so these are skipped here, and for motion and wheel, or
            // one touch would act twice.
            if (event.button.which != SDL_TOUCH_MOUSEID)
                Button(event.button, event.type == SDL_MOUSEBUTTONDOWN, windowWidth, windowHeight);
            return SdlEventOutcome::kNone;
        case SDL_MOUSEMOTION:
            if (event.motion.which != SDL_TOUCH_MOUSEID) Motion(event.motion, windowWidth, windowHeight);
            return SdlEventOutcome::kNone;
        case SDL_MOUSEWHEEL:
            if (event.wheel.which != SDL_TOUCH_MOUSEID) Wheel(event.wheel);
            return SdlEventOutcome::kNone;
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP:
            Finger(event.tfinger, windowWidth, windowHeight);
            return SdlEventOutcome::kNone;
        default:
            return SdlEventOutcome::kNone;
    }
}

}  // namespace platform
