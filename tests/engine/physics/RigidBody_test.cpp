// Rigid bodies: gravity, drag, the force modes and when they show, velocity steering, kinematic
// moves, frozen axes, teleports by game code and the drawn pose between steps.

#include <gtest/gtest.h>

#include <cmath>

#include "support/PhysicsFixture.h"

namespace ct::test {
namespace {

constexpr float kExact = 1e-4f;

struct FallCase {
  const char* name;
  bool useGravity;
  bool isKinematic;
  float expectedDrop;
  float expectedSpeedY;
};

TEST(PhysicsRigidBody, FallsFiftySteps) {
  // Semi-implicit Euler: v_n = -g dt n, y_n = y_0 - g dt² n (n + 1) / 2.
  const float drop = kGravity * kStep * kStep * 50 * 51 / 2;
  const std::vector<FallCase> cases = {
      {"free fall", true, false, drop, -kGravity * kStep * 50},
      {"gravity off", false, false, 0, 0},
      {"kinematic", true, true, 0, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Engine engine;
    RigidBody& body = BoxBody(engine.CurrentScene(), "Box", {0, 100, 0});
    body.useGravity = c.useGravity;
    body.isKinematic = c.isKinematic;
    StepPhysics(engine, 50);
    EXPECT_NEAR(body.GetTransform().Position().y, 100 - c.expectedDrop, kExact);
    EXPECT_NEAR(body.Velocity().y, c.expectedSpeedY, kExact);
  }
}

TEST(PhysicsRigidBody, DragDampsEveryStep) {
  struct Case {
    const char* name;
    float drag;
    float angularDrag;
  };
  const std::vector<Case> cases = {{"no drag", 0, 0}, {"drag 1", 1, 0.05f}, {"drag 5", 5, 2}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Engine engine;
    RigidBody& body = SphereBody(engine.CurrentScene(), "Ball", {0, 10, 0});
    body.useGravity = false;
    body.drag = c.drag;
    body.angularDrag = c.angularDrag;
    body.SetVelocity({10, 0, 0});
    body.SetAngularVelocity({0, 2, 0});
    StepPhysics(engine, 10);
    EXPECT_NEAR(body.Velocity().x, 10 / std::pow(1 + c.drag * kStep, 10.0f), kExact);
    EXPECT_NEAR(body.AngularVelocity().y, 2 / std::pow(1 + c.angularDrag * kStep, 10.0f), kExact);
  }
}

TEST(PhysicsRigidBody, ForceModesShowWhenTheStepIntegrates) {
  // A 2 kg unit cube turned 90° about +y (its own +x points along world -z), floating.
  struct Case {
    const char* name;
    ForceMode mode;
    bool relative;
    Vec3 expectedChange;
  };
  const Vec3 push{10, 0, 0};
  const std::vector<Case> cases = {
      {"force", ForceMode::Force, false, {10 / 2.0f * kStep, 0, 0}},
      {"acceleration", ForceMode::Acceleration, false, {10 * kStep, 0, 0}},
      {"impulse", ForceMode::Impulse, false, {5, 0, 0}},
      {"velocity change", ForceMode::VelocityChange, false, {10, 0, 0}},
      {"relative force", ForceMode::Force, true, {0, 0, -10 / 2.0f * kStep}},
      {"relative impulse", ForceMode::Impulse, true, {0, 0, -5}},
      {"relative velocity change", ForceMode::VelocityChange, true, {0, 0, -10}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Engine engine;
    RigidBody& body = BoxBody(engine.CurrentScene(), "Box", {0, 10, 0}, Vec3(1), 2);
    body.GetTransform().SetRotation(AngleAxis(90, kWorldUp));
    body.useGravity = false;
    body.SetVelocity({1, 0, 0});
    StepPhysics(engine, 1);
    if (c.relative) {
      body.AddRelativeForce(push, c.mode);
    } else {
      body.AddForce(push, c.mode);
    }
    // Until the step integrates, reads give the velocity without the push...
    EXPECT_NEAR(glm::length(body.Velocity() - Vec3(1, 0, 0)), 0, kExact);
    StepPhysics(engine, 1);
    // ...and after it, the push once.
    EXPECT_NEAR(glm::length(body.Velocity() - (Vec3(1, 0, 0) + c.expectedChange)), 0, kExact);
    StepPhysics(engine, 1);
    EXPECT_NEAR(glm::length(body.Velocity() - (Vec3(1, 0, 0) + c.expectedChange)), 0, kExact);
  }
}

TEST(PhysicsRigidBody, TorqueModesTurnByTheInertia) {
  // Unit cube of 1 kg: inertia 1/6 about each axis.
  struct Case {
    const char* name;
    ForceMode mode;
    float expectedSpin;
  };
  const std::vector<Case> cases = {
      {"torque", ForceMode::Force, 6 * 1.0f * kStep},
      {"angular impulse", ForceMode::Impulse, 6},
      {"angular velocity change", ForceMode::VelocityChange, 1},
      {"angular acceleration", ForceMode::Acceleration, 1 * kStep},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Engine engine;
    RigidBody& body = BoxBody(engine.CurrentScene(), "Box", {0, 10, 0});
    body.useGravity = false;
    body.angularDrag = 0;
    body.AddTorque({0, 1, 0}, c.mode);
    EXPECT_EQ(body.AngularVelocity(), Vec3(0));
    StepPhysics(engine, 1);
    EXPECT_NEAR(body.AngularVelocity().y, c.expectedSpin, kExact);
  }
}

TEST(PhysicsRigidBody, MassChangesTakeEffectAtTheNextStep) {
  Engine engine;
  RigidBody& body = BoxBody(engine.CurrentScene(), "Box", {0, 10, 0});
  body.useGravity = false;
  StepPhysics(engine, 1);
  body.mass = 4;
  body.AddForce({8, 0, 0}, ForceMode::Impulse);
  StepPhysics(engine, 1);
  EXPECT_NEAR(body.Velocity().x, 2, kExact);
}

TEST(PhysicsRigidBody, SetVelocityShowsAtOnceAndMovesTheNextStep) {
  Engine engine;
  RigidBody& body = BoxBody(engine.CurrentScene(), "Box", {0, 10, 0});
  body.useGravity = false;
  body.SetVelocity({3, 0, -1});
  EXPECT_EQ(body.Velocity(), Vec3(3, 0, -1));
  // A velocity change added now is not in the reads until the step.
  body.AddForce({1, 0, 0}, ForceMode::VelocityChange);
  EXPECT_EQ(body.Velocity(), Vec3(3, 0, -1));
  StepPhysics(engine, 1);
  EXPECT_NEAR(glm::length(body.GetTransform().Position() - Vec3(4 * kStep, 10, -kStep)), 0,
              kExact);
}

TEST(PhysicsRigidBody, SleepingBodyWakesWhenPushed) {
  Engine engine;
  Scene& s = engine.CurrentScene();
  Floor(s);
  RigidBody& body = BoxBody(s, "Box", {0, 0.5f, 0});
  StepPhysics(engine, 200);
  ASSERT_TRUE(body.IsSleeping());
  body.AddForce({0, 5, 0}, ForceMode::VelocityChange);
  StepPhysics(engine, 5);
  EXPECT_FALSE(body.IsSleeping());
  EXPECT_GT(body.GetTransform().Position().y, 0.9f);
}

TEST(PhysicsRigidBody, KinematicMoveReadsAsVelocity) {
  Engine engine;
  RigidBody& body = BoxBody(engine.CurrentScene(), "Mover", {0, 1, 0});
  body.isKinematic = true;
  body.MovePosition({0.1f, 1, 0});
  // The pose and velocity change during the step, not before.
  EXPECT_EQ(body.GetTransform().Position(), Vec3(0, 1, 0));
  EXPECT_EQ(body.Velocity(), Vec3(0));
  StepPhysics(engine, 1);
  EXPECT_NEAR(glm::length(body.GetTransform().Position() - Vec3(0.1f, 1, 0)), 0, kExact);
  EXPECT_NEAR(glm::length(body.Velocity() - Vec3(0.1f / kStep, 0, 0)), 0, 1e-3f);

  body.MoveRotation(AngleAxis(9, kWorldUp));
  StepPhysics(engine, 1);
  EXPECT_NEAR(body.AngularVelocity().y, glm::radians(9.0f) / kStep, 1e-3f);
  EXPECT_NEAR(glm::length(body.Velocity()), 0, kExact);
  // No move in a step: it stands still.
  StepPhysics(engine, 1);
  EXPECT_NEAR(glm::length(body.AngularVelocity()), 0, kExact);
}

TEST(PhysicsRigidBody, KinematicPlatformCarriesAndPushes) {
  // A platform moving along +x at 1 m/s carries a box standing on it and pushes a box that
  // stands on the floor in its way.
  Engine engine;
  Scene& s = engine.CurrentScene();
  Floor(s);
  RigidBody& platform = BoxBody(s, "Platform", {0, 1, 0}, {3, 0.5f, 3});
  platform.isKinematic = true;
  RigidBody& rider = BoxBody(s, "Rider", {0, 1.75f, 0});
  RigidBody& blocker = BoxBody(s, "Blocker", {2.5f, 0.5f, 0});
  FrameScript& script = s.CreateObject("Script").AddComponent<FrameScript>();
  script.everyStep = [&] {
    platform.MovePosition(platform.GetTransform().Position() + Vec3(1 * kStep, 0, 0));
  };
  StepPhysics(engine, 100);
  float travelled = platform.GetTransform().Position().x;
  EXPECT_NEAR(travelled, 2, kExact);
  // Friction brings the rider up to the platform's speed within a fraction of a second.
  EXPECT_NEAR(rider.GetTransform().Position().x, travelled, 0.15f);
  EXPECT_GT(rider.GetTransform().Position().y, 1.7f);
  // The blocker stood in the platform's way low enough to be hit: it has been pushed on.
  EXPECT_GT(blocker.GetTransform().Position().x, 2.5f + 0.4f);
}

TEST(PhysicsRigidBody, FrozenAxesHoldUnderTheSolver) {
  struct Case {
    const char* name;
    RigidBodyConstraints constraints;
    bool expectFalls;
    bool expectTurns;
  };
  const std::vector<Case> cases = {
      {"free", RigidBodyConstraints::None, true, true},
      {"position y frozen", RigidBodyConstraints::FreezePositionY, false, true},
      {"rotation frozen", RigidBodyConstraints::FreezeRotation, true, false},
      {"everything frozen", RigidBodyConstraints::FreezeAll, false, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Engine engine;
    RigidBody& body = BoxBody(engine.CurrentScene(), "Box", {0, 10, 0});
    body.constraints = c.constraints;
    body.AddTorque({0, 10, 0}, ForceMode::VelocityChange);
    body.SetVelocity({0, -1, 0});
    StepPhysics(engine, 10);
    EXPECT_EQ(body.GetTransform().Position().y < 10 - 0.1f, c.expectFalls);
    float turned = glm::degrees(glm::angle(body.GetTransform().Rotation()));
    EXPECT_EQ(turned > 1, c.expectTurns);
  }
}

TEST(PhysicsRigidBody, MoveRotationTurnsAFrozenBody) {
  Engine engine;
  RigidBody& body = BoxBody(engine.CurrentScene(), "Box", {0, 10, 0});
  body.useGravity = false;
  body.constraints = RigidBodyConstraints::FreezeRotation;
  Quat target = AngleAxis(30, kWorldUp);
  body.MoveRotation(target);
  StepPhysics(engine, 1);
  EXPECT_NEAR(std::abs(glm::dot(body.GetTransform().Rotation(), target)), 1, kExact);
  StepPhysics(engine, 5);
  EXPECT_NEAR(std::abs(glm::dot(body.GetTransform().Rotation(), target)), 1, kExact);
}

TEST(PhysicsRigidBody, TeleportByTransformMovesTheBody) {
  Engine engine;
  Scene& s = engine.CurrentScene();
  Floor(s);
  RigidBody& body = BoxBody(s, "Box", {0, 0.5f, 0});
  StepPhysics(engine, 150);
  ASSERT_NEAR(body.GetTransform().Position().y, 0.5f, 0.01f);
  body.GetTransform().SetPosition({5, 20, 0});
  StepPhysics(engine, 1);
  // It falls from where game code put it, asleep or not.
  EXPECT_NEAR(body.GetTransform().Position().x, 5, kExact);
  EXPECT_NEAR(body.GetTransform().Position().y, 20 - kGravity * kStep * kStep, kExact);
}

TEST(PhysicsRigidBody, DrawnPoseBetweenSteps) {
  struct Case {
    const char* name;
    RigidBodyInterpolation interpolation;
    float expectedX;  // at fraction 0.25, after steps at x = 0.1 and 0.2
  };
  const std::vector<Case> cases = {
      {"none", RigidBodyInterpolation::None, 0.2f},
      {"interpolate", RigidBodyInterpolation::Interpolate, 0.125f},
      {"extrapolate", RigidBodyInterpolation::Extrapolate, 0.225f},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Engine engine;
    RigidBody& body = BoxBody(engine.CurrentScene(), "Box", {0, 10, 0});
    body.useGravity = false;
    body.interpolation = c.interpolation;
    body.SetVelocity({5, 0, 0});
    StepPhysics(engine, 2);
    EXPECT_NEAR(body.DrawnPose(0.25f).position.x, c.expectedX, kExact);
    // Moved by game code: drawn where it is.
    body.GetTransform().SetPosition({-3, 10, 0});
    EXPECT_NEAR(body.DrawnPose(0.25f).position.x, -3, kExact);
  }
}

TEST(PhysicsRigidBody, StepFractionFollowsTheFrames) {
  // Frames of 1/60 s against steps of 1/50 s: after one frame a 5/6 step is left over.
  Engine engine;
  engine.Frame(1.0f / 60);
  EXPECT_NEAR(engine.GetTime().StepFraction(), 50.0 / 60, 1e-4);
  engine.Frame(1.0f / 60);
  EXPECT_NEAR(engine.GetTime().StepFraction(), 100.0 / 60 - 1, 1e-4);
}

}  // namespace
}  // namespace ct::test
