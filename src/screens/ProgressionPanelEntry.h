/*
 * Holds the parts and saved state of one square: a level number and one of three states, starting
 * at level 0 and inactive. SetLevel only stores the number; the state goes through SetState, so
 * that the stored value is not changed from outside by itself.
 */
#pragma once
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Ref.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace game {

enum class ProgressionPanelEntryState { ACTIVE = 0, INACTIVE = 1, CURRENT = 2 };

// One square of the in-game level strip.
class ProgressionPanelEntry : public engine::Behaviour<ProgressionPanelEntry> {
public:
    engine::Ref<engine::ui::Image> square;
    engine::Ref<engine::Object> skull;
    engine::Ref<engine::Object> key;
    engine::Ref<engine::ui::Text> levelText;

    bool WantsTicks() const override { return false; }
    int Level() const { return level_; }
    void SetLevel(int level) { level_ = level; }
    void SetState(ProgressionPanelEntryState state);
    ProgressionPanelEntryState State() const { return state_; }

private:
    int level_ = 0;
    ProgressionPanelEntryState state_ = ProgressionPanelEntryState::INACTIVE;
};

} // namespace game
