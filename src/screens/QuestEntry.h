/*
 * Ties the widgets of a row to one quest, which Initialize must set before a claim can do
 * anything.
 */
#pragma once
#include "engine/core/Object.h"
#include "engine/core/Ref.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "screens/QuestManager.h"

namespace game {

// The dialog's header declares QuestEntry in the same way, so neither header has to include the
// other.
class QuestsDialog;

// One row of the quests dialog: the task, its progress bar, and the claim button
// once it is done.
class QuestEntry : public engine::Behaviour<QuestEntry> {
public:
    // The kind's enum value, written by Initialize; 0 is also a real kind, so it does not mean
    // unset.
    int QuestID = 0;
    engine::Ref<engine::ui::Text> descriptionText;
    engine::Ref<engine::ui::Text> amountText;
    engine::Ref<engine::ui::Text> rewardAmountText;
    engine::Ref<engine::ui::Image> fillImage;
    engine::Ref<engine::Object> incompleteWrapper;
    engine::Ref<engine::Object> rewardWrapper;
    engine::Ref<engine::Object> wrapperClaimed;
    engine::Ref<engine::Object> NewMark;
    engine::Ref<engine::Transform> uiGemsAnimationTarget;
    engine::Ref<QuestsDialog> questsDialog;

    void Initialize(QuestManager::Quest* q);
    void ClaimRewardClicked();

    QuestManager::Quest* GetQuest() const { return quest; }
    bool WantsTicks() const override { return false; }

    static constexpr int kClaimPulses = 6;
    static constexpr float kClaimPulseGap = 0.2f;

private:
    // Not owned: running quests point into QuestManager's static array, which outlives the row.
    QuestManager::Quest* quest = nullptr;
};

} // namespace game
