/*
 * Runs the application headless on a small scene and checks its exit code and the screenshot it
 * writes. HeadlessRun prepares the options and a private folder, each test adds its screenshot
 * request, and App::Run starts the scene from BoxGame. Without an OpenGL ES 3 context the cases
 * are skipped.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>

#include "engine/app/App.h"
#include "engine/camera/Camera.h"
#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/render/GlesContext.h"
#include "engine/render/Renderer.h"

using namespace engine;

namespace {

App::Game BoxGame() {
    App::Game g;
    g.start = [](World& world, const AppOptions&) {
        Object* cam = world.CreateObject("Main Camera");
        cam->tag = "MainCamera";
        cam->AddComponent<Camera>();
        Object* box = world.CreateObject("box");
        box->transform()->SetPosition({0, 0, 5});
        auto* r = box->AddComponent<MeshRenderer>();
        r->mesh = Mesh::Primitive(PrimitiveType::Box);
        return true;
    };
    return g;
}

class HeadlessRun : public ::testing::Test {
protected:
    void SetUp() override {
        std::string error;
        // This context is only a probe: the returned pointer is a temporary and is gone once the
        // condition has been evaluated, before App::Run starts.
        if (!GlesContext::CreateHeadless(&error)) GTEST_SKIP() << "no OpenGL ES 3 context can be created here: " << error;
        // One folder per test and process: CTest runs these cases side by side.
        dir = std::filesystem::temp_directory_path() /
              ("hd_render_host_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) + "_" +
               std::to_string(::getpid()));
        std::filesystem::create_directories(dir);
        options.headless = true;
        options.seedGiven = true;
        // Three frames reach a screenshot asked for at frame 2 and end before one asked for at
        // frame 10.
        options.frames = 3;
        options.dataDir = (dir / "data").string();
    }
    void TearDown() override { std::filesystem::remove_all(dir); }
    std::filesystem::path dir;
    AppOptions options;
};

TEST_F(HeadlessRun, ScreenshotAtTheAskedFrameIsWritten) {
    options.screenshotFile = (dir / "shot.png").string();
    options.screenshotFrame = 2;
    options.stats = true;
    ASSERT_EQ(App::Run(options, BoxGame()), 0);
    std::ifstream in(options.screenshotFile, std::ios::binary);
    std::vector<unsigned char> head(24);
    in.read(reinterpret_cast<char*>(head.data()), 24);
    ASSERT_TRUE(in.good());
    // PNG stores numbers with the high byte first. The width is at byte 16 and the height at byte
    // 20, so the first 24 bytes are enough.
    auto be32 = [&](int at) { return (head[at] << 24) | (head[at + 1] << 16) | (head[at + 2] << 8) | head[at + 3]; };
    EXPECT_EQ(head[1], 'P');
    EXPECT_EQ(be32(16), 1080); // headless runs lay out for the reference phone screen
    EXPECT_EQ(be32(20), 1920);
}

TEST_F(HeadlessRun, ScreenshotFrameNeverReachedFailsTheRun) {
    options.screenshotFile = (dir / "late.png").string();
    options.screenshotFrame = 10;
    EXPECT_NE(App::Run(options, BoxGame()), 0);
    EXPECT_FALSE(std::filesystem::exists(options.screenshotFile));
}

} // namespace
