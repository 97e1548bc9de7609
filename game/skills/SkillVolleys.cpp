// The skills that rain down or travel: the arrow rain (5), the seeking balls (7) and the sweep (9).
#include "engine/core/Entity.h"
#include "engine/core/World.h"
#include "engine/render/Animator.h"
#include "engine/render/Sprite.h"
#include "game/skills/Skill.h"
#include "game/skills/SkillBattle.h"
#include "game/skills/SkillParts.h"

namespace game {

namespace {

// The arrows lie 5 to 14 units from a point 20 units above the skill, and fall those 20 units.
constexpr float kArrowScatter = 9.f;
constexpr float kArrowGap = 5.f;
constexpr float kArrowHeight = 20.f;
constexpr float kArrowDelay = 0.1f;
constexpr float kArrowFall = 0.25f;
constexpr float kRainBlastDelay = 0.25f;
constexpr float kRainRadius = 12.f;

constexpr float kBallInterval = 0.2f;
constexpr float kBallStay = 1.f;  // then it fades for as long and is hidden
constexpr float kBallFade = 1.f;
// A ball is gone 2 s after its launch (1 s stay, 1 s fade), and launches are 0.2 s apart. Up to 11
// balls therefore finish within these 4 s; raise this value if more are added.
constexpr float kBallsSeconds = 4.f;
constexpr float kBallSearchRadius = 12.f;
// Without a monster near, a ball lands in the rectangle [-47, 47) x [-35, 35) around the hero.
constexpr int kScatterHalfWidth = 47;
constexpr int kScatterHalfHeight = 35;

constexpr float kSweepBehind = 50.f;  // starts this far left of the hero
constexpr float kSweepAhead = 150.f;  // and ends this far right of it
constexpr float kSweepSeconds = 7.f;
constexpr int kSweepDrop = 13;       // the gold bag
constexpr int kSweepDropRolls = 21;  // of the 100 draws 0 to 99, those up to 20 drop it

// A point drawn uniformly inside the circle of `radius` around the origin.
engine::Vec2 insideCircle(float radius) {
    engine::Random& random = engine::World::current().random;
    // Draws from the surrounding square until a point falls inside the circle. About 79 of 100
    // draws do, and the accepted ones are spread evenly over the area, not bunched at the centre.
    while (true) {
        engine::Vec2 p{random.range(-1.f, 1.f), random.range(-1.f, 1.f)};
        if (p.sqrLength() <= 1.f) return p * radius;
    }
}

}  // namespace

// Two sequences run side by side: rainBlast deals the hits and closeAfter ends the skill, so the
// blast may return early without leaving the skill open.
void Skill::startArrowRain() {
    entity().setPosition(originPosition());
    showArrowRain();
    startSequence(rainBlast());
    startSequence(closeAfter(skillDataStruct.ending));
}

void Skill::showArrowRain() {
    engine::Entity* lay = part("arrowLay");
    if (lay == nullptr) return;
    // An earlier fall left the layer 20 units down, so it goes back up before the arrows are
    // scattered.
    lay->setLocalPosition({0.f, 0.f, 0.f});
    for (const auto& arrow : lay->children()) {
        engine::Vec2 p = insideCircle(kArrowScatter);
        float m = p.length();
        // A draw at the exact centre has no direction; the zero vector avoids a division by zero.
        engine::Vec2 u = m > 0.f ? p / m : engine::Vec2{};
        // Pushes each point outwards by the gap. For p = (3, 4), m is 5 and u is (0.6, 0.8), so
        // the arrow starts at (6, 28) and lies at (6, 8) once the layer has dropped by 20.
        arrow->setLocalPosition({u.x * (m + kArrowGap), u.y * (m + kArrowGap) + kArrowHeight, 0.f});
    }
    engine::TweenManager& tweens = engine::World::current().tweens();
    // Two falls must not drive the same layer at once.
    tweens.kill(rainTween_);
    rainTween_ = tweens
                     .value(0.f, -kArrowHeight, kArrowFall,
                            [layer = lay->ref()](float y) {
                                if (engine::Entity* e = layer.get()) e->setLocalPosition({0.f, y, 0.f});
                            })
                     .setDelay(kArrowDelay)
                     .setOwner(lay->ref());
}

engine::Task<> Skill::rainBlast() {
    co_await engine::wait(kRainBlastDelay);
    SkillBattle* b = battle();
    if (b == nullptr) co_return;
    engine::Vec3 origin = originPosition();
    const std::vector<engine::EntityRef>& found = monstersWithin(origin, kRainRadius);
    for (size_t i = 0; i < found.size(); ++i) {
        if (engine::Entity* monster = found[i].get()) b->hitBySkill(*monster, skillDataStruct, origin);
    }
}

// Gives the place of a random monster near the skill's origin. With none in range, or when the
// picked reference is empty, it falls back to a random point around the hero.
engine::Vec3 Skill::getOneMonster() {
    const std::vector<engine::EntityRef>& found = monstersWithin(originPosition(), kBallSearchRadius);
    engine::Random& random = engine::World::current().random;
    if (!found.empty()) {
        int pick = random.range(0, static_cast<int>(found.size()));
        if (engine::Entity* monster = found[static_cast<size_t>(pick)].get()) return monster->position();
    }
    engine::Vec3 hero = heroPosition();
    int a = random.range(-kScatterHalfWidth, kScatterHalfWidth);
    int b = random.range(-kScatterHalfHeight, kScatterHalfHeight);
    return {hero.x + static_cast<float>(a), hero.y + static_cast<float>(b), 0.f};
}

// Launches the balls one after another. Each picks its own landing place at its launch, so later
// balls follow monsters that have moved meanwhile.
engine::Task<> Skill::skill7Eff() {
    engine::TweenManager& tweens = engine::World::current().tweens();
    for (int i = 0; i < kBalls; ++i) {
        if (engine::Entity* ball = part(ballName(i))) {
            ball->setActive(true);
            arm(*ball);
            ball->setPosition(getOneMonster());
            if (auto* anim = ball->getComponent<engine::Animator>()) anim->restartFirstState();
            auto* sprite = ball->getComponent<engine::Sprite>();
            // The previous fade ended at alpha 0, so a reused ball would stay unseen without this.
            if (sprite != nullptr) sprite->alpha = 1.f;
            engine::TweenHandle& fade = ballTweens_[static_cast<size_t>(i)];
            tweens.kill(fade);
            fade = tweens
                       .value(1.f, 0.f, kBallFade,
                              [target = ball->ref(), sprite](float alpha) {
                                  // The sprite is held as a plain pointer, so it is written only
                                  // while the ball's reference is still alive.
                                  if (target.alive() && sprite != nullptr) sprite->alpha = alpha;
                              })
                       .setDelay(kBallStay)
                       .setOwner(ball->ref())
                       .onComplete([target = ball->ref()] {
                           if (engine::Entity* e = target.get()) e->setActive(false);
                       });
        }
        // Outside the check, so a missing ball still takes up its interval and the others keep
        // their rhythm.
        co_await engine::wait(kBallInterval);
    }
}

// Runs on a fixed time of its own and does not wait for skill7Eff to finish.
engine::Task<> Skill::hideBallsAndClose() {
    co_await engine::wait(kBallsSeconds);
    for (int i = 0; i < kBalls; ++i) {
        if (engine::Entity* ball = entity().find(ballName(i))) ball->setActive(false);
    }
    closeSkill();
}

// The hero's place is read once, so the path stays fixed while the hero moves. With the hero at x
// = 10 it runs from -40 to 160, about 28.6 units a second.
void Skill::startSkill9Eff() {
    engine::TweenManager& tweens = engine::World::current().tweens();
    tweens.kill(adTween);
    armSelf();
    engine::Vec3 hero = heroPosition();
    entity().setPosition({hero.x - kSweepBehind, hero.y, 0.f});
    adTween = tweens
                  .value(hero.x - kSweepBehind, hero.x + kSweepAhead, kSweepSeconds,
                         [self = entity().ref()](float x) {
                             if (engine::Entity* e = self.get()) {
                                 // Only x is tweened; y and z are read back each step, so changes
                                 // made to them elsewhere are kept.
                                 engine::Vec3 at = e->position();
                                 e->setPosition({x, at.y, at.z});
                             }
                         })
                  .setOwner(entity().ref());
}

engine::Task<> Skill::sweepEnd() {
    co_await engine::wait(skillDataStruct.ending);
    int roll = engine::World::current().random.range(0, 100);
    SkillBattle* b = battle();
    // The drop lands where the sweep has got to, so the position is read before the skill closes.
    if (roll < kSweepDropRolls && b != nullptr) b->dropPickup(kSweepDrop, entity().position());
    closeSkill();
}

}  // namespace game
