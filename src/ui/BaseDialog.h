#pragma once
#include <glm/vec3.hpp>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

namespace game {

// How a dialog comes on screen and goes away. Values other than these behave as FADE.
enum class DialogAnimationType {
    FADE = 0,
    MOVE_BOT = 1,
    INSTANT_AND_SCALE = 2,
    MOVE_FROM_LEFT = 3,
    MOVE_FROM_TOP = 4,
};

// Base of every modal screen. A dialog is made by DialogMgr::Create<T>(), initialised
// by its opener, and then RequestShow() hands it to the manager, which shows one at a
// time. Its in- and out-animations are two sequences built once, on creation; while
// either plays the dialog takes no input. It is destroyed when its out-animation ends.
//
// Overrides of the hooks call the base first, then add their own.
class BaseDialog : public engine::BehaviourBase<BaseDialog> {
public:
    engine::ui::CanvasGroup* canvasGroup() const { return canvasGroup_.Get(); }
    engine::ui::RectTransform* thisRectTransform() const { return thisRectTransform_.Get(); }
    // From the moment the manager shows it until its out-animation ends.
    bool IsActive() const { return isActive_; }

    void RequestShow();
    // Starts the in-animation; the manager calls it, nobody else.
    void DialogMgrShow();
    // Starts the out-animation; immediate runs it to its end inside the call, so the
    // dialog is closed (and the next queued one shown) when Hide returns.
    void Hide(bool immediate);
    // Jumps to the end of a still-running in-animation.
    void ShowImmediatelyIfShowing();
    void OnDialogBackgroundClicked();

    virtual void OnBeforeActivation() {}
    virtual bool ShowDialogBackground() const { return true; }
    virtual bool HidesOnBackClicked() const { return false; }

    void Awake() override;
    void Update() override;
    void OnDestroy() override;

    bool BackButtonHideAvailable() const { return backButtonHideAvailable; }
    glm::vec3 ShowingPosition() const { return showingPosition; }
    glm::vec3 HidingPosition() const { return hidingPosition; }

protected:
    virtual void OnShow() {}
    virtual void OnHide() {}
    virtual void OnAwake() {}
    virtual void InAnimationStarted();
    virtual void InAnimationEnded();
    virtual void OutAnimationStarted();
    virtual void OutAnimationEnded();
    virtual DialogAnimationType GetAnimationType() const { return DialogAnimationType::FADE; }
    virtual float AnimationInTime() const { return 0.2f; }
    virtual float AnimationOutTime() const { return 0.2f; }
    virtual engine::Ease AnimationInEaseType() const { return engine::Ease::OutExpo; }
    virtual engine::Ease AnimationOutEaseType() const { return engine::Ease::InExpo; }

    engine::Sequence inSequence;
    engine::Sequence outSequence;
    glm::vec3 showingPosition{0.0f};
    glm::vec3 hidingPosition{0.0f};
    bool backButtonHideAvailable = false;

private:
    // GetAnimationType(), with values outside the enumeration taken as FADE.
    DialogAnimationType Type() const;
    void BuildSequences();
    // The move reads its end point when it starts, so a lift over the banner applies.
    void InsertMove(engine::Sequence& s, bool in, const glm::vec3* to, float time);
    // Over a banner the dialog takes the screen above it: a full-screen dialog that
    // much shorter, every position raised by half of it. Returns how far it moved.
    glm::vec3 FitAboveBanner();

    glm::vec3 exitPosition_{0.0f};
    glm::vec3 liftedBy_{0.0f};

    engine::Ref<engine::ui::CanvasGroup> canvasGroup_;
    engine::Ref<engine::ui::RectTransform> thisRectTransform_;
    bool isActive_ = false;
};

} // namespace game
