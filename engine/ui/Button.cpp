/*
 * Keeps a button's hover and press state and colours its quad to match. Mouse handlers store the
 * cursor position and react to clicks, while UpdateState, run by UIUpdate, turns that position
 * into hovered. A mouse-down relies on the hovered left by the last update, sets pressed and
 * raises ButtonPressed if the button has an event id; the next update shows the new tint. Input
 * arrives between the start and stop notifications, but the hit test and tint run for the object's
 * whole life.
 */
#include "ui/Button.h"


#include "core/GameEngine.h"
#include "core/JSONFile.h"
#include "core/ResourceManager.h"
#include "input/InputSystem.h"
#include "render/Mesh2D.h"
#include "scene/Entity.h"
#include "scene/ScriptsHandler.h"
#include "scene/Transform.h"
#include "ui/UIManager.h"

namespace Vantric {

Button::Button(bool listensToMouse) : Component(true), listensToMouse(listensToMouse)
{
    name = "Button";
    UIManager::GetInstance()->UIUpdate.Subscribe([this] { UpdateState(); }, uiUpdateId);
    ScriptsHandler* scripts = ScriptsHandler::GetInstance();
    scripts->startNotifications.Subscribe([this] { SubscribeInput(); }, startId);
    scripts->stopNotifications.Subscribe([this] { UnsubscribeInput(); }, stopId);
}

Button::~Button()
{
    UnsubscribeInput();
    if (ScriptsHandler* scripts = ScriptsHandler::Peek()) {
        ReleaseSubscription(scripts->startNotifications, startId);
        ReleaseSubscription(scripts->stopNotifications, stopId);
    }
    if (UIManager* ui = UIManager::Peek()) {
        ReleaseSubscription(ui->UIUpdate, uiUpdateId);
    }
}

Mesh2D* Button::Quad() const { return owner ? owner->GetComponent<Mesh2D>() : nullptr; }

void Button::SubscribeInput()
{
    // A second start without a stop keeps one set of subscriptions.
    UnsubscribeInput();
    InputSystem* input = InputSystem::GetInstance();
    input->MouseMove.Subscribe(
        [this](unsigned flags, int px, int py, int x, int y) { OnMouseMove(flags, px, py, x, y); }, mouseMoveId);
    // Without this flag the button still follows the cursor and can show its hovered colour, but a
    // click does not press it.
    if (listensToMouse) {
        input->LMouseDown.Subscribe([this](unsigned flags, int x, int y) { OnLMouseDown(flags, x, y); },
                                    lMouseDownId);
        input->LMouseUp.Subscribe([this](unsigned flags, int x, int y) { OnLMouseUp(flags, x, y); }, lMouseUpId);
        input->LMouseDoubleClick.Subscribe(
            [this](unsigned flags, int x, int y) { OnLMouseDoubleClick(flags, x, y); }, lMouseDoubleClickId);
    }
}

void Button::UnsubscribeInput()
{
    InputSystem* input = InputSystem::Peek();
    if (input == nullptr) {
        return;
    }
    ReleaseSubscription(input->MouseMove, mouseMoveId);
    ReleaseSubscription(input->LMouseDown, lMouseDownId);
    ReleaseSubscription(input->LMouseUp, lMouseUpId);
    ReleaseSubscription(input->LMouseDoubleClick, lMouseDoubleClickId);
}

void Button::OnMouseMove(unsigned, int, int, int x, int y)
{
    mouseX = x;
    mouseY = y;
}

void Button::OnLMouseDown(unsigned, int x, int y)
{
    if (!interactable) {
        return;
    }
    mouseX = x;
    mouseY = y;
    if (!hovered) {
        return;
    }
    // Set before the event goes out, because PopSlider::OnButtonPressed reads pressed to tell
    // whether its own button was hit.
    pressed = true;
    if (!eventId.empty() && owner) {
        // Owning: a handler may remove the button's entity from the scene.
        std::shared_ptr<Entity> entity = owner->Owning();
        UIManager::GetInstance()->ButtonPressed.Invoke(entity);
    }
}

void Button::OnLMouseUp(unsigned, int x, int y)
{
    if (interactable) {
        mouseX = x;
        mouseY = y;
        pressed = false;
    }
}

void Button::OnLMouseDoubleClick(unsigned, int, int)
{
    // This covers interactable too, since UpdateState clears hovered on a button that is not
    // interactable.
    if (!hovered) {
        return;
    }
    pressed = true;
    if (!eventId.empty() && owner) {
        std::shared_ptr<Entity> entity = owner->Owning();
        UIManager::GetInstance()->ButtonDoubleClicked.Invoke(entity);
    }
}

void Button::UpdateState()
{
    const Transform* transform = owner ? owner->GetComponent<Transform>() : nullptr;
    if (!interactable || transform == nullptr) {
        pressed = hovered = false;
        return;
    }
    const Platform::Rect client = Platform::GetClientRect(GameEngine::gameWindow);
    // An empty client area would make the divisions below divide by zero. The last hover state is
    // kept.
    if (client.Width() <= 0 || client.Height() <= 0) {
        return;
    }
    const auto [cx, cy] = InputSystem::GetInstance()->ClientToCentered(mouseX, mouseY);
    const float u = cx / static_cast<float>(client.Width());
    const float v = cy / static_cast<float>(client.Height());
    const float px = transform->position.x, py = transform->position.y;
    const float halfW = transform->scale.x * 0.5f, halfH = transform->scale.y * 0.5f;
    // Position and scale are fractions of the client area. With a width of 800 and cx of 200, u is
    // 0.25, inside a button at x 0.25 with scale 0.2, which spans 0.15 to 0.35. The edges
    // themselves do not count, and rotation is ignored.
    if (px - halfW < u && u < px + halfW && py - halfH < v && v < py + halfH) {
        hovered = true;
    } else {
        // Leaving the quad also ends the press, and coming back with the mouse button still held
        // does not restore it.
        hovered = pressed = false;
    }
    Mesh2D* mesh = Quad();
    if (mesh == nullptr || mesh->vertices.empty()) {
        return;
    }
    const Colour& tint = pressed ? pressedColour : hovered ? hoveredColour : defaultColour;
    const Mesh2D::Vertex& current = mesh->vertices.front();
    // The first vertex stands for the whole quad, so SetColor runs just when the tint has to
    // change.
    if (current.r != tint[0] || current.g != tint[1] || current.b != tint[2] || current.a != tint[3]) {
        mesh->SetColor(tint[0], tint[1], tint[2], tint[3]);
    }
}

void Button::SetTexture(int folder, const std::string& file)
{
    // Serialize writes the folder choice and file name; texturePath is derived from them. An empty
    // file name leaves the quad's picture as it is.
    texPath = folder;
    texFile = file;
    texturePath = ResourceManager::GetFolder(folder == 1 ? ResourceFolder::GameTextures : ResourceFolder::EngineTextures) + file;
    if (Mesh2D* mesh = Quad(); mesh != nullptr && !file.empty()) {
        mesh->SetTexture(texturePath);
    }
}

void Button::Deserialize(const rapidjson::Value& value)
{
    Json::GetFloats(value, "Default Color", defaultColour.data(), 4);
    Json::GetFloats(value, "Hovered Color", hoveredColour.data(), 4);
    Json::GetFloats(value, "Pressed Color", pressedColour.data(), 4);
    eventId = Json::GetString(value, "Button Event ID");
    SetTexture(Json::GetInt(value, "TexPath"), Json::GetString(value, "TexFile"));
}

// Writes bare keys, so the caller must have opened an object. PopSlider adds font keys to the same
// object, so the names must not clash.
void Button::Serialize(JSONWriter::Writer& writer)
{
    Json::WriteFloats(writer, "Default Color", defaultColour.data(), 4);
    Json::WriteFloats(writer, "Hovered Color", hoveredColour.data(), 4);
    Json::WriteFloats(writer, "Pressed Color", pressedColour.data(), 4);
    writer.Key("Button Event ID");
    writer.String(eventId.c_str());
    writer.Key("TexPath");
    writer.Int(texPath);
    writer.Key("TexFile");
    writer.String(texFile.c_str());
}

}  // namespace Vantric
