/*
 * Runs the hero's frame: input becomes movement and heading, then the weapons fire and the buffs
 * advance, and the camera follows once the move is done. The battle must call setPlayerData before
 * update does any work. Damage enters through printPlayerHp, which at zero health stops time and
 * either offers a revive or ends the battle. Speed and maximum health are recomputed from the hero
 * record and the bonuses, so repeated updates do not pile up.
 */
#include "game/battle/Player.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/app/App.h"
#include "engine/core/Log.h"
#include "engine/core/Template.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Animator.h"
#include "engine/render/Camera.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Image.h"
#include "engine/ui/Joystick.h"
#include "game/battle/BattleScreen.h"
#include "game/battle/Bonuses.h"
#include "game/battle/BuffManager.h"
#include "game/battle/GroundEdges.h"
#include "game/battle/StatisticsManager.h"
#include "game/battle/VirtualJoystick.h"
#include "game/battle/gameManager.h"
#include "game/frame/GameEntry.h"
#include "game/frame/GameSettings.h"
#include "game/skills/Partner.h"
#include "game/skills/PartnerManager.h"
#include "game/skills/SkillManager.h"
#include "game/tables/DbManager.h"

namespace game {

namespace {

constexpr float kReviveCoolDown = 60.f;
constexpr float kReviveImmunity = 3.f;
constexpr float kFlashSeconds = 0.2f;
constexpr float kShakeSeconds = 0.3f;
constexpr float kShakeUnits = 0.6f;      // the view's largest swing, in world units
constexpr float kHeavyHitShare = 0.05f;  // a hit taking this share of the health shakes the screen

// Goes through the weak reference each time, so a stick that was destroyed reads as nullptr.
engine::Joystick* joystickOf(engine::EntityRef ref) {
    engine::Entity* e = ref.get();
    return e != nullptr ? e->getComponent<engine::Joystick>() : nullptr;
}

// The raw keyboard axes "Horizontal" and "Vertical" of the desktop build: arrows or WASD, -1 to 1.
engine::Vec2 keyboardAxes() {
    engine::App* app = engine::App::current();
    if (app == nullptr) return {};
    const engine::Input& in = app->input();
    auto held = [&](engine::Key a, engine::Key b) { return in.keyHeld(a) || in.keyHeld(b) ? 1.f : 0.f; };
    // Opposite keys cancel to 0, and a diagonal gives a length above 1, which move evens out.
    return {held(engine::Key::D, engine::Key::Right) - held(engine::Key::A, engine::Key::Left),
            held(engine::Key::W, engine::Key::Up) - held(engine::Key::S, engine::Key::Down)};
}

}  // namespace

void Player::awake() {
    if (engine::Entity* bar = entity().find("Canvas/hpBar")) hpImage = bar->getComponent<engine::Image>();
}

void Player::start() {
    // The sticks live on the battle screen, which the controller makes after the hero woke up.
    if (engine::Joystick* stick = engine::Joystick::find("myJoystick")) {
        moveJoystic = stick->entity().ref();
        // The stick may outlive the hero (scene teardown order): the listeners hold it weakly.
        stick->onMoveStart.add([self = engine::handleOf(*this)] {
            if (Player* hero = self.get()) hero->JoystickMoveStart();
        });
        stick->onMoveEnd.add([self = engine::handleOf(*this)] {
            if (Player* hero = self.get()) hero->JoystickMoveEnd();
        });
    }
    if (engine::Joystick* stick = engine::Joystick::find("Joystick2")) moveJoystic2 = stick->entity().ref();
    if (engine::Camera* camera = engine::Camera::main()) {
        // Measured once from the scene's layout; lateUpdate adds it back to the hero's position
        // every frame.
        cameraOffset = camera->entity().position() - entity().position();
    }
    curHp = maxHp;
    rigidbody2D = entity().getComponent<engine::Rigidbody>();
    box_ = entity().getComponent<engine::BoxCollider>();
}

void Player::JoystickMoveStart() {
    engine::Log::info("111主角开始移动");
    // The controller, not `gm`: the stick may move before the battle has set the hero up.
    if (gameManager* battle = gameManager::Instance; battle != nullptr && !battle->joyDic.contains(0)) {
        battle->joyDic[0] = moveJoystic;
    }
}

void Player::JoystickMoveEnd() {
    engine::Log::info("111主角移动JoystickMoveEnd");
}

void Player::setPlayerData() {
    gm = gameManager::Instance;
    if (engine::Camera* camera = engine::Camera::main())
        entity().setLocalRotation(camera->entity().rotation());

    heroId = gm != nullptr ? gm->heroId : heroId;
    // An id without a record leaves the previous hero data in place.
    if (const HeroClass* record = DbManager::Instance().getHeroDataById(heroId)) heroData = *record;
    curLuck = heroData.luck;

    if (body_ != nullptr) body_->destroy();
    body_ = engine::Templates::instantiate("Prefabs/hero/hero" + std::to_string(heroId), &entity());
    // Both pointers lead into the body just destroyed, and the new one may fail to load, so they
    // are cleared before being looked up again.
    anim = nullptr;
    material = nullptr;
    if (body_ != nullptr) {
        anim = body_->getComponentInChildren<engine::Animator>();
        if (auto* sprite = body_->getComponentInChildren<engine::Sprite>()) {
            material = &sprite->material;
            material->SetInt("_BeAttack", 0);
        }
    }
    dirVec = {1.f, 0.f};

    SkillManager::Instance().setSkillData(heroData.skill);
    SkillManager::Instance().setSkillAdd();
    // Set last, because it opens the gate in update and the hero must be complete by then.
    isBattleStart = true;
}

void Player::update() {
    const engine::Time& time = engine::World::current().time;
    if (time.deltaTime == 0.f || !isBattleStart) return;
    // Counts down in game time and goes on below zero. Since 0 itself still protects, a hero is
    // hurt only after at least one running frame has passed.
    immunityTime -= time.deltaTime;
    // Moving comes first so that the heading and facing are current when the weapons fire.
    move();
    attack();
    BuffManager::Instance().OnUpdate();
}

void Player::lateUpdate() {
    engine::Camera* camera = engine::Camera::main();
    if (camera == nullptr) return;
    camera->entity().setPosition(entity().position() + cameraOffset);
    // A fixed wobble that dies away, not random draws: a seeded battle replays the same.
    shakeTime = std::max(0.f, shakeTime - engine::World::current().time.deltaTime);
    // The swing shrinks with the time left: 0.6 units at 0.3 seconds, 0.3 at 0.15, and exactly 0
    // at the end, which leaves the view at rest.
    const float swing = kShakeUnits * shakeTime / kShakeSeconds;
    camera->viewShake = {swing * std::sin(shakeTime * 90.f), swing * std::cos(shakeTime * 70.f)};
}

// Sources are tried in order, and the next one counts only if the result so far is exactly zero:
// the stick in slot 0, the keyboard except on Android, then the virtual stick's axes.
engine::Vec2 Player::readInput() {
    engine::Vec2 input;
    if (gm != nullptr) {
        if (auto slot = gm->joyDic.find(0); slot != gm->joyDic.end()) {
            curJoystic = slot->second;
            if (engine::Joystick* stick = joystickOf(curJoystic)) input = stick->value();
        }
    }
#if !defined(__ANDROID__)
    if (input == engine::Vec2{}) input = keyboardAxes();
#endif
    if (input == engine::Vec2{}) input = VirtualJoystick::keyboardAxes;
    return input;
}

void Player::move() {
    movement = readInput();
    BuffManager& buffs = BuffManager::Instance();
    isMove = movement != engine::Vec2{} && !buffs.FrozenMove();
    // Reversed before facing and direction are derived, so the hero also looks and aims the way it
    // really walks.
    if (buffs.ReverseMove()) movement = movement * -1.f;
    // Standing still or frozen keeps dirVec and isRight, so weapons go on using the last heading.
    if (!isMove) {
        if (anim != nullptr) anim->SetBool("isRun", false);
        return;
    }
    // Purely vertical movement keeps the facing. Only the body is mirrored, not the hero's entity,
    // so the health bar beside it does not flip.
    if (movement.x != 0.f) {
        isRight = movement.x > 0.f;
        if (body_ != nullptr) body_->setLocalScale({isRight ? 1.f : -1.f, 1.f});
    }
    // Only the direction of the input counts, not its strength: (1, 1) becomes about (0.71, 0.71),
    // and a half-tilted stick moves at full Speed. With Speed 2 and a frame of 0.02 seconds the
    // step is 0.04 units.
    engine::Vec2 direction = movement.normalized();
    float step = engine::World::current().time.deltaTime * Speed;
    entity().setPosition(entity().position() + engine::Vec3(direction * step));
    // Must follow the step, as it corrects the new position to the edges of the current ground
    // shape.
    if (gm != nullptr) GroundEdges::of(gm->curMapDB.newg).keepOn(entity(), box_);
    if (anim != nullptr) anim->SetBool("isRun", true);
    dirVec = direction;
}

void Player::updateSpeed() {
    // The bonus is a fraction of the record's value: a speed of 2 with a bonus of 0.1 gives 2.2.
    Speed = static_cast<float>(heroData.speed * (1.0 + allBonuses(&AbilityDataClass::maximum_speed)));
}

// Current health is left as it is, so a higher maximum makes the bar look emptier: 1000 of 1000
// becomes 1000 of 1250, a fill of 0.8.
void Player::updateMaxHp() {
    maxHp = static_cast<float>(heroData.hp * (1.0 + allBonuses(&AbilityDataClass::maximum_HP)));
    updateHpBar();
}

// Restores one portion per call; the caller sets the pace.
void Player::updateHp() {
    AddHp(static_cast<float>(allBonuses(&AbilityDataClass::restore_HP)));
}

void Player::AddHp(float hpNum) {
    curHp = std::min(curHp + hpNum, maxHp);
    updateHpBar();
}

void Player::updateHpBar() {
    // A maximum of zero would make the division below meaningless.
    if (hpImage == nullptr || maxHp <= 0.f) return;
    hpImage->fillAmount = curHp / maxHp;
    // The bar hangs under the hero in the world, where images are not drawn: its sprite shows the
    // fill by its width.
    engine::Entity& bar = hpImage->entity();
    // A fatal hit can take health below zero; the clamp keeps the bar's width from turning
    // negative and mirroring it.
    bar.setLocalScale({std::clamp(hpImage->fillAmount, 0.f, 1.f), bar.localScale().y});
}

void Player::printPlayerHp(float damage) {
    if (isImmunity || immunityTime >= 0.f) return;
    // The hero died already (the other biters of the step) or the battle is over: one death, one end.
    if (curHp <= 0.f || (gm != nullptr && gm->isGameOver)) return;
    float defence = static_cast<float>(allBonuses(&AbilityDataClass::DEF));
    // Defence is subtracted flat, but a hit costs at least 1: damage 10 against defence 15 with no
    // extra hurt still takes 1.
    float loss = std::max(1.f, damage - defence + BuffManager::Instance().AddHurt());
    curHp -= loss;
    HurtEffect();
    // With a maximum of 1000, a loss of 50 or more shakes the screen.
    if (loss >= kHeavyHitShare * maxHp) ShakeScreen();
    updateHpBar();
    if (curHp > 0.f) return;

    // Time stops before the choice is made, so the battle stands still while the offer is open.
    engine::World::current().time.timeScale = 0.f;
    int adWait = GameEntry::Instance != nullptr ? GameEntry::Instance->GetAdTime() : 0;
    BattleScreen* ui = gm != nullptr ? gm->battleUILogic() : nullptr;
    // The offer needs all three: no wait reported by GetAdTime, the revive cooldown run out, and a
    // screen to show it on. Otherwise the battle is lost at once.
    if (adWait > 0 || reviveTime > 0.f || ui == nullptr) {
        loseBattle();
        return;
    }
    ui->Revive([this] { revive(); }, [this] { loseBattle(); });
}

void Player::loseBattle() {
    if (gm != nullptr) gm->gameOver();
}

void Player::revive() {
    auto& world = engine::World::current();
    // An earlier countdown still running would write to reviveTime alongside the new one.
    world.tweens().kill(reviveTween);
    reviveTime = kReviveCoolDown;
    // Value and duration are both 60 and the easing is linear, so reviveTime falls by one per
    // second and reads as the seconds left. It runs in real time, so pauses count too.
    reviveTween = world.tweens()
                      .value(kReviveCoolDown, 0.f, kReviveCoolDown, [this](float v) { reviveTime = v; })
                      .setEase(engine::Ease::Linear)
                      .setRealtime()
                      .setOwner(entity().ref());
    world.time.timeScale = 1.f;
    curHp = maxHp;
    updateHpBar();
    if (gm != nullptr) {
        gm->skillMonsterNum = 0;
        gm->addSkillNum();
    }
    immunityTime = kReviveImmunity;
}

void Player::levelUp(float soulAmount) {
    if (gm != nullptr) gm->levelUp(soulAmount);
}

void Player::ShakeScreen() {
    // A new heavy hit restarts the shake at full length and does not add to it.
    if (GameSettings::screenShake()) shakeTime = kShakeSeconds;
}

void Player::HurtEffect() {
    if (material == nullptr || !GameSettings::hitFlash()) return;
    material->SetInt("_BeAttack", 1);
    auto& tweens = engine::World::current().tweens();
    // The previous timer is dropped so that its end cannot cut the new flash short: hits at 0 and
    // 0.15 seconds keep the flash on until 0.35.
    tweens.kill(t);
    // The tween serves purely as a timer, hence the empty setter; the work is done on completion.
    t = tweens.value(0.f, 1.f, kFlashSeconds, [](float) {})
            .setEase(engine::Ease::Linear)
            .onComplete([this] { material->SetInt("_BeAttack", 0); })
            .setOwner(entity().ref());
}

void Player::isUpdateSkill(int lv) {
    // Only the exact levels 5, 15 and 25 raise the skill, to 2, 3 and 4, so this has to be called
    // for each level reached. Other levels give 0, which the test below turns away.
    int skillLv = lv == 5 ? 2 : lv == 15 ? 3 : lv == 25 ? 4 : 0;
    // Levels only rise; one raised ahead of the hero (a development run's) is not applied twice.
    if (skillLv <= SkillManager::Instance().skillDataStruct.skillLV) return;
    SkillManager::Instance().upLv(skillLv);
    // The partners' skill level is kept in step with the hero's.
    PartnerManager::Instance().skillLv = skillLv;
}

void Player::playSkill() {
    SkillManager::Instance().playSkill(entity().ref());
    PartnerManager::Instance().showPartnerSkill();
    StatisticsManager::Instance().skillSum += 1;
}

void Player::onCollisionEnter(engine::Entity& other) {
    // A partner joins on first touch; one that already follows is left alone, so repeated contact
    // does not restart it.
    if (!other.compareTag("partner")) return;
    if (auto* partner = other.getComponent<Partner>(); partner != nullptr && !partner->isFollow) {
        partner->setFollow(entity().ref());
    }
}

}  // namespace game
