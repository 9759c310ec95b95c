/*
 * Fills a quest row from the quest's saved values and pays out its reward. Initialize picks one of
 * three looks from the completed and claimed flags; ClaimRewardClicked sets those flags, switches
 * the look itself, adds the gems and reports to the dialog.
 */
#include "screens/QuestEntry.h"

#include <string>

#include "engine/core/Transform.h"
#include "persistence/Storage.h"
#include "screens/QuestsDialog.h"
#include "services/AudioManager.h"
#include "services/VibrationMgr.h"

namespace game {

namespace {
void Show(const engine::Ref<engine::Object>& o, bool on) {
    if (o) o->SetActive(on);
}
} // namespace

void QuestEntry::Initialize(QuestManager::Quest* q) {
    // The mark goes off on every fill, so the dialog has to switch it on after calling this.
    Show(NewMark, false);
    quest = q;
    if (q == nullptr) return;
    QuestID = static_cast<int>(q->questType);
    const bool completed = q->Completed.Value();
    const bool claimed = q->RewardClaimed.Value();
    Show(incompleteWrapper, !completed);
    Show(rewardWrapper, completed && !claimed);
    Show(wrapperClaimed, completed && claimed);
    if (rewardAmountText) rewardAmountText->text = std::to_string(q->RewardAmount.Value());
    if (descriptionText) descriptionText->text = q->Description.Value();

    float fill = 0;
    std::string amount;
    if (q->questType == QuestManager::QuestType::ACHIEVE_LEVEL_X) {
        // The level is reached or not: the bar shows no steps on the way.
        fill = completed ? 1.0f : 0.0f;
        amount = completed ? "1 / 1" : "0 / 1";
    } else {
        const int have = q->CollectedAmount.Value();
        const int need = q->RequiredAmount.Value();
        // A target of zero or less counts as full, which avoids the division; 3 of 5 gives 0.6.
        fill = need > 0 ? static_cast<float>(have) / static_cast<float>(need) : 1.0f;
        amount = std::to_string(have) + " / " + std::to_string(need);
    }
    if (fillImage) fillImage->fillAmount = fill;
    if (amountText) amountText->text = amount;
}

void QuestEntry::ClaimRewardClicked() {
    // A claimed row has no claim button; a second tap on the way out changes nothing.
    if (quest == nullptr || quest->RewardClaimed.Value()) return;
    // The claimed flag is set before the payout, so a further tap stops at the check above.
    // AllQuestsCompletedAndClaimed needs all three flags to count this quest.
    quest->RewardClaimed.SetValue(true);
    quest->Completed.SetValue(true);
    quest->IsActive.SetValue(true);
    Show(rewardWrapper, false);
    Show(wrapperClaimed, true);

    QuestsDialog* dialog = questsDialog.Get();
    if (dialog != nullptr) {
        if (UICoinsAnimation* burst = dialog->uiGemsAnimation.Get()) {
            if (uiGemsAnimationTarget) burst->transform()->SetPosition(uiGemsAnimationTarget->Position());
            burst->Animate(dialog->uiCoinsTarget.Get(), QuestsDialog::kClaimGemImages, QuestsDialog::kClaimBurstRadius);
        }
    }
    // The sum stops at the limit of the type instead of wrapping round.
    Storage::SetCurrencyMain(SaturatingAdd(Storage::CurrencyMain(), static_cast<std::int64_t>(quest->RewardAmount.Value())));
    AudioManager::Play(FxType::SHOP_WIN, FxPlayMode::FRAME);
    // The pulses run on the dialog, so they stop if it goes.
    engine::Component* host = dialog != nullptr ? static_cast<engine::Component*>(dialog) : this;
    host->StartRoutine(VibrationMgr::VibrateContinously(VibrationType::MediumImpact, kClaimPulses, kClaimPulseGap, 0.0f));
    // This must stay last: it may draw new quests, which overwrites the reward amount paid above
    // and refills this row.
    if (dialog != nullptr) dialog->OnQuestRewardClaimed(this);
}

} // namespace game
