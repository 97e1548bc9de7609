/*
 * Builds and serves reusable battle entities, with an entity's inactive flag as the sole sign that
 * it is free. Waking registers a build callback with DbManager, which loads templates, then fills
 * the named pools, then the special attack pools; the second step needs the templates found by the
 * first. Requests search a list, make another copy if nothing is free, and mostly turn the result
 * to the camera's rotation. Returning never touches the lists, so an entity keeps its place there.
 * Audio clips are cached separately, by name.
 */
#include "game/battle/ObjectPool.h"

#include <string>

#include "engine/audio/AudioClips.h"
#include "engine/core/Assert.h"
#include "engine/core/Entity.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/core/World.h"
#include "engine/render/RenderBackend.h"
#include "game/battle/EnemyController.h"
#include "game/battle/Prop.h"
#include "game/battle/SkillLinks.h"
#include "game/battle/SpecialLinks.h"
#include "game/battle/WeaponLinks.h"
#include "game/skills/SkillServices.h"
#include "game/skills/SpecialServices.h"
#include "game/tables/DbManager.h"

namespace game {

ObjectPool* ObjectPool::Instance = nullptr;

void ObjectPool::awake() {
    Instance = this;
    WeaponServices::Instance().install(&WeaponLinks::shared());
    SkillServices::Instance().install(&SkillLinks::shared());
    SpecialServices::Instance().install(&SpecialLinks::shared());
    // The entries must be bound before any lookup, because namedPool and loadAllPrefab dereference
    // them without a check.
    for (size_t i = 0; i < kNamedPools.size(); ++i)
        namedPools[i].entry = &kNamedPools[i];
    // The callback captures nothing and reads Instance when it runs, so it acts on the pool that
    // is current then, or does nothing.
    DbManager::Instance().buildPools = [] {
        if (Instance == nullptr) return;
        Instance->loadAllPrefab();
        Instance->initPool();
        Instance->CreateSpecialSkillPool();
    };
}

void ObjectPool::onDestroy() {
    // A pool that is no longer the current one leaves without touching the services, which by then
    // belong to its successor.
    if (Instance != this) return;
    Instance = nullptr;
    WeaponServices::Instance().install(nullptr);
    SkillServices::Instance().install(nullptr);
    SpecialServices::Instance().install(nullptr);
    DbManager::Instance().buildPools = nullptr;
}

void ObjectPool::loadAllPrefab() {
    if (engine::Entity* camera = engine::World::current().find("Main Camera")) mainCamera_ = camera->ref();
    for (const MonsterClass& monster : DbManager::Instance().monsterDB) {
        const std::string path = std::string(kMonsterPathPrefix) + std::to_string(monster.id);
        const engine::EntityDef* loaded = engine::Templates::load(path);
        if (loaded == nullptr) {
            engine::Log::error("create {} is failed", path);
            continue;
        }
        // The template is stored before the loop below because makeMonster looks it up by id. A
        // monster whose template failed gets no list, so GetMonsterObject answers nullptr for it.
        monsterPrePool[monster.id] = loaded;
        auto& list = monsterPool[monster.id];
        list.clear();
        // A start count of zero still leaves an empty list under the id, and the first request
        // then makes the first copy.
        for (int i = monsterStartCount(monster.id, monster.spx); i > 0; --i)
            list.push_back(makeMonster(monster.id));
    }
    propPrefab = engine::Templates::load(kPropPath);
    propPool.clear();
    if (propPrefab != nullptr) fill(*propPrefab, propPool, kPropStartCount);
    for (NamedPool& pool : namedPools)
        pool.prefab = engine::Templates::load(pool.entry->path);
    // Icon numbers run from 1 to kPropIconCount inclusive. A missing picture is left out of the
    // dictionary, so propSprite returns nullptr for it.
    for (int n = 1; n <= kPropIconCount; ++n) {
        const std::string sprite = std::string(kPropSpritePrefix) + std::to_string(n);
        if (engine::Resources::locate(sprite + ".png")) {
            propSpriteDic[n] = sprite;
            // Read now: a pickup first drawn mid-battle would load its picture in that frame.
            engine::RenderBackend::active().image(sprite);
        } else {
            engine::Log::warn("Load Sprite2D/prop{} ==  找不到图片 {}.png", n, sprite);
        }
    }
    engine::Log::info("loadAllPrefab ======== ");
}

void ObjectPool::initPool() {
    engine::Log::info("initPool ======== ");
    for (NamedPool& pool : namedPools) {
        pool.list.clear();
        // A named pool without a template stays empty, and GetObject then returns nullptr for it;
        // handedOut is not reset by a rebuild.
        if (pool.prefab != nullptr) fill(*pool.prefab, pool.list, pool.entry->startCount);
    }
}

void ObjectPool::CreateSpecialSkillPool() {
    specialSkillPools.clear();
    for (const SpecialPoolEntry& entry : kSpecialPools)
        CreateSingleSpecialPool(entry.assetName, entry.startCount);
}

// Appends to the list instead of replacing it, so it serves both the initial fill and growth by
// one. A failed load adds no key, which keeps that name unknown to GetSpecialSkillObj.
bool ObjectPool::CreateSingleSpecialPool(std::string_view assetName, int count) {
    const engine::EntityDef* prefab =
        engine::Templates::load(std::string(kSpecialSkillPathPrefix) + std::string(assetName));
    if (prefab == nullptr) {
        engine::Log::error("create {} is failed", assetName);
        return false;
    }
    auto it = specialSkillPools.find(assetName);
    if (it == specialSkillPools.end())
        it = specialSkillPools.emplace(std::string(assetName), std::vector<engine::Entity*>{}).first;
    fill(*prefab, it->second, count);
    return true;
}

engine::Entity* ObjectPool::grow(const engine::EntityDef& prefab, std::vector<engine::Entity*>& list) {
    engine::Entity* copy = engine::World::current().adopt(engine::buildEntity(prefab), &entity());
    list.push_back(copy);
    return copy;
}

void ObjectPool::fill(const engine::EntityDef& prefab, std::vector<engine::Entity*>& list, int count) {
    for (int i = 0; i < count; ++i) {
        auto copy = engine::buildEntity(prefab);
        copy->setActive(false);  // made asleep: it wakes on its first hand-out
        list.push_back(engine::World::current().adopt(std::move(copy), &entity()));
    }
}

engine::Entity* ObjectPool::makeMonster(int monsterId) {
    // The lookup throws for an id without a template, so callers first make sure that the id has
    // one. The caller must also append the result to the id's list, or it will never be reused.
    auto copy = engine::buildEntity(*monsterPrePool.at(monsterId));
    // Stamped before its first activation wakes it: the copy knows its record from the start.
    if (auto* enemy = copy->getComponent<EnemyController>()) enemy->monsterId = monsterId;
    copy->setActive(false);
    return engine::World::current().adopt(std::move(copy), &entity());
}

// With no pool alive the parent check is skipped and the entity is still put to sleep, so late
// returns during teardown work.
void ObjectPool::ReturnObject(engine::Entity& entity) {
    HORDE_ASSERT(Instance == nullptr || entity.parent() == &Instance->entity());  // not from the pool
    entity.setActive(false);
}

// An entity counts as free until its caller activates it: two requests in a row without an
// activation between them get the same entity. With entities 0 and 2 active out of three, the
// answer is entity 1.
engine::Entity* ObjectPool::firstInactive(const std::vector<engine::Entity*>& list) const {
    for (engine::Entity* e : list) {
        if (!e->activeSelf()) return e;
    }
    return nullptr;
}

engine::Entity* ObjectPool::handOut(const engine::EntityDef* prefab, std::vector<engine::Entity*>& list) {
    engine::Entity* found = firstInactive(list);
    if (found == nullptr) {
        // A missing template matters only when nothing is free; the result is then nullptr.
        if (prefab == nullptr) return nullptr;
        found = grow(*prefab, list);
    }
    // Set on each hand-out, since a reused entity may still carry the rotation of its last use.
    found->setLocalRotation(cameraRotation());
    return found;
}

engine::Entity* ObjectPool::GetObject(std::string_view name) {
    NamedPool* pool = namedPool(name);
    if (pool == nullptr) {
        engine::Log::error("GetObject: 没有名为 {} 的对象池", name);
        return nullptr;
    }
    engine::Entity* found = handOut(pool->prefab, pool->list);
    // Failed requests are not counted.
    if (found != nullptr) ++pool->handedOut;
    return found;
}

engine::Entity* ObjectPool::GetMonsterObject(int monsterId) {
    auto list = monsterPool.find(monsterId);
    if (list == monsterPool.end()) return nullptr;
    engine::Entity* found = firstInactive(list->second);
    if (found == nullptr) list->second.push_back(found = makeMonster(monsterId));
    found->setLocalRotation(cameraRotation());
    return found;
}

engine::Entity* ObjectPool::GetPropObject(int propId) {
    engine::Entity* e = handOut(propPrefab, propPool);
    if (e == nullptr) return nullptr;
    // A reused pickup still holds the id of its last use, so the data is set on every request.
    if (auto* prop = e->getComponent<Prop>()) prop->setData(propId);
    return e;
}

// Unlike the other getters, this one leaves the rotation alone.
engine::Entity* ObjectPool::GetSpecialSkillObj(std::string_view assetName) {
    auto it = specialSkillPools.find(assetName);
    if (it == specialSkillPools.end()) return nullptr;
    if (engine::Entity* free = firstInactive(it->second)) return free;
    if (!CreateSingleSpecialPool(assetName, 1)) return nullptr;
    // The iterator is still valid, as the call above found the same key and pushed one copy to the
    // end of this very list.
    return it->second.back();
}

void ObjectPool::AllReturnObject() {
    // Walks the children instead of the lists, which covers all kinds of pool in one pass.
    for (const auto& child : entity().children()) {
        if (child->activeSelf()) child->setActive(false);
    }
}

void ObjectPool::AllReturnObjectAbility(int id) {
    const char* name = weaponPoolName(id);
    // The null test must come first, because a string_view cannot be built from a null pointer. An
    // ability without a pool is ignored.
    NamedPool* pool = name != nullptr ? namedPool(name) : nullptr;
    if (pool == nullptr) return;
    for (engine::Entity* e : pool->list) {
        if (!e->activeSelf()) continue;
        e->setLocalRotation(cameraRotation());
        e->setActive(false);
    }
}

const std::string* ObjectPool::propSprite(int n) const {
    auto it = propSpriteDic.find(n);
    // The pointer leads into the map itself, so it holds only while that entry exists.
    return it != propSpriteDic.end() ? &it->second : nullptr;
}

// Loads on first request and answers from the cache afterwards. A failure is not remembered, so
// the next request tries the load again.
std::shared_ptr<const engine::AudioClip> ObjectPool::GetAudioClip(std::string_view audioName) {
    if (auto it = audioPools.find(audioName); it != audioPools.end()) return it->second;
    if (!CreateSingleAudioPool(audioName)) return nullptr;
    return audioPools.find(audioName)->second;
}

bool ObjectPool::CreateSingleAudioPool(std::string_view audioName) {
    auto clip = engine::AudioClips::load(std::string(kMusicPrefix) + std::string(audioName));
    if (!clip) {
        engine::Log::error("create {} is failed", audioName);
        return false;
    }
    audioPools.insert_or_assign(std::string(audioName), std::move(clip));
    return true;
}

void ObjectPool::CreateAudioPool() {
    // Drops the cache's share of each clip; a clip still held elsewhere lives on. Clips other than
    // the one below are loaded when first asked for.
    audioPools.clear();
    CreateSingleAudioPool("main");
}

ObjectPool::NamedPool* ObjectPool::namedPool(std::string_view name) {
    for (NamedPool& pool : namedPools) {
        if (pool.entry->name == name) return &pool;
    }
    return nullptr;
}

// Zero until loadAllPrefab has found the camera, and again once that camera is gone.
float ObjectPool::cameraRotation() const {
    const engine::Entity* camera = mainCamera_.get();
    return camera != nullptr ? camera->rotation() : 0.f;
}

}  // namespace game
