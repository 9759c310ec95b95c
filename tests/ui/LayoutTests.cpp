/*
 * Checks rectangle layout by comparing world corners, centres and sizes with figures worked out by
 * hand. The fixture tests share one world-space board, place a child under it and read the getters
 * without stepping a frame; one of them runs the layout step explicitly. The canvas-scale and
 * layout-group tests build their own world and step it before reading, since scale factor and cell
 * positions are expected after a frame. In the corner arrays, index 0 is lower-left, 1 upper-left
 * and 2 upper-right.
 */
#include <gtest/gtest.h>

#include "UiTestSupport.h"

namespace uitest {
namespace {

// A world-space canvas 1000 x 500 at the origin: its local units are world units.
class LayoutTest : public ::testing::Test {
protected:
    void SetUp() override {
        canvas = CreateCanvas(world, "Board", RenderMode::WorldSpace);
        // Puts the board's edges at x = -500 and 500 and y = -250 and 250; the expected figures in
        // the fixture tests start from these.
        RectOf(canvas)->SetSizeDelta({1000.0f, 500.0f});
    }
    // The tests rely on a new child's defaults: anchors and pivot in the middle, size 100 x 100. A
    // marker at -20 therefore has its lower offset at -70.
    RectTransform* Child(const char* name = "Child") { return CreateUIObject(world, name, canvas->transform())->GetComponent<RectTransform>(); }
    World world;
    Canvas* canvas = nullptr;
};

// sizeDelta is added to the span between the anchors: it is the whole size where the anchors
// coincide, and a negative value is a margin where they are apart. The expected corners are world
// coordinates on the board.
struct AnchorCase {
    const char* what;
    glm::vec2 anchorMin, anchorMax, pivot, anchoredPosition, sizeDelta;
    glm::vec2 expectMin, expectMax;
};

TEST_F(LayoutTest, AnchorsPivotsAndOffsetsPlaceTheRectangle) {
    // Top strip, traced: the anchors span x from -500 to 500 and sizeDelta takes off 100, giving
    // -450 to 450; both y anchors lie on 250 and the pivot is the top edge, so a height of 80
    // reaches down to 170. Split anchors, traced: the quarter points span -250 to 250, and the
    // shift of 30 makes that -220 to 280.
    const AnchorCase cases[] = {
        {"centred", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {100, 50}, {-50, -25}, {50, 25}},
        {"bottom-left corner", {0, 0}, {0, 0}, {0, 0}, {10, 20}, {100, 50}, {-490, -230}, {-390, -180}},
        {"top-right corner", {1, 1}, {1, 1}, {1, 1}, {-10, -10}, {100, 50}, {390, 190}, {490, 240}},
        {"stretched with margins", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-20, -40}, {-490, -230}, {490, 230}},
        {"top strip", {0, 1}, {1, 1}, {0.5f, 1}, {0, 0}, {-100, 80}, {-450, 170}, {450, 250}},
        {"pivot at top-left", {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 1}, {0, 0}, {100, 50}, {0, -50}, {100, 0}},
        {"split anchors shifted", {0.25f, 0}, {0.75f, 1}, {0.5f, 0.5f}, {30, -10}, {0, 0}, {-220, -260}, {280, 240}},
    };
    for (const AnchorCase& c : cases) {
        RectTransform* r = Child(c.what);
        r->SetAnchors(c.anchorMin, c.anchorMax);
        r->SetPivot(c.pivot);
        r->SetSizeDelta(c.sizeDelta);
        r->SetAnchoredPosition(c.anchoredPosition);
        // Read straight after the setters, with no layout step between, so the getter itself has
        // to work from the current anchors, pivot and size.
        const auto corners = r->GetWorldCorners();
        EXPECT_NEAR(corners[0].x, c.expectMin.x, 1e-3f) << c.what;
        EXPECT_NEAR(corners[0].y, c.expectMin.y, 1e-3f) << c.what;
        EXPECT_NEAR(corners[2].x, c.expectMax.x, 1e-3f) << c.what;
        EXPECT_NEAR(corners[2].y, c.expectMax.y, 1e-3f) << c.what;
        EXPECT_NEAR(r->Width(), c.expectMax.x - c.expectMin.x, 1e-3f) << c.what;
    }
}

// With stretched anchors the offsets count from the parent's corners: -500 + 10 and -250 + 20 for
// the lower-left, 500 - 30 and 250 - 40 for the upper-right. Both corners are read after both
// calls, so a setter that disturbed the opposite edge would show.
TEST_F(LayoutTest, CornerOffsetsMoveOneEdgeEach) {
    RectTransform* r = Child();
    r->Stretch();
    r->SetOffsetMin({10, 20});
    r->SetOffsetMax({-30, -40});
    const auto c = r->GetWorldCorners();
    EXPECT_NEAR(c[0].x, -490, 1e-3f);
    EXPECT_NEAR(c[0].y, -230, 1e-3f);
    EXPECT_NEAR(c[2].x, 470, 1e-3f);
    EXPECT_NEAR(c[2].y, 210, 1e-3f);
    EXPECT_EQ(r->OffsetMin(), glm::vec2(10, 20));
    EXPECT_EQ(r->OffsetMax(), glm::vec2(-30, -40));
    // Zero offsets must give back the parent's full rectangle, with nothing left over in size or
    // position. The Rect lists the lower-left corner, then width and height.
    r->SetOffsetMin({0, 0});
    r->SetOffsetMax({0, 0});
    EXPECT_EQ(r->GetRect(), (Rect{-500, -250, 1000, 500}));
}

// The marker hangs on the upper-right corner, which moves from (500, 250) to (1000, 500), so its
// centre lands at (980, 480). The bar spans the bottom edge and must widen to 2000 although its
// sizeDelta stays 0.
TEST_F(LayoutTest, ResizingTheParentKeepsEachChildsAnchoredPosition) {
    RectTransform* marker = Child("Marker");
    marker->SetAnchors({1, 1}, {1, 1});
    marker->SetAnchoredPosition({-20, -20});
    RectTransform* bar = Child("Bar");
    bar->SetAnchors({0, 0}, {1, 0});
    bar->SetPivot({0.5f, 0});
    bar->SetSizeDelta({0, 30});
    RectOf(canvas)->SetSizeDelta({2000.0f, 1000.0f});
    EXPECT_EQ(marker->AnchoredPosition(), glm::vec2(-20, -20));
    EXPECT_NEAR(marker->WorldCenter().x, 980, 1e-3f);
    EXPECT_NEAR(marker->WorldCenter().y, 480, 1e-3f);
    EXPECT_NEAR(bar->Width(), 2000, 1e-3f);
    EXPECT_NEAR(bar->GetWorldCorners()[0].y, -500, 1e-3f);
}

// Reading a rectangle never moves it: getters answer where layout will put the
// widget, and only the layout step moves its Transform.
TEST_F(LayoutTest, GettersAnswerWhereLayoutWillPutTheWidgetWithoutMovingIt) {
    RectTransform* marker = Child("Marker");
    marker->SetAnchors({1, 1}, {1, 1});
    marker->SetAnchoredPosition({-20, -20});
    // Recorded before the resize, so the later comparison catches a getter that writes the new
    // position back.
    const glm::vec3 before = marker->transform()->LocalPosition();
    RectOf(canvas)->SetSizeDelta({2000.0f, 1000.0f});
    const RectTransform& view = *marker;
    EXPECT_EQ(view.AnchoredPosition(), glm::vec2(-20, -20));
    // Half the default size of 100 below the anchored position: -20 - 50 = -70. The same half
    // gives the top edge, 480 + 50 = 530.
    EXPECT_EQ(view.OffsetMin(), glm::vec2(-70, -70));
    EXPECT_NEAR(view.WorldCenter().x, 980, 1e-3f);
    EXPECT_NEAR(view.GetWorldCorners()[2].y, 530, 1e-3f);
    EXPECT_EQ(marker->transform()->LocalPosition(), before);
    // From here the transform has to agree with what the getters already said, and their answers
    // must not change a second time.
    world.GetSystem<UISystem>().Layout();
    EXPECT_EQ(marker->transform()->LocalPosition(), glm::vec3(980, 480, 0));
    EXPECT_NEAR(view.WorldCenter().x, 980, 1e-3f);
    EXPECT_EQ(view.AnchoredPosition(), glm::vec2(-20, -20));
}

// The link runs both ways. The anchor is the corner (-500, -250), so an anchored position of 100
// puts the transform at (-400, -150), and moving the transform to 0 reads back as (500, 250).
// Depth is no part of the anchored position and must survive the read.
TEST_F(LayoutTest, MovingTheTransformMovesTheAnchoredPosition) {
    RectTransform* r = Child();
    r->SetAnchors({0, 0}, {0, 0});
    r->SetAnchoredPosition({100, 100});
    EXPECT_EQ(r->transform()->LocalPosition(), glm::vec3(-400, -150, 0));
    r->transform()->SetLocalPosition({0, 0, 5});
    EXPECT_EQ(r->AnchoredPosition(), glm::vec2(500, 250));
    EXPECT_EQ(r->transform()->LocalPosition().z, 5);
}

TEST_F(LayoutTest, TransformScaleAndRotationApplyAroundThePivot) {
    RectTransform* r = Child();
    r->SetSizeDelta({100, 50});
    r->SetPivot({0, 0});
    r->transform()->SetLocalScale({2, 2, 1});
    auto c = r->GetWorldCorners();
    EXPECT_NEAR(c[2].x, 200, 1e-3f);
    EXPECT_NEAR(c[2].y, 100, 1e-3f);
    // Scale goes back to 1 first, otherwise the rotated figures would be doubled. A quarter turn
    // takes (x, y) to (-y, x), so the corner (100, 50) becomes (-50, 100).
    r->transform()->SetLocalScale({1, 1, 1});
    r->transform()->SetLocalEulerAngles({0, 0, 90});
    c = r->GetWorldCorners();
    EXPECT_NEAR(c[2].x, -50, 1e-3f); // the upper-right corner turned to the upper-left
    EXPECT_NEAR(c[2].y, 100, 1e-3f);
}

// The anchors are set while the template has no canvas around it, so the copy must resolve them
// against its new parent: anchor and pivot both at the upper-left put that corner at (-500, 250).
TEST_F(LayoutTest, InstantiatedCopiesKeepAnchorsUnderADifferentParent) {
    Object* tpl = world.CreateTemplate("Row");
    RectTransform* r = tpl->AddComponent<RectTransform>();
    r->SetAnchors({0, 1}, {0, 1});
    r->SetPivot({0, 1});
    r->SetSizeDelta({200, 40});
    Object* copy = world.Instantiate(*tpl, canvas->transform());
    RectTransform* cr = RectOf(copy);
    EXPECT_EQ(cr->AnchoredPosition(), glm::vec2(0, 0));
    EXPECT_NEAR(cr->GetWorldCorners()[1].x, -500, 1e-3f); // upper-left at the parent's upper-left
    EXPECT_NEAR(cr->GetWorldCorners()[1].y, 250, 1e-3f);
}

// The rows fit a reference of 1080 x 1920. Match 0 uses the width alone (540 / 1080 = 0.5), match
// 1 the height alone (2400 / 1920 = 1.25), and 0.5 the geometric mean: ratios 2 and 1 give the
// square root of 2.
TEST(CanvasScale, OverlayScalesFromTheReferenceResolution) {
    struct Case {
        int w, h;
        float match, scale;
    } cases[] = {{1080, 1920, 0, 1}, {540, 960, 0, 0.5f}, {1080, 2400, 0, 1}, {1080, 2400, 1, 1.25f}, {2160, 1920, 0.5f, 1.41421f}};
    for (const Case& c : cases) {
        Screen::SetSize(c.w, c.h);
        World world;
        Canvas* canvas = CreateCanvas(world, "C");
        canvas->matchWidthOrHeight = c.match;
        Object* top = CreateUIObject(world, "Top", canvas->transform(), {100, 100});
        RectOf(top)->SetAnchors({0.5f, 1}, {0.5f, 1});
        RectOf(top)->SetPivot({0.5f, 1});
        world.Step(1.0f / 60);
        EXPECT_NEAR(canvas->ScaleFactor(), c.scale, 1e-4f) << c.w << "x" << c.h;
        // Overlay world space is screen pixels: the top-anchored box touches the top edge.
        const auto corners = RectOf(top)->GetWorldCorners();
        EXPECT_NEAR(corners[1].y, static_cast<float>(c.h), 1e-2f);
        EXPECT_NEAR(corners[2].x - corners[1].x, 100 * c.scale, 1e-2f);
    }
    // The screen size outlives the test's worlds; without this the last row's 2160 x 1920 would
    // carry over into later tests.
    Screen::SetSize(1080, 1920);
}

TEST(LayoutGroups, GridPlacesCellsRowByRow) {
    World world;
    Canvas* canvas = CreateCanvas(world, "Board", RenderMode::WorldSpace);
    RectOf(canvas)->SetSizeDelta({400, 400});
    Object* grid = CreateUIObject(world, "Grid", canvas->transform(), {400, 400});
    auto* g = grid->AddComponent<GridLayoutGroup>();
    g->cellSize = {70, 70};
    g->spacing = {10, 10};
    // The order is left, right, top, bottom: the 20 moves cells right and the 30 moves them down.
    g->padding = RectOffset{20, 0, 30, 0};
    g->constraint = GridLayoutGroup::Constraint::FixedColumnCount;
    g->constraintCount = 3;
    std::vector<RectTransform*> cells;
    for (int i = 0; i < 5; ++i) cells.push_back(RectOf(CreateUIObject(world, "Cell", grid->transform())));
    world.Step(1.0f / 60);
    // Cell 4 is the second of row two: x = -200 + 20 + 80, top = 200 - 30 - 80.
    const auto c = cells[4]->GetWorldCorners();
    EXPECT_NEAR(c[1].x, -100, 1e-3f);
    EXPECT_NEAR(c[1].y, 90, 1e-3f);
    EXPECT_NEAR(cells[4]->Width(), 70, 1e-3f);
    // A bare field write with no call to announce it; the next step has to pick it up and resize
    // the existing cells.
    g->cellSize = {50, 50};
    world.Step(1.0f / 60);
    EXPECT_NEAR(cells[4]->Width(), 50, 1e-3f);
}

TEST(LayoutGroups, HorizontalRowIsAlignedInsideThePadding) {
    World world;
    Canvas* canvas = CreateCanvas(world, "Board", RenderMode::WorldSpace);
    RectOf(canvas)->SetSizeDelta({500, 100});
    Object* row = CreateUIObject(world, "Row", canvas->transform(), {500, 100});
    auto* h = row->AddComponent<HorizontalLayoutGroup>();
    h->spacing = 20;
    h->childAlignment = TextAnchor::MiddleCenter;
    RectTransform* a = RectOf(CreateUIObject(world, "A", row->transform(), {100, 40}));
    RectTransform* b = RectOf(CreateUIObject(world, "B", row->transform(), {60, 60}));
    world.Step(1.0f / 60);
    // Block of 180 centred in 500: starts at -90.
    EXPECT_NEAR(a->GetWorldCorners()[0].x, -90, 1e-3f);
    // A keeps its own width of 100, so B starts at -90 + 100 + 20 = 30. The heights of 40 and 60
    // differ, yet both centres sit on the row's middle line.
    EXPECT_NEAR(b->GetWorldCorners()[0].x, 30, 1e-3f);
    EXPECT_NEAR(a->WorldCenter().y, 0, 1e-3f);
    EXPECT_NEAR(b->WorldCenter().y, 0, 1e-3f);
}

} // namespace
} // namespace uitest
