/*
 * Runs the first start-up scene. Awake turns developer mode on or off from the panel's state and a
 * stored key, and raises developerConfirmation when it is on. StartCR waits until that flag is
 * down, logs the screen check and starts LoadNextSceneCR, which loads the second scene. Outside
 * developer mode the flag is never raised by Awake, so the wait passes without a button press.
 */
#include "startup/ResolutionScript.h"

#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/prefs/PreferenceStore.h"
#include "startup/DeveloperTools.h"
#include "startup/LoadingCanvas.h"

namespace game {

void ResolutionScript::Awake() {
    if (developerConfirmationButton) developerConfirmationButton->SetActive(false);
    developerConfirmation = false;
    // A panel left switched on in the scene is enough for developer mode, even when the stored key
    // is missing and reads as 0.
    const bool panelOn = developerPanel && developerPanel->ActiveSelf();
    if (panelOn || engine::Prefs::Store().GetInt(DeveloperModeForcedByUserKey, 0) == 1) {
        if (developerPanel) developerPanel->SetActive(true);
        DeveloperTools::DebugMode = true;
        developerConfirmation = true;
        if (developerConfirmationButton) developerConfirmationButton->SetActive(true);
    } else {
        // DebugMode is static and would otherwise keep a value from an earlier run of this scene.
        DeveloperTools::DebugMode = false;
        if (developerPanel) engine::Destroy(developerPanel.Get());
    }
}

void ResolutionScript::Start() { StartRoutine(StartCR()); }

engine::Routine ResolutionScript::StartCR() {
    LoadingCanvas::SetProgress(0.1f);
    engine::Log::Info("Initial screen resolution: " + std::to_string(engine::Screen::Width()) + "/" +
                      std::to_string(engine::Screen::Height()));
    // Has no time-out: in developer mode start-up rests here until the button calls
    // SetDeveloperConfirmed.
    co_await engine::Until([this] { return !developerConfirmation; });
    co_await engine::Seconds(0.1f);
    LoadingCanvas::SetProgress(0.2f);
    if (currentCamera) currentCamera->GetObject()->SetActive(false);
    // We never change the resolution any more; the check stays for the log, which
    // tells testers which path a device would have taken.
    if (engine::Screen::Width() <= kSmallScreenWidth ||
        engine::Prefs::Store().HasKey("ResolutionAlreadyTimedOut")) {
        engine::Log::Info("No need to change resolution.");
    } else {
        engine::Log::Info("Resolution change disabled.");
    }
    completed = true;
    engine::Log::Info("Resolution change ended. Loading InitialScene");
    if (currentCamera) currentCamera->GetObject()->SetActive(true);
    LoadingCanvas::SetProgress(0.4f);
    StartRoutine(LoadNextSceneCR());
}

engine::Routine ResolutionScript::LoadNextSceneCR() {
    co_await engine::NextFrame();
    co_await engine::NextFrame();
    auto load = GetWorld()->Scenes().LoadSceneAsync(NEXT_SCENE_NAME);
    if (!load) co_return;
    load->allowSceneActivation = false;
    while (!load->isDone) {
        LoadingCanvas::SetProgress(0.3f + 0.2f * load->progress);
        // The scene may switch in only from 0.9 on; the loop then continues until the load reports
        // that it is done.
        if (load->progress >= 0.9f) load->allowSceneActivation = true;
        co_await engine::NextFrame();
    }
}

// Lowering the flag releases the wait in StartCR. DebugMode stays on, so InitialScript will leave
// the log enabled.
void ResolutionScript::SetDeveloperConfirmed() {
    developerConfirmation = false;
    if (developerConfirmationButton) developerConfirmationButton->SetActive(false);
}

} // namespace game
