#pragma once
#include "engine/core/Object.h"
#include "engine/core/Ref.h"
#include "ui/BaseDialog.h"

namespace game {

// The screen after a lost level: skip it for a rewarded video, or retry. The retry
// button only appears a few seconds in, so the video is what a player sees first.
class LevelFailedDialog : public engine::Behaviour<LevelFailedDialog, BaseDialog> {
public:
    static constexpr const char* kTemplateName = "LevelFailedDialog";
    // How long the retry button stays hidden, and how long it takes to pop up.
    static constexpr float kNoThanksDelay = 3.0f;
    static constexpr float kNoThanksScaleTime = 0.3f;

    engine::Ref<engine::Object> noThanksButton;

    void Initialize();
    void SkipLevelClicked();
    void NoThanksClicked();

    bool Skipped() const { return skipped_; }

private:
    bool choiceMade_ = false;
    bool skipped_ = false;
};

} // namespace game
