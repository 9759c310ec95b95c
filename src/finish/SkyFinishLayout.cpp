/*
 * Computes where each part of the sky finish stands along the spline, instantiates the parts under
 * the finish object and then wires them together. Length and Build share the same block
 * arithmetic, so the road reserved and the parts placed agree. Wiring comes last because the
 * entrance and the button both need the fly trigger, which sits on the launch part at the far end.
 */
#include "finish/SkyFinishLayout.h"

#include <cmath>
#include <string>

#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/assets/Assets.h"
#include "engine/core/World.h"
#include "finish/AB52Finish.h"
#include "finish/AB52_FinishCameraTrigger.h"
#include "finish/AB52_FlyTrigger.h"
#include "finish/EntranceCameraTrigger.h"
#include "finish/FinishFlyButton.h"
#include "finish/FinishMultiplier.h"

namespace game {
namespace {

// Distance of the last block, not of its far edge: 3 multipliers give 9 + 6 * 2 = 21. Zero or a
// negative count is treated like one and gives 9.
float BlocksEnd(int multipliers) {
    return SkyFinishLayout::kFirstBlockAt + SkyFinishLayout::kBlockSpacing * static_cast<float>(std::max(0, multipliers - 1));
}

glm::quat FacingAlong(glm::vec3 fwd) {
    fwd.y = 0;
    // A vertical or zero direction has no heading once flattened and normalizing it would divide
    // by zero, so it gets the identity rotation. Writing the test as a negation also catches NaN.
    if (!(glm::length(fwd) > 1e-6f)) return glm::quat(1, 0, 0, 0);
    return glm::quatLookAtLH(glm::normalize(fwd), glm::vec3(0, 1, 0));
}

} // namespace

float SkyFinishLayout::Length(int multipliers) {
    // With 3 multipliers: 21 + 5 + 4 + 5 + 6 = 41.
    return BlocksEnd(multipliers) + kJumpCameraAfterBlocks + kButtonAfterJumpCamera + kPlatformAfterButton + kRunOut;
}

void SkyFinishLayout::Build(const SkyFinishOptions& options, const engine::Spline& spline, float at, engine::Object& levelRoot,
                            AB52Finish& finish) {
    engine::World& world = *levelRoot.GetWorld();
    engine::Object& root = *finish.GetObject();
    // The level template sits at the origin, so the spline's space is the world's.
    auto place = [&](const char* part, float distance) -> engine::Object* {
        engine::Object* t = engine::Assets::Find(std::string("SkyFinish/") + part);
        if (t == nullptr) return nullptr;
        engine::Object* o = world.Instantiate(*t, root.transform());
        // Distances past the end of the spline are held at its end, so on a road that is too short
        // the last parts stack up there.
        const float d = std::min(at + distance, spline.Length());
        o->transform()->SetPosition(spline.PositionAtDistance(d));
        o->transform()->SetRotation(FacingAlong(spline.TangentAtDistance(d)));
        return o;
    };

    // Built directly instead of from a template, so the finish gets its clamp even when no parts
    // are found. It stands at the entrance, raised along world up.
    engine::Object* clamp = world.CreateObject("PlayerYPosClamp", root.transform());
    clamp->transform()->SetPosition(spline.PositionAtDistance(std::min(at + kEntranceAt, spline.Length())) +
                                    glm::vec3(0, kClampHeight, 0));
    finish.playerYPosClamp = clamp->transform();

    engine::Object* cameraTrigger = place("CameraTrigger", 0.0f);
    engine::Object* entrance = place("Entrance", kEntranceAt);
    // Emptied first so that the list holds the blocks of this build alone, in track order.
    finish.multipliers.clear();
    for (int i = 0; i < options.multipliers; ++i) {
        engine::Object* block = place("Multiplier", kFirstBlockAt + kBlockSpacing * static_cast<float>(i));
        if (block == nullptr) continue;
        block->name = "Multiplier" + std::to_string(i + 1);
        if (auto* m = block->GetComponentInChildren<FinishMultiplier>(true)) finish.multipliers.emplace_back(m);
    }
    // With 3 multipliers the camera trigger stands at 26, the button at 30 and the launch platform
    // at 35.
    const float jumpAt = BlocksEnd(options.multipliers) + kJumpCameraAfterBlocks;
    place("JumpCameraTrigger", jumpAt);
    engine::Object* button = place("FlyButton", jumpAt + kButtonAfterJumpCamera);
    engine::Object* launch = place("Launch", jumpAt + kButtonAfterJumpCamera + kPlatformAfterButton);

    // Stays null if the launch part or its trigger is missing; the entrance and the button are
    // then given null too.
    AB52_FlyTrigger* fly = launch != nullptr ? launch->GetComponentInChildren<AB52_FlyTrigger>(true) : nullptr;
    if (fly != nullptr) fly->finish = &finish;
    if (cameraTrigger != nullptr)
        if (auto* c = cameraTrigger->GetComponentInChildren<AB52_FinishCameraTrigger>(true)) c->finish = &finish;
    if (entrance != nullptr)
        if (auto* e = entrance->GetComponentInChildren<EntranceCameraTrigger>(true)) e->flyTrigger = fly;
    if (button != nullptr)
        if (auto* b = button->GetComponentInChildren<FinishFlyButton>(true)) b->finishFlyTrigger = fly;
}

} // namespace game
