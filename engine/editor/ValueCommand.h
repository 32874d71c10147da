#pragma once
// A command on a field of type T: remembers the value the field held before
// the edit and swaps it back in.

#include <cstddef>
#include <utility>

#include "editor/ICommand.h"

namespace Vantric {

template <typename T>
class ValueCommand : public ICommand {
public:
    ValueCommand(const Component& owner, T& target, T stored)
        : ICommand(owner), target(&target), stored(stored), offset(FieldOffset(owner, &target, sizeof(T)))
    {
    }

    void Undo() override { std::swap(*target, stored); }
    void Redo() override { std::swap(*target, stored); }
    // Only a field of the component itself can be found again.
    bool Relink(const RebuiltEntities& rebuilt) override
    {
        if (!OwnerRebuilt(rebuilt)) {
            return true;
        }
        Component* owner = RelinkOwner(rebuilt);
        if (owner == nullptr || offset < 0) {
            return false;
        }
        target = static_cast<T*>(FieldAt(*owner, offset));
        return true;
    }

private:
    T* target;
    T stored;
    std::ptrdiff_t offset;
};

using FloatCommand = ValueCommand<float>;
using IntegerCommand = ValueCommand<int>;
using BoolCommand = ValueCommand<bool>;

}  // namespace Vantric
