/*
 * Draws the hierarchy tree, the inspector header and the component sections with ImGui, and
 * reaches the scene side through hooks set in EditorLists. What must outlive a frame sits in
 * function-local statics: the prefab callback, the id to reveal, the extra selected ids, the
 * search text and the name being typed. Clicks, drops and edits act on the entity while its row is
 * drawn; re-parenting and renaming are then recorded in UndoHistory. Renaming or ticking a prefab
 * also writes its file, and the change is taken back when that write fails.
 */
#include "editor/EditorRows.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cstdint>
#include <optional>

#include "imgui.h"

#include "core/JSONFile.h"
#include "core/Log.h"
#include "core/ResourceManager.h"
#include "editor/EntityCommand.h"
#include "editor/SharedFields.h"
#include "editor/UndoHistory.h"
#include "scene/Component.h"
#include "scene/EditorLists.h"
#include "scene/Entity.h"
#include "scene/SceneManager.h"

namespace Vantric {

namespace {

const ImVec4 prefabText(0.0f, 0.15f, 0.805f, 1.0f);
// Counts the terminating zero, so the name field holds at most 20 characters.
constexpr std::size_t nameCapacity = 21;

// Empty before Install and after Uninstall, so each caller tests it before calling.
std::function<void(const Entity&, const std::string&)>& PrefabSaved()
{
    static std::function<void(const Entity&, const std::string&)> saved;
    return saved;
}

std::optional<std::string> ChooseSavePath()
{
    std::string path;
    if (!ResourceManager::GetInstance()->SaveFileDialog(path, "json")) {
        return std::nullopt;
    }
    return path;
}

}  // namespace

void EditorRows::Install(std::function<void(const Entity&, const std::string&)> prefabSaved)
{
    PrefabSaved() = std::move(prefabSaved);
    EditorLists* lists = EditorLists::GetInstance();
    lists->drawHierarchyRow = &HierarchyRow;
    lists->drawInspectorHeader = &InspectorHeader;
    lists->drawComponentEntry = &ComponentEntry;
}

void EditorRows::Uninstall()
{
    PrefabSaved() = nullptr;
    // Peek can give null, and then there are no hooks left to clear.
    if (EditorLists* lists = EditorLists::Peek()) {
        lists->drawHierarchyRow = nullptr;
        lists->drawInspectorHeader = nullptr;
        lists->drawComponentEntry = nullptr;
    }
}

// ImGui ties a drop target to the item drawn last, so this has to be called after the row's tree
// node and before any other item.
void EditorRows::DropTarget(Entity& entity)
{
    if (!ImGui::BeginDragDropTarget()) {
        return;
    }
    if (const ImGuiPayload* payload = ImGui::AcceptDragDropPayload(payloadType)) {
        // The payload is the int id that HierarchyRow put there under the same payloadType; it is
        // looked up again here because the drag spans many frames.
        int droppedId = *static_cast<const int*>(payload->Data);
        std::shared_ptr<Entity> dropped;
        EditorLists::GetInstance()->EntityLookup.Invoke(dropped, droppedId);
        if (dropped && dropped.get() != &entity) {
            // The parent is compared before and after AcceptDrop, so a drop that leaves the parent
            // as it was adds no undo step.
            const std::shared_ptr<Entity> before = dropped->Parent();
            entity.AcceptDrop(dropped);
            const std::shared_ptr<Entity> after = dropped->Parent();
            if (after != before) {
                UndoHistory::GetInstance()->RecordCommand(std::make_shared<ParentCommand>(dropped, before, after));
            }
        }
    }
    ImGui::EndDragDropTarget();
}

namespace {

// A negative id means that nothing is waiting to be revealed.
int& RevealId()
{
    static int id = -1;
    return id;
}

bool NameMatches(const std::string& name, const std::string& search)
{
    const auto lower = [](std::string text) {
        for (char& c : text) {
            // The cast to unsigned char is needed because tolower is undefined for negative char
            // values, which bytes outside ASCII can have.
            c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        }
        return text;
    };
    // With the name "Enemy_01" and the search "MY_", "enemy_01" contains "my_", so it matches. An
    // empty search matches every name.
    return lower(name).find(lower(search)) != std::string::npos;
}

// The entity or one of its descendants has a matching name.
bool TreeMatches(const Entity& entity, const std::string& search)
{
    return NameMatches(entity.name, search) ||
           std::any_of(entity.children.begin(), entity.children.end(),
                       [&search](const auto& child) { return TreeMatches(*child, search); });
}

// The entity to reveal, when it lies below `entity`.
bool RevealBelow(const Entity& entity)
{
    if (RevealId() < 0) {
        return false;
    }
    std::shared_ptr<Entity> target;
    EditorLists::GetInstance()->EntityLookup.Invoke(target, RevealId());
    // The walk starts at the target's parent, so the target does not count as below itself and its
    // own row is not forced open. An id that finds no entity gives false.
    for (std::shared_ptr<Entity> up = target ? target->Parent() : nullptr; up; up = up->Parent()) {
        if (up.get() == &entity) {
            return true;
        }
    }
    return false;
}

void EyeBox(Entity& entity)
{
    bool shown = !entity.editorHidden;
    // The label "##eye" is the same on each row; the entity id keeps the boxes apart.
    ImGui::PushID(entity.id);
    ImGui::PushStyleVar(ImGuiStyleVar_FramePadding, ImVec2(1.0f, 0.0f));
    if (ImGui::Checkbox("##eye", &shown)) {
        entity.editorHidden = !shown;
    }
    ImGui::PopStyleVar();
    if (ImGui::IsItemHovered()) {
        ImGui::SetTooltip("Shown in the editor's view (not saved)");
    }
    ImGui::PopID();
    ImGui::SameLine();
}

}  // namespace

// The request stays pending until that row is drawn, so a search that leaves the row out delays
// it.
void EditorRows::RevealInHierarchy(int id) { RevealId() = id; }

std::vector<int>& EditorRows::MoreSelected()
{
    static std::vector<int> ids;
    return ids;
}

// With main selection 3 and further ids {5, 8}, toggling 3 makes 5 the main one and leaves {8};
// toggling 8 then empties the list, and toggling 9 gives {9}. Taking out the last selected entity
// sets selectedId to -1.
void EditorRows::ToggleSelected(int id, int& selectedId)
{
    std::vector<int>& more = MoreSelected();
    if (selectedId < 0) {
        selectedId = id;
    } else if (id == selectedId) {
        // The next one becomes the main selection.
        selectedId = more.empty() ? -1 : more.front();
        if (!more.empty()) {
            more.erase(more.begin());
        }
    } else if (auto at = std::find(more.begin(), more.end(), id); at != more.end()) {
        more.erase(at);
    } else {
        more.push_back(id);
    }
}

std::string& EditorRows::SearchText()
{
    static std::string text;
    return text;
}

void EditorRows::HierarchyRow(Entity& entity, int& selectedId)
{
    const std::string& search = SearchText();
    const bool searching = !search.empty();
    // A search lists the matches with the rows above them, opened; those
    // rows are dimmed.
    if (searching && !TreeMatches(entity, search)) {
        // Returning here drops the descendants too, which loses nothing because TreeMatches has
        // already found no match among them.
        return;
    }
    const bool matching = !searching || NameMatches(entity.name, search);
    // During a search, an entity whose children all lack a match counts as a leaf, so it shows no
    // arrow that would open onto nothing.
    const bool leaf = searching ? std::none_of(entity.children.begin(), entity.children.end(),
                                               [&search](const auto& child) { return TreeMatches(*child, search); })
                                : entity.children.empty();
    ImGuiTreeNodeFlags flags = ImGuiTreeNodeFlags_OpenOnArrow | ImGuiTreeNodeFlags_OpenOnDoubleClick |
                               ImGuiTreeNodeFlags_SpanAvailWidth;
    if (leaf) {
        // NoTreePushOnOpen means a leaf pushes nothing, so TreePop below is reached only when the
        // row is not a leaf; the two must stay in step.
        flags |= ImGuiTreeNodeFlags_Leaf | ImGuiTreeNodeFlags_NoTreePushOnOpen;
    }
    const std::vector<int>& more = MoreSelected();
    if (selectedId == entity.id || std::find(more.begin(), more.end(), entity.id) != more.end()) {
        flags |= ImGuiTreeNodeFlags_Selected;
    }
    EyeBox(entity);
    // After the eye box: the next item takes the opening.
    if (!leaf && (searching || RevealBelow(entity))) {
        ImGui::SetNextItemOpen(true);
    }
    const bool coloured = entity.isPrefab || !matching;
    if (coloured) {
        ImGui::PushStyleColor(ImGuiCol_Text,
                              matching ? prefabText : ImGui::GetStyle().Colors[ImGuiCol_TextDisabled]);
    }
    // The pointer is only the entity id in another type and is never followed; it keeps rows with
    // equal names apart and the open state steady across a rename. The name goes through "%s" so
    // that a percent sign in it is not read as a format.
    const bool open = ImGui::TreeNodeEx(reinterpret_cast<void*>(static_cast<std::intptr_t>(entity.id)), flags, "%s",
                                        entity.name.c_str());
    if (coloured) {
        ImGui::PopStyleColor();
    }
    // Clearing the id after one scroll leaves the user free to scroll away in the next frame. 0.5
    // puts the row in the middle.
    if (RevealId() == entity.id) {
        ImGui::SetScrollHereY(0.5f);
        RevealId() = -1;
    }
    // A click on the arrow only opens or closes the row; without the second test it would change
    // the selection too.
    if (ImGui::IsItemClicked() && !ImGui::IsItemToggledOpen()) {
        if (ImGui::GetIO().KeyCtrl) {
            ToggleSelected(entity.id, selectedId);
        } else {
            selectedId = entity.id;
            MoreSelected().clear();
        }
    }
    // Only the main selection can be dragged. IsItemClicked reacts to the press, so pressing an
    // unselected row without Ctrl selects it first and the same press can turn into a drag.
    if (selectedId == entity.id && ImGui::BeginDragDropSource()) {
        ImGui::SetDragDropPayload(payloadType, &entity.id, sizeof(int));
        ImGui::Text("Attach %s to", entity.name.c_str());
        ImGui::EndDragDropSource();
    }
    DropTarget(entity);
    if (open && !leaf) {
        // A drop may change the list while it is walked.
        const std::vector<std::shared_ptr<Entity>> children = entity.children;
        for (const std::shared_ptr<Entity>& child : children) {
            child->EnsureName();
            HierarchyRow(*child, selectedId);
        }
        ImGui::TreePop();
    }
}

void EditorRows::SavePrefabTo(Entity& entity, const std::string& path)
{
    SceneManager* scenes = SceneManager::GetInstance();
    // The callback hears of the path only after the file was written.
    if (scenes->WritePrefabFile(entity.Self(), path) && PrefabSaved()) {
        PrefabSaved()(entity, path);
    }
}

namespace {

// The prefab file of `entity` under its current name, written now; false with
// the reason reported when it cannot be.
bool WriteOwnPrefabFile(Entity& entity, const std::string& what)
{
    SceneManager* scenes = SceneManager::GetInstance();
    std::string problem;
    // An empty `problem` stands for success, so each failing case must set a text.
    if (scenes->sceneName.empty()) {
        problem = "the scene has no file yet: save it first";
    } else if (!scenes->SavePrefab(entity.Self())) {
        problem = "its prefab file \"" + scenes->PrefabPathOf(entity) + "\" could not be written";
    }
    if (!problem.empty()) {
        // The same text goes to the log and the status, for example: Not renamed "Lamp": the scene
        // has no file yet: save it first.
        Log::Engine().error("{} \"{}\": {}.", what, entity.name, problem);
        EditorLists::GetInstance()->statusText = what + " \"" + entity.name + "\": " + problem + ".";
        return false;
    }
    if (PrefabSaved()) {
        PrefabSaved()(entity, scenes->PrefabPathOf(entity));
    }
    return true;
}

}  // namespace

// The entity is renamed before its file is written because the prefab path is worked out from the
// entity itself; a failed write puts the old name back. An empty or unchanged name gives false, so
// the inspector records no undo step for it.
bool EditorRows::RenameEntity(Entity& entity, const std::string& newName)
{
    const std::string oldName = entity.name;
    if (newName.empty() || newName == oldName) {
        return false;
    }
    if (!entity.Rename(newName)) {
        EditorLists::GetInstance()->statusText = "Not renamed: the name \"" + newName + "\" is in use.";
        return false;
    }
    if (entity.isPrefab && !WriteOwnPrefabFile(entity, "Not renamed")) {
        entity.Rename(oldName);
        return false;
    }
    return true;
}

// The flag is set first and cleared again if the file cannot be written. Unticking writes no file
// and leaves the existing one alone.
bool EditorRows::MakePrefab(Entity& entity, bool prefab)
{
    if (prefab == entity.isPrefab) {
        return false;
    }
    entity.SetPrefab(prefab);
    if (prefab && !WriteOwnPrefabFile(entity, "Not made a prefab")) {
        entity.SetPrefab(false);
        return false;
    }
    return true;
}

void EditorRows::InspectorHeader(Entity& entity)
{
    ImGui::Text("Game Object Name: ");
    ImGui::SameLine();
    // The typed name is applied when the field is left, not per letter: a
    // prefab instance's file follows its name.
    static std::array<char, nameCapacity> buffer{};
    static int bufferOwner = -1;
    static bool editing = false;
    // The buffer is refilled from the entity in each frame except while this same entity's field
    // is being typed in. Selecting another entity during typing therefore loads that entity's name
    // instead of carrying the text over.
    if (!editing || bufferOwner != entity.id) {
        buffer.fill('\0');
        // std::string::copy adds no terminating zero; the fill before it and the last byte left
        // free supply one.
        entity.name.copy(buffer.data(), buffer.size() - 1);
        bufferOwner = entity.id;
    }
    ImGui::InputText("###GameObjectName", buffer.data(), buffer.size());
    editing = ImGui::IsItemActive();
    if (ImGui::IsItemDeactivatedAfterEdit()) {
        const std::string before = entity.name;
        if (RenameEntity(entity, buffer.data())) {
            UndoHistory::GetInstance()->RecordCommand(
                std::make_shared<RenameCommand>(entity.Owning(), before, entity.name));
        }
    }
    ImGui::NewLine();
    bool prefab = entity.isPrefab;
    if (ImGui::Checkbox("Prefab", &prefab)) {
        // The result can be ignored: the box is drawn from entity.isPrefab in the next frame, so a
        // refused tick disappears by itself.
        MakePrefab(entity, prefab);
    }
    if (entity.isPrefab) {
        SceneManager* scenes = SceneManager::GetInstance();
        ImGui::SameLine();
        if (ImGui::Button("Save Prefab")) {
            // The entity's own prefab path is tried first; the dialog opens only when that save
            // fails, and cancelling it writes nothing.
            if (scenes->SavePrefab(entity.Self())) {
                if (PrefabSaved()) {
                    PrefabSaved()(entity, scenes->PrefabPathOf(entity));
                }
            } else if (const std::optional<std::string> path = ChooseSavePath()) {
                SavePrefabTo(entity, *path);
            }
        }
        ImGui::SameLine();
        if (ImGui::Button("Save Prefab As..")) {
            if (const std::optional<std::string> path = ChooseSavePath()) {
                SavePrefabTo(entity, *path);
            }
        }
    }
    ImGui::NewLine();
}

void EditorRows::ComponentEntry(Component& component)
{
    if (ImGui::CollapsingHeader(component.name.c_str(), ImGuiTreeNodeFlags_DefaultOpen)) {
        const SharedFields* shared = SharedFields::GetInstance();
        if (shared->Active() && !shared->Shared(component)) {
            ImGui::TextDisabled("Only on this entity of the selection");
        }
        // The component's address as id keeps equal field labels in two components from sharing
        // ImGui state.
        ImGui::PushID(&component);
        component.DrawInspector();
        ImGui::PopID();
        ImGui::NewLine();
        ImGui::Separator();
    }
}

}  // namespace Vantric
