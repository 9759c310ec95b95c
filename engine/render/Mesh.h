#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "engine/render/GpuResource.h"

namespace engine {

struct MeshVertex {
    glm::vec3 position{0.0f};
    glm::vec3 normal{0.0f, 1.0f, 0.0f};
    glm::vec2 uv{0.0f};
};

enum class PrimitiveType { Box, Sphere, Cylinder, Capsule, Cone, Quad, Plane, Gem };

// Triangle geometry shared by renderers. A backend uploads it on first use and again
// whenever version changes, and frees its copy when the mesh is destroyed.
class Mesh {
public:
    std::string name;
    std::vector<MeshVertex> vertices;
    std::vector<std::uint32_t> indices;
    std::uint32_t version = 1;
    GpuResourceId gpuId;
    glm::vec3 boundsMin{0.0f};
    glm::vec3 boundsMax{0.0f};

    std::size_t TriangleCount() const { return indices.size() / 3; }
    void RecalculateBounds();

    // One shared instance per primitive, sized like the phone engine's primitives:
    // unit box, sphere of diameter 1, cylinder and capsule 2 high with diameter 1,
    // cone 1 high, quad 1 x 1 in the XY plane facing -Z, plane 10 x 10 in XZ facing +Y,
    // and a faceted gem about 1 across with flat facets that catch the light.
    static std::shared_ptr<const Mesh> Primitive(PrimitiveType type);
    static std::shared_ptr<Mesh> Build(PrimitiveType type);
};

const char* PrimitiveName(PrimitiveType type);

} // namespace engine
