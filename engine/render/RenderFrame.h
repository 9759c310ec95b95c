#pragma once
#include <cstdint>
#include <vector>

#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "engine/render/Draw2D.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"

namespace engine {

class Object;

// One mesh the frame draws: what a null backend records and a GL backend instances.
struct DrawItem {
    const Mesh* mesh = nullptr;
    const Material* material = nullptr; // may be null: white, lit
    const Object* object = nullptr;
    glm::vec4 color{1.0f};
    glm::mat4 model{1.0f};
    Material::Shader shader = Material::Shader::Lit;
    bool transparent = false;
    float viewDepth = 0.0f; // along the camera's forward axis
};

// Consecutive items drawn in one call (same mesh, material, shading and pass).
struct DrawBatch {
    std::uint32_t first = 0;
    std::uint32_t count = 0;
    bool transparent = false;
};

// Camera-facing geometry built on the CPU: lines, trails, particles.
struct DynamicVertex {
    glm::vec3 position{0.0f};
    glm::vec2 uv{0.0f};
    glm::vec4 color{1.0f};
};

enum class DynamicKind { Ribbon, Particles };

struct DynamicBatch {
    std::uint32_t firstVertex = 0;
    std::uint32_t vertexCount = 0; // a triangle list
    DynamicKind kind = DynamicKind::Ribbon;
    const Object* object = nullptr;
    float viewDepth = 0.0f;
};

// Everything a backend needs to draw one frame, in drawing order:
// clear, sky gradient, opaque batches, transparent batches and dynamic geometry back
// to front, world-space 2D lists, screen-overlay 2D lists.
struct RenderFrame {
    int width = 0;
    int height = 0;
    bool hasCamera = false;
    glm::mat4 view{1.0f};
    glm::mat4 projection{1.0f};
    glm::vec3 eye{0.0f};
    glm::vec3 cameraForward{0.0f, 0.0f, 1.0f};
    glm::vec3 cameraRight{1.0f, 0.0f, 0.0f};
    glm::vec3 cameraUp{0.0f, 1.0f, 0.0f};
    bool clearColor = true;
    glm::vec4 backgroundColor{0.0f, 0.0f, 0.0f, 1.0f};

    bool gradient = false;
    glm::vec4 gradientTop{1.0f};
    glm::vec4 gradientBottom{1.0f};

    bool fog = false;
    glm::vec4 fogColor{1.0f};
    float fogStart = 0.0f;
    float fogEnd = 1.0f;
    glm::vec4 ambient{0.5f};
    glm::vec3 lightDirection{0.3f, -0.8f, 0.5f}; // the way the light travels
    glm::vec4 lightColor{1.0f};

    std::vector<DrawItem> items;
    std::vector<DrawBatch> batches;
    std::vector<DynamicVertex> dynamicVertices;
    std::vector<DynamicBatch> dynamicBatches;
    std::vector<const DrawList2D*> worldLists;
    std::vector<const DrawList2D*> overlayLists;

    void Clear();
};

struct FrameStats {
    int drawCalls = 0;
    int triangles = 0;
    int objects = 0;      // mesh items submitted
    double cpuMs = 0.0;   // building and submitting the frame on the CPU
};

} // namespace engine
