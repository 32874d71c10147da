/*
 * Turns the pointer position and a scene depth into a world-space ray and finds the closest sphere
 * or box it meets. The pointer is unprojected through the inverse camera matrices, and the vector
 * from the camera to that point becomes the direction, left unnormalised. Each candidate body's
 * hit parameter goes into its Transform and the body into hits; a second loop then picks the
 * smallest. The parameters can be compared directly because they share one direction.
 */
#include "script/RayCast.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include <glm/geometric.hpp>
#include <glm/gtc/type_ptr.hpp>
#include <glm/mat4x4.hpp>
#include <glm/matrix.hpp>

#include "core/GameEngine.h"
#include "input/InputSystem.h"
#include "physics/BoxCollider.h"
#include "physics/PhysicsSystem.h"
#include "physics/SphereCollider.h"
#include "render/Camera.h"
#include "render/GeometryArithmetic.h"
#include "render/GraphicsEngine.h"
#include "scene/Entity.h"
#include "scene/Transform.h"
#include "script/SimpleDetectScript.h"

namespace Vantric {

namespace {

// Applies only when a set is passed, even an empty one; with a null set this key excludes nothing.
constexpr int alwaysExcludedKey = -999;

// Solves a*t*t + b*t + c = 0 for the points at distance radius from the centre. The direction need
// not have unit length; t is measured in multiples of it.
bool RaySphere(const glm::vec3& origin, const glm::vec3& direction, const glm::vec3& centre, float radius, float& t)
{
    const glm::vec3 oc = origin - centre;
    const float a = glm::dot(direction, direction);
    const float b = 2.0f * glm::dot(direction, oc);
    const float c = glm::dot(oc, oc) - radius * radius;
    const float discriminant = b * b - 4.0f * a * c;
    if (discriminant < 0.0f) {
        return false;
    }
    float t0 = -b / (2.0f * a);
    float t1 = t0;
    if (discriminant > 0.0f) {
        const float root = std::sqrt(discriminant);
        // Adding the root with the sign of b avoids subtracting nearly equal numbers. For origin
        // (0,0,-5), direction (0,0,1) and a unit sphere at zero: b = -10, c = 24, root = 2, q = 6,
        // so the roots are 6 and 24/6 = 4, and 4 is the entry after the swap.
        const float q = b > 0.0f ? -0.5f * (b + root) : -0.5f * (b - root);
        t0 = q / a;
        t1 = c / q;
    }
    if (t0 > t1) {
        std::swap(t0, t1);
    }
    // A negative near root means the origin is inside the sphere or past it. Inside, the exit
    // point counts; past it, both roots are negative and there is no hit.
    if (t0 < 0.0f) {
        t0 = t1;
        if (t0 < 0.0f) {
            return false;
        }
    }
    t = t0;
    return true;
}

// Entry and exit of the ray across the slab [low, high] of one axis.
std::pair<float, float> Slab(float origin, float inverse, float low, float high)
{
    // A ray running towards lower values meets the high face first: origin 10, inverse -1 and slab
    // [2, 4] give entry 6 and exit 8.
    const float nearFace = inverse < 0.0f ? high : low;
    const float farFace = inverse < 0.0f ? low : high;
    return {(nearFace - origin) * inverse, (farFace - origin) * inverse};
}

// The box is axis-aligned; the actor's rotation plays no part.
bool RayBox(const glm::vec3& origin, const glm::vec3& direction, const glm::vec3& centre,
            const glm::vec3& halfExtents, float& t)
{
    const glm::vec3 low = centre - halfExtents;
    const glm::vec3 high = centre + halfExtents;
    // A zero component gives an infinite inverse. With the origin strictly between the two faces,
    // that slab then spans minus to plus infinity and limits nothing.
    const glm::vec3 inverse = 1.0f / direction;
    auto [entry, exit] = Slab(origin.x, inverse.x, low.x, high.x);
    const auto [entryY, exitY] = Slab(origin.y, inverse.y, low.y, high.y);
    // The ray is in the box only while it is in all slabs at once, so intervals that do not
    // overlap mean a miss.
    if (entry > exitY || entryY > exit) {
        return false;
    }
    entry = std::max(entry, entryY);
    exit = std::min(exit, exitY);
    const auto [entryZ, exitZ] = Slab(origin.z, inverse.z, low.z, high.z);
    if (entry > exitZ || entryZ > exit) {
        return false;
    }
    entry = std::max(entry, entryZ);
    exit = std::min(exit, exitZ);
    // A negative entry puts the origin inside the box, or the box behind it; the sign of the exit
    // tells which.
    t = entry < 0.0f ? exit : entry;
    return t >= 0.0f;
}

glm::vec3 ActorPosition(const RigidBody& body)
{
    return body.actor != nullptr ? Platform::PhysicsWorld::GetGlobalPose(*body.actor).position : glm::vec3(0.0f);
}

bool Excluded(const Entity& entity, const std::set<int>* excluded)
{
    if (excluded == nullptr || !entity.HasComponent<SimpleDetectScript>()) {
        return false;
    }
    const int key = entity.GetComponent<SimpleDetectScript>()->detectionKey;
    return key == alwaysExcludedKey || excluded->contains(key);
}

}  // namespace

std::shared_ptr<Entity> RayCast::RayCastCall(const std::set<int>* excluded)
{
    hits.clear();
    // Cleared before the early return, so a call that cannot cast leaves no older pick behind.
    lastResult.reset();
    const PhysicsSystem* physics = PhysicsSystem::Peek();
    const Camera* camera = GeometryArithmetic::GetInstance()->activeCamera;
    const Platform::Rect client = Platform::GetClientRect(GameEngine::gameWindow);
    if (physics == nullptr || camera == nullptr || client.Width() <= 0 || client.Height() <= 0) {
        return nullptr;
    }

    const InputSystem* input = InputSystem::GetInstance();
    GraphicsEngine* graphics = GraphicsEngine::Peek();
    // Depth rows count from the bottom, the mouse from the top: with height 600, mouseY 0 reads
    // row 599.
    const int row = client.Height() - 1 - input->mouseY;
    // A recent frame's depth, read without waiting for the renderer: the
    // ray through the pointer keeps its direction, only its length follows.
    const float depth = graphics != nullptr ? graphics->RecentSceneDepth(input->mouseX, row) : 1.0f;
    // Maps pixels to -1..1 with y pointing up, and depth 0..1 to -1..1. In a client area 800 wide,
    // mouseX 400 gives x = 0.
    const glm::vec4 device(2.0f * static_cast<float>(input->mouseX) / static_cast<float>(client.Width()) - 1.0f,
                           1.0f - 2.0f * static_cast<float>(input->mouseY) / static_cast<float>(client.Height()),
                           2.0f * depth - 1.0f, 1.0f);
    const glm::mat4 projection = glm::make_mat4(camera->projection.data());
    // glm fills matrices column by column; the row-major view needs the transpose, while the
    // projection is used as loaded.
    const glm::mat4 view = glm::transpose(glm::make_mat4(camera->view.Data()));
    const glm::vec4 unprojected = glm::inverse(projection * view) * device;
    const glm::vec3 point = unprojected.w == 0.0f ? glm::vec3(depth) : glm::vec3(unprojected) / unprojected.w;
    const glm::vec3 origin(camera->position);
    // A parameter of 1 is the unprojected point itself, 0.5 is halfway to it from the camera.
    const glm::vec3 direction = point - origin;

    for (const std::shared_ptr<Entity>& entity : physics->bodies) {
        if (entity->Hidden() || Excluded(*entity, excluded)) {
            continue;
        }
        Transform* transform = entity->GetComponent<Transform>();
        // The selection loop below reads the Transform of each hit without a check, so bodies
        // lacking one must not enter hits.
        if (transform == nullptr) {
            continue;
        }
        float t = 0.0f;
        if (const SphereCollider* sphere = entity->GetComponent<SphereCollider>();
            sphere != nullptr && RaySphere(origin, direction, ActorPosition(*sphere), sphere->radius, t)) {
            transform->hitDistance = t;
            hits.push_back(entity);
        }
        if (const BoxCollider* box = entity->GetComponent<BoxCollider>();
            box != nullptr && RayBox(origin, direction, ActorPosition(*box), box->halfExtents, t)) {
            transform->hitDistance = t;
            hits.push_back(entity);
        }
    }

    float nearest = 0.0f;
    std::shared_ptr<Entity> result;
    for (const std::shared_ptr<Entity>& hit : hits) {
        const float distance = hit->GetComponent<Transform>()->hitDistance;
        if (!result || distance < nearest) {
            result = hit;
            nearest = distance;
        }
    }
    // The list holds owning pointers and would otherwise keep the hit entities alive until the
    // next cast.
    hits.clear();
    if (result) {
        result = result->Owning();
    }
    lastResult = result;
    return result;
}

}  // namespace Vantric
