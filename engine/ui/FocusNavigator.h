#pragma once

#include <vector>

#include "engine/core/EntityRef.h"
#include "engine/core/Input.h"
#include "engine/ui/Button.h"
#include "engine/ui/FocusScope.h"
#include "engine/ui/UiLayout.h"

namespace engine {

// Moves a focus among the buttons of the topmost open FocusScope by keys and stick, presses the
// focused one on Enter and the scope's back button on Escape. A step along a scroll list whose next
// rows are out of sight scrolls the list a row and steps on once they are laid out. The frame around the
// focused button is shown once a key or the stick was used, and hidden again by a pointer press. Presses it
// acts on are consumed, so the game does not see them too.
class FocusNavigator {
public:
    static constexpr float kStickThreshold = 0.5f;  // how far the stick is pushed to count as a step
    static constexpr float kRepeatSeconds = 0.35f;  // a held stick steps again after this long

    // `layouts`: this frame's canvases, the topmost first. `dt`: real seconds of the frame.
    void update(Input& input, const std::vector<UiLayout>& layouts, size_t count, float dt);

    Button* focused() const { return focus_.get(); }
    FocusScope* scope() const { return scope_.get(); }

private:
    struct Candidate {
        Button* button = nullptr;
        Vec2 centre;
        Vec2 size;
    };
    void collect(const UiLayout& layout, const Entity& scopeEntity);
    void setFocus(Button* button);
    void step(Vec2 direction);
    Vec2 stickStep(Vec2 stick, float dt);

    Handle<Button> focus_;
    Handle<FocusScope> scope_;
    std::vector<Candidate> candidates_;
    bool showing_ = false;
    Vec2 stickDirection_;
    Vec2 pendingStep_;  // a step waiting for the rows a scroll brought into sight
    float stickHeld_ = 0.f;
};

}  // namespace engine
