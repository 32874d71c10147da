#pragma once
// A command on a field of type T: remembers the value the field held before
// the edit and swaps it back in.

#include <utility>

#include "editor/ICommand.h"

namespace Vantric {

template <typename T>
class ValueCommand : public ICommand {
public:
    ValueCommand(const Component& owner, T& target, T stored) : ICommand(owner), target(target), stored(stored) {}

    void Undo() override { std::swap(target, stored); }
    void Redo() override { std::swap(target, stored); }

private:
    T& target;
    T stored;
};

using FloatCommand = ValueCommand<float>;
using IntegerCommand = ValueCommand<int>;
using BoolCommand = ValueCommand<bool>;

}  // namespace Vantric
