/*
 * Draws a button's inspector: visibility, event text, texture, a colour for each of three states
 * and the aspect fix. Changes of visibility and texture are also passed to the quad's mesh, if
 * there is one.
 */
#include "ui/Button.h"

#include <string>

#include "imgui.h"

#include "core/ResourceManager.h"
#include "editor/EditorWidgets.h"
#include "render/Mesh2D.h"
#include "scene/Entity.h"

namespace Vantric {

void Button::DrawInspector()
{
    Inspector::Toggle(*this, "Button Render", render, [](Component& self, bool value) {
        // Captures nothing and works on the component it is handed, which must therefore be a
        // Button.
        auto& button = static_cast<Button&>(self);
        button.render = value;
        if (Mesh2D* mesh = button.Quad()) {
            value ? mesh->Subscribe() : mesh->Unsubscribe();
        }
    });
    // Makes the text field's ImGui ID differ between entities, so that editing state is not
    // carried from one button to another.
    const std::string entityId = owner ? std::to_string(owner->id) : std::string();
    ImGui::Text("Button EID: ");
    ImGui::SameLine();
    Inspector::TextField("###ButtonEventID" + entityId, eventId);
    ImGui::Text("Current Texture");
    ImGui::SameLine();
    ImGui::Text("%s", texFile.c_str());
    if (const auto chosen = Inspector::ChooseFile("Load New Button Texture")) {
        texPath = Inspector::FolderChoice(*chosen);
        texFile = ResourceManager::FileName(*chosen);
        // Choice 1 means the game's folder, anything else the engine's; the mesh below receives
        // the chosen path itself.
        texturePath = ResourceManager::GetFolder(texPath == 1 ? ResourceFolder::GameTextures : ResourceFolder::EngineTextures) + texFile;
        if (Mesh2D* mesh = Quad()) {
            mesh->SetTexture(*chosen);
        }
    }
    Inspector::ColourRows(*this, "Default Color", defaultColour.data(), 4, "###buttonCol", Inspector::FloatWidget::Input);
    Inspector::ColourRows(*this, "Hovered Color", hoveredColour.data(), 4, "###buttonCol", Inspector::FloatWidget::Input);
    Inspector::ColourRows(*this, "Pressed Color", pressedColour.data(), 4, "###buttonCol", Inspector::FloatWidget::Input);
    if (ImGui::Button("Scale to original aspect") && owner) {
        if (const Mesh2D* mesh = Quad()) {
            Inspector::ScaleToAspect(*owner, *mesh);
        }
    }
}

}  // namespace Vantric
