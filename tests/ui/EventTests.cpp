/*
 * Checks the pointer path in two halves: hit tests ask the UI system which object lies under a
 * point, and routing tests feed input through the fixture and compare the callbacks that follow. A
 * hit depends on the last layout, so most hit tests lay out first, while some cast without one to
 * see which changes count at once. Most routing tests collect "name:Event" strings in the
 * fixture's shared events list and compare the whole sequence, so order matters as much as
 * content. The closing tests change or free a listener list from inside one of its own callbacks
 * and check which of the remaining calls still happen.
 */
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "UiTestSupport.h"
#include "engine/camera/Camera.h"

namespace uitest {
namespace {

// Hit tests answer for the last layout, as the event system asks right after one.
class HitTest : public UiFixture {
protected:
    // Lays out before each cast, so a change made just before the call, such as a new sibling
    // order, already counts. The result is null when nothing takes the point.
    Object* HitAt(glm::vec2 p) {
        UISystem& ui = world.GetSystem<UISystem>();
        ui.Layout();
        return ui.Raycast(p);
    }
    // Takes away child 0 until none is left. The destruction has to be immediate: a deferred one
    // would leave the child count as it is and the loop would not end.
    void ClearScreen() {
        while (root->ChildCount() > 0) world.DestroyImmediate(root->GetChild(0)->GetObject());
    }
};

TEST_F(HitTest, TheLaterSiblingIsOnTopUntilMovedToTheFront) {
    Image* a = Box("A", {300, 300});
    Image* b = Box("B", {300, 300});
    EXPECT_EQ(HitAt(centre), b->GetObject());
    // The first sibling is drawn first and so lies at the bottom, which leaves A on top.
    b->transform()->SetAsFirstSibling();
    EXPECT_EQ(HitAt(centre), a->GetObject());
    // Both boxes start at 540 - 150 = 390 across, so this point is on the bare canvas, which takes
    // nothing itself.
    EXPECT_EQ(HitAt({10, 10}), nullptr);
}

TEST_F(HitTest, NonRaycastImagesAndNonBlockingGroupsLetThePointerThrough) {
    Image* below = Box("Below", {300, 300});
    Image* cover = Box("Cover", {300, 300});
    cover->raycastTarget = false;
    EXPECT_EQ(HitAt(centre), below->GetObject());
    cover->raycastTarget = true;
    auto* group = cover->GetObject()->AddComponent<CanvasGroup>();
    group->blocksRaycasts = false;
    EXPECT_EQ(HitAt(centre), below->GetObject());
    // A group's flag covers its whole subtree, however deep.
    Image* child = Box("Child", {100, 100}, {0, 0}, cover->transform());
    EXPECT_EQ(HitAt(centre), below->GetObject());
    // Once the group blocks again, the child wins over Cover because children are drawn after
    // their parent.
    group->blocksRaycasts = true;
    EXPECT_EQ(HitAt(centre), child->GetObject());
    // Alpha does not matter: an invisible blocker still blocks, as a dimming background must.
    group->alpha = 0;
    EXPECT_EQ(HitAt(centre), child->GetObject());
    cover->GetObject()->SetActive(false);
    EXPECT_EQ(HitAt(centre), below->GetObject());
}

TEST_F(HitTest, CanvasesNeedARaycasterAndHigherSortingOrdersWin) {
    Image* low = Box("Low", {300, 300});
    // Sorting order 5 puts this canvas above the fixture's own, so High wins although both boxes
    // fill the same square.
    Canvas* top = CreateCanvas(world, "Top", RenderMode::ScreenSpaceOverlay, 5);
    Image* high = Box("High", {300, 300}, {0, 0}, top->transform());
    Step();
    EXPECT_EQ(HitAt(centre), high->GetObject());
    // With its raycaster off the whole canvas drops out of hit testing, and the pointer reaches
    // the one beneath.
    top->GetComponent<GraphicRaycaster>()->SetEnabled(false);
    EXPECT_EQ(HitAt(centre), low->GetObject());
}

TEST_F(HitTest, MasksClipHitsToTheirRectangle) {
    Image* view = Box("View", {200, 200});
    view->GetObject()->AddComponent<RectMask2D>();
    // The view itself is no target, so the masked image is the only possible answer in this test.
    view->raycastTarget = false;
    Image* wide = Box("Wide", {800, 100}, {0, 0}, view->transform());
    EXPECT_EQ(HitAt(centre), wide->GetObject());
    // 300 to the right is still inside Wide, which reaches 400, but beyond the mask, which ends at
    // 100.
    EXPECT_EQ(HitAt(centre + glm::vec2(300, 0)), nullptr);
}

// Where several widgets lie under the pointer, drawing order, clipping and the
// canvas groups decide which one takes it (or that none does).
TEST_F(HitTest, OrderClipsAndGroupsDecideTheHit) {
    // The interactable flag is compared only when something was hit, so probes that expect nothing
    // can leave it at its default.
    struct Probe {
        glm::vec2 offset; // from the screen centre
        const char* expect; // "" for nothing
        bool interactable = true;
    };
    // Each build runs on an emptied root and is followed by one layout that serves all its probes.
    struct Case {
        const char* what;
        std::function<void()> build;
        std::vector<Probe> probes;
    };
    auto group = [](Image* on) { return on->GetObject()->AddComponent<CanvasGroup>(); };
    const Case cases[] = {
        {"a later sibling covers the children of an earlier one",
         [this] {
             // From the centre, A1 spans 50 to 150 and B 100 to 200. At 100 both are present and B
             // wins as the later sibling of A, although A1 is nested deeper; at 60 only A1 and A
             // are there, and the child wins.
             Image* a = Box("A", {300, 300});
             Box("A1", {100, 100}, {100, 0}, a->transform());
             Box("B", {100, 100}, {150, 0});
         },
         {{{100, 0}, "B"}, {{60, 0}, "A1"}, {{-100, 0}, "A"}}},
        {"nested masks clip to their overlap",
         [this] {
             // Outer spans -200 to 200 and Inner, shifted by 200, spans 0 to 400, so the overlap
             // is 0 to 200. Wide is shifted back to the centre and spans -500 to 500, covering all
             // three probes, so only the clips decide: -100 fails the inner mask and 250 the outer
             // one.
             Image* outer = Box("Outer", {400, 400});
             outer->GetObject()->AddComponent<RectMask2D>();
             outer->raycastTarget = false;
             Image* inner = Box("Inner", {400, 400}, {200, 0}, outer->transform());
             inner->GetObject()->AddComponent<RectMask2D>();
             inner->raycastTarget = false;
             Box("Wide", {1000, 100}, {-200, 0}, inner->transform());
         },
         {{{-100, 0}, ""}, {{100, 0}, "Wide"}, {{250, 0}, ""}}},
        {"a mask clips its children but not itself, and a hidden mask graphic still catches the pointer",
         [this] {
             // At 80 the probe is beside Tall, which ends at 50, but within View, which ends at
             // 100. At 300 up it is within Tall, which reaches 400, but the mask cuts that part
             // off and Below answers.
             Box("Below", {1000, 1000});
             Image* view = Box("View", {200, 200});
             view->GetObject()->AddComponent<Mask>()->showMaskGraphic = false;
             Box("Tall", {100, 800}, {0, 0}, view->transform());
         },
         {{{0, 0}, "Tall"}, {{80, 0}, "View"}, {{0, 300}, "Below"}}},
        {"a group that ignores its parents blocks again inside a pass-through panel",
         [&] {
             Box("Below", {1000, 1000});
             // Panel reaches 300 and Inner only 100, so the probe at 200 shows that the panel
             // still lets the pointer through outside the inner group.
             Image* panel = Box("Panel", {600, 600});
             group(panel)->blocksRaycasts = false;
             Image* inner = Box("Inner", {200, 200}, {0, 0}, panel->transform());
             CanvasGroup* g = group(inner);
             g->ignoreParentGroups = true;
             g->blocksRaycasts = true;
         },
         {{{0, 0}, "Inner"}, {{200, 0}, "Below"}}},
        {"a locked panel still takes the pointer from what lies beneath",
         [&] {
             Box("Below", {1000, 1000});
             // A locked group still gives a hit, only marked as not interactable. Free escapes the
             // lock because its own group ignores the parents, while the locked child has no group
             // and inherits it.
             Image* locked = Box("Locked", {600, 600});
             group(locked)->interactable = false;
             Image* free = Box("Free", {100, 100}, {200, 0}, locked->transform());
             CanvasGroup* g = group(free);
             g->ignoreParentGroups = true;
             Box("Locked child", {100, 100}, {-200, 0}, locked->transform());
         },
         {{{0, 0}, "Locked", false}, {{200, 0}, "Free", true}, {{-200, 0}, "Locked child", false}, {{400, 0}, "Below"}}},
        {"a turned widget takes only what falls inside its outline",
         [this] {
             Box("Below", {400, 400});
             // Turned by 45 degrees, the square's corners reach 100 * sqrt(2), about 141, along
             // the axes, so 130 up is inside although the unturned edge is at 100. At 95, 95 the
             // two distances add up to 190, more than 141, so the point is outside although the
             // unturned square would hold it.
             Box("Diamond", {200, 200})->transform()->SetLocalEulerAngles({0, 0, 45});
         },
         {{{0, 0}, "Diamond"}, {{0, 130}, "Diamond"}, {{95, 95}, "Below"}}},
    };
    UISystem& ui = world.GetSystem<UISystem>();
    for (const Case& c : cases) {
        ClearScreen();
        c.build();
        ui.Layout();
        for (const Probe& p : c.probes) {
            // Hit is used here instead of Raycast because it also reports whether the object found
            // may be interacted with.
            const UIHit hit = ui.Hit(centre + p.offset);
            EXPECT_EQ(hit.object != nullptr ? hit.object->name : std::string(), p.expect) << c.what << " at " << p.offset.x << "," << p.offset.y;
            if (hit.object != nullptr) {
                EXPECT_EQ(hit.interactable, p.interactable) << c.what << ": " << p.expect;
            }
        }
    }
}

// Between a layout and the next hit test a handler may deactivate, destroy or
// switch off a widget: it is passed through at once, without a new layout.
TEST_F(HitTest, WidgetsGoneSinceTheLayoutArePassedThrough) {
    Image* below = Box("Below", {300, 300});
    Image* a = Box("A", {300, 300});
    Image* b = Box("B", {300, 300});
    Image* c = Box("C", {300, 300});
    UISystem& ui = world.GetSystem<UISystem>();
    // This one layout serves every cast below; going through HitAt would lay out again and hide
    // what is being tested.
    ui.Layout();
    EXPECT_EQ(ui.Raycast(centre), c->GetObject());
    c->raycastTarget = false;
    EXPECT_EQ(ui.Raycast(centre), b->GetObject());
    b->GetObject()->SetActive(false);
    EXPECT_EQ(ui.Raycast(centre), a->GetObject());
    world.DestroyImmediate(a->GetObject());
    EXPECT_EQ(ui.Raycast(centre), below->GetObject());
    // The list of all hits must skip the three as well, including A, which no longer exists.
    EXPECT_EQ(ui.RaycastAll(centre), (std::vector<Object*>{below->GetObject()}));
}

// A world-space board sits beneath the overlays; its hits follow the camera, which
// is looked at when the pointer is tested, not when the board was laid out.
TEST_F(HitTest, WorldSpaceCanvasesLieBeneathOverlaysAndFollowTheCamera) {
    Object* camObject = world.CreateObject("Main Camera");
    camObject->tag = "MainCamera";
    camObject->transform()->SetPosition({0, 0, -10});
    Camera* cam = camObject->AddComponent<Camera>();
    Canvas* board = CreateCanvas(world, "Board", RenderMode::WorldSpace);
    RectOf(board)->SetSizeDelta({4, 4});
    Image* face = CreateImage(board->transform(), "Face", "", glm::vec4(1), {4, 4});
    // The point 1, 1 is on the face, which reaches 2 from its middle, and being off-centre it also
    // tests the projection. It is projected once and then stays a fixed screen position.
    const glm::vec2 onFace(cam->WorldToScreenPoint({1, 1, 0}));
    EXPECT_EQ(HitAt(onFace), face->GetObject());
    // Box offsets count from the screen centre, hence the subtraction.
    Image* cover = Box("Cover", {200, 200}, onFace - centre);
    EXPECT_EQ(HitAt(onFace), cover->GetObject());
    cover->GetObject()->SetActive(false);
    UISystem& ui = world.GetSystem<UISystem>();
    ui.Layout();
    EXPECT_EQ(ui.Raycast(onFace), face->GetObject());
    // Only the camera moves and no layout follows. At a distance of 10, a shift of 50 takes the
    // board far away from the ray through that pixel.
    camObject->transform()->SetPosition({50, 0, -10});
    EXPECT_EQ(ui.Raycast(onFace), nullptr);
}

using EventRouting = UiFixture;

TEST_F(EventRouting, PressAndReleaseOnTheTargetClicks) {
    Image* button = Box("Button", {300, 200});
    Logged(button->GetObject(), "b");
    Tap(centre);
    // Exit comes last because a lifted finger no longer points at anything.
    EXPECT_EQ(events, (std::vector<std::string>{"b:Enter", "b:Down", "b:Up", "b:Click", "b:Exit"}));
}

TEST_F(EventRouting, SlidingOffWhileHeldExitsAndReleasesWithoutAClick) {
    Image* button = Box("Button", {300, 200});
    Logged(button->GetObject(), "b");
    Down(centre);
    Move(centre + glm::vec2(400, 0));
    EXPECT_EQ(events.back(), "b:Exit");
    Up(centre + glm::vec2(400, 0));
    // Up goes to the pressed object wherever the finger is by then; Click also needs the release
    // to be over it. 400 to the right is well past the button's half width of 150.
    EXPECT_EQ(events, (std::vector<std::string>{"b:Enter", "b:Down", "b:Exit", "b:Up"}));
}

TEST_F(EventRouting, SlidingBackOnBeforeReleaseStillClicks) {
    Image* button = Box("Button", {300, 200});
    Logged(button->GetObject(), "b");
    Down(centre);
    Move(centre + glm::vec2(400, 0));
    Move(centre + glm::vec2(20, 0));
    Up(centre + glm::vec2(20, 0));
    // Leaving does not cancel the press: whether it counts as a click depends on where the finger
    // is at the release.
    EXPECT_EQ(events, (std::vector<std::string>{"b:Enter", "b:Down", "b:Exit", "b:Enter", "b:Up", "b:Click", "b:Exit"}));
}

TEST_F(EventRouting, ReleaseOverAnotherTargetGoesUpToThePressedOneOnly) {
    Image* a = Box("A", {200, 200}, {-300, 0});
    Image* b = Box("B", {200, 200}, {300, 0});
    Logged(a->GetObject(), "a");
    Logged(b->GetObject(), "b");
    Down(centre + glm::vec2(-300, 0));
    Move(centre + glm::vec2(300, 0));
    Up(centre + glm::vec2(300, 0));
    // B sees the finger come and go, but gets neither Up nor Click because the press did not begin
    // on it.
    EXPECT_EQ(events, (std::vector<std::string>{"a:Enter", "a:Down", "a:Exit", "b:Enter", "a:Up", "b:Exit"}));
}

TEST_F(EventRouting, EventsBubbleToTheNearestHandlerAndStopAtTheTopMostTarget) {
    Image* panel = Box("Panel", {600, 600});
    Image* icon = Box("Icon", {100, 100}, {0, 0}, panel->transform());
    Logged(panel->GetObject(), "panel");
    // It covers 175 to 225 on both axes, within the panel's square but away from the tap, so being
    // last in order must not be enough to win.
    Box("Cover", {50, 50}, {200, 200}); // a later sibling of the panel, elsewhere
    Tap(centre);
    // The icon has no handler: the panel above it takes the events.
    EXPECT_EQ(events, (std::vector<std::string>{"panel:Enter", "panel:Down", "panel:Up", "panel:Click", "panel:Exit"}));
    (void)icon;
}

TEST_F(EventRouting, NonInteractableGroupsReceiveNothingButStillBlock) {
    Image* below = Box("Below", {300, 300});
    Logged(below->GetObject(), "below");
    Image* dialog = Box("Dialog", {300, 300});
    Logged(dialog->GetObject(), "dialog");
    auto* group = dialog->GetObject()->AddComponent<CanvasGroup>();
    group->interactable = false;
    Tap(centre);
    // The dialog takes the hit but may not react, and the events are not passed on to Below
    // either.
    EXPECT_TRUE(events.empty());
    group->interactable = true;
    Tap(centre);
    EXPECT_EQ(events.size(), 5u);
    // Index 3 is the click in the order Enter, Down, Up, Click, Exit.
    EXPECT_EQ(events[3], "dialog:Click");
}

TEST_F(EventRouting, MouseClicksWhenNoFingerIsDown) {
    Image* button = Box("Button", {300, 200});
    Logged(button->GetObject(), "b");
    // Move, press and release each get a step of their own, so they are handled in separate
    // frames.
    Input::QueueMouseMove(centre);
    Step();
    Input::QueueMouseButton(0, true);
    Step();
    Input::QueueMouseButton(0, false);
    Step();
    // There is no Exit at the end, unlike after a tap: the mouse stays over the button once its
    // key is up.
    EXPECT_EQ(events, (std::vector<std::string>{"b:Enter", "b:Down", "b:Up", "b:Click"}));
}

TEST_F(EventRouting, ButtonsRunOnClickAndTriggersRunTheirEntriesInOrder) {
    Button* button = CreateButton(root, "Play", "PLAY", glm::vec4(1), {300, 120});
    int clicks = 0;
    button->onClick.AddListener([&] { ++clicks; });
    Tap(centre);
    EXPECT_EQ(clicks, 1);
    // The button's own flag is enough to silence onClick; no canvas group is involved.
    button->interactable = false;
    Tap(centre);
    EXPECT_EQ(clicks, 1);

    // Its lower edge is 350 above the centre, clear of the button, which ends at 60.
    Image* pad = Box("Pad", {300, 300}, {0, 500});
    auto* trigger = pad->GetObject()->AddComponent<EventTrigger>();
    std::vector<std::string> order;
    trigger->Add(EventTriggerType::PointerUp, [&](PointerEventData&) { order.push_back("up1"); });
    trigger->Add(EventTriggerType::PointerDown, [&](PointerEventData&) {
        order.push_back("down");
        // Appended while running: takes part from the next event on.
        trigger->Add(EventTriggerType::PointerDown, [&](PointerEventData&) { order.push_back("down2"); });
    });
    trigger->Add(EventTriggerType::PointerUp, [&](PointerEventData&) { order.push_back("up2"); });
    Tap(centre + glm::vec2(0, 500));
    // The two release entries run in the order they were added, although a press entry was added
    // between them.
    EXPECT_EQ(order, (std::vector<std::string>{"down", "up1", "up2"}));
}

// A handler on a template follows the copy: the listener's target is remapped.
class Counter : public Behaviour<Counter> {
public:
    int hits = 0;
    void Hit() { ++hits; }
};

TEST_F(EventRouting, TriggerEntriesOnATemplateCallTheInstantiatedComponent) {
    Object* tpl = world.CreateTemplate("Dialog");
    tpl->AddComponent<RectTransform>()->SetSizeDelta({300, 300});
    tpl->AddComponent<Image>();
    Counter* counter = tpl->AddComponent<Counter>();
    auto* trigger = tpl->AddComponent<EventTrigger>();
    // The listener is given as a component and a member function, which leaves a target that can
    // be remapped; the captures of a lambda could not be looked into when copying.
    trigger->Add(EventTriggerType::PointerClick, counter, &Counter::Hit);
    Object* copy = world.Instantiate(*tpl, root);
    Tap(centre);
    EXPECT_EQ(copy->GetComponent<Counter>()->hits, 1);
    // A listener copied with its old target would have counted here, on the template.
    EXPECT_EQ(counter->hits, 0);
}

TEST_F(EventRouting, ScriptedClicksGoThroughTheEventSystem) {
    Button* button = CreateButton(root, "Play", "PLAY", glm::vec4(1), {300, 120}, {0, -300});
    int clicks = 0;
    button->onClick.AddListener([&] { ++clicks; });
    ASSERT_NE(EventSystem::Current(), nullptr);
    // A true result says the click was accepted; the count is read only after two more steps.
    EXPECT_TRUE(EventSystem::Current()->ScriptClick(*button->GetObject()));
    Step(2);
    EXPECT_EQ(clicks, 1);
    // Covered by a blocker: the click is refused rather than landing on the cover.
    Box("Blocker", {1080, 1920});
    EXPECT_FALSE(EventSystem::Current()->ScriptClick(*button->GetObject()));
    button->GetObject()->SetActive(false);
    EXPECT_FALSE(EventSystem::Current()->ScriptClick(*button->GetObject()));
}

TEST_F(EventRouting, DestroyingTheTargetInItsOwnHandlerIsSafe) {
    Image* a = Box("A", {300, 300});
    auto* trigger = a->GetObject()->AddComponent<EventTrigger>();
    int later = 0;
    // The target goes away while its own Down is being delivered, so the rest of the same tap has
    // to do without it.
    trigger->Add(EventTriggerType::PointerDown, [&](PointerEventData&) { world.DestroyImmediate(a->GetObject()); });
    // Entries after the one that destroyed the trigger went with it.
    trigger->Add(EventTriggerType::PointerDown, [&](PointerEventData&) { ++later; });
    Tap(centre);
    // The second tap shows that no press or hover state still refers to the destroyed object.
    Tap(centre);
    EXPECT_EQ(later, 0);
    EXPECT_EQ(world.GetSystem<UISystem>().Raycast(centre), nullptr);
}

// A listener that changes the list it is called from: the rest of that event
// follows the engine's one list rule, from whichever pointer event it runs.
class ListenerMutations : public UiFixture {
protected:
    // What M does to the list that is calling it, relative to its own place in the order A, M, C.
    enum class Mutation { RemoveSelf, RemoveEarlier, RemoveLater, Add, DestroyOwner };
    // Which list is changed: the listeners within one entry, or the entries of one trigger with
    // one listener each. Both levels are held to the same expected logs.
    enum class Level { ListenersOfOneEntry, EntriesOfOneTrigger };
    // Provides the listeners and carries out the change from within M. It sits on an object of its
    // own, so the log and the settings survive when the widget is destroyed.
    struct Recorder : Behaviour<Recorder> {
        std::string log;
        Mutation mutation = Mutation::RemoveSelf;
        Level level = Level::ListenersOfOneEntry;
        EventTriggerType kind = EventTriggerType::PointerClick;
        World* world = nullptr;
        // A Ref and not a plain pointer, because the trigger may be gone by the time the test asks
        // for it again.
        Ref<EventTrigger> trigger;
        // These point into the trigger and are kept while further entries are added, so growing
        // the trigger must not move existing entries. They are good only as long as the trigger
        // lives.
        EventTrigger::Entry* entries[3] = {}; // A, M, C (one entry for all at the listener level)
        // Limits the change to M's first call, so the second tap runs the altered list without
        // altering it further.
        bool done = false;
        void A() { log += 'A'; }
        void C() { log += 'C'; }
        void D() { log += 'D'; }
        // Logs before changing anything, so the letter is there even when M removes itself or
        // destroys the widget.
        void M() {
            log += 'M';
            if (done) return;
            done = true;
            EventTrigger* t = trigger.Get();
            const bool oneEntry = level == Level::ListenersOfOneEntry;
            // At the listener level this is the event now running. The entry level goes through
            // the trigger instead and leaves it alone.
            auto& event = entries[0]->callback;
            switch (mutation) {
            case Mutation::RemoveSelf:
                oneEntry ? event.RemoveListener(this, &Recorder::M) : t->Remove(*entries[1]);
                break;
            case Mutation::RemoveEarlier:
                oneEntry ? event.RemoveListener(this, &Recorder::A) : t->Remove(*entries[0]);
                break;
            case Mutation::RemoveLater:
                oneEntry ? event.RemoveListener(this, &Recorder::C) : t->Remove(*entries[2]);
                break;
            case Mutation::Add:
                if (oneEntry) event.AddListener(this, &Recorder::D);
                else t->Add(kind, this, &Recorder::D);
                break;
            case Mutation::DestroyOwner: world->DestroyImmediate(t->GetObject()); break;
            }
        }
    };
};

TEST_F(ListenerMutations, TheRestOfTheEventSeesTheChangeByTheOneListRule) {
    struct Case {
        Mutation mutation;
        const char* what;
        const char* expect; // calls on the first tap | on the second
    };
    // Removing A from within M cannot take back a call already made, so it shows only on the
    // second tap: AMC, then MC. Removing C takes effect at once, giving AM both times. An added D
    // waits for the next event: AMC, then AMCD. Destroying the widget drops C and leaves nothing
    // for the second tap.
    const Case cases[] = {
        {Mutation::RemoveSelf, "removes itself", "AMC|AC"},
        {Mutation::RemoveEarlier, "removes an earlier one", "AMC|MC"},
        {Mutation::RemoveLater, "removes a later one", "AM|AM"},
        {Mutation::Add, "adds one", "AMC|AMCD"},
        {Mutation::DestroyOwner, "destroys the widget", "AM|"},
    };
    // One tap delivers each of these once, so M runs at most once per tap and the bar splits the
    // log cleanly.
    const EventTriggerType kinds[] = {EventTriggerType::PointerClick, EventTriggerType::PointerDown, EventTriggerType::PointerUp,
                                      EventTriggerType::PointerExit};
    // One recorder serves all 2 * 4 * 5 = 40 combinations.
    auto* rec = world.CreateObject("Recorder")->AddComponent<Recorder>();
    rec->world = &world;
    for (Level level : {Level::ListenersOfOneEntry, Level::EntriesOfOneTrigger})
        for (EventTriggerType kind : kinds)
            for (const Case& c : cases) {
                Image* button = Box("Button", {300, 300});
                auto* trigger = button->GetObject()->AddComponent<EventTrigger>();
                // Both must be reset for each combination: an old log would spoil the comparison,
                // and a done left at true would skip the change.
                rec->log.clear();
                rec->done = false;
                rec->mutation = c.mutation;
                rec->level = level;
                rec->kind = kind;
                rec->trigger = trigger;
                if (level == Level::ListenersOfOneEntry) {
                    // Add returns the stored entry itself, so M and C join the same event behind
                    // A.
                    EventTrigger::Entry& e = trigger->Add(kind, rec, &Recorder::A);
                    e.callback.AddListener(rec, &Recorder::M);
                    e.callback.AddListener(rec, &Recorder::C);
                    rec->entries[0] = rec->entries[1] = rec->entries[2] = &e;
                } else {
                    rec->entries[0] = &trigger->Add(kind, rec, &Recorder::A);
                    rec->entries[1] = &trigger->Add(kind, rec, &Recorder::M);
                    rec->entries[2] = &trigger->Add(kind, rec, &Recorder::C);
                }
                Tap(centre);
                rec->log += '|';
                Tap(centre);
                const char* where = level == Level::ListenersOfOneEntry ? "listener" : "entry";
                EXPECT_EQ(rec->log, c.expect) << "a " << where << " that " << c.what << " from event " << static_cast<int>(kind);
                // After the case that destroys the widget the Ref is empty and nothing is left to
                // do. Otherwise the button goes now, so that the next combination starts without
                // it.
                if (Object* left = rec->trigger ? rec->trigger->GetObject() : nullptr) world.DestroyImmediate(left);
            }
}

// An event whose owner is freed by one of its own listeners stops there and says
// so, also from inside a nested invocation of the same event.
TEST(UIEventLifetime, AListenerThatFreesTheEventEndsTheInvocation) {
    struct Owner {
        UIEvent<int> changed;
    };
    // Held by pointer so that a listener can free the event while it is running.
    auto owner = std::make_unique<Owner>();
    std::vector<int> calls;
    bool nestedResult = true;
    // The outer run with 0 starts a nested run with 1, and the nested one frees the owner. Both
    // runs must then stop before the second listener, which would have added 101 and 100.
    owner->changed.AddListener([&](int depth) {
        calls.push_back(depth);
        if (depth == 0) nestedResult = owner->changed.Invoke(1);
        else owner.reset();
    });
    owner->changed.AddListener([&](int depth) { calls.push_back(100 + depth); });
    // False reports that the event died during the call. The nested result starts as true, so
    // finding false there proves that the inner run reported it too.
    EXPECT_FALSE(owner->changed.Invoke(0));
    EXPECT_FALSE(nestedResult);
    EXPECT_EQ(owner, nullptr);
    EXPECT_EQ(calls, (std::vector<int>{0, 1}));

    // A copy made and dropped while the original runs (a handler instantiating a
    // widget template, then destroying the instance) is another event: the
    // original's remaining listeners still run.
    Owner original;
    original.changed.AddListener([&](int) {
        // The copy dies when this listener returns, in the middle of the original's run, and must
        // not be taken for the end of the original.
        Owner copy = original;
        calls.push_back(7);
    });
    original.changed.AddListener([&](int) { calls.push_back(8); });
    EXPECT_TRUE(original.changed.Invoke(0));
    // The list carries on from the first half, hence the leading 0 and 1.
    EXPECT_EQ(calls, (std::vector<int>{0, 1, 7, 8}));
}

} // namespace
} // namespace uitest
