// CPU cost of building and submitting one frame of a 600-object level, on the null
// backend (headless) and on GLES offscreen; draw calls and the heap allocations of a
// warm frame (the goal is none) are reported as counters.
#include <benchmark/benchmark.h>

#include <memory>

#include "engine/camera/Camera.h"
#include "engine/core/Application.h"
#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/render/GlesBackend.h"
#include "engine/render/GlesContext.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Renderer.h"

#include "support/CountingNew.h"

using namespace engine;

namespace {

void BuildLevel(World& world) {
    Screen::SetSize(540, 960);
    Object* cam = world.CreateObject("Main Camera");
    cam->tag = "MainCamera";
    cam->transform()->SetPosition({0, 6, -8});
    cam->transform()->SetEulerAngles({20, 0, 0});
    cam->AddComponent<Camera>();
    world.CreateObject("sky")->AddComponent<GradientBackground>();
    std::vector<Material*> mats;
    for (int i = 0; i < 8; ++i) {
        auto* m = world.AddAsset(std::make_unique<Material>("m"));
        m->SetColor("_Color", {0.1f * i, 0.6f, 0.9f - 0.1f * i, 1});
        mats.push_back(m);
    }
    const PrimitiveType types[] = {PrimitiveType::Box, PrimitiveType::Sphere, PrimitiveType::Cylinder,
                                   PrimitiveType::Gem, PrimitiveType::Capsule, PrimitiveType::Cone};
    for (int i = 0; i < 600; ++i) {
        Object* o = world.CreateObject("o");
        o->transform()->SetPosition({static_cast<float>(i % 9) - 4.0f, static_cast<float>(i % 3), static_cast<float>(i / 9) * 2.0f});
        auto* r = o->AddComponent<MeshRenderer>();
        r->mesh = Mesh::Primitive(types[i % 6]);
        r->sharedMaterials.emplace_back(mats[static_cast<std::size_t>(i % 8)]);
        if (i % 5 == 0) {
            MaterialPropertyBlock b;
            b.SetColor("_BaseColor", {1, 0.5f, 0.2f, 1});
            r->SetPropertyBlock(b);
        }
    }
}

// Renders frames for the benchmark loop, counting what the warm ones allocate.
void RenderFrames(benchmark::State& state, RenderSystem& rs) {
    for (int i = 0; i < 3; ++i) rs.Render(); // warm up: buffers have grown to the frame's size
    long long allocations = 0;
    long long frames = 0;
    for (auto _ : state) {
        const long long before = test::Allocations();
        rs.Render();
        allocations += test::Allocations() - before;
        ++frames;
    }
    state.counters["allocs_per_frame"] = frames > 0 ? static_cast<double>(allocations) / static_cast<double>(frames) : 0;
}

void Report(benchmark::State& state, const RenderSystem& rs) {
    state.counters["draw_calls"] = rs.LastStats().drawCalls;
    state.counters["triangles"] = rs.LastStats().triangles;
    state.counters["objects"] = rs.LastStats().objects;
}

void BM_Frame600_Null(benchmark::State& state) {
    World world;
    BuildLevel(world);
    RenderSystem& rs = world.GetSystem<RenderSystem>();
    RenderFrames(state, rs);
    Report(state, rs);
}
BENCHMARK(BM_Frame600_Null)->Unit(benchmark::kMicrosecond);

void BM_Frame600_GlesOffscreen(benchmark::State& state) {
    std::string error;
    auto ctx = GlesContext::CreateHeadless(&error);
    if (!ctx) {
        state.SkipWithError(("no OpenGL ES 3 context: " + error).c_str());
        return;
    }
    World world;
    BuildLevel(world);
    GlesBackend backend;
    OffscreenTarget target;
    if (!backend.Init(&error)) {
        state.SkipWithError(error.c_str());
        return;
    }
    backend.SetTarget(&target);
    RenderSystem& rs = world.GetSystem<RenderSystem>();
    rs.SetBackend(&backend);
    RenderFrames(state, rs); // CPU submit time; the GPU (llvmpipe) works behind it
    Report(state, rs);
    rs.SetBackend(nullptr);
}
BENCHMARK(BM_Frame600_GlesOffscreen)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
