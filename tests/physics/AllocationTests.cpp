// Probes run every frame for every racer: once their buffers exist they must not
// touch the heap. This binary counts every operator new to prove it.
#include <array>
#include <atomic>
#include <cstdlib>
#include <new>

#include <gtest/gtest.h>

#include "PhysicsTestSupport.h"

namespace {
std::atomic<long> gAllocations{0};
} // namespace

// Every form of new and delete is replaced, not only the plain ones: the library
// also allocates through the nothrow and aligned forms (std::stable_sort's
// temporary buffer uses nothrow new), and a sanitizer that still owns those
// would see our free() of its allocation as a mismatch.
void* operator new(std::size_t size) {
    ++gAllocations;
    if (void* p = std::malloc(size == 0 ? 1 : size)) return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t size) { return operator new(size); }
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    ++gAllocations;
    return std::malloc(size == 0 ? 1 : size);
}
void* operator new[](std::size_t size, const std::nothrow_t& tag) noexcept { return operator new(size, tag); }
void* operator new(std::size_t size, std::align_val_t align) {
    ++gAllocations;
    const std::size_t a = static_cast<std::size_t>(align);
    // aligned_alloc wants the size to be a multiple of the alignment.
    const std::size_t rounded = ((size == 0 ? 1 : size) + a - 1) / a * a;
    if (void* p = std::aligned_alloc(a, rounded)) return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t size, std::align_val_t align) { return operator new(size, align); }
void* operator new(std::size_t size, std::align_val_t align, const std::nothrow_t&) noexcept {
    try {
        return operator new(size, align);
    } catch (...) {
        return nullptr;
    }
}
void* operator new[](std::size_t size, std::align_val_t align, const std::nothrow_t& tag) noexcept {
    return operator new(size, align, tag);
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete(void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete(void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }
void operator delete(void* p, std::align_val_t, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete[](void* p, std::align_val_t, const std::nothrow_t&) noexcept { std::free(p); }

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
    ASSERT_GT(gAllocations.load(), 0);
    long probeAllocations = 0;
    long stepAllocations = 0;
    int grounded = 0;
    for (int f = 0; f < 100; ++f) {
        racer->GetComponent<engine::Rigidbody>()->MovePosition({0, 0.5f, float(f) * 0.5f});
        world.Step(kFrame); // the frame itself (routines, scenes) is not ours to count
        long before = gAllocations.load();
        world.GetSystem<engine::PhysicsWorld>().FixedStep(); // one more trigger step
        stepAllocations += gAllocations.load() - before;
        before = gAllocations.load();
        grounded += probe() ? 1 : 0;
        probeAllocations += gAllocations.load() - before;
    }
    EXPECT_EQ(probeAllocations, 0);
    EXPECT_EQ(stepAllocations, 0);
    EXPECT_EQ(grounded, 100);
}

} // namespace
