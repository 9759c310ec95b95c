/*
 * Runs a small scene of balloons, a platform and the line between two points.
 * ProgressionRender::Awake records the rest positions that Initialize later returns to, so it has
 * to run first. Initialize resets the scene from storage and starts the bobbing, AddBalloons
 * switches on hidden balloons over time, and AnimateFly replaces the bobbing with a climb.
 * Meanwhile each active balloon steers itself towards its target in FixedUpdate, and Update
 * redraws the line between the moving ends.
 */
#include "screens/ProgressionRender.h"

#include <algorithm>

#include <glm/gtc/quaternion.hpp>

#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/tween/Tween.h"
#include "persistence/Const.h"
#include "persistence/Storage.h"
#include "services/AudioManager.h"
#include "startup/DeveloperTools.h"
#include "util/MathUtils.h"

namespace game {
namespace {

constexpr float kTopBob = -2.3f;
constexpr float kPlatformBob = 0.5f;
constexpr float kBobTime = 2.0f;
constexpr float kAddTime = 1.5f;
constexpr float kScatterRadius = 25.0f;
constexpr float kFlyHeight = 100.0f;
constexpr float kFlyTime = 2.0f;
constexpr float kPlatformFlyDelay = 0.3f;
constexpr float kPull = 5.0f;
constexpr float kTiltDegrees = 30.0f;
constexpr float kTiltRate = 30.0f;

// Clears the velocity as well, so a reused balloon does not start with the speed it had when it
// was hidden.
void ShowAt(ProgressionBalloon& balloon, const glm::vec3& at) {
    balloon.transform()->SetPosition(at);
    if (engine::Rigidbody* rb = balloon.rb.Get()) rb->velocity = glm::vec3(0.0f);
    balloon.GetObject()->SetActive(true);
}

} // namespace

// An empty material list leaves the renderer as it is. Range excludes its upper bound, so the size
// can be passed and the index still stays inside the list.
void ProgressionBalloon::Awake() {
    const Const::MaterialList& materials = Const::Materials().balloonsAndAdditionalBallons;
    engine::MeshRenderer* r = meshRenderer.Get();
    if (r == nullptr || materials.empty()) return;
    r->SetSharedMaterial(materials[static_cast<std::size_t>(engine::Random::Range(0, static_cast<int>(materials.size())))].Get());
}

void ProgressionBalloon::FixedUpdate() {
    engine::Transform* target = targetPoint.Get();
    engine::Rigidbody* body = rb.Get();
    if (target == nullptr || body == nullptr) return;
    // The speed is proportional to the distance: 2 units away gives 10 units per second, and the
    // balloon slows as it arrives. Overwriting the velocity each step also discards what other
    // forces added to it.
    body->velocity = (target->Position() - transform()->Position()) * kPull;
    if (engine::Transform* tilt = targetRotationPoint.Get()) {
        // Sideways offset in the tilt point's own space. An x of 0.5 maps to -15 degrees and an x
        // of -1 to +30, so balloons on opposite sides lean opposite ways.
        const float x = tilt->InverseTransformPoint(transform()->Position()).x;
        const float angle = MathUtils::Map(x, -1.0f, 1.0f, kTiltDegrees, -kTiltDegrees);
        const glm::quat want = glm::angleAxis(glm::radians(angle), glm::vec3(0, 0, 1));
        // The clamp keeps the slerp from overshooting on long steps: a step of 0.02 s blends by
        // 0.6, and anything above 1/30 s snaps straight to the wanted tilt.
        const float blend = std::clamp(engine::Time::DeltaTime() * kTiltRate, 0.0f, 1.0f);
        transform()->SetRotation(glm::slerp(transform()->Rotation(), want, blend));
    }
}

// Has to read the positions before any tween moves these objects, since every later bob is
// measured from them.
void ProgressionRender::Awake() {
    if (engine::Object* t = topPoint.Get()) topPointDefaultLocalPos = t->transform()->LocalPosition();
    if (engine::Object* p = platform.Get()) platformDefaultLocalPos = p->transform()->LocalPosition();
    if (engine::Object* w = wrapper.Get()) w->SetActive(false);
}

void ProgressionRender::Update() {
    engine::LineRenderer* line = lineRenderer.Get();
    engine::Object* top = topPoint.Get();
    engine::Object* bottom = bottomPoint.Get();
    if (line != nullptr && top != nullptr && bottom != nullptr) {
        // Both ends are tweened, so the points are rewritten every frame, ahead of the developer
        // key check that can end the method early.
        line->SetPositionCount(2);
        line->SetPosition(0, top->transform()->Position());
        line->SetPosition(1, bottom->transform()->Position());
    }
    // Developer keys, for watching the scene without winning levels.
    if (!DeveloperTools::KeysOn()) return;
    if (engine::Input::GetKeyDown(engine::Key::H)) {
        Initialize();
        AddBalloons(20);
    }
    if (engine::Input::GetKeyDown(engine::Key::J)) AnimateFly();
}

// Maps a level counter to a backdrop index from 0 to 4. Counters 1 to 5 give 1 and 6 to 10 give 2;
// 21 gives 20 / 5 + 1 = 5, which wraps to 0, and 26 is back at 1.
int ProgressionRender::WorldIndex(int levelTotal) {
    // Division truncates towards zero, so a fresh save (counter 0) shares the
    // backdrop of counters 1 to 5.
    return MathUtils::Mod((levelTotal - 1) / kLevelsPerWorld + 1, kWorldCount);
}

// Can be called again at any time, also after AnimateFly: it undoes the earlier tweens, positions
// and visible balloons before building the scene anew.
void ProgressionRender::Initialize() {
    engine::Object* top = topPoint.Get();
    engine::Object* plat = platform.Get();
    if (top != nullptr) {
        // The bob loops without end and a climb may still be running; either would fight the reset
        // position if it were not killed first.
        engine::Tweens::Kill(top->transform());
        top->transform()->SetLocalPosition(topPointDefaultLocalPos);
        engine::Tweens::LocalMoveY(top->transform(), topPointDefaultLocalPos.y + kTopBob, kBobTime)
            .SetEase(engine::Ease::InOutSine)
            .SetLoops(-1, engine::LoopType::Yoyo);
    }
    if (plat != nullptr) {
        engine::Tweens::Kill(plat->transform());
        plat->transform()->SetLocalPosition(platformDefaultLocalPos);
        engine::Tweens::LocalMoveY(plat->transform(), platformDefaultLocalPos.y + kPlatformBob, kBobTime)
            .SetEase(engine::Ease::InOutSine)
            .SetLoops(-1, engine::LoopType::Yoyo);
    }

    for (engine::Ref<ProgressionBalloon>& b : balloons)
        if (b) b->GetObject()->SetActive(false);
    // Read after the reset above, so the balloons start from the top point's rest position and not
    // from wherever it had flown.
    const glm::vec3 at = top != nullptr ? top->transform()->Position() : glm::vec3(0.0f);
    if (!balloons.empty()) {
        // One random balloon is shown even at zero progress. It may also be among the first ones
        // shown below: with 20 balloons and progress 3, pick 10 leaves four visible and pick 1
        // leaves three.
        const int pick = engine::Random::Range(0, static_cast<int>(balloons.size()));
        if (ProgressionBalloon* b = balloons[static_cast<std::size_t>(pick)].Get()) ShowAt(*b, at);
        const int progress = std::clamp(Storage::ABProgressionProgress.Value(), 0, static_cast<int>(balloons.size()));
        for (int i = 0; i < progress; ++i)
            if (ProgressionBalloon* b = balloons[static_cast<std::size_t>(i)].Get()) ShowAt(*b, at);
    }

    const int world = WorldIndex(Storage::LevelTotal.Value());
    for (std::size_t i = 0; i < bgs.size(); ++i)
        if (engine::Object* bg = bgs[i].Get()) bg->SetActive(static_cast<int>(i) == world);
    if (engine::Material* m = bgColorMat.Get(); m != nullptr && world < static_cast<int>(bgColors.size()))
        m->SetColor("_Color", bgColors[static_cast<std::size_t>(world)]);

    if (engine::Object* w = wrapper.Get()) w->SetActive(true);
    if (engine::Animator* a = playerAnimator.Get()) {
        a->SetBool("Grounded", true);
        a->SetBool("Idle", true);
        a->SetLayerWeight(1, 0.0f);
        a->SetBool("Dance", true);
    }
}

// Takes up to amount inactive balloons in list order and stops early when they run out. They stay
// inactive until their delayed call fires.
void ProgressionRender::AddBalloons(int amount) {
    if (amount <= 0) return;
    engine::Object* top = topPoint.Get();
    int taken = 0;
    for (engine::Ref<ProgressionBalloon>& ref : balloons) {
        if (taken >= amount) break;
        ProgressionBalloon* b = ref.Get();
        if (b == nullptr || b->GetObject()->ActiveSelf()) continue;
        const int i = taken++;
        // Spreads the starts evenly over kAddTime: for 20 balloons they come 0.075 s apart, the
        // last at 1.425 s.
        const float at = kAddTime / static_cast<float>(amount) * static_cast<float>(i);
        engine::Ref<engine::Object> topRef(top);
        // The refs are checked again when the call fires, because the balloon or the top point may
        // be gone by then.
        engine::Tweens::DelayedCall(at, [ref, topRef, i] {
            ProgressionBalloon* balloon = ref.Get();
            if (balloon == nullptr) return;
            const glm::vec3 base = topRef ? topRef->transform()->Position() : glm::vec3(0.0f);
            ShowAt(*balloon, base + engine::Random::InsideUnitSphere() * kScatterRadius);
            // The last argument rises by 0.05 with each balloon, from 1.0 for the first to 1.5 for
            // the eleventh.
            AudioManager::Play(FxType::POP2, FxPlayMode::FRAME, 1.0f, 1.0f + std::min(0.05f * static_cast<float>(i), 12.0f));
        }, false).SetTarget(this);
    }
}

// The climb is relative, so it adds kFlyHeight to whatever height the bob had reached. The
// platform follows 0.3 s after the top point and finishes at 2.3 s. Nothing here brings them back;
// Initialize does.
void ProgressionRender::AnimateFly() {
    engine::Object* top = topPoint.Get();
    engine::Object* plat = platform.Get();
    if (top != nullptr) {
        engine::Tweens::Kill(top->transform());
        engine::Tweens::LocalMoveY(top->transform(), kFlyHeight, kFlyTime).SetRelative().SetEase(engine::Ease::InSine);
    }
    if (plat != nullptr) {
        engine::Tweens::Kill(plat->transform());
        engine::Tweens::LocalMoveY(plat->transform(), kFlyHeight, kFlyTime)
            .SetRelative()
            .SetDelay(kPlatformFlyDelay)
            .SetEase(engine::Ease::InSine);
    }
}

// Balloons still waiting for their delayed call in AddBalloons are not counted.
int ProgressionRender::VisibleBalloonCount() const {
    int n = 0;
    for (const engine::Ref<ProgressionBalloon>& b : balloons)
        if (b && b->GetObject()->ActiveSelf()) ++n;
    return n;
}

} // namespace game
