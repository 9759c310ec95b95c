/*
 * Builds small canvases, steps the world and checks the 2D draw lists that come out: vertex
 * bounds, packed alpha, scissor rectangles, model matrices and batch counts. The tests change
 * widgets, call Step and then read the lists from UISystem, so a change needs a Step before it
 * shows. The sample screen goes further: its list is rasterised into a SoftImage, pixels are
 * compared, and WritePng saves the picture. The last test needs no world and checks when deferred
 * sprites are drawn.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "SoftRaster.h"
#include "UiTestSupport.h"
#include "engine/ui/SampleScreen.h"

// The PNG writer's code comes with the render module, which writes screenshots.
#include <stb/stb_image_write.h>

namespace uitest {

// Image rows count upwards but PNG rows run from the top, so row y goes to height - 1 - y: in a
// 1920 high image, row 0 lands in row 1919. Channels are clamped before scaling, since a value
// above 1 would not fit a byte, and the added 0.5 rounds to nearest (0.5 becomes 128). Returns
// false when the file can't be written.
bool WritePng(const SoftImage& img, const std::string& path) {
    std::vector<std::uint8_t> px(static_cast<std::size_t>(img.width * img.height * 3));
    for (int y = 0; y < img.height; ++y)
        for (int x = 0; x < img.width; ++x)
            for (int k = 0; k < 3; ++k)
                px[static_cast<std::size_t>(((img.height - 1 - y) * img.width + x) * 3 + k)] =
                    static_cast<std::uint8_t>(std::clamp(img.At(x, y)[k], 0.0f, 1.0f) * 255.0f + 0.5f);
    return stbi_write_png(path.c_str(), img.width, img.height, 3, px.data(), img.width * 3) != 0;
}

namespace {

using DrawTest = UiFixture;

// Packs the smallest x and y into x, y and the largest into z, w. A list without vertices gives
// back the inverted starting box, so tests for nothing drawn look at the vertices instead.
glm::vec4 Bounds(const DrawList2D& l) {
    glm::vec4 b(1e9f, 1e9f, -1e9f, -1e9f);
    for (const Vertex2D& v : l.vertices) b = {std::min(b.x, v.x), std::min(b.y, v.y), std::max(b.z, v.x), std::max(b.w, v.y)};
    return b;
}

TEST_F(DrawTest, CanvasesReachTheRendererQueueBeforeRender) {
    Box("A", {200, 100});
    std::size_t queued = 0;
    // Reads the queue from inside the render phase, which a check after Step could not do. Its
    // pointer must be set before the first Step because Render writes through it.
    struct Probe : WorldSystem {
        std::size_t* out = nullptr;
        void Render() override { *out = World::Get().GetSystem<Draw2DQueue>().Lists().size(); }
    };
    world.GetSystem<Probe>().out = &queued;
    Step();
    EXPECT_EQ(queued, 1u);
    const DrawList2D& l = *world.GetSystem<UISystem>().Lists().front();
    EXPECT_FALSE(l.worldSpace);
    // A 200 x 100 box centred on (540, 960) spans x 540 - 100 = 440 to 640 and y 960 - 50 = 910 to
    // 1010.
    EXPECT_EQ(Bounds(l), glm::vec4(440, 910, 640, 1010));
}

// The full bar spans x 340 to 740 and y 910 to 1010. A quarter of its 400 width is 100, so it
// covers 340 to 440 from the left and 640 to 740 from the right.
TEST_F(DrawTest, FillAmountsCutTheImage) {
    Image* bar = CreateImage(root, "Bar", "RoundedRect", glm::vec4(1), {400, 100});
    bar->type = Image::Type::Filled;
    bar->fillAmount = 0.25f;
    Step();
    glm::vec4 b = Bounds(*world.GetSystem<UISystem>().Lists().front());
    EXPECT_NEAR(b.z - b.x, 100, 1e-3f);
    EXPECT_NEAR(b.x, 340, 1e-3f);
    bar->fillOrigin = 1; // from the right
    Step();
    b = Bounds(*world.GetSystem<UISystem>().Lists().front());
    EXPECT_NEAR(b.x, 640, 1e-3f);
    bar->fillMethod = Image::FillMethod::Radial360;
    bar->fillOrigin = 2; // top, clockwise: the upper-right quarter
    Step();
    b = Bounds(*world.GetSystem<UISystem>().Lists().front());
    EXPECT_NEAR(b.x, 540, 1e-3f);
    EXPECT_NEAR(b.y, 960, 1e-3f);
    EXPECT_NEAR(b.z, 740, 1e-3f);
    EXPECT_NEAR(b.w, 1010, 1e-3f);
    // Nothing filled means no vertices, yet the canvas still has its list, so front() stays valid.
    bar->fillAmount = 0;
    Step();
    EXPECT_TRUE(world.GetSystem<UISystem>().Lists().front()->vertices.empty());
}

TEST_F(DrawTest, GroupAlphaFadesEverythingBelowIt) {
    Image* panel = Box("Panel", {300, 300});
    panel->color = {1, 1, 1, 0.8f};
    auto* g = panel->GetObject()->AddComponent<CanvasGroup>();
    g->alpha = 0.5f;
    Step();
    const DrawList2D& l = *world.GetSystem<UISystem>().Lists().front();
    // Alpha sits in the top byte of the packed colour.
    EXPECT_EQ(l.vertices.front().rgba >> 24, 102u); // 0.8 x 0.5 of 255
    g->alpha = 0;
    Step();
    EXPECT_TRUE(world.GetSystem<UISystem>().Lists().front()->vertices.empty());
}

TEST_F(DrawTest, MasksBecomeScissorRectangles) {
    Image* view = Box("View", {200, 200});
    view->GetObject()->AddComponent<RectMask2D>();
    Box("Inside", {800, 100}, {0, 0}, view->transform());
    Step();
    const DrawList2D& l = *world.GetSystem<UISystem>().Lists().front();
    // The mask's own image is drawn unclipped and its child clipped; the differing scissor state
    // keeps them in separate batches.
    ASSERT_EQ(l.batches.size(), 2u);
    EXPECT_FALSE(l.batches[0].scissor);
    EXPECT_TRUE(l.batches[1].scissor);
    // The child alone would span x 140 to 940; the scissor takes the view's 440 to 640.
    EXPECT_EQ(l.batches[1].scissorX, 440);
    EXPECT_EQ(l.batches[1].scissorW, 200);
}

TEST_F(DrawTest, WorldSpaceCanvasesCarryTheirModelMatrix) {
    Canvas* board = CreateCanvas(world, "Billboard", RenderMode::WorldSpace);
    RectOf(board)->SetSizeDelta({200, 100});
    board->transform()->SetPosition({0, 5, 10});
    board->transform()->SetLocalScale(glm::vec3(0.01f));
    Box("Plate", {200, 100}, {0, 0}, board->transform());
    Step();
    const auto& lists = world.GetSystem<UISystem>().Lists();
    // The fixture's own canvas supplies the second list, even with nothing on it.
    ASSERT_EQ(lists.size(), 2u);
    EXPECT_TRUE(lists[0]->worldSpace); // world-space lists come before overlays
    const glm::vec4 b = Bounds(*lists[0]);
    // Vertices stay in canvas units around the centre: the 0.01 scale and the position are left to
    // the model matrix, whose last column holds the translation.
    EXPECT_NEAR(b.x, -100, 1e-3f);
    EXPECT_NEAR(b.y, -50, 1e-3f);
    EXPECT_NEAR(b.z, 100, 1e-3f);
    EXPECT_NEAR(b.w, 50, 1e-3f);
    EXPECT_NEAR(lists[0]->model[3].y, 5, 1e-5f);
}

TEST_F(DrawTest, TheSampleScreenBatchesIntoFewDrawCallsAndRendersItsWidgets) {
    // With the fixture's canvas off, the sample screen's list is the only one, which the size
    // check and front() rely on.
    canvas->GetObject()->SetActive(false);
    BuildSampleScreen(world);
    Step(2);
    UISystem& ui = world.GetSystem<UISystem>();
    ASSERT_EQ(ui.Lists().size(), 1u);
    // Images share the sprite atlas, texts the font atlases: a handful of batches.
    EXPECT_LE(ui.LastStats().batches, 16);
    SoftImage img(1080, 1920, 0, 0, 0);
    img.Draw(*ui.Lists().front());
    // Takes a canvas position directly as a pixel index, so the image size has to match the screen
    // size.
    const auto px = [&](glm::vec2 p) {
        const float* c = img.At(static_cast<int>(p.x), static_cast<int>(p.y));
        return glm::vec3(c[0], c[1], c[2]);
    };
    // Play button: green at its centre-left edge (away from the label), shop orange.
    Object* play = world.Find("SampleCanvas/Panel/PlayButton");
    Object* shop = world.Find("SampleCanvas/Panel/ShopButton");
    ASSERT_NE(play, nullptr);
    ASSERT_NE(shop, nullptr);
    const glm::vec3 pc = RectOf(play)->WorldCenter(), sc = RectOf(shop)->WorldCenter();
    EXPECT_NEAR(px(glm::vec2(pc) - glm::vec2(150, 0)).g, 0.78f, 0.03f);
    EXPECT_NEAR(px(glm::vec2(sc) - glm::vec2(150, 0)).r, 0.95f, 0.03f);
    // The sky shows in the corner.
    EXPECT_NEAR(px({5, 5}).b, 0.93f, 0.02f);
    // Label glyphs are drawn: the button's middle row holds white pixels.
    int white = 0;
    for (int x = -100; x <= 100; ++x)
        if (px(glm::vec2(pc) + glm::vec2(x, 0)).r > 0.9f) ++white;
    EXPECT_GT(white, 10);
    const std::string out = std::filesystem::temp_directory_path() / "heliumdash_ui_sample.png";
    EXPECT_TRUE(WritePng(img, out));

    // The buttons work through the normal path.
    Log::SetCapture(true);
    // Emptied before the click so that an earlier message can't satisfy the check below.
    Log::ClearCaptured();
    EXPECT_TRUE(EventSystem::Current()->ScriptClick(*shop));
    Step(2);
    EXPECT_TRUE(Log::Contains("Sample: SHOP pressed"));
    Log::SetCapture(false);
}

} // namespace
} // namespace uitest

namespace {

// Costly pictures are drawn when first asked for, once, and count as known before that.
TEST(DeferredSprites, AreDrawnOnFirstAskOnlyAndListedBefore) {
    using engine::ui::Sprites;
    int drawn = 0;
    Sprites::AddDeferred("test-deferred-icon", 8, 4, [&drawn] {
        ++drawn;
        // Four bytes for each of the 8 x 4 pixels, 128 in all.
        return std::vector<std::uint8_t>(8 * 4 * 4, 200);
    });
    const std::vector<std::string> names = Sprites::Names();
    EXPECT_NE(std::find(names.begin(), names.end(), "test-deferred-icon"), names.end());
    EXPECT_EQ(drawn, 0);
    const engine::ui::Sprite* s = Sprites::Get("test-deferred-icon");
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->width, 8);
    // The same pointer and a count still at 1 show that the second request reuses the drawn
    // sprite.
    EXPECT_EQ(Sprites::Get("test-deferred-icon"), s);
    EXPECT_EQ(drawn, 1);
    // Listed once, and a later deferral of a drawn name changes nothing.
    Sprites::AddDeferred("test-deferred-icon", 8, 4, [&drawn] {
        // Would raise the count to 2 if this second callback ever ran.
        ++drawn;
        return std::vector<std::uint8_t>();
    });
    const std::vector<std::string> after = Sprites::Names();
    EXPECT_EQ(std::count(after.begin(), after.end(), "test-deferred-icon"), 1);
    EXPECT_EQ(Sprites::Get("test-deferred-icon"), s);
    EXPECT_EQ(drawn, 1);
}

} // namespace
