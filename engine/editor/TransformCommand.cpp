/*
 * Sets a transform to a stored pose and lets several commands act as one. Undo and redo of a pose
 * both go through Apply, which writes the whole pose, so neither depends on what the transform
 * held. Relink moves the stored pointers onto rebuilt entities, and a group passes each call on to
 * its steps.
 */
#include "editor/TransformCommand.h"

#include "scene/Transform.h"

namespace Vantric {

TransformCommand::Pose TransformCommand::PoseOf(const Transform& transform)
{
    return {transform.position, transform.rotation, transform.scale};
}

TransformCommand::TransformCommand(Transform& transform, const Pose& before, const Pose& after)
    : ICommand(transform), transform(&transform), before(before), after(after)
{
}

bool TransformCommand::Relink(const RebuiltEntities& rebuilt)
{
    if (!OwnerRebuilt(rebuilt)) {
        return true;
    }
    // A null owner or one of another type casts to null, and the command then reports itself as
    // lost.
    transform = dynamic_cast<Transform*>(RelinkOwner(rebuilt));
    return transform != nullptr;
}

void TransformCommand::Apply(const Pose& pose)
{
    transform->position = pose.position;
    transform->rotation = pose.rotation;
    transform->scale = pose.scale;
    transform->RecomputeMatrices();
}

void CommandGroup::Undo()
{
    // Newest first, so that where two steps touch the same value the earliest one's old value is
    // what remains.
    for (auto step = steps.rbegin(); step != steps.rend(); ++step) {
        if ((*step)->TargetAlive()) {
            (*step)->Undo();
        }
    }
}

void CommandGroup::Redo()
{
    for (const auto& step : steps) {
        if (step->TargetAlive()) {
            step->Redo();
        }
    }
}

bool CommandGroup::Relink(const RebuiltEntities& rebuilt)
{
    bool all = true;
    for (const auto& step : steps) {
        // The call stands before && so that every step is relinked even after one has failed.
        all = step->Relink(rebuilt) && all;
    }
    return all;
}

bool CommandGroup::TargetAlive() const
{
    for (const auto& step : steps) {
        if (step->TargetAlive()) {
            return true;
        }
    }
    return false;
}

}  // namespace Vantric
