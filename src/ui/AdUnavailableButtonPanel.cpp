#include "ui/AdUnavailableButtonPanel.h"

#include "services/AdManager.h"

namespace game {

void AdUnavailableButtonPanel::Awake() {
    AdManager::OnRVStateChanged.Remove(this, &AdUnavailableButtonPanel::OnRVStateChanged);
    AdManager::OnRVStateChanged.Add(this, &AdUnavailableButtonPanel::OnRVStateChanged);
}

// A cover that comes into view asks afresh rather than trusting what it last heard.
void AdUnavailableButtonPanel::OnEnable() { OnRVStateChanged(AdManager::IsRewardedVideoLoaded()); }
void AdUnavailableButtonPanel::Start() { OnRVStateChanged(AdManager::IsRewardedVideoLoaded()); }

void AdUnavailableButtonPanel::OnDestroy() {
    AdManager::OnRVStateChanged.Remove(this, &AdUnavailableButtonPanel::OnRVStateChanged);
}

void AdUnavailableButtonPanel::OnRVStateChanged(bool available) {
    if (engine::Object* w = wrapper.Get()) w->SetActive(!available);
}

} // namespace game
