#pragma once
#include "engine/assets/Assets.h"
#include "player/PlayerFixture.h"
#include "rivals/EnemyController.h"
#include "rivals/EnemyMovementTrigger.h"

namespace test {

// The player's fixture with two real rivals beside the player, in the lanes of a
// three-racer level (the player's track is the same one).
class RivalFixture : public PlayerFixture {
protected:
    static constexpr float kRivalLaneX[2] = {0.0f, -3.5f};

    void SetUp() override {
        PlayerFixture::SetUp();
        if (HasFatalFailure()) return;
        player_->transform()->SetLocalPosition({3.5f, 0, 0});
        const char* names[2][2] = {{"Rival1Track", "Rival1"}, {"Rival2Track", "Rival2"}};
        for (int i = 0; i < 2; ++i) {
            game::EnemyController* r = game::content::BuildRival(*world_, names[i][0], names[i][1]);
            r->transform()->Parent()->GetObject()->SetActive(true);
            r->splineController->SetSpline(spline_);
            r->splineController->SetEnabled(true);
            r->splineController->SetAbsolutePosition(kStart);
            r->transform()->SetLocalPosition({kRivalLaneX[i], 0, 0});
            rivals_[i] = r;
        }
        Frames(1);
    }

    // Loads and begins the level; each rival carries `fill`, the player `playerFill`.
    void StartRace(float fill, float playerFill = 1.0f) {
        StartRunning(playerFill);
        for (game::EnemyController* r : rivals_) r->enemyPumpController->SetAmount(fill);
    }

    // A trigger volume of the given kind standing `ahead` units in front of rival i.
    game::EnemyMovementTrigger* AddTrigger(int i, float ahead, game::EnemyMovementTriggerType type, float dragTime,
                                           bool skippable = false) {
        engine::Object* o = world_->CreateObject("Trigger");
        o->SetActive(false);
        auto* box = o->AddComponent<engine::BoxCollider>();
        box->isTrigger = true;
        box->center = {0, 4, 0};
        box->size = {3, 8, 1};
        auto* t = o->AddComponent<game::EnemyMovementTrigger>();
        t->type = type;
        t->dragTime = dragTime;
        t->RandomlyDisabled = skippable;
        o->transform()->SetPosition({kRivalLaneX[i], 0, Rival(i).splineController->absolutePosition + ahead});
        o->SetActive(true);
        engine::Physics::SyncTransforms();
        return t;
    }

    game::EnemyController& Rival(int i) { return *rivals_[i]; }
    float RivalDistance(int i) const { return rivals_[i]->splineController->absolutePosition; }
    engine::Collider& RivalCollider(int i) { return *rivals_[i]->GetComponent<engine::Collider>(); }

    game::EnemyController* rivals_[2] = {};
};

} // namespace test
