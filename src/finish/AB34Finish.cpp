/*
 * Lays a row of copied cubes, gives each one a multiplier and a material, picks the cube a balloon
 * count earns, and stages the landing. LayRow fills finishCubes, Awake then numbers whatever the
 * list holds, and GetTargetCube reads it to choose the flight's end. OnPlayerTriggered takes the
 * first cube reported and ignores later ones. A cube's place in finishCubes is its index
 * everywhere here, so the list's order must match the order along the track.
 */
#include "finish/AB34Finish.h"

#include <algorithm>
#include <string>

#include <glm/gtc/quaternion.hpp>

#include "engine/assets/Assets.h"
#include "engine/core/Assert.h"
#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/tween/Tween.h"
#include "finish/NewFinishCube.h"
#include "persistence/Const.h"
#include "player/PlayerController.h"
#include "util/Logs.h"
#include "util/MathUtils.h"

namespace game {
namespace {

constexpr float kCubeMultiplierStep = 0.1f;
// The row's own balloon scale: 12 balloons land on cube 12, 36 on cube 26.
constexpr float kCountLow = 12.0f, kCountHigh = 36.0f;
constexpr float kIndexLow = 12.0f, kIndexHigh = 26.0f;
// A dancer faces back down the row, towards the camera that followed it in.
constexpr glm::vec3 kDanceFacing{0.0f, -180.0f, 0.0f};

} // namespace

// An empty slot is skipped but still uses up its index, so the cubes after it keep their values:
// slot 5 is worth 1.5 whether or not slot 4 is filled. Materials repeat once the list runs out.
void AB34Finish::Awake() {
    const Const::MaterialList& materials = Const::Materials().newFinishCubes;
    for (std::size_t i = 0; i < finishCubes.size(); ++i) {
        NewFinishCube* cube = finishCubes[i].Get();
        if (cube == nullptr) continue;
        cube->Initialize(1.0f + kCubeMultiplierStep * static_cast<float>(i));
        if (cube->meshRenderer && !materials.empty())
            cube->meshRenderer->SetSharedMaterial(materials[i % materials.size()].Get());
        if (cube->multiplierText) cube->multiplierText->GetObject()->SetActive(false);
    }
}

// Appends to finishCubes without clearing it, so a second call would lay more cubes over the first
// ones. Each cube gets a pointer back to this row.
void AB34Finish::LayRow(int count) {
    HD_ASSERT(count >= 0, "a row of a negative number of cubes");
    engine::Object* t = engine::Assets::Get(cubeTemplate);
    engine::World& world = *GetObject()->GetWorld();
    for (int i = 0; i < count; ++i) {
        engine::Object* o = world.Instantiate(*t, transform());
        o->name = "Cube" + std::to_string(i);
        o->transform()->SetLocalPosition(firstCube + cubeStep * static_cast<float>(i));
        NewFinishCube* cube = o->GetComponent<NewFinishCube>();
        HD_ASSERT(cube != nullptr, "a finish cube template without its NewFinishCube");
        cube->ab34Finish = this;
        finishCubes.emplace_back(cube);
    }
}

int AB34Finish::TargetIndexFor(int balloons, int rowSize) {
    const int n = std::max(balloons, kLowestCount);
    // On a row of 20 cubes, 36 balloons map to index 26, which the last clamp brings down to 19.
    // An empty row gives 0, which is not a valid index, so callers check for cubes first.
    int index = static_cast<int>(MathUtils::Map(static_cast<float>(n), kCountLow, kCountHigh, kIndexLow, kIndexHigh));
    index = std::min(index, kHighestIndex);
    // A row shorter than the count asks for ends the flight on its last cube.
    return std::clamp(index, 0, std::max(0, rowSize - 1));
}

int AB34Finish::TargetCubeIndex() const {
    const PlayerController* player = PlayerController::Instance();
    const int balloons = player != nullptr ? player->CollectedBalloonsOnNewAB34 : 0;
    return TargetIndexFor(balloons, static_cast<int>(finishCubes.size()));
}

NewFinishCube* AB34Finish::GetTargetCube() const {
    if (finishCubes.empty()) return nullptr;
    const int index = TargetCubeIndex();
    Logs::I("CubeToSelect: " + std::to_string(index));
    return finishCubes[static_cast<std::size_t>(index)].Get();
}

// A null cube gives -1 even if the row has an empty slot, which would otherwise compare equal to
// it.
int AB34Finish::IndexOf(const NewFinishCube* cube) const {
    for (std::size_t i = 0; i < finishCubes.size(); ++i)
        if (cube != nullptr && finishCubes[i].Get() == cube) return static_cast<int>(i);
    return -1;
}

glm::vec3 AB34Finish::ToWorld(const glm::vec3& rowPoint) const { return transform()->TransformPoint(rowPoint); }
glm::vec3 AB34Finish::ToRow(const glm::vec3& worldPoint) const { return transform()->InverseTransformPoint(worldPoint); }

void AB34Finish::OnPlayerTriggered(NewFinishCube* cube) {
    if (Activated || cube == nullptr) return;
    // Set before anything else happens, so a neighbouring cube touched during the landing cannot
    // restart it.
    Activated = true;
    LandedCube = cube;
    PlayerController* player = PlayerController::Instance();
    if (player != nullptr) player->StopMovement();

    // Only the cube's height and distance along the row are kept; x is replaced. A cube at row
    // point (0, 0, 9) puts the confetti at x = -2.75 and 2.75 and the player at x = 0, all at y =
    // 1, z = 9.
    const glm::vec3 at = ToRow(cube->transform()->Position());
    if (confetti1) confetti1->transform()->SetPosition(ToWorld({-kConfettiSide, at.y + 1.0f, at.z}));
    if (confetti2) confetti2->transform()->SetPosition(ToWorld({kConfettiSide, at.y + 1.0f, at.z}));

    if (player != nullptr) {
        engine::Tweens::Move(player->transform(), ToWorld({0.0f, at.y + 1.0f, at.z}), kLandingMoveTime);
        if (engine::Animator* animator = player->Animator.Get()) {
            animator->SetBool("Grounded", true);
            animator->SetBool("Idle", true);
            animator->SetLayerWeight(1, 0.0f);
            animator->SetBool("Dance", true);
            // The turn is applied on top of the row's own rotation, so the dancer faces back along
            // the row on a turned track too.
            animator->transform()->SetRotation(transform()->Rotation() * glm::quat(glm::radians(kDanceFacing)));
        }
    }

    if (confetti1) confetti1->Play(true);
    if (confetti2) confetti2->Play(true);
    if (cube->meshRenderer) cube->meshRenderer->SetSharedMaterial(Const::Materials().finishCubeRainbow.Get());
}

} // namespace game
