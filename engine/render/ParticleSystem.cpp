#include "render/ParticleSystem.h"

#include <GL/glew.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "core/GameEngine.h"
#include "core/JSONFile.h"
#include "core/Log.h"
#include "core/ResourceManager.h"
#include "render/Camera.h"
#include "render/DrawCounter.h"
#include "render/GeometryArithmetic.h"
#include "render/GraphicsEngine.h"
#include "render/ModelManager.h"
#include "render/Shader.h"
#include "scene/Entity.h"
#include "scene/Transform.h"

namespace Vantric {

namespace {

constexpr float degreesToRadians = 0.017453292f;

// rand() reduced to the range [0, 32767] the emitter's formulas assume.
float Rand() { return static_cast<float>(std::rand() % 32768); }

glm::vec3 RotateZYX(glm::vec3 v, const glm::vec3& angles)
{
    const float cz = std::cos(angles.z), sz = std::sin(angles.z);
    v = {cz * v.x - sz * v.y, sz * v.x + cz * v.y, v.z};
    const float cy = std::cos(angles.y), sy = std::sin(angles.y);
    v = {cy * v.x + sy * v.z, v.y, -sy * v.x + cy * v.z};
    const float cx = std::cos(angles.x), sx = std::sin(angles.x);
    v = {v.x, cx * v.y - sx * v.z, sx * v.y + cx * v.z};
    return v;
}

// A random point of the disk of `radius` in the xy plane, rotated by the angles.
glm::vec3 DiskOffset(float radius, const glm::vec3& angles)
{
    const float a = (Rand() / 163.835f - 100.0f) * 0.1f;
    const float b = (Rand() / 163.835f - 100.0f) * 0.1f;
    glm::vec3 v(b, a, 0.0f);
    const float length = std::sqrt(v.x * v.x + v.y * v.y);
    if (length > 0.0f) {
        v /= length;
    }
    v *= Rand() / (32767.0f / radius);
    return RotateZYX(v, angles);
}

}  // namespace

// ---- Particles -------------------------------------------------------------

void Particle::Spawn(const std::array<float, 4>& startingColour)
{
    age = 0.0f;
    position = glm::vec4(0.0f);
    speed = minSpeed + Rand() / (32767.0f / (maxSpeed - minSpeed));
    lifetime = minLifetime + Rand() / (32767.0f / (maxLifetime - minLifetime));
    for (int i = 0; i < 3; ++i) {
        colour[i] = randomColour ? Rand() / 32767.0f : startingColour[i];
    }
    alpha = 0.0f;

    switch (spawnShape) {
    case 1: spawnPosition = glm::vec4(DiskOffset(circleRadius, emitterAngles), 0.0f); break;
    case 2: {
        glm::vec3 p;
        for (int i = 0; i < 3; ++i) {
            const float h = cubeHalfExtents[i];
            p[i] = Rand() / (32767.0f / (2.0f * h)) - h;
        }
        spawnPosition = glm::vec4(p, 0.0f);
        break;
    }
    default: spawnPosition = glm::vec4(0.0f); break;
    }

    switch (directionRule) {
    case 0: {
        const float z = Rand() / 16383.5f - 1.0f;
        const float y = Rand() / 16383.5f - 1.0f;
        const float x = Rand() / 16383.5f - 1.0f;
        direction = {x, y, z, 0.0f};
        break;
    }
    case 2: direction = glm::vec4(DiskOffset(coneRadius, emitterAngles), 0.0f) + emitterDirection; break;
    case 3: direction = glm::vec4(commonPoint, 0.0f) - spawnPosition; break;
    default: direction = emitterDirection; break;
    }
    float length = std::sqrt(direction.x * direction.x + direction.y * direction.y + direction.z * direction.z +
                             direction.w * direction.w);
    if (!(length > 0.0f) || !std::isfinite(length)) {
        // A common point at the spawn position (or a zero emitter direction):
        // a fixed direction instead of a division by zero.
        direction = emitterDirection;
        length = std::sqrt(direction.x * direction.x + direction.y * direction.y + direction.z * direction.z);
        if (!(length > 0.0f) || !std::isfinite(length)) {
            direction = {0.0f, 1.0f, 0.0f, 0.0f};
            length = 1.0f;
        }
    }
    direction /= length;
}

void Particle::Step(float dt, const std::array<float, 4>& startingColour)
{
    if (age >= lifetime) {
        Spawn(startingColour);
    } else {
        age += dt;
    }
    position += speed * direction * dt;
    alpha += dt * fadeRate;
    scale = (lifetime > 0.0f ? 1.0f - age / lifetime : 0.0f) * startScale;
}

// ---- System ----------------------------------------------------------------

ParticleSystem::ParticleSystem(const std::string& file) : Component(true)
{
    name = "ParticleSystem";
    resourceFile = file.empty() ? fallbackTexture : file;
    pool.reserve(poolReserve);
    UpdateEmitterDirection();
    Reload();
    GraphicsEngine::GetInstance()->Particle2DDraw.Subscribe(
        [this](Shader& shader, bool glowPass) { Draw(shader, glowPass); }, particleSubscription.first,
        particleSubscription.second);
    displayed = true;
}

ParticleSystem::~ParticleSystem()
{
    SetDisplayed(particleKind, false);
    pool.clear();
    texture.reset();
}

void ParticleSystem::SetDisplayed(int kind, bool show)
{
    (void)kind;
    if (show == displayed) {
        return;
    }
    displayed = show;
    GraphicsEngine* graphics = show ? GraphicsEngine::GetInstance() : GraphicsEngine::Peek();
    if (graphics == nullptr) {
        return;
    }
    if (show) {
        graphics->Particle2DDraw.Subscribe([this](Shader& shader, bool glowPass) { Draw(shader, glowPass); },
                                           particleSubscription.first, particleSubscription.second);
        if (meshParticles) {
            graphics->LitDraw.Subscribe([this](Shader& shader) { DrawMeshParticles(shader); },
                                        litSubscription.first, litSubscription.second);
        }
    } else {
        graphics->Particle2DDraw.Unsubscribe(particleSubscription.first, particleSubscription.second);
        particleSubscription.first = -1;
        if (litSubscription.first >= 0) {
            graphics->LitDraw.Unsubscribe(litSubscription.first, litSubscription.second);
            litSubscription.first = -1;
        }
    }
}

void ParticleSystem::SetMeshParticles(bool on)
{
    if (on == meshParticles) {
        return;
    }
    const bool wasDisplayed = displayed;
    SetDisplayed(particleKind, false);
    meshParticles = on;
    SetDisplayed(particleKind, wasDisplayed);
}

void ParticleSystem::UpdateEmitterDirection()
{
    const float rx = emitterAnglesDegrees.x * degreesToRadians;
    const float ry = emitterAnglesDegrees.y * degreesToRadians;
    emitterDirection = {std::sin(ry), -std::sin(rx) * std::cos(ry), std::cos(rx) * std::cos(ry), 0.0f};
}

void ParticleSystem::LoadTexture()
{
    const std::string folder =
        ResourceManager::GetFolder(resourceFile.find("_Engine") != std::string::npos ? ResourceFolder::EngineTextures : ResourceFolder::GameTextures);
    ResourceManager* resources = ResourceManager::GetInstance();
    texture = std::make_shared<Texture>();
    const bool loaded = resources->LoadTexture(texture, folder + resourceFile, nullptr);
    if (!loaded) {
        resourceFile = fallbackTexture;
    }
    if (glGenVertexArrays != nullptr) {
        resources->LoadUploadedTexture(texture, folder + resourceFile);
    } else if (!loaded) {
        resources->LoadTexture(texture, folder + resourceFile, nullptr);
    }
}

void ParticleSystem::Reload()
{
    if (const int clamped = std::clamp(amount, 0, poolReserve); clamped != amount) {
        Log::Engine().error("Particle amount {} is out of range; {} is used.", amount, clamped);
        amount = clamped;
    }
    while (static_cast<int>(pool.size()) > amount) {
        pool.pop_back();
    }
    while (static_cast<int>(pool.size()) < amount) {
        pool.push_back(std::make_unique<Particle2D>());
    }
    LoadTexture();
    const glm::vec3 anglesRadians = emitterAnglesDegrees * degreesToRadians;
    for (auto& particle : pool) {
        particle->texture = texture;
        particle->spawnShape = spawnShape;
        particle->directionRule = directionRule;
        particle->emitterAngles = anglesRadians;
        particle->emitterDirection = emitterDirection;
        particle->circleRadius = circleRadius;
        particle->cubeHalfExtents = cubeHalfExtents;
        particle->coneRadius = coneRadius;
        particle->commonPoint = commonPoint;
        particle->minSpeed = minSpeed;
        particle->maxSpeed = maxSpeed;
        particle->minLifetime = minLifetime;
        particle->maxLifetime = maxLifetime;
        particle->randomColour = randomStartingColour;
        particle->startScale = glm::vec4(startingScale, 0.0f);
        particle->Spawn(startingColour);
    }
}

glm::vec3 ParticleSystem::EmitterOrigin() const
{
    glm::vec3 origin(0.0f);
    if (owner) {
        if (const Transform* transform = owner->GetComponent<Transform>()) {
            origin = transform->position;
        }
    }
    return origin + emitterOffset;
}

void ParticleSystem::Draw(Shader& shader, bool glowPass)
{
    if (glowPass != emissive || meshParticles) {
        return;
    }
    const float dt = GameEngine::GetInstance()->CappedDeltaTime();
    for (auto& particle : pool) {
        particle->Step(dt, startingColour);
    }
    drawnLastPass = 0;
    const Camera* camera = GeometryArithmetic::GetInstance()->activeCamera;
    if (camera == nullptr || !batch.Ready()) {
        return;  // simulated, but there is no viewpoint or context to draw with
    }
    FillBatch(EmitterOrigin());
    if (batch.Count() == 0) {
        return;
    }
    shader.SetMatrix("view", camera->view);
    shader.SetMatrix("projection", camera->projection.data(), false);
    glBindTexture(GL_TEXTURE_2D, texture ? texture->glId : 0);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    batch.Draw();
    glDisable(GL_BLEND);
    glEnable(GL_CULL_FACE);
    drawnLastPass = batch.Count();
    if (glowPass) {
        GraphicsEngine::GetInstance()->NoteGlow(batch.Low(), batch.High());
    }
}

void ParticleSystem::FillBatch(const glm::vec3& origin)
{
    batch.Clear();
    for (const auto& particle : pool) {
        if (particle->alpha <= GraphicsEngine::invisibleAlpha || particle->scale.x == 0.0f ||
            particle->scale.y == 0.0f) {
            continue;
        }
        const glm::vec3 centre = origin + glm::vec3(particle->spawnPosition) + glm::vec3(particle->position);
        batch.Add(centre, {particle->scale.x, particle->scale.y}, glm::vec4(particle->colour, particle->alpha));
    }
}

// The mode nothing in the game switches on: each particle as the engine's
// sphere, lit, with the particle texture as its diffuse map.
void ParticleSystem::DrawMeshParticles(Shader& shader)
{
    const std::string folder = ResourceManager::GetFolder(ResourceFolder::EngineModels);
    ModelData* sphere = ModelManager::GetInstance()->GetModel(folder + "sphere.obj", folder);
    const glm::vec3 origin = EmitterOrigin();
    const float dt = GameEngine::GetInstance()->CappedDeltaTime();
    const Camera* camera = GeometryArithmetic::GetInstance()->activeCamera;
    drawnLastPass = 0;
    for (auto& particle : pool) {
        particle->Step(dt, startingColour);
        if (sphere == nullptr || sphere->meshes == nullptr || camera == nullptr) {
            continue;
        }
        const glm::vec3 centre = origin + glm::vec3(particle->spawnPosition) + glm::vec3(particle->position);
        Matrix4 model;
        model(0, 0) = particle->scale.x;
        model(1, 1) = particle->scale.y;
        model(2, 2) = particle->scale.x;
        model(0, 3) = centre.x;
        model(1, 3) = centre.y;
        model(2, 3) = centre.z;
        shader.SetMatrix("model", model);
        shader.SetMatrix("view", camera->view);
        shader.SetMatrix("projection", camera->projection.data(), false);
        if (drawnLastPass == 0) {
            // State shared by every particle, set once the first one draws.
            shader.SetMatrix("view", camera->view);
            shader.SetMatrix("projection", camera->projection.data(), false);
            glDisable(GL_CULL_FACE);
            glEnable(GL_BLEND);
            glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        }
        const float colour[4] = {particle->colour.r, particle->colour.g, particle->colour.b,
                                 std::min(particle->alpha, 1.0f)};
        shader.SetVec4("color", colour);
        shader.SetInt("partOfAnimatedModel", 0);
        shader.SetFloat("emissiveIntensity", 1.0f);
        shader.SetInt("sentEmissiveSampler", 0);
        shader.SetInt("sentSpecularSampler", 0);
        glActiveTexture(GL_TEXTURE0);
        glBindTexture(GL_TEXTURE_2D, particle->texture ? particle->texture->glId : 0);
        for (const Mesh& mesh : *sphere->meshes) {
            if (mesh.vertexArray == 0) {
                continue;
            }
            glBindVertexArray(mesh.vertexArray);
            DrawCounter::Elements(static_cast<int>(mesh.IndexCount()));
        }
        glBindVertexArray(0);
        ++drawnLastPass;
    }
}

// ---- Files -----------------------------------------------------------------

void ParticleSystem::Deserialize(const rapidjson::Value& value)
{
    auto number = [&](const char* key, float& field) {
        const rapidjson::Value& member = Json::Member(value, key);
        if (member.IsNumber()) {
            field = static_cast<float>(member.GetDouble());
        }
    };
    auto integer = [&](const char* key, int& field) {
        const rapidjson::Value& member = Json::Member(value, key);
        if (member.IsNumber()) {
            field = Json::AsInt(member);
        }
    };
    auto boolean = [&](const char* key, bool& field) {
        const rapidjson::Value& member = Json::Member(value, key);
        if (member.IsBool()) {
            field = member.GetBool();
        }
    };
    auto vector3 = [&](const char* key, glm::vec3& field) { Json::GetFloats(value, key, &field.x, 3); };

    integer("ParticleResourcePath", resourcePathChoice);
    const rapidjson::Value& file = Json::Member(value, "ParticleResourceFile");
    if (file.IsString()) {
        resourceFile = file.GetString();
    }
    amount = Json::GetInt(value, "ParticleAmount");
    integer("EmitterParticleType", spawnShape);
    integer("EmitterParticleDirectionType", directionRule);
    const rapidjson::Value& randomDirection = Json::Member(value, "EmitterRandomDirectionEnabled");
    if (randomDirection.IsBool()) {
        directionRule = randomDirection.GetBool() ? 0 : 1;
    }
    vector3("EmitterPosOffset", emitterOffset);
    vector3("EmitterRotAnglesDeg", emitterAnglesDegrees);
    number("CircleEmitterRadius", circleRadius);
    vector3("CubeEmitterHalfExtents", cubeHalfExtents);
    number("ConeEmissionRadius", coneRadius);
    vector3("CommonPointOffsetPos", commonPoint);
    number("MinParticleSpeed", minSpeed);
    number("MaxParticleSpeed", maxSpeed);
    number("MinParticleLifetime", minLifetime);
    number("MaxParticleLifetime", maxLifetime);
    vector3("ParticleStartingScale", startingScale);
    boolean("EmitterRandomStartingColorEnabled", randomStartingColour);
    Json::GetFloats(value, "ParticleStartingColor", startingColour.data(), 4);
    boolean("ParticleSystemEmissive", emissive);
    UpdateEmitterDirection();
    Reload();
}

void ParticleSystem::Serialize(JSONWriter::Writer& writer)
{
    auto number = [&](const char* key, float v) {
        writer.Key(key);
        writer.Double(static_cast<double>(v));
    };
    writer.Key("ParticleResourcePath");
    writer.Int(resourcePathChoice);
    writer.Key("ParticleResourceFile");
    writer.String(resourceFile.c_str());
    writer.Key("ParticleAmount");
    writer.Int(amount);
    writer.Key("EmitterParticleType");
    writer.Int(spawnShape);
    writer.Key("EmitterParticleDirectionType");
    writer.Int(directionRule);
    Json::WriteFloats(writer, "EmitterPosOffset", &emitterOffset.x, 3);
    Json::WriteFloats(writer, "EmitterRotAnglesDeg", &emitterAnglesDegrees.x, 3);
    number("CircleEmitterRadius", circleRadius);
    Json::WriteFloats(writer, "CubeEmitterHalfExtents", &cubeHalfExtents.x, 3);
    number("ConeEmissionRadius", coneRadius);
    Json::WriteFloats(writer, "CommonPointOffsetPos", &commonPoint.x, 3);
    number("MinParticleSpeed", minSpeed);
    number("MaxParticleSpeed", maxSpeed);
    number("MinParticleLifetime", minLifetime);
    number("MaxParticleLifetime", maxLifetime);
    Json::WriteFloats(writer, "ParticleStartingScale", &startingScale.x, 3);
    writer.Key("EmitterRandomStartingColorEnabled");
    writer.Bool(randomStartingColour);
    Json::WriteFloats(writer, "ParticleStartingColor", startingColour.data(), 4);
    writer.Key("ParticleSystemEmissive");
    writer.Bool(emissive);
}

// ---- Inspector -------------------------------------------------------------

}  // namespace Vantric
