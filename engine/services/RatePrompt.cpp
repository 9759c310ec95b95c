#include "engine/services/RatePrompt.h"

#include "engine/core/Log.h"
#include "engine/prefs/PreferenceStore.h"

namespace engine {
namespace {
RatePrompt::Presenter& CurrentPresenter() {
    static RatePrompt::Presenter presenter;
    return presenter;
}
} // namespace

bool RatePrompt::AlreadyShown() { return Prefs::Store().GetInt(kShownKey, 0) == 1; }

bool RatePrompt::Request() {
    if (AlreadyShown()) return false;
    // Remembered before showing, so quitting while it is open still counts as shown.
    Prefs::Store().SetInt(kShownKey, 1);
    if (CurrentPresenter()) CurrentPresenter()();
    else Log::Info("Rate prompt: enjoying Helium Dash? Rate it in the store (dismissed)");
    return true;
}

void RatePrompt::SetPresenter(Presenter presenter) { CurrentPresenter() = std::move(presenter); }
void RatePrompt::ClearPresenter() { CurrentPresenter() = nullptr; }

} // namespace engine
