/*
 * Turns active special attacks into points relative to the hero, appended to the threats passed
 * in. look() rebuilds the list each time and sorts each pooled entity by its components into a
 * beam, a mark or a shot. Shot positions are kept from one look to the next, because a shot's
 * velocity is taken from how far it moved between them.
 */
#include "game/ui/battle/HazardLook.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Entity.h"
#include "game/battle/ObjectPool.h"
#include "game/skills/MapSkillShoe.h"
#include "game/skills/SpecialWeapons.h"
#include "game/ui/battle/AutopilotSteering.h"

namespace game {

namespace {

bool inReach(engine::Vec2 relative) {
    return relative.sqrLength() <= steering::kThreatReach * steering::kThreatReach;
}

}  // namespace

void HazardLook::addBeam(engine::Vec2 hero, float lineY) {
    const float dy = lineY - hero.y;
    if (std::abs(dy) > kBeamReach) return;
    // Points along the line either side: walking along it costs, stepping off it does not.
    threats_.push_back({0.f, dy});
    // Gives x offsets of 1.5, 3 and 4.5 on both sides, seven points with the one above.
    for (int k = 1; k <= kBeamPoints; ++k) {
        const float x = kBeamPointGap * static_cast<float>(k);
        threats_.push_back({x, dy});
        threats_.push_back({-x, dy});
    }
}

void HazardLook::addMark(engine::Vec2 hero, engine::Vec2 mark) {
    // The shoe's footprint: its middle, corners and sides, so that the way out is any way and the way
    // back in is barred.
    for (float fx : {-1.f, 0.f, 1.f}) {
        for (float fy : {-1.f, 0.f, 1.f}) {
            const engine::Vec2 at = mark + engine::Vec2{fx * kMarkHalfWidth, fy * kMarkHalfHeight} - hero;
            // Tested point by point, so a mark partly in reach adds just its near points.
            if (inReach(at)) threats_.push_back(at);
        }
    }
}

void HazardLook::addShot(engine::Vec2 hero, const engine::Entity& shot, float frameSeconds) {
    const engine::Vec2 at = shot.position().xy();
    // Recorded even when out of reach, so that the next look can tell its velocity.
    shots_.emplace_back(&shot, at);
    if (inReach(at - hero)) threats_.push_back(at - hero);
    const auto was = std::find_if(lastShots_.begin(), lastShots_.end(),
                                  [&](const auto& seen) { return seen.first == &shot; });
    // A shot first seen now has no earlier position, and a zero frame time would divide by zero;
    // both add only the current point.
    if (was == lastShots_.end() || frameSeconds <= 0.f) return;
    const engine::Vec2 velocity = (at - was->second) * (1.f / frameSeconds);
    for (int k = 1; k <= kShotLeads; ++k) {
        // A shot that moved 0.2 in 0.02 s flies at 10 units a second, so its points lie 2.5 and 5
        // ahead.
        const engine::Vec2 ahead = at + velocity * (kShotLead * static_cast<float>(k)) - hero;
        if (inReach(ahead)) threats_.push_back(ahead);
    }
}

void HazardLook::look(engine::Vec2 hero, std::span<const engine::Vec2> threats, const ObjectPool* pool,
                      float frameSeconds) {
    // The input must not be a view of this object's own threats(), since a vector cannot be
    // assigned from its own elements.
    threats_.assign(threats.begin(), threats.end());
    shots_.clear();
    if (pool != nullptr) {
        for (const auto& [name, list] : pool->specialSkillPools) {
            for (const engine::Entity* e : list) {
                if (!e->activeInHierarchy()) continue;
                if (const auto* beam = e->getComponent<BeamWeapon>()) {
                    if (beam->playing) addBeam(hero, beam->startPos.y);
                } else if (e->getComponentInChildren<WeaponShoe>(true) != nullptr) {
                    addMark(hero, e->position().xy());
                } else if (e->getComponentInChildren<SpecialWeapon>() != nullptr ||
                           e->getComponentInChildren<SpeedWeapon>() != nullptr) {
                    addShot(hero, *e, frameSeconds);
                }
            }
        }
    }
    // This look's positions become the earlier ones for the next; shots no longer active drop out.
    lastShots_.swap(shots_);
}

}  // namespace game
