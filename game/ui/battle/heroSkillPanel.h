#pragma once

#include "engine/core/Component.h"
#include "engine/core/EntityRef.h"
#include "engine/core/Sequence.h"
#include "engine/ui/Image.h"

namespace game {

// The special-skill banner: each time it is shown it takes the picture of the hero's skill and hides
// itself after two seconds of game time (a pause holds it on screen).
class heroSkillPanel : public engine::Component {
public:
    static constexpr float kShowSeconds = 2.f;

    engine::Handle<engine::Image> image;  // the child "image"

    void awake() override;
    void onEnable() override;

private:
    engine::Task<> hideLater();
};

}  // namespace game
