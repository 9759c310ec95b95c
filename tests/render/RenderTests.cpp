/*
 * Checks rendering at three depths: the frame gathered on the CPU, the particles, trails and GPU
 * caches on their own, and real pixels from an offscreen OpenGL ES target. RenderScene holds a
 * world with a camera and turns it into a RenderFrame that tests can inspect. GlesScene extends it
 * with a context and a backend, submits that frame and reads the pixels back. Its tests are
 * skipped where no context can be created. Screen size and fog are global settings, so each
 * fixture setup writes them anew.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>

#include "engine/camera/Camera.h"
#include "engine/core/Application.h"
#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/render/Draw2D.h"
#include "engine/render/Effects.h"
#include "engine/render/GlesBackend.h"
#include "engine/render/GlesContext.h"
#include "engine/render/GpuResource.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Renderer.h"

using namespace engine;

namespace {

// A camera at the origin looking down +Z and helpers to place coloured primitives.
class RenderScene : public ::testing::Test {
protected:
    void SetUp() override {
        // The pixel tests count on this size: the centre of the view is at pixel (32, 48).
        Screen::SetSize(64, 96);
        RenderSettings::fog = true;
        RenderSettings::fogColor = {0.2f, 0.9f, 0.2f, 1.0f};
        // Fog starts at 20, so boxes placed at depth 5 keep their plain colours and can be
        // compared closely. Only something far off, such as the box at 55, takes on the fog
        // colour.
        RenderSettings::fogStartDistance = 20.0f;
        RenderSettings::fogEndDistance = 60.0f;
        Object* cam = world.CreateObject("Main Camera");
        cam->tag = "MainCamera";
        camera = cam->AddComponent<Camera>();
        camera->backgroundColor = {0, 0, 0, 1};
    }
    void TearDown() override {
        // Fog settings are static and would otherwise carry over into later tests of the same
        // process.
        RenderSettings::fogStartDistance = 110.0f;
        RenderSettings::fogEndDistance = 160.0f;
        RenderSettings::fogColor = {0.75f, 0.85f, 1.0f, 1.0f};
    }
    // The world owns the material, so the returned pointer must not be used after the world is
    // gone. Unlit is the default because it draws the given colour unchanged, which the pixel
    // checks need.
    Material* NewMaterial(const char* name, glm::vec4 color, Material::Shader shader = Material::Shader::Unlit) {
        auto* m = world.AddAsset(std::make_unique<Material>(name));
        m->SetColor("_Color", color);
        m->shader = shader;
        return m;
    }
    // Places other primitives too, through the type argument. The renderer is returned so that a
    // test can add a property block, scale the object or swap its mesh.
    MeshRenderer* Box(const char* name, glm::vec3 pos, Material* m, PrimitiveType type = PrimitiveType::Box) {
        Object* o = world.CreateObject(name);
        o->transform()->SetPosition(pos);
        auto* r = o->AddComponent<MeshRenderer>();
        r->mesh = Mesh::Primitive(type);
        r->sharedMaterials.emplace_back(m);
        return r;
    }
    const RenderFrame& Build() {
        // Gathers the scene as it stands, without stepping the world or drawing. The frame member
        // is reused, so a reference from an earlier call shows the newest frame.
        RenderSystem::BuildFrame(world, Camera::Main(), Screen::Width(), Screen::Height(), frame);
        return frame;
    }

    World world;
    Camera* camera = nullptr;
    RenderFrame frame;
};

TEST_F(RenderScene, NullBackendRecordsWhatWouldBeDrawn) {
    Material* red = NewMaterial("red", {1, 0, 0, 1});
    MeshRenderer* a = Box("A", {0, 0, 5}, red);
    Box("B", {1, 0, 6}, red);
    MeshRenderer* c = Box("C", {-1, 0, 7}, red);
    MaterialPropertyBlock block;
    // The block changes the colour of C alone; A and B share the same material and stay red.
    block.SetColor("_Color", {0, 0, 1, 1});
    c->SetPropertyBlock(block);
    Box("Hidden", {0, 0, 8}, red)->GetObject()->SetActive(false);
    Box("Behind", {0, 0, -20}, red);

    RenderSystem& rs = world.GetSystem<RenderSystem>();
    // Build is not called here: the step itself makes the render system produce the frame that the
    // null backend keeps.
    world.Step(1.0f / 60.0f);
    const RenderFrame& f = rs.Null().LastFrame();
    ASSERT_EQ(f.items.size(), 3u); // the inactive box and the one behind the camera are not drawn
    for (const DrawItem& it : f.items) {
        EXPECT_EQ(it.mesh, Mesh::Primitive(PrimitiveType::Box).get());
        EXPECT_EQ(it.material, red);
        const glm::vec4 want = it.object == c->GetObject() ? glm::vec4(0, 0, 1, 1) : glm::vec4(1, 0, 0, 1);
        EXPECT_EQ(it.color, want) << it.object->name;
        if (it.object == a->GetObject()) {
            // glm matrices are stored by column, and column 3 holds the translation.
            EXPECT_EQ(glm::vec3(it.model[3]), glm::vec3(0, 0, 5));
        }
    }
    // Same mesh and material: one instanced call whatever the colours.
    EXPECT_EQ(f.batches.size(), 1u);
    EXPECT_EQ(rs.LastStats().drawCalls, 1);
    // Three boxes of 12 triangles each.
    EXPECT_EQ(rs.LastStats().triangles, 36);
}

// Each step adds a stronger source and expects it to win: white when nothing is set, then the
// material's _Color, the block's _Color and last the block's _BaseColor. The final line shows that
// the block may be null.
TEST_F(RenderScene, ColourResolutionPrefersBlockAndBaseColour) {
    Material m("m");
    MaterialPropertyBlock b;
    EXPECT_EQ(ResolveMainColor(&m, &b), glm::vec4(1.0f)); // nothing set: white
    m.SetColor("_Color", {1, 0, 0, 1});
    EXPECT_EQ(ResolveMainColor(&m, &b), glm::vec4(1, 0, 0, 1));
    b.SetColor("_Color", {0, 1, 0, 1});
    EXPECT_EQ(ResolveMainColor(&m, &b), glm::vec4(0, 1, 0, 1));
    b.SetColor("_BaseColor", {0, 0, 1, 0.5f});
    EXPECT_EQ(ResolveMainColor(&m, &b), glm::vec4(0, 0, 1, 0.5f));
    EXPECT_EQ(ResolveColor(&m, nullptr, "_Color2"), glm::vec4(1.0f));
}

TEST_F(RenderScene, TransparentItemsAreSortedBackToFrontAfterOpaque) {
    Material* glass = NewMaterial("glass", {1, 1, 1, 0.5f});
    Material* solid = NewMaterial("solid", {1, 1, 1, 1});
    Box("near", {0, 0, 4}, glass);
    Box("far", {0, 0, 12}, glass);
    Box("mid", {0, 0, 8}, glass);
    Box("wall", {0, 0, 30}, solid);
    MeshRenderer* gone = Box("gone", {0, 1, 9}, solid);
    MaterialPropertyBlock faded;
    // Alpha 0 in the block is enough to drop the object, although its material is opaque.
    faded.SetColor("_Color", {1, 1, 1, 0});
    gone->SetPropertyBlock(faded);
    const RenderFrame& f = Build();
    ASSERT_EQ(f.items.size(), 4u); // fully faded out draws nothing
    // The wall is the farthest at depth 30 but comes first because it is opaque. The glass follows
    // at depths 12, 8 and 4, since blending needs whatever lies behind to be drawn already.
    EXPECT_EQ(f.items[0].object->name, "wall");
    EXPECT_EQ(f.items[1].object->name, "far");
    EXPECT_EQ(f.items[2].object->name, "mid");
    EXPECT_EQ(f.items[3].object->name, "near");
}

TEST_F(RenderScene, SixHundredObjectsStayWithinTheDrawCallBudget) {
    std::vector<Material*> mats;
    for (int i = 0; i < 6; ++i) mats.push_back(NewMaterial("m", {0.1f * i, 0.5f, 0.5f, 1}, Material::Shader::Lit));
    const PrimitiveType types[] = {PrimitiveType::Box, PrimitiveType::Sphere, PrimitiveType::Cylinder, PrimitiveType::Gem,
                                   PrimitiveType::Capsule};
    // Six materials and five shapes make 30 pairs with 20 objects each. One call per object would
    // take at least 500 calls, so the limit of 150 holds only if objects of the same mesh and
    // material are drawn together.
    for (int i = 0; i < 600; ++i)
        Box("o", {static_cast<float>(i % 10) - 5.0f, static_cast<float>(i % 7) - 3.0f, 5.0f + static_cast<float>(i % 60)},
            mats[static_cast<std::size_t>(i % 6)], types[i % 5]);
    const FrameStats s = CountFrame(Build());
    EXPECT_GE(s.objects, 500); // a few at the edges fall outside the view
    EXPECT_LE(s.drawCalls, 150);
}

TEST(Particles, EmitLiveAndDieWithGravity) {
    World world;
    Object* root = world.CreateObject("fx");
    auto* ps = root->AddComponent<ParticleSystem>();
    ps->playOnAwake = false;
    ps->startLifetime = 0.5f;
    // With no start speed and a point as the shape, gravity alone moves the particles.
    ps->startSpeed = 0.0f;
    ps->gravityModifier = 1.0f;
    ps->shape = ParticleSystem::Shape::Point;
    Object* child = world.CreateObject("child", root->transform());
    auto* sub = child->AddComponent<ParticleSystem>();
    sub->playOnAwake = false;
    sub->burstCount = 4;
    ps->Emit(10);
    EXPECT_EQ(ps->ParticleCount(), 10);
    ps->Simulate(0.25f);
    EXPECT_LT(ps->Particles()[0].position.y, -0.5f); // falling
    // 0.25 + 0.3 = 0.55 s is past the lifetime of 0.5 s, so all ten are gone.
    ps->Simulate(0.3f);
    EXPECT_EQ(ps->ParticleCount(), 0);

    ps->Play(); // with children
    EXPECT_TRUE(sub->IsPlaying());
    // Play only starts the child; its burst of 4 appears with the first simulated time.
    sub->Simulate(0.01f);
    EXPECT_EQ(sub->ParticleCount(), 4);
    // The stop reaches the child as well and removes its live particles, so the count falls from 4
    // to 0 at once.
    ps->Stop(true, true);
    EXPECT_FALSE(sub->IsPlaying());
    EXPECT_EQ(sub->ParticleCount(), 0);
}

TEST(Trails, PointsAgeOut) {
    World world;
    Object* o = world.CreateObject("runner");
    auto* trail = o->AddComponent<TrailRenderer>();
    trail->time = 0.1f;
    // Five frames last about 0.083 s, less than the 0.1 s lifetime, so no point has expired yet.
    // The twelve frames after that last 0.2 s, which outlives all five; at most a point at the
    // runner's own place remains.
    for (int i = 0; i < 5; ++i) {
        o->transform()->SetPosition({0, 0, static_cast<float>(i)});
        world.Step(1.0f / 60.0f);
    }
    EXPECT_EQ(trail->PositionCount(), 5);
    for (int i = 0; i < 12; ++i) world.Step(1.0f / 60.0f); // standing still past the lifetime
    EXPECT_LE(trail->PositionCount(), 1);
}

// ---- GPU caches ----------------------------------------------------------------

// A cache hears of an owner's end and frees its entry once, whoever else came and
// went in between; an owner that takes new data is a new key.
TEST(GpuCaches, EntriesAreFreedWithTheirOwnersAndNeverShared) {
    GpuCache<int> cache;
    std::vector<int> freed;
    auto free = [&](int& entry) { freed.push_back(entry); };
    // An optional keeps its value inside itself, so reset followed by emplace builds the new mesh
    // at the old address. A cache keyed by address would mistake it for the old one.
    std::optional<Mesh> slot;
    slot.emplace();
    cache[slot->gpuId] = 1;
    const std::uint64_t first = slot->gpuId.Value();
    slot.reset();
    slot.emplace(); // the same storage, so the same address
    EXPECT_NE(slot->gpuId.Value(), first);
    cache[slot->gpuId] = 2;
    EXPECT_EQ(cache.Size(), 2u);
    // Only the entry of the destroyed mesh is freed. Entry 2 stays because its owner is alive.
    cache.Collect(free);
    EXPECT_EQ(freed, std::vector<int>{1});
    EXPECT_EQ(cache.Size(), 1u);

    const Mesh copy = *slot; // a copy has its own key; the original keeps its entry
    EXPECT_NE(copy.gpuId.Value(), slot->gpuId.Value());
    Mesh other;
    const std::uint64_t before = slot->gpuId.Value();
    *slot = other; // new data: the old upload is released
    EXPECT_NE(slot->gpuId.Value(), before);
    cache.Collect(free);
    EXPECT_EQ(freed, (std::vector<int>{1, 2}));
    EXPECT_EQ(cache.Size(), 0u);
    // Nothing has ended since the last collection, so the list of freed entries must not grow.
    cache.Collect(free);
    EXPECT_EQ(freed.size(), 2u);
}

// ---- GLES offscreen ----------------------------------------------------------

class GlesScene : public RenderScene {
protected:
    void SetUp() override {
        RenderScene::SetUp();
        std::string error;
        context = GlesContext::CreateHeadless(&error);
        if (!context) GTEST_SKIP() << "no OpenGL ES 3 context can be created here: " << error;
        // Init needs the context created above, so the order matters.
        ASSERT_TRUE(backend.Init(&error)) << error;
        backend.SetTarget(&target);
    }
    void TearDown() override {
        RenderScene::TearDown();
    }
    std::vector<std::uint8_t> Render() {
        // Builds a new frame on each call, so changes made to the scene since the last one show up
        // in the pixels.
        backend.Submit(Build());
        return target.ReadPixels();
    }
    // Pixel (x, y) from the top-left of the image.
    glm::ivec4 At(const std::vector<std::uint8_t>& px, int x, int y) const {
        // Four bytes per pixel, rows from the top: with a width of 64, pixel (32, 48) starts at
        // byte (48 * 64 + 32) * 4 = 12416.
        const std::size_t i = (static_cast<std::size_t>(y) * static_cast<std::size_t>(target.Width()) + static_cast<std::size_t>(x)) * 4;
        return {px[i], px[i + 1], px[i + 2], px[i + 3]};
    }

    // Members are destroyed in reverse order, so the target and the backend go while the context
    // still exists. Moving the context below them would turn that around.
    std::unique_ptr<GlesContext> context;
    GlesBackend backend;
    OffscreenTarget target;
};

void ExpectNear(glm::ivec4 got, glm::ivec3 want, int tolerance, const char* where) {
    // Compares red, green and blue only; alpha is left out.
    for (int c = 0; c < 3; ++c) EXPECT_NEAR(got[c], want[c], tolerance) << where << " channel " << c;
}

TEST_F(GlesScene, KnownSceneHasExpectedColoursAtKnownPixels) {
    Material* sky = NewMaterial("bgGradientMat", {0, 0, 1, 1});
    // _Color is the top of the gradient and _Color2 the bottom, which the checks at rows 0 and 95
    // tell apart.
    sky->SetColor("_Color2", {1, 1, 0, 1});
    auto* bg = world.CreateObject("bgQuadGradient")->AddComponent<GradientBackground>();
    bg->material = sky;
    Box("red box", {0, 0, 5}, NewMaterial("red", {1, 0, 0, 1}));
    MeshRenderer* far = Box("far box", {0, 6.0f, 55}, NewMaterial("white", {1, 1, 1, 1}));
    far->transform()->SetLocalScale(glm::vec3(10.0f));
    const auto px = Render();
    ASSERT_EQ(target.Width(), 64);
    ASSERT_EQ(target.Height(), 96);
    ExpectNear(At(px, 32, 0), {0, 0, 255}, 8, "top of the sky");
    ExpectNear(At(px, 32, 95), {255, 255, 0}, 8, "bottom of the sky");
    ExpectNear(At(px, 32, 48), {255, 0, 0}, 4, "red box");
    // The far white box sits deep in the fog: mostly fog green, not white.
    const glm::ivec4 fogged = At(px, 32, 35);
    // If fog grows evenly from 20 to 60, depth 55 is (55 - 20) / 40 = 0.875 fogged. White then
    // becomes about 0.125 + 0.875 * 0.2 = 0.3 in red and blue, near 77, and 0.125 + 0.875 * 0.9 =
    // 0.91 in green, near 233. The bounds leave room on both sides.
    EXPECT_GT(fogged.g, 200);
    EXPECT_LT(fogged.r, 120);
    EXPECT_LT(fogged.b, 120);
}

TEST_F(GlesScene, CameraBackgroundShowsWithoutGradientAndLitBoxIsShaded) {
    camera->backgroundColor = {0.5f, 0.25f, 0.0f, 1.0f};
    Box("lit", {0, 0, 5}, NewMaterial("lit red", {1, 0, 0, 1}, Material::Shader::Lit));
    const auto px = Render();
    // 0.5 * 255 rounds to 128 and 0.25 * 255 to 64.
    ExpectNear(At(px, 2, 2), {128, 64, 0}, 3, "background");
    const glm::ivec4 box = At(px, 32, 48);
    // Shading changes how bright the red is, so only a lower bound is checked. Green stays near
    // zero because the material has none.
    EXPECT_GT(box.r, 80);
    EXPECT_LT(box.g, 10);
}

// A loading screen has widgets but no camera: its overlay must still be drawn.
TEST_F(GlesScene, OverlayDrawsInAFrameWithoutACamera) {
    camera->GetObject()->SetActive(false);
    DrawList2D list;
    const std::uint32_t green = 0xFF00FF00u; // 0xAABBGGRR
    list.vertices = {{8, 8, 0, 0, green}, {56, 8, 1, 0, green}, {56, 88, 1, 1, green}, {8, 88, 0, 1, green}};
    list.indices = {0, 1, 2, 0, 2, 3};
    // No texture, starting at index 0, six indices: the vertex colours alone give the green.
    list.batches.push_back(Batch2D{nullptr, 0, 6});
    world.GetSystem<Draw2DQueue>().Add(&list);
    // The frame is built by hand, not through Render, so that hasCamera can be checked before the
    // frame is submitted.
    RenderSystem::BuildFrame(world, Camera::Main(), Screen::Width(), Screen::Height(), frame);
    ASSERT_FALSE(frame.hasCamera);
    backend.Submit(frame);
    const auto px = target.ReadPixels();
    ExpectNear(At(px, 32, 48), {0, 255, 0}, 4, "overlay quad");
    ExpectNear(At(px, 2, 2), {0, 0, 0}, 4, "outside the quad");
}

// A flat square facing the camera, side 1, centred at (x, y) in the mesh's own space.
void FillSquare(Mesh& m, float x, float y) {
    m.vertices.clear();
    for (const glm::vec2 c : {glm::vec2(-0.5f, -0.5f), glm::vec2(0.5f, -0.5f), glm::vec2(0.5f, 0.5f), glm::vec2(-0.5f, 0.5f)})
        m.vertices.push_back({{x + c.x, y + c.y, 0.0f}, {0, 0, -1}, {0, 0}});
    m.indices = {0, 1, 2, 0, 2, 3};
    // The bounds do not follow the vertices by themselves, so they are computed again after each
    // refill.
    m.RecalculateBounds();
}

// A mesh built where a destroyed one lived (same address, same version, same index
// count) must draw its own shape, and the GPU copy of the old one must go.
TEST_F(GlesScene, NewMeshAtAReusedAddressDrawsItsOwnData) {
    MeshRenderer* r = Box("square", {0, 0, 5}, NewMaterial("red", {1, 0, 0, 1}));
    std::optional<Mesh> slot;
    // The deleter does nothing, so the renderer does not own the mesh and slot alone decides when
    // it ends.
    auto show = [&] { r->mesh = std::shared_ptr<const Mesh>(&*slot, [](const Mesh*) {}); };
    slot.emplace();
    FillSquare(*slot, 0.0f, 0.0f);
    show();
    auto px = Render();
    ExpectNear(At(px, 32, 48), {255, 0, 0}, 4, "first square, centre");
    // Row 23 is 25 pixels above the centre. The first square does not reach it, while the second,
    // moved up by 1.5, covers it and leaves the centre empty, so each square fails the other's
    // checks.
    ExpectNear(At(px, 32, 23), {0, 0, 0}, 4, "first square, above it");
    const std::size_t meshes = backend.CachedMeshes();

    // The renderer has to let go first: its pointer does not keep the mesh alive and would dangle
    // after the reset.
    r->mesh.reset();
    slot.reset();
    slot.emplace();
    FillSquare(*slot, 0.0f, 1.5f);
    show();
    px = Render();
    ExpectNear(At(px, 32, 48), {0, 0, 0}, 4, "second square, centre");
    ExpectNear(At(px, 32, 23), {255, 0, 0}, 4, "second square, above the centre");
    // The count is unchanged because one copy came and one went.
    EXPECT_EQ(backend.CachedMeshes(), meshes);

    r->mesh.reset();
    slot.reset();
    // The GPU copy is dropped while a frame is drawn, so one more frame is needed before counting.
    Render();
    EXPECT_EQ(backend.CachedMeshes(), meshes - 1);
}

TEST_F(GlesScene, NewTextureAtAReusedAddressDrawsItsOwnPixels) {
    camera->GetObject()->SetActive(false);
    std::optional<Texture2D> slot;
    auto fill = [&](std::uint32_t rgba) {
        slot.emplace();
        slot->width = slot->height = 1;
        // The lowest byte is red, so 0x0000FF gives a red texel and 0x00FF00 a green one. Alpha is
        // fixed at 255.
        slot->rgba = {static_cast<std::uint8_t>(rgba), static_cast<std::uint8_t>(rgba >> 8),
                      static_cast<std::uint8_t>(rgba >> 16), 255};
    };
    DrawList2D list;
    list.vertices = {{8, 8, 0, 0}, {56, 8, 1, 0}, {56, 88, 1, 1}, {8, 88, 0, 1}};
    list.indices = {0, 1, 2, 0, 2, 3};
    auto draw = [&] {
        // With slot empty the batch has no texture and no indices. That still submits a frame,
        // which is when the backend can drop the old texture, but draws nothing.
        list.batches = {Batch2D{slot ? &*slot : nullptr, 0, slot ? 6u : 0u}};
        world.GetSystem<Draw2DQueue>().Add(&list);
        const auto px = Render();
        // Ends the queue's frame by hand, so that the list is not still queued when the next draw
        // adds it again.
        world.GetSystem<Draw2DQueue>().EndOfFrame();
        return px;
    };
    fill(0x0000FFu);
    ExpectNear(At(draw(), 32, 48), {255, 0, 0}, 4, "first texture");
    const std::size_t textures = backend.CachedTextures();
    slot.reset();
    fill(0x00FF00u);
    ExpectNear(At(draw(), 32, 48), {0, 255, 0}, 4, "second texture");
    EXPECT_EQ(backend.CachedTextures(), textures);
    slot.reset();
    draw();
    EXPECT_EQ(backend.CachedTextures(), textures - 1);
}

TEST_F(GlesScene, ScreenshotIsAPngOfTheAskedSize) {
    Box("red box", {0, 0, 5}, NewMaterial("red", {1, 0, 0, 1}));
    // The size changes after the fixture has set 64 by 96, so the file shows that the target
    // follows the screen size at the time of rendering.
    Screen::SetSize(40, 70);
    const auto px = Render();
    const auto path = std::filesystem::temp_directory_path() / "hd_render_shot.png";
    std::string error;
    ASSERT_TRUE(WritePng(path.string(), target.Width(), target.Height(), px, &error)) << error;
    std::ifstream in(path, std::ios::binary);
    std::vector<unsigned char> head(24);
    in.read(reinterpret_cast<char*>(head.data()), 24);
    ASSERT_TRUE(in.good());
    const unsigned char sig[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    EXPECT_TRUE(std::equal(sig, sig + 8, head.begin()));
    // After the 8 signature bytes come 4 bytes of chunk length and then the chunk type, at bytes
    // 12 to 15.
    EXPECT_EQ(std::string(head.begin() + 12, head.begin() + 16), "IHDR");
    auto be32 = [&](int at) { return (head[at] << 24) | (head[at + 1] << 16) | (head[at + 2] << 8) | head[at + 3]; };
    EXPECT_EQ(be32(16), 40);
    EXPECT_EQ(be32(20), 70);
    std::filesystem::remove(path);
}

TEST_F(GlesScene, UnwritablePathIsReported) {
    std::string error;
    // 2 * 2 pixels of 4 bytes make the 16 bytes passed, so the image data is valid and the missing
    // folder is what fails. The error text must name the path.
    EXPECT_FALSE(WritePng("/nonexistent-dir/x.png", 2, 2, std::vector<std::uint8_t>(16, 255), &error));
    EXPECT_NE(error.find("/nonexistent-dir/x.png"), std::string::npos);
}

} // namespace
