// Cost of the physics layer against Bullet alone on the same town: 300 boxes, 20 balls,
// 10 kinematic movers and 40 trigger volumes on a static mesh of ground and buildings,
// 1,000 steps of 0.02 s each way in the same run. Ours runs through engine frames with the
// scene's components: every body, mover and trigger is drawn by a mesh renderer, movers move,
// triggers and balls listen to their reports, and every ball casts a ray at the ground before
// each step, as the player's floor checks do. Bullet alone gets the same shapes, masses,
// friction, sleeping and pair filtering, casts the same rays and looks for touches again after
// each step as the layer does to report a touch in the step it begins.
//
// Both sides count their awake body-steps (dynamic bodies awake after each step, summed), so
// that the comparison can be seen to be of the same work.
//
// Figures: physics_layer_vs_bullet[x] (our time ÷ Bullet's), the two times per step, the
// layer's own share of its step (outside the simulation library) and the two counts of awake
// body-steps.

#include <benchmark/benchmark.h>
#include <btBulletDynamicsCommon.h>

#include <chrono>
#include <cmath>
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/physics/Physics.h"
#include "engine/render/Render.h"
#include "engine/scene/Engine.h"

namespace ct {
namespace {

constexpr float kStep = 0.02f;
constexpr int kSteps = 1000;

// ---- The town, as plain data both runs build from ---------------------------------------------

struct BodyPlan {
  Vec3 position;
  Vec3 size;      // boxes
  float radius;   // balls: > 0
};

struct MoverPlan {
  Vec3 start;
  float travel;  // metres along x and back
};

struct TownPlan {
  std::vector<Vec3> vertices;
  std::vector<int> triangles;
  std::vector<BodyPlan> bodies;  // 300 boxes, then 20 balls
  std::vector<MoverPlan> movers;
  std::vector<Vec3> triggers;    // centres of 3 m trigger cubes
};

// A small fixed sequence, so both runs and every iteration get the same town.
struct Sequence {
  uint32_t state = 12345;
  float Next(float lo, float hi) {
    state = state * 1664525u + 1013904223u;
    return lo + (hi - lo) * float(state >> 8) / float(1u << 24);
  }
};

void AddQuad(TownPlan& t, Vec3 a, Vec3 b, Vec3 c, Vec3 d) {
  int base = int(t.vertices.size());
  t.vertices.insert(t.vertices.end(), {a, b, c, d});
  t.triangles.insert(t.triangles.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
}

// An axis-aligned block standing on the ground, faces outwards.
void AddBlock(TownPlan& t, Vec3 lo, Vec3 hi) {
  AddQuad(t, {lo.x, hi.y, lo.z}, {lo.x, hi.y, hi.z}, {hi.x, hi.y, hi.z}, {hi.x, hi.y, lo.z});
  AddQuad(t, {lo.x, lo.y, hi.z}, {hi.x, lo.y, hi.z}, {hi.x, hi.y, hi.z}, {lo.x, hi.y, hi.z});
  AddQuad(t, {hi.x, lo.y, lo.z}, {lo.x, lo.y, lo.z}, {lo.x, hi.y, lo.z}, {hi.x, hi.y, lo.z});
  AddQuad(t, {hi.x, lo.y, hi.z}, {hi.x, lo.y, lo.z}, {hi.x, hi.y, lo.z}, {hi.x, hi.y, hi.z});
  AddQuad(t, {lo.x, lo.y, lo.z}, {lo.x, lo.y, hi.z}, {lo.x, hi.y, hi.z}, {lo.x, hi.y, lo.z});
}

TownPlan MakeTown() {
  TownPlan t;
  Sequence rng;
  // Ground: 64 m square of 2 m tiles.
  for (int i = 0; i < 32; ++i) {
    for (int k = 0; k < 32; ++k) {
      float x = -32 + 2.0f * float(i), z = -32 + 2.0f * float(k);
      AddQuad(t, {x, 0, z}, {x, 0, z + 2}, {x + 2, 0, z + 2}, {x + 2, 0, z});
    }
  }
  // Twenty blocks of houses on a grid of streets.
  struct Block {
    Vec3 lo, hi;
  };
  std::vector<Block> blocks;
  for (int i = 0; i < 20; ++i) {
    float cx = -24 + 12.0f * float(i % 5), cz = -18 + 12.0f * float(i / 5);
    float half = rng.Next(2, 4), height = rng.Next(3, 10);
    blocks.push_back({{cx - half, 0, cz - half}, {cx + half, height, cz + half}});
    AddBlock(t, blocks.back().lo, blocks.back().hi);
  }
  auto groundAt = [&](float x, float z) {
    for (const Block& b : blocks) {
      if (x > b.lo.x - 1 && x < b.hi.x + 1 && z > b.lo.z - 1 && z < b.hi.z + 1) return b.hi.y;
    }
    return 0.0f;
  };
  // One body per cell of a 3 m grid, dropped from a little above the ground or a roof: 300
  // boxes, then 20 balls.
  for (int i = 0; i < 320; ++i) {
    float x = -27 + 3.0f * float(i % 18) + rng.Next(-0.5f, 0.5f);
    float z = -27 + 3.0f * float(i / 18) + rng.Next(-0.5f, 0.5f);
    Vec3 at{x, groundAt(x, z) + rng.Next(1, 3), z};
    if (i < 300) {
      t.bodies.push_back({at, Vec3(rng.Next(0.6f, 1.0f)), 0});
    } else {
      t.bodies.push_back({at, Vec3(0), 0.4f});
    }
  }
  for (int i = 0; i < 10; ++i) {
    t.movers.push_back({{-30 + 6.0f * float(i), 2.2f, -30 + 6.0f * float(i)}, 8});
  }
  for (int i = 0; i < 40; ++i) {
    t.triggers.push_back({-30 + 1.5f * float(i), 1.5f, rng.Next(-28, 28)});
  }
  return t;
}

// Where a mover is after `step` steps: along x and back at 2 m/s.
Vec3 MoverAt(const MoverPlan& m, int step) {
  float along = std::fmod(2.0f * kStep * float(step), 2 * m.travel);
  return m.start + Vec3(along < m.travel ? along : 2 * m.travel - along, 0, 0);
}

const Vec3 kMoverSize{3, 0.4f, 3};
// How far below a ball's centre its ground ray reaches, past its radius.
constexpr float kRayReach = 0.1f;

// ---- Through our layer ------------------------------------------------------------------------

class BenchMover : public Component {
 public:
  static void Describe(ComponentTypeBuilder<BenchMover>& t) { t.Name("BenchMover"); }
  MoverPlan plan;
  int step = 0;
  void OnPhysicsStep() override {
    GetTransform().Object().GetComponent<RigidBody>()->MovePosition(MoverAt(plan, ++step));
  }
};

class GroundRay : public Component {
 public:
  static void Describe(ComponentTypeBuilder<GroundRay>& t) { t.Name("GroundRay"); }
  float radius = 0;
  int64_t grounded = 0;
  void OnPhysicsStep() override {
    if (PhysicsWorld::Of(GetEngine()).Raycast(GetTransform().Position(), {0, -1, 0}, radius + kRayReach)) {
      ++grounded;
    }
  }
};

class ReportCounter : public Component {
 public:
  static void Describe(ComponentTypeBuilder<ReportCounter>& t) { t.Name("ReportCounter"); }
  int64_t reports = 0;
  void OnTriggerEnter(Collider&) override { ++reports; }
  void OnTriggerStay(Collider&) override { ++reports; }
  void OnTriggerExit(Collider&) override { ++reports; }
  void OnCollisionEnter(const Collision& c) override { reports += int64_t(c.contacts.size()); }
  void OnCollisionStay(const Collision& c) override { reports += int64_t(c.contacts.size()); }
  void OnCollisionExit(const Collision&) override { ++reports; }
};

/// Time and awake body-steps of one run.
struct RunResult {
  double seconds = 0;
  int64_t awakeBodySteps = 0;
  /// Of `seconds`, the time inside the simulation library's stepping (the layer's run only).
  double simulationSeconds = 0;
};

void Draw(SceneObject& o, const char* mesh) { o.AddComponent<MeshRenderer>().mesh = mesh; }

RunResult RunLayer(const TownPlan& town) {
  Engine engine;
  Scene& s = engine.CurrentScene();
  std::vector<ReportCounter*> counters;
  s.CreateObject("Town").AddComponent<MeshCollider>().SetMesh(town.vertices, town.triangles);
  for (const BodyPlan& p : town.bodies) {
    SceneObject& o = s.CreateObject(p.radius > 0 ? "Ball" : "Box");
    o.transform.SetPosition(p.position);
    o.AddComponent<RigidBody>();
    if (p.radius > 0) {
      o.AddComponent<SphereCollider>().radius = p.radius;
      counters.push_back(&o.AddComponent<ReportCounter>());
      o.AddComponent<GroundRay>().radius = p.radius;
      Draw(o, "sphere");
    } else {
      o.AddComponent<BoxCollider>().size = p.size;
      Draw(o, "box");
    }
  }
  for (const MoverPlan& m : town.movers) {
    SceneObject& o = s.CreateObject("Mover");
    o.transform.SetPosition(m.start);
    RigidBody& body = o.AddComponent<RigidBody>();
    body.isKinematic = true;
    body.useGravity = false;
    o.AddComponent<BoxCollider>().size = kMoverSize;
    o.AddComponent<BenchMover>().plan = m;
    Draw(o, "box");
  }
  for (Vec3 c : town.triggers) {
    SceneObject& o = s.CreateObject("Trigger");
    o.transform.SetPosition(c);
    BoxCollider& box = o.AddComponent<BoxCollider>();
    box.size = Vec3(3);
    box.isTrigger = true;
    counters.push_back(&o.AddComponent<ReportCounter>());
    Draw(o, "box");
  }
  // The first frame runs the starts; its step is not counted.
  engine.Frame(kStep);
  const PhysicsWorld& physics = PhysicsWorld::Of(engine);
  const int64_t awakeBefore = physics.Counters().awakeBodySteps;
  const double simulatedBefore = physics.Counters().simulationSeconds;
  auto begin = std::chrono::steady_clock::now();
  for (int i = 0; i < kSteps; ++i) engine.Frame(kStep);
  auto end = std::chrono::steady_clock::now();
  int64_t reports = 0;
  for (ReportCounter* c : counters) reports += c->reports;
  benchmark::DoNotOptimize(reports);
  return {std::chrono::duration<double>(end - begin).count(),
          physics.Counters().awakeBodySteps - awakeBefore,
          physics.Counters().simulationSeconds - simulatedBefore};
}

// ---- Bullet alone -----------------------------------------------------------------------------

RunResult RunBullet(const TownPlan& town) {
  // The same pairing rules as the layer: solids need a dynamic body, triggers a body.
  enum : int { kDynamic = 1, kKinematic = 2, kStatic = 4, kStaticTrigger = 8 };
  btDefaultCollisionConfiguration config;
  btCollisionDispatcher dispatcher(&config);
  btDbvtBroadphase broadphase;
  btSequentialImpulseConstraintSolver solver;
  btDiscreteDynamicsWorld world(&dispatcher, &broadphase, &solver, &config);
  world.setGravity(btVector3(0, -9.81f, 0));
  // Our friction 0.6 averaged is Bullet's product of √0.6 each.
  const float friction = std::sqrt(0.6f);

  std::vector<btScalar> vertices;
  for (Vec3 v : town.vertices) vertices.insert(vertices.end(), {v.x, v.y, v.z});
  std::vector<int> indices = town.triangles;
  btTriangleIndexVertexArray mesh(int(indices.size() / 3), indices.data(), 3 * sizeof(int),
                                  int(town.vertices.size()), vertices.data(),
                                  3 * sizeof(btScalar));
  btBvhTriangleMeshShape townShape(&mesh, true, true);
  btRigidBody townObject(btRigidBody::btRigidBodyConstructionInfo(0, nullptr, &townShape));
  townObject.setFriction(friction);
  world.addRigidBody(&townObject, kStatic, kDynamic);

  std::vector<std::unique_ptr<btCollisionShape>> shapes;
  std::vector<std::unique_ptr<btRigidBody>> bodies;
  for (const BodyPlan& p : town.bodies) {
    std::unique_ptr<btCollisionShape> shape;
    if (p.radius > 0) {
      shape = std::make_unique<btSphereShape>(p.radius);
    } else {
      shape = std::make_unique<btBoxShape>(btVector3(p.size.x, p.size.y, p.size.z) * 0.5f);
    }
    btVector3 inertia;
    shape->calculateLocalInertia(1, inertia);
    auto body = std::make_unique<btRigidBody>(
        btRigidBody::btRigidBodyConstructionInfo(1, nullptr, shape.get(), inertia));
    body->setWorldTransform(btTransform(btQuaternion::getIdentity(),
                                        btVector3(p.position.x, p.position.y, p.position.z)));
    body->setFriction(friction);
    body->setDamping(0, 0.05f);
    body->setSleepingThresholds(0.05f, 0.05f);
    world.addRigidBody(body.get(), kDynamic, kDynamic | kKinematic | kStatic | kStaticTrigger);
    shapes.push_back(std::move(shape));
    bodies.push_back(std::move(body));
  }
  btBoxShape moverShape(btVector3(kMoverSize.x, kMoverSize.y, kMoverSize.z) * 0.5f);
  std::vector<std::unique_ptr<btRigidBody>> movers;
  for (const MoverPlan& m : town.movers) {
    auto body = std::make_unique<btRigidBody>(
        btRigidBody::btRigidBodyConstructionInfo(0, nullptr, &moverShape));
    body->setCollisionFlags(body->getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT);
    body->forceActivationState(DISABLE_DEACTIVATION);
    body->setWorldTransform(
        btTransform(btQuaternion::getIdentity(), btVector3(m.start.x, m.start.y, m.start.z)));
    body->setInterpolationWorldTransform(body->getWorldTransform());
    body->setFriction(friction);
    world.addRigidBody(body.get(), kKinematic, kDynamic | kStaticTrigger);
    movers.push_back(std::move(body));
  }
  btBoxShape triggerShape(btVector3(1.5f, 1.5f, 1.5f));
  std::vector<std::unique_ptr<btCollisionObject>> triggers;
  for (Vec3 c : town.triggers) {
    auto object = std::make_unique<btCollisionObject>();
    object->setCollisionShape(&triggerShape);
    object->setCollisionFlags(btCollisionObject::CF_STATIC_OBJECT |
                              btCollisionObject::CF_NO_CONTACT_RESPONSE);
    object->setWorldTransform(btTransform(btQuaternion::getIdentity(), btVector3(c.x, c.y, c.z)));
    world.addCollisionObject(object.get(), kStaticTrigger, kDynamic | kKinematic);
    triggers.push_back(std::move(object));
  }

  int step = 0;
  int64_t awakeBodySteps = 0, grounded = 0;
  auto advance = [&] {
    ++step;
    for (std::size_t i = 0; i < bodies.size(); ++i) {
      if (town.bodies[i].radius <= 0) continue;
      btVector3 from = bodies[i]->getWorldTransform().getOrigin();
      btVector3 to = from - btVector3(0, town.bodies[i].radius + kRayReach, 0);
      btCollisionWorld::ClosestRayResultCallback ray(from, to);
      world.rayTest(from, to, ray);
      if (ray.hasHit()) ++grounded;
    }
    for (std::size_t i = 0; i < movers.size(); ++i) {
      Vec3 at = MoverAt(town.movers[i], step);
      btTransform t = movers[i]->getWorldTransform();
      t.setOrigin(btVector3(at.x, at.y, at.z));
      movers[i]->setWorldTransform(t);
    }
    world.stepSimulation(kStep, 0, kStep);
    // The layer looks for touches again at the poses the step ended with, so that a touch is
    // reported in the step it begins: the same reports cost Bullet alone the same look.
    world.performDiscreteCollisionDetection();
    for (const auto& b : bodies) awakeBodySteps += b->isActive() ? 1 : 0;
  };
  advance();
  awakeBodySteps = 0;
  auto begin = std::chrono::steady_clock::now();
  for (int i = 0; i < kSteps; ++i) advance();
  auto end = std::chrono::steady_clock::now();
  benchmark::DoNotOptimize(grounded);

  for (auto& t : triggers) world.removeCollisionObject(t.get());
  for (auto& m : movers) world.removeRigidBody(m.get());
  for (auto& b : bodies) world.removeRigidBody(b.get());
  world.removeRigidBody(&townObject);
  return {std::chrono::duration<double>(end - begin).count(), awakeBodySteps};
}

void PhysicsLayerVsBullet(benchmark::State& state) {
  const TownPlan town = MakeTown();
  double layer = 0, bullet = 0, layerSimulation = 0;
  RunResult b, l;
  for (auto _ : state) {
    b = RunBullet(town);
    l = RunLayer(town);
    bullet += b.seconds;
    layer += l.seconds;
    layerSimulation += l.simulationSeconds;
    state.SetIterationTime(b.seconds + l.seconds);
  }
  double steps = double(kSteps) * double(state.iterations());
  state.counters["physics_layer_vs_bullet[x]"] = layer / bullet;
  state.counters["physics_layer_step[ms]"] = layer / steps * 1e3;
  state.counters["bullet_step[ms]"] = bullet / steps * 1e3;
  // The layer's own share of its step: everything but the simulation library's stepping.
  state.counters["physics_layer_own_step[ms]"] = (layer - layerSimulation) / steps * 1e3;
  // Of the last run each way; the runs are alike.
  state.counters["physics_layer_awake_body_steps[]"] = double(l.awakeBodySteps);
  state.counters["bullet_awake_body_steps[]"] = double(b.awakeBodySteps);
}
BENCHMARK(PhysicsLayerVsBullet)->UseManualTime()->Iterations(5)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace ct
