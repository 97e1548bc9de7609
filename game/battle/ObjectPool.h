#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/audio/AudioChannel.h"
#include "engine/core/Component.h"
#include "engine/core/EntityRef.h"
#include "engine/core/Template.h"
#include "game/battle/AssetPaths.h"

namespace game {

// Every short-lived battle entity, kept for reuse as children of the pool's entity: weapons and their
// evolved forms, damage numbers, hurt effects, monsters by id, pickups and special attacks. Returning an
// entity only deactivates it; a request hands out the first inactive entity of its list (in creation
// order) or makes one more when all are busy, so lists only grow during a battle. Handed-out entities
// come back inactive: the caller positions and activates them.
class ObjectPool : public engine::Component {
public:
    static ObjectPool* Instance;

    struct NamedPool {
        const NamedPoolEntry* entry = nullptr;
        const engine::EntityDef* prefab = nullptr;  // nullptr when its template failed to load
        std::vector<engine::Entity*> list;
        uint64_t handedOut = 0;  // requests answered: the benchmarks count shots by it
    };

    std::map<int, std::string> propSpriteDic;                // icon number to sprite asset path
    std::map<int, const engine::EntityDef*> monsterPrePool;  // monster id to its template
    std::map<int, std::vector<engine::Entity*>> monsterPool;
    const engine::EntityDef* propPrefab = nullptr;
    std::vector<engine::Entity*> propPool;
    std::array<NamedPool, kNamedPools.size()> namedPools;
    std::map<std::string, std::vector<engine::Entity*>, std::less<>> specialSkillPools;
    std::map<std::string, std::shared_ptr<const engine::AudioClip>, std::less<>> audioPools;

    void awake() override;
    void onDestroy() override;

    void loadAllPrefab();
    void initPool();
    void CreateSpecialSkillPool();
    bool CreateSingleSpecialPool(std::string_view assetName, int count);

    engine::Entity* GetObject(std::string_view name);
    engine::Entity* GetMonsterObject(int monsterId);
    engine::Entity* GetPropObject(int propId);
    engine::Entity* GetSpecialSkillObj(std::string_view assetName);
    // Only what a pool handed out comes back (a child of the pool's entity, while a pool exists).
    static void ReturnObject(engine::Entity& entity);
    static void Release(engine::Entity* entity) {
        if (entity != nullptr) ReturnObject(*entity);
    }
    void AllReturnObject();
    void AllReturnObjectAbility(int id);

    // The sprite asset path of a pickup icon, or nullptr when it did not load.
    const std::string* propSprite(int n) const;

    std::shared_ptr<const engine::AudioClip> GetAudioClip(std::string_view audioName);
    bool CreateSingleAudioPool(std::string_view audioName);
    void CreateAudioPool();

    // The named pool's list, or nullptr for a name GetObject does not accept.
    NamedPool* namedPool(std::string_view name);

private:
    // A new child copy of the template, appended to the list; it starts as the template says.
    engine::Entity* grow(const engine::EntityDef& prefab, std::vector<engine::Entity*>& list);
    void fill(const engine::EntityDef& prefab, std::vector<engine::Entity*>& list, int count);
    // A monster copy that knows its monster id, inactive, appended to nothing yet.
    engine::Entity* makeMonster(int monsterId);
    engine::Entity* firstInactive(const std::vector<engine::Entity*>& list) const;
    // The first inactive entity of the list, growing it from the template when all are busy.
    engine::Entity* handOut(const engine::EntityDef* prefab, std::vector<engine::Entity*>& list);
    float cameraRotation() const;

    engine::EntityRef mainCamera_;
};

}  // namespace game
