#include "editor/ICommand.h"

#include "scene/Component.h"
#include "scene/EditorLists.h"

namespace Vantric {

ICommand::ICommand(const Component& owner) : ownerHandle(owner.inspectorHandle) {}

bool ICommand::TargetAlive() const
{
    const EditorLists* lists = EditorLists::Peek();
    return lists != nullptr && ownerHandle.first >= 0 &&
           lists->InspectorEntries.Contains(ownerHandle.first, ownerHandle.second);
}

}  // namespace Vantric
