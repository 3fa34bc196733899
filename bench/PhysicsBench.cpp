// Physics costs at mission scale: one fixed step of a street of about 200 static boxes with
// 30 kinematic soldiers (body capsule and head sphere each) that code moves and 10 walkers on
// character movers, against the step of an empty world; and one ray cast through our query
// against a bare Bullet rayTest on the same world.
//
// Run from a release build: build/release/bench/bench_PhysicsBench
#include "engine/World.h"
#include "physics/BoxCollider.h"
#include "physics/CapsuleCollider.h"
#include "physics/CharacterMover.h"
#include "physics/PhysicsWorld.h"
#include "physics/Rigidbody.h"
#include "physics/SphereCollider.h"

#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>
#include <benchmark/benchmark.h>
#include <btBulletDynamicsCommon.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

using namespace eng;
using namespace physics;

namespace {

constexpr float kStep = 0.02f;

struct Street {
    World world;
    PhysicsWorld& physics = PhysicsWorld::of(world);
    std::vector<Object*> soldiers;
    std::vector<CharacterMover*> walkers;
    int staticBoxes = 0;
    float clock = 0;

    void box(Vec3 centre, Vec3 size) {
        auto& o = world.create("Box" + std::to_string(staticBoxes++));
        o.setPosition(centre);
        o.add<BoxCollider>(size);
    }

    Street() {
        // A 200 m street along z: road, two kerbs, 2 x 30 buildings, and props on the
        // pavements (bollards, crates, bins, lamp posts).
        box(Vec3(0, -0.5f, 100), Vec3(40, 1, 220));
        box(Vec3(-6.5f, 0.075f, 100), Vec3(1, 0.15f, 200));
        box(Vec3(6.5f, 0.075f, 100), Vec3(1, 0.15f, 200));
        for (int i = 0; i < 30; ++i) {
            float z = 3.3f + i * 6.6f;
            box(Vec3(-13, 6, z), Vec3(8, 12 + (i % 3) * 3.f, 6));
            box(Vec3(13, 6, z), Vec3(8, 12 + (i % 4) * 2.f, 6));
        }
        for (int i = 0; i < 137; ++i) {
            float side = i % 2 ? 1.f : -1.f;
            float z = 1.f + i * 1.45f;
            float x = side * (7.5f + (i % 3) * 0.6f);
            Vec3 size = i % 4 == 0   ? Vec3(0.2f, 1.f, 0.2f)
                        : i % 4 == 1 ? Vec3(0.8f)
                        : i % 4 == 2 ? Vec3(0.6f, 1.1f, 0.6f)
                                     : Vec3(0.15f, 5, 0.15f);
            box(Vec3(x, size.y / 2, z), size);
        }
        for (int i = 0; i < 30; ++i) {
            auto& s = world.create("Soldier" + std::to_string(i));
            s.setPosition(Vec3(-4.f + (i % 5) * 2.f, 0, 10.f + i * 6.f));
            s.add<Rigidbody>().setKinematic(true);
            s.add<CapsuleCollider>(0.3f, 1.4f, Vec3(0, 0.7f, 0)).part = "Body";
            auto& head = world.create("Head", &s);
            head.setLocalPosition(Vec3(0, 1.6f, 0));
            head.add<SphereCollider>(0.15f).part = "Head";
            soldiers.push_back(&s);
        }
        for (int i = 0; i < 10; ++i) {
            auto& w = world.create("Walker" + std::to_string(i));
            w.setPosition(Vec3(-5.f + i, 0, 5.f + i * 18.f));
            walkers.push_back(&w.add<CharacterMover>());
        }
        for (int i = 0; i < 20; ++i)
            step(true); // everyone on the ground, moving
    }

    // What a physics step of a mission does: soldiers moved by their code, walkers walking,
    // then the world step.
    void step(bool moving) {
        clock += kStep;
        if (moving) {
            for (std::size_t i = 0; i < soldiers.size(); ++i) {
                float phase = clock + float(i);
                soldiers[i]->setPosition(soldiers[i]->position() +
                                         Vec3(std::sin(phase), 0, std::cos(phase)) *
                                             (1.5f * kStep));
                soldiers[i]->setEulerAngles(Vec3(0, phase * 30.f, 0));
            }
        }
        // Walkers go up and down their lanes of the road as path followers would, swaying a
        // little, and meet the soldiers on the way.
        for (std::size_t i = 0; i < walkers.size(); ++i) {
            float t = clock + float(i);
            float along = std::sin(t * 0.25f) >= 0 ? 2.5f : -2.5f;
            Vec3 v = moving ? Vec3(0.4f * std::cos(t), 0, along) : Vec3(0);
            walkers[i]->simpleMove(v, kStep);
        }
        physics.fixedStep(kStep);
    }
};

// The player's eye down the street towards the head of a soldier about 45 m away.
const Vec3 kRayFrom(0, 1.6f, 2);

Vec3 targetHead(Street& s) {
    return s.soldiers[6]->find("Head")->position();
}

void BM_StepEmptyWorld(benchmark::State& state) {
    World world;
    PhysicsWorld& physics = PhysicsWorld::of(world);
    for (auto _ : state)
        physics.fixedStep(kStep);
}
BENCHMARK(BM_StepEmptyWorld);

void BM_StepStreet(benchmark::State& state) {
    Street s;
    Vec3 before = s.walkers[0]->object().position();
    for (auto _ : state)
        s.step(true);
    int grounded = 0;
    for (auto* w : s.walkers)
        grounded += w->isGrounded();
    // Sanity: the walkers are on their feet and getting somewhere, not stuck on something.
    state.counters["walkersGrounded"] = grounded;
    state.counters["walker0MovedM"] = glm::length(s.walkers[0]->object().position() - before);
    state.counters["staticBoxes"] = s.staticBoxes;
    state.counters["bulletObjects"] = double(s.physics.bulletObjectCount());
}
BENCHMARK(BM_StepStreet);

// Nobody moves and the walkers stand still: what the pose checks cost on their own.
void BM_StepStreetStill(benchmark::State& state) {
    Street s;
    for (auto _ : state)
        s.step(false);
}
BENCHMARK(BM_StepStreetStill);

void BM_RaycastOurs(benchmark::State& state) {
    Street s;
    Vec3 to = targetHead(s);
    Vec3 dir = glm::normalize(to - kRayFrom);
    float len = glm::length(to - kRayFrom) + 5;
    int heads = 0;
    for (auto _ : state) {
        auto hit = s.physics.raycast(kRayFrom, dir, len);
        heads += hit && hit->part == "Head";
        benchmark::DoNotOptimize(hit);
    }
    state.counters["headHits"] = benchmark::Counter(heads, benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_RaycastOurs);

// The same ray straight into Bullet, with the GJK ray cast our query uses (Bullet's default
// cast misses short rays onto large boxes) and with Bullet's default.
void BM_RaycastBareBullet(benchmark::State& state) {
    Street s;
    Vec3 to = targetHead(s);
    Vec3 dir = glm::normalize(to - kRayFrom);
    Vec3 end = kRayFrom + dir * (glm::length(to - kRayFrom) + 5);
    btVector3 from(kRayFrom.x, kRayFrom.y, kRayFrom.z), far(end.x, end.y, end.z);
    btDiscreteDynamicsWorld& bullet = s.physics.bullet();
    const bool gjk = state.range(0) != 0;
    int hits = 0;
    for (auto _ : state) {
        btCollisionWorld::ClosestRayResultCallback cb(from, far);
        if (gjk) cb.m_flags |= btTriangleRaycastCallback::kF_UseGjkConvexCastRaytest;
        bullet.rayTest(from, far, cb);
        hits += cb.hasHit();
        benchmark::DoNotOptimize(cb.m_closestHitFraction);
    }
    state.counters["hits"] = benchmark::Counter(hits, benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_RaycastBareBullet)->ArgName("gjk")->Arg(1)->Arg(0);

} // namespace

BENCHMARK_MAIN();
