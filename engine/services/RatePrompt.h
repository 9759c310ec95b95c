#pragma once
#include <functional>

namespace engine {

// The rate-the-game prompt. It shows at most once per installation: the first
// request marks the preference store, and every later request is ignored, so a
// player is never nagged twice. A game with a screen sets a presenter that shows a
// dismissable prompt; without one the prompt is a log line.
class RatePrompt {
public:
    static constexpr const char* kShownKey = "RatePromptAlreadyShown";

    // Shows the prompt unless it was shown before. Returns true when shown now.
    static bool Request();
    static bool AlreadyShown();

    using Presenter = std::function<void()>;
    static void SetPresenter(Presenter presenter);
    static void ClearPresenter();
};

} // namespace engine
