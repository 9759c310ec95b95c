/*
 * Slides a marker along the race bar for the player and up to two rivals, and keeps the level
 * numbers and the helium counter current. The level-load handler caches the bar width and the
 * finish position, and Update then reuses both for each marker, so a load has to come before the
 * markers can be placed properly. Update does nothing unless the game is running. Each racer is
 * measured from its own starting position to the one shared finish.
 */
#include "ui/GameProgressPanel.h"

#include <string>

#include "game/GMgr.h"
#include "game/HudPoolEffects.h"
#include "game/Level.h"
#include "game/LevelMgr.h"
#include "game/MenuPool.h"
#include "persistence/Storage.h"
#include "player/PlayerController.h"
#include "rivals/EnemyController.h"
#include "util/MathUtils.h"

namespace game {
namespace {

constexpr glm::vec4 kRivalMarkerColor{1.0f, 0.0f, 0.0f, 1.0f};

void Place(const engine::Ref<engine::ui::RectTransform>& rt, const engine::Ref<engine::SplineFollower>& follower,
           float start, float end, float width) {
    if (!rt || !follower) return;
    // Not clamped: a racer in the last stretch is drawn past the end of the bar.
    const float x = MathUtils::Map(follower->absolutePosition, start, end, 0.0f, width);
    // Only x is driven; y is read back so that the marker keeps its own height on the bar.
    rt->SetAnchoredPosition({x, rt->AnchoredPosition().y});
}

void Show(const engine::Ref<engine::ui::Image>& marker, bool show) {
    if (marker) marker->GetObject()->SetActive(show);
}

} // namespace

void GameProgressPanel::Awake() {
    // Removing before adding keeps one subscription if Awake runs again; a pickup handler
    // subscribed twice would count two per pickup.
    GMgr::AfterLevelLoad.Remove(this, &GameProgressPanel::AfterLevelLoad);
    GMgr::AfterLevelLoad.Add(this, &GameProgressPanel::AfterLevelLoad);
    PlayerController::OnHeliumCollected.Remove(this, &GameProgressPanel::OnHeliumCollected);
    PlayerController::OnHeliumCollected.Add(this, &GameProgressPanel::OnHeliumCollected);
}

void GameProgressPanel::OnDestroy() {
    GMgr::AfterLevelLoad.Remove(this, &GameProgressPanel::AfterLevelLoad);
    PlayerController::OnHeliumCollected.Remove(this, &GameProgressPanel::OnHeliumCollected);
}

void GameProgressPanel::AfterLevelLoad() {
    if (scoreText) scoreText->text = std::to_string(HeliumCollectedThisLaunch);
    if (markersParent) markersParentWidth = markersParent->Rect()->Size().x;
    LevelMgr* lm = LevelMgr::Instance();
    if (lm != nullptr) {
        // With the last control point at 500, the finish lies at 500 - 65 = 435, and a racer there
        // has its marker at the full width.
        endPos = lm->LastControlPointAbsolutePos - kEndBeforeLastPoint;
        if (marker1 && !lm->CurrentBGVariant.progressColors.empty()) marker1->color = lm->CurrentBGVariant.progressColors.front();
    }
    if (marker2) marker2->color = kRivalMarkerColor;
    if (marker3) marker3->color = kRivalMarkerColor;
    const int level = Storage::LevelTotal.Value();
    // The saved total starts at zero, so a total of 0 shows levels 1 and 2.
    if (levelTextCurrent) levelTextCurrent->text = std::to_string(level + 1);
    if (levelTextNext) levelTextNext->text = std::to_string(level + 2);
    // The count includes the player: 2 shows one rival marker, 3 shows both. Without a level it
    // falls back to 1.
    const int racers = lm != nullptr && lm->CurrentLevel ? lm->CurrentLevel->NumOfPlayers : 1;
    Show(marker1, true);
    Show(marker2, racers > 1);
    Show(marker3, racers > 2);
}

void GameProgressPanel::OnHeliumCollected() {
    // Counted before the label check, so a pickup is kept even when there is no label to show it.
    ++HeliumCollectedThisLaunch;
    if (!scoreText) return;
    scoreText->text = std::to_string(HeliumCollectedThisLaunch);
    MenuPool* pool = MenuPool::Instance();
    if (pool == nullptr) return;
    if (engine::Object* o = pool->Spawn("ScoreTextPlusOne"))
        if (auto* plusOne = o->GetComponent<ScoreTextPlusOne>()) plusOne->Animate(scoreText->transform()->Position());
}

void GameProgressPanel::Update() {
    const GMgr* g = GMgr::Instance();
    if (g == nullptr || !g->Game_Running) return;
    if (const PlayerController* p = PlayerController::Instance())
        Place(marker1RT, p->splineController, p->StartingAbsolutePos, endPos, markersParentWidth);
    const LevelMgr* lm = LevelMgr::Instance();
    if (lm == nullptr) return;
    if (const EnemyController* e = lm->enemyController1.Get())
        Place(marker2RT, e->splineController, e->StartingAbsolutePos, endPos, markersParentWidth);
    if (const EnemyController* e = lm->enemyController2.Get())
        Place(marker3RT, e->splineController, e->StartingAbsolutePos, endPos, markersParentWidth);
}

} // namespace game
