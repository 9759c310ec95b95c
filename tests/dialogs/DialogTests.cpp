/*
 * Runs the dialog manager in a world advanced by hand and checks what is queued, when the
 * background dims, which touches get through and how dialogs move. Show, or Make followed by
 * RequestShow, brings up a dialog; Step and Seconds then pass the time. Results are read from the
 * manager's state and from hooks, the shared list of hook names the dialogs have gone through.
 * UseLook comes before the dialog is made. A dialog is held by Ref, which turns false once its
 * object is destroyed.
 */
#include <cmath>

#include "DialogFixture.h"
#include "engine/tween/Tween.h"

namespace dialogtest {
namespace {

using Hooks = std::vector<std::string>;

class DialogQueueTest : public DialogFixture {};

// A is still current 0.1 s after its Hide and gone at 0.25 s, so the hand-over to B has to fall
// between these two points.
TEST_F(DialogQueueTest, OneDialogAtATimeAndTheNextOnlyAfterTheOutAnimation) {
    Ref<TestDialog> a = Show("A");
    // Shown within the request: current, active, and the background coming up.
    EXPECT_EQ(mgr->currentDialog.Get(), a.Get());
    EXPECT_TRUE(a->IsActive());
    EXPECT_TRUE(a->GetObject()->ActiveSelf());
    EXPECT_TRUE(mgr->AreThereActiveDialogs);

    Ref<TestDialog> b = Show("B");
    Ref<TestDialog> c = Show("C");
    EXPECT_EQ(mgr->QueuedDialogs(), (std::vector<BaseDialog*>{b.Get(), c.Get()}));
    EXPECT_FALSE(b->GetObject()->ActiveSelf());
    EXPECT_FALSE(b->IsActive());

    Seconds(0.3f);
    a->Hide(false);
    Seconds(0.1f);
    EXPECT_EQ(mgr->currentDialog.Get(), a.Get()) << "B waits for A's out-animation";
    EXPECT_FALSE(b->IsActive());
    Seconds(0.15f);
    EXPECT_FALSE(a) << "A is destroyed once closed";
    EXPECT_EQ(mgr->currentDialog.Get(), b.Get());
    EXPECT_TRUE(b->IsActive());
    EXPECT_EQ(mgr->QueuedDialogs(), (std::vector<BaseDialog*>{c.Get()}));

    Seconds(0.3f);
    b->Hide(false);
    Seconds(0.3f);
    EXPECT_EQ(mgr->currentDialog.Get(), c.Get()) << "waiting dialogs come in request order";
    // One ordered log shows that the dialogs' hooks do not interleave: B:OnShow comes only after
    // A:OutEnded. It ends at C:InStarted because C is still arriving when the last 0.3 s are over.
    const Hooks expected{"A:OnShow", "A:InStarted", "A:InEnded", "A:OnHide", "A:OutStarted", "A:OutEnded",
                         "B:OnShow", "B:InStarted", "B:InEnded", "B:OnHide", "B:OutStarted", "B:OutEnded",
                         "C:OnShow", "C:InStarted"};
    EXPECT_EQ(hooks, expected);
}

TEST_F(DialogQueueTest, HideImmediateClosesAndShowsTheNextBeforeReturning) {
    Ref<TestDialog> a = Show("A");
    Ref<TestDialog> b = Show("B");
    Seconds(0.3f);
    // Drops the hooks of A's arrival, so that what is compared below was raised inside the Hide
    // call.
    hooks.clear();
    a->Hide(true);
    EXPECT_EQ(hooks, (Hooks{"A:OnHide", "A:OutStarted", "A:OutEnded", "B:OnShow"}));
    EXPECT_FALSE(a->IsActive());
    EXPECT_FALSE(a->GetObject()->ActiveSelf());
    // Destruction is only marked here and carried out in the next step, so the Ref can still be
    // dereferenced until then.
    EXPECT_TRUE(a->GetObject()->IsDestroying());
    EXPECT_EQ(mgr->currentDialog.Get(), b.Get());
    EXPECT_TRUE(b->IsActive());
    EXPECT_TRUE(mgr->QueuedDialogs().empty());
    Step();
    EXPECT_FALSE(a);
}

TEST_F(DialogQueueTest, HideDuringTheInAnimationSkipsItsRemainingStepsAndStillCloses) {
    Ref<TestDialog> a = Show("A");
    Seconds(0.05f);
    a->Hide(false);
    Seconds(0.5f);
    // A:InEnded must be missing. The 0.5 s wait would have been enough for it to appear if the
    // in-animation had gone on beside the out-animation.
    EXPECT_EQ(hooks, (Hooks{"A:OnShow", "A:InStarted", "A:OnHide", "A:OutStarted", "A:OutEnded"}));
    EXPECT_FALSE(a);
    EXPECT_FALSE(mgr->AreThereActiveDialogs);
}

TEST_F(DialogQueueTest, BackgroundStaysDimmedBetweenDialogsAndClearsAfterTheLast) {
    Ref<TestDialog> a = Show("A");
    Show("B");
    Seconds(0.5f);
    EXPECT_NEAR(Background()->color.a, 0.6f, 1e-4f);
    EXPECT_TRUE(Background()->raycastTarget);
    a->Hide(false);
    // Starts above the dimmed 0.6 so that the first sample replaces it. The alpha is sampled after
    // each step because a dip that recovers would go unseen at the end.
    float lowest = 1.0f;
    for (int i = 0; i < 40; ++i) {
        Step();
        lowest = std::min(lowest, Background()->color.a);
    }
    EXPECT_NEAR(lowest, 0.6f, 1e-4f) << "no dip between two dimmed dialogs";

    mgr->currentDialog->Hide(false);
    // About 0.2 s for the out-animation and 0.1 s into the fade: touches already pass while the
    // dimming is still visible. The further 0.35 s below outlast what remains of the fade.
    Seconds(0.2f + 0.1f);
    EXPECT_FALSE(mgr->AreThereActiveDialogs);
    EXPECT_FALSE(Background()->raycastTarget);
    EXPECT_GT(Background()->color.a, 0.0f) << "fades over 0.35 s";
    Seconds(0.35f);
    EXPECT_EQ(Background()->color, mgr->dialogBackground->DefaultColor());
}

TEST_F(DialogQueueTest, ADialogWithoutBackgroundLeavesTheScreenUndimmedAndTouchable) {
    TestDialog* settings = Make("Settings");
    settings->background = false;
    settings->RequestShow();
    Seconds(0.4f);
    EXPECT_EQ(Background()->color.a, 0.0f);
    EXPECT_FALSE(Background()->raycastTarget);
}

TEST_F(DialogQueueTest, ClearQueueClosesTheWaitingDialogsAndLeavesTheShownOne) {
    Ref<TestDialog> a = Show("A");
    Ref<TestDialog> b = Show("B");
    Ref<TestDialog> c = Show("C");
    Seconds(0.3f);
    mgr->ClearQueue();
    EXPECT_TRUE(mgr->QueuedDialogs().empty());
    // The flag is false here although A is still current, so only currentDialog tells whether a
    // dialog is on screen after ClearQueue.
    EXPECT_FALSE(mgr->AreThereActiveDialogs);
    EXPECT_TRUE(b->GetObject()->IsDestroying());
    EXPECT_TRUE(c->GetObject()->IsDestroying());
    EXPECT_FALSE(b->IsActive());
    EXPECT_EQ(mgr->currentDialog.Get(), a.Get());
    EXPECT_TRUE(Alive(a));
    Step();
    EXPECT_FALSE(b);
    EXPECT_FALSE(c);
}

TEST_F(DialogQueueTest, AClassWithoutATemplateIsALoggedErrorAndNoDialog) {
    EXPECT_EQ(DialogMgr::Create<UnlistedDialog>(), nullptr);
    EXPECT_TRUE(Log::Contains("DialogMgr: no template for UnlistedDialog in Const.Dialogs.dialogs, dialog not shown"));
    // A template registered but missing from the configuration's list does not count.
    Assets::Register("Dialogs/UnlistedDialog", [](Object& root) { root.AddComponent<UnlistedDialog>(); });
    EXPECT_EQ(DialogMgr::Create<UnlistedDialog>(), nullptr);
    // Passing true includes inactive objects, so a dialog that was created and then abandoned
    // would be found as well.
    EXPECT_TRUE(world.FindObjectsOfType<UnlistedDialog>(true).empty());
    EXPECT_FALSE(mgr->AreThereActiveDialogs);
}

class DialogInputTest : public DialogFixture {};

TEST_F(DialogInputTest, NoTouchDuringTheInAndOutAnimations) {
    DialogLook slow;
    slow.inTime = 0.5f;
    slow.outTime = 0.5f;
    UseLook(slow);
    Ref<TestDialog> d = Show("A");
    Step();
    // Covering already: blocks what lies below, takes nothing itself.
    EXPECT_TRUE(d->canvasGroup()->blocksRaycasts);
    EXPECT_FALSE(d->canvasGroup()->interactable);
    Tap();
    EXPECT_EQ(d->clicks, 0);
    EXPECT_FALSE(d->BackButtonHideAvailable());

    Seconds(0.5f);
    EXPECT_TRUE(d->canvasGroup()->interactable);
    Tap();
    EXPECT_EQ(d->clicks, 1);

    d->Hide(false);
    Step();
    EXPECT_FALSE(d->canvasGroup()->interactable);
    // Leaving differs from arriving: the group also stops blocking rays, so a touch goes through
    // it to what lies beneath.
    EXPECT_FALSE(d->canvasGroup()->blocksRaycasts);
    Seconds(0.25f);
    Tap();
    EXPECT_EQ(d->clicks, 1);
}

TEST_F(DialogInputTest, WhileADialogIsUpNothingBelowItCanBeTouched) {
    Canvas* hud = CreateCanvas(world, "Hud", RenderMode::ScreenSpaceOverlay, 10);
    // The offset counts from the canvas centre: 540 - 440 = 100 and 960 - 860 = 100, so the
    // button's middle is the point tapped below.
    Object* below = CreateImage(hud->transform(), "Shop", "", glm::vec4(1.0f), {200, 200}, {-440, -860})->GetObject();
    int presses = 0;
    below->AddComponent<game::ButtonBaseEventTrigger>()->Add(EventTriggerType::PointerUp,
                                                            [&presses](PointerEventData&) { ++presses; });
    Step(30);
    const glm::vec2 shop{100, 100};
    Tap(shop);
    EXPECT_EQ(presses, 1);

    Ref<TestDialog> d = Show("A");
    Seconds(0.5f);
    Tap(shop);
    EXPECT_EQ(presses, 1) << "the dimming background catches it";
    d->Hide(false);
    // 0.3 s for the dialog to leave, then 0.4 s to outlast the background's 0.35 s fade.
    Seconds(0.3f + 0.4f);
    Tap(shop);
    EXPECT_EQ(presses, 2) << "free again once the last dialog has gone";
}

TEST_F(DialogInputTest, BackKeyAndBackgroundClickCloseOnlyADialogThatAsksAndHasArrived) {
    struct Case {
        const char* name;
        bool hidesOnBack;
        bool waitForArrival;
        bool byKey;
        bool closes;
    };
    const Case cases[] = {
        {"key, arrived, opted in", true, true, true, true},
        {"click, arrived, opted in", true, true, false, true},
        {"key, still arriving", true, false, true, false},
        {"click, still arriving", true, false, false, false},
        {"key, the game's default", false, true, true, false},
        {"click, the game's default", false, true, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DialogLook look;
        look.hidesOnBack = c.hidesOnBack;
        look.inTime = 0.3f;
        UseLook(look);
        Ref<TestDialog> d = Show("D");
        Step();
        if (c.waitForArrival) Seconds(0.35f);
        if (c.byKey) {
            Input::QueueKey(Key::Escape, true);
            Step();
            Input::QueueKey(Key::Escape, false);
        } else {
            Tap({100, 100}); // beside the dialog's button: the background takes it
        }
        // Long enough for a close to finish, and for a dialog that was still arriving to arrive. A
        // request refused during the arrival must not be kept for later, or that dialog would be
        // gone here.
        Seconds(0.5f);
        EXPECT_EQ(!Alive(d), c.closes);
        // A survivor has to go before the next case, whose Show would otherwise be queued behind
        // it.
        if (Alive(d)) d->Hide(true);
        Step();
    }
    // Nothing current: a background click is ignored.
    mgr->dialogBackground->OnBackgroundClicked();
}

class DialogAnimationTest : public DialogFixture {};

TEST_F(DialogAnimationTest, EachTypeStartsWhereItShouldAndLeavesTheWayItShould) {
    // hiding and exit are separate because a dialog need not leave the way it came: MOVE_FROM_LEFT
    // enters from x = -1080 and leaves towards x = 1080, while MOVE_BOT goes back to y = -1920.
    // alphaAfterCreation also selects the checks below: 1 for the moving types, 0 for the fading
    // ones.
    struct Case {
        const char* name;
        int type;
        float alphaAfterCreation;
        glm::vec2 hiding; // local, in the canvas's 1080 x 1920 units
        glm::vec2 exit;
    };
    const Case cases[] = {
        {"FADE", 0, 0.0f, {0, 0}, {0, 0}},
        {"MOVE_BOT", 1, 1.0f, {0, -1920}, {0, -1920}},
        {"MOVE_FROM_LEFT", 3, 1.0f, {-1080, 0}, {1080, 0}},
        {"MOVE_FROM_TOP", 4, 1.0f, {0, 1920}, {0, -1920}},
        {"unknown value as FADE", 9, 0.0f, {0, 0}, {0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DialogLook look;
        look.type = static_cast<DialogAnimationType>(c.type);
        UseLook(look);
        Ref<TestDialog> d = Make("D");
        EXPECT_FLOAT_EQ(d->canvasGroup()->alpha, c.alphaAfterCreation);
        EXPECT_EQ(glm::vec2(d->HidingPosition()), c.hiding);
        d->RequestShow();
        Step();
        const glm::vec3 first = d->transform()->LocalPosition();
        if (c.alphaAfterCreation == 1.0f) {
            // Jumped to the hiding place, and one frame along from it towards the centre.
            EXPECT_LT(glm::length(glm::vec2(first) - c.hiding), glm::length(c.hiding));
            // More than 30% of the way must be left after one frame, 576 of 1920 units for
            // MOVE_BOT, so a dialog that started at the centre fails.
            EXPECT_GT(glm::length(glm::vec2(first)), glm::length(c.hiding) * 0.3f);
        }
        Seconds(0.3f);
        EXPECT_NEAR(d->transform()->LocalPosition().x, 0.0f, 0.5f);
        EXPECT_NEAR(d->transform()->LocalPosition().y, 0.0f, 0.5f);
        EXPECT_FLOAT_EQ(d->canvasGroup()->alpha, 1.0f);
        // Each out-step starts its tween as the sequence reaches it, a frame behind, and
        // the in-expo easing saves most of the way for the end: at the close the dialog
        // is well on its way out, heading for the exit point.
        d->Hide(false);
        Seconds(0.2f - kDt);
        ASSERT_TRUE(Alive(d));
        const glm::vec2 last(d->transform()->LocalPosition());
        if (c.exit != glm::vec2(0.0f)) {
            // Distance covered along the exit direction: over 0.25 x 1080 = 270 units for
            // MOVE_FROM_LEFT.
            EXPECT_GT(glm::dot(last, glm::normalize(c.exit)), 0.25f * glm::length(c.exit)) << last.x << ", " << last.y;
            // (-y, x) is the exit turned by a right angle, which makes this the sideways drift.
            // For an exit of (1080, 0) it comes down to last.y.
            EXPECT_LT(std::abs(glm::dot(last, glm::vec2(-c.exit.y, c.exit.x)) / glm::length(c.exit)), 1.0f) << "straight";
        } else {
            EXPECT_EQ(last, glm::vec2(0.0f));
        }
        if (c.alphaAfterCreation == 0.0f) {
            EXPECT_LT(d->canvasGroup()->alpha, 0.75f);
        }
        Seconds(0.1f);
        EXPECT_FALSE(d);
    }
}

TEST_F(DialogAnimationTest, InstantAndScaleBouncesInThirdsAndTakesTouchesAtTheEnd) {
    DialogLook quests;
    quests.type = DialogAnimationType::INSTANT_AND_SCALE;
    quests.inTime = 0.35f;
    UseLook(quests);
    Ref<TestDialog> d = Show("Quests");
    EXPECT_FLOAT_EQ(d->canvasGroup()->alpha, 1.0f);
    // Small steps so each third's end is seen: 0.1155 s, 0.231 s, 0.35 s.
    const float dt = 0.35f / 140.0f;
    float peak = 0, dip = 2, t = 0;
    bool interactableEarly = false;
    // Stops two steps, 0.005 s, short of the end, so that the refusal of touches is watched for
    // nearly the whole arrival.
    while (t < 0.35f - 2 * dt) {
        Step(1, dt);
        t += dt;
        const float s = d->transform()->LocalScale().x;
        // Both windows are one step longer than their third, since the sample closest to the
        // turning point can come just after it. Later samples, settling towards 1, are not
        // recorded.
        if (t <= 0.1155f + dt) peak = std::max(peak, s);
        else if (t <= 0.231f + dt) dip = std::min(dip, s);
        interactableEarly = interactableEarly || d->canvasGroup()->interactable;
    }
    EXPECT_NEAR(peak, 1.02f, 2e-3f);
    EXPECT_NEAR(dip, 0.99f, 2e-3f);
    EXPECT_FALSE(interactableEarly);
    Step(4, dt);
    EXPECT_TRUE(d->canvasGroup()->interactable);
    EXPECT_NEAR(d->transform()->LocalScale().x, 1.0f, 2e-3f);
    EXPECT_EQ(d->transform()->LocalScale().x, d->transform()->LocalScale().z) << "uniform";
}

TEST_F(DialogAnimationTest, ShowImmediatelyRunsTheRestOfTheInAnimationAtOnce) {
    Ref<TestDialog> d = Show("A");
    Step();
    // Only one frame has passed, so most of the arrival is left. The call itself has to run it,
    // with no further step before the checks.
    d->ShowImmediatelyIfShowing();
    EXPECT_TRUE(d->canvasGroup()->interactable);
    EXPECT_TRUE(d->BackButtonHideAvailable());
    EXPECT_EQ(hooks.back(), "A:InEnded");
}

} // namespace
} // namespace dialogtest
