#include "engine/camera/Camera.h"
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

} // namespace
