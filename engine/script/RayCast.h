#pragma once
// Picks the body under the mouse pointer: a ray from the active camera
// through the pointer's point in the rendered scene, tested against the
// spheres and boxes of the physics system's bodies with the engine's own
// intersection tests, so it works whether or not the simulation runs.

#include <memory>
#include <set>
#include <vector>

#include "core/Singleton.h"

namespace Vantric {

class Entity;

class RayCast : public Singleton<RayCast> {
public:
    // The nearest hit entity (the earliest body among equal distances), or
    // empty. Hidden entities are skipped; with `excluded`, so are entities
    // whose SimpleDetectScript key is in it or is -999. The hit distance is
    // stored in each hit entity's Transform, in units of the ray direction
    // (camera to the scene point under the pointer).
    // The result keeps the entity alive while the caller holds it.
    std::shared_ptr<Entity> RayCastCall(const std::set<int>* excluded);

    std::vector<std::shared_ptr<Entity>> hits;
    // Held weakly: the entity may go with its scene.
    std::weak_ptr<Entity> lastResult;
};

}  // namespace Vantric
