// Cost of one ray cast as the scene grows: a town of 4,000 static boxes against one of 10, each
// box drawn by a mesh renderer, with a dynamic body standing on the ground. Each ray goes down
// from just above the body's feet, as a floor check does, and the body is moved a little by game
// code before each one, as the player's step moves it.
//
// Figures: ray_cost_4000_vs_10_colliders[x] and the two times per ray.

#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>

#include "engine/physics/Physics.h"
#include "engine/render/Render.h"
#include "engine/scene/Engine.h"

namespace ct {
namespace {

constexpr int kRays = 20000;

struct RayTown {
  Engine engine;
  SceneObject* walker = nullptr;
};

std::unique_ptr<RayTown> MakeTown(int boxes) {
  auto town = std::make_unique<RayTown>();
  Scene& s = town->engine.CurrentScene();
  SceneObject& ground = s.CreateObject("Ground");
  ground.transform.SetPosition({0, -0.5f, 0});
  ground.transform.SetLocalScale({400, 1, 400});
  ground.AddComponent<BoxCollider>();
  ground.AddComponent<MeshRenderer>().mesh = "box";
  SceneObject& blocks = s.CreateObject("Blocks");
  for (int i = 0; i < boxes - 1; ++i) {
    SceneObject& o = s.CreateObject("Block", &blocks);
    o.transform.SetLocalPosition({-190 + 3.0f * float(i % 128), 0.5f, 4 + 3.0f * float(i / 128)});
    o.AddComponent<BoxCollider>();
    o.AddComponent<MeshRenderer>().mesh = "box";
  }
  SceneObject& walker = s.CreateObject("Walker");
  walker.transform.SetPosition({0, 1, 0});
  walker.AddComponent<RigidBody>().constraints = RigidBodyConstraints::FreezeRotation;
  walker.AddComponent<CapsuleCollider>();
  walker.AddComponent<MeshRenderer>().mesh = "capsule";
  town->walker = &walker;
  // Let the body settle on the ground.
  for (int i = 0; i < 30; ++i) town->engine.Frame(0.02f);
  return town;
}

double SecondsPerRay(RayTown& town) {
  PhysicsWorld& physics = PhysicsWorld::Of(town.engine);
  Transform& t = town.walker->transform;
  const Vec3 home = t.Position();
  int hits = 0;
  auto begin = std::chrono::steady_clock::now();
  for (int i = 0; i < kRays; ++i) {
    t.SetPosition(home + Vec3(0.001f * float(i % 2), 0, 0));
    if (physics.Raycast(t.Position() + Vec3(0, -0.9f, 0), {0, -1, 0}, 0.3f)) ++hits;
  }
  auto end = std::chrono::steady_clock::now();
  benchmark::DoNotOptimize(hits);
  return std::chrono::duration<double>(end - begin).count() / kRays;
}

void RayCost(benchmark::State& state) {
  auto small = MakeTown(10);
  auto large = MakeTown(4000);
  double smallSeconds = 0, largeSeconds = 0;
  for (auto _ : state) {
    double a = SecondsPerRay(*small);
    double b = SecondsPerRay(*large);
    smallSeconds += a;
    largeSeconds += b;
    state.SetIterationTime((a + b) * kRays);
  }
  double n = double(state.iterations());
  state.counters["ray_cost_4000_vs_10_colliders[x]"] = largeSeconds / smallSeconds;
  state.counters["ray_10_colliders[us]"] = smallSeconds / n * 1e6;
  state.counters["ray_4000_colliders[us]"] = largeSeconds / n * 1e6;
}
BENCHMARK(RayCost)->UseManualTime()->Iterations(5)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace ct
