/*
 * Runs the second start-up scene as two routines, one after the other. Awake sets the application
 * options and subscribes to the publisher SDK; StartCR starts the SDK and waits for
 * vorendaleReady_, which the ready event sets; LoadNextSceneCR then loads the main scene and moves
 * the loading bar. The handlers must be in place before the SDK starts, or an early ready could be
 * missed and the wait would not end.
 */
#include "startup/InitialScript.h"

#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/tween/Tween.h"
#include "startup/BrelokGARemoteConfig.h"
#include "startup/DeveloperTools.h"
#include "startup/LoadingCanvas.h"

namespace game {
namespace {
const char* TrueFalse(bool b) { return b ? "True" : "False"; }
} // namespace

void InitialScript::Awake() {
    engine::Log::Info("Set application settings");
    engine::Application::neverSleep = true;
    engine::Application::targetFrameRate = 60;
    engine::Application::qualityLevel = 0;
    engine::Application::vSyncCount = 1;
    engine::Application::multiTouchEnabled = false;
    // Players' builds stay quiet; testers turn developer mode on to see the log.
    engine::Log::SetEnabled(DeveloperTools::DebugMode || ForceLogOn);
    // Enough records up front for the busiest screens, so that play never has to
    // grow the tween pools in the middle of a frame.
    engine::Tweens::SetCapacity(kTweenCapacity, kSequenceCapacity);
    engine::Log::Info("Setting Vorendale SDK listeners");
    engine::PublisherSdk& sdk = engine::PublisherSdk::Get();
    // Removing before adding leaves one subscription per event even if this object was already in
    // the list, so no event is handled twice.
    sdk.OnLoaded.Remove(this, &InitialScript::OnVorendaleLoadedEvent);
    sdk.OnLoaded.Add(this, &InitialScript::OnVorendaleLoadedEvent);
    sdk.OnReady.Remove(this, &InitialScript::OnVorendaleReadyEvent);
    sdk.OnReady.Add(this, &InitialScript::OnVorendaleReadyEvent);
}

void InitialScript::Start() { StartRoutine(StartCR()); }

engine::Routine InitialScript::StartCR() {
    engine::Log::Info("Vorendale Init");
    engine::PublisherSdk::Get().Start();
    LoadingCanvas::SetProgress(0.6f);
    engine::Log::Info("Waiting for VORENDALE Remote Config to be fetched");
    engine::Log::Info(std::string("VorendaleReady: ") + TrueFalse(vorendaleReady_));
    engine::Log::Info("Waiting for VorendaleToInitialize");
    // No time-out: without the publisher's ready the game must not start.
    co_await engine::Until([this] { return vorendaleReady_; });
    engine::Log::Info(std::string("GA Remote Config Fetch Completed: ") + TrueFalse(BrelokGARemoteConfig::ConfigFetched()));
    StartRoutine(LoadNextSceneCR());
}

engine::Routine InitialScript::LoadNextSceneCR() {
    co_await engine::NextFrame();
    engine::Log::Info("Load next scene");
    LoadingCanvas::SetProgress(0.7f);
    auto load = GetWorld()->Scenes().LoadSceneAsync(NEXT_SCENE_NAME);
    // With no load to follow the routine ends, and the bar stays at 0.7.
    if (!load) co_return;
    // Holds the scene switch back until the loop has seen 0.9 and can fill the bar in the same
    // step.
    load->allowSceneActivation = false;
    while (!load->isDone) {
        // Maps the load onto the last 30 percent of the bar: progress 0.5 gives 0.7 + 0.15 = 0.85.
        // At 0.9 it gives 0.97, which the branch below replaces with 1.
        LoadingCanvas::SetProgress(0.7f + 0.3f * load->progress);
        if (load->progress >= 0.9f) {
            load->allowSceneActivation = true;
            LoadingCanvas::SetProgress(1.0f);
        }
        // Gives the frame back on each pass; without it the loop would spin inside one frame.
        co_await engine::NextFrame();
    }
}

// Only logs the result. StartCR waits for the ready event, so a failed load reported here does not
// by itself stop start-up.
void InitialScript::OnVorendaleLoadedEvent(bool success, engine::RemoteConfigError error) {
    engine::Log::Info(std::string("OnVorendaleLoadedEvent success: ") + TrueFalse(success) +
                      " RemoteConfigError: " + engine::RemoteConfigErrorName(error));
}

void InitialScript::OnVorendaleReadyEvent() {
    engine::Log::Info("OnVorendaleReadyEvent, setting VorendaleReady to true");
    vorendaleReady_ = true;
}

// The SDK object is shared, so handlers left in it could be called after this script is gone.
void InitialScript::OnDestroy() {
    engine::Log::Info("Removing Vorendale SDK events");
    engine::PublisherSdk& sdk = engine::PublisherSdk::Get();
    sdk.OnLoaded.Remove(this, &InitialScript::OnVorendaleLoadedEvent);
    sdk.OnReady.Remove(this, &InitialScript::OnVorendaleReadyEvent);
}

} // namespace game
