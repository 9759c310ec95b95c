/*
 * Reacts when a racer touches a balloon, gem, key or lightning bolt on the track. The trigger
 * callbacks look up a component on the other collider's object to tell who touched what, and
 * ignore a contact that yields none. Balloons, keys and bolts carry their own handler, while for
 * gems the handler sits on the harvester and the gem just holds state. A taken pickup is hidden or
 * switched off, except that a rival's gem is destroyed. Managers are looked up at the moment of
 * contact and null-checked, so a scene without them still runs.
 */
#include "world/Pickups.h"

#include <algorithm>

#include "engine/core/Object.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "game/GMgr.h"
#include "game/LevelMgr.h"
#include "persistence/Storage.h"
#include "player/PlayerController.h"
#include "player/PumpController.h"
#include "rivals/EnemyController.h"
#include "screens/QuestManager.h"
#include "services/AudioManager.h"
#include "services/VibrationMgr.h"
#include "ui/KeyPanel.h"
#include "ui/UIMgr.h"

namespace game {
namespace {

constexpr float kHeliumBobMin = 0.2f, kHeliumBobMax = 0.5f;
constexpr float kBoltBobMin = 0.1f, kBoltBobMax = 0.2f;
constexpr float kBobSeconds = 1.0f;

// Starts an endless up-and-down float and returns its handle for callers that must stop it. The
// drawn value is an offset from the starting height: at y = 1 with a draw of 0.3, the object rises
// to 1.3 in one second and is back at 1 after two.
engine::Tween Bob(engine::Transform* t, float lo, float hi) {
    return engine::Tweens::MoveY(t, engine::Random::Range(lo, hi), kBobSeconds)
        .SetRelative()
        .SetLoops(-1, engine::LoopType::Yoyo)
        .SetEase(engine::Ease::InOutSine);
}

} // namespace

// --- Helium ----------------------------------------------------------------------------

float Helium::Gain(float amount, float r) { return std::min(amount + r / 12.0f * 0.8f, kMaxAmount); }

void Helium::Awake() { bob_ = Bob(transform(), kHeliumBobMin, kHeliumBobMax); }

void Helium::OnTriggerEnter(engine::Collider& other) {
    engine::Collider* own = GetComponent<engine::Collider>();
    if (PlayerController* p = other.GetObject()->GetComponent<PlayerController>()) {
        if (GMgr* g = GMgr::Instance()) ++g->CollectedHeliumThisRound;
        // Switched off before the fly-in, because the balloon is about to be parented to the racer
        // and would otherwise stay touchable all the way.
        if (own != nullptr) own->SetEnabled(false);
        AudioManager::PlayBalloonInflate();
        // A draw of 1.5 adds 1.5 / 12 × 0.8 = 0.1 to the fill; at 9.95 the result is capped at 10.
        if (PumpController* pump = PumpController::Instance())
            pump->SetAmount(Gain(pump->Amount(), engine::Random::Range(kGainMin, kGainMax)));
        VibrationMgr::Vibrate(VibrationType::LightImpact);
        FlyIn(p->transform());
        QuestManager::IncrementQuest(QuestManager::QuestType::COLLECT_BALLOONS, 1);
        PlayerController::OnHeliumCollected.Raise();
        GMgr::VibrateHelium();
    }
    if (EnemyController* e = other.GetObject()->GetComponent<EnemyController>()) {
        if (own != nullptr) own->SetEnabled(false);
        if (EnemyPumpController* pump = e->enemyPumpController.Get())
            pump->SetAmount(Gain(pump->Amount(), engine::Random::Range(kGainMin, kGainMax)));
        FlyIn(e->transform());
    }
}

void Helium::FlyIn(engine::Transform* racer) {
    // The bob would hold the balloon at its old height while it flies into the racer.
    bob_.Kill();
    engine::Transform* t = transform();
    // Parenting comes before the move, so the local target of zero is the racer's own origin and
    // the balloon keeps up with a moving racer.
    t->SetParent(racer, true);
    engine::Tweens::LocalMove(t, glm::vec3(0.0f), kFlyInSeconds);
    engine::Tweens::Scale(t, 0.0f, kFlyInSeconds).OnComplete([t] {
        // Once shrunk, the balloon is handed back to the current level, so it doesn't stay a child
        // of the racer. With no level loaded it remains there, inactive.
        t->GetObject()->SetActive(false);
        LevelMgr* lm = LevelMgr::Instance();
        if (lm != nullptr && lm->CurrentLevel) t->SetParent(lm->CurrentLevel->transform(), true);
    });
}

// --- Gems ------------------------------------------------------------------------------------

void GemCollectible::Awake() {
    if (model) model->SetActive(true);
    if (collider) collider->SetEnabled(true);
}

void GemHarvester::OnTriggerEnter(engine::Collider& other) {
    // A gem a rival removed this frame is already gone for the player.
    if (other.GetObject()->IsDestroying()) return;
    GemCollectible* gem = other.GetObject()->GetComponent<GemCollectible>();
    if (gem == nullptr || gem->AlreadyCollected()) return;
    if (gem->ps1) gem->ps1->Emit(2);
    if (gem->ps2) gem->ps2->Emit(15);
    // Just the model and collider go; the gem object stays active so the particles emitted above
    // can play out.
    if (gem->model) gem->model->SetActive(false);
    if (gem->collider) gem->collider->SetEnabled(false);
    gem->SetAlreadyCollected(true);
    if (GMgr* g = GMgr::Instance()) g->SetCollectedGems(SaturatingAdd(g->CollectedGems(), std::int64_t{1}));
    AudioManager::Play(FxType::COINPICKUP, FxPlayMode::FRAME, 1, 1);
    VibrationMgr::Vibrate(VibrationType::MediumImpact);
    QuestManager::IncrementQuest(QuestManager::QuestType::COLLECT_X_GEMS, 1);
}

void EnemyGemHarvester::OnTriggerEnter(engine::Collider& other) {
    GemCollectible* gem = other.GetObject()->GetComponent<GemCollectible>();
    // A gem the player has taken is left alone, as destroying it would cut off its particles.
    if (gem == nullptr || gem->AlreadyCollected()) return;
    engine::Destroy(other.GetObject());
}

// --- Key ---------------------------------------------------------------------------------------

void KeyCollectible::OnTriggerEnter(engine::Collider& other) {
    if (collected_ || other.GetObject()->GetComponent<PlayerController>() == nullptr) return;
    collected_ = true;
    // The panel pops a key for one more than the saved count, then keeps showing that
    // count; the saved count itself waits for the level to be won.
    KeyPanel* panel = UIMgr::Instance() != nullptr ? UIMgr::Instance()->duringBattleKeyPanel.Get() : nullptr;
    // Read before the temporary write, since it is needed to restore storage. With 1 key saved,
    // storage holds 2 while the panel animates, returns to 1, and the panel is then given 2
    // directly. At kMaxKeys the shown count equals the saved one.
    const int saved = Storage::Keys();
    const int shown = SaturatingAdd(saved, 1, 0, Storage::kMaxKeys);
    Storage::SetKeys(shown);
    if (panel != nullptr) panel->Animate();
    Storage::SetKeys(saved);
    if (panel != nullptr) panel->SetKeyCount(shown);
    // With the saved count restored, this flag is what records the pickup for the rest of the
    // level.
    if (GMgr* g = GMgr::Instance()) g->KeyCollectedOnThisLevel = true;
    VibrationMgr::VibrateTransient(0.8f, 0.8f);
    if (ps) ps->Emit(60);
    if (model) model->SetActive(false);
    if (collider) collider->SetEnabled(false);
}

// --- Lightning bolt -------------------------------------------------------------------------------

void LightningBolt::Awake() { Bob(transform(), kBoltBobMin, kBoltBobMax); }

void LightningBolt::Update() {
    // Scaled by frame time, so the speed doesn't depend on frame rate: a 0.02 s frame turns it by
    // -3.6 degrees, a full turn takes two seconds.
    transform()->Rotate({0.0f, kSpinDegreesPerSecond * engine::Time::DeltaTime(), 0.0f}, engine::Space::Self);
}

void LightningBolt::OnTriggerEnter(engine::Collider& other) {
    if (PlayerController* p = other.GetObject()->GetComponent<PlayerController>()) {
        p->ActivateLightningBolt();
        // Deactivating the whole object ends its spin and further contacts together, so no
        // separate collected flag is kept.
        GetObject()->SetActive(false);
        VibrationMgr::Vibrate(VibrationType::HeavyImpact);
    }
    if (EnemyController* e = other.GetObject()->GetComponent<EnemyController>()) {
        e->ActivateLightningBolt();
        GetObject()->SetActive(false);
    }
}

} // namespace game
