/*
 * Numbers the component types and ties editor-visible components to the inspector list. The
 * constructor subscribes InspectorEntry with a callback that captures `this`, so the destructor
 * has to unsubscribe it. When the list runs, a component of the selected entity hands itself to
 * the editor's draw callback.
 */
#include "scene/Component.h"

#include <atomic>
#include <cstdio>
#include <cstdlib>

#include "scene/EditorLists.h"
#include "scene/Entity.h"

namespace Vantric {

int NextComponentTypeIndex()
{
    static std::atomic<int> next{0};
    // The atomic increment gives each caller its own index, even across threads. Indices 0 to 127
    // pass; the 129th request gets 128 and aborts.
    const int index = next++;
    if (index >= maxComponentTypes) {
        std::fprintf(stderr, "More than %d component types: an entity cannot hold them.\n", maxComponentTypes);
        std::abort();
    }
    return index;
}

Component::Component(bool editorVisible) : editorVisible(editorVisible)
{
    if (editorVisible) {
        inspectorHandle.second = 1;
        EditorLists::GetInstance()->InspectorEntries.Subscribe([this](int selected) { InspectorEntry(selected); },
                                                               inspectorHandle.first, inspectorHandle.second);
    }
}

Component::~Component()
{
    // The handle is still -1 if the constructor did not subscribe.
    if (inspectorHandle.first >= 0) {
        if (EditorLists* lists = EditorLists::Peek()) {
            lists->InspectorEntries.Unsubscribe(inspectorHandle.first, inspectorHandle.second);
        }
    }
}

void Component::InspectorEntry(int selectedId)
{
    // Components without an owner, and unnamed entities or components, get no entry.
    if (!owner || owner->id != selectedId || owner->name.empty() || name.empty()) {
        return;
    }
    if (const auto& draw = EditorLists::GetInstance()->drawComponentEntry) {
        draw(*this);
    }
}

}  // namespace Vantric
