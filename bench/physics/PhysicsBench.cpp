// A level's worth of physics: 300 static pieces along a track (ground tiles,
// walls, pickups and trigger volumes), three racers with kinematic bodies moving
// through them, one trigger step and one ground probe.
#include <array>
#include <string>

#include <benchmark/benchmark.h>

#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"

namespace {

// Builds a synthetic track and times physics work on it. Each benchmark constructs its own Level,
// so none sees another's state. BM_PhysicsStep moves the racers with Advance and then steps the
// world in every iteration. The two ray benchmarks step once up front and then leave the racers
// where they are, using z only as the position of the next ray.
struct Level {
    engine::World world;
    engine::Object* racers[3] = {};
    float z = 0;

    Level() {
        for (int i = 0; i < 300; ++i) {
            engine::Object* o = world.CreateObject("Piece" + std::to_string(i));
            // Integer division puts three pieces in each row, 6 apart: piece 7 lands in row 2 at
            // 12, in the middle lane, and the last row is at 594.
            const float along = float(i / 3) * 6.0f;
            const float lane = float(i % 3) * 3.5f - 3.5f;
            o->transform()->SetPosition({lane, i % 5 == 0 ? 1.0f : 0.0f, along});
            // Yaw runs from 0 to 60 degrees, so most boxes don't line up with the axes.
            o->transform()->SetEulerAngles({0, float(i % 7) * 10.0f, 0});
            if (i % 4 == 0) {
                auto* s = o->AddComponent<engine::SphereCollider>();
                s->radius = 0.6f;
                s->isTrigger = true; // helium, gems
            } else {
                auto* b = o->AddComponent<engine::BoxCollider>();
                b->size = {3, 1, 6};
                // Picks 1, 11, 21 and so on; these are odd, so none is lost to the sphere branch,
                // and 30 of the 225 boxes are triggers.
                b->isTrigger = i % 10 == 1; // rival touch volumes
                o->tag = "Ground";
            }
        }
        for (int r = 0; r < 3; ++r) {
            engine::Object* o = world.CreateObject("Racer" + std::to_string(r));
            o->AddComponent<engine::Rigidbody>()->isKinematic = true;
            auto* c = o->AddComponent<engine::CapsuleCollider>();
            c->radius = 0.4f;
            c->height = 1.8f;
            // Half the height, which puts the capsule's bottom at the object's origin.
            c->center = {0, 0.9f, 0};
            c->isTrigger = true;
            racers[r] = o;
        }
    }
    void Advance() {
        z += 0.25f;
        // Wraps just short of the last row at 594, so a lap takes 2361 calls.
        if (z > 590) z = 0;
        for (int r = 0; r < 3; ++r)
            racers[r]->GetComponent<engine::Rigidbody>()->MovePosition({float(r) * 3.5f - 3.5f, 0.5f, z});
    }
};

void BM_PhysicsStep(benchmark::State& state) {
    Level level;
    engine::PhysicsWorld& physics = level.world.GetSystem<engine::PhysicsWorld>();
    for (auto _ : state) {
        level.Advance();
        physics.FixedStep();
    }
    state.counters["colliders"] = double(physics.ColliderCount());
    // A snapshot after the final step, so it depends on where along the track the loop stopped.
    state.counters["touching"] = double(physics.TouchingPairCount());
}
BENCHMARK(BM_PhysicsStep);

void BM_GroundProbe(benchmark::State& state) {
    Level level;
    std::array<engine::RaycastHit, 5> results;
    level.world.GetSystem<engine::PhysicsWorld>().FixedStep();
    int grounded = 0;
    for (auto _ : state) {
        level.z += 0.25f;
        if (level.z > 590) level.z = 0;
        // Starts at 3.5 and reaches down to -0.3 in the middle lane; the array limits the result
        // to five hits.
        const int n = engine::Physics::Raycast({0, 3.5f, level.z}, {0, -1, 0}, 3.8f, results);
        for (int i = 0; i < n; ++i)
            if (results[i].GetObject()->CompareTag("Ground")) {
                // Spheres carry no Ground tag, so hits on them are passed over. Stopping at the
                // first match adds at most one per probe.
                ++grounded;
                break;
            }
        benchmark::DoNotOptimize(n);
    }
    // Divided by the iterations: 300 grounded probes out of 400 show as 0.75.
    state.counters["grounded"] = benchmark::Counter(double(grounded), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_GroundProbe);

// The death ray: 30 long, up to 20 hits.
void BM_DeathRay(benchmark::State& state) {
    Level level;
    level.world.GetSystem<engine::PhysicsWorld>().FixedStep();
    std::array<engine::RaycastHit, 20> results;
    for (auto _ : state) {
        level.z += 0.25f;
        if (level.z > 590) level.z = 0;
        // Reaches from 3.5 down to -26.5, and the hits are not examined, so this times the query
        // alone.
        benchmark::DoNotOptimize(engine::Physics::Raycast({0, 3.5f, level.z}, {0, -1, 0}, 30.0f, results));
    }
}
BENCHMARK(BM_DeathRay);

} // namespace

BENCHMARK_MAIN();
