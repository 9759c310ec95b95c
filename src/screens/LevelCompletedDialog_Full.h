#pragma once
#include <cstdint>

#include "ui/BaseDialog.h"

namespace game {

// The reward screen after a won level.
class LevelCompletedDialog_Full : public engine::Behaviour<LevelCompletedDialog_Full, BaseDialog> {
public:
    static constexpr const char* kTemplateName = "LevelCompletedDialog_Full";

    void Initialize(std::int64_t collectedGems, bool animateSecondCurrency, std::int64_t secondCurrency) {
        CollectedGems = collectedGems;
        AnimateSecondCurrency = animateSecondCurrency;
        SecondCurrency = secondCurrency;
        initialized = true;
    }

    std::int64_t CollectedGems = 0;
    bool AnimateSecondCurrency = false;
    std::int64_t SecondCurrency = 0;
    bool initialized = false;
};

} // namespace game
