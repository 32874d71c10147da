#pragma once
// Keyboard shortcuts polled once per frame. A shortcut fires once when all
// of its keys become held together and not again until one is released;
// when the held keys complete several shortcuts, only the ones not contained
// in a larger held one fire (Ctrl+Shift+S is not also Ctrl+S).

#include <functional>
#include <unordered_map>
#include <vector>

namespace Vantric {

class ShortcutTable {
public:
    using KeyHeld = std::function<bool(unsigned)>;

    void Add(std::vector<unsigned> keys, std::function<void()> action);
    // With `act` false (a text field has the keyboard) shortcuts that become
    // held are latched without acting, so they do not fire later either
    // while still held.
    void Poll(const KeyHeld& held, bool act = true);

    // Per shortcut index: fired and still held.
    std::unordered_map<int, bool> latch;

private:
    struct Shortcut {
        std::vector<unsigned> keys;
        std::function<void()> action;
    };
    static bool Contains(const Shortcut& larger, const Shortcut& smaller);

    std::vector<Shortcut> shortcuts;
    std::vector<bool> heldNow;
};

}  // namespace Vantric
