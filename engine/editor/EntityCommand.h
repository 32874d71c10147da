#pragma once
// Undo and redo of the edits that make, remove, move or rename entities in
// the hierarchy. The entity and its descendants are kept as a snapshot, so
// an undone removal builds them again where they were: under the same
// parent, at the same place in the scene's list (and so in the saved file),
// and every other step of the history follows them onto the new objects.
// Targets are held weakly: a command whose entity no longer exists does
// nothing.

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "editor/ICommand.h"
#include "editor/SceneSnapshot.h"

namespace Vantric {

class Entity;

class EntityCommand : public ICommand {
public:
    // The entity (with its descendants) was just made: undo removes it.
    // `name` is what the Edit menu calls the step ("Create", "Duplicate", ...).
    static std::shared_ptr<EntityCommand> Created(const std::shared_ptr<Entity>& entity, const char* name = "Create");
    // Captures the entity before it is removed (its children are handed to
    // its parent, as the removal does): undo makes it again and takes its
    // children back.
    static std::shared_ptr<EntityCommand> Removing(const std::shared_ptr<Entity>& entity);

    void Undo() override;
    void Redo() override;
    bool TargetAlive() const override { return true; }
    bool Relink(const RebuiltEntities& rebuilt) override;
    const char* Name() const override { return name; }

private:
    void Make();
    void Remove();

    bool createdFirst = true;
    const char* name = "Create";
    SceneSnapshot::Node node;
    HeldEntity entity;
    HeldEntity parent;
    // The children handed to the parent on removal, taken back on undo.
    std::vector<HeldEntity> children;
    std::size_t listIndex = 0;
};

// A move in the hierarchy (drag and drop): undo puts the entity back under
// its old parent.
class ParentCommand : public ICommand {
public:
    ParentCommand(const std::shared_ptr<Entity>& entity, const std::shared_ptr<Entity>& before,
                  const std::shared_ptr<Entity>& after);
    void Undo() override { Attach(before); }
    void Redo() override { Attach(after); }
    bool TargetAlive() const override { return !entity.entity.expired(); }
    bool Relink(const RebuiltEntities& rebuilt) override;
    const char* Name() const override { return "Re-parent"; }

private:
    // Under `parent`, or a root when it holds none.
    void Attach(const HeldEntity& parent);
    HeldEntity entity, before, after;
};

// A rename: undo gives the old name back (a prefab instance's file follows).
class RenameCommand : public ICommand {
public:
    RenameCommand(const std::shared_ptr<Entity>& entity, std::string before, std::string after);
    void Undo() override;
    void Redo() override;
    bool TargetAlive() const override { return !entity.entity.expired(); }
    bool Relink(const RebuiltEntities& rebuilt) override;
    const char* Name() const override { return "Rename"; }

private:
    HeldEntity entity;
    std::string before, after;
};

// A component added or removed in the inspector: undo removes it, or adds it
// again with the values it had.
class ComponentCommand : public ICommand {
public:
    // Call after adding, or before removing, `typeName`.
    ComponentCommand(const std::shared_ptr<Entity>& entity, std::string typeName, bool added);
    void Undo() override { Put(!added); }
    void Redo() override { Put(added); }
    bool TargetAlive() const override { return !entity.entity.expired(); }
    bool Relink(const RebuiltEntities& rebuilt) override;
    const char* Name() const override { return added ? "Add Component" : "Remove Component"; }

private:
    void Put(bool present);
    HeldEntity entity;
    std::string typeName;
    // The component's saved form ({"Components":[...]} with it alone).
    std::string values;
    bool added;
};

}  // namespace Vantric
