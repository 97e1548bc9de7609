/*
 * Draws a battle's partners, holds them ready and switches between the joined ones. init must come
 * first, since it makes the pool and the candidate list from which the sequence started by
 * initFirst instantiates hidden partners into partnerDic. Joining adds an id to partnerList, whose
 * order gives the indexes selectPartner takes. Lookups go from hero id to component through
 * partnerOf, and a weapon upgrade goes to each partner in partnerDic marked isFollow, shown or
 * hidden.
 */
#include "game/skills/PartnerManager.h"

#include <algorithm>
#include <string>

#include "engine/core/Entity.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/core/Template.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/ui/Joystick.h"
#include "game/abilities/HeroTalentManager.h"
#include "game/skills/Partner.h"
#include "game/tables/DbManager.h"

namespace game {

PartnerManager::PartnerManager()
    : cMonsterList{16, 17, 18}, partnerBaseList{1, 2, 3, 4, 5, 6, 7, 8, 9, 10}, posList(offsetsFor(0)) {}

// Only forgets: the entities, battle, partnerPanel and PartnerPool stay, and init sees to the old
// pool.
void PartnerManager::clearData() {
    curPartnerId = 0;
    partnerList.clear();
    partnerDic.clear();
    moveJoystic = {};
    skillLv = 1;
    abilityLv = 1;
    isEvolution = false;
}

void PartnerManager::init(PartnerBattle& running) {
    // Set before the rest because the hero id and the ground shape are read through it below. The
    // manager does not own it.
    battle = &running;
    clearData();
    told_.clear();
    // A pool left by a battle that ended without the scene reloading goes with its partners.
    if (engine::Entity* old = PartnerPool.get()) old->destroy();
    PartnerPool = engine::World::current().createEntity("PartnerPool")->ref();
    basePartnerList = partnerBaseList;
    std::erase(basePartnerList, battle->heroId());
    posList = offsetsFor(battle->groundShape());
}

void PartnerManager::initFirst() {
    engine::World::current().scheduler().start(prepareSequence(), PartnerPool);
}

// An id leaves the list before it is prepared, so none comes twice, and one that prepare rejects
// still uses up its turn: with one template missing, four partners are made.
engine::Task<> PartnerManager::prepareSequence() {
    for (int n = 0; n < maxPartnerNum && !basePartnerList.empty(); ++n) {
        const int index = engine::World::current().random.range(0, static_cast<int>(basePartnerList.size()));
        const int id = basePartnerList[static_cast<size_t>(index)];
        basePartnerList.erase(basePartnerList.begin() + index);
        prepare(id);
        co_await engine::wait(0.2f);
    }
}

void PartnerManager::prepare(int id) {
    engine::Entity* pool = PartnerPool.get();
    if (pool == nullptr) return;
    if (DbManager::Instance().getHeroDataById(id) == nullptr) {
        reportOnce("伙伴没有英雄数据 id == " + std::to_string(id));
        return;
    }
    const std::string path = "Prefabs/Partner/partner" + std::to_string(id);
    engine::Entity* made =
        engine::Resources::locate(path + ".json") ? engine::Templates::instantiate(path, pool) : nullptr;
    Partner* partner = made != nullptr ? made->getComponent<Partner>() : nullptr;
    if (partner == nullptr || made->find("Cross") == nullptr) {
        reportOnce("伙伴模板缺失或不全 == " + path);
        if (made != nullptr) {
            made->setActive(false);
            made->destroy();
        }
        return;
    }
    made->setName("Partner_" + std::to_string(id));
    partner->setHeroData(id);
    if (const engine::Camera* camera = engine::Camera::main())
        made->setLocalRotation(camera->entity().rotation());
    partnerDic.set(id, made->ref());
    engine::Log::info("partner === {}", id);
    // creatoPartner recognises a waiting partner by its being inactive, so preparation has to end
    // this way.
    made->setActive(false);
}

// An unknown id, a destroyed entity and a missing component all give nullptr. The 0 in
// curPartnerId falls under the first, so with no partner out showPartnerSkill does nothing.
Partner* PartnerManager::partnerOf(int id) const {
    const engine::EntityRef* ref = partnerDic.find(id);
    engine::Entity* e = ref != nullptr ? ref->get() : nullptr;
    return e != nullptr ? e->getComponent<Partner>() : nullptr;
}

void PartnerManager::reportOnce(std::string_view what) {
    if (told_.insert(std::string(what)).second) engine::Log::error("{}", what);
}

void PartnerManager::addFollowLPartner(int id) {
    partnerList.push_back(id);
    if (partnerPanel != nullptr) partnerPanel->addNewPartner(id);
    HeroTalentManager::Instance().addHeroTalent(id);
    // True for the first joining of a battle only, as clearData empties the list.
    if (partnerList.size() == 1) {
        // From now on the right half of the screen belongs to the partner's stick.
        if (engine::Joystick* main = engine::Joystick::find("myJoystick"))
            main->setArea({0.f, 0.f}, {0.5f, 1.f});
        // The second stick waits hidden on the battle screen until there is a partner to steer.
        if (engine::Joystick* second = engine::Joystick::find("Joystick2")) {
            moveJoystic = second->entity().ref();
            second->entity().setActive(true);
        }
    }
}

void PartnerManager::setFalseFollowPartner() {
    for (const auto& [id, ref] : partnerDic) {
        Partner* partner = partnerOf(id);
        // A partner still waiting at its cell stays visible.
        if (partner == nullptr || !partner->isFollow) continue;
        engine::Log::info("setFalseFollowPartner == {}", id);
        partner->entity().setActive(false);
    }
}

void PartnerManager::selectPartner(int index) {
    if (index < 0 || index >= static_cast<int>(partnerList.size())) return;
    // The joined partners are hidden before one is shown, which keeps a single one out. With ids 4
    // and 9 joined in that order, index 1 brings out 9.
    setFalseFollowPartner();
    curPartnerId = partnerList[static_cast<size_t>(index)];
    if (Partner* partner = partnerOf(curPartnerId)) {
        partner->entity().setActive(true);
        partner->setSelect();
    }
}

void PartnerManager::showPartnerSkill() {
    if (Partner* partner = partnerOf(curPartnerId)) partner->playSkill();
}

void PartnerManager::upLvAbility(int lv) {
    abilityLv = lv;
    for (const auto& [id, ref] : partnerDic) {
        Partner* partner = partnerOf(id);
        if (partner != nullptr && partner->isFollow) partner->upLvAbility(lv);
    }
}

void PartnerManager::evolutionAbility() {
    engine::Log::info("evolutionAbility === partnerManager");
    // Set before the loop, because each partner's evolutionAbility ends in AddAbility, which takes
    // the evolved id only when this is true.
    isEvolution = true;
    for (const auto& [id, ref] : partnerDic) {
        Partner* partner = partnerOf(id);
        if (partner != nullptr && partner->isFollow) partner->evolutionAbility();
    }
}

}  // namespace game
