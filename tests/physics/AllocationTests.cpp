// Probes run every frame for every racer: once their buffers exist they must not
// touch the heap. This binary counts every operator new to prove it.
#include <array>
#include <atomic>
#include <cstdlib>
#include <new>

#include <gtest/gtest.h>

#include "PhysicsTestSupport.h"
#include "support/CountingNew.h"

using namespace physics_test;

namespace {

TEST(ProbeAllocations, AGroundProbeWithItsBufferAllocatesNothing) {
    engine::World world;
    for (int i = 0; i < 50; ++i) MakeBox(world, "Tile", {0, 0, float(i) * 2}, {3, 1, 2}, false)->tag = "Ground";
    MakeBox(world, "Helium", {0, 1, 20}, {1, 1, 1}, true);
    engine::Object* racer = MakeRacer(world, "Racer", {0, 0.5f, 0}, nullptr);
    std::array<engine::RaycastHit, 5> results; // the sensor's buffer, made once

    auto probe = [&] {
        const glm::vec3 origin = racer->transform()->Position() + glm::vec3(0, 3.5f, 0);
        const int n = engine::Physics::Raycast(origin, -racer->transform()->Up(), 3.8f, results);
        bool grounded = false;
        for (int i = 0; i < n; ++i) grounded = grounded || results[i].GetObject()->CompareTag("Ground");
        return grounded;
    };
    // Warm up: the physics world sizes its tables on the first steps and queries.
    for (int f = 0; f < 5; ++f) {
        world.Step(kFrame);
        probe();
    }
    // Building the level allocated: if this reads zero, the counting new is not the one in use.
    ASSERT_GT(test::Allocations(), 0);
    long probeAllocations = 0;
    long stepAllocations = 0;
    int grounded = 0;
    for (int f = 0; f < 100; ++f) {
        racer->GetComponent<engine::Rigidbody>()->MovePosition({0, 0.5f, float(f) * 0.5f});
        world.Step(kFrame); // the frame itself (routines, scenes) is not ours to count
        long long before = test::Allocations();
        world.GetSystem<engine::PhysicsWorld>().FixedStep(); // one more trigger step
        stepAllocations += test::Allocations() - before;
        before = test::Allocations();
        grounded += probe() ? 1 : 0;
        probeAllocations += test::Allocations() - before;
    }
    EXPECT_EQ(probeAllocations, 0);
    EXPECT_EQ(stepAllocations, 0);
    EXPECT_EQ(grounded, 100);
}

} // namespace
