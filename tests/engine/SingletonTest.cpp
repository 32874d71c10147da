/*
 * Checks the order in which singletons are built, registered and destroyed, and the order in which
 * systems run in each phase. The small types below append a line to one shared list whenever they
 * are built, destroyed or called, and each test compares that list with the expected sequence. The
 * registry is shared by the whole process, so each test clears the list first and destroys its
 * singletons last.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/ISystem.h"
#include "core/Singleton.h"
#include "core/SystemsHandler.h"

using namespace Vantric;

namespace {

std::vector<std::string> events;

struct Inner : Singleton<Inner> {
    Inner() { events.push_back("Inner built"); }
    ~Inner() override { events.push_back("Inner destroyed"); }
};

// Fetches Inner from inside its own constructor, so Inner is complete and registered before Outer
// is.
struct Outer : Singleton<Outer> {
    Outer()
    {
        Inner::GetInstance();
        events.push_back("Outer built");
    }
    ~Outer() override
    {
        // Reaching a singleton during the exit walk never recreates it.
        events.push_back(Inner::GetInstance() == nullptr ? "Outer destroyed, Inner gone"
                                                         : "Outer destroyed, Inner alive");
    }
};

// Names all four phases. Its Init fails on purpose, and a free priority of 0 still means that Free
// runs.
struct RecordingSystem : ISystem<RecordingSystem> {
    RecordingSystem() : ISystem({.init = 2, .update = 1, .fixedUpdate = 3, .free = 0}) {}
    bool Init() override { events.push_back("A init"); return false; }
    void Update() override { events.push_back("A update"); }
    void FixedUpdate(float dt) override { events.push_back("A fixed " + std::to_string(dt)); }
    void Free() override { events.push_back("A free"); }
};

// Gives no priority for fixedUpdate and free, so those two methods must not be called.
struct OtherSystem : ISystem<OtherSystem> {
    OtherSystem() : ISystem({.init = 1, .update = 2}) {}
    bool Init() override { events.push_back("B init"); return true; }
    void Update() override { events.push_back("B update"); }
    void FixedUpdate(float) override { events.push_back("B fixed"); }
    void Free() override { events.push_back("B free"); }
};

}  // namespace

TEST(Singleton, InnerSingletonPrecedesOuterAndDiesFirst)
{
    events.clear();
    Outer* outer = Outer::GetInstance();
    EXPECT_EQ(Outer::GetInstance(), outer);
    auto& registry = SingletonRegistry();
    // Holds only if no earlier test left a singleton behind.
    ASSERT_EQ(registry.size(), 2u);
    EXPECT_EQ(registry[0], static_cast<SingletonMem*>(Inner::Peek()));
    EXPECT_EQ(registry[1], static_cast<SingletonMem*>(outer));

    // Walks the registry from the front, so Inner goes first although Outer used it.
    DestroySingletons();
    EXPECT_EQ(events, (std::vector<std::string>{"Inner built", "Outer built", "Inner destroyed",
                                                "Outer destroyed, Inner gone"}));
    EXPECT_EQ(Outer::Peek(), nullptr);
    EXPECT_TRUE(registry.empty());
    // After the walk, first use creates again.
    EXPECT_NE(Inner::GetInstance(), nullptr);
    DestroySingletons();
}

TEST(Singleton, SystemsRunInPhasePriorityOrder)
{
    events.clear();
    // Created in the opposite order to their init priorities, so creation order cannot pass for
    // priority order.
    RecordingSystem::GetInstance();
    OtherSystem::GetInstance();
    SystemsHandler* handler = SystemsHandler::GetInstance();
    // The handler was created inside the first system's constructor.
    EXPECT_EQ(SingletonRegistry().front(), static_cast<SingletonMem*>(handler));

    // B has priority 1 and A 2. A's failure does not keep the later phases from calling it.
    EXPECT_FALSE(handler->RunInit()) << "one failed Init fails the phase";
    handler->RunUpdate();
    handler->RunFixedUpdate(0.5f);
    handler->RunFree();
    EXPECT_EQ(events, (std::vector<std::string>{"B init", "A init", "A update", "B update", "A fixed 0.500000",
                                                "A free"}));
    DestroySingletons();
}
