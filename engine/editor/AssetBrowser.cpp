/*
 * Shows a folder tree beside the items of the current folder and acts on clicks in either. The
 * tree, Back and a double-click on a folder all end in List, which replaces the item vector, so a
 * pointer or reference into it does not survive such a call. The item list is read from disk when
 * a folder is chosen, while the tree is read again whenever it is drawn. Pictures are loaded on
 * demand, the first time an item is drawn as a thumbnail.
 */
#include "editor/AssetBrowser.h"

#include <algorithm>
#include <cstdint>
#include <system_error>

#include "imgui.h"

#include "core/ResourceManager.h"
#include "editor/FileBrowser.h"
#include "core/Texture.h"

namespace Vantric {

namespace fs = std::filesystem;

namespace {

// A missing texture gives id 0. The integer is widened to pointer size before the cast to ImGui's
// type.
ImTextureID TextureId(const std::shared_ptr<Texture>& texture)
{
    return reinterpret_cast<ImTextureID>(static_cast<std::intptr_t>(texture ? texture->glId : 0));
}

}  // namespace

AssetBrowser::AssetBrowser(fs::path rootFolder, std::function<void(const std::string&)> openScene)
    : root(std::move(rootFolder)), openScene(std::move(openScene))
{
    // Lists the member, because the parameter has been moved from. If the root is no directory,
    // current stays empty.
    List(root);
}

std::shared_ptr<Texture> AssetBrowser::Load(const std::string& path)
{
    auto texture = std::make_shared<Texture>();
    bool cached = false;
    if (!ResourceManager::GetInstance()->LoadTexture(texture, path, &cached)) {
        return nullptr;
    }
    // A texture that already carries a GL id is not uploaded a second time.
    if (texture->glId == 0) {
        ResourceManager::UploadTexture(*texture);
    }
    return texture;
}

std::shared_ptr<Texture> AssetBrowser::PictureFor(const fs::path& path, bool folder)
{
    const std::string extension = FileBrowser::LowerExtension(path);
    const std::string key = folder ? "Directory" : extension == ".json" ? "Json" : "";
    if (!key.empty()) {
        // The entry is added before loading, so an icon that fails to load stays null and is not
        // tried again.
        auto [it, added] = icons.try_emplace(key);
        if (added) {
            const std::string folderName = ResourceManager::GetFolder(ResourceFolder::EngineTextures) + "Icon/";
            it->second = Load(folderName + (folder ? "Folder.png" : "Json.png"));
        }
        return it->second;
    }
    // A picture that cannot be loaded falls through to the white one.
    if (extension == ".png") {
        if (auto picture = Load(path.string())) {
            return picture;
        }
    }
    if (!white) {
        white = Load(ResourceManager::GetFolder(ResourceFolder::EngineTextures) + "White.png");
    }
    return white;
}

// A path that is no directory leaves the present listing untouched. The argument must not refer to
// a path inside items, because the clear destroys it before the folder is read.
void AssetBrowser::List(const fs::path& folder)
{
    std::error_code error;
    if (!fs::is_directory(folder, error)) {
        return;
    }
    current = folder;
    items.clear();
    for (fs::directory_iterator it(folder, fs::directory_options::skip_permission_denied, error), end;
         !error && it != end; it.increment(error)) {
        // A separate error code keeps one unreadable entry from ending the loop; that entry counts
        // as a file.
        std::error_code kindError;
        items.push_back({it->path(), it->is_directory(kindError), nullptr});
    }
    std::ranges::sort(items, [](const Item& a, const Item& b) {
        // When the kinds differ, a comes first exactly if it is the folder. Names compare by
        // character code, so "Zoo" stands before "apple".
        return a.folder != b.folder ? a.folder : a.path.filename() < b.path.filename();
    });
}

void AssetBrowser::Back()
{
    if (current != root && current.has_parent_path()) {
        List(current.parent_path());
    }
}

// Files other than ".json" are ignored, and openScene may be empty.
void AssetBrowser::Activate(const Item& item)
{
    if (item.folder) {
        List(item.path);
    } else if (FileBrowser::LowerExtension(item.path) == ".json" && openScene) {
        openScene(item.path.string());
    }
}

void AssetBrowser::DrawFolderTree(const fs::path& folder)
{
    std::error_code error;
    std::vector<fs::path> subfolders;
    for (fs::directory_iterator it(folder, fs::directory_options::skip_permission_denied, error), end;
         !error && it != end; it.increment(error)) {
        std::error_code kindError;
        if (it->is_directory(kindError)) {
            subfolders.push_back(it->path());
        }
    }
    // Directory iteration has no fixed order, so sorting keeps the tree steady between frames.
    std::ranges::sort(subfolders);
    for (const fs::path& sub : subfolders) {
        ImGuiTreeNodeFlags flags = ImGuiTreeNodeFlags_OpenOnArrow | ImGuiTreeNodeFlags_SpanAvailWidth;
        if (sub == current) {
            flags |= ImGuiTreeNodeFlags_Selected;
        }
        // The full path is the node's id, which keeps folders of the same name apart; only the
        // name is shown.
        const bool open = ImGui::TreeNodeEx(sub.string().c_str(), flags, "%s", sub.filename().string().c_str());
        // A click on the arrow just opens or closes the node; a click elsewhere on the row lists
        // the folder.
        if (ImGui::IsItemClicked() && !ImGui::IsItemToggledOpen()) {
            List(sub);
        }
        if (open) {
            DrawFolderTree(sub);
            ImGui::TreePop();
        }
    }
}

void AssetBrowser::DrawItems(bool doubleClicked)
{
    const float size = thumbnailScale * thumbnailPixels;
    const float cell = size + ImGui::GetStyle().ItemSpacing.x;
    // At scale 1 with a spacing of 8, a cell is 96 + 8 = 104 wide, so a pane of 500 holds 4
    // columns. The minimum of 1 also keeps the modulo below from dividing by zero.
    const int columns = std::max(1, static_cast<int>(ImGui::GetContentRegionAvail().x / cell));
    const Item* activated = nullptr;
    for (std::size_t i = 0; i < items.size(); ++i) {
        Item& item = items[i];
        const std::string name = item.path.filename().string();
        ImGui::PushID(static_cast<int>(i));
        if (showThumbnails) {
            if (!item.picture) {
                item.picture = PictureFor(item.path, item.folder);
            }
            // The group turns picture and name into one item, so the hover test below covers both.
            ImGui::BeginGroup();
            ImGui::Image(TextureId(item.picture), ImVec2(size, size));
            ImGui::PushTextWrapPos(ImGui::GetCursorPosX() + size);
            ImGui::TextUnformatted(name.c_str());
            ImGui::PopTextWrapPos();
            ImGui::EndGroup();
        } else {
            ImGui::Selectable(item.folder ? ("[" + name + "]").c_str() : name.c_str());
        }
        if (ImGui::IsItemHovered()) {
            ImGui::SetTooltip("%s", name.c_str());
            if (doubleClicked) {
                activated = &item;
            }
        }
        ImGui::PopID();
        // With 4 columns, items 0 to 2 keep the line open and item 3 ends the row.
        if (showThumbnails && (static_cast<int>(i) + 1) % columns != 0) {
            ImGui::SameLine();
        }
    }
    if (activated != nullptr) {
        // Activation waits until the loop is over and works on a copy, because entering a folder
        // clears the vector that the pointer leads into.
        const Item chosen = *activated;
        Activate(chosen);
    }
}

void AssetBrowser::Draw(bool doubleClicked)
{
    ImGui::Checkbox("Thumbnail", &showThumbnails);
    ImGui::SameLine();
    ImGui::SetNextItemWidth(150.0f);
    ImGui::SliderFloat("##Thumbnail Size", &thumbnailScale, 0.25f, 3.0f, "%.3f");
    ImGui::SameLine();
    if (ImGui::Button("Reset", ImVec2(45.0f, 20.0f))) {
        thumbnailScale = 1.0f;
    }
    ImGui::SameLine();
    if (ImGui::Button("Back", ImVec2(45.0f, 20.0f))) {
        Back();
    }
    ImGui::BeginChild("Folder Pane", ImVec2(200.0f, 0.0f), true);
    const bool open = ImGui::TreeNodeEx("Resources", ImGuiTreeNodeFlags_DefaultOpen | ImGuiTreeNodeFlags_OpenOnArrow |
                                                         (current == root ? ImGuiTreeNodeFlags_Selected : 0));
    if (ImGui::IsItemClicked() && !ImGui::IsItemToggledOpen()) {
        List(root);
    }
    if (open) {
        DrawFolderTree(root);
        ImGui::TreePop();
    }
    ImGui::EndChild();
    ImGui::SameLine();
    ImGui::BeginChild("item view", ImVec2(0.0f, 0.0f), true);
    // Drawn after the tree, so a folder clicked there shows its items in the same frame.
    DrawItems(doubleClicked);
    ImGui::EndChild();
}

}  // namespace Vantric
