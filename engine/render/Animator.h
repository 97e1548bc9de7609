#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"

namespace engine {

class RenderBackend;
class Sprite;

// Plays frame strips on the Sprite of its entity. Described in templates:
//   "states": ["idle", "run", "die"]                    the first one plays at start
//   "clips":  ["Sprite2D/X/idle", "Sprite2D/X/run", ...] one strip per state
//   "fps":    [8, 10, 8]                                optional; else the strip's own rate
//   "once":   ["die"]                                   states that hold their last frame
//   "triggers": ["die>die"]                             trigger name > state
//   "bools":  ["isRun>run|idle"]                        bool > state when true | when false
//   "exits":  ["strike>idle"]                           a once state > the state after its last frame
// Bool rules switch only between their own two states, so a trigger state (death) is not undone
// by a later bool. The description is read on first use, so code may add the component and fill
// the fields afterwards; a broken description is logged once and the animator stays still.
class Animator : public Component {
public:
    std::vector<std::string> states;
    std::vector<std::string> clips;
    std::vector<float> fps;
    std::vector<std::string> once;
    std::vector<std::string> triggers;
    std::vector<std::string> bools;
    std::vector<std::string> exits;
    float speed = 1.f;

    void awake() override;
    void update() override;

    void SetTrigger(std::string_view name);
    void SetBool(std::string_view name, bool value);
    bool GetBool(std::string_view name) const;
    // Starts a state from its first frame; false when there is no such state.
    bool Play(std::string_view state);
    // The freeze uses this: back to the first frame of the first state.
    void restartFirstState();
    const std::string& currentState() const;
    int currentFrame() const { return frame_; }
    bool valid();

private:
    struct State {
        std::string name;
        std::string clip;
        float fps = 0.f;
        bool loop = true;
        int exit = -1;  // for a once state: where it goes when its last frame is over
        // The strip's frame count and rate, read from the backend that `metaFrom` names: a frame must not
        // look the picture up by its path.
        const RenderBackend* metaFrom = nullptr;
        int stripFrames = 1;
        float stripFps = 0.f;
    };
    struct BoolRule {
        std::string param;
        int whenTrue = -1;
        int whenFalse = -1;
    };
    // Reads the description once; false when it is broken.
    bool ready();
    bool build();
    int stateIndex(std::string_view name) const;
    void enter(int index);
    void applyFrame();
    const State& stripRead(State& s);

    std::vector<State> states_;
    std::map<std::string, int, std::less<>> triggerTargets_;
    std::vector<BoolRule> boolRules_;
    std::map<std::string, bool, std::less<>> boolValues_;
    enum class Build : uint8_t { NotYet, Ok, Broken };
    Build build_ = Build::NotYet;
    int current_ = -1;
    float time_ = 0.f;
    int frame_ = 0;
    Sprite* sprite_ = nullptr;  // of its entity, once found (components leave only with their entity)
};

}  // namespace engine
