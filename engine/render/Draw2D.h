#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include <glm/mat4x4.hpp>

#include "engine/core/World.h"
#include "engine/render/GpuResource.h"

namespace engine {

// CPU-side RGBA8 image that a backend uploads on first use and again whenever
// version changes (font atlases grow, generated sprites are added), and frees when
// the image is destroyed.
struct Texture2D {
    std::string name;
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgba;
    std::uint32_t version = 1;
    bool linearFilter = true;
    GpuResourceId gpuId;
};

struct Vertex2D {
    float x = 0, y = 0;   // pixels from the bottom-left of the screen (overlay) or local units (world space)
    float u = 0, v = 0;
    std::uint32_t rgba = 0xFFFFFFFFu; // 0xAABBGGRR, straight alpha
};

struct Batch2D {
    const Texture2D* texture = nullptr; // nullptr draws untextured
    std::uint32_t firstIndex = 0;
    std::uint32_t indexCount = 0;
    bool scissor = false;
    int scissorX = 0, scissorY = 0, scissorW = 0, scissorH = 0;
};

// One canvas's widgets, ready to draw in order. Screen-overlay lists are in pixels;
// world-space lists carry the canvas's model matrix and are drawn with the camera.
struct DrawList2D {
    bool worldSpace = false;
    glm::mat4 model{1.0f};
    int sortOrder = 0;
    std::vector<Vertex2D> vertices;
    std::vector<std::uint32_t> indices;
    std::vector<Batch2D> batches;
    void Clear() {
        vertices.clear();
        indices.clear();
        batches.clear();
    }
};

// Hands the frame's 2D lists from the widget toolkit to the renderer: the toolkit
// adds them before the render phase, the renderer draws them, the queue empties at
// the end of the frame.
class Draw2DQueue : public WorldSystem {
public:
    int Order() const override { return 900; }
    void Add(const DrawList2D* list) { lists_.push_back(list); }
    // False while no renderer will read the lists (a headless run that draws
    // nothing): producers may skip building them.
    bool ListsWanted() const { return wanted_; }
    void SetListsWanted(bool on) { wanted_ = on; }
    const std::vector<const DrawList2D*>& Lists() const { return lists_; }
    void EndOfFrame() override { lists_.clear(); }

private:
    std::vector<const DrawList2D*> lists_;
    bool wanted_ = true;
};

} // namespace engine
