#include "engine/camera/Camera.h"
#include "engine/core/Application.h"
#include "game/GameFixture.h"
#include "game/LevelMgr.h"
#include "player/PlayerController.h"
#include "rivals/EnemyController.h"

namespace {

class CameraFraming : public test::GameFixture {};

// The portrait camera behind the player frames all three lanes, so both rivals
// beside the player are on screen from their feet to their balloons.
TEST_F(CameraFraming, BothRivalsBesideThePlayerAreInThePicture) {
    engine::Prefs::Store().SetInt("level_total", 1); // the three-racer level
    world_->Scenes().LoadSceneNow("Brelok_MainScene");
    UntilLevelReady();
    Frames(60);
    game::LevelMgr* lm = game::LevelMgr::Instance();
    ASSERT_EQ(lm->CurrentLevel->NumOfPlayers, 3);
    engine::Camera* camera = engine::Camera::Main();
    ASSERT_NE(camera, nullptr);
    const float w = static_cast<float>(engine::Screen::Width());
    const float h = static_cast<float>(engine::Screen::Height());
    for (engine::Transform* racer : {game::PlayerController::Instance()->transform(), lm->enemyController1->transform(),
                                     lm->enemyController2->transform()}) {
        SCOPED_TRACE(racer->GetObject()->name);
        for (const glm::vec3 part : {glm::vec3(-0.4f, 0, 0), glm::vec3(0.4f, 0, 0), glm::vec3(0, 3.5f, 0)}) {
            const glm::vec3 s = camera->WorldToScreenPoint(racer->Position() + racer->Rotation() * part);
            EXPECT_GT(s.z, 0.0f);
            EXPECT_GT(s.x, 0.0f);
            EXPECT_LT(s.x, w);
            EXPECT_GT(s.y, 0.0f);
            EXPECT_LT(s.y, h);
        }
    }
}

// The player, in the outer lane of a three-racer level, runs well inside the frame on
// a 9:16 and on a 20:9 phone, never along the screen's edge.
TEST_F(CameraFraming, ThePlayerInTheOuterLaneRunsWellInsideTheFrame) {
    for (const int height : {1920, 2400}) {
        SCOPED_TRACE(height);
        engine::Screen::SetSize(1080, height);
        engine::Prefs::Store().SetInt("level_total", 1);
        world_->Scenes().LoadSceneNow("Brelok_MainScene");
        UntilLevelReady();
        Frames(60);
        engine::Camera* camera = engine::Camera::Main();
        ASSERT_NE(camera, nullptr);
        const glm::vec3 player = camera->WorldToScreenPoint(game::PlayerController::Instance()->transform()->Position());
        const float w = static_cast<float>(engine::Screen::Width());
        EXPECT_GT(player.x, 0.25f * w);
        EXPECT_LT(player.x, 0.75f * w);
    }
    engine::Screen::SetSize(1080, 1920);
}

} // namespace
