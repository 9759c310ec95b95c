/*
 * Turns a world and a camera into a sorted, batched RenderFrame and hands it to the backend,
 * keeping running statistics. The builder clears the frame, copies settings and camera values into
 * it, culls meshes against the view frustum, sorts the survivors and merges equal neighbours into
 * batches; lines, trails and particles follow as dynamic geometry. The order matters: culling
 * needs the matrices, eye and forward vector already in the frame, and batching needs sorted
 * items. The frame points at meshes, materials and 2D lists it does not own, so these must live
 * until it has been drawn.
 */
#include "engine/render/RenderSystem.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <functional>
#include <utility>

#include <glm/geometric.hpp>
#include <glm/gtc/matrix_access.hpp>

#include "engine/camera/Camera.h"
#include "engine/core/Application.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/render/Effects.h"
#include "engine/render/Renderer.h"

namespace engine {

void RenderFrame::Clear() {
    // Every setting back to its default, every list emptied but kept at its size.
    auto items_ = std::move(items);
    auto batches_ = std::move(batches);
    auto dynamicVertices_ = std::move(dynamicVertices);
    auto dynamicBatches_ = std::move(dynamicBatches);
    auto worldLists_ = std::move(worldLists);
    auto overlayLists_ = std::move(overlayLists);
    *this = RenderFrame{};
    // clear() drops the elements but leaves the capacity, and the move hands that storage back. A
    // list added to RenderFrame needs the same treatment, or the reset above throws its storage
    // away.
    auto keep = [](auto& into, auto& from) {
        from.clear();
        into = std::move(from);
    };
    keep(items, items_);
    keep(batches, batches_);
    keep(dynamicVertices, dynamicVertices_);
    keep(dynamicBatches, dynamicBatches_);
    keep(worldLists, worldLists_);
    keep(overlayLists, overlayLists_);
}

// Works from the frame's lists alone, so it needs no backend. A batch is one call however many
// instances it has: three instances of a 12-triangle mesh give 1 draw call and 36 triangles.
FrameStats CountFrame(const RenderFrame& f) {
    FrameStats s;
    if (f.gradient) {
        s.drawCalls += 1;
        s.triangles += 2;
    }
    for (const DrawBatch& b : f.batches) {
        s.drawCalls += 1;
        s.triangles += static_cast<int>(f.items[b.first].mesh->TriangleCount() * b.count);
    }
    for (const DynamicBatch& d : f.dynamicBatches) {
        s.drawCalls += 1;
        s.triangles += static_cast<int>(d.vertexCount / 3);
    }
    for (const auto* lists : {&f.worldLists, &f.overlayLists})
        for (const DrawList2D* l : *lists)
            for (const Batch2D& b : l->batches) {
                if (b.indexCount == 0) continue;
                s.drawCalls += 1;
                s.triangles += static_cast<int>(b.indexCount / 3);
            }
    // Only meshes that survived culling are in items; effects and 2D lists add calls and triangles
    // but no objects.
    s.objects = static_cast<int>(f.items.size());
    return s;
}

namespace {

// Gribb-Hartmann planes of a view-projection matrix (GL clip space), normalised.
std::array<glm::vec4, 6> FrustumPlanes(const glm::mat4& vp) {
    // A point is inside the clip volume when -w <= x, y, z <= w. Each bound becomes one sum or
    // difference with the w row, giving planes whose normals point inwards.
    const glm::vec4 r0 = glm::row(vp, 0), r1 = glm::row(vp, 1), r2 = glm::row(vp, 2), r3 = glm::row(vp, 3);
    std::array<glm::vec4, 6> p{r3 + r0, r3 - r0, r3 + r1, r3 - r1, r3 + r2, r3 - r2};
    // All four components are divided by the normal's length, so that the plane equation yields a
    // distance in world units that can be compared with a radius.
    for (glm::vec4& q : p) q /= glm::length(glm::vec3(q));
    return p;
}

// Rejects a sphere only when it lies wholly behind one plane. One near a frustum corner may pass
// without being in view, which costs a draw but never loses a visible mesh.
bool SphereVisible(const std::array<glm::vec4, 6>& planes, const glm::vec3& c, float r) {
    for (const glm::vec4& p : planes)
        if (glm::dot(glm::vec3(p), c) + p.w < -r) return false;
    return true;
}

void AddMesh(const RenderFrame& frame, std::vector<DrawItem>& out, const std::array<glm::vec4, 6>& planes,
             const Renderer& r, const Mesh* mesh) {
    // Tests one renderer's mesh and appends it to out if it can be seen. The frame's eye and
    // cameraForward must be set already, since the depth below is measured from them.
    if (mesh == nullptr || mesh->indices.empty()) return;
    const glm::mat4& model = r.transform()->LocalToWorld();
    const glm::vec3 centre = glm::vec3(model * glm::vec4((mesh->boundsMin + mesh->boundsMax) * 0.5f, 1.0f));
    // The largest axis scale keeps the sphere around an unevenly scaled mesh. Bounds from -1 to 1
    // on each axis have a half diagonal of about 1.73; a scale of (1, 2, 1) makes the radius about
    // 3.46.
    const float scale = std::max({glm::length(glm::vec3(model[0])), glm::length(glm::vec3(model[1])),
                                  glm::length(glm::vec3(model[2]))});
    const float radius = glm::length(mesh->boundsMax - mesh->boundsMin) * 0.5f * scale;
    if (!SphereVisible(planes, centre, radius)) return;
    DrawItem item;
    item.mesh = mesh;
    item.material = r.sharedMaterial();
    item.object = r.GetObject();
    item.color = r.MainColor();
    item.model = model;
    if (item.material != nullptr) {
        item.shader = item.material->shader;
        item.transparent = item.material->transparent;
    }
    // Fading through the colour's alpha moves an item to the transparent pass even if its material
    // is opaque.
    if (item.color.a < 0.999f) item.transparent = true;
    if (item.color.a <= 0.0f) return; // fully faded out: nothing to see
    // Distance along the view direction, not straight-line distance to the eye, so objects on a
    // plane facing the camera share one depth.
    item.viewDepth = glm::dot(centre - frame.eye, frame.cameraForward);
    out.push_back(item);
}

// Stable and allocation-free for the handful of 2D lists a frame has.
template <class T, class Less>
void InsertionSort(std::vector<T>& v, Less less) {
    // An element moves left only while it is strictly less than its neighbour, so equal elements
    // keep their order.
    for (std::size_t i = 1; i < v.size(); ++i)
        for (std::size_t j = i; j > 0 && less(v[j], v[j - 1]); --j) std::swap(v[j], v[j - 1]);
}

} // namespace

RenderSystem::RenderSystem() : null_(std::make_unique<NullBackend>()) {}
RenderSystem::~RenderSystem() = default;

void RenderSystem::BuildFrame(World& world, const Camera* camera, int width, int height, RenderFrame& out) {
    // A local builder keeps this static call apart from any RenderSystem's lists and totals, at
    // the price of starting with empty working lists.
    FrameBuilder builder;
    builder.Build(world, camera, width, height, out);
}

void FrameBuilder::Build(World& world, const Camera* camera, int width, int height, RenderFrame& out) {
    out.Clear();
    out.width = width;
    out.height = height;
    out.fog = RenderSettings::fog;
    out.fogColor = RenderSettings::fogColor;
    out.fogStart = RenderSettings::fogStartDistance;
    out.fogEnd = RenderSettings::fogEndDistance;
    out.ambient = RenderSettings::ambientLight;
    // Screen overlays draw even without a camera (a loading screen before the level).
    if (const Draw2DQueue* q = world.FindSystem<Draw2DQueue>()) {
        // World-space lists are dropped without a camera, as there is no view to place them in.
        // The frame stores pointers to the queue's lists, not copies.
        for (const DrawList2D* l : q->Lists())
            if (l->worldSpace ? camera != nullptr : true) (l->worldSpace ? out.worldLists : out.overlayLists).push_back(l);
        auto bySort = [](const DrawList2D* a, const DrawList2D* b) { return a->sortOrder < b->sortOrder; };
        InsertionSort(out.worldLists, bySort);
        InsertionSort(out.overlayLists, bySort);
    }
    if (camera == nullptr) return;

    out.hasCamera = true;
    // The override is shared by all cameras, so it is set just for these two matrices and then
    // restored. A 1920 x 1080 target gives about 1.78; a height of 0 skips the division and leaves
    // the current override in force.
    const float savedAspect = Camera::aspectOverride;
    if (height > 0) Camera::aspectOverride = static_cast<float>(width) / static_cast<float>(height);
    out.view = camera->ViewMatrix();
    out.projection = camera->ProjectionMatrix();
    Camera::aspectOverride = savedAspect;
    const Transform* ct = camera->transform();
    out.eye = ct->Position();
    out.cameraForward = ct->Forward();
    out.cameraRight = ct->Right();
    out.cameraUp = ct->Up();
    out.clearColor = camera->clearColor;
    out.backgroundColor = camera->backgroundColor;

    // The first sky and the first light (in creation order) win.
    for (const GradientBackground* g : world.Enabled<GradientBackground>()) {
        out.gradient = true;
        out.gradientTop = g->Top();
        out.gradientBottom = g->Bottom();
        break;
    }
    for (const Light* l : world.Enabled<Light>()) {
        out.lightDirection = l->transform()->Forward();
        out.lightColor = l->color * l->intensity;
        break;
    }
    // With no enabled light this is the default direction that Clear restored. It is normalised in
    // either case.
    out.lightDirection = glm::normalize(out.lightDirection);

    const auto planes = FrustumPlanes(out.projection * out.view);
    gathered_.clear();
    for (const MeshRenderer* r : world.Enabled<MeshRenderer>()) AddMesh(out, gathered_, planes, *r, r->mesh.get());
    for (const SkinnedMeshRenderer* r : world.Enabled<SkinnedMeshRenderer>())
        AddMesh(out, gathered_, planes, *r, r->sharedMesh.get());
    SortItems(out);

    for (std::uint32_t i = 0; i < out.items.size(); ++i) {
        const DrawItem& it = out.items[i];
        // Comparing with the head of the last batch is enough because SortItems put equal opaque
        // items side by side. Items A A B A in the transparent pass become three batches, since
        // joining the last A to the first two would break the depth order.
        if (!out.batches.empty()) {
            DrawBatch& last = out.batches.back();
            const DrawItem& head = out.items[last.first];
            if (head.mesh == it.mesh && head.material == it.material && head.shader == it.shader &&
                head.transparent == it.transparent) {
                ++last.count;
                continue;
            }
        }
        out.batches.push_back({i, 1, it.transparent});
    }

    const BillboardContext ctx{out.eye, out.cameraRight, out.cameraUp, &ribbons_};
    // Runs one effect's geometry builder and records the vertices it appended as a batch. The
    // start index is taken before build() runs, and n must equal the number of vertices added; an
    // effect that adds none gets no batch.
    auto addDynamic = [&](const Component& c, DynamicKind kind, auto&& build) {
        const auto first = static_cast<std::uint32_t>(out.dynamicVertices.size());
        const std::uint32_t n = build();
        if (n == 0) return;
        // The mean vertex position stands for the whole effect when sorting, so one effect is
        // never split by depth.
        glm::vec3 centre{0.0f};
        for (std::uint32_t v = first; v < first + n; ++v) centre += out.dynamicVertices[v].position;
        centre /= static_cast<float>(n);
        out.dynamicBatches.push_back({first, n, kind, c.GetObject(), glm::dot(centre - out.eye, out.cameraForward)});
    };
    for (const LineRenderer* l : world.Enabled<LineRenderer>())
        addDynamic(*l, DynamicKind::Ribbon, [&] { return l->BuildGeometry(ctx, out.dynamicVertices); });
    for (const TrailRenderer* t : world.Enabled<TrailRenderer>())
        addDynamic(*t, DynamicKind::Ribbon, [&] { return t->BuildGeometry(ctx, out.dynamicVertices); });
    for (const ParticleSystem* p : world.Enabled<ParticleSystem>())
        addDynamic(*p, DynamicKind::Particles, [&] { return p->BuildGeometry(ctx, out.dynamicVertices); });
    // Back to front; firstVertex follows gathering order, so ties keep it.
    std::sort(out.dynamicBatches.begin(), out.dynamicBatches.end(), [](const DynamicBatch& a, const DynamicBatch& b) {
        if (a.viewDepth != b.viewDepth) return a.viewDepth > b.viewDepth;
        return a.firstVertex < b.firstVertex;
    });
}

// Opaque first, grouped so that equal queue + mesh + material + shading share one
// instanced call; then transparent from far to near. Sorting small keys and copying
// each item once is cheaper than moving the items about.
void FrameBuilder::SortItems(RenderFrame& out) {
    keys_.clear();
    for (std::uint32_t i = 0; i < gathered_.size(); ++i) {
        const DrawItem& it = gathered_[i];
        // An item without a material sorts as queue 0. The index leads back to the full item in
        // gathered_ once the keys are sorted.
        keys_.push_back({it.material ? it.material->renderQueue : 0, it.mesh, it.material, it.shader, it.viewDepth,
                         it.transparent, i});
    }
    std::sort(keys_.begin(), keys_.end(), [](const SortKey& a, const SortKey& b) {
        if (a.transparent != b.transparent) return !a.transparent;
        // Depth outranks everything here, even renderQueue, because blending depends on what is
        // already drawn. The index settles ties, which std::sort would otherwise leave in no fixed
        // order.
        if (a.transparent) {
            if (a.viewDepth != b.viewDepth) return a.viewDepth > b.viewDepth;
            return a.index < b.index;
        }
        if (a.queue != b.queue) return a.queue < b.queue;
        // std::less gives a total order for unrelated pointers, which plain < does not promise.
        // The order of the addresses means nothing; it only brings equal meshes together.
        if (a.mesh != b.mesh) return std::less<const Mesh*>()(a.mesh, b.mesh);
        if (a.material != b.material) return std::less<const Material*>()(a.material, b.material);
        if (a.shader != b.shader) return a.shader < b.shader;
        return a.index < b.index;
    });
    for (const SortKey& k : keys_) out.items.push_back(gathered_[k.index]);
}

// When there is no world or frames are switched off, the last frame, its statistics and the totals
// stay as they were.
void RenderSystem::Render() {
    World* world = World::Current();
    if (world == nullptr || !BuildsFrames()) return;
    const auto start = std::chrono::steady_clock::now();
    builder_.Build(*world, Camera::Main(), Screen::Width(), Screen::Height(), frame_);
    stats_ = Backend().Submit(frame_);
    // Set after Submit, whose result replaces the whole of stats_. The time covers both building
    // and submitting.
    stats_.cpuMs = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    ++totals_.frames;
    totals_.drawCalls += stats_.drawCalls;
    totals_.triangles += stats_.triangles;
    totals_.maxDrawCalls = std::max(totals_.maxDrawCalls, stats_.drawCalls);
    totals_.cpuMs += stats_.cpuMs;
    totals_.maxCpuMs = std::max(totals_.maxCpuMs, stats_.cpuMs);
}

} // namespace engine
