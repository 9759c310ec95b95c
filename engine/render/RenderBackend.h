#pragma once
#include <string>

#include "engine/render/RenderFrame.h"

namespace engine {

// Draws a built frame. The GLES backend draws it; the null backend keeps it so that
// headless runs and tests can see what would have been drawn.
class RenderBackend {
public:
    virtual ~RenderBackend() = default;
    virtual const char* Name() const = 0;
    // Returns the draw calls and triangles issued (cpuMs is filled by the caller).
    virtual FrameStats Submit(const RenderFrame& frame) = 0;
};

// The calls a GL backend issues for this frame: one per batch of meshes, one per
// dynamic batch, one per 2D batch, one for the sky gradient.
FrameStats CountFrame(const RenderFrame& frame);

class NullBackend : public RenderBackend {
public:
    const char* Name() const override { return "null"; }
    FrameStats Submit(const RenderFrame& frame) override {
        last_ = frame;
        ++frames_;
        return CountFrame(frame);
    }
    // The last frame's draw list.
    const RenderFrame& LastFrame() const { return last_; }
    int FramesSubmitted() const { return frames_; }

private:
    RenderFrame last_;
    int frames_ = 0;
};

} // namespace engine
