#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include "UiTestSupport.h"

namespace uitest {
namespace {

using HitTest = UiFixture;

TEST_F(HitTest, TheLaterSiblingIsOnTopUntilMovedToTheFront) {
    Image* a = Box("A", {300, 300});
    Image* b = Box("B", {300, 300});
    UISystem& ui = world.GetSystem<UISystem>();
    EXPECT_EQ(ui.Raycast(centre), b->GetObject());
    b->transform()->SetAsFirstSibling();
    EXPECT_EQ(ui.Raycast(centre), a->GetObject());
    EXPECT_EQ(ui.Raycast({10, 10}), nullptr);
}

TEST_F(HitTest, NonRaycastImagesAndNonBlockingGroupsLetThePointerThrough) {
    Image* below = Box("Below", {300, 300});
    Image* cover = Box("Cover", {300, 300});
    UISystem& ui = world.GetSystem<UISystem>();
    cover->raycastTarget = false;
    EXPECT_EQ(ui.Raycast(centre), below->GetObject());
    cover->raycastTarget = true;
    auto* group = cover->GetObject()->AddComponent<CanvasGroup>();
    group->blocksRaycasts = false;
    EXPECT_EQ(ui.Raycast(centre), below->GetObject());
    // A group's flag covers its whole subtree, however deep.
    Image* child = Box("Child", {100, 100}, {0, 0}, cover->transform());
    EXPECT_EQ(ui.Raycast(centre), below->GetObject());
    group->blocksRaycasts = true;
    EXPECT_EQ(ui.Raycast(centre), child->GetObject());
    // Alpha does not matter: an invisible blocker still blocks, as a dimming background must.
    group->alpha = 0;
    EXPECT_EQ(ui.Raycast(centre), child->GetObject());
    cover->GetObject()->SetActive(false);
    EXPECT_EQ(ui.Raycast(centre), below->GetObject());
}

TEST_F(HitTest, CanvasesNeedARaycasterAndHigherSortingOrdersWin) {
    Image* low = Box("Low", {300, 300});
    Canvas* top = CreateCanvas(world, "Top", RenderMode::ScreenSpaceOverlay, 5);
    Image* high = Box("High", {300, 300}, {0, 0}, top->transform());
    Step();
    UISystem& ui = world.GetSystem<UISystem>();
    EXPECT_EQ(ui.Raycast(centre), high->GetObject());
    top->GetComponent<GraphicRaycaster>()->SetEnabled(false);
    EXPECT_EQ(ui.Raycast(centre), low->GetObject());
}

TEST_F(HitTest, MasksClipHitsToTheirRectangle) {
    Image* view = Box("View", {200, 200});
    view->GetObject()->AddComponent<RectMask2D>();
    view->raycastTarget = false;
    Image* wide = Box("Wide", {800, 100}, {0, 0}, view->transform());
    UISystem& ui = world.GetSystem<UISystem>();
    EXPECT_EQ(ui.Raycast(centre), wide->GetObject());
    EXPECT_EQ(ui.Raycast(centre + glm::vec2(300, 0)), nullptr);
}

using EventRouting = UiFixture;

TEST_F(EventRouting, PressAndReleaseOnTheTargetClicks) {
    Image* button = Box("Button", {300, 200});
    Logged(button->GetObject(), "b");
    Tap(centre);
    EXPECT_EQ(events, (std::vector<std::string>{"b:Enter", "b:Down", "b:Up", "b:Click", "b:Exit"}));
}

TEST_F(EventRouting, SlidingOffWhileHeldExitsAndReleasesWithoutAClick) {
    Image* button = Box("Button", {300, 200});
    Logged(button->GetObject(), "b");
    Down(centre);
    Move(centre + glm::vec2(400, 0));
    EXPECT_EQ(events.back(), "b:Exit");
    Up(centre + glm::vec2(400, 0));
    EXPECT_EQ(events, (std::vector<std::string>{"b:Enter", "b:Down", "b:Exit", "b:Up"}));
}

TEST_F(EventRouting, SlidingBackOnBeforeReleaseStillClicks) {
    Image* button = Box("Button", {300, 200});
    Logged(button->GetObject(), "b");
    Down(centre);
    Move(centre + glm::vec2(400, 0));
    Move(centre + glm::vec2(20, 0));
    Up(centre + glm::vec2(20, 0));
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
    EXPECT_EQ(events, (std::vector<std::string>{"a:Enter", "a:Down", "a:Exit", "b:Enter", "a:Up", "b:Exit"}));
}

TEST_F(EventRouting, EventsBubbleToTheNearestHandlerAndStopAtTheTopMostTarget) {
    Image* panel = Box("Panel", {600, 600});
    Image* icon = Box("Icon", {100, 100}, {0, 0}, panel->transform());
    Logged(panel->GetObject(), "panel");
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
    EXPECT_TRUE(events.empty());
    group->interactable = true;
    Tap(centre);
    EXPECT_EQ(events.size(), 5u);
    EXPECT_EQ(events[3], "dialog:Click");
}

TEST_F(EventRouting, MouseClicksWhenNoFingerIsDown) {
    Image* button = Box("Button", {300, 200});
    Logged(button->GetObject(), "b");
    Input::QueueMouseMove(centre);
    Step();
    Input::QueueMouseButton(0, true);
    Step();
    Input::QueueMouseButton(0, false);
    Step();
    EXPECT_EQ(events, (std::vector<std::string>{"b:Enter", "b:Down", "b:Up", "b:Click"}));
}

TEST_F(EventRouting, ButtonsRunOnClickAndTriggersRunTheirEntriesInOrder) {
    Button* button = CreateButton(root, "Play", "PLAY", glm::vec4(1), {300, 120});
    int clicks = 0;
    button->onClick.AddListener([&] { ++clicks; });
    Tap(centre);
    EXPECT_EQ(clicks, 1);
    button->interactable = false;
    Tap(centre);
    EXPECT_EQ(clicks, 1);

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
    trigger->Add(EventTriggerType::PointerClick, counter, &Counter::Hit);
    Object* copy = world.Instantiate(*tpl, root);
    Tap(centre);
    EXPECT_EQ(copy->GetComponent<Counter>()->hits, 1);
    EXPECT_EQ(counter->hits, 0);
}

TEST_F(EventRouting, ScriptedClicksGoThroughTheEventSystem) {
    Button* button = CreateButton(root, "Play", "PLAY", glm::vec4(1), {300, 120}, {0, -300});
    int clicks = 0;
    button->onClick.AddListener([&] { ++clicks; });
    ASSERT_NE(EventSystem::Current(), nullptr);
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
    trigger->Add(EventTriggerType::PointerDown, [&](PointerEventData&) { world.DestroyImmediate(a->GetObject()); });
    // Entries after the one that destroyed the trigger went with it.
    trigger->Add(EventTriggerType::PointerDown, [&](PointerEventData&) { ++later; });
    Tap(centre);
    Tap(centre);
    EXPECT_EQ(later, 0);
    EXPECT_EQ(world.GetSystem<UISystem>().Raycast(centre), nullptr);
}

// An event whose owner is freed by one of its own listeners stops there and says
// so, also from inside a nested invocation of the same event.
TEST(UIEventLifetime, AListenerThatFreesTheEventEndsTheInvocation) {
    struct Owner {
        UIEvent<int> changed;
    };
    auto owner = std::make_unique<Owner>();
    std::vector<int> calls;
    bool nestedResult = true;
    owner->changed.AddListener([&](int depth) {
        calls.push_back(depth);
        if (depth == 0) nestedResult = owner->changed.Invoke(1);
        else owner.reset();
    });
    owner->changed.AddListener([&](int depth) { calls.push_back(100 + depth); });
    EXPECT_FALSE(owner->changed.Invoke(0));
    EXPECT_FALSE(nestedResult);
    EXPECT_EQ(owner, nullptr);
    EXPECT_EQ(calls, (std::vector<int>{0, 1}));

    // A copy made and dropped while the original runs (a handler instantiating a
    // widget template, then destroying the instance) is another event: the
    // original's remaining listeners still run.
    Owner original;
    original.changed.AddListener([&](int) {
        Owner copy = original;
        calls.push_back(7);
    });
    original.changed.AddListener([&](int) { calls.push_back(8); });
    EXPECT_TRUE(original.changed.Invoke(0));
    EXPECT_EQ(calls, (std::vector<int>{0, 1, 7, 8}));
}

} // namespace
} // namespace uitest
