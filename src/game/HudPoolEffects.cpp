/*
 * Runs three pooled HUD effects from start to give-back: each moves its copy under the HUD canvas,
 * animates it with tweens and hands it to MenuPool to despawn. The score label and the gem icon go
 * back from a tween's completion callback, the pickup text from a timer in Update. Copies are
 * reused, so a new run first kills the tween left over from the last one.
 */
#include "game/HudPoolEffects.h"

#include "engine/core/Object.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/ui/UITweens.h"
#include "game/MenuPool.h"
#include "ui/UIMgr.h"

namespace game {
namespace {

using engine::Tweens;
using engine::ui::UITweens;


void GiveBack(engine::Object* gob) {
    if (MenuPool* pool = MenuPool::Instance()) pool->Despawn(gob);
}

void ToHud(engine::Transform* t) {
    if (engine::Transform* canvas = HudCanvas()) t->SetParent(canvas, true);
}

} // namespace

engine::Transform* HudCanvas() {
    UIMgr* ui = UIMgr::Instance();
    if (ui == nullptr || !ui->MainCanvas) return nullptr;
    return ui->MainCanvas->transform();
}

engine::Transform* HudGemCounter() {
    UIMgr* ui = UIMgr::Instance();
    return ui != nullptr && ui->GemCountImage ? ui->GemCountImage->transform() : nullptr;
}

// --- ScoreTextPlusOne ---------------------------------------------------------------

void ScoreTextPlusOne::Animate(const glm::vec3& startPos) {
    seq.Kill();
    if (!text) text = GetObject()->GetComponentInChildren<engine::ui::Text>(true);
    // The previous run faded this label out, so a reused copy has to be made opaque again.
    if (text) text->color = glm::vec4(1.0f);
    ToHud(transform());
    // A little scatter, so a burst of pickups does not stack into one label.
    const float a = engine::Random::Range(-30.0f, 30.0f);
    const float b = engine::Random::Range(-50.0f, 50.0f);
    // b + 130 lies between 80 and 180, so the label starts that far below startPos.y; with b = 20
    // it starts 150 below and rises back.
    transform()->SetPosition({startPos.x - a, startPos.y - (b + 130.0f), startPos.z});

    seq = Tweens::NewSequence();
    seq.SetTarget(this);
    seq.Insert(0.0f, Tweens::MoveY(transform(), startPos.y, 1.0f).SetEase(engine::Ease::OutQuart));
    if (text) seq.Insert(0.2f, UITweens::Fade(text.Get(), 0.0f, 0.3f));
    // The fade is over at 0.5 s but the rise lasts 1 s, and the sequence completes with the longer
    // of the two.
    seq.OnComplete([this] { GiveBack(GetObject()); });
}

// The completion callback captures this, so the sequence must not outlive the component.
void ScoreTextPlusOne::OnDestroy() { seq.Kill(); }

// --- CollectTextPool ----------------------------------------------------------------

void CollectTextPool::OnSpawned() {
    PoolableObject::OnSpawned();
    if (!Text) Text = GetObject()->GetComponentInChildren<engine::ui::Text>(true);
    if (!_transform) _transform = GetObject()->GetComponent<engine::ui::RectTransform>();
    ToHud(transform());
    transform()->SetLocalScale(glm::vec3(1.0f));
    if (Text) Text->color.a = 1.0f;
    timer = 0;
    s.Kill();
    s = Tweens::NewSequence();
    s.SetTarget(this);
    // Relative: the 250 is added to wherever the copy stands when it is spawned.
    if (_transform) s.Insert(0.0f, UITweens::AnchorPosY(_transform.Get(), 250.0f, 0.65f).SetRelative());
    s.Insert(0.0f, Tweens::Scale(transform(), 1.2f, 0.4f));
    if (Text) s.Insert(0.25f, UITweens::Fade(Text.Get(), 0.0f, 0.4f));
}

void CollectTextPool::Update() {
    timer += engine::Time::DeltaTime();
    // The last tween ends at 0.65 s, inside the default LifeTime of 1 s; a LifeTime below 0.65
    // would cut the animation short.
    if (timer > LifeTime) GiveBack(GetObject());
}

void CollectTextPool::OnDestroy() { s.Kill(); }

// --- GemCollectPool -----------------------------------------------------------------

void GemCollectPool::OnSpawned() {
    PoolableObject::OnSpawned();
    if (!_transform) _transform = GetObject()->GetComponent<engine::ui::RectTransform>();
    ToHud(transform());
    timer = 0;
    // A copy handed out again mid-flight starts a fresh flight.
    flight_.Kill();
    if (engine::Transform* counter = HudGemCounter()) {
        flight_ = Tweens::Move(transform(), counter->Position(), 0.75f)
                      .SetEase(engine::Ease::OutCirc)
                      .OnComplete([this] { GiveBack(GetObject()); });
    } else {
        // No counter to fly to: give the icon back at once rather than strand it.
        GiveBack(GetObject());
    }
    transform()->SetLocalScale(glm::vec3(0.7f));
}

void GemCollectPool::Update() { timer += engine::Time::DeltaTime(); }

void GemCollectPool::OnDestroy() { flight_.Kill(); }

} // namespace game
