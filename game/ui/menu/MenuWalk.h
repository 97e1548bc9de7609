#pragma once

#include <chrono>
#include <functional>
#include <string>

#include "engine/core/FrameSystem.h"

namespace engine {
class Input;
}

namespace game {

// Walks the menus of an off-screen run as a player would, by the screens' own buttons: names the
// player when asked (typed through the text input), looks at the talents, the portraits, the
// collection, the achievements, the ranking, the settings and the mail, chooses the first owned
// hero and the first unlocked map, leaves the battle (which the battle autopilot plays) through the
// end panel once its report was answered, and stops when the main screen is back showing the gold the
// server reported. Each screen is photographed once on the way.
class MenuWalk : public engine::FrameSystem {
public:
    enum class Step { Main, Name, Talents, Records, Hero, Map, Battle, Leaving, Back, Done, Failed };
    static constexpr double kStepSeconds = 60.0;  // real seconds one step may wait
    static constexpr const char* kName = "荒原行者";

    // `shoot(name)` takes a picture of this frame; `idle()` says no request is on its way.
    MenuWalk(engine::Input& input, std::function<void(const std::string&)> shoot, std::function<bool()> idle);

    // Called once the battle is over and its report answered, before the walk leaves it.
    std::function<void()> onBattleOver;

    void pollInput() override;
    Step step() const { return step_; }
    bool finished() const { return step_ == Step::Done || step_ == Step::Failed; }
    int goldBefore() const { return goldBefore_; }
    int goldAfter() const { return goldAfter_; }

private:
    void advance();
    void go(Step next);
    // Counts the frames a screen has been settled; true once its picture is taken.
    bool photographed(const char* name);

    engine::Input& input_;
    std::function<void(const std::string&)> shoot_;
    std::function<bool()> idle_;
    Step step_ = Step::Main;
    std::chrono::steady_clock::time_point since_ = std::chrono::steady_clock::now();
    int settle_ = 0;  // frames a screen is given to draw before its picture
    bool typed_ = false;
    size_t record_ = 0;  // which of the record screens is being looked at
    int goldBefore_ = 0;
    int goldAfter_ = 0;
};

}  // namespace game
