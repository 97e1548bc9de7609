/*
 * Translates SDL key codes and gamepad buttons into the engine's own keys through two stateless
 * switches, so several inputs can share one key. SDL key codes follow the keyboard layout, so
 * letters match what is printed on the keys and not their position.
 */
#include "engine/app/sdl/KeyMap.h"

namespace engine {

std::optional<Key> keyFromSdl(SDL_Keycode code) {
    switch (code) {
        case SDLK_w:
            return Key::W;
        case SDLK_a:
            return Key::A;
        case SDLK_s:
            return Key::S;
        case SDLK_d:
            return Key::D;
        case SDLK_UP:
            return Key::Up;
        case SDLK_DOWN:
            return Key::Down;
        case SDLK_LEFT:
            return Key::Left;
        case SDLK_RIGHT:
            return Key::Right;
        case SDLK_ESCAPE:
            return Key::Escape;
        case SDLK_AC_BACK:
            return Key::Escape;  // Android's back button
        case SDLK_F11:
            return Key::F11;
        // The main and the keypad Enter have separate SDL codes, and both must be listed for
        // either to confirm.
        case SDLK_RETURN:
        case SDLK_KP_ENTER:
            return Key::Enter;
        case SDLK_BACKSPACE:
            return Key::Backspace;
        case SDLK_DELETE:
            return Key::Delete;
        case SDLK_TAB:
            return Key::Tab;
        case SDLK_SPACE:
            return Key::Space;
        case SDLK_HOME:
            return Key::Home;
        case SDLK_END:
            return Key::End;
        case SDLK_PAUSE:
        case SDLK_p:
            return Key::Pause;
        // An unmapped key gives an empty optional, so test the result before dereferencing it.
        default:
            return std::nullopt;
    }
}

// Yields the same keys as the keyboard mapping, so code reading Up or Enter needs no gamepad case.
std::optional<Key> keyFromControllerButton(Uint8 button) {
    switch (button) {
        case SDL_CONTROLLER_BUTTON_DPAD_UP:
            return Key::Up;
        case SDL_CONTROLLER_BUTTON_DPAD_DOWN:
            return Key::Down;
        case SDL_CONTROLLER_BUTTON_DPAD_LEFT:
            return Key::Left;
        case SDL_CONTROLLER_BUTTON_DPAD_RIGHT:
            return Key::Right;
        case SDL_CONTROLLER_BUTTON_A:
            return Key::Enter;
        case SDL_CONTROLLER_BUTTON_B:
        case SDL_CONTROLLER_BUTTON_BACK:
            return Key::Escape;
        // Start matches the keyboard's P and Pause keys.
        case SDL_CONTROLLER_BUTTON_START:
            return Key::Pause;
        default:
            return std::nullopt;
    }
}

}  // namespace engine
