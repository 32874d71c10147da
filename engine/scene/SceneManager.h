#pragma once
// The current scene: its entities, the names in use, its file, and the
// registry that maps component type names to typed operations. Loads and
// saves scene, object and prefab files.

#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include <rapidjson/document.h>

#include "core/CallbackMap.h"
#include "core/ISystem.h"
#include "core/JSONWriter.h"
#include "scene/Entity.h"
#include "scene/SceneSaveTransaction.h"

namespace Vantric {

class SceneManager : public ISystem<SceneManager> {
public:
    // Depth of the 2D UI layer given to screen-space pictures.
    static constexpr float uiDepth = -1.20785f;

    using EntityPtr = std::shared_ptr<Entity>;

    SceneManager();

    // Registers the engine's component types (RegisterEngineComponentTypes).
    bool Init() override;
    void Update() override {}
    void FixedUpdate(float) override {}
    void Free() override {}

    // Registers T under `name` with the generic add operation: attach a T
    // and set its name.
    template <typename T>
    void RegisterComponentType(const std::string& name)
    {
        RegisterComponentType<T>(name, [name](const EntityPtr& entity) {
            entity->AddComponent<T>()->name = name;
        });
    }

    // Registers T with its own add operation (constructor arguments or
    // set-up after construction); the operation sets the component's name.
    // Registering a name again replaces its operations.
    template <typename T>
    void RegisterComponentType(const std::string& name, std::function<void(const EntityPtr&)> add)
    {
        if (!addByName.contains(name)) {
            typeNames.push_back(name);
        }
        addByName[name] = std::move(add);
        removeByName[name] = [](const EntityPtr& entity) { entity->RemoveComponent<T>(); };
        hasByName[name] = [](const EntityPtr& entity) { return entity->HasComponent<T>(); };
        deserializeByName[name] = [](const EntityPtr& entity, const rapidjson::Value& value) {
            if (T* component = entity->GetComponent<T>()) {
                component->Deserialize(value);
            }
        };
    }

    // Sorts the type names byte-wise, as the editor lists them.
    void SortTypeNames();

    // By type name; unregistered names are reported and ignored.
    void AddComponent(const std::string& name, const EntityPtr& entity);
    void RemoveComponent(const std::string& name, const EntityPtr& entity);
    bool HasComponent(const std::string& name, const EntityPtr& entity);

    // Appends a new editor-registered entity; a non-prefab gets a unique name.
    EntityPtr CreateEntity(const std::string& name, bool isPrefab);
    // `name`, or the first free name + "_2", "_3", ...; reserves the result.
    // Remembers the next suffix to try per name, so many entities of one
    // name are named in linear time.
    std::string UniqueName(const std::string& name);
    // Frees a name for reuse.
    void ReleaseName(const std::string& name);
    EntityPtr FindEntity(const std::string& name) const;
    // Frees the name, hands the children to the parent, drops the entity.
    void RemoveEntity(const EntityPtr& entity);
    // Empties the scene as a load does (the unload callbacks run: lights
    // are numbered from 0 again); the editor's "New Scene".
    void ClearScene();

    void LoadScene(const std::string& path);
    // Writes the scene file and every non-prefab entity's object file as one
    // transaction (SceneSaveTransaction); file names are the entities' names
    // when safe (SafeFileName). A number that is not finite refuses the
    // whole save, naming the entity and key. True only when all was written.
    // The scene keeps its old path and name when the save fails.
    bool SaveScene(const std::string& path);
    // What SaveScene would write now, in memory: the scene text, then each
    // object file's name and text; empty when a value cannot be saved. Equal
    // forms save equal bytes.
    std::string SavedForm();
    // True when the file is a scene: a JSON object with an "Objects" array.
    static bool IsSceneFile(const std::string& path);
    bool SaveCurrentScene();
    bool SavePrefab(const EntityPtr& entity);
    // Where SavePrefab writes the entity's prefab file in the current scene.
    std::string PrefabPathOf(const Entity& entity) const;
    // Writes the entity's component list to `path` (its folder is made).
    bool WritePrefabFile(const EntityPtr& entity, const std::string& path);
    // With a name, `source` is JSON text and the entity gets a unique form
    // of the name; without, `source` is a prefab file path.
    EntityPtr CreateEntityFromJSON(const std::string& source, const std::string& name);
    // The entity's component list as JSON text.
    std::string SerializeEntity(const EntityPtr& entity);

    // The file's name without directory and extension.
    static std::string SceneNameOf(const std::string& path);

    std::unordered_map<std::string, std::function<void(const EntityPtr&)>> addByName;
    std::unordered_map<std::string, std::function<void(const EntityPtr&)>> removeByName;
    std::unordered_map<std::string, std::function<bool(const EntityPtr&)>> hasByName;
    std::unordered_map<std::string, std::function<void(const EntityPtr&, const rapidjson::Value&)>>
        deserializeByName;
    std::vector<std::string> typeNames;
    std::vector<EntityPtr> entities;
    std::unordered_set<std::string> usedNames;
    std::string sceneName;
    std::string scenePath;
    CallbackMap<void()> sceneUnloadCallbacks;
    // Run after a load, a removal or a clear changed the entity list; whoever
    // keeps a plain pointer into the scene refreshes it here.
    CallbackMap<void()> entityListChanged;

private:
    std::unordered_map<std::string, int> nextSuffix;
    bool composingQuietly = false;
    void DropEntities();
    std::string ObjectFolder() const;
    void ReportUnsavable(const Entity& entity, const std::string& key) const;
    void ReadEntityEntry(const rapidjson::Value& entry, const EntityPtr& parent);
    void ReadComponents(const EntityPtr& entity, const rapidjson::Value& root, const std::string& source);
    // The scene text and the object files of a save; false (with the
    // reason reported) when a value cannot be saved.
    bool Compose(const std::shared_ptr<JSONWriter>& writer, std::vector<SceneSaveTransaction::ObjectFile>& objects);
    bool WriteEntityEntry(JSONWriter::Writer& writer, const EntityPtr& entity,
                          std::vector<SceneSaveTransaction::ObjectFile>& objects);
    void WriteComponentList(JSONWriter::Writer& writer, const Entity& entity);
};

// The engine's component table: registers every engine component type with
// `scenes` and hooks their scene-wide state to scene changes. Defined by the
// engine bootstrap, the one file that knows every layer.
void RegisterEngineComponentTypes(SceneManager& scenes);

}  // namespace Vantric
