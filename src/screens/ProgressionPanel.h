#pragma once
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "screens/ProgressionPanelEntry.h"

namespace game {

// The in-game strip of level squares: the level number, the current block of levels
// in three colours and a key mark on every key level. Refreshes on each level load.
class ProgressionPanel : public engine::Behaviour<ProgressionPanel> {
public:
    std::vector<engine::Ref<ProgressionPanelEntry>> entries;
    engine::Ref<engine::ui::Text> levelNumber;
    engine::Ref<engine::ui::Image> progressionIcon;

    bool WantsTicks() const override { return false; }
    void Awake() override;
    void OnDestroy() override;
    void Refresh();
};

} // namespace game
