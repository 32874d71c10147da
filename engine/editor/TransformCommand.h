#pragma once
// A recorded change of a transform's pose (one gizmo drag): undo and redo
// set the pose before or after the change.

#include <memory>
#include <vector>

#include <glm/vec3.hpp>

#include "editor/ICommand.h"

namespace Vantric {

class Transform;

class TransformCommand : public ICommand {
public:
    struct Pose {
        glm::vec3 position{0.0f};
        glm::vec3 rotation{0.0f};
        glm::vec3 scale{1.0f};
        bool operator==(const Pose&) const = default;
    };

    static Pose PoseOf(const Transform& transform);

    TransformCommand(Transform& transform, const Pose& before, const Pose& after);

    void Undo() override { Apply(before); }
    void Redo() override { Apply(after); }
    bool Relink(const RebuiltEntities& rebuilt) override;
    const char* Name() const override { return "Gizmo Drag"; }

private:
    void Apply(const Pose& pose);

    Transform* transform;
    Pose before;
    Pose after;
};

// Several commands as one step (a gizmo drag of a multi-selection).
class CommandGroup : public ICommand {
public:
    explicit CommandGroup(std::vector<std::shared_ptr<ICommand>> steps) : steps(std::move(steps)) {}
    void Undo() override;
    void Redo() override;
    bool TargetAlive() const override;
    // All steps follow, or the group is lost.
    bool Relink(const RebuiltEntities& rebuilt) override;
    const char* Name() const override { return steps.empty() ? "Edit" : steps.front()->Name(); }

private:
    std::vector<std::shared_ptr<ICommand>> steps;
};

}  // namespace Vantric
