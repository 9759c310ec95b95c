/*
 * Checks the engine's small services: callbacks posted to the main thread, the local publisher
 * SDK, link opening and the rate prompt. Game time moves only when a test steps the world, so
 * delays are checked by counting frames, with sample points kept clear of the due time. Services
 * that report later do so through the dispatcher, whose system the fixture adds to the world.
 * Preferences, the dispatcher queue and the link launcher are shared by the process and must be
 * reset between tests.
 */
#include <algorithm>
#include <atomic>
#include <filesystem>
#include <fstream>
#include <memory>
#include <thread>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/prefs/MemoryPreferenceStore.h"
#include "engine/services/LinkOpener.h"
#include "engine/services/MainThreadDispatcher.h"
#include "engine/services/PublisherSdk.h"
#include "engine/services/RatePrompt.h"

using namespace engine;

namespace {

class ServicesTest : public ::testing::Test {
protected:
    void SetUp() override {
        Prefs::SetStore(std::make_unique<MemoryPreferenceStore>());
        MainThreadDispatcher::Clear();
        world_ = std::make_unique<World>();
        world_->GetSystem<MainThreadDispatchSystem>();
        // The folder is named but not created: the SDK has to make it when it writes its first
        // line.
        dir_ = std::filesystem::temp_directory_path() / ("hd_services_" + std::to_string(::getpid()));
        std::filesystem::remove_all(dir_);
    }
    void TearDown() override {
        std::filesystem::remove_all(dir_);
        // Launchers set by tests capture their local variables by reference, so none may outlive
        // its test.
        LinkOpener::ResetLauncher();
        Prefs::Reset();
    }
    void Frames(int n, float dt = 1.0f / 60.0f) {
        for (int i = 0; i < n; ++i) world_->Step(dt);
    }
    std::unique_ptr<World> world_;
    std::filesystem::path dir_;
};

// Counts the publisher's two events. It is a component because handlers are registered as an
// object plus a member function.
class Listener : public Behaviour<Listener> {
public:
    int loaded = 0, ready = 0;
    void OnLoaded(bool, RemoteConfigError) { ++loaded; }
    void OnReady() { ++ready; }
};

// A callback waits for a frame later than the one it was posted in, even when the queue is run by
// hand. The third is posted while the second runs, so it misses that pass: the first step gives 1,
// 2 and the next adds 3.
TEST_F(ServicesTest, DispatcherRunsCallbacksOnALaterFrameInOrder) {
    std::vector<int> ran;
    MainThreadDispatcher::Post([&] { ran.push_back(1); });
    MainThreadDispatcher::Post([&] {
        ran.push_back(2);
        MainThreadDispatcher::Post([&] { ran.push_back(3); }); // next frame again
    });
    MainThreadDispatcher::RunPending(); // same frame: too early
    EXPECT_TRUE(ran.empty());
    Frames(1);
    EXPECT_EQ(ran, (std::vector<int>{1, 2}));
    Frames(1);
    EXPECT_EQ(ran, (std::vector<int>{1, 2, 3}));
}

// Posts from another thread while the main thread steps: each runs once, on the
// main thread, in the poster's order. Under the sanitizer build this also shows the
// queue and its stamps are touched only under the lock.
TEST_F(ServicesTest, DispatcherTakesPostsFromAWorkerWhileTheMainThreadSteps) {
    const std::thread::id mainThread = std::this_thread::get_id();
    constexpr int kPosts = 2000;
    std::vector<int> ran;
    // This flag and the vector are plain variables because the callbacks are expected on the main
    // thread alone; done is atomic because both threads use it.
    bool offMainThread = false;
    std::atomic<bool> done{false};
    std::thread poster([&] {
        for (int i = 0; i < kPosts; ++i)
            MainThreadDispatcher::PostDelayed(i % 3 == 0 ? 0.05 : 0.0, [&, i] {
                // Once set, the flag stays set, so a single callback on the wrong thread is enough
                // to fail the test.
                offMainThread = offMainThread || std::this_thread::get_id() != mainThread;
                ran.push_back(i);
            });
        done = true;
    });
    // done is read before the count, and the poster sets it after its last post, so an empty queue
    // seen then stays empty. In the other order the count could be zero just before the final
    // posts. The frame limit stops a stuck queue from hanging the test.
    for (int frame = 0; frame < 100000 && !(done && MainThreadDispatcher::PendingCount() == 0); ++frame) Frames(1);
    poster.join();
    // Ten frames are about 0.17 s, well past the 0.05 s delay.
    Frames(10);
    ASSERT_EQ(ran.size(), static_cast<std::size_t>(kPosts));
    EXPECT_FALSE(offMainThread);
    // Delayed ones may come after later undelayed ones, but each kind keeps its order.
    std::vector<int> delayed, immediate;
    // Multiples of three were the delayed posts: 0, 3, 6 and so on, 667 of the 2000.
    for (int i : ran) (i % 3 == 0 ? delayed : immediate).push_back(i);
    EXPECT_TRUE(std::is_sorted(delayed.begin(), delayed.end()));
    EXPECT_TRUE(std::is_sorted(immediate.begin(), immediate.end()));
}

// A worker cannot know the game clock, so its delay counts from the first frame that
// sees the post: a frame that was already under way never eats into it.
TEST_F(ServicesTest, AWorkersDelayCountsFromTheFrameThatTakesThePost) {
    // Call the time after this frame t. The main thread's post is due at t + 0.5. The worker's is
    // taken at t + 0.3 and so is due at t + 0.8, which the frame at t + 0.6 misses and the one at
    // t + 0.9 reaches.
    Frames(1);
    bool mainRan = false, workerRan = false;
    MainThreadDispatcher::PostDelayed(0.5, [&] { mainRan = true; });
    // Joining at once makes sure the post is queued before the next frame begins.
    std::thread([&] { MainThreadDispatcher::PostDelayed(0.5, [&] { workerRan = true; }); }).join();
    Frames(2, 0.3f); // the worker's post is taken at +0.3 s
    EXPECT_TRUE(mainRan); // +0.6 s after the call
    EXPECT_FALSE(workerRan); // +0.3 s after it was taken
    Frames(1, 0.3f);
    EXPECT_TRUE(workerRan);
}

// Start only schedules its two events: loaded comes with the next frame, ready after the
// configured 0.5 s. After 26 frames 0.43 s have passed and ready is still due; after 32 frames it
// is 0.53 s and ready has come exactly once.
TEST_F(ServicesTest, PublisherCallsBackLoadedThenReadyAfterItsDelayNeverInsideStart) {
    PublisherSdkSettings s;
    s.readyDelaySeconds = 0.5;
    s.analyticsFile = (dir_ / "a.jsonl").string();
    auto sdk = std::make_shared<LocalPublisherSdk>(s);
    auto* l = world_->CreateObject("L")->AddComponent<Listener>();
    sdk->OnLoaded.Add(l, &Listener::OnLoaded);
    sdk->OnReady.Add(l, &Listener::OnReady);
    sdk->Start();
    // The sum is zero only if neither handler ran inside Start, so callers can finish their own
    // set-up first.
    EXPECT_EQ(l->loaded + l->ready, 0);
    Frames(1);
    EXPECT_EQ(l->loaded, 1);
    EXPECT_EQ(l->ready, 0);
    Frames(25); // 0.43 s
    EXPECT_EQ(l->ready, 0);
    Frames(6);
    EXPECT_EQ(l->ready, 1);
    EXPECT_TRUE(sdk->IsReady());
}

// Writing happens during the notification, while the callback of a failed level waits for the next
// frame. The file sits two folders deep in a directory the fixture has removed, so both levels
// must be created.
TEST_F(ServicesTest, LevelNotificationsAreJsonLinesInACreatedFolder) {
    PublisherSdkSettings s;
    s.analyticsFile = (dir_ / "nested" / "analytics.jsonl").string();
    auto sdk = std::make_shared<LocalPublisherSdk>(s);
    bool done = false;
    sdk->LevelStarted(1);
    sdk->LevelFailed(1, [&] { done = true; });
    sdk->LevelCompleted(2);
    EXPECT_FALSE(done);
    Frames(1);
    EXPECT_TRUE(done);
    // The SDK is still alive here, so the lines must reach the file without waiting for its
    // destructor.
    std::ifstream in(s.analyticsFile);
    std::vector<nlohmann::json> lines;
    for (std::string line; std::getline(in, line);) lines.push_back(nlohmann::json::parse(line));
    // A fatal check, because the lines below index into the vector.
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0]["event"], "level_started");
    EXPECT_EQ(lines[1]["event"], "level_failed");
    EXPECT_EQ(lines[2]["event"], "level_completed");
    EXPECT_EQ(lines[2]["level"], 2);
    EXPECT_TRUE(lines[0]["time"].is_string());
}

// Two conditions are checked: the level last started must be at least 3, with 3 itself included,
// and 10 s must have passed since the last ad. The second is sampled at 6 s and at 10.5 s, so
// rounding in the summed frame times cannot change the result.
TEST_F(ServicesTest, InterstitialPolicyWaitsForTheLevelAndSpacesAds) {
    PublisherSdkSettings s;
    s.interstitialFirstLevel = 3;
    s.interstitialMinIntervalSeconds = 10;
    s.analyticsFile = (dir_ / "a.jsonl").string();
    LocalPublisherSdk sdk(s);
    sdk.LevelStarted(2);
    EXPECT_FALSE(sdk.CanShowInterstitial());
    sdk.LevelStarted(3);
    EXPECT_TRUE(sdk.CanShowInterstitial());
    sdk.InterstitialShown();
    Frames(60, 0.1f); // 6 s
    EXPECT_FALSE(sdk.CanShowInterstitial());
    Frames(45, 0.1f); // 10.5 s
    EXPECT_TRUE(sdk.CanShowInterstitial());
}

// Refused links include other schemes, a space, a line break and an address with no host. An
// accepted link reaches the launcher unchanged: the text $(id) arrives as written, not expanded.
TEST_F(ServicesTest, OnlyPlainHttpsLinksAreOpenedAndAsOneArgument) {
    std::vector<std::string> opened;
    LinkOpener::SetLauncher([&](const std::string& url) {
        opened.push_back(url);
        return true;
    });
    for (const char* bad : {"http://example.com", "file:///etc/passwd", "https://a.com/x y", "https://a.com/;\nrm -rf",
                            "javascript:alert(1)", "https://"})
        EXPECT_FALSE(LinkOpener::Open(bad)) << bad;
    EXPECT_TRUE(LinkOpener::Open("https://example.com/privacy?x=$(id)"));
    EXPECT_EQ(opened, (std::vector<std::string>{"https://example.com/privacy?x=$(id)"}));
    // With no launcher set and the application headless, opening still reports success but leaves
    // just a log line, so no browser starts on a test machine.
    LinkOpener::ResetLauncher();
    Application::isHeadless = true;
    Log::ClearCaptured();
    EXPECT_TRUE(LinkOpener::Open("https://example.com"));
    EXPECT_TRUE(Log::Contains("Opening link: https://example.com"));
}

// The first request shows the prompt and leaves a 1 in the preference store; the second returns
// false and presents nothing.
TEST_F(ServicesTest, RatePromptShowsOncePerInstallation) {
    int shown = 0;
    RatePrompt::SetPresenter([&] { ++shown; });
    EXPECT_TRUE(RatePrompt::Request());
    EXPECT_FALSE(RatePrompt::Request());
    EXPECT_EQ(shown, 1);
    EXPECT_EQ(Prefs::Store().GetInt(RatePrompt::kShownKey), 1);
    // The presenter refers to a local counter, so it must be cleared before the test returns.
    RatePrompt::ClearPresenter();
}

} // namespace
