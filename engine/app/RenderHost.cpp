/*
 * Ties a run's world to what draws it: the window's GLES backend, or in a headless run the null
 * backend plus an offscreen GLES backend for a requested screenshot. Install runs first so that
 * the display factory exists when a window is needed. Attach then fills the one shared state and
 * hooks the end of each frame, where frame times are gathered and the screenshot is taken. Detach
 * prints the statistics, undoes the setup and returns whether the screenshot worked; it needs the
 * world alive, since the state points into it.
 */
#include "engine/app/RenderHost.h"

#include <chrono>
#include <cstdio>

#include "engine/app/App.h"
#include "engine/app/Display.h"
#include "engine/app/GlesWindow.h"
#include "engine/core/World.h"
#include "engine/render/GlesBackend.h"
#include "engine/render/GlesContext.h"
#include "engine/render/RenderSystem.h"

namespace engine {
namespace {

// The system and window pointers are borrowed from the world and the display; the context, target
// and backend are owned here and stay empty in a windowed run.
struct HostState {
    bool attached = false;
    RenderSystem* system = nullptr;
    GlesWindow* window = nullptr;
    // Headless screenshots: an offscreen context used for the one captured frame.
    std::unique_ptr<GlesContext> context;
    std::unique_ptr<OffscreenTarget> target;
    std::unique_ptr<GlesBackend> backend;
    std::string screenshotFile;
    int screenshotFrame = 1;
    bool screenshotDone = false;
    bool failed = false;
    bool stats = false;
    int frames = 0;
    double frameMs = 0, maxFrameMs = 0;
    std::chrono::steady_clock::time_point last;
};

HostState& H() {
    static HostState state;
    return state;
}

// Does nothing in a windowed run, whose backend stays set throughout, or when no screenshot
// backend was made.
void UseGlesForNextFrame(bool on) {
    HostState& h = H();
    if (h.window != nullptr || h.backend == nullptr) return;
    h.system->SetBackend(on ? static_cast<RenderBackend*>(h.backend.get()) : nullptr);
}

void Capture() {
    HostState& h = H();
    // Set before anything can fail, so a failed capture is neither retried nor reported again by
    // Detach as a frame never reached.
    h.screenshotDone = true;
    OffscreenTarget* target = h.window != nullptr ? &h.window->Target() : h.target.get();
    if (target == nullptr || target->Width() <= 0) {
        std::fprintf(stderr, "error: no frame was drawn for --screenshot %s\n", h.screenshotFile.c_str());
        h.failed = true;
        return;
    }
    std::string error;
    if (!WritePng(h.screenshotFile, target->Width(), target->Height(), target->ReadPixels(), &error)) {
        std::fprintf(stderr, "error: %s\n", error.c_str());
        h.failed = true;
        return;
    }
    std::printf("screenshot: %s (%dx%d, frame %d)\n", h.screenshotFile.c_str(), target->Width(), target->Height(),
                h.screenshotFrame);
}

void OnFrameEnd(int frame) {
    HostState& h = H();
    const auto now = std::chrono::steady_clock::now();
    // Time between frame ends, so in a window it includes the previous frame's Present and pacing
    // sleep. The first interval starts at Attach and also covers loading the first scene.
    const double ms = std::chrono::duration<double, std::milli>(now - h.last).count();
    h.last = now;
    ++h.frames;
    h.frameMs += ms;
    h.maxFrameMs = std::max(h.maxFrameMs, ms);
    if (h.screenshotFile.empty() || h.screenshotDone) return;
    if (frame == h.screenshotFrame) {
        Capture();
        UseGlesForNextFrame(false);
    } else if (frame + 1 == h.screenshotFrame) {
        // The backend must be in place before the frame is drawn: for frame 5 it is switched on at
        // the end of frame 4 and off after the capture at the end of frame 5.
        UseGlesForNextFrame(true);
    }
}

} // namespace

void RenderHost::Install() {
    if (!DisplayFactory()) DisplayFactory() = [] { return std::unique_ptr<Display>(std::make_unique<GlesWindow>()); };
}

std::string RenderHost::Attach(World& world, const AppOptions& options, Display* display) {
    HostState& h = H();
    h = HostState{};
    h.system = &world.GetSystem<RenderSystem>();
    Draw2DQueue& lists = world.GetSystem<Draw2DQueue>();
    h.window = dynamic_cast<GlesWindow*>(display);
    h.screenshotFile = options.screenshotFile;
    h.screenshotFrame = options.screenshotFrame;
    h.stats = options.stats;
    if (h.window != nullptr) {
        h.system->SetBackend(&h.window->Backend());
    } else if (!h.screenshotFile.empty()) {
        // Headless frames go to the null backend; only the captured one is drawn.
        std::string error;
        h.context = GlesContext::CreateHeadless(&error);
        if (!h.context) return "--screenshot needs an OpenGL ES 3 context and none could be created: " + error;
        h.backend = std::make_unique<GlesBackend>();
        if (!h.backend->Init(&error)) return "--screenshot: " + error;
        h.target = std::make_unique<OffscreenTarget>();
        h.backend->SetTarget(h.target.get());
        // No frame end comes before frame 1, so the switch has to happen here.
        if (h.screenshotFrame == 1) UseGlesForNextFrame(true);
    }
    // Headless, a frame is only counted by the null backend: build none unless the
    // counts (--stats) or a captured frame (--screenshot) are asked for.
    const bool drawn = h.window != nullptr || h.stats || !h.screenshotFile.empty();
    h.system->SetBuildFrames(drawn);
    lists.SetListsWanted(drawn);
    App::OnFrameEnd.Add(&engine::OnFrameEnd);
    h.last = std::chrono::steady_clock::now();
    // Set last, so after an early error return Detach has nothing to undo.
    h.attached = true;
    return {};
}

bool RenderHost::Detach() {
    HostState& h = H();
    if (!h.attached) return true;
    App::OnFrameEnd.Remove(&engine::OnFrameEnd);
    if (!h.screenshotFile.empty() && !h.screenshotDone) {
        std::fprintf(stderr, "error: --screenshot-frame %d was never reached (the run ended after %d frames)\n",
                     h.screenshotFrame, h.frames);
        h.failed = true;
    }
    if (h.stats && h.system != nullptr) {
        const RenderTotals& t = h.system->Totals();
        const FrameStats& s = h.system->LastStats();
        // Avoids dividing by zero when no frame was drawn.
        const double n = t.frames > 0 ? t.frames : 1;
        std::printf("stats: %d frames drawn (%s backend)\n", t.frames, h.window != nullptr ? "gles3" : "null");
        std::printf("stats: draw calls %d last, %.1f average, %d max\n", s.drawCalls, static_cast<double>(t.drawCalls) / n,
                    t.maxDrawCalls);
        std::printf("stats: triangles %d last, %.0f average\n", s.triangles, static_cast<double>(t.triangles) / n);
        std::printf("stats: render CPU time %.3f ms average, %.3f ms max\n", t.cpuMs / n, t.maxCpuMs);
        std::printf("stats: CPU frame time %.3f ms average, %.3f ms max\n", h.frames > 0 ? h.frameMs / h.frames : 0.0,
                    h.maxFrameMs);
    }
    if (h.system != nullptr) {
        // The system must let go of the backend before it is destroyed below.
        h.system->SetBackend(nullptr);
        h.system->SetBuildFrames(true);
    }
    // Deleting GL objects needs their context current, so the context goes last. Resetting the
    // whole state alone would release it first, as it is declared before the other two.
    if (h.context) h.context->MakeCurrent();
    h.backend.reset();
    h.target.reset();
    h.context.reset();
    const bool ok = !h.failed;
    h = HostState{};
    return ok;
}

} // namespace engine
