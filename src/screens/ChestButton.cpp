/*
 * Runs a chest from closed to opened and builds the endless idle wobble it shows while closed.
 * Initialize resets the look and starts the wobble; a click with a key left ends it and hands the
 * chest to the dialog, which spends the key and reveals the prize. Awake must have found that
 * dialog first, or a click does nothing.
 */
#include "screens/ChestButton.h"

#include "engine/core/Random.h"
#include "engine/core/Transform.h"
#include "screens/ChestsDialog.h"
#include "ui/ScreenTextAnimation.h"
#include "util/MathUtils.h"

namespace game {

using engine::Tweens;

namespace {

constexpr float kShakeStrength = 10.0f;
constexpr int kShakeVibrato = 10;
constexpr float kShakeRandomness = 90.0f;
// The swing: angle about z and the time to reach it, one after the other.
constexpr std::array<std::pair<float, float>, 5> kSwing{{{-5, 0.2f}, {5, 0.3f}, {-2, 0.2f}, {2, 0.2f}, {0, 0.1f}}};
constexpr float kPulseMin = 1.03f, kPulseMax = 1.1f;
constexpr float kPulseUpMin = 0.5f, kPulseUpMax = 0.7f;
constexpr float kPulseDownMin = 0.3f, kPulseDownMax = 0.5f;
constexpr float kStartDelayMin = 0.5f, kStartDelayMax = 2.0f;
constexpr int kAuraParticles = 1;
constexpr int kDotParticles = 50;
constexpr glm::vec2 kMessageAt{0.5f, 0.3f};

} // namespace

engine::Sequence BuildIdleWobble(engine::Transform* target, float shakeTime, float startDelay) {
    engine::Sequence s = Tweens::NewSequence();
    s.SetTarget(target);
    // A shake tween keeps its strength, so each loop starts a new one.
    s.InsertCallback(0.0f, [t = engine::Ref<engine::Transform>(target), shakeTime] {
        // The callback holds a Ref, since the target may be gone when a later loop begins.
        if (!t) return;
        const glm::vec3 strength{engine::Random::Range(-kShakeStrength, kShakeStrength),
                                 engine::Random::Range(-kShakeStrength, kShakeStrength), 0.0f};
        Tweens::ShakePosition(t.Get(), shakeTime, strength, kShakeVibrato, kShakeRandomness, true);
    });
    // The callback takes no time in the sequence, so this interval makes the swing wait for the
    // shake to end.
    s.AppendInterval(shakeTime);
    for (const auto& [angle, time] : kSwing) s.Append(Tweens::LocalRotate(target, {0, 0, angle}, time));
    // Drawn once while building, so the pulse repeats alike in each loop, unlike the shake.
    const float pulse = engine::Random::Range(kPulseMin, kPulseMax);
    s.Append(Tweens::Scale(target, pulse, engine::Random::Range(kPulseUpMin, kPulseUpMax)));
    s.Append(Tweens::Scale(target, 1.0f, engine::Random::Range(kPulseDownMin, kPulseDownMax)));
    s.SetLoops(-1);
    if (startDelay > 0) s.SetDelay(startDelay);
    return s;
}

int ChestButton::GemImagesFor(int gems) {
    // 50 gems give 10 + 40 * 19 / 90 = 18.4, cut to 18 images.
    return static_cast<int>(MathUtils::Map(static_cast<float>(gems), 10, 100, 10, 29));
}

ChestsDialog* ChestButton::Dialog() const { return chestsDialog.Get(); }

void ChestButton::Awake() { chestsDialog = GetComponentInParent<ChestsDialog>(); }

void ChestButton::OnDestroy() { seq.Kill(); }

void ChestButton::Initialize() {
    Activated = false;
    if (wrapperClosed) wrapperClosed->SetActive(true);
    if (wrapperOpenedGems) wrapperOpenedGems->SetActive(false);
    if (wrapperOpenedSkin) wrapperOpenedSkin->SetActive(false);
    if (glow) glow->SetActive(false);
    if (button) button->SetButtonEnabled(true);
    // Ends a wobble left from an earlier call; two endless ones would pull at the same chest.
    seq.Kill();
    if (engine::ui::Image* chest = closedChest.Get())
        seq = BuildIdleWobble(chest->transform(), 0.5f, engine::Random::Range(kStartDelayMin, kStartDelayMax));
}

void ChestButton::OnButtonClick() {
    if (Activated) return;
    ChestsDialog* dialog = chestsDialog.Get();
    if (dialog == nullptr) return;
    // Out of keys, the chest keeps its wobble and stays clickable, so it can still be opened after
    // more keys are granted.
    if (dialog->KeysLeft <= 0) {
        ScreenTextAnimation::Animate(ChestsDialog::kNoKeys, kMessageAt);
        return;
    }
    if (button) button->SetButtonEnabled(false);
    // Set before the dialog is called, so a repeated click returns above and spends no second key.
    Activated = true;
    seq.Kill();
    dialog->OnChestButtonClicked(this);
    if (psAura) psAura->Emit(kAuraParticles);
    if (psDots) psDots->Emit(kDotParticles);
}

} // namespace game
