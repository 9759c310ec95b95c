#pragma once
#include <string>

#include "engine/core/Object.h"
#include "engine/core/Ref.h"
#include "engine/routine/Routine.h"
#include "engine/ui/Text.h"
#include "game/GMgr.h"
#include "persistence/SceneSingleton.h"
#include "ui/KeyPanel.h"

namespace game {

// The HUD's root. For now it carries the labels the game manager writes into, the
// panels the player's triggers show and the start control.
class UIMgr : public engine::Behaviour<UIMgr, SceneSingleton<UIMgr>> {
public:
    // Text of the in-game currency label.
    std::string currencyDuringGameText;
    engine::Ref<engine::Object> MainCanvas;
    engine::Ref<engine::Object> beforeBattleUI;
    engine::Ref<engine::Object> flyTutorial;
    engine::Ref<engine::Object> ab52FinishPanel;
    engine::Ref<engine::ui::Text> ab52FinishCurrentScoreText;
    engine::Ref<engine::Object> powerPanel;
    // The in-level key row that key pickups pop.
    engine::Ref<KeyPanel> duringBattleKeyPanel;

    void Awake() override {
        SceneSingleton<UIMgr>::Awake();
        if (IsDuplicate()) return;
        GMgr::OnLevelLoaded.Remove(this, &UIMgr::ShowBeforeBattle);
        GMgr::OnLevelLoaded.Add(this, &UIMgr::ShowBeforeBattle);
        GMgr::OnLevelBegin.Remove(this, &UIMgr::HideBeforeBattle);
        GMgr::OnLevelBegin.Add(this, &UIMgr::HideBeforeBattle);
        GMgr::OnLevelEnd.Remove(this, &UIMgr::HideBeforeBattle);
        GMgr::OnLevelEnd.Add(this, &UIMgr::HideBeforeBattle);
    }

    // The start control: the level begins at the end of this frame, once every
    // other handler of the tap has run.
    void OnDragToMoveClick() { StartRoutine(BeginAtEndOfFrame()); }

private:
    void ShowBeforeBattle() {
        if (beforeBattleUI) beforeBattleUI->SetActive(true);
    }
    void HideBeforeBattle() {
        if (beforeBattleUI) beforeBattleUI->SetActive(false);
    }
    static engine::Routine BeginAtEndOfFrame() {
        co_await engine::EndOfFrame();
        if (GMgr* g = GMgr::Instance()) g->BeginLevel();
    }
};

} // namespace game
