/*
 * Owns the scene's entities and moves them between memory and JSON. A scene file holds the
 * hierarchy, transforms and prefab flags, while the other components sit in one file per entity,
 * in a folder named after the scene. Loading drops the old entities, then creates entities
 * recursively and fills them through tables keyed by component type name. Saving composes the text
 * in memory and hands it to a SceneSaveTransaction only if each value could be written. The used
 * names and remembered suffixes are shared by creating, renaming and removing, and have to change
 * together.
 */
#include "scene/SceneManager.h"

#include <algorithm>

#include <glm/gtc/type_ptr.hpp>

#include "core/JSONFile.h"
#include "core/Log.h"
#include "core/ResourceManager.h"
#include "scene/EditorLists.h"
#include "scene/SafeFileName.h"
#include "scene/SceneSaveTransaction.h"
#include "scene/Transform.h"

namespace Vantric {

namespace {


// Cuts at the last dot only: "level.v2.json" gives "level.v2".
std::string WithoutExtension(const std::string& file)
{
    const auto dot = file.find_last_of('.');
    return dot == std::string::npos ? file : file.substr(0, dot);
}

}  // namespace

SceneManager::SceneManager() : ISystem({.init = 2, .update = {}, .fixedUpdate = {}, .free = 2}) {}

bool SceneManager::Init()
{
    RegisterEngineComponentTypes(*this);
    return true;
}

void SceneManager::SortTypeNames() { std::sort(typeNames.begin(), typeNames.end()); }

// Being in hasByName stands for being registered, and addByName is then read without a check, so a
// type has to be entered in both tables.
void SceneManager::AddComponent(const std::string& name, const EntityPtr& entity)
{
    auto has = hasByName.find(name);
    if (has == hasByName.end()) {
        Log::Engine().error("Component type \"{}\" is not registered.", name);
        return;
    }
    if (has->second(entity)) {
        EditorLists::GetInstance()->statusText = "Trying To Add Component that already existed!";
        return;
    }
    addByName[name](entity);
}

// An unknown type name is ignored without a message, unlike in AddComponent.
void SceneManager::RemoveComponent(const std::string& name, const EntityPtr& entity)
{
    if (auto it = removeByName.find(name); it != removeByName.end()) {
        it->second(entity);
    }
}

bool SceneManager::HasComponent(const std::string& name, const EntityPtr& entity)
{
    auto it = hasByName.find(name);
    return it != hasByName.end() && it->second(entity);
}

// The scene list holds the owning handle and sceneHandle only watches it. entityListChanged is not
// invoked here, so a caller that adds entities later has to announce them itself; LoadScene does
// so once at its end.
SceneManager::EntityPtr SceneManager::CreateEntity(const std::string& name, bool isPrefab)
{
    auto entity = std::make_shared<Entity>(isPrefab ? name : UniqueName(name), true);
    entity->sceneHandle = entity;
    // Set directly, not through SetPrefab: that would release the name, which was never reserved
    // for a prefab and may belong to another entity.
    entity->isPrefab = isPrefab;
    entities.push_back(entity);
    return entity;
}

// Returns a name that is already reserved, so the caller must not insert it again. Three calls
// with "Crate" give "Crate", "Crate_2" and "Crate_3".
std::string SceneManager::UniqueName(const std::string& name)
{
    if (usedNames.insert(name).second) {
        return name;
    }
    // Suffixes below the remembered one are taken, as long as no name has
    // been freed since (freeing forgets every remembered suffix).
    int& next = nextSuffix.try_emplace(name, 2).first->second;
    for (;; ++next) {
        std::string candidate = name + "_" + std::to_string(next);
        if (usedNames.insert(candidate).second) {
            // Moves past the suffix just taken, so the next call for this name starts at the first
            // untried one.
            ++next;
            return candidate;
        }
    }
}

// Prefabs may share a name; the entity that comes first in the scene list wins.
SceneManager::EntityPtr SceneManager::FindEntity(const std::string& name) const
{
    auto it = std::find_if(entities.begin(), entities.end(), [&](const EntityPtr& e) { return e->name == name; });
    return it == entities.end() ? nullptr : *it;
}

void SceneManager::RemoveEntity(const EntityPtr& entity)
{
    if (!entity) {
        return;
    }
    const EntityPtr keep = entity;  // `entity` may be an element of `entities`
    // A prefab's name is not reserved, so releasing it could free the same name held by an
    // ordinary entity.
    if (!keep->isPrefab) {
        ReleaseName(keep->name);
    }
    // Also takes the entity out of its parent's children, where a remaining handle would keep it
    // alive. Children of a removed root stay in the scene, since each is listed in `entities`
    // itself.
    keep->HandChildrenToParent();
    std::erase(entities, keep);
    // Subscribers run while `keep` still holds the removed entity, though the scene list no longer
    // has it.
    entityListChanged.Invoke();
}

void SceneManager::DropEntities()
{
    // Destroyed outside the member, so no entity dies inside a vector
    // operation of the scene list.
    std::vector<EntityPtr> dropped;
    dropped.swap(entities);
    usedNames.clear();
    nextSuffix.clear();
    // Handles that scripts hold to entities (their own among them) would
    // keep entities of the old scene alive, and listed in the editor, after
    // the drop; emptied, they hold nothing and are freed with the list.
    for (const EntityPtr& entity : dropped) {
        entity->Dismantle();
    }
    dropped.clear();
    Entity::ResetCounter();
}

void SceneManager::ReleaseName(const std::string& name)
{
    if (usedNames.erase(name) > 0) {
        // The freed name may be a suffixed one: with "Crate_2" freed and 4 remembered for "Crate",
        // the search would never get back to 2. Which base it belongs to is not known, so all are
        // forgotten.
        nextSuffix.clear();
    }
}

void SceneManager::ClearScene()
{
    // As a load does: lights of the next scene are numbered from 0 again.
    sceneUnloadCallbacks.Invoke();
    DropEntities();
    // An empty path makes SaveCurrentScene and SavePrefab refuse until a scene is loaded or saved
    // under a path.
    scenePath.clear();
    entityListChanged.Invoke();
}

std::string SceneManager::SceneNameOf(const std::string& path)
{
    return WithoutExtension(ResourceManager::FileName(path));
}

void SceneManager::LoadScene(const std::string& path)
{
    sceneUnloadCallbacks.Invoke();
    DropEntities();
    scenePath = path;
    // Has to be set before ObjectFolder() and ReadEntityEntry, which build their paths from it.
    sceneName = SceneNameOf(path);
    // Comes before the read, so that the scene and component files are read as Recover leaves
    // them.
    SceneSaveTransaction(path, ObjectFolder()).Recover();

    // Owns the document that `root` and the entries refer to, so it has to live until the last
    // entry is read.
    auto file = ReadJSONFile(path);
    const rapidjson::Value& root = file->Root();
    if (!root.IsObject()) {
        Log::Engine().error("Scene file \"{}\" could not be read; the scene is empty.", path);
    }
    const rapidjson::Value& objects = Json::Member(root, "Objects");
    if (objects.IsArray()) {
        for (const rapidjson::Value& entry : objects.GetArray()) {
            ReadEntityEntry(entry, nullptr);
        }
    }
    entityListChanged.Invoke();
}

// Creates the entity, then its children by recursion, so a parent comes before its children in the
// scene list and gets the lower id.
void SceneManager::ReadEntityEntry(const rapidjson::Value& entry, const EntityPtr& parent)
{
    if (!entry.IsObject()) {
        Log::Engine().error("Scene \"{}\": an entry of \"Objects\" or \"Children\" is not an object; skipped.",
                            sceneName);
        return;
    }
    // A reference that would leave the scene's folder is mapped into it.
    const std::string listed = Json::GetString(entry, "File");
    const std::string file = SafeFileName::For(listed);
    if (file != listed) {
        Log::Engine().error("Scene \"{}\": \"File\" value \"{}\" is not a plain file name; \"{}\" is read instead.",
                            sceneName, listed, file);
    }
    const bool prefab = Json::GetBool(entry, "Prefab");
    // The name may differ from the file: a second "crate.json" that is no prefab becomes
    // "crate_2", yet its components are still read from "crate.json".
    EntityPtr entity = CreateEntity(WithoutExtension(file), prefab);
    // The transform comes from the scene entry and not from the component file, so it is there
    // even when that file cannot be read.
    AddComponent("Transform", entity);
    Transform* transform = entity->GetComponent<Transform>();
    Json::GetFloats(entry, "Position", glm::value_ptr(transform->position), 3);
    Json::GetFloats(entry, "Scale", glm::value_ptr(transform->scale), 3);
    Json::GetFloats(entry, "Rotation", glm::value_ptr(transform->rotation), 3);

    // For scene "level1" this ends in "level1/crate.json", under the prefab or the object folder.
    // The extension is part of the "File" value.
    const std::string componentsPath =
        ResourceManager::GetFolder(prefab ? ResourceFolder::Prefabs : ResourceFolder::Objects) + sceneName + "/" + file;
    auto components = ReadJSONFile(componentsPath);
    if (!components->Root().IsObject()) {
        Log::Engine().error("Component file \"{}\" could not be read; \"{}\" keeps only its transform.",
                            componentsPath, entity->name);
    } else {
        ReadComponents(entity, components->Root(), componentsPath);
    }

    const rapidjson::Value& children = Json::Member(entry, "Children");
    if (children.IsArray()) {
        for (const rapidjson::Value& child : children.GetArray()) {
            ReadEntityEntry(child, entity);
        }
    }
    if (parent) {
        // A new entity has no parent to leave, so this only stores the link; the parent's list is
        // filled separately.
        entity->SetParent(parent);
        parent->AddChild(entity);
    }
}

// Bad input costs only its own part: without a "Components" array nothing is added, and an unknown
// type is skipped while the rest are read.
void SceneManager::ReadComponents(const EntityPtr& entity, const rapidjson::Value& root, const std::string& source)
{
    const rapidjson::Value& components = Json::Member(root, "Components");
    if (!components.IsArray()) {
        return;
    }
    for (const rapidjson::Value& element : components.GetArray()) {
        const std::string name = Json::GetString(element, "Name");
        auto deserialize = deserializeByName.find(name);
        if (deserialize == deserializeByName.end()) {
            Log::Engine().error("Unknown component \"{}\" in \"{}\" skipped.", name, source);
            continue;
        }
        // The component has to exist before its values are read. A type listed twice is added
        // once, and its deserializer runs again on the same entity.
        AddComponent(name, entity);
        deserialize->second(entity, element);
    }
}

std::string SceneManager::ObjectFolder() const
{
    return ResourceManager::GetFolder(ResourceFolder::Objects) + sceneName;
}

// Fills `writer` with the scene text and `objects` with one entry per non-prefab entity. After a
// false return both are incomplete and must be discarded.
bool SceneManager::Compose(const std::shared_ptr<JSONWriter>& writer,
                           std::vector<SceneSaveTransaction::ObjectFile>& objects)
{
    bool writable = true;
    (*writer)->StartObject();
    (*writer)->Key("Objects");
    (*writer)->StartArray();
    for (const EntityPtr& entity : entities) {
        // Only roots start here; children are written inside their parent's entry and would
        // otherwise appear twice. After the first failure the remaining entities are passed over.
        if (writable && !entity->Parent()) {
            writable = WriteEntityEntry(**writer, entity, objects);
        }
    }
    (*writer)->EndArray();
    (*writer)->EndObject();
    return writable;
}

bool SceneManager::SaveScene(const std::string& path)
{
    // Everything is written to memory first: a value that cannot be saved
    // stops the save before any file is touched.
    auto writer = CreateJSONWriter();
    std::vector<SceneSaveTransaction::ObjectFile> objects;
    if (!Compose(writer, objects)) {
        Log::Engine().error("Scene \"{}\" was not saved; its files are unchanged.", path);
        return false;
    }
    // Built from the target path, not with ObjectFolder(): when saving under a new name, sceneName
    // still names the old scene.
    const std::string objectFolder = ResourceManager::GetFolder(ResourceFolder::Objects) + SceneNameOf(path);
    if (!SceneSaveTransaction(path, objectFolder).Save(writer, objects)) {
        return false;
    }
    // Switched only after success, so a failed save under a new path leaves the current scene's
    // identity alone.
    scenePath = path;
    sceneName = SceneNameOf(path);
    return true;
}

// Joins the scene text and each component file's name and text into one string that can be
// compared with an earlier one. Components of prefabs are not part of it, so a change to them does
// not show. An empty string means that some value cannot be saved.
std::string SceneManager::SavedForm()
{
    auto writer = CreateJSONWriter();
    std::vector<SceneSaveTransaction::ObjectFile> objects;
    // Asked often (the editor's unsaved-changes mark): a value that cannot
    // be saved is reported by the save itself, not here.
    composingQuietly = true;
    const bool writable = Compose(writer, objects);
    composingQuietly = false;
    if (!writable) {
        return {};
    }
    std::string form = writer->Text();
    for (const SceneSaveTransaction::ObjectFile& object : objects) {
        form += '\n' + object.fileName + '\n' + object.writer->Text();
    }
    return form;
}

bool SceneManager::IsSceneFile(const std::string& path)
{
    auto file = ReadJSONFile(path);
    const rapidjson::Value& root = file->Root();
    // An empty "Objects" array is enough, so a scene without entities counts.
    return root.IsObject() && Json::Member(root, "Objects").IsArray();
}

// Writes one entity and its subtree. On failure it returns with the JSON object still open, which
// is why callers must not use the text.
bool SceneManager::WriteEntityEntry(JSONWriter::Writer& writer, const EntityPtr& entity,
                                    std::vector<SceneSaveTransaction::ObjectFile>& objects)
{
    const Transform* transform = entity->GetComponent<Transform>();
    const std::string file = SafeFileName::For(entity->name) + ".json";

    writer.StartObject();
    writer.Key("File");
    writer.String(file.c_str());
    writer.Key("Prefab");
    writer.Bool(entity->isPrefab);
    // An entity without a transform is written with position 0, scale 1 and rotation 0, so the
    // entry has the same keys either way.
    const glm::vec3 position = transform != nullptr ? transform->position : glm::vec3(0.0f);
    const glm::vec3 scale = transform != nullptr ? transform->scale : glm::vec3(1.0f);
    const glm::vec3 rotation = transform != nullptr ? transform->rotation : glm::vec3(0.0f);
    Json::WriteFloats(writer, "Position", &position.x, 3);
    Json::WriteFloats(writer, "Scale", &scale.x, 3);
    Json::WriteFloats(writer, "Rotation", &rotation.x, 3);
    if (writer.Failed()) {
        ReportUnsavable(*entity, writer.BadKey());
        return false;
    }
    // A prefab's components are left out here: the scene only refers to its file, which SavePrefab
    // writes.
    if (!entity->isPrefab) {
        auto objectWriter = CreateJSONWriter();
        WriteComponentList(**objectWriter, *entity);
        if ((*objectWriter)->Failed()) {
            ReportUnsavable(*entity, (*objectWriter)->BadKey());
            return false;
        }
        objects.push_back({file, objectWriter});
    }
    writer.Key("Children");
    writer.StartArray();
    for (const EntityPtr& child : entity->children) {
        if (!WriteEntityEntry(writer, child, objects)) {
            return false;
        }
    }
    writer.EndArray();
    writer.EndObject();
    return true;
}

void SceneManager::ReportUnsavable(const Entity& entity, const std::string& key) const
{
    if (composingQuietly) {
        return;
    }
    Log::Engine().error("Entity \"{}\": key \"{}\" holds a number that is not finite (NaN or infinity).",
                        entity.name, key);
    EditorLists::GetInstance()->statusText =
        "Not saved: \"" + entity.name + "\" has a value that is not a number in \"" + key + "\"";
}

// Writes the form that ReadComponents reads, in the order the components were attached.
void SceneManager::WriteComponentList(JSONWriter::Writer& writer, const Entity& entity)
{
    writer.StartObject();
    writer.Key("Components");
    writer.StartArray();
    for (Component* component : entity.ownedComponents) {
        // The transform is stored in the scene entry, and a component without a name could not be
        // matched to a deserializer on loading.
        if (component->name.empty() || component->name == "Transform") {
            continue;
        }
        writer.StartObject();
        writer.Key("Name");
        writer.String(component->name.c_str());
        // Adds the component's own keys beside "Name" in the same object.
        component->Serialize(writer);
        writer.EndObject();
    }
    writer.EndArray();
    writer.EndObject();
}

bool SceneManager::SaveCurrentScene()
{
    if (scenePath.empty()) {
        return false;
    }
    if (!SaveScene(scenePath)) {
        Log::Engine().error("Scene {} was not saved completely.", sceneName);
        return false;
    }
    Log::Engine().info("Scene {} saved.", sceneName);
    return true;
}

bool SceneManager::SavePrefab(const EntityPtr& entity)
{
    if (scenePath.empty() || !entity) {
        return false;
    }
    return WritePrefabFile(entity, PrefabPathOf(*entity));
}

// Gives the place where ReadEntityEntry looks for a prefab of this scene, so the two have to
// change together.
std::string SceneManager::PrefabPathOf(const Entity& entity) const
{
    return ResourceManager::GetFolder(ResourceFolder::Prefabs) + sceneName + "/" + SafeFileName::For(entity.name) + ".json";
}

bool SceneManager::WritePrefabFile(const EntityPtr& entity, const std::string& path)
{
    auto writer = CreateJSONWriter();
    WriteComponentList(**writer, *entity);
    // Checked before writing, so a value that cannot be saved leaves an existing prefab file
    // untouched.
    if ((*writer)->Failed()) {
        ReportUnsavable(*entity, (*writer)->BadKey());
        return false;
    }
    if (!WriteJSONFile(path, writer, true)) {
        Log::Engine().error("Prefab file \"{}\" could not be written.", path);
        return false;
    }
    Log::Engine().info("Prefab saved: {}", path);
    return true;
}

// With a name, `source` is JSON text and the result is an ordinary entity, renamed if the name is
// taken. With an empty name, `source` is a path: one ending in "Lamp.json" gives a prefab named
// "Lamp". An entity is returned even when the description cannot be read.
SceneManager::EntityPtr SceneManager::CreateEntityFromJSON(const std::string& source, const std::string& name)
{
    const bool fromText = !name.empty();
    auto file = fromText ? ParseJSONString(source) : ReadJSONFile(source);
    EntityPtr entity = fromText ? CreateEntity(name, false) : CreateEntity(SceneNameOf(source), true);
    AddComponent("Transform", entity);
    if (!file->Root().IsObject()) {
        Log::Engine().error("Entity description {} could not be read; \"{}\" keeps only its transform.",
                            fromText ? std::string("text") : "\"" + source + "\"", entity->name);
    } else {
        ReadComponents(entity, file->Root(), fromText ? "JSON text" : source);
    }
    return entity;
}

// Gives text that CreateEntityFromJSON accepts together with a name. Name, transform and children
// are not in it, so the caller has to carry them over.
std::string SceneManager::SerializeEntity(const EntityPtr& entity)
{
    auto writer = CreateJSONWriter();
    WriteComponentList(**writer, *entity);
    return writer->Text();
}

}  // namespace Vantric
