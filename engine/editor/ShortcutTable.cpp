/*
 * Keeps shortcuts in a list with a parallel list of held flags, and Poll turns key states into
 * single calls of their actions.
 */
#include "editor/ShortcutTable.h"

#include <algorithm>
#include <ranges>

namespace Vantric {

void ShortcutTable::Add(std::vector<unsigned> keys, std::function<void()> action)
{
    shortcuts.push_back({std::move(keys), std::move(action)});
    heldNow.push_back(false);
}

bool ShortcutTable::Contains(const Shortcut& larger, const Shortcut& smaller)
{
    return larger.keys.size() > smaller.keys.size() &&
           std::ranges::all_of(smaller.keys, [&](unsigned key) { return std::ranges::find(larger.keys, key) != larger.keys.end(); });
}

void ShortcutTable::Poll(const KeyHeld& held, bool act)
{
    const int count = static_cast<int>(shortcuts.size());
    for (int i = 0; i < count; ++i) {
        heldNow[i] = std::ranges::all_of(shortcuts[i].keys, held);
        if (!heldNow[i]) {
            latch[i] = false;
        }
    }
    // A second pass, because `covered` needs the held flags of all shortcuts, later ones included.
    for (int i = 0; i < count; ++i) {
        if (!heldNow[i] || latch[i]) {
            continue;
        }
        // Latched even when covered: after Ctrl+Shift+S, letting go of Shift alone does not fire
        // Ctrl+S.
        latch[i] = true;
        const bool covered = std::ranges::any_of(std::views::iota(0, count), [&](int j) {
            return heldNow[j] && Contains(shortcuts[j], shortcuts[i]);
        });
        if (act && !covered) {
            shortcuts[i].action();
        }
    }
}

}  // namespace Vantric
