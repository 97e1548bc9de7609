#pragma once

#include "engine/core/Component.h"
#include "engine/core/EntityRef.h"

namespace game {

// A partner waiting on the map or following the hero. Stand-in: following, firing and steering come
// with the partner issue; until then joining only records the hero.
class Partner : public engine::Component {
public:
    bool isFollow = false;
    engine::EntityRef TargetTF;
    engine::EntityRef skillObj;  // the partner's skill entity, or none when its hero has no skill

    void setFollow(engine::EntityRef curTarget) {
        TargetTF = curTarget;
        isFollow = true;
    }
};

}  // namespace game
