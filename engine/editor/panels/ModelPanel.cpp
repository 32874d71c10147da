/*
 * Draws the Model inspector with immediate-mode ImGui calls, so one pass both shows the current
 * values and applies what the user changed in that frame. The rows narrow step by step: settings
 * of the whole model, then the current model type, then one mesh of that type, then one texture
 * kind of that mesh. Each level needs the one before it, so the function returns early when there
 * are no model types or no current one. Some edits go through methods such as SelectModelType and
 * SetDrawType, others are written straight into the fields.
 */
#include "render/Model.h"

#include <algorithm>
#include <string>

#include "imgui.h"

#include "core/ResourceManager.h"
#include "editor/EditorWidgets.h"
#include "editor/UndoHistory.h"
#include "render/Shader.h"

namespace Vantric {

namespace {

// The position in this array is the texture kind number compared with Texture::kind, so the order
// must not change; the emissive test further down relies on kind 4.
constexpr const char* kindNames[5] = {"Diffuse", "Specular", "Normal", "Height", "Emissive"};
// The position here is the value passed to SetDrawType.
constexpr const char* drawTypeNames[4] = {"Lighting", "Solid Colour", "Cube Map", "Font UI"};

}  // namespace

void Model::DrawInspector()
{
    Inspector::Toggle(*this, "Display Model", displayed, Inspector::Applying(&Model::SetDisplayed));
    ImGui::SameLine();
    ImGui::Checkbox("Cast Shadow", &castShadow);
    // Runs on every frame, not just when the box is clicked; by then the checkbox has already
    // written castShadow.
    UndoHistory::GetInstance()->RecordBoolEdit(*this, castShadow);

    ImGui::Text("Color");
    const char* channels[4] = {"R: ", "G: ", "B: ", "A: "};
    // ImGui hides the text from ### on and uses it as the widget's identity, which is why the
    // visible labels are drawn separately.
    const char* ids[4] = {"###colR", "###colG", "###colB", "###colA"};
    for (int i = 0; i < 4; ++i) {
        ImGui::Text("%s", channels[i]);
        ImGui::SameLine();
        Inspector::Slider(*this, ids[i], color[i], 0.0f, 1.0f, "%.3f");
    }

    ImGui::Text("Current Model Type: %s", currentFileName.c_str());
    ImGui::Checkbox("Include Model Textures", &editorIncludeTextures);
    if (ImGui::Button("Load New Model Type")) {
        std::string chosen;
        if (ResourceManager::GetInstance()->OpenFileDialog(chosen)) {
            LoadModelType(chosen, editorIncludeTextures);
        }
    }
    if (modelTypes.empty()) {
        return;
    }

    ImGui::Text("Model Type Selection");
    // A function static is shared by the inspectors of all models, so the name may come from
    // another model. If this model has no type of that name, the current file name replaces it.
    static std::string chosenType;
    if (!modelTypes.contains(chosenType)) {
        chosenType = currentFileName;
    }
    if (ImGui::BeginCombo("###ModelFileSelector", chosenType.empty() ? "Selected Model Type" : chosenType.c_str())) {
        for (const std::string& fileName : typeOrder) {
            if (ImGui::Selectable(fileName.c_str(), fileName == currentFileName)) {
                chosenType = fileName;
                SelectModelType(fileName);
            }
        }
        ImGui::EndCombo();
    }
    if (ImGui::Button("Remove Model Type") && modelTypes.contains(chosenType)) {
        // The map and the order list must lose the name together, because the combo above walks
        // typeOrder. With types a and b, removing a makes b current; removing the last one clears
        // the current name, data and loaded flag.
        modelTypes.erase(chosenType);
        std::erase(typeOrder, chosenType);
        if (!typeOrder.empty()) {
            SelectModelType(typeOrder.front());
        } else {
            currentFileName.clear();
            currentData = nullptr;
            loaded = false;
        }
        // An empty name makes the check above pick the current file name on the next frame.
        chosenType.clear();
    }
    // Fetched after the combo and the remove button, since both can change the current type and a
    // pointer taken earlier could refer to an erased entry.
    ModelType* type = CurrentType();
    if (type == nullptr) {
        return;
    }

    ImGui::Text("Mesh Selection");
    // The index may stem from a type with more meshes: 7 becomes 2 when there are three. With no
    // meshes the inner max keeps the upper bound at 0 instead of -1, and the empty checks below
    // keep that 0 from being used as an index.
    selectedMesh = std::clamp(selectedMesh, 0, std::max(0, static_cast<int>(type->meshes.size()) - 1));
    const char* meshLabel = type->meshes.empty() ? "Selected Model Mesh" : type->meshes[selectedMesh].name.c_str();
    if (ImGui::BeginCombo("###MeshSelector", meshLabel)) {
        for (int i = 0; i < static_cast<int>(type->meshes.size()); ++i) {
            if (ImGui::Selectable(type->meshes[i].name.c_str(), i == selectedMesh)) {
                selectedMesh = i;
            }
        }
        ImGui::EndCombo();
    }
    if (!type->meshes.empty()) {
        Mesh& mesh = type->meshes[selectedMesh];
        if (ImGui::Checkbox("Draw Mesh", &mesh.drawOnStartup)) {
            // The checkbox has already stored the new value in the mesh, so SetMeshVisible
            // receives the state after the click.
            SetMeshVisible(currentFileName, selectedMesh, mesh.drawOnStartup);
        }

        ImGui::Text("Texture Type Selection");
        // Indexes kindNames without a check, so selectedTextureKind must stay within 0 to 4, as
        // the loop below keeps it.
        if (ImGui::BeginCombo("###TexTypeSelector", kindNames[selectedTextureKind])) {
            for (int k = 0; k < 5; ++k) {
                if (ImGui::Selectable(kindNames[k], k == selectedTextureKind)) {
                    selectedTextureKind = k;
                }
            }
            ImGui::EndCombo();
        }
        // The first texture of the chosen kind is the one toggled; if the mesh has none, the
        // checkbox is not drawn.
        auto texture = std::find_if(mesh.textures.begin(), mesh.textures.end(),
                                    [&](const Texture& t) { return t.kind == selectedTextureKind; });
        if (texture != mesh.textures.end()) {
            ImGui::SameLine();
            if (ImGui::Checkbox("Toggle Texture Type", &texture->active)) {
                // Copies the new state into the custom texture records of the same mesh and kind,
                // so that they agree with the texture.
                for (CustomTextureRecord& record : type->customTextures) {
                    if (record.meshIndex == selectedMesh && record.kind == selectedTextureKind) {
                        record.active = texture->active;
                    }
                }
            }
        }
        if (ImGui::Button("Load Custom Texture")) {
            std::string chosen;
            if (ResourceManager::GetInstance()->OpenFileDialog(chosen)) {
                SetCustomTexture(chosen, selectedMesh, selectedTextureKind, true);
            }
        }
        const bool hasEmissive = std::any_of(mesh.textures.begin(), mesh.textures.end(),
                                             [](const Texture& t) { return t.kind == 4; });
        if (hasEmissive && ImGui::InputFloat("Emissive Intensity", &emissiveIntensity, 0.0f, 0.0f, "%.3f")) {
            // Negative input is raised to 0.
            emissiveIntensity = std::max(0.0f, emissiveIntensity);
        }
    }

    if (type->data != nullptr && type->data->animated && ImGui::CollapsingHeader("Animation Settings")) {
        bool play = playing;
        if (ImGui::Checkbox("Play/Stop (Debugging)", &play)) {
            playing = play;
            // Starting rewinds to the beginning; stopping leaves the time where it was.
            if (playing) {
                time = 0.0f;
            }
        }
        // Switching looping on also starts playback, without rewinding; switching it off leaves
        // playing unchanged.
        if (ImGui::Checkbox("Loop", &type->loop) && type->loop) {
            playing = true;
        }
        if (ImGui::InputFloat("Speed", &speed)) {
            speed = std::max(0.0f, speed);
        }
        // Dividing by the speed turns animation time into real seconds: at speed 2, a duration of
        // 6 shows as 3. A speed of 0 is replaced by 1 here to avoid dividing by zero.
        const float shownSpeed = speed != 0.0f ? speed : 1.0f;
        ImGui::Text("Time (sec): %.3f / %.3f", time / shownSpeed, duration / shownSpeed);
        ImGui::Text("Tick Rate (per sec): %.1f", ticksPerSecond);
    }

    ImGui::Text("Shader Selection");
    // The clamp protects only the label lookup; drawType itself is not altered.
    if (ImGui::BeginCombo("###ShaderSelector", drawTypeNames[std::clamp(drawType, 0, 3)])) {
        for (int t = 0; t < 4; ++t) {
            if (ImGui::Selectable(drawTypeNames[t], t == drawType)) {
                SetDrawType(t);
            }
        }
        ImGui::EndCombo();
    }
}

}  // namespace Vantric
