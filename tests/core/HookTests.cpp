/*
 * Checks the order, duplicate and removal rules of Hook by letting handlers append to a shared
 * call log, or add to a local counter, and comparing the result with what is expected. Listeners
 * made by the fixture carry a pointer to its hook, so a handler can change the subscriptions while
 * Raise is still running. Owners live in the fixture's World, and a frame has to run after Destroy
 * before their handlers are expected to be gone.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include "TestSupport.h"
#include "engine/events/Hook.h"

using namespace engine;

namespace {

std::vector<std::string> gCalls;

// Handle logs its id before it touches the hook, so a call shows up even when the handler removes
// itself. Set other before turning on addOther or removeOther.
class Listener : public Behaviour<Listener> {
public:
    std::string id;
    Hook<>* hook = nullptr;
    Listener* other = nullptr;
    bool removeSelf = false;
    bool addOther = false;
    bool removeOther = false;
    void Handle() {
        gCalls.push_back(id);
        if (removeSelf) hook->Remove(this, &Listener::Handle);
        if (addOther) hook->Add(other, &Listener::Handle);
        if (removeOther) hook->Remove(other, &Listener::Handle);
    }
    void Other() { gCalls.push_back(id + "-other"); }
};

void FreeHandler(int v) { gCalls.push_back("free" + std::to_string(v)); }

class HookTest : public ::testing::Test {
protected:
    void SetUp() override { gCalls.clear(); }
    Listener* Make(const std::string& id) {
        auto* l = w.CreateObject(id)->AddComponent<Listener>();
        l->id = id;
        l->hook = &hook;
        return l;
    }
    World w;
    Hook<> hook;
};

TEST_F(HookTest, HandlersRunInSubscriptionOrderAndSubscribeOnce) {
    Listener* a = Make("a");
    Listener* b = Make("b");
    hook.Add(b, &Listener::Handle);
    hook.Add(a, &Listener::Handle);
    hook.Add(a, &Listener::Other);
    // Remove-then-add, as every subscriber does, keeps one subscription.
    hook.Remove(a, &Listener::Handle);
    hook.Add(a, &Listener::Handle);
    hook.Add(a, &Listener::Handle);
    hook.Raise();
    // The list goes b, a, a-other; removing a's Handle leaves b, a-other, and adding it again puts
    // it last. The final Add finds it present and changes nothing, hence three entries.
    EXPECT_EQ(gCalls, (std::vector<std::string>{"b", "a-other", "a"}));
    EXPECT_EQ(hook.Count(), 3u);
}

TEST_F(HookTest, EmptyHookAndFreeFunctions) {
    hook.Raise();
    Hook<int> h;
    h.Add(&FreeHandler);
    h.Add(&FreeHandler);
    h.Raise(4);
    h.Remove(&FreeHandler);
    // Nothing is subscribed by now, so free5 must not appear.
    h.Raise(5);
    EXPECT_EQ(gCalls, (std::vector<std::string>{"free4"}));
}

TEST_F(HookTest, ChangesDuringARaise) {
    Listener* a = Make("a");
    Listener* b = Make("b");
    Listener* c = Make("c");
    a->removeSelf = true;
    a->addOther = true;
    a->other = c; // added during the raise: runs from the next raise on
    b->removeOther = true;
    b->other = a; // already removed itself: harmless
    hook.Add(a, &Listener::Handle);
    hook.Add(b, &Listener::Handle);
    hook.Raise();
    // a drops itself and adds c, yet b still runs and c waits. The second raise then finds b and
    // c.
    EXPECT_EQ(gCalls, (std::vector<std::string>{"a", "b"}));
    gCalls.clear();
    hook.Raise();
    EXPECT_EQ(gCalls, (std::vector<std::string>{"b", "c"}));
}

TEST_F(HookTest, RemovedLaterInTheSameRaiseIsNotCalled) {
    Listener* a = Make("a");
    Listener* b = Make("b");
    a->removeOther = true;
    a->other = b;
    hook.Add(a, &Listener::Handle);
    hook.Add(b, &Listener::Handle);
    hook.Raise();
    EXPECT_EQ(gCalls, (std::vector<std::string>{"a"}));
}

TEST_F(HookTest, HandlerOfADestroyedOwnerIsNeverCalled) {
    Listener* a = Make("a");
    Listener* b = Make("b");
    hook.Add(a, &Listener::Handle);
    hook.Add(b, &Listener::Handle);
    w.Destroy(a->GetObject());
    test::Frames(w, 1);
    hook.Raise();
    EXPECT_EQ(gCalls, (std::vector<std::string>{"b"}));
    EXPECT_EQ(hook.Count(), 1u);
}

TEST_F(HookTest, TaggedCallablesDieWithTheirOwner) {
    Listener* a = Make("a");
    Hook<int> h;
    int sum = 0;
    h.AddFn(a, 1, [&](int v) { sum += v; });
    // Had this been accepted, Raise(2) would give 2 + 200 = 202.
    h.AddFn(a, 1, [&](int v) { sum += 100 * v; }); // same owner and tag: ignored
    h.Raise(2);
    EXPECT_EQ(sum, 2);
    w.Destroy(a->GetObject());
    test::Frames(w, 1);
    h.Raise(3);
    EXPECT_EQ(sum, 2);
}

} // namespace

namespace {

TEST(HookExceptions, AThrowingHandlerLeavesTheHookUsable) {
    engine::Hook<> h;
    int calls = 0;
    struct Owner {} owner;
    h.AddFn(&owner, 1, [] { throw std::runtime_error("boom"); });
    h.AddFn(&owner, 2, [&] { ++calls; });
    // The throw leaves Raise before the second handler is reached, so calls is still 0 here. It
    // becomes 1 only in the raise after the thrower is removed.
    EXPECT_THROW(h.Raise(), std::runtime_error);
    h.RemoveFn(&owner, 1);
    h.Raise();
    EXPECT_EQ(calls, 1);
    h.Clear();
    EXPECT_EQ(h.Count(), 0u);
}

} // namespace
