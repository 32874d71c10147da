/*
 * Draws the inspector of a ParticleSystem and restarts the system when its setup changes. The
 * setup widgets write straight into the fields and gather their results in one flag, and at the
 * end that flag triggers a single direction update and Reload, however many values changed. The
 * display switch, the emissive switch and the texture loader stay outside the flag and act by
 * themselves.
 */
#include "render/ParticleSystem.h"

#include <algorithm>
#include <string>

#include "imgui.h"

#include "core/ResourceManager.h"

namespace Vantric {

void ParticleSystem::DrawInspector()
{
    // The box works on a copy, so the change is made through SetDisplayed, which also takes the
    // particle kind.
    bool show = displayed;
    if (ImGui::Checkbox("Display Particles", &show)) {
        SetDisplayed(particleKind, show);
    }
    ImGui::Checkbox("Emissive Particles", &emissive);
    if (ImGui::Button("Load Custom Texture")) {
        std::string chosen;
        if (ResourceManager::GetInstance()->OpenFileDialog(chosen)) {
            // A path containing "_Engine" gives 0, any other gives 1. The folder choice and the
            // bare file name are both set before Reload.
            resourcePathChoice = chosen.find("_Engine") == std::string::npos ? 1 : 0;
            resourceFile = ResourceManager::FileName(chosen);
            Reload();
        }
    }
    bool changed = false;
    // The |= operator evaluates its right side even when changed is already true. A
    // short-circuiting || would skip drawing the remaining widgets in the frame of an edit.
    changed |= ImGui::Checkbox("Random Particle Starting Color", &randomStartingColour);
    changed |= ImGui::ColorEdit4("Particle Starting Color", startingColour.data());
    ImGui::Text("Particle Starting Size");
    ImGui::Text("X: ");
    ImGui::SameLine();
    changed |= ImGui::InputFloat("###paStartingSizeX: ", &startingScale.x, 0.0f, 0.0f, "%.6f");
    ImGui::Text("Y: ");
    ImGui::SameLine();
    changed |= ImGui::InputFloat("###paStartingSizeY: ", &startingScale.y, 0.0f, 0.0f, "%.6f");
    changed |= ImGui::InputInt("Particle Amount", &amount);
    // Limits the amount on every frame, before any Reload below: -5 becomes 0, and values above
    // poolReserve drop to it.
    amount = std::clamp(amount, 0, poolReserve);
    changed |= ImGui::InputFloat("Min Particle Speed", &minSpeed, 0.0f, 0.0f, "%.3f");
    changed |= ImGui::InputFloat("Max Particle Speed", &maxSpeed, 0.0f, 0.0f, "%.3f");
    changed |= ImGui::InputFloat("Min Particle Lifetime", &minLifetime, 0.0f, 0.0f, "%.3f");
    changed |= ImGui::InputFloat("Max Particle Lifetime", &maxLifetime, 0.0f, 0.0f, "%.3f");
    ImGui::Text("Emitter Position Offset");
    changed |= ImGui::InputFloat("###emPosX: ", &emitterOffset.x);
    changed |= ImGui::InputFloat("###emPosY: ", &emitterOffset.y);
    changed |= ImGui::InputFloat("###emPosZ: ", &emitterOffset.z);

    const char* shapes[3] = {"Point", "Circle", "Cube"};
    ImGui::Text("Emitter Spawn Shape Type Selection");
    // A value outside the table gets a fallback label instead of reading past the array.
    const char* shapeName = spawnShape >= 0 && spawnShape < 3 ? shapes[spawnShape] : "Unknown emitter shape type";
    if (ImGui::BeginCombo("Selected Emitter Spawn Shape Type", shapeName)) {
        for (int i = 0; i < 3; ++i) {
            if (ImGui::Selectable(shapes[i], i == spawnShape)) {
                spawnShape = i;
                changed = true;
            }
        }
        ImGui::EndCombo();
    }
    // Only the fields of the selected shape are drawn: a radius for Circle (1), half-extents for
    // Cube (2), nothing more for Point.
    if (spawnShape == 1) {
        changed |= ImGui::InputFloat("Emitter Radius", &circleRadius);
    } else if (spawnShape == 2) {
        // InputFloat3 edits three floats starting at x, so x, y and z must lie next to each other
        // in memory.
        changed |= ImGui::InputFloat3("Emitter Half-Extents", &cubeHalfExtents.x);
    }
    const char* rules[4] = {"Random", "Single Direction", "Cone", "Common Point"};
    ImGui::Text("Emitter Direction Type Selection");
    const char* ruleName =
        directionRule >= 0 && directionRule < 4 ? rules[directionRule] : "Unknown emitter direction type";
    if (ImGui::BeginCombo("Selected Emitter Direction Type", ruleName)) {
        for (int i = 0; i < 4; ++i) {
            if (ImGui::Selectable(rules[i], i == directionRule)) {
                directionRule = i;
                changed = true;
            }
        }
        ImGui::EndCombo();
    }
    // As with the shapes, the extra fields follow the table index: 3 is Common Point, 2 is Cone.
    if (directionRule == 3) {
        ImGui::Text("Common Point Position");
        changed |= ImGui::InputFloat("###emCommonPointOffsetPosX: ", &commonPoint.x);
        changed |= ImGui::InputFloat("###emCommonPointOffsetPosY: ", &commonPoint.y);
        changed |= ImGui::InputFloat("###emCommonPointOffsetPosZ: ", &commonPoint.z);
    } else if (directionRule == 2) {
        changed |= ImGui::InputFloat("Cone Emission Radius", &coneRadius);
    }
    ImGui::Text("Emitter Rotation Angles (Deg)");
    changed |= ImGui::InputFloat("###emRotX: ", &emitterAnglesDegrees.x);
    changed |= ImGui::InputFloat("###emRotY: ", &emitterAnglesDegrees.y);
    changed |= ImGui::InputFloat("###emRotZ: ", &emitterAnglesDegrees.z);
    // The emitter direction is updated first, so the new angles and direction type are in place
    // when Reload runs.
    if (changed) {
        UpdateEmitterDirection();
        Reload();
    }
}

}  // namespace Vantric
