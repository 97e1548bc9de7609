#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/EntityRef.h"
#include "engine/core/FrameSystem.h"
#include "engine/core/Input.h"
#include "engine/ui/FocusNavigator.h"
#include "engine/ui/UiLayout.h"
#include "engine/ui/UiRenderer.h"

namespace engine {

class Button;
class InputField;
class Joystick;
class ScrollRect;

// Hands each frame's input to the canvases, the highest sorting order first: a press goes to the
// topmost thing under it that catches pointers (a button, a scroll list, an input field, a
// joystick's area, or any image that blocks), and that pointer then belongs to it until it lifts.
// The focused input field takes the typed text; otherwise the keys and the gamepad move a focus among
// the buttons of the topmost open FocusScope; joysticks no pointer holds follow the keyboard and
// gamepad. It also draws the canvases over the world.
//
// Make it after the window (whose input it reads in the same frame) and keep it as long as the app
// runs frames, added to its systems: it joins the frame renderer's overlays when made and leaves
// them when gone. It reads the app's input and draws through its renderer, never the app itself.
class UiSystem : public FrameSystem {
public:
    // Canvas units a press may wander before it turns into a drag of the list under it.
    static constexpr float kDragThreshold = 12.f;

    UiSystem(Input& input, FrameRenderer& frameRenderer);
    ~UiSystem() override;
    UiSystem(const UiSystem&) = delete;
    UiSystem& operator=(const UiSystem&) = delete;

    void pollInput() override;
    // The pointer pressed on the UI and is held by it: the game should ignore it.
    bool consumed(std::int64_t pointerId) const;
    const FocusNavigator& focus() const { return focus_; }

private:
    struct Capture {
        std::int64_t id = 0;
        float scale = 1.f;  // output pixels per unit of the canvas it began on
        Handle<Button> button;
        Handle<ScrollRect> scroll;
        Handle<InputField> field;
        Handle<Joystick> stick;
        Vec2 start;
        Vec2 last;
        bool dragging = false;
        bool onUi = false;
    };
    struct Hit {
        size_t canvas = 0;
        const UiNode* node = nullptr;
        Vec2 point;  // in that canvas's units
    };

    void layoutCanvases();
    Hit hitAt(Vec2 screenPixel) const;
    void press(const Pointer& p);
    void follow(Capture& c, const Pointer& p, float dt);
    void lift(Capture& c, const Pointer& p);
    void wheel();
    void edit();
    void steerJoysticks();

    Input& input_;
    FrameRenderer& frameRenderer_;
    UiRenderer renderer_;
    std::vector<UiLayout> layouts_;  // topmost first
    size_t layoutCount_ = 0;
    std::vector<Capture> captures_;
    FocusNavigator focus_;
};

}  // namespace engine
