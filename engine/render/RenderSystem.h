#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/World.h"
#include "engine/render/Effects.h"
#include "engine/render/RenderBackend.h"
#include "engine/render/RenderFrame.h"

namespace engine {

class Camera;

// Turns the world into a RenderFrame. It keeps its working lists (and the frame's
// own, which it clears but never frees) from one frame to the next, so that a frame
// like the last one allocates nothing.
class FrameBuilder {
public:
    void Build(World& world, const Camera* camera, int width, int height, RenderFrame& out);

private:
    // What the opaque pass sorts by, small enough to sort in place of the items.
    struct SortKey {
        int queue;
        const Mesh* mesh;
        const Material* material;
        Material::Shader shader;
        float viewDepth;
        bool transparent;
        std::uint32_t index; // gathering order: ties keep it
    };
    void SortItems(RenderFrame& out);

    std::vector<DrawItem> gathered_;
    std::vector<SortKey> keys_;
    RibbonScratch ribbons_;
};

// Running totals over the frames drawn since the last reset.
struct RenderTotals {
    int frames = 0;
    long long drawCalls = 0;
    long long triangles = 0;
    int maxDrawCalls = 0;
    double cpuMs = 0.0;
    double maxCpuMs = 0.0;
};

// Draws the world through Camera::Main() in the render phase: gathers renderers,
// effects and the 2D lists into a RenderFrame, batches it and hands it to the
// backend. Without a backend set it uses its own null backend.
class RenderSystem : public WorldSystem {
public:
    RenderSystem();
    ~RenderSystem() override;

    int Order() const override { return 1000; }
    void Render() override;

    // Not owned; nullptr goes back to the null backend.
    void SetBackend(RenderBackend* backend) { backend_ = backend; }
    // Off while nothing will look at a frame (a headless run without --stats or
    // --screenshot): the null backend would only count it, and building one costs
    // a third of a headless frame. A backend set explicitly is always drawn to.
    void SetBuildFrames(bool on) { buildFrames_ = on; }
    bool BuildsFrames() const { return buildFrames_ || backend_ != nullptr; }
    RenderBackend& Backend() { return backend_ != nullptr ? *backend_ : *null_; }
    NullBackend& Null() { return *null_; }

    // Builds the frame for a width x height target without drawing it.
    static void BuildFrame(World& world, const Camera* camera, int width, int height, RenderFrame& out);

    const RenderFrame& LastFrame() const { return frame_; }
    const FrameStats& LastStats() const { return stats_; }
    const RenderTotals& Totals() const { return totals_; }
    void ResetTotals() { totals_ = {}; }

private:
    std::unique_ptr<NullBackend> null_;
    RenderBackend* backend_ = nullptr;
    bool buildFrames_ = true;
    FrameBuilder builder_;
    RenderFrame frame_;
    FrameStats stats_;
    RenderTotals totals_;
};

} // namespace engine
