/*
 * Declares the quest list dialog, which keeps references to its rows and passes them their quests.
 * The opener has to call Initialize, since the rows are collected there; later refills go through
 * InitializeEntries alone.
 */
#pragma once
#include <vector>

#include "engine/core/Ref.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Text.h"
#include "ui/BaseDialog.h"
#include "ui/UICoinsAnimation.h"

namespace game {

class QuestEntry;

// Today's quests, one row each, with their claim buttons.
class QuestsDialog : public engine::Behaviour<QuestsDialog, BaseDialog> {
public:
    static constexpr const char* kTemplateName = "QuestsDialog";

    engine::Ref<engine::Transform> entriesParent;
    engine::Ref<UICoinsAnimation> uiGemsAnimation;
    engine::Ref<engine::Transform> uiCoinsTarget;
    // Optional: the dialog's balance label (a CurrencyMainPanel keeps it current).
    engine::Ref<engine::ui::Text> balanceText;

    // Called by the opener after DialogMgr::Create.
    void Initialize();
    // Called by a row at the end of its claim, once the flags are set and the gems are added.
    void OnQuestRewardClaimed(QuestEntry* entry);
    void ShowNewQuestsAnimation();
    void ContinueClicked() { Hide(false); }

    const std::vector<engine::Ref<QuestEntry>>& Entries() const { return entries; }

    // The gap is shorter than the pop itself, so a row starts before the one ahead has settled.
    static constexpr float kPopGap = 0.4f;
    static constexpr float kPopTime = 0.5f;
    static constexpr int kClaimGemImages = 100;
    static constexpr float kClaimBurstRadius = 200.0f;

protected:
    DialogAnimationType GetAnimationType() const override { return DialogAnimationType::INSTANT_AND_SCALE; }
    float AnimationInTime() const override { return 0.35f; }
    float AnimationOutTime() const override { return 0.2f; }

private:
    void InitializeEntries();

    std::vector<engine::Ref<QuestEntry>> entries;
    // Kept so that a new entrance can stop one that is still running.
    engine::Sequence newQuestsSequence;
};

} // namespace game
