/*
 * Runs a dialog from creation to closing through two callback sequences built in Awake.
 * RequestShow hands it to the manager, whose DialogMgrShow call places it at its hiding position
 * and restarts the in-sequence. Hide kills that sequence and restarts the out-sequence, whose last
 * callback reports to the manager or, without one, destroys the object. The showing, hiding and
 * exit positions are shared state: callbacks read them when they run, so FitAboveBanner can still
 * shift them after the build.
 */
#include "ui/BaseDialog.h"

#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/ui/UITweens.h"
#include "services/AdStandIn.h"
#include "ui/DialogMgr.h"

namespace game {

using engine::Tweens;
using engine::ui::UITweens;

void BaseDialog::Awake() {
    engine::Object* obj = GetObject();
    engine::ui::RectTransform* rect = engine::ui::RectOf(obj);
    if (rect == nullptr) rect = obj->AddComponent<engine::ui::RectTransform>();
    engine::ui::CanvasGroup* group = obj->GetComponent<engine::ui::CanvasGroup>();
    if (group == nullptr) group = obj->AddComponent<engine::ui::CanvasGroup>();
    thisRectTransform_ = rect;
    canvasGroup_ = group;
    group->interactable = true;
    group->blocksRaycasts = false;
    group->alpha = Type() == DialogAnimationType::FADE ? 0.0f : 1.0f;

    BuildSequences();
    hidingPosition.z = 0;
    showingPosition.z = 0;
    // Runs last, so overrides find the components and sequences ready; animation times have
    // already been read by then.
    OnAwake();
}

DialogAnimationType BaseDialog::Type() const {
    const DialogAnimationType type = GetAnimationType();
    const int raw = static_cast<int>(type);
    // A value from newer data than this build knows fades, everywhere alike.
    if (raw < 0 || raw > static_cast<int>(DialogAnimationType::MOVE_FROM_TOP)) return DialogAnimationType::FADE;
    return type;
}

// The callback keeps the pointer and reads it on each play, so it must point at a member, not at a
// local.
void BaseDialog::InsertMove(engine::Sequence& s, bool in, const glm::vec3* to, float time) {
    s.InsertCallback(0.0f, [this, in, to, time] {
        Tweens::LocalMove(transform(), *to, time).SetEase(in ? AnimationInEaseType() : AnimationOutEaseType());
    });
}

void BaseDialog::BuildSequences() {
    inSequence = Tweens::NewSequence();
    outSequence = Tweens::NewSequence();
    // The sequences call back into this dialog: they must die with it.
    inSequence.SetTarget(this).SetAutoKill(false).Pause();
    // Paused so that nothing plays on creation, and kept after finishing; DialogMgrShow and Hide
    // start them with Restart.
    outSequence.SetTarget(this).SetAutoKill(false).Pause();
    const float inTime = AnimationInTime();
    const float outTime = AnimationOutTime();

    const DialogAnimationType type = Type();

    const glm::vec3 centre = DialogMgr::PercentToCanvasLocal(50, 50);
    glm::vec3& exitPoint = exitPosition_;
    exitPoint = glm::vec3(0.0f);
    switch (type) {
    case DialogAnimationType::MOVE_BOT:
        // On a canvas 1920 high, -50 % gives (-0.5 - 0.5) * 1920 = -1920, one full canvas height
        // below the centre.
        hidingPosition = DialogMgr::PercentToCanvasLocal(50, -50);
        showingPosition = centre;
        exitPoint = hidingPosition;
        break;
    case DialogAnimationType::MOVE_FROM_LEFT:
        hidingPosition = DialogMgr::PercentToCanvasLocal(-50, 50);
        showingPosition = centre;
        // Leaves on the side opposite to its entry: on a canvas 1080 wide it comes from x = -1080
        // and goes to x = 1080.
        exitPoint = DialogMgr::PercentToCanvasLocal(150, 50);
        break;
    case DialogAnimationType::MOVE_FROM_TOP:
        hidingPosition = DialogMgr::PercentToCanvasLocal(50, 150);
        showingPosition = centre;
        exitPoint = DialogMgr::PercentToCanvasLocal(50, -50);
        break;
    default:
        hidingPosition = showingPosition = glm::vec3(0.0f);
        break;
    }

    // Inserted before the animation's own callbacks at time 0, so the starting alpha and position
    // are set before a tween begins.
    inSequence.InsertCallback(0.0f, [this] { InAnimationStarted(); });
    outSequence.InsertCallback(0.0f, [this] { OutAnimationStarted(); });
    switch (type) {
    case DialogAnimationType::FADE:
        inSequence.InsertCallback(0.0f, [this, inTime] {
            UITweens::Fade(canvasGroup(), 1.0f, inTime).SetEase(AnimationInEaseType());
        });
        outSequence.InsertCallback(0.0f, [this, outTime] {
            UITweens::Fade(canvasGroup(), 0.0f, outTime).SetEase(AnimationOutEaseType());
        });
        break;
    case DialogAnimationType::INSTANT_AND_SCALE: {
        // A small bounce at full size; the library's default easing on every step.
        const float step = inTime * 0.33f;
        // With an in-time of 0.2 s a step lasts 0.066 s: up to 1.02 from 0 s, down to 0.99 from
        // 0.066 s, back to 1 from 0.132 s.
        inSequence.InsertCallback(0.0f, [this, step] {
            transform()->SetLocalScale({1, 1, 1});
            transform()->SetLocalPosition(showingPosition);
            Tweens::Scale(transform(), 1.02f, step);
        });
        inSequence.InsertCallback(step, [this, step] { Tweens::Scale(transform(), 0.99f, step); });
        inSequence.InsertCallback(inTime * 0.66f, [this, step] { Tweens::Scale(transform(), 1.0f, step); });
        outSequence.InsertCallback(0.0f, [this, outTime] {
            Tweens::Scale(transform(), 1.02f, outTime).SetEase(AnimationOutEaseType());
        });
        break;
    }
    default:
        InsertMove(inSequence, true, &showingPosition, inTime);
        InsertMove(outSequence, false, &exitPosition_, outTime);
        break;
    }
    // The sequences hold only callbacks, not the tweens those start, so these closing entries mark
    // the end of each animation.
    inSequence.InsertCallback(inTime, [this] { InAnimationEnded(); });
    outSequence.InsertCallback(outTime, [this] { OutAnimationEnded(); });
}

void BaseDialog::InAnimationStarted() {
    engine::ui::CanvasGroup* group = canvasGroup();
    if (Type() != DialogAnimationType::FADE) {
        transform()->SetLocalPosition(hidingPosition);
        group->alpha = 1.0f;
    } else {
        group->alpha = 0.0f;
    }
    // Covers what lies below at once, but takes no touch until it has arrived.
    group->blocksRaycasts = true;
    group->interactable = false;
}

void BaseDialog::InAnimationEnded() {
    canvasGroup()->interactable = true;
    backButtonHideAvailable = true;
}

void BaseDialog::OutAnimationStarted() {
    canvasGroup()->interactable = false;
    canvasGroup()->blocksRaycasts = false;
}

void BaseDialog::OutAnimationEnded() {
    canvasGroup()->blocksRaycasts = false;
    if (DialogMgr* mgr = DialogMgr::Instance()) mgr->OnDialogClosed(this);
    else engine::Destroy(GetObject());
    // The manager may already have shown the next queued dialog here; this object can still be
    // written because its destruction waits for the end of the frame.
    isActive_ = false;
}

void BaseDialog::RequestShow() {
    DialogMgr* mgr = DialogMgr::Instance();
    if (mgr == nullptr) {
        engine::Log::Error("DialogMgr: no dialog manager in this scene, " + GetObject()->name + " not shown");
        return;
    }
    mgr->DialogShowRequested(this);
}

// liftedBy_ holds the lift already applied, so a repeated call adds only the difference. A banner
// of 100 lifts by 50; when it goes, the lift is 0 and the positions move by -50.
glm::vec3 BaseDialog::FitAboveBanner() {
    const float inset = AdStandIn::ShownBannerHeight();
    engine::ui::RectTransform* rect = thisRectTransform_.Get();
    // Only a rect stretched on both axes has a size delta relative to its parent; other dialogs
    // keep their size and are just raised.
    if (rect != nullptr && rect->AnchorMin() == glm::vec2(0.0f) && rect->AnchorMax() == glm::vec2(1.0f))
        rect->SetSizeDelta({rect->SizeDelta().x, -inset});
    const glm::vec3 lift{0.0f, inset * 0.5f, 0.0f};
    const glm::vec3 by = lift - liftedBy_;
    showingPosition += by;
    hidingPosition += by;
    exitPosition_ += by;
    liftedBy_ = lift;
    return by;
}

void BaseDialog::DialogMgrShow() {
    // Must come before the dialog is placed, so that hidingPosition already includes the lift.
    FitAboveBanner();
    OnShow();
    transform()->SetLocalPosition(hidingPosition);
    transform()->SetAsLastSibling();
    inSequence.Restart();
    isActive_ = true;
}

void BaseDialog::Hide(bool immediate) {
    backButtonHideAvailable = false;
    OnHide();
    // Killed first, or its end callback could make the dialog interactable and closable again
    // while it is going away.
    inSequence.Kill();
    outSequence.Restart();
    if (immediate) outSequence.Complete();
}

void BaseDialog::ShowImmediatelyIfShowing() {
    if (isActive_ && inSequence.IsPlaying() && !inSequence.IsComplete()) inSequence.Complete();
}

void BaseDialog::OnDialogBackgroundClicked() {
    // The flag is set when the in-animation ends and cleared by Hide, so a click during either
    // animation does nothing.
    if (backButtonHideAvailable && HidesOnBackClicked()) Hide(false);
}

// The lift is half the banner's height, hence the comparison with half; adding the returned
// difference moves the dialog from wherever it stands.
void BaseDialog::Update() {
    // A banner that comes (or goes) while the dialog is up moves it at once.
    if (isActive_ && std::abs(AdStandIn::ShownBannerHeight() * 0.5f - liftedBy_.y) > 0.01f)
        transform()->SetLocalPosition(transform()->LocalPosition() + FitAboveBanner());
    if (backButtonHideAvailable && engine::Input::GetKeyDown(engine::Key::Escape) && HidesOnBackClicked()) Hide(false);
}

void BaseDialog::OnDestroy() {
    inSequence.Kill();
    outSequence.Kill();
}

} // namespace game
