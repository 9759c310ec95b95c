#pragma once
#include "ui/BaseDialog.h"

namespace game {

// The screen after a lost level: retry, or skip for a rewarded video.
class LevelFailedDialog : public engine::Behaviour<LevelFailedDialog, BaseDialog> {
public:
    static constexpr const char* kTemplateName = "LevelFailedDialog";
    void Initialize() { initialized = true; }
    bool initialized = false;
};

} // namespace game
