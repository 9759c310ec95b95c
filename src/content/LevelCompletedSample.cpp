#include <algorithm>
#include <string>

#include "content/LevelCompletedDialogTemplate.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "game/GMgr.h"
#include "persistence/DDOL.h"
#include "persistence/Storage.h"
#include "screens/LevelCompletedDialog_Full.h"
#include "startup/Boot.h"
#include "ui/DialogMgr.h"

namespace game::content {
namespace {

// The sample's level, as a player would have ended it.
constexpr int kSampleGems = 12;
constexpr int kSampleHelium = 23;
constexpr float kSampleFlight = 145.6f;
// Frames the level stands uncovered before it is "won", so its scene is in place.
constexpr int kSettleFrames = 20;

// Outlives its own scene: it loads the main scene, waits for the first level to be
// uncovered, then ends that level as a win with the sample's numbers.
class LevelCompletedSampleDriver : public engine::Behaviour<LevelCompletedSampleDriver> {
public:
    // The game's own start-up, so the level under the dialog is the one a player sees.
    void Start() override {
        if (!Boot(*GetWorld(), engine::AppOptions{})) engine::Log::Error("LevelCompletedSample: the game could not start");
    }
    void Update() override {
        GMgr* g = GMgr::Instance();
        if (g == nullptr) return;
        const auto& hooks = GMgr::HookHistory();
        if (std::find(hooks.begin(), hooks.end(), "AfterScreenTransitionFinished") == hooks.end()) return;
        if (++settled_ < kSettleFrames) return;
        g->CollectedHeliumThisRound = kSampleHelium;
        g->FlyDistanceThisRound = kSampleFlight;
        Storage::LevelTotal.Increase(1); // as the win does before its dialog
        if (auto* dialog = DialogMgr::Create<LevelCompletedDialog_Full>()) {
            dialog->Initialize(kSampleGems, false, 0);
            dialog->RequestShow();
        }
        engine::Destroy(GetObject());
    }

private:
    int settled_ = 0;
};

} // namespace

void BuildLevelCompletedSampleScene(engine::World& w) {
    engine::Object* driver = w.CreateObject("LevelCompletedSampleDriver");
    driver->SetActive(false);
    driver->AddComponent<DDOL>();
    driver->AddComponent<LevelCompletedSampleDriver>();
    driver->SetActive(true);
}

} // namespace game::content
