/*
 * Drives a bar from a value that runs up or down over time. CompleteParts gives the owner and the
 * internal bar their transforms and quads, and Deserialize sets textures on quads that exist by
 * then, so CompleteParts has to come first. UIUpdate calls UpdateMeter, which tints both quads,
 * clamps and steps the value, and resizes the bar. The starting value follows from the mode and is
 * not saved.
 */
#include "ui/Meter.h"

#include <algorithm>

#include "core/GameEngine.h"
#include "core/JSONFile.h"
#include "core/ResourceManager.h"
#include "render/Mesh2D.h"
#include "scene/Entity.h"
#include "scene/PlayMode.h"
#include "scene/SceneManager.h"
#include "scene/Transform.h"
#include "ui/UIManager.h"

namespace Vantric {

namespace {

void Tint(Entity& entity, const Meter::Colour& colour)
{
    if (Mesh2D* mesh = entity.GetComponent<Mesh2D>()) {
        // Calling front on an empty vector is undefined, so a quad without vertices is left alone.
        if (mesh->vertices.empty()) {
            return;
        }
        const Mesh2D::Vertex& v = mesh->vertices.front();
        if (v.r != colour[0] || v.g != colour[1] || v.b != colour[2] || v.a != colour[3]) {
            mesh->SetColor(colour[0], colour[1], colour[2], colour[3]);
        }
    }
}

// Values other than 1 choose the engine's textures.
std::string FolderOf(int choice) { return ResourceManager::GetFolder(choice == 1 ? ResourceFolder::GameTextures : ResourceFolder::EngineTextures); }

}  // namespace

Meter::Meter(bool editorVisible) : Component(editorVisible), bar(std::make_shared<Entity>("", false))
{
    name = "Meter";
    UIManager::GetInstance()->UIUpdate.Subscribe([this] { UpdateMeter(); }, updateHandle.first, updateHandle.second);
}

Meter::~Meter()
{
    if (UIManager* ui = UIManager::Peek()) {
        ui->UIUpdate.Unsubscribe(updateHandle.first, updateHandle.second);
    }
}

void Meter::CompleteParts()
{
    // The background first: UI quads draw in subscription order, and the
    // bar must lie on top of it.
    if (owner) {
        owner->AddComponent<Transform>()->position.z = SceneManager::uiDepth;
        owner->AddComponent<Mesh2D>(true, true, true);
    }
    Transform* barTransform = bar->AddComponent<Transform>(false);
    // UpdateMeter later changes just x and y of position and scale, so the z values set here stay.
    barTransform->position.z = SceneManager::uiDepth;
    barTransform->scale = meterScale;
    bar->AddComponent<Mesh2D>(true, true, true);
}

void Meter::UpdateMeter()
{
    if (owner) {
        Tint(*owner, backColour);
    }
    Tint(*bar, frontColour);

    // Clamping comes first, so a value set from outside, such as 12 with a maximum of 10, is 10
    // before it is stepped or drawn.
    if (value > maxValue) {
        value = maxValue;
    } else if (value < 0.0f) {
        value = 0.0f;
    }
    const PlayMode* play = PlayMode::Peek();
    // The value holds still in edit mode, and runs when there is no PlayMode at all. A rate of 2
    // over a 0.02 second frame changes it by 0.04.
    if (play == nullptr || !play->editMode) {
        const float dt = GameEngine::GetInstance()->CappedDeltaTime();
        if (Increases() && value < maxValue) {
            value += dt * rateOfChange;
        } else if (!Increases() && value > 0.0f) {
            value -= dt * rateOfChange;
        }
    }

    Transform* transform = bar->GetComponent<Transform>();
    if (transform == nullptr) {
        return;
    }
    // Without a positive maximum the bar is empty rather than meaningless.
    const float f = maxValue > 0.0f ? value / maxValue : 0.0f;
    const float w = f * meterScale.x;
    const float h = f * meterScale.y;
    // Shrinking moves the centre by half the lost length, which keeps one edge fixed. For layout 2
    // with full width 0.5 at x 0 and the value at half, w is 0.25 and x is -0.125, so the left
    // edge stays at -0.25. Layout 0 fixes the edge at larger y, 1 the one at smaller y, and 3 the
    // one at larger x.
    switch (layout) {
    case 0:
        transform->scale.x = meterScale.x;
        transform->scale.y = h;
        transform->position.x = meterPos.x;
        transform->position.y = meterPos.y + (meterScale.y - h) / 2.0f;
        break;
    case 1:
        transform->scale.x = meterScale.x;
        transform->scale.y = h;
        transform->position.x = meterPos.x;
        transform->position.y = meterPos.y - (meterScale.y - h) / 2.0f;
        break;
    case 2:
        transform->scale.x = w;
        transform->scale.y = meterScale.y;
        transform->position.x = meterPos.x - (meterScale.x - w) / 2.0f;
        transform->position.y = meterPos.y;
        break;
    case 3:
        transform->scale.x = w;
        transform->scale.y = meterScale.y;
        transform->position.x = meterPos.x + (meterScale.x - w) / 2.0f;
        transform->position.y = meterPos.y;
        break;
    // An unknown layout leaves the bar's place and size as they were.
    default:
        break;
    }
    // The bar copies the owner's rotation, but its place comes from meterPos.
    if (const Transform* own = owner ? owner->GetComponent<Transform>() : nullptr) {
        transform->rotation = own->rotation;
    }
}

void Meter::Deserialize(const rapidjson::Value& json)
{
    maxValue = Json::GetFloat(json, "MaxValue");
    rateOfChange = Json::GetFloat(json, "RateOfChange");
    mode = Json::GetInt(json, "Mode");
    layout = Json::GetInt(json, "Layout");
    Json::GetFloats(json, "BackColour", backColour.data(), 4);
    Json::GetFloats(json, "FrontColour", frontColour.data(), 4);
    bgTexPath = Json::GetInt(json, "BGTexPath");
    backTexFile = Json::GetString(json, "BackTexFile");
    if (Mesh2D* mesh = owner ? owner->GetComponent<Mesh2D>() : nullptr) {
        mesh->SetTexture(FolderOf(bgTexPath) + backTexFile);
    }
    meterTexPath = Json::GetInt(json, "MeterTexPath");
    frontTexFile = Json::GetString(json, "FrontTexFile");
    if (Mesh2D* mesh = bar->GetComponent<Mesh2D>()) {
        mesh->SetTexture(FolderOf(meterTexPath) + frontTexFile);
    }
    // Fills x, y and z through a pointer to x, which relies on their being adjacent in glm::vec3.
    Json::GetFloats(json, "MeterPos", &meterPos.x, 3);
    Json::GetFloats(json, "MeterScale", &meterScale.x, 3);
    modifier = Json::GetFloat(json, "Modifier");
    // Needs the mode and maxValue read above: a filling meter starts empty, a draining one at its
    // maximum. Another mode leaves value unchanged.
    if (mode == 0 || mode == 2) {
        value = 0.0f;
    } else if (mode == 1 || mode == 3) {
        value = maxValue;
    }
}

void Meter::Serialize(JSONWriter::Writer& writer)
{
    writer.Key("MaxValue");
    writer.Double(maxValue);
    writer.Key("RateOfChange");
    writer.Double(rateOfChange);
    writer.Key("Mode");
    writer.Int(mode);
    writer.Key("Layout");
    writer.Int(layout);
    Json::WriteFloats(writer, "BackColour", backColour.data(), 4);
    Json::WriteFloats(writer, "FrontColour", frontColour.data(), 4);
    writer.Key("BGTexPath");
    writer.Int(bgTexPath);
    writer.Key("MeterTexPath");
    writer.Int(meterTexPath);
    writer.Key("BackTexFile");
    writer.String(backTexFile.c_str());
    writer.Key("FrontTexFile");
    writer.String(frontTexFile.c_str());
    Json::WriteFloats(writer, "MeterPos", &meterPos.x, 3);
    Json::WriteFloats(writer, "MeterScale", &meterScale.x, 3);
    writer.Key("Modifier");
    writer.Double(modifier);
}

}  // namespace Vantric
