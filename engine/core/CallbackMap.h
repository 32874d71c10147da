#pragma once
// The engine's one event and phase mechanism: ordered callables. Ids come
// from one counter per signature shared by every map of that signature.
// Subscriptions without a priority (-1) run in subscription order. Explicit
// priorities, ordered by priority and then subscription, run before them when
// below -1 and after them when 0 or more: they are layers below and above the
// automatic order that no number of subscriptions can reach.

#include <concepts>
#include <functional>
#include <map>
#include <tuple>
#include <utility>

namespace Vantric {

template <typename Signature>
class CallbackMap;

template <typename R, typename... Args>
class CallbackMap<R(Args...)> {
public:
    using Callback = std::function<R(Args...)>;
    // (band: 0 below, 1 automatic, 2 above; priority or id; id).
    using Key = std::tuple<int, int, int>;

    void Subscribe(Callback callback, int& id, int priority = -1)
    {
        id = NextId()++;
        entries.insert_or_assign(KeyOf(id, priority), Entry{std::move(callback), true});
    }

    // Erases the entry of (id, priority) if present. During a
    // delivery the entry is only marked, so the callable being run is never
    // destroyed under itself; it is erased when the outermost delivery ends.
    void Unsubscribe(int id, int priority = -1)
    {
        auto it = entries.find(KeyOf(id, priority));
        if (it == entries.end()) {
            return;
        }
        if (depth > 0) {
            it->second.alive = false;
            hasDead = true;
        } else {
            entries.erase(it);
        }
    }

    // Calls every live callable in key order. Entries removed during the
    // delivery are not called afterwards; entries added with a later key are.
    void Invoke(Args... args)
    {
        Walk([&](Callback& callback) {
            callback(args...);
            return true;
        });
    }

    // For bool() maps: calls every callable, also after one returned false;
    // true when all returned true.
    bool InvokeAll(Args... args)
        requires std::same_as<R, bool>
    {
        bool all = true;
        Walk([&](Callback& callback) {
            all = callback(args...) && all;
            return true;
        });
        return all;
    }

    bool Contains(int id, int priority = -1) const
    {
        auto it = entries.find(KeyOf(id, priority));
        return it != entries.end() && it->second.alive;
    }

    std::size_t Size() const
    {
        std::size_t n = 0;
        for (const auto& [key, entry] : entries) {
            n += entry.alive ? 1 : 0;
        }
        return n;
    }

    bool Empty() const { return Size() == 0; }

    void Clear()
    {
        if (depth > 0) {
            for (auto& [key, entry] : entries) {
                entry.alive = false;
            }
            hasDead = !entries.empty();
        } else {
            entries.clear();
        }
    }

private:
    struct Entry {
        Callback callback;
        bool alive;
    };

    static Key KeyOf(int id, int priority)
    {
        if (priority == -1) {
            return {1, id, id};
        }
        return {priority < -1 ? 0 : 2, priority, id};
    }

    static int& NextId()
    {
        static int next = 0;
        return next;
    }

    template <typename Visit>
    void Walk(Visit&& visit)
    {
        ++depth;
        for (auto it = entries.begin(); it != entries.end();) {
            const Key key = it->first;
            if (it->second.alive) {
                visit(it->second.callback);
            }
            it = entries.upper_bound(key);
        }
        if (--depth == 0 && hasDead) {
            std::erase_if(entries, [](const auto& item) { return !item.second.alive; });
            hasDead = false;
        }
    }

    std::map<Key, Entry> entries;
    int depth = 0;
    bool hasDead = false;
};

// Ends the subscription whose id `id` holds, if any (with its priority, for
// maps that key by one), and marks `id` as holding none.
template <typename Map, typename... Priority>
void ReleaseSubscription(Map& map, int& id, Priority... priority)
{
    if (id >= 0) {
        map.Unsubscribe(id, priority...);
    }
    id = -1;
}

}  // namespace Vantric
