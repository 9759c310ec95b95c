/*
 * Checks scene loading: a background load that waits at 0.9 until activation is allowed, the
 * objects that outlive a scene change, the loaded event and the refusal of an unregistered name.
 * SetUp registers two small scenes, and the tests load the first directly and the second through
 * LoadSceneAsync. The Loader routine polls the operation once per frame and stores its progress in
 * a vector owned by the test. Where that loader lives matters, because its routine ends when its
 * object is deactivated or destroyed.
 */
#include <gtest/gtest.h>

#include "TestSupport.h"
#include "engine/routine/Routine.h"
#include "engine/core/Log.h"
#include "persistence/DDOL.h"

using namespace engine;
using test::Frames;

namespace {

// Loads the next scene in the background and lets it activate once it waits at 0.9,
// reporting the progress it saw on each frame.
class Loader : public Behaviour<Loader> {
public:
    // Must be set before Load is started: the first push happens inside StartRoutine, ahead of the
    // next frame.
    std::vector<float>* seen = nullptr;
    bool allow = true;
    // The name is taken by value because the coroutine runs on after the call returns, when a
    // reference could dangle. The scene must be registered, since the operation is used without a
    // null check.
    Routine Load(std::string scene) {
        auto op = GetWorld()->Scenes().LoadSceneAsync(scene);
        // Cleared before the first wait, so the scene cannot change until the loop below has seen
        // 0.9.
        op->allowSceneActivation = false;
        while (!op->isDone) {
            seen->push_back(op->progress);
            if (op->progress >= 0.9f && allow) op->allowSceneActivation = true;
            co_await NextFrame();
        }
    }
};

class SceneTest : public ::testing::Test {
protected:
    void SetUp() override {
        SceneManager::Register("LoadFirst", [](World& w) {
            Object* keeper = w.CreateObject("Keeper");
            // This keeps Keeper, and Child beneath it, across a load, while FirstOnly goes with
            // its scene.
            keeper->AddComponent<game::DDOL>();
            w.CreateObject("Child", keeper->transform());
            w.CreateObject("FirstOnly");
        });
        SceneManager::Register("LoadSecond", [](World& w) { w.CreateObject("SecondOnly"); });
    }
    World w;
};

TEST_F(SceneTest, HeldActivationStopsAtPointNineUntilAllowed) {
    w.Scenes().LoadSceneNow("LoadFirst");
    std::vector<float> seen;
    auto* loader = w.CreateObject("Loader")->AddComponent<Loader>();
    loader->seen = &seen;
    loader->allow = false;
    loader->StartRoutine(loader->Load("LoadSecond"));
    Frames(w, 6);
    // A lower bound, so the test does not depend on how many frames the loading phase takes.
    ASSERT_GE(seen.size(), 4u);
    EXPECT_FLOAT_EQ(seen.front(), 0.0f);
    EXPECT_FLOAT_EQ(seen.back(), 0.9f);
    EXPECT_FLOAT_EQ(seen[seen.size() - 2], 0.9f) << "progress holds at 0.9";
    EXPECT_NE(w.Find("FirstOnly"), nullptr);
    EXPECT_EQ(w.Scenes().ActiveSceneName(), "LoadFirst");

    Object* keeper = w.Find("Keeper");
    loader->GetObject()->SetActive(false); // the loader's scene goes away; activate by hand
    auto op = w.Scenes().LoadSceneAsync("LoadSecond");
    op->allowSceneActivation = true;
    Frames(w, 4);
    EXPECT_TRUE(op->isDone);
    EXPECT_FLOAT_EQ(op->progress, 1.0f);
    EXPECT_EQ(w.Scenes().ActiveSceneName(), "LoadSecond");
    EXPECT_EQ(w.Find("FirstOnly"), nullptr);
    EXPECT_NE(w.Find("SecondOnly"), nullptr);
    EXPECT_EQ(w.Find("Keeper"), keeper) << "persistent objects survive the load";
    EXPECT_NE(w.Find("Keeper/Child"), nullptr);
}

TEST_F(SceneTest, AllowedLoadActivatesAndRaisesSceneLoaded) {
    std::vector<std::string> loaded;
    Hook<const std::string&>& hook = w.Scenes().OnSceneLoaded;
    struct Sink {
        std::vector<std::string>* out;
        void On(const std::string& s) { out->push_back(s); }
    } sink{&loaded};
    // Added ahead of the first load so that LoadFirst is recorded too.
    hook.Add(&sink, &Sink::On);
    w.Scenes().LoadSceneNow("LoadFirst");
    std::vector<float> seen;
    auto* loader = w.Find("Keeper")->AddComponent<Loader>(); // persistent: its routine survives the load
    loader->seen = &seen;
    loader->StartRoutine(loader->Load("LoadSecond"));
    Frames(w, 8);
    EXPECT_EQ(loaded, (std::vector<std::string>{"LoadFirst", "LoadSecond"}));
    EXPECT_EQ(w.Scenes().ActiveSceneName(), "LoadSecond");
    // Load leaves its loop once isDone is set, so its routine is no longer counted.
    EXPECT_EQ(w.Routines().Count(), 0u);
}

TEST_F(SceneTest, UnknownSceneIsReportedNotLoaded) {
    EXPECT_EQ(w.Scenes().LoadSceneAsync("NoSuchScene"), nullptr);
    EXPECT_TRUE(Log::Contains("Scene 'NoSuchScene' is not registered; it cannot be loaded"));
}

} // namespace
