/*
 * Offers two ways on from a lost level: skipping it once a rewarded video pays out, or simply
 * loading again. Both taps share choiceMade_, so the first accepted one locks out the other. Both
 * end by starting LoadLevelCr(false) and hiding the dialog, but only the skip raises the stored
 * counters first.
 */
#include "screens/LevelFailedDialog.h"

#include "engine/core/Transform.h"
#include "engine/services/PublisherSdk.h"
#include "engine/tween/Tween.h"
#include "game/LevelMgr.h"
#include "persistence/Storage.h"
#include "screens/QuestManager.h"
#include "services/AdManager.h"

namespace game {

void LevelFailedDialog::Initialize() {
    engine::Object* button = noThanksButton.Get();
    if (button == nullptr) return;
    button->transform()->SetLocalScale(glm::vec3(0.0f));
    engine::Sequence s = engine::Tweens::NewSequence().SetTarget(this);
    s.Insert(kNoThanksDelay, engine::Tweens::Scale(button->transform(), 1.0f, kNoThanksScaleTime));
}

void LevelFailedDialog::SkipLevelClicked() {
    // One way on per dialog: a second tap while the video plays, or after the
    // retry, must not skip another level.
    if (choiceMade_ || !IsActive()) return;
    // The callback may run after the dialog is gone, so it looks the dialog up again through the
    // Ref; skipped_ stops a repeated call from counting the level twice.
    engine::Ref<LevelFailedDialog> self(this);
    const bool shown = AdManager::ShowRV(RewardedAdType::LVL_FAILED_SKIP_LEVEL, [self] {
        LevelFailedDialog* dialog = self.Get();
        if (dialog == nullptr || dialog->skipped_) return;
        dialog->skipped_ = true;
        // Must run before the increase below: with LevelTotal at 4, the level reported is 5, and
        // the counter then moves to 5.
        engine::PublisherSdk::Get().LevelCompleted(Storage::LevelTotal.Value() + 1, [] {});
        Storage::LevelAttempts.Increase(1);
        Storage::LevelTotal.Increase(1);
        QuestManager::IncrementQuest(QuestManager::QuestType::WIN_X_LEVELS, 1);
        QuestManager::IncrementQuest(QuestManager::QuestType::ACHIEVE_LEVEL_X, 1);
        if (LevelMgr* levels = LevelMgr::Instance()) levels->StartRoutine(levels->LoadLevelCr(false));
        dialog->Hide(false);
    });
    // Without a video the dialog stays and the retry remains the way on.
    if (shown) choiceMade_ = true;
}

void LevelFailedDialog::NoThanksClicked() {
    if (choiceMade_ || !IsActive()) return;
    choiceMade_ = true;
    engine::Sequence s = engine::Tweens::NewSequence().SetTarget(this);
    s.InsertCallback(0.0f, [this] {
        if (LevelMgr* levels = LevelMgr::Instance()) levels->StartRoutine(levels->LoadLevelCr(false));
        Hide(false);
    });
}

} // namespace game
