#pragma once
#include <string>

#include "engine/core/Application.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/ui/EventSystem.h"
#include "game/GMgr.h"
#include "game/GameFixture.h"
#include "game/LevelMgr.h"
#include "persistence/Storage.h"
#include "player/PlayerController.h"
#include "screens/LevelCompletedDialog_Full.h"
#include "services/AudioManager.h"
#include "services/VibrationMgr.h"
#include "ui/DialogMgr.h"

namespace screentest {

using game::GMgr;
using game::LevelCompletedDialog_Full;
using game::Storage;

// What the level left behind when it was won.
struct WonLevel {
    std::int64_t gems = 0;
    int helium = 0;
    float flight = 0.0f;
    int levelTotal = 1; // the count after the win
};

// The game's main scene with its first level standing; a won level's dialog is
// opened on it as the game manager opens it. Phones by default: a video that is
// not loaded never pays, so only the decline moves on.
class LevelCompletedFixture : public test::GameFixture {
protected:
    static constexpr float kDt = 1.0f / 60.0f;

    void SetUp() override {
        GameFixture::SetUp();
        LevelCompletedDialog_Full::LastRecord() = {};
        game::AudioManager::ClearRequests();
        game::VibrationMgr::ClearRecorded();
        world_->Scenes().LoadSceneNow("Brelok_MainScene");
        UntilLevelReady();
    }

    // The dialog as the win opens it, shown and through its in-animation.
    LevelCompletedDialog_Full* Open(const WonLevel& won) {
        Storage::LevelTotal.Set(won.levelTotal);
        GMgr* g = GMgr::Instance();
        g->CollectedHeliumThisRound = won.helium;
        g->FlyDistanceThisRound = won.flight;
        auto* d = game::DialogMgr::Create<LevelCompletedDialog_Full>();
        if (d == nullptr) return nullptr;
        d->Initialize(won.gems, false, 0);
        d->RequestShow();
        Seconds(0.25f);
        return d;
    }

    void Seconds(float s) { Frames(static_cast<int>(s / kDt + 0.5f)); }

    // Through the real event system, as a finger would: down and up on the next frame.
    bool Click(engine::Object* o) {
        if (o == nullptr || !o->ActiveInHierarchy() || !engine::ui::EventSystem::Current()->ScriptClick(*o)) return false;
        Frames(2);
        return true;
    }
    bool Click(game::ButtonBase* b) { return b != nullptr && Click(b->GetObject()); }

    static void SetPlatform(engine::Platform p) { engine::Application::platform() = p; }

    // The decline once it is offered, then the payment's second until the rankings.
    void Decline(LevelCompletedDialog_Full* d) {
        Seconds(3.1f);
        ASSERT_TRUE(Click(d->noThanksButton.Get()));
        Seconds(1.5f);
    }
    bool Alive(const engine::Ref<LevelCompletedDialog_Full>& d) const { return d && !d->GetObject()->IsDestroying(); }
};

} // namespace screentest
