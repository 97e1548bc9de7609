#pragma once

#include <memory>
#include <vector>

class b2World;
class b2Body;

namespace bench {

// The packaged engine (Box2D 2.4) on the battle's workload: `count` dynamic boxes of a monster's size
// on the same disc, each driven towards the hero at a monster's speed, pushing each other.
class Box2dHorde {
public:
    explicit Box2dHorde(int count);
    ~Box2dHorde();
    void step(float dt);

private:
    std::unique_ptr<b2World> world_;
    std::vector<b2Body*> bodies_;
};

}  // namespace bench
