/*
 * Binds the rows under the entries parent to the running quests and replaces the set once it is
 * all claimed. Initialize collects the rows and fills them; a claim comes back through
 * OnQuestRewardClaimed, which may draw new quests and replay the rows' entrance.
 */
#include "screens/QuestsDialog.h"

#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "persistence/Storage.h"
#include "screens/QuestEntry.h"
#include "screens/QuestManager.h"
#include "services/AudioManager.h"
#include "services/VibrationMgr.h"

namespace game {

using engine::Tweens;

void QuestsDialog::Initialize() {
    if (balanceText) balanceText->text = std::to_string(Storage::CurrencyMain());
    entries.clear();
    if (engine::Transform* parent = entriesParent.Get())
        for (QuestEntry* e : parent->GetObject()->GetComponentsInChildren<QuestEntry>(true)) entries.emplace_back(e);
    InitializeEntries();
}

void QuestsDialog::InitializeEntries() {
    const std::vector<QuestManager::Quest*> running = QuestManager::GetRunningQuests();
    for (std::size_t i = 0; i < entries.size(); ++i) {
        QuestEntry* e = entries[i].Get();
        if (e == nullptr) continue;
        // The row needs this link to reach the gem burst and to report its claim.
        e->questsDialog = this;
        // A template with more rows than running quests hides the spare ones.
        e->GetObject()->SetActive(i < running.size());
        if (i < running.size()) e->Initialize(running[i]);
    }
}

void QuestsDialog::OnQuestRewardClaimed(QuestEntry* /*entry*/) {
    // With the switch off, or a reward still unclaimed, the claimed rows stay as they are.
    if (!Storage::AB_34_NewLevels.Value() || !QuestManager::AllQuestsCompletedAndClaimed()) return;
    QuestManager::GenerateNewQuests();
    ShowNewQuestsAnimation();
}

void QuestsDialog::ShowNewQuestsAnimation() {
    // An earlier run is stopped first, or both would scale the same rows.
    newQuestsSequence.Kill();
    newQuestsSequence = Tweens::NewSequence();
    newQuestsSequence.SetTarget(this);
    for (std::size_t i = 0; i < entries.size(); ++i) {
        QuestEntry* e = entries[i].Get();
        if (e == nullptr) continue;
        e->transform()->SetLocalScale(glm::vec3(0.0f));
        // Rows start at 0, 0.4 and 0.8 s and take 0.5 s each, so neighbours overlap slightly.
        const float at = static_cast<float>(i) * kPopGap;
        newQuestsSequence.Insert(at, Tweens::Scale(e->transform(), 1.0f, kPopTime).SetEase(engine::Ease::OutBack));
        newQuestsSequence.InsertCallback(at, [] {
            AudioManager::Play(FxType::QUEST_NEW, FxPlayMode::FRAME);
            VibrationMgr::Vibrate(VibrationType::MediumImpact);
        });
    }
    // The rows are refilled while still at zero scale. The marks come after, because filling a row
    // hides its mark.
    InitializeEntries();
    for (const engine::Ref<QuestEntry>& e : entries)
        if (e && e->NewMark) e->NewMark->SetActive(true);
}

} // namespace game
