/*
 * Draws the rows shared by quad textures: a render switch, the current file name and a loader that
 * splits the chosen path into folder choice and file name for SetImage. DrawOwnRows then adds the
 * rows of the particular texture class.
 */
#include "render/QuadTexture.h"

#include "imgui.h"

#include "core/ResourceManager.h"
#include "editor/EditorWidgets.h"

namespace Vantric {

void QuadTexture::DrawInspector()
{
    Inspector::Toggle(*this, RenderLabel(), render, Inspector::Applying(&QuadTexture::SetRender));
    ImGui::Text("Current Texture");
    ImGui::SameLine();
    ImGui::Text("%s", fileName.c_str());
    if (const auto chosen = Inspector::ChooseFile("Load New Texture")) {
        SetImage(Inspector::FolderChoice(*chosen), ResourceManager::FileName(*chosen));
    }
    DrawOwnRows();
}

}  // namespace Vantric
