#pragma once

#include <bitset>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"

namespace engine {

// Keys the game and the UI read. The window maps platform key codes onto these.
enum class Key : std::uint8_t {
    W,
    A,
    S,
    D,
    Up,
    Down,
    Left,
    Right,
    Escape,
    F11,
    Enter,
    Backspace,
    Delete,
    Tab,
    Space,
    Home,
    End,
    Pause,  // the gamepad's start button, the keyboard's Pause and P
    Count
};

enum class PointerSource : std::uint8_t { Mouse, Touch };

// One mouse or one touching finger. Positions are in drawable pixels of the window (the pixels the
// renderer draws into), origin at the top left, y pointing down.
struct Pointer {
    std::int64_t id = 0;  // Input::kMousePointerId for the mouse, the finger id for touches
    PointerSource source = PointerSource::Mouse;
    Vec2 position;
    Vec2 pressPosition;  // where the current or last press began
    bool down = false;
    bool pressed = false;   // went down this frame
    bool released = false;  // went up this frame (pressed and released both hold for a tap inside one frame)
};

// Where the UI wants IME candidate windows placed, in drawable pixels.
struct TextInputArea {
    float x = 0.f;
    float y = 0.f;
    float w = 0.f;
    float h = 0.f;
};

// The input of one frame. App clears the per-frame edges at the start of each frame; then whoever owns
// the platform (the SDL window, or a test through the same feed calls) reports what happened. Readers
// (UI, game) only look at it after pollInput. Free of any platform library so headless tests can script it.
class Input {
public:
    static constexpr std::int64_t kMousePointerId = -1;
    static constexpr float kStickDeadZone = 0.2f;

    // --- reading ---
    // The mouse (once it has been seen) and every finger that is down or was lifted this frame.
    const std::vector<Pointer>& pointers() const { return pointers_; }
    const Pointer* pointer(std::int64_t id) const;
    // Wheel steps this frame; positive y scrolls the content up (the wheel turned away from the user).
    Vec2 wheel() const { return wheel_; }

    bool keyHeld(Key key) const { return held_.test(index(key)); }
    bool keyPressed(Key key) const { return pressed_.test(index(key)); }
    bool keyReleased(Key key) const { return released_.test(index(key)); }
    // Pressed, or repeated by the keyboard while held: for editing keys (Backspace, arrows in a field).
    bool keyTyped(Key key) const { return pressed_.test(index(key)) || repeated_.test(index(key)); }
    // A reader that acted on this frame's press of `key` takes it, so that readers after it do not act
    // on the same press again (the UI's back button before the game's pause key). Held stays held.
    void consumeKey(Key key) {
        pressed_.reset(index(key));
        repeated_.reset(index(key));
    }

    // UTF-8 text committed this frame (typed characters or the IME's finished conversion).
    const std::string& text() const { return text_; }
    // The IME's text still being composed (shown under the caret, not yet part of the field), and the
    // caret inside it in bytes. Empty when nothing is being composed.
    const std::string& composition() const { return composition_; }
    int compositionCursor() const { return compositionCursor_; }

    // Gamepad sticks inside the unit circle, y up (a stick pushed away from the player points to +y),
    // dead zone already applied. Zero without a gamepad.
    Vec2 leftStick() const { return leftStick_; }
    Vec2 rightStick() const { return rightStick_; }

    // Size of the drawable area in pixels; the UI scales its reference resolution to this.
    Vec2 screenSize() const { return screenSize_; }

    // --- requests from readers to the platform ---
    // An input field with focus asks for text entry each frame it wants it; the platform opens or
    // closes the on-screen keyboard / IME to match and positions candidates near `area`.
    void requestTextInput(const TextInputArea& area) {
        textInputWanted_ = true;
        textInputArea_ = area;
    }
    bool textInputWanted() const { return textInputWanted_; }
    const TextInputArea& textInputArea() const { return textInputArea_; }

    // --- feeding (platform backend or test script) ---
    // Called by App before pollInput: drops lifted fingers, clears the edges, wheel, text and requests.
    void beginFrame();
    void pointerDown(std::int64_t id, PointerSource source, Vec2 position);
    void pointerMove(std::int64_t id, PointerSource source, Vec2 position);
    void pointerUp(std::int64_t id, Vec2 position);
    // Lifts every pointer (window lost focus, touch cancelled).
    void cancelPointers();
    void addWheel(Vec2 steps) { wheel_ += steps; }
    // `repeat`: the keyboard's auto-repeat of a held key.
    void keyDown(Key key, bool repeat = false);
    void keyUp(Key key);
    void releaseAllKeys();
    void commitText(std::string_view utf8);
    void setComposition(std::string_view utf8, int cursor);
    // Raw stick values in [-1, 1] per axis, y up; the dead zone and the unit circle are applied here.
    void setSticks(Vec2 left, Vec2 right);
    void setScreenSize(Vec2 size) { screenSize_ = size; }

    // Convenience for tests: a full tap (down and up) of the mouse at one spot inside this frame.
    void tap(Vec2 position);

private:
    static std::size_t index(Key key) { return static_cast<std::size_t>(key); }
    Pointer& findOrAdd(std::int64_t id, PointerSource source, Vec2 position);

    std::vector<Pointer> pointers_;
    Vec2 wheel_;
    std::bitset<static_cast<std::size_t>(Key::Count)> held_, pressed_, released_, repeated_;
    std::string text_;
    std::string composition_;
    int compositionCursor_ = 0;
    Vec2 leftStick_, rightStick_;
    Vec2 screenSize_{1920.f, 1080.f};
    bool textInputWanted_ = false;
    TextInputArea textInputArea_;
};

}  // namespace engine
