#pragma once
#include <string>

#include "engine/core/Object.h"
#include "engine/core/Ref.h"
#include "engine/ui/Text.h"
#include "game/FailCause.h"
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

    // From this share of the track on, the message says "So close!".
    static constexpr float kSoCloseShare = 0.7f;

    engine::Ref<engine::Object> noThanksButton;
    // What happened and how far the run got, filled in by Initialize.
    engine::Ref<engine::ui::Text> messageText;

    // "You fell into a gap!\nSo close! 92 %": the cause, then the share of the track
    // run (0 to 1); a developer key's failure has no cause and asks for a choice.
    static std::string Message(FailCause cause, float progress);

    void Initialize();
    void SkipLevelClicked();
    void NoThanksClicked();

    bool Skipped() const { return skipped_; }

private:
    bool choiceMade_ = false;
    bool skipped_ = false;
};

} // namespace game
