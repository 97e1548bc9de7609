#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Entity.h"
#include "engine/core/Log.h"
#include "game/battle/BuffManager.h"
#include "game/skills/SpecialBattle.h"
#include "game/skills/SpecialSkillManager.h"
#include "tests/game/battle/WorldFixture.h"

namespace game::testing {

// A monster as its special skills see it, without the rest of a monster: an id, a health share
// the test sets and an entity it can move.
class FakeOwner : public SpecialSkillOwner {
public:
    FakeOwner(engine::Entity& body, int id, bool boss) : body_(body), id_(id), boss_(boss) {}
    int specialOwnerId() const override { return id_; }
    float specialOwnerHpPer() const override { return hpPer; }
    bool specialOwnerIsBoss() const override { return boss_; }
    engine::Entity& specialOwnerEntity() const override { return body_; }
    float hpPer = 1.f;

private:
    engine::Entity& body_;
    int id_;
    bool boss_;
};

// A battle world with the special-attack pools built and the generated pictures readable (a beam's
// strike lasts as long as its strip).
class SpecialWorldTest : public WorldTest {
protected:
    std::vector<std::filesystem::path> resourceRoots() const override {
        return {HORDE_CONTENT_DIR, HORDE_GENERATED_DIR};
    }

    void SetUp() override {
        WorldTest::SetUp();
        pool->CreateSpecialSkillPool();
        BuffManager::Instance().OnDestory();
        body = world().createEntity("monster");
    }

    // One frame, with the manager updated as its living monster does.
    void framesWith(SpecialSkillManager& manager, int n) {
        for (int i = 0; i < n; ++i) {
            frames(1);
            manager.OnUpdate();
        }
    }

    // The handed-out (active) entities of a special-attack pool.
    std::vector<engine::Entity*> active(const std::string& poolName) const {
        std::vector<engine::Entity*> out;
        for (engine::Entity* e : pool->specialSkillPools.at(poolName))
            if (e->activeSelf()) out.push_back(e);
        return out;
    }

    static int linesWith(const engine::LogCapture& log, const std::string& text) {
        int n = 0;
        for (const auto& line : log.lines())
            n += line.find(text) != std::string::npos ? 1 : 0;
        return n;
    }

    static std::vector<int> ids(const SpecialSkillManager& manager) {
        std::vector<int> out;
        for (const auto* list : {&manager.skills, &manager.addSkills})
            for (const auto& s : *list)
                out.push_back(s->id());
        std::sort(out.begin(), out.end());
        return out;
    }

    engine::Entity* body = nullptr;
};

}  // namespace game::testing
