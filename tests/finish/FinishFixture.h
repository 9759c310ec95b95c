#pragma once
#include <string>
#include <vector>

#include "content/SkyFinishPieces.h"
#include "engine/assets/Assets.h"
#include "engine/core/Application.h"
#include "finish/AB52_FinishCameraTrigger.h"
#include "rivals/RivalFixture.h"
#include "services/AudioManager.h"
#include "services/VibrationMgr.h"

namespace test {

// The player and two rivals on the straight test track, with the sky finish's
// templates registered and the sound and haptic logs cleared.
class FinishFixture : public RivalFixture {
protected:
    void SetUp() override {
        RivalFixture::SetUp();
        if (HasFatalFailure()) return;
        game::content::RegisterSkyFinishPieces();
        // The racer fixtures stand on Android, where no haptics play; the finishes'
        // pulses are checked on a phone that has them.
        engine::Application::platform() = engine::Platform::IPhone;
        game::AB52_FinishCameraTrigger::SetBalloonsCollectedOnMultipliers(0);
        game::AudioManager::ClearRequests();
        game::VibrationMgr::ClearRecorded();
    }

    // A copy of a template, standing `ahead` units in front of the player in the
    // player's lane, facing along the track.
    engine::Object* PlaceAhead(const std::string& templateName, float ahead) {
        engine::Object* o = engine::Assets::Instantiate(templateName);
        o->transform()->SetPosition({player_->transform()->Position().x, 0, Distance() + ahead});
        engine::Physics::SyncTransforms();
        return o;
    }
    engine::Collider& PlayerCollider() { return *player_->GetComponent<engine::Collider>(); }

    // The pitches of the collect sounds asked for so far, in order.
    static std::vector<float> CollectPitches() {
        std::vector<float> out;
        for (std::size_t i = 0; i < game::AudioManager::RecentCount(); ++i)
            if (game::AudioManager::Recent(i).type == game::FxType::COLLECT) out.push_back(game::AudioManager::Recent(i).pitch);
        return out;
    }
    static std::size_t Collects() { return game::AudioManager::RequestCount(game::FxType::COLLECT); }
    static int Counted() { return game::AB52_FinishCameraTrigger::BalloonsCollectedOnMultipliers(); }
    static std::size_t HeavyPulses() {
        std::size_t n = 0;
        for (const auto& p : game::VibrationMgr::Recorded()) n += p.type == game::VibrationType::HeavyImpact ? 1 : 0;
        return n;
    }
};

} // namespace test
