// The renderer builds a frame every frame: once its lists have grown to the scene it
// must not touch the heap. This binary counts every operator new to prove it.
#include <memory>

#include <gtest/gtest.h>

#include "engine/camera/Camera.h"
#include "engine/core/Application.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/render/Draw2D.h"
#include "engine/render/Effects.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Renderer.h"

#include "support/CountingNew.h"

using namespace engine;

namespace {

// Everything the frame gathers: opaque and faded meshes, a property block, the sky,
// a light, a line, a trail, particles and an overlay list.
TEST(RenderAllocations, AWarmFrameOfEveryKindAllocatesNothing) {
    Screen::SetSize(64, 96);
    World world;
    Object* cam = world.CreateObject("Main Camera");
    cam->tag = "MainCamera";
    cam->AddComponent<Camera>();
    world.CreateObject("sky")->AddComponent<GradientBackground>();
    world.CreateObject("sun")->AddComponent<Light>();
    auto* mat = world.AddAsset(std::make_unique<Material>("m"));
    mat->SetColor("_Color", {1, 0, 0, 1});
    for (int i = 0; i < 40; ++i) {
        Object* o = world.CreateObject("o");
        o->transform()->SetPosition({static_cast<float>(i % 5) - 2.0f, 0, 5.0f + static_cast<float>(i)});
        auto* r = o->AddComponent<MeshRenderer>();
        r->mesh = Mesh::Primitive(i % 2 ? PrimitiveType::Box : PrimitiveType::Sphere);
        r->sharedMaterials.emplace_back(mat);
        if (i % 3 == 0) {
            MaterialPropertyBlock b;
            b.SetColor("_BaseColor", {0, 1, 0, 0.5f}); // faded: the transparent pass
            r->SetPropertyBlock(b);
        }
    }
    auto* line = world.CreateObject("line")->AddComponent<LineRenderer>();
    line->SetPositions({{-1, 0, 6}, {0, 1, 7}, {1, 0, 8}});
    Object* runner = world.CreateObject("runner");
    runner->AddComponent<TrailRenderer>()->time = 100.0f; // keeps every point it lays
    auto* sparks = world.CreateObject("sparks")->AddComponent<ParticleSystem>();
    sparks->transform()->SetPosition({0, 0, 8});
    sparks->startLifetime = 100.0f;
    sparks->burstCount = 30;
    DrawList2D overlay;
    overlay.vertices = {{8, 8, 0, 0}, {56, 8, 1, 0}, {56, 88, 1, 1}};
    overlay.indices = {0, 1, 2};
    overlay.batches.push_back(Batch2D{nullptr, 0, 3});
    RenderSystem& rs = world.GetSystem<RenderSystem>();
    Draw2DQueue& queue = world.GetSystem<Draw2DQueue>();

    auto frame = [&](int i) {
        if (i < 4) runner->transform()->SetPosition({0, 0, 5.0f + 0.5f * static_cast<float>(i)});
        world.Step(1.0f / 60.0f);
        queue.Add(&overlay);
        const long long before = test::Allocations();
        rs.Render();
        return test::Allocations() - before;
    };
    for (int i = 0; i < 4; ++i) frame(i);
    ASSERT_GT(test::Allocations(), 0); // zero would mean the counting new is not in use
    // The runner has laid its trail and stands still: every frame is like the last.
    long long allocations = 0;
    for (int i = 4; i < 24; ++i) allocations += frame(i);
    EXPECT_EQ(allocations, 0);
    const RenderFrame& f = rs.LastFrame();
    EXPECT_GT(f.items.size(), 30u);
    EXPECT_EQ(f.dynamicBatches.size(), 3u);
    EXPECT_EQ(f.overlayLists.size(), 1u);
    EXPECT_TRUE(f.gradient);
}

} // namespace
