/*
 * Tells the player why a run was lost and how far it got, then leads on by a skip or a retry.
 * Initialize writes the text and keeps the retry button at zero scale until a delayed tween brings
 * it up. Both choices start a level load and hide the dialog; the skip first raises the level
 * count, the retry leaves it alone. They share one flag, so the first accepted choice shuts out
 * the other.
 */
#include "screens/LevelFailedDialog.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Transform.h"
#include "engine/services/PublisherSdk.h"
#include "engine/tween/Tween.h"
#include "game/GMgr.h"
#include "game/LevelMgr.h"
#include "persistence/Storage.h"
#include "screens/QuestManager.h"
#include "services/AdManager.h"

namespace game {

std::string LevelFailedDialog::Message(FailCause cause, float progress) {
    const char* what = nullptr;
    switch (cause) {
    case FailCause::GAP: what = "You fell into a gap!"; break;
    case FailCause::EMPTY_BALLOON_WALL: what = "Out of helium at a wall!"; break;
    case FailCause::HAZARD: what = "A hazard got you!"; break;
    case FailCause::RIVAL_FIRST: what = "A rival got there first!"; break;
    // Returns early, so no share of the track is shown when there is no cause.
    case FailCause::NONE: return "Skip this level or try again.";
    }
    // Rounded down and never 100: a lost run did not reach the end.
    const int percent = std::clamp(static_cast<int>(std::floor(progress * 100.0f)), 0, 99);
    const std::string share = std::to_string(percent) + " %";
    // The wording goes by the unrounded share: 0.925 reads "So close! 92 %", and a full 1.0 is
    // still held at 99.
    const std::string far = progress >= kSoCloseShare ? "So close! " + share : "You got " + share + " of the way";
    return std::string(what) + "\n" + far;
}

void LevelFailedDialog::Initialize() {
    if (engine::ui::Text* message = messageText.Get()) {
        const GMgr* gm = GMgr::Instance();
        message->text = gm != nullptr ? Message(gm->LastFailCause, gm->LastFailProgress) : Message(FailCause::NONE, 0);
    }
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
    engine::Ref<LevelFailedDialog> self(this);
    const bool shown = AdManager::ShowRV(RewardedAdType::LVL_FAILED_SKIP_LEVEL, [self] {
        LevelFailedDialog* dialog = self.Get();
        if (dialog == nullptr || dialog->skipped_) return;
        // Marks the reward as used, so a repeated callback cannot count the skipped level twice.
        dialog->skipped_ = true;
        // The total has not been raised yet, so one is added: with 6 stored, level 7 is reported.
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
