#pragma once
#include <memory>

#include "engine/core/World.h"
#include "engine/render/RenderBackend.h"
#include "engine/render/RenderFrame.h"

namespace engine {

class Camera;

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
    RenderBackend& Backend() { return backend_ != nullptr ? *backend_ : *null_; }
    NullBackend& Null() { return *null_; }

    // Builds the frame for a width x height target without drawing it.
    static void BuildFrame(const World& world, const Camera* camera, int width, int height, RenderFrame& out);

    const RenderFrame& LastFrame() const { return frame_; }
    const FrameStats& LastStats() const { return stats_; }
    const RenderTotals& Totals() const { return totals_; }
    void ResetTotals() { totals_ = {}; }

private:
    std::unique_ptr<NullBackend> null_;
    RenderBackend* backend_ = nullptr;
    RenderFrame frame_;
    FrameStats stats_;
    RenderTotals totals_;
};

} // namespace engine
