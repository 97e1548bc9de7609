#pragma once

#include "game/abilities/Lightning.h"

namespace engine {
class Animator;
}

namespace game {

// The evolved lightning: each strike replays its animation and shows its side bolts "left" and
// "right" until the next strike follows.
class LightningS : public Lightning {
public:
    engine::Animator* anim = nullptr;  // on the child "rig"

    LightningS();
    void showOtherLight(bool isShow);

protected:
    engine::Task<> Attack() override;
    void followUp() override;
    bool findParts() override;
    void prepareStrike(engine::Vec3 target) override;
};

}  // namespace game
