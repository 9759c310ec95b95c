/*
 * Wobbles a key bubble until it is tapped, then flies it to the key panel, adds one key to storage
 * and hides the bubble. Both animations are kept as sequences so that OnDestroy can stop them.
 */
#include "screens/KeyBubble.h"

#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "persistence/Storage.h"
#include "screens/ChestButton.h"
#include "ui/UIMgr.h"

namespace game {

using engine::Tweens;

void KeyBubble::Start() {
    if (engine::ui::Image* k = key.Get()) idle = BuildIdleWobble(k->transform(), kShakeTime, 0.0f);
}

void KeyBubble::OnDestroy() {
    idle.Kill();
    fly.Kill();
}

void KeyBubble::OnButtonClicked() {
    // Disabled first, so a second tap cannot restart the flight.
    if (button) button->SetButtonEnabled(false);
    UIMgr* ui = UIMgr::Instance();
    KeyPanel* panel = ui != nullptr ? ui->duringBattleKeyPanel.Get() : nullptr;
    fly.Kill();
    fly = Tweens::NewSequence();
    fly.SetTarget(this);
    // Without a panel the bubble shrinks in place, and the key is still added.
    if (panel != nullptr) {
        fly.Insert(0.0f, Tweens::Scale(panel->transform(), 1.0f, kPanelScaleTime));
        fly.Insert(0.0f, Tweens::Move(transform(), panel->transform()->Position(), kFlyTime).SetEase(engine::Ease::OutSine));
    }
    fly.Insert(kShrinkAt, Tweens::Scale(transform(), 0.0f, kShrinkTime).SetEase(engine::Ease::OutBack));
    // The key is stored here, not at the tap, so killing the sequence before 0.65 seconds means no
    // key is added.
    fly.InsertCallback(kBankAt, [this] {
        Storage::SetKeys(SaturatingAdd(Storage::Keys(), 1, 0, Storage::kMaxKeys));
        if (UIMgr* u = UIMgr::Instance())
            if (KeyPanel* p = u->duringBattleKeyPanel.Get()) p->Animate();
        GetObject()->SetActive(false);
    });
}

} // namespace game
