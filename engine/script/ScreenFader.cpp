/*
 * Fades a full-colour quad in over the picture, acts at full opacity, and fades it out again.
 * StartFade picks the quad and the target; each Update then moves one step through state 0 (alpha
 * rising), 1 (falling) and 2 (idle). At the peak it either quits the game or sets the done flag
 * and hands a named level to ScriptsHandler as its pending scene, so the switch begins while the
 * quad covers the view.
 */
#include "script/ScreenFader.h"

#include <algorithm>

#include "core/GameEngine.h"
#include "core/ResourceManager.h"
#include "render/Mesh2D.h"
#include "scene/Entity.h"
#include "scene/ScriptsHandler.h"
#include "scene/Transform.h"

namespace Vantric {

namespace {

struct QuadLook {
    ResourceFolder folder;
    const char* image;
    float r, g, b;
};

// Indexed by the fade kind, which is also the key into quads.
constexpr QuadLook looks[3] = {
    {ResourceFolder::EngineTextures, "white.dds", 0.0f, 0.0f, 0.0f},
    {ResourceFolder::EngineTextures, "white.dds", 1.0f, 1.0f, 1.0f},
    {ResourceFolder::GameTextures, "Tallowen.dds", 1.0f, 1.0f, 1.0f},
};

}  // namespace

ScreenFader::ScreenFader()
{
    for (int index = 0; index < 3; ++index) {
        auto entity = std::make_shared<Entity>("", false);
        entity->AddComponent<Transform>(false);
        Mesh2D* mesh = entity->AddComponent<Mesh2D>(false, true, true, true);
        mesh->SetTexture(ResourceManager::GetFolder(looks[index].folder) + looks[index].image);
        // Alpha 0 keeps each quad invisible until a fade raises it.
        mesh->SetColor(looks[index].r, looks[index].g, looks[index].b, 0.0f);
        quads[index] = std::move(entity);
    }
}

ScreenFader::~ScreenFader() = default;

Mesh2D* ScreenFader::Quad(int index) const
{
    auto it = quads.find(index);
    return it == quads.end() ? nullptr : it->second->GetComponent<Mesh2D>();
}

// A missing or empty quad reads as opaque, so a rising fade goes straight on to its target instead
// of waiting for an alpha that cannot grow.
float ScreenFader::Alpha(int quad) const
{
    const Mesh2D* mesh = Quad(quad);
    return mesh == nullptr || mesh->vertices.empty() ? 1.0f : mesh->Alpha();
}

void ScreenFader::SetAlpha(int quad, float alpha)
{
    if (Mesh2D* mesh = Quad(quad)) {
        mesh->SetAlpha(alpha);
    }
}

void ScreenFader::StartFade(const std::string& newTarget, int newKind, float newSpeed, std::weak_ptr<bool> newDoneFlag)
{
    // Must run before kind changes: it hides the quad of a fade that was cut short.
    SetAlpha(kind, 0.0f);
    target = newTarget;
    speed = newSpeed;
    kind = newKind;
    state = 0;
    // An interrupted fade's flag is forgotten: its owner may be gone by the
    // time this fade completes.
    doneFlag = std::move(newDoneFlag);
    // Lowered at the start so that the owner can wait for it to become true.
    if (auto flag = doneFlag.lock()) {
        *flag = false;
    }
}

void ScreenFader::Update()
{
    if (state == 2) {
        return;
    }
    float alpha = Alpha(kind);
    const float dt = GameEngine::GetInstance()->CappedDeltaTime();

    if (state == 0) {
        // With dt 0.125 and speed 2 alpha gains 0.25 a pass: four passes reach 1, and the fifth
        // takes the steps below.
        if (alpha < 1.0f) {
            SetAlpha(kind, alpha + dt * speed);
            return;
        }
        if (target == exitTarget) {
            GameEngine::GetInstance()->Quit();
            state = 2;
            return;
        }
        // Removes any overshoot of the last step, so the fall starts from exactly 1.
        SetAlpha(kind, 1.0f);
        state = 1;
        if (auto flag = doneFlag.lock()) {
            *flag = true;
        }
        doneFlag.reset();
        if (!target.empty()) {
            ScriptsHandler::GetInstance()->pendingScene = ResourceManager::GetFolder(ResourceFolder::Levels) + target;
            target.clear();
            // After a level change the quad takes twice as long to clear as it took to cover; with
            // an empty target both directions keep the same speed.
            speed *= 0.5f;
        }
        return;
    }

    // The last step may land below zero, so alpha is set to exactly 0 before the fade goes idle.
    if (alpha <= 0.0f) {
        SetAlpha(kind, 0.0f);
        state = 2;
        return;
    }
    SetAlpha(kind, alpha - dt * speed);
}

}  // namespace Vantric
