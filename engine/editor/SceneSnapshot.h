#pragma once
// The scene as it was when play started from the editor: every entity with
// its hierarchy, name, prefab mark, transform and component list, rebuilt
// when play returns to the editor.

#include <memory>
#include <string>
#include <vector>

#include <glm/vec3.hpp>

#include "editor/ICommand.h"

namespace Vantric {

class Entity;
class SceneManager;

class SceneSnapshot {
public:
    struct Node {
        // The entity's id when captured.
        int id = -1;
        std::string name;
        bool prefab = false;
        glm::vec3 position{0.0f};
        glm::vec3 scale{1.0f};
        glm::vec3 rotation{0.0f};
        std::string components;
        std::vector<Node> children;
    };
    // One entity and its descendants.
    static Node CaptureEntity(SceneManager& scenes, const std::shared_ptr<Entity>& entity);
    // Makes the entity and its descendants again. A copy is not a prefab
    // and takes unique names.
    static std::shared_ptr<Entity> Rebuild(SceneManager& scenes, const Node& node, bool asCopy,
                                           RebuiltEntities* rebuilt = nullptr);

    void Capture(SceneManager& scenes);
    // Replaces the scene's entities with the captured ones, whose ids follow
    // every id the scene had when captured; the scene keeps its path and
    // name. `rebuilt` learns the new entities by captured id.
    void Restore(SceneManager& scenes, RebuiltEntities* rebuilt = nullptr) const;
    bool Empty() const { return !captured; }
    void Clear();

private:
    std::vector<Node> roots;
    // The scene's list, by captured ids.
    std::vector<int> order;
    std::string scenePath;
    std::string sceneName;
    int nextFreeId = 0;
    bool captured = false;
};

}  // namespace Vantric
