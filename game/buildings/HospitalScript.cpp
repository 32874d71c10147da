/*
 * Keeps a progress meter in front of a hospital building, made of a background picture and a bar.
 * The constructor creates the meter entity, Init places it relative to the owner and notes the
 * bar's left edge, and Update switches it on and off with the room's workers. SetProgress relies
 * on that left edge, so Init has to come first.
 */
#include "buildings/HospitalScript.h"

#include <algorithm>

#include "buildings/BuildingScript.h"
#include "core/ResourceManager.h"
#include "render/Mesh2D.h"
#include "render/Texture3D.h"
#include "scene/Entity.h"
#include "scene/Transform.h"
#include "ui/Meter3D.h"

using namespace Vantric;

HospitalScript::HospitalScript() : Script(false), meter(std::make_shared<Entity>("Hospital Meter", false))
{
    name = "HospitalScript";
    meter->AddComponent<Transform>(false);
    Meter3D* meter3D = meter->AddComponent<Meter3D>(false);
    meter3D->barScale = {fullWidth, 0.05f, 1.0f};
    meter3D->Setup();
}

void HospitalScript::Init()
{
    const glm::vec3 at = owner->GetComponent<Transform>()->position;
    Transform* background = meter->GetComponent<Transform>();
    background->position = at + glm::vec3(0.0f, 0.15f, 0.599f);
    background->scale = {0.75f, 0.3f, 1.0f};
    Transform* bar = meter->GetComponent<Meter3D>()->bar->GetComponent<Transform>();
    // The z is 0.001 larger than the background's, which puts the bar in front for a camera on the
    // positive z side.
    bar->position = at + glm::vec3(0.0989f, 0.07975f, 0.6f);
    barLeft = bar->position.x - fullWidth / 2.0f;
    shown = true;
    Show(false);
}

void HospitalScript::Update()
{
    const BuildingScript* building = owner->GetComponent<BuildingScript>();
    // The room's record is shared by its five buildings: only a hospital
    // planted there shows its meter.
    const bool working =
        building != nullptr && building->Record().type == building->type && building->Record().workers > 0;
    // Show sets images, so it runs on a change and not on each frame.
    if (working != shown) {
        Show(working);
    }
}

void HospitalScript::Show(bool show)
{
    shown = show;
    const std::shared_ptr<Entity>& bar = meter->GetComponent<Meter3D>()->bar;
    if (show) {
        bar->GetComponent<Texture3D>()->SetImage(1, "White.dds");
        meter->GetComponent<Texture3D>()->SetImage(1, "HospitalMeter.dds");
    }
    bar->GetComponent<Texture3D>()->SetRender(show);
    meter->GetComponent<Texture3D>()->SetRender(show);
}

void HospitalScript::SetProgress(float progress, float maximum, int stage)
{
    static constexpr const char* backgrounds[4] = {"HospitalMeter.dds", "HospitalMeter1.dds", "HospitalMeter2.dds",
                                                   "HospitalMeter3.dds"};
    meter->GetComponent<Meter3D>()->maxValue = maximum;
    Texture3D* background = meter->GetComponent<Texture3D>();
    // Stages outside 0 to 3 take the nearest picture: 5 gives HospitalMeter3.dds.
    const char* wanted = backgrounds[std::clamp(stage, 0, 3)];
    if (background->fileName != wanted) {
        background->SetImage(1, wanted);
    }
    const std::shared_ptr<Entity>& bar = meter->GetComponent<Meter3D>()->bar;
    bar->GetComponent<Mesh2D>()->SetColor(0.0f, 1.0f, 0.0f, 1.0f);
    // A maximum of zero or less gives an empty bar instead of a division by zero.
    const float width = maximum > 0.0f ? std::clamp(progress / maximum, 0.0f, 1.0f) * fullWidth : 0.0f;
    Transform* transform = bar->GetComponent<Transform>();
    transform->scale.x = width;
    // The bar scales about its centre, so the centre moves to hold the left edge still: at half
    // progress the width is 0.24125 and the centre lies 0.120625 right of barLeft.
    transform->position.x = barLeft + width / 2.0f;
}
