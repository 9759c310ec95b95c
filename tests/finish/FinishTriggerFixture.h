#pragma once
#include "engine/core/Object.h"
#include "finish/FinishTrigger.h"
#include "player/PlayerFixture.h"
#include "services/AudioManager.h"

namespace test {

// The player's fixture with the scene's finish trigger beside the game manager, a
// level loaded and running, and gems collected on the way.
class FinishTriggerFixture : public PlayerFixture {
protected:
    void SetUp() override {
        PlayerFixture::SetUp();
        if (HasFatalFailure()) return;
        trigger_ = world_->CreateObject("FinishTrigger")->AddComponent<game::FinishTrigger>();
        StartRunning(1.0f);
        game::AudioManager::ClearRequests();
    }

    void Collected(std::int64_t gems) { gm_->SetCollectedGems(gems); }
    std::int64_t Gems() const { return gm_->CollectedGems(); }
    int Wins() const { return game::Storage::LevelTotal.Value(); }
    void Seconds(float s) { Frames(static_cast<int>(s / kDt + 0.5f)); }

    game::FinishTrigger* trigger_ = nullptr;
};

} // namespace test
