#pragma once
#include "engine/core/Ref.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace game {

// The race bar of the during-battle screen: a marker per racer sliding from the
// start to the finish, the current and next level numbers, and the helium counter.
class GameProgressPanel : public engine::Behaviour<GameProgressPanel> {
public:
    engine::Ref<engine::ui::Image> marker1, marker2, marker3;
    engine::Ref<engine::ui::RectTransform> marker1RT, marker2RT, marker3RT;
    engine::Ref<engine::ui::Image> markersParent;
    engine::Ref<engine::ui::Text> scoreText;
    engine::Ref<engine::ui::Text> levelTextCurrent, levelTextNext;

    // Helium taken since the game was launched, over all levels; never saved.
    static inline int HeliumCollectedThisLaunch = 0;
    // The bar is full this far before the track's last control point.
    static constexpr float kEndBeforeLastPoint = 65.0f;

    void Awake() override;
    void Update() override;
    void OnDestroy() override;

    float EndPos() const { return endPos; }
    float MarkersParentWidth() const { return markersParentWidth; }

private:
    void AfterLevelLoad();
    void OnHeliumCollected();

    float markersParentWidth = 0;
    float endPos = 0;
};

} // namespace game
