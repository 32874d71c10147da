#pragma once
// Emits textured billboard particles from an emitter on its entity: a fixed
// pool of particles that live for a random time, travel along a direction
// chosen by the emitter's rule from a position chosen by its spawn shape,
// fade in, shrink to nothing and are spawned again. Simulation and drawing
// run in one callable of the renderer's Particle2DDraw list; emissive
// systems draw before the bloom blur and so glow.

#include <array>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "core/Texture.h"
#include "render/ParticleBatch.h"
#include "scene/Component.h"

namespace Vantric {

class Shader;

struct Particle {
    virtual ~Particle() = default;

    // Restarts the particle at a new spawn position with a new direction,
    // speed and lifetime (rand() reduced to [0, 32767]).
    void Spawn(const std::array<float, 4>& startingColour);
    // Ages and moves the particle by dt (already limited) and updates its scale.
    void Step(float dt, const std::array<float, 4>& startingColour);

    glm::vec4 position{0.0f};
    glm::vec4 startScale{0.0f};
    glm::vec4 scale{0.0f};
    glm::vec4 direction{0.0f};
    glm::vec3 colour{1.0f};
    float alpha = 0.0f;
    float age = 0.0f;
    float lifetime = 0.0f;
    float speed = 0.0f;
    float fadeRate = 2.0f;
    glm::vec4 spawnPosition{0.0f};
    int spawnShape = 0;
    int directionRule = 1;
    glm::vec3 emitterAngles{0.0f};  // radians
    glm::vec4 emitterDirection{0.0f, 0.0f, 1.0f, 0.0f};
    float circleRadius = 1.0f;
    glm::vec3 cubeHalfExtents{1.0f};
    float coneRadius = 1.0f;
    glm::vec3 commonPoint{0.0f, 1.0f, 0.0f};
    float minSpeed = 0.5f, maxSpeed = 2.0f, minLifetime = 1.0f, maxLifetime = 2.0f;
    bool randomColour = false;
};

struct Particle2D : Particle {
    std::shared_ptr<Texture> texture;
};

class ParticleSystem : public Component {
public:
    static constexpr int poolReserve = 300;
    static constexpr const char* fallbackTexture = "Test2DParticle.dds";

    explicit ParticleSystem(const std::string& resourceFile = {});
    ~ParticleSystem() override;

    void DrawInspector() override;
    void Deserialize(const rapidjson::Value& value) override;
    void Serialize(JSONWriter::Writer& writer) override;

    // Subscribes or unsubscribes the draw callable; `kind` is kept for the
    // callers' signature (only billboards are drawn).
    void SetDisplayed(int kind, bool show);
    // Resizes the pool to the amount, loads the texture and spawns every particle.
    void Reload();
    // The z axis rotated by the emitter angles.
    void UpdateEmitterDirection();
    // The mesh-particle mode: each particle drawn as the engine's sphere
    // with the lighting program. Nothing in the game switches it on.
    void SetMeshParticles(bool on);

    // Draw callables.
    void Draw(Shader& shader, bool glowPass);
    void DrawMeshParticles(Shader& shader);

    std::pair<int, int> litSubscription{-1, -1};
    std::pair<int, int> particleSubscription{-1, -1};
    int particleKind = 4;
    bool displayed = false;
    int resourcePathChoice = 0;
    bool meshParticles = false;
    std::string resourceFile = fallbackTexture;
    std::vector<std::unique_ptr<Particle2D>> pool;
    int amount = 10;
    int spawnShape = 0;
    int directionRule = 1;
    glm::vec3 emitterOffset{0.0f};
    glm::vec3 emitterAnglesDegrees{0.0f};
    glm::vec4 emitterDirection{0.0f, 0.0f, 1.0f, 0.0f};
    float circleRadius = 1.0f;
    glm::vec3 cubeHalfExtents{1.0f};
    float coneRadius = 1.0f;
    glm::vec3 commonPoint{0.0f, 1.0f, 0.0f};
    float minSpeed = 0.5f, maxSpeed = 1.0f;
    float minLifetime = 1.0f, maxLifetime = 2.0f;
    glm::vec3 startingScale{0.2f, 0.2f, 0.0f};
    bool randomStartingColour = false;
    std::array<float, 4> startingColour{1.0f, 0.0f, 0.0f, 0.0f};
    std::shared_ptr<Texture> texture = std::make_shared<Texture>();
    bool emissive = false;
    ParticleBatch batch{poolReserve};

    // Particles drawn in the last frame (for tests and profiling).
    int drawnLastPass = 0;

private:
    glm::vec3 EmitterOrigin() const;
    // The instance data of every visible particle, in pool order.
    void FillBatch(const glm::vec3& origin);
    void LoadTexture();
};

}  // namespace Vantric
