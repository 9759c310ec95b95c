/*
 * These tests drive the ad manager through its static calls and through the listener events an ad
 * network would raise, then step frames by hand and check what the game gets to see. One group
 * runs on a recording network that only notes requests, so the test raises each event itself. The
 * other runs on a simulated network with its own thread, whose timing has to be waited for.
 * Rewards and availability changes cross from the callback to the main thread on a later frame, so
 * a check made before stepping and one made after it prove different things. Where a test picks
 * its network, it does so before making the manager.
 */
#include <atomic>
#include <chrono>
#include <thread>

#include "engine/app/App.h"
#include "engine/ui/UIBuild.h"
#include "services/AdStandIn.h"
#include "services/AdsConfig.h"
#include "services/AdsFixture.h"
#include "ui/ScreenTextAnimation.h"

using game::AdManager;
using game::RewardedAdType;
using game::RewardedVideoListener;

namespace {

// The tests count log entries with this text, so it has to match the manager's message to the
// letter.
constexpr const char* kMissing = "AdManager instance is null. The game wasn't launched from first scene";

// Adds the recording network and a message line to the shared ads fixture. The tests here raise
// the network's events from their own thread, so the order of reports and frames is exactly the
// order of the statements.
class AdManagerTest : public test::AdsFixture {
protected:
    // A manager on the recording network with a video ready and one requested.
    AdManager* ManagerWithVideoRequested(int* granted) {
        // The network is put in place first and the manager made on top of it.
        sdk_ = UseRecordingSdk();
        AdManager* ads = MakeManager();
        // Set directly because the recording network reports no videos of its own. Without a
        // loaded video ShowRV returns false and the callback is not kept for a reward.
        ads->RewardedVideoLoaded = true;
        EXPECT_TRUE(AdManager::ShowRV(RewardedAdType::LVL_FINISHED_X_MONEY, [granted] { ++*granted; }));
        // The opened event is raised by hand, as the network would on showing the video. It also
        // starts a new video for the reward bookkeeping: a close left over from an earlier one no
        // longer counts.
        RewardedVideoListener::RewardedVideoAdOpenedEvent();
        return ads;
    }
    engine::ui::Text* MessageLine() {
        engine::Object* o = world_->CreateObject("ScreenText");
        // The object stays inactive until its text field is wired, so the component does not go
        // live with messageText still unset. SetActive(true) comes last for that reason.
        o->SetActive(false);
        auto* line = o->AddComponent<game::ScreenTextAnimation>();
        engine::ui::Canvas* canvas = engine::ui::CreateCanvas(*world_, "Canvas");
        o->transform()->SetParent(canvas->transform(), false);
        line->messageText = engine::ui::CreateText(o->transform(), "Text", "", 40, glm::vec4(1), {600, 100});
        o->SetActive(true);
        return line->messageText.Get();
    }
    std::shared_ptr<test::RecordingAdSdk> sdk_;
};

// The game hears of a paid video only once it has also closed, on the frame after
// the later of the two, whatever order the network reports them in.
struct HandOffCase {
    // Also serves as the test's name suffix, so it has to be unique in the suite and made of
    // letters, digits or underscores.
    const char* name;
    // Matters only when both reports are sent; with a single report the order has no effect.
    bool rewardFirst;
    bool rewarded;
    bool closed;
    // How often the reward callback should have run in total, both on the first frame after the
    // reports and five frames later.
    int granted;
};

// One parameterised body covers both report orders and both incomplete pairs.
class RewardHandOffTest : public AdManagerTest, public ::testing::WithParamInterface<HandOffCase> {};

// Sends the chosen reports between two frames, then looks at the counter three times: before a
// frame, after one, and after five more. The three looks tell apart a reward paid inside the
// callback, one paid late and one paid twice.
TEST_P(RewardHandOffTest, TheRewardComesOnceOnTheFrameAfterBothReports) {
    const HandOffCase& c = GetParam();
    int granted = 0;
    ManagerWithVideoRequested(&granted);
    Frames(2);
    // At most one of the two reward lines runs. For ClosedThenRewarded, rewardFirst is false, so
    // this one is skipped, the close goes out, and the reward follows it.
    if (c.rewardFirst && c.rewarded) RewardedVideoListener::RewardedVideoAdRewardedEvent("End_Level_Winnings");
    if (c.closed) RewardedVideoListener::RewardedVideoAdClosedEvent();
    if (!c.rewardFirst && c.rewarded) RewardedVideoListener::RewardedVideoAdRewardedEvent("End_Level_Winnings");
    // No frame has run since the reports, so a count above 0 here would mean the callback ran on
    // the network's side of the hand-over.
    EXPECT_EQ(granted, 0) << "never inside the network's callback";
    Frames(1);
    EXPECT_EQ(granted, c.granted);
    // Extra frames give a pair that was not cleared after paying the chance to pay again.
    Frames(5);
    EXPECT_EQ(granted, c.granted) << "and never again";
}

// Both complete pairs expect 1. Each report on its own expects 0, which shows that neither the
// close nor the reward is enough by itself.
INSTANTIATE_TEST_SUITE_P(Orders, RewardHandOffTest,
                         ::testing::Values(HandOffCase{"RewardedThenClosed", true, true, true, 1},
                                           HandOffCase{"ClosedThenRewarded", false, true, true, 1},
                                           HandOffCase{"ClosedWithoutReward", true, false, true, 0},
                                           HandOffCase{"RewardedButStillOpen", true, true, false, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

// Plays an unpaid video followed by a paid one under the same request. The close of the first must
// not serve as the missing half for the reward of the second.
TEST_F(AdManagerTest, AnUnpaidCloseIsForgottenWhenTheNextVideoOpens) {
    int granted = 0;
    ManagerWithVideoRequested(&granted);
    RewardedVideoListener::RewardedVideoAdClosedEvent(); // closed early
    // This frame lets the manager look at a close without a reward before the next video opens.
    Frames(1);
    // The next video opens: its reward alone must not combine with the old close.
    RewardedVideoListener::RewardedVideoAdOpenedEvent();
    // If the old close were still remembered, this reward would complete a pair and granted would
    // already be 1 at the check below.
    RewardedVideoListener::RewardedVideoAdRewardedEvent("End_Level_Winnings");
    Frames(2);
    EXPECT_EQ(granted, 0);
    // The second video's own close completes the pair, so the reward is still owed and comes one
    // frame later.
    RewardedVideoListener::RewardedVideoAdClosedEvent();
    Frames(1);
    EXPECT_EQ(granted, 1);
}

// On a desktop platform ShowRV pays inside the call itself, so no frame is stepped anywhere in
// this test.
TEST_F(AdManagerTest, ADesktopGrantsAtOnceWithoutAskingTheNetwork) {
    // platform() hands out a reference, so this assignment switches the platform for all code that
    // asks.
    engine::Application::platform() = engine::Platform::LinuxPlayer;
    auto sdk = UseRecordingSdk();
    int granted = 0;
    // Even without a manager: a desktop build has no ads to wait for.
    EXPECT_TRUE(AdManager::ShowRV(RewardedAdType::SHOP_EXTRA_GEMS, [&] { ++granted; }));
    EXPECT_EQ(granted, 1);
    // The second round has a manager but no loaded video, and is paid all the same: the platform
    // alone decides.
    MakeManager();
    EXPECT_TRUE(AdManager::ShowRV(RewardedAdType::SHOP_EXTRA_GEMS, [&] { ++granted; }));
    EXPECT_EQ(granted, 2);
    EXPECT_TRUE(sdk->shownVideos.empty());
    // The first call had no manager and still logged nothing, so the desktop case is settled
    // before the manager is looked for.
    EXPECT_EQ(LogCount(kMissing), 0);
}

// Pairs a network state with the notice the player should read when no video is ready.
struct NoticeCase {
    engine::NetworkReachability reachability;
    const char* notice;
};

// Runs the refused request once for each network state.
class NoVideoNoticeTest : public AdManagerTest, public ::testing::WithParamInterface<NoticeCase> {};

// A refused request has four visible effects, all checked here: false is returned, the callback
// stays unused, the network is not asked, and one log entry and one notice appear.
TEST_P(NoVideoNoticeTest, NoVideoMeansFalseNothingGrantedAndTheNoticeByNetwork) {
    engine::Reachability::Override(GetParam().reachability);
    engine::ui::Text* message = MessageLine();
    auto sdk = UseRecordingSdk();
    MakeManager();
    int granted = 0;
    // RewardedVideoLoaded is not set in this test, so the manager still has the value it starts
    // with, which is false.
    EXPECT_FALSE(AdManager::ShowRV(RewardedAdType::LVL_FAILED_SKIP_LEVEL, [&] { ++granted; }));
    // A reward queued by mistake would arrive on a later frame, so the counter is read only after
    // some have passed.
    Frames(3);
    EXPECT_EQ(granted, 0);
    EXPECT_TRUE(sdk->shownVideos.empty());
    EXPECT_EQ(LogCount("RV seems not loaded"), 1);
    EXPECT_EQ(message->text, GetParam().notice);
}

// Only a missing connection changes the wording. Local network and carrier data both expect the
// loading notice.
INSTANTIATE_TEST_SUITE_P(Network, NoVideoNoticeTest,
                         ::testing::Values(NoticeCase{engine::NetworkReachability::NotReachable,
                                                      "There is no internet connection!"},
                                           NoticeCase{engine::NetworkReachability::ReachableViaLocalAreaNetwork,
                                                      "Ad is loading. Please wait..."},
                                           NoticeCase{engine::NetworkReachability::ReachableViaCarrierDataNetwork,
                                                      "Ad is loading. Please wait..."}));

// Goes through the numeric values of the situation enum, since the placement names are what the
// network receives. The values 9, -1 and 42 expect Shop_Money, the same placement as value 4.
TEST_F(AdManagerTest, EachRewardSituationSendsItsPlacementAndUnknownOnesTheShop) {
    const std::vector<std::pair<int, std::string>> cases = {
        {0, "End_Level_Winnings"}, {1, "End_Level_Claim_Skin_Gift"}, {2, "End_Level_Claim_Balloon"},
        {3, "Buy_Chest_Keys"},     {4, "Shop_Money"},                {5, "Shop_Skin"},
        {6, "Balloon_progress"},   {7, "Gift_progress"},             {8, "Skip_Level"},
        {9, "Shop_Money"},         {-1, "Shop_Money"},               {42, "Shop_Money"},
    };
    auto sdk = UseRecordingSdk();
    AdManager* ads = MakeManager();
    for (const auto& [value, placement] : cases) {
        // Set on each turn so that every request starts with a video ready, whatever the previous
        // one did to the flag.
        ads->RewardedVideoLoaded = true;
        EXPECT_TRUE(AdManager::ShowRV(static_cast<RewardedAdType>(value), {})) << value;
        // Fatal on purpose: back() on an empty vector is undefined behaviour, so the test must
        // stop before it.
        ASSERT_FALSE(sdk->shownVideos.empty());
        EXPECT_EQ(sdk->shownVideos.back(), placement) << value;
        EXPECT_EQ(ads->RewardedAdType, static_cast<RewardedAdType>(value));
    }
}

// Calls the static entry points with a network in place but no manager. The queries and ShowRV
// must answer false and the others must do nothing beyond logging.
TEST_F(AdManagerTest, EveryEntryPointCopesWithoutAManagerAndSaysSo) {
    auto sdk = UseRecordingSdk();
    EXPECT_FALSE(AdManager::ShowRV(RewardedAdType::SHOP_UNLOCK_SKIN, [] { FAIL() << "no reward without a manager"; }));
    EXPECT_FALSE(AdManager::IsRewardedVideoLoaded());
    EXPECT_FALSE(AdManager::IsInterstitialLoaded());
    AdManager::ShowInterstitial();
    AdManager::RequestBanner();
    AdManager::ToggleBanner(true);
    AdManager::OnApplicationPause(true);
    AdManager::Initialize();
    // One entry for each of the eight calls above: three that answer false and five that return
    // nothing. Adding a call to this test means raising the number.
    EXPECT_EQ(LogCount(kMissing), 8);
    // The counters only go up, so a sum of 0 means that each of them is 0.
    EXPECT_EQ(sdk->interstitialsShown + sdk->bannerLoads + sdk->inits, 0);
    EXPECT_FALSE(sdk->bannerShown);
    EXPECT_TRUE(sdk->pauses.empty());
}

// Checks that banner and pause calls are passed straight on, with no frame in between.
TEST_F(AdManagerTest, TheBannerAndThePauseReachTheNetwork) {
    auto sdk = UseRecordingSdk();
    AdManager* ads = MakeManager();
    AdManager::RequestBanner();
    EXPECT_EQ(sdk->bannerLoads, 1);
    EXPECT_TRUE(ads->BannerRequested());
    AdManager::ToggleBanner(true);
    EXPECT_TRUE(sdk->bannerShown);
    AdManager::ToggleBanner(false);
    EXPECT_FALSE(sdk->bannerShown);
    EXPECT_EQ(LogCount("ToggleBanner: True"), 1);
    EXPECT_EQ(LogCount("ToggleBanner: False"), 1);
    AdManager::OnApplicationPause(true);
    AdManager::OnApplicationPause(false);
    // The recorder keeps the flags in order, so this proves both the values and their sequence.
    EXPECT_EQ(sdk->pauses, (std::vector<bool>{true, false}));
    // The window going to the background and back, as the app layer reports it.
    engine::App::OnApplicationPause.Raise(true);
    engine::App::OnApplicationPause.Raise(false);
    // The second pair was appended without a direct call to AdManager, so the app's pause event
    // reaches the network through the manager as well.
    EXPECT_EQ(sdk->pauses, (std::vector<bool>{true, false, true, false}));
}

// The network has an interstitial ready from the start, so whether one is shown depends on the
// publisher's rules alone.
TEST_F(AdManagerTest, ThePublisherDecidesWhetherAnInterstitialShows) {
    // With a first level of 3, the request on level 2 is refused and the one on level 3 goes
    // through.
    engine::PublisherSdk::DefaultSettings().interstitialFirstLevel = 3;
    auto sdk = UseRecordingSdk();
    sdk->interstitialReady = true;
    MakeManager();
    engine::PublisherSdk::Get().LevelStarted(2);
    AdManager::ShowInterstitial();
    EXPECT_EQ(sdk->interstitialsShown, 0) << "the publisher says not yet";
    engine::PublisherSdk::Get().LevelStarted(3);
    AdManager::ShowInterstitial();
    EXPECT_EQ(sdk->interstitialsShown, 1);
    // Asked again with no time passed since the last one, so the count must stay at 1.
    AdManager::ShowInterstitial();
    EXPECT_EQ(sdk->interstitialsShown, 1) << "the publisher spaces them";
}

// Every 30 s of game time the manager looks for an interstitial and asks for one
// unless one is ready or one was reported ready in the last 30 s.
TEST_F(AdManagerTest, InterstitialsAreAskedForEveryThirtySecondsWhileNoneIsReady) {
    // Checks fall at about 0, 30, 60, 90, 120, 150 and 180 s of game time. CHECK 1 is logged at
    // each of them, whether or not a load follows, which makes it the count of checks.
    auto sdk = UseRecordingSdk();
    MakeManager();
    // Four frames of 0.25 s make one second, so seconds(30) steps 120 frames. A quarter is exact
    // in binary, so long runs add up without rounding drift.
    const auto seconds = [&](int s) { Frames(s * 4, 0.25f); };
    Frames(1);
    EXPECT_EQ(LogCount("INTERSTITIAL LOAD CHECK 1"), 1) << "the first check is on the first frame";
    EXPECT_EQ(sdk->interstitialLoads, 0) << "the start counts as a fresh report";
    // Stops just short of 30 s, so a check that came early would show up as a second entry.
    seconds(29);
    EXPECT_EQ(LogCount("INTERSTITIAL LOAD CHECK 1"), 1);
    seconds(2); // 31 s
    EXPECT_EQ(LogCount("INTERSTITIAL LOAD CHECK 1"), 2);
    EXPECT_EQ(LogCount("INTERSTITIAL LOAD CHECK 2"), 1);
    // By the second check the start is 30 s back and no longer counts as fresh, so the first load
    // goes out.
    EXPECT_EQ(sdk->interstitialLoads, 1);

    // Reported ready at 55 s (and gone again): the check at 61 s does not ask.
    seconds(24);
    game::InterstitialListener::InterstitialAdReadyEvent();
    // Brings the clock to about 62 s. The report made at 55 s is then only some 5 s old at the
    // third check, which therefore asks for nothing.
    seconds(7);
    EXPECT_EQ(LogCount("INTERSTITIAL LOAD CHECK 1"), 3);
    EXPECT_EQ(sdk->interstitialLoads, 1);
    // The next check, 30 s on, finds the report old: it asks again.
    seconds(30);
    EXPECT_EQ(sdk->interstitialLoads, 2);
    // One is ready: checks go on, loads do not.
    sdk->interstitialReady = true;
    // Covers the checks at about 120, 150 and 180 s: four so far plus three makes the 7 expected
    // below.
    seconds(90);
    EXPECT_EQ(LogCount("INTERSTITIAL LOAD CHECK 1"), 7);
    EXPECT_EQ(sdk->interstitialLoads, 2);
}

// Opening and closing a full-screen ad acts inside the event itself: the time scale is read
// straight after each event, with no frame stepped for it.
TEST_F(AdManagerTest, AClosedInterstitialLoadsTheNextAndFullScreenAdsFreezeTheGame) {
    auto sdk = UseRecordingSdk();
    MakeManager();
    Frames(1);
    // The closing load is measured against this count, so loads asked for earlier do not matter.
    const int loads = sdk->interstitialLoads;
    game::InterstitialListener::InterstitialAdOpenedEvent();
    EXPECT_EQ(engine::Time::TimeScale(), 0.0f);
    const float before = engine::Time::GameTime();
    // With a time scale of 0 the frames still run but add nothing to game time, hence the exact
    // comparison of floats.
    Frames(30);
    EXPECT_EQ(engine::Time::GameTime(), before);
    game::InterstitialListener::InterstitialAdClosedEvent();
    EXPECT_EQ(engine::Time::TimeScale(), 1.0f);
    // Exactly one load per close; the periodic check cannot add one here, because no game time has
    // passed.
    EXPECT_EQ(sdk->interstitialLoads, loads + 1);
    RewardedVideoListener::RewardedVideoAdOpenedEvent();
    EXPECT_EQ(engine::Time::TimeScale(), 0.0f);
    RewardedVideoListener::RewardedVideoAdClosedEvent();
    EXPECT_EQ(engine::Time::TimeScale(), 1.0f);
}

// The availability event only queues the change. The loaded flag, the screens' event and the new
// state all become visible on the next frame.
TEST_F(AdManagerTest, AvailabilityReachesTheScreensOnTheMainThreadNextFrame) {
    MakeManager();
    std::vector<bool> heard;
    struct Ear : engine::Behaviour<Ear> {
        // A local struct cannot use the test's local variables, so the vector is handed over by
        // pointer after the component exists.
        std::vector<bool>* heard = nullptr;
        void On(bool v) { heard->push_back(v); }
    };
    auto* ear = world_->CreateObject("Ear")->AddComponent<Ear>();
    ear->heard = &heard;
    AdManager::OnRVStateChanged.Add(ear, &Ear::On);
    RewardedVideoListener::RewardedVideoAvailabilityChangedEvent(true);
    // Still the old state: the network has reported, but no frame has carried the report over.
    EXPECT_FALSE(AdManager::IsRewardedVideoLoaded());
    EXPECT_TRUE(heard.empty());
    Frames(1);
    EXPECT_TRUE(AdManager::IsRewardedVideoLoaded());
    EXPECT_EQ(heard, (std::vector<bool>{true}));
    EXPECT_EQ(LogCount("[AdManager] RV Availablity Changed: True"), 1);
    // The event is static and outlives this test, while the listener and the vector it writes to
    // do not.
    AdManager::OnRVStateChanged.Remove(ear, &Ear::On);
}

// Each error is a message and a code. The log is read without stepping a frame, so the entries are
// written in the callback itself.
TEST_F(AdManagerTest, NetworkErrorsAreLoggedWithTheirCode) {
    MakeManager();
    RewardedVideoListener::RewardedVideoAdShowFailedEvent({"No ads to show", 509});
    game::InterstitialListener::InterstitialAdLoadFailedEvent({"Timeout", 1});
    game::InterstitialListener::InterstitialAdShowFailedEvent({"Not ready", 520});
    game::BannerListener::BannerAdLoadFailedEvent({"No fill", 606});
    EXPECT_EQ(LogCount("[AdManager] RV AdShowFailed: No ads to show Code: 509"), 1);
    EXPECT_EQ(LogCount("[AdManager] Interstitial LoadFailed: Timeout Code: 1"), 1);
    EXPECT_EQ(LogCount("[AdManager] Interstitial ShowFailed: Not ready Code: 520"), 1);
    // The banner entry has no "Code:" before the number, unlike the other three. The expected
    // texts pin each format as it is.
    EXPECT_EQ(LogCount("[AdManager] Banner AdFailedLoad: No fill 606"), 1);
}

// ---- the mediation key ----------------------------------------------------------

TEST_F(AdManagerTest, TheAppKeyComesFromConfigurationAndNeverReachesTheLog) {
    // The key is loaded before the manager is made, because the manager takes it over from the
    // configuration.
    std::string error;
    ASSERT_TRUE(game::AdsConfig::LoadText(R"({"IS_AppKey": "0a1b2c3d4"})", "ads.json", &error)) << error;
    AdManager* ads = MakeManager();
    EXPECT_EQ(ads->IS_AppKey, "0a1b2c3d4");
    EXPECT_EQ(LogCount("Initializing AdManager"), 1);
    // Looks through the whole captured log, not only the start-up entry, so the key may not turn
    // up in any message.
    for (const auto& line : engine::Log::Captured()) EXPECT_EQ(line.text.find("0a1b2c3d4"), std::string::npos) << line.text;
    // The configuration is shared by the whole process; without the reset this key would still be
    // there for tests that expect it empty.
    game::AdsConfig::Reset();
}

// Covers wrong case, wrong length, wrong type, a missing key, an unknown field and text that is
// not an object. The expected errors name the file and the problem but not the rejected value.
TEST_F(AdManagerTest, ABadKeyIsAClearErrorThatDoesNotRepeatIt) {
    const std::vector<std::pair<std::string, std::string>> cases = {
        {R"({"IS_AppKey": "0A1B2C3D4"})", "ads.json: IS_AppKey: expected 9 lowercase hexadecimal characters"},
        {R"({"IS_AppKey": "0a1b2c3d"})", "ads.json: IS_AppKey: expected 9 lowercase hexadecimal characters"},
        {R"({"IS_AppKey": 12345678})", "ads.json: IS_AppKey: expected 9 lowercase hexadecimal characters"},
        {R"({})", "ads.json: IS_AppKey: missing"},
        {R"({"IS_AppKey": "0a1b2c3d4", "extra": 1})", "ads.json: extra: unknown field"},
        {R"([1)", "ads.json: expected a JSON object"},
    };
    for (const auto& [text, expected] : cases) {
        std::string error;
        EXPECT_FALSE(game::AdsConfig::LoadText(text, "ads.json", &error)) << text;
        // The whole message is compared, so any trace of the value in it would fail the test.
        EXPECT_EQ(error, expected) << text;
    }
    // One of the rejected texts holds a well-formed key next to an unknown field. The key being
    // empty here shows that a rejected text leaves nothing behind, not even its good part.
    EXPECT_TRUE(game::AdsConfig::Get().IS_AppKey.empty());
}

// Loads the real file from the source tree. Only the length of the key is compared, so a failure
// does not print its value.
TEST_F(AdManagerTest, TheShippedConfigurationHoldsAWellFormedKey) {
    std::string error;
    EXPECT_TRUE(game::AdsConfig::Load(std::string(HD_SOURCE_DATA_DIR) + "/config/ads.json", &error)) << error;
    EXPECT_EQ(game::AdsConfig::Get().IS_AppKey.size(), 9u);
    game::AdsConfig::Reset();
}

// ---- on the simulated network, callbacks from its thread ------------------------

class SimulatedAdsTest : public test::AdsFixture {
protected:
    // Starts a manager on the simulated network with short times. The settings are a copy, and
    // loadSeconds and videoSeconds are overwritten whatever the caller chose; other fields, such
    // as rewardAfterClose, are kept.
    AdManager* Start(engine::AdSdkSettings s = {}) {
        s.loadSeconds = 1;
        s.videoSeconds = 2;
        UseSimulatedSdk(s);
        AdManager* ads = MakeManager();
        // Looked up only after the manager is made, and null if the world holds no such component.
        standIn_ = world_->FindObjectsOfType<game::AdStandIn>(true).empty()
                       ? nullptr
                       : world_->FindObjectsOfType<game::AdStandIn>(true).front();
        return ads;
    }
    // Borrowed from the world, not owned. Tests that press its buttons rely on Start having found
    // it.
    game::AdStandIn* standIn_ = nullptr;
};

// Loading takes 1 s here, so half a second in there must be no video. The wait that follows ends
// as soon as one is reported.
TEST_F(SimulatedAdsTest, VideosLoadAfterAWhileAndAreGoneWhileOneShows) {
    AdManager* ads = Start();
    EXPECT_FALSE(AdManager::IsRewardedVideoLoaded()) << "false at start";
    Frames(30); // 0.5 s
    EXPECT_FALSE(ads->RewardedVideoLoaded);
    ASSERT_TRUE(Until([&] { return ads->RewardedVideoLoaded; }, 120));
    EXPECT_GE(engine::Time::UnscaledTime(), 1.0f);
    EXPECT_TRUE(AdManager::ShowRV(RewardedAdType::LVL_FINISHED_X_MONEY, {}));
    // Showing the video uses it up, but the news comes from the network's thread, so it is waited
    // for instead of expected on a fixed frame.
    ASSERT_TRUE(Until([&] { return !ads->RewardedVideoLoaded; }, 10));
}

// Follows one paid video from request to reward, checking the ad screen, the frozen game and the
// statistics on the way.
TEST_F(SimulatedAdsTest, AVideoWatchedToTheEndPaysOnceAndFreezesTheGameMeanwhile) {
    AdManager* ads = Start();
    ASSERT_TRUE(Until([&] { return ads->RewardedVideoLoaded; }));
    int granted = 0;
    ASSERT_TRUE(AdManager::ShowRV(RewardedAdType::LVL_FINISHED_X_MONEY, [&] { ++granted; }));
    ASSERT_TRUE(Until([] { return engine::Time::TimeScale() == 0.0f; }, 10));
    Frames(1); // the network's thread may have frozen the game before the screen's first frame
    ASSERT_NE(standIn_, nullptr);
    EXPECT_TRUE(standIn_->screen->GetObject()->ActiveSelf());
    EXPECT_EQ(standIn_->placement->text, "End_Level_Winnings");
    // The 2 is the length Start gives every video, in seconds.
    EXPECT_EQ(standIn_->countdown->text, "Reward in 2");
    const float frozenAt = engine::Time::GameTime();
    // At 60 frames a second this is 2.5 s, half a second more than the video. Game time is frozen,
    // so the countdown must run on another clock.
    Frames(150); // 2.5 s: the whole video
    EXPECT_EQ(engine::Time::GameTime(), frozenAt) << "game time stands still under the ad";
    EXPECT_EQ(standIn_->countdown->text, "Reward earned! Close the ad");
    EXPECT_EQ(granted, 0) << "paid, but not closed yet";
    standIn_->close->onClick.Invoke();
    // The close travels through the network's thread before the pair is complete, so the reward
    // may take a few frames.
    ASSERT_TRUE(Until([&] { return granted > 0; }, 10));
    // Leaves room for a second, wrong reward before the count is taken as final.
    Frames(10);
    EXPECT_EQ(granted, 1);
    EXPECT_EQ(engine::Time::TimeScale(), 1.0f);
    EXPECT_FALSE(standIn_->screen->GetObject()->ActiveSelf());
    const AdManager::Stats s = AdManager::CurrentStats();
    EXPECT_EQ(s.rewardedShown, 1u);
    EXPECT_EQ(s.rewarded, 1u);
    EXPECT_EQ(s.closed, 1u);
}

// The close comes after about 1 s of a 2 s video, before the reward is earned.
TEST_F(SimulatedAdsTest, AVideoClosedEarlyPaysNothing) {
    AdManager* ads = Start();
    ASSERT_TRUE(Until([&] { return ads->RewardedVideoLoaded; }));
    int granted = 0;
    ASSERT_TRUE(AdManager::ShowRV(RewardedAdType::SHOP_UNLOCK_SKIN, [&] { ++granted; }));
    Frames(60); // half the video
    standIn_->close->onClick.Invoke();
    // More than 3 s: long enough for a late reward to show itself and for the next video, which
    // needs 1 s, to load.
    Frames(200);
    EXPECT_EQ(granted, 0);
    EXPECT_EQ(AdManager::CurrentStats().rewarded, 0u);
    EXPECT_EQ(AdManager::CurrentStats().closed, 1u);
    EXPECT_EQ(engine::Time::TimeScale(), 1.0f);
    EXPECT_TRUE(ads->RewardedVideoLoaded) << "the next video has loaded meanwhile";
}

// The simulated counterpart of the closed-then-rewarded order, with the network holding the reward
// back until the close.
TEST_F(SimulatedAdsTest, ANetworkThatPaysAfterTheClosePaysOnceToo) {
    engine::AdSdkSettings s;
    s.rewardAfterClose = true;
    AdManager* ads = Start(s);
    ASSERT_TRUE(Until([&] { return ads->RewardedVideoLoaded; }));
    int granted = 0;
    ASSERT_TRUE(AdManager::ShowRV(RewardedAdType::LVL_FINISHED_X_MONEY, [&] { ++granted; }));
    // The full 2 s have to run first, since a video closed early earns nothing.
    Frames(150);
    standIn_->close->onClick.Invoke();
    Frames(20);
    EXPECT_EQ(granted, 1);
}

// Five seconds is five times the loading time, so a video that was merely slow would have
// appeared. Having none is reported once, not over and over.
TEST_F(SimulatedAdsTest, ANetworkWithoutVideosNeverOffersOne) {
    engine::AdSdkSettings s;
    s.videosUnavailable = true;
    Start(s);
    Frames(300);
    EXPECT_FALSE(AdManager::IsRewardedVideoLoaded());
    EXPECT_EQ(LogCount("[AdManager] RV Availablity Changed: False"), 1);
    EXPECT_FALSE(AdManager::ShowRV(RewardedAdType::LVL_FINISHED_X_MONEY, [] { FAIL(); }));
}

// Uses the publisher's settings as well, so the level has to be started before an interstitial is
// allowed.
TEST_F(SimulatedAdsTest, AnInterstitialClosesAtOnceAndTheNextOneLoads) {
    engine::PublisherSdk::DefaultSettings().interstitialFirstLevel = 1;
    Start();
    engine::PublisherSdk::Get().LevelStarted(1);
    // 124 frames of 0.25 s make 31 s of game time, just past the check at 30 s that asks for the
    // first interstitial.
    Frames(124, 0.25f); // the manager first asks for one after 30 s of play
    ASSERT_TRUE(Until([] { return AdManager::IsInterstitialLoaded(); }, 200));
    AdManager::ShowInterstitial();
    ASSERT_TRUE(Until([] { return engine::Time::TimeScale() == 0.0f; }, 10));
    Frames(1);
    EXPECT_EQ(standIn_->kind->text, "Interstitial ad");
    standIn_->close->onClick.Invoke();
    ASSERT_TRUE(Until([] { return engine::Time::TimeScale() == 1.0f; }, 10));
    // An interstitial has its own counter and must not count as a reward.
    EXPECT_EQ(AdManager::CurrentStats().interstitialsShown, 1u);
    EXPECT_EQ(AdManager::CurrentStats().rewarded, 0u);
    // The one shown is used up and the next, asked for by the close, still needs its loading time.
    EXPECT_FALSE(AdManager::IsInterstitialLoaded());
    ASSERT_TRUE(Until([] { return AdManager::IsInterstitialLoaded(); }, 200)) << "the close asks for the next one";
}

// Showing waits for the banner to load, while hiding must be visible after a single frame.
TEST_F(SimulatedAdsTest, TheBannerStripShowsWhileTheBannerIsShown) {
    Start();
    AdManager::RequestBanner();
    AdManager::ToggleBanner(true);
    ASSERT_TRUE(Until([&] { return standIn_->banner->GetObject()->ActiveSelf(); }, 200));
    AdManager::ToggleBanner(false);
    Frames(1);
    EXPECT_FALSE(standIn_->banner->GetObject()->ActiveSelf());
}

// A network's thread reporting videos while the main thread plays: each paid and
// closed video gives exactly one reward, the screens hear every availability
// change on the main thread, and (under the thread sanitizer) nothing is shared
// without order.
TEST_F(SimulatedAdsTest, CallbacksFromAnotherThreadHandTheRewardOverSafely) {
    // Start is not used, because this test's own thread plays the network and raises the events.
    MakeManager();
    const std::thread::id mainThread = std::this_thread::get_id();
    constexpr int kVideos = 200;
    std::atomic<int> granted{0};
    // Plain integers on purpose: only the main thread should touch them, and a listener called
    // from elsewhere would be a data race that the sanitizer can report.
    int heardOffMain = 0, heard = 0;
    struct Ear : engine::Behaviour<Ear> {
        std::function<void(bool)> fn;
        void On(bool v) { fn(v); }
    };
    auto* ear = world_->CreateObject("Ear")->AddComponent<Ear>();
    ear->fn = [&](bool) {
        ++heard;
        if (std::this_thread::get_id() != mainThread) ++heardOffMain;
    };
    AdManager::OnRVStateChanged.Add(ear, &Ear::On);
    // Set once, without ShowRV, and expected to run for all 200 videos, so paying a reward must
    // not drop the callback.
    AdManager::Instance()->onRVComplete = [&] { granted.fetch_add(1); };

    std::atomic<bool> done{false};
    // Set when the main thread stops waiting, so a lost reward fails the test instead
    // of leaving the network thread waiting for it for ever.
    std::atomic<bool> abandoned{false};
    std::thread network([&] {
        // Video i waits until granted has passed i: after video 0 the count has to reach 1 before
        // video 1 opens. Without that wait, opening the next video could discard a pair not yet
        // collected.
        for (int i = 0; i < kVideos; ++i) {
            RewardedVideoListener::RewardedVideoAdOpenedEvent();
            RewardedVideoListener::RewardedVideoAvailabilityChangedEvent(false);
            // Even turns report the reward first and odd turns the close first, so both orders get
            // 100 tries against a running main thread.
            if (i % 2 == 0) {
                RewardedVideoListener::RewardedVideoAdRewardedEvent("End_Level_Winnings");
                RewardedVideoListener::RewardedVideoAdClosedEvent();
            } else {
                RewardedVideoListener::RewardedVideoAdClosedEvent();
                RewardedVideoListener::RewardedVideoAdRewardedEvent("End_Level_Winnings");
            }
            RewardedVideoListener::RewardedVideoAvailabilityChangedEvent(true);
            // A real network shows the next video only after the game took the reward.
            while (granted.load() <= i && !abandoned) std::this_thread::yield();
        }
        done = true;
    });
    // Bounded by the clock, not by a count of frames: a quick build steps a million
    // frames before a starved network thread has delivered its videos.
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(120);
    while (!done && std::chrono::steady_clock::now() < giveUp) Frames(1);
    // Has to come before the join: if a reward was lost, the network thread is still spinning and
    // would not return otherwise.
    abandoned = true;
    network.join();
    // The last availability change may have been queued after the final frame of the loop, so a
    // few more frames bring it in.
    Frames(3);
    EXPECT_EQ(granted.load(), kVideos);
    // Each video reports false and then true, which makes 400 changes for 200 videos. None may be
    // merged or dropped.
    EXPECT_EQ(heard, 2 * kVideos);
    EXPECT_EQ(heardOffMain, 0);
    EXPECT_EQ(engine::Time::TimeScale(), 1.0f);
    AdManager::OnRVStateChanged.Remove(ear, &Ear::On);
}

// The same through the simulated network end to end, its thread delivering while
// the main thread reads its screen every frame.
TEST_F(SimulatedAdsTest, TheSimulatedNetworkCallsBackFromItsOwnThread) {
    // No manager here: the test talks to the simulated network directly and plays the main thread
    // by calling Advance and Screen.
    const std::thread::id mainThread = std::this_thread::get_id();
    std::atomic<int> offMain{0};
    engine::AdSdkSettings s;
    s.loadSeconds = 0.2;
    s.videoSeconds = 0.5;
    s.kind = engine::AdSdkSettings::Kind::Simulated;
    auto sdk = engine::MakeAdMediationSdk(s);
    engine::AdCallbacks c;
    c.rewardedVideoAvailabilityChanged = [&](bool) {
        if (std::this_thread::get_id() != mainThread) ++offMain;
    };
    // Atomic, because the callbacks run on the network's thread while the counters belong to this
    // one.
    std::atomic<int> rewarded{0}, closed{0};
    c.rewardedVideoRewarded = [&](const std::string&) { ++rewarded; };
    c.rewardedVideoClosed = [&] { ++closed; };
    // Registered before Init, so that no early report goes unheard.
    sdk->SetCallbacks(c);
    sdk->Init("0a1b2c3d4");
    for (int round = 0; round < 20; ++round) {
        while (!sdk->IsRewardedVideoAvailable()) sdk->Advance(0.05);
        sdk->ShowRewardedVideo("Shop_Money");
        // Twelve steps of 0.05 s make 0.6 s, enough for the 0.5 s video to end and earn its reward
        // before the close.
        for (int i = 0; i < 12; ++i) {
            sdk->Advance(0.05);
            (void)sdk->Screen(); // read every frame while the thread delivers
        }
        sdk->Close();
    }
    // Lets the network's thread deliver what is still outstanding; reading the counters earlier
    // could miss the last close.
    sdk->WaitIdle();
    EXPECT_EQ(rewarded.load(), 20);
    EXPECT_EQ(closed.load(), 20);
    EXPECT_GT(offMain.load(), 0);
    sdk->SetCallbacks({}); // the test's counters go out of scope after this
}

} // namespace
