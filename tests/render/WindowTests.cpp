// The window's frame follows its drawable. SDL's offscreen video driver gives a real
// window with an EGL surface that never changes size, which is exactly the case of an
// X server that grants no full screen: SDL records the display's size at once, the
// surface keeps its own, and the frame must keep drawing the surface's.
#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdlib>

#include "engine/app/GlesWindow.h"
#include "engine/camera/Camera.h"
#include "engine/core/Application.h"
#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/render/RenderSystem.h"

using namespace engine;

namespace {

TEST(DrawableSize, TheSurfaceWinsAndPointerScaleComesFromSdl) {
    struct Case {
        const char* what;
        int window[2], drawable[2], surface[2];
        DrawableSize want;
    };
    const Case cases[] = {
        {"plain window", {540, 960}, {540, 960}, {540, 960}, {540, 960, 1.0f, 1.0f}},
        {"high-density screen", {540, 960}, {1080, 1920}, {1080, 1920}, {1080, 1920, 2.0f, 2.0f}},
        {"full screen granted", {1280, 1024}, {1280, 1024}, {1280, 1024}, {1280, 1024, 1.0f, 1.0f}},
        {"full screen recorded, not granted", {1280, 1024}, {1280, 1024}, {540, 960}, {540, 960, 1.0f, 1.0f}},
        {"no EGL surface to ask", {800, 600}, {800, 600}, {0, 0}, {800, 600, 1.0f, 1.0f}},
        {"no drawable size yet", {800, 600}, {0, 0}, {0, 0}, {800, 600, 1.0f, 1.0f}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ResolveDrawableSize(c.window[0], c.window[1], c.drawable[0], c.drawable[1], c.surface[0], c.surface[1]),
                  c.want)
            << c.what;
}

class OffscreenWindow : public ::testing::Test {
protected:
    void SetUp() override {
        ::setenv("SDL_VIDEODRIVER", "offscreen", 1);
        if (const std::string error = window.Open(540, 960, "window test"); !error.empty())
            GTEST_SKIP() << "no offscreen SDL window with OpenGL ES 3 here: " << error;
        Object* cam = world.CreateObject("Main Camera");
        cam->tag = "MainCamera";
        cam->AddComponent<Camera>();
        world.GetSystem<RenderSystem>().SetBackend(&window.Backend());
    }
    void TearDown() override {
        world.GetSystem<RenderSystem>().SetBackend(nullptr);
        window.Close();
        ::unsetenv("SDL_VIDEODRIVER");
    }
    void PressF11() {
        for (const Uint32 type : {SDL_KEYDOWN, SDL_KEYUP}) {
            SDL_Event e{};
            e.type = type;
            e.key.keysym.sym = SDLK_F11;
            SDL_PushEvent(&e);
        }
        ASSERT_TRUE(window.PollEvents());
    }
    // One frame as the loop draws it; the size the renderer drew at.
    glm::ivec2 Frame() {
        world.Step(1.0f / 60.0f);
        window.Present();
        const RenderFrame& f = world.GetSystem<RenderSystem>().LastFrame();
        return {f.width, f.height};
    }

    GlesWindow window;
    World world;
};

TEST_F(OffscreenWindow, FullScreenBothWaysKeepsTheFrameOnTheSurface) {
    ASSERT_TRUE(window.PollEvents());
    const glm::ivec2 surface{Screen::Width(), Screen::Height()};
    EXPECT_EQ(surface, glm::ivec2(540, 960));
    EXPECT_EQ(Frame(), surface);
    for (const char* way : {"to full screen", "back to the window"}) {
        PressF11();
        EXPECT_EQ(glm::ivec2(Screen::Width(), Screen::Height()), surface) << way;
        EXPECT_EQ(Frame(), surface) << way;
        EXPECT_EQ(glm::ivec2(window.Target().Width(), window.Target().Height()), surface) << way;
        const RenderFrame& f = world.GetSystem<RenderSystem>().LastFrame();
        // The projection's aspect is the surface's: x scale over y scale is height over width.
        EXPECT_NEAR(f.projection[1][1] / f.projection[0][0], 540.0f / 960.0f, 1e-4f) << way;
    }
}

} // namespace
