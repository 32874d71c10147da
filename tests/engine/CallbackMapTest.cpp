/*
 * Exercises a callback list through the id that Subscribe writes into its reference argument and
 * the optional priority given beside it. Invoke delivers in order of priority, and Unsubscribe
 * needs the same id and priority to find the entry again. Ids are counted per call signature
 * across lists, so tests that check exact ids or large ids use a signature of their own.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/CallbackMap.h"

using Vantric::CallbackMap;

namespace {
// A signature used by no other test, so its id counter starts at 0 here.
struct Tag {};
}  // namespace

TEST(CallbackMap, OrdersByPriorityThenSubscription)
{
    CallbackMap<void(std::vector<std::string>&)> map;
    int a = -1, b = -1, c = -1, d = -1;
    int e = -1, f = -1;
    map.Subscribe([](auto& log) { log.push_back("a:p2"); }, a, 2);
    map.Subscribe([](auto& log) { log.push_back("b:p1"); }, b, 1);
    map.Subscribe([](auto& log) { log.push_back("c:p2"); }, c, 2);
    // Without a priority: subscription order, after negative priorities and
    // before the others.
    map.Subscribe([](auto& log) { log.push_back("d:auto"); }, d);
    map.Subscribe([](auto& log) { log.push_back("e:p-2"); }, e, -2);
    map.Subscribe([](auto& log) { log.push_back("f:auto"); }, f);
    std::vector<std::string> log;
    map.Invoke(log);
    EXPECT_EQ(log, (std::vector<std::string>{"e:p-2", "d:auto", "f:auto", "b:p1", "a:p2", "c:p2"}));
    // The id counter moves on by one per subscription, with or without a priority, so d follows c
    // directly.
    EXPECT_EQ(d, c + 1);
}

// The pop-up backdrop's layer 10000 stays above automatically ordered quads
// however many subscriptions the program has made.
TEST(CallbackMap, ExplicitLayersStayAboveAutomaticOrderForever)
{
    // A local type makes this signature unique, so only this test moves its counter.
    struct Layers {};
    CallbackMap<void(Layers, std::vector<std::string>&)> map;
    int id = -1;
    // Ids are not reused after Unsubscribe. The 20000 rounds push the counter past 10000, so an
    // automatic entry sorted by its bare id would land after the backdrop's layer and fail the
    // last check.
    for (int i = 0; i < 20000; ++i) {
        map.Subscribe([](Layers, auto&) {}, id);
        map.Unsubscribe(id);
    }
    int backdrop = -1, quad = -1;
    map.Subscribe([](Layers, auto& log) { log.push_back("backdrop"); }, backdrop, 10000);
    map.Subscribe([](Layers, auto& log) { log.push_back("quad"); }, quad);
    ASSERT_GT(quad, 10000);
    std::vector<std::string> log;
    map.Invoke(Layers{}, log);
    EXPECT_EQ(log, (std::vector<std::string>{"quad", "backdrop"}));
}

TEST(CallbackMap, IdsAreSharedPerSignatureAndIndependentAcrossSignatures)
{
    CallbackMap<void(Tag, int)> first;
    CallbackMap<void(Tag, int)> second;
    CallbackMap<bool(Tag)> other;
    int x = -1, y = -1, z = -1;
    first.Subscribe([](Tag, int) {}, x);
    second.Subscribe([](Tag, int) {}, y);
    other.Subscribe([](Tag) { return true; }, z);
    EXPECT_EQ(x, 0);
    EXPECT_EQ(y, 1) << "two lists of one signature never hand out the same id";
    EXPECT_EQ(z, 0) << "a different signature has its own counter";
}

TEST(CallbackMap, UnsubscribeUsesTheStoredPriority)
{
    CallbackMap<void(int&)> map;
    int plain = -1, prioritised = -1;
    map.Subscribe([](int& n) { n += 1; }, plain);
    map.Subscribe([](int& n) { n += 10; }, prioritised, 5);

    map.Unsubscribe(prioritised, -1);  // wrong key: (id, id) is absent
    int n = 0;
    map.Invoke(n);
    // 1 + 10: the removal with the wrong priority left both callbacks in place.
    EXPECT_EQ(n, 11);

    map.Unsubscribe(prioritised, 5);
    map.Unsubscribe(plain, -1);
    map.Unsubscribe(plain, -1);  // already gone: nothing happens
    n = 0;
    map.Invoke(n);
    EXPECT_EQ(n, 0);
    EXPECT_TRUE(map.Empty());
}

TEST(CallbackMap, RemovalDuringDeliverySkipsTheRemovedOne)
{
    CallbackMap<void()> map;
    int first = -1, second = -1, third = -1;
    std::vector<int> calls;
    // The lambda captures the ids by reference because they are still -1 here; Subscribe has
    // filled them in by the time Invoke runs it.
    map.Subscribe(
        [&] {
            calls.push_back(1);
            map.Unsubscribe(second);
            map.Unsubscribe(first);  // removes itself while running
        },
        first);
    map.Subscribe([&] { calls.push_back(2); }, second);
    map.Subscribe([&] { calls.push_back(3); }, third);
    map.Invoke();
    EXPECT_EQ(calls, (std::vector<int>{1, 3}));
    EXPECT_EQ(map.Size(), 1u);
    calls.clear();
    map.Invoke();
    EXPECT_EQ(calls, (std::vector<int>{3}));
}

TEST(CallbackMap, InvokeAllRunsEveryCallbackAfterAFailure)
{
    CallbackMap<bool()> map;
    int a = -1, b = -1, c = -1;
    std::vector<char> ran;
    map.Subscribe([&] { ran.push_back('a'); return true; }, a, 0);
    map.Subscribe([&] { ran.push_back('b'); return false; }, b, 1);
    map.Subscribe([&] { ran.push_back('c'); return true; }, c, 2);
    // The result is false as soon as one callback fails, yet c still has to run after b, unlike a
    // short-circuiting "and". With b gone the same call gives true.
    EXPECT_FALSE(map.InvokeAll());
    EXPECT_EQ(ran, (std::vector<char>{'a', 'b', 'c'}));
    map.Unsubscribe(b, 1);
    EXPECT_TRUE(map.InvokeAll());
}
