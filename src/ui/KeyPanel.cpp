/*
 * Shows the saved key count as a row of icons and pops the newest one on request. Currency changes
 * and level loads both bring the row back to the saved count, while SetKeyCount lets a caller show
 * a different number in between. Animate picks its icon from that last count.
 */
#include "ui/KeyPanel.h"

#include <algorithm>

#include "engine/core/Object.h"
#include "engine/tween/Tween.h"
#include "game/GMgr.h"
#include "persistence/Storage.h"
#include "services/AudioManager.h"

namespace game {

void KeyPanel::Awake() {
    Storage::OnCurrencySecondChanged.Remove(this, &KeyPanel::FollowSaved);
    Storage::OnCurrencySecondChanged.Add(this, &KeyPanel::FollowSaved);
    GMgr::OnLevelLoaded.Remove(this, &KeyPanel::FollowSaved);
    GMgr::OnLevelLoaded.Add(this, &KeyPanel::FollowSaved);
}

void KeyPanel::OnDestroy() {
    Storage::OnCurrencySecondChanged.Remove(this, &KeyPanel::FollowSaved);
    GMgr::OnLevelLoaded.Remove(this, &KeyPanel::FollowSaved);
}

void KeyPanel::FollowSaved() { SetKeyCount(Storage::Keys()); }

void KeyPanel::SetKeyCount(int count) {
    count_ = count;
    // Only the icons are clamped: a count of 5 lights three, but count_ stays 5 and Animate then
    // pops no icon.
    const int shown = std::min(std::max(count, 0), kMaxIcons);
    for (std::size_t i = 0; i < keys.size() && i < static_cast<std::size_t>(kMaxIcons); ++i)
        if (keys[i]) keys[i]->GetObject()->SetActive(static_cast<int>(i) < shown);
}

void KeyPanel::Animate() {
    if (ps) ps->Emit(50);
    if (count_ < 1 || count_ > kMaxIcons || static_cast<std::size_t>(count_) > keys.size()) return;
    engine::ui::Image* icon = keys[static_cast<std::size_t>(count_ - 1)].Get();
    if (icon == nullptr) return;
    // Starting from zero gives the elastic tween a full range to grow through.
    icon->transform()->SetLocalScale(glm::vec3(0.0f));
    engine::Tweens::Scale(icon->transform(), 1.0f, 1.0f).SetEase(engine::Ease::OutElastic);
    AudioManager::Play(FxType::COLLECT_COIN, FxPlayMode::FRAME);
}

} // namespace game
