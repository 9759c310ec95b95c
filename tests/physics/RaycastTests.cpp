/*
 * Checks ray and point queries against colliders placed by hand, with expected distances worked
 * out from their positions and sizes. The Raycasts fixture owns the world and its Box helper makes
 * unit cubes, so a cube's near face is 0.5 before its centre. RaycastShapes reuses that fixture
 * for a table of boxes, spheres and capsules. Most queries run without a world step first, so they
 * depend on colliders being found where their transforms are now.
 */
#include <array>

#include <gtest/gtest.h>

#include "PhysicsTestSupport.h"
#include "engine/physics/Physics2D.h"

using namespace physics_test;
using engine::Object;
using engine::Physics;
using engine::RaycastHit;

namespace {

class Raycasts : public ::testing::Test {
protected:
    engine::World world;

    Object* Box(const std::string& name, glm::vec3 pos, const std::string& tag = "Untagged", int layer = 0,
                bool trigger = false) {
        Object* o = MakeBox(world, name, pos, {1, 1, 1}, trigger);
        o->tag = tag;
        o->layer = layer;
        return o;
    }
};

TEST_F(Raycasts, HitsComeNearestFirstAndTheBufferKeepsTheNearest) {
    // Created far to near, so the order cannot come from creation.
    for (int i = 6; i >= 1; --i) Box("B" + std::to_string(i), {0, -2.0f * i, 0}, i == 4 ? "Ground" : "Untagged");
    // Six boxes lie on the ray but only three fit, so the return value is the number stored, not
    // the number crossed.
    std::array<RaycastHit, 3> hits;
    const int n = Physics::Raycast({0, 0, 0}, {0, -1, 0}, 100.0f, hits);
    ASSERT_EQ(n, 3);
    EXPECT_EQ(hits[0].GetObject()->name, "B1");
    EXPECT_EQ(hits[1].GetObject()->name, "B2");
    EXPECT_EQ(hits[2].GetObject()->name, "B3");
    // B1 is centred at y = -2 and reaches up to -1.5; B3 is centred at -6 and reaches up to -5.5.
    EXPECT_NEAR(hits[0].distance, 1.5f, 1e-4f);
    EXPECT_NEAR(hits[2].distance, 5.5f, 1e-4f);
    EXPECT_NEAR(hits[0].point.y, -1.5f, 1e-4f);
    EXPECT_NEAR(hits[0].normal.y, 1.0f, 1e-5f);

    std::array<RaycastHit, 20> many;
    ASSERT_EQ(Physics::Raycast({0, 0, 0}, {0, -1, 0}, 100.0f, many), 6);
    int ground = -1;
    for (int i = 0; i < 6; ++i)
        if (many[i].GetObject()->CompareTag("Ground")) ground = i;
    // B4 carries the tag and is the fourth box along the ray, which is index 3.
    EXPECT_EQ(ground, 3);
    for (int i = 1; i < 6; ++i) EXPECT_LT(many[i - 1].distance, many[i].distance);
}

TEST_F(Raycasts, MaxDistanceLayersAndTriggersFilter) {
    Box("Near", {0, 0, 3});
    Box("Layered", {0, 0, 6}, "Untagged", 5);
    Box("Trigger", {0, 0, 9}, "Untagged", 0, true);
    std::array<RaycastHit, 5> hits;
    // Near spans z 2.5 to 3.5, so a ray of 2.4 falls short and one of exactly 2.5 counts as a hit:
    // the limit is inclusive.
    EXPECT_EQ(Physics::Raycast({0, 0, 0}, {0, 0, 1}, 2.4f, hits), 0);
    EXPECT_EQ(Physics::Raycast({0, 0, 0}, {0, 0, 1}, 2.5f, hits), 1);
    EXPECT_EQ(Physics::Raycast({0, 0, 0}, {0, 0, 1}, 50.0f, hits), 3);
    // The mask has one bit per layer. 1 << 5 lets through layer 5 alone, so Near, on layer 0, no
    // longer comes first.
    ASSERT_EQ(Physics::Raycast({0, 0, 0}, {0, 0, 1}, 50.0f, hits, 1 << 5), 1);
    EXPECT_EQ(hits[0].GetObject()->name, "Layered");
    EXPECT_EQ(Physics::Raycast({0, 0, 0}, {0, 0, 1}, 50.0f, hits, engine::kAllLayers,
                               engine::QueryTriggerInteraction::Ignore),
              2);
}

TEST_F(Raycasts, ARayStartingInsideAColliderDoesNotHitIt) {
    Box("Around", {0, 0, 0});
    Box("Ahead", {0, 0, 5});
    RaycastHit hit;
    // Around spans z -0.5 to 0.5 and holds the origin. The ray leaves through its far face without
    // reporting it and goes on to Ahead at 4.5.
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit));
    EXPECT_EQ(hit.GetObject()->name, "Ahead");
    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 0, 0}, hit)); // no direction, no hit
}

struct ShapeCase {
    const char* name;
    int kind; // 0 box, 1 sphere, 2 capsule
    glm::vec3 position;
    glm::vec3 euler;
    glm::vec3 scale;
    float expectedDistance;
    glm::vec3 expectedNormal;
};

class RaycastShapes : public Raycasts, public ::testing::WithParamInterface<ShapeCase> {};

TEST_P(RaycastShapes, DistanceAndNormalMatchTheVolume) {
    const ShapeCase& c = GetParam();
    Object* o = world.CreateObject(c.name);
    o->transform()->SetPosition(c.position);
    o->transform()->SetEulerAngles(c.euler);
    o->transform()->SetLocalScale(c.scale);
    // A size of 2 means 1 to each side, so the near face is at 10 - 1 = 9. Scaling z by 3 makes
    // that 10 - 3 = 7.
    if (c.kind == 0) o->AddComponent<engine::BoxCollider>()->size = {2, 2, 2};
    if (c.kind == 1) o->AddComponent<engine::SphereCollider>()->radius = 1.0f;
    if (c.kind == 2) {
        auto* cap = o->AddComponent<engine::CapsuleCollider>();
        // The height includes the rounded ends. Across its length the capsule reaches 0.5 (10 -
        // 0.5 = 9.5), along it 1.5 (10 - 1.5 = 8.5).
        cap->radius = 0.5f;
        cap->height = 3.0f;
        cap->direction = 0; // along x
    }
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit));
    EXPECT_NEAR(hit.distance, c.expectedDistance, 1e-3f);
    EXPECT_NEAR(hit.normal.x, c.expectedNormal.x, 1e-3f);
    EXPECT_NEAR(hit.normal.y, c.expectedNormal.y, 1e-3f);
    EXPECT_NEAR(hit.normal.z, c.expectedNormal.z, 1e-3f);
}

// For the turned box the ray meets the face at 1 / cos 30 = 1.1547 before the centre, and the
// normal is (-sin 30, 0, -cos 30). The scaled sphere stays a sphere and takes the largest axis of
// its scale: 1 * 2 gives 10 - 2 = 8, although the stretch is along y and the ray runs along z.
INSTANTIATE_TEST_SUITE_P(
    Volumes, RaycastShapes,
    ::testing::Values(ShapeCase{"Box", 0, {0, 0, 10}, {0, 0, 0}, {1, 1, 1}, 9.0f, {0, 0, -1}},
                      ShapeCase{"BoxScaled", 0, {0, 0, 10}, {0, 0, 0}, {1, 1, 3}, 7.0f, {0, 0, -1}},
                      // Turned 30 degrees: the near face is further out along the ray and tilted.
                      ShapeCase{"BoxTurned", 0, {0, 0, 10}, {0, 30, 0}, {1, 1, 1}, 10.0f - 1.1547f, {-0.5f, 0, -0.8660f}},
                      ShapeCase{"Sphere", 1, {0, 0, 10}, {0, 0, 0}, {1, 1, 1}, 9.0f, {0, 0, -1}},
                      ShapeCase{"SphereScaled", 1, {0, 0, 10}, {0, 0, 0}, {1, 2, 1}, 8.0f, {0, 0, -1}},
                      ShapeCase{"CapsuleSide", 2, {0, 0, 10}, {0, 0, 0}, {1, 1, 1}, 9.5f, {0, 0, -1}},
                      // Turned to lie along z: the ray meets its rounded end.
                      ShapeCase{"CapsuleEnd", 2, {0, 0, 10}, {0, 90, 0}, {1, 1, 1}, 8.5f, {0, 0, -1}}),
    [](const ::testing::TestParamInfo<ShapeCase>& i) { return std::string(i.param.name); });

TEST_F(Raycasts, CollidersMovedWithABodyAreSeenAtOnce) {
    Object* racer = MakeRacer(world, "Racer", {0, 0, 0}, nullptr);
    RaycastHit hit;
    // The racer's capsule fills y 0 to 1.8 above its position, so this ray meets it after 3.2.
    ASSERT_TRUE(Physics::Raycast({0, 5, 0}, {0, -1, 0}, hit, 10.0f));
    racer->transform()->SetPosition({30, 0, 0}); // no step, no sync
    EXPECT_FALSE(Physics::Raycast({0, 5, 0}, {0, -1, 0}, hit, 10.0f));
    EXPECT_TRUE(Physics::Raycast({30, 5, 0}, {0, -1, 0}, hit, 10.0f));
}

TEST_F(Raycasts, ALevelOfManyPiecesFindsTheRightOnes) {
    // A long track of ground tiles with a few long strips; probes all along it.
    for (int i = 0; i < 300; ++i) {
        // Lanes sit at x 0, 4 and 8 with tiles 3 wide, and tiles of one lane are 6 apart but 2
        // deep. A probe aimed at a tile's centre therefore has just that tile below it.
        Object* o = MakeBox(world, "Tile" + std::to_string(i), {float(i % 3) * 4.0f, 0, float(i) * 2.0f}, {3, 1, 2}, false);
        o->tag = "Ground";
    }
    // Reaches from z 0 to 600. The probe at z 555 is 255 from its centre, so the lookup has to go
    // by the strip's extent and not by how near its centre is.
    MakeBox(world, "Strip", {20, 0, 300}, {2, 1, 600}, false);
    Physics::SyncTransforms();
    // Seven leaves a remainder of 1 when divided by 3, so successive probes change lane and cover
    // all three.
    for (int i = 0; i < 300; i += 7) {
        RaycastHit hit;
        // The tile's top is at 0.5, 3.0 below the start and within the 3.8 limit.
        ASSERT_TRUE(Physics::Raycast({float(i % 3) * 4.0f, 3.5f, float(i) * 2.0f}, {0, -1, 0}, hit, 3.8f));
        EXPECT_EQ(hit.GetObject()->name, "Tile" + std::to_string(i));
    }
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({20, 3.5f, 555}, {0, -1, 0}, hit, 3.8f));
    EXPECT_EQ(hit.GetObject()->name, "Strip");
}

TEST_F(Raycasts, PointQueriesFindTheSpriteUnderThePointer) {
    Object* back = world.CreateObject("Back");
    back->transform()->SetPosition({0, 0, 5});
    back->AddComponent<engine::BoxCollider2D>()->size = {4, 4};
    Object* front = world.CreateObject("Front");
    front->transform()->SetPosition({1, 0, 1});
    front->AddComponent<engine::CircleCollider2D>()->radius = 0.5f;

    // A zero direction makes this a point query. The point is inside both shapes, and the front
    // one wins with z 1 against 5.
    EXPECT_EQ(engine::Physics2D::Raycast({1.2f, 0.1f}, {0, 0}).GetObject(), front); // nearest the camera
    EXPECT_EQ(engine::Physics2D::Raycast({-1.5f, 1.5f}, {0, 0}).GetObject(), back);
    EXPECT_FALSE(engine::Physics2D::Raycast({3.0f, 0.0f}, {0, 0}));
    EXPECT_EQ(engine::Physics2D::OverlapPoint({-1.5f, 1.5f}), back->GetComponent<engine::Collider2D>());

    back->transform()->SetEulerAngles({0, 0, 45}); // a turned box: its corner moved away
    // Turned by 45 degrees the box is a diamond whose corners lie 2.83 out on the axes. The point
    // has |x| + |y| = 3.8 and is outside, though it was inside the unturned box.
    EXPECT_FALSE(engine::Physics2D::Raycast({-1.9f, 1.9f}, {0, 0}));
    front->GetComponent<engine::Collider2D>()->SetEnabled(false);
    // 1.2 + 0.1 = 1.3 is still within the diamond, so the back sprite shows through once the front
    // collider is off.
    EXPECT_EQ(engine::Physics2D::Raycast({1.2f, 0.1f}, {0, 0}).GetObject(), back);

    // With a direction it is a real ray again, and it meets the diamond's left corner at x =
    // -2.83.
    const engine::RaycastHit2D ray = engine::Physics2D::Raycast({-10, 0}, {1, 0});
    ASSERT_TRUE(ray);
    EXPECT_NEAR(ray.distance, 10.0f - 2.0f * 1.41421f, 1e-3f);
}

} // namespace
