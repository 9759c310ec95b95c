#pragma once
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace game {

// A billboard of another player (nickname and flag) beside the sky flight's path; it
// lights up once the flying player passes it.
class FinishEntryCanvas : public engine::Behaviour<FinishEntryCanvas> {
public:
    static constexpr float kPopScale = 1.4f;
    static constexpr float kPopTime = 0.3f;
    static constexpr float kSettleTime = 0.15f;

    std::vector<engine::Ref<engine::ui::Image>> bgs;
    engine::Ref<engine::ui::Image> flag;
    engine::Ref<engine::ui::Text> nickname;

    bool Activated() const { return activated_; }

    bool WantsTicks() const override { return false; }
    // Faces the finish-jump camera, so the flight films every billboard face on.
    void RotateToPlayer();
    void Activate();

private:
    bool activated_ = false;
};

} // namespace game
