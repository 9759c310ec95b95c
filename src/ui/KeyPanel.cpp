#include "ui/KeyPanel.h"

#include <algorithm>

#include "engine/tween/Tween.h"
#include "game/GMgr.h"
#include "persistence/Storage.h"

namespace game {

void KeyPanel::Awake() {
    Storage::OnCurrencySecondChanged.Add(this, &KeyPanel::Refresh);
    GMgr::OnLevelLoaded.Add(this, &KeyPanel::Refresh);
}

void KeyPanel::OnDestroy() {
    Storage::OnCurrencySecondChanged.Remove(this, &KeyPanel::Refresh);
    GMgr::OnLevelLoaded.Remove(this, &KeyPanel::Refresh);
}

void KeyPanel::Refresh() { SetKeyCount(Storage::Keys()); }

void KeyPanel::SetKeyCount(int count) {
    count_ = count;
    const int shown = std::min(std::max(count, 0), kMaxShown);
    for (int i = 0; i < static_cast<int>(keys.size()) && i < kMaxShown; ++i)
        if (keys[static_cast<std::size_t>(i)]) keys[static_cast<std::size_t>(i)]->GetObject()->SetActive(i < shown);
}

void KeyPanel::Animate() {
    if (ps) ps->Emit(kBurstParticles);
    if (count_ < 1 || count_ > kMaxShown || static_cast<int>(keys.size()) < count_) return;
    engine::ui::Image* key = keys[static_cast<std::size_t>(count_ - 1)].Get();
    if (key == nullptr) return;
    key->transform()->SetLocalScale(glm::vec3(0.0f));
    engine::Tweens::Scale(key->transform(), 1.0f, kPopTime).SetEase(engine::Ease::OutElastic);
}

} // namespace game
