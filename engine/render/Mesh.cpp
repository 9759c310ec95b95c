/*
 * Builds the primitive meshes in code and shares one copy of each. Primitive calls Build the first
 * time a type is asked for; Build picks a shape, lets the helpers append vertices and indices, and
 * computes the bounds last. Each helper offsets its indices by the vertices already present, so
 * parts such as a cylinder's side and caps can be added to one mesh in turn.
 */
#include "engine/render/Mesh.h"

#include <array>
#include <cmath>

#include <glm/geometric.hpp>

namespace engine {
namespace {

constexpr float kPi = 3.14159265358979f;

// Corners go around the edge from a to d and are split along the a-c diagonal. The four vertices
// belong to this quad alone, so neighbouring faces keep their own normals and the edges stay hard.
void AddQuad(Mesh& m, glm::vec3 a, glm::vec3 b, glm::vec3 c, glm::vec3 d, glm::vec3 n) {
    const auto base = static_cast<std::uint32_t>(m.vertices.size());
    m.vertices.push_back({a, n, {0, 0}});
    m.vertices.push_back({b, n, {1, 0}});
    m.vertices.push_back({c, n, {1, 1}});
    m.vertices.push_back({d, n, {0, 1}});
    m.indices.insert(m.indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
}

// The outward hint only picks the sign of the normal; the order of the indices stays a, b, c. The
// points must not lie on one line, as the cross product would then have no direction to normalize.
void AddFlatTriangle(Mesh& m, glm::vec3 a, glm::vec3 b, glm::vec3 c, glm::vec3 outward) {
    glm::vec3 n = glm::normalize(glm::cross(b - a, c - a));
    if (glm::dot(n, outward) < 0) n = -n;
    const auto base = static_cast<std::uint32_t>(m.vertices.size());
    m.vertices.push_back({a, n, {0, 0}});
    m.vertices.push_back({b, n, {1, 0}});
    m.vertices.push_back({c, n, {0.5f, 1}});
    m.indices.insert(m.indices.end(), {base, base + 1, base + 2});
}

void BuildBox(Mesh& m) {
    const float h = 0.5f;
    AddQuad(m, {-h, -h, -h}, {h, -h, -h}, {h, h, -h}, {-h, h, -h}, {0, 0, -1});
    AddQuad(m, {h, -h, h}, {-h, -h, h}, {-h, h, h}, {h, h, h}, {0, 0, 1});
    AddQuad(m, {-h, -h, h}, {-h, -h, -h}, {-h, h, -h}, {-h, h, h}, {-1, 0, 0});
    AddQuad(m, {h, -h, -h}, {h, -h, h}, {h, h, h}, {h, h, -h}, {1, 0, 0});
    AddQuad(m, {-h, h, -h}, {h, h, -h}, {h, h, h}, {-h, h, h}, {0, 1, 0});
    AddQuad(m, {-h, -h, h}, {h, -h, h}, {h, -h, -h}, {-h, -h, -h}, {0, -1, 0});
}

// A sphere-like surface of revolution: rings from the south pole to the north pole,
// each ring's radius and height given by profile(t), t in [0, 1].
template <class Profile>
void BuildRevolution(Mesh& m, int rings, int segments, Profile profile) {
    const auto base = static_cast<std::uint32_t>(m.vertices.size());
    for (int r = 0; r <= rings; ++r) {
        const float t = static_cast<float>(r) / static_cast<float>(rings);
        const auto [radius, y, nr, ny] = profile(t);
        // The first and last vertex of a ring share a position but not a texture coordinate: u is
        // 0 on one and 1 on the other. Without the extra vertex the last segment would run the
        // texture backwards.
        for (int s = 0; s <= segments; ++s) {
            const float a = 2.0f * kPi * static_cast<float>(s) / static_cast<float>(segments);
            const float cx = std::cos(a), sz = std::sin(a);
            glm::vec3 n{nr * cx, ny, nr * sz};
            // Leaves a near-zero normal alone, since normalizing it would divide by almost
            // nothing.
            if (glm::length(n) > 1e-6f) n = glm::normalize(n);
            m.vertices.push_back({{radius * cx, y, radius * sz}, n, {static_cast<float>(s) / segments, t}});
        }
    }
    const auto stride = static_cast<std::uint32_t>(segments + 1);
    for (int r = 0; r < rings; ++r)
        for (int s = 0; s < segments; ++s) {
            // i0 and i1 are the same segment on neighbouring rings. With 24 segments the stride is
            // 25, so ring 1, segment 2 gives i0 = 27 and i1 = 52, and the triangles 27, 52, 28 and
            // 28, 52, 53.
            const std::uint32_t i0 = base + static_cast<std::uint32_t>(r) * stride + static_cast<std::uint32_t>(s);
            const std::uint32_t i1 = i0 + stride;
            m.indices.insert(m.indices.end(), {i0, i1, i0 + 1, i0 + 1, i1, i1 + 1});
        }
}

// A fan around a centre vertex, facing up or down as ny says. It has its own rim vertices, so a
// cap does not share normals with the side it closes.
void AddDisc(Mesh& m, float y, float radius, int segments, float ny) {
    const auto centre = static_cast<std::uint32_t>(m.vertices.size());
    m.vertices.push_back({{0, y, 0}, {0, ny, 0}, {0.5f, 0.5f}});
    for (int s = 0; s <= segments; ++s) {
        const float a = 2.0f * kPi * static_cast<float>(s) / static_cast<float>(segments);
        m.vertices.push_back({{radius * std::cos(a), y, radius * std::sin(a)},
                              {0, ny, 0},
                              {0.5f + 0.5f * std::cos(a), 0.5f + 0.5f * std::sin(a)}});
    }
    for (int s = 0; s < segments; ++s)
        m.indices.insert(m.indices.end(), {centre, centre + 1 + static_cast<std::uint32_t>(s), centre + 2 + static_cast<std::uint32_t>(s)});
}

// One profile sample for BuildRevolution. nr and ny are the radial and vertical parts of the
// normal and need not have unit length. The fields are unpacked by position, so their order
// matters.
struct Ring {
    float radius, y, nr, ny;
};

void BuildGem(Mesh& m) {
    // A brilliant-cut outline: a table on top, a crown ring, a girdle and a pointed
    // pavilion below, every facet flat.
    constexpr int kSides = 8;
    const float tableR = 0.28f, tableY = 0.32f, girdleR = 0.5f, girdleY = 0.1f, tipY = -0.5f;
    const glm::vec3 centre{0, 0, 0};
    std::array<glm::vec3, kSides> table{}, girdle{};
    for (int i = 0; i < kSides; ++i) {
        const float a = 2.0f * kPi * static_cast<float>(i) / kSides;
        // The table is turned by half a step, 22.5 degrees for 8 sides, so each table corner sits
        // between two girdle corners and the crown divides into triangles.
        const float b = a + kPi / kSides;
        table[static_cast<std::size_t>(i)] = {tableR * std::cos(b), tableY, tableR * std::sin(b)};
        girdle[static_cast<std::size_t>(i)] = {girdleR * std::cos(a), girdleY, girdleR * std::sin(a)};
    }
    const glm::vec3 top{0, tableY, 0}, tip{0, tipY, 0};
    for (int i = 0; i < kSides; ++i) {
        // The modulo joins the last side to the first: for i = 7, n is 0.
        const auto k = static_cast<std::size_t>(i), n = static_cast<std::size_t>((i + 1) % kSides);
        AddFlatTriangle(m, top, table[k], table[n], {0, 1, 0});
        AddFlatTriangle(m, girdle[k], girdle[n], table[k], table[k] - centre);
        AddFlatTriangle(m, table[k], girdle[n], table[n], table[n] - centre);
        // The hint is the middle of the girdle edge moved down from y = 0.1 to -0.1, so it points
        // out and down like the facet.
        AddFlatTriangle(m, girdle[k], tip, girdle[n], (girdle[k] + girdle[n]) * 0.5f - glm::vec3(0, 0.2f, 0));
    }
}

} // namespace

// Bounds do not follow later edits to the vertices, so call this again after changing positions.
// An empty mesh gets a zero box.
void Mesh::RecalculateBounds() {
    if (vertices.empty()) {
        boundsMin = boundsMax = glm::vec3(0.0f);
        return;
    }
    // Starts from a real vertex, not from zero, which would stretch the box to the origin for a
    // mesh that lies away from it.
    boundsMin = boundsMax = vertices[0].position;
    for (const MeshVertex& v : vertices) {
        boundsMin = glm::min(boundsMin, v.position);
        boundsMax = glm::max(boundsMax, v.position);
    }
}

const char* PrimitiveName(PrimitiveType type) {
    switch (type) {
    case PrimitiveType::Box: return "Cube";
    case PrimitiveType::Sphere: return "Sphere";
    case PrimitiveType::Cylinder: return "Cylinder";
    case PrimitiveType::Capsule: return "Capsule";
    case PrimitiveType::Cone: return "Cone";
    case PrimitiveType::Quad: return "Quad";
    case PrimitiveType::Plane: return "Plane";
    case PrimitiveType::Gem: return "Gem";
    }
    // Reached only for a value outside the enumerators above; Build then returns a mesh without
    // vertices.
    return "Mesh";
}

std::shared_ptr<Mesh> Mesh::Build(PrimitiveType type) {
    auto m = std::make_shared<Mesh>();
    m->name = PrimitiveName(type);
    constexpr int kSeg = 24;
    switch (type) {
    case PrimitiveType::Box: BuildBox(*m); break;
    case PrimitiveType::Sphere:
        BuildRevolution(*m, 12, kSeg, [](float t) {
            // The angle runs from -90 to 90 degrees. At t = 0.5 it is 0, which gives the full
            // radius of 0.5 at height 0.
            const float phi = -kPi / 2 + kPi * t;
            return Ring{0.5f * std::cos(phi), 0.5f * std::sin(phi), std::cos(phi), std::sin(phi)};
        });
        break;
    case PrimitiveType::Cylinder:
        BuildRevolution(*m, 1, kSeg, [](float t) { return Ring{0.5f, -1.0f + 2.0f * t, 1.0f, 0.0f}; });
        AddDisc(*m, 1.0f, 0.5f, kSeg, 1.0f);
        AddDisc(*m, -1.0f, 0.5f, kSeg, -1.0f);
        break;
    case PrimitiveType::Capsule:
        // Hemisphere, straight middle, hemisphere: 2 high in all.
        BuildRevolution(*m, 14, kSeg, [](float t) {
            // Of the 14 rings, 6 go to each hemisphere and 2 to the middle. Heights meet at the
            // joins: the lower half ends at y = -0.5, where the middle starts, and t = 0.5 gives y
            // = 0.
            if (t < 6.0f / 14.0f) {
                const float phi = -kPi / 2 + (kPi / 2) * (t / (6.0f / 14.0f));
                return Ring{0.5f * std::cos(phi), -0.5f + 0.5f * std::sin(phi), std::cos(phi), std::sin(phi)};
            }
            if (t > 8.0f / 14.0f) {
                const float phi = (kPi / 2) * ((t - 8.0f / 14.0f) / (6.0f / 14.0f));
                return Ring{0.5f * std::cos(phi), 0.5f + 0.5f * std::sin(phi), std::cos(phi), std::sin(phi)};
            }
            return Ring{0.5f, -0.5f + (t - 6.0f / 14.0f) / (2.0f / 14.0f), 1.0f, 0.0f};
        });
        break;
    case PrimitiveType::Cone:
        // The side moves in by 0.5 while it rises by 1, so a normal of 1 outward and 0.5 up is at
        // right angles to it. The base sits at y = 0, not centred on the origin.
        BuildRevolution(*m, 1, kSeg, [](float t) { return Ring{0.5f * (1.0f - t), t, 1.0f, 0.5f}; });
        AddDisc(*m, 0.0f, 0.5f, kSeg, -1.0f);
        break;
    case PrimitiveType::Quad: AddQuad(*m, {-0.5f, -0.5f, 0}, {0.5f, -0.5f, 0}, {0.5f, 0.5f, 0}, {-0.5f, 0.5f, 0}, {0, 0, -1}); break;
    case PrimitiveType::Plane: AddQuad(*m, {-5, 0, -5}, {-5, 0, 5}, {5, 0, 5}, {5, 0, -5}, {0, 1, 0}); break;
    case PrimitiveType::Gem: BuildGem(*m); break;
    }
    m->RecalculateBounds();
    return m;
}

// Callers share one mesh for each type, hence the const. The type's value is the index into the 8
// slots, so a new primitive needs a larger array as well as a case in Build.
std::shared_ptr<const Mesh> Mesh::Primitive(PrimitiveType type) {
    static std::array<std::shared_ptr<const Mesh>, 8> cache;
    auto& slot = cache[static_cast<std::size_t>(type)];
    if (!slot) slot = Build(type);
    return slot;
}

} // namespace engine
