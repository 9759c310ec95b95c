/*
 * Carries out the developer panel's actions and keeps its object across scene loads. Awake
 * subscribes to the world's scene-loaded event and OnDestroy unsubscribes; in debug mode the
 * arrival of the second scene removes the panel's own event system.
 */
#include "startup/DeveloperTools.h"

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/prefs/PreferenceStore.h"

namespace game {

void DeveloperTools::Awake() {
    engine::DontDestroyOnLoad(GetObject());
    GetWorld()->Scenes().OnSceneLoaded.Add(this, &DeveloperTools::OnSceneLoaded);
}

void DeveloperTools::OnDestroy() {
    // A handler left in the list would be called on a destroyed object. Without a world there is
    // no list to leave.
    if (engine::World* world = GetWorld()) world->Scenes().OnSceneLoaded.Remove(this, &DeveloperTools::OnSceneLoaded);
}

void DeveloperTools::OnSceneLoaded(const std::string& scene) {
    // The second scene brings its own event system; two would fight over the pointer.
    if (scene == "Brelok_SecondScene" && DebugMode && eventSystem) engine::Destroy(eventSystem.Get());
}

void DeveloperTools::ToggleButtonsWrapper() {
    if (buttonsWrapper) buttonsWrapper->SetActive(!buttonsWrapper->ActiveSelf());
}

void DeveloperTools::DeleteAllPrefs() {
    engine::Log::Info("DeveloperTools: deleting every saved key");
    engine::Prefs::Store().DeleteAll();
}

} // namespace game
