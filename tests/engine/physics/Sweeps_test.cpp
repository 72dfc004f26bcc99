// Fast bodies: landing on what is below them without sinking into it, whatever their shape and
// whatever they land on; not passing through a thin wall; keeping the rest of a step's way
// along the surface they land on; and passing through trigger volumes as before.

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "support/PhysicsFixture.h"

namespace ct::test {
namespace {

// How far a body may end inside what it lands on: well below what a player could see.
constexpr float kSink = 0.005f;

/// What a body lands on; returns the body that carries it, if any.
using Ground = std::function<RigidBody*(Scene&)>;

RigidBody* StaticFloor(Scene& s) {
  Floor(s);
  return nullptr;
}

/// A 20 × 1 × 20 m platform whose top is at y = 0, moving at `velocity` by kinematic moves.
Ground KinematicPlatform(Vec3 velocity) {
  return [velocity](Scene& s) {
    RigidBody& platform = BoxBody(s, "Platform", {0, -0.5f, 0}, {20, 1, 20});
    platform.isKinematic = true;
    FrameScript& script = platform.Object().AddComponent<FrameScript>();
    script.everyStep = [&platform, velocity] {
      platform.MovePosition(platform.GetTransform().Position() + velocity * kStep);
    };
    return &platform;
  };
}

RigidBody* HeavyCrate(Scene& s) {
  Floor(s);
  return &BoxBody(s, "Crate", {0, 0.5f, 0}, {2, 1, 2}, 10);
}

/// The falling body, made with its lowest point at `height`; returns it and how far its lowest
/// point is below its origin.
using Faller = std::function<std::pair<RigidBody*, float>(Scene&, float)>;

std::pair<RigidBody*, float> Ball(Scene& s, float height) {
  return {&SphereBody(s, "Faller", {0, height + 0.5f, 0}), 0.5f};
}

std::pair<RigidBody*, float> Crate(Scene& s, float height) {
  return {&BoxBody(s, "Faller", {0, height + 0.25f, 0}, Vec3(0.5f)), 0.25f};
}

std::pair<RigidBody*, float> Capsule(Scene& s, float height) {
  SceneObject& o = Place(s, "Faller", {0, height + 1, 0});
  RigidBody& body = o.AddComponent<RigidBody>();
  o.AddComponent<CapsuleCollider>();
  return {&body, 1.0f};
}

/// A body of two boxes on child objects, side by side.
std::pair<RigidBody*, float> Pair(Scene& s, float height) {
  SceneObject& o = Place(s, "Faller", {0, height + 0.25f, 0});
  RigidBody& body = o.AddComponent<RigidBody>();
  for (float x : {-0.4f, 0.4f}) {
    Place(s, "Half", {x, height + 0.25f, 0}, IdentityRotation(), &o)
        .AddComponent<BoxCollider>()
        .size = Vec3(0.5f);
  }
  return {&body, 0.25f};
}

TEST(PhysicsSweeps, AFastBodyEndsItsLandingStepOnTheSurfaceNotInIt) {
  struct Case {
    const char* name;
    Faller faller;
    float height;  // of its lowest point above the surface it lands on
    Ground ground;
    float surface;  // top of the ground's own collider above its body's origin (0 for static)
  };
  const Case cases[] = {
      {"ball, 3 m onto the floor", Ball, 3, StaticFloor, 0},
      {"ball, 11.25 m onto the floor", Ball, 11.25f, StaticFloor, 0},
      {"crate, 7 m onto the floor", Crate, 7, StaticFloor, 0},
      {"capsule, 11.25 m onto the floor", Capsule, 11.25f, StaticFloor, 0},
      {"two boxes on one body, 6 m onto the floor", Pair, 6, StaticFloor, 0},
      {"ball, 8 m onto a still platform", Ball, 8, KinematicPlatform(Vec3(0)), 0.5f},
      {"ball, 8 m onto a platform gliding sideways", Ball, 8, KinematicPlatform({3, 0, 0}), 0.5f},
      {"ball, 8 m onto a heavy crate", Ball, 8, HeavyCrate, 0.5f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Engine engine;
    Scene& s = engine.CurrentScene();
    RigidBody* ground = c.ground(s);
    const float groundTop = ground ? ground->GetTransform().Position().y + c.surface : 0;
    auto [body, below] = c.faller(s, c.height + groundTop);
    // Each step, how far the body's lowest point is below the ground's top.
    float deepest = -1e9f;
    const int steps = int(std::sqrt(2 * c.height / kGravity) / kStep) + 30;
    for (int i = 0; i < steps; ++i) {
      StepPhysics(engine, 1);
      const float top = ground ? ground->GetTransform().Position().y + c.surface : 0;
      deepest = std::max(deepest, top - (body->GetTransform().Position().y - below));
    }
    // It got there, and no further.
    EXPECT_GT(deepest, -kSink);
    EXPECT_LT(deepest, kSink);
  }
}

TEST(PhysicsSweeps, AFastBodyDoesNotPassThroughAThinWall) {
  // A 0.1 m wall across the way of a ball flying at 10 to 50 m/s (up to 1 m a step).
  for (float speed : {10.0f, 25.0f, 50.0f}) {
    SCOPED_TRACE(speed);
    Engine engine;
    Scene& s = engine.CurrentScene();
    StaticBox(s, "Wall", {5, 0, 0}, {0.1f, 4, 4});
    RigidBody& ball = SphereBody(s, "Ball", {0, 0, 0}, 0.25f);
    ball.useGravity = false;
    ball.SetVelocity({speed, 0, 0});
    StepPhysics(engine, 40);
    EXPECT_LT(ball.GetTransform().Position().x, 4.95f - 0.25f + kSink);
  }
}

TEST(PhysicsSweeps, ALandingWhileMovingKeepsTheRestOfItsWayAlongTheFloor) {
  // A frictionless crate thrown sideways at 6 m/s lands: in the landing step it still moves
  // 6 m/s × one step along the floor, and it ends the step on it.
  Engine engine;
  Scene& s = engine.CurrentScene();
  Floor(s);
  RigidBody& crate = BoxBody(s, "Crate", {0, 7.25f, 0}, Vec3(0.5f));
  crate.Object().GetComponent<BoxCollider>()->material =
      PhysicsMaterial{.name = "Ice", .dynamicFriction = 0, .staticFriction = 0,
                      .frictionCombine = PhysicsMaterialCombine::Minimum};
  crate.SetVelocity({6, 0, 0});
  bool landed = false;
  for (int i = 0; i < 80 && !landed; ++i) {
    const Vec3 before = crate.GetTransform().Position();
    // The first step whose fall would take it below the floor.
    landed = before.y - 0.25f + (crate.Velocity().y - kGravity * kStep) * kStep < 0;
    StepPhysics(engine, 1);
    if (landed) {
      EXPECT_NEAR(crate.GetTransform().Position().x - before.x, 6 * kStep, 1e-3f);
      EXPECT_NEAR(crate.GetTransform().Position().y - 0.25f, 0, kSink);
    }
  }
  EXPECT_TRUE(landed);
}

TEST(PhysicsSweeps, TriggerVolumesDoNotStopAFastBody) {
  // A ball falling at 15 m/s through a 0.2 m trigger slab lands on the floor below, reported
  // entering the slab on its way.
  Engine engine;
  Scene& s = engine.CurrentScene();
  Floor(s);
  SceneObject& slab = Place(s, "Slab", {0, 3, 0});
  slab.AddComponent<BoxCollider>().size = {4, 0.2f, 4};
  slab.GetComponent<BoxCollider>()->isTrigger = true;
  RigidBody& ball = SphereBody(s, "Ball", {0, 12, 0});
  ReportRecorder& atBall = ball.Object().AddComponent<ReportRecorder>();
  StepPhysics(engine, 120);
  EXPECT_NEAR(ball.GetTransform().Position().y, 0.5f, kSink);
  ASSERT_FALSE(atBall.lines.empty());
  EXPECT_EQ(atBall.lines.front().text, "TriggerEnter Slab");
}

}  // namespace
}  // namespace ct::test
