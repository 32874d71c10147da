/*
 * Runs a drawer whose pop button and panel slide along with the owner's transform. A press reaches
 * OnButtonPressed, which filters it and calls Toggle; Toggle sets slideState, and UpdateLayout,
 * run by UIUpdate, places the parts and lets SlideStep move the owner until it arrives. slideState
 * is 1 towards open, 0 towards rest and 2 when idle, while openState records the end last reached.
 * The parts are internal entities saved inside the slider's own JSON.
 */
#include "ui/PopSlider.h"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>


#include "core/GameEngine.h"
#include "core/JSONFile.h"
#include "render/FtFont.h"
#include "render/Mesh2D.h"
#include "scene/EditorLists.h"
#include "scene/Entity.h"
#include "scene/SceneManager.h"
#include "scene/Transform.h"
#include "ui/Button.h"
#include "ui/UIManager.h"

namespace Vantric {

namespace {

// The drawer's pop button or panel: a UI quad with a button.
std::shared_ptr<Entity> MakePart(bool listensToMouse)
{
    auto entity = std::make_shared<Entity>("", false);
    entity->AddComponent<Transform>(false)->position.z = SceneManager::uiDepth;
    entity->AddComponent<Mesh2D>(true, true, true);
    entity->AddComponent<Button>(listensToMouse);
    return entity;
}

void WriteButtonKeys(JSONWriter::Writer& writer, const Entity& entity)
{
    if (Button* button = entity.GetComponent<Button>()) {
        button->Serialize(writer);
    }
}

void Place(Entity& entity, float x, float y, float scaleX, float scaleY)
{
    if (Transform* transform = entity.GetComponent<Transform>()) {
        transform->position = {x, y, SceneManager::uiDepth};
        transform->scale.x = scaleX;
        transform->scale.y = scaleY;
    }
}

}  // namespace

PopSlider::PopSlider(bool editorVisible)
    : Component(editorVisible), popButton(MakePart(true)), panel(MakePart(false))
{
    name = "PopSlider";
    popButton->GetComponent<Button>()->eventId = popEventId;
    UIManager* ui = UIManager::GetInstance();
    ui->UIUpdate.Subscribe([this] { UpdateLayout(); }, uiUpdate.first, uiUpdate.second);
    ui->ButtonPressed.Subscribe([this](std::shared_ptr<Entity>& pressed) { OnButtonPressed(pressed); },
                                buttonPressed.first, buttonPressed.second);
    EditorLists::GetInstance()->SelectedEntityTick.Subscribe([this](int id) { TrackRest(id); }, selectedTick.first,
                                                             selectedTick.second);
}

PopSlider::~PopSlider()
{
    if (UIManager* ui = UIManager::Peek()) {
        ui->UIUpdate.Unsubscribe(uiUpdate.first, uiUpdate.second);
        ui->ButtonPressed.Unsubscribe(buttonPressed.first, buttonPressed.second);
    }
    if (EditorLists* lists = EditorLists::Peek()) {
        lists->SelectedEntityTick.Unsubscribe(selectedTick.first, selectedTick.second);
    }
}

void PopSlider::OnButtonPressed(std::shared_ptr<Entity>& pressed)
{
    Button* own = popButton->GetComponent<Button>();
    // ButtonPressed also fires for buttons elsewhere in the UI. own->pressed, which Button sets
    // before the event, picks this drawer out from others that use the same event id.
    if (!own->pressed || !pressed) {
        return;
    }
    Button* button = pressed->GetComponent<Button>();
    // The ids that Toggle assigns must contain popEventId too, or the next press would be turned
    // away here.
    if (button != nullptr && button->eventId.find(popEventId) != std::string::npos) {
        Toggle(*button);
    }
}

void PopSlider::Toggle(Button& button)
{
    // Presses during a slide are ignored; otherwise the first slide could have its rest position
    // captured halfway.
    if (slideState != 2) {
        return;
    }
    // SlideStep sets openState to 1 or 0 on arrival, so later slides skip this branch and reuse
    // the stored rest position.
    if (openState == 2) {
        if (const Transform* transform = owner ? owner->GetComponent<Transform>() : nullptr) {
            restPosition = {transform->position.x, transform->position.y, SceneManager::uiDepth};
        }
        slideState = 1;
        button.eventId = "PopPanel_Open";
    } else if (openState == 1) {
        slideState = 0;
        button.eventId = "PopPanel_Close";
    } else {
        slideState = 1;
        button.eventId = "PopPanel_Open";
    }
}

void PopSlider::SetDisplay(bool value)
{
    if (value == display) {
        return;
    }
    display = value;
    auto show = [value](Entity& entity) {
        if (Mesh2D* mesh = entity.GetComponent<Mesh2D>()) {
            value ? mesh->Subscribe() : mesh->Unsubscribe();
        }
        if (FtFont* text = entity.GetComponent<FtFont>()) {
            text->SetRender(value);
        }
    };
    // UI quads draw in subscription order, so the panel goes first and lies under the buttons.
    show(*panel);
    show(*popButton);
    for (const auto& button : panelButtons) {
        show(*button);
    }
}

void PopSlider::UpdateLayout()
{
    const Transform* transform = owner ? owner->GetComponent<Transform>() : nullptr;
    if (transform == nullptr) {
        return;
    }
    const bool slidesOnY = mode == 0 || mode == 2;
    const float u = (mode == 0 || mode == 1) ? 1.0f : -1.0f;
    const float r = panelRatio;
    const float mainPos = slidesOnY ? transform->position.y : transform->position.x;
    const float mainLen = slidesOnY ? transform->scale.y : transform->scale.x;
    const float crossPos = slidesOnY ? transform->position.x : transform->position.y;
    const float crossLen = slidesOnY ? transform->scale.x : transform->scale.y;

    auto place = [&](Entity& part, float main, float mainScale) {
        slidesOnY ? Place(part, crossPos, main, crossLen, mainScale) : Place(part, main, crossPos, mainScale, crossLen);
    };
    // The two parts share mainLen and meet at the owner's position. With mainPos 0, mainLen 1, r
    // 0.8 and u 1, the button spans 0 to 0.2 and the panel -0.8 to 0; u of -1 mirrors this.
    place(*popButton, mainPos + u * (1.0f - r) * mainLen / 2.0f, (1.0f - r) * mainLen);
    const float panelMain = mainPos - u * r * mainLen / 2.0f;
    place(*panel, panelMain, r * mainLen);

    // The owner moves after its position was read, so the panel buttons below are placed with the
    // same numbers as the panel, and the step shows on the next update.
    SlideStep();
    LayOutPanelButtons(crossPos, crossLen, panelMain, mainLen);
}

void PopSlider::LayOutPanelButtons(float crossPos, float crossLen, float panelMain, float mainLen)
{
    // h is the size along the slide axis, w the size along the row. A panelRatio of 0.8, mainLen
    // 0.5, buttonsSize 0.5 and margin 0.02 give h 0.18; with a panelButtonRatio of 0.5, w is 0.09,
    // and a spacing of 0.01 makes step 0.1.
    const float h = panelRatio * mainLen * buttonsSize - buttonsMargin;
    const float w = h * panelButtonRatio;
    const float step = w + buttonsSpacing;
    for (std::size_t i = 0; i < panelButtons.size(); ++i) {
        const float along = step * static_cast<float>(i);
        // Layout 0 runs the row along x, which fits modes 0 and 2; other values run it along y,
        // for modes 1 and 3. With crossPos 0, crossLen 1, no offsets and the sizes above, the
        // centres are at x -0.435, -0.335 and so on, leaving the margin of 0.02 at the end. The
        // other branch starts at y 0.435 and goes down.
        if (layout == 0) {
            Place(*panelButtons[i], crossPos - (crossLen / 2.0f - w / 2.0f - buttonsMargin) + offsetY + along,
                  offsetX + panelMain, w, h);
        } else {
            Place(*panelButtons[i], offsetX + panelMain,
                  crossPos + (crossLen / 2.0f - w / 2.0f - buttonsMargin) + offsetY - along, h, w);
        }
    }
}

void PopSlider::SlideStep()
{
    if (slideState == 2 || !owner) {
        return;
    }
    Transform* transform = owner->GetComponent<Transform>();
    const glm::vec3 target =
        slideState == 1 ? restPosition + glm::vec3(targetDelta, 0.0f) : restPosition;
    const glm::vec3 offset = target - transform->position;
    const float distanceSquared = glm::dot(offset, offset);
    // The limit is on the squared distance, so it means 0.01 from the target. The drawer then
    // lands exactly, and the division below cannot meet a zero length.
    if (distanceSquared <= 1e-4f) {
        transform->position = target;
        // Must come before slideState is reset, since it tells which end was reached.
        openState = slideState == 1 ? 1 : 0;
        slideState = 2;
        return;
    }
    // Never step past the target, however fast the drawer.
    const float distance = std::sqrt(distanceSquared);
    const float t = GameEngine::GetInstance()->CappedDeltaTime();
    // With speed 2 and t 0.02 the step is 0.04, or 0.03 if that is all that is left. popupSpeed
    // must be above zero, or the slide does not end and Toggle keeps ignoring presses.
    transform->position += offset / distance * std::min(popupSpeed * t, distance);
}

void PopSlider::TrackRest(int selectedId)
{
    // While the owner is selected, its current position becomes the one the drawer closes to.
    if (owner && owner->id == selectedId) {
        if (const Transform* transform = owner->GetComponent<Transform>()) {
            restPosition = {transform->position.x, transform->position.y, SceneManager::uiDepth};
        }
    }
}

void PopSlider::Deserialize(const rapidjson::Value& value)
{
    popupSpeed = Json::GetFloat(value, "PopupSpeed");
    mode = Json::GetInt(value, "Mode");
    layout = Json::GetInt(value, "Layout");
    panelRatio = Json::GetFloat(value, "PanelRatio");
    panelButtonRatio = Json::GetFloat(value, "PanelButtonRatio");
    buttonsMargin = Json::GetFloat(value, "ButtonsMargin");
    buttonsSpacing = Json::GetFloat(value, "ButtonsSpacing");
    buttonsSize = Json::GetFloat(value, "ButtonsSize");
    offsetX = Json::GetFloat(value, "OffsetX");
    offsetY = Json::GetFloat(value, "OffsetY");
    Json::GetFloats(value, "TargetDelta", &targetDelta.x, 2);

    const rapidjson::Value& parts = Json::Member(value, "PopPanel");
    if (parts.IsArray() && parts.Size() >= 2) {
        popButton->GetComponent<Button>()->Deserialize(parts[0]);
        // A slider saved while open holds the id Toggle gave it, so the starting id is put back.
        popButton->GetComponent<Button>()->eventId = popEventId;
        panel->GetComponent<Button>()->Deserialize(parts[1]);
    }

    panelButtons.clear();
    const rapidjson::Value& buttons = Json::Member(value, "PanelButtons");
    if (buttons.IsArray()) {
        SceneManager* scenes = SceneManager::GetInstance();
        for (const rapidjson::Value& object : buttons.GetArray()) {
            auto entity = std::make_shared<Entity>("", false);
            entity->AddComponent<Transform>(false);
            scenes->AddComponent("Font", entity);
            scenes->AddComponent("Button", entity);
            entity->GetComponent<FtFont>()->Deserialize(object);
            entity->GetComponent<Button>()->Deserialize(object);
            panelButtons.push_back(std::move(entity));
        }
    }
    // Applied last, so the panel buttons just read follow it too.
    const bool shown = Json::GetBool(value, "Display");
    // Flipped so that SetDisplay does not return early. If display were already true and the file
    // said true, the new panel buttons would be passed over.
    display = !shown;
    SetDisplay(shown);
}

void PopSlider::Serialize(JSONWriter::Writer& writer)
{
    writer.Key("PopupSpeed");
    writer.Double(popupSpeed);
    writer.Key("Mode");
    writer.Int(mode);
    writer.Key("Layout");
    writer.Int(layout);
    for (const auto& [key, number] : {std::pair{"PanelRatio", panelRatio}, {"PanelButtonRatio", panelButtonRatio},
                                      {"ButtonsMargin", buttonsMargin}, {"ButtonsSpacing", buttonsSpacing},
                                      {"ButtonsSize", buttonsSize}, {"OffsetX", offsetX}, {"OffsetY", offsetY}}) {
        writer.Key(key);
        writer.Double(number);
    }
    writer.Key("Display");
    writer.Bool(display);
    Json::WriteFloats(writer, "TargetDelta", &targetDelta.x, 2);
    writer.Key("PopPanel");
    writer.StartArray();
    // Deserialize reads these by position, the button at 0 and the panel at 1.
    for (const Entity* part : {popButton.get(), panel.get()}) {
        writer.StartObject();
        WriteButtonKeys(writer, *part);
        writer.EndObject();
    }
    writer.EndArray();
    writer.Key("PanelButtons");
    writer.StartArray();
    for (const auto& button : panelButtons) {
        writer.StartObject();
        WriteButtonKeys(writer, *button);
        if (FtFont* text = button->GetComponent<FtFont>()) {
            text->Serialize(writer);
        }
        writer.EndObject();
    }
    writer.EndArray();
}

}  // namespace Vantric
