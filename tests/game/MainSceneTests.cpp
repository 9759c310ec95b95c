/*
 * Loads the real main scene with a three-racer level and checks how its parts are wired: racer
 * bodies and pose parts, trigger contact, camera choice and view, sky, road and scenery. The
 * fixture writes the level preference before it loads the scene, waits until the level is ready,
 * and keeps the player pointer that the tests share. Tests then read the live objects through the
 * player and the level manager, running frames where physics or the camera brain needs time to
 * react.
 */
#include <cmath>
#include <string>

#include "GameFixture.h"
#include "engine/anim/Animator.h"
#include "engine/anim/ProceduralPose.h"
#include "engine/camera/Camera.h"
#include "engine/camera/CameraBrain.h"
#include "engine/camera/VirtualCamera.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Renderer.h"
#include "game/LevelMgr.h"
#include "persistence/Const.h"
#include "player/PlayerController.h"
#include "rivals/EnemyController.h"

namespace {

// Counts what enters its trigger volume.
class Sensor : public engine::Behaviour<Sensor> {
public:
    // Starts at zero for each new gate, so a test can expect an exact count.
    int entered = 0;
    void OnTriggerEnter(engine::Collider&) override { ++entered; }
};

class MainSceneTest : public test::GameFixture {
protected:
    // The preference has to be stored before the scene loads, since the loaded level depends on
    // it. The assertions at the end stop a test early if the scene came up without a player or a
    // level, because the tests dereference both.
    void SetUp() override {
        GameFixture::SetUp();
        engine::Prefs::Store().SetInt("level_total", 1); // the three-racer level
        world_->Scenes().LoadSceneNow("Brelok_MainScene");
        UntilLevelReady();
        player_ = game::PlayerController::Instance();
        ASSERT_NE(player_, nullptr);
        ASSERT_TRUE(game::LevelMgr::Instance()->CurrentLevel);
    }
    // Reads the two rivals from the level manager at each call and dereferences them without a
    // check, so the loaded level must have both. The player comes first.
    std::vector<engine::Object*> Racers() const {
        game::LevelMgr* lm = game::LevelMgr::Instance();
        return {player_->GetObject(), lm->enemyController1->GetObject(), lm->enemyController2->GetObject()};
    }
    game::PlayerController* player_ = nullptr;
};

TEST_F(MainSceneTest, EveryRacerIsAKinematicBodyWithAColliderAndPosedParts) {
    for (engine::Object* racer : Racers()) {
        SCOPED_TRACE(racer->name);
        auto* body = racer->GetComponent<engine::Rigidbody>();
        // Asserted rather than expected, because the next line dereferences it.
        ASSERT_NE(body, nullptr);
        EXPECT_TRUE(body->isKinematic);
        EXPECT_NE(racer->GetComponent<engine::Collider>(), nullptr);
        auto* pose = racer->GetComponentInChildren<engine::ProceduralPose>();
        ASSERT_NE(pose, nullptr);
        EXPECT_NE(racer->GetComponentInChildren<engine::Animator>(), nullptr);
        for (auto part : {engine::ProceduralPose::Body, engine::ProceduralPose::Head, engine::ProceduralPose::ArmL,
                          engine::ProceduralPose::ArmR, engine::ProceduralPose::LegL, engine::ProceduralPose::LegR})
            EXPECT_NE(pose->PartTransform(part), nullptr) << pose->partNames[part];
        // Visible: a body renderer with the level's shirt colour plus head and limbs.
        EXPECT_GE(racer->GetComponentsInChildren<engine::Renderer>().size(), 6u);
    }
    // The shirt list is asserted non-empty before entry 0 is read. The player wears that first
    // entry, compared as the same shared material object and not merely an equal colour.
    const auto& shirts = game::LevelMgr::Instance()->CurrentBGVariant.bodyMaterials;
    ASSERT_FALSE(shirts.empty());
    EXPECT_EQ(player_->bodyMeshRenderer->sharedMaterial(), shirts[0].Get());
}

TEST_F(MainSceneTest, RacersSetOffTriggerVolumes) {
    // A plain trigger with no body of its own: only the racer's body can make it fire.
    for (engine::Object* racer : Racers()) {
        SCOPED_TRACE(racer->name);
        // A fresh gate for each racer keeps the counts apart, so one racer's contact cannot stand
        // in for another's.
        engine::Object* gate = world_->CreateObject("Gate");
        gate->AddComponent<engine::BoxCollider>()->isTrigger = true;
        auto* sensor = gate->AddComponent<Sensor>();
        // The gate sits one unit above the racer's origin, so that it overlaps the body instead of
        // lying at its feet.
        gate->transform()->SetPosition(racer->transform()->Position() + glm::vec3(0, 1, 0));
        Frames(3);
        // Exactly one entry is expected after three frames: a racer that stays inside must not be
        // counted again.
        EXPECT_EQ(sensor->entered, 1);
        engine::Destroy(gate);
        // Lets the removal go through before the next racer gets its own gate.
        Frames(1);
    }
}

TEST_F(MainSceneTest, MainCameraFilmsThePlayerThroughTheMainVirtualCamera) {
    ASSERT_NE(engine::Camera::Main(), nullptr);
    engine::Object* camera = engine::Camera::Main()->GetObject();
    EXPECT_EQ(camera->tag, "MainCamera");
    auto* brain = camera->GetComponent<engine::CameraBrain>();
    ASSERT_NE(brain, nullptr);
    EXPECT_EQ(brain->ActiveVirtualCamera(), player_->mainVirtualCamera.Get());
    struct Case { const char* name; engine::VirtualCamera* cam; int priority; };
    // The main camera holds priority 1 and the others 0, which is what makes it the brain's choice
    // at the start.
    const Case cases[] = {{"main", player_->mainVirtualCamera.Get(), 1},
                          {"entrance", player_->finishEntranceVirtualCamera.Get(), 0},
                          {"jump", player_->finishJumpVirtualCamera.Get(), 0},
                          {"upgrade", player_->upgradeVirtualCamera.Get(), 0}};
    for (const Case& c : cases) {
        ASSERT_NE(c.cam, nullptr) << c.name;
        EXPECT_EQ(c.cam->Priority, c.priority) << c.name;
    }
    // The camera sits behind and above the player, looking ahead along the track.
    Frames(30);
    // The vector runs from camera to player, so a positive z means the camera is behind and a
    // negative y means it is above.
    const glm::vec3 toPlayer = player_->transform()->Position() - camera->transform()->Position();
    EXPECT_GT(toPlayer.z, 2.0f);
    EXPECT_LT(toPlayer.y, -1.0f);
    // Turns the forward axis by the camera's rotation. A dot product of unit vectors above 0.9
    // keeps the player within about 26 degrees of the view direction.
    const glm::vec3 view = camera->transform()->Rotation() * glm::vec3(0, 0, 1);
    EXPECT_GT(glm::dot(glm::normalize(toPlayer), view), 0.9f);

    player_->SwitchCameraToFinishEntrance();
    // The brain needs frames to notice the switch, so the active camera is read only after they
    // have run.
    Frames(2);
    EXPECT_EQ(brain->ActiveVirtualCamera(), player_->finishEntranceVirtualCamera.Get());
    player_->ResetState(); // a new level starts on the main camera
    Frames(2);
    EXPECT_EQ(brain->ActiveVirtualCamera(), player_->mainVirtualCamera.Get());
}

TEST_F(MainSceneTest, TheLevelIsLitSkiedAndPaintedWithTheConfiguredMaterials) {
    EXPECT_NE(world_->FindObjectOfType<engine::Light>(), nullptr);
    auto* sky = world_->FindObjectOfType<engine::GradientBackground>();
    ASSERT_NE(sky, nullptr);
    // Compares material identity, so a copy with the same colours would fail.
    EXPECT_EQ(sky->material.Get(), game::Const::Materials().bgGradientMat.Get());
    EXPECT_TRUE(sky->GetObject()->ActiveInHierarchy());

    engine::Object* level = game::LevelMgr::Instance()->CurrentLevel->GetObject();
    int ground = 0, piles = 0, blocks = 0;
    for (engine::Renderer* r : level->GetComponentsInChildren<engine::Renderer>()) {
        ASSERT_NE(r->sharedMaterial(), nullptr) << r->GetObject()->name;
        // Counts by shared material across the whole level tree, while the stretches below are
        // counted by name among direct children. Matching totals tie the two together.
        if (r->sharedMaterial() == game::Const::Materials().ground.Get()) ++ground;
        // A match at position 0 makes this a prefix test, so names with a suffix after the word
        // count too.
        if (r->GetObject()->name.rfind("Balloon", 0) == 0) ++piles;
        if (r->GetObject()->name == "Block") ++blocks;
    }
    // The road runs the whole track but its gap, one stretch per ten units, each
    // painted in the level's colour.
    const float length = game::LevelMgr::Instance()->LastControlPointAbsolutePos;
    int stretches = 0;
    for (engine::Transform* t : level->transform()->Children()) stretches += t->GetObject()->name == "Ground" ? 1 : 0;
    EXPECT_EQ(ground, stretches);
    // The one stretch taken off allows for the gap. A track of 95 units gives ceil(9.5) = 10, so
    // at least 9 stretches are required.
    EXPECT_GE(stretches, static_cast<int>(std::ceil(length / 10.0f)) - 1);
    EXPECT_GT(piles, 0);
    EXPECT_GT(blocks, 0);
}

} // namespace
